#include "Aiming.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "KeptWalk.h"
#include "Runner.h"
#include "core/Constants.h"
#include "mission/EnemyAi.h"
#include "modes/ZombieController.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/fps/CameraController.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/input/Input.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/Shape.h"
#include "platform/render/Renderer.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiQuery.h"
#include "platform/vehicles/VehicleController.h"

namespace hedgerow::runner {

namespace {

constexpr const char* kLookX = "Mouse X";  // the look pad's axes
constexpr const char* kLookY = "Mouse Y";
constexpr const char* kMoveY = "Vertical";  // the move stick's forward axis
constexpr float kArrivedMetres = 0.8f;
constexpr float kSteerFullDegrees = 20.0f;         // the wheel is turned all the way for a goal this far off the nose
constexpr float kReachMetres = 0.15f;              // a gap this small between the player's body and a goal's is there
constexpr float kWalkWhileTurningDegrees = 30.0f;  // a wider turn is made standing
constexpr float kPadPerDegree = 0.25f;             // how far a first push goes per degree still to turn
constexpr float kDeadOnDegrees = 0.05f;
// Timings in seconds of the clock 'wait' advances, so a script plays alike at any frame rate.
// The look stick turns the view a fixed angle a frame: a half turn takes 90 frames, 9 s at 10 fps.
constexpr double kAimLimitSeconds = 12.0;
constexpr double kOnTargetSeconds = 0.25;   // on a target this long is aimed, near its middle or not
constexpr double kStillSecondsLimit = 0.2;  // a view that has not moved for this long does not turn
constexpr double kFireHoldSeconds = 1.0;    // a finger stays down at most this long for the gun to answer
constexpr double kMisfirePauseSeconds = 0.2;
constexpr int kMisfiresLimit = 3;  // pulls in a row that fire nothing before a fight gives up

double Clock(Engine& engine) { return engine.GetTime().realTime; }

GameObject* Camera(Engine& engine) {
  GameObject* camera = nullptr;
  for (GameObject* o : engine.FindAllWithTag("MainCamera"))
    if (o->ActiveInHierarchy()) camera = o;
  return camera;
}

// The shown objects the aiming commands look for, found in one walk over every object and kept
// until something is shown, hidden, renamed, made or destroyed (the engine's activation version
// moves: seldom, while a fight asks several times a frame). What changes without moving it (a
// component switched off, an object about to be destroyed) is looked at when asked.
class ShownIndex : public EngineSystem {
 public:
  explicit ShownIndex(Engine& engine) : engine_(engine) {}
  struct Fighter {
    GameObject* object;
    EnemyAi* soldier;
    ZombieController* zombie;
  };
  FPSPlayer* Player() { return Current().player; }
  const std::vector<Fighter>& Fighters() { return Current().fighters; }
  const std::vector<EventTrigger*>& FireControls() { return Current().fire; }

 private:
  struct Shown {
    FPSPlayer* player = nullptr;
    std::vector<Fighter> fighters;
    std::vector<EventTrigger*> fire;
  };
  Shown& Current() {
    return shown_.Get(engine_.ActivationVersion(), [&](Shown& shown) {
      shown.player = nullptr;
      shown.fighters.clear();
      shown.fire.clear();
      engine_.VisitObjects(
          [&](GameObject& o) {
            if (!shown.player)
              if (auto* p = o.GetComponent<FPSPlayer>()) shown.player = p;
            auto* soldier = o.GetComponent<EnemyAi>();
            auto* zombie = o.GetComponent<ZombieController>();
            if (soldier || zombie) shown.fighters.push_back({&o, soldier, zombie});
            if (o.Name() == "Fire")
              if (auto* t = o.GetComponent<EventTrigger>()) shown.fire.push_back(t);
          },
          false);
    });
  }

