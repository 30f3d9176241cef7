#pragma once
// The whole JSON library, for the files that build, read or print values. Headers that only name
// the type get the forward declaration through Reflection.h and stay cheap to include.
#include <nlohmann/json.hpp>

#include "platform/engine/Reflection.h"
