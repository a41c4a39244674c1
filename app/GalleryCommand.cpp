// `piecewise gallery [--page N] [--screenshot PATH --at SECONDS]`: every widget of the kit live on
// one page per group (progress, countdowns, tutorials, buttons, effects, input), with buttons that
// start each one, in a window (the mouse acts as the finger, so the joysticks can be dragged), or
// rendered offscreen to a PNG after SECONDS of game time.
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/Game.h"
#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputService.h"
#include "engine/platform/Window.h"
#include "engine/render/GlContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "widgets/AccuracyMechanicWidget.h"
#include "widgets/AnimatedTextWidget.h"
#include "widgets/CountdownClockWidget.h"
#include "widgets/CountdownImageWidget.h"
#include "widgets/CountdownRealClockWidget.h"
#include "widgets/EmojiFeedbackWidget.h"
#include "widgets/GenericButton.h"
#include "widgets/GenericProgressBar.h"
#include "widgets/GenericToggle.h"
#include "widgets/GradientColorImage.h"
#include "widgets/ImageSequenceWidget.h"
#include "widgets/JapaneseSunPop.h"
#include "widgets/NoThanksButton.h"
#include "widgets/RewardedButton.h"
#include "widgets/StageProgressWidget.h"
#include "widgets/StarProgressWidget.h"
#include "widgets/TutorialWidgets.h"
#include "widgets/UIOutline.h"
#include "widgets/UIParticleEffect.h"
#include "widgets/UnlockProgressWidget.h"
#include "widgets/UpgradeButton.h"
#include "widgets/VirtualJoystickWidget.h"
#include "widgets/WidgetArt.h"

namespace pw::app {

namespace {

using namespace pw::engine;
using namespace Tandrel::UI::Widgets;
using core::GameObject;
using math::Color;
using math::Vector2;
namespace Art = Tandrel::UI::Widgets::WidgetArt;

// Time step of the screenshot run, so a shot does not depend on how fast the machine is. The
// window loop uses measured time instead.
constexpr double kStep = 1.0 / 60.0;
// Portrait size in pixels, used both for the logical screen and for the window that Run opens.
constexpr int kWidth = 1080, kHeight = 1920;

// The page numbers listed here follow the order of the Build calls in Gallery::Build, and the
// range 1 to 6 is checked again in Run. A new page has to be added in all these places.
const char* kUsage =
    "usage: piecewise gallery [--page N] [--screenshot PATH --at SECONDS] [--assets DIR]\n"
    "  Shows every widget of the kit live, one page per group: 1 progress, 2 countdowns,\n"
    "  3 tutorials, 4 buttons and toggles, 5 effects, 6 joystick and accuracy. The tabs at the top\n"
    "  switch pages; the buttons on each card start its widget. With --screenshot the page is\n"
    "  rendered offscreen and saved as a PNG after SECONDS of game time (default 2).\n";

const Color kInk{0.13f, 0.12f, 0.22f, 1};
const Color kCard{0.98f, 0.97f, 1.0f, 1};
const Color kAccent{0.98f, 0.55f, 0.20f, 1};
const Color kBlue{0.25f, 0.55f, 0.95f, 1};
const Color kGreen{0.35f, 0.78f, 0.40f, 1};
const Color kViolet{0.50f, 0.36f, 0.86f, 1};

// The sprites shared by the cards, made once when the Gallery is constructed and before a page is
// built. Cards take them by shared pointer or wrap them in a SpriteRef, so the same star serves as
// the prize, a stage icon and a star fill.
struct GalleryArt {
    Art::SpritePtr rounded = ui::Sprite::RoundedRect(96, 96, 36);
    Art::SpritePtr pill = ui::Sprite::RoundedRect(96, 96, 46);
    Art::SpritePtr track = ui::Sprite::RoundedRect(64, 64, 16);
    Art::SpritePtr circle = ui::Sprite::Circle(160);
    Art::SpritePtr glow = ui::Sprite::Glow(256, 2.0f);
    Art::SpritePtr star = Art::Star(160, {1.0f, 0.82f, 0.18f, 1}, {0.80f, 0.45f, 0.05f, 1});
    Art::SpritePtr starEmpty = Art::Star(160, {0.82f, 0.82f, 0.90f, 1}, {0.55f, 0.55f, 0.68f, 1});
    Art::SpritePtr check = Art::Check(96, {0.40f, 0.90f, 0.35f, 1});
    Art::SpritePtr hand = Art::Hand(160);
    Art::SpritePtr ring = Art::Ring(160, 14, Color::white());
    Art::SpritePtr knobGrey =
        Art::Disc(120, {0.86f, 0.87f, 0.93f, 1}, {0.70f, 0.71f, 0.80f, 1}, {0.45f, 0.46f, 0.58f, 1});
    Art::SpritePtr knobActive =
        Art::Disc(120, {1.0f, 0.80f, 0.40f, 1}, {0.96f, 0.52f, 0.16f, 1}, {0.70f, 0.30f, 0.05f, 1});
    Art::SpritePtr coin = Art::Coin(96);
    Art::SpritePtr coinGrey =
        Art::Disc(96, {0.8f, 0.8f, 0.8f, 1}, {0.6f, 0.6f, 0.6f, 1}, {0.4f, 0.4f, 0.4f, 1});
    Art::SpritePtr arrow = Art::Arrow(96, Color::white());
    Art::SpritePtr arrowGrey = Art::Arrow(96, {0.6f, 0.6f, 0.65f, 1});
    Art::SpritePtr rays = Art::SunRays(512, 12, {1.0f, 0.85f, 0.35f, 0.85f});
    Art::SpritePtr happy = Art::Face(128, true, {1.0f, 0.84f, 0.25f, 1});
    Art::SpritePtr sad = Art::Face(128, false, {0.55f, 0.75f, 1.0f, 1});
    std::vector<Art::SpritePtr> numbers = {Art::Label("1", 240, {1, 0.95f, 0.5f, 1}, {1, 0.55f, 0.15f, 1}),
                                           Art::Label("2", 240, {1, 0.95f, 0.5f, 1}, {1, 0.55f, 0.15f, 1}),
                                           Art::Label("3", 240, {1, 0.95f, 0.5f, 1}, {1, 0.55f, 0.15f, 1})};
    Art::SpritePtr go = Art::Label("GO!", 200, {0.7f, 1, 0.6f, 1}, {0.2f, 0.75f, 0.3f, 1});
    std::vector<Art::SpritePtr> spinner;
    // Eight frames make up one turn of the spinner. The image sequence card takes the first one as
    // its starting picture, so the list must not be empty.
    GalleryArt() {
        for (int i = 0; i < 8; ++i) spinner.push_back(Art::SpinnerFrame(128, i, 8, kViolet));
    }
};

// Builds all pages up front and then shows one at a time. pages_, titles_ and starters_ run in
// parallel, one entry per page, and the helpers for cards and starters work on the newest page, so
// NewPage has to come before them. The object must stay alive while the tabs can be pressed,
// because their callbacks hold its address.
class Gallery {
public:
    Gallery(core::Scene& scene) : scene_(scene) {}

    void Build(int page);
    void ShowPage(int page);
    int pageCount() const { return static_cast<int>(pages_.size()); }

private:
    // Building blocks.
    ui::RectTransform* Rect(const std::string& name, core::Transform* parent, Vector2 pos, Vector2 size);
    ui::Image* Panel(const std::string& name, core::Transform* parent, Vector2 pos, Vector2 size, Color color,
                     const Art::SpritePtr& sprite);
    ui::Text* Label(core::Transform* parent, const std::string& text, Vector2 pos, Vector2 size, int fontSize,
                    Color color, ui::TextAnchor anchor = ui::TextAnchor::MiddleCenter, bool bold = false);
    GenericButton* Button(core::Transform* parent, const std::string& text, Vector2 pos, Vector2 size,
                          Color color, std::function<void()> onClick);
    // A card on the current page: a title and a content rect below it; returns the content rect.
    ui::RectTransform* Card(const std::string& title, float height);
    // Components made inactive first so their settings are in place when they are created.
    template <class T, class F>
    T* Place(GameObject& go, F&& setup) {
        // The earlier state is remembered and put back, so an object that was inactive before
        // stays inactive. The switch acts on the whole object, so components already on it go
        // through the same off and on.
        const bool was = go.activeSelf();
        go.SetActive(false);
        T* c = go.AddComponent<T>();
        // The setup callable runs right here and is not stored, so callers may capture local
        // variables by reference in it. Callbacks for buttons and starters live longer and capture
        // by value.
        setup(*c);
        go.SetActive(was);
        return c;
    }
    // Adds a function that ShowPage runs whenever the newest page is shown. It runs again on each
    // visit, so it should bring its widget back to a known beginning, and it must not capture the
    // builder's locals by reference.
    void OnStart(std::function<void()> fn) { starters_.back().push_back(std::move(fn)); }
    ui::RectTransform* NewPage(const std::string& title);

