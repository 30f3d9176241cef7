// The authoring forms of scene files: template instances with relative references, repeats and records.
#include "EngineFixture.h"
#include "platform/engine/SceneBuilder.h"

namespace hedgerow::test {
namespace {

// Covers the kinds of field these tests fill from JSON: plain values, references to an object and
// to a component, lists, and bindings. The tests read the fields straight from the built
// component, with no accessor between.
class Part : public Component {
 public:
  int count = 0;
  std::string label;
  Ref<GameObject> self;
  Ref<Probe> eye;
  std::vector<int> totals;
  std::vector<Ref<GameObject>> points;
  std::vector<Binding> onClick;

  void Noop() {}
  static void Reflect(TypeBuilder<Part>& b) {
    b.Op("Noop", &Part::Noop)
        .Field("count", &Part::count)
        .Field("label", &Part::label)
        .Field("self", &Part::self)
        .Field("eye", &Part::eye)
        .Field("totals", &Part::totals)
        .Field("points", &Part::points)
        .Field("onClick", &Part::onClick);
  }
};

// A guard whose parts name each other relative to the instance, whatever it is called.
const char* kGuard = R"({
  "name": "Guard", "components": [{"type": "Part", "count": 1, "self": "@.", "eye": "@./Head:Probe",
    "onClick": [{"target": "@.", "component": "Part", "operation": "Noop"}]}],
  "children": [{"name": "Head", "components": [{"type": "Probe"}, {"type": "Part", "self": "@."}]}]
})";

// A panel that names the scene it is placed in, with a place in its child list for the instance's own objects.
const char* kPanel = R"({
  "name": "Panel", "components": [{"type": "Part", "self": "@/Root",
    "onClick": [{"target": "@/Root", "component": "Probe", "operation": "Count", "argument": 1}]}],
  "children": [{"name": "Top"}, {"slot": "middle"},
               {"name": "Bottom", "components": [{"type": "Part", "eye": "@/Root/Eye:Probe", "self": "@."}]}]
})";

}  // namespace

class AuthoringTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine.Types().Register<Part>("Part");
    engine.GetContent().AddTemplate("Guard", kGuard);
    engine.GetContent().AddTemplate("Panel", kPanel);
    // Twice repeats a slot name on purpose. Adding it succeeds for every test here; the error is
    // expected when a scene places the template, as one of the bad cases does.
    engine.GetContent().AddTemplate("Twice", R"({"name": "Twice", "children": [{"slot": "x"}, {"slot": "x"}]})");
  }
  // Loads the text as scene "S" and steps once with no time passing. The log line is read only if
  // loading fails, since gtest evaluates the streamed part just then. A missing Root comes back as
  // null, so callers assert on the result before using it. The step also leaves probe hooks in the
  // call list, which is why tests call Take before they look at invocations.
  GameObject* Load(const std::string& text) {
    engine.GetContent().AddScene("S", text);
    EXPECT_TRUE(engine.LoadScene("S")) << engine.GetLog().Lines().back().text;
    engine.Step(0.0);
    return engine.FindByPath("Root");
  }
  // Returns the newest log line after a failed load, or an empty string if the scene loaded; the
  // empty string contains none of the expected messages, so an accepted scene fails its case. Each
  // call puts new text under the same name, which is why messages can begin with Broken.json.
  std::string LoadError(const std::string& text) {
    engine.GetContent().AddScene("Broken", text);
    if (engine.LoadScene("Broken")) return "";
    return engine.GetLog().Lines().back().text;
  }
};

