/*
 * Builds object trees from JSON templates and checks the fields, the references between objects,
 * the reported errors and the order in which components wake. Tests of the Templates_ suite run
 * once per Way, with Make turning the same template into a tree or a text; TemplateText tests
 * choose their input themselves. The sequence that the tests pin down is: fill in the whole tree,
 * resolve the paths, then call OnCreate. Component types have to be registered before a template
 * names them, which SetUp sees to.
 */
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/Types.h"
#include "engine/json/Document.h"
#include "engine/json/JsonFields.h"
#include "engine/json/Templates.h"
#include "tests/support/EngineFixture.h"

using namespace pw::engine::core;
using namespace pw::engine::json;
using namespace pw::engine::math;

namespace {

enum class Mood { Calm = 0, Happy = 1 };

struct Wheel : Component {
    float radius = 0.5f;
    static void Reflect(Fields<Wheel>& f) { f.Field("radius", &Wheel::radius); }
};

// Has one field of each sort the reader must handle: number, enum, colour, vector, list of
// references, single references, map and optional. The defaults differ from what CarTemplate
// writes, so a field that was skipped shows up.
struct Car : Component {
    int speed = 0;
    Mood mood = Mood::Calm;
    Color paint = Color::white();
    Vector3 offset{};
    std::vector<Ref<Wheel>> wheels;
    Ref<GameObject> body;
    Ref<Transform> self;
    std::map<int, std::string> names;
    std::optional<std::string> nick;
    // Left out of Reflect, so a template cannot set it; it holds what OnCreate saw.
    std::string awakeSawBody;
    static void Reflect(Fields<Car>& f) {
        f.Field("speed", &Car::speed).Field("mood", &Car::mood).Field("paint", &Car::paint).Field("offset", &Car::offset)
            .Field("wheels", &Car::wheels).Field("body", &Car::body).Field("self", &Car::self)
            .Field("names", &Car::names).Field("nick", &Car::nick);
    }
    // "none" here would mean that the component woke before its references were resolved.
    void OnCreate() override { awakeSawBody = body ? body->Name() : "none"; }
};

// A component with a field named "type", as Image and Light have.
struct Lamp : Component {
    Mood type = Mood::Calm;
    float power = 1;
    static void Reflect(Fields<Lamp>& f) { f.Field("type", &Lamp::type).Field("power", &Lamp::power); }
};

// Components that note their creation, at three execution orders.
std::vector<std::string> created;
// Making the order a template argument gives three separate types, each of which can be registered
// under its own name.
template <int Order>
struct Noted : Component {
    std::string label;
    static void Reflect(Fields<Noted>& f) { f.Field("label", &Noted::label); }
    // The lower number wakes first: -10, then 0, then 10.
    int ExecutionOrder() const override { return Order; }
    // The list is shared by the whole program, so a test has to clear it before it builds.
    void OnCreate() override { created.push_back(label); }
};

}  // namespace

// The numbers repeat those of the enum and must be kept in step with it. CarTemplate writes
// "happy" and expects Happy, so reading has to ignore case.
PW_ENUM_NAMES(Mood, {"Calm", 0}, {"Happy", 1})

