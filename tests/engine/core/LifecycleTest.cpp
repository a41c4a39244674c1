#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "tests/support/EngineFixture.h"

using namespace pw::engine::core;
using pw::test::Recorder;

namespace {

class Lifecycle : public pw::test::EngineTest {
protected:
    std::vector<std::string> log;
    Recorder* Add(GameObject* go, const std::string& tag, int order = 0) {
        auto* r = go->AddComponent<Recorder>();
        r->order = order;
        r->tag = tag;
        r->log = &log;
        return r;
    }
};

// Components added to an active object are created and enabled at once, started before their
// first update, and updated every frame after.
TEST_F(Lifecycle, StartRunsBeforeFirstUpdate) {
    GameObject* go = scene.CreateGameObject("A");
    auto* r = go->AddComponent<Recorder>();
    r->tag = "a";
    r->log = &log;
    // Added before the log was set: create/enable already happened, no calls missed after.
    EXPECT_TRUE(log.empty());
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "a.Update"}));
}

TEST_F(Lifecycle, InactiveObjectWakesUpWhenActivated) {
    GameObject* go = scene.CreateGameObject("A");
    go->SetActive(false);
    Add(go, "a");
    Step();
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Create", "a.Enable"}));
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Create", "a.Enable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, DisableEnablePairsAndCreateOnce) {
    GameObject* parent = scene.CreateGameObject("P");
    GameObject* child = scene.CreateGameObject("C", &parent->transform());
    Add(child, "c");
    Step();
    log.clear();
    parent->SetActive(false);
    child->SetActive(false);  // already inactive in the hierarchy: nothing more
    parent->SetActive(true);  // child stays inactive: its own flag is off
    child->SetActive(true);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"c.Disable", "c.Enable", "c.Update"}));
}

TEST_F(Lifecycle, ExecutionOrderSortsCreationAndUpdates) {
    GameObject* go = scene.CreateGameObject("Root");
    go->SetActive(false);
    Add(go, "late", 10);
    Add(go, "first", -100);
    Add(go, "mid", 0);
    go->SetActive(true);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"first.Create", "first.Enable", "mid.Create", "mid.Enable",
                                             "late.Create", "late.Enable", "first.Start", "mid.Start",
                                             "late.Start", "first.Update", "mid.Update", "late.Update"}));
}

// Components enabled later are merged into the order, left ones drop out, and components without
// an Update of their own (passed over by the frame passes) change none of it.
TEST_F(Lifecycle, LaterEnablesKeepTheExecutionOrder) {
    GameObject* go = scene.CreateGameObject("Root");
    Add(go, "a", 0);
    go->AddComponent<Component>();
    Recorder* b = Add(go, "b", -1);
    Step();
    log.clear();
    Add(go, "c", 5);
    go->AddComponent<Component>();
    Add(go, "d", -5);
    Add(go, "e", 0);
    b->SetEnabled(false);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"b.Disable", "d.Start", "e.Start", "c.Start", "d.Update",
                                             "a.Update", "e.Update", "c.Update"}));
    log.clear();
    b->SetEnabled(true);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"b.Enable", "d.Update", "b.Update", "a.Update", "e.Update",
                                             "c.Update"}));
}

class Destroyer : public Component {
public:
    Ref<GameObject> victim;
    void Update() override {
        if (victim) gameObject().scene().Destroy(victim.get());
    }
};

TEST_F(Lifecycle, DestroyFromAnotherUpdateIsDeferredToTheEndOfTheFrame) {
    GameObject* killer = scene.CreateGameObject("Killer");
    GameObject* victim = scene.CreateGameObject("Victim");
    killer->AddComponent<Destroyer>()->victim = victim;
    Add(victim, "v");
    Ref<GameObject> ref(victim);
    Step();
    // The victim still updated in the frame it was destroyed, then went at the end of it.
    EXPECT_EQ(log, (std::vector<std::string>{"v.Start", "v.Update", "v.Disable", "v.Destroy"}));
    EXPECT_FALSE(ref);
    Step();
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(Lifecycle, DestroyingAParentTakesItsChildren) {
    GameObject* parent = scene.CreateGameObject("P");
    GameObject* child = scene.CreateGameObject("C", &parent->transform());
    GameObject* grandchild = scene.CreateGameObject("G", &child->transform());
    Add(parent, "p");
    Add(grandchild, "g");
    Ref<GameObject> childRef(child), grandRef(grandchild);
    Step();
    log.clear();
    scene.Destroy(parent);
    EXPECT_TRUE(childRef);  // still there until the end of the frame
    Step();
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(grandRef);
    EXPECT_EQ(log, (std::vector<std::string>{"p.Update", "g.Update", "p.Disable", "g.Disable", "p.Destroy",
                                             "g.Destroy"}));
    EXPECT_EQ(scene.ObjectCount(), 0);
}

class Spawner : public Component {
public:
    int spawned = 0;
    std::vector<std::string>* log = nullptr;
    void Update() override {
        if (spawned++ > 0) return;
        GameObject* go = gameObject().scene().CreateGameObject("Spawned");
        auto* r = go->AddComponent<Recorder>();
        r->tag = "s";
        r->log = log;
        gameObject().scene().Destroy(&gameObject());
    }
};

TEST_F(Lifecycle, ObjectsMadeDuringUpdateStartOnTheNextFrame) {
    auto* spawner = scene.CreateGameObject("Spawner")->AddComponent<Spawner>();
    spawner->log = &log;
    Step();
    EXPECT_TRUE(log.empty());
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"s.Start", "s.Update"}));
    EXPECT_EQ(scene.ObjectCount(), 1);
}

