// Trigger contacts: raised once per newly overlapping pair, again after separating, never for
// disabled colliders or two solid ones; exact shapes (spheres, oriented boxes); moves by parenting.
#include <gtest/gtest.h>

#include <map>
#include <string>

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
