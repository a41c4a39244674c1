/*
 * Shows a pointing hand over the piece to tap next. Build creates an overlay canvas holding one
 * spot, with the ring and the hand as its children; until it has run, Update finds no canvas and
 * returns. Each update then asks IsWanted, takes a point from the hint, eases _pointedAt towards
 * it in screen pixels and converts that to a canvas position for the spot. The images are no
 * raycast targets, so touches pass through to the game.
 */
#include "playable/PlayableTutorial.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "widgets/WidgetArt.h"

using namespace pw::engine;
using math::Vector2;
using ui::RectTransform;

namespace {

constexpr int kUILayer = 5;

RectTransform* MakeRect(core::Scene& scene, const std::string& name, core::Transform* parent) {
    core::GameObject* go = scene.CreateGameObject(name, parent, std::make_unique<RectTransform>());
    go->SetLayer(kUILayer);
    // The cast holds because the object was created with a RectTransform as its transform.
    return static_cast<RectTransform*>(&go->transform());
}

ui::Image* MakeImage(RectTransform& rt, std::shared_ptr<ui::Sprite> sprite, Vector2 size, Vector2 pivot) {
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    auto* image = rt.gameObject().AddComponent<ui::Image>();
    image->SetSprite(std::move(sprite));
    image->raycastTarget = false;
    return image;
}

}  // namespace

void PlayableTutorial::Build(const std::string& handSprite) {
    core::Scene& scene = gameObject().scene();
    RectTransform* canvas = MakeRect(scene, "PlayableTutorialCanvas", &transform());
    auto* c = canvas->gameObject().AddComponent<ui::Canvas>();
    c->renderMode = ui::RenderMode::ScreenSpaceOverlay;
    c->sortingOrder = SortingOrder;
    auto* scaler = canvas->gameObject().AddComponent<ui::CanvasScaler>();
    scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = Vector2(1080, 1920);
    // Matching on width alone keeps the canvas 1080 units wide on every screen shape, so the
    // hand's size stays a fixed share of the screen width.
    scaler->matchWidthOrHeight = 0;
    _canvas = canvas;

    RectTransform* spot = MakeRect(scene, "TutorialHand", canvas);
    spot->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    // The spot has no size of its own and serves as the pointed-at position. The ring is centred
    // on it and the hand's pivot lies on it, so moving the spot moves both together.
    spot->SetSizeDelta({0, 0});
    spot->gameObject().SetActive(false);
    _spot = spot;

    RectTransform* marker = MakeRect(scene, "TouchRing", spot);
    ui::Image* ring =
        MakeImage(*marker, Tandrel::UI::Widgets::WidgetArt::Ring(128, 0.18f, math::Color::white()),
                  {HandSize * 0.6f, HandSize * 0.6f}, {0.5f, 0.5f});
    ring->color = math::Color(1.0f, 0.85f, 0.25f, 1);
    std::shared_ptr<ui::Sprite> handArt = handSprite.empty() ? nullptr : ui::Sprite::Load(handSprite);
    RectTransform* handRect = MakeRect(scene, "Hand", spot);
    // The hand's point is its fingertip: a third in from the left at the top of the recording tool's
    // hands, the top centre of the kit's drawn one.
    Vector2 pivot = handArt ? Vector2{0.33f, 0.96f} : Vector2{0.5f, 0.92f};
    Vector2 size{HandSize, HandSize};
    // Height is fixed at HandSize and width follows the sprite's proportions: a 100 by 200 sprite
    // becomes 130 by 260. The height check avoids a division by zero.
    if (handArt && handArt->size().y > 0) size.x = HandSize * handArt->size().x / handArt->size().y;
    ui::Image* hand =
        MakeImage(*handRect, handArt ? handArt : Tandrel::UI::Widgets::WidgetArt::Hand(256), size, pivot);
    _tap = spot->gameObject().AddComponent<Tandrel::UI::Widgets::TutorialTapWidget>();
    _tap->handImage = hand;
    _tap->tapImage = ring;
    _tap->pauseTime = 0.6f;
}

bool PlayableTutorial::IsShowing() const {
    return _spot && _spot->gameObject().activeSelf();
}

void PlayableTutorial::Update() {
    RectTransform* spot = _spot.get();
    RectTransform* canvas = _canvas.get();
    if (!spot || !canvas) return;
    bool wanted = IsWanted && IsWanted();
    std::optional<PuzzleHint::Hint> hint = wanted ? _hint.Next() : std::nullopt;
    // Forgetting the placement makes the next showing start right on its piece instead of gliding
    // over from the old one.
    if (!wanted) _placed = false;
    if (hint) {
        // Glide to a new piece rather than jump; the first point is taken as it is.
        float k = _placed ? 1 - std::exp(-FollowSpeed * core::Time::unscaledDeltaTime()) : 1;
        // The exponential step gives the same motion at any frame rate and cannot overshoot. At 60
        // frames a second k is about 0.21, and two such steps cover about 0.37 of the distance,
        // the same as one step at 30. Unscaled time keeps the glide independent of the game's time
        // scale.
        _pointedAt = _pointedAt + (hint->point - _pointedAt) * k;
        _placed = true;
    }
    // When there is no hint for a moment, the hand stays at its last point; before the first hint
    // there is no point yet, so it stays hidden.
    bool show = wanted && _placed;
    if (spot->gameObject().activeSelf() != show) spot->gameObject().SetActive(show);
    if (!show) return;
    Vector2 local;
    if (RectTransform::ScreenPointToLocalPoint(*canvas, _pointedAt, nullptr, local))
        spot->SetAnchoredPosition(local);
}
