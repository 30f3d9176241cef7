#pragma once
// Components that stand in for the peers the mission layer reaches through its interfaces and
// that live in the layers above it (the player's look and inventory, the control panel, the cover
// mode, the menu's panels, zombies and civilians). Each notes what it was asked.
#include <string>
#include <vector>

#include "mission/CoinDisplay.h"
#include "mission/ControlPanel.h"
#include "mission/CoverSequence.h"
#include "mission/GrenadeReward.h"
#include "mission/LookControl.h"
#include "mission/ShotTarget.h"
#include "mission/WeaponInventory.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace hedgerow::test {

struct LookStandIn : Component, LookControl {
  std::vector<float>* seen = nullptr;  // x and y of every call
  bool withY = true;
  void SetLookSensitivity(float x, float y) override {
    seen->push_back(x);
    if (withY) seen->push_back(y);
  }
};

struct WeaponsStandIn : Component, WeaponInventory {
  std::vector<int> claimed;
  int setUps = 0;
  void MarkClaimedGun(int gun) override { claimed.push_back(gun); }
  void RunWeaponSetUp() override { ++setUps; }
};

struct ControlPanelStandIn : Component, ControlPanel {
  Image* fill = nullptr;
  GameObject* pick = nullptr;
  GameObject* grenade = nullptr;
  Image* ArmorFillImage() const override { return fill; }
  GameObject* PickButton() const override { return pick; }
  GameObject* GrenadeButton() const override { return grenade; }
};

struct CoversStandIn : Component, CoverSequence {
  int* wakes = nullptr;
  void ActiveNextCover() override { ++*wakes; }
};

struct GrenadeRewardStandIn : Component, GrenadeReward {
  int* given = nullptr;
  void Give_1_Grenade() override { ++*given; }
};

struct CoinDisplayStandIn : Component, CoinDisplay {
  int* refreshes = nullptr;
  void RefreshCoins() override { ++*refreshes; }
};

// Notes "[kind ]<its object> <damage>" for damage and "stop <head>" for a head shot's stop.
struct ShotTargetStandIn : Component, ShotTarget {
  std::string kind;
  std::vector<std::string>* calls = nullptr;
  void ApplyDamage(float damage) override {
    calls->push_back((kind.empty() ? "" : kind + " ") + Object().Name() + " " +
                     std::to_string(static_cast<int>(damage)));
  }
  void StopAfterHeadShot(GameObject& head) override { calls->push_back("stop " + head.Name()); }
};

}  // namespace hedgerow::test
