/*
 * Puts a playerHealth component into the gameplay HUD and checks how a level's starting health
 * reaches the player and the slider, and how empty health ends in a mission failure. The fixture
 * builds the bar inside the Start callback. The tests then change the player's hit points, run
 * frames and read back the slider, the fail flag and the recorded events.
 */
#include <string>

#include "mission/MissionHudFixture.h"
#include "platform/fps/NpcAI.h"
#include "platform/ui/Slider.h"
#include "player/playerHealth.h"

namespace hedgerow::test {
namespace {

// The gameplay HUD with a health bar for its player, on a level whose starting health is 80.
class PlayerHealthTest : public MissionHudTest {
 protected:
  // The bar stays inactive until its fields are set, so they are in place when it is activated.
  // The field is given the other object's slider, which shows whether the bar's own slider
  // replaces it.
  void StartWithBar(int level, bool sliderOnBar = true) {
    Start(0, level, [&] {
      GameObject* bar = engine.CreateObject("HealthBar");
      bar->SetActive(false);
      if (sliderOnBar) bar->AddComponent<Slider>();
      GameObject* other = engine.CreateObject("OtherSlider");
      auto* field = other->AddComponent<Slider>();
      health = bar->AddComponent<playerHealth>();
      health->player = Get<FPSPlayer>("Player");
      health->healthSlider = field;
      // Indexed by level: level 1 starts with 80 and level 2 with 60, while level 5 lies past the
      // end.
      health->playerHealth_Value = {150, 80, 60};
      bar->SetActive(true);
    });
    Press("Ok");
  }
  FPSPlayer* Player() { return Get<FPSPlayer>("Player"); }
  Slider* Bar() { return health->healthSlider.Get(); }
  int Failures() {
    int n = 0;
    for (auto& e : Events())
      if (e.find("_Failed") != std::string::npos) ++n;
    return n;
  }

  playerHealth* health = nullptr;
};

TEST_F(PlayerHealthTest, TheLevelsStartingHealthGoesToThePlayerAndTheBar) {
  StartWithBar(1);
  EXPECT_EQ(Bar(), Get<Slider>("HealthBar")) << "the slider on the bar's own object wins";
  EXPECT_FLOAT_EQ(Player()->hitPoints, 80);
  EXPECT_FLOAT_EQ(Player()->maximumHitPoints, 80);
  EXPECT_FLOAT_EQ(Bar()->MaxValue(), 80);
  Player()->hitPoints = 35;
  Run(0.2);
  EXPECT_FLOAT_EQ(Bar()->Value(), 35);
  EXPECT_FALSE(health->fail);
}

TEST_F(PlayerHealthTest, AnEmptyBarFailsTheMissionOnceHoweverLongItStaysEmpty) {
  StartWithBar(2);
  // GameOver's immediate step switches framework enemies' markers off; it must come once.
  GameObject* enemy = engine.CreateObject("Enemy", nullptr, /*active=*/false);
  GameObject* marker = engine.CreateObject("Marker", enemy);
  enemy->AddComponent<NpcAI>()->targetMarker = marker;
  Player()->hitPoints = 0;
  ASSERT_TRUE(RunUntil([&] { return Active("HUD/GameOverDialog") && Failures() > 0; }));
  EXPECT_TRUE(health->fail);
  EXPECT_FALSE(marker->ActiveSelf());
  marker->SetActive(true);
  // The failure screen stops time; keep the frames coming with the game running and health at 0.
  engine.SetTimeScale(1.0);
  // Going from 0 to -20 must not count as a fresh failure either.
  Player()->hitPoints = -20;
  Run(5.0);
  EXPECT_TRUE(marker->ActiveSelf()) << "no second GameOver";
  EXPECT_EQ(Failures(), 1);
}

TEST_F(PlayerHealthTest, ALevelWithoutAStartingHealthIsReportedAndLeavesThePlayerAlone) {
  StartWithBar(5, false);
  EXPECT_FLOAT_EQ(Player()->hitPoints, 100);
  EXPECT_EQ(Bar(), Get<Slider>("OtherSlider")) << "no slider on the bar: the scene's one";
  bool reported = false;
  for (auto& line : engine.GetLog().Lines())
    reported |= line.text.find("playerHealth_Value has no entry for level 5") != std::string::npos;
  EXPECT_TRUE(reported);
  Run(0.5);
  EXPECT_FALSE(health->fail);
}

}  // namespace
}  // namespace hedgerow::test
