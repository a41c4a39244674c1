/*
 * Builds the game's UI tree in code and hands its parts to a UIManager. BuildGameUI makes an
 * inactive root with three canvases, calls one Build function for each panel, stores the component
 * each returns in the manager, and activates the root last. The Build functions share one Builder,
 * whose helpers stack up: Rect makes an object, Point and Stretch place it, Img and Label give it
 * something to draw, and Btn and Card combine these. Later siblings draw over earlier ones, so the
 * order of calls decides what covers what. Nothing here reacts to a click; the code only fills the
 * fields of the panel components with the widgets they work on.
 */
#include "ui/GameUIBuilder.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/MeshEffect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameManager.h"
#include "puzzle/ExplodedPuzzleUI.h"
#include "ui/CustomStandaloneInputModule.h"
#include "ui/GameArt.h"
#include "ui/ToggleSwitch.h"
#include "ui/UIManager.h"
#include "widgets/NoThanksButton.h"

using namespace pw::engine;
using core::GameObject;
using core::Transform;
using math::Color;
using math::Vector2;
using math::Vector3;
using ui::RectTransform;

namespace {

// The palette.
const Color kWhite(1, 1, 1, 1);
const Color kInk(0.20f, 0.22f, 0.33f, 1);
const Color kMuted(0.38f, 0.41f, 0.52f, 1);  // 5:1 on white
// Shared by the success ribbon, the Continue, Play and Close buttons and the "on" fill of the
// switches, so a change here recolours them together.
const Color kGreen(0.27f, 0.80f, 0.36f, 1);
const Color kOrange(1.0f, 0.60f, 0.15f, 1);
const Color kBlue(0.26f, 0.56f, 0.98f, 1);
// The default backdrop of PanelWithCard and the one behind the interrupt card; at alpha 0.55 the
// level stays visible through it.
const Color kDim(0.05f, 0.06f, 0.12f, 0.55f);
const Color kPopupDim(0.04f, 0.05f, 0.10f, 0.74f);  // a popup over a panel dims the card below it
const Color kSecondary(0.90f, 0.92f, 0.97f, 1);     // light buttons carry ink labels (contrast 9:1)

// Keeps no record of what it makes: each helper adds to the scene and returns a raw pointer for
// the caller to wire up. The pointers are not owned by the caller and must not be deleted.
class Builder {
public:
    explicit Builder(core::Scene& s) : scene(s) {}
    // Held by reference, so the scene must outlive the builder. It is public because BuildConfetti
    // creates its emitters directly, with a plain Transform instead of a RectTransform.
    core::Scene& scene;