namespace {

// Every template test runs twice: from a parsed tree, and from the template's text as the game builds.
enum class Way { Tree, Text };

class Templates_ : public pw::test::EngineTest, public ::testing::WithParamInterface<Way> {
protected:
    void SetUp() override {
        RegisterCoreTypes();
        // Templates below also write plain "Wheel" and expect this type, so the short form of a
        // registered name has to work too.
        TypeRegistry::Register<Wheel>("Test.Wheel");
        TypeRegistry::Register<Car>("Test.Car");
        TypeRegistry::Register<Lamp>("Test.Lamp");
        TypeRegistry::Register<Noted<-10>>("Test.Early");
        TypeRegistry::Register<Noted<0>>("Test.Noted");
        TypeRegistry::Register<Noted<10>>("Test.Late");
    }
    // The text way prints the tree with an indent of 2, so the reader meets line breaks and spaces
    // as in a file edited by hand. A tree cannot hold a repeated key, so a text that needs one has
    // to be passed directly.
    InstantiateResult Make(const nlohmann::json& tmpl, const std::string& file, Transform* parent) {
        if (GetParam() == Way::Tree) return Templates::Instantiate(scene, tmpl, file, parent);
        return Templates::InstantiateText(scene, tmpl.dump(2), file, parent);
    }
    // The paths come in several forms: "Body/WheelL" starts below the root, "Car/Body/WheelR"
    // starts with the root's own name, and the empty path of "self" gives the root's transform
    // here. The keys of "names" are text in JSON and become ints. WheelR gives no radius and an
    // inactive object, yet a reference must still reach it.
    nlohmann::json CarTemplate() {
        return nlohmann::json::parse(R"({
          "name": "Car", "position": [0, 1, 0], "rotation": [0, 90, 0],
          "components": [{"type": "Test.Car", "speed": 7, "mood": "happy", "paint": "#FF8000",
                          "offset": {"x": 1, "z": 2}, "wheels": ["Body/WheelL", "Car/Body/WheelR"],
                          "body": "Body", "self": "", "names": {"1": "one"}, "nick": "Zoom"}],
          "children": [{"name": "Body", "scale": 2, "children": [
              {"name": "WheelL", "components": [{"type": "Wheel", "radius": 0.3}]},
              {"name": "WheelR", "active": false, "components": [{"type": "Wheel"}]}]}]
        })");
    }
    // Passes no parent argument at all, so the shorter calls are exercised as well.
    InstantiateResult Make(const nlohmann::json& tmpl, const std::string& file) {
        if (GetParam() == Way::Tree) return Templates::Instantiate(scene, tmpl, file);
        return Templates::InstantiateText(scene, tmpl.dump(2), file);
    }
};

TEST_P(Templates_, InstantiateSetsFieldsAndResolvesPathsBeforeWaking) {
    auto result = Make(CarTemplate(), "test.json");
    ASSERT_NE(result.root, nullptr);
    EXPECT_EQ(result.errors, 0);
    Car* car = result.root->GetComponent<Car>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->speed, 7);
    EXPECT_EQ(car->mood, Mood::Happy);
    // "#FF8000" has the green byte 0x80 = 128, hence 128 / 255, and no alpha, which then counts as
    // 1.
    EXPECT_TRUE(Approximately(car->paint, Color(1, 128 / 255.0f, 0, 1)));
    // The template gives x and z only, and the missing y stays 0.
    EXPECT_TRUE(Approximately(car->offset, Vector3{1, 0, 2}));
    ASSERT_EQ(car->wheels.size(), 2u);
    EXPECT_FLOAT_EQ(car->wheels[0]->radius, 0.3f);
    EXPECT_EQ(car->wheels[1]->gameObject().Name(), "WheelR");
    EXPECT_FALSE(car->wheels[1]->gameObject().activeSelf());
    EXPECT_EQ(car->self.get(), &result.root->transform());
    EXPECT_EQ(car->names.at(1), "one");
    EXPECT_EQ(car->nick, "Zoom");
    EXPECT_EQ(car->awakeSawBody, "Body");  // references were set before OnCreate
    // Body is scaled by 2 and the wheel itself by nothing, so the wheel's scale in the world is 2.
    EXPECT_TRUE(Approximately(car->wheels[0]->transform().lossyScale(), Vector3{2, 2, 2}));
}

TEST_P(Templates_, TwoInstancesAreIndependent) {
    auto a = Make(CarTemplate(), "test.json");
    auto b = Make(CarTemplate(), "test.json");
    Car* ca = a.root->GetComponent<Car>();
    Car* cb = b.root->GetComponent<Car>();
    // Both trees use the same names in one scene, so a path must be looked up inside its own tree
    // and not in the scene.
    EXPECT_NE(ca->wheels[0].get(), cb->wheels[0].get());
    EXPECT_TRUE(cb->wheels[0]->transform().IsChildOf(&b.root->transform()));
}

