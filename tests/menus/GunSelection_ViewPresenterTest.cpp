/*
 * Drives the gun shop screen through its widgets: the carousel, the stat bars, buying, equipping,
 * the start of play and the rotating tips. Owned guns are store keys, written before the screen
 * opens because the locks are set on opening; the equipped gun is kept both in the store and in
 * Constants. Tests move time forward themselves with Step and Run, so slides, delays and bar
 * movements can be checked at exact moments. A journal position taken before an action limits the
 * later event checks to what that action caused. Tests that loop over cases call Fresh before
 * Start, so that nothing carries over from one case to the next.
 */
#include <set>

#include "ShopFixture.h"
#include "core/AdsManager.h"
#include "core/Constants.h"
#include "menus/GunSelection_ViewPresenter.h"
#include "menus/Menu_Gun.h"

namespace hedgerow::shoptest {
namespace {

constexpr const char* kScreen = "Canvas/GunScreen";

class GunShop : public ShopTest {
 protected:
  GunSelection_ViewPresenter& Screen() { return Get<GunSelection_ViewPresenter>(kScreen); }
  std::string Widget(const std::string& name) { return std::string(kScreen) + "/" + name; }
  Menu_Gun& Gun(const std::string& name) { return Get<Menu_Gun>(Widget("Guns/" + name)); }
  Vec3 PositionOf(const std::string& gun) { return Object(Widget("Guns/" + gun))->Position(); }
  std::string EquipPicture() { return Get<Image>(Widget("Equip")).sprite; }
  bool Tap(const std::string& button) { return Press(Widget(button)); }
  // Ownership is written straight to the store, with no coins charged. Gun 0 needs no key, as it
  // is free.
  void Own(int gun) { Store().SetInt("Gun_Unlocked_" + std::to_string(gun), 1); }
  // Opens the gun screen as a level list does.
  void OpenScreen() { Open(kScreen); }
  // The remote switch that puts the ad-loading overlay in front of play.
  void SetMid1(int value) { E().StandIns().RemoteConfig().SetDefaults({{"Mid1", std::int64_t{value}}}); }
};

TEST_F(GunShop, OpensAtTheFreeGunWithTheOthersLockedAndWaitingRight) {
  Start();
  // Marking the journal here leaves out the events of the start, so the list below holds just what
  // opening the screen reports.
  size_t before = Journal().Size();
  OpenScreen();

  EXPECT_EQ(Screen().CurrentGunSelected(), 0);
  EXPECT_EQ(Screen().ActiveGun(), &Gun("Pistol"));
  EXPECT_EQ(TextOf(Widget("Name")), "Pistol");
  // Placed at once, snapped to whole units.
  EXPECT_EQ(PositionOf("Pistol"), Vec3(0, 0, 0));
  for (const char* waiting : {"Rifle", "Shotgun", "Sniper"}) EXPECT_EQ(PositionOf(waiting), Vec3(10, 0, 0)) << waiting;

  EXPECT_FALSE(Usable(Widget("Previous")));
  EXPECT_TRUE(Usable(Widget("Next")));
  EXPECT_TRUE(Usable(Widget("Equip")));
  EXPECT_FALSE(Shown(Widget("Buy")));
  EXPECT_FALSE(Shown(Widget("Lock")));
  EXPECT_EQ(EquipPicture(), "equip");
  // The first gun is centred but not equipped: being shown and being equipped are separate states.
  EXPECT_FALSE(Screen().IsGunEquipped());

  EXPECT_FALSE(Gun("Pistol").isLocked);
  EXPECT_TRUE(Gun("Rifle").isLocked);
  EXPECT_TRUE(Gun("Sniper").isLocked);
  EXPECT_TRUE(E().GetLog().Has("Rifle is locked"));
  EXPECT_TRUE(Shown(Widget("Economy"))) << "some gun is not owned";
  EXPECT_EQ(Events(before), std::vector<std::string>{"Gun_Selection_Screen"});
}

TEST_F(GunShop, OwnedGunsOpenUnlockedAndOwningAllKeepsTheEconomyPopupHidden) {
  Start();
  // Guns 1 to 3 are the ones for sale; with all three owned there is nothing left to offer.
  for (int gun = 1; gun <= 3; ++gun) Own(gun);
  OpenScreen();
  EXPECT_FALSE(Gun("Rifle").isLocked);
  EXPECT_FALSE(Gun("Sniper").isLocked);
  EXPECT_TRUE(E().GetLog().Has("Sniper is unlocked"));
  EXPECT_FALSE(Shown(Widget("Economy")));
}

TEST_F(GunShop, CarouselMovesInFourTenthsOfASecondAndStopsAtBothEnds) {
  Start();
  OpenScreen();

  ASSERT_TRUE(Tap("Next"));
  EXPECT_TRUE(Usable(Widget("Previous")));
  EXPECT_TRUE(E().GetLog().Has("Moving * Rifle * to center"));
  // The slide from x = 10 to x = 0 takes 0.4 s, so 0.2 s brings the gun to x = 5.
  E().Step(0.2);
  EXPECT_EQ(PositionOf("Rifle"), Vec3(5, 0, 0)) << "half way, on a whole unit";
  E().Step(0.2);
  EXPECT_EQ(PositionOf("Rifle"), Vec3(0, 0, 0));
  // A gun that leaves to the left stops at -11, while those waiting on the right stand at 10; the
  // two sides are not mirrored.
  EXPECT_EQ(PositionOf("Pistol"), Vec3(-11, 0, 0));

  ASSERT_TRUE(Tap("Next"));
  EXPECT_TRUE(Usable(Widget("Next"))) << "the shotgun is not the last gun";
  // This press follows the one before with no time in between: the index moves at once, and the
  // positions are checked after the slides have ended.
  ASSERT_TRUE(Tap("Next"));
  EXPECT_EQ(Screen().CurrentGunSelected(), 3);
  EXPECT_EQ(Screen().ActiveGun(), &Gun("Sniper"));
  EXPECT_FALSE(Usable(Widget("Next"))) << "the last gun is centred";
  EXPECT_FALSE(Tap("Next"));
  // Half a second is longer than the 0.4 s slide, so the guns are at rest when checked.
  Run(0.5);
  EXPECT_EQ(PositionOf("Sniper"), Vec3(0, 0, 0));
  EXPECT_EQ(PositionOf("Shotgun"), Vec3(-11, 0, 0));

  // Back to the first gun; each one left behind waits on the right again.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Tap("Previous"));
    EXPECT_TRUE(Usable(Widget("Next")));
  }
  EXPECT_EQ(Screen().CurrentGunSelected(), 0);
  EXPECT_FALSE(Usable(Widget("Previous")));
  EXPECT_FALSE(Tap("Previous"));
  Run(0.5);
  EXPECT_EQ(PositionOf("Pistol"), Vec3(0, 0, 0));
  for (const char* waiting : {"Rifle", "Shotgun", "Sniper"}) EXPECT_EQ(PositionOf(waiting), Vec3(10, 0, 0)) << waiting;
  EXPECT_EQ(TextOf(Widget("Name")), "Pistol");
  EXPECT_FALSE(Shown(Widget("Price")));
  EXPECT_TRUE(Shown(Widget("Play")));
}

TEST_F(GunShop, ReopeningStartsAgainAtTheFirstGun) {
  Start();
  OpenScreen();
  Tap("Next");
  Tap("Next");
  Run(0.5);
  // No reload happens here, so the screen itself has to put the index, the positions and the
  // arrows back when it opens again.
  Close(kScreen);
  OpenScreen();
  EXPECT_EQ(Screen().CurrentGunSelected(), 0);
  EXPECT_EQ(TextOf(Widget("Name")), "Pistol");
  EXPECT_EQ(PositionOf("Pistol"), Vec3(0, 0, 0));
  EXPECT_EQ(PositionOf("Shotgun"), Vec3(10, 0, 0));
  EXPECT_FALSE(Usable(Widget("Previous")));
  EXPECT_TRUE(Usable(Widget("Next")));
}

TEST_F(GunShop, LockedGunShowsItsPriceLockAndBuyButtonInsteadOfPlay) {
  Start();
  // Owning just the shotgun puts a locked and an owned gun side by side, so the widgets are
  // checked switching both ways.
  Own(2);
  OpenScreen();

  Tap("Next");
  EXPECT_EQ(TextOf(Widget("Name")), "Rifle");
  EXPECT_TRUE(Shown(Widget("Price")));
  EXPECT_EQ(TextOf(Widget("Price")), "500");
  EXPECT_TRUE(Shown(Widget("Lock")));
  EXPECT_TRUE(Shown(Widget("Buy")));
  EXPECT_FALSE(Shown(Widget("Play")));
  EXPECT_FALSE(Usable(Widget("Equip")));

  Tap("Next");  // the shotgun is owned
  EXPECT_FALSE(Shown(Widget("Price")));
  EXPECT_FALSE(Shown(Widget("Lock")));
  EXPECT_FALSE(Shown(Widget("Buy")));
  EXPECT_TRUE(Shown(Widget("Play")));
  EXPECT_TRUE(Usable(Widget("Equip")));
}

TEST_F(GunShop, StatBarsFollowTheCentredGunForOneSecondThenStop) {
  Start();
  OpenScreen();
  // One step on opening, with the last frame's time: 0.2 x min(1, 3 x 0.05).
  float pistolPower = Fill(Widget("Power"));
  // The bar starts empty and the pistol's power is 0.2: 0.2 x 0.15 = 0.03.
  EXPECT_NEAR(pistolPower, 0.2f * 0.15f, 1e-5);
  Run(2.0);
  EXPECT_FLOAT_EQ(Fill(Widget("Power")), pistolPower) << "bars stand still until the carousel moves";

  Tap("Next");
  E().Step(0.1);
  EXPECT_TRUE(Screen().IsChangingGun());
  // A step of 0.1 s closes 3 x 0.1 = 0.3 of the gap between the bar and the rifle's 0.6: 0.03 +
  // 0.57 x 0.3 = 0.201.
  EXPECT_NEAR(Fill(Widget("Power")), pistolPower + (0.6f - pistolPower) * 0.3f, 1e-5);
  // Each 0.1 s step leaves 0.7 of the gap, so about ten steps leave near 0.028 of it. The bar
  // comes close to its target without reaching it, and then the second is up.
  Run(1.0, 0.1);
  EXPECT_FALSE(Screen().IsChangingGun());
  float settled = Fill(Widget("Zoom"));
  EXPECT_NEAR(settled, 0.4f, 0.05f);
  EXPECT_NE(settled, 0.4f) << "the bars stop where they are after the second";
  Run(1.0);
  EXPECT_FLOAT_EQ(Fill(Widget("Zoom")), settled);
}

TEST_F(GunShop, BuyingNeedsTheWholePrice) {
  struct Case {
    int coins;
    bool bought;
  };
  // The rifle costs 500, so the two cases stand exactly on the price and one coin below it.
  for (Case c : {Case{500, true}, Case{499, false}}) {
    SCOPED_TRACE(c.coins);
    Fresh();
    Start();
    SetCoins(c.coins);
    OpenScreen();
    Tap("Next");
    // Buy can be pressed in both cases; a lack of coins leads to the popup instead of a sale.
    ASSERT_TRUE(Tap("Buy"));

    EXPECT_EQ(Store().GetInt("Gun_Unlocked_1", 0), c.bought ? 1 : 0);
    EXPECT_EQ(Gun("Rifle").isLocked, !c.bought);
    EXPECT_EQ(Shown(Widget("NotEnough")), !c.bought);
    EXPECT_EQ(Shown(Widget("Play")), c.bought);
    EXPECT_EQ(Usable(Widget("Equip")), c.bought);
    EXPECT_EQ(Shown(Widget("Buy")), !c.bought);
    EXPECT_EQ(Shown(Widget("Lock")), !c.bought);
    EXPECT_EQ(Shown(Widget("Price")), !c.bought);
    EXPECT_EQ(Coins(), c.bought ? 0 : 499);
    if (c.bought) {
      EXPECT_EQ(TextOf("Canvas/TopBar/Coins"), "0") << "the top bar shows the new balance";
    }
  }
}

TEST_F(GunShop, BoughtGunStaysOwnedOnTheNextVisit) {
  Start();
  SetCoins(2000);
  OpenScreen();
  Tap("Next");
  Tap("Next");
  Tap("Buy");
  // The shotgun costs 800, which leaves 1200 of the 2000 coins.
  EXPECT_EQ(Coins(), 1200);
  // The reload builds the guns anew, so the open lock can come from nothing but the store.
  Reload();
  OpenScreen();
  EXPECT_FALSE(Gun("Shotgun").isLocked);
  EXPECT_TRUE(Gun("Rifle").isLocked);
}

TEST_F(GunShop, EquippingTwiceKeepsTheGunSelectedButHidesPlay) {
  Start();
  Own(2);
  OpenScreen();
  Tap("Next");
  Tap("Next");

  ASSERT_TRUE(Tap("Equip"));
  // The choice is written in two places that must agree: Constants for the running game and the
  // store for later starts.
  EXPECT_EQ(Constants::gunSelected, 2);
  EXPECT_EQ(Store().GetInt("Selected_Gun", 0), 2);
  EXPECT_EQ(EquipPicture(), "equipped");
  EXPECT_TRUE(Screen().IsGunEquipped());
  EXPECT_TRUE(Shown(Widget("Play")));
  EXPECT_TRUE(E().GetLog().Has("Selected Gun : 2"));

  // The second press turns back the picture, the equipped flag and the Play button, but the
  // selection stays at 2 in both places.
  ASSERT_TRUE(Tap("Equip"));
  EXPECT_EQ(Constants::gunSelected, 2);
  EXPECT_EQ(Store().GetInt("Selected_Gun", 0), 2);
  EXPECT_EQ(EquipPicture(), "equip");
  EXPECT_FALSE(Screen().IsGunEquipped());
  EXPECT_FALSE(Shown(Widget("Play")));
}

TEST_F(GunShop, PlayLoadsTheModesSceneOneSecondLater) {
  struct Case {
    int mode;
    const char* scene;  // empty: nothing loads
    const char* event;
  };
  const Case cases[] = {
      {0, "Gameplay", "Loading_Enabled_Before_GamePlay"},
      {7, "Chapter2", "Loading_Enabled_Before_Chapter2"},
      {12, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Fresh();
    Start();
    SetMid1(0);
    // The rifle has to be owned, because a locked gun hides Play.
    Own(1);
    Constants::modeSelection_Index = c.mode;
    // Set beforehand so that the reset done by Play can be seen.
    Constants::nextButtonPressed = true;
    OpenScreen();
    Tap("Next");
    // The slide finishes and the journal is marked afterwards, so events caused by moving to the
    // rifle are not counted.
    Run(0.5);
    size_t before = Journal().Size();

    ASSERT_TRUE(Tap("Play"));
    EXPECT_FALSE(Constants::nextButtonPressed) << "a later back press must not reload the menu";
    // Play takes over the centred gun by itself: Equip was not pressed in this test.
    EXPECT_EQ(Constants::gunSelected, 1);
    EXPECT_TRUE(Shown("Canvas/Loading"));
    EXPECT_FALSE(Shown("Canvas/AdLoading"));
    // The event ends with the name of the centred gun, and its spelling has to match letter for
    // letter.
    EXPECT_EQ(Events(before), std::vector<std::string>{"Gun_Slectn_Play_Btn_Clik_Rifle"});
    EXPECT_TRUE(Journal().Has("ShowNative", "placement=3 anchor=Canvas/NativeArea"));
    EXPECT_TRUE(Journal().Has("ShowInterstitial", "placement=2"));
    // The view number is read from the ads manager, since the test cannot know which number the
    // second banner was given.
    EXPECT_TRUE(Journal().Has("ShowBanner",
                              "view=" + std::to_string(AdsManager::Instance->SecondBannerView()) + " placement=4"))
        << "the big banner";

    // 0.95 s stops just short of the one-second delay; the further 0.5 s passes it and leaves time
    // for the scene to change.
    Run(0.95);
    EXPECT_EQ(E().ActiveSceneName(), "MainMenu");
    EXPECT_EQ(Events(before).size(), 1u) << "nothing loads before the second is up";
    Run(0.5);
    if (*c.scene) {
      EXPECT_EQ(E().ActiveSceneName(), c.scene);
      EXPECT_EQ(Events(before).back(), c.event);
    } else {
      // Mode 12 has no scene, so the menu stays, the loading screen remains up and no second event
      // follows.
      EXPECT_EQ(E().ActiveSceneName(), "MainMenu");
      EXPECT_EQ(Events(before).size(), 1u);
      EXPECT_TRUE(Shown("Canvas/Loading"));
    }
  }
}

TEST_F(GunShop, PlayWaitsForTheAdOverlayWhenMid1IsOne) {
  Start();
  SetMid1(1);
  OpenScreen();
  size_t before = Journal().Size();

  ASSERT_TRUE(Tap("Play"));
  EXPECT_TRUE(Journal().Has("HideNative", "placement=3"));
  EXPECT_TRUE(Shown("Canvas/AdLoading"));
  EXPECT_FALSE(Shown("Canvas/Loading"));
  Run(3.0);
  // After three seconds the overlay offers Continue, but it does not close by itself, and play
  // does not go on behind it.
  EXPECT_TRUE(Shown("Canvas/AdLoading/Continue"));
  EXPECT_EQ(E().ActiveSceneName(), "MainMenu");
  EXPECT_EQ(Events(before), std::vector<std::string>{}) << "nothing happens before the overlay closes";

  // Closing the overlay is what resumes Play: the loading screen and the event come at once, and
  // the one-second delay starts from here.
  Close("Canvas/AdLoading");
  EXPECT_TRUE(Shown("Canvas/Loading"));
  EXPECT_EQ(Events(before), std::vector<std::string>{"Gun_Slectn_Play_Btn_Clik_Pistol"});
  Run(0.95);
  EXPECT_EQ(E().ActiveSceneName(), "MainMenu");
  Run(0.5);
  EXPECT_EQ(E().ActiveSceneName(), "Gameplay");
}

TEST_F(GunShop, TipsRotateAndNeverDrawTheLastEntry) {
  struct Case {
    const char* tips;
    std::set<std::string> drawable;
  };
  // The last entry of a list is left out of the draw. A list with one entry is the exception,
  // because that entry is all there is to show.
  const Case cases[] = {
      {kTips, {"Aim for the head", "Reload behind cover"}},
      {R"(["Only tip"])", {"Only tip"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tips);
    Fresh();
    Start(c.tips);
    OpenScreen();
    EXPECT_GE(Screen().TipsRate(), 2.0);
    EXPECT_LE(Screen().TipsRate(), 4.0);
    // The text is filled in by the first frame after opening, so one frame has to pass before it
    // can be read.
    E().Step(kFrame);
    EXPECT_FALSE(TextOf(Widget("Tips")).empty()) << "the first tip shows at once";

    std::set<std::string> seen;
    int changes = 0;
    std::string last = TextOf(Widget("Tips"));
    for (int frame = 0; frame < 2400; ++frame) {
      E().Step(kFrame);
      const std::string& tip = TextOf(Widget("Tips"));
      seen.insert(tip);
      // Drawing the same tip twice in a row is not counted. The previous text is kept as a copy,
      // so it still holds the old tip after the next step.
      if (tip != last) ++changes;
      last = tip;
    }
    EXPECT_EQ(seen, c.drawable);
    // 120 s at one draw every 2 to 4 s, half of them a change.
    if (c.drawable.size() > 1) {
      // 120 s allow 30 draws at 4 s and 60 at 2 s. With two tips about half of them change the
      // text, so 15 to 30 changes are expected; the wide bounds leave room for chance.
      EXPECT_GT(changes, 10);
      EXPECT_LT(changes, 60);
    }
  }
}

TEST_F(GunShop, GrenadeVideoAsksForTheGrenadeReward) {
  Start();
  OpenScreen();
  ASSERT_TRUE(Tap("GrenadeVideo"));
  // The stored index tells which reward the video is for; 3 stands for the grenade.
  EXPECT_EQ(Store().GetInt("GetIndex", 0), 3);
  EXPECT_TRUE(Shown(Widget("Rewarded")));
}

}  // namespace
}  // namespace hedgerow::shoptest
