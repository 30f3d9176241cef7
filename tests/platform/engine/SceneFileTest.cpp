/*
 * Checks the way from JSON text to live objects: scenes and templates are added in memory or read
 * from a content folder, built, and swapped in. The fixture registers Holder, a component with
 * many kinds of field, and adds one template and one scene that fill them. A test calls LoadScene,
 * which already reports a broken text, then steps a frame so that the new scene takes the old
 * one's place, and only then looks objects up. Tests about folders make their own Engine on a
 * temporary directory, and the last test drives SceneBuilder directly.
 */
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "platform/engine/ContentError.h"
#include "platform/engine/Json.h"
#include "platform/engine/SceneBuilder.h"
#include "platform/services/StandInServices.h"

namespace hedgerow::test {
namespace {

// A plain struct, not a component, that can sit inside a component's list field because it has a
// Reflect of its own.
struct Look {
  Color fog;
  float intensity = 1.0f;
  static void Reflect(TypeBuilder<Look>& b) { b.Field("fog", &Look::fog).Field("intensity", &Look::intensity); }
};

// Carries fields of many kinds, from plain numbers to references, bindings and lists of structs,
// so that one component takes the loader through them all.
class Holder : public Component {
 public:
  int count = 0;
  float speed = 0.0f;
  bool armed = false;
  std::string label;
  Vec3 offset{0.0f};
  Ref<GameObject> target;
  Ref<Probe> probe;
  TemplateRef spawn;
  std::vector<Ref<GameObject>> points;
  std::vector<Binding> onClick;
  std::vector<Look> looks;

  void Click() {
    // Runs the bindings in list order, which is the order they have in the file.
    for (auto& b : onClick) b.Invoke();
  }
  static void Reflect(TypeBuilder<Holder>& b) {
    // The names given here are the JSON keys. A key that is not among them fails the load, as the
    // misspelt "cuont" case below shows.
    b.Field("count", &Holder::count)
        .Field("speed", &Holder::speed)
        .Field("armed", &Holder::armed)
        .Field("label", &Holder::label)
        .Field("offset", &Holder::offset)
        .Field("target", &Holder::target)
        .Field("probe", &Holder::probe)
        .Field("spawn", &Holder::spawn)
        .Field("points", &Holder::points)
        .Field("onClick", &Holder::onClick)
        .Field("looks", &Holder::looks);
  }
};

// The target "@Head" is a path inside the template, so each instance has to end up pointing at its
// own head.
const char* kTemplate = R"({
  "name": "Soldier", "tag": "Flesh", "layer": 13,
  "components": [{"type": "Holder", "count": 1, "target": "@Head"}],
  "children": [{"name": "Head", "tag": "Head", "components": [{"type": "Probe"}]}]
})";

// References are paths from the scene's top, with a component name after a colon:
// "@HUD/Pause:Probe" is the Probe on Pause. Button refers to Path, which is written after it, so
// fields can only be filled once the objects exist. In the overrides of Enemy, "Holder" means the
// component on the instance's root and "Head:Probe" the one on its child.
const char* kScene = R"({
  "objects": [
    {"name": "HUD", "children": [
      {"name": "Pause", "active": false, "components": [{"type": "Probe"}]},
      {"name": "Button", "components": [{"type": "Holder",
        "count": 3, "speed": 2.5, "armed": true, "label": "Ok", "offset": [1, 2, 3],
        "target": "@HUD/Pause", "probe": "@HUD/Pause:Probe", "spawn": "template:Soldier",
        "points": ["@Path/P1", "@Path/P2"],
        "onClick": [{"target": "@HUD/Pause", "component": "Probe", "operation": "Count", "argument": 7},
                    {"target": "@HUD/Pause", "component": "Probe", "operation": "Ping"}],
        "looks": [{"fog": "#ff000080", "intensity": 0.5}]}]}
    ]},
    {"name": "Path", "children": [{"name": "P1", "position": [0, 0, 5]}, {"name": "P2"}]},
    {"name": "Enemy", "template": "Soldier", "position": [4, 0, 0],
     "overrides": {"Holder": {"count": 9, "points": ["@Path/P2"]}, "Head:Probe": {"frames": 2}}}
  ]
})";

}  // namespace