TEST_P(Templates_, ErrorsNameFileAndPathAndTheRestLoads) {
    auto t = CarTemplate();
    t["components"][0]["wheels"][1] = "Body/Nope";
    t["components"][0]["speed"] = "fast";
    // Body has no components in CarTemplate, so this gives it a list with one unknown type.
    // json::array makes the outer braces a list; the inner pair becomes an object.
    t["children"][0]["components"] = nlohmann::json::array({{{"type", "NoSuchThing"}}});
    std::vector<std::string> errors;
    int id = Trace::AddListener([&](const TraceFields& r) {
        if (r["kind"] == "log" && r["level"] == "error") errors.push_back(r["text"]);
    });
    auto result = Make(t, "MiniGames/Broken.json");
    // The listener writes to a local list, so it is removed before the ASSERTs below, any of which
    // may leave the test early.
    Trace::RemoveListener(id);
    ASSERT_NE(result.root, nullptr);
    EXPECT_EQ(result.errors, 3);
    ASSERT_EQ(errors.size(), 3u);
    for (auto& e : errors) EXPECT_EQ(e.rfind("MiniGames/Broken.json: ", 0), 0u) << e;
    // The broken path stands on the root but is reported last: fields are read while the tree is
    // built, and paths are resolved after that, when the unknown type on Body has already been
    // met.
    EXPECT_NE(errors[0].find("speed"), std::string::npos);
    EXPECT_NE(errors[1].find("Car/Body"), std::string::npos);
    EXPECT_NE(errors[1].find("NoSuchThing"), std::string::npos);
    EXPECT_NE(errors[2].find("Body/Nope"), std::string::npos);
    Car* car = result.root->GetComponent<Car>();
    // The bad speed costs that one field; mood, in the same component, is still read.
    EXPECT_EQ(car->mood, Mood::Happy);
}

// With "$type" present, "type" is an ordinary field. Without it "type" names the component and
// cannot set the field of the same name, so B keeps the default Calm. In C "$type" is a number,
// which is an error and makes no component.
TEST_P(Templates_, DollarTypeNamesTheComponentSoItsTypeFieldCanBeSet) {
    auto t = nlohmann::json::parse(R"({"name": "Lamps", "children": [
        {"name": "A", "components": [{"$type": "Test.Lamp", "type": "Happy", "power": 2}]},
        {"name": "B", "components": [{"type": "Test.Lamp", "power": 3}]},
        {"name": "C", "components": [{"$type": 5}]}]})");
    auto result = Make(t, "lamps.json");
    ASSERT_NE(result.root, nullptr);
    EXPECT_EQ(result.errors, 1);  // C: no type text
    Lamp* a = result.root->transform().Find("A")->gameObject().GetComponent<Lamp>();
    Lamp* b = result.root->transform().Find("B")->gameObject().GetComponent<Lamp>();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->type, Mood::Happy);
    EXPECT_FLOAT_EQ(a->power, 2);
    EXPECT_EQ(b->type, Mood::Calm);  // "type" named the component
    EXPECT_FLOAT_EQ(b->power, 3);
}

TEST_P(Templates_, WriteValueRoundTripsARecord) {
    Car car;
    car.speed = 3;
    car.names = {{2, "two"}};
    nlohmann::json j = Write(car);
    // No tree is built here, so there are no objects for reference paths to name.
    j.erase("wheels");
    j.erase("body");
    j.erase("self");
    Car back;
    ReadContext ctx;
    if (GetParam() == Way::Tree) {
        EXPECT_TRUE(ReadRecord(DescOf<Car>(), &back, j, ctx));
    } else {
        std::string error;
        std::optional<Document> doc = Document::Parse(j.dump(), error);
        ASSERT_TRUE(doc);
        EXPECT_TRUE(ReadRecord(DescOf<Car>(), &back, doc->root(), ctx));
    }
    EXPECT_EQ(back.speed, 3);
    EXPECT_EQ(back.names.at(2), "two");
    // An empty nick has to come back as no value, not as an empty text.
    EXPECT_FALSE(back.nick.has_value());
}

