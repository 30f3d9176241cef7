/*
 * Checks that a Joystick component turns stick positions into virtual axes of the engine's Input.
 * Each test loads the same small scene, moves sticks with SetStick and reads both the stick and
 * the axes it writes. The cases cover limiting the deflection, sticks that write different axes, a
 * direction without an axis, and letting go when the controls are hidden.
 */
#include "InputFixture.h"
#include "platform/input/Joystick.h"

namespace hedgerow::inputtest {
namespace {

// A move stick on the default axes and a look stick on the mouse axes, as the mission screen has.
const char* kSticks = R"({"objects": [
  {"name": "Controls", "children": [
    {"name": "Move", "components": [{"type": "Joystick"}]},
    {"name": "Look", "components": [{"type": "Joystick", "horizontalAxisName": "Mouse X",
                                     "verticalAxisName": "Mouse Y"}]},
    {"name": "Slide", "components": [{"type": "Joystick", "horizontalAxisName": "Lean", "verticalAxisName": ""}]}
  ]}]})";

class JoystickTest : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    engine.GetContent().AddScene("Sticks", kSticks);
    ASSERT_TRUE(engine.LoadScene("Sticks"));
    engine.Step(0);
    // Names no axes in the scene, so it writes the defaults, "Horizontal" and "Vertical".
    move = engine.FindByPath("Controls/Move")->GetComponent<Joystick>();
    look = engine.FindByPath("Controls/Look")->GetComponent<Joystick>();
    ASSERT_TRUE(move && look);
  }
  Vec2 Axes(const char* x, const char* y) { return {input.GetVirtualAxis(x), input.GetVirtualAxis(y)}; }
  Joystick* move = nullptr;
  Joystick* look = nullptr;
};

// A position outside the circle is scaled back along its own direction: {3, 4} has length 5 and
// becomes {0.6, 0.8}. One inside it, such as {0.3, 0.4}, stays as it is. A NaN in either part
// would spoil the length, so the whole stick goes to the centre, though SetStick still returns
// true.
TEST_F(JoystickTest, DeflectionIsHeldWithinTheUnitCircle) {
  const std::pair<Vec2, Vec2> cases[] = {
      {{0.3f, 0.4f}, {0.3f, 0.4f}}, {{3, 4}, {0.6f, 0.8f}}, {{0, -2}, {0, -1}}, {{1, 0}, {1, 0}}, {{NAN, 1}, {0, 0}},
  };
  for (auto [set, expected] : cases) {
    SCOPED_TRACE(::testing::Message() << "stick " << set.x << ", " << set.y);
    ASSERT_TRUE(move->SetStick(set));
    engine.Step(0.02);
    EXPECT_NEAR(move->Stick().x, expected.x, 1e-6);
    EXPECT_NEAR(move->Stick().y, expected.y, 1e-6);
    Vec2 axes = Axes("Horizontal", "Vertical");
    EXPECT_NEAR(axes.x, expected.x, 1e-6);
    EXPECT_NEAR(axes.y, expected.y, 1e-6);
  }
  EXPECT_FLOAT_EQ(input.GetAxisRaw("Horizontal"), 0) << "the device's own axis is untouched";
}

TEST_F(JoystickTest, EachStickWritesItsOwnAxesAndReleaseCentresThem) {
  // The axes are read with no Step in between, so SetStick and Release must write them at once.
  move->SetStick({0, 1});
  look->SetStick({-0.5f, 0.25f});
  EXPECT_EQ(Axes("Horizontal", "Vertical"), Vec2(0, 1));
  EXPECT_EQ(Axes("Mouse X", "Mouse Y"), Vec2(-0.5f, 0.25f));
  look->Release();
  EXPECT_EQ(Axes("Mouse X", "Mouse Y"), Vec2(0, 0));
  EXPECT_EQ(Axes("Horizontal", "Vertical"), Vec2(0, 1)) << "the other stick is still held";
}

TEST_F(JoystickTest, AnEmptyAxisNameLeavesThatDirectionOut) {
  auto* slide = engine.FindByPath("Controls/Slide")->GetComponent<Joystick>();
  move->SetStick({0, 0.5f});
  // Its length is exactly 1, so no scaling alters the 0.8. The -0.6 must go nowhere: if the empty
  // name fell back to "Vertical", it would overwrite the 0.5 held by `move`.
  slide->SetStick({0.8f, -0.6f});
  EXPECT_FLOAT_EQ(input.GetVirtualAxis("Lean"), 0.8f);
  EXPECT_FLOAT_EQ(input.GetVirtualAxis("Vertical"), 0.5f);
}

TEST_F(JoystickTest, HidingTheControlsLetsGoAndIgnoresTheThumb) {
  move->SetStick({1, 0});
  // Deactivates the parent, so the stick has to respond to a change above it and not just to one
  // on its own object.
  engine.FindByPath("Controls")->SetActive(false);  // getting into a vehicle
  EXPECT_EQ(Axes("Horizontal", "Vertical"), Vec2(0, 0));
  EXPECT_FALSE(move->SetStick({0, 1}));
  EXPECT_EQ(Axes("Horizontal", "Vertical"), Vec2(0, 0));
  engine.FindByPath("Controls")->SetActive(true);
  EXPECT_EQ(move->Stick(), Vec2(0, 0)) << "shown again at the centre";
  // A disabled component refuses the stick just as a hidden object does, and reports it by
  // returning false.
  move->SetEnabled(false);
  EXPECT_FALSE(move->SetStick({0, 1}));
}

}  // namespace
}  // namespace hedgerow::inputtest
