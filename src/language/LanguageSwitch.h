#pragma once
#include <array>
#include <functional>
#include <string>

namespace hedgerow {

class Engine;

// The language choice shared by the menu's language panel and the gameplay HUD: the eleven
// language names, switching the localisation service, and the first-frame rule. The choice
// itself is persistent (settings key "Language"); the service's current language lasts the run.
class LanguageSwitch {
 public:
  static constexpr int kLanguageCount = 11;
  // By tick index; each name is both the stored value and the service's table name.
  static const std::array<std::string, kLanguageCount>& Names();
  // Position in Names(), or -1 for a name outside the table.
  static int IndexOf(const std::string& language);

  // Sets the service's language and stores what the service then has, so a name it does not
  // know leaves the previous language stored. Moves no ticks and rewrites no labels.
  static void Change_Language(Engine& engine, const std::string& language);

  // First frame: with a stored language, logs "Else" and hands the name to `change`; without
  // one, stores "English" and logs "if", leaving the service and the labels as they are.
  static void ApplyStored(Engine& engine, const std::function<void(const std::string&)>& change);
  // The same, changing only the service (the gameplay HUD).
  static void ApplyStored(Engine& engine);
};

}  // namespace hedgerow
