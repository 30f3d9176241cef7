/*
 * Pins down how Input turns button, key and axis changes into what components read in each frame.
 * The edge tests change state, let watchers record held, down and up during the Steps, and compare
 * the whole history, so a missing, repeated or late edge shows as a wrong entry. The other tests
 * read Input directly and cover axes, the split between device and on-screen controls, unknown
 * names, handles, key names and reset. Warning counts run from the creation of the engine, so
 * earlier reads in a test add to them.
 */
#include "InputFixture.h"

namespace hedgerow::inputtest {
namespace {

// Watchers start reading on the first Step; the changes are made between Steps.
class InputEdges : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    // Created before anything a test adds, so its Frame runs first; the test with Presser relies
    // on that order.
    jump = Watch("Jump", [](const Input& in) {
      return Describe(in.GetButton("Jump"), in.GetButtonDown("Jump"), in.GetButtonUp("Jump"));
    });
    escape = Watch("Escape", [](const Input& in) {
      return Describe(in.GetKey(Key::Escape), in.GetKeyDown(Key::Escape), in.GetKeyUp(Key::Escape));
    });
    grenade = Watch("Grenade", [](const Input& in) {
      return Describe(in.GetVirtualButton("Throw Grenade"), in.GetVirtualButtonDown("Throw Grenade"),
                      in.GetVirtualButtonUp("Throw Grenade"));
    });
  }
  Watcher* jump = nullptr;
  Watcher* escape = nullptr;
  Watcher* grenade = nullptr;
};

// The press comes before frame 1 and the release before frame 4, which gives down in frame 1, held
// up to frame 3, up in frame 4 and nothing in frame 5. One expected list serves a button, a key
// and an on-screen button, so all three must follow the same edge rules.
TEST_F(InputEdges, DownAndUpAreSeenInExactlyOneFrame) {
  input.SetButton("Jump", true);
  input.SetKey(Key::Escape, true);
  input.SetVirtualButton("Throw Grenade", true);
  engine.StepFrames(3, 0.02);
  input.SetButton("Jump", false);
  input.SetKey(Key::Escape, false);
  input.SetVirtualButton("Throw Grenade", false);
  engine.StepFrames(2, 0.02);
  const std::vector<std::string> expected = {"held down", "held", "held", "up", "-"};
  EXPECT_EQ(jump->seen, expected);
  EXPECT_EQ(escape->seen, expected);
  EXPECT_EQ(grenade->seen, expected);
}

// Repeats are tried on both sides: a second press one frame later must not give another down, and
// a second release before the same frame must not push an up into the frame after it.
TEST_F(InputEdges, SettingTheSameStateAgainMakesNoEdge) {
  input.SetButton("Jump", true);
  engine.Step(0.02);
  input.SetButton("Jump", true);
  engine.Step(0.02);
  input.SetButton("Jump", false);
  input.SetButton("Jump", false);
  engine.StepFrames(2, 0.02);
  EXPECT_EQ(jump->seen, (std::vector<std::string>{"held down", "held", "up", "-"}));
}

// A tap needs no release call: the one call gives a held frame and then an up frame. PressKey
// takes a name, and "Back" is another name for Escape, so the Escape watcher records it.
TEST_F(InputEdges, ATapIsDownForOneFrameAndUpInTheNext) {
  input.TapButton("Jump");
  input.PressKey("Back");  // the phone's back key
  engine.StepFrames(3, 0.02);
  const std::vector<std::string> expected = {"held down", "up", "-"};
  EXPECT_EQ(jump->seen, expected);
  EXPECT_EQ(escape->seen, expected);
}

// The button is already released when the frame runs, so "held" is missing from the entry while
// both edges remain. Finding edges by comparing held states from frame to frame would lose such a
// quick press.
TEST_F(InputEdges, PressAndReleaseBetweenTwoFramesStillShowBothEdges) {
  input.SetButton("Jump", true);
  input.SetButton("Jump", false);
  engine.StepFrames(2, 0.02);
  EXPECT_EQ(jump->seen, (std::vector<std::string>{"down up", "-"}));
}

// The setter raises the edge at once and the end of the frame clears it. Code outside a Step
// therefore sees the edge before that Step and not after it, while the held state lasts.
TEST_F(InputEdges, BetweenStepsTheEdgesOfTheComingFrameShowAndThenClear) {
  input.SetButton("Jump", true);
  EXPECT_TRUE(input.GetButtonDown("Jump"));
  engine.Step(0.02);
  EXPECT_FALSE(input.GetButtonDown("Jump")) << "cleared at the end of its frame";
  EXPECT_TRUE(input.GetButton("Jump"));
}

