/*
 * Turns ad kinds and event fields into the short text that the ad journal entries are built from.
 */
#include "platform/services/AdService.h"

#include <fmt/format.h>

namespace hedgerow {

const char* AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return "banner";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::Rewarded:
      return "rewarded";
    case AdKind::Native:
      return "native";
    case AdKind::Icon:
      return "icon";
  }
  return "banner";
}

// Only a negative view is left out, so view 0 is written; anchor "shop" with placement 3 gives
// "anchor=shop placement=3".
std::string AdEvent::ToString() const {
  std::string text;
  auto add = [&](const std::string& part) { text += (text.empty() ? "" : " ") + part; };
  if (view >= 0) add(fmt::format("view={}", view));
  if (!anchor.empty()) add("anchor=" + anchor);
  add(fmt::format("placement={}", placement));
  if (!error.empty()) add("error=" + error);
  return text;
}

}  // namespace hedgerow