    void BuildProgress();
    void BuildCountdowns();
    void BuildTutorials();
    void BuildButtons();
    void BuildEffects();
    void BuildInput();

    core::Scene& scene_;
    GalleryArt art_;
    ui::Canvas* canvas_ = nullptr;
    ui::Text* title_ = nullptr;
    std::vector<GameObject*> pages_;
    std::vector<std::string> titles_;
    // One list of start functions per page; the outer index is the page number counted from 0.
    std::vector<std::vector<std::function<void()>>> starters_;
    // Stays empty until Build has made the header, and ShowPage compares its size with pages_
    // before using it.
    std::vector<ui::Image*> tabs_;
    float cursor_ = 0;  // top of the next card on the page being built
};

// Base of the other building helpers: makes an object with a RectTransform and places it. The cast
// relies on the line before it, which hands the new object a RectTransform as its transform.
ui::RectTransform* Gallery::Rect(const std::string& name, core::Transform* parent, Vector2 pos,
                                 Vector2 size) {
    GameObject* go = scene_.CreateGameObject(name, parent, std::make_unique<ui::RectTransform>());
    auto* rt = static_cast<ui::RectTransform*>(&go->transform());
    rt->SetAnchoredPosition(pos);
    rt->SetSizeDelta(size);
    return rt;
}

// Adds an image to a new rect. The sprite may be null, which gives a plain Simple image. Callers
// that need a Filled image set the type afterwards, because this helper picks one from the sprite.
ui::Image* Gallery::Panel(const std::string& name, core::Transform* parent, Vector2 pos, Vector2 size,
                          Color color, const Art::SpritePtr& sprite) {
    auto* image = Rect(name, parent, pos, size)->gameObject().AddComponent<ui::Image>();
    image->SetSprite(sprite);
    // A sprite with a border is drawn sliced, so its rounded corners keep their shape when a
    // 96-pixel picture is stretched over a card 1000 units wide.
    image->type = sprite && sprite->HasBorder() ? ui::ImageType::Sliced : ui::ImageType::Simple;
    image->color = color;
    return image;
}

ui::Text* Gallery::Label(core::Transform* parent, const std::string& text, Vector2 pos, Vector2 size,
                         int fontSize, Color color, ui::TextAnchor anchor, bool bold) {
    auto* t = Rect("Label", parent, pos, size)->gameObject().AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = anchor;
    // Text does not take part in hit tests, so a tap on a button's caption reaches the button
    // beneath it.
    t->raycastTarget = false;
    if (bold) t->fontStyle = ui::FontStyle::Bold;
    return t;
}

// Makes a pill image, puts the button component on it and centres a bold caption of size 34
// inside. Callers wanting another font size look up the Text among the children and change it
// afterwards.
GenericButton* Gallery::Button(core::Transform* parent, const std::string& text, Vector2 pos, Vector2 size,
                               Color color, std::function<void()> onClick) {
    ui::Image* bg = Panel("Button " + text, parent, pos, size, color, art_.pill);
    auto* b = Place<GenericButton>(bg->gameObject(), [](GenericButton&) {});
    Label(&bg->transform(), text, {0, 2}, size, 34, Color::white(), ui::TextAnchor::MiddleCenter, true);
    // A null callback is allowed and leaves a button that reacts to a press but does nothing more,
    // as the \"No, thanks\" button does.
    if (onClick) b->onClick.Subscribe(std::move(onClick));
    return b;
}

// Appends one entry to each of the three parallel lists, then resets the cursor. From here on,
// Card and OnStart add to this page until the next call.
ui::RectTransform* Gallery::NewPage(const std::string& title) {
    ui::RectTransform* page = Rect("Page " + title, &canvas_->transform(), {}, {});
    // The 300 clears the header that Build adds later: it hangs 20 units below the top edge and is
    // 250 high, so it ends at 270, which leaves a gap of 30.
    page->SetStretched(0, 0, 0, 300);
    pages_.push_back(&page->gameObject());
    titles_.push_back(title);
    starters_.emplace_back();
    cursor_ = 20;
    return page;
}

// Stacks a card below the earlier ones of the page by means of cursor_. With heights of 300 the
// first card starts at 20, the second at 20 + 300 + 26 = 346 and the third at 672. Nothing here
// checks that the stack fits; the Effects page is the longest, with the cursor ending at 1454.
ui::RectTransform* Gallery::Card(const std::string& title, float height) {
    core::Transform* page = &pages_.back()->transform();
    // The shadow is created before the card, so it lies beneath it, and is shifted by 6 to the
    // right and 8 down so that an edge shows.
    ui::Image* shadow = Panel("Shadow " + title, page, {6, -cursor_ - 8}, {1000, height},
                              {0.05f, 0.03f, 0.15f, 0.35f}, art_.rounded);
    auto* srt = shadow->rectTransform();
    srt->SetAnchors({0.5f, 1}, {0.5f, 1});
    srt->SetPivot({0.5f, 1});
    ui::Image* card = Panel("Card " + title, page, {0, -cursor_}, {1000, height}, kCard, art_.rounded);
    auto* rt = card->rectTransform();
    rt->SetAnchors({0.5f, 1}, {0.5f, 1});
    rt->SetPivot({0.5f, 1});
    // A position is measured from the anchors and the pivot, so both positions are written again
    // now that card and shadow hang from the top centre of the page.
    rt->SetAnchoredPosition({0, -cursor_});
    srt->SetAnchoredPosition({6, -cursor_ - 8});
    Label(rt, title, {0, height / 2 - 40}, {920, 60}, 34, kInk, ui::TextAnchor::MiddleLeft, true);
    cursor_ += height + 26;
    // Positions inside a card are relative to the centre of this rect, not of the card. For a
    // height of 300 it is 240 high and sits 30 lower, so it reaches from 90 above the card's
    // centre down to the card's bottom edge at -150.
    ui::RectTransform* content = Rect("Content", rt, {0, -30}, {1000, height - 60});
    return content;
}

// Makes the camera, the canvas, the background, the pages and last the header, then opens the
// asked page, counted from 0. It is meant to be called once per Gallery, since it adds to the
// lists without clearing them.
void Gallery::Build(int page) {
    GameObject* camGo = scene_.CreateGameObject("GalleryCamera");
    auto* cam = camGo->AddComponent<core::Camera>();
    cam->clearFlags = core::CameraClear::SolidColor;
    cam->backgroundColor = {0.20f, 0.16f, 0.36f, 1};
    // The tag marks this camera as the scene's main one, so code that asks for the main camera can
    // find it.
    camGo->SetTag("MainCamera");
    camGo->transform().SetPosition({0, 0, -10});

    GameObject* root = scene_.CreateGameObject("Gallery", nullptr, std::make_unique<ui::RectTransform>());
    canvas_ = root->AddComponent<ui::Canvas>();
    root->AddComponent<ui::CanvasScaler>()->matchWidthOrHeight = 0.5f;
    ui::UISystem::UpdateLayout(core::Screen::width(), core::Screen::height());

    // Background: a deep violet with soft light.
    ui::Image* bg = Panel("Background", &root->transform(), {}, {}, {0.24f, 0.18f, 0.42f, 1}, nullptr);
    bg->rectTransform()->SetStretched();
    // The background covers the whole canvas, so it is kept out of hit tests, as are the lights on
    // top of it.
    bg->raycastTarget = false;
    // Each entry gives a centre, one side length used for both width and height, and a tint. The
    // low alpha values, 0.18 to 0.35, let the base colour show through the overlapping glows.
    for (auto [pos, size, color] :
         {std::tuple{Vector2{-380, 700}, 1100.0f, Color{0.55f, 0.35f, 0.95f, 0.35f}},
          std::tuple{Vector2{420, -600}, 1300.0f, Color{0.25f, 0.60f, 0.95f, 0.30f}},
          std::tuple{Vector2{300, 300}, 800.0f, Color{0.95f, 0.45f, 0.60f, 0.18f}}}) {
        ui::Image* light = Panel("Light", &root->transform(), pos, {size, size}, color, art_.glow);
        light->raycastTarget = false;
    }

    // The order of these calls sets the page numbers. It has to agree with shortNames below and
    // with the numbers in the usage text, since nothing links a tab to its page but the index.
    BuildProgress();
    BuildCountdowns();
    BuildTutorials();
    BuildButtons();
    BuildEffects();
    BuildInput();

    // Header with the page title and the tabs.
    ui::Image* header = Panel("Header", &root->transform(), {0, -20}, {1040, 250},
                              {0.12f, 0.09f, 0.24f, 0.92f}, art_.rounded);
    header->rectTransform()->SetAnchors({0.5f, 1}, {0.5f, 1});
    header->rectTransform()->SetPivot({0.5f, 1});
    header->rectTransform()->SetAnchoredPosition({0, -20});
    // The title starts empty because ShowPage writes it. It has to exist before the first ShowPage
    // call, which uses the pointer without a test.
    title_ = Label(&header->transform(), "", {0, 62}, {1000, 90}, 58, Color::white(),
                   ui::TextAnchor::MiddleCenter, true);
    title_->gameObject().AddComponent<UIOutline>()->SetEffectDistance({2, -2});
    // Needs at least as many names as there are pages: the loop below runs to pageCount() and
    // reads this array by the same index.
    const char* shortNames[] = {"Progress", "Timers", "Tutorial", "Buttons", "Effects", "Input"};
    for (int i = 0; i < pageCount(); ++i) {
        // Six tabs are spread evenly about the centre: the first is at -425 and the last at -425 +
        // 5 * 170 = 425. A tab is 160 wide, so the row ends at 505, within the header's half width
        // of 520. A seventh would stick out.
        const float x = -425.0f + static_cast<float>(i) * 170.0f;
        GenericButton* tab = Button(&header->transform(), shortNames[i], {x, -55}, {160, 84}, kViolet,
                                    [this, i] { ShowPage(i); });
        // Button makes captions of size 34; the tabs are narrow, so theirs are reduced to 26.
        for (ui::Text* t : tab->gameObject().GetComponentsInChildren<ui::Text>()) t->fontSize = 26;
        // Tabs are stored in page order so that ShowPage can colour them by index.
        tabs_.push_back(dynamic_cast<ui::Image*>(tab->graphic()));
    }
    // The clamp keeps a page number out of range from indexing past the lists. The call comes last
    // because it needs the pages, the title and the tabs.
    ShowPage(std::clamp(page, 0, pageCount() - 1));
}

// Switches the visible page, recolours the tabs, sets the title and restarts the page's widgets.
// The index must be valid, as it is not checked here. Pressing the tab of the page already shown
// also runs its starters again, so that works as a replay.
void Gallery::ShowPage(int page) {
    for (int i = 0; i < pageCount(); ++i) {
        pages_[static_cast<size_t>(i)]->SetActive(i == page);
        // Colours are touched just when there is one tab per page, which holds once Build has
        // filled the header.
        if (tabs_.size() == pages_.size())
            tabs_[static_cast<size_t>(i)]->color = i == page ? kAccent : kViolet;
    }
    title_->text = titles_[static_cast<size_t>(page)];
    // Starters run after the page was activated, so the widgets they start belong to active
    // objects.
    for (auto& start : starters_[static_cast<size_t>(page)]) start();
}

// Progress widgets.
void Gallery::BuildProgress() {
    NewPage("Progress widgets");
    {
        ui::RectTransform* c = Card("Progress bar: timed fill, colour ramp, percent", 300);
        Panel("Track", c, {-90, 30}, {720, 70}, {0.22f, 0.20f, 0.32f, 1}, art_.track);
        // The fill is 20 units smaller than the track in both directions, which leaves a dark rim
        // of 10 all around.
        ui::Image* fill = Panel("Fill", c, {-90, 30}, {700, 50}, kGreen, art_.track);
        // Replaces the image type chosen by Panel; the fill method and amount below belong to the
        // Filled type.
        fill->type = ui::ImageType::Filled;
        fill->fillMethod = ui::FillMethod::Horizontal;
        fill->fillAmount = 0.15f;
        ui::Text* pct =
            Label(c, "", {-90, 30}, {300, 60}, 36, Color::white(), ui::TextAnchor::MiddleCenter, true);
        pct->gameObject().AddComponent<UIOutline>();
        // The component sits on the card's content object and reaches the fill and the percent
        // text through pointers. The same split of one controlling component and separate parts is
        // used on many other cards.
        auto* bar = Place<GenericProgressBar>(c->gameObject(), [&](GenericProgressBar& b) {
            b.fillImage = fill;
            b.progressText = pct;
            b.useDynamicColoring = true;
            b.useTimedFill = true;
            b.timedFillSpeed = 0.35f;
        });
        // The callbacks outlive this function, so they hold a Ref and test it before use rather
        // than keep the raw pointer.
        core::Ref<GenericProgressBar> ref(bar);
        // Steps from the target, not from the amount on screen, so quick presses add up while the
        // bar is still moving. From 0.1 the targets are 0.35, 0.6 and 0.85; the next would be 1.1,
        // which is past 1.01 and wraps to 0. The margin of 0.01 lets a sum that should be exactly
        // 1 still count as full despite rounding.
        Button(c, "+25%", {385, 30}, {170, 80}, kBlue, [ref] {
            if (ref)
                ref->SetFill(
                    ref->TargetFillAmount() + 0.25f >= 1.01f ? 0.0f : ref->TargetFillAmount() + 0.25f, false);
        });
        Button(c, "Fill", {-250, -70}, {200, 76}, kAccent, [ref] {
            if (ref) ref->SetFill(0.9f, false);
        });
        Button(c, "Empty", {0, -70}, {200, 76}, kViolet, [ref] {
            if (ref) ref->SetFill(0.1f, true);
        });
        // The first call puts the bar back at 15% and the second sets 90% as the goal, so the page
        // shows the same movement on each visit.
        OnStart([ref] {
            if (ref) {
                ref->SetFill(0.15f, true);
                ref->SetFill(0.9f, false);
            }
        });
    }
    {
        ui::RectTransform* c = Card("Unlock widget: the prize is revealed", 300);
        auto* img = Rect("Prize", c, {-250, -10}, {200, 200})->gameObject().AddComponent<MaterialImage>();
        img->SetSprite(art_.star);
        ui::Text* pct = Label(c, "", {-40, -10}, {200, 80}, 48, kInk, ui::TextAnchor::MiddleCenter, true);
        auto* w = Place<UnlockProgressWidget>(c->gameObject(), [&](UnlockProgressWidget& u) {
            u.fillImage = img;
            u.progressText = pct;
            u.useTimedFill = true;
            u.timedFillSpeed = 0.4f;
        });
        core::Ref<UnlockProgressWidget> ref(w);
        Button(c, "Unlock", {300, -10}, {220, 84}, kAccent, [ref] {
            if (ref) {
                ref->SetFill(0, true);
                ref->SetFill(1, false);
            }
        });
        // The start stops at 0.85, so part of the prize is still hidden and the Unlock button,
        // which goes from 0 to 1, has something left to show.
        OnStart([ref] {
            if (ref) {
                ref->SetFill(0, true);
                ref->SetFill(0.85f, false);
            }
        });
    }
    {
        ui::RectTransform* c = Card("Stage progress: knobs joined by bars", 300);
        ui::RectTransform* row = Rect("Row", c, {0, 20}, {900, 120});
        // One bar and one knob are built by hand and given to the stage widget as its samples.
        // They are children of the row that carries the widget.
        ui::Image* barBg = Panel("Bar", row, {}, {110, 26}, {0.80f, 0.80f, 0.88f, 1}, art_.pill);
        ui::Image* barFill = Panel("Fill", &barBg->transform(), {}, {110, 26}, kAccent, art_.pill);
        barFill->type = ui::ImageType::Filled;
        barFill->fillMethod = ui::FillMethod::Horizontal;
        // Stretching ties the fill to its parent's size, so it still covers the bar if the bar's
        // width changes.
        barFill->rectTransform()->SetStretched();
        auto* bar =
            Place<StageProgressWidgetFillBar>(barBg->gameObject(), [&](auto& b) { b.fillImage = barFill; });
        ui::Image* knobBg = Panel("Knob", row, {}, {100, 100}, Color::white(), art_.knobGrey);
        ui::Image* icon = Panel("Icon", &knobBg->transform(), {}, {60, 60}, Color::white(), art_.star);
        ui::Image* check = Panel("Check", &knobBg->transform(), {0, 0}, {70, 70}, Color::white(), art_.check);
        auto* knob = Place<StageProgressWidgetKnob>(knobBg->gameObject(), [&](auto& k) {
            k.backgroundImage = knobBg;
            k.iconImage = icon;
            k.checkImage = check;
            // The grey knob is both the image's first sprite and the standard one, while the
            // active sprite is the orange disc. Both are set before the knob component is created.
            k.standardBackgroundSprite = SpriteRef(art_.knobGrey);
            k.activeBackgroundSprite = SpriteRef(art_.knobActive);
        });
        auto* w = Place<StageProgressWidget>(row->gameObject(), [&](auto& s) {
            s.fillBarSample = bar;
            s.knobSample = knob;
            s.knobDistance = 70;
        });
        core::Ref<StageProgressWidget> ref(w);
        Button(c, "Pass stage", {-140, -90}, {260, 76}, kAccent, [ref] {
            if (ref) ref->PlayStagePassAnimation(nullptr);
        });
        Button(c, "Reset", {160, -90}, {200, 76}, kViolet, [ref] {
            if (ref) ref->Initialize(5, 0);
        });
        // The widget is set back to five stages before the animation, so a visit does not continue
        // from where the buttons left it.
        OnStart([ref] {
            if (!ref) return;
            ref->Initialize(5, 1);
            ref->PlayStagePassAnimation(nullptr);
        });
    }
    {
        ui::RectTransform* c = Card("Star progress: stars pop in, then fill", 300);
        std::vector<StarItem> items;
        // The stars stand at x = -280, -100 and 80. The middle one is larger, 170 against 140, and
        // 15 units higher, which gives the row its arch.
        for (int i = 0; i < 3; ++i) {
            const float x = -280.0f + static_cast<float>(i) * 180.0f;
            const float size = i == 1 ? 170.0f : 140.0f;
            ui::Image* empty =
                Panel("Star", c, {x, i == 1 ? 10.0f : -5.0f}, {size, size}, Color::white(), art_.starEmpty);
            // The filled star is a child of the empty one and stretched over it, so moving or
            // scaling parentTransform carries both.
            ui::Image* fill = Panel("Fill", &empty->transform(), {}, {size, size}, Color::white(), art_.star);
            fill->type = ui::ImageType::Filled;
            fill->fillMethod = ui::FillMethod::Vertical;
            fill->rectTransform()->SetStretched();
            StarItem item;
            item.parentTransform = empty->rectTransform();
            item.fillImage = fill;
            items.push_back(item);
        }
        auto* w = Place<StarProgressWidget>(c->gameObject(), [&](auto& s) {
            s.starItems = items;
            s.useStartAnimation = true;
            s.useFillAnimation = true;
            s.startAnimItemDuration = 0.25f;
            s.fillAnimItemDuration = 0.45f;
        });
        core::Ref<StarProgressWidget> ref(w);
        Button(c, "3 stars", {330, 30}, {200, 76}, kAccent, [ref] {
            if (ref) ref->Play(3);
        });
        Button(c, "1 star", {330, -60}, {200, 76}, kBlue, [ref] {
            if (ref) ref->Play(1);
        });
        // The start plays two stars, a result that neither button shows.
        OnStart([ref] {
            if (ref) ref->Play(2);
        });
    }
}

// Countdowns.
void Gallery::BuildCountdowns() {
    NewPage("Countdown widgets");
    {
        ui::RectTransform* c = Card("Clock: radial fill and seconds, warning pulse", 330);
        // Three discs stacked in order of creation make a ring: the face is 230 wide, the radial
        // fill 210 and the inner disc 150. The inner disc has the card's colour, so what remains
        // of the fill is a band 30 units wide with a rim of 10 outside it.
        Panel("Face", c, {-300, -10}, {230, 230}, {0.90f, 0.90f, 0.96f, 1}, art_.circle);
        ui::Image* fill = Panel("Fill", c, {-300, -10}, {210, 210}, kBlue, art_.circle);
        fill->type = ui::ImageType::Filled;
        fill->fillMethod = ui::FillMethod::Radial360;
        // fillOrigin is a plain integer whose meaning depends on the fill method, so the enum for
        // full-circle fills has to be cast.
        fill->fillOrigin = static_cast<int>(ui::Origin360::Top);
        Panel("Inner", c, {-300, -10}, {150, 150}, kCard, art_.circle);
        ui::Text* number =
            Label(c, "", {-300, -10}, {200, 100}, 64, kInk, ui::TextAnchor::MiddleCenter, true);
        auto* w = Place<CountdownClockWidget>(c->gameObject(), [&](auto& k) {
            k.fillImage = fill;
            k.timerText = number;
            k.timerFormat = CountdownClockWidget::TimerFormat::SecondTwoDigit;
            k.useWarning = true;
        });
        core::Ref<CountdownClockWidget> ref(w);
        Button(c, "10 s", {120, 30}, {200, 80}, kBlue, [ref] {
            if (ref) ref->StartCountdown(10);
        });
        Button(c, "4 s", {340, 30}, {200, 80}, kAccent, [ref] {
            if (ref) ref->StartCountdown(4);
        });
        ui::Text* done = Label(c, "", {230, -80}, {420, 60}, 30, kGreen, ui::TextAnchor::MiddleCenter, true);
        core::Ref<ui::Text> doneRef(done);
        w->OnCountdownFinished.Subscribe([doneRef] {
            if (doneRef) doneRef->text = "Time is up!";
        });
        // Clears the message of an earlier run, which would otherwise still read \"Time is up!\"
        // when the page is opened again.
        OnStart([ref, doneRef] {
            if (ref) ref->StartCountdown(5);
            if (doneRef) doneRef->text = "";
        });
    }
    {
        ui::RectTransform* c = Card("Text countdown: minutes and seconds", 250);
        ui::Image* pill = Panel("Pill", c, {-230, -10}, {330, 120}, kInk, art_.pill);
        ui::Text* text = Label(&pill->transform(), "", {0, 0}, {330, 120}, 64, Color::white(),
                               ui::TextAnchor::MiddleCenter, true);
        // Unlike the clock above, this widget is placed on the Text's own object, so no separate
        // timerText is handed over.
        auto* w = Place<CountdownTextWidget>(text->gameObject(), [&](auto& t) {
            t.timerFormat = CountdownTextWidget::TimerFormat::MinuteTwoDigitSecondTwoDigit;
            t.useWarning = true;
            t.warningColor = {1.0f, 0.35f, 0.30f, 1};
        });
        core::Ref<CountdownTextWidget> ref(w);
        Button(c, "1:05", {170, -10}, {180, 80}, kBlue, [ref] {
            if (ref) ref->StartCountdown(65);
        });
        Button(c, "0:05", {370, -10}, {180, 80}, kAccent, [ref] {
            if (ref) ref->StartCountdown(5);
        });
        // 65 seconds is a little more than a minute, so the change from minutes to seconds alone
        // can be watched about five seconds after the start.
        OnStart([ref] {
            if (ref) ref->StartCountdown(65);
        });
    }
    {
        ui::RectTransform* c = Card("Real clock: time to a wall-clock moment", 250);
        Panel("Track", c, {-150, -45}, {500, 44}, {0.22f, 0.20f, 0.32f, 1}, art_.track);
        ui::Image* fill = Panel("Fill", c, {-150, -45}, {484, 28}, kViolet, nullptr);
        fill->type = ui::ImageType::Filled;
        fill->fillMethod = ui::FillMethod::Horizontal;
        ui::Text* text = Label(c, "", {-150, 30}, {400, 80}, 60, kInk, ui::TextAnchor::MiddleCenter, true);
        auto* w = Place<CountdownRealClockWidget>(c->gameObject(), [&](auto& r) {
            r.fillImage = fill;
            r.timerText = text;
        });
        core::Ref<CountdownRealClockWidget> ref(w);
        // The end is a moment on the wall clock, worked out afresh on each call. The extra 30
        // seconds keep the remaining time above the round value at first: without them, 90 minutes
        // would drop to 1:29 and some seconds almost at once.
        auto start = [ref](int minutes) {
            if (ref)
                ref->StartCountdown(CountdownRealClockWidget::Now() + std::chrono::minutes(minutes) +
                                        std::chrono::seconds(30),
                                    std::chrono::hours(2));
        };
        Button(c, "1 h 30", {310, 0}, {200, 80}, kBlue, [start] { start(90); });
        // The helper holds just a Ref, so the button and the starter can each keep a copy of it.
        OnStart([start] { start(90); });
    }
    {
        ui::RectTransform* c = Card("Image countdown: 3, 2, 1, GO!", 420);
        // The image starts without a sprite, since the countdown widget is given the pictures to
        // show.
        ui::Image* img = Panel("Countdown", c, {-150, -10}, {240, 240}, Color::white(), nullptr);
        img->raycastTarget = false;
        auto* w = Place<CountdownImageWidget>(img->gameObject(), [&](CountdownImageWidget& k) {
            // The sprites go in rising order, with \"1\" at index 0, although the card announces
            // 3, 2, 1. Keep that order when changing art_.numbers.
            for (auto& s : art_.numbers) k.numberSprites.emplace_back(s);
            k.finalSprite = SpriteRef(art_.go);
            k.endScale = 1.35f;
        });
        ui::Text* status =
            Label(c, "", {300, -100}, {360, 60}, 30, kGreen, ui::TextAnchor::MiddleCenter, true);
        core::Ref<ui::Text> statusRef(status);
        w->OnCountdownFinished.Subscribe([statusRef] {
            if (statusRef) statusRef->text = "Finished";
        });
        core::Ref<CountdownImageWidget> ref(w);
        Button(c, "Start", {300, 20}, {220, 84}, kAccent, [ref, statusRef] {
            if (ref) ref->StartCountdown(false);
            if (statusRef) statusRef->text = "";
        });
        // Clears the status line as the Start button does, so \"Finished\" from an earlier run
        // does not stay beside a running countdown.
        OnStart([ref, statusRef] {
            if (ref) ref->StartCountdown(false);
            if (statusRef) statusRef->text = "";
        });
    }
}

// Tutorials.
void Gallery::BuildTutorials() {
    NewPage("Tutorial hints");
    // The three parts of one demonstration: the field it plays in, the hand that moves and the
    // ring that marks the touch.
    struct Spot {
        ui::RectTransform* area;
        ui::Image* hand;
        ui::Image* tap;
    };
    // The ring is made before the hand, so the hand lies on top. Things that belong under both
    // have to be moved to the front of the child list afterwards.
    auto spot = [&](ui::RectTransform* c, Vector2 pos, Vector2 size) {
        ui::Image* area = Panel("Area", c, pos, size, {0.92f, 0.92f, 0.98f, 1}, art_.rounded);
        ui::Image* tap =
            Panel("Marker", &area->transform(), {}, {110, 110}, {1.0f, 0.65f, 0.25f, 1}, art_.ring);
        ui::Image* hand = Panel("Hand", &area->transform(), {}, {150, 150}, Color::white(), art_.hand);
        hand->rectTransform()->SetPivot({0.5f, 0.92f});  // the fingertip is the hand's point
        // Neither picture takes part in hit tests, since they are just there to be looked at.
        tap->raycastTarget = hand->raycastTarget = false;
        return Spot{area->rectTransform(), hand, tap};
    };
    // Replays a hint by switching its object off and on again. The button is a child of the card
    // and not of the hint's area, or it would vanish together with the object it restarts.
    auto restartButton = [&](ui::RectTransform* c, Vector2 pos, GameObject* target) {
        core::Ref<GameObject> ref(target);
        GenericButton* b = Button(c, "Replay", pos, {150, 60}, kBlue, [ref] {
            if (!ref) return;
            ref->SetActive(false);
            ref->SetActive(true);
        });
        for (ui::Text* t : b->gameObject().GetComponentsInChildren<ui::Text>()) t->fontSize = 28;
    };
    // Takes the centre of the area and puts the caption in its upper left corner. For an area 440
    // wide centred at -250 the left edge is at -470; the caption, 300 wide and centred at -310,
    // begins at -460.
    auto caption = [&](ui::RectTransform* c, Vector2 pos, const char* text) {
        Label(c, text, {pos.x - 60, pos.y + 105}, {300, 50}, 28, {0.45f, 0.42f, 0.60f, 1},
              ui::TextAnchor::MiddleLeft, true);
    };
    {
        ui::RectTransform* c = Card("Tap and hold", 390);
        Spot a = spot(c, {-250, -20}, {440, 280});
        auto* tap = Place<TutorialTapWidget>(a.area->gameObject(), [&](auto& t) {
            t.handImage = a.hand;
            t.tapImage = a.tap;
        });
        Spot b = spot(c, {250, -20}, {440, 280});
        auto* hold = Place<TutorialHoldWidget>(b.area->gameObject(), [&](auto& t) {
            t.handImage = b.hand;
            t.tapImage = b.tap;
        });
        caption(c, {-250, -20}, "Tap");
        caption(c, {250, -20}, "Press and hold");
        restartButton(c, {-110, -125}, &tap->gameObject());
        restartButton(c, {390, -125}, &hold->gameObject());
    }
    {
        ui::RectTransform* c = Card("Swipe up and slide", 390);
        Spot a = spot(c, {-250, -20}, {440, 280});
        // The hand starts low to leave room for the stroke. Taking 60 as degrees from the
        // horizontal, 220 units rise by about 191, so the hand goes from -100 to 91, within the
        // area's half height of 140.
        a.hand->rectTransform()->SetAnchoredPosition({0, -100});
        auto* swipe = Place<TutorialSwipeWidget>(a.area->gameObject(), [&](auto& t) {
            t.handImage = a.hand;
            t.tapImage = a.tap;
            t.swipeAngle = 60;
            t.swipeDistance = 220;
        });
        Spot b = spot(c, {250, -20}, {440, 280});
        // spot has already made the ring and the hand, so the rail is moved to the first place to
        // lie under them. It is 340 long for a slide of 300, which leaves 20 at each end.
        Panel("Rail", b.area, {0, 0}, {340, 16}, {0.75f, 0.75f, 0.85f, 1}, art_.pill)
            ->transform()
            .SetAsFirstSibling();
        auto* slider = Place<TutorialSliderWidget>(b.area->gameObject(), [&](auto& t) {
            t.handImage = b.hand;
            t.tapImage = b.tap;
            t.slideDistance = 300;
        });
        caption(c, {-250, -20}, "Swipe");
        caption(c, {250, -20}, "Slide");
        restartButton(c, {-110, -125}, &swipe->gameObject());
        restartButton(c, {390, -125}, &slider->gameObject());
    }
    {
        ui::RectTransform* c = Card("Drag and drop, figure eight", 390);
        Spot a = spot(c, {-250, -20}, {440, 280});
        ui::Image* target =
            Panel("Target", a.area, {130, 70}, {110, 110}, {0.55f, 0.85f, 0.45f, 0.6f}, art_.rounded);
        // Moved to the first place so that the hand passes over the drop target instead of behind
        // it.
        target->transform().SetAsFirstSibling();
        auto* drag = Place<TutorialDragDropWidget>(a.area->gameObject(), [&](auto& t) {
            t.handImage = a.hand;
            t.tapImage = a.tap;
            t.dropTarget = target->rectTransform();
        });
        // The hand starts at the origin, where a piece waits to be dragged.
        Panel("Piece", a.area, {0, 0}, {90, 90}, kAccent, art_.rounded)->transform().SetAsFirstSibling();
        Spot b = spot(c, {250, -20}, {440, 280});
        auto* eight = Place<TutorialEightWidget>(b.area->gameObject(), [&](auto& t) {
            t.handImage = b.hand;
            t.tapImage = b.tap;
            t.shapeSize = {150, 60};
        });
        caption(c, {-250, -20}, "Drag and drop");
        caption(c, {250, -20}, "Figure eight");
        restartButton(c, {-110, -125}, &drag->gameObject());
        (void)eight;
    }
}

// Buttons and toggles.
void Gallery::BuildButtons() {
    NewPage("Buttons and toggles");
    {
        ui::RectTransform* c = Card("Generic button: shrinks while pressed", 250);
        ui::Text* count = Label(c, "Pressed 0 times", {250, -10}, {420, 60}, 32, kInk);
        core::Ref<ui::Text> countRef(count);
        // The counter has to outlive this function, and copies of the callback have to count
        // together, so it is shared rather than captured by value.
        auto presses = std::make_shared<int>(0);
        GenericButton* b = Button(c, "Press me", {-220, -10}, {340, 110}, kGreen, [countRef, presses] {
            ++*presses;
            if (countRef) countRef->text = "Pressed " + std::to_string(*presses) + " times";
        });
        for (ui::Text* t : b->gameObject().GetComponentsInChildren<ui::Text>()) t->fontSize = 42;
    }
    {
        ui::RectTransform* c = Card("Toggles: checkbox and image toggle", 250);
        ui::Image* box = Panel("Box", c, {-330, -10}, {110, 110}, Color::white(), art_.rounded);
        ui::Image* mark = Panel("Mark", &box->transform(), {}, {90, 90}, Color::white(), art_.check);
        // The checkmark and the state are set before the toggle is created, so it comes up ticked.
        Place<GenericToggle>(box->gameObject(), [&](GenericToggle& t) {
            t.checkmark = mark;
            t.isOn = true;
        });
        Label(c, "Vibration", {-140, -10}, {240, 60}, 34, kInk, ui::TextAnchor::MiddleLeft);
        // The image's own sprite is the sad face, which matches isOn = false; the widget gets just
        // the happy one for the selected state.
        ui::Image* face = Panel("Mood", c, {220, -10}, {130, 130}, Color::white(), art_.sad);
        Place<ImageToggle>(face->gameObject(), [&](ImageToggle& t) {
            t.isOn = false;
            t.selectedSprite = SpriteRef(art_.happy);
        });
        Label(c, "tap the face", {380, -10}, {200, 60}, 26, kInk);
    }
    {
        ui::RectTransform* c = Card("Rewarded button with its shine", 250);
        ui::Image* bg = Panel("Rewarded", c, {-200, -10}, {400, 120}, {0.95f, 0.45f, 0.55f, 1}, art_.pill);
        bg->gameObject().AddComponent<UIShinyEffect>();
        Place<RewardedButton>(bg->gameObject(), [](RewardedButton&) {});
        // The coin lies on the button, so it is taken out of hit tests; otherwise a tap on it
        // could miss the button.
        Panel("Coin", &bg->transform(), {-145, 0}, {66, 66}, Color::white(), art_.coin)->raycastTarget =
            false;
        Label(&bg->transform(), "Watch ad +50", {38, 2}, {290, 100}, 36, Color::white(),
              ui::TextAnchor::MiddleCenter, true);
        core::Ref<ui::Image> bgRef(bg);
        Button(c, "Enable / disable", {250, -10}, {330, 80}, kViolet, [bgRef] {
            if (!bgRef) return;
            // The component is looked up on each press through the image's Ref. It was placed on
            // that same object above, which is why the result is used without a test.
            auto* b = bgRef->gameObject().GetComponent<RewardedButton>();
            b->SetInteractable(!b->interactable);
            // Read after the change, so the colour follows the new state: pink when the button can
            // be pressed, grey when it cannot.
            bgRef->color = b->interactable ? Color{0.95f, 0.45f, 0.55f, 1} : Color{0.7f, 0.7f, 0.75f, 1};
        });
    }
    {
        ui::RectTransform* c = Card("No-thanks button fades in", 230);
        ui::RectTransform* holder = Rect("NoThanks", c, {-150, -10}, {360, 100});
        // The canvas group sits on the holder, so one alpha covers the button together with its
        // caption. \"Play fade\" is outside the holder and stays visible during the fade.
        auto* group = holder->gameObject().AddComponent<ui::CanvasGroup>();
        Button(holder, "No, thanks", {}, {360, 100}, {0.55f, 0.55f, 0.65f, 1}, nullptr);
        auto* w = Place<NoThanksButton>(holder->gameObject(),
                                        [&](NoThanksButton& n) { n.parentCanvasGroup = group; });
        core::Ref<NoThanksButton> ref(w);
        Button(c, "Play fade", {280, -10}, {240, 80}, kBlue, [ref] {
            if (ref) ref->PlayFadeIn();
        });
        OnStart([ref] {
            if (ref) ref->PlayFadeIn();
        });
    }
    {
        ui::RectTransform* c = Card("Upgrade button", 250);
        ui::Image* bg = Panel("Upgrade", c, {-170, -10}, {460, 140}, kBlue, art_.rounded);
        auto* button = Place<GenericButton>(bg->gameObject(), [](GenericButton&) {});
        ui::Image* icon = Panel("Icon", &bg->transform(), {-170, 0}, {90, 90}, Color::white(), art_.arrow);
        ui::Text* title = Label(&bg->transform(), "", {30, 28}, {280, 60}, 34, Color::white(),
                                ui::TextAnchor::MiddleLeft, true);
        ui::Image* coin = Panel("Coin", &bg->transform(), {-55, -28}, {50, 50}, Color::white(), art_.coin);
        ui::Text* price = Label(&bg->transform(), "", {70, -28}, {200, 60}, 34, {1, 0.9f, 0.4f, 1},
                                ui::TextAnchor::MiddleLeft, true);
        // The widget sits on the content rect and is given its five visible parts. The two grey
        // sprites are for the disabled look of the arrow and the coin.
        auto* w = Place<UpgradeButton>(c->gameObject(), [&](UpgradeButton& u) {
            u.button = button;
            u.titleText = title;
            u.currencyText = price;
            u.upgradeIconImage = icon;
            u.currencyIconImage = coin;
            u.upgradeIconDisabledSprite = SpriteRef(art_.arrowGrey);
            u.currencyIconDisabledSprite = SpriteRef(art_.coinGrey);
        });
        // Title and price go through the widget's methods after it was created; the two labels
        // were made empty for that.
        w->SetTitleText("Speed Lv 3");
        w->SetCurrency(250);
        core::Ref<UpgradeButton> ref(w);
        core::Ref<ui::Image> bgRef(bg);
        Button(c, "Afford / not", {300, -10}, {260, 80}, kViolet, [ref, bgRef] {
            if (!ref) return;
            ref->SetEnabled(!ref->IsEnabled());
            // The widget is not given the background image, so the callback recolours it, reading
            // the state after it was switched.
            if (bgRef) bgRef->color = ref->IsEnabled() ? kBlue : Color{0.62f, 0.64f, 0.72f, 1};
        });
    }
}

// Effects.
void Gallery::BuildEffects() {
    NewPage("Effect widgets");
    {
        ui::RectTransform* c = Card("Outline and gradient image", 260);
        ui::Text* t = Label(c, "Outlined!", {-270, -10}, {400, 100}, 70, {1, 0.85f, 0.3f, 1},
                            ui::TextAnchor::MiddleCenter, true);
        t->gameObject().AddComponent<UIOutline>()->SetEffectDistance({4, -4});
        auto* g = Rect("Gradient", c, {230, -10}, {440, 90})->gameObject().AddComponent<GradientColorImage>();
        g->foreColorWidth = 0.35f;
        g->foreColorSolidifyFactor = 0.3f;
        core::Ref<GradientColorImage> gRef(g);
        OnStart([gRef] {
            if (!gRef) return;
            // The tween calls these two functions long after the starter has returned, so each
            // holds its own Ref and tests it again. The getter has to return a number in any case,
            // hence 0 when the image is gone. With -1 loops and Yoyo the colour edge moves to 0.85
            // and back without end.
            tween::Tween::To([gRef] { return gRef ? gRef->foreColorPosition : 0.0f; },
                             [gRef](float v) {
                                 if (gRef) gRef->foreColorPosition = v;
                             },
                             0.85f, 1.5f)
                .SetLoops(-1, tween::LoopType::Yoyo)
                .SetEase(tween::Ease::InOutSine)
                .SetTarget(gRef.get());
        });
    }
    {
        ui::RectTransform* c = Card("Sun pop and emoji feedback", 470);
        ui::RectTransform* sun = Rect("Sun", c, {-250, -10}, {340, 340});
        auto* group = sun->gameObject().AddComponent<ui::CanvasGroup>();
        std::vector<core::Ref<ui::Image>> rays;
        // Two layers of rays, 340 and 280 wide, with different tints, so that both can be seen.
        // The prize is made after them and lies on top.
        for (int i = 0; i < 2; ++i) {
            ui::Image* r =
                Panel("Rays", sun, {},
                      {340.0f - 60.0f * static_cast<float>(i), 340.0f - 60.0f * static_cast<float>(i)},
                      i == 0 ? Color{1, 0.8f, 0.3f, 0.9f} : Color{1, 0.55f, 0.2f, 0.8f}, art_.rays);
            r->raycastTarget = false;
            rays.emplace_back(r);
        }
        Panel("Prize", sun, {}, {150, 150}, Color::white(), art_.star)->raycastTarget = false;
        auto* pop = Place<JapaneseSunPop>(sun->gameObject(), [&](JapaneseSunPop& p) {
            p.parentCanvasGroup = group;
            p.sunImages = rays;
            p.turnSpeed = 25;
            p.popDuration = 0.45f;
        });
        core::Ref<JapaneseSunPop> popRef(pop);
        Button(c, "Pop", {-250, -165}, {180, 70}, kAccent, [popRef] {
            if (popRef) popRef->PlayPop();
        });
        OnStart([popRef] {
            if (popRef) popRef->PlayPop();
        });

        ui::RectTransform* emo = Rect("Emoji", c, {250, -10}, {300, 300});
        auto* ps = emo->gameObject().AddComponent<render::ParticleSystem>();
        // Nothing is emitted when the page appears; the feedback widget on the same object decides
        // when to play.
        ps->playOnAwake = false;
        ps->looping = true;
        ps->duration = 1.2f;
        // With a steady rate of 0 the particles come from the burst alone: 14 at the beginning of
        // each cycle of 1.2 seconds. They live for 1.4 seconds, so while it loops one group is
        // still fading when the next appears.
        ps->emissionRate = 0;
        ps->bursts = {render::ParticleBurst{0, 14}};
        ps->startLifetime = 1.4f;
        ps->startSpeed = 420;
        ps->startSize = 70;
        ps->gravityModifier = 60;
        ps->shape = render::EmitterShape::Cone;
        ps->shapeAngle = 35;
        ps->sizeOverLifetimeEnd = 0.6f;
        // This system has a material of its own, so the paper texture set for the confetti further
        // down does not show up on the emojis.
        ps->materialRef = render::MaterialRef(std::make_shared<render::Material>("Particles"));
        ps->materialRef->blend = render::BlendMode::Alpha;
        auto* emoji = Place<EmojiFeedbackWidget>(emo->gameObject(), [&](EmojiFeedbackWidget& e) {
            e.positiveEmojis = {SpriteRef(art_.happy)};
            e.negativeEmojis = {SpriteRef(art_.sad)};
        });
        core::Ref<EmojiFeedbackWidget> eRef(emoji);
        Button(c, "Positive", {150, -165}, {200, 70}, kGreen, [eRef] {
            if (eRef) eRef->PlayPositiveFeedback();
        });
        Button(c, "Negative", {370, -165}, {200, 70}, kBlue, [eRef] {
            if (eRef) eRef->PlayNegativeFeedback();
        });
        OnStart([eRef] {
            if (eRef) eRef->PlayPositiveFeedback();
        });
    }
    {
        ui::RectTransform* c = Card("Image sequence and typed text", 300);
        // Starts on the first frame, so the card has a picture before the sequence moves. Eight
        // frames at 8 per second then take one second per turn.
        ui::Image* flip = Panel("Spinner", c, {-360, -10}, {140, 140}, Color::white(), art_.spinner.front());
        flip->preserveAspect = true;
        Place<ImageSequenceWidget>(flip->gameObject(), [&](ImageSequenceWidget& s) {
            for (auto& sp : art_.spinner) s.spriteSet.emplace_back(sp);
            s.framesPerSecond = 8;
        });
        ui::Text* typed = Label(c, "Welcome, builder! Tap to begin.", {110, -10}, {640, 120}, 40, kInk,
                                ui::TextAnchor::MiddleLeft, true);
        auto* tw = Place<AnimatedTextWidget>(typed->gameObject(), [](AnimatedTextWidget& a) {
            // The sentence has 31 characters, so typing takes about 31 * 0.06 = 1.9 seconds, and
            // the delay at the end adds another second.
            a.timePerCharacter = 0.06f;
            a.endDelay = 1.0f;
        });
        core::Ref<AnimatedTextWidget> twRef(tw);
        OnStart([twRef] {
            if (twRef) twRef->StartAnimation();
        });
    }
    {
        ui::RectTransform* c = Card("UI particle effect (confetti)", 300);
        ui::RectTransform* holder = Rect("Confetti", c, {0, -20}, {200, 200});
        // The emitter is a child of the holder, while the effect component that plays it sits on
        // the holder itself.
        auto* ps = scene_.CreateGameObject("Sparks", holder, std::make_unique<ui::RectTransform>())
                       ->AddComponent<render::ParticleSystem>();
        ps->playOnAwake = false;
        // At 40 particles per second and a life of 1.2 seconds about 48 are in the air at once.
        // The effect plays for 2.5 seconds, which makes roughly 100 in all.
        ps->emissionRate = 40;
        ps->startLifetime = 1.2f;
        ps->startSpeed = 380;
        ps->startSize = 26;
        ps->gravityModifier = 45;
        ps->shapeAngle = 40;
        ps->startColor = {1, 0.5f, 0.3f, 1};
        ps->startColorAlt = {0.4f, 0.7f, 1, 1};
        ps->materialRef = render::MaterialRef(std::make_shared<render::Material>("Particles"));
        ps->materialRef->blend = render::BlendMode::Alpha;
        ps->materialRef->SetTexture("_MainTex", ui::Sprite::RoundedRect(16, 16, 3)->texture);  // paper
        ps->aspect = 0.55f;
        ps->rotationSpeed = 540;
        auto* fx =
            Place<UIParticleEffect>(holder->gameObject(), [](UIParticleEffect& e) { e.playDuration = 2.5f; });
        core::Ref<UIParticleEffect> fxRef(fx);
        Button(c, "Celebrate", {300, 60}, {240, 80}, kAccent, [fxRef] {
            if (fxRef) fxRef->Play();
        });
        Button(c, "Stop", {300, -40}, {240, 80}, kViolet, [fxRef] {
            if (fxRef) fxRef->Stop();
        });
        OnStart([fxRef] {
            if (fxRef) fxRef->Play();
        });
    }
}

// Joystick and accuracy meter.
void Gallery::BuildInput() {
    NewPage("Joystick and accuracy");
    {
        ui::RectTransform* c = Card("Virtual joystick (drag with the mouse)", 560);
        // Builds one joystick with its readout. The two calls differ in the position, the caption
        // and the dynamic flag, so both kinds can be compared side by side.
        auto joystick = [&](Vector2 pos, bool dynamic, const char* caption) {
            ui::Image* area =
                Panel("JoystickArea", c, pos, {420, 380}, {0.92f, 0.92f, 0.98f, 1}, art_.rounded);
            ui::RectTransform* content = Rect("Content", area->rectTransform(), {}, {420, 380});
            auto* group = content->gameObject().AddComponent<ui::CanvasGroup>();
            // The touch has to land on the area, which carries the widget. The content lies over
            // it, so the group as a whole and the pictures in it are kept from catching the touch.
            group->blocksRaycasts = false;
            ui::Image* base =
                Panel("Base", content, {}, {260, 260}, {0.30f, 0.25f, 0.55f, 0.55f}, art_.circle);
            base->raycastTarget = false;
            Panel("Ring", content, {}, {270, 270}, {1, 1, 1, 0.8f}, art_.ring)->raycastTarget = false;
            ui::Image* knob = Panel("Knob", content, {}, {120, 120}, Color::white(), art_.knobActive);
            knob->raycastTarget = false;
            auto* j = Place<VirtualJoystickWidget>(area->gameObject(), [&](VirtualJoystickWidget& v) {
                v.contentCanvasGroup = group;
                v.knobImage = knob;
                v.useDynamicPositioning = dynamic;
                v.autoHideWaitInitialInput = true;
            });
            ui::Text* readout = Label(c, caption, {pos.x, pos.y - 230}, {420, 60}, 28, kInk);
            core::Ref<ui::Text> r(readout);
            // The caption is copied, so the callback does not depend on how long the caller's
            // pointer stays valid.
            std::string cap = caption;
            // Rewrites the readout on each change; a value of (-1, 0.5) on the first stick gives
            // \"fixed (-1.00, 0.50)\".
            j->OnValueChanged.Subscribe([r, cap](Vector2 v) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", v.x, v.y);
                if (r) r->text = cap + " " + buf;
            });
        };
        joystick({-250, 20}, false, "fixed");
        joystick({250, 20}, true, "dynamic");
    }
    {
        ui::RectTransform* c = Card("Accuracy meter (tap anywhere)", 360);
        auto* bar = Rect("Bar", c, {0, 20}, {820, 80})->gameObject().AddComponent<GradientColorImage>();
        bar->SetSprite(art_.pill);  // rounded ends inside the rounded frame
        // The frame is made after the bar and then moved beneath it. It is 20 units larger in both
        // directions, which shows as a dark border of 10.
        Panel("Frame", c, {0, 20}, {840, 100}, kInk, art_.pill)->transform().SetAsFirstSibling();
        // The pin is a child of the bar, so its position is relative to the bar. At 130 high
        // against 80 it sticks out by 25 above and below.
        ui::Image* pin = Panel("Pin", &bar->transform(), {}, {16, 130}, Color::white(), nullptr);
        pin->gameObject().AddComponent<UIOutline>()->SetEffectDistance({3, -3});
        ui::Text* score =
            Label(c, "Tap to score", {0, -100}, {700, 70}, 40, kInk, ui::TextAnchor::MiddleCenter, true);
        auto* w = Place<AccuracyMechanicWidget>(c->gameObject(), [&](AccuracyMechanicWidget& a) {
            a.gradientColorImage = bar;
            a.pinImage = pin;
            a.correctAreaSolidifyFactor = 0.3f;
            a.autoRandomPosition = true;
            a.pinLoopDuration = 1.6f;
        });
        core::Ref<ui::Text> s(score);
        // The score arrives as a fraction and is shown as a whole percentage: 0.873 becomes
        // \"Score 87%\".
        w->OnUserClicked.Subscribe([s](float v) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "Score %.0f%%", v * 100);
            if (s) s->text = buf;
        });
    }
}

