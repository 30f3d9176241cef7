#pragma once
#include "platform/engine/Ref.h"

namespace hedgerow {

// The zombie cover mode's covers as the kill rules see them: once the zombies of the active cover
// are all dead, the next one comes alive.
class CoverSequence {
 public:
  virtual ~CoverSequence() = default;
  virtual void ActiveNextCover() = 0;

  // The mode's live handler, set when it is created; empty (and skipped) once it is gone.
  // Process-wide.
  static inline Ref<CoverSequence> Instance;
};

}  // namespace hedgerow