TEST_F(AuthoringTest, InstancesOverrideByFieldAndChildPathAndReferToThemselves) {
  // Override keys are component names, with a child path in front where the component sits lower:
  // "Part" is on the instance itself, "Head:Part" on its child Head. Beta has no overrides and
  // sits one level deeper, so it shows that the template's references do not depend on depth.
  GameObject* root = Load(R"({"objects": [{"name": "Root", "children": [
    {"name": "Alpha", "template": "Guard", "position": [1, 0, 0],
     "overrides": {"Part": {"count": 5}, "Head:Part": {"label": "alpha", "points": ["@."]}}},
    {"name": "Wrap", "children": [{"name": "Beta", "template": "Guard"}]}
  ]}]})");
  ASSERT_NE(root, nullptr);
  for (const char* path : {"Root/Alpha", "Root/Wrap/Beta"}) {
    GameObject* g = engine.FindByPath(path);
    ASSERT_NE(g, nullptr) << path;
    Part* p = g->GetComponent<Part>();
    EXPECT_EQ(p->self.Get(), g) << path << ": \"@.\" is the instance, wherever it is placed";
    EXPECT_EQ(p->eye.Get(), g->FindChild("Head")->GetComponent<Probe>()) << path;
    EXPECT_EQ(p->onClick.at(0).target.Get(), g) << path;
    // Head's own "@." also means the whole Guard, not Head: relative references count from the
    // root of the instance, even when written in one of its children.
    EXPECT_EQ(g->FindChild("Head")->GetComponent<Part>()->self.Get(), g) << path;
  }
  GameObject* alpha = engine.FindByPath("Root/Alpha");
  EXPECT_EQ(alpha->GetComponent<Part>()->count, 5);
  EXPECT_EQ(engine.FindByPath("Root/Wrap/Beta")->GetComponent<Part>()->count, 1) << "the template's value stays";
  Part* head = alpha->FindChild("Head")->GetComponent<Part>();
  EXPECT_EQ(head->label, "alpha");
  EXPECT_EQ(head->points.at(0).Get(), alpha) << "an override's \"@.\" is the instance it overrides";
  EXPECT_EQ(alpha->Position(), Vec3(1, 0, 0));
}

TEST_F(AuthoringTest, RepeatsBuildObjectsFromListsRecordsAndCounts) {
  engine.GetContent().AddRecords("Shared", R"({"records": [{"enemies": 2}, {"enemies": 3}]})");
  // Two levels drive most of the scene. A lone "${level.enemies}" keeps the type of the record's
  // value, so totals becomes the integers 4 and 6, while a form inside a longer string is written
  // as text, as in "Level${level.number}". For the levels, number counts from 1 and index from 0.
  // The last repeat sets "from" to 0, so its numbers are 0 and 1 and it builds Guard0 and Guard1.
  GameObject* root = Load(R"({
    "records": {"levels": [{"enemies": 4, "points": [[0, 0, 1], [0, 0, 2]]}, {"enemies": 6, "points": [[5, 0, 5]]}],
                "shared": "Shared"},
    "objects": [{"name": "Root", "components": [{"type": "Part",
        "totals": {"for": "level", "in": "levels", "value": "${level.enemies}"},
        "points": [{"for": "level", "in": "levels", "value": "@Root/Level${level.number}"}, "@Root"],
        "onClick": {"for": "level", "in": "shared", "value":
          {"target": "@Root", "component": "Probe", "operation": "Count", "argument": "${level.enemies}"}}},
        {"type": "Probe"}],
      "children": [{"for": "level", "in": "levels", "object": {"name": "Level${level.number}", "children": [
        {"for": "point", "in": "${level.points}", "objects": [
          {"name": "Point${point.number}", "position": "${point}",
           "components": [{"type": "Part", "self": "@.", "label": "L${level.index}P${point.index}"}]},
          {"name": "Mark${point.number}"}]}]}},
        {"for": "n", "in": 2, "from": 0, "object": {"template": "Guard", "name": "Guard${n.number}",
           "overrides": {"Part": {"count": "${n}"}}}}]}]})");
  ASSERT_NE(root, nullptr);
  Part* p = root->GetComponent<Part>();
  EXPECT_EQ(p->totals, (std::vector<int>{4, 6}));
  ASSERT_EQ(p->points.size(), 3u) << "a repeat inside a list is spliced in";
  EXPECT_EQ(p->points[1].Get(), engine.FindByPath("Root/Level2"));
  EXPECT_EQ(p->points[2].Get(), root);
  // Drops the hooks recorded while loading, so that the next Take holds only what the bindings do:
  // one Count per shared record, with 2 and then 3.
  Take();
  for (auto& b : p->onClick) b.Invoke();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Root.Count2", "Root.Count3"})) << "records read from a file";

  // Level1, Level2, Guard0 and Guard1. Below, Level1 has 4 children because each of its two points
  // yields a Point and a Mark; Level2 has one point and so no Point2.
  ASSERT_EQ(root->ChildCount(), 4u);
  EXPECT_EQ(engine.FindByPath("Root/Level1")->ChildCount(), 4u);
  GameObject* point = engine.FindByPath("Root/Level1/Point2");
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->Position(), Vec3(0, 0, 2));
  EXPECT_EQ(point->GetComponent<Part>()->self.Get(), point) << "a repeated object is its own \"@.\"";
  EXPECT_EQ(point->GetComponent<Part>()->label, "L0P1");
  EXPECT_NE(engine.FindByPath("Root/Level2/Mark1"), nullptr);
  EXPECT_EQ(engine.FindByPath("Root/Level2/Point2"), nullptr);
  GameObject* guard = engine.FindByPath("Root/Guard1");
  ASSERT_NE(guard, nullptr);
  EXPECT_EQ(guard->GetComponent<Part>()->count, 1);
  EXPECT_EQ(guard->GetComponent<Part>()->self.Get(), guard);
  // A count of 0 shows the override at work, since the template sets 1.
  EXPECT_EQ(engine.FindByPath("Root/Guard0")->GetComponent<Part>()->count, 0);
}