    // The base of the layout helpers. `size` is added to the span between the anchors: with equal
    // anchors it is the real size, with anchors apart it is a difference. The slider handle,
    // anchored over the full 72 height of its area with a size of 24, comes out 96 high.
    RectTransform* Rect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 pos = {}, Vector2 size = {}, Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = scene.CreateGameObject(name, parent, std::make_unique<RectTransform>());
        go->SetLayer(GameUIBuilder::UILayer);
        // The cast holds only because a RectTransform was passed to CreateGameObject above; an
        // object made without one has another transform type.
        auto* rt = static_cast<RectTransform*>(&go->transform());
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetAnchoredPosition(pos);
        rt->SetSizeDelta(size);
        return rt;
    }
    // Both anchors fall on one point, so `size` is literal and `pos` runs from that point of the
    // parent to the centre of the new rect.
    RectTransform* Point(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos,
                         Vector2 size) {
        return Rect(name, parent, anchor, anchor, pos, size);
    }
    // Fills the parent with no margin. Callers that want one call SetStretched again on the
    // result, with the insets in the order left, bottom, right, top.
    RectTransform* Stretch(const std::string& name, Transform* parent) {
        RectTransform* rt = Rect(name, parent, {0, 0}, {1, 1});
        rt->SetStretched();
        return rt;
    }
    // A null sprite is accepted and gives a plain rectangle, as the backdrops use. Sprites with
    // their own colours are passed kWhite so the tint leaves them unchanged. Pointer hits are off
    // unless asked for, so decoration does not take touches meant for the button or panel under
    // it.
    ui::Image* Img(RectTransform* rt, std::shared_ptr<ui::Sprite> sprite, Color color, bool raycast = false) {
        auto* img = rt->gameObject().AddComponent<ui::Image>();
        img->SetSprite(std::move(sprite));
        img->color = color;
        img->raycastTarget = raycast;
        // Bordered sprites are sliced so their rounded corners keep their shape at any size. A
        // caller that needs another type must set it after this call, as the loading bar does.
        if (img->sprite() && img->sprite()->HasBorder()) img->type = ui::ImageType::Sliced;
        return img;
    }
    ui::Text* Label(RectTransform* rt, const std::string& text, int size, bool bold, Color color,
                    ui::TextAnchor align = ui::TextAnchor::MiddleCenter, bool shadow = false) {
        auto* t = rt->gameObject().AddComponent<ui::Text>();
        t->text = text;
        t->fontSize = size;
        t->fontStyle = bold ? ui::FontStyle::Bold : ui::FontStyle::Normal;
        t->color = color;
        t->alignment = align;
        // A label lies over its button or card, so it must let the pointer through to the graphic
        // that is meant to be hit.
        t->raycastTarget = false;
        // Long text runs past the rect instead of wrapping to a second line; Fit is there for
        // labels that must stay inside.
        t->horizontalOverflow = ui::HorizontalWrapMode::Overflow;
        if (shadow) {
            auto* s = rt->gameObject().AddComponent<ui::Shadow>();
            s->effectColor = Color(0.05f, 0.05f, 0.2f, 0.35f);
            s->effectDistance = Vector2(0, -5);
        }
        return t;
    }
    // A soft drop shadow under a card or button (a sibling placed just before it).
    void DropShadow(Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size, float alpha = 0.28f) {
        // Grows the rect by 18 on each side and lowers it by 10, so the blur shows 28 below the
        // card, 8 above it and 18 at the left and right.
        RectTransform* rt = Point("Shadow", parent, anchor, pos + Vector2(0, -10), size + Vector2(36, 36));
        Img(rt, GameArt::Shadow(), Color(0, 0, 0, alpha));
    }
    // A bright rounded button with a label and a press punch; `name` is what scripts click.
    ui::Button* Btn(const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
                    Color color, const std::string& label, int fontSize = 64, Color labelColor = kWhite) {
        // Must come before the button itself: siblings draw in order, and a shadow made later
        // would lie on top of the body.
        DropShadow(parent, anchor, pos, size, 0.25f);
        RectTransform* rt = Point(name, parent, anchor, pos, size);
        ui::Image* body = Img(rt, GameArt::Rounded(40), color, true);
        // A lighter upper half gives the button some depth.
        RectTransform* gloss = Rect("Gloss", rt, {0, 0.5f}, {1, 1});
        // Counted from the button's middle, the gloss stops 8 short of the top and 10 short of the
        // sides. On a button 170 high it covers heights 85 to 162.
        gloss->SetStretched(10, 0, 10, 8);
        Img(gloss, GameArt::Rounded(32), Color(1, 1, 1, 0.16f));
        // An empty label makes no Label child at all. The text shadow goes only with labels in
        // kWhite; ink labels on light buttons are drawn flat.
        if (!label.empty())
            Label(Stretch("Label", rt), label, fontSize, true, labelColor, ui::TextAnchor::MiddleCenter,
                  labelColor == kWhite);
        auto* b = rt->gameObject().AddComponent<ui::Button>();
        b->transition = ui::Transition::Scale;
        // The body is the one part of the button that takes pointer hits, as the gloss and the
        // label have them off.
        b->targetGraphic = body;
        return b;
    }
    // Adds a new group at each call, so call it once per object. Code that needs the group later
    // should fetch it with GetComponent, as BuildSettings does.
    ui::CanvasGroup* Group(GameObject& go, float alpha = 1) {
        auto* g = go.AddComponent<ui::CanvasGroup>();
        g->alpha = alpha;
        return g;
    }
    RectTransform* Canvas(const std::string& name, Transform* parent, int sortingOrder) {
        GameObject* go = scene.CreateGameObject(name, parent, std::make_unique<RectTransform>());
        go->SetLayer(GameUIBuilder::UILayer);
        auto* c = go->AddComponent<ui::Canvas>();
        c->renderMode = ui::RenderMode::ScreenSpaceOverlay;
        c->sortingOrder = sortingOrder;
        auto* scaler = go->AddComponent<ui::CanvasScaler>();
        scaler->uiScaleMode = ui::ScaleMode::ScaleWithScreenSize;
        // Layout numbers in the Build functions are in these units, not in screen pixels. On a
        // 1536x2048 screen the scale is the smaller of 1536/1080 = 1.42 and 2048/1920 = 1.07, so
        // the canvas measures 1440x1920 units: the height matches the reference and the extra 360
        // units are at the sides.
        scaler->referenceResolution = Vector2(1080, 1920);
        // Expand: the reference 1080x1920 always fits, so wide screens (3:4) get room at the sides
        // instead of panels that run under the HUD.
        scaler->screenMatchMode = ui::ScreenMatchMode::Expand;
        return static_cast<RectTransform*>(&go->transform());
    }
    // A white card with a drop shadow, centred at `pos`.
    RectTransform* Card(const std::string& name, Transform* parent, Vector2 pos, Vector2 size) {
        // The shadow belongs to `parent`, not to the card, so moving, hiding or scaling the card
        // alone leaves its shadow behind.
        DropShadow(parent, {0.5f, 0.5f}, pos, size, 0.35f);
        RectTransform* rt = Point(name, parent, {0.5f, 0.5f}, pos, size);
        Img(rt, GameArt::Rounded(56), kWhite, true);
        return rt;
    }
};

// Shrinks `text` below its size when it would not fit its rect on one line.
void Fit(ui::Text* text, int minSize) {
    text->resizeTextForBestFit = true;
    // Reads the size the label has now, so the font size must be set before Fit is called; a later
    // change to fontSize does not move this upper limit.
    text->resizeTextMaxSize = text->fontSize;
    text->resizeTextMinSize = minSize;
}

