#include <algorithm>
#include <functional>

#include "EngineFixture.h"

namespace hedgerow::test {

std::vector<std::string>* Probe::calls = nullptr;

namespace {

// Spawns a child with a probe during its first Frame, to show where mid-frame objects start.
class Spawner : public Component {
 public:
  bool done = false;
  void Frame() override {
    if (done) return;
    done = true;
    GameObject* child = GetEngine().CreateObject("Spawned");
    child->AddComponent<Probe>();
  }
};

class Quiet : public Component {};

// A probe whose per-frame hooks can be rested and woken from outside, and which can run a call
// of the test's from its Frame.
class Rester : public Probe {
 public:
  using Component::RestHook;
  std::function<void()> onFrame;
  void Frame() override {
    Probe::Frame();
    if (onFrame) onFrame();
  }
};

}  // namespace

TEST_F(EngineTest, LifecycleOrderWithinAFrame) {
  GameObject* a = engine.CreateObject("A", nullptr, false);
  a->AddComponent<Probe>();
  GameObject* b = engine.CreateObject("B", a);
  b->AddComponent<Probe>();
  EXPECT_TRUE(Take().empty()) << "nothing runs on an inactive object";

  a->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Created", "B.Created", "A.Activated", "B.Activated"}));

  engine.Step(0.02);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.FirstFrame", "B.FirstFrame", "A.PhysicsStep", "B.PhysicsStep",
                                              "A.Frame", "B.Frame", "A.AfterFrame", "B.AfterFrame"}));

  a->SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Deactivated", "B.Deactivated"}));
  engine.Step(0.02);
  EXPECT_TRUE(Take().empty());

  a->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Activated", "B.Activated"})) << "Created and FirstFrame run once";
  engine.Destroy(a);
  engine.Step(0.0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Frame", "B.Frame", "A.AfterFrame", "B.AfterFrame", "A.Deactivated",
                                              "B.Deactivated", "A.Destroyed", "B.Destroyed"}));
}

TEST_F(EngineTest, ObjectsSpawnedMidFrameStartNextFrame) {
  engine.CreateObject("S")->AddComponent<Spawner>();
  engine.Step(0.0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Spawned.Created", "Spawned.Activated"}));
  engine.Step(0.0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"Spawned.FirstFrame", "Spawned.Frame", "Spawned.AfterFrame"}));
}

TEST_F(EngineTest, DisabledComponentSkipsFramesButKeepsItsFirstFrame) {
  GameObject* a = engine.CreateObject("A");
  Probe* p = a->AddComponent<Probe>();
  Take();
  p->SetEnabled(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Deactivated"}));
  engine.Step(0.0);
  EXPECT_TRUE(Take().empty()) << "a component disabled before its first frame waits for it";
  p->SetEnabled(true);
  engine.Step(0.0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Activated", "A.FirstFrame", "A.Frame", "A.AfterFrame"}));
}

TEST_F(EngineTest, RestingHooksArePassedOverInPlaceUntilWoken) {
  Rester* a = engine.CreateObject("A")->AddComponent<Rester>();
  Rester* b = engine.CreateObject("B")->AddComponent<Rester>();
  Rester* c = engine.CreateObject("C")->AddComponent<Rester>();
  engine.Step(0.0);
  Take();

  a->RestHook(Hook::Frame, true);
  b->RestHook(Hook::AfterFrame | Hook::PhysicsStep, true);
  c->RestHook(Hook::Frame, true);
  engine.Step(0.02);
  EXPECT_EQ(Take(),
            (std::vector<std::string>{"A.PhysicsStep", "C.PhysicsStep", "B.Frame", "A.AfterFrame", "C.AfterFrame"}));

  // Woken by one ahead of it in the same pass, it runs in that pass.
  b->onFrame = [&] { c->RestHook(Hook::Frame, false); };
  engine.Step(0.0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"B.Frame", "C.Frame", "A.AfterFrame", "C.AfterFrame"}));

  // A woken component keeps its place in the order, through the removal of another.
  b->onFrame = nullptr;
  engine.Destroy(&b->Object());
  engine.Step(0.0);
  Take();
  a->RestHook(Hook::Frame, false);
  engine.Step(0.0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Frame", "C.Frame", "A.AfterFrame", "C.AfterFrame"}));

  // A rest outlasts deactivation (which sends the component to the end of the order).
  a->RestHook(Hook::Frame, true);
  a->Object().SetActive(false);
  a->Object().SetActive(true);
  Take();
  engine.Step(0.0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"C.Frame", "C.AfterFrame", "A.AfterFrame"}));
}

