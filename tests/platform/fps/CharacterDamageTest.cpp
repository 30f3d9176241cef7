/*
 * Follows a character from a hit through its death to the ragdoll that takes its place. The tests
 * call ApplyDamage or fire a weapon, then run frames, since the dead object stays in the scene
 * until the frame ends. The rules object set by the fixture logs the death hooks, with notes on
 * what was true while each ran, so comparing one list checks both the order of the steps and the
 * state between them.
 */
#include "FpsFixture.h"
#include "platform/fps/NpcAI.h"
#include "platform/fps/Ragdoll.h"

namespace hedgerow::test {

using Strings = std::vector<std::string>;

namespace {
// Two loose limbs named like the character's, so the ragdoll takes its pose.
const char* kRagdoll = R"({
  "name": "EnemyRagdoll",
  "components": [{"type": "Ragdoll"}],
  "children": [
    {"name": "EnemyTorso", "position": [0, 1, 0],
     "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 3, "useGravity": false}]},
    {"name": "Legs", "position": [0, 0.5, 0],
     "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 1, "useGravity": false}]}
  ]
})";

// Notes when the death sound has been heard, relative to the death hooks.
class DeathOrderRules : public RecordingRules {
 public:
  // Has to be set before a character dies, as the hooks use it without a check. The fixture does
  // so before it installs the rules.
  Audio* audio = nullptr;
  void CharacterRagdolled(CharacterDamage& c, GameObject* ragdoll) override {
    // The base logs the hook's own name first, so the note always follows the hook it belongs to.
    RecordingRules::CharacterRagdolled(c, ragdoll);
    calls.push_back(audio->WasPlayed("scream") ? "sound before" : "no sound yet");
  }
  void CharacterRemoved(CharacterDamage& c) override {
    RecordingRules::CharacterRemoved(c);
    calls.push_back(audio->WasPlayed("scream") ? "sound heard" : "no sound");
    // Asked inside the hook, which shows that the character has already left the list while its
    // object is still in the scene.
    calls.push_back(c.GetEngine().System<Fps>().Characters().empty() ? "unregistered" : "still registered");
    calls.push_back(c.Object().InScene() ? "lives to the end of the frame" : "gone at once");
  }
};
}  // namespace

class CharacterDeath : public FpsTest {
 protected:
  void SetUp() override {
    FpsTest::SetUp();
    engine.GetContent().AddTemplate("EnemyRagdoll", kRagdoll);
    deathRules = std::make_shared<DeathOrderRules>();
    deathRules->audio = &AudioSystem();
    FpsSystem().SetRules(deathRules);
  }
  std::shared_ptr<DeathOrderRules> deathRules;
};

TEST_F(CharacterDeath, DamageWearsHealthDownAndDeathSwapsInAPushedRagdollInOrder) {
  CharacterDamage* enemy = MakeCharacter("Enemy", {2, 0, 10});
  enemy->deadReplacement = TemplateRef{"EnemyRagdoll"};
  enemy->deathSound = AudioClip{"scream"};
  enemy->ragdollForce = 8.0f;
  // Gives the torso a pose the template does not have, so a limb that copied it can be told from
  // one left as built.
  engine.FindByPath("Enemy/EnemyTorso")->SetLocalEulerAngles({0, 30, 0});
  Frames(1);
  ASSERT_EQ(FpsSystem().Characters().size(), 1u);

  // 100 - 60 leaves 40, so no death hook may run yet.
  enemy->ApplyDamage(60.0f, {0, 0, 1}, {2, 1.7f, 0}, nullptr, true);
  EXPECT_FLOAT_EQ(enemy->hitPoints, 40.0f);
  EXPECT_FALSE(enemy->dead);
  EXPECT_TRUE(deathRules->Only("Character").empty());

  // 40 - 50 falls below zero and kills. The direction is +X this time, not +Z, so the push on the
  // limbs shows which of the two attacks was used.
  enemy->ApplyDamage(50.0f, {1, 0, 0}, {0, 1.7f, 10}, nullptr, true);
  EXPECT_TRUE(enemy->dead);
  EXPECT_EQ(deathRules->calls,
            (Strings{"CharacterDying(Enemy)", "CharacterRagdolled(Enemy,EnemyRagdoll)", "no sound yet",
                     "CharacterRemoved(Enemy)", "sound heard", "unregistered", "lives to the end of the frame"}));

  GameObject* ragdoll = enemy->ragdoll.Get();
  ASSERT_NE(ragdoll, nullptr);
  EXPECT_EQ(ragdoll->Position(), Vec3(2, 0, 10));
  GameObject* torso = ragdoll->FindChild("EnemyTorso");
  // The template puts the torso at height 1; 1.7 can only have come from the character.
  EXPECT_NEAR(torso->LocalPosition().y, 1.7f, 1e-5f) << "limbs take the character's pose";
  EXPECT_NEAR(torso->LocalEulerAngles().y, 30.0f, 1e-3f);
  EXPECT_NEAR(ragdoll->FindChild("Legs")->LocalPosition().y, 0.5f, 1e-5f) << "limbs it lacks stay as built";
  // The push goes along the last attack, shared by mass so the limbs fly together.
  for (auto* body : ragdoll->GetComponentsInChildren<Rigidbody>()) {
    // The force of 8 is divided by the mass of all limbs, 3 + 1, which gives 2 units a second to
    // the heavy and the light limb alike.
    EXPECT_NEAR(body->velocity.x, 2.0f, 1e-4f);
    EXPECT_NEAR(body->velocity.z, 0.0f, 1e-4f);
  }

  Frames(1);
  EXPECT_EQ(engine.Find("Enemy"), nullptr);
  EXPECT_NE(engine.Find("EnemyRagdoll"), nullptr);
  Frames(10);
  // Eleven frames of 0.02 s at 2 units a second carry it about 0.44 from x = 2, so 2.2 leaves a
  // margin.
  EXPECT_GT(engine.Find("EnemyRagdoll")->FindChild("Legs")->Position().x, 2.2f) << "the ragdoll really moves";

  // The object is gone by now, so the pointer is dropped. The frame that follows must not run a
  // death hook a second time.
  enemy = nullptr;
  deathRules->calls.clear();
  Frames(1);
  EXPECT_TRUE(deathRules->calls.empty());
}

TEST_F(CharacterDeath, DeathWithoutARagdollStillRunsEveryStepAndDiesOnce) {
  CharacterDamage* enemy = MakeCharacter("Enemy", {0, 0, 10});
  Frames(1);
  enemy->ApplyDamage(500.0f, {0, 0, 1}, {}, nullptr, false);
  enemy->ApplyDamage(500.0f, {0, 0, 1}, {}, nullptr, false);
  enemy->Die();
  EXPECT_EQ(deathRules->Only("Character"),
            (Strings{"CharacterDying(Enemy)", "CharacterRagdolled(Enemy,none)", "CharacterRemoved(Enemy)"}));
  // 100 - 500 is -400; had the second hit counted, it would be -900.
  EXPECT_FLOAT_EQ(enemy->hitPoints, -400.0f) << "hits after death do nothing";
}

TEST_F(CharacterDeath, ShotKillsThroughTheWeaponAndTheRagdollIsRemovedAfterItsTime) {
  MakePlayer();
  // More than the character's 100 points, so a single shot is enough.
  MakeRifle()->damage = 150.0f;
  CharacterDamage* enemy = MakeCharacter("Enemy", {0, 0, 10});
  enemy->deadReplacement = TemplateRef{"EnemyRagdoll"};
  enemy->ragdollLifetime = 0.5f;
  Shoot();
  EXPECT_EQ(engine.Find("Enemy"), nullptr);
  ASSERT_NE(engine.Find("EnemyRagdoll"), nullptr);
  // The push followed the shot, away from the player.
  EXPECT_GT(engine.Find("EnemyRagdoll")->FindChild("Legs")->GetComponent<Rigidbody>()->velocity.z, 0.0f);
  // 25 frames of 0.02 s make up the 0.5 s the ragdoll may stay.
  Frames(25);
  EXPECT_EQ(engine.Find("EnemyRagdoll"), nullptr);
}

TEST_F(CharacterDeath, AHitAlertsTheCharactersMind) {
  CharacterDamage* enemy = MakeCharacter("Enemy", {0, 0, 10});
  auto* mind = enemy->Object().AddComponent<NpcAI>();
  Frames(1);
  // A light hit that leaves the character alive. The test does not link the two components itself;
  // they merely sit on the same object.
  enemy->ApplyDamage(5.0f, {0, 0, 1}, {}, nullptr, true);
  EXPECT_TRUE(mind->alerted);
}

}  // namespace hedgerow::test
