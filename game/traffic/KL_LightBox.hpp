#pragma once
// Keeps a light's glowing box and materials in step with the light (head, brake and signal lamps).
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Renderer.hpp"

class KL_LightBox : public engine::Component {
  public:
    engine::Ref<render::Light> _light;
    engine::Ref<render::MeshRenderer> boxRenderer;
    int idxMeshRenderer = 0;
    bool enableOnlyOnBrake = false;  // glows only while the car brakes
    bool useAsSignal = false;        // a brake lamp that also blinks as a turn signal
    bool isAdditiveLight = false;    // the direct children carry glow materials
    bool isMeshRender = false;       // take boxRenderer from the children
    bool _isBreaking = false;
    render::MaterialPtr material;
    std::vector<render::MaterialPtr> childrenMaterials;
    float intensityThreshold = 0;
    std::vector<engine::Ref<engine::GameObject>> activeOnLight;

    void setBreaking(bool isBreaking) { _isBreaking = isBreaking; }
    bool isEnableOnlyOnBreak() const { return enableOnlyOnBrake; }
    bool isActingAsSignal() const { return useAsSignal; }

    // The colour the glow shows now.
    engine::Color GlowColor() const;

    void Awake() override;
    void Update() override;

  private:
    bool glowWritten_ = false;
    engine::Color lastGlow_;
};