// Returns the error lines logged while run executes, in the order they came. The trace carries
// other records too, hence the tests on both kind and level.
std::vector<std::string> ErrorLines(const std::function<void()>& run) {
    std::vector<std::string> errors;
    int id = Trace::AddListener([&](const TraceFields& r) {
        if (r["kind"] == "log" && r["level"] == "error") errors.push_back(r["text"]);
    });
    run();
    Trace::RemoveListener(id);
    return errors;
}

// A built tree wakes as a whole once it is filled in: components by execution order, then in tree
// order, none below an inactive object; whether it wakes at once, with its root, or with its parent.
TEST_P(Templates_, ABuiltTreeWakesInExecutionOrderThenTreeOrder) {
    const auto tree = nlohmann::json::parse(R"({"name": "Tree",
        "components": [{"type": "Test.Late", "label": "root-late"}, {"type": "Test.Noted", "label": "root"}],
        "children": [
            {"name": "A", "components": [{"type": "Test.Noted", "label": "a"}],
             "children": [{"name": "A1", "components": [{"type": "Test.Early", "label": "a1-early"}]}]},
            {"name": "Off", "active": false,
             "components": [{"type": "Test.Early", "label": "off-early"}, {"type": "Test.Noted", "label": "off"}],
             "children": [{"name": "Deep", "components": [{"type": "Test.Noted", "label": "deep"}]}]},
            {"name": "B", "components": [{"type": "Test.Noted", "label": "b"}]}]})");
    // The early component wakes first although it sits two levels down. The ones at order 0 follow
    // as the tree lists them: root, a, b. root-late comes last although the root lists it first.
    // Nothing under Off appears, not even off-early, as Off is inactive.
    const std::vector<std::string> order{"a1-early", "root", "a", "b", "root-late"};
    enum class Wakes { AtOnce, WithItsRoot, WithItsParent };
    for (Wakes wakes : {Wakes::AtOnce, Wakes::WithItsRoot, Wakes::WithItsParent}) {
        SCOPED_TRACE(static_cast<int>(wakes));
        created.clear();
        auto t = tree;
        // Changes the copy; the tree itself has to stay the same for the next round.
        if (wakes == Wakes::WithItsRoot) t["active"] = false;
        GameObject* holder = scene.CreateGameObject("Holder");
        if (wakes == Wakes::WithItsParent) holder->SetActive(false);
        auto result = Make(t, "tree.json", &holder->transform());
        ASSERT_NE(result.root, nullptr);
        EXPECT_EQ(result.errors, 0);
        // In the two delayed cases building must wake nothing. Switching on the one object that
        // held the tree back, its root or its parent, then has to wake the rest in the same order
        // as at once.
        if (wakes != Wakes::AtOnce) {
            EXPECT_TRUE(created.empty());
            EXPECT_FALSE(result.root->activeInHierarchy());
            (wakes == Wakes::WithItsRoot ? result.root : holder)->SetActive(true);
        }
        EXPECT_EQ(created, order);
        Transform& root = result.root->transform();
        EXPECT_TRUE(root.Find("A/A1")->gameObject().activeInHierarchy());
        // Waking the root leaves Off inactive by its own flag, and with it Deep, whose own flag
        // was never turned off.
        EXPECT_FALSE(root.Find("Off")->gameObject().activeInHierarchy());
        EXPECT_FALSE(root.Find("Off/Deep")->gameObject().activeInHierarchy());
        // Takes the holder out at once, so that the next round does not meet a second "Holder" in
        // the scene.
        scene.DestroyImmediate(holder);
    }
}

