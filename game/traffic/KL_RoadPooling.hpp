#pragma once
// The endless road: a few copies of each road segment laid end to end along +z; a copy the camera
// has passed by its own length jumps ahead by its length times the number of copies.
#include <vector>

#include "platform/engine/Engine.hpp"

class KL_RoadPooling : public engine::SceneInstance<KL_RoadPooling> {
  public:
    struct RoadObjects {
        engine::Ref<engine::GameObject> roadObject;  // the segment in the scene (its pose starts the chain)
        engine::Prefab prefab;                       // what the segment was built from, for the copies
    };

    int roadAmountInPool = 5;
    std::vector<float> roadLength;
    bool automaticRoadLength = true;
    float manualRoadLength = 60;
    engine::LayerMask asphaltLayer = 0;
    std::vector<RoadObjects> roadObjects;
    std::vector<engine::Ref<engine::GameObject>> roads;
    engine::Ref<engine::GameObject> allRoads;
    int index = 0;

    float GetRoadLength(const RoadObjects& road);
    void CreateRoads();
    void AnimateRoads();

    // Copies moved ahead by the last AnimateRoads.
    int lastMoves = 0;

    void Awake() override;
    void Update() override;
};

class KL_SetLightmapsManually {
  public:
    KL_SetLightmapsManually() = delete;
    // Copies the baked-lighting slots of the reference's renderers onto the copy's, in hierarchy order.
    static void AlignLightmaps(engine::GameObject* reference, engine::GameObject* target);
};
