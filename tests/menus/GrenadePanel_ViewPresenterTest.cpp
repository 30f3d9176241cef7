/*
 * Exercises the grenade panel of the gun screen: the stored count, the coin balance, the price
 * that climbs with purchases and the grenade given for a video. Tests usually seed the store and
 * the coins first, then open the gun screen and the panel, press a widget by its path, and compare
 * the labels with the store and the balance. The count lives in the store and survives a scene
 * reload, while the price factor lives in the panel and does not. Purchases and rewards share the
 * limit of ten.
 */
#include "ShopFixture.h"
#include "menus/GrenadePanel_ViewPresenter.h"
#include "mission/RewardedVideo.h"

namespace hedgerow::shoptest {
namespace {

constexpr const char* kPanel = "Canvas/GunScreen/Grenades";

class GrenadeShop : public ShopTest {
 protected:
  GrenadePanel_ViewPresenter& Panel() { return Get<GrenadePanel_ViewPresenter>(kPanel); }
  std::string Widget(const std::string& name) { return std::string(kPanel) + "/" + name; }
  int Stored() { return Store().GetInt("Grenade", 0); }
  // The panel sits on the gun screen.
  void OpenPanel() {
    Open("Canvas/GunScreen");
    Open(kPanel);
  }
  // Both values are written before the panel opens, so that its first display already reflects
  // them.
  void OpenWith(int grenades, int coins) {
    Store().SetInt("Grenade", grenades);
    SetCoins(coins);
    OpenPanel();
  }
};

TEST_F(GrenadeShop, OpeningShowsTheStoredCountAndPrice) {
  Start();
  OpenWith(3, 0);
  EXPECT_EQ(Panel().GrenadeAmount(), 3);
  EXPECT_EQ(TextOf(Widget("Counter")), "3 / 10");
  // 3 of 10 grenades fill 3 / 10 = 0.3 of the bar.
  EXPECT_FLOAT_EQ(Fill(Widget("Fill")), 0.3f);
  EXPECT_EQ(TextOf(Widget("Price")), "PRICE : 100");
  // The button is usable with 0 coins: a lack of money is answered on the press, not by disabling
  // the button.
  EXPECT_TRUE(Usable(Widget("Buy")));
}

TEST_F(GrenadeShop, TenOnOpeningCannotBeBought) {
  Start();
  OpenWith(10, 1000);
  EXPECT_EQ(TextOf(Widget("Price")), "MAX GRENADES EQUIPPED");
  EXPECT_FALSE(Usable(Widget("Buy")));
  // Press returns false for an unusable button, so the 1000 coins must stay untouched.
  EXPECT_FALSE(Press(Widget("Buy")));
  EXPECT_EQ(Coins(), 1000);
}

TEST_F(GrenadeShop, BuyingTheTenthFillsThePanel) {
  Start();
  // Both limits at once: one grenade below the maximum and exactly the first price of 100.
  OpenWith(9, 100);
  ASSERT_TRUE(Press(Widget("Buy")));
  EXPECT_EQ(Stored(), 10);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(TextOf(Widget("Counter")), "10 / 10");
  EXPECT_FLOAT_EQ(Fill(Widget("Fill")), 1.0f);
  EXPECT_EQ(TextOf(Widget("Price")), "MAX GRENADES EQUIPPED");
  EXPECT_FALSE(Usable(Widget("Buy")));
  EXPECT_EQ(MaxedOutPlays(), 1);
  EXPECT_EQ(TextOf("Canvas/TopBar/Coins"), "0");
}

TEST_F(GrenadeShop, TooFewCoinsBuyNothing) {
  Start();
  OpenWith(2, 99);
  // The press itself succeeds although 99 is one coin short; the refusal appears as the popup and
  // as unchanged values.
  ASSERT_TRUE(Press(Widget("Buy")));
  EXPECT_TRUE(Shown("Canvas/GunScreen/NotEnough"));
  EXPECT_EQ(Stored(), 2);
  EXPECT_EQ(Coins(), 99);
  EXPECT_EQ(TextOf(Widget("Counter")), "2 / 10");
  EXPECT_EQ(TextOf(Widget("Price")), "PRICE : 100");
}

TEST_F(GrenadeShop, PriceRisesEachPurchaseAndStartsAgainWithTheScene) {
  Start();
  OpenWith(0, 1000);
  // The price grows by half the base price with each purchase: 100, 150 and 200 are paid, and 250
  // is the next one shown.
  for (const char* next : {"PRICE : 150", "PRICE : 200", "PRICE : 250"}) {
    ASSERT_TRUE(Press(Widget("Buy")));
    EXPECT_EQ(TextOf(Widget("Price")), next);
  }
  EXPECT_EQ(Coins(), 1000 - 100 - 150 - 200);
  EXPECT_EQ(Stored(), 3);
  EXPECT_EQ(TextOf(Widget("Counter")), "3 / 10");

  // The factor stays with the panel while the menu scene lives.
  Close(kPanel);
  Open(kPanel);
  EXPECT_EQ(TextOf(Widget("Price")), "PRICE : 250");

  // A reload drops the raised factor but not the stored count of 3, so the next purchase costs 100
  // again and brings the count to 4.
  Reload();
  OpenPanel();
  EXPECT_EQ(TextOf(Widget("Price")), "PRICE : 100");
  int coins = Coins();
  ASSERT_TRUE(Press(Widget("Buy")));
  EXPECT_EQ(Coins(), coins - 100);
  EXPECT_EQ(Stored(), 4);
}

TEST_F(GrenadeShop, UnevenPriceShowsItsDecimalsAndChargesTheWholeCoins) {
  // With a base price of 75 the second price is 75 x 1.5 = 112.5.
  Start(kTips, 75);
  OpenWith(0, 500);
  EXPECT_EQ(TextOf(Widget("Price")), "PRICE : 75");
  Press(Widget("Buy"));
  EXPECT_EQ(TextOf(Widget("Price")), "PRICE : 112.5");
  Press(Widget("Buy"));
  // The fraction is dropped when charging: 112.5 costs 112, which leaves 313 of 500 coins.
  EXPECT_EQ(Coins(), 500 - 75 - 112);
}

TEST_F(GrenadeShop, RewardedGrenadeGivesTheTenthButNoEleventh) {
  Start();
  OpenWith(9, 1000);
  EXPECT_TRUE(RewardedVideo::GiveRewardedGrenade(E()));
  EXPECT_EQ(Stored(), 10);
  EXPECT_EQ(Panel().GrenadeAmount(), 10);
  EXPECT_EQ(TextOf(Widget("Counter")), "10 / 10");
  EXPECT_FLOAT_EQ(Fill(Widget("Fill")), 1.0f);
  EXPECT_EQ(TextOf(Widget("Price")), "PRICE : 100") << "the price factor does not change";

  EXPECT_FALSE(RewardedVideo::GiveRewardedGrenade(E()));
  EXPECT_EQ(Stored(), 10);

  // The panel's count is 10, so a purchase is refused although the button still shows a price.
  ASSERT_TRUE(Press(Widget("Buy")));
  // The popup also answers a purchase at the maximum, even though 1000 coins would cover the
  // price.
  EXPECT_TRUE(Shown("Canvas/GunScreen/NotEnough"));
  EXPECT_EQ(Coins(), 1000);
  EXPECT_EQ(Stored(), 10);
}

TEST_F(GrenadeShop, GrenadeVideoWatchedToTheEndGivesOneThroughTheOpenPanel) {
  Start();
  OpenWith(6, 0);
  ASSERT_TRUE(Press("Canvas/GunScreen/GrenadeVideo"));
  ASSERT_TRUE(Shown("Canvas/GunScreen/Rewarded"));

  // Calling the completion handler directly plays the part of a video watched to its end.
  Get<RewardedVideo>("Canvas/GunScreen/Rewarded").RewardedVideoComplete();
  EXPECT_EQ(Stored(), 7);
  EXPECT_EQ(TextOf(Widget("Counter")), "7 / 10");
  EXPECT_FLOAT_EQ(Fill(Widget("Fill")), 0.7f);
  EXPECT_FALSE(Shown("Canvas/GunScreen/Rewarded")) << "the panel closes after the reward";
  EXPECT_TRUE(E().GetLog().Has("Give Grenade"));
}

TEST_F(GrenadeShop, RewardedGrenadeAtTenGivesNothing) {
  Start();
  OpenWith(10, 0);
  // Here the panel's own method is called, so the limit has to hold there too and not just in the
  // caller.
  Panel().Give_1_Grenade();
  EXPECT_EQ(Stored(), 10);
  EXPECT_EQ(TextOf(Widget("Counter")), "10 / 10");
}

TEST_F(GrenadeShop, RewardedGrenadeWithNoPanelOpenStillReachesTheStore) {
  Start();
  Store().SetInt("Grenade", 4);
  ASSERT_FALSE(Shown(kPanel));
  // With the panel closed, the reward has to reach the store by itself; the panel picks up the 5
  // when it opens.
  EXPECT_TRUE(RewardedVideo::GiveRewardedGrenade(E()));
  EXPECT_EQ(Stored(), 5);
  OpenPanel();
  EXPECT_EQ(TextOf(Widget("Counter")), "5 / 10");

  Close(kPanel);
  // The closed panel last showed 5 while the store now holds 10, so the refusal must follow the
  // store and not the panel's old count.
  Store().SetInt("Grenade", 10);
  EXPECT_FALSE(RewardedVideo::GiveRewardedGrenade(E()));
  EXPECT_EQ(Stored(), 10);
}

}  // namespace
}  // namespace hedgerow::shoptest
