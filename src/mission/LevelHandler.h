#pragma once
#include <vector>

#include "core/GameNumbers.h"
#include "platform/engine/Component.h"

namespace hedgerow {

// Turns the mode and level chosen in the menus into the gameplay scene's starting state: shows the
// level's objects, sets the enemy total and the rockets, and in the bike and car chapters starts
// the player in the vehicle and later puts him back on foot where the vehicle stands. One scene.
class LevelHandler : public Component {
 public:
  static constexpr int kMissionRockets = 10;
  static constexpr double kFootHideDelay = 2.0;  // real seconds: on-foot play shows this long
  static constexpr double kFootGunDelay = 1.2;   // game seconds before the gun comes back
  static constexpr float kLeaveVehicleLift = 2.0f;

  static inline Ref<LevelHandler> instance;  // process-wide; reads empty once its scene is gone

  Ref<GameObject> levelsParent;
  Ref<GameObject> freeZombieMode;
  Ref<GameObject> freeCivillianMode;
  Ref<GameObject> previousLevels;
  std::vector<Ref<GameObject>> playerPositions;
  Ref<GameObject> fpsPlayer;
  Ref<GameObject> mainFpsPlayer;
  std::vector<int> levelEnemies;
  std::vector<Ref<GameObject>> sniperLevels;
  std::vector<Ref<GameObject>> sniperLevel_PlayerPos;
  std::vector<int> sniperLevelTotalEnemies;
  std::vector<Ref<GameObject>> sniperLevel_Controls_Off;
  std::vector<Ref<GameObject>> bikeCar_Postions;
  std::vector<Ref<GameObject>> footTrigger;
  Ref<GameObject> realBike;
  Ref<GameObject> realCar;
  std::vector<Ref<GameObject>> foot_Objects;
  std::vector<Ref<GameObject>> bike_Objects;
  std::vector<Ref<GameObject>> car_Objects;
  Ref<GameObject> fader;
  // The weapons holder; its "PlayerWeapons" component is asked to re-arm by its "Temp" operation.
  Ref<GameObject> playerWeapons;
  Ref<GameObject> playerCamera;

  void Created() override;
  void FirstFrame() override;

  void ResetPlayer();
  void SwitchToFoot();
  Routine DisableFoot();
  Routine EnableFootGun();

  int ModeIndex() const { return modeIndex; }

  static void Reflect(TypeBuilder<LevelHandler>& b);

 private:
  void SniperSetUp(int level);
  void SoldierSetUp(int level);
  void VehicleSetUp(int level);
  GameObject* Vehicle() const;  // the car in mode 9, the bike in mode 8
  // The on-foot player that the mission HUD holds.
  GameObject* OnFootPlayer() const;
  // Logs and returns false when `level` has no entry in an array of `size`.
  bool HasEntry(const char* array, size_t size, int level) const;

  int modeIndex = 0;
};

}  // namespace hedgerow
