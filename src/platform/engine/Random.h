#pragma once
#include <cstdint>
#include <random>

namespace hedgerow {

// The one random source of a run; every "drawn uniformly" of the game uses it.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed), seed_(seed) {}
  void Seed(uint64_t seed) {
    gen_.seed(seed);
    seed_ = seed;
    draws_ = 0;
  }
  // Whole number in [min, maxExclusive); min when the range is empty.
  int Range(int min, int maxExclusive);
  // Number in [min, max].
  float Range(float min, float max);
  float Value() { return Range(0.0f, 1.0f); }

  // The generator's state in a form that is the same on every machine: the seed and the number of
  // raw draws since it was seeded.
  uint64_t SeedValue() const { return seed_; }
  uint64_t Draws() const { return draws_; }

 private:
  uint64_t Next() {
    ++draws_;
    return gen_();
  }

  std::mt19937_64 gen_;
  uint64_t seed_;
  uint64_t draws_ = 0;
};

}  // namespace hedgerow
