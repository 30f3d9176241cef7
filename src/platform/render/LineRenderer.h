#pragma once
#include <vector>

#include "platform/engine/Math.h"
#include "platform/render/Renderer.h"

namespace hedgerow {

// A line through a list of points (a laser beam, a sweeping gun's sight line); found as a Renderer too.
class LineRenderer : public Renderer {
 public:
  std::vector<Vec3> positions;
  bool useWorldSpace = true;  // false: the points are in the object's own space
  bool loop = false;          // joins the last point to the first
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  Color startColor;
  Color endColor;

  int PositionCount() const { return static_cast<int>(positions.size()); }
  // Grows with points at the origin, or drops points from the end.
  void SetPositionCount(int count);
  // An index outside the list is logged and ignored.
  void SetPosition(int index, const Vec3& point);
  Vec3 GetPosition(int index) const;  // the origin for an index outside the list
  // A point in world space, whichever space the line uses.
  Vec3 WorldPosition(int index) const;

  static void Reflect(TypeBuilder<LineRenderer>& b);
};

}  // namespace hedgerow
