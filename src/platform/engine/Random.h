#pragma once
#include <cstdint>
#include <random>

namespace hedgerow {

// The one random source of a run; every "drawn uniformly" of the game uses it.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  // Whole number in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Number in [min, max].
  float Range(float min, float max);
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace hedgerow
