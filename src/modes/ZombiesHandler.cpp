/*
 * Steps through the covers of the selected level in child order. The first frame resets the shared
 * counters in Constants and wakes the level root and its first child; each later ActiveNextCover
 * call wakes the next child. Constants::coverIndex holds the cover to wake next, not the current
 * one. Each waking also stores the cover's zombie count and aims the direction indicator at it.
 */
#include "modes/ZombiesHandler.h"

#include <string>

#include "core/Constants.h"
#include "mission/SceneUIManager.h"
#include "platform/engine/Engine.h"
#include "player/TargetDirectionIndicator.h"

namespace hedgerow {

namespace {

void ShowDistance(bool shown) {
  if (SceneUIManager* hud = SceneUIManager::instance.Get()) hud->showTargetDistanceIndicator(shown);
}

}  // namespace

void ZombiesHandler::Reflect(TypeBuilder<ZombiesHandler>& b) {
  b.Field("totalLevels", &ZombiesHandler::totalLevels).Op("ActiveNextCover", &ZombiesHandler::ActiveNextCover);
}

void ZombiesHandler::FirstFrame() {
  instance = this;
  CoverSequence::Instance = this;
  // These values are shared statics that outlive a scene, so counts left by an earlier level are
  // cleared first.
  Constants::zombiesInCover = 0;
  Constants::totalCovers = 0;
  Constants::coverIndex = 0;
  Constants::tempKillCounter = 0;

  const int level = Constants::levelSelected;
  // A level outside the list, negative included, gives null and ends in the warning instead of a
  // bad index.
  GameObject* root = level >= 0 && level < static_cast<int>(totalLevels.size()) ? totalLevels[level].Get() : nullptr;
  if (!root) {
    GetEngine().GetLog().Warning("ZombiesHandler: level " + std::to_string(level) +
                                 " has no entry in totalLevels; no cover wakes");
  } else {
    levelRoot_ = root;
    root->SetActive(true);
    if (root->ChildCount() > 0) {
      GameObject& first = *root->Child(0);
      PointGuidanceAt(first);
      first.SetActive(true);
      // One zombie per child, matching MonsterTrigger, which spawns one at each of its children.
      Constants::zombiesInCover = static_cast<int>(first.ChildCount());
    } else {
      GetEngine().GetLog().Warning("ZombiesHandler: " + root->Path() + " has no covers");
    }
    Constants::totalCovers = static_cast<int>(root->ChildCount());
  }
  ShowDistance(true);
  Constants::coverIndex = 1;
}

void ZombiesHandler::ActiveNextCover() {
  ShowDistance(true);
  GetEngine().GetLog().Info(" call active next cover  : " + std::to_string(Constants::totalCovers));
  // With three covers the index starts at 1: two calls wake children 1 and 2, and a third finds 3
  // >= 3 and wakes nothing.
  if (Constants::coverIndex >= Constants::totalCovers) return;
  GameObject* root = levelRoot_.Get();
  // Checks the live child count too, because totalCovers was taken on the first frame and the root
  // may have changed since.
  if (!root || Constants::coverIndex < 0 || Constants::coverIndex >= static_cast<int>(root->ChildCount())) return;
  Constants::tempKillCounter = 0;
  GameObject& cover = *root->Child(Constants::coverIndex);
  cover.SetActive(true);
  Constants::zombiesInCover = static_cast<int>(cover.ChildCount());
  PointGuidanceAt(cover);
  Constants::coverIndex += 1;
}

void ZombiesHandler::PointGuidanceAt(GameObject& cover) {
  // The indicator names itself on its own first frame, which may come after this one's.
  TargetDirectionIndicator* indicator = TargetDirectionIndicator::instance.Get();
  if (!indicator) indicator = GetEngine().FindObjectOfType<TargetDirectionIndicator>(true);
  if (indicator) indicator->targetpos = &cover;
}

}  // namespace hedgerow