class SceneFileTest : public EngineTest {
 protected:
  void SetUp() override {
    // The override replaces the base version, so the base set-up has to be called by hand.
    EngineTest::SetUp();
    // Both texts name Holder as a component type, so it must be registered before either is built.
    engine.Types().Register<Holder>("Holder");
    engine.GetContent().AddTemplate("Soldier", kTemplate);
    engine.GetContent().AddScene("Level", kScene);
  }
  // Loads a scene text and returns the error logged, or "" when it loaded.
  std::string LoadError(const std::string& text) {
    // Adding a scene under a name already in use replaces the earlier text, so one name serves for
    // every case.
    engine.GetContent().AddScene("Broken", text);
    // The count taken before the load tells a message logged by this load from an older last line.
    size_t before = engine.GetLog().Count();
    bool ok = engine.LoadScene("Broken");
    if (ok) return "";
    auto lines = engine.GetLog().Lines();
    return lines.size() > before ? lines.back().text : "no message";
  }
};

TEST_F(SceneFileTest, LoadsEveryKindOfField) {
  ASSERT_TRUE(engine.LoadScene("Level"));
  // The loaded scene comes in at the end of a frame. A step of zero length brings that about
  // without moving time on.
  engine.Step(0.0);
  ASSERT_EQ(engine.ActiveSceneName(), "Level");
  Holder* h = engine.FindByPath("HUD/Button")->GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->count, 3);
  EXPECT_FLOAT_EQ(h->speed, 2.5f);
  EXPECT_TRUE(h->armed);
  EXPECT_EQ(h->label, "Ok");
  EXPECT_EQ(h->offset, Vec3(1, 2, 3));
  EXPECT_EQ(h->target.Get(), engine.FindByPath("HUD/Pause"));
  EXPECT_EQ(h->probe.Get(), engine.FindByPath("HUD/Pause")->GetComponent<Probe>());
  EXPECT_EQ(h->spawn.name, "Soldier");
  ASSERT_EQ(h->points.size(), 2u);
  EXPECT_EQ(h->points[0]->Position(), Vec3(0, 0, 5));
  ASSERT_EQ(h->looks.size(), 1u);
  EXPECT_FLOAT_EQ(h->looks[0].fog.r, 1.0f);
  // The last two hex digits of "#ff000080" are the alpha: 0x80 is 128, so the value is 128/255,
  // about 0.502.
  EXPECT_NEAR(h->looks[0].fog.a, 128 / 255.0f, 1e-6f);

  // Drops the calls recorded while the scene loaded, so that the next Take holds only what the
  // click caused.
  Take();
  h->Click();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Pause.Count7", "Pause.Ping"})) << "bindings reach inactive targets";

  GameObject* enemy = engine.FindByPath("Enemy");
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->Tag(), "Flesh");
  EXPECT_EQ(enemy->Layer(), 13);
  EXPECT_EQ(enemy->Position(), Vec3(4, 0, 0));
  Holder* eh = enemy->GetComponent<Holder>();
  EXPECT_EQ(eh->count, 9) << "the override wins over the template's value";
  EXPECT_EQ(eh->target.Get(), enemy->FindChild("Head")) << "template paths start at its root";
  EXPECT_EQ(eh->points[0].Get(), engine.FindByPath("Path/P2")) << "overrides may refer to the scene";
  EXPECT_EQ(enemy->FindChild("Head")->GetComponent<Probe>()->frames, 2);
  // Only the head of Enemy is found: the template itself adds no object to the scene.
  EXPECT_EQ(engine.FindAllWithTag("Head").size(), 1u);
}

