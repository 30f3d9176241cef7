/*
 * Ties the shared values in Constants to the runner, so that a script can follow, check and choose
 * them by name. Watches turn a value into text that the runner compares after a frame and prints
 * when it changed. "expect const" reads through a table of pointers, while "set" writes through a
 * smaller table that also holds an upper limit. Both commands answer with an empty string on
 * success and with the error text otherwise, which is the runner's contract for a command.
 */
#include "GameCommands.h"

#include <map>
#include <string>

#include "Runner.h"
#include "core/Constants.h"
#include "core/SettingsKeys.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow::runner {

namespace {

// Points at one shared value, through exactly one of the two pointers. ValueOf reads `b` whenever
// `i` is null, so an entry with neither set would dereference null.
struct Field {
  int* i = nullptr;
  bool* b = nullptr;
};

// Built once, on the first call. The entries hold addresses and not copies, so a lookup gives the
// value of that moment.
const std::map<std::string, Field>& Fields() {
  static const std::map<std::string, Field> fields = {
      {"modeSelection_Index", {&Constants::modeSelection_Index, nullptr}},
      {"levelSelected", {&Constants::levelSelected, nullptr}},
      {"gunSelected", {&Constants::gunSelected, nullptr}},
      {"rocketfire", {&Constants::rocketfire, nullptr}},
      {"totalEnemies", {&Constants::totalEnemies, nullptr}},
      {"killCounter", {&Constants::killCounter, nullptr}},
      {"headShotCounter", {&Constants::headShotCounter, nullptr}},
      {"totalCovers", {&Constants::totalCovers, nullptr}},
      {"coverIndex", {&Constants::coverIndex, nullptr}},
      {"zombiesInCover", {&Constants::zombiesInCover, nullptr}},
      {"tempKillCounter", {&Constants::tempKillCounter, nullptr}},
      {"nextButtonPressed", {nullptr, &Constants::nextButtonPressed}},
      {"fired", {nullptr, &Constants::fired}},
      {"transparent", {nullptr, &Constants::transparent}},
  };
  return fields;
}

// The result is compared as text: a flag matches only "true" or "false", and a counter of 5 does
// not match "05".
std::string ValueOf(const Field& f) {
  if (f.i) return std::to_string(*f.i);
  return *f.b ? "true" : "false";
}

}  // namespace

void AddGameCommands(Runner& runner) {
  Engine& engine = runner.GetEngine();
  runner.Watch("kills", [] { return std::to_string(Constants::killCounter); });
  runner.Watch("heads", [] { return std::to_string(Constants::headShotCounter); });
  runner.Watch("coins", [&engine] { return std::to_string(engine.Store().GetInt("Coins", 0)); });

  runner.AddCommand("expect const",
                    "expect const FIELD VALUE             a shared game value (levelSelected, killCounter ...)",
                    [](const std::vector<std::string>& a) -> std::string {
                      // The words "expect" and "const" are counted too, so the field is a[2] and
                      // the value a[3].
                      if (a.size() != 4) return "usage: expect const FIELD VALUE";
                      auto it = Fields().find(a[2]);
                      if (it == Fields().end()) return "unknown shared value \"" + a[2] + "\"";
                      std::string now = ValueOf(it->second);
                      return now == a[3] ? "" : "expected const " + a[2] + " " + a[3] + ", found " + now;
                    });
  runner.AddCommand(
      "set", "set mode|level|gun N                 test shortcut: write the menus' choice as they do",
      [&runner](const std::vector<std::string>& a) -> std::string {
        // Within what the menus could choose, so game arithmetic on it cannot overflow.
        struct Target {
          int* value;
          int most;
        };
        static const std::map<std::string, Target> targets = {{"mode", {&Constants::modeSelection_Index, 9}},
                                                              {"level", {&Constants::levelSelected, 999}},
                                                              {"gun", {&Constants::gunSelected, 999}}};
        if (a.size() != 3 || !targets.count(a[1])) return "usage: set mode|level|gun N";
        const Target& target = targets.at(a[1]);
        // -1 stands for "not a usable number" and falls to the range check below.
        int v = -1;
        try {
          size_t used = 0;
          v = std::stoi(a[2], &used);
          // stoi stops at the first character that is no digit: "12x" gives 12 with 2 of 3
          // characters used, and is refused.
          if (used != a[2].size()) v = -1;
        } catch (...) {
          v = -1;
        }
        if (v < 0 || v > target.most)
          return "set " + a[1] + ": " + a[2] + " is not a number from 0 to " + std::to_string(target.most);
        *target.value = v;
        // The chapter screen stores the mode as the chosen chapter too, and the
        // mission's event names are built from that.
        if (a[1] == "mode") SettingsKeys::ChapterSelected.Write(runner.GetEngine().Store(), v);
        runner.Out().Line(runner.GetEngine().GetTime().gameTime, "test",
                          "set " + a[1] + " " + a[2] + " (a shortcut for testing, not a player's action)");
        return "";
      });
}

}  // namespace hedgerow::runner
