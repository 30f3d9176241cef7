/*
 * Applies the chosen mode and level once, on the first frame, and then serves later calls that
 * move the player. Created publishes the instance and the mode; FirstFrame branches on that mode,
 * and a vehicle mode runs the soldier set-up first and its own on top. Level indices pass through
 * HasEntry before they index a list, so a list that is too short costs one step and not the whole
 * set-up. Leaving a vehicle takes two stages: SwitchToFoot moves the player and swaps the object
 * groups at once, and EnableFootGun re-arms him and shows levelsParent after a delay.
 */
#include "mission/LevelHandler.h"

#include <string>

#include "core/Constants.h"
#include "mission/SceneUIManager.h"
#include "platform/engine/Engine.h"
#include "platform/fps/FPSPlayer.h"

namespace hedgerow {

namespace {

void PlaceAt(GameObject& object, const GameObject& point) {
  object.SetPosition(point.Position());
  object.SetRotation(point.Rotation());
}

}  // namespace

void LevelHandler::Reflect(TypeBuilder<LevelHandler>& b) {
  b.Field("levelsParent", &LevelHandler::levelsParent)
      .Field("freeZombieMode", &LevelHandler::freeZombieMode)
      .Field("freeCivillianMode", &LevelHandler::freeCivillianMode)
      .Field("previousLevels", &LevelHandler::previousLevels)
      .Field("playerPositions", &LevelHandler::playerPositions)
      .Field("fpsPlayer", &LevelHandler::fpsPlayer)
      .Field("mainFpsPlayer", &LevelHandler::mainFpsPlayer)
      .Field("levelEnemies", &LevelHandler::levelEnemies)
      .Field("sniperLevels", &LevelHandler::sniperLevels)
      .Field("sniperLevel_PlayerPos", &LevelHandler::sniperLevel_PlayerPos)
      .Field("sniperLevelTotalEnemies", &LevelHandler::sniperLevelTotalEnemies)
      .Field("sniperLevel_Controls_Off", &LevelHandler::sniperLevel_Controls_Off)
      .Field("bikeCar_Postions", &LevelHandler::bikeCar_Postions)
      .Field("footTrigger", &LevelHandler::footTrigger)
      .Field("realBike", &LevelHandler::realBike)
      .Field("realCar", &LevelHandler::realCar)
      .Field("foot_Objects", &LevelHandler::foot_Objects)
      .Field("bike_Objects", &LevelHandler::bike_Objects)
      .Field("car_Objects", &LevelHandler::car_Objects)
      .Field("fader", &LevelHandler::fader)
      .Field("playerWeapons", &LevelHandler::playerWeapons)
      .Field("playerCamera", &LevelHandler::playerCamera)
      .Op("ResetPlayer", &LevelHandler::ResetPlayer)
      .Op("SwitchToFoot", &LevelHandler::SwitchToFoot);
}

// Callers index only after a true result. With 3 entries, levels 0 to 2 pass, while 3 and -1 are
// logged and refused; the sign is tested before the cast because -1 as size_t becomes a huge
// number.
bool LevelHandler::HasEntry(const char* array, size_t size, int level) const {
  if (level >= 0 && static_cast<size_t>(level) < size) return true;
  GetEngine().GetLog().Warning("LevelHandler: level " + std::to_string(level) + " has no entry in " + array + " (" +
                               std::to_string(size) + " entries); step skipped");
  return false;
}

// Known from creation, before any first frame: the look asks for the level's start position on its
// own first frame, which may come before this component's in a scene.
void LevelHandler::Created() {
  instance = this;
  modeIndex = Constants::modeSelection_Index;
}

void LevelHandler::FirstFrame() {
  instance = this;
  modeIndex = Constants::modeSelection_Index;
  // A mode outside the known range leaves the scene as loaded, with no enemy total or rockets set.
  if (modeIndex > Mode::Last || modeIndex < 0) return;
  const int level = Constants::levelSelected;

  switch (modeIndex) {
    case Mode::Sniper:
      SniperSetUp(level);
      break;
    case Mode::FreeZombie:
      SetActive(previousLevels, false);
      SetActive(freeZombieMode, true);
      break;
    case Mode::FreeCivilian:
      SetActive(previousLevels, false);
      SetActive(freeCivillianMode, true);
      break;
    default:
      SoldierSetUp(level);
      break;
  }
  // Bike and Car have already gone through the default case, so their enemy total and rockets are
  // set by now.
  if (modeIndex == Mode::Bike || modeIndex == Mode::Car) VehicleSetUp(level);
}

void LevelHandler::SniperSetUp(int level) {
  // MissionRules completes the mission when the kill counter equals this total; without an entry
  // the earlier value stays in force.
  if (HasEntry("sniperLevelTotalEnemies", sniperLevelTotalEnemies.size(), level))
    Constants::totalEnemies = sniperLevelTotalEnemies[level];
  Constants::rocketfire = kMissionRockets;
  SetActive(previousLevels, false);
  if (HasEntry("sniperLevels", sniperLevels.size(), level)) SetActive(sniperLevels[level], true);
  SetAllActive(sniperLevel_Controls_Off, false);
}

void LevelHandler::SoldierSetUp(int level) {
  if (HasEntry("levelEnemies", levelEnemies.size(), level)) Constants::totalEnemies = levelEnemies[level];
  Constants::rocketfire = kMissionRockets;
}

void LevelHandler::VehicleSetUp(int level) {
  if (HasEntry("footTrigger", footTrigger.size(), level)) SetActive(footTrigger[level], true);
  // Only starts the swap: the on-foot objects stay until DisableFoot's wait ends, while the
  // vehicle is placed right away.
  StartRoutine(DisableFoot());
  if (GameObject* vehicle = Vehicle()) {
    if (HasEntry("bikeCar_Postions", bikeCar_Postions.size(), level) && bikeCar_Postions[level])
      PlaceAt(*vehicle, *bikeCar_Postions[level]);
  }
  // Stays hidden during the ride, until EnableFootGun shows it again.
  SetActive(levelsParent, false);
}

// Null outside the two vehicle modes, which lets callers skip their vehicle steps.
GameObject* LevelHandler::Vehicle() const {
  if (modeIndex == Mode::Car) return realCar.Get();
  if (modeIndex == Mode::Bike) return realBike.Get();
  return nullptr;
}

GameObject* LevelHandler::OnFootPlayer() const {
  if (!SceneUIManager::instance || !SceneUIManager::instance->fPSPlayer) return nullptr;
  return &SceneUIManager::instance->fPSPlayer->Object();
}

Routine LevelHandler::DisableFoot() {
  // Real time: the objective dialog holds the time scale at 0 while the ride is being set up.
  co_await WaitForSecondsRealtime(kFootHideDelay);
  SetAllActive(foot_Objects, false);
  if (modeIndex == Mode::Bike) SetAllActive(bike_Objects, true);
  if (modeIndex == Mode::Car) SetAllActive(car_Objects, true);
}

// Puts both player objects at the level's start point, taken from the sniper list in sniper mode.
// A missing entry or an empty reference leaves them where they are.
void LevelHandler::ResetPlayer() {
  if (modeIndex > Mode::Last) return;
  const int level = Constants::levelSelected;
  const bool sniper = modeIndex == Mode::Sniper;
  const auto& points = sniper ? sniperLevel_PlayerPos : playerPositions;
  if (!HasEntry(sniper ? "sniperLevel_PlayerPos" : "playerPositions", points.size(), level)) return;
  GameObject* start = points[level].Get();
  if (!start) return;
  if (mainFpsPlayer) PlaceAt(*mainFpsPlayer, *start);
  if (fpsPlayer) PlaceAt(*fpsPlayer, *start);
}

void LevelHandler::SwitchToFoot() {
  SetActive(fader, true);
  if (GameObject* vehicle = Vehicle()) {
    // Player and camera share the vehicle's heading, so the view carries on in the direction of
    // travel. The lift is added to the vehicle's height: at 0.5 it puts the player at 2.5.
    const Quat heading = vehicle->Rotation();
    if (GameObject* player = OnFootPlayer()) {
      player->SetPosition(vehicle->Position() + Vec3(0, kLeaveVehicleLift, 0));
      player->SetRotation(heading);
    }
    if (playerCamera) playerCamera->SetRotation(heading);
    // Reached only with a vehicle, so a mode other than Car can only be Bike here.
    SetAllActive(modeIndex == Mode::Car ? car_Objects : bike_Objects, false);
  }
  SetAllActive(foot_Objects, true);
  StartRoutine(EnableFootGun());
}

Routine LevelHandler::EnableFootGun() {
  // Game time, unlike the wait in DisableFoot: a time scale of 0 holds the gun back too.
  co_await WaitForSeconds(kFootGunDelay);
  if (playerWeapons) {
    Component* weapons = nullptr;
    // The component is matched by its type name, as no such class is included here; the loop stops
    // at the first match.
    for (size_t i = 0; i < playerWeapons->ComponentCount() && !weapons; ++i)
      if (playerWeapons->ComponentAt(i)->Type().name == "PlayerWeapons") weapons = playerWeapons->ComponentAt(i);
    if (weapons)
      weapons->CallOperation("Temp");
    else
      GetEngine().GetLog().Warning("LevelHandler: " + playerWeapons->Name() + " carries no PlayerWeapons to re-arm");
  }
  SetActive(levelsParent, true);
}

}  // namespace hedgerow