// The backdrop takes pointer hits over the full screen, so touches do not get through to the
// panels under it while it is shown.
LoadingPanel* BuildLoading(Builder& b, Transform* canvas) {
    RectTransform* root = b.Stretch("LoadingPanel", canvas);
    b.Group(root->gameObject());
    b.Img(root, GameArt::Gradient(Color(0.98f, 0.55f, 0.45f, 1), Color(0.36f, 0.30f, 0.85f, 1)), kWhite,
          true);
    // A tilted cluster of four pieces, the game's mark.
    RectTransform* mark = b.Point("Mark", root, {0.5f, 0.62f}, {0, 0}, {360, 360});
    // The pieces and their shadows are children of the mark, so this one rotation tilts the whole
    // cluster and their positions can stay on a straight grid.
    mark->SetLocalEulerAngles(Vector3(0, 0, 12));
    const Color pieces[4] = {Color(1, 0.82f, 0.25f, 1), Color(0.35f, 0.85f, 0.55f, 1),
                             Color(0.35f, 0.70f, 1, 1), Color(1, 0.45f, 0.55f, 1)};
    for (int i = 0; i < 4; ++i) {
        // Bit 0 of the index picks the column and the half picks the row: 0 is upper left (-84,
        // 84), 1 upper right, 2 lower left, 3 lower right. Centres are 168 apart and pieces 150
        // wide, which leaves a gap of 18.
        Vector2 at((i % 2 ? 1 : -1) * 84.0f, (i < 2 ? 1 : -1) * 84.0f);
        b.DropShadow(mark, {0.5f, 0.5f}, at, {150, 150}, 0.22f);
        b.Img(b.Point("Piece", mark, {0.5f, 0.5f}, at, {150, 150}), GameArt::Rounded(36), pieces[i]);
    }
    b.Label(b.Point("Title", root, {0.5f, 0.44f}, {0, 0}, {1000, 180}), "Piecewise", 150, true, kWhite,
            ui::TextAnchor::MiddleCenter, true);
    b.Label(b.Point("Tagline", root, {0.5f, 0.44f}, {0, -120}, {1000, 80}), "Put every piece back", 50, false,
            Color(1, 1, 1, 0.9f));
    RectTransform* track = b.Point("ProgressTrack", root, {0.5f, 0.2f}, {0, 0}, {720, 48});
    b.Img(track, GameArt::Rounded(24), Color(1, 1, 1, 0.28f));
    RectTransform* fillRt = b.Stretch("ProgressFill", track);
    // The inset of 6 turns the 720x48 track into a 708x36 fill, and the corner radius of 18 is
    // half that height, so the ends are fully round.
    fillRt->SetStretched(6, 6, 6, 6);
    ui::Image* fill = b.Img(fillRt, GameArt::Rounded(18), kWhite);
    // Replaces the type chosen by Img: fillAmount has an effect only on a Filled image. It starts
    // at 0, and LoadingPanel gets this image as its progressFill.
    fill->type = ui::ImageType::Filled;
    fill->fillMethod = ui::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount = 0;
    b.Label(b.Point("LoadingText", root, {0.5f, 0.2f}, {0, -80}, {600, 70}), "Loading...", 44, true,
            Color(1, 1, 1, 0.92f));
    auto* panel = root->gameObject().AddComponent<LoadingPanel>();
    panel->progressFill = fill;
    return panel;
}

RewardedBalloon* BuildBalloon(Builder& b, Transform* panelRoot) {
    // The play area (below the HUD, above the slider and the start hint) shrunk by half the
    // balloon's squashed size, so the balloon's centre wandering over it keeps all of it inside.
    RectTransform* area = b.Stretch("BalloonArea", panelRoot);
    // Each inset is a margin plus half the balloon. The bottom margin of 330 clears the
    // instruction text, whose top edge is at 260 + 45 = 305; the top margin of 230 clears the
    // level badge, which ends at 140 + 55 = 195. The allowances of 100 and 140 exceed the plain
    // halves of 90 and 125 to leave room for squashing. At 1080x1920 the area is 820x1080.
    area->SetStretched(30 + 100, 330 + 140, 30 + 100, 230 + 140);
    // Anchored to the area's lower left corner, so its anchored position is simply the centre's
    // offset within the area, from (0, 0) up to the area's size.
    RectTransform* rt = b.Rect("RewardedBalloon", area, {0, 0}, {0, 0}, {200, 200}, {180, 250});
    // The picture is a child of its own, apart from the object with the Button and
    // RewardedBalloon. The component gets this child as `balloon`, so it can be deformed without
    // changing the rect that is being moved.
    RectTransform* visual = b.Stretch("Visual", rt);
    ui::Image* body = b.Img(visual, GameArt::Balloon(), Color(1, 0.36f, 0.50f, 1), true);
    b.Img(b.Point("Coin", visual, {0.5f, 0.6f}, {0, 0}, {86, 86}), GameArt::Coin(), kWhite);
    b.Label(b.Point("Amount", visual, {0.5f, 0.6f}, {0, -72}, {200, 50}), "FREE", 34, true, kWhite,
            ui::TextAnchor::MiddleCenter, true);
    auto* button = rt->gameObject().AddComponent<ui::Button>();
    button->transition = ui::Transition::Scale;
    button->targetGraphic = body;
    auto* balloon = rt->gameObject().AddComponent<RewardedBalloon>();
    balloon->balloon = static_cast<Transform*>(visual);
    // Starts hidden, and stays so when the UI root is activated, until something switches this
    // object on.
    rt->gameObject().SetActive(false);
    return balloon;
}

// The exploded puzzle's overlay: the rotation slider low on the screen, below the level's object
// (shown by the overlay while a level plays; 0 to 1 is one full turn).
void BuildExplodedPuzzleUI(Builder& b, Transform* panelRoot) {
    // The root has no image, so it takes no touches; only the slider strip does.
    RectTransform* root = b.Stretch("ExplodedPuzzleUI", panelRoot);
    RectTransform* rt = b.Point("RotationSlider", root, {0.5f, 0}, {0, 130}, {760, 72});
    b.Img(rt, GameArt::Rounded(36), Color(1, 1, 1, 0.45f), true);
    RectTransform* fillArea = b.Stretch("FillArea", rt);
    fillArea->SetStretched(10, 10, 10, 10);
    RectTransform* fill = b.Stretch("Fill", fillArea);
    b.Img(fill, GameArt::Rounded(26), kBlue);
    RectTransform* handleArea = b.Stretch("HandleArea", rt);
    // Insets the ends by half the 72 high strip, so the knob's centre travels from 36 to 724 of
    // the 760 width and stays within the rounded ends.
    handleArea->SetStretched(36, 0, 36, 0);
    // Comes out as 96x96, 24 taller than the strip, and with a corner radius of 48 the knob is a
    // circle. Changing one of these numbers alone makes it oval or squared.
    RectTransform* handle = b.Rect("Handle", handleArea, {0, 0}, {0, 1}, {}, {96, 24});
    ui::Image* knob = b.Img(handle, GameArt::Rounded(48), kWhite);
    auto* slider = rt->gameObject().AddComponent<ui::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->targetGraphic = knob;
    rt->gameObject().SetActive(false);
    auto* overlay = root->gameObject().AddComponent<ExplodedPuzzleUI>();
    overlay->slider = slider;
    overlay->isSliderActive = true;
}

