#include "menus/MenuChapters.h"

namespace hedgerow {

int MenuChapters::ChapterNumber(int mode) {
  switch (mode) {
    case 7: return 4;
    case 8: return 7;
    case 9: return 8;
    default: return mode + 1;
  }
}

}  // namespace hedgerow
