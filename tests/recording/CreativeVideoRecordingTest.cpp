// The recording controller's start-up rules and each component's behaviour on the game clock.
#include <clocale>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/PostProcessStack.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "recording/AudioPlayerComponent.h"
#include "recording/EndCardComponent.h"
#include "recording/PointerVisualComponent.h"
#include "recording/PostProcessingComponent.h"
#include "recording/SobelOutline.h"
#include "recording/TagLineComponent.h"
#include "tests/support/RecordingFixture.h"

namespace pw::test {

using namespace Tandrel::Creative::VideoRecording;
using engine::core::Log;
using engine::input::Input;
using engine::input::PointerAction;
using nlohmann::json;

namespace {

// Lists the direct children only, in the transform's own order, so comparing the result with an
// expected vector checks both which overlays exist and the order they stand in. Deeper descendants
// are not visited.
std::vector<std::string> ChildNames(engine::core::GameObject& go) {
    std::vector<std::string> names;
    for (auto* c : go.transform().children()) names.push_back(c->gameObject().Name());
    return names;
}

}  // namespace

class CreativeVideoRecordingStartUp : public RecordingFixture {};

// Each row writes one settings file, starts a fresh controller and compares four things: how many
// errors were logged, what the last one says, whether the controller became the instance, and how
// many components it holds. Every refused row expects both the file's own complaint and the abort
// notice in the same last line.
TEST_F(CreativeVideoRecordingStartUp, SettingsAssetRules) {
    struct Case {
        const char* name;
        std::string file;  // "" for none
        bool becomesInstance;
        int errors;
        const char* says;  // part of the last error line
    };
    // The rows build their JSON from the type name the code itself uses, so only the rows meant to
    // have a wrong or absent kind fail on it.
    const std::string kType = VideoRecordingSettings::kTypeName;
    const Case cases[] = {
        {"missing", "", false, 1, "Could not find Video Recording Settings file in Resources folder."},
        {"foreign kind", R"({"$type": "Tandrel.MarketingSDK.Core.Settings", "enableTagLine": true})", false,
         1, "VideoRecordingSettings.json is a \"Tandrel.MarketingSDK.Core.Settings\", not a Video Recording"},
        {"no kind", R"({"enableTagLine": true})", false, 1, "VideoRecordingSettings.json has no \"$type\""},
        {"not an object", "[1, 2]", false, 1, "VideoRecordingSettings.json holds no JSON object."},
        // The asset loader's own line, then the controller's.
        {"broken JSON", R"({"$type": ")" + kType + R"(", "enableTagLine": tru)", false, 2,
         "VideoRecordingSettings.json is not valid JSON."},
        {"settings", R"({"$type": ")" + kType + R"("})", true, 0, ""},
    };
    // The listener fills this by reference from every error line logged while it is registered.
    // Lines of other kinds or levels are dropped, so back() is the last error and not some later
    // warning.
    std::vector<std::string> errorLines;
    int listener = engine::core::Trace::AddListener([&](const engine::core::TraceFields& r) {
        if (r["kind"] == "log" && r["level"] == "error") errorLines.push_back(r["text"]);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The instance is static and would carry over from the row before. It has to be cleared
        // before the new controller is added, since each row checks whether its own controller
        // took that place.
        Controller::ResetStatics();
        // The file of the previous row must go first, or the row without a file would read it. The
        // temporary stream on the next line closes at the end of its statement, so the text is on
        // disk before the controller starts.
        std::filesystem::remove(root / "VideoRecordingSettings.json");
        if (!c.file.empty()) std::ofstream(root / "VideoRecordingSettings.json") << c.file;
        errorLines.clear();
        // The counter is a running total, so rows compare the difference from here. The broken
        // JSON row expects 2 because two parties report it.
        int errors = Log::ErrorCount();
        Controller* ctl = AddController();
        Step(2);
        EXPECT_EQ(Log::ErrorCount() - errors, c.errors);
        if (c.errors > 0) {
            ASSERT_FALSE(errorLines.empty());
            EXPECT_NE(errorLines.back().find(c.says), std::string::npos) << errorLines.back();
            EXPECT_NE(errorLines.back().find("Aborting Creative Video Recording initialization!"),
                      std::string::npos);
            // A file that exists but cannot be used must not be reported as missing, so the other
            // failing rows also check that this wording is absent.
            if (std::string(c.name) != "missing") {
                EXPECT_EQ(errorLines.back().find("Could not find"), std::string::npos);
            }
        }
        EXPECT_EQ(Controller::instance() == ctl, c.becomesInstance);
        // The accepted file sets nothing but its kind, yet all six components are there.
        // Components are thus created whatever the switches say, while the check below shows that
        // none of them builds a child object.
        EXPECT_EQ(ctl->allComponents().size(), c.becomesInstance ? 6u : 0u);
        EXPECT_TRUE(ctl->gameObject().transform().children().empty());
        // Taken out at once, so that the next row starts without this controller. The pointer ctl
        // must not be used after this.
        scene.DestroyImmediate(&ctl->gameObject());
    }
    engine::core::Trace::RemoveListener(listener);
}

// No reset stands between the two reads: the first finds no file and returns null, the second
// finds the file written since. A null result kept from the first read would fail here.
TEST_F(CreativeVideoRecordingStartUp, MissingAssetIsRetriedOnEveryRead) {
    EXPECT_EQ(Controller::Settings(), nullptr);
    WriteSettings({{"tagLineText", "Later"}});
    ASSERT_NE(Controller::Settings(), nullptr);
    EXPECT_EQ(Controller::Settings()->tagLineText, "Later");
}

// Both copies are added before the first step, so they compete in the same start-up and the one
// added first wins. The warning count is taken before the third copy arrives, so it covers the
// second alone.
TEST_F(CreativeVideoRecordingStartUp, SecondControllerRemovesItselfWithOneWarning) {
    WriteSettings({{"enableTagLine", true}});
    int warnings = Log::WarningCount();
    Controller* first = AddController("First");
    Controller* second = AddController("Second");
    // The copy is expected to destroy itself during the steps, which leaves the raw pointer
    // dangling. The Ref turns false once the object is gone and can still be asked afterwards.
    engine::core::Ref<engine::core::GameObject> secondObject(&second->gameObject());
    Step(2);
    EXPECT_EQ(Log::WarningCount() - warnings, 1);
    EXPECT_EQ(Controller::instance(), first);
    EXPECT_FALSE(secondObject);
    // A later copy (a newly loaded scene's own) goes the same way.
    Controller* third = AddController("Third");
    engine::core::Ref<engine::core::GameObject> thirdObject(&third->gameObject());
    Step();
    EXPECT_FALSE(thirdObject);
    EXPECT_EQ(Controller::instance(), first);
    // Exactly one tag line shows that the removed copies added nothing to the surviving
    // controller.
    EXPECT_EQ(ChildNames(first->gameObject()), std::vector<std::string>{"TagLineWidget"});
}

TEST_F(CreativeVideoRecordingStartUp, OverlaysInOrderAndGameUIHiddenAfterThem) {
    auto* gameCanvas =
        scene.CreateGameObject("GameUI", nullptr, std::make_unique<engine::ui::RectTransform>());
    // Only a Canvas is added here. The CanvasGroup found on this object later was therefore put
    // there by the recording code when it hid the game UI.
    gameCanvas->AddComponent<engine::ui::Canvas>();
    auto* cam = scene.CreateGameObject("Camera");
    cam->AddComponent<engine::core::Camera>();
    // The font choice is tested through an override: the tag line asks for Impact, the asset for
    // Impact points at a DejaVu file, and the name of the loaded font must then contain that
    // file's name.
    WriteSettings({{"enableTagLine", true},
                   {"tagLineText", "Fix it!"},
                   {"tagLineFont", "Impact"},
                   {"tagLineSettings",
                    {{"impactFontAsset", "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"}}},
                   {"enablePointerVisual", true},
                   {"enablePostProcessing", true},
                   {"enableEndCard", true},
                   {"enableAudioPlayer", true},
                   {"hideGameUI", true}});
    Controller* ctl = AddController();
    Step(2);
    // The vector fixes the sibling order as well as the set, so a change in the order in which
    // components build their objects fails here.
    EXPECT_EQ(ChildNames(ctl->gameObject()),
              (std::vector<std::string>{"TagLineWidget", "PointerVisualController", "PostProcessVolume",
                                        "Audio Player", "StandardEndCardWidget"}));
    auto* tag = ctl->GetRecordingComponent<TagLineComponent>()->widget();
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->tagLineText->text, "Fix it!");
    EXPECT_EQ(tag->tagLineText->font()->name().find("DejaVuSansCondensed-Bold") != std::string::npos, true);
    auto* group = gameCanvas->GetComponent<engine::ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->alpha, 0.0f);
    // The recording's own overlays must not be caught by the hiding of the game UI. The end card
    // is left out because its alpha is 0 until its show time, and children without a group are
    // passed over.
    for (auto* child : ctl->gameObject().transform().children())
        if (auto* g = child->gameObject().GetComponent<engine::ui::CanvasGroup>();
            g && child->gameObject().Name() != "StandardEndCardWidget") {
            EXPECT_EQ(g->alpha, 1.0f) << child->gameObject().Name();
        }
}