GameplayPanel* BuildGameplay(Builder& b, Transform* canvas) {
    RectTransform* root = b.Stretch("GameplayPanel", canvas);
    b.Group(root->gameObject());
    // Built first so that the badge, the texts, the balloon and the interrupt panel, which follow
    // as siblings, draw over it.
    BuildExplodedPuzzleUI(b, root);

    // The shift of 45 to the left makes room for the currency coin. On a canvas 1080 wide the
    // badge spans 330 to 660 and the coin begins at 700; a centred badge would reach 705.
    RectTransform* top = b.Rect("LevelBadge", root, {0.5f, 1}, {0.5f, 1}, {-45, -140}, {330, 110});
    b.DropShadow(root, {0.5f, 1}, {-45, -140}, {330, 110}, 0.2f);
    // Here the badge was made before its shadow, so it has to be moved back to the end or the
    // shadow would cover it.
    top->SetAsLastSibling();
    b.Img(top, GameArt::Rounded(56), Color(1, 1, 1, 0.92f));
    RectTransform* levelRt = b.Stretch("LevelText", top);
    levelRt->SetStretched(22, 8, 22, 8);
    ui::Text* level = b.Label(levelRt, "Level 1", 58, true, kInk);
    Fit(level, 26);
    ui::Text* info = b.Label(b.Rect("GameInfoText", root, {0.5f, 1}, {0.5f, 1}, {0, -250}, {900, 60}), "", 40,
                             false, kWhite, ui::TextAnchor::MiddleCenter, true);
    ui::Text* instruction =
        b.Label(b.Rect("InstructionText", root, {0.5f, 0}, {0.5f, 0}, {0, 260}, {1000, 90}), "Tap to start",
                60, true, kInk);
    // A light shadow instead of Label's dark one: the ink text has no backing card, and a white
    // edge keeps it readable over dark parts of the level.
    auto* glow = instruction->gameObject().AddComponent<ui::Shadow>();
    glow->effectColor = Color(1, 1, 1, 0.8f);
    glow->effectDistance = Vector2(0, -4);
    RewardedBalloon* balloon = BuildBalloon(b, root);

    // The last child of the gameplay panel, so its dimmed backdrop covers the HUD texts and the
    // balloon and takes their touches while it is active.
    RectTransform* interrupt = b.Stretch("InterruptPanel", root);
    b.Img(interrupt, nullptr, kDim, true);
    RectTransform* card = b.Card("InterruptCard", interrupt, {0, 0}, {800, 420});
    b.Label(b.Point("Title", card, {0.5f, 0.5f}, {0, 70}, {760, 110}), "Ready?", 84, true, kInk);
    b.Label(b.Point("Hint", card, {0.5f, 0.5f}, {0, -60}, {760, 80}), "Tap anywhere to continue", 46, false,
            kMuted);
    interrupt->gameObject().SetActive(false);

    auto* panel = root->gameObject().AddComponent<GameplayPanel>();
    panel->levelText = level;
    panel->gameInfoText = info;
    panel->instructionText = instruction;
    panel->rewardedBalloon = balloon;
    panel->interruptPanel = &interrupt->gameObject();
    return panel;
}

// A full-screen panel with a dimmed backdrop and a centred card; returns the card.
RectTransform* PanelWithCard(Builder& b, RectTransform* root, Vector2 cardSize, const std::string& title,
                             Color ribbon, Color dim = kDim) {
    // The panel's CanvasGroup is added here, so callers must not add a second one. It sits on the
    // root and covers the backdrop and the card together.
    b.Group(root->gameObject());
    b.Img(root, nullptr, dim, true);
    RectTransform* card = b.Card("Card", root, {0, 40}, cardSize);
    // Anchored to the card's top edge with a centred pivot, so half of the 150 height stands above
    // the card and 75 lies inside it. Card content has to start below that.
    RectTransform* header = b.Rect("Ribbon", card, {0.5f, 1}, {0.5f, 1}, {0, 0}, {cardSize.x - 120, 150});
    b.Img(header, GameArt::Rounded(56), ribbon);
    b.Label(b.Stretch("Title", header), title, 76, true, kWhite, ui::TextAnchor::MiddleCenter, true);
    return card;
}

Tandrel::UI::Widgets::UIParticleEffect* BuildConfetti(Builder& b, Transform* parent) {
    // The emitters hang from a point 80 above the middle of the card's top edge and move with the
    // card.
    RectTransform* root = b.Rect("Confetti", parent, {0.5f, 1}, {0.5f, 1}, {0, 80}, {10, 10});
    const Color pairs[2][2] = {{Color(1, 0.35f, 0.5f, 1), Color(1, 0.85f, 0.2f, 1)},
                               {Color(0.3f, 0.65f, 1, 1), Color(0.35f, 0.9f, 0.5f, 1)}};
    for (int i = 0; i < 2; ++i) {
        GameObject* go = b.scene.CreateGameObject(i ? "ConfettiB" : "ConfettiA", root);
        go->SetLayer(GameUIBuilder::UILayer);
        go->transform().SetLocalPosition(Vector3(i ? 260.0f : -260.0f, 0, 0));
        auto* ps = go->AddComponent<render::ParticleSystem>();
        // Activating the panel must not set off the confetti; the panel receives the
        // UIParticleEffect on the root as its handle to the emitters.
        ps->playOnAwake = false;
        ps->shape = render::EmitterShape::Cone;
        ps->shapeAngle = 35;
        ps->shapeRadius = 30;
        // Speed, size and gravity are large because the emitters live in canvas units, where the
        // card is 880 wide.
        ps->startSpeed = 900;
        ps->startSpeedRandomness = 0.5f;
        ps->startLifetime = 2.2f;
        ps->startSize = 30;
        ps->aspect = 0.55f;  // paper strips that spin as they fall
        ps->rotationSpeed = 540;
        ps->gravityModifier = 90;
        ps->drag = 1.2f;
        // With a lifetime of 2.2 seconds, steady emission keeps about 45 x 2.2 = 99 strips alive
        // per emitter. Raising either number raises the drawing cost in proportion.
        ps->emissionRate = 45;
        ps->startColor = pairs[i][0];
        ps->startColorAlt = pairs[i][1];
        ps->sizeOverLifetimeEnd = 0.7f;
        ps->colorOverLifetimeEnd = Color(1, 1, 1, 0);
        // Fixed seeds, one apart, keep the two bursts from being copies of each other.
        ps->randomSeed = 4242u + static_cast<uint32_t>(i);
        ps->materialRef.blend = "alpha";
        ps->materialRef.shader = "Unlit";
        ps->materialRef.textures["_MainTex"] = "Builtin/RoundedRect/16x16/3";
    }
    auto* effect = root->gameObject().AddComponent<Tandrel::UI::Widgets::UIParticleEffect>();
    effect->playDuration = 2.5f;
    return effect;
}