// References point backwards, forwards and at their own object; the first of equal siblings is the one
// a path names, "." is the root whatever a child is called, and errors come in the order the
// references were read.
TEST_P(Templates_, ReferencesReachTheObjectsTheirPathsName) {
    auto t = nlohmann::json::parse(R"({"name": "Garage",
        "components": [{"type": "Test.Car", "wheels": ["Twin", "Twin/Kid", "Garage/Twin"], "body": ".",
                        "self": "Later"}],
        "children": [
            {"name": "Twin", "components": [{"type": "Wheel", "radius": 1}]},
            {"name": "Twin", "components": [{"type": "Wheel", "radius": 2}],
             "children": [{"name": "Kid", "components": [{"type": "Wheel", "radius": 3}]}]},
            {"name": "."},
            {"name": "Later", "components": [{"type": "Test.Car", "body": "Twin", "self": "Later",
                                              "wheels": ["Later", "Twin"]}]}]})");
    InstantiateResult result;
    const std::vector<std::string> errors = ErrorLines([&] { result = Make(t, "refs.json"); });
    ASSERT_NE(result.root, nullptr);
    Transform& root = result.root->transform();
    Car* garage = result.root->GetComponent<Car>();
    Car* later = root.Find("Later")->gameObject().GetComponent<Car>();
    ASSERT_TRUE(garage && later);
    ASSERT_EQ(garage->wheels.size(), 3u);
    EXPECT_FLOAT_EQ(garage->wheels[0]->radius, 1);  // the first Twin
    // The search settles on the first Twin and does not go back to try the second, which does have
    // a Kid. The failed reference stays in the list as an empty entry, so the later ones keep
    // their index.
    EXPECT_FALSE(garage->wheels[1]);                // the first Twin has no Kid
    EXPECT_FLOAT_EQ(garage->wheels[2]->radius, 1);
    EXPECT_EQ(garage->body.get(), result.root);
    // A forward reference: Later is listed after the component that names it, which works because
    // paths wait until the tree is complete.
    EXPECT_EQ(garage->self.get(), &later->transform());
    EXPECT_EQ(later->body.get(), &root.Find("Twin")->gameObject());
    // Paths start at the template's root, not at the object that holds the component. Later has no
    // child called "Later", yet finds itself this way.
    EXPECT_EQ(later->self.get(), &later->transform());
    ASSERT_EQ(later->wheels.size(), 2u);
    EXPECT_FALSE(later->wheels[0]);  // Later has no Wheel
    EXPECT_FLOAT_EQ(later->wheels[1]->radius, 1);
    // The two errors are of different sorts: a path that leads nowhere, and a path that finds an
    // object without the wanted component.
    EXPECT_EQ(result.errors, 2);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("broken path 'Twin/Kid'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("'Later' has no component"), std::string::npos) << errors[1];
}

// Without this line the TEST_P tests above would have no parameter to run with.
INSTANTIATE_TEST_SUITE_P(TreeAndText, Templates_, ::testing::Values(Way::Tree, Way::Text));

// Takes over the registrations and CarTemplate. Its tests are TEST_F and have no parameter, so
// they must not call Make, which asks for one.
class TemplateText : public Templates_ {};

// Messages that show a value show it as the tree prints it, whichever way the template was read.
TEST_F(TemplateText, ReportsBadValuesInTheWordsOfTheTree) {
    // Values are written in ways that a printer could give back differently: 2.50, -0.0, 1e300,
    // the largest unsigned number, and the key "b" ahead of "a". The raw text goes straight to
    // InstantiateText, so nothing puts it in order beforehand.
    const std::string text = R"({"name": "Car", "layer": 2.5, "components": [
        {"type": "Test.Car", "speed": [1, {"b": 2.50, "a": -0.0}], "mood": 1.5, "paint": "nope",
         "offset": [1, "x", 2], "names": {"x": "y", "2": 3}, "nick": 5, "wheels": [7, "Nope"],
         "body": {"z": 1e300, "y": 18446744073709551615}, "bogus": null},
        {"type": "Test.Car", "speed": 1e10, "paint": [1, 2], "offset": "\u00e9\n"},
        {"$type": "Test.Lamp", "type": "Sad"}, {"type": 3}, {"type": "Nope"}],
        "children": [7, {"name": "A", "scale": [1, 2]}, {"components": {}}]})";
    auto tree = ErrorLines([&] { Templates::Instantiate(scene, nlohmann::json::parse(text), "bad.json"); });
    auto fromText = ErrorLines([&] { Templates::InstantiateText(scene, text, "bad.json"); });
    // Two empty lists would also be equal, so a minimum makes sure that the errors were really
    // reported.
    EXPECT_GE(tree.size(), 15u);
    EXPECT_EQ(fromText, tree);
}

