#include "platform/engine/Random.h"

namespace hedgerow {

// Drawn by hand from the raw generator: the standard distributions differ between libraries,
// and a run must replay the same on every machine.
int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t x;
  do x = Next();
  while (x >= limit);
  return static_cast<int>(min + static_cast<int64_t>(x % span));
}

float Random::Range(float min, float max) {
  double unit = static_cast<double>(Next() >> 11) / static_cast<double>((1ull << 53) - 1);
  return static_cast<float>(min + (max - min) * unit);
}

}  // namespace hedgerow
