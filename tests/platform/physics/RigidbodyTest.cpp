/*
 * Steps single bodies and pairs through short scenes and compares their motion with worked
 * figures. Forces, torques or velocities are set first, then Steps() advances the world by 0.02 s
 * at a time and the tests read positions and velocities back. Impulses and velocity changes show
 * in the velocity at once, whereas a kinematic move waits for the next step. The second argument
 * of Body() turns gravity on.
 */
#include <cmath>

#include "PhysicsFixture.h"

namespace hedgerow::test {

TEST_F(Physics, ForcesMoveABodyByTheExpectedAmount) {
  // Mass 2, no gravity, pushed once before ten steps of 0.02 s. Integration is semi-implicit:
  // each step updates the velocity first and moves by the new one.
  struct Case {
    const char* what;
    ForceMode mode;
    float push;
    float drag;
    float velocity;  // after the ten steps
    float travel;
  };
  // An impulse of 10 on mass 2 gives 5 m/s, and 0.2 s of that is 1 m. A force of 100 acts for one
  // step only: 100 / 2 * 0.02 = 1 m/s. Drag 1 scales the velocity by 0.98 a step before the move,
  // and 10 * 0.98^10 = 8.1707.
  const Case cases[] = {
      {"impulse", ForceMode::Impulse, 10, 0, 5, 1.0f},
      {"velocity change", ForceMode::VelocityChange, 10, 0, 10, 2.0f},
      {"force, over one step", ForceMode::Force, 100, 0, 1, 0.2f},
      {"acceleration, over one step", ForceMode::Acceleration, 50, 0, 1, 0.2f},
      {"velocity change against drag", ForceMode::VelocityChange, 10, 1, 8.1707f, 1.7927f},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own lane, 10 m along Z from the last, so that bodies cannot touch.
    GameObject* o = Make(c.what, {0, 5, z += 10});
    o->AddComponent<SphereCollider>();
    Rigidbody* body = Body(o);
    body->mass = 2;
    body->drag = c.drag;
    body->AddForce({c.push, 0, 0}, c.mode);
    Steps(10);
    EXPECT_NEAR(body->velocity.x, c.velocity, 1e-3f);
    EXPECT_NEAR(o->Position().x, c.travel, 1e-3f);
    EXPECT_FLOAT_EQ(o->Position().y, 5);
    engine.Destroy(o);
  }
}

TEST_F(Physics, GravityPullsBodiesDownToTheGround) {
  GameObject* ball = Make("Ball", {0, 10, 0});
  ball->AddComponent<SphereCollider>();
  Rigidbody* body = Body(ball, true);
  GameObject* pebble = Make("Pebble", {3, 10, 0});  // no collider: it stops as a point
  Body(pebble, true);
  Box("Mist", {0, 5, 0}, {20, 1, 20})->SetTrigger(true);  // falls straight through

  Steps(10);
  const float g = 9.81f, dt = 0.02f;
  EXPECT_NEAR(body->velocity.y, -g * dt * 10, 1e-4f);
  // The drop is 9.81 * 0.0004 * 55, about 0.216 m. Moving by the old velocity instead would sum 0
  // to 9 and give only 45 steps' worth.
  EXPECT_NEAR(ball->Position().y, 10 - g * dt * dt * 55, 1e-4f);  // 1 + 2 + ... + 10 steps' worth

  // Falling 9.5 m takes about 1.4 s, or 70 steps, so the remaining steps show that the ball stays
  // at rest.
  Steps(150);
  EXPECT_NEAR(ball->Position().y, 0.5f, 1e-4f) << "resting on the ground plane";
  EXPECT_NEAR(body->velocity.y, 0, 1e-6f);
  EXPECT_NEAR(pebble->Position().y, 0, 1e-4f);
}

TEST_F(Physics, KinematicBodiesIgnoreForcesAndGoWhereTheyArePut) {
  GameObject* lift = Make("Lift", {0, 5, 0});
  lift->AddComponent<BoxCollider>();
  Rigidbody* body = Body(lift, true);
  body->isKinematic = true;
  body->AddForce({0, 100, 0}, ForceMode::Impulse);
  body->AddTorque({0, 100, 0}, ForceMode::Impulse);
  Steps(10);
  EXPECT_EQ(lift->Position(), Vec3(0, 5, 0));
  EXPECT_EQ(body->velocity, Vec3(0));
  EXPECT_EQ(lift->Rotation(), QuatIdentity());

  body->MovePosition({3, 5, 0});
  EXPECT_EQ(lift->Position(), Vec3(0, 5, 0)) << "the move waits for the physics step";
  Steps(1);
  EXPECT_EQ(lift->Position(), Vec3(3, 5, 0));
  // The measured velocity comes from the distance covered in the step, 3 m / 0.02 s = 150. It
  // returns to zero on the next step, when the lift stays put.
  EXPECT_NEAR(body->MeasuredVelocity().x, 150, 1e-2f);
  Steps(1);
  EXPECT_NEAR(body->MeasuredVelocity().x, 0, 1e-4f);

  body->isKinematic = false;
  Steps(5);
  EXPECT_LT(lift->Position().y, 5) << "released, it falls";
}

TEST_F(Physics, TorqueTurnsABodyUnlessItsRotationIsFrozen) {
  GameObject* wheel = Make("Wheel", {0, 5, 0});
  wheel->AddComponent<SphereCollider>();  // radius 0.5
  Rigidbody* body = Body(wheel);
  body->mass = 2;
  body->angularDrag = 0;
  // A solid sphere's inertia is 2/5 of mass times radius squared, here 0.2.
  EXPECT_NEAR(body->Inertia(), 0.4f * 2 * 0.25f, 1e-6f);
  body->AddTorque({0, body->Inertia(), 0}, ForceMode::Impulse);  // 1 rad/s about Y
  Steps(10);
  EXPECT_NEAR(wheel->Forward().x, std::sin(0.2f), 1e-4f);
  EXPECT_NEAR(wheel->Forward().z, std::cos(0.2f), 1e-4f);

  GameObject* frozen = Make("Frozen", {5, 5, 0});
  frozen->AddComponent<SphereCollider>();
  Rigidbody* still = Body(frozen);
  still->freezeRotation = true;
  still->AddTorque({0, 10, 0}, ForceMode::Impulse);
  // The push lands 1 m to the side of the centre, so it would spin a free body as well as move it.
  still->AddForceAtPosition({0, 0, 1}, {6, 5, 0}, ForceMode::Impulse);
  Steps(10);
  EXPECT_EQ(frozen->Rotation(), QuatIdentity());
  EXPECT_NEAR(frozen->Position().z, 0.2f, 1e-4f) << "the push itself still moves it";
}

TEST_F(Physics, TwoFreeBodiesComeToRestOnEachOther) {
  // Crates, face on face: with no friction a ball would roll off another ball.
  GameObject* bottom = Make("Bottom", {0, 0.5f, 0});
  bottom->AddComponent<BoxCollider>();
  Rigidbody* under = Body(bottom, true);
  // The sideways offset of 0.2 must survive the landing: the contact may push up but not along the
  // face.
  GameObject* top = Make("Top", {0.2f, 3, 0});
  top->AddComponent<BoxCollider>();
  Rigidbody* over = Body(top, true);
  Steps(100);
  EXPECT_NEAR(bottom->Position().y, 0.5f, 1e-3f);
  EXPECT_NEAR(top->Position().y, 1.5f, 0.01f) << "on top, barely sunk in";
  EXPECT_NEAR(top->Position().x, 0.2f, 1e-4f);
  EXPECT_LT(glm::length(over->velocity), 0.5f);
  EXPECT_LT(glm::length(under->velocity), 0.5f);
}

TEST_F(Physics, FastBodyMeetsAThinWallInsteadOfPassingIt) {
  Box("Wall", {0, 2, 10}, {4, 4, 0.2f});  // near face at z = 9.9
  GameObject* shell = Make("Shell", {0, 2, 0});
  shell->AddComponent<SphereCollider>()->SetRadius(0.25f);
  Rigidbody* body = Body(shell);
  body->velocity = {0, 0, 100};  // 2 m a step, eight times its radius
  Steps(10);
  // The fifth step would carry the centre from z = 8 to 10, inside the wall. It must stop at 9.9 -
  // 0.25 = 9.65 instead.
  EXPECT_NEAR(shell->Position().z, 9.65f, 1e-3f);
  EXPECT_NEAR(body->velocity.z, 0, 1e-4f);
}

TEST_F(Physics, ExplosionPushesAwayAndFadesWithDistance) {
  auto make = [&](const char* name, const Vec3& at) {
    GameObject* o = Make(name, at);
    o->AddComponent<SphereCollider>();
    return Body(o);
  };
  Rigidbody* near = make("Near", {2, 5, 0});
  Rigidbody* lifted = make("Lifted", {0, 5, 2});
  Rigidbody* far = make("Far", {-5, 5, 0});
  for (Rigidbody* b : {near, far}) b->AddExplosionForce(10, {0, 5, 0}, 4, 0, ForceMode::Impulse);
  // The lift of 2 lowers only the point that the push comes from, so the direction is up and
  // outward in equal parts. The fade still uses the true centre: 2 m of 4 leaves 5, where the
  // lowered point, 2.83 m away, would leave about 2.93.
  lifted->AddExplosionForce(10, {0, 5, 0}, 4, 2, ForceMode::Impulse);
  EXPECT_NEAR(near->velocity.x, 5, 1e-4f) << "half way to the edge: half the force";
  EXPECT_NEAR(near->velocity.y, 0, 1e-4f);
  EXPECT_NEAR(lifted->velocity.y, 5 * std::sqrt(0.5f), 1e-4f) << "pushed from 2 m below";
  EXPECT_NEAR(lifted->velocity.z, 5 * std::sqrt(0.5f), 1e-4f);
  EXPECT_EQ(far->velocity, Vec3(0));
}

}  // namespace hedgerow::test
