/*
 * Takes the rate-us popup from the platform call to its result: a review flow is requested, a
 * sheet opens over a few engine frames, and the player's choice ends up in the service outbox or
 * nowhere. The fixture backs the outbox with an in-memory store and collects log lines through a
 * trace listener, so tests can check both what was sent and what was reported.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UISystem.h"
#include "marketing/core/Native/AndroidNativePlatform.h"
#include "marketing/core/SDKLog.h"
#include "sdk/PlayReviewSdk.h"
#include "sdk/ServiceOutbox.h"
#include "tests/support/EngineFixture.h"

using namespace pw::sdk::PlayReview;
using pw::engine::ui::UISystem;

namespace {

class ReviewTest : public pw::test::EngineTest {
protected:
    pw::engine::store::MemoryStore store;
    std::vector<std::string> logs;
    int listener = 0;
    void SetUp() override {
        pw::engine::store::Store::SetCurrent(&store);
        pw::sdk::ServiceOutbox::Reset();
        Tandrel::MarketingSDK::Core::SDKLog::SetLogLevel(Tandrel::MarketingSDK::Core::LogLevel::Error);
        // The listener captures `this`, so TearDown has to remove it before the fixture goes; it
        // stays until the scene's objects are destroyed and so hears their logs too.
        listener = pw::engine::core::Trace::AddListener([this](const pw::engine::core::TraceFields& r) {
            if (r["kind"] == "log") logs.push_back(r["text"]);
        });
    }
    void TearDown() override {
        EngineTest::TearDown();
        pw::engine::core::Trace::RemoveListener(listener);
        pw::sdk::ServiceOutbox::Reset();
        pw::engine::store::Store::SetCurrent(nullptr);
    }
    // Buttons are matched by the name of their game object, and a press that is refused fails the
    // test.
    void Press(const std::string& name) {
        for (auto* b : scene.FindObjectsOfType<pw::engine::ui::Button>()) {
            if (b->gameObject().Name() == name) {
                ASSERT_TRUE(b->Press()) << name;
            }
        }
    }
};

}  // namespace

TEST_F(ReviewTest, RateUsShowsTheSheetAndSendsTheChosenRating) {
    // The recorder has no log set, so it records nothing and merely serves as the host component.
    auto* host = scene.CreateGameObject("Host")->AddComponent<pw::test::Recorder>();
    Tandrel::MarketingSDK::Core::Native::AndroidNativePlatform android(*host);
    android.ShowRateUsPopup();
    // The request and the launch finish over engine frames, so the sheet is not expected straight
    // after the call.
    Step(3);
    ReviewSheet* sheet = android.ReviewManager().OpenSheet();
    ASSERT_NE(sheet, nullptr);
    for (const char* name : {"ReviewStar1", "ReviewStar5", "ReviewSubmitButton", "ReviewNotNowButton"})
        EXPECT_TRUE(UISystem::FindClickTarget(name).has_value()) << name;
    Press("ReviewStar4");
    Press("ReviewSubmitButton");
    Step(2);
    EXPECT_EQ(android.ReviewManager().OpenSheet(), nullptr);
    auto sent = pw::sdk::ServiceOutbox::Current()->Oldest(10);
    ASSERT_EQ(sent.size(), 1u);
    auto entry = nlohmann::json::parse(sent[0].payload);
    EXPECT_EQ(entry["call"], "rate");
    EXPECT_EQ(entry["args"]["stars"], 4);
    EXPECT_TRUE(logs.empty());
}

TEST_F(ReviewTest, FlowErrorsAreLoggedOnly) {
    auto* host = scene.CreateGameObject("Host")->AddComponent<pw::test::Recorder>();
    Tandrel::MarketingSDK::Core::Native::AndroidNativePlatform android(*host);
    // The failure is armed before the popup because it applies to the next request, and that
    // request uses it up: the one made further down succeeds.
    ReviewManager::FailNextRequest();
    android.ShowRateUsPopup();
    Step(3);
    EXPECT_EQ(android.ReviewManager().OpenSheet(), nullptr);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(
        logs[0].find("Error at android rate us popup request review flow with error : ErrorRequestingFlow"),
        std::string::npos);

    // A ticket opens one sheet only.
    ReviewManager manager;
    auto request = manager.RequestReviewFlow();
    Step();
    ASSERT_TRUE(request.IsDone());
    auto first = manager.LaunchReviewFlow(request.GetResult());
    ASSERT_NE(manager.OpenSheet(), nullptr);
    // Dismissing the sheet completes the first launch at once, with no frame stepped in between.
    manager.OpenSheet()->PressNotNow();
    EXPECT_TRUE(first.IsDone());
    // The same request result is passed a second time, so this launch must end with an error
    // instead of another sheet.
    auto again = manager.LaunchReviewFlow(request.GetResult());
    Step();
    EXPECT_TRUE(again.IsDone());
    EXPECT_EQ(again.Error(), ReviewErrorCode::ErrorLaunchingFlow);
    EXPECT_EQ(pw::sdk::ServiceOutbox::Current()->Count(), 0);  // "not now" sends nothing
}
