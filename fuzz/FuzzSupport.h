#pragma once
// What the fuzz targets share: a scratch folder per process and one game engine on the shipped
// content, kept for the whole run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"

namespace hedgerow::fuzz {

// A folder of this process's own, memory-backed where the system has one, made on first use.
const std::string& Scratch();
// Writes the bytes to Scratch()/name and returns the path.
std::string WriteScratch(const std::string& name, const uint8_t* data, size_t size);
// The engine every input of this process plays in: the shipped content, every game component
// registered, the game's class-wide values reset once, the store in memory (what the runner starts
// the game with). Starting one per input would cost fifty times what the input does. With
// HEDGEROW_FUZZ_LOG set, its log goes to stderr (to see why an input was refused).
Engine& GameEngine();
// Lines the log was given so far, those it no longer keeps too.
size_t Written(const Log& log);
// Plays `frames` frames of 1/30 s.
void Play(Engine& engine, int frames);
// Back to an empty scene, an empty profile, normal time and the first seed, so that what an input
// leaves behind is what a scene change leaves in the game, and the next input starts as the last.
// The log is emptied too.
void Clear(Engine& engine);
// A crash the sanitizers would not see: a broken promise of the code under test.
[[noreturn]] void Broken(const std::string& what);

}  // namespace hedgerow::fuzz
