/*
 * Drives the armour panel of the gun screen as a player would, by opening it and pressing its
 * buttons, and compares the widgets with the store. Upgrades run from level 1 to 5 and are paid in
 * coins, while switching the armour on or off is free. Most tests go through OpenAt(), which sets
 * the level and coins before the panel opens.
 */
#include "ShopFixture.h"
#include "menus/ArmorPanel_ViewPresenter.h"

namespace hedgerow::shoptest {
namespace {

constexpr const char* kPanel = "Canvas/GunScreen/Armor";

class ArmorShop : public ShopTest {
 protected:
  ArmorPanel_ViewPresenter& Panel() { return Get<ArmorPanel_ViewPresenter>(kPanel); }
  std::string Widget(const std::string& name) { return std::string(kPanel) + "/" + name; }
  std::string EquipPicture() { return Get<Image>(Widget("Equip")).sprite; }
  // A store without the key counts as level 1, the level of a new player.
  int StoredLevel() { return Store().GetInt("Armor_Upgrade", 1); }
  // The panel sits on the gun screen.
  void OpenPanel() {
    Open("Canvas/GunScreen");
    Open(kPanel);
  }
  // The store is written before the panel opens, so the panel comes up with these values and needs
  // no refresh.
  void OpenAt(int level, int coins) {
    Store().SetInt("Armor_Upgrade", level);
    SetCoins(coins);
    OpenPanel();
  }
};

TEST_F(ArmorShop, NewPlayerSeesLevelOneAtAHundredWithArmourOff) {
  Start();
  OpenPanel();
  EXPECT_EQ(Panel().CurrentUpgrade(), 1);
  // The bar shows the level out of five, so 1 / 5 gives 0.2.
  EXPECT_FLOAT_EQ(Fill(Widget("Fill")), 0.2f);
  EXPECT_EQ(TextOf(Widget("Price")), "PRICE : 100");
  EXPECT_FALSE(Panel().IsArmorEquipped());
  EXPECT_EQ(EquipPicture(), "armor_off");
  EXPECT_TRUE(Usable(Widget("Upgrade")));
  EXPECT_EQ(MaxedOutPlays(), 0);
}

TEST_F(ArmorShop, UpgradeIsRefusedOrBoughtByTheCoins) {
  // The price depends on the level being left: going from 3 to 4 with 1000 coins costs 300 and
  // leaves 700, and the label then asks 400 for the next step. The label at level 5 shows no
  // price.
  struct Case {
    int level, coins;
    int levelAfter, coinsAfter;
    const char* label;
    bool refused;
  };
  const Case cases[] = {
      {3, 250, 3, 250, "PRICE : 300", true},  // one level costs 100 x the level
      {1, 100, 2, 0, "PRICE : 200", false},   // exactly enough
      {2, 99, 2, 99, "PRICE : 200", true},    // one coin short
      {3, 1000, 4, 700, "PRICE : 400", false}, {4, 400, 5, 0, "FULLY UPGRADED", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " with " << c.coins);
    Fresh();
    Start();
    OpenAt(c.level, c.coins);
    // The press itself succeeds even when the purchase is refused, as the button stays usable
    // below level 5. The refusal shows in the "NotEnough" panel and the unchanged coins.
    ASSERT_TRUE(Press(Widget("Upgrade")));

    EXPECT_EQ(StoredLevel(), c.levelAfter);
    EXPECT_EQ(Panel().CurrentUpgrade(), c.levelAfter);
    EXPECT_EQ(Coins(), c.coinsAfter);
    EXPECT_EQ(TextOf(Widget("Price")), c.label);
    EXPECT_FLOAT_EQ(Fill(Widget("Fill")), c.levelAfter / 5.0f);
    EXPECT_EQ(Shown("Canvas/GunScreen/NotEnough"), c.refused);
    EXPECT_EQ(Usable(Widget("Upgrade")), c.levelAfter < 5);
    EXPECT_EQ(MaxedOutPlays(), c.levelAfter == 5 ? 1 : 0);
    if (!c.refused) {
      EXPECT_EQ(TextOf("Canvas/TopBar/Coins"), std::to_string(c.coinsAfter));
    }
  }
}

TEST_F(ArmorShop, FourUpgradesFromANewPlayerCostAThousand) {
  Start();
  OpenAt(1, 1000);
  // 100 + 200 + 300 + 400 uses up the 1000 coins exactly, and at level 5 the button no longer
  // accepts a press.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(Press(Widget("Upgrade")));
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(StoredLevel(), 5);
  EXPECT_FALSE(Press(Widget("Upgrade")));
}

TEST_F(ArmorShop, FullyUpgradedOnOpeningAndNotSoldFurther) {
  Start();
  OpenAt(5, 5000);
  EXPECT_EQ(TextOf(Widget("Price")), "FULLY UPGRADED");
  EXPECT_FLOAT_EQ(Fill(Widget("Fill")), 1.0f);
  EXPECT_FALSE(Usable(Widget("Upgrade")));
  EXPECT_EQ(MaxedOutPlays(), 1);

  // Reached by code only, as the button is unusable.
  Panel().Upgrade_Armor();
  // With 5000 coins the money is not the obstacle: at level 5 the call takes the refused path,
  // charges nothing and still shows "NotEnough".
  EXPECT_EQ(Coins(), 5000);
  EXPECT_EQ(StoredLevel(), 5);
  EXPECT_TRUE(Shown("Canvas/GunScreen/NotEnough"));
}

TEST_F(ArmorShop, SwitchingArmourNeedsNoCoinsAndIsKept) {
  Start();
  OpenAt(3, 0);
  ASSERT_TRUE(Press(Widget("Equip")));
  EXPECT_TRUE(Panel().IsArmorEquipped());
  // The fallback differs from the expected value here and in the later check for 0, so a key that
  // was never written cannot pass.
  EXPECT_EQ(Store().GetInt("Armour_Selected", 0), 1);
  EXPECT_EQ(EquipPicture(), "armor_on");

  // Reopening makes the panel take its state from the store again.
  Close(kPanel);
  Open(kPanel);
  EXPECT_TRUE(Panel().IsArmorEquipped()) << "read back from the store";
  EXPECT_EQ(EquipPicture(), "armor_on");

  ASSERT_TRUE(Press(Widget("Equip")));
  EXPECT_EQ(Store().GetInt("Armour_Selected", 1), 0);
  EXPECT_EQ(EquipPicture(), "armor_off");
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(StoredLevel(), 3);
}

}  // namespace
}  // namespace hedgerow::shoptest