// Printing a value is recursive: one nested deeper than the stack allows is named, not printed.
TEST_F(TemplateText, AValueNestedTooDeeplyToPrintIsReportedWithoutPrintingIt) {
    // The brackets balance, so the text is valid JSON and gets past the parser; the trouble starts
    // when the value has to be shown in a message. The limit there is 256 levels, far below this
    // depth.
    const int depth = 200000;
    const std::string text = R"({"name": "Car", "components": [{"type": "Test.Car", "speed": )" +
                             std::string(depth, '[') + std::string(depth, ']') + "}]}";
    auto tree = ErrorLines([&] { Templates::Instantiate(scene, nlohmann::json::parse(text), "deep.json"); });
    auto fromText = ErrorLines([&] { Templates::InstantiateText(scene, text, "deep.json"); });
    ASSERT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree[0],
              "deep.json: Car (Test.Car).speed: expected a whole number in range, got a value nested more than 256 "
              "levels deep");
    EXPECT_EQ(fromText, tree);
}

TEST_F(TemplateText, ARepeatedKeyKeepsTheValueNlohmannKeeps) {
    // Written as raw text because a parsed tree has already dropped the first of two equal keys.
    const std::string text = R"({"name": "First", "components": [{"type": "Test.Car", "speed": 1, "speed": 2}],
        "name": "Second", "children": [{"name": "Gone"}], "children": [{"name": "Kept"}]})";
    auto tree = Templates::Instantiate(scene, nlohmann::json::parse(text), "twice.json");
    auto fromText = Templates::InstantiateText(scene, text, "twice.json");
    for (const InstantiateResult& r : {tree, fromText}) {
        ASSERT_NE(r.root, nullptr);
        EXPECT_EQ(r.root->Name(), "Second");
        EXPECT_EQ(r.root->GetComponent<Car>()->speed, 2);
        // The second "children" replaces the first as a whole; the two lists are not joined.
        ASSERT_EQ(r.root->transform().children().size(), 1u);
        EXPECT_EQ(r.root->transform().children()[0]->gameObject().Name(), "Kept");
    }
}

// The game builds from files: a file that is not valid JSON is reported in the line the JSON loader
// prints, and builds nothing.
TEST_F(TemplateText, AFileThatIsNotValidJsonIsReportedAsTheLoaderReportsIt) {
    namespace fs = std::filesystem;
    // The process id keeps test processes that run at the same time out of each other's directory.
    const fs::path dir = fs::temp_directory_path() / ("pw-templates-" + std::to_string(::getpid()));
    const fs::path before = Assets::Root();
    fs::create_directories(dir / "MiniGames");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(dir / "MiniGames/Good.json") << CarTemplate().dump();
    std::ofstream(dir / "MiniGames/Bad.json") << R"({"name": "Car", "components": [}")";
    Assets::SetRoot(dir);
    InstantiateResult good, bad;
    auto fromFile = ErrorLines([&] {
        // Templates are named without ".json", while the messages show the name with it.
        good = Templates::Instantiate(scene, "MiniGames/Good");
        bad = Templates::Instantiate(scene, "MiniGames/Bad");
    });
    // Loads the same bad file through the plain loader to get the line to compare with. This has
    // to happen while the root still points at the test directory.
    auto loader = ErrorLines([&] { EXPECT_FALSE(Assets::LoadJson("MiniGames/Bad")); });
    // The root is shared state. It is restored, and the directory removed, before the ASSERTs,
    // which could leave the test early.
    Assets::SetRoot(before);
    fs::remove_all(dir);
    ASSERT_NE(good.root, nullptr);
    EXPECT_EQ(good.errors, 0);
    EXPECT_EQ(good.root->GetComponent<Car>()->wheels.size(), 2u);
    EXPECT_EQ(bad.root, nullptr);
    ASSERT_EQ(loader.size(), 1u);
    EXPECT_EQ(loader[0].rfind("MiniGames/Bad.json: not valid JSON ([json.exception.parse_error.101]", 0), 0u);
    // Good adds no errors, so the lines from both builds must equal the loader's single line.
    EXPECT_EQ(fromFile, loader);
}

}  // namespace