TEST_F(Lifecycle, DisabledComponentIsNotUpdated) {
    GameObject* go = scene.CreateGameObject("A");
    Recorder* r = Add(go, "a");
    Step();
    log.clear();
    r->SetEnabled(false);
    Step();
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Disable", "a.Enable", "a.Update"}));
}

// Switches another component on from its Update.
class Switcher : public Component {
public:
    Ref<Component> target;
    bool armed = false;
    void Update() override {
        if (armed && target) target->SetEnabled(true);
        armed = false;
    }
};

// A component switched back on keeps its place in the order; switched on by an earlier component
// during the pass, it waits for the next frame, as one enabled for the first time does.
TEST_F(Lifecycle, ReEnabledDuringAPassWaitsForTheNextFrame) {
    GameObject* go = scene.CreateGameObject("A");
    auto* sw = go->AddComponent<Switcher>();
    Recorder* b = Add(go, "b", 5);
    Add(go, "c", 10);
    sw->target = b;
    Step();
    b->SetEnabled(false);
    Step();
    log.clear();
    sw->armed = true;
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"b.Enable", "c.Update"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"b.Update", "c.Update"}));
}

// Destroying a component while it is switched off leaves nothing of it in the update list: later
// enables, sorts and passes never reach the freed component.
TEST_F(Lifecycle, DestroyedWhileDisabledLeavesTheUpdateList) {
    GameObject* keep = scene.CreateGameObject("Keep");
    GameObject* gone = scene.CreateGameObject("Gone");
    Add(keep, "a", 0);
    Recorder* b = Add(gone, "b", 1);
    Recorder* c = Add(keep, "c", 2);
    Step();
    b->SetEnabled(false);
    c->SetEnabled(false);
    scene.Destroy(gone);
    Step();
    log.clear();
    Add(keep, "d", 1);  // a new entry: the next pass sorts and merges the list
    c->SetEnabled(true);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"c.Enable", "d.Start", "a.Update", "d.Update", "c.Update"}));
    EXPECT_EQ(scene.LiveComponentCount(), 3);  // a, c and d
}

}  // namespace

namespace {

// Logs its post-updates, and can add a second one to its object from its Update.
class Poster : public Recorder {
public:
    bool addAnother = false;
    void Update() override {
        Recorder::Update();
        if (!addAnother) return;
        addAnother = false;
        auto* p = gameObject().AddComponent<Poster>();
        p->tag = "late";
        p->log = log;
    }
    void PostUpdate() override { log->push_back(tag + ".PostUpdate"); }
};

// A component enabled during Update is listed for the post-update pass of the same frame but must
// not be called before its start; one re-enabled after a start is called at once.
TEST_F(Lifecycle, PostUpdateWaitsForTheStartOfAComponentAddedDuringUpdate) {
    GameObject* go = scene.CreateGameObject("A");
    auto* first = go->AddComponent<Poster>();
    first->tag = "a";
    first->log = &log;
    first->addAnother = true;
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a.Start", "a.Update", "a.PostUpdate", "late.Start", "a.Update",
                                             "late.Update", "a.PostUpdate", "late.PostUpdate"}));
    log.clear();
    first->SetEnabled(false);
    Step();
    first->SetEnabled(true);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a.Disable", "late.Update", "late.PostUpdate", "a.Enable",
                                             "a.Update", "late.Update", "a.PostUpdate", "late.PostUpdate"}));
}

}  // namespace
