// Effect widgets: the outline's vertex stream, the gradient image's material, the sun pop, the
// flip-book on real time, typed text timing, the pools, and the emoji feedback's material.
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "tests/support/WidgetFixture.h"
#include "widgets/AnimatedTextWidget.h"
#include "widgets/EmojiFeedbackWidget.h"
#include "widgets/GradientColorImage.h"
#include "widgets/ImageSequenceWidget.h"
#include "widgets/JapaneseSunPop.h"
#include "widgets/ObjectPool.h"
#include "widgets/UIOutline.h"
#include "widgets/Utilities.h"

namespace pw::test {
namespace {

using namespace Tandrel::UI::Widgets;
using engine::math::Color;
using engine::math::Vector2;

// Builds each widget in a live scene, advances the clock with Step or StepUntil, and reads the
// outcome back from vertices, material properties, transforms or text. The cases share nothing
// beyond the fixture's helpers, so each one makes its own objects and fills in a widget's fields
// inside the callback given to Place or PlaceOn. Timed cases mostly take Now() once and pass it to
// every checkpoint, which makes the checkpoints offsets from one origin rather than sums of steps.
// Counters of rebuilds, callbacks and logged errors show when a widget did nothing, which its
// visible state alone could not.
class EffectWidgetTest : public WidgetTest {};

TEST_F(EffectWidgetTest, OutlineMakesFourBlackCopiesBehindTheQuad) {
    auto* image = MakeImage("Quad");
    image->color = {1, 0.5f, 0.25f, 0.5f};
    auto* outline = image->gameObject().AddComponent<UIOutline>();
    engine::ui::MeshBuilder mesh;
    image->PopulateMesh(mesh);
    ASSERT_EQ(mesh.runs.size(), 1u);
    // Flattens the indexed quad into plain triangle corners before the effect runs, because the
    // outline's output is compared corner by corner. Two triangles give 6 entries, and five copies
    // of them give the 30 vertices expected below.
    std::vector<engine::ui::MeshVertex> stream;
    for (uint32_t i : mesh.runs[0].indices) stream.push_back(mesh.runs[0].vertices[i]);
    ASSERT_EQ(stream.size(), 6u);
    outline->ModifyMesh(mesh);
    const auto& out = mesh.runs[0].vertices;
    ASSERT_EQ(out.size(), 30u);
    // No distance is set here, so the offsets are the sign combinations of the default one unit
    // per axis. The zero offset has to be last: later triangles draw over earlier ones, and the
    // graphic would otherwise be covered by its outline.
    const Vector2 offsets[] = {{1, -1}, {1, 1}, {-1, -1}, {-1, 1}, {0, 0}};
    for (int copy = 0; copy < 5; ++copy)
        for (int i = 0; i < 6; ++i) {
            const auto& v = out[static_cast<size_t>(copy * 6 + i)];
            EXPECT_EQ(v.position, stream[static_cast<size_t>(i)].position + offsets[copy])
                << copy << "/" << i;
            if (copy < 4) {
                EXPECT_EQ(v.color.r, 0);
                // The image's alpha of 0.5 is 127.5 of 255 and becomes 128, or about 0.50196. The
                // tolerance of 1e-6 is tight enough to reject a plain 0.5.
                EXPECT_NEAR(v.color.a, 128.0f / 255, 1e-6f) << "vertex alpha times black's, in whole bytes";
            } else {
                EXPECT_EQ(v.color, stream[static_cast<size_t>(i)].color) << "the graphic itself comes last";
            }
        }
    // Without the graphic's alpha the copies are fully opaque even though the image is half
    // transparent. A fresh mesh is needed because the first one already holds the expanded 30
    // vertices.
    outline->SetUseGraphicAlpha(false);
    engine::ui::MeshBuilder again;
    image->PopulateMesh(again);
    outline->ModifyMesh(again);
    EXPECT_FLOAT_EQ(again.runs[0].vertices[0].color.a, 1);
}

TEST_F(EffectWidgetTest, OutlineDistanceIsClampedAndOnlyRealChangesRebuild) {
    auto* outline = MakeImage("Quad")->gameObject().AddComponent<UIOutline>();
    // Each axis is clamped to 600 on its own and keeps its sign, so 700 becomes 600 and -900
    // becomes -600.
    outline->SetEffectDistance({700, -900});
    EXPECT_EQ(outline->effectDistance(), Vector2(600, -600));
    const int rebuilds = outline->RebuildRequests();
    // This equals the value already stored after clamping, so it must not ask for a rebuild; the
    // next call, with a different distance, must ask for exactly one.
    outline->SetEffectDistance({600, -600});
    EXPECT_EQ(outline->RebuildRequests(), rebuilds);
    outline->SetEffectDistance({2, 2});
    EXPECT_EQ(outline->RebuildRequests(), rebuilds + 1);
}

TEST_F(EffectWidgetTest, GradientImageWritesItsMaterialOnlyWhenSettingsChange) {
    auto* g = MakeImage<GradientColorImage>("Gradient", nullptr, {}, {400, 50});
    Step();
    auto* m = g->renderMaterial();
    EXPECT_EQ(m->GetColor("_BackColor"), g->backColor);
    const auto p = m->GetVector("_ForeColorProperties");
    EXPECT_FLOAT_EQ(p.x, 0.5f);
    EXPECT_FLOAT_EQ(p.y, 0.25f);
    const int rebuilds = g->RebuildCount();
    // Five idle frames must leave the counter alone. Comparing the material's values would not
    // show this, since rewriting the same settings every frame would look identical.
    Step(5);
    EXPECT_EQ(g->RebuildCount(), rebuilds);
    g->foreColorPosition = 0.2f;
    Step();
    EXPECT_EQ(g->RebuildCount(), rebuilds + 1);
    EXPECT_FLOAT_EQ(m->GetVector("_ForeColorProperties").x, 0.2f);
    // The band's centre is the fore colour; the ends are the back colour.
    engine::ui::MeshBuilder mesh;
    g->PopulateMesh(mesh);
    Color atCentre = Color::clear(), atEnd = Color::clear();
    for (const auto& run : mesh.runs)
        for (const auto& v : run.vertices) {
            // The image is 400 wide around zero, so it spans -200 to 200 and a position of 0.2
            // lies at -200 + 80 = -120. Both colours start out as clear, so the checks below also
            // depend on vertices really lying at these two places.
            if (std::fabs(v.position.x - (-200 + 400 * 0.2f)) < 1e-3f) atCentre = v.color;
            if (std::fabs(v.position.x - 200) < 1e-3f) atEnd = v.color;
        }
    EXPECT_EQ(atCentre, g->foreColor);
    EXPECT_EQ(atEnd, g->backColor);
}

TEST_F(EffectWidgetTest, SunPopGrowsOverItsDurationWhileRaysTurnBothWays) {
    auto* group = MakeRect("Group")->gameObject().AddComponent<engine::ui::CanvasGroup>();
    auto* a = MakeImage("RayA");
    auto* b = MakeImage("RayB");
    auto* pop = Place<JapaneseSunPop>("Sun", [&](JapaneseSunPop& p) {
        p.parentCanvasGroup = group;
        p.sunImages = {a, b};
    });
    // The widget has already put itself in its hidden state by the time Place returns: no frame
    // has run, yet the scale is 0.01 and the group is transparent.
    EXPECT_FLOAT_EQ(pop->transform().localScale().x, 0.01f);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    const float start = Now();
    pop->PlayPop();
    EXPECT_FLOAT_EQ(group->alpha, 1);
    StepUntil(start, 0.15f);
    // Halfway through the 0.3 s growth the scale is 0.01 + 0.99 * 0.5 = 0.505.
    EXPECT_NEAR(pop->transform().localScale().x, 0.505f, 1e-3f);
    StepUntil(start, 0.3f);
    EXPECT_FLOAT_EQ(pop->transform().localScale().x, 1);
    EXPECT_FALSE(pop->IsPopAnimationActive());
    StepUntil(start, 1.3f);
    // The rays go on turning after the pop has ended: 13 degrees in 1.3 s is 10 degrees a second.
    // The second ray turns the other way, and its -13 degrees reads back as 347.
    EXPECT_NEAR(a->transform().localEulerAngles().z, 13, 0.2f);
    EXPECT_NEAR(b->transform().localEulerAngles().z, 360 - 13, 0.2f);
}

TEST_F(EffectWidgetTest, ImageSequenceRunsOnRealTimeAndWraps) {
    std::vector<std::shared_ptr<engine::ui::Sprite>> frames;
    for (int i = 0; i < 5; ++i) frames.push_back(MakeSprite("F" + std::to_string(i)));
    auto* image = MakeImage("Flip");
    auto* w = PlaceOn<ImageSequenceWidget>(image->gameObject(), [&](ImageSequenceWidget& s) {
        for (auto& f : frames) s.spriteSet.emplace_back(f);
    });
    // With the time scale at zero the game clock stands still, so any change of sprite has to come
    // from unscaled time.
    engine::core::Time::SetTimeScale(0);
    std::vector<int> shown;
    for (int i = 0; i < 66; ++i) {
        Step();
        shown.push_back(w->CurrentSpriteIndex());
    }
    // Frame k is drawn with the time played before it: 0.1 s per sprite, wrapping at 0.5 s.
    EXPECT_EQ(shown[0], 0);
    // Entry i is read after i earlier frames of 1/60 s. Entry 7 is at 0.117 s, sprite 1; entry 25
    // at 0.417 s, sprite 4; entry 31 at 0.517 s, which wraps to 0.017 s and sprite 0.
    EXPECT_EQ(shown[7], 1);
    EXPECT_EQ(shown[25], 4);
    EXPECT_EQ(shown[31], 0) << "wrapped, although the game is paused";
    EXPECT_EQ(image->sprite(), frames[static_cast<size_t>(shown.back())]);
    // The last entry is at 65/60 s, which wraps to 0.083 s and sprite 0. Ten more frames of
    // playing would have reached sprite 2, so an unchanged sprite shows that Stop took effect.
    w->Stop();
    Step(10);
    EXPECT_EQ(image->sprite(), frames[static_cast<size_t>(shown.back())]) << "stopping keeps the sprite";
}

TEST_F(EffectWidgetTest, TypedTextShowsOneMoreCharacterEachStepAndFinishesOnce) {
    auto* text = MakeText("Typed");
    // The full text has to be in place before the widget is added, because the widget empties the
    // component at once and types out what it found there.
    text->text = "Hello";
    std::vector<std::string> seen;
    int finished = 0;
    float finishedAt = -1;
    const float start = Now();
    auto* w = PlaceOn<AnimatedTextWidget>(text->gameObject(), [](AnimatedTextWidget& a) { a.loop = false; });
    w->OnAnimationFinished.Subscribe([&] {
        ++finished;
        finishedAt = Now() - start;
    });
    EXPECT_EQ(text->text, "");
    struct Row {
        float at;
        const char* text;
    };
    // One character appears every 0.1 s, so "Hello" is complete at 0.5 s, and the finish comes one
    // interval later at 0.6 s. The checkpoints sit slightly off those moments so that frame
    // rounding cannot decide the result.
    for (Row r :
         {Row{0.08f, ""}, Row{0.11f, "H"}, Row{0.21f, "He"}, Row{0.51f, "Hello"}, Row{0.58f, "Hello"}}) {
        StepUntil(start, r.at);
        EXPECT_EQ(text->text, r.text) << "at " << r.at;
    }
    EXPECT_EQ(finished, 0);
    StepUntil(start, 0.62f);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(finishedAt, 0.6f, 1.0f / 60 + 1e-3f);
    EXPECT_EQ(text->text, "Hello") << "without loop the full text stays";
    EXPECT_FALSE(w->IsAnimating());
    // The second pass also finishes 0.6 s after its start, so at 0.7 s the count is 2 and, with
    // loop set, a third pass is already running.
    w->loop = true;
    w->StartAnimation();
    StepUntil(Now(), 0.7f);
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(w->IsAnimating()) << "looping starts over";
}

TEST_F(EffectWidgetTest, PoolReusesElementsAndReportsADoubleRelease) {
    int gets = 0, releases = 0;
    ObjectPool<std::vector<int>> pool([&](auto&) { ++gets; },
                                      [&](auto& l) {
                                          ++releases;
                                          l.clear();
                                      });
    auto* a = pool.Get();
    auto* b = pool.Get();
    EXPECT_EQ(pool.countAll(), 2);
    EXPECT_EQ(pool.countActive(), 2);
    a->push_back(1);
    pool.Release(a);
    EXPECT_TRUE(a->empty());
    engine::core::Log::ResetCounts();
    // Releasing an element that is already stored logs one error but is otherwise carried out: the
    // release callback runs again, which is why releases ends at 2, and the element is stored a
    // second time.
    pool.Release(a);
    EXPECT_EQ(engine::core::Log::ErrorCount(), 1);
    EXPECT_EQ(pool.countInactive(), 2) << "stored twice all the same";
    // The next Get is served from storage, so countAll stays at 2 while the get callback runs for
    // the third time.
    EXPECT_EQ(pool.Get(), a);
    EXPECT_EQ(pool.countAll(), 2);
    EXPECT_EQ(gets, 3);
    EXPECT_EQ(releases, 2);
    (void)b;
    auto* list = ListPool<int>::Get();
    // The element pushed here must be gone when the same list comes back, so the list pool empties
    // a list on its way through. The pool is static, hence the final Release, which leaves no list
    // checked out for later users.
    list->push_back(3);
    ListPool<int>::Release(list);
    EXPECT_EQ(ListPool<int>::Get(), list);
    EXPECT_TRUE(list->empty());
    ListPool<int>::Release(list);
}

TEST_F(EffectWidgetTest, ColorAlphaTweenKeepsTheColourAndEmojiFeedbackSwapsTheSharedTexture) {
    auto* image = MakeImage("Fade");
    image->color = {0.2f, 0.4f, 0.6f, 1};
    Utilities::DOColorAlpha(*image, 0, 0.5f).SetEase(engine::tween::Ease::Linear);
    StepUntil(Now(), 0.25f);
    // A linear fade from 1 to 0 over 0.5 s is at 0.5 after 0.25 s. One frame changes alpha by
    // about 0.033, so the tolerance of 0.04 allows for being one frame off.
    EXPECT_NEAR(image->color.a, 0.5f, 0.04f);
    EXPECT_FLOAT_EQ(image->color.g, 0.4f);

    auto* go = MakeRect("Emoji")->gameObject().AddComponent<engine::render::ParticleSystem>();
    go->playOnAwake = false;
    auto shared = std::make_shared<engine::render::Material>("Particles");
    go->materialRef = engine::render::MaterialRef(shared);
    auto happy = MakeSprite("Happy"), sad = MakeSprite("Sad");
    auto* w = PlaceOn<EmojiFeedbackWidget>(go->gameObject(), [&](EmojiFeedbackWidget& e) {
        // With a single sprite in each list the expected texture is certain, however the widget
        // picks one.
        e.positiveEmojis = {SpriteRef(happy)};
        e.negativeEmojis = {SpriteRef(sad)};
    });
    w->PlayNegativeFeedback();
    // The test reads the material through its own pointer, so the widget has to write the texture
    // into the shared material itself; writing to a private copy would leave this one unchanged.
    EXPECT_EQ(shared->GetTexture("_MainTex"), sad->texture);
    EXPECT_TRUE(go->isPlaying());
    w->PlayPositiveFeedback();
    EXPECT_EQ(shared->GetTexture("_MainTex"), happy->texture);
    EXPECT_TRUE(go->isPlaying());
}

}  // namespace
}  // namespace pw::test
