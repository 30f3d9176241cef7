/*
 * Checks which sky, colours, fog, sun and dust a mission shows for its mode and level index. A
 * table names the expected look of each part, LookOf turns that name into the settings held by the
 * running HUD, and the live render settings, the sun and the dust objects are compared with them.
 * A second test checks that those settings are read from the scene and written out again in a
 * dump.
 */
#include "MissionHudFixture.h"
#include "platform/engine/Json.h"

namespace hedgerow::test {
namespace {

using MissionLooks = MissionHudTest;

// NightMode is a set of its own, apart from Night: mode 7 pairs it with the zombie sky and the
// zombie dust.
enum class Look { Day, Night, Zombie, NightMode };
enum class Dust { On, Off, Untouched };

// Ambient and light are separate fields because one level can take them from different sets, as
// mode 8 level 3 does with Day and Night.
struct LookCase {
  int mode;
  int level;
  const char* skyBox;
  Look ambient;  // ambient colours and fog
  Look light;    // the sun's colour and intensity
  bool sunOn;
  Dust day, night, zombie;
};

// The result refers into the HUD, so it is valid only as long as that HUD lives.
const AmbianceSettings& LookOf(const SceneUIManager& hud, Look look) {
  switch (look) {
    case Look::Day:
      return hud.dayAmbiance;
    case Look::Night:
      return hud.nightAmbiance;
    case Look::Zombie:
      return hud.zombieModeAmbience;
    case Look::NightMode:
      return hud.nightModeAmbience;
  }
  return hud.dayAmbiance;
}

TEST_F(MissionLooks, LevelLooksByIndexAndModeOnTheRenderSettings) {
  // In the rows for modes 0, 1 and 6 an even index expects day and an odd one night; in modes 8
  // and 9 that choice is left to the sun's colour.
  const LookCase cases[] = {
      {0, 0, "DaySky", Look::Day, Look::Day, true, Dust::On, Dust::Off, Dust::Untouched},
      {0, 2, "DaySky", Look::Day, Look::Day, true, Dust::On, Dust::Off, Dust::Untouched},
      {1, 3, "NightSky", Look::Night, Look::Night, true, Dust::Off, Dust::On, Dust::Untouched},
      {6, 3, "NightSky", Look::Night, Look::Night, true, Dust::Off, Dust::On, Dust::Untouched},
      {5, 2, "ZombieSky", Look::Zombie, Look::Zombie, true, Dust::Off, Dust::Off, Dust::On},
      {7, 0, "ZombieSky", Look::NightMode, Look::NightMode, true, Dust::Off, Dust::Off, Dust::On},
      // Vehicle chapters: day sky, colours and fog; the sun keeps the level's colour but is off.
      {8, 3, "DaySky", Look::Day, Look::Night, false, Dust::On, Dust::Off, Dust::Untouched},
      {8, 4, "DaySky", Look::Day, Look::Day, false, Dust::On, Dust::Off, Dust::Untouched},
      {9, 1, "DaySky", Look::Day, Look::Night, false, Dust::On, Dust::Off, Dust::Untouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
    // Each dust object starts the opposite of what the case expects; an untouched one starts on.
    auto initial = [](Dust d) { return d != Dust::On; };
    Start(c.mode, c.level, [&] {
      Obj("Dust/Day")->SetActive(initial(c.day));
      Obj("Dust/Night")->SetActive(initial(c.night));
      Obj("Dust/Zombie")->SetActive(initial(c.zombie));
    });
    const SceneUIManager& hud = *Hud();
    const AmbianceSettings& ambient = LookOf(hud, c.ambient);
    const AmbianceSettings& light = LookOf(hud, c.light);
    RenderSettings& render = Render();
    EXPECT_EQ(render.skybox.name, c.skyBox);
    EXPECT_EQ(render.ambientSkyColor, ambient.skyColor);
    EXPECT_EQ(render.ambientEquatorColor, ambient.equatorColor);
    EXPECT_EQ(render.ambientGroundColor, ambient.groundColor);
    EXPECT_EQ(render.fogColor, ambient.fogColor);
    Light* sun = Get<Light>("Sun");
    EXPECT_EQ(sun->color, light.directionalLightColor);
    EXPECT_EQ(sun->intensity, light.directionalLightIntensity);
    EXPECT_EQ(sun->IsShining(), c.sunOn);
    // Untouched counts as on because it started on, so a level that switches it off fails here.
    auto expected = [](Dust d) { return d != Dust::Off; };
    EXPECT_EQ(Active("Dust/Day"), expected(c.day));
    EXPECT_EQ(Active("Dust/Night"), expected(c.night));
    EXPECT_EQ(Active("Dust/Zombie"), expected(c.zombie));
  }
}

TEST_F(MissionLooks, LooksAreReadFromTheSceneAsPlainData) {
  Start(0, 0);
  const AmbianceSettings& night = Hud()->nightAmbiance;
  EXPECT_EQ(night.skyBox.name, "NightSky");
  // The outer parentheses keep the macro from splitting the braces at their commas.
  EXPECT_EQ(night.skyColor, (Color{0.1f, 0.1f, 0.3f, 1.0f}));
  EXPECT_FLOAT_EQ(night.directionalLightIntensity, 0.3f);
  EXPECT_EQ(night.dustParticle.Get(), Obj("Dust/Night"));
  EXPECT_FALSE(Hud()->nightModeAmbience.dustParticle);

  Json dumped = engine.Dump(*Obj("HUD"));
  EXPECT_NE(dumped.dump().find("\"NightSky\""), std::string::npos);
}

}  // namespace
}  // namespace hedgerow::test
