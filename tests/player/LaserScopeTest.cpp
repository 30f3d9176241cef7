/*
 * Plays a sniper's laser against the player's camera and checks when it starts, which aim point it
 * follows and when it kills. StartFiring starts the LaserScope, which moves the aim points under
 * the camera and turns its beam towards one of them while they close in on each other. A kill
 * needs both the beam on its target and the aim points together. It then shows in the died
 * counter, the laser's once flag, the glass sound and the HUD objects, which the tests read after
 * stepping frames.
 */
#include <string>

#include "PlayerFixture.h"
#include "audio/AudioManager.h"
#include "audio/RegisterAudioGame.h"
#include "mission/SceneUIManager.h"
#include "platform/audio/Audio.h"
#include "platform/render/LineRenderer.h"
#include "player/LaserScope.h"
#include "player/StartFiring.h"

namespace hedgerow::test {
namespace {

// The player's camera at eye height looking along +z; the sniper 50 m ahead, facing it. The two aim
// points start a metre either side and are named so that each picks the other as the next target.
// They meet in 1 s.
std::string Scene(bool firing = true, const std::string& turnSpeed = "1000") {
  // Without this component nothing starts the laser, which is how a test gets the state before the
  // start. turnSpeed is pasted into the JSON as a bare number, so it must be valid number text.
  const std::string starter = firing ? R"({"type": "StartFiring", "parent": "@Sniper", "mainCamTransform": "@Camera",
                   "laserHandler": "@Sniper/Laser:LaserScope"})"
                                     : "";
  return R"({"objects": [
  {"name": "Camera", "tag": "MainCamera", "position": [0, 1.7, 0]},
  {"name": "HitAt", "position": [0, 0, 0.5]},
  {"name": "AimPoints", "children": [
    {"name": "Aim1", "position": [-1, 0, 0]}, {"name": "Aim0", "position": [1, 0, 0]}]},
  {"name": "Sniper", "position": [0, 1.7, 50], "children": [
    {"name": "Laser", "components": [{"type": "LineRenderer"}, {"type": "LaserScope",
      "mainCamTransform": "@Camera", "PlayerHitSpawnPoints": "@AimPoints", "positionOfLaserHitting": "@HitAt",
      "laserLookAtTargetSpeed": )" +
         turnSpeed + R"(, "PlayerHitSpawnPointsConvergeSpeed": 1}]}],
   "components": [)" +
         starter + R"(]},
  {"name": "Audio", "components": [{"type": "AudioSource"},
    {"type": "AudioManager", "audioSource": "@Audio:AudioSource", "glassBreakSound": "glass"}]},
  {"name": "HUD", "components": [{"type": "SceneUIManager", "gameOverDialogue": "@HUD/GameOver",
                                  "mirrorEffect": "@HUD/Mirror"}],
   "children": [{"name": "GameOver", "active": false}, {"name": "Mirror", "active": false}]}
]})";
}

class LaserScopeTest : public PlayerTest {
 protected:
  // The audio components are registered here because the base fixture does not do it, and the
  // scene's AudioManager needs them before it loads. The died counter goes up once per raised
  // event, not once per death.
  void SetUp() override {
    PlayerTest::SetUp();
    RegisterGameAudioComponents(engine.Types());
    engine.System<Audio>().RegisterClip("glass", 0.5);
    engine.Store().SetInt(Constants::soundPref, 1);
    died = 0;
    LaserScope::AddOnCharacterDied([this] { ++died; });
  }
  void TearDown() override {
    // Instance is class-wide and outlives this test's engine, so it is cleared while the engine
    // still exists.
    AudioManager::Instance.Reset();
    PlayerTest::TearDown();
  }
  void Start(const std::string& scene = Scene()) {
    Play(scene);
    engine.SetTimeScale(1.0);  // past the objective dialog
    laser = Get<LaserScope>("Sniper/Laser");
  }
  int Glass() { return engine.System<Audio>().PlayCount("glass"); }

