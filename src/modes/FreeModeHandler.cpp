/*
 * Moves the player's objects to a randomly drawn start point on the first frame, and later spawns
 * replacement civilians on request. A request copies the route settings off the old mover at once
 * and hands them to a routine, which waits, instantiates a random template and writes the route
 * onto the new mover. The first frame also publishes the handler through the static instance,
 * which callers use to reach it.
 */
#include "modes/FreeModeHandler.h"

#include "platform/animation/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/motion/PathMover.h"

namespace hedgerow {

void FreeModeHandler::Reflect(TypeBuilder<FreeModeHandler>& b) {
  b.Field("coinTextAnim", &FreeModeHandler::coinTextAnim)
      .Field("civilians", &FreeModeHandler::civilians)
      .Field("playerPositions", &FreeModeHandler::playerPositions)
      .Field("fpsPlayer", &FreeModeHandler::fpsPlayer)
      .Field("mainFpsPlayer", &FreeModeHandler::mainFpsPlayer)
      .Field("reInstantiate_Time", &FreeModeHandler::reInstantiate_Time)
      .Field("clone", &FreeModeHandler::clone)
      .Field("pathMover", &FreeModeHandler::pathMover)
      .Field("killCount", &FreeModeHandler::killCount)
      .Op("EnableCoinText", &FreeModeHandler::EnableCoinText);
}

void FreeModeHandler::FirstFrame() {
  // Set ahead of the early returns below, so the handler can be reached even when no start point
  // is usable.
  instance = this;
  Engine& engine = GetEngine();
  if (playerPositions.empty()) {
    engine.GetLog().Warning("FreeModeHandler: no playerPositions; the player stays where he is");
    return;
  }
  // Range leaves out its upper bound: with three positions the draw is 0, 1 or 2, each a valid
  // index.
  GameObject* start = playerPositions[engine.GetRandom().Range(0, static_cast<int>(playerPositions.size()))].Get();
  if (!start) return;
  for (GameObject* body : {mainFpsPlayer.Get(), fpsPlayer.Get()}) {
    if (!body) continue;
    body->SetPosition(start->Position());
    body->SetRotation(start->Rotation());
  }
}

void FreeModeHandler::SetNewCivilian(PathMover* mover, const Vec3& position) {
  if (!mover) return;
  StartRoutine(InstantiateCar(Route{mover->path, mover->reverse, mover->moveToPath, mover->startPoint}, position));
}

// Both arguments are taken by value because the coroutine outlives the call; a reference to the
// caller's position could dangle across the wait.
Routine FreeModeHandler::InstantiateCar(Route route, Vec3 position) {
  co_await WaitForSeconds(reInstantiate_Time);
  if (civilians.empty()) {
    GetEngine().GetLog().Warning("FreeModeHandler: no civilian templates; none spawned");
  } else {
    const TemplateRef& civilian = civilians[GetEngine().GetRandom().Range(0, static_cast<int>(civilians.size()))];
    clone = GetEngine().Instantiate(civilian, position, QuatIdentity());
    // A failed spawn or a template without a PathMover leaves this empty, and the route is then
    // dropped.
    pathMover = clone ? clone->GetComponent<PathMover>() : nullptr;
    if (PathMover* mover = pathMover.Get()) {
      mover->path = route.path;
      mover->reverse = route.reverse;
      mover->moveToPath = route.moveToPath;
      mover->startPoint = route.startPoint;
    }
  }
  co_await WaitForSeconds(kAfterSpawnWait);
}

void FreeModeHandler::EnableCoinText() {
  Animator* anim = coinTextAnim.Get();
  if (!anim) return;
  anim->Object().SetActive(true);
  // Replays whatever state the animator reports, so no state name is fixed here.
  if (!anim->CurrentState().empty()) anim->Play(anim->CurrentState(), 0.0f);
}

}  // namespace hedgerow