TEST_F(SceneFileTest, FieldsNameObjectsWrittenAfterThemAsTheyWouldEarlier) {
  // "@B" is the first B; "@B/C" the first B that has a C, written after the first B.
  engine.GetContent().AddScene("Ahead", R"({"objects": [
    {"name": "A", "components": [{"type": "Holder", "target": "@B/C", "points": ["@B", "@A"]}]},
    {"name": "B"},
    {"name": "B", "tag": "Second", "children": [{"name": "C"}]}]})");
  ASSERT_TRUE(engine.LoadScene("Ahead"));
  engine.Step(0.0);
  Holder* h = engine.FindByPath("A")->GetComponent<Holder>();
  // Both objects are called B, so the tag is what tells the second one from the first.
  GameObject* second = engine.FindWithTag("Second");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(h->target.Get(), second->FindChild("C"));
  ASSERT_EQ(h->points.size(), 2u);
  // Being called B but not being the second one, the object must be the first B.
  EXPECT_NE(h->points[0].Get(), second);
  EXPECT_EQ(h->points[0]->Name(), "B");
  EXPECT_EQ(h->points[1].Get(), engine.FindByPath("A"));
}

TEST_F(SceneFileTest, SpawnedTemplatesAreIndependentCopies) {
  engine.CreateObject("Anchor");
  GameObject* a = engine.Instantiate("Soldier", {1, 0, 0});
  // A turn of 90 degrees about y carries the z axis onto x, so b should face along x. That shows
  // the rotation reaches the new root.
  GameObject* b = engine.Instantiate("Soldier", {2, 0, 0}, QuatFromEuler({0, 90, 0}));
  ASSERT_TRUE(a && b);
  // Each copy must find its own head; a reference shared through the template would make both
  // point at the same one.
  EXPECT_EQ(a->GetComponent<Holder>()->target.Get(), a->FindChild("Head"));
  EXPECT_EQ(b->GetComponent<Holder>()->target.Get(), b->FindChild("Head"));
  EXPECT_NEAR(b->Forward().x, 1.0f, 1e-5f);
  EXPECT_EQ(engine.FindAllWithTag("Flesh").size(), 2u);
  EXPECT_EQ(engine.Instantiate("Missing"), nullptr);
  EXPECT_TRUE(engine.GetLog().Contains("unknown template \"Missing\""));
}

TEST_F(SceneFileTest, LoadingReplacesTheOldSceneAtTheEndOfTheFrame) {
  ASSERT_TRUE(engine.LoadScene("Level"));
  engine.Step(0.0);
  // Old and new scene both have a HUD, so a lookup by path could not tell them apart. The Ref
  // follows the old object and turns false when that is destroyed.
  Ref<GameObject> hud(engine.FindByPath("HUD"));
  Take();
  ASSERT_TRUE(engine.LoadScene("Level"));
  EXPECT_TRUE(hud) << "the old scene lives until the end of the frame";
  engine.Step(0.0);
  EXPECT_FALSE(hud);
  // The calls are searched rather than compared as a whole, so the calls of other probes and their
  // order do not matter here.
  auto calls = Take();
  // The old probes were deactivated and destroyed; the new scene's were created.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Head.Deactivated"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Head.Destroyed"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "Head.Created"), calls.end());
  EXPECT_NE(engine.FindByPath("HUD"), nullptr);
}

TEST_F(SceneFileTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  auto op = engine.LoadSceneAsync("Level");
  ASSERT_TRUE(op);
  // This must be cleared before the first step, or the scene could come in before the test looks.
  op->allowSceneActivation = false;
  // Ten frames are far more than the single one needed after permission is given, so it is the
  // flag that holds the load back.
  engine.StepFrames(10, 0.1);
  EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_EQ(engine.FindByPath("HUD"), nullptr);
  op->allowSceneActivation = true;
  engine.Step(0.1);
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_EQ(engine.ActiveSceneName(), "Level");
  EXPECT_NE(engine.FindByPath("HUD"), nullptr);
}

