/*
 * Keeps a character's hit points and carries out its death. ApplyDamage records the attack before
 * it calls Die, because the ragdoll's push and the rules called on the way read those fields. The
 * `dead` flag makes death happen once, whether it comes from a hit or from the reflected Die
 * operation.
 */
#include "platform/fps/CharacterDamage.h"

#include "platform/fps/Fps.h"
#include "platform/fps/NPCAttack.h"
#include "platform/fps/NpcAI.h"
#include "platform/fps/Ragdoll.h"
#include "platform/fps/WanderingAI.h"

namespace hedgerow {

void CharacterDamage::Activated() { GetEngine().System<Fps>().AddCharacter(*this); }

void CharacterDamage::Deactivated() {
  // Looked up with a null check, unlike in Activated, so deactivation also works when there is no
  // Fps system to unregister from.
  if (Fps* fps = GetEngine().FindSystem<Fps>()) fps->RemoveCharacter(*this);
}

void CharacterDamage::ApplyDamage(float damage, const Vec3& direction, const Vec3& attackerPosition,
                                  GameObject* attackerObject, bool fromPlayer) {
  if (dead) return;
  hitPoints -= damage;
  // A direction of almost no length cannot be normalized, so such a hit keeps the previous
  // attackDir.
  if (glm::length(direction) > 1e-6f) attackDir = glm::normalize(direction);
  attackerPos = attackerPosition;
  attacker = attackerObject;
  lastHitFromPlayer = fromPlayer;
  if (auto* ai = Object().GetComponentInChildren<NpcAI>(); ai && ai->Enabled()) ai->Alert();
  if (hitPoints <= 0.0f) Die();
}

void CharacterDamage::Die() {
  if (dead) return;
  // Set before any rule is called: a rule that damages or kills this character again returns at
  // once instead of starting a second death.
  dead = true;
  Engine& engine = GetEngine();
  Fps& fps = engine.System<Fps>();
  fps.Rules().CharacterDying(*this);

  GameObject* body = nullptr;
  if (!deadReplacement.Empty()) {
    body = engine.Instantiate(deadReplacement, Object().Position(), Object().Rotation());
    if (body) {
      PoseLike(*body);
      // A hit leaves attackDir at unit length, so the impulse's size is ragdollForce itself, 3 by
      // default.
      const Vec3 impulse = attackDir * ragdollForce;
      if (auto* r = body->GetComponent<Ragdoll>())
        r->Push(impulse);
      else
        Ragdoll::PushAll(*body, impulse);
      if (ragdollLifetime > 0.0f) engine.Destroy(body, ragdollLifetime);
      ragdoll = body;
    }
  }
  // `body` is null when there is no replacement or it could not be spawned; rules must allow for
  // that.
  fps.Rules().CharacterRagdolled(*this, body);
  fps.PlaySoundAt(deathSound, Object().Position());

  // Nothing of the body may act in what is left of the frame.
  fps.RemoveCharacter(*this);
  for (auto* ai : Object().GetComponentsInChildren<NpcAI>()) ai->SetEnabled(false);
  for (auto* gun : Object().GetComponentsInChildren<NPCAttack>()) gun->SetEnabled(false);
  for (auto* w : Object().GetComponentsInChildren<WanderingAI>()) w->SetEnabled(false);
  engine.Destroy(&Object());
  // This component is still used after Destroy, so the order relies on the object outliving that
  // call.
  fps.Rules().CharacterRemoved(*this);
}

namespace {
// Walks the ragdoll's tree, not the character's: a child with no namesake keeps its template pose
// and its whole subtree is passed over. The root is left alone, since Instantiate has already
// placed it.
void CopyPose(const GameObject& from, GameObject& to) {
  for (size_t i = 0; i < to.ChildCount(); ++i) {
    GameObject* child = to.Child(i);
    if (GameObject* match = from.FindChild(child->Name())) {
      child->SetLocalPosition(match->LocalPosition());
      child->SetLocalRotation(match->LocalRotation());
      CopyPose(*match, *child);
    }
  }
}
}  // namespace

void CharacterDamage::PoseLike(GameObject& ragdollRoot) const { CopyPose(Object(), ragdollRoot); }

void CharacterDamage::Reflect(TypeBuilder<CharacterDamage>& b) {
  b.Field("hitPoints", &CharacterDamage::hitPoints)
      .Field("deadReplacement", &CharacterDamage::deadReplacement)
      .Field("deathSound", &CharacterDamage::deathSound)
      .Field("ragdollForce", &CharacterDamage::ragdollForce)
      .Field("ragdollLifetime", &CharacterDamage::ragdollLifetime)
      .Field("dead", &CharacterDamage::dead)
      .Field("attackDir", &CharacterDamage::attackDir)
      .Field("attackerPos", &CharacterDamage::attackerPos)
      .Field("attacker", &CharacterDamage::attacker)
      .Field("lastHitFromPlayer", &CharacterDamage::lastHitFromPlayer)
      .Field("ragdoll", &CharacterDamage::ragdoll)
      .Op("Die", &CharacterDamage::Die);
}

}  // namespace hedgerow