TEST_F(AuthoringTest, TheBuilderKnowsWhereEveryObjectAndComponentWasWritten) {
  engine.GetContent().AddScene("S", R"({"records": {"levels": [{"n": 1}, {"n": 2}]}, "objects": [
    {"name": "Root", "components": [{"type": "Probe"}], "children": [
      {"name": "Alpha", "template": "Guard", "overrides": {"Head:Part": {"label": "a"}}},
      {"for": "level", "in": "levels", "object": {"name": "Level${level.n}", "components": [{"type": "Probe"}]}}]}]})");
  // Uses the builder directly because it is the one that answers SourceOf. The returned roots own
  // the objects, so they have to stay alive while the raw pointers below are in use.
  SceneBuilder builder(engine);
  auto roots = builder.BuildScene("S");
  ASSERT_EQ(roots.size(), 1u);
  GameObject* root = roots[0].get();
  GameObject* alpha = root->FindChild("Alpha");
  GameObject* level2 = root->FindChild("Level2");
  ASSERT_TRUE(alpha && level2);
  std::string scene = engine.GetContent().SceneFile("S"), guard = engine.GetContent().TemplateFile("Guard");
  // The pointer is a JSON pointer into the file, where numbers are positions from 0:
  // /children/0/components/1 is the second component of Guard's first child. The note tells apart
  // objects that a repeat built from the same text.
  struct Case {
    const void* built;
    std::string file, pointer, note;
  };
  // Parts that come from a template point into the template's file, even Head's Part, whose label
  // the scene overrides. Level1 and Level2 come from the same "object" entry and share its
  // pointer, so only the note says which one it is.
  for (const Case& c : {
           Case{root, scene, "/objects/0", ""},
           Case{root->GetComponent<Probe>(), scene, "/objects/0/components/0", ""},
           Case{alpha, scene, "/objects/0/children/0", ""},  // an instance is where it is placed
           Case{alpha->GetComponent<Part>(), guard, "/components/0", ""},
           Case{alpha->FindChild("Head"), guard, "/children/0", ""},
           Case{alpha->FindChild("Head")->GetComponent<Part>(), guard, "/children/0/components/1", ""},
           Case{level2, scene, "/objects/0/children/1/object", " (level 2)"},
           Case{level2->GetComponent<Probe>(), scene, "/objects/0/children/1/object/components/0", " (level 2)"},
       }) {
    auto s = builder.SourceOf(c.built);
    ASSERT_TRUE(s.has_value()) << c.pointer;
    EXPECT_EQ(s->file, c.file) << c.pointer;
    EXPECT_EQ(s->pointer, c.pointer);
    EXPECT_EQ(s->note, c.note) << c.pointer;
  }
  int elsewhere = 0;
  EXPECT_FALSE(builder.SourceOf(&elsewhere).has_value()) << "made by no build";
}

