/*
 * Checks which objects hear that colliders began, went on or ceased to overlap, in which order,
 * and how moved or changed scenery is noticed. EventLog components write into one log shared by
 * the fixture, and Take() hands over what has gathered and empties it, so each check covers only
 * the steps since the last Take(). Moves and changes made by a test turn into events during a
 * following step or frame. Later tests move colliders that have no body, by their objects or their
 * shape fields, and expect the next step to meet them in place.
 */
#include <functional>

#include "PhysicsFixture.h"

namespace hedgerow::test {
namespace {

// Takes whatever enters it out of play, as a pick-up does.
class Collector : public Component {
 public:
  // Deactivates the other side while the entry is still being reported, so that side has yet to be
  // told.
  void TriggerEnter(Collider& other) override { other.Object().SetActive(false); }
};

// Fires once: removes its own trigger volume on the first entry.
class OneShot : public Component {
 public:
  // Destroys the collider alone. The object and its log remain, which lets the test see what the
  // former owner of the volume still hears.
  void TriggerEnter(Collider&) override { GetEngine().Destroy(GetComponent<BoxCollider>()); }
};

}  // namespace

TEST_F(Physics, TriggerEnterStayExitAcrossSteps) {
  BoxCollider* zone = Box("Zone", {0, 1, 5}, Vec3(2));
  zone->SetTrigger(true);
  zone->Object().AddComponent<EventLog>();
  GameObject* player = Make("Player", {0, 1, 0});
  auto* mover = player->AddComponent<CharacterMover>();
  player->AddComponent<EventLog>();

  Steps(1);
  EXPECT_TRUE(Take().empty());
  // Move takes effect at once, as the position shows, but the entry is reported only by the next
  // step. The mover lands in the middle of the zone, which spans z = 4 to 6.
  mover->Move({0, 0, 5});
  EXPECT_NEAR(player->Position().z, 5, 1e-4f) << "a trigger does not stop the mover";
  Steps(1);
  EXPECT_EQ(Take(), (Strings{"Zone.TriggerEnter(Player)", "Player.TriggerEnter(Zone)"}));
  Steps(2);
  // A stay is reported once per step to each side, hence four lines for two steps.
  EXPECT_EQ(Take(), (Strings{"Zone.TriggerStay(Player)", "Player.TriggerStay(Zone)", "Zone.TriggerStay(Player)",
                             "Player.TriggerStay(Zone)"}));
  mover->Move({0, 0, 5});
  Steps(1);
  EXPECT_EQ(Take(), (Strings{"Zone.TriggerExit(Player)", "Player.TriggerExit(Zone)"}));
  Steps(2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Physics, StaticCollidersNeverFireOnEachOther) {
  BoxCollider* zone = Box("Zone", {0, 1, 0}, Vec3(4));
  zone->SetTrigger(true);
  zone->Object().AddComponent<EventLog>();
  GameObject* rock = &Box("Rock", {0, 1, 0}, Vec3(1))->Object();
  rock->AddComponent<EventLog>();
  // A second static trigger, so that trigger against trigger is covered as well as trigger against
  // solid.
  Sphere("Marker", {0, 1, 0}, 1)->SetTrigger(true);
  engine.Find("Marker")->AddComponent<EventLog>();

  Steps(3);
  EXPECT_TRUE(Take().empty()) << "scenery overlapping a zone is not an entry";

  // Gaining a body turns overlaps that were there all along into entries, though nothing moved.
  Body(rock)->isKinematic = true;
  Steps(1);
  EXPECT_EQ(Take(), (Strings{"Zone.TriggerEnter(Rock)", "Rock.TriggerEnter(Zone)", "Rock.TriggerEnter(Marker)",
                             "Marker.TriggerEnter(Rock)"}))
      << "a kinematic body pairs with triggers; the two static triggers still do not";
}

TEST_F(Physics, ExitReachesTheOtherSideWhenOneLeavesWhileInside) {
  struct Case {
    const char* what;
    std::function<void(Engine&, GameObject&)> leave;
    // Also decides whether the return is tested: an empty function converts to false, and the
    // destroyed player is not touched again.
    std::function<void(GameObject&)> comeBack;  // empty when it cannot
  };
  const Case cases[] = {
      {"object deactivated", [](Engine&, GameObject& p) { p.SetActive(false); },
       [](GameObject& p) { p.SetActive(true); }},
      {"parent deactivated", [](Engine&, GameObject& p) { p.Parent()->SetActive(false); },
       [](GameObject& p) { p.Parent()->SetActive(true); }},
      {"collider disabled", [](Engine&, GameObject& p) { p.GetComponent<CharacterMover>()->SetEnabled(false); },
       [](GameObject& p) { p.GetComponent<CharacterMover>()->SetEnabled(true); }},
      {"object destroyed", [](Engine& e, GameObject& p) { e.Destroy(&p); }, nullptr},
      {"collider destroyed", [](Engine& e, GameObject& p) { e.Destroy(p.GetComponent<CharacterMover>()); }, nullptr},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    x += 100;  // each case far from the others
    BoxCollider* zone = Box("Zone", {x, 1, 0}, Vec3(4));
    zone->SetTrigger(true);
    zone->Object().AddComponent<EventLog>();
    GameObject* group = Make("Group", {x, 0, 0});
    GameObject* player = Make("Player", {x, 1, 0}, group);
    player->AddComponent<CharacterMover>();
    player->AddComponent<EventLog>();
    // Two steps give one entry and one stay, so the exit that follows ends an overlap already well
    // under way.
    Steps(2);
    EXPECT_EQ(Take(), (Strings{"Zone.TriggerEnter(Player)", "Player.TriggerEnter(Zone)", "Zone.TriggerStay(Player)",
                               "Player.TriggerStay(Zone)"}));

    c.leave(engine, *player);
    engine.Step(0);  // a frame without a physics step: the exit still comes within it
    // The collider decides who is in play. When only the mover is disabled or destroyed, the
    // player's own log is still there, yet it hears nothing.
    EXPECT_EQ(Take(), (Strings{"Zone.TriggerExit(Player)"})) << "only the side still in play hears it";
    Steps(2);
    EXPECT_TRUE(Take().empty()) << "the exit comes once";

    if (c.comeBack) {
      // Coming back counts as a fresh entry for both sides, not as a stay carried on from before.
      c.comeBack(*player);
      Steps(1);
      EXPECT_EQ(Take(), (Strings{"Zone.TriggerEnter(Player)", "Player.TriggerEnter(Zone)"}));
    }
    engine.Destroy(&zone->Object());
    engine.Destroy(group);
    Steps(1);
    // Throws away whatever the clearing up reported, so the next case starts with an empty log.
    Take();
  }
}

TEST_F(Physics, HandlersMayTakeEitherSideOutOfPlay) {
  BoxCollider* pickup = Box("Pickup", {0, 1, 0}, Vec3(2));
  pickup->SetTrigger(true);
  // The collector sits on the same object as a log. That log still records the entry although the
  // player has been deactivated, so one handler does not silence the others on its object.
  pickup->Object().AddComponent<Collector>();
  pickup->Object().AddComponent<EventLog>();
  GameObject* player = Make("Player", {0, 1, 0});
  player->AddComponent<CharacterMover>();
  player->AddComponent<EventLog>();
  Steps(1);
  EXPECT_EQ(Take(), (Strings{"Pickup.TriggerEnter(Player)", "Pickup.TriggerExit(Player)"}))
      << "the player was taken away before it heard the entry; the pick-up hears it leave in the same step";
  EXPECT_FALSE(player->ActiveSelf());

  BoxCollider* cover = Box("Cover", {50, 1, 0}, Vec3(2));
  cover->SetTrigger(true);
  cover->Object().AddComponent<OneShot>();
  cover->Object().AddComponent<EventLog>();
  GameObject* other = Make("Other", {50, 1, 0});
  other->AddComponent<CharacterMover>();
  other->AddComponent<EventLog>();
  Steps(1);
  // Unlike deactivation, Destroy does not cut the entry short: Other still hears it, and the exit
  // follows in the same step. Cover hears no exit, for its collider is the one that left.
  EXPECT_EQ(Take(), (Strings{"Cover.TriggerEnter(Other)", "Other.TriggerEnter(Cover)", "Other.TriggerExit(Cover)"}))
      << "the volume removed by its own handler owes the player an exit at the end of the frame";
  Steps(2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(Physics, EventsReachTheBodyOfAChildCollider) {
  BoxCollider* zone = Box("Zone", {0, 5, 0}, Vec3(2));
  zone->SetTrigger(true);
  zone->Object().AddComponent<EventLog>();
  // The nose reaches z = -1.4 + 0.3 = -1.1, just short of the zone's face at -1. One step at 10
  // m/s adds 0.2 and brings it in. The rocket itself has no collider.
  GameObject* rocket = Make("Rocket", {0, 5, -1.4f});
  Body(rocket)->velocity = {0, 0, 10};
  rocket->AddComponent<EventLog>();
  Sphere("Nose", {0, 5, -1.4f}, 0.3f, rocket)->Object().AddComponent<EventLog>();

  Steps(1);
  // The zone is told of the collider's object, Nose, while the body above it hears the same entry
  // as a second listener.
  EXPECT_EQ(Take(), (Strings{"Zone.TriggerEnter(Nose)", "Nose.TriggerEnter(Zone)", "Rocket.TriggerEnter(Zone)"}));
}

TEST_F(Physics, CollidersOfOneBodyNeverPairButItsTriggersMeetTheWorld) {
  GameObject* player = Make("Player", {0, 1, 0});
  player->AddComponent<CharacterMover>();
  player->AddComponent<EventLog>();
  // The detector is a child of the mover and surrounds it, so the two overlap from the start.
  SphereCollider* detector = Sphere("Detector", {0, 1, 0}, 3, player);
  detector->SetTrigger(true);
  detector->Object().AddComponent<EventLog>();
  GameObject* crate = Make("Crate", {20, 1, 0});
  crate->AddComponent<SphereCollider>();
  Sphere("CrateSensor", {20, 1, 0}, 2, crate)->SetTrigger(true);
  Body(crate);
  Steps(3);
  EXPECT_TRUE(Take().empty()) << "a body's own colliders overlap each other all the time";

  // The box's nearest corner is about 2.47 m off in the plane, inside the detector's 3 m but well
  // clear of the player's own capsule. Player hears the entry only because the detector belongs to
  // it.
  Box("SpawnPoint", {2, 1, 2}, Vec3(0.5f))->Object().AddComponent<EventLog>();
  Steps(1);
  EXPECT_EQ(Take(), (Strings{"Detector.TriggerEnter(SpawnPoint)", "Player.TriggerEnter(SpawnPoint)",
                             "SpawnPoint.TriggerEnter(Detector)"}))
      << "a trigger under a character mover moves with it, so static points entering it count";
}

TEST_F(Physics, FallingBodyTouchesOnceAndPartsOnce) {
  Box("Table", {0, 1, 0}, {4, 2, 4})->Object().AddComponent<EventLog>();  // top at y = 2
  GameObject* ball = Make("Ball", {0, 3, 0});
  ball->AddComponent<SphereCollider>();
  Rigidbody* body = Body(ball, true);
  auto* ballLog = ball->AddComponent<EventLog>();
  auto* tableLog = engine.Find("Table")->GetComponent<EventLog>();

  // The ball falls 0.5 m in about 0.32 s, some 16 steps. The rest of the 40 give a bouncing or
  // flickering contact time to show up as extra events.
  Steps(40);
  EXPECT_EQ(Take(), (Strings{"Table.ContactEnter(Ball)", "Ball.ContactEnter(Table)"}));
  EXPECT_NEAR(ball->Position().y, 2.5f, 0.01f);
  EXPECT_EQ(ballLog->lastContact.otherObject->Name(), "Table");
  EXPECT_EQ(ballLog->lastContact.thisCollider, ball->GetComponent<SphereCollider>());
  // Each side gets the contact from its own view. The normal points towards the listener, up for
  // the ball and down for the table, and the relative velocity is the listener's against the
  // other, so it changes sign too.
  EXPECT_NEAR(ballLog->lastContact.normal.y, 1, 1e-3f);
  EXPECT_LT(ballLog->lastContact.relativeVelocity.y, -2.5f) << "about 3.1 m/s after falling half a metre";
  EXPECT_NEAR(tableLog->lastContact.normal.y, -1, 1e-3f);
  EXPECT_EQ(tableLog->lastContact.rigidbody, body);
  EXPECT_GT(tableLog->lastContact.relativeVelocity.y, 2.5f);

  Steps(20);
  EXPECT_TRUE(Take().empty()) << "resting on the table is one long contact";

  // Three steps at nearly 5 m/s lift the ball about 0.28 m, clear of the table, and gravity has no
  // time to bring it back.
  body->AddForce({0, 5, 0}, ForceMode::VelocityChange);
  Steps(3);
  EXPECT_EQ(Take(), (Strings{"Table.ContactExit(Ball)", "Ball.ContactExit(Table)"}));
}

TEST_F(Physics, IgnoredLayersAndPairsNeitherStopNorPair) {
  BoxCollider* table = Box("Table", {0, 1, 0}, {4, 2, 4});
  table->Object().SetLayer(10);
  table->Object().AddComponent<EventLog>();
  GameObject* ghost = Make("Ghost", {0, 3, 0});
  ghost->SetLayer(9);
  ghost->AddComponent<SphereCollider>();
  Body(ghost, true);
  // Placed over the table but about 1.4 m from the ghost, so the two balls, each 1 m across, do
  // not touch.
  GameObject* ball = Make("Ball", {1, 3, 1});
  auto* ballCollider = ball->AddComponent<SphereCollider>();
  Body(ball, true);
  // One rule works by layer and the other by a single pair of colliders. Neither reaches the
  // ground plane, which still stops both bodies.
  World().IgnoreLayerCollision(9, 10);
  World().IgnoreCollision(*ballCollider, *table);

  Steps(60);
  EXPECT_TRUE(Take().empty());
  EXPECT_NEAR(ghost->Position().y, 0.5f, 1e-3f) << "fell through the table onto the ground";
  EXPECT_NEAR(ball->Position().y, 0.5f, 1e-3f);
}

// Scenery moves without a body (a soldier's hit boxes walk with him): the world must meet it where
// it is now, whichever way it got there and however far it went.
TEST_F(Physics, StaticCollidersAreMetWhereverTheyMovedTo) {
  using Bring = std::function<void(GameObject & root, GameObject & zone, BoxCollider & box)>;
  struct Case {
    const char* name;
    // The numbers are chosen so that each change brings the zone over x = 0. Turned round, the
    // root at 2.5 swings the zone from x = 5 to 0; scaled by 3, the root at -12 carries it from -8
    // to 0; grown to 170, the box at 80 reaches back to -5.
    Vec3 root, zone;  // where the root stands, and the zone on it (local)
    Bring bring;      // none: the root walks over to the player
  };
  const Case cases[] = {
      {"the root walks it over in small steps", {80, 0, 0}, {0, 1, 0}, nullptr},
      {"the root jumps", {80, 0, 0}, {0, 1, 0}, [](GameObject& r, GameObject&, BoxCollider&) { r.SetPosition({}); }},
      {"the zone moves under a still root",
       {80, 0, 0},
       {0, 1, 0},
       [](GameObject&, GameObject& zone, BoxCollider&) {
         zone.SetLocalPosition({-80, 1, 0});
       }},
      {"the root turns round",
       {2.5f, 0, 0},
       {2.5f, 1, 0},
       [](GameObject& r, GameObject&, BoxCollider&) {
         r.SetEulerAngles({0, 180, 0});
       }},
      {"the zone grows",
       {80, 0, 0},
       {0, 1, 0},
       [](GameObject&, GameObject&, BoxCollider& box) { box.SetSize(Vec3(170, 2, 2)); }},
      {"the root is scaled",
       {-12, 0, 0},
       {4, 1, 0},
       [](GameObject& r, GameObject&, BoxCollider&) {
         r.SetLocalScale({3, 1, 1});
       }},
  };
  GameObject* player = Make("Player", {0, 1, 0});
  player->AddComponent<CharacterMover>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* root = Make("Squad", c.root);
    GameObject* zone = Make("Zone", {}, root);
    zone->SetLocalPosition(c.zone);
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize(Vec3(2));
    box->SetTrigger(true);
    zone->AddComponent<EventLog>();
    Steps(2);
    // Walking about first, so that the world follows the root loosely.
    for (int i = 0; i < 20; ++i) {
      // Ten steps out and ten back, 3 m along Z, return the root to its start, so the positions
      // worked out for the case still hold.
      root->SetPosition(root->Position() + Vec3(0, 0, i < 10 ? 0.3f : -0.3f));
      Steps(1);
    }
    EXPECT_TRUE(Take().empty());
    if (!c.bring) {
      // The loop ends at the first logged event. The lower bound only keeps a zone that is missed
      // from walking on for ever.
      for (float x = c.root.x; x > -c.root.x && events.empty(); x -= 0.5f) {
        root->SetPosition({x, 0, 0});
        Steps(1);
      }
      // The box reaches 1 m and the player 0.5 m, so at x = 1.5 they merely touch. The next
      // position, 1.0, is the first real overlap.
      EXPECT_NEAR(root->Position().x, 1.0f, 1e-4f) << "met on the first step it overlaps the player";
    } else {
      c.bring(*root, *zone, *box);
      Steps(1);
    }
    // The player carries no log here, so one line stands for the entry and three for the three
    // stays below.
    EXPECT_EQ(Take(), (Strings{"Zone.TriggerEnter(Player)"}));
    Steps(3);
    EXPECT_EQ(Take().size(), 3u) << "it stays while it rests there";
    engine.Destroy(root);
    Steps(1);
    Take();
  }
}

// The world notices a change of any shape field of a still static collider on the next step,
// whichever kind of collider it is, and a change of its trigger flag both ways.
TEST_F(Physics, StaticShapeFieldsChangedBetweenStepsCountOnTheNextStep) {
  struct Case {
    const char* name;
    // The pair must agree on the kind of collider, since reach casts to the type that make has
    // added without checking it.
    std::function<Collider*(GameObject&)> make;  // a trigger 6 m off the player
    std::function<void(Collider&)> reach;        // makes it reach the player
  };
  const Case cases[] = {
      {"a box's centre",
       [](GameObject& o) {
         auto* c = o.AddComponent<BoxCollider>();
         c->SetSize(Vec3(2));
         return c;
       },
       [](Collider& c) {
         static_cast<BoxCollider&>(c).SetCenter({-6, 0, 0});
       }},
      {"a box's size", [](GameObject& o) { return o.AddComponent<BoxCollider>(); },
       [](Collider& c) {
         static_cast<BoxCollider&>(c).SetSize({13, 1, 1});
       }},
      {"a sphere's radius", [](GameObject& o) { return o.AddComponent<SphereCollider>(); },
       [](Collider& c) { static_cast<SphereCollider&>(c).SetRadius(6); }},
      {"a capsule's height",
       [](GameObject& o) {
         auto* c = o.AddComponent<CapsuleCollider>();
         c->SetDirection(0);
         return c;
       },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).SetHeight(12.5f); }},
      {"a capsule's axis",
       [](GameObject& o) {
         auto* c = o.AddComponent<CapsuleCollider>();
         c->SetHeight(12.5f);
         return c;
       },
       [](Collider& c) { static_cast<CapsuleCollider&>(c).SetDirection(0); }},
  };
  GameObject* player = Make("Player", {0, 1, 0});
  player->AddComponent<CharacterMover>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* zone = Make("Zone", {6, 1, 0});
    Collider* collider = c.make(*zone);
    collider->SetTrigger(true);
    zone->AddComponent<EventLog>();
    // Several quiet steps let the world settle on the collider as still, so the change must be
    // noticed without any movement to announce it.
    Steps(3);
    EXPECT_TRUE(Take().empty());
    c.reach(*collider);
    Steps(1);
    EXPECT_EQ(Take(), (Strings{"Zone.TriggerEnter(Player)"}));
    // The zone keeps overlapping the player throughout. Only the flag changes, and that alone ends
    // the pair and later starts a new one.
    collider->SetTrigger(false);
    Steps(1);
    EXPECT_EQ(Take(), (Strings{"Zone.TriggerExit(Player)"})) << "scenery and a mover do not pair";
    collider->SetTrigger(true);
    Steps(1);
    EXPECT_EQ(Take(), (Strings{"Zone.TriggerEnter(Player)"}));
    engine.Destroy(zone);
    Steps(1);
    Take();
  }
}

