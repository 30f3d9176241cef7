/*
 * Checks the components that run before the main menu: timed splash images, the loading picture,
 * the video splash, the consent start screen, splash sounds and the game manager. The timed tests
 * run to just before a change, check that nothing has moved, then step past it. Setting the time
 * scale to 0 tells game time from real time: SplashScene and the GameManager timer stand still,
 * while Splash_Script counts on. Tests that open a scene other than MainMenu add it to the content
 * first, as the fixture supplies no other.
 */
#include "StartupFixture.h"
#include "platform/audio/Audio.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "startup/GameManager.h"
#include "startup/Splash.h"
#include "startup/SplashMusic.h"
#include "startup/SplashScene.h"
#include "startup/Splash_Script.h"
#include "startup/VideoSplash.h"

namespace hedgerow::startuptest {
namespace {

using SplashTest = StartupTest;

TEST_F(SplashTest, SplashSceneShowsBothImagesInGameTimeThenLoadsTheMainMenu) {
  Start(R"({"name": "Splash", "components": [{"type": "SplashScene", "firstSplash": "@First", "gameSplash": "@Game"}]},
           {"name": "First", "active": false}, {"name": "Game", "active": false})");
  EXPECT_TRUE(Active("First"));
  EXPECT_FALSE(Active("Game"));

  engine.SetTimeScale(0);
  // Longer than the whole sequence takes, so a splash counting real time would be in the main menu
  // by now.
  Run(10.0);
  EXPECT_TRUE(Active("First")) << "paused: the splash waits";
  engine.SetTimeScale(1);

  Run(1.9);
  EXPECT_TRUE(Active("First"));
  Run(0.2);
  EXPECT_FALSE(Active("First"));
  EXPECT_TRUE(Active("Game"));
  // The first image gave way between 1.9 and 2.1 s. This run ends at 7.9 s and the next at 8.7 s,
  // and the menu must open between the two.
  Run(5.8);
  EXPECT_EQ(Scene(), "Test");
  Run(0.8);
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(SplashTest, LoadNextSceneShowsTheLoadingForFourRealSeconds) {
  Start(R"({"name": "Loader", "components": [{"type": "Splash_Script", "loading": "@Loading"}]},
           {"name": "Loading", "active": false})");
  engine.SetTimeScale(0);
  Get<Splash_Script>("Loader")->LoadNextScene();
  EXPECT_TRUE(Active("Loading"));
  Run(3.9);
  EXPECT_EQ(Scene(), "Test");
  Run(0.2);
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(SplashTest, VideoSplashLoadsTheMainMenuTwoSecondsAfterTheClip) {
  Start(R"({"name": "Video", "components": [{"type": "VideoSplash", "videoClipLength": 5.0}]})");
  // The clip's 5.0 s plus two make 7.0 s; the runs end at 6.9 and 7.1 s.
  Run(6.9);
  EXPECT_EQ(Scene(), "Test");
  Run(0.2);
  EXPECT_EQ(Scene(), "MainMenu");
}

// The parameter is the state of the consent toggle, which must reach the ad service unchanged.
class SplashConsentToggle : public StartupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SplashConsentToggle, StartsTheAdServiceWithTheToggleAndOpensTheTestScene) {
  engine.GetContent().AddScene(Splash::kTestScene, R"({"objects": []})");
  Start(R"({"name": "Init", "components": [{"type": "Splash", "UserConsentToggle": "@Consent:Toggle",
                                             "initButton": "@Start:Button"}]},
           {"name": "Consent", "components": [{"type": "Toggle", "isOn": )" +
        std::string(GetParam() ? "true" : "false") + R"(}]},
           {"name": "Start", "components": [{"type": "Button", "onClick": [
              {"target": "@Init", "component": "Splash", "operation": "InitializeButtonPressed"}]}]})");
  // Goes through the scene binding, so the registered operation name InitializeButtonPressed is
  // covered as well.
  ASSERT_TRUE(Get<Button>("Start")->Click());
  EXPECT_TRUE(Journal().Has("Initialize", GetParam() ? "consent=true" : "consent=false"));
  EXPECT_FALSE(Get<Button>("Start")->interactable);
  EXPECT_FALSE(Get<Toggle>("Consent")->interactable);
  // Click reports false on a button that is not interactable, so the service cannot be started
  // twice from here.
  EXPECT_FALSE(Get<Button>("Start")->Click()) << "pressed only once";

  engine.Step(0.1);  // the service reports success
  EXPECT_TRUE(GetLog().Has("Splash: onAdMediatorInitialization called "));
  EXPECT_EQ(Scene(), Splash::kTestScene);
}

INSTANTIATE_TEST_SUITE_P(Splash, SplashConsentToggle, ::testing::Bool());

TEST_F(SplashTest, SplashDeactivatedBeforeTheServiceAnswersStaysPut) {
  engine.GetContent().AddScene(Splash::kTestScene, R"({"objects": []})");
  Start(R"({"name": "Init", "components": [{"type": "Splash"}]})");
  Get<Splash>("Init")->InitializeButtonPressed();
  EXPECT_TRUE(Journal().Has("Initialize", "consent=false")) << "no toggle: no consent";
  // Falls between the request and the answer: the service is already starting, but its success
  // must no longer open the test scene.
  SetActive("Init", false);
  engine.Step(0.1);
  engine.Step(0.1);
  // Proves that the answer did arrive, so the unchanged scene is not just a service that was still
  // busy.
  EXPECT_TRUE(Ads().IsInitialized());
  EXPECT_EQ(Scene(), "Test");
}

TEST_F(SplashTest, SplashMusicPlaysTheMatchingSource) {
  Audio& audio = engine.System<Audio>();
  audio.RegisterClip("first", 1.0);
  audio.RegisterClip("second", 1.0);
  auto* music = engine.CreateObject("Music")->AddComponent<SplashMusic>();
  // Makes an object with an audio source for the clip and names it after the clip. The logo source
  // is left unset on purpose, to show that playing it does nothing.
  auto source = [&](const char* clip) {
    auto* s = engine.CreateObject(clip)->AddComponent<AudioSource>();
    s->clip = AudioClip{clip};
    return s;
  };
  music->firstSound = source("first");
  music->secondSound = source("second");
  music->PlaySecondSound();
  music->PlayLogoSound();  // no source: nothing
  EXPECT_TRUE(audio.WasPlayed("second"));
  EXPECT_FALSE(audio.WasPlayed("first"));
  music->PlayFirstSound();
  EXPECT_TRUE(audio.WasPlayed("first"));
}

TEST_F(SplashTest, GameManagerResetsTimeAndHealthAndActivatesLater) {
  // Both values are set wrong before the scene starts, so the checks for 1.0 and 100 prove that
  // the manager resets them.
  engine.SetTimeScale(0);
  GameManager::PlayerHealth = 5;
  Start(R"({"name": "Manager", "components": [{"type": "_GameManager"}]}, {"name": "Later", "active": false})");
  EXPECT_EQ(engine.TimeScale(), 1.0);
  EXPECT_EQ(GameManager::PlayerHealth, 100);
  ASSERT_TRUE(GameManager::Instance);
  EXPECT_TRUE(GetLog().Has("start of GameManager called"));

  GameManager::Instance->Timer_To_Activate_Object(1.5f, engine.FindByPath("Later"));
  engine.SetTimeScale(0);
  // Twice the 1.5 s delay in real time, with no game time passing. The later runs add 1.4 and 0.2
  // game seconds, ending at 1.6.
  Run(3.0);
  EXPECT_FALSE(Active("Later")) << "game time";
  engine.SetTimeScale(1);
  Run(1.4);
  EXPECT_FALSE(Active("Later"));
  Run(0.2);
  EXPECT_TRUE(Active("Later"));
}

}  // namespace
}  // namespace hedgerow::startuptest
