// An image: a sprite (or plain colour) drawn over the rect as
//  - Simple: stretched over the rect (or fitted keeping the sprite's aspect with preserveAspect);
//  - Sliced: 9-slice by the sprite's border, corners unscaled (fillCenter false leaves a frame);
//  - Filled: a part of the simple image by fillAmount (0..1): Horizontal/Vertical from the
//    fillOrigin edge (a sprite with a border is 9-sliced over the filled part, so a rounded bar
//    grows as a rounded bar), or Radial90/180/360 sweeping around a corner, an edge's middle or
//    the centre, starting at fillOrigin and running clockwise when fillClockwise.
// The sprite can be set directly or named (Sprite::Named) through `spriteName`, which templates use.
#pragma once
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace pw::engine::ui {

enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
// fillOrigin values per method.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
public:
    std::string spriteName;  // resolved through Sprite::Named when no sprite was set directly
    ImageType type = ImageType::Simple;
    bool preserveAspect = false;
    bool fillCenter = true;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    float pixelsPerUnitMultiplier = 1.0f;  // sliced borders: larger values make thinner borders

    static void Reflect(core::Fields<Image>& f);

    std::shared_ptr<Sprite> sprite() const;
    void SetSprite(std::shared_ptr<Sprite> s);
    void SetFillAmount(float v);
    // Sizes the rect to the sprite's pixel size (in canvas units at 100 pixels per unit).
    void SetNativeSize();

    void PopulateMesh(MeshBuilder& mesh) const override;

private:
    void AddSimple(MeshBuilder& mesh, const Sprite* s, math::Rect r) const;
    void AddSliced(MeshBuilder& mesh, const Sprite& s, math::Rect r) const;
    void AddFilled(MeshBuilder& mesh, const Sprite* s, math::Rect r) const;
    math::Rect DrawRect(const Sprite* s) const;

    mutable std::shared_ptr<Sprite> sprite_;
    mutable std::string resolvedName_;
    mutable bool resolved_ = false;
    bool explicit_ = false;
};

}  // namespace pw::engine::ui

PW_ENUM_NAMES(pw::engine::ui::ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 3})
PW_ENUM_NAMES(pw::engine::ui::FillMethod, {"Horizontal", 0}, {"Vertical", 1}, {"Radial90", 2}, {"Radial180", 3},
              {"Radial360", 4})
