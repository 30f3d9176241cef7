/*
 * Checks a content folder in five passes, from whether its files load to whether the game as a
 * whole is complete. The first pass builds the records, templates and scenes and stores the scenes
 * that succeed in the ContentCheck; the later passes only see those, so it has to stay first. The
 * middle passes compare built components within one scene, while the last surveys dumps of all
 * scenes and of the templates they lead to. Problems are recorded and the work goes on, so one run
 * can report many of them.
 */
#include "game/ContentCheckPasses.h"

#include <filesystem>
#include <set>
#include <string>

#include "game/SceneWholeness.h"
#include "mission/EnemiesHandler.h"
#include "mission/LevelHandler.h"
#include "mission/SceneUIManager.h"
#include "platform/engine/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "player/playerHealth.h"

namespace hedgerow {

std::vector<ContentCheck::Pass> ContentCheckPasses() {
  return {
      {"builds", CheckEverythingBuilds},
      {"per-level lists", CheckPerLevelListsAgree},
      {"enemy totals", CheckEnemyTotalsSpawnable},
      {"bound controls", CheckControlsBound},
      {"whole game", CheckGameIsWhole},
  };
}

void CheckEverythingBuilds(ContentCheck& check) {
  Engine& engine = check.GetEngine();
  Content& content = engine.GetContent();
  // Stops the pass with a single error when the path is wrong, leaving no scenes for the later
  // passes.
  if (!std::filesystem::is_directory(check.Root() + "/scenes")) {
    check.Fail(check.Root(), "", "not a content folder: it has no scenes/ folder");
    return;
  }
  for (auto& name : check.FileNames("records")) {
    // The try block sits inside the loop, so one unreadable file does not hide errors in the files
    // after it.
    try {
      Json doc = content.ReadRecords(name);
      if (!doc.is_object() || !doc.contains("records") || !doc["records"].is_array())
        check.Fail(content.RecordsFile(name), "", "a records file is {\"records\": [...]}");
    } catch (const ContentError& e) {
      check.Fail(e);
    }
  }
  for (auto& name : check.FileNames("templates")) {
    try {
      // What a template names in the scene it is placed in is checked with that scene.
      SceneBuilder builder(engine);
      builder.LeaveSceneReferencesUnset();
      builder.BuildTemplate(name);
      check.CountTemplate();
    } catch (const ContentError& e) {
      check.Fail(e);
    }
  }
  // Walks the listed scene names until an empty one marks the end. The index goes into the
  // pointer, so a missing fourth scene is reported at /scenes/3.
  for (int i = 0; !content.SceneName(i).empty(); ++i)
    if (!content.HasScene(content.SceneName(i)))
      check.Fail(check.Root() + "/scenes.json", "/scenes/" + std::to_string(i),
                 "no scene file for \"" + content.SceneName(i) + "\"");
  for (auto& name : check.FileNames("scenes")) {
    ContentCheck::Scene scene;
    scene.name = name;
    scene.file = content.SceneFile(name);
    // The builder is kept with the scene because later passes ask it for the level records and for
    // where each object was written.
    scene.builder = std::make_unique<SceneBuilder>(engine);
    try {
      scene.roots = scene.builder->BuildScene(name);
      // Reached only if the build did not throw, so a failed scene is reported and never stored.
      check.AddScene(std::move(scene));
    } catch (const ContentError& e) {
      check.Fail(e);
    }
  }
}

namespace {

// Names a field by its component class and field name. The type is held as a function, so it is
// looked up when the check runs rather than while this table is initialised.
struct PerLevelList {
  const TypeInfo& (*type)();
  const char* field;
};

// Fields that hold one entry per level. Add a new per-level field here to have its length checked;
// a name the class does not have is skipped silently.
const PerLevelList kPerLevelLists[] = {
    {&TypeOf<LevelHandler>, "levelEnemies"},
    {&TypeOf<LevelHandler>, "sniperLevels"},
    {&TypeOf<LevelHandler>, "sniperLevel_PlayerPos"},
    {&TypeOf<LevelHandler>, "sniperLevelTotalEnemies"},
    {&TypeOf<LevelHandler>, "bikeCar_Postions"},
    {&TypeOf<LevelHandler>, "footTrigger"},
    {&TypeOf<EnemiesHandler>, "enemiesLevelPositions"},
    {&TypeOf<EnemiesHandler>, "enemiesAlreadyCreated"},
    {&TypeOf<SceneUIManager>, "isClaimWeaponLevel"},
    {&TypeOf<playerHealth>, "playerHealth_Value"},
};

// Visits the object's own components first and then its children, depth first. This order decides
// which list sets the expected count in CheckPerLevelListsAgree.
void ForEachComponent(GameObject* o, const std::function<void(Component*)>& fn) {
  for (size_t i = 0; i < o->ComponentCount(); ++i) fn(o->ComponentAt(i));
  for (size_t i = 0; i < o->ChildCount(); ++i) ForEachComponent(o->Child(i), fn);
}

}  // namespace

// Level records take precedence over component lists: with 10 level records and a levelEnemies
// list of 9 entries, the error lands on levelEnemies. Without records, the first non-empty list
// met in the tree becomes the measure and later ones are compared with it. The count starts anew
// for each scene.
void CheckPerLevelListsAgree(ContentCheck& check) {
  for (auto& scene : check.Scenes()) {
    const auto& records = scene.builder->Records();
    auto levels = records.find("levels");
    // The first non-empty list (or the level records) sets the count the others must have.
    std::string firstName;
    size_t count = 0;
    if (levels != records.end()) {
      firstName = "the scene's level records";
      count = levels->second.size();
    }
    for (auto& root : scene.roots)
      ForEachComponent(root.get(), [&](Component* c) {
        for (auto& list : kPerLevelLists) {
          // Compares the identity of the type information, so a component matches only if its
          // Type() is the listed one.
          if (&c->Type() != &list.type()) continue;
          const FieldInfo* f = c->Type().FindField(list.field);
          if (!f) continue;
          Json value;
          // Writing the field out as JSON lets one piece of code count entries whatever their
          // element type is.
          f->write(static_cast<const Component*>(c), value);
          size_t n = value.size();
          if (n == 0) continue;  // a feature the scene does not use
          std::string name = c->Type().name + "." + list.field;
          if (firstName.empty()) {
            firstName = name;
            count = n;
          } else if (n != count) {
            check.FailAt(scene, c, "/" + std::string(list.field),
                         name + " has " + std::to_string(n) + " entries but " + firstName + " " +
                             std::to_string(count) + ": one per level");
          }
        }
      });
  }
}

// Compares the enemies each level needs with the direct children of its spawn-point object. With a
// total of 5, four children are an error and five are enough; deeper descendants do not count.
void CheckEnemyTotalsSpawnable(ContentCheck& check) {
  for (auto& scene : check.Scenes()) {
    std::vector<LevelHandler*> setups = ContentCheck::All<LevelHandler>(scene);
    for (EnemiesHandler* spawner : ContentCheck::All<EnemiesHandler>(scene)) {
      for (size_t i = 0; i < spawner->enemiesLevelPositions.size(); ++i) {
        // Stays -1 when no source gives a total for this level.
        int total = -1;
        // The fixed table decides for the levels it covers. Beyond it the total comes from the
        // scene's LevelHandler lists, and if several are long enough the last one wins.
        if (i < EnemiesHandler::kEnemiesByLevel.size())
          total = EnemiesHandler::kEnemiesByLevel[i];
        else
          for (LevelHandler* lh : setups)
            if (i < lh->levelEnemies.size()) total = lh->levelEnemies[i];
        // Levels with no known total, or with none to spawn, need no spawn points.
        if (total <= 0) continue;
        // Messages count levels from 1, while the lists and JSON pointers count from 0.
        std::string level = "level " + std::to_string(i + 1);
        GameObject* points = spawner->enemiesLevelPositions[i].Get();
        std::string problem;
        if (!points)
          problem = level + " has no spawn points but needs " + std::to_string(total);
        else if (points->ChildCount() < static_cast<size_t>(total))
          problem = level + "'s " + std::to_string(total) + " enemies cannot all be spawned: \"" + points->Path() +
                    "\" has " + std::to_string(points->ChildCount()) + " spawn points";
        if (problem.empty()) continue;
        // The level's record is where a designer fixes it; without records, the spawner's list.
        auto levels = scene.builder->Records().find("levels");
        if (levels != scene.builder->Records().end() && i < levels->second.size()) {
          SceneBuilder::Source record = scene.builder->RecordSource("levels", i);
          check.Fail(record.file, record.pointer, problem);
        } else {
          check.FailAt(scene, spawner, "/enemiesLevelPositions/" + std::to_string(i), problem);
        }
      }
    }
  }
}

namespace {

// Every "@..." a component's fields name, so that a control some component reads counts as wired.
void CollectReferences(const Json& j, std::set<std::string>& out) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // Keeps the part between the @ and the first colon, so "@Canvas/Play:Button" gives
    // "Canvas/Play"; without a colon the whole rest is kept. The result has to match what Path()
    // returns for the object.
    if (!s.empty() && s[0] == '@') out.insert(s.substr(1, s.find(':') == std::string::npos ? s.npos : s.find(':') - 1));
  } else if (j.is_array() || j.is_object()) {
    for (auto& v : j) CollectReferences(v, out);
  }
}