  Engine& engine_;
  KeptWalk<Shown> shown_;
};

FPSPlayer* Player(Engine& engine) { return engine.System<ShownIndex>().Player(); }

// The part whose middle the crosshair goes to: the target's body ("Flesh") when it has one, else
// its first collider; none when it has no collider (its position then).
Collider* AimCollider(GameObject& target) {
  Collider* best = nullptr;
  for (Collider* c : target.GetComponentsInChildren<Collider>())
    if (!best || (c->Object().Tag() == "Flesh" && best->Object().Tag() != "Flesh")) best = c;
  return best;
}

float DegreesBetween(const Quat& a, const Quat& b) {
  float d = std::min(1.0f, std::abs(glm::dot(a, b)));
  return glm::degrees(2.0f * std::acos(d));
}

// What the crosshair rests on: the first collider along the view.
GameObject* UnderCrosshair(Engine& engine) {
  GameObject* camera = Camera(engine);
  if (!camera) return nullptr;
  auto hit = engine.System<PhysicsWorld>().Raycast(camera->Position() + camera->Forward() * 0.5f, camera->Forward());
  return hit ? hit->object : nullptr;
}

// Whether the player's body stands at the goal's fixed solid body: a player walks up to a box and
// stops there, short of its middle. A loose body (a coin) is walked into instead.
bool PlayerAt(Engine& engine, GameObject& goal) {
  FPSPlayer* p = Player(engine);
  auto* mover = p ? p->Object().GetComponent<CharacterMover>() : nullptr;
  if (!mover || !mover->IsActiveAndEnabled()) return false;
  const Shape body = mover->WorldShape();
  for (Collider* c : goal.GetComponentsInChildren<Collider>()) {
    if (c->IsTrigger() || !c->IsActiveAndEnabled()) continue;
    if (Rigidbody* loose = c->AttachedRigidbody(); loose && !loose->isKinematic) continue;
    if (Shape::Penetrate(body, c->WorldShape(), kReachMetres)) return true;
  }
  return false;
}

// Yaw and pitch of a direction, in degrees (pitch up positive).
Vec2 YawPitch(const Vec3& d) {
  float yaw = glm::degrees(std::atan2(d.x, d.z));
  float pitch = glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
  return {yaw, pitch};
}

float Wrap(float degrees) {
  while (degrees > 180.0f) degrees -= 360.0f;
  while (degrees < -180.0f) degrees += 360.0f;
  return degrees;
}

// Where the view stands to a target: what is left to turn onto its middle, and whether the
// crosshair rests on it.
struct Sight {
  Vec2 now{0.0f};   // the view's yaw and pitch, degrees
  Vec2 left{0.0f};  // what is left to turn onto its middle
  bool onIt = false;
  float centred = 0.0f;  // degrees from the middle that count as near it: a quarter of its narrowest half
  bool Within(float degrees) const { return std::abs(left.x) <= degrees && std::abs(left.y) <= degrees; }
};

// "" with `sight` set, or why the view cannot be turned onto the target.
std::string Look(Engine& engine, const Ref<GameObject>& target, Sight& sight) {
  GameObject* camera = Camera(engine);
  if (!camera) return "there is no player's view to turn in this scene";
  if (!target) return "the target went away while the view was turning";
  Collider* part = AimCollider(*target);
  Vec3 to = (part ? part->WorldBounds().Center() : target->Position()) - camera->Position();
  const float distance = glm::length(to);
  if (distance < 1e-4f) return "the target is where the view is";
  if (part) {
    const Vec3 half = part->WorldBounds().Extents();
    sight.centred = glm::degrees(std::atan2(std::min({half.x, half.y, half.z}), distance)) * 0.25f;
  }
  sight.centred = std::max(sight.centred, kDeadOnDegrees);
  Vec2 want = YawPitch(glm::normalize(to)), now = YawPitch(camera->Forward());
  sight.now = now;
  sight.left = {Wrap(want.x - now.x), want.y - now.y};
  GameObject* seen = UnderCrosshair(engine);
  sight.onIt = seen && (seen == target.Get() || seen->IsChildOf(target.Get()));
  return "";
}

// A thumb on the look pad. How far a push turns the view depends on the frame rate and is not in
// proportion to the push, so the thumb watches what its last push did and pushes for part of what
// is left to turn, at most to the pad's edge: it settles at any frame rate instead of swinging. It
// leads a moving target by as much as the target moved since the last push, as an eye follows it.
// A thumb moves only so fast: however many frames a second, it turns the view no faster than a
// full push does at 60 (where the stick's fixed angle a frame allows that much).
class Thumb {
 public:
  explicit Thumb(Runner& runner) : input_(runner.GetEngine().System<Input>()), frameSeconds_(1.0f / runner.Fps()) {}
  ~Thumb() { LetGo(); }
  // `now`: the view's yaw and pitch, degrees; `left`: what is still to turn.
  void Push(const Vec2& now, const Vec2& left) {
    const Vec2 want{Wrap(now.x + left.x), now.y + left.y};
    Vec2 drift{0.0f};  // how far the target moved across the view since the last push: led by as much
    if (pushed_)
      for (int i = 0; i < 2; ++i) {
        const float turned = i == 0 ? Wrap(now.x - last_.x) : now.y - last_.y;
        if (std::abs(pad_[i]) > kMeasuredPad && turned / pad_[i] > 0.0f)
          gain_[i] = std::clamp(turned / pad_[i], kLeastGain, kMostGain);
        drift[i] = i == 0 ? Wrap(want.x - lastWant_.x) : want.y - lastWant_.y;
      }
    const float most = kMostDegreesPerSecond * frameSeconds_;
    for (int i = 0; i < 2; ++i)
      pad_[i] = std::clamp(std::clamp(kCoverShare * left[i] + drift[i], -most, most) / gain_[i], -1.0f, 1.0f);
    input_.SetVirtualAxis(kLookX, pad_.x);
    input_.SetVirtualAxis(kLookY, pad_.y);
    last_ = now;
    lastWant_ = want;
    pushed_ = true;
  }
  void LetGo() {
    input_.SetVirtualAxis(kLookX, 0.0f);
    input_.SetVirtualAxis(kLookY, 0.0f);
    pushed_ = false;
  }

