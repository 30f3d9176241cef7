#pragma once
#include "platform/engine/Component.h"

namespace hedgerow {

// Holds back a close button for a moment each time its panel opens.
class Delay : public Component {
 public:
  static constexpr double kDelaySeconds = 2.5;  // game time

  Ref<GameObject> crossBtn;

  void Activated() override;

  static void Reflect(TypeBuilder<Delay>& b) { b.Field("crossBtn", &Delay::crossBtn); }

 private:
  Routine ShowLater();
};

}  // namespace hedgerow
