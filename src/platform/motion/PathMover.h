#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/motion/WaypointEvent.h"
#include "platform/motion/WaypointPath.h"

namespace hedgerow {

// What a mover does at the end of its route: stop there, start again from the first waypoint, or
// turn round. Scene files give it as 0, 1 or 2.
enum class PathLoop { None = 0, Loop = 1, PingPong = 2 };

// Moves its object along a WaypointPath at `speed` units per second of game time.
//
// A move starts at waypoint `startPoint` (placed there at once, or, with `moveToPath`, after a
// straight walk from where the object stands) and runs towards the last waypoint, or towards the
// first with `reverse`. Reaching a waypoint, the start one included, runs that waypoint's `events`
// and then the waypoint listeners, once per arrival and in route order, even when one frame passes
// several waypoints; an event that pauses or stops the mover keeps it at that waypoint. Events run
// from the mover's frame update, never inside StartMove, so every component has had its first frame.
//
// At the end of a pass the end listeners run, then: None stops; Loop starts again at the first
// waypoint (on a closed path it simply goes round; on an open one it jumps back, which counts as
// reaching the first waypoint); PingPong turns round without reporting the end waypoint twice.
// Later passes begin at the route's end, not at `startPoint`. `reverse` is read when a move starts.
class PathMover : public Component {
  enum class Phase { Idle, Approach, OnPath };

  // First, beside the base's fields: every frame reads the phase and the pause, a moving one the rest.
  Phase phase_ = Phase::Idle;
  bool announce_ = false;  // stop_ was reached but not yet reported
  bool paused_ = false;
  bool timedPause_ = false;
  int stop_ = 0;  // the stop last reached (or started from)
  int dir_ = 1;
  float along_ = 0.0f;  // distance travelled from stop_ towards the next stop
  int current_ = -1;
  double pauseLeft_ = 0.0;
  uint64_t generation_ = 0;  // bumped by every start and stop, so an event's restart is noticed

 public:
  Ref<WaypointPath> path;
  float speed = 5.0f;
  PathLoop loopType = PathLoop::None;
  int startPoint = 0;
  bool moveToPath = false;
  bool reverse = false;
  bool orientToPath = true;  // turn about the vertical axis to face the direction of travel
  bool moveOnStart = true;   // start moving on the first frame
  std::vector<WaypointEvent> events;

  static void Reflect(TypeBuilder<PathMover>& b);

  void FirstFrame() override;
  void Frame() override;

  // Starts (or restarts) a move from the start waypoint.
  void StartMove();
  // Ends the move where the object stands; the next StartMove begins afresh.
  void Stop();
  // Holds the move for `seconds` of game time, or until Resume when 0. Ignored while not moving.
  void Pause(float seconds = 0.0f);
  void Resume();
  void ChangeSpeed(float value) { speed = value; }
  // A mover that is moving restarts on the new path.
  void SetPath(WaypointPath* newPath);

  bool IsMoving() const { return phase_ != Phase::Idle; }
  bool IsPaused() const { return phase_ != Phase::Idle && paused_; }
  // The waypoint reached last in this move, or -1 before the first.
  int CurrentWaypoint() const { return current_; }
  // +1 towards higher waypoint indices, -1 towards lower ones.
  int Direction() const { return dir_; }

  // Listeners live as long as the mover: capture Refs, not raw pointers, to what they call.
  void AddWaypointListener(std::function<void(int waypoint)> listener);
  void AddEndListener(std::function<void()> listener);

 private:
  // Stops along the route: the waypoints in order, plus waypoint 0 again at the end of a closed one.
  int StopCount(const WaypointPath::View& route) const;
  void Advance(double dt);
  // Returns false when the arrival ended, paused or restarted the move.
  bool Arrive(WaypointPath& p);
  bool Interrupted(uint64_t generation) const;
  // Rests the frame hook while it has nothing to do: not moving, or held until Resume.
  void Settle() { RestHook(Hook::Frame, phase_ == Phase::Idle || (paused_ && !timedPause_)); }
  void Place(const WaypointPath& p);
  void Face(const Vec3& direction);

  std::vector<std::function<void(int)>> waypointListeners_;
  std::vector<std::function<void()>> endListeners_;
};

}  // namespace hedgerow