TEST_F(EngineTest, HooksReachOnlyClassesThatOverrideThem) {
  EXPECT_EQ(TypeOf<Quiet>().hooks, 0u);
  EXPECT_NE(TypeOf<Probe>().hooks & Hook::Frame, 0u);
  EXPECT_EQ(TypeOf<Spawner>().hooks, static_cast<uint32_t>(Hook::Frame));
}

TEST_F(EngineTest, PhysicsStepsFollowGameTime) {
  GameObject* a = engine.CreateObject("A");
  a->AddComponent<Probe>();
  engine.Step(0.0);
  Take();
  engine.Step(0.05);  // two fixed steps of 0.02, 0.01 carried over
  engine.Step(0.01);  // the carried 0.01 completes a third
  engine.SetTimeScale(0.0);
  engine.Step(1.0);  // frozen: none
  int steps = 0;
  for (auto& c : Take()) steps += c == "A.PhysicsStep";
  EXPECT_EQ(steps, 3);
  EXPECT_NEAR(engine.GetTime().gameTime, 0.06, 1e-9);
  EXPECT_NEAR(engine.GetTime().realTime, 1.06, 1e-9);
}

TEST_F(EngineTest, DestroyIsDeferredAndRefsEmpty) {
  GameObject* a = engine.CreateObject("A");
  Probe* p = a->AddComponent<Probe>();
  Ref<GameObject> ref(a);
  Ref<Probe> pref(p);
  engine.Destroy(a);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  engine.Step(0.0);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(pref);
  EXPECT_EQ(engine.Find("A"), nullptr);

  GameObject* b = engine.CreateObject("B");
  Ref<GameObject> bref(b);
  engine.Destroy(b, 1.0);
  engine.SetTimeScale(0.0);
  engine.Step(5.0);
  EXPECT_TRUE(bref) << "a delayed destroy waits game time";
  engine.SetTimeScale(1.0);
  engine.Step(0.5);
  EXPECT_TRUE(bref);
  engine.Step(0.5);
  EXPECT_FALSE(bref);
}

TEST_F(EngineTest, DestroyingAComponentLeavesItsObject) {
  GameObject* a = engine.CreateObject("A");
  Probe* p = a->AddComponent<Probe>();
  engine.Step(0.0);
  Take();
  engine.Destroy(p);
  engine.Step(0.0);
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Frame", "A.AfterFrame", "A.Deactivated", "A.Destroyed"}));
  EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(engine.Find("A"), a);
}

