/*
 * Checks how an event's listener list behaves when it is changed from inside a running raise, by
 * the listeners themselves, and when the scene object a listener is bound to is destroyed between
 * raises.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "tests/support/EngineFixture.h"

using namespace pw::engine::core;

TEST(Event, CallsListenersInOrderAndSurvivesUnsubscribeDuringRaise) {
    Event<int> e;
    std::vector<std::string> calls;
    e.Raise(1);  // no listeners: nothing happens
    // Declared ahead of the first lambda, which captures it by reference and so sees the id stored
    // below by the time of the raise.
    Subscription second = 0;
    Subscription first = e.Subscribe([&](int v) {
        calls.push_back("first" + std::to_string(v));
        e.Unsubscribe(second);  // removes a later listener mid-raise
    });
    second = e.Subscribe([&](int v) { calls.push_back("second" + std::to_string(v)); });
    e.Subscribe([&](int v) {
        calls.push_back("third" + std::to_string(v));
        // A listener added mid-raise joins from the next raise on: Raise(1) logs no late1, and
        // Raise(2) logs one late2 although it adds another copy.
        e.Subscribe([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"first1", "third1"}));
    e.Unsubscribe(first);
    calls.clear();
    e.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"third2", "late2"}));
}

TEST(Event, SelfUnsubscribeInsideItsOwnCall) {
    Event<> e;
    int count = 0;
    Subscription self = 0;
    self = e.Subscribe([&] {
        ++count;
        e.Unsubscribe(self);
    });
    e.Raise();
    e.Raise();
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(e.HasListeners());
}

class EventOwner : public pw::test::EngineTest {};

TEST_F(EventOwner, OwnerBoundListenerIsDroppedWithItsOwner) {
    Event<> e;
    int count = 0;
    GameObject* go = scene.CreateGameObject("Owner");
    e.Subscribe(*go, [&] { ++count; });
    e.Raise();
    scene.Destroy(go);
    Step();
    e.Raise();
    EXPECT_EQ(count, 1);
    EXPECT_EQ(e.ListenerCount(), 0);
}