FinishSuccessPanel* BuildSuccess(Builder& b, Transform* canvas) {
    RectTransform* root = b.Stretch("FinishSuccessPanel", canvas);
    RectTransform* card = PanelWithCard(b, root, {880, 980}, "Level Complete!", kGreen);
    ui::Image* emoji =
        b.Img(b.Point("Emoji", card, {0.5f, 0.5f}, {0, 90}, {320, 320}), GameArt::HappyFace(), kWhite);
    b.Label(b.Point("Praise", card, {0.5f, 0.5f}, {0, -150}, {800, 80}), "Great job!", 56, true, kInk);
    ui::Button* done = b.Btn("DoneButton", card, {0.5f, 0}, {0, 150}, {600, 170}, kGreen, "Continue", 70);
    // The component goes on the panel's root, not on the card, so enabling or disabling that
    // object covers the backdrop too. BuildFail does the same.
    auto* panel = root->gameObject().AddComponent<FinishSuccessPanel>();
    panel->doneButton = done;
    panel->emojiImage = emoji;
    panel->confettiEffect = BuildConfetti(b, card);
    return panel;
}

FinishFailPanel* BuildFail(Builder& b, Transform* canvas) {
    RectTransform* root = b.Stretch("FinishFailPanel", canvas);
    RectTransform* card = PanelWithCard(b, root, {880, 980}, "Level Failed", Color(0.95f, 0.40f, 0.40f, 1));
    ui::Image* emoji =
        b.Img(b.Point("Emoji", card, {0.5f, 0.5f}, {0, 90}, {320, 320}), GameArt::SadFace(), kWhite);
    b.Label(b.Point("Hint", card, {0.5f, 0.5f}, {0, -150}, {800, 80}), "So close! Give it another go.", 48,
            false, kMuted);
    ui::Button* retry = b.Btn("RetryButton", card, {0.5f, 0}, {0, 150}, {600, 170}, kOrange, "Try Again", 70);
    auto* panel = root->gameObject().AddComponent<FinishFailPanel>();
    panel->retryButton = retry;
    panel->emojiImage = emoji;
    return panel;
}

// An accept button with an "Ad" play badge.
ui::Button* AcceptButton(Builder& b, const std::string& name, Transform* parent, Vector2 pos) {
    ui::Button* button = b.Btn(name, parent, {0.5f, 0}, pos, {640, 170}, kBlue, "");
    RectTransform* rt = button->gameObject().GetComponent<RectTransform>();
    // Centred 50 to the right of the button's middle, which leaves the left end free for the
    // badge.
    b.Label(b.Point("Label", rt, {0.5f, 0.5f}, {50, 0}, {460, 120}), "Play Level", 64, true, kWhite,
            ui::TextAnchor::MiddleCenter, true);
    // Centred 110 from the left edge and 132 wide, the badge spans 44 to 176 of the button's 640.
    RectTransform* badge = b.Point("AdBadge", rt, {0, 0.5f}, {110, 0}, {132, 96});
    b.Img(badge, GameArt::Rounded(28), Color(1, 0.78f, 0.18f, 1));
    b.Img(b.Point("Play", badge, {0.5f, 0.5f}, {-28, 0}, {40, 40}), GameArt::PlayTriangle(), kInk);
    b.Label(b.Point("Ad", badge, {0.5f, 0.5f}, {20, 0}, {70, 70}), "Ad", 40, true, kInk);
    return button;
}

// A decline text button that fades in after its delay.
ui::Button* DeclineButton(Builder& b, const std::string& name, Transform* parent, Vector2 pos) {
    RectTransform* rt = b.Point(name, parent, {0.5f, 0}, pos, {500, 100});
    // Fully transparent but still a pointer target: it gives the plain text a 500x100 area to hit,
    // since the label takes no hits itself.
    ui::Image* hit = b.Img(rt, nullptr, Color(1, 1, 1, 0), true);
    b.Label(b.Stretch("Label", rt), "No, thanks", 48, false, kMuted);
    auto* button = rt->gameObject().AddComponent<ui::Button>();
    button->transition = ui::Transition::Scale;
    button->targetGraphic = hit;
    auto* group = b.Group(rt->gameObject());
    auto* fade = rt->gameObject().AddComponent<Tandrel::UI::Widgets::NoThanksButton>();
    // The group is on the button's own object, so fading it affects this button and its label and
    // leaves the rest of the card alone.
    fade->parentCanvasGroup = group;
    return button;
}

