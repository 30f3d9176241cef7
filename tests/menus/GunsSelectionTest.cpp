/*
 * Checks the classic gun screen: which keys the first start creates, how the arrows step through
 * the guns, when a gun is sold and how play begins. The tests seed the store, start the scene and
 * then call the screen's own methods, such as RightPress and BuyGun, instead of pressing widgets.
 * Results are read from the store, from Constants and from which objects are active. The name and
 * cash labels are read after a frame has run. Buying and stepping are table tests in which each
 * row becomes a test of its own.
 */
#include "ClassicFixture.h"
#include "platform/engine/Json.h"

namespace hedgerow::classictest {
namespace {

class GunsSelectionTest : public ClassicTest {
 protected:
  // Which gun models and stats panels are shown.
  std::vector<int> ShownModels() {
    // Returning the indices of all shown models exposes a second model left visible as well as a
    // missing one.
    std::vector<int> out;
    for (int g = 0; g < kGuns; ++g)
      if (Active("UI/Guns/Model" + std::to_string(g))) out.push_back(g);
    return out;
  }
  std::vector<int> ShownSpecs() {
    std::vector<int> out;
    for (int g = 0; g < kGuns; ++g)
      if (Active("UI/Guns/Specs" + std::to_string(g))) out.push_back(g);
    return out;
  }
  bool Buy() { return Active("UI/Guns/Buy"); }
  bool Play() { return Active("UI/Guns/Play"); }
  bool PriceShown() { return Active("UI/Guns/Price"); }
  // Stepping right wraps round, so any gun from 0 to kGuns - 1 is reached; another index would
  // loop for ever. Each step counts as a click, so a click count must be taken after this call.
  void ShowGun(int gun) {
    while (Guns().i != gun) Guns().RightPress();
  }
};

TEST_F(GunsSelectionTest, FirstStartCreatesTheKeysAndOnlyGunZeroIsPlayable) {
  Start();
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(Store().GetInt("totalCoins", -1), 0);
  EXPECT_EQ(Store().GetInt("gun0", -1), 1);
  for (const char* key : {"gun1", "gun2", "gun3"}) EXPECT_EQ(Store().GetInt(key, -1), 0) << key;
  EXPECT_EQ(Store().GetInt("LevelsUnlocked", -1), 1);
  EXPECT_EQ(GunsSelection::instance.Get(), &Guns());
  EXPECT_EQ(Constants::gunSelected, 0);
  EXPECT_EQ(ShownModels(), std::vector<int>{0});
  EXPECT_TRUE(Play());
  EXPECT_FALSE(Buy());
  EXPECT_FALSE(PriceShown());

  for (int gun = 1; gun < kGuns; ++gun) {
    Guns().RightPress();
    EXPECT_FALSE(Play()) << gun;
    EXPECT_TRUE(Buy()) << gun;
    EXPECT_TRUE(PriceShown()) << gun;
    // The price is read right after the press, with no frame in between.
    EXPECT_EQ(TextOf("UI/Guns/Price"), std::to_string(kPrices[gun]));
  }

  for (int l = 0; l < kLevelButtons; ++l) {
    const std::string button = "UI/Levels/L" + std::to_string(l);
    EXPECT_EQ(Get<Button>(button)->interactable, l == 0) << button;
    EXPECT_EQ(Active(button + "/Lock"), l != 0) << button;
  }
}

TEST_F(GunsSelectionTest, KeysOfAnEarlierStartAreKept) {
  // The presence of gun0 marks the store as already set up, so the start must neither create the
  // other keys nor reset the coins.
  Store().SetInt("gun0", 1);
  Store().SetInt("gun2", 1);
  Store().SetInt("totalCoins", 750);
  Start();
  EXPECT_EQ(Store().GetInt("gun2", -1), 1);
  EXPECT_FALSE(Store().HasKey("gun1")) << "the other keys are created only with gun0";
  EXPECT_EQ(Store().GetInt("totalCoins", -1), 750);
  ShowGun(2);
  EXPECT_TRUE(Play());
  EXPECT_FALSE(Buy());
}

// One purchase attempt: the coins before, whether the gun is sold, and the coins left. The name
// becomes part of the test's name, so it must be unique and free of spaces.
struct BuyCase {
  const char* name;
  int gun;
  int coins;
  bool bought;
  int coinsAfter;
};

class GunsSelectionBuy : public GunsSelectionTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(GunsSelectionBuy, PaysThePriceOnlyWhenTheBalanceCoversIt) {
  const BuyCase& c = GetParam();
  Store().SetInt("totalCoins", c.coins);
  Start();
  ShowGun(c.gun);
  ASSERT_TRUE(Buy());
  const int clicks = Clicks();
  Guns().BuyGun();
  // The click sounds for a refused purchase too.
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(Store().GetInt("totalCoins", -1), c.coinsAfter);
  EXPECT_EQ(Store().GetInt("gun" + std::to_string(c.gun), -1), c.bought ? 1 : 0);
  EXPECT_EQ(Play(), c.bought);
  EXPECT_EQ(Buy(), !c.bought);
  Frames(1);
  EXPECT_EQ(TextOf("UI/Cash"), std::to_string(c.coinsAfter));
}

// Gun 1 costs 500 and gun 3 costs 3000. Each price is tried one coin short; 500 is also tried
// exactly, and 3200 must leave 200.
INSTANTIATE_TEST_SUITE_P(Classic, GunsSelectionBuy,
                         ::testing::Values(BuyCase{"ExactlyEnough", 1, 500, true, 0},
                                           BuyCase{"OneShort", 1, 499, false, 499},
                                           BuyCase{"MoreThanEnough", 3, 3200, true, 200},
                                           BuyCase{"OneShortOfTheDearest", 3, 2999, false, 2999}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StepCase {
  const char* name;
  int from;
  bool right;
  int to;
};

class GunsSelectionStep : public GunsSelectionTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(GunsSelectionStep, ShowsOneGunAndWrapsAtBothEnds) {
  const StepCase& c = GetParam();
  Start();
  ShowGun(c.from);
  // Taken after ShowGun, whose own presses also click.
  const int clicks = Clicks();
  if (c.right)
    Guns().RightPress();
  else
    Guns().LeftPress();
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_EQ(Guns().i, c.to);
  EXPECT_EQ(Constants::gunSelected, c.to);
  EXPECT_EQ(ShownModels(), std::vector<int>{c.to});
  EXPECT_EQ(ShownSpecs(), std::vector<int>{c.to});
  EXPECT_EQ(Play(), c.to == 0) << "only gun 0 is owned";
  Frames(1);
  const char* names[] = {"Rifle", "Carbine", "Machine gun", "Sniper"};
  EXPECT_EQ(TextOf("UI/Guns/Name"), names[c.to]);
}

// With four guns, left from 0 leads to 3 and right from 3 leads to 0; the other two rows step by
// one without wrapping.
INSTANTIATE_TEST_SUITE_P(Classic, GunsSelectionStep,
                         ::testing::Values(StepCase{"LeftFromFirstShowsTheLast", 0, false, 3},
                                           StepCase{"RightFromLastShowsTheFirst", 3, true, 0},
                                           StepCase{"Right", 1, true, 2}, StepCase{"Left", 2, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GunsSelectionTest, AGunWithoutAPriceIsNeverSold) {
  // A parsed copy of the scene gets a price list of two entries, so guns 2 and 3 have none. The
  // second component of Guns is addressed by position, so the edit depends on the order in the
  // scene text.
  Json scene = Json::parse(ClassicScene());
  for (auto& object : scene["objects"])
    if (object["name"] == "UI")
      for (auto& child : object["children"])
        if (child["name"] == "Guns") child["components"][1]["gunsPrice"] = {0, 500};
  // So many coins rule out a lack of money as the reason for the refusal.
  Store().SetInt("totalCoins", 100000);
  Start(scene.dump());
  ShowGun(2);
  // Buy is still offered; it is BuyGun that refuses, with a log line and without touching the
  // store.
  EXPECT_TRUE(Buy());
  EXPECT_EQ(TextOf("UI/Guns/Price"), "");
  Guns().BuyGun();
  EXPECT_EQ(Store().GetInt("gun2", -1), 0);
  EXPECT_EQ(Store().GetInt("totalCoins", -1), 100000);
  EXPECT_TRUE(GetLog().Contains("gun 2 has no price"));
}

TEST_F(GunsSelectionTest, PlayLoadsTheGameplayScene) {
  // A scene of this name must exist before Play asks for it; one empty object is enough.
  engine.GetContent().AddScene("GamePlay", R"({"objects": [{"name": "Mission"}]})");
  Start();
  Guns().Play();
  Frames(2);
  EXPECT_EQ(engine.ActiveSceneName(), "GamePlay");
  // The handle turns false once its object is gone, so nothing can reach the old screen through
  // it.
  EXPECT_FALSE(GunsSelection::instance) << "the screen ended with its scene";
}

}  // namespace
}  // namespace hedgerow::classictest
