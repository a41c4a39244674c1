#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace pw::engine::core;
using namespace pw::engine::math;

using TransformHierarchy = pw::test::EngineTest;

TEST_F(TransformHierarchy, WorldPoseThroughRotatedScaledParent) {
    GameObject* parent = scene.CreateGameObject("P");
    parent->transform().SetLocalPosition({1, 2, 3});
    parent->transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* child = scene.CreateGameObject("C", &parent->transform());
    child->transform().SetLocalPosition({0, 0, 1});
    // +Z turned 90 degrees about Y points along +X; scaled by 2.
    EXPECT_TRUE(Approximately(child->transform().position(), Vector3{3, 2, 3}));
    EXPECT_TRUE(Approximately(child->transform().forward(), Vector3::right()));
    EXPECT_TRUE(Approximately(child->transform().lossyScale(), Vector3{2, 2, 2}));
    EXPECT_TRUE(Approximately(parent->transform().InverseTransformPoint({3, 2, 3}), Vector3{0, 0, 1}));
}

// A child read by position alone (as a trail reads its object) is left uncomputed: it must still
// follow every later move of its parent and grandparent, and agree with its whole pose when that is
// asked for between the moves.
TEST_F(TransformHierarchy, AChildReadByPositionAloneFollowsEveryMoveAbove) {
    GameObject* top = scene.CreateGameObject("T");
    GameObject* mid = scene.CreateGameObject("M", &top->transform());
    GameObject* leaf = scene.CreateGameObject("L", &mid->transform());
    mid->transform().SetLocalPosition({0, 1, 0});
    mid->transform().SetLocalScale({2, 2, 2});
    leaf->transform().SetLocalPosition({0, 0, 1});
    Transform& t = leaf->transform();
    for (int step = 0; step < 6; ++step) {
        const float a = 30.0f * static_cast<float>(step);
        if (step % 2 == 0)
            top->transform().SetLocalPosition({static_cast<float>(step), 0, 0});
        else
            mid->transform().SetLocalRotation(Quaternion::Euler(0, a, 0));
        const Vector3 expected = top->transform().LocalToWorld().MultiplyPoint3x4(
            mid->transform().localPosition() +
            mid->transform().localRotation() * (mid->transform().localScale().x * Vector3{0, 0, 1}));
        EXPECT_TRUE(Approximately(t.position(), expected)) << "step " << step;
        EXPECT_TRUE(Approximately(t.position(), expected)) << "read again, step " << step;
        if (step == 3) {
            EXPECT_TRUE(Approximately(t.LocalToWorld().GetPosition(), expected));
        }
    }
}

TEST_F(TransformHierarchy, SetParentKeepsOrDropsTheWorldPose) {
    GameObject* a = scene.CreateGameObject("A");
    a->transform().SetLocalPosition({5, 0, 0});
    a->transform().SetLocalRotation(Quaternion::Euler(0, 0, 45));
    GameObject* b = scene.CreateGameObject("B");
    b->transform().SetLocalPosition({1, 1, 1});
    b->transform().SetParent(&a->transform(), true);
    EXPECT_TRUE(Approximately(b->transform().position(), Vector3{1, 1, 1}));
    EXPECT_TRUE(Approximately(b->transform().rotation(), Quaternion::identity()));
    b->transform().SetParent(nullptr, true);
    b->transform().SetParent(&a->transform(), false);
    EXPECT_TRUE(Approximately(b->transform().localPosition(), Vector3{1, 1, 1}));
    EXPECT_EQ(scene.RootTransforms().size(), 1u);
    // A parent cannot go under its own child.
    a->transform().SetParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
}

