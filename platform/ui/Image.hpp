#pragma once
// A coloured shape or picture filling its rect; Filled images show only `fillAmount` of it
// (progress bars, the nitro gauge, radial timers).
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Graphic.hpp"
#include "platform/ui/Sprite.hpp"

namespace ui {

class Image : public Graphic {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;

    Sprite sprite = Sprite::Solid();
    // Shown instead of `sprite` while set.
    std::optional<Sprite> overrideSprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // A border drawn over the shape (canvas units; 0 for none).
    engine::Color outlineColor = engine::Color::Clear();
    float outlineWidth = 0;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; NaN counts as empty.
    void SetFillAmount(float f);
    const Sprite& activeSprite() const { return overrideSprite ? *overrideSprite : sprite; }

    void Draw(DrawContext& ctx) override;

  private:
    float fillAmount_ = 1;
};

// Drops the GL textures of picture sprites (at shutdown).
void ReleaseSpriteTextures();

// Makes a picture drawn in code (RGBA rows, top row first) the picture of Sprite::File(name), in
// place of a file under assets/. Kept until shutdown; a second call replaces it. Windowed only
// (false without a window, where nothing is drawn anyway).
bool RegisterPicture(const std::string& name, int width, int height, const std::vector<unsigned char>& rgba);
bool HasPicture(const std::string& name);

}  // namespace ui
