/*
 * Maps a mode index to its analytics chapter number: 2 gives 3, but 7 gives 4.
 */
#include "menus/MenuChapters.h"

#include "core/GameNumbers.h"

namespace hedgerow {

int MenuChapters::ChapterNumber(int mode) {
  switch (mode) {
    case Mode::Night:
      return 4;
    case Mode::Bike:
      return 7;
    case Mode::Car:
      return 8;
    default:
      return mode + 1;
  }
}

}  // namespace hedgerow