TEST_F(AuthoringTest, TemplatesNameTheSceneTheyArePlacedInAndTakeObjectsInTheirSlots) {
  // The scene under test borrows this record set by naming the scene and the set. Other is not
  // loaded by this test, so its enemies 7 and 8 must show up as Theirs7 and Theirs8 through the
  // records alone.
  engine.GetContent().AddScene("Other", R"({"records": {"levels": [{"enemies": 7}, {"enemies": 8}]}, "objects": []})");
  // Eye comes after the panels: a template's scene references are read once the whole scene is built.
  GameObject* root = Load(R"({"records": {"theirs": {"scene": "Other", "records": "levels"}},
   "objects": [{"name": "Root", "components": [{"type": "Probe"}], "children": [
    {"template": "Panel", "name": "P1", "slots": {"middle": [
      {"name": "Extra", "components": [{"type": "Part", "self": "@.", "points": ["@Root/P1/Top", "@/Root/Eye"]}]},
      {"template": "Guard", "name": "G"}]}},
    {"template": "Panel", "name": "P2"},
    {"name": "Eye", "components": [{"type": "Probe"}]},
    {"for": "n", "in": 3, "object": {"name": "N${n.number}", "active": "${n.first}", "children": [
      {"name": "Lock", "active": "${n.later}"}]}},
    {"for": "level", "in": "theirs", "object": {"name": "Theirs${level.enemies}"}}]}]})");
  ASSERT_NE(root, nullptr);
  Probe* eye = engine.FindByPath("Root/Eye")->GetComponent<Probe>();
  // P1 fills its slot and P2 does not, yet the panel's own references must come out the same in
  // both: "@/Root" is the scene's Root and "@." in Bottom is that panel.
  for (const char* path : {"Root/P1", "Root/P2"}) {
    GameObject* panel = engine.FindByPath(path);
    ASSERT_NE(panel, nullptr) << path;
    EXPECT_EQ(panel->GetComponent<Part>()->self.Get(), root) << path;
    EXPECT_EQ(panel->FindChild("Bottom")->GetComponent<Part>()->eye.Get(), eye) << path;
    EXPECT_EQ(panel->FindChild("Bottom")->GetComponent<Part>()->self.Get(), panel) << path;
  }
  GameObject* p1 = engine.FindByPath("Root/P1");
  std::vector<std::string> names;
  for (size_t i = 0; i < p1->ChildCount(); ++i) names.push_back(p1->Child(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Top", "Extra", "G", "Bottom"})) << "a slot's objects stand in its place";
  EXPECT_EQ(engine.FindByPath("Root/P2")->ChildCount(), 2u) << "an unfilled slot is empty";
  Part* extra = engine.FindByPath("Root/P1/Extra")->GetComponent<Part>();
  EXPECT_EQ(extra->self.Get(), p1) << "in a slot's objects, \"@.\" is the instance, as in its overrides";
  EXPECT_EQ(extra->points.at(0).Get(), engine.FindByPath("Root/P1/Top"));
  EXPECT_EQ(extra->points.at(1).Get(), &eye->Object()) << "\"@/\" starts at the scene's roots in a scene too";
  GameObject* guard = engine.FindByPath("Root/P1/G");
  ASSERT_NE(guard, nullptr);
  // A Guard placed in a slot is an instance of its own, so inside it "@." is G and not the panel
  // P1 around it.
  EXPECT_EQ(guard->GetComponent<Part>()->self.Get(), guard);
  Take();
  engine.FindByPath("Root/P2")->GetComponent<Part>()->onClick.at(0).Invoke();
  EXPECT_EQ(Take(), (std::vector<std::string>{"Root.Count1"}));
  EXPECT_NE(engine.FindByPath("Root/Theirs8"), nullptr) << "another scene's records, read from there";
  // For n from 1 to 3, first is true only at 1 and later only at 2 and 3. ActiveSelf reads an
  // object's own flag whatever its parent's, so Lock under the inactive N2 and N3 still answers
  // true.
  EXPECT_TRUE(engine.FindByPath("Root/N1")->ActiveSelf());
  EXPECT_FALSE(engine.FindByPath("Root/N1/Lock")->ActiveSelf());
  for (const char* later : {"Root/N2", "Root/N3"}) {
    EXPECT_FALSE(engine.FindByPath(later)->ActiveSelf()) << later;
    EXPECT_TRUE(engine.FindByPath((std::string(later) + "/Lock").c_str())->ActiveSelf()) << later;
  }

  // Alone, the panel has no scene to name: spawned it fails clearly; checked, those fields are left unset.
  try {
    SceneBuilder(engine).BuildTemplate("Panel");
    ADD_FAILURE() << "a template naming the scene was spawned outside one";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find(
                  "Panel.json: at /components/0/onClick/0/target: \"@/Root\" names an object of the scene"),
              std::string::npos)
        << e.what();
  }
  SceneBuilder checker(engine);
  checker.LeaveSceneReferencesUnset();
  std::unique_ptr<GameObject> alone = checker.BuildTemplate("Panel");
  EXPECT_EQ(alone->GetComponent<Part>()->self.Get(), nullptr);
  EXPECT_EQ(alone->FindChild("Bottom")->GetComponent<Part>()->self.Get(), alone.get()) << "the rest is read";
}

