/*
 * Builds event names and passes them to the analytics service of the attached engine. The logging
 * methods all end in Send, which finds the engine and contains failures, while the level methods
 * first go through LevelEvent for a common name pattern. The consent value takes a separate path:
 * it is read from the settings store and kept in a static.
 */
#include "core/CustomAnalytics.h"

#include <exception>

#include "core/CoreRuntime.h"
#include "core/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow {

std::string CustomAnalytics::EventName(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == ' ') c = '_';
  return out;
}

// The callback runs before Send returns, so the lambdas may capture their caller's locals by
// reference.
void CustomAnalytics::Send(const std::function<void(AnalyticsService&)>& send) {
  Engine* engine = CoreRuntime::Current();
  if (!engine) return;
  try {
    // The service lookup sits inside the try as well, so a failure to obtain the service is logged
    // like a failure to send. The second handler takes thrown types that do not derive from
    // std::exception.
    send(engine->GetServices().Analytics());
  } catch (const std::exception& e) {
    engine->GetLog().Error(std::string("Analytics: Error in Analytics: ") + e.what());
  } catch (...) {
    engine->GetLog().Error("Analytics: Error in Analytics: unknown failure");
  }
}

void CustomAnalytics::logDesignEvent(const std::string& eventName) {
  std::string name = EventName(eventName);
  // Logged before sending, so the name is in the log even when the service then fails.
  if (Engine* engine = CoreRuntime::Current()) engine->GetLog().Info("Analytics: " + name);
  Send([&](AnalyticsService& analytics) { analytics.LogEvent(name); });
}

// The world, where given, does not enter the name.
void CustomAnalytics::LevelEvent(const char* prefix, const std::string& level, const std::string& levelNo) {
  // Only the level has its spaces replaced; levelNo is appended as it is. With "level_started_",
  // "Forest Run" and "3" the name is "level_started_Forest_Run_3".
  std::string name = prefix + EventName(level) + "_" + levelNo;
  Send([&](AnalyticsService& analytics) { analytics.LogEvent(name); });
}

void CustomAnalytics::logLevelStarted(const std::string& level, const std::string& levelNo) {
  LevelEvent("level_started_", level, levelNo);
}
// Gives the same event as the two-argument overload, so equal levels of different worlds are
// counted together.
void CustomAnalytics::logLevelStarted(const std::string&, const std::string& level, const std::string& levelNo) {
  LevelEvent("level_started_", level, levelNo);
}
void CustomAnalytics::logLevelFailed(const std::string& level, const std::string& levelNo) {
  LevelEvent("level_failed_", level, levelNo);
}
void CustomAnalytics::logLevelFailed(const std::string&, const std::string& level, const std::string& levelNo) {
  LevelEvent("level_failed_", level, levelNo);
}
void CustomAnalytics::logLevelCompleted(const std::string& level, const std::string& levelNo) {
  LevelEvent("level_completed_", level, levelNo);
}
void CustomAnalytics::logLevelCompleted(const std::string&, const std::string& level, const std::string& levelNo) {
  LevelEvent("level_completed_", level, levelNo);
}

void CustomAnalytics::spent_virtual_currency(const std::string& currency, int amount) {
  Send([&](AnalyticsService& analytics) {
    analytics.LogEvent("spend_virtual_currency", currency, std::int64_t{amount});
  });
}

void CustomAnalytics::earn_virtual_currency(const std::string& currency, int amount) {
  Send([&](AnalyticsService& analytics) {
    analytics.LogEvent("earn_virtual_currency", currency, std::int64_t{amount});
  });
}

void CustomAnalytics::upgrade_item(const std::string& name, const std::string& details) {
  Send([&](AnalyticsService& analytics) { analytics.LogEvent("item_updrade", name, details); });
}

int CustomAnalytics::getConsentValue() {
  // With 1 kept and 2 now stored, this call reads and returns 2, and later calls no longer consult
  // the store. Without an engine the kept value is returned unchanged.
  if (ConsentValue > 1) return ConsentValue;
  Engine* engine = CoreRuntime::Current();
  if (!engine) return ConsentValue;
  ConsentValue = SettingsKeys::ConsentValue.Read(engine->Store());
  return ConsentValue;
}

}  // namespace hedgerow