// A change made by a component during a frame must reach every component once, including the ones
// that already ran in that frame.
class Presser : public Component {
 public:
  void Frame() override {
    // Waits for the second frame, so that the first one records the state with nothing pressed.
    if (++frames == 2) GetEngine().System<Input>().SetButton("Jump", true);
  }
  int frames = 0;
};

// In frame 2 `jump` reads before the press and sees "-", while `late` reads after it and sees
// "held" without "down". In frame 3 both see "held down", so no component misses the edge or gets
// it twice, wherever it stands in the order.
TEST_F(InputEdges, AChangeMadeDuringAFrameIsSeenByEveryoneInTheNext) {
  engine.CreateObject("Presser")->AddComponent<Presser>();  // runs after `jump`, before `late`
  Watcher* late = Watch("Late", [](const Input& in) {
    return Describe(in.GetButton("Jump"), in.GetButtonDown("Jump"), in.GetButtonUp("Jump"));
  });
  engine.StepFrames(4, 0.02);
  EXPECT_EQ(jump->seen, (std::vector<std::string>{"-", "-", "held down", "held"}));
  EXPECT_EQ(late->seen, (std::vector<std::string>{"-", "held", "held down", "held"}))
      << "held at once, but the edge belongs to the next frame";
}

// Builds its own engine and registers no input components, so the Input system works without them.
// Unlike edges, an axis value is not cleared by a frame: -0.5 is still there after three Steps,
// until 0 is set.
TEST(Input, AxesHoldTheirValueUntilChanged) {
  EngineOptions o;
  o.contentDir = ::testing::TempDir() + "/no-content";
  Engine engine{o};
  Input& input = engine.System<Input>();
  input.SetAxis("Horizontal", -0.5f);
  input.SetAxis("Mouse X", 2.5f);  // a mouse delta, not bound to -1..1
  engine.StepFrames(3, 0.02);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -0.5f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), -0.5f);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse X"), 2.5f);
  input.SetAxis("Horizontal", 0);
  engine.Step(0.02);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0) << "a standard axis never set";
}

// The same name is used on both sides on purpose: "Mouse X" and "Jump" set on screen must not show
// in the device reads, and "Horizontal" set on the device must not show in the virtual read.
TEST_F(InputTest, OnScreenAndDeviceInputAreKeptApart) {
  input.SetVirtualAxis("Mouse X", 0.7f);
  input.SetVirtualButton("Jump", true);
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Mouse X"), 0) << "the device's mouse did not move";
  EXPECT_FALSE(input.GetButton("Jump"));
  input.SetAxis("Horizontal", 1);
  EXPECT_FLOAT_EQ(input.GetVirtualAxis("Horizontal"), 0);
  EXPECT_FLOAT_EQ(input.GetVirtualAxis("Mouse X"), 0.7f);
}

// Nine reads of three names leave three warnings, so a warning goes with the name and not with the
// call or the frame. An unknown axis reads 0, and an unknown button or key reads released.
TEST_F(InputTest, UnknownNamesReadReleasedAndWarnOnceEach) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(input.GetAxis("Xbox Dpad X"), 0);
    EXPECT_FALSE(input.GetButtonDown("Fire Mode"));
    EXPECT_FALSE(input.GetKey("Hyper"));
    engine.Step(0.02);
  }
  EXPECT_EQ(Warnings().size(), 3u) << ::testing::PrintToString(Warnings());

  // Declaring makes the name known without setting it, so the read that follows adds no warning.
  input.DeclareButton("Lean Left");
  EXPECT_FALSE(input.GetButton("Lean Left"));
  EXPECT_FALSE(input.GetVirtualButton("Throw Grenade")) << "an absent on-screen control is just released";
  EXPECT_FLOAT_EQ(input.GetVirtualAxis("Vertical"), 0);
  EXPECT_EQ(Warnings().size(), 3u) << "declared or on-screen names are not unknown";
}