// The switches for the tag line and the end card count at start-up only, so turning them on in the
// loaded settings afterwards has no effect.
TEST_F(CreativeVideoRecordingStartUp, EverythingOffBuildsNothingEvenWhenSwitchedOnLater) {
    WriteSettings(json::object());
    Controller* ctl = AddController();
    Step(2);
    EXPECT_TRUE(ctl->gameObject().transform().children().empty());
    Controller::Settings()->enableTagLine = true;
    Controller::Settings()->enableEndCard = true;
    // With a show time of 0 the card would be due at once, so its absence below cannot be put down
    // to waiting.
    Controller::Settings()->endCardShowTime = 0;
    Step(2);
    EXPECT_TRUE(ctl->gameObject().transform().children().empty());
    // The audio late step is the exception: it builds its environment once switched on.
    Controller::Settings()->enableAudioPlayer = true;
    Step();
    EXPECT_EQ(ChildNames(ctl->gameObject()), std::vector<std::string>{"Audio Player"});
}

// ---- audio cues

class AudioCues : public RecordingFixture {};

TEST_F(AudioCues, CueListParsing) {
    struct Case {
        const char* text;
        std::vector<std::pair<float, int>> cues;  // time, clip index (0 Tap, 1 Pop)
    };
    const Case cases[] = {
        {"1.5_0|4_1", {{1.5f, 0}, {4.0f, 1}}},
        {"  2_1 |  0.5_0  ", {{2.0f, 1}, {0.5f, 0}}},
        {" 3 _ 1 ", {{3.0f, 1}}},
        {"", {}},
        {"1,5_0|2_1", {{2.0f, 1}}},           // a decimal comma is not a number here
        {"x_0|1_7|1_-1|_|2_1", {{2.0f, 1}}},  // unreadable and out-of-range entries are skipped
        {"1.5_0||", {{1.5f, 0}}},
    };
    WriteSettings({{"enableAudioPlayer", true}});
    AddController();
    Step();
    auto* audio = Controller::instance()->GetRecordingComponent<AudioPlayerComponent>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same component parses every row, so each call has to replace the list. The empty
        // text follows a row with one cue and must leave none behind.
        audio->ParseAudioData(c.text);
        ASSERT_EQ(audio->audioDatas().size(), c.cues.size());
        for (size_t i = 0; i < c.cues.size(); ++i) {
            EXPECT_FLOAT_EQ(audio->audioDatas()[i].PlayTime, c.cues[i].first);
            EXPECT_EQ(audio->audioDatas()[i].AudioClip->name, c.cues[i].second == 0 ? "Tap" : "Pop");
            EXPECT_FALSE(audio->audioDatas()[i].IsPlayed);
        }
    }
}