 private:
  static constexpr float kCoverShare = 0.5f;  // of what is left to turn, a push aims to cover this much
  static constexpr float kMeasuredPad = 0.02f;
  static constexpr float kLeastGain = 0.5f, kMostGain = 200.0f;  // degrees a frame for a full push
  static constexpr float kMostDegreesPerSecond = 120.0f;
  Input& input_;
  float frameSeconds_;
  Vec2 gain_{kCoverShare / kPadPerDegree};  // a first push of kPadPerDegree a degree
  Vec2 pad_{0.0f};
  Vec2 last_{0.0f}, lastWant_{0.0f};
  bool pushed_ = false;
};

// Drags the look pad ("Mouse X", "Mouse Y") until the view is on the target's middle, then lets
// go. False when the look cannot get there.
bool TurnTowards(Runner& runner, GameObject& target, std::string& error) {
  Engine& engine = runner.GetEngine();
  Thumb thumb(runner);
  Ref<GameObject> keep(&target);
  const double start = Clock(engine);
  double stillSince = start, onSince = -1;
  while (Clock(engine) - start < kAimLimitSeconds) {
    Sight sight;
    error = Look(engine, keep, sight);
    if (!error.empty()) return false;
    // On it near its middle (or for a moment, when it moves), or dead on its middle with something
    // in the way. Not at its edge, as where a turn stops there depends on how much a frame turns.
    if (!sight.onIt)
      onSince = -1;
    else if (onSince < 0)
      onSince = Clock(engine);
    if ((sight.onIt && (sight.Within(sight.centred) || Clock(engine) - onSince >= kOnTargetSeconds)) ||
        sight.Within(kDeadOnDegrees))
      return true;
    thumb.Push(sight.now, sight.left);
    Quat before = Camera(engine)->Rotation();
    runner.StepFrames(1);
    if (GameObject* c = Camera(engine); c && DegreesBetween(before, c->Rotation()) < 1e-3f) {
      if (Clock(engine) - stillSince >= kStillSecondsLimit) {
        error = "the view does not turn: this scene has no look control, or it is held";
        return false;
      }
    } else {
      stillSince = Clock(engine);
    }
  }
  error = "the view could not settle on the target";
  return false;
}

// The on-screen fire control: a usable hold control named "Fire".
EventTrigger* FireControl(Engine& engine) {
  for (EventTrigger* t : engine.System<ShownIndex>().FireControls())
    if (t->Enabled()) return t;
  return nullptr;
}

int RoundsInHand(Engine& engine) {
  FPSPlayer* p = Player(engine);
  WeaponBehavior* w = p ? p->currentWeapon.Get() : nullptr;
  return w ? w->bulletsLeft + w->ammo : -1;
}

bool Reloading(Engine& engine) {
  FPSPlayer* p = Player(engine);
  WeaponBehavior* w = p ? p->currentWeapon.Get() : nullptr;
  return w && w->reloading;
}

// Holds the fire control for a moment, the other thumb turning the view back onto `target` (when
// given) should it leave the crosshair while the gun is not ready; an error when no shot left the gun.
std::string PullTrigger(Runner& runner, GameObject* target) {
  Engine& engine = runner.GetEngine();
  EventTrigger* fire = FireControl(engine);
  if (!fire) return "there is no usable fire control on screen";
  int before = RoundsInHand(engine);
  if (!fire->Press()) return "the fire control cannot be held now";
  Ref<GameObject> keep(target);
  // Held until a round leaves, as a finger stays down until the gun answers.
  bool fired = false;
  {
    Thumb thumb(runner);
    for (const double start = Clock(engine); Clock(engine) - start < kFireHoldSeconds && !fired;) {
      Sight sight;
      if (keep && Look(engine, keep, sight).empty() && !sight.onIt && !sight.Within(kDeadOnDegrees))
        thumb.Push(sight.now, sight.left);
      else
        thumb.LetGo();
      runner.StepFrames(1);
      fired = before < 0 || RoundsInHand(engine) < before;
    }
  }
  if (EventTrigger* still = FireControl(engine)) still->Release();
  runner.StepFrames(1);
  return fired ? "" : "the fire control was held but the gun did not fire";
}

// Live soldiers of the running mission, nearest to the view first.
std::vector<GameObject*> LiveEnemies(Engine& engine, const Vec3& from) {
  std::vector<GameObject*> out;
  for (const auto& f : engine.System<ShownIndex>().Fighters()) {
    if (f.object->Destroying()) continue;
    if (f.soldier && f.soldier->Enabled()) out.push_back(f.object);
    if (f.zombie && !f.zombie->once) out.push_back(f.object);
  }
  std::sort(out.begin(), out.end(), [&](GameObject* a, GameObject* b) {
    return glm::length(a->Position() - from) < glm::length(b->Position() - from);
  });
  return out;
}

bool MissionOver(Engine& engine, const std::string& scene) {
  if (engine.ActiveSceneName() != scene) return true;
  // The free modes last until the player falls; the chapters until their total is down.
  const bool freeMode = Constants::modeSelection_Index == 5 || Constants::modeSelection_Index == 6;
  if (!freeMode && Constants::totalEnemies > 0 && Constants::killCounter >= Constants::totalEnemies) return true;
  FPSPlayer* p = Player(engine);
  return !p || p->dead;
}

// The shown object of that name (or path) nearest to `from`, for names many spawned objects share.
GameObject* NearestShown(Engine& engine, const std::string& name, const Vec3& from) {
  GameObject* best = nullptr;
  engine.VisitObjects([&](GameObject& o) {
    if (!o.ActiveInHierarchy() || o.Destroying() || (o.Name() != name && o.Path() != name)) return;
    if (!best || glm::length(o.Position() - from) < glm::length(best->Position() - from)) best = &o;
  });
  return best;
}

// Whether any collider of the one overlaps any collider of the other (each with its children).
bool Touching(GameObject& a, GameObject& b) {
  for (Collider* ca : a.GetComponentsInChildren<Collider>())
    for (Collider* cb : b.GetComponentsInChildren<Collider>())
      if (ca->WorldBounds().Intersects(cb->WorldBounds())) return true;
  return false;
}

// The vehicle the player is in: the one whose controller is switched on.
VehicleController* Ridden(Engine& engine) {
  VehicleController* ridden = nullptr;
  engine.VisitObjects([&](GameObject& o) {
    if (!ridden && o.ActiveInHierarchy())
      if (auto* v = o.GetComponent<VehicleController>(); v && v->Enabled()) ridden = v;
  });
  return ridden;
}

}  // namespace

void AddAimingCommands(Runner& runner) {
  runner.AddCommand("expect near", "expect near A B METRES               the two objects stand at most METRES apart",
                    [&runner](const std::vector<std::string>& a) -> std::string {
                      double metres = 0;
                      if (a.size() != 5 || !ParseNumber(a[4], metres) || metres < 0)
                        return "usage: expect near A B METRES";
                      std::string error;
                      GameObject* first = runner.Find(a[2], error);
                      if (!first) return error;
                      GameObject* second = runner.Find(a[3], error);
                      if (!second) return error;
                      const float apart = glm::length(first->Position() - second->Position());
                      if (apart <= metres) return "";
                      return fmt::format("expected near {} {} {}, found them {:.2f} m apart", a[2], a[3], a[4], apart);
                    });
  runner.AddCommand("expect fov",
                    "expect fov DEGREES [TOLERANCE]       the player's field of view (within 0.5 degrees by default)",
                    [&runner](const std::vector<std::string>& a) -> std::string {
                      double want = 0, tolerance = 0.5;
                      if ((a.size() != 3 && a.size() != 4) || !ParseNumber(a[2], want) ||
                          (a.size() == 4 && (!ParseNumber(a[3], tolerance) || tolerance < 0)))
                        return "usage: expect fov DEGREES [TOLERANCE]";
                      GameObject* camera = Camera(runner.GetEngine());
                      auto* view = camera ? camera->GetComponent<CameraController>() : nullptr;
                      if (!view) return "there is no player's view in this scene";
                      if (std::abs(view->fieldOfView - want) <= tolerance) return "";
                      return fmt::format("expected fov {}, found {:.1f}", a[2], view->fieldOfView);
                    });
  runner.AddCommand(
      "expect bar",
      "expect bar NAME MIN MAX               a slider's value (or an image's fill) lies between MIN and MAX",
      [&runner](const std::vector<std::string>& a) -> std::string {
        double low = 0, high = 0;
        if (a.size() != 5 || !ParseNumber(a[3], low) || !ParseNumber(a[4], high))
          return "usage: expect bar NAME MIN MAX";
        std::string error;
        GameObject* o = runner.Find(a[2], error);
        if (!o) return error;
        double value = 0;
        if (auto* slider = o->GetComponent<Slider>())
          value = slider->Value();
        else if (auto* image = o->GetComponent<Image>())
          value = image->FillAmount();
        else
          return "\"" + a[2] + "\" is neither a slider nor an image";
        if (value >= low && value <= high) return "";
        return fmt::format("expected bar {} between {} and {}, found {}", a[2], a[3], a[4], value);
      });
  runner.AddCommand("expect at",
                    "expect at NAME X Y Z [TOLERANCE]     the object stands there (within 0.1 m by default)",
                    [&runner](const std::vector<std::string>& a) -> std::string {
                      double x = 0, y = 0, z = 0, tolerance = 0.1;
                      if ((a.size() != 6 && a.size() != 7) || !ParseNumber(a[3], x) || !ParseNumber(a[4], y) ||
                          !ParseNumber(a[5], z) || (a.size() == 7 && (!ParseNumber(a[6], tolerance) || tolerance < 0)))
                        return "usage: expect at NAME X Y Z [TOLERANCE]";
                      std::string error;
                      GameObject* o = runner.Find(a[2], error);
                      if (!o) return error;
                      const Vec3 at = o->Position();
                      if (glm::length(at - Vec3(x, y, z)) <= tolerance) return "";
                      return fmt::format("expected {} at ({}, {}, {}), found it at ({:.2f}, {:.2f}, {:.2f})", a[2],
                                         a[3], a[4], a[5], at.x, at.y, at.z);
                    });
  runner.AddCommand("expect aimed", "expect aimed NAME                    the crosshair rests on it (or a part of it)",
                    [&runner](const std::vector<std::string>& a) -> std::string {
                      if (a.size() != 3) return "usage: expect aimed NAME";
                      std::string error;
                      GameObject* target = runner.Find(a[2], error);
                      if (!target) return error;
                      GameObject* seen = UnderCrosshair(runner.GetEngine());
                      if (seen && (seen == target || seen->IsChildOf(target))) return "";
                      return "expected aimed " + a[2] + ", the crosshair rests on " + (seen ? seen->Path() : "nothing");
                    });
  runner.AddCommand(
      "walk",
      "walk NAME [SECONDS]                  face the nearest shown NAME and walk up to it (default 10 s at most)",
      [&runner](const std::vector<std::string>& a) -> std::string {
        double limit = 10;
        if (a.size() != 2 && (a.size() != 3 || !ParseNumber(a[2], limit) || !(limit > 0)))
          return "usage: walk NAME [SECONDS]";
        Engine& engine = runner.GetEngine();
        Input& input = engine.System<Input>();
        const double end = engine.GetTime().realTime + limit;
        GameObject* camera = Camera(engine);
        if (!camera) return "there is no player's view to turn in this scene";
        GameObject* goal = NearestShown(engine, a[1], camera->Position());
        if (!goal) return "no shown object \"" + a[1] + "\" in scene " + engine.ActiveSceneName();
        Ref<GameObject> target(goal);
        runner.Out().Line(engine.GetTime().gameTime, "walk", goal->Path());
        // One thumb on the move stick, the other turning the view onto the goal as the player goes.
        Thumb thumb(runner);
        while (target && target->ActiveInHierarchy() && engine.GetTime().realTime < end) {
          camera = Camera(engine);
          if (!camera) break;
          Vec3 to = target->Position() - camera->Position();
          to.y = 0.0f;
          if (glm::length(to) < kArrivedMetres || PlayerAt(engine, *target)) break;
          const Vec2 now = YawPitch(camera->Forward());
          const float turn = Wrap(YawPitch(to).x - now.x);
          thumb.Push(now, {turn, 0.0f});
          input.SetVirtualAxis(kMoveY, std::abs(turn) < kWalkWhileTurningDegrees ? 1.0f : 0.0f);
          runner.StepFrames(1);
        }
        thumb.LetGo();
        input.SetVirtualAxis(kMoveY, 0.0f);
        runner.StepFrames(1);
        if (target && target->ActiveInHierarchy() && engine.GetTime().realTime >= end)
          return fmt::format("could not reach {} in {} s: it is {:.1f} m away", a[1], limit,
                             glm::length(target->Position() - Camera(engine)->Position()));
        return "";
      });
  runner.AddCommand("aim", "aim NAME                             turn the view until the crosshair rests on it",
                    [&runner](const std::vector<std::string>& a) -> std::string {
                      if (a.size() != 2) return "usage: aim NAME";
                      std::string error;
                      GameObject* target = runner.Find(a[1], error);
                      if (!target) return error;
                      if (!TurnTowards(runner, *target, error)) return error;
                      runner.Out().Line(runner.GetEngine().GetTime().gameTime, "aim", target->Path());
                      return "";
                    });
  runner.AddCommand("shoot", "shoot NAME                           aim at it and fire one shot",
                    [&runner](const std::vector<std::string>& a) -> std::string {
                      if (a.size() != 2) return "usage: shoot NAME";
                      std::string error;
                      GameObject* target = runner.Find(a[1], error);
                      if (!target) return error;
                      std::string path = target->Path();
                      if (!TurnTowards(runner, *target, error)) return error;
                      runner.Out().Line(runner.GetEngine().GetTime().gameTime, "shoot", path);
                      return PullTrigger(runner, target);
                    });
  runner.AddCommand(
      "fight",
      "fight [SECONDS]                      shoot the nearest enemy until the mission ends or the player falls "
      "(default 120 s)",
      [&runner](const std::vector<std::string>& a) -> std::string {
        double limit = 120;
        if (a.size() > 2) return "usage: fight [SECONDS]";
        if (a.size() == 2) {
          try {
            size_t used = 0;
            limit = std::stod(a[1], &used);
            if (used != a[1].size() || !(limit > 0)) return "usage: fight [SECONDS]";
            if (std::string e = runner.CheckSpan(limit); !e.empty()) return "fight " + a[1] + ": " + e;
          } catch (...) {
            return "usage: fight [SECONDS]";
          }
        }
        Engine& engine = runner.GetEngine();
        const std::string scene = engine.ActiveSceneName();
        if (engine.TimeScale() == 0) return "the mission is not running (a dialog is open?)";
        const double end = engine.GetTime().realTime + limit;
        int misfires = 0;
        while (!MissionOver(engine, scene)) {
          if (engine.GetTime().realTime >= end) {
            runner.Out().Line(engine.GetTime().gameTime, "fight",
                              fmt::format("time is up after {} s; the mission goes on", limit));
            return "";
          }
          GameObject* camera = Camera(engine);
          if (!camera) return "there is no player's view to turn in this scene";
          auto enemies = LiveEnemies(engine, camera->Position());
          if (enemies.empty()) {
            runner.StepFrames(1);
            continue;
          }
          std::string error;
          if (!TurnTowards(runner, *enemies.front(), error)) {
            runner.StepFrames(1);
            continue;
          }
          if (std::string e = PullTrigger(runner, enemies.front()); !e.empty()) {
            // An empty clip reloads by itself, and a gun being changed fires once it is up: wait
            // for either rather than give up, but not for ever.
            if (FireControl(engine) && RoundsInHand(engine) > 0 && !Reloading(engine) && ++misfires > kMisfiresLimit)
              return e;
            runner.Advance(kMisfirePauseSeconds);
          } else {
            misfires = 0;
          }
        }
        FPSPlayer* p = Player(engine);
        runner.Out().Line(engine.GetTime().gameTime, "fight",
                          engine.ActiveSceneName() != scene ? "the scene changed"
                          : (!p || p->dead)                 ? "the player fell"
                                                            : "every soldier of the mission is down");
        return "";
      });
  runner.AddCommand(
      "drive",
      "drive NAME [SECONDS]                 steer the ridden vehicle into the nearest shown NAME at full throttle, "
      "letting go as it touches (default 10 s at most)",
      [&runner](const std::vector<std::string>& a) -> std::string {
        double limit = 10;
        if (a.size() != 2 && (a.size() != 3 || !ParseNumber(a[2], limit) || !(limit > 0)))
          return "usage: drive NAME [SECONDS]";
        Engine& engine = runner.GetEngine();
        Input& input = engine.System<Input>();
        VehicleController* vehicle = Ridden(engine);
        if (!vehicle) return "the player is in no vehicle";
        if (vehicle->throttleAxis.empty() || vehicle->steeringAxis.empty())
          return "\"" + vehicle->Object().Path() + "\" has no on-screen throttle and steering";
        GameObject* goal = NearestShown(engine, a[1], vehicle->Object().Position());
        if (!goal) return "no shown object \"" + a[1] + "\" in scene " + engine.ActiveSceneName();
        Ref<GameObject> target(goal);
        Ref<GameObject> ridden(&vehicle->Object());
        const std::string throttle = vehicle->throttleAxis, steering = vehicle->steeringAxis;
        runner.Out().Line(engine.GetTime().gameTime, "drive", goal->Path());
        const double end = engine.GetTime().realTime + limit;
        bool arrived = false;
        // One thumb on the throttle, the other on the steering, turned towards the goal as it moves.
        while (target && target->ActiveInHierarchy() && ridden && ridden->ActiveInHierarchy() &&
               engine.GetTime().realTime < end) {
          Vec3 to = target->Position() - ridden->Position();
          to.y = 0.0f;
          if (glm::length(to) < kArrivedMetres || Touching(*ridden, *target)) {
            arrived = true;
            break;
          }
          const float off = Wrap(YawPitch(to).x - YawPitch(ridden->Forward()).x);
          input.SetVirtualAxis(steering, std::clamp(off / kSteerFullDegrees, -1.0f, 1.0f));
          input.SetVirtualAxis(throttle, 1.0f);
          runner.StepFrames(1);
        }
        input.SetVirtualAxis(steering, 0.0f);
        input.SetVirtualAxis(throttle, 0.0f);
        // Touching is seen before the physics has run on it: play on through one physics step so
        // that what the contact sets off has happened when the command returns.
        const double settled = engine.GetTime().gameTime + engine.GetTime().fixedDeltaTime;
        do runner.StepFrames(1);
        while (engine.GetTime().gameTime < settled && engine.TimeScale() > 0);
        if (!arrived && target && target->ActiveInHierarchy() && ridden && engine.GetTime().realTime >= end)
          return fmt::format("could not reach {} in {} s: it is {:.1f} m away", a[1], limit,
                             glm::length(target->Position() - ridden->Position()));
        return "";
      });
  runner.AddCommand("expect state",
                    "expect state NAME STATE              its animator is in STATE, or its animation plays clip STATE",
                    [&runner](const std::vector<std::string>& a) -> std::string {
                      if (a.size() != 4) return "usage: expect state NAME STATE";
                      std::string error;
                      GameObject* o = runner.Find(a[2], error);
                      if (!o) return error;
                      if (auto* animator = o->GetComponent<Animator>()) {
                        if (animator->CurrentState() == a[3]) return "";
                        return "expected state " + a[2] + " " + a[3] + ", its animator is in \"" +
                               animator->CurrentState() + "\"";
                      }
                      if (auto* animation = o->GetComponent<Animation>()) {
                        if (animation->IsPlaying(a[3])) return "";
                        return "expected state " + a[2] + " " + a[3] + ", its animation " +
                               (animation->IsPlaying() ? "plays another clip" : "plays nothing");
                      }
                      return "\"" + a[2] + "\" has neither an animator nor an animation";
                    });
  for (const char* which : {"shown", "hidden"}) {
    const bool wantShown = std::string(which) == "shown";
    runner.AddCommand(std::string("expect ") + which,
                      wantShown ? "expect shown NAME                    it is drawn: active, its renderer on"
                                : "expect hidden NAME                   it is not drawn: inactive, or its renderer off",
                      [&runner, wantShown](const std::vector<std::string>& a) -> std::string {
                        const std::string usage = wantShown ? "usage: expect shown NAME" : "usage: expect hidden NAME";
                        if (a.size() != 3) return usage;
                        std::string error;
                        GameObject* o = runner.Find(a[2], error);
                        if (!o) return error;
                        auto* renderer = o->GetComponent<Renderer>();
                        if (!renderer) return "\"" + a[2] + "\" has no renderer";
                        const bool shown = o->ActiveInHierarchy() && renderer->Enabled();
                        if (shown == wantShown) return "";
                        return "expected " + a[1] + " " + a[2] + ", found it " + (shown ? "drawn" : "not drawn");
                      });
  }
}

}  // namespace hedgerow::runner