TEST_F(SceneFileTest, MissingSceneChangesNothing) {
  engine.CreateObject("Keep");
  EXPECT_FALSE(engine.LoadScene("Scene_Gameplay"));
  // A name shaped like a path fails in the same way as an unknown one.
  EXPECT_FALSE(engine.LoadScene("../etc/passwd"));
  // A replacement wrongly queued by the failed loads would take place in this step and remove
  // Keep.
  engine.Step(0.0);
  EXPECT_NE(engine.Find("Keep"), nullptr);
  EXPECT_TRUE(engine.GetLog().Contains("Scene \"Scene_Gameplay\" is missing"));
}

TEST_F(SceneFileTest, BrokenFilesFailWithTheFileAndThePlace) {
  // One scene text with a fault, and a piece of the message it must produce.
  struct Case {
    const char* text;
    const char* expected;
  };
  // Faults in the JSON itself are placed by line, the others by a path of keys and list positions.
  // 1e300 is a valid double but lies beyond the largest float, about 3.4e38. 4294967296 is 2 to
  // the 32nd, which would become 0 if cut to 32 bits. The colours "#-1-1-1" and "# 1 2 3" are as
  // long as "#rrggbb", so checking the length is not enough: signs and spaces must be refused as
  // digits.
  const Case cases[] = {
      {"{\n  \"objects\": [\n    {\"name\": \"A\",}\n  ]\n}", "Broken.json:3:"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "at /objects/0/components/0/type: unknown component type \"Nope\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "cuont": 1}]}]})",
       "at /objects/0/components/0/cuont: Holder has no field \"cuont\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": "x"}]}]})",
       "at /objects/0/components/0/count: expected an integer"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "@A/Nowhere"}]}]})",
       "no object \"@A/Nowhere\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "probe": "@A:Probe"}]}]})",
       "\"@A\" has no Probe"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "spawn": "template:Ghost"}]}]})",
       "at /objects/0/components/0/spawn: unknown template \"Ghost\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Holder",
          "onClick": [{"target": "@A", "component": "Probe", "operation": "Fly"}]}]}]})",
       "at /objects/0/components/1/onClick/0/operation: Probe has no operation \"Fly\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Holder",
          "onClick": [{"target": "@A", "component": "Probe", "operation": "Count", "argument": "x"}]}]}]})",
       "onClick/0/argument: operation \"Count\" takes an integer"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "at /objects/0/colour: unknown object key"},
      {R"({"objects": [{"name": "A", "position": [0, 1e300, 0]}]})", "at /objects/0/position/1: the number"},
      {R"({"objects": [{"name": "A", "layer": 4294967296}]})", "at /objects/0/layer: the integer 4294967296 is"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "looks": [{"fog": "#-1-1-1"}]}]}]})",
       "looks/0/fog: expected a colour"},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "looks": [{"fog": "# 1 2 3"}]}]}]})",
       "looks/0/fog: expected a colour"},
      {R"({"objects": [{"name": "E", "template": "Soldier", "overrides": {"Arm:Holder": {}}}]})",
       "the template instance has no child \"Arm\""},
      // Every object is built before any field is known to be wrong, and fields fail in the order written.
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "count": "x"}]},
                       {"name": "B", "components": [{"type": "Nope"}]}]})",
       "at /objects/1/components/0/type: unknown component type \"Nope\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Holder", "target": "@B/Nowhere"}]},
                       {"name": "B", "components": [{"type": "Holder", "count": "x"}]}]})",
       "at /objects/0/components/0/target: no object \"@B/Nowhere\""},
  };
  for (const Case& c : cases) {
    // Made anew in each round, so there is an object that a broken load could wrongly remove.
    engine.CreateObject("Keep");
    std::string error = LoadError(c.text);
    EXPECT_NE(error.find(c.expected), std::string::npos) << "for " << c.text << "\n got: " << error;
    // The file is checked apart from the expected piece, as most of those pieces hold only the
    // place or the reason.
    EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
  }
  engine.Step(0.0);
  EXPECT_NE(engine.Find("Keep"), nullptr) << "a broken scene changes nothing";
}

