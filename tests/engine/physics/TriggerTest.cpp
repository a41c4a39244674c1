// Trigger contacts: raised once per newly overlapping pair, again after separating, never for
// disabled colliders or two solid ones; fields read at each step; exact shapes (spheres, oriented
// boxes); moves by parenting; a wandering crowd against a test of every pair.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace pw::engine;
using math::Quaternion;
using math::Vector3;
using physics::BoxCollider;
using physics::Collider;
using physics::SphereCollider;

// Counts the contacts its object receives, by the other object's name.
class ContactCounter : public core::Component {
public:
    std::map<std::string, int> contacts;
    bool destroyOther = false;
    void OnTriggerContact(Collider& other) override {
        ++contacts[other.gameObject().Name()];
        if (destroyOther) gameObject().scene().Destroy(&other.gameObject());
    }
};

class TriggerTest : public pw::test::EngineTest {
protected:
    template <class C = BoxCollider>
    C* Make(const char* name, Vector3 pos, bool trigger) {
        auto* go = scene.CreateGameObject(name);
        go->transform().SetLocalPosition(pos);
        auto* c = go->AddComponent<C>();
        c->isTrigger = trigger;
        go->AddComponent<ContactCounter>();
        return c;
    }
    static int Count(Collider* c, const char* other) {
        return c->gameObject().GetComponent<ContactCounter>()->contacts[other];
    }
};

TEST_F(TriggerTest, EnterOncePerPairAndAgainAfterSeparating) {
    auto* piece = Make("Piece", {0, 0, 0}, true);
    auto* slot = Make("Slot", {5, 0, 0}, false);
    Step();
    EXPECT_EQ(Count(piece, "Slot"), 0);
    slot->transform().SetLocalPosition({0.9f, 0, 0});
    Step(3);
    EXPECT_EQ(Count(piece, "Slot"), 1);
    EXPECT_EQ(Count(slot, "Piece"), 1);
    slot->transform().SetLocalPosition({3, 0, 0});
    Step();
    slot->transform().SetLocalPosition({0.5f, 0, 0});
    Step(2);
    EXPECT_EQ(Count(piece, "Slot"), 2);
    EXPECT_EQ(Count(slot, "Piece"), 2);
}

TEST_F(TriggerTest, NoneForDisabledCollidersOrTwoSolids) {
    auto* piece = Make("Piece", {0, 0, 0}, true);
    auto* other = Make("Other", {0.5f, 0, 0}, false);
    other->SetEnabled(false);
    auto* solidA = Make("SolidA", {10, 0, 0}, false);
    Make("SolidB", {10.5f, 0, 0}, false);
    Step(2);
    EXPECT_EQ(Count(piece, "Other"), 0);
    EXPECT_EQ(Count(solidA, "SolidB"), 0);
    // Enabling while overlapping is a new contact; so is reactivating the object.
    other->SetEnabled(true);
    Step();
    EXPECT_EQ(Count(piece, "Other"), 1);
    other->gameObject().SetActive(false);
    Step();
    other->gameObject().SetActive(true);
    Step();
    EXPECT_EQ(Count(piece, "Other"), 2);
}

// The collider's fields are read at each step: a solid made a trigger, or a trigger grown to
// reach, raises the contact at the next step without anything moving.
TEST_F(TriggerTest, FieldChangesCountAtTheNextStep) {
    auto* a = Make("A", {0, 0, 0}, false);
    auto* b = Make("B", {0.5f, 0, 0}, false);
    auto* far = Make<SphereCollider>("Far", {3, 0, 0}, true);
    Step(2);
    EXPECT_EQ(Count(a, "B"), 0);
    b->isTrigger = true;
    Step();
    EXPECT_EQ(Count(a, "B"), 1);
    EXPECT_EQ(Count(b, "Far"), 0);
    far->radius = 2.1f;
    Step();
    EXPECT_EQ(Count(b, "Far"), 1);
    EXPECT_EQ(Count(a, "Far"), 0);  // 3 - 2.1 = 0.9 from A's centre, A reaches 0.5
}

// A query between steps brings the shapes up to date first; the next step still finds the pair
// that move made. Steps with nothing changed raise nothing more.
TEST_F(TriggerTest, MoveSeenByAQueryBeforeTheStepStillRaisesTheContact) {
    auto* piece = Make("Piece", {0, 0, 0}, true);
    auto* slot = Make("Slot", {5, 0, 0}, false);
    Step(2);
    slot->transform().SetLocalPosition({0.9f, 0, 0});
    physics::RaycastHit hit;
    EXPECT_TRUE(physics::Physics::Raycast(math::Ray({0.9f, 5, 0}, Vector3::down()), hit));
    EXPECT_EQ(hit.collider, slot);
    Step(3);
    EXPECT_EQ(Count(piece, "Slot"), 1);
    EXPECT_EQ(Count(slot, "Piece"), 1);
}

