/*
 * Sets off one sound after another and checks whether it reached the audio system, once with the
 * rules refusing sound and once with them allowing it. Cases() builds a single stage and returns a
 * list of clips paired with the action that causes them; both tests walk that list in order. The
 * actions share the stage and change it for good, so a later one can depend on what an earlier one
 * left behind. The closed run also checks that the actions took effect, since silence alone would
 * prove little.
 */
#include "FpsFixture.h"
#include "platform/fps/Explosive.h"
#include "platform/fps/Pickup.h"
#include "platform/vehicles/RocketLauncher.h"

namespace hedgerow::test {

// Every sound the framework can make, each set off by what normally causes it; run with the
// rules' sound gate open and shut.
class SoundGate : public FpsTest {
 protected:
  struct Case {
    const char* clip;
    std::function<void()> cause;
  };

  // The order of the list is part of the setup: the wall must stand for "impact" and be gone for
  // "flesh", the target must outlive the shots at it, the launch must precede the explosion, and
  // the player dies last.
  std::vector<Case> Cases() {
    MakePlayer();
    player->painSound = AudioClip{"pain"};
    player->deathSound = AudioClip{"death"};
    MakeRifle();
    rifle->fireSound = AudioClip{"shot"};
    rifle->reloadSound = AudioClip{"reload"};
    rifle->readySound = AudioClip{"ready"};
    rifle->emptySound = AudioClip{"empty"};
    rifle->hitSound = AudioClip{"impact"};
    rifle->fleshHitSound = AudioClip{"flesh"};
    rifle->hitMarkerSound = AudioClip{"marker"};
    CharacterDamage* target = MakeCharacter("Target", {0, 0, 10});
    target->deathSound = AudioClip{"scream"};
    BoxCollider* wall = MakeWall("Wall", {0, 1.5f, 5});

    // Stands behind the player, out of the rifle's line of fire, and shoots along +Z into the
    // player's back.
    GameObject* gunman = engine.CreateObject("Gunman");
    gunman->SetPosition({0, 0, -8});
    auto* gun = gunman->AddComponent<NPCAttack>();
    gun->fireSound = AudioClip{"npcshot"};
    gun->eyeHeight = 1.0f;
    gun->accuracy = 1.0f;

    GameObject* kit = engine.CreateObject("Kit");
    kit->SetTag("Usable");
    auto* pickup = kit->AddComponent<Pickup>();
    pickup->pickupSound = AudioClip{"pickup"};

    engine.GetContent().AddTemplate("Shell", R"({"name": "Shell", "components": [
      {"type": "Rigidbody", "isKinematic": true}, {"type": "SphereCollider", "radius": 0.1, "isTrigger": true},
      {"type": "Rocket"}, {"type": "Explosive", "explosionSound": "boom"}]})");
    // The launcher is 20 units to the side, so its rocket flies at the backstop and not through
    // the rifle's targets.
    GameObject* tube = engine.CreateObject("Tube");
    tube->SetPosition({20, 1, 0});
    auto* launcher = tube->AddComponent<RocketLauncher>();
    launcher->rocket = TemplateRef{"Shell"};
    launcher->launchSound = AudioClip{"launch"};
    MakeWall("Backstop", {20, 1, 10});
    Frames(1);

    return {
        {"shot", [this] { Shoot(); }},
        {"impact", [this] { Shoot(); }},
        {"flesh", [this, wall] { wall->Object().SetActive(false), Shoot(); }},
        {"marker", [this] { Shoot(); }},
        {"reload", [this] { rifle->bulletsLeft = 1, rifle->StartReload(), Frames(100); }},
        {"ready", [this] { rifle->InitializeWeapon(); }},
        {"empty", [this] { rifle->bulletsLeft = 0, rifle->ammo = 0, Shoot(); }},
        {"pain", [this] { player->ApplyDamage(1.0f, nullptr, false); }},
        {"npcshot", [gun] { gun->FireOneShot(); }},
        {"scream", [target] { target->Die(); }},
        {"launch", [launcher] { launcher->LaunchRocket(); }},
        {"boom", [this] { Frames(50); }},
        {"pickup", [this, pickup] { pickup->PickUp(*player); }},
        {"death", [this] { player->ApplyDamage(1000.0f, nullptr, false); }},
    };
  }
};

TEST_F(SoundGate, ClosedGateSilencesEveryFrameworkSound) {
  // Shut before Cases() runs, because building the stage already steps one frame.
  rules->sound = false;
  for (auto& c : Cases()) {
    c.cause();
    EXPECT_FALSE(AudioSystem().WasPlayed(c.clip)) << c.clip;
  }
  EXPECT_TRUE(AudioSystem().Entries().empty());
  // The causes really happened; only their sounds were held back.
  EXPECT_TRUE(player->dead);
  EXPECT_GE(rifle->shotsFired, 3);
  EXPECT_EQ(engine.FindObjectOfType<RocketLauncher>()->rocketsLaunched, 1);
  EXPECT_EQ(engine.Find("Shell"), nullptr) << "the rocket flew and blew up";
  // Nothing above Info level may be logged.
  for (auto& line : engine.GetLog().Lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
}

// The counterpart to the closed run: it shows that the same causes do make their sounds, so the
// silence there comes from the gate.
TEST_F(SoundGate, OpenGateLetsEachOneThrough) {
  for (auto& c : Cases()) {
    c.cause();
    EXPECT_TRUE(AudioSystem().WasPlayed(c.clip)) << c.clip;
  }
}

}  // namespace hedgerow::test
