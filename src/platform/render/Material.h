#pragma once
#include <string>

#include "platform/engine/Math.h"

namespace hedgerow {

// What a material would draw with. Shared by every renderer that names it.
struct Material {
  std::string name;
  Color color;
  std::string shader = "Standard";
};

}  // namespace hedgerow