TEST_F(EngineTest, FindByNamePathTagAndType) {
  GameObject* hud = engine.CreateObject("HUD");
  GameObject* dialogs = engine.CreateObject("Dialogs", hud);
  GameObject* pause = engine.CreateObject("Pause", dialogs, false);
  pause->AddComponent<Probe>();
  GameObject* e1 = engine.CreateObject("Enemy");
  GameObject* e2 = engine.CreateObject("Enemy2");
  e1->SetTag("Flesh");
  e2->SetTag("Flesh");

  EXPECT_EQ(engine.Find("Dialogs"), dialogs);
  EXPECT_EQ(engine.Find("Pause"), nullptr) << "inactive objects are not found by name";
  EXPECT_EQ(engine.FindByPath("HUD/Dialogs/Pause"), pause);
  EXPECT_EQ(hud->FindChild("Dialogs/Pause"), pause);
  EXPECT_EQ(engine.FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(engine.FindObjectOfType<Probe>(true), pause->GetComponent<Probe>());
  EXPECT_EQ(pause->Path(), "HUD/Dialogs/Pause");
  EXPECT_EQ(engine.FindAllWithTag("Flesh"), (std::vector<GameObject*>{e1, e2}));
  e1->SetActive(false);
  EXPECT_EQ(engine.FindWithTag("Flesh"), e2);
  e2->SetTag("Untagged");
  EXPECT_EQ(engine.FindWithTag("Flesh"), nullptr);
  engine.Destroy(e1);
  engine.Step(0.0);
  e1 = nullptr;
  e1 = engine.CreateObject("Enemy3");
  e1->SetTag("Flesh");
  EXPECT_EQ(engine.FindAllWithTag("Flesh").size(), 1u);

  // Every object of a name, inactive ones too; a rename moves it, a destroyed one is gone.
  GameObject* other = engine.CreateObject("Pause", hud);
  auto named = [&](const std::string& name) {
    std::vector<GameObject*> all = engine.FindAllNamed(name);
    std::sort(all.begin(), all.end());
    return all;
  };
  std::vector<GameObject*> both{pause, other};
  std::sort(both.begin(), both.end());
  EXPECT_EQ(named("Pause"), both);
  other->SetName("Resume");
  EXPECT_EQ(named("Pause"), std::vector<GameObject*>{pause});
  EXPECT_EQ(named("Resume"), std::vector<GameObject*>{other});
  engine.Destroy(dialogs);
  engine.Step(0.0);
  EXPECT_TRUE(named("Pause").empty());
  EXPECT_TRUE(named("Nobody").empty());
}

TEST_F(EngineTest, TransformsCombineThroughParents) {
  GameObject* parent = engine.CreateObject("P");
  parent->SetPosition({10, 0, 0});
  parent->SetEulerAngles({0, 90, 0});
  GameObject* child = engine.CreateObject("C", parent);
  child->SetLocalPosition({0, 0, 1});  // one unit ahead of the parent, which faces +X
  Vec3 p = child->Position();
  EXPECT_NEAR(p.x, 11.0f, 1e-5f);
  EXPECT_NEAR(p.z, 0.0f, 1e-5f);
  child->SetParent(nullptr);
  EXPECT_NEAR(child->Position().x, 11.0f, 1e-5f) << "world transform kept on reparenting";
  EXPECT_NEAR(child->EulerAngles().y, 90.0f, 1e-3f);
  child->LookAt({11, 0, -5});
  EXPECT_NEAR(child->Forward().z, -1.0f, 1e-5f);
}

// World values are kept between reads: a move of any parent, a change of parent or of scale must
// still show at once in every object below, and in the version that caches compare against.
TEST_F(EngineTest, KeptWorldTransformsFollowEveryChangeAbove) {
  GameObject* root = engine.CreateObject("Root");
  GameObject* mid = engine.CreateObject("Mid", root);
  GameObject* leaf = engine.CreateObject("Leaf", mid);
  leaf->SetLocalPosition({1, 0, 0});
  EXPECT_NEAR(leaf->Position().x, 1.0f, 1e-6f);
  uint64_t seen = leaf->TransformVersion();
  EXPECT_EQ(leaf->TransformVersion(), seen) << "reading changes nothing";

  root->SetPosition({0, 5, 0});
  EXPECT_NE(leaf->TransformVersion(), seen);
  EXPECT_NEAR(leaf->Position().y, 5.0f, 1e-6f);
  seen = leaf->TransformVersion();
  mid->SetLocalScale(Vec3(2.0f));
  root->SetEulerAngles({0, 90, 0});  // a second change before anything is read
  EXPECT_NE(leaf->TransformVersion(), seen);
  EXPECT_NEAR(leaf->Position().z, -2.0f, 1e-5f);
  EXPECT_NEAR(leaf->LossyScale().x, 2.0f, 1e-6f);

  GameObject* other = engine.CreateObject("Other");
  other->SetPosition({100, 0, 0});
  seen = leaf->TransformVersion();
  mid->SetParent(other, false);
  EXPECT_NE(leaf->TransformVersion(), seen);
  EXPECT_NEAR(leaf->Position().x, 102.0f, 1e-4f);
  EXPECT_NEAR(leaf->Position().y, 0.0f, 1e-5f);

  // The parent read between two moves of the top: the leaf, not read meanwhile, still follows.
  seen = leaf->TransformVersion();
  other->SetPosition({50, 0, 0});
  EXPECT_NEAR(mid->Position().x, 50.0f, 1e-4f);
  other->SetPosition({60, 0, 0});
  EXPECT_NE(leaf->TransformVersion(), seen);
  EXPECT_NEAR(leaf->Position().x, 62.0f, 1e-4f);
}

// Finding by name goes through an index; with several active objects of one name the first in
// scene order still wins, and renaming moves an object in the index.
TEST_F(EngineTest, FindByNameFollowsRenamesAndSceneOrder) {
  GameObject* a = engine.CreateObject("Group");
  GameObject* first = engine.CreateObject("Twin", a);
  GameObject* second = engine.CreateObject("Twin");
  EXPECT_EQ(engine.Find("Twin"), first);
  first->SetActive(false);
  EXPECT_EQ(engine.Find("Twin"), second);
  second->SetName("Single");
  EXPECT_EQ(engine.Find("Twin"), nullptr);
  EXPECT_EQ(engine.Find("Single"), second);
  first->SetActive(true);
  EXPECT_EQ(engine.Find("Twin"), first);
  engine.Destroy(first);
  engine.Step(0.0);
  EXPECT_EQ(engine.Find("Twin"), nullptr);
}

}  // namespace hedgerow::test