TEST_F(TriggerTest, SpheresAndOrientedBoxesAreExact) {
    auto* a = Make<SphereCollider>("A", {0, 0, 0}, true);
    auto* b = Make<SphereCollider>("B", {2.01f, 0, 0}, false);  // radii 0.5 + 0.5 scaled to 1 + 1
    a->radius = b->radius = 1;
    Step();
    EXPECT_EQ(Count(a, "B"), 0);
    b->transform().SetLocalPosition({1.99f, 0, 0});
    Step();
    EXPECT_EQ(Count(a, "B"), 1);

    // A box turned 45 degrees is a diamond: its bounds reach the other box, its faces do not.
    auto* diamond = Make("Diamond", {20, 0, 0}, true);
    diamond->transform().SetLocalRotation(Quaternion::Euler(0, 0, 45));
    auto* square = Make("Square", {21, 1, 0}, false);
    Step();
    EXPECT_EQ(Count(diamond, "Square"), 0);
    square->transform().SetLocalPosition({20.8f, 0.8f, 0});
    Step();
    EXPECT_EQ(Count(diamond, "Square"), 1);

    // Sphere against a turned box: 0.207 from its slanted face (bounds overlap), then 0.136.
    auto* ball = Make<SphereCollider>("Ball", {40.5f, 0.5f, 0}, true);
    ball->radius = 0.2f;
    auto* turned = Make("Turned", {40, 0, 0}, false);
    turned->transform().SetLocalRotation(Quaternion::Euler(0, 0, 45));
    Step();
    EXPECT_EQ(Count(ball, "Turned"), 0);
    ball->transform().SetLocalPosition({40.45f, 0.45f, 0});
    Step();
    EXPECT_EQ(Count(ball, "Turned"), 1);
}

TEST_F(TriggerTest, ReparentingMovesATrigger) {
    auto* piece = Make("Piece", {0, 0, 0}, true);
    auto* holder = scene.CreateGameObject("Holder");
    holder->transform().SetLocalPosition({50, 0, 0});
    Make("Target", {50, 0, 0.5f}, false);
    Step();
    EXPECT_EQ(Count(piece, "Target"), 0);
    piece->transform().SetParent(&holder->transform(), false);  // local (0,0,0) under the holder
    Step();
    EXPECT_EQ(Count(piece, "Target"), 1);
}

TEST_F(TriggerTest, ListenerMayDestroyTheOtherObject) {
    auto* piece = Make("Piece", {0, 0, 0}, true);
    piece->gameObject().GetComponent<ContactCounter>()->destroyOther = true;
    Make("Victim", {0.2f, 0, 0}, false);
    Make("Victim2", {-0.2f, 0, 0}, false);
    Step(3);
    EXPECT_EQ(Count(piece, "Victim"), 1);
    EXPECT_EQ(Count(piece, "Victim2"), 1);
    EXPECT_EQ(scene.Find("Victim"), nullptr);
    EXPECT_EQ(physics::Physics::world()->colliders().size(), 1u);
}

}  // namespace

// The tree's pairs are exactly the overlapping pairs: a crowd of boxes and spheres wandering for many
// steps (the tree refitted and rebuilt as it loosens), some removed and added on the way, against a
// test of every pair. Each newly overlapping pair is raised once, in both objects.
TEST_F(TriggerTest, ManyMovingCollidersRaiseExactlyTheNewlyOverlappingPairs) {
    std::vector<Collider*> all;
    auto place = [](int i, int step) {
        float t = static_cast<float>(step) * 0.07f + static_cast<float>(i);
        return Vector3{std::sin(t * 1.3f) * 6 + static_cast<float>(i % 7), std::cos(t * 0.7f) * 4,
                       std::sin(t * 0.4f + static_cast<float>(i)) * 5};
    };
    for (int i = 0; i < 80; ++i) {
        std::string name = "C" + std::to_string(i);
        Collider* c =
            i % 3 == 0 ? static_cast<Collider*>(Make<SphereCollider>(name.c_str(), place(i, 0), i % 2 == 0))
                       : Make(name.c_str(), place(i, 0), i % 2 == 0);
        c->transform().SetLocalEulerAngles(
            {static_cast<float>(i * 13 % 90), static_cast<float>(i * 29 % 90), 0});
        all.push_back(c);
    }
    std::map<std::pair<std::string, std::string>, int> expected;
    std::set<std::pair<size_t, size_t>> touching;
    for (int step = 1; step <= 120; ++step) {
        if (step == 40) {
            for (size_t i = 5; i < all.size(); i += 9) {
                all[i]->SetEnabled(false);
                for (auto it = touching.begin(); it != touching.end();)
                    it = it->first == i || it->second == i ? touching.erase(it) : std::next(it);
            }
        }
        if (step == 80)
            for (size_t i = 5; i < all.size(); i += 18) all[i]->SetEnabled(true);
        for (size_t i = 0; i < all.size(); ++i)
            all[i]->transform().SetLocalPosition(place(static_cast<int>(i), step));
        Step();
        std::set<std::pair<size_t, size_t>> now;
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                Collider *a = all[i], *b = all[j];
                if (!a->IsLive() || !b->IsLive() || (!a->isTrigger && !b->isTrigger)) continue;
                if (!physics::ShapesOverlap(a->worldShape(), b->worldShape())) continue;
                now.insert({i, j});
                if (!touching.count({i, j})) {
                    ++expected[{a->gameObject().Name(), b->gameObject().Name()}];
                    ++expected[{b->gameObject().Name(), a->gameObject().Name()}];
                }
            }
        touching = now;
    }
    std::map<std::pair<std::string, std::string>, int> raised;
    for (Collider* c : all)
        for (auto& [other, n] : c->gameObject().GetComponent<ContactCounter>()->contacts)
            if (n > 0) raised[{c->gameObject().Name(), other}] = n;
    EXPECT_GT(expected.size(), 50u);
    EXPECT_EQ(raised, expected);
}
