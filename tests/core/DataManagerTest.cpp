/*
 * Covers the player's saved settings as DataManager exposes them: defaults, range guards, key
 * names, encodings, and when a write reaches the store file. Properties are set through the
 * component and mostly checked by reading the store under the raw key, which ties each property to
 * its key. Most tests use an in-memory store; the last two use a temp file, reopened by a second
 * engine. Work done in the component's first frame, such as unlocking gun 0, needs one engine
 * step.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "CoreFixture.h"
#include "core/DataManager.h"
#include "core/SettingsKeys.h"

using namespace hedgerow;

namespace {

// A scene holding one DataManager, over an in-memory store or a store file.
struct DataWorld : test::CoreWorld {
  // The base is constructed before the members, so the engine and the registered types exist by
  // the time Spawn runs.
  explicit DataWorld(const std::string& storePath = "") : CoreWorld(storePath), data(Spawn<DataManager>("Data")) {}
  // Owned by the engine through its scene object; valid only while this world lives.
  DataManager* data;
};

}  // namespace

// Defaults come from the getters, not from stored values: energy reads 6 and armor 1 although the
// store has no such keys.
TEST(DataManager, FreshStoreReadsTheDefaults) {
  DataWorld w;
  auto* data = w.data;
  EXPECT_EQ(data->Energy(), 6);
  EXPECT_EQ(data->ArmorUpgradeValue(), 1);
  EXPECT_FLOAT_EQ(data->PlayerLevel(), 1.0f);
  EXPECT_EQ(data->Grenade(), 0);
  EXPECT_EQ(data->Coins(), 0);
  EXPECT_EQ(data->LevelsUnlocked(), 0);
  EXPECT_EQ(data->CurrentLevelNo(), 0);
  EXPECT_TRUE(data->IsFirstSession());
  EXPECT_FALSE(data->ArmorEnabled());
  EXPECT_FALSE(data->UseTimeBooster());
  EXPECT_FALSE(data->IS_BONUS_SHOWN(1));
  // Reading never creates a key.
  EXPECT_FALSE(w.Store().HasKey("Game_Energy"));
  EXPECT_FALSE(w.Store().HasKey("FIRST_SESSION_"));
}

TEST(DataManager, OwnsGunZeroFromItsFirstFrame) {
  DataWorld w;
  auto* data = w.data;
  // Spawning alone does not unlock the gun; the write happens during the first step.
  EXPECT_FALSE(data->Is_Gun_Unlocked(0));
  w.engine.Step(0.02);
  EXPECT_EQ(w.Store().GetInt("Gun_Unlocked_0"), 1);
  EXPECT_TRUE(data->Is_Gun_Unlocked(0));
  EXPECT_FALSE(data->Is_Gun_Unlocked(1));
}

TEST(DataManager, InstanceIsTheLatestCreated) {
  DataWorld w;
  auto* data = w.data;
  EXPECT_EQ(DataManager::Instance.Get(), data);
  auto* later = w.Spawn<DataManager>("Data2");
  EXPECT_EQ(DataManager::Instance.Get(), later);
  // The object goes away by the end of the next step. Instance then becomes empty and does not
  // fall back to the first manager, although that one is still alive.
  w.engine.Destroy(&later->Object());
  w.engine.Step(0.02);
  EXPECT_FALSE(DataManager::Instance);
}

// Each guarded property: an in-range value is written first, then the case's value; a dropped
// write must leave the first value in place.
TEST(DataManager, RangeGuardsKeepOrDropWrites) {
  DataWorld w;
  auto* data = w.data;
  // One row per write. Values travel as double so that int and float properties share the table;
  // stored tells whether the second write should win.
  struct Case {
    const char* property;
    std::function<void(DataManager&, double)> set;
    std::function<double(const DataManager&)> get;
    double before;
    double value;
    bool stored;
  };
  // Wraps a setter and getter pair of member pointers into the table's double-based signatures.
  // The cast to int loses nothing, as the int rows hold whole numbers.
  auto intProperty = [](void (DataManager::*set)(int), int (DataManager::*get)() const) {
    return std::make_pair(
        std::function<void(DataManager&, double)>([set](DataManager& d, double v) { (d.*set)(static_cast<int>(v)); }),
        std::function<double(const DataManager&)>([get](const DataManager& d) { return (d.*get)(); }));
  };
  auto grenade = intProperty(&DataManager::SetGrenade, &DataManager::Grenade);
  auto armor = intProperty(&DataManager::SetArmorUpgradeValue, &DataManager::ArmorUpgradeValue);
  auto levels = intProperty(&DataManager::SetLevelsUnlocked, &DataManager::LevelsUnlocked);
  auto energy = intProperty(&DataManager::SetEnergy, &DataManager::Energy);
  std::function<void(DataManager&, double)> setLevel = [](DataManager& d, double v) {
    d.SetPlayerLevel(static_cast<float>(v));
  };
  std::function<double(const DataManager&)> getLevel = [](const DataManager& d) { return d.PlayerLevel(); };

  // The rows sit on both sides of each limit: grenades 0 to 10, armor 1 to 5, player level 0 to 6,
  // ends included. LevelsUnlocked must stay below 20 and energy at most 6, but neither has a lower
  // limit, so -3 and -1 are stored. NaN is dropped too, which a guard that only rejects values
  // below 0 or above 6 would miss, as both comparisons are false for NaN.
  const Case cases[] = {
      {"Grenade", grenade.first, grenade.second, 5, 11, false},
      {"Grenade", grenade.first, grenade.second, 5, -1, false},
      {"Grenade", grenade.first, grenade.second, 5, 0, true},
      {"Grenade", grenade.first, grenade.second, 5, 10, true},
      {"ArmorUpgradeValue", armor.first, armor.second, 3, 0, false},
      {"ArmorUpgradeValue", armor.first, armor.second, 3, 6, false},
      {"ArmorUpgradeValue", armor.first, armor.second, 3, 1, true},
      {"ArmorUpgradeValue", armor.first, armor.second, 3, 5, true},
      {"LevelsUnlocked", levels.first, levels.second, 4, 20, false},
      {"LevelsUnlocked", levels.first, levels.second, 4, 19, true},
      {"LevelsUnlocked", levels.first, levels.second, 4, -3, true},
      {"Energy", energy.first, energy.second, 2, 7, false},
      {"Energy", energy.first, energy.second, 2, 6, true},
      {"Energy", energy.first, energy.second, 2, -1, true},
      {"PlayerLevel", setLevel, getLevel, 2, -0.5, false},
      {"PlayerLevel", setLevel, getLevel, 2, 6.5, false},
      {"PlayerLevel", setLevel, getLevel, 2, 0, true},
      {"PlayerLevel", setLevel, getLevel, 2, 6, true},
      {"PlayerLevel", setLevel, getLevel, 2, std::nan(""), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.property) + " = " + std::to_string(c.value));
    c.set(*data, c.before);
    // If the first write had not landed, an unchanged value afterwards would prove nothing about
    // the guard.
    ASSERT_EQ(c.get(*data), c.before);
    c.set(*data, c.value);
    // For grenades, 5 then 11 must still read 5, while 5 then 10 reads 10.
    EXPECT_EQ(c.get(*data), c.stored ? c.value : c.before);
  }
}

// The first-session key holds 1 once the first session is over. An absent key reads as 0 and so
// means "still the first session", which matches the fresh-store default.
TEST(DataManager, BoolsAreStoredAsIntsAndFirstSessionInverted) {
  DataWorld w;
  auto* data = w.data;
  data->SetIsFirstSession(false);
  EXPECT_EQ(w.Store().GetInt("FIRST_SESSION_"), 1);
  EXPECT_FALSE(data->IsFirstSession());
  data->SetIsFirstSession(true);
  EXPECT_EQ(w.Store().GetInt("FIRST_SESSION_"), 0);
  EXPECT_TRUE(data->IsFirstSession());
  // Any non-zero value is the "true" side of its encoding.
  w.Store().SetInt("FIRST_SESSION_", 7);
  EXPECT_FALSE(data->IsFirstSession());

  data->SetArmorEnabled(true);
  EXPECT_EQ(w.Store().GetInt("Armour_Selected"), 1);
  data->SetArmorEnabled(false);
  EXPECT_EQ(w.Store().GetInt("Armour_Selected"), 0);
  w.Store().SetInt("Armour_Selected", 2);
  EXPECT_TRUE(data->ArmorEnabled());

  data->SetUseShieldBooster(true);
  EXPECT_EQ(w.Store().GetInt("Shield_Booster"), 1);
  data->SetUseTimeBooster(true);
  EXPECT_EQ(w.Store().GetInt("Timer_Booster"), 1);
}

TEST(DataManager, NumberedKeysAppendTheIdInDecimal) {
  DataWorld w;
  auto* data = w.data;
  data->Unlock_Gun(12);
  EXPECT_EQ(w.Store().GetInt("Gun_Unlocked_12"), 1);
  EXPECT_TRUE(data->Is_Gun_Unlocked(12));
  data->SET_BONUS_SHOWN(3);
  EXPECT_EQ(w.Store().GetInt("BONUS_3"), 1);
  EXPECT_TRUE(data->IS_BONUS_SHOWN(3));
  // Bonus 3 is set, but 30 must not match it: the whole decimal id is part of the key.
  EXPECT_FALSE(data->IS_BONUS_SHOWN(30));
  EXPECT_EQ(SettingsKeys::LevelsUnlockedOfMode.Key(9), "LevelsUnlocked9");
  EXPECT_EQ(SettingsKeys::Chapter.Key(5), "Chapter5");
}

// Each property gets a different number, so a setter that wrote to a neighbour's key would be
// noticed. Coins also accept a negative amount.
TEST(DataManager, UnguardedPropertiesUseTheirOwnKeys) {
  DataWorld w;
  auto* data = w.data;
  data->SetCoins(-40);
  data->SetRateUs(3);
  data->SetSelectedRobotTexture(4);
  data->SetCurrentLevelNo(5);
  data->SetGun_Selected(6);
  data->SetEnvironment_Selected(7);
  data->SetTotal_Bonus_Given(8);
  data->SetEnemyDamage_Multiplier(9);
  data->SetSpeed_Multiplier(10);
  data->SetHealth_Multiplier(11);
  EXPECT_EQ(w.Store().GetInt("Coins"), -40);
  EXPECT_EQ(w.Store().GetInt("Rate Us"), 3);
  EXPECT_EQ(w.Store().GetInt("Current Robot Texture"), 4);
  EXPECT_EQ(w.Store().GetInt("CurrentLevelNo"), 5);
  EXPECT_EQ(w.Store().GetInt("Selected_Gun"), 6);
  EXPECT_EQ(w.Store().GetInt("Selected_Environment"), 7);
  EXPECT_EQ(w.Store().GetInt("Total_Bonus_Given"), 8);
  EXPECT_EQ(w.Store().GetInt("EnemyDamage_Multiplier"), 9);
  EXPECT_EQ(w.Store().GetInt("Speed_Multiplier"), 10);
  EXPECT_EQ(w.Store().GetInt("Health_Multiplier"), 11);
  EXPECT_EQ(data->Coins(), -40);
}

// Values kept by a store file must come back in a new engine on the same file.
TEST(DataManager, FloatIntAndTextKeysSurviveReopeningTheStoreFile) {
  // Declared outside both blocks so that it outlives the two engines; its destructor deletes the
  // file.
  test::TempFile file("core_datamanager_reopen.db");
  {
    DataWorld w(file.Path());
    w.data->SetPlayerLevel(3.5f);
    w.data->SetCoins(1234);
    SettingsKeys::Language.Write(w.Store(), "Deutsch");
    // Runs the first frame, which unlocks gun 0, and the commit at its end, so the coins are in
    // the file before the engine closes.
    w.engine.Step(0.02);
  }
  {
    // This world never steps, so the gun 0 flag read below can only have come from the file.
    DataWorld w(file.Path());
    EXPECT_FLOAT_EQ(w.data->PlayerLevel(), 3.5f);
    EXPECT_EQ(w.data->Coins(), 1234);
    EXPECT_EQ(SettingsKeys::Language.Read(w.Store()), "Deutsch");
    EXPECT_EQ(w.Store().GetInt("Gun_Unlocked_0"), 1);
  }
}

// Saving properties reach the file at once; the others only with the frame's commit. The store
// holds its file while open, so what reached it is read after the game dies right after the call.
TEST(DataManager, SavingPropertiesReachTheFileBeforeTheFrameEnds) {
  struct Case {
    const char* key;
    std::function<void(DataManager&)> set;
    bool stepFrame;
    std::optional<int> kept;
  };
  // Coins and grenades wait for the frame's commit, so they are lost without a step. The other
  // properties listed save within the setter. The last two rows differ only in the step, which
  // shows that the commit is what keeps the grenades.
  const Case cases[] = {
      {"Coins", [](DataManager& d) { d.SetCoins(50); }, false, std::nullopt},
      {"CurrentLevelNo", [](DataManager& d) { d.SetCurrentLevelNo(7); }, false, 7},
      {"LevelsUnlocked", [](DataManager& d) { d.SetLevelsUnlocked(19); }, false, 19},
      {"Rate Us", [](DataManager& d) { d.SetRateUs(2); }, false, 2},
      {"Current Robot Texture", [](DataManager& d) { d.SetSelectedRobotTexture(5); }, false, 5},
      {"Grenade", [](DataManager& d) { d.SetGrenade(3); }, false, std::nullopt},
      {"Grenade", [](DataManager& d) { d.SetGrenade(3); }, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + (c.stepFrame ? " after the frame" : ""));
    // Created before the fork, so parent and child share one path, built from the parent's process
    // id. The child leaves through _exit, which leaves the removal to the parent.
    test::TempFile file("core_datamanager_save.db");
    // No engine exists in the parent at this point; the child builds its own and dies with it.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      DataWorld w(file.Path());
      c.set(*w.data);
      if (c.stepFrame) w.engine.Step(0.02);
      _exit(0);  // no destructor: only what already reached the file is kept
    }
    int status = 0;
    // The child must have ended before the file is opened again, as a living engine holds it.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child that crashed would also leave no key behind and could pass for an expected loss.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    Engine reader{test::CoreOptions(file.Path())};
    // GetInt alone could not tell an absent key from a stored zero, so presence is checked first.
    std::optional<int> kept =
        reader.Store().HasKey(c.key) ? std::optional<int>(reader.Store().GetInt(c.key)) : std::nullopt;
    EXPECT_EQ(kept, c.kept);
  }
}
