/*
 * Puts one turret into a scene and checks how it behaves without and with a target. Until
 * something tagged Player exists it shows its sight line and sweeps to a new yaw from time to
 * time; after that it hides the line, turns and fires. The tests advance the engine by chosen time
 * steps, so the size and order of those steps decide what each expectation sees.
 */
#include <cmath>
#include <string>
#include <vector>

#include "MissionLevelFixture.h"
#include "mission/m_Enemy_Example.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"

namespace hedgerow::test {
namespace {

using Turret = ::hedgerow::m_Enemy_Example;

const char* kBullet = R"({"name": "TurretBullet", "components": [{"type": "Rigidbody", "useGravity": false}]})";

// The LineRenderer starts disabled, so a visible sight line shows that the turret switched it on.
// AmountRotation 30 is the bound the sweep test checks as -30 to 30 degrees.
const char* kScene = R"({"objects": [
  {"name": "Turret", "components": [{"type": "m_Enemy_Example", "Canon": "@Turret/Canon",
    "Spawn_Position": "@Turret/Muzzle", "m_Bullet": "template:TurretBullet", "AmountRotation": 30}],
   "children": [
    {"name": "Canon", "components": [{"type": "LineRenderer", "enabled": false}]},
    {"name": "Muzzle", "position": [0, 1, 1]}]}
]})";

class m_Enemy_ExampleTest : public MissionLevelTest {
 protected:
  void SetUp() override {
    MissionLevelTest::SetUp();
    engine.GetContent().AddTemplate("TurretBullet", kBullet);
    Play(kScene);
  }
  Turret* Gun() const { return At("Turret")->GetComponent<Turret>(); }
  bool SightLine() const { return At("Turret/Canon")->GetComponent<LineRenderer>()->IsVisible(); }
  // Objects marked for destruction are left out, so the count holds live bullets. The engine owns
  // them; the pointers are for use before they are destroyed.
  std::vector<GameObject*> Bullets() const {
    std::vector<GameObject*> out;
    engine.VisitObjects([&](GameObject& o) {
      if (o.Name() == "TurretBullet" && !o.Destroying()) out.push_back(&o);
    });
    return out;
  }
};

using m_Enemy_Example = m_Enemy_ExampleTest;

// In this namespace m_Enemy_Example names the fixture, through the alias above; the component
// class is reached as Turret.
TEST_F(m_Enemy_Example, SweepsWithItsSightLineUntilThereIsATarget) {
  EXPECT_TRUE(SightLine());
  EXPECT_EQ(Gun()->m_Target.Get(), nullptr);
  const float yaw = Gun()->SweepTarget().y;
  EXPECT_GE(yaw, -30.0f);
  EXPECT_LE(yaw, 30.0f);
  EXPECT_EQ(Gun()->SweepTarget().x, 0.0f);

  // The gun turns towards the sweep direction, and a new one comes every 5 s.
  engine.StepFrames(40, 0.1);
  const Quat sweep = QuatFromEuler(Gun()->SweepTarget());
  // The absolute value is needed because a quaternion and its negative stand for the same
  // rotation.
  EXPECT_GT(std::abs(glm::dot(At("Turret/Canon")->LocalRotation(), sweep)), 0.99f);
  // 40 × 0.1 s + 0.9 s = 4.9 s, just short of the change; the next 0.2 s makes 5.1 s.
  engine.Step(0.9);
  EXPECT_EQ(Gun()->SweepTarget().y, yaw);
  engine.Step(0.2);
  EXPECT_NE(Gun()->SweepTarget().y, yaw);
  EXPECT_TRUE(Bullets().empty());
}

TEST_F(m_Enemy_Example, FindsTheTaggedTargetTurnsToItAndFiresEveryRate) {
  GameObject* player = engine.CreateObject("Player");
  player->SetTag("Player");
  player->SetPosition({10, 1, 0});
  engine.Step(0.1);  // found at the end of this frame
  ASSERT_EQ(Gun()->m_Target.Get(), player);
  EXPECT_TRUE(Bullets().empty());

  engine.Step(0.1);
  EXPECT_FALSE(SightLine());
  ASSERT_EQ(Bullets().size(), 1u) << "the first shot goes at once";
  GameObject* bullet = Bullets()[0];
  EXPECT_NEAR(glm::distance(bullet->Position(), At("Turret/Muzzle")->Position()), 0.0f, 1e-4f);
  const Vec3 aim = At("Turret")->Forward();
  // The aim is read before this step because the turret goes on turning, while the push shows in
  // the velocity only once physics has run.
  engine.Step(0.02);
  const Vec3 v = bullet->GetComponent<Rigidbody>()->velocity;
  ASSERT_GT(glm::length(v), 0.0f);
  EXPECT_NEAR(glm::dot(glm::normalize(v), aim), 1.0f, 1e-4f) << "pushed along the turret's facing";

  // 0.02 s + 19 × 0.1 s = 1.92 s since the first shot, still under 2 s; one more step gives 2.02
  // s.
  engine.StepFrames(19, 0.1);
  EXPECT_EQ(Bullets().size(), 1u);
  engine.Step(0.1);
  EXPECT_EQ(Bullets().size(), 2u) << "the next after 2 s";
  const Vec3 toPlayer = glm::normalize(Vec3(10, 1, 0));
  EXPECT_NEAR(glm::dot(At("Turret")->Forward(), toPlayer), 1.0f, 1e-4f) << "turned to the target by now";
  EXPECT_NEAR(glm::dot(At("Turret/Canon")->Forward(), toPlayer), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace hedgerow::test
