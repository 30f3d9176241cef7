#pragma once

namespace hedgerow {

// How the menus name a mode in analytics events.
class MenuChapters {
 public:
  // The number after "Chapter_": the mode index plus 1, except the fixed 4, 7 and 8 of modes 7,
  // 8 and 9 (so modes 3 and 7 share 4).
  static int ChapterNumber(int mode);
};

}  // namespace hedgerow