// Tells whether a control has at least one action attached. An EventTrigger needs only one of
// press and release, and components of other kinds give false.
bool HasBindings(const Component* c) {
  if (auto* b = dynamic_cast<const Button*>(c)) return !b->onClick.empty();
  if (auto* t = dynamic_cast<const Toggle*>(c)) return !t->onValueChanged.empty();
  if (auto* s = dynamic_cast<const Slider*>(c)) return !s->onValueChanged.empty();
  if (auto* e = dynamic_cast<const EventTrigger*>(c)) return !e->onPointerDown.empty() || !e->onPointerUp.empty();
  return false;
}

}  // namespace

// Reports controls that do nothing. It walks each scene twice, because a component late in the
// tree may refer to a control that comes earlier; all references must be collected before any
// control is judged.
void CheckControlsBound(ContentCheck& check) {
  for (auto& scene : check.Scenes()) {
    std::set<std::string> referenced;
    for (auto& root : scene.roots)
      ForEachComponent(root.get(), [&](Component* c) {
        for (auto& f : c->Type().fields) {
          Json value;
          f.write(static_cast<const Component*>(c), value);
          CollectReferences(value, referenced);
        }
      });
    for (auto& root : scene.roots)
      ForEachComponent(root.get(), [&](Component* c) {
        const char* what = dynamic_cast<Button*>(c)         ? "button"
                           : dynamic_cast<Toggle*>(c)       ? "toggle"
                           : dynamic_cast<Slider*>(c)       ? "slider"
                           : dynamic_cast<EventTrigger*>(c) ? "press trigger"
                                                            : nullptr;
        // Other components are not controls and need no binding.
        if (!what) return;
        GameObject& o = c->Object();
        // Bound here, through another control on the same object, or read by a component.
        for (size_t i = 0; i < o.ComponentCount(); ++i)
          if (HasBindings(o.ComponentAt(i))) return;
        if (referenced.count(o.Path())) return;
        check.FailAt(scene, c, "",
                     std::string(what) + " \"" + o.Path() + "\" calls nothing when used and no component reads it");
      });
  }
}