SpecialLevelPanel* BuildSpecial(Builder& b, Transform* canvas) {
    RectTransform* root = b.Stretch("SpecialLevelPanel", canvas);
    RectTransform* card =
        PanelWithCard(b, root, {900, 1200}, "Special Level!", Color(0.62f, 0.40f, 0.95f, 1));
    // The reward figure, common to both layouts.
    RectTransform* reward = b.Point("Reward", card, {0.5f, 0.5f}, {0, -150}, {420, 110});
    b.Img(reward, GameArt::Rounded(50), Color(1, 0.95f, 0.80f, 1));
    b.Img(b.Point("Coin", reward, {0, 0.5f}, {75, 0}, {84, 84}), GameArt::Coin(), kWhite);
    ui::Text* rewardText = b.Label(b.Point("RewardText", reward, {0.5f, 0.5f}, {40, 0}, {280, 100}), "600",
                                   64, true, Color(0.75f, 0.45f, 0.05f, 1));

    RectTransform* picture = b.Stretch("SpecialLevelLayout", card);
    RectTransform* frame = b.Point("PictureFrame", picture, {0.5f, 0.5f}, {0, 160}, {440, 440});
    b.Img(frame, GameArt::Rounded(48), Color(0.93f, 0.94f, 0.99f, 1));
    ui::Image* levelImage =
        b.Img(b.Point("LevelImage", frame, {0.5f, 0.5f}, {0, 0}, {360, 360}), GameArt::Gift(), kWhite);
    levelImage->preserveAspect = true;
    ui::Button* takeOn = AcceptButton(b, "TakeOnButton", picture, {0, 290});
    ui::Button* noThanks = DeclineButton(b, "NoThanksButton", picture, {0, 120});

    RectTransform* offer = b.Stretch("SpecialOfferLayout", card);
    RectTransform* stage = b.Point("OfferStage", offer, {0.5f, 0.5f}, {0, 160}, {520, 440});
    b.Img(stage, GameArt::Rounded(48), Color(0.93f, 0.94f, 0.99f, 1));
    RectTransform* visual = b.Point("SpecialOfferVisual", stage, {0.5f, 0.5f}, {0, -40}, {10, 10});
    // Brings content modelled in small units up to canvas size: a child one unit tall shows about
    // 95 high on the 440 high stage. The tilt on the next line then turns it about the x axis.
    visual->SetLocalScale(Vector3(95, 95, 95));
    visual->SetLocalEulerAngles(Vector3(-18, 0, 0));
    ui::Button* takeOnOffer = AcceptButton(b, "TakeOnOfferButton", offer, {0, 290});
    ui::Button* noThanksOffer = DeclineButton(b, "NoThanksOfferButton", offer, {0, 120});

    auto* panel = root->gameObject().AddComponent<SpecialLevelPanel>();
    panel->takeOnButton = takeOn;
    panel->noThanksButton = noThanks;
    panel->levelImage = levelImage;
    panel->rewardText = rewardText;
    panel->specialLevelParent = &picture->gameObject();
    panel->specialOfferParent = &offer->gameObject();
    panel->specialOfferVisual = static_cast<Transform*>(visual);
    panel->takeOnOfferButton = takeOnOffer;
    panel->noThanksOfferButton = noThanksOffer;
    // Both layouts occupy the same place on the card, so both start hidden, and only one should be
    // switched on at a time.
    picture->gameObject().SetActive(false);
    offer->gameObject().SetActive(false);
    return panel;
}

// An on/off switch: a grey track, a green fill shown while on (the toggle's graphic), a check mark
// and one white knob that slides between the ends.
ui::Toggle* Switch(Builder& b, const std::string& name, Transform* row) {
    RectTransform* toggleRt = b.Point(name, row, {1, 0.5f}, {-130, 0}, {190, 100});
    ui::Image* track = b.Img(toggleRt, GameArt::Rounded(50), Color(0.80f, 0.82f, 0.88f, 1), true);
    ui::Image* on = b.Img(b.Stretch("On", toggleRt), GameArt::Rounded(50), kGreen);
    ui::Image* check =
        b.Img(b.Point("Check", toggleRt, {0.5f, 0.5f}, {-42, 0}, {52, 52}), GameArt::CheckMark(), kWhite);
    // The resting place for "on", to match isOn below. At x = 45 the 84 wide knob ends at 87 of
    // the track's half width of 95, a margin of 8, the same as above and below it. The check mark
    // sits on the opposite side, at -42, so the knob does not cover it.
    RectTransform* knob = b.Point("Knob", toggleRt, {0.5f, 0.5f}, {45, 0}, {84, 84});
    b.Img(b.Point("Shadow", knob, {0.5f, 0.5f}, {0, -4}, {88, 88}), ui::Sprite::Circle(128),
          Color(0, 0, 0, 0.18f));
    b.Img(b.Stretch("Face", knob), ui::Sprite::Circle(128), kWhite);
    auto* toggle = toggleRt->gameObject().AddComponent<ui::Toggle>();
    toggle->transition = ui::Transition::Scale;
    toggle->targetGraphic = track;
    // The toggle itself shows and hides only the green fill; the knob and the check mark are
    // handed to ToggleSwitch.
    toggle->checkmark = on;
    toggle->isOn = true;
    auto* look = toggleRt->gameObject().AddComponent<ToggleSwitch>();
    look->toggle = toggle;
    look->knob = knob;
    look->onMark = check;
    return toggle;
}

// A settings row: a pale strip with a label at the left and a switch at the right.
ui::Toggle* SwitchRow(Builder& b, Transform* card, const std::string& key, const std::string& label,
                      float y) {
    // `key` names the objects ("Sound" gives SoundRow and SoundToggle) and `label` is the visible
    // text, so wording can change without renaming anything.
    RectTransform* row = b.Point(key + "Row", card, {0.5f, 0.5f}, {0, y}, {740, 130});
    b.Img(row, GameArt::Rounded(40), Color(0.94f, 0.95f, 0.99f, 1));
    // Takes the left 60% of the row, 444 of 740, shifted by 40, and so ends at 484; the switch
    // begins at 740 - 130 - 95 = 515.
    b.Label(b.Rect("Label", row, {0, 0}, {0.6f, 1}, {40, 0}, {0, 0}), label, 56, true, kInk,
            ui::TextAnchor::MiddleLeft);
    return Switch(b, key + "Toggle", row);
}