TEST_F(AudioCues, DecimalPointWhateverTheLocale) {
    // Passing null only asks for the current locale. The returned pointer may be overwritten by
    // the next setlocale call, so the name is copied before the locale is changed.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    std::string saved = previous ? previous : "C";
    // The second locale is tried only when the first is not installed. Without either there is no
    // decimal comma to test against, so the test is skipped and does not pass for nothing.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma installed";
    WriteSettings({{"enableAudioPlayer", true}, {"audioPlayerData", "1.5_0"}});
    AddController();
    Step();
    auto* audio = Controller::instance()->GetRecordingComponent<AudioPlayerComponent>();
    // Put back before the first assertion, because a failing ASSERT returns from the test and
    // would leave the comma locale set for the tests after it.
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_EQ(audio->audioDatas().size(), 1u);
    EXPECT_FLOAT_EQ(audio->audioDatas()[0].PlayTime, 1.5f);
}

TEST_F(AudioCues, CuesPlayOnceAtTheirGameTime) {
    // The cues are out of time order on purpose. In the lists below index 0 is the cue at 2 s,
    // index 1 the one at 0.5 s and index 2 the one at 0 s.
    WriteSettings({{"enableAudioPlayer", true},
                   {"audioPlayerData", " 2_1 | 0.5_0 | 0_0 "},
                   {"audioPlayerMusic", "FunPuzzle_1"},
                   {"audioPlayerMusicPrewarm", 3.0}});
    AddController();
    Step();  // initialised, and cues already due play in this first step
    auto* audio = Controller::instance()->GetRecordingComponent<AudioPlayerComponent>();
    auto played = [&] {
        std::vector<bool> p;
        for (const auto& c : audio->audioDatas()) p.push_back(c.IsPlayed);
        return p;
    };
    EXPECT_EQ(played(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(audio->cueSource()->playingOneShots(), 1);
    ASSERT_TRUE(audio->musicSource()->isPlaying());
    // The prewarm value is where in the clip the music starts, so it stands near 3 s right after
    // the first step. The tolerance leaves room for playback during that step.
    EXPECT_NEAR(audio->musicSource()->time(), 3.0f, 0.1f);
    // Stopping at 0.48 and then at 0.5 brackets the cue: it must not play early and must have
    // played once its time is reached.
    StepUntil(0.48);
    EXPECT_EQ(played(), (std::vector<bool>{false, false, true}));
    StepUntil(0.5);
    EXPECT_EQ(played(), (std::vector<bool>{false, true, true}));
    // Game time stands still at time scale 0, and so do the cues.
    engine::core::Time::SetTimeScale(0);
    // At 60 steps a second this is 3 s of real time, twice the 1.5 s left before the cue at 2 s. A
    // cue driven by real time would have played by now.
    Step(180);
    EXPECT_EQ(played(), (std::vector<bool>{false, true, true}));
    engine::core::Time::SetTimeScale(1);
    StepUntil(2.0);
    EXPECT_EQ(played(), (std::vector<bool>{true, true, true}));
    // The short cues finish and their one-shot voices are released.
    StepUntil(3.0);
    EXPECT_EQ(audio->cueSource()->playingOneShots(), 0);
}

// The scene's own listener is removed and one far from the scene takes its place. The cue source
// sits on the same object as that listener, so the recording's cues move along with it while the
// game's 3D sounds stay behind.
TEST_F(AudioCues, MuteMovesTheOnlyListenerFarAwayAndASceneLoadKeepsCuesPlayed) {
    auto* own = scene.CreateGameObject("GameListener");
    own->AddComponent<engine::audio::AudioListener>();
    WriteSettings(
        {{"enableAudioPlayer", true}, {"audioPlayerData", "0_0"}, {"audioPlayerMute3DGameAudio", true}});
    AddController();
    Step(2);
    auto* audio = Controller::instance()->GetRecordingComponent<AudioPlayerComponent>();
    EXPECT_EQ(own->GetComponent<engine::audio::AudioListener>(), nullptr);
    ASSERT_NE(audio->listener(), nullptr);
    EXPECT_EQ(audio->listener()->transform().position(), (engine::math::Vector3{10000, 10000, 10000}));
    EXPECT_EQ(&audio->cueSource()->gameObject(), &audio->listener()->gameObject());
    // Called directly to stand in for a scene load. The listener and sources are made anew, so
    // they are read from the component again below and no earlier pointer is kept.
    audio->OnSceneLoaded(scene, 0);
    Step(2);  // destroyed at the end of the frame, made again by a later late step
    ASSERT_NE(audio->listener(), nullptr);
    // The cue list outlives the rebuilt objects. A cue at time 0 is overdue by now, so a lost
    // played flag would start it a second time on the new source, which the next check would
    // count.
    EXPECT_TRUE(audio->audioDatas()[0].IsPlayed);
    EXPECT_EQ(audio->cueSource()->playingOneShots(), 0);
    EXPECT_FALSE(audio->musicSource()->isPlaying());
}

// An unknown name costs one warning and the music, nothing more: the component still starts and
// its clips can still be looked up.
TEST_F(AudioCues, MusicWithoutAClipOfThatNameWarnsAndStaysSilent) {
    WriteSettings({{"enableAudioPlayer", true}, {"audioPlayerMusic", "HeavenlyChoir"}});
    int warnings = Log::WarningCount();
    AddController();
    Step();
    auto* audio = Controller::instance()->GetRecordingComponent<AudioPlayerComponent>();
    EXPECT_EQ(Log::WarningCount() - warnings, 1);
    EXPECT_FALSE(audio->musicSource()->isPlaying());
    EXPECT_EQ(audio->GetMusicAudioClip(MusicClip::FunPuzzle_1)->name, "FunPuzzle_1");
}

// ---- end card

class EndCard : public RecordingFixture {};

TEST_F(EndCard, ShowsAtItsGameTimeAndAnimates) {
    WriteSettings({{"enableEndCard", true},
                   {"endCardShowTime", 10},
                   {"endCardPlayButtonText", "GO!"},
                   {"endCardBackgroundBlur", 7}});
    AddController();
    Step();
    // The component hands out a general card type. The cast gives null if another kind of card was
    // built, and the assertion then stops the test.
    auto* card = dynamic_cast<StandardEndCardWidget*>(
        Controller::instance()->GetRecordingComponent<EndCardComponent>()->widget());
    ASSERT_NE(card, nullptr);
    auto* group = card->gameObject().GetComponent<engine::ui::CanvasGroup>();
    // The card is built at start-up but kept invisible through its group, so its text and blur can
    // be checked long before it shows.
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(card->playNowButtonText->text, "GO!");
    EXPECT_EQ(card->backgroundMaterial()->GetFloat("_Radius"), 7.0f);
    // Paused at time scale 0 from 5 s to 8 s of real time: the card shows at about 13 s of real time.
    StepUntil(5.0);
    engine::core::Time::SetTimeScale(0);
    while (engine::core::Time::unscaledTimeAsDouble() < 8.0) Step();
    engine::core::Time::SetTimeScale(1);
    while (engine::core::Time::unscaledTimeAsDouble() < 12.95) Step();
    EXPECT_FALSE(card->IsPlaying());
    while (!card->IsPlaying() && engine::core::Time::unscaledTimeAsDouble() < 14) Step();
    // The loop above gives up at 14 s, so a card that never shows fails here and does not hang the
    // test. The tolerance of 0.02 s is a little more than one step of 1/60 s.
    EXPECT_NEAR(engine::core::Time::unscaledTimeAsDouble(), 13.0, 0.02);
    EXPECT_NEAR(engine::core::Time::timeAsDouble(), 10.0, 0.02);
    EXPECT_EQ(group->alpha, 1.0f);
    auto& icon = card->gameIconImage->transform();
    auto& button = card->playNowButtonImage->transform();
    // Taken before the animation moves the icon, since the rise is checked relative to this
    // height.
    float iconY = icon.localPosition().y;
    float peak = 0;
    for (int i = 0; i < 45; ++i) {  // 0.75 s: the icon overshoots to 1.25, the button waits
        Step();
        // The overshoot is passed between two checks, so the largest scale is gathered on every
        // step.
        peak = std::max(peak, icon.localScale().x);
    }
    EXPECT_NEAR(peak, 1.25f, 0.01f);
    EXPECT_NEAR(button.localScale().x, 0.001f, 1e-4f);
    Step(42);  // 1.45 s: the icon has moved up, the button has popped in
    EXPECT_NEAR(icon.localScale().x, 1.0f, 1e-3f);
    EXPECT_NEAR(icon.localPosition().y, iconY + 200, 1.0f);
    EXPECT_NEAR(button.localScale().x, 1.0f, 0.03f);
    Step(60);  // then it pulses between 1 and 1.2 for good
    // 1.1 is the middle of the pulse. Being above it now and below it one second later shows that
    // the button really swings and has not stopped at one end.
    EXPECT_GT(button.localScale().x, 1.1f);
    Step(60);
    EXPECT_LT(button.localScale().x, 1.1f);
}

// ---- pointer

class Pointer : public RecordingFixture {};

TEST_F(Pointer, SizeKeepsThePictureAspect) {
    WriteSettings({{"enablePointerVisual", true},
                   {"pointerVisualSize", 256},
                   {"pointerVisualStyle", "HandCartoonWhite"}});
    AddController();
    Step();
    auto* ctl = Controller::instance()->GetRecordingComponent<PointerVisualComponent>()->controller();
    ASSERT_NE(ctl, nullptr);
    ASSERT_EQ(ctl->activeWidget(), ctl->handCartoonWhiteWidget.get());
    // All the hand widgets exist, but only the one matching the style is active, so a single
    // pointer shows at a time.
    EXPECT_TRUE(ctl->handCartoonWhiteWidget->gameObject().activeSelf());
    EXPECT_FALSE(ctl->handCartoonSkinWidget->gameObject().activeSelf());
    EXPECT_FALSE(ctl->handRealisticWomanWidget->gameObject().activeSelf());
    // The shipped hand pictures are 200 x 250 pixels.
    auto size = ctl->activeWidget()->pointerImage->rectTransform()->sizeDelta();
    // The set size goes to the height and the width follows the picture: 256 * 200 / 250 = 204.8.
    EXPECT_NEAR(size.x, 204.8f, 1e-3f);
    EXPECT_NEAR(size.y, 256.0f, 1e-3f);
}

TEST_F(Pointer, FollowModes) {
    struct Case {
        const char* mode;
        engine::math::Vector2 expected;
    };
    for (const Case& c : {Case{"FullPointerFollow", {500, 800}}, Case{"ClickPointerFollow", {100, 200}}}) {
        SCOPED_TRACE(c.mode);
        // The framework's own SetUp has already run, so it is undone first and then run again,
        // giving every row a clean scene and settings. The last SetUp is matched by the
        // framework's final TearDown.
        TearDown();
        SetUp();
        WriteSettings({{"enablePointerVisual", true}, {"pointerVisualMode", c.mode}});
        AddController();
        Step();
        // One event is fed per step, so the widget sees the press and both moves in separate
        // frames. Full follow ends at the last move, (500, 800), while click follow stays where
        // the press was, (100, 200).
        Input::FeedPointer(0, PointerAction::Down, {100, 200});
        Step();
        Input::FeedPointer(0, PointerAction::Move, {300, 500});
        Step();
        Input::FeedPointer(0, PointerAction::Move, {500, 800});
        Step();
        auto* w = Controller::instance()
                      ->GetRecordingComponent<PointerVisualComponent>()
                      ->controller()
                      ->activeWidget();
        // The image's own origin is turned into screen coordinates, the same space the pointer
        // events are fed in, so the two can be compared directly.
        auto screen = w->pointerImage->rectTransform()->LocalToScreenPoint({0, 0});
        EXPECT_NEAR(screen.x, c.expected.x, 0.5f);
        EXPECT_NEAR(screen.y, c.expected.y, 0.5f);
    }
}

TEST_F(Pointer, ClickScaleOnTheGameClock) {
    WriteSettings({{"enablePointerVisual", true}, {"pointerClickStyle", "Scale"}});
    AddController();
    Step();
    auto* w =
        Controller::instance()->GetRecordingComponent<PointerVisualComponent>()->controller()->activeWidget();
    auto& image = w->pointerImage->transform();
    Input::FeedPointer(0, PointerAction::Down, {540, 960});
    Step();  // pressed this frame: the press animation starts
    Step(3);
    EXPECT_GT(image.localScale().x, 0.75f);
    EXPECT_LT(image.localScale().x, 1.0f);
    Step(4);  // 0.1 s after the press
    // Seven steps after the press frame, about 0.117 s, the scale must rest exactly on its end
    // value. The 0.75 in the other checks is this same amount.
    EXPECT_FLOAT_EQ(image.localScale().x, PointerVisualWidget::ClickScaleAmount);
    Input::FeedPointer(0, PointerAction::Up, {540, 960});
    Step(3);  // part way back up
    float mid = image.localScale().x;
    EXPECT_GT(mid, 0.75f);
    EXPECT_LT(mid, 1.0f);
    // A press during the release stops it where it stands and scales down from there.
    Input::FeedPointer(0, PointerAction::Down, {540, 960});
    Step();
    // A press animation that started over from full size would jump above mid on this step. The
    // small margin is for rounding only.
    EXPECT_LE(image.localScale().x, mid + 1e-4f);
    Step(8);
    EXPECT_FLOAT_EQ(image.localScale().x, 0.75f);
}

TEST_F(Pointer, NoClickStyleNeverAnimates) {
    WriteSettings({{"enablePointerVisual", true}, {"pointerClickStyle", "None"}});
    AddController();
    Step();
    auto* w =
        Controller::instance()->GetRecordingComponent<PointerVisualComponent>()->controller()->activeWidget();
    Input::FeedPointer(0, PointerAction::Down, {540, 960});
    // Ten steps are more than the Scale style needs to reach its end, so a scale still at 1 means
    // that no animation ran.
    Step(10);
    EXPECT_FLOAT_EQ(w->pointerImage->transform().localScale().x, 1.0f);
}

// ---- post-processing set-up

class PostProcessingSetup : public RecordingFixture {};

TEST_F(PostProcessingSetup, VolumeOnAFreeLayerAndTheSettingsInItsProfile) {
    auto* cam = scene.CreateGameObject("Camera");
    cam->AddComponent<engine::core::Camera>();
    // With layer 8 named, the first free one is 9, and the checks below expect that number on the
    // component, on the volume's object and as a bit in the camera layer's mask.
    engine::physics::LayerMask::SetLayerName(8, "Pieces");
    WriteSettings({{"enablePostProcessing", true},
                   {"enableVignette", true},
                   {"vignetteIntensity", 0.7},
                   {"enableColorGrading", true},
                   {"colorGradingSaturation", -100},
                   {"enableSobelOutline", true},
                   {"sobelOutlineResolution", 2.0},
                   {"sobelOutlineColor", "#FF0000"}});
    AddController();
    Step();
    auto* pp = Controller::instance()->GetRecordingComponent<PostProcessingComponent>();
    EXPECT_EQ(pp->layerIndex(), 9);
    ASSERT_NE(pp->volume(), nullptr);
    EXPECT_EQ(pp->volume()->gameObject().layer(), 9);
    ASSERT_NE(pp->layer(), nullptr);
    EXPECT_EQ(pp->layer()->volumeLayer, 1u << 9);
    // The pointers are compared, not the values: the camera layer must use the very profile object
    // the volume holds, so a change to one is a change to both.
    EXPECT_EQ(pp->layer()->ActiveProfile(), pp->volume()->sharedProfile.get());
    const auto& profile = *pp->volume()->sharedProfile;
    EXPECT_TRUE(profile.vignette.enabled);
    EXPECT_FLOAT_EQ(profile.vignette.intensity, 0.7f);
    EXPECT_FLOAT_EQ(profile.colorGrading.saturation, -100.0f);
    // Depth of field is not mentioned in the settings above, so its effect must stay off.
    EXPECT_FALSE(profile.depthOfField.enabled);
    auto* sobel = profile.GetSetting<SobelOutline>();
    ASSERT_NE(sobel, nullptr);
    EXPECT_FLOAT_EQ(sobel->sobelResolution, 2.0f);
    engine::render::PostProcessRenderContext context;
    EXPECT_TRUE(sobel->IsEnabledAndSupported(context));
    // An outline with no opacity would draw nothing, so the effect counts as disabled even though
    // its switch is on.
    sobel->outlineColor.a = 0;
    EXPECT_FALSE(sobel->IsEnabledAndSupported(context));
    // A lost camera layer is rebuilt by the late step, with the same profile.
    scene.Destroy(pp->layer());
    Step(2);
    ASSERT_NE(pp->layer(), nullptr);
    // The volume was not destroyed and still holds the profile, so the reference taken above stays
    // valid and the rebuilt layer must point to the same object.
    EXPECT_EQ(pp->layer()->ActiveProfile(), &profile);
    engine::physics::LayerMask::ResetNames();
}

TEST_F(PostProcessingSetup, TheSobelResolutionIsKeptWithinItsRange) {
    auto* cam = scene.CreateGameObject("Camera");
    cam->AddComponent<engine::core::Camera>();
    WriteSettings(
        {{"enablePostProcessing", true}, {"enableSobelOutline", true}, {"sobelOutlineResolution", 7.5}});
    AddController();
    Step();
    auto* pp = Controller::instance()->GetRecordingComponent<PostProcessingComponent>();
    ASSERT_NE(pp->volume(), nullptr);
    auto* sobel = pp->volume()->sharedProfile->GetSetting<SobelOutline>();
    ASSERT_NE(sobel, nullptr);
    // 7.5 is pulled down to the upper limit of 3, whereas the 2.0 of the test before passes
    // unchanged.
    EXPECT_FLOAT_EQ(sobel->sobelResolution, 3.0f);
}

// Every setting has its place under a header, as the editor shows them.
TEST(VideoRecordingSettingsLabels, EveryFieldHasAHeaderAndTheRecordsTheirOwn) {
    const auto& labels = VideoRecordingSettings::FieldLabels();
    std::map<std::string, std::string> section;
    for (const auto& l : labels) section[l.field] = l.section;
    // The fields come from the type's own description and not from a list kept here, so a setting
    // added without a label makes this test fail.
    for (const auto& f : engine::core::DescOf<VideoRecordingSettings>().fields) {
        // count is asked first because the brackets on the next line would insert an empty section
        // for an unknown name.
        ASSERT_TRUE(section.count(f.name)) << f.name;
        EXPECT_FALSE(section[f.name].empty()) << f.name;
    }
    for (const char* record : {"tagLineSettings", "pointerVisualSettings", "postProcessingSettings",
                               "audioPlayerSettings", "endCardSettings"})
        EXPECT_EQ(section[record], "Component Settings") << record;
    // Fields inside a record are labelled under the record's name, a dot and their own name.
    for (const char* font :
         {"arialFontAsset", "arialRoundedFontAsset", "calibriFontAsset", "impactFontAsset"})
        EXPECT_EQ(section[std::string("tagLineSettings.") + font], "Font Assets") << font;
    EXPECT_EQ(section["audioPlayerSettings.audioClips"], "Audio Clips");
    EXPECT_EQ(section["audioPlayerSettings.musicClips"], "Music Clips");
}

TEST_F(PostProcessingSetup, EveryLayerNamedGivesMinusOne) {
    // Names all 24 layers from 8 to 31. The search must then find nothing, which shows that it
    // does not offer layers 0 to 7 as free.
    for (int i = 8; i < 32; ++i) engine::physics::LayerMask::SetLayerName(i, "L" + std::to_string(i));
    WriteSettings({{"enablePostProcessing", true}});
    AddController();
    Step();
    auto* pp = Controller::instance()->GetRecordingComponent<PostProcessingComponent>();
    EXPECT_EQ(pp->FindEmptyLayerIndex(), -1);
    ASSERT_NE(pp->volume(), nullptr);
    EXPECT_EQ(pp->volume()->gameObject().layer(), 0);  // falls back on the Default layer
    engine::physics::LayerMask::ResetNames();
}

}  // namespace pw::test