// A handle reads what the name reads, edges and warnings included, before and after the name is
// set or declared.
TEST_F(InputTest, HandlesReadAsTheirNamesDo) {
  // The handles are taken before their names are set and are read again afterwards, so a handle
  // must not freeze the state it found when it was made. The two warnings come from "Lean Left",
  // read twice by handle and once by name, and from "Xbox Dpad X".
  Input::ButtonHandle fire = input.ButtonNamed("Fire1");
  Input::ButtonHandle lean = input.ButtonNamed("Lean Left");
  Input::AxisHandle pad = input.AxisNamed("Xbox Dpad X");
  Input::VirtualAxisHandle stick = input.VirtualAxisNamed("Horizontal");
  Input::VirtualButtonHandle grenade = input.VirtualButtonNamed("Throw Grenade");
  EXPECT_FALSE(input.GetButton(fire));
  EXPECT_FALSE(input.GetButton(lean));
  EXPECT_FALSE(input.GetButton(lean));
  EXPECT_FLOAT_EQ(input.GetAxis(pad), 0);
  EXPECT_FALSE(input.GetButton("Lean Left"));
  EXPECT_EQ(Warnings().size(), 2u) << "one warning a name, whichever way it is read";

  input.SetButton("Fire1", true);
  input.DeclareButton("Lean Left");
  input.SetButton("Lean Left", true);
  input.SetAxis("Xbox Dpad X", -1);
  input.SetVirtualAxis("Horizontal", 0.5f);
  input.SetVirtualButton("Throw Grenade", true);
  engine.Step(0.02);
  EXPECT_TRUE(input.GetButton(fire));
  EXPECT_EQ(input.GetButtonDown(fire), input.GetButtonDown("Fire1"));
  EXPECT_TRUE(input.GetButton(lean));
  EXPECT_FLOAT_EQ(input.GetAxis(pad), -1);
  EXPECT_FLOAT_EQ(input.GetVirtualAxis(stick), 0.5f);
  EXPECT_TRUE(input.GetVirtualButton(grenade));
  engine.Step(0.02);
  EXPECT_FALSE(input.GetButtonDown(fire)) << "the edge lasts one frame";
  EXPECT_EQ(Warnings().size(), 2u);
}

TEST(Key, NamesInAnyCaseAndBackIsEscape) {
  const std::pair<const char*, Key> cases[] = {
      {"Space", Key::Space}, {"space", Key::Space},   {"ESCAPE", Key::Escape}, {"Back", Key::Escape},
      {"a", Key::A},         {"Alpha1", Key::Alpha1}, {"F12", Key::F12},       {"LeftShift", Key::LeftShift},
  };
  // Lookup ignores case and gives std::nullopt for a name it does not know, "None" included.
  for (auto [name, key] : cases) EXPECT_EQ(KeyFromName(name), key) << name;
  EXPECT_EQ(KeyFromName("None"), std::nullopt);
  EXPECT_EQ(KeyFromName("Spacebar"), std::nullopt);
  // Starts at 1, which leaves out the value 0, and checks that KeyName and KeyFromName agree for
  // the rest. A new key needs a name of its own, or this round trip fails.
  for (int i = 1; i < kKeyCount; ++i) {
    Key key = static_cast<Key>(i);
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << "every key is found by its own name: " << KeyName(key);
  }
}

TEST_F(InputTest, ResetForgetsEverythingSetAndEveryNameThatJoined) {
  input.SetAxis("Steer", 0.5f);  // a name set joins the configuration
  input.SetAxis("Horizontal", -1);
  input.DeclareButton("Lean Left");
  input.SetButton("Lean Left", true);
  input.SetKey(Key::Space, true);
  input.SetVirtualAxis("Vertical", 1);
  input.SetVirtualButton("Throw Grenade", true);
  EXPECT_FALSE(input.GetButton("Hyper Jump"));  // warned about once
  // Taken as a baseline, because the log keeps its lines through a reset and only the growth
  // matters below.
  const size_t warned = Warnings().size();

  input.Reset();
  engine.Step(0.02);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0);
  EXPECT_FALSE(input.GetKey(Key::Space));
  EXPECT_FALSE(input.GetKeyUp(Key::Space)) << "a key let go by a reset makes no edge";
  EXPECT_FLOAT_EQ(input.GetVirtualAxis("Vertical"), 0);
  EXPECT_FALSE(input.GetVirtualButton("Throw Grenade"));
  // These three reads give the three new warnings: "Steer" and "Lean Left" had become known by
  // being set or declared, and "Hyper Jump" had used up its one warning before the reset.
  // "Horizontal" is a standard axis and stays known, so reading it adds none.
  EXPECT_FLOAT_EQ(input.GetAxis("Steer"), 0);
  EXPECT_FALSE(input.GetButton("Lean Left"));
  EXPECT_FALSE(input.GetButton("Hyper Jump"));
  EXPECT_EQ(Warnings().size(), warned + 3) << "names that had joined are unknown again, and warned about again";

  input.SetAxis("Steer", 0.25f);
  EXPECT_FLOAT_EQ(input.GetAxis("Steer"), 0.25f) << "the input works as a new one after a reset";
}

}  // namespace
}  // namespace hedgerow::inputtest
