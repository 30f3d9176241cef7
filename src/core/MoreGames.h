#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace hedgerow {

// The pop-up listing other applications of the store; its buttons carry the ids.
class MoreGames : public Component {
 public:
  static constexpr const char* kStoreDeepLink = "market://details?id=";

  void GameClicked(std::string id);
  void OnMoreGamesCross();

  static void Reflect(TypeBuilder<MoreGames>& b) {
    b.Op("GameClicked", &MoreGames::GameClicked).Op("OnMoreGamesCross", &MoreGames::OnMoreGamesCross);
  }
};

}  // namespace hedgerow
