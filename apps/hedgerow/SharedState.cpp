/*
 * Passes the game's static values, read afresh at each call, to a generic callback that either
 * stores them by name or feeds them to a hasher. The trace writer uses the first for keyframes and
 * the second for frame hashes.
 */
#include "SharedState.h"

#include <type_traits>

#include "core/AdsManager.h"
#include "core/Constants.h"
#include "core/RemoteValues.h"

namespace hedgerow::runner {

namespace {

// Every value, in one list for both the JSON and the hash.
template <class F>
void EachValue(F&& f) {
  // The hash gets only values, in this order, so moving or adding a line can change it; renaming
  // one changes just the JSON key.
  f("modeSelection_Index", Constants::modeSelection_Index);
  f("nextButtonPressed", Constants::nextButtonPressed);
  f("rocketfire", Constants::rocketfire);
  f("totalCovers", Constants::totalCovers);
  f("coverIndex", Constants::coverIndex);
  f("zombiesInCover", Constants::zombiesInCover);
  f("tempKillCounter", Constants::tempKillCounter);
  f("fired", Constants::fired);
  f("levelSelected", Constants::levelSelected);
  f("gunSelected", Constants::gunSelected);
  f("totalEnemies", Constants::totalEnemies);
  f("killCounter", Constants::killCounter);
  f("headShotCounter", Constants::headShotCounter);
  f("transparent", Constants::transparent);
  f("AdsManager.CURRMODE", AdsManager::CURRMODE);
  f("RemoteValues.time1ForAds", RemoteValues::Time1ForAds());  // when the ad pacing last restarted
}

}  // namespace

nlohmann::json SharedGameState() {
  nlohmann::json out = nlohmann::json::object();
  EachValue([&out](const char* name, auto value) { out[name] = value; });
  return out;
}

void HashSharedGameState(StateHasher& h) {
  EachValue([&h](const char*, auto value) {
    // Taking the value by auto drops const and references, so these tests compare plain types.
    if constexpr (std::is_same_v<decltype(value), bool>)
      h.AddBool(value);
    else if constexpr (std::is_same_v<decltype(value), double>)
      h.AddDouble(value);
    else
      h.AddInt(value);
  });
}

}  // namespace hedgerow::runner
