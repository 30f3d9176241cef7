/*
 * Keeps the localisation service and the stored language setting in step. A change goes to the
 * service first and the setting is then written from the service's answer, while start-up runs
 * from the setting to a callback that makes the change. Names and tick indexes are matched through
 * one fixed table.
 */
#include "language/LanguageSwitch.h"

#include "core/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow {

namespace {
const char* const kFirstLanguage = "English";
}

// Built on the first call and kept for the run, so the returned reference stays valid. The order
// is the tick order: 0 is Spanish, 10 is English.
const std::array<std::string, LanguageSwitch::kLanguageCount>& LanguageSwitch::Names() {
  static const std::array<std::string, kLanguageCount> names = {
      "Spanish",    "French", "Chinese", "Russian", "Hindi",   "Japanese",
      "Portuguese", "Arabic", "Korean",  "German",  "English",
  };
  return names;
}

int LanguageSwitch::IndexOf(const std::string& language) {
  const auto& names = Names();
  for (int i = 0; i < kLanguageCount; ++i)
    if (names[i] == language) return i;
  return -1;
}

void LanguageSwitch::Change_Language(Engine& engine, const std::string& language) {
  LocalizationService& localization = engine.GetServices().Localization();
  localization.SetLanguage(language);
  SettingsKeys::Language.Write(engine.Store(), localization.CurrentLanguage());
}

void LanguageSwitch::ApplyStored(Engine& engine, const std::function<void(const std::string&)>& change) {
  if (SettingsKeys::Language.Has(engine.Store())) {
    engine.GetLog().Info("Else");
    change(SettingsKeys::Language.Read(engine.Store()));
  } else {
    // From the next call on the key exists, so the other branch runs.
    SettingsKeys::Language.Write(engine.Store(), kFirstLanguage);
    engine.GetLog().Info("if");
  }
}

void LanguageSwitch::ApplyStored(Engine& engine) {
  ApplyStored(engine, [&engine](const std::string& language) { Change_Language(engine, language); });
}

}  // namespace hedgerow
