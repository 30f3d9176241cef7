/*
 * Runs a small state machine: StartMove picks the first stop and direction, Frame counts down
 * timed pauses, and Advance turns speed and time into distance along the route's legs. Position is
 * held as stop_ plus along_, the distance gone towards the next stop, and Place turns that into a
 * world position. Arrive reports a stop and applies the loop rule. Callbacks may pause, stop or
 * restart the mover, so generation_ is compared after they run. Settle follows the changes that
 * can rest or wake the frame hook.
 */
#include "platform/motion/PathMover.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace hedgerow {

namespace {
// Slack for rounding when frame times are subtracted, so a pause ends on the frame it is due.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

void PathMover::Reflect(TypeBuilder<PathMover>& b) {
  b.Field("path", &PathMover::path)
      .Field("speed", &PathMover::speed)
      .Field("loopType", &PathMover::loopType)
      .Field("startPoint", &PathMover::startPoint)
      .Field("moveToPath", &PathMover::moveToPath)
      .Field("reverse", &PathMover::reverse)
      .Field("orientToPath", &PathMover::orientToPath)
      .Field("moveOnStart", &PathMover::moveOnStart)
      .Field("events", &PathMover::events)
      .Op("StartMove", &PathMover::StartMove)
      .Op("Stop", &PathMover::Stop)
      .Op("Pause", &PathMover::Pause)
      .Op("Resume", &PathMover::Resume)
      .Op("ChangeSpeed", &PathMover::ChangeSpeed)
      .Op("SetPath", &PathMover::SetPath)
      .State("phase", &PathMover::phase_)
      .State("stop", &PathMover::stop_)
      .State("direction", &PathMover::dir_)
      .State("along", &PathMover::along_)
      .State("announce", &PathMover::announce_)
      .State("paused", &PathMover::paused_)
      .State("timedPause", &PathMover::timedPause_)
      .State("pauseLeft", &PathMover::pauseLeft_)
      .State("current", &PathMover::current_);
}

void PathMover::FirstFrame() {
  if (moveOnStart && phase_ == Phase::Idle) StartMove();
  // Needed even when no move starts, so that an idle mover's frame hook rests.
  Settle();
}

int PathMover::StopCount(const WaypointPath::View& route) const {
  int n = route.WaypointCount();
  // Three waypoints on a closed route give four stops, 0, 1, 2 and 0 again, so the closing leg is
  // an ordinary one. A single waypoint gets no closing leg.
  return (route.Closed() && n >= 2) ? n + 1 : n;
}

void PathMover::StartMove() {
  // Bumped even if the start then fails, so an Arrive or Advance still on the call stack sees that
  // its move is over.
  ++generation_;
  phase_ = Phase::Idle;
  paused_ = timedPause_ = false;
  current_ = -1;
  along_ = 0.0f;
  announce_ = false;
  WaypointPath* p = path.Get();
  int n = p ? p->WaypointCount() : 0;
  if (n == 0) {
    GetEngine().GetLog().Warning("PathMover on \"" + Object().Path() + "\" has no waypoints to follow");
    Settle();
    return;
  }
  dir_ = reverse ? -1 : 1;
  stop_ = std::clamp(startPoint, 0, n - 1);
  // Backwards round a closed route, waypoint 0 is where the pass ends, so it starts from the far copy.
  if (dir_ < 0 && stop_ == 0) stop_ = StopCount(p->Read()) - 1;
  if (moveToPath) {
    phase_ = Phase::Approach;
  } else {
    phase_ = Phase::OnPath;
    announce_ = true;
    Place(*p);
  }
  Settle();
}

void PathMover::Stop() {
  ++generation_;
  phase_ = Phase::Idle;
  paused_ = timedPause_ = false;
  announce_ = false;
  current_ = -1;
  along_ = 0.0f;
  Settle();
}

void PathMover::Pause(float seconds) {
  if (phase_ == Phase::Idle) return;
  paused_ = true;
  timedPause_ = seconds > 0.0f;
  pauseLeft_ = seconds;
  Settle();
}

void PathMover::Resume() {
  paused_ = timedPause_ = false;
  Settle();
}

void PathMover::SetPath(WaypointPath* newPath) {
  path = newPath;
  if (phase_ != Phase::Idle) StartMove();
}

void PathMover::AddWaypointListener(std::function<void(int)> listener) {
  waypointListeners_.push_back(std::move(listener));
}

void PathMover::AddEndListener(std::function<void()> listener) { endListeners_.push_back(std::move(listener)); }

void PathMover::Frame() {
  // A mover held until Resume is decided from its own fields, without a look at its object.
  if (phase_ == Phase::Idle || (paused_ && !timedPause_)) return;
  double dt = GetTime().deltaTime;
  if (paused_) {
    // With 0.01 s left and a 0.03 s frame, pauseLeft_ becomes -0.02 and the mover travels for 0.02
    // s.
    pauseLeft_ -= dt;
    if (pauseLeft_ > kTimeEpsilon) return;
    // The part of the frame after the pause ran out is spent moving.
    dt = std::max(0.0, -pauseLeft_);
    paused_ = timedPause_ = false;
  }
  Advance(dt);
}

bool PathMover::Interrupted(uint64_t generation) const {
  return generation != generation_ || phase_ == Phase::Idle || paused_;
}

void PathMover::Place(const WaypointPath& p) {
  const WaypointPath::View route = p.Read();
  int n = route.WaypointCount();
  if (n == 0) return;
  if (along_ <= 0.0f) {
    Object().SetPosition(route.WaypointPosition(stop_ % n));
    return;
  }
  // Legs are numbered by their lower stop: going back from stop 3 uses leg 2, and 1 unit along a
  // 5-unit leg is 4 from its start.
  int leg = dir_ > 0 ? stop_ : stop_ - 1;
  float len = route.LegLength(leg);
  float fromLegStart = dir_ > 0 ? along_ : len - along_;
  Object().SetPosition(route.PointOnLeg(leg, fromLegStart));
  // The move may have changed the route (a mover may carry waypoints), so it is asked again.
  if (orientToPath) Face(p.DirectionOnLeg(leg, fromLegStart) * static_cast<float>(dir_));
}

void PathMover::Face(const Vec3& direction) {
  if (!orientToPath) return;
  Vec3 flat(direction.x, 0.0f, direction.z);
  if (glm::length(flat) < 1e-6f) return;
  Object().SetRotation(LookRotation(flat));
}

bool PathMover::Arrive(WaypointPath& p) {
  uint64_t generation = generation_;
  const WaypointPath::View route = p.Read();
  int n = route.WaypointCount();
  int m = StopCount(route);
  announce_ = false;
  current_ = stop_ % n;
  // Copied because a callback that restarts the move resets current_.
  int reached = current_;
  for (auto& e : events)
    if (e.waypoint == reached)
      for (auto& call : e.calls) call.Invoke();
  for (size_t i = 0; i < waypointListeners_.size(); ++i) waypointListeners_[i](reached);
  // A pause alone falls through: at the end of a pass the end listeners and the loop rule still
  // apply.
  if (generation != generation_ || phase_ == Phase::Idle) return false;

  bool passEnd = (dir_ > 0 && stop_ == m - 1) || (dir_ < 0 && stop_ == 0);
  if (!passEnd) return !paused_;
  for (size_t i = 0; i < endListeners_.size(); ++i) endListeners_[i]();
  if (generation != generation_ || phase_ == Phase::Idle) return false;

  // A single stop has no leg to repeat, so the move ends whatever the loop type.
  if (loopType == PathLoop::None || m < 2) {
    phase_ = Phase::Idle;
    paused_ = timedPause_ = false;
    Settle();
    return false;
  }
  if (loopType == PathLoop::PingPong) {
    dir_ = -dir_;
    return !paused_;
  }
  // Loop: a closed route's last stop is its first waypoint, so it carries straight on.
  stop_ = dir_ > 0 ? 0 : m - 1;
  if (p.closed) return !paused_;
  Place(p);
  if (paused_) {
    announce_ = true;  // the jump's arrival is reported when the pause ends
    return false;
  }
  // The opposite end is not a pass end when there are two or more stops, so this goes one level
  // deep.
  return Arrive(p);
}

void PathMover::Advance(double dt) {
  WaypointPath* p = path.Get();
  if (!p || p->WaypointCount() == 0) {
    GetEngine().GetLog().Warning("PathMover on \"" + Object().Path() + "\" lost its path");
    Stop();
    return;
  }
  uint64_t generation = generation_;
  float remaining = static_cast<float>(std::max(0.0, static_cast<double>(speed) * dt));

  if (phase_ == Phase::Approach) {
    Vec3 target = p->WaypointPosition(stop_ % p->WaypointCount());
    Vec3 here = Object().Position();
    Vec3 d = target - here;
    float dist = glm::length(d);
    if (dist > remaining) {
      Object().SetPosition(here + d / dist * remaining);
      Face(d);
      return;
    }
    remaining -= dist;
    Object().SetPosition(target);
    Face(d);
    phase_ = Phase::OnPath;
    announce_ = true;
  }
  if (announce_ && (!Arrive(*p) || Interrupted(generation))) return;

  WaypointPath::View route = p->Read();
  int m = StopCount(route);
  // A route of legs that have no length could otherwise be gone round for ever in one frame.
  int emptyLegs = 0;
  while (remaining > 0.0f) {
    int next = stop_ + dir_;
    if (next < 0 || next >= m) return;  // nowhere further to go (a one-stop route)
    int leg = dir_ > 0 ? stop_ : next;
    float len = route.LegLength(leg);
    // With 7 units to spend and along_ 1 on a 4-unit leg, 3 finish it and 4 carry on to the next
    // leg.
    float left = len - along_;
    if (remaining < left) {
      along_ += remaining;
      Place(*p);
      return;
    }
    // left is negative if the leg has become shorter than along_; clamping keeps that from adding
    // distance.
    remaining -= std::max(0.0f, left);
    // Counts zero-length legs in a row, and a leg with length resets it; more than m of them end
    // the frame.
    emptyLegs = len > 0.0f ? 0 : emptyLegs + 1;
    // Turned here because Place leaves the facing alone at a stop. The leg is sampled where it is
    // left, at len going forwards and 0 going backwards.
    if (orientToPath) Face(p->DirectionOnLeg(leg, dir_ > 0 ? len : 0.0f) * static_cast<float>(dir_));
    stop_ = next;
    along_ = 0.0f;
    Place(*p);
    if (!Arrive(*p) || Interrupted(generation)) return;
    if (emptyLegs > m) return;
    route = p->Read();  // the moves and the arrival's calls may have changed it
  }
}

}  // namespace hedgerow
