/*
 * Gives the language tests an engine with a small content folder and a scene in which every label
 * and tick of the panel can be observed. SmallTablesDir writes the English and German tables, and
 * the engine is built on that folder. SetUp registers the component types, and Start loads the
 * scene from PanelScene and steps it. The remaining helpers read the outcome by the same object
 * paths the scene was built with, so the scene and the helpers have to change together.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "language/RegisterLanguage.h"
#include "platform/engine/Engine.h"
#include "platform/services/StandInServices.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Text.h"

namespace hedgerow::languagetest {

// The labels of ChangeLanguage, in declared order.
inline const std::vector<std::string>& LabelFields() {
  // Each name serves both as the object's name under Canvas and as the field set on the component,
  // so it must match the field's spelling exactly. This is not the order in which the labels are
  // translated.
  static const std::vector<std::string> fields = {"playMainMenu",
                                                  "moreApps",
                                                  "rateUS",
                                                  "setting",
                                                  "buy",
                                                  "backGunSelection",
                                                  "playGunSelection",
                                                  "backLevelSelection",
                                                  "playLevelSelection",
                                                  "objective",
                                                  "totalEnemies",
                                                  "totalReward",
                                                  "levelNumber",
                                                  "loading",
                                                  "yes",
                                                  "no",
                                                  "exitText",
                                                  "reload",
                                                  "zoom",
                                                  "damage",
                                                  "ammo",
                                                  "reload1",
                                                  "zoom1",
                                                  "damage1",
                                                  "ammo1",
                                                  "reload2",
                                                  "zoom2",
                                                  "damage2",
                                                  "ammo2",
                                                  "Total_Enemies",
                                                  "Level1",
                                                  "Objectives",
                                                  "tips",
                                                  "maximum_reward",
                                                  "level",
                                                  "levelSelectionBack",
                                                  "glassesText"};
  return fields;
}

// A language panel with every label wired to "Canvas/<field>" (text "scene <field>") and eleven
// ticks "Ticks/0".."Ticks/10", of which the English one (10) starts shown.
inline std::string PanelScene() {
  std::string labels, fields;
  for (auto& f : LabelFields()) {
    // Only the label objects need this test for a separator, as they start a JSON array. The
    // fields follow tickImages, so each brings its own leading comma: buy adds , "buy":
    // "@Canvas/buy:Text".
    if (!labels.empty()) labels += ",";
    labels += R"({"name": ")" + f + R"(", "components": [{"type": "Text", "text": "scene )" + f + R"("}]})";
    fields += R"(, ")" + f + R"(": "@Canvas/)" + f + R"(:Text")";
  }
  std::string ticks, tickRefs;
  for (int i = 0; i < 11; ++i) {
    std::string n = std::to_string(i);
    // The std::string around the separator is needed because two plain literals can't be joined
    // with +. For i = 0 it is empty, and only i = 10 gets "active": true.
    ticks += std::string(i ? "," : "") + R"({"name": ")" + n + R"(", "active": )" + (i == 10 ? "true" : "false") + "}";
    tickRefs += std::string(i ? "," : "") + R"("@Ticks/)" + n + R"(")";
  }
  return R"({"objects": [
    {"name": "Canvas", "children": [)" +
         labels + R"(]},
    {"name": "Ticks", "children": [)" +
         ticks + R"(]},
    {"name": "Panel", "components": [{"type": "ChangeLanguage", "tickImages": [)" +
         tickRefs + "]" + fields + "}]}]}";
}

// A content folder per test with two small tables: English, and German for the panel's keys.
inline std::string SmallTablesDir() {
  // Null outside a running test, so this function can only be called from within one; a fixture's
  // construction counts as such.
  auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Suite and test name are both in the path, so tests running in parallel do not write to each
  // other's tables.
  std::string dir = ::testing::TempDir() + "/language-" + info->test_suite_name() + "-" + info->name();
  std::filesystem::create_directories(dir + "/lang");
  std::ofstream(dir + "/lang/English.json") << R"({"language": "English", "texts": {
    "Play": "Play", "Option": "Option", "MoreApps": "More Apps", "RateUs": "Rate Us",
    "BackGunSelection": "Back", "LevelSelectionBack": "Back", "Buy": "Buy", "Yes": "Yes", "No": "No",
    "Would You Like To Exit": "Would You Like To Exit", "Reload": "Reload", "Zoom": "Zoom",
    "Damage": "Damage", "Ammo": "Ammo", "Total Enemies": "Total Enemies", "Level": "Level",
    "Objectives": "Objectives", "Tips": "Tips", "Maximum Reward": "Maximum Reward"}})";
  // Has the same keys as the English table. No French table is written, and a test counts on that
  // language being absent.
  std::ofstream(dir + "/lang/German.json") << R"({"language": "German", "texts": {
    "Play": "Spielen", "Option": "Optionen", "MoreApps": "Weitere Apps", "RateUs": "Bewerte uns",
    "BackGunSelection": "Zurück", "LevelSelectionBack": "Zurück zu den Levels", "Buy": "Kaufen",
    "Yes": "Ja", "No": "Nein", "Would You Like To Exit": "Möchtest du das Spiel verlassen?",
    "Reload": "Nachladen", "Zoom": "Vergrößerung", "Damage": "Schaden", "Ammo": "Munition",
    "Total Enemies": "Feinde insgesamt", "Level": "Level", "Objectives": "Ziele", "Tips": "Tipps",
    "Maximum Reward": "Höchste Belohnung"}})";
  return dir;
}

class LanguageTest : public ::testing::Test {
 protected:
  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = SmallTablesDir();
    return o;
  }
  // The types must be known before Start loads a scene that names ChangeLanguage.
  void SetUp() override { RegisterLanguageComponents(engine.Types()); }

  // Loads the language panel and runs its first frame.
  void Start(Engine& e) {
    e.GetContent().AddScene("Panel", PanelScene());
    // On failure this returns from Start before the scene is stepped, but the calling test
    // continues.
    ASSERT_TRUE(e.LoadScene("Panel"));
    e.Step(0);
    e.Step(0);
  }
  void Start() { Start(engine); }

  std::string Label(const std::string& field) {
    // Fails hard on an unknown name: the panel scene must be loaded and the field must be one of
    // LabelFields.
    return engine.FindByPath("Canvas/" + field)->GetComponent<Text>()->text;
  }
  // Indices of the ticks shown.
  std::vector<int> Ticks(Engine& e) {
    std::vector<int> shown;
    for (int i = 0; i < 11; ++i)
      if (e.FindByPath("Ticks/" + std::to_string(i))->ActiveSelf()) shown.push_back(i);
    return shown;
  }
  std::vector<int> Ticks() { return Ticks(engine); }
  LocalizationStandIn& Localization() { return engine.StandIns().Localization(); }
  ServiceJournal& Journal() { return engine.StandIns().Journal(); }
  // The fallback text tells a name that was not stored apart from one stored as an empty string.
  std::string Stored() { return engine.Store().GetString("Language", "(absent)"); }

  // The keys translated since a journal index, in order.
  std::vector<std::string> TranslatedKeys(Engine& e, size_t since) {
    std::vector<std::string> keys;
    // The detail is expected to begin with the key in quotes, followed by an arrow. In "Play" ->
    // ... the closing quote is at index 5, so substr(1, 4) gives Play. Other journal calls are
    // skipped.
    for (auto& j : e.StandIns().Journal().Since(since))
      if (j.call == "Translate") keys.push_back(j.detail.substr(1, j.detail.find("\" -> ") - 1));
    return keys;
  }

  // Built before SetUp runs, and Options writes the tables first, so they are on disk by the time
  // the engine is constructed. Each test gets its own engine.
  Engine engine{Options()};
};

}  // namespace hedgerow::languagetest