TEST_F(SceneFileTest, DumpReadsBackAsTheSameObject) {
  ASSERT_TRUE(engine.LoadScene("Level"));
  engine.Step(0.0);
  Json dumped = engine.Dump(*engine.FindByPath("HUD"));
  // Children keep the order of the file, so position 1 is Button, after Pause.
  EXPECT_EQ(dumped["children"][1]["components"][0]["label"], "Ok");
  EXPECT_EQ(dumped["children"][1]["components"][0]["target"], "@HUD/Pause");
  EXPECT_EQ(dumped["children"][1]["components"][0]["onClick"][0]["argument"], 7);
  // Only HUD was dumped, yet its fields point at Path/P1 and Path/P2. These are added by hand, as
  // a path that names no object would fail the load.
  Json scene = {{"objects", Json::array({dumped, Json::parse(R"({"name": "Path", "children": [{"name": "P1"},
      {"name": "P2"}]})")})}};
  // Turning the document back into text sends it through the parser, as a file would be.
  engine.GetContent().AddScene("Again", scene.dump());
  ASSERT_TRUE(engine.LoadScene("Again"));
  engine.Step(0.0);
  // Compares the second dump with the first, which covers the fields not checked one by one above.
  EXPECT_EQ(engine.Dump(*engine.FindByPath("HUD")), dumped);
}

TEST_F(SceneFileTest, ScenesLoadFromTheContentFolderByNameOrIndex) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(::testing::TempDir()) / "hedgerow-content-test";
  // Clears what an earlier run that broke off may have left behind.
  fs::remove_all(root);
  fs::create_directories(root / "scenes");
  // The list gives scenes their index: First is 0 and Second is 1. Each stream is a temporary that
  // closes at the end of its statement, so the text is on disk before the engine reads it.
  std::ofstream(root / "scenes.json") << R"({"scenes": ["First", "Second"]})";
  std::ofstream(root / "scenes" / "First.json") << R"({"objects": [{"name": "One"}]})";
  std::ofstream(root / "scenes" / "Second.json") << R"({"objects": [{"name": "Two"}]})";
  EngineOptions o;
  o.contentDir = root.string();
  Engine e(o);
  ASSERT_TRUE(e.LoadScene(1));
  e.Step(0.0);
  EXPECT_EQ(e.ActiveSceneName(), "Second");
  EXPECT_EQ(e.ActiveSceneIndex(), 1);
  ASSERT_TRUE(e.LoadScene("First"));
  e.Step(0.0);
  EXPECT_NE(e.Find("One"), nullptr);
  // With two scenes listed the last index is 1, so 2 is just past the end.
  EXPECT_FALSE(e.LoadScene(2));
  fs::remove_all(root);
}

// The content folder is the caller's choice; with none, only what was added in memory exists and
// nothing is read from wherever the program happens to run.
TEST_F(SceneFileTest, WithoutAContentFolderOnlyMemoryContentExists) {
  Engine e{EngineOptions{}};
  EXPECT_FALSE(e.GetContent().HasFolder());
  EXPECT_FALSE(e.GetContent().HasScene("scenes"));
  // Soldier was added to the fixture's engine. Content belongs to one engine, so this one does not
  // know it.
  EXPECT_FALSE(e.GetContent().HasTemplate("Soldier"));
  EXPECT_FALSE(e.LoadScene("Menu"));
  // A plain try block is used because the text of the error is checked as well as its type;
  // reading on without an error counts as a failure.
  try {
    e.GetContent().ReadTemplate("Soldier");
    ADD_FAILURE() << "read a template from no folder";
  } catch (const ContentError& error) {
    EXPECT_NE(std::string(error.what()).find("template \"Soldier\": the engine was given no content folder"),
              std::string::npos)
        << error.what();
  }
  EXPECT_EQ(e.StandIns().RemoteConfig().ServerFile(), "");
  e.GetContent().AddScene("Menu", R"({"objects": [{"name": "One"}]})");
  ASSERT_TRUE(e.LoadScene("Menu"));
  e.Step(0.0);
  EXPECT_NE(e.Find("One"), nullptr);
}

// A scene added in memory is parsed once and kept, so loading it again builds the same document;
// adding it again replaces what was kept. A scene file is read anew at every load.
TEST_F(SceneFileTest, ScenesInMemoryAreKeptParsedAndFilesAreReadAgain) {
  namespace fs = std::filesystem;
  fs::path root = fs::path(::testing::TempDir()) / "hedgerow-content-reread";
  fs::remove_all(root);
  fs::create_directories(root / "scenes");
  std::ofstream(root / "scenes.json") << R"({"scenes": ["OnDisk"]})";
  std::ofstream(root / "scenes" / "OnDisk.json") << R"({"objects": [{"name": "First"}]})";
  EngineOptions o;
  o.contentDir = root.string();
  Engine e(o);
  Content& content = e.GetContent();
  content.AddScene("Kept", R"({"objects": [{"name": "One"}]})");
  EXPECT_EQ(content.SceneDocument("Kept"), content.SceneDocument("Kept"));
  // Loads the scene, steps once so that it replaces the old one, and reports whether the named
  // object is there.
  auto loads = [&](const std::string& scene, const std::string& object) {
    if (!e.LoadScene(scene)) return false;
    e.Step(0.0);
    return e.Find(object) != nullptr;
  };
  EXPECT_TRUE(loads("Kept", "One"));
  EXPECT_TRUE(loads("Kept", "One"));
  content.AddScene("Kept", R"({"objects": [{"name": "Two"}]})");
  EXPECT_TRUE(loads("Kept", "Two"));
  // Adding a text that breaks off raises no error here; the failure shows at the load. The
  // document kept from the text before, with Two in it, must not be used in its place.
  content.AddScene("Kept", R"({"objects": [)");
  EXPECT_FALSE(e.LoadScene("Kept")) << "the text added last is what is built, even one that does not parse";
  content.AddScene("Kept", R"({"objects": [{"name": "Three"}]})");
  EXPECT_TRUE(loads("Kept", "Three"));

  EXPECT_TRUE(loads("OnDisk", "First"));
  // Only the file changes: the same engine, with nothing added again, has to see the new text at
  // its next load.
  std::ofstream(root / "scenes" / "OnDisk.json", std::ios::trunc) << R"({"objects": [{"name": "Second"}]})";
  EXPECT_TRUE(loads("OnDisk", "Second"));
}

// A content folder is one place: a scene or template linked to a file outside it is not read,
// and the remote-configuration server file is the folder's own.
TEST_F(SceneFileTest, TheContentFolderIsTheOnlyPlaceContentComesFrom) {
  namespace fs = std::filesystem;
  fs::path base = fs::path(::testing::TempDir()) / "hedgerow-content-links";
  fs::remove_all(base);
  // The content folder lies one level below base, so that a file can sit beside it and still be
  // cleaned up with it.
  fs::path root = base / "content";
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "templates");
  fs::create_directories(root / "server");
  std::ofstream(base / "secret.json") << R"({"objects": [{"name": "Secret"}]})";
  // Outside is listed like Inside, so it is the link that gets it refused and not a missing entry.
  std::ofstream(root / "scenes.json") << R"({"scenes": ["Inside", "Outside"]})";
  std::ofstream(root / "scenes" / "Inside.json") << R"({"objects": [{"name": "One"}]})";
  std::ofstream(root / "server" / "remote_config.json") << R"({"Mid1": 7})";
  fs::create_symlink(base / "secret.json", root / "scenes" / "Outside.json");
  fs::create_symlink(base / "secret.json", root / "templates" / "Outside.json");
  // This link leads to a file in the same folder, which shows that links as such are allowed.
  fs::create_symlink(root / "scenes" / "Inside.json", root / "scenes" / "Alias.json");
  EngineOptions o;
  o.contentDir = root.string();
  Engine e(o);
  EXPECT_FALSE(e.GetContent().HasScene("Outside"));
  EXPECT_FALSE(e.GetContent().HasTemplate("Outside"));
  // The same linked file is tried through each way in: asking, reading, loading and spawning.
  EXPECT_THROW(e.GetContent().ReadScene("Outside"), ContentError);
  EXPECT_FALSE(e.LoadScene("Outside"));
  EXPECT_EQ(e.Instantiate("Outside"), nullptr);
  EXPECT_TRUE(e.GetContent().HasScene("Alias")) << "a link that stays inside the folder is fine";
  ASSERT_TRUE(e.LoadScene("Inside"));
  e.Step(0.0);
  EXPECT_EQ(e.Find("Secret"), nullptr);
  EXPECT_EQ(e.StandIns().RemoteConfig().ServerFile(), (root / "server" / "remote_config.json").string());
  fs::remove_all(base);
}

