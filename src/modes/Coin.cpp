#include "modes/Coin.h"

#include "audio/AudioManager.h"
#include "modes/FreeModeHandler.h"
#include "modes/ZombieModeHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

namespace hedgerow {

void Coin::Reflect(TypeBuilder<Coin>& b) { b.Field("force", &Coin::force); }

void Coin::FirstFrame() {
  body_ = GetComponent<Rigidbody>();
  audio_ = GetComponent<AudioSource>();
  if (body_) body_->AddForce(Vec3(0, 1, 0) * force * static_cast<float>(GetTime().fixedDeltaTime), ForceMode::Impulse);
}

void Coin::ContactEnter(const Contact& contact) {
  if (!contact.otherObject) return;
  if (!contact.otherObject->CompareTag("Player") && !contact.otherObject->CompareTag("Bike")) return;
  // A coin without its own source is scenery. Looked up here too: a coin that drops onto the bike
  // touches it in the physics step that drops it, before its first frame.
  if (!audio_) audio_ = GetComponent<AudioSource>();
  if (!audio_) return;
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlayCoinPickUpSound();
  if (FreeModeHandler* civilians = FreeModeHandler::instance.Get())
    civilians->EnableCoinText();
  else if (ZombieModeHandler* zombies = ZombieModeHandler::instance.Get())
    zombies->EnableCoinText();
  Object().SetActive(false);
}

}  // namespace hedgerow