  LaserScope* laser = nullptr;
  int died = 0;
};

TEST_F(LaserScopeTest, StartsOnceUnderThePlayersView) {
  Start();
  EXPECT_TRUE(laser->isStarted) << "StartFiring starts it on its first frame";
  EXPECT_TRUE(laser->lineRenderer && laser->lineRenderer->Enabled()) << "the beam shows";
  GameObject* points = At("Camera/AimPoints");
  EXPECT_EQ(points->Parent(), At("Camera"));
  EXPECT_EQ(points->LocalPosition(), Vec3(0, 0, 0.5f));
  ASSERT_TRUE(laser->targetSpawnPoint);
  EXPECT_EQ(laser->targetSpawnPoint->Parent(), points);

  // HitAt gives the aim points their place under the camera. Moving it first makes a repeated
  // start visible: the points would jump from 0.5 to 9.
  At("HitAt")->SetLocalPosition(Vec3(0, 0, 9));
  laser->ResetTarget();
  EXPECT_EQ(points->LocalPosition(), Vec3(0, 0, 0.5f)) << "a second start does nothing";
}

TEST_F(LaserScopeTest, HiddenUntilStarted) {
  Start(Scene(/*firing=*/false));
  EXPECT_FALSE(laser->isStarted);
  EXPECT_FALSE(laser->lineRenderer->Enabled());
}

TEST_F(LaserScopeTest, KillsOnlyOnceTheAimPointsMeetAndOnlyOnce) {
  Start();
  // At a speed of 1 each point has covered about half of its metre, so they are still about one
  // metre apart. The beam already rests on its target, which shows that this alone does not kill.
  Seconds(0.5);
  EXPECT_LE(laser->playerDistance, LaserScope::kHitDistance) << "the beam rests on its target";
  EXPECT_EQ(died, 0) << "the aim points are still apart";
  EXPECT_FALSE(laser->once);
  Seconds(1.0);
  // The event repeats each frame, so a listener must cope with more than one call. The once flag
  // keeps the sound from repeating with it.
  EXPECT_GT(died, 1) << "raised every frame the beam rests on the met points";
  EXPECT_TRUE(laser->once);
  EXPECT_TRUE(At("HUD/Mirror")->ActiveSelf());
  EXPECT_EQ(Glass(), 1);
  Seconds(2.5);
  EXPECT_TRUE(At("HUD/GameOver")->ActiveSelf()) << "the mission failed";
  EXPECT_EQ(Glass(), 1) << "the sound once";
}

TEST_F(LaserScopeTest, BeamThatDoesNotFollowNeverKills) {
  Start(Scene(true, /*turnSpeed=*/"0"));  // the beam stays where it first pointed
  // Two seconds are enough for the aim points to meet, so the distance of the beam is what
  // prevents the kill.
  Seconds(2.0);
  EXPECT_GT(laser->playerDistance, LaserScope::kHitDistance);
  EXPECT_EQ(died, 0);
  EXPECT_FALSE(laser->once);
  EXPECT_EQ(Glass(), 0);
}

TEST_F(LaserScopeTest, NextTargetFollowsTheNameOfTheCurrentOne) {
  Start();
  struct Case {
    const char* current;
    const char* next;
  } cases[] = {{"AimPoints/Aim1", "Aim0"}, {"AimPoints/Aim0", "Aim1"}};
  for (const Case& c : cases) {
    GameObject* target = engine.FindByPath("Camera/" + std::string(c.current));
    ASSERT_NE(target, nullptr) << c.current;
    laser->targetSpawnPoint = target;
    // Pointing the laser straight at the chosen target lets the beam reach it in the very next
    // frame, which is when the next target is picked.
    laser->Object().LookAt(target->Position());
    Frames(1);
    ASSERT_TRUE(laser->targetSpawnPoint);
    EXPECT_EQ(laser->targetSpawnPoint->Name(), c.next) << c.current;
  }
}

TEST_F(LaserScopeTest, TurnOffLaserRemovesTheSight) {
  Start();
  auto* firing = Get<StartFiring>("Sniper");
  // Both vectors have length 1, so a dot product of 1 means the same direction. The scene gives
  // the sniper no rotation, so it has to be turned in play.
  const Vec3 toCamera = glm::normalize(At("Camera")->Position() - At("Sniper")->Position());
  EXPECT_NEAR(glm::dot(At("Sniper")->Forward(), toCamera), 1.0f, 1e-4f) << "faces the player's camera";
  firing->TurnOffLaser();
  Frames(1);
  EXPECT_EQ(engine.FindByPath("Sniper/Laser"), nullptr);
}

}  // namespace
}  // namespace hedgerow::test