// Hostile files are refused with a message naming the file, never a crash or a run that eats the
// machine: numbers beyond a double, nesting past the stack, templates that multiply, huge files.
TEST_F(SceneFileTest, FilesBeyondTheLimitsFailWithTheFileAndTheReason) {
  // Wraps the innermost text in the given number of objects, each the only child of the one around
  // it. A level adds two to the JSON nesting, one for the object and one for its list.
  auto nested = [](int depth, const std::string& innermost) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += innermost;
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
  };
  // Each template holds eight of the one below: 8^6 objects if nothing stopped it.
  engine.GetContent().AddTemplate("Swarm0", R"({"name": "Leaf"})");
  for (int level = 1; level <= 6; ++level) {
    std::string kids;
    for (int i = 0; i < 8; ++i)
      kids += std::string(i ? ", " : "") + R"({"template": "Swarm)" + std::to_string(level - 1) + "\"}";
    engine.GetContent().AddTemplate("Swarm" + std::to_string(level), R"({"name": "S", "children": [)" + kids + "]}");
  }
  // Three templates, each 30 objects deep around the next: deep only across templates.
  engine.GetContent().AddTemplate("Deep0", nested(30, R"({"name": "Bottom"})"));
  // Deep1 comes to 30 + 30 + 1 = 61 levels of objects, which is within 64, while Deep2 comes to
  // 91.
  engine.GetContent().AddTemplate("Deep1", nested(30, R"({"template": "Deep0"})"));
  engine.GetContent().AddTemplate("Deep2", nested(30, R"({"template": "Deep1"})"));
  struct Case {
    std::string text;
    // For a fault inside nested templates this is the template being built when the limit was
    // passed, not the scene.
    const char* file;  // where the message says the fault is
    const char* expected;
  };
  // The 1e400 case starts its number at column 41. A hundred nested objects make over 200 JSON
  // levels, above the 128 allowed. Deep2 and Deep1 use up 60 object levels, so the limit of 64 is
  // passed inside Deep0. The last text is a valid empty scene followed by spaces, 15 bytes over
  // the limit, so its size is the only reason to refuse it.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", "Broken.json",
       "Broken.json:1:41: not valid JSON (number overflow"},
      {"{\"objects\": [\n" + nested(14000, R"({"name": "Bottom"})") + "]}", "Broken.json", "Broken.json:2:"},
      {"{\"objects\": [" + nested(100, R"({"name": "Bottom"})") + "]}", "Broken.json", "nested deeper than 128 levels"},
      {R"({"objects": [{"template": "Deep2"}]})", "Deep0.json", "objects nest deeper than 64 levels"},
      {R"({"objects": [{"template": "Swarm6"}]})", "Swarm", "more than 50000 objects in one build"},
      {R"({"objects": []})" + std::string(Content::kMaxFileBytes, ' '), "Broken.json",
       "more than the 16777216 a content file may have"},
  };
  for (const Case& c : cases) {
    engine.CreateObject("Keep");
    std::string error = LoadError(c.text);
    // The text is cut to 80 characters because the longest case has more than 16 million.
    EXPECT_NE(error.find(c.expected), std::string::npos) << "for " << c.text.substr(0, 80) << "\n got: " << error;
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
  }
  engine.Step(0.0);
  EXPECT_NE(engine.Find("Keep"), nullptr) << "a refused scene changes nothing";
  // Within the limits the same shapes load: 40 objects deep, and two templates of 30 around each other.
  EXPECT_EQ(LoadError("{\"objects\": [" + nested(40, R"({"name": "Bottom"})") + "]}"), "");
  EXPECT_EQ(LoadError(R"({"objects": [{"template": "Deep1"}]})"), "");
}