// Reads back the frame drawn last and writes it as a PNG, so the caller has to render first.
// Failures go to stderr and return false, which Run turns into exit status 1.
bool SaveShot(render::Renderer& renderer, const std::string& path) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer.ReadPixels(rgba, w, h)) {
        std::fprintf(stderr, "piecewise gallery: could not read the frame back\n");
        return false;
    }
    std::string error;
    if (!render::WritePng(path, rgba, w, h, error)) {
        std::fprintf(stderr, "piecewise gallery: %s\n", error.c_str());
        return false;
    }
    std::printf("gallery screenshot %dx%d saved to %s\n", w, h, path.c_str());
    return true;
}

// Reads the options, starts the engine with either an offscreen context or a window, builds the
// gallery and runs it. Wrong options and a failed start give exit status 2, a shot that could not
// be saved gives 1.
int Run(int argc, char** argv) {
    std::string shot, assets;
    double at = 2.0;
    int page = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Hands out the word after an option and moves i past it, so the loop does not take it for
        // an option. At the end of the words it prints the error and returns null, and the caller
        // leaves with 2.
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "piecewise gallery: %s needs a value\n%s", what, kUsage);
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (a == "--screenshot") {
            const char* v = value("--screenshot");
            if (!v) return 2;
            shot = v;
        } else if (a == "--at") {
            const char* v = value("--at");
            if (!v) return 2;
            char* end = nullptr;
            at = std::strtod(v, &end);
            // Refuses a word with no number in it, a number with something after it such as
            // \"2s\", and negative times. Zero is accepted and gives a shot without a single step.
            if (end == v || *end || at < 0) {
                std::fprintf(stderr, "piecewise gallery: --at wants seconds, got '%s'\n", v);
                return 2;
            }
        } else if (a == "--page") {
            const char* v = value("--page");
            if (!v) return 2;
            char* end = nullptr;
            const long n = std::strtol(v, &end, 10);
            // Has the same checks as --at, plus the range. A number too large for a long is cut to
            // the largest long by strtol, so it fails the range test as well.
            if (end == v || *end || n < 1 || n > 6) {
                std::fprintf(stderr, "piecewise gallery: --page wants 1 to 6, got '%s'\n", v);
                return 2;
            }
            page = static_cast<int>(n);
        } else if (a == "--assets") {
            const char* v = value("--assets");
            if (!v) return 2;
            assets = v;
        } else {
            std::fprintf(stderr, "piecewise gallery: unexpected '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // Asset folder, types and screen size are set before the engine and the gallery exist, since
    // both are built on top of them.
    core::Assets::SetRoot(assets.empty() ? DefaultAssetsDir() : assets);
    RegisterAllTypes();
    core::Screen::Set(kWidth, kHeight, core::Screen::dpi());
    input::Input::Reset();

    core::Engine engine;
    engine.GetOrAddService<input::InputService>();
    // Called for its effect alone: the tween manager exists before a widget starts its first
    // animation.
    tween::TweenManager::Instance();
    std::unique_ptr<render::OffscreenContext> offscreen;
    std::unique_ptr<platform::Window> window;
    std::string error;
    // The presence of a screenshot path decides the mode. Exactly one of the two pointers is
    // filled, and it lives until Run returns because drawing needs its GL context.
    if (!shot.empty()) {
        core::Application::SetHeadless(true);
        offscreen = render::OffscreenContext::Create(error);
        if (!offscreen) {
            std::fprintf(stderr, "piecewise gallery: cannot render offscreen: %s\n", error.c_str());
            return 2;
        }
    } else {
        window = platform::Window::Open("Piecewise widget gallery", kWidth, kHeight, &engine.scene(), error);
        if (!window) {
            std::fprintf(stderr,
                         "piecewise gallery: %s. Use --screenshot PATH to render without a display.\n",
                         error.c_str());
            return 2;
        }
    }
    auto& renderer = engine.GetOrAddService<render::Renderer>();
    // Comes after the context or window was made, because GL calls need a current context.
    if (!renderer.InitGl(error)) {
        std::fprintf(stderr, "piecewise gallery: the renderer failed to start: %s\n", error.c_str());
        return 2;
    }
    // For a shot, automatic rendering is off: the steps just advance the game, and one RenderFrame
    // call draws the picture at the end.
    renderer.SetAutoRender(!shot.empty() ? false : true);

    Gallery gallery(engine.scene());
    // The command line counts pages from 1 and Build from 0.
    gallery.Build(page - 1);

    // Advances in fixed steps until the asked time; from 0, the default of 2 seconds takes 120
    // steps. The tiny tolerance prevents an extra step when the summed sixtieths end just below
    // the target.
    if (!shot.empty()) {
        while (core::Time::timeAsDouble() + 1e-9 < at) engine.Step(kStep);
        renderer.RenderFrame();
        const bool ok = SaveShot(renderer, shot);
        // Empties the scene while the GL context still exists. Local objects go in reverse order
        // of declaration, so the context or window is destroyed before the engine.
        engine.scene().DestroyAll();
        return ok ? 0 : 1;
    }
    auto last = std::chrono::steady_clock::now();
    while (!core::Application::QuitRequested()) {
        // Events are read before the close test, so closing the window ends the loop without
        // drawing another frame.
        window->PollEvents();
        if (window->ShouldClose()) break;
        const auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // Caps the step after a pause, for example while the window was being moved. A gap of 3
        // seconds advances the game by 0.1, and as last was already updated, the rest is dropped
        // rather than caught up later.
        if (dt > 0.1) dt = 0.1;
        engine.Step(dt);
        renderer.Present(window->framebufferWidth(), window->framebufferHeight());
        window->SwapBuffers();
    }
    engine.scene().DestroyAll();
    return 0;
}

// Constructed before main starts, which adds the command to the list; nothing else refers to this
// object.
CommandRegistrar registrar(Command{"gallery", "show every widget of the kit live (gallery --help)", Run});

}  // namespace

}  // namespace pw::app
