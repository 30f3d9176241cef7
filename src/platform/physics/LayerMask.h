#pragma once
#include <cstdint>
#include <initializer_list>

namespace hedgerow {

// Layer masks for physics queries: bit n stands for layer n (0..31).
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

constexpr uint32_t LayerMaskOf(std::initializer_list<int> layers) {
  uint32_t mask = 0;
  for (int layer : layers)
    if (layer >= 0 && layer < 32) mask |= 1u << layer;
  return mask;
}

constexpr bool LayerInMask(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u) != 0; }

}  // namespace hedgerow