// Built twice, once for the menu and once for the in-game settings button; `name` keeps the two
// roots apart. Each popup has its own toggles and buttons.
SettingsPopup* BuildSettings(Builder& b, Transform* parent, const std::string& name) {
    RectTransform* root = b.Stretch(name, parent);
    RectTransform* card = PanelWithCard(b, root, {860, 1100}, "Settings", kBlue, kPopupDim);
    // Starts invisible but active. This is the group PanelWithCard added, and SettingsPopup
    // receives the same one as _canvasGroup.
    root->gameObject().GetComponent<ui::CanvasGroup>()->alpha = 0;

    // The row centres are offsets from the middle of the 1100 high card. This row's top is at 390
    // + 65 = 455, just under the ribbon, which reaches down to 550 - 75 = 475. A new row needs the
    // ones below it moved or the card made taller.
    ui::Toggle* sound = SwitchRow(b, card, "Sound", "Sound", 390);
    ui::Toggle* vibration = SwitchRow(b, card, "Vibration", "Vibration", 250);
    ui::Button* terms =
        b.Btn("TermsButton", card, {0.5f, 0.5f}, {0, 110}, {740, 120}, kSecondary, "Terms of Use", 50, kInk);
    ui::Button* privacy = b.Btn("PrivacyButton", card, {0.5f, 0.5f}, {0, -25}, {740, 120}, kSecondary,
                                "Privacy Policy", 50, kInk);
    ui::Button* choices = b.Btn("PrivacyChoicesButton", card, {0.5f, 0.5f}, {0, -160}, {740, 120}, kSecondary,
                                "Privacy choices", 50, kInk);
    ui::Button* close = b.Btn("CloseButton", card, {0.5f, 0}, {0, 105}, {480, 140}, kGreen, "Close", 60);

    auto* popup = root->gameObject().AddComponent<SettingsPopup>();
    popup->closeButton = close;
    popup->termsOfUseButton = terms;
    popup->privacyPolicyButton = privacy;
    popup->privacyChoicesButton = choices;
    popup->vibrationToggle = vibration;
    popup->soundToggle = sound;
    popup->_canvasGroup = root->gameObject().GetComponent<ui::CanvasGroup>();
    return popup;
}

// A round button with a gear icon.
ui::Button* GearButton(Builder& b, const std::string& name, Transform* parent, Vector2 anchor, Vector2 pos) {
    b.DropShadow(parent, anchor, pos, {150, 150}, 0.22f);
    RectTransform* rt = b.Point(name, parent, anchor, pos, {150, 150});
    ui::Image* bg = b.Img(rt, ui::Sprite::Circle(256), kWhite, true);
    b.Img(b.Point("Gear", rt, {0.5f, 0.5f}, {0, 0}, {96, 96}), GameArt::Gear(), kMuted);
    auto* button = rt->gameObject().AddComponent<ui::Button>();
    button->transition = ui::Transition::Scale;
    button->targetGraphic = bg;
    return button;
}

MenuPanel* BuildMenu(Builder& b, Transform* canvas) {
    RectTransform* root = b.Stretch("MenuPanel", canvas);
    b.Group(root->gameObject());
    b.Img(root, GameArt::Gradient(Color(0.98f, 0.55f, 0.45f, 1), Color(0.36f, 0.30f, 0.85f, 1)), kWhite,
          true);
    b.Label(b.Point("Title", root, {0.5f, 0.6f}, {0, 0}, {1000, 180}), "Piecewise", 150, true, kWhite,
            ui::TextAnchor::MiddleCenter, true);
    ui::Button* start = b.Btn("MenuStartButton", root, {0.5f, 0.3f}, {0, 0}, {600, 170}, kGreen, "Play", 72);
    // Same corner and offset as the gear in BuildGeneral, so the button keeps its place between
    // the menu and the game. This one belongs to the menu panel and opens the menu's own popup.
    ui::Button* settings = GearButton(b, "MenuSettingsButton", root, {0, 1}, {120, -140});
    auto* panel = root->gameObject().AddComponent<MenuPanel>();
    panel->startButton = start;
    panel->settingsButton = settings;
    // Created after the title and both buttons, so the open popup covers them.
    panel->settingsPopup = BuildSettings(b, root, "MenuSettingsPopup");
    return panel;
}

Tandrel::UI::Widgets::CurrencyHudWidget* BuildCurrencyHud(Builder& b, Transform* canvas) {
    // Wide enough for 9,999,999 at full size; longer balances shrink to fit.
    RectTransform* root = b.Rect("CurrencyHud", canvas, {1, 1}, {1, 1}, {-190, -140}, {300, 100});
    // The shadow is a child here, so the dark pill has to be a later child as well; an image on
    // the root itself would be drawn beneath the shadow.
    b.DropShadow(root, {0.5f, 0.5f}, {0, 0}, {300, 100}, 0.2f);
    // A pointer target, so a touch on the counter never starts the level.
    b.Img(b.Stretch("Pill", root), GameArt::Rounded(50), Color(0.15f, 0.16f, 0.28f, 0.78f), true);
    RectTransform* iconRt = b.Point("CurrencyIcon", root, {0, 0.5f}, {15, 0}, {110, 110});
    ui::Image* icon = b.Img(iconRt, GameArt::Coin(), kWhite);
    // Stretched over the 300x100 counter but 104 narrower and shifted 42 to the right: it spans 94
    // to 290, clear of the coin, which ends at 70.
    ui::Text* amount = b.Label(b.Rect("CurrencyAmountText", root, {0, 0}, {1, 1}, {42, 0}, {-104, -16}), "0",
                               52, true, kWhite, ui::TextAnchor::MiddleCenter, true);
    Fit(amount, 24);
    // A zero-sized point at the coin icon's centre, so anything placed at its origin lands on the
    // coin. Raycasts are off so that its contents cannot block touches.
    RectTransform* container = b.Point("ParticleContainer", root, {0, 0.5f}, {15, 0}, {0, 0});
    auto* group = b.Group(container->gameObject());
    group->blocksRaycasts = false;
    auto* hud = root->gameObject().AddComponent<Tandrel::UI::Widgets::CurrencyHudWidget>();
    hud->poppedTransform = static_cast<Transform*>(iconRt);
    hud->currencyIconImage = icon;
    hud->currencyAmountText = amount;
    hud->particleContainer = group;
    hud->particleScale = 0.45f;
    return hud;
}

