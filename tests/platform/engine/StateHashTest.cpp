/*
 * Checks what the hash of an engine's state takes in and what the readable capture of it holds.
 * Single values go through StateHasher to settle which count as equal. The fixture builds a small
 * HUD scene around a Gauge component, and its tests edit that scene and compare hashes. HashState,
 * taken from scratch, is the reference; a StateHashCache carried from one edit to the next must
 * agree with it. The scene, the store and the shared JSON are built up within a test, so the order
 * of steps matters.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "platform/engine/StateHash.h"
#include "platform/services/StandInServices.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow::test {
namespace {

// A structure that lives inside a vector of the component, with a number, a text and a reference
// of its own. It lets the tests change something one level below a component's field.
struct GaugeStep {
  float at = 0.0f;
  std::string note;
  Ref<GameObject> who;
  static void Reflect(TypeBuilder<GaugeStep>& b) {
    b.Field("at", &GaugeStep::at).Field("note", &GaugeStep::note).Field("who", &GaugeStep::who);
  }
};

// Holds one field of each kind the tests edit: numbers, texts, a reference, a list of numbers,
// bindings and structures. They are plain public members, so writing one runs no setter that could
// report the edit.
class Gauge : public Component {
 public:
  float level = 0.0f;
  std::string label;
  int count = 0;
  Ref<GameObject> target;
  std::vector<int> marks;
  std::vector<Binding> onTrip;
  std::vector<GaugeStep> steps;
  void Trip() { tripped = true; }
  // The names given here are the ones the capture shows after the type's name, as in
  // "Gauge.level". The private flag goes in through State instead of Field, and still appears as
  // "Gauge.tripped".
  static void Reflect(TypeBuilder<Gauge>& b) {
    b.Field("level", &Gauge::level)
        .Field("label", &Gauge::label)
        .Field("count", &Gauge::count)
        .Field("target", &Gauge::target)
        .Field("marks", &Gauge::marks)
        .Field("onTrip", &Gauge::onTrip)
        .Field("steps", &Gauge::steps)
        .State("tripped", &Gauge::tripped);
  }

 private:
  // Set only through Trip(), with no way back to false, so the table of undoable changes leaves it
  // out and the one without undo covers it.
  bool tripped = false;
};

class StateHashTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine.Types().Register<Gauge>("Gauge");
    GameObject* hud = engine.CreateObject("HUD");
    gauge = engine.CreateObject("Dial", hud)->AddComponent<Gauge>();
    // Gets no Gauge, so the capture can show that the two objects of one name are kept apart:
    // "HUD/Dial" has the gauge's fields and "HUD/Dial[2]" has not.
    engine.CreateObject("Dial", hud);  // a second of the name
  }
  // Takes the whole hash anew with the present shared values, which makes it the yardstick for the
  // kept hashes.
  uint64_t Hash() { return HashState(engine, shared); }
  Gauge* gauge = nullptr;
  Json shared = {{"killCounter", 0}};
};

// A new hasher for each number, so two results can differ only through the number itself.
uint64_t HashOf(double d) {
  StateHasher h;
  h.AddDouble(d);
  return h.Value();
}

TEST(StateHasher, CanonicalNumbersAndKinds) {
  // Zero and minus zero compare equal but differ in their sign bit, so hashing the raw bits would
  // make them two states.
  EXPECT_EQ(HashOf(0.0), HashOf(-0.0));
  EXPECT_EQ(HashOf(std::numeric_limits<double>::quiet_NaN()), HashOf(-std::numeric_limits<double>::quiet_NaN()));
  // These NaNs carry different payload bits. No payload may reach the hash, just as the sign may
  // not in the line before.
  EXPECT_EQ(HashOf(std::nan("1")), HashOf(std::nan("2")));
  // The next double above 1.0 is larger by 2^-52, so nothing may be rounded before it is hashed.
  EXPECT_NE(HashOf(1.0), HashOf(std::nextafter(1.0, 2.0)));
  // The same value as a number, a text and a flag are three different states.
  auto json = [](const Json& j) {
    StateHasher h;
    h.AddJson(j);
    return h.Value();
  };
  EXPECT_NE(json(1), json("1"));
  EXPECT_NE(json(1), json(true));
  EXPECT_NE(json(1), json(1.0));
  EXPECT_NE(json(Json::array({1, 2})), json(Json::array({2, 1})));
  // The order of items in an array counts, as the line before shows, but the order in which an
  // object's keys were written does not.
  EXPECT_EQ(json(Json{{"a", 1}, {"b", 2}}), json(Json{{"b", 2}, {"a", 1}}));
  // Strings that share a prefix, or differ only past the first word, differ.
  EXPECT_NE(json("abcdefgh"), json("abcdefghi"));
  // Both texts are ten characters long and agree in the first eight, so neither the length nor the
  // first eight bytes can tell them apart. The tail has to be hashed too.
  EXPECT_NE(json("abcdefgh-1"), json("abcdefgh-2"));
  // A known value: the hash must not depend on the machine or the build.
  StateHasher fixed;
  // Text, minus zero and a negative integer go into one hasher, so a change in how one of them is
  // fed in shows up against the constant below.
  fixed.AddString("Hedgerow");
  fixed.AddDouble(-0.0);
  fixed.AddInt(-7);
  EXPECT_EQ(fixed.Value(), 0x7af1e51301a821adull) << std::hex << fixed.Value();
}

TEST_F(StateHashTest, EachPartOfTheStateChangesTheHash) {
  const uint64_t base = Hash();
  // Taking a hash must not itself alter the state, or no later comparison with the base would mean
  // anything.
  EXPECT_EQ(base, Hash());
  // Each undo has to bring back exactly the state the base was taken from, because the next case
  // is compared with that same base.
  struct Case {
    const char* what;
    std::function<void()> change, undo;
  };
  GameObject* dial = &gauge->Object();
  Case cases[] = {
      {"a field", [&] { gauge->level = 0.5f; }, [&] { gauge->level = 0.0f; }},
      {"a text field", [&] { gauge->label = "x"; }, [&] { gauge->label = ""; }},
      {"enabled", [&] { gauge->SetEnabled(false); }, [&] { gauge->SetEnabled(true); }},
      {"activity", [&] { dial->SetActive(false); }, [&] { dial->SetActive(true); }},
      {"position",
       [&] {
         dial->SetLocalPosition({0, 0, 1});
       },
       [&] {
         dial->SetLocalPosition({0, 0, 0});
       }},
      {"rotation",
       [&] {
         dial->SetLocalEulerAngles({0, 90, 0});
       },
       [&] {
         // The undo writes the identity quaternion itself, w first, instead of angles, so no
         // rounding from a conversion keeps the hash away from the base.
         dial->SetLocalRotation({1, 0, 0, 0});
       }},
      {"scale",
       [&] {
         dial->SetLocalScale({2, 1, 1});
       },
       [&] {
         dial->SetLocalScale({1, 1, 1});
       }},
      {"the store", [&] { engine.Store().SetInt("Coins", 5); }, [&] { engine.Store().DeleteKey("Coins"); }},
      {"shared values", [&] { shared["killCounter"] = 1; }, [&] { shared["killCounter"] = 0; }},
      {"time scale", [&] { engine.SetTimeScale(0); }, [&] { engine.SetTimeScale(1); }},
  };
  for (auto& c : cases) {
    c.change();
    EXPECT_NE(Hash(), base) << c.what;
    c.undo();
    // This also catches undo steps that leave a trace. The store case deletes its key instead of
    // writing 0, since the base was taken without that key.
    EXPECT_EQ(Hash(), base) << c.what;
  }
  // Drawing from the random source and stepping the clock are lasting changes.
  engine.GetRandom().Value();
  // There is no undo from here on, so the step below is compared with this value and not with the
  // base.
  const uint64_t drawn = Hash();
  EXPECT_NE(drawn, base);
  engine.Step(1.0 / 60);
  EXPECT_NE(Hash(), drawn);
}

// The hash kept from frame to frame sees every change, however it was made (fields written
// straight, a transform set twice without being read, a reference's target destroyed, private
// state), and always equals the hash taken from scratch.
TEST_F(StateHashTest, KeptHashSeesChangesMadeWithoutSetters) {
  StateHashCache kept;
  // Reads the shared values at the moment of the call, so a later edit to them reaches the kept
  // hash without a new lambda.
  auto hashShared = [this](StateHasher& h) { h.AddJson(shared); };
  GameObject* dial = &gauge->Object();
  GameObject* other = engine.CreateObject("Other");
  GameObject* bound = engine.CreateObject("Bound");
  GameObject* moved = engine.CreateObject("Moved");
  gauge->target = other;
  // In the usual std::string a text this long lives in a heap block. Changing one character then
  // leaves the string object's own bytes untouched, and a comparison of those bytes alone would
  // miss it.
  gauge->onTrip.push_back({bound, "Gauge", "Trip", Arg::String("a text too long to be kept inside the string")});
  gauge->steps.push_back({1.0f, "a note too long to be kept inside the string", other});
  gauge->label = "a label too long to be kept inside the string";
  // The first call has nothing kept to build on, and must still give the value taken from scratch.
  uint64_t last = kept.Hash(engine, hashShared);
  EXPECT_EQ(last, HashState(engine, shared));
  EXPECT_EQ(kept.Hash(engine, hashShared), last) << "nothing changed";
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // These run in order and are not undone, and some need what an earlier one left: marks[1] needs
  // the two items set before it, label[63] the text of 64 letters. Moving a case can break a later
  // one.
  Case cases[] = {
      {"a number written straight", [&] { gauge->level = 0.5f; }},
      {"an int written straight", [&] { ++gauge->count; }},
      {"a long text changed in place", [&] { gauge->label[0] = 'A'; }},
      {"a list item changed in place",
       [&] {
         gauge->marks = {1, 2};
       }},
      {"a list item changed in place again", [&] { gauge->marks[1] = 3; }},
      {"a list shorter than a word", [&] { gauge->marks = {4}; }},
      {"its one item changed in place", [&] { gauge->marks[0] = 5; }},
      {"a long text given a new block", [&] { gauge->label = std::string(64, 'b'); }},
      {"the new block changed in place", [&] { gauge->label[63] = 'c'; }},
      {"a long text made short", [&] { gauge->label = "short"; }},
      {"a short text changed in place", [&] { gauge->label[0] = 'S'; }},
      {"private state", [&] { gauge->Trip(); }},
      {"moved twice, never read",
       [&] {
         // The second write comes before anything has read the result of the first, so the hash
         // must not count on a read in between to notice it.
         dial->SetLocalPosition({0, 1, 0});
         dial->SetLocalPosition({0, 2, 0});
       }},
      {"moved again before anyone read it",
       [&] {
         dial->SetLocalPosition({0, 3, 0});
       }},
      {"a root moved", [&] { other->SetLocalRotation(Quat(0, 1, 0, 0)); }},
      {"layer", [&] { dial->SetLayer(4); }},
      {"deactivated", [&] { dial->SetActive(false); }},
      {"active again", [&] { dial->SetActive(true); }},
      {"tag", [&] { dial->SetTag("Player"); }},
      {"name", [&] { dial->SetName("Needle"); }},
      {"order among siblings", [&] { dial->SetSiblingIndex(1); }},
      {"an inactive object created", [&] { engine.CreateObject("Spare", nullptr, false); }},
      {"enabled", [&] { gauge->SetEnabled(false); }},
      {"a binding's operation changed in place", [&] { gauge->onTrip[0].operation = "Other"; }},
      {"a binding's argument changed in place", [&] { gauge->onTrip[0].argument.s[0] = 'A'; }},
      {"a binding retargeted", [&] { gauge->onTrip[0].target = moved; }},
      {"a binding added", [&] { gauge->onTrip.push_back(gauge->onTrip[0]); }},
      {"a number in a list of structures", [&] { gauge->steps[0].at = 2.0f; }},
      {"a text in a list of structures changed in place", [&] { gauge->steps[0].note[0] = 'A'; }},
      {"a reference in a list of structures", [&] { gauge->steps[0].who = bound; }},
      {"a list of structures grown",
       [&] {
         // The list grows from one structure to nine. Growing past the capacity moves the
         // structures to a new block, so addresses remembered from the old one no longer hold. The
         // next case edits steps[8], the last one pushed here.
         for (int i = 0; i < 8; ++i)
           gauge->steps.push_back({0.5f * i, "a note too long to be kept inside the string " + std::to_string(i), {}});
       }},
      {"a text in a moved structure changed in place", [&] { gauge->steps[8].note[20] = 'Z'; }},
      {"the reference's target destroyed",
       [&] {
         // The test does not write gauge->target; the reference turns empty because its object
         // goes. The step moves the clock too and so changes the hash by itself, which leaves the
         // comparison with the hash from scratch to cover the reference.
         engine.Destroy(other);
         engine.Step(1.0 / 60);
       }},
      {"the bindings' target destroyed",
       [&] {
         // By now both bindings point at this object, since the second was copied from the first
         // after it was retargeted.
         engine.Destroy(moved);
         engine.Step(1.0 / 60);
       }},
      {"the structure's reference's target destroyed",
       [&] {
         engine.Destroy(bound);
         engine.Step(1.0 / 60);
       }},
      {"the store", [&] { engine.Store().SetInt("Coins", 5); }},
      {"shared values", [&] { shared["killCounter"] = 2; }},
  };
  for (auto& c : cases) {
    c.change();
    uint64_t now = kept.Hash(engine, hashShared);
    EXPECT_NE(now, last) << c.what;
    // A changed hash is not enough: it must be the very value a full pass gives, or a stale part
    // could hide behind the new one.
    EXPECT_EQ(now, HashState(engine, shared)) << c.what;
    last = now;
  }
  EXPECT_TRUE(gauge->target.Get() == nullptr);
  EXPECT_TRUE(gauge->onTrip[1].target.Get() == nullptr);
  EXPECT_TRUE(gauge->steps[0].who.Get() == nullptr);
  // The path follows the new name given in the "name" case, and the flag set by Trip() is readable
  // here although it is private.
  EXPECT_EQ(CaptureState(engine, shared)["HUD/Needle"]["Gauge.tripped"], true);
}

// The engine lists the objects edited since a watcher last asked: two kept hashes on one engine
// each see what was edited while the other asked, and every object's edits are listed once.
TEST_F(StateHashTest, TwoKeptHashesSeeEveryEdit) {
  StateHashCache a, b;
  auto hashShared = [this](StateHasher& h) { h.AddJson(shared); };
  GameObject* dial = &gauge->Object();
  GameObject* root = engine.CreateObject("Root");
  // Both take a first hash before the edits, so what follows tests the updating of a kept state
  // and not the first full pass.
  a.Hash(engine, hashShared);
  b.Hash(engine, hashShared);
  dial->SetLocalPosition({1, 0, 0});  // taken by a, unseen by b
  EXPECT_EQ(a.Hash(engine, hashShared), Hash());
  root->SetLayer(3);
  EXPECT_EQ(a.Hash(engine, hashShared), Hash());
  // Since b last asked, a has asked twice. b must still learn of both the move of the dial and the
  // new layer of the root.
  EXPECT_EQ(b.Hash(engine, hashShared), Hash());
  dial->SetName("Needle");
  EXPECT_EQ(b.Hash(engine, hashShared), Hash());
  EXPECT_EQ(a.Hash(engine, hashShared), Hash());

  std::vector<GameObject*> edited;
  // The address given first tells one watcher from another, and the list given second receives the
  // objects. False means the watcher cannot rely on the list and has to take everything as
  // changed.
  EXPECT_FALSE(engine.TakeEditedObjects(&edited, edited)) << "a new watcher is told nothing is known";
  dial->SetLocalPosition({2, 0, 0});
  dial->SetLocalPosition({3, 0, 0});
  root->SetTag("Player");
  // Created, edited and destroyed between two asks, so it must not turn up in the list as a
  // pointer to an object that is gone.
  GameObject* gone = engine.CreateObject("Gone");
  gone->SetLayer(1);
  engine.Destroy(gone);
  engine.Step(1.0 / 60);
  EXPECT_TRUE(engine.TakeEditedObjects(&edited, edited));
  // Sorted on both sides because the order of the list is not what is being tested.
  std::sort(edited.begin(), edited.end());
  std::vector<GameObject*> expected{dial, root};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(edited, expected);
  // Emptied so that an entry found below can only come from the second ask.
  edited.clear();
  root->SetLayer(root->Layer());  // the layer it has: no edit
  EXPECT_TRUE(engine.TakeEditedObjects(&edited, edited));
  EXPECT_TRUE(edited.empty());
}

// The remote configuration counts by the values reads get: registering a default changes the
// state, a fetch that brings the same value does not (whenever its worker thread ends), another
// value does.
TEST_F(StateHashTest, RemoteConfigurationByItsValues) {
  RemoteConfigStandIn& remote = engine.StandIns().RemoteConfig();
  const uint64_t none = Hash();
  remote.SetDefaults({{"AdDelay", 120.0}});
  const uint64_t defaults = Hash();
  EXPECT_NE(defaults, none);
  const std::string server = ::testing::TempDir() + "/state-hash-remote.json";
  auto fetch = [&](const char* text) {
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // fetch reads it.
    std::ofstream(server) << text;
    remote.SetServerFile(server);
    remote.Fetch(0, nullptr);
    // The fetch ends on a worker thread. Waiting for it here makes sure that Activate finds the
    // new values.
    remote.WaitForFetch();
    remote.Activate();
  };
  // The server sends the integer 120 where the default was 120.0. As bare JSON these would hash
  // differently, so equal hashes show that the value counts as it is read, not as it was written.
  fetch(R"({"AdDelay": 120})");
  // Shows that the fetch did take effect, so the equal hash below is not just the default still in
  // place.
  EXPECT_EQ(remote.Source("AdDelay"), ValueSource::Remote);
  EXPECT_EQ(Hash(), defaults);
  fetch(R"({"AdDelay": 90})");
  EXPECT_NE(Hash(), defaults);
  EXPECT_EQ(CaptureState(engine, shared)["#remote"]["AdDelay"], 90);
}

TEST_F(StateHashTest, MinusZeroAndNanAreOneState) {
  gauge->level = 0.0f;
  const uint64_t zero = Hash();
  // The same rule as for single doubles, now through a reflected float field of a component.
  gauge->level = -0.0f;
  EXPECT_EQ(Hash(), zero);
  gauge->level = std::numeric_limits<float>::quiet_NaN();
  const uint64_t nan = Hash();
  gauge->level = -std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(Hash(), nan);
}

TEST_F(StateHashTest, CaptureNamesEachObjectAndFieldOnce) {
  gauge->level = 0.25f;
  Json state = CaptureState(engine, shared);
  // These stop the test on failure, because reading a missing key with [] from a Json that is not
  // const would quietly add it.
  ASSERT_TRUE(state.contains("HUD/Dial")) << state.dump();
  ASSERT_TRUE(state.contains("HUD/Dial[2]")) << state.dump();
  // 0.25 has an exact binary form, so the float compares equal to the double; a value such as 0.1f
  // would not.
  EXPECT_EQ(state["HUD/Dial"]["Gauge.level"], 0.25);
  EXPECT_EQ(state["HUD/Dial"]["active"], true);
  EXPECT_FALSE(state["HUD/Dial[2]"].contains("Gauge.level"));
  EXPECT_EQ(state["#shared"]["killCounter"], 0);
  EXPECT_EQ(state["#random"]["draws"], 0);
  gauge->level = std::numeric_limits<float>::infinity();
  // JSON has no infinity. The capture stores null itself, whereas the library would keep the
  // number and write null only when dumping it.
  EXPECT_TRUE(CaptureState(engine, shared)["HUD/Dial"]["Gauge.level"].is_null());
}

}  // namespace
}  // namespace hedgerow::test