void CheckGameIsWhole(ContentCheck& check) {
  // A folder of a few scenes is not a game; what every class needs only holds for the whole one.
  if (check.GetEngine().GetContent().SceneName(0).empty()) return;
  // A scene that did not build is reported already; what it lacks would only repeat that.
  if (check.Scenes().size() < check.FileNames("scenes").size()) return;
  WholenessSurvey survey(ShippedWholenessRules());
  for (auto& scene : check.Scenes())
    for (auto& root : scene.roots) survey.Add(scene.name, SceneBuilder::Dump(*root));
  // Names already handled, including those that failed to build. If two templates name each other,
  // each is still built once and the loop ends.
  std::set<std::string> done;
  // Adding a template to the survey can bring up further template names, so this repeats until a
  // round yields none.
  for (auto named = survey.TakeTemplatesNamed(); !named.empty(); named = survey.TakeTemplatesNamed())
    for (const std::string& name : named) {
      if (!done.insert(name).second) continue;
      try {
        std::unique_ptr<GameObject> built = SceneBuilder(check.GetEngine()).BuildTemplate(name);
        survey.Add("template " + name, SceneBuilder::Dump(*built));
      } catch (const ContentError& e) {
        check.Fail(e);
      }
    }
  // These problems concern the game as a whole, so they are reported against the content folder
  // with no place inside a file.
  for (const std::string& problem : survey.Problems(GameComponentClasses())) check.Fail(check.Root(), "", problem);
}

}  // namespace hedgerow
