#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Reflection.h"

namespace hedgerow {

class Engine;

// What the wholeness check accepts beyond the content itself. Every exception carries its reason,
// and an exception that no longer applies (the class is placed, the control is bound, the
// reference is filled) is itself reported, so the lists only ever shrink.
struct WholenessRules {
  // Game class -> why no shipped scene places it.
  std::map<std::string, std::string> notPlaced;
  // Game class -> the reference fields its main path cannot do without.
  std::map<std::string, std::vector<std::string>> requiredReferences;
  // "Scene:object/path" -> why that control works without a binding of its own.
  std::map<std::string, std::string> unboundControls;
  // "Scene:object/path:Class.field" -> why that required reference may stay empty there.
  std::map<std::string, std::string> emptyReferences;
};

// Gathers what shipped object trees hold (the classes placed, the controls, the references) and
// judges it against the rules. Fed one tree at a time, so any loader can use it: CheckWholeness
// below loads through the engine; a content checker can hand it what it built.
class WholenessSurvey {
 public:
  explicit WholenessSurvey(const WholenessRules& rules);
  ~WholenessSurvey();

  // One object tree of `where` (a scene's name, or "template NAME") in the scene file's format,
  // as Engine::Dump writes it.
  void Add(const std::string& where, const Json& object);
  // Templates named by the trees added since the last call, for the caller to spawn and add.
  std::vector<std::string> TakeTemplatesNamed();
  // A gap the caller found itself (a scene that would not build, say).
  void Report(std::string problem);
  // Every gap found, including classes of `gameClasses` that no tree placed.
  std::vector<std::string> Problems(const std::vector<std::string>& gameClasses) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// Loads every scene of the engine's content catalogue, and every template those scenes spawn, and
// returns one line per gap (empty when the game is whole):
// - a class of `gameClasses` that no scene or template places and `rules` does not excuse;
// - a button, toggle, slider or hold control the player can operate that has no binding;
// - a required reference left empty.
// The engine's registry must know every class the content names; its active scene is replaced.
std::vector<std::string> CheckWholeness(Engine& engine, const std::vector<std::string>& gameClasses,
                                        const WholenessRules& rules);

// The component classes of the game's folders: those the game registers beyond the platform's.
std::vector<std::string> GameComponentClasses();

// The exceptions and required references of the shipped game.
WholenessRules ShippedWholenessRules();

}  // namespace hedgerow
