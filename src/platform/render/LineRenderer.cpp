/*
 * Gives bounds-checked access to a line's points and lists its fields for reflection. The setter
 * logs a bad index and returns, while the getter quietly answers with the origin.
 */
#include "platform/render/LineRenderer.h"

#include "platform/engine/Engine.h"

namespace hedgerow {

void LineRenderer::SetPositionCount(int count) {
  // A negative count empties the list; without the clamp the cast to size_t would make it
  // enormous.
  positions.resize(static_cast<size_t>(std::max(0, count)), Vec3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vec3& point) {
  if (index < 0 || index >= PositionCount()) {
    GetEngine().GetLog().Warning("LineRenderer of \"" + Object().Path() + "\": no point " + std::to_string(index) +
                                 " among " + std::to_string(PositionCount()));
    return;
  }
  positions[static_cast<size_t>(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return Vec3(0.0f);
  return positions[static_cast<size_t>(index)];
}

Vec3 LineRenderer::WorldPosition(int index) const {
  Vec3 p = GetPosition(index);
  // A bad index on a local-space line yields the transformed local origin, not the world's.
  return useWorldSpace ? p : Object().TransformPoint(p);
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& b) {
  b.Base<Renderer>()
      .Field("positions", &LineRenderer::positions)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor);
}

}  // namespace hedgerow