TEST_F(TransformHierarchy, ParentingUnderAnInactiveObjectDeactivates) {
    GameObject* hidden = scene.CreateGameObject("Hidden");
    hidden->SetActive(false);
    GameObject* go = scene.CreateGameObject("Go");
    EXPECT_TRUE(go->activeInHierarchy());
    go->transform().SetParent(&hidden->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_TRUE(go->activeSelf());
}

TEST_F(TransformHierarchy, FindByPathAndSiblingOrder) {
    GameObject* car = scene.CreateGameObject("Car");
    GameObject* body = scene.CreateGameObject("Body", &car->transform());
    GameObject* wheel = scene.CreateGameObject("WheelFL", &body->transform());
    GameObject* other = scene.CreateGameObject("Roof", &car->transform());
    EXPECT_EQ(car->transform().Find("Body/WheelFL"), &wheel->transform());
    EXPECT_EQ(car->transform().Find("Body/Missing"), nullptr);
    EXPECT_EQ(scene.Find("Car/Body/WheelFL"), wheel);
    other->transform().SetAsFirstSibling();
    EXPECT_EQ(car->transform().GetChild(0), &other->transform());
    EXPECT_EQ(wheel->transform().Path(), "Car/Body/WheelFL");
}

TEST_F(TransformHierarchy, RefTestsNullOnceItsObjectIsGone) {
    GameObject* go = scene.CreateGameObject("Go");
    Ref<Transform> t(&go->transform());
    Ref<GameObject> g(go);
    scene.DestroyImmediate(go);
    EXPECT_FALSE(t);
    EXPECT_FALSE(g);
    EXPECT_EQ(g.get(), nullptr);
}

// Children leaving a parent one by one (with a destroy among them) leave the rest in order, with
// right counts, indices and look-ups before and after the list is read again.
TEST_F(TransformHierarchy, ChildrenMovedOutOneByOneKeepTheOrderOfTheRest) {
    GameObject* from = scene.CreateGameObject("From");
    GameObject* to = scene.CreateGameObject("To");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 9; ++i)
        kids.push_back(scene.CreateGameObject("K" + std::to_string(i), &from->transform()));
    for (int i : {0, 2, 4}) kids[static_cast<size_t>(i)]->transform().SetParent(&to->transform());
    scene.DestroyImmediate(kids[6]);
    EXPECT_EQ(from->transform().childCount(), 5);
    EXPECT_EQ(from->transform().Find("K7"), &kids[7]->transform());
    EXPECT_EQ(from->transform().Find("K6"), nullptr);
    EXPECT_EQ(kids[5]->transform().GetSiblingIndex(), 2);
    std::vector<std::string> left;
    for (Transform* t : from->transform().children()) left.push_back(t->gameObject().Name());
    EXPECT_EQ(left, (std::vector<std::string>{"K1", "K3", "K5", "K7", "K8"}));
    EXPECT_EQ(from->transform().GetChild(4), &kids[8]->transform());
    kids[8]->transform().SetAsFirstSibling();
    kids[1]->transform().SetParent(&to->transform());
    EXPECT_EQ(from->transform().GetChild(0), &kids[8]->transform());
    EXPECT_EQ(kids[7]->transform().GetSiblingIndex(), 3);
    EXPECT_EQ(to->transform().childCount(), 4);
    EXPECT_EQ(to->transform().GetChild(3), &kids[1]->transform());
    EXPECT_EQ(kids[4]->transform().GetSiblingIndex(), 2);
}

// Marking a parent dirty visits only the children whose world pose was read since they last moved;
// children that leave, come back, die or move on their own in between must still follow their parent.
TEST_F(TransformHierarchy, EveryChildFollowsItsParentWhateverHappenedToItsSiblings) {
    GameObject* parents[2] = {scene.CreateGameObject("P"), scene.CreateGameObject("O")};
    std::vector<GameObject*> kids;
    for (int i = 0; i < 7; ++i) {
        kids.push_back(scene.CreateGameObject("K" + std::to_string(i), &parents[0]->transform()));
        kids.back()->transform().SetLocalPosition({0, static_cast<float>(i), 0});
    }
    GameObject* grandchild = scene.CreateGameObject("G", &kids[6]->transform());
    grandchild->transform().SetLocalPosition({0, 0, 1});
    auto moveTo = [&](int i, int to) {
        kids[static_cast<size_t>(i)]->transform().SetParent(&parents[to]->transform(), false);
    };
    for (int round = 0; round < 4; ++round) {
        for (GameObject* k : kids)
            if (k) k->transform().LocalToWorld();  // every child clean
        grandchild->transform().LocalToWorld();
        switch (round) {
            case 0:  // a child in the middle and the last one leave; one moves by itself
                moveTo(1, 1);
                moveTo(6, 1);
                kids[3]->transform().SetLocalPosition({0, 3, 0});
                break;
            case 1:  // they come back; one dies
                moveTo(1, 0);
                moveTo(6, 0);
                scene.DestroyImmediate(kids[2]);
                kids[2] = nullptr;
                break;
            case 2:  // the first and the one after the dead one leave
                moveTo(0, 1);
                moveTo(3, 1);
                break;
            default:  // and come back in another order
                moveTo(3, 0);
                moveTo(0, 0);
                break;
        }
        for (GameObject* k : kids)
            if (k) k->transform().LocalToWorld();  // clean again where they are now
        const Vector3 at[2] = {{static_cast<float>(round + 1), 0, 0}, {0, 0, static_cast<float>(round + 1)}};
        for (int p = 0; p < 2; ++p) parents[p]->transform().SetLocalPosition(at[p]);
        for (GameObject* k : kids) {
            if (!k) continue;
            const int p = k->transform().parent() == &parents[0]->transform() ? 0 : 1;
            EXPECT_TRUE(Approximately(k->transform().position(), at[p] + k->transform().localPosition()))
                << k->Name() << " in round " << round;
        }
        EXPECT_TRUE(Approximately(grandchild->transform().position(),
                                  kids[6]->transform().position() + Vector3{0, 0, 1}));
    }
}