// What many fields of one build check against (a clip list) is worked out once for the build: by
// key and type, and not kept when working it out failed, so the next field tries again.
TEST_F(SceneFileTest, ABuildWorksOutASharedValueOncePerKeyAndType) {
  SceneBuilder builder(engine);
  LoadContext& build = builder;
  int made = 0;
  // Returns 1, 2, 3 and so on, so a value tells which call made it and made tells how many calls
  // there were.
  auto make = [&] { return ++made; };
  // Kept as a reference so that the next line can compare addresses: the second request must
  // return the stored value itself, not an equal one.
  const int& first = build.Once<int>("list.json", make);
  EXPECT_EQ(&build.Once<int>("list.json", make), &first);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(build.Once<int>("other.json", make), 2);
  // The key is the same as for the first int, but the type differs, so this value is stored apart
  // and the int stays as it was.
  EXPECT_EQ(build.Once<std::string>("list.json", [] { return std::string("text"); }), "text");
  EXPECT_EQ(made, 2);

  auto broken = []() -> int { throw ContentError("broken.json: cannot be read"); };
  EXPECT_THROW(build.Once<int>("broken.json", broken), ContentError);
  // The failed try stored nothing under this key, so make runs now, for the third time.
  EXPECT_EQ(build.Once<int>("broken.json", make), 3);
  EXPECT_EQ(SceneBuilder(engine).Once<int>("list.json", make), 4);  // a new build works it out again

  // A later build is handed what earlier ones made, by key and type, to take again once it has
  // made sure it still holds.
  SceneBuilder later(engine);
  EXPECT_EQ(later.Earlier<int>("list.json"), nullptr) << "nothing was handed over";
  // Copies the table of stored values. The values themselves are shared with it, as the address
  // check for "broken.json" below shows.
  LoadContext::OnceValues earlier = *build.OnceMade();
  later.RememberEarlier(&earlier);
  ASSERT_NE(later.Earlier<int>("list.json"), nullptr);
  EXPECT_EQ(*later.Earlier<int>("list.json"), 1);
  EXPECT_EQ(*later.Earlier<std::string>("list.json"), "text");
  // The key already holds 3 in the first build, so make is not called here. The 5 expected at the
  // end depends on that.
  EXPECT_EQ(later.Earlier<int>("broken.json").get(), &build.Once<int>("broken.json", make));
  EXPECT_EQ(later.Earlier<int>("missing.json"), nullptr);
  // Having been handed a 1 for this key, the build still calls make, for the fifth time. Once does
  // not look at earlier values; a caller has to ask through Earlier.
  EXPECT_EQ(later.Once<int>("list.json", make), 5) << "what was handed over is not taken unasked";
}

}  // namespace hedgerow::test
