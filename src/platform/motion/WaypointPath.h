#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace hedgerow {

// A route through waypoint objects: the explicit `waypoints` list when it has entries, otherwise this
// object's children in order. Positions are read live, so moving a waypoint reshapes the route.
//
// With `curved` the route is a Catmull-Rom spline that passes through every waypoint (the open ends
// continue the first and last legs' directions); without it, straight legs join them. A `closed`
// route has one more leg, from the last waypoint back to the first. Distances along a leg are true
// arc lengths (sampled), so a mover keeps a constant speed on curves.
class WaypointPath : public Component {
 public:
  std::vector<Ref<GameObject>> waypoints;
  bool curved = true;
  bool closed = false;

  static void Reflect(TypeBuilder<WaypointPath>& b);

  int WaypointCount() const;
  GameObject* Waypoint(int index) const;
  Vec3 WaypointPosition(int index) const;  // world position; the origin for a bad index

  // Leg k runs from waypoint k to waypoint k + 1 (to waypoint 0 for the closing leg).
  int LegCount() const;
  float LegLength(int leg) const;
  float Length() const;
  // The point `distance` along leg `leg` from its start, clamped to the leg.
  Vec3 PointOnLeg(int leg, float distance) const;
  // The unit direction of the route there (zero on a leg of no length).
  Vec3 DirectionOnLeg(int leg, float distance) const;
  // The point `distance` along the whole route from waypoint 0, clamped to the route.
  Vec3 PointAt(float distance) const;

  // The route as read once, for several questions in a row: its answers are the path's own, and
  // hold until something changes (an object moves, an event runs), after which the path is read again.
  class View {
   public:
    int WaypointCount() const { return static_cast<int>(path_->points_.size()); }
    Vec3 WaypointPosition(int index) const;
    bool Closed() const { return path_->closed; }
    float LegLength(int leg) const;
    Vec3 PointOnLeg(int leg, float distance) const;
    Vec3 DirectionOnLeg(int leg, float distance) const;

   private:
    friend class WaypointPath;
    explicit View(const WaypointPath& path) : path_(&path) {}
    const WaypointPath* path_;
  };
  View Read() const {
    Refresh();
    return View(*this);
  }

 private:
  struct Leg {
    std::vector<float> cumulative;  // arc length at each sample, starting at 0
    float samplesPerUnit = 0.0f;    // samples per unit of length, were they even
  };
  // Re-reads the waypoints when one of them moved or the list changed, and rebuilds the length
  // tables when a position really differs. Allocates only when the route grows.
  void Refresh() const;
  // No waypoint moved and the list is the same since the route was last read.
  bool Current() const;
  bool Unchanged() const;
  template <class F>
  void ForEachLive(F&& f) const;
  Vec3 Evaluate(int leg, float t) const;
  float LegParameter(int leg, float distance) const;

  struct Seen {
    const GameObject* object;
    uint64_t version;
  };
  mutable std::vector<Seen> seen_;  // the waypoints as last read
  mutable std::vector<Vec3> points_;
  mutable std::vector<Leg> legs_;
  mutable bool builtCurved_ = false;
  mutable bool builtClosed_ = false;
  // A route of children is current while the hierarchy holds and nothing under the route's root
  // has moved: the root's transform and inner versions and the engine's structure version, as they
  // were when the route was last found current (no root: never), spare the look at every waypoint.
  mutable const GameObject* checkedRoot_ = nullptr;
  mutable uint64_t rootVersion_ = 0;
  mutable uint64_t rootInner_ = 0;
  mutable uint64_t checkedStructure_ = 0;
  void NoteCurrent() const;
};

}  // namespace hedgerow