GeneralPanel* BuildGeneral(Builder& b, Transform* canvas) {
    // The root has no image, so although it fills the HUD canvas it leaves touches to the panels
    // below, apart from the gear and the popup.
    RectTransform* root = b.Stretch("GeneralPanel", canvas);
    ui::Button* settings = GearButton(b, "SettingsButton", root, {0, 1}, {120, -140});
    auto* panel = root->gameObject().AddComponent<GeneralPanel>();
    panel->settingsButton = settings;
    panel->settingsPopup = BuildSettings(b, root, "SettingsPopup");
    return panel;
}

TransitionPanel* BuildTransition(Builder& b, Transform* canvas) {
    RectTransform* root = b.Stretch("TransitionPanel", canvas);
    RectTransform* fadeRt = b.Stretch("FadeCover", root);
    b.Img(fadeRt, GameArt::Gradient(Color(0.98f, 0.55f, 0.45f, 1), Color(0.36f, 0.30f, 0.85f, 1)), kWhite,
          true);
    // The group is on the cover, not on the panel root, so the fade and the bars can be shown
    // independently; both start at alpha 0.
    auto* fade = b.Group(fadeRt->gameObject(), 0);

    // Eight horizontal bands: the upper set slides in from the left, the lower from the right, both
    // along their own x axes; each bar is twice the canvas width so a slide never shows a gap.
    RectTransform* barsRt = b.Stretch("BarSlideTransition", root);
    b.Group(barsRt->gameObject(), 0);
    auto* bars = barsRt->gameObject().AddComponent<BarSlideTransition>();
    const Color colors[4] = {Color(0.36f, 0.30f, 0.85f, 1), Color(0.50f, 0.36f, 0.88f, 1),
                             Color(0.78f, 0.45f, 0.70f, 1), Color(0.98f, 0.55f, 0.45f, 1)};
    const int bands = 8;
    for (int i = 0; i < bands; ++i) {
        // Bands run from the top down: band 0 spans 0.875 to 1 of the height and band 7 spans 0 to
        // 0.125. The extra height of 6 makes neighbours overlap, so no seam shows between them.
        float y0 = 1.0f - (i + 1) / float(bands), y1 = 1.0f - i / float(bands);
        RectTransform* bar = b.Rect(i % 2 ? "BottomBar" : "TopBar", barsRt, {0, y0}, {1, y1}, {0, 0}, {0, 6});
        // Bands share a colour in pairs: 0 and 1 take the first, 6 and 7 the last, giving a
        // stepped version of the gradient from top to bottom.
        b.Img(bar, nullptr, colors[(i / 2) % 4], true);
        // Even bands go to one list and odd bands to the other, so neighbouring bands are always
        // in different lists.
        if (i % 2 == 0)
            bars->topToMidBars.emplace_back(bar);
        else
            bars->bottomToMidBars.emplace_back(bar);
    }
    auto* panel = root->gameObject().AddComponent<TransitionPanel>();
    panel->canvasGroup = fade;
    panel->barSlideTransition = bars;
    return panel;
}

}  // namespace

UIManager* BuildGameUI(core::Scene& scene, const GameFlow& flow) {
    // Checked before anything is created, so a failed call leaves the scene as it was. Callers
    // must be ready for a null result.
    if (!flow.gameManager) {
        core::Log::Error("Game UI: no game manager to follow; the UI is not built.");
        return nullptr;
    }
    // The input module first, so the canvases find it instead of making a plain event system.
    scene.CreateGameObject("EventSystem")->AddComponent<CustomStandaloneInputModule>();

    Builder b(scene);
    GameObject* root = scene.CreateGameObject("GameUI");
    root->SetActive(false);  // wired first, then created in one batch
    Transform* panels = b.Canvas("PanelsCanvas", &root->transform(), GameUIBuilder::PanelsSortingOrder);
    Transform* hud = b.Canvas("HudCanvas", &root->transform(), GameUIBuilder::HudSortingOrder);
    Transform* cover =
        b.Canvas("TransitionCanvas", &root->transform(), GameUIBuilder::TransitionSortingOrder);

    auto* manager = root->AddComponent<UIManager>();
    manager->gameManager = flow.gameManager;
    // The order of these calls is the draw order within the panels canvas: gameplay lies at the
    // bottom and the loading panel, built last, covers the others.
    manager->gameplayPanel = BuildGameplay(b, panels);
    manager->menuPanel = BuildMenu(b, panels);
    manager->finishSuccessPanel = BuildSuccess(b, panels);
    manager->finishFailPanel = BuildFail(b, panels);
    manager->specialLevelPanel = BuildSpecial(b, panels);
    manager->loadingPanel = BuildLoading(b, panels);
    // The counter and the in-game gear are on the HUD canvas, with a sorting order of its own, so
    // they do not depend on the order of the panels above.
    manager->currencyHudWidget = BuildCurrencyHud(b, hud);
    manager->generalPanel = BuildGeneral(b, hud);
    manager->transitionPanel = BuildTransition(b, cover);
    // Has to stay after the last assignment, so that components find their fields filled when they
    // wake. Objects switched off on their own, such as the balloon, the slider and the interrupt
    // panel, remain off.
    root->SetActive(true);
    return manager;
}
