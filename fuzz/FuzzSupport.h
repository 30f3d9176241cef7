#pragma once
// What the fuzz targets share: a scratch folder per process and a game engine on the shipped content.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"

namespace hedgerow::fuzz {

// A folder of this process's own under the system's temporary folder, made on first use.
const std::string& Scratch();
// Writes the bytes to Scratch()/name and returns the path.
std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size);
// An engine on the shipped content with every game component registered and the game's
// class-wide values reset, its store in memory: what the runner starts the game with.
std::unique_ptr<Engine> GameEngine();
// A crash the sanitizers would not see: a broken promise of the code under test.
[[noreturn]] void Broken(const std::string& what);

}  // namespace hedgerow::fuzz
