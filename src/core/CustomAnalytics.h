#pragma once
#include <functional>
#include <string>

namespace hedgerow {

class AnalyticsService;

// How the game's analytics events are named and sent. Every operation catches any failure of
// the analytics service and logs it; nothing reaches the caller. Works through the engine that
// CoreRuntime has attached and does nothing without one. Main thread only.
class CustomAnalytics {
 public:
  // Consent status kept once read; process-wide, -1 until read.
  static inline int ConsentValue = -1;

  static void logDesignEvent(const std::string& eventName);
  static void logLevelStarted(const std::string& level, const std::string& levelNo);
  static void logLevelStarted(const std::string& world, const std::string& level, const std::string& levelNo);
  static void logLevelFailed(const std::string& level, const std::string& levelNo);
  static void logLevelFailed(const std::string& world, const std::string& level, const std::string& levelNo);
  static void logLevelCompleted(const std::string& level, const std::string& levelNo);
  static void logLevelCompleted(const std::string& world, const std::string& level, const std::string& levelNo);
  static void spent_virtual_currency(const std::string& currency, int amount);
  static void earn_virtual_currency(const std::string& currency, int amount);
  static void upgrade_item(const std::string& name, const std::string& details);
  // A kept value above 1 is returned as it is; otherwise the stored "ConsentValue" is read
  // again, kept and returned.
  static int getConsentValue();

  // Every " " of the name replaced by "_".
  static std::string EventName(const std::string& name);

 private:
  static void Send(const std::function<void(AnalyticsService&)>& send);
  static void LevelEvent(const char* prefix, const std::string& level, const std::string& levelNo);
};

}  // namespace hedgerow