// A free body rests on a floor that has no body of its own; lifting the floor lifts the body.
TEST_F(Physics, BodiesFollowMovedSceneryOnTheirOwnSteps) {
  GameObject* stage = Make("Stage", {0, 0, 0});
  GameObject* floor = Make("Floor", {0, 1, 0}, stage);
  floor->AddComponent<BoxCollider>()->SetSize({10, 0.5f, 10});
  GameObject* crate = Make("Crate", {0, 3, 0});
  crate->AddComponent<BoxCollider>()->SetSize(Vec3(1));
  Body(crate, true);
  Steps(100);
  // The floor's top is at 1 + 0.25 and the crate's half height is 0.5, which makes 1.75.
  EXPECT_NEAR(crate->Position().y, 1.75f, 0.05f) << "on the floor";
  for (int i = 0; i < 30; ++i) {
    // The stage rises 0.1 m a step to 3 m in all. Each step finds the floor a little inside the
    // crate and has to push the crate out upwards.
    stage->SetPosition({0, 0.1f * static_cast<float>(i + 1), 0});
    Steps(1);
  }
  // Leaves the crate time to settle after the lift, at 4.25 + 0.5 = 4.75.
  Steps(20);
  EXPECT_NEAR(crate->Position().y, 4.75f, 0.05f) << "carried up with the floor";
  // A fast one meets the floor's far edge where the floor is now, not where it was built.
  GameObject* shot = Make("Shot", {20, 4, 0});
  shot->AddComponent<SphereCollider>()->SetRadius(0.05f);
  // At 1000 m/s one step covers 20 m, enough to end at x = 0. The shot stops short only if its
  // whole path is tested.
  Body(shot)->velocity = {-1000, 0, 0};
  Steps(1);
  EXPECT_GT(shot->Position().x, 4.5f) << "stopped at the floor's edge, x = 5";
}

}  // namespace hedgerow::test