TEST_F(AuthoringTest, BadAuthoringFormsFailNamingFileAndPlace) {
  // A fragment, not a whole document: it ends in a comma and goes between an opening brace and the
  // rest of a scene. Its levels have enemies 4 and 5, so "x${level.enemies}" first becomes the
  // text x4, which is refused for an integer field.
  const std::string rec = R"("records": {"levels": [{"enemies": 4}, {"enemies": 5}]}, )";
  // The message is matched as a part of the log line, so a case pins down just the words it gives.
  // Those that begin with a file name also check which file is blamed: Broken.json for scene text,
  // Twice.json for a template's. An ending such as (level 1) names the pass of the repeat.
  struct Case {
    std::string scene, message;
  } cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "Part", "self": "@."}]}]})",
       "Broken.json: at /objects/0/components/0/self: \"@.\" names the instance it is written in"},
      {R"({"objects": [{"name": "A", "template": "Guard", "overrides": {"Part": {"self": "@./Arm"}}}]})",
       "at /objects/0/overrides/Part/self: no object \"@./Arm\": \"A\" has no child \"Arm\""},
      {"{" + rec + R"("objects": [{"for": "level", "in": "levels", "object": {"name": "L${level.enemy}"}}]})",
       "at /objects/0/object/name: \"${level.enemy}\": the record has no field \"enemy\" (level 1)"},
      {"{" + rec + R"("objects": [{"for": "level", "in": "levels", "object": {"name": "L${lvl.number}"}}]})",
       "no loop variable \"lvl\" here"},
      {"{" + rec + R"("objects": [{"for": "level", "in": "levles", "object": {"name": "L"}}]})",
       "at /objects/0/in: no record set \"levles\""},
      {"{" + rec + R"("objects": [{"for": "level", "in": "levels", "object": {"name": "L${level.number}",
         "components": [{"type": "Part", "count": "x${level.enemies}"}]}}]})",
       "at /objects/0/object/components/0/count: expected an integer (level 1)"},
      {"{" + rec + R"("objects": [{"for": "level", "in": "levels", "object": {"name": "L", "children": [
         {"for": "level", "in": 2, "object": {"name": "M"}}]}}]})",
       "the loop variable \"level\" is already taken"},
      {R"({"objects": [{"for": "n", "in": 2, "object": {"name": "N"}, "value": 1}]})", "a repeat has exactly one of"},
      {R"({"records": {"levels": [[4, 1]]}, "objects": []})",
       "at /records/levels/0: a record is an object of named fields"},
      {R"({"records": {"levels": "Nowhere"}, "objects": []})", "at /records/levels: no records file \"Nowhere\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Part",
         "totals": {"for": "n", "in": [[1]], "value": "t${n}"}}]}]})",
       "\"${n}\" is a list or a record and cannot be written inside text"},
      {R"({"records": {"levels": [{"first": 1}]}, "objects": [{"for": "l", "in": "levels", "object": {"name": "A"}}]})",
       "a record cannot have a field \"first\""},
      {R"({"records": {"x": {"scene": "Nowhere", "records": "levels"}}, "objects": []})",
       "at /records/x/scene: no scene \"Nowhere\""},
      {R"({"records": {"x": {"scene": "Broken", "records": "levels"}}, "objects": []})",
       "at /records/x/records: scene \"Broken\" has no record set \"levels\""},
      {R"({"objects": [{"name": "A", "children": [{"slot": "x"}]}]})",
       "at /objects/0/children/0: a slot is a place in a template's child list"},
      {R"({"objects": [{"name": "A", "slots": {"middle": []}}]})", "at /objects/0/slots: only a template instance"},
      {R"({"objects": [{"name": "A", "template": "Twice", "slots": {"x": [{"name": "B"}]}}]})",
       "Twice.json: at /children/1/slot: a second slot \"x\""},
      {R"({"objects": [{"name": "A", "template": "Panel", "slots": {"midle": []}}]})",
       "at /objects/0/slots/midle: template \"Panel\" has no slot \"midle\""},
      {R"({"objects": [{"name": "Root", "components": [{"type": "Probe"}], "children": [{"name": "Eye", "components": [
         {"type": "Probe"}]}]}, {"name": "A", "template": "Panel", "slots": {"middle": [{"name": "X", "components": [
         {"type": "Part", "self": "@Nowhere"}]}]}}]})",
       "Broken.json: at /objects/1/slots/middle/0/components/0/self: no object \"@Nowhere\" in the scene"},
  };
  for (auto& c : cases) {
    std::string error = LoadError(c.scene);
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error << "\nwanted: " << c.message;
    // Finding A here would mean that a scene with an error had still put objects into the engine.
    EXPECT_EQ(engine.FindByPath("A"), nullptr) << "nothing is half-loaded";
  }
}

}  // namespace hedgerow::test
