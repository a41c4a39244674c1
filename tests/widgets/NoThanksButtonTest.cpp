// The no-thanks button's delayed fade-in and the UI particle effect's timed emission.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/EngineFixture.h"
#include "widgets/NoThanksButton.h"
#include "widgets/UIParticleEffect.h"

using namespace pw::engine;
using Tandrel::UI::Widgets::NoThanksButton;
using Tandrel::UI::Widgets::UIParticleEffect;

namespace {

// Runs two delayed effects through their waiting and active phases and reads their state between
// calls to StepSeconds. Objects are built inactive, given their fields and only then activated, so
// that activation sees the finished setup. Time counts from PlayFadeIn or Play, except in the test
// where activation itself starts the fade. Checkpoints lie just before or after a phase change,
// which leaves room for whole frames.
class WidgetTimingTest : public pw::test::EngineTest {};

TEST_F(WidgetTimingTest, NoThanksButtonFadesInAfterItsDelay) {
    struct Case {
        float delay, duration;
        double at;
        float alpha;
        bool usable;
    };
    const Case cases[] = {
        {1, 1, 0.5, 0, false}, {1, 1, 1.5, 0.5f, false}, {1, 1, 2.02, 1, true},
        {1, 0, 0.5, 0, false}, {1, 0, 1.02, 1, true},  // no fade time: shown at once after the delay
    };
    // The group becomes interactable only once the fade is complete, not while it is partly
    // visible: at 1.5 s alpha is (1.5 - 1) / 1 = 0.5 and the button is still unusable.
    for (const Case& c : cases) {
        auto* go = scene.CreateGameObject("NoThanksButton");
        go->SetActive(false);
        auto* group = go->AddComponent<ui::CanvasGroup>();
        auto* button = go->AddComponent<NoThanksButton>();
        button->parentCanvasGroup = group;
        button->fadeInDelay = c.delay;
        button->fadeInDuration = c.duration;
        go->SetActive(true);
        button->PlayFadeIn();
        StepSeconds(c.at);
        EXPECT_NEAR(group->alpha, c.alpha, 0.02f) << "at " << c.at << " duration " << c.duration;
        EXPECT_EQ(group->interactable, c.usable) << "at " << c.at << " duration " << c.duration;
        // Clears the scene so that the next case starts with a button of its own; the pointers
        // taken above are dead after this.
        scene.DestroyAll();
    }
}

TEST_F(WidgetTimingTest, NoThanksButtonStartsHiddenAndCanFadeOnActivation) {
    auto* go = scene.CreateGameObject("NoThanksButton");
    go->SetActive(false);
    auto* group = go->AddComponent<ui::CanvasGroup>();
    auto* button = go->AddComponent<NoThanksButton>();
    button->parentCanvasGroup = group;
    // This has to be set before SetActive, since activation is what reads it and starts the fade.
    button->playFadeInOnActivate = true;
    go->SetActive(true);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_FALSE(group->interactable);
    EXPECT_TRUE(button->IsFadeInAnimationActive());
    // Neither delay nor duration is set here, so the two defaults together must be over by 2.05 s.
    StepSeconds(2.05);
    EXPECT_TRUE(group->interactable);
}

class UIParticleEffectTest : public pw::test::EngineTest {
protected:
    UIParticleEffect* effect = nullptr;
    render::ParticleSystem* a = nullptr;
    render::ParticleSystem* b = nullptr;
    // Both particle systems are children of the effect's object, and the root stays inactive until
    // the effect is attached. That way the effect is present when the systems wake, and can hold
    // them back.
    void Make(float delay, float duration) {
        auto* root = scene.CreateGameObject("Confetti");
        root->SetActive(false);
        a = scene.CreateGameObject("A", &root->transform())->AddComponent<render::ParticleSystem>();
        b = scene.CreateGameObject("B", &root->transform())->AddComponent<render::ParticleSystem>();
        effect = root->AddComponent<UIParticleEffect>();
        effect->playDelay = delay;
        effect->playDuration = duration;
        root->SetActive(true);
    }
};

TEST_F(UIParticleEffectTest, EmitsAfterTheDelayForTheDuration) {
    Make(0.5f, 2);
    EXPECT_FALSE(a->isEmitting()) << "systems that play on awake are held back";
    effect->Play();
    StepSeconds(0.45);
    EXPECT_FALSE(a->isEmitting());
    StepSeconds(0.1);
    EXPECT_TRUE(a->isEmitting());
    EXPECT_TRUE(b->isEmitting());
    // Emission runs from 0.5 s to 2.5 s after Play. The steps add up to 0.45, 0.55, 2.45 and 2.55
    // s, one on each side of both limits.
    StepSeconds(1.9);
    EXPECT_TRUE(effect->IsParticleEmitting());
    StepSeconds(0.1);
    EXPECT_FALSE(effect->IsPlayActive());
    EXPECT_FALSE(a->isEmitting());
}

TEST_F(UIParticleEffectTest, WithoutADurationEmitsUntilStopped) {
    // A negative duration means no end, so ten seconds later the systems still emit. Stop then
    // works at once: no frame passes before the checks.
    Make(0, -1);
    effect->Play();
    StepSeconds(10);
    EXPECT_TRUE(a->isEmitting());
    effect->Stop();
    EXPECT_FALSE(a->isEmitting());
    EXPECT_FALSE(b->isEmitting());
}

}  // namespace
