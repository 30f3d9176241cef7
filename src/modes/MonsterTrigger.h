#pragma once
#include <vector>

#include "platform/engine/Component.h"

namespace hedgerow {

class FPSPlayer;

// One cover of the zombie cover mode. When it wakes it turns the player's look-at arrow to itself;
// when the player walks into its box it sounds the siren, starts the music, spawns one zombie at
// each of its children and takes its trigger volume and minimap marker away, so it fires once.
// One scene.
class MonsterTrigger : public Component {
 public:
  std::vector<Ref<GameObject>> npcsToTrigger;  // hidden when the trigger starts
  Ref<GameObject> spiralPArticles;             // scene data; nothing reads it
  std::vector<TemplateRef> zombies;            // one drawn per spawn point
  Ref<FPSPlayer> fpsPlayer;                    // found when the cover wakes
  bool isChapter_1 = true;                     // the trigger works only while set

  void FirstFrame() override;
  void Activated() override;
  void TriggerEnter(Collider& other) override;

  bool Fired() const { return fired_; }

  static void Reflect(TypeBuilder<MonsterTrigger>& b);

 private:
  void SpawnZombies();
  void RetireCover();

  bool fired_ = false;
};

}  // namespace hedgerow
