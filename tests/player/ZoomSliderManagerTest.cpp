/*
 * Checks that the zoom slider takes its range from the weapon in hand and passes its value back as
 * that weapon's field of view. The slider reaches the manager through the event binding in the
 * scene, so a slide runs the same path as in play. A larger angle means less zoom, which is why
 * the slider starts at its maximum.
 */
#include "PlayerFixture.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/ui/Slider.h"
#include "player/ZoomSliderManager.h"

namespace hedgerow::test {
namespace {

// A put-away rifle and the sniper rifle in hand; the slider is bound to the manager.
const char* kScene = R"({"objects": [
  {"name": "Rifle", "active": false, "components": [{"type": "WeaponBehavior", "startZoomFOV": 50, "maxZoomFOV": 30}]},
  {"name": "Sniper", "components": [{"type": "WeaponBehavior", "zoomFOV": 22, "startZoomFOV": 40, "maxZoomFOV": 10}]},
  {"name": "Zoom", "components": [
    {"type": "Slider", "onValueChanged": [{"target": "@Zoom", "component": "ZoomSliderManager",
                                           "operation": "OnZoomValueChange"}]},
    {"type": "ZoomSliderManager"}]}
]})";

class ZoomSliderTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    Play(kScene);
    slider = Get<Slider>("Zoom");
    sniper = Get<WeaponBehavior>("Sniper");
  }
  Slider* slider = nullptr;
  WeaponBehavior* sniper = nullptr;
};

TEST_F(ZoomSliderTest, SliderRunsFromTheStartingZoomToTheNarrowest) {
  auto* manager = Get<ZoomSliderManager>("Zoom");
  EXPECT_EQ(manager->wb.Get(), sniper) << "the active weapon is the one in hand";
  // The scene gives the sniper rifle 22, so 40 shows that the start-up replaced it with
  // startZoomFOV.
  EXPECT_FLOAT_EQ(sniper->zoomFOV, 40.0f);
  EXPECT_FLOAT_EQ(slider->MaxValue(), 40.0f);
  EXPECT_FLOAT_EQ(slider->MinValue(), 10.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 40.0f) << "least zoom";
  EXPECT_TRUE(Logged("ZoomSliderManager"));
}

TEST_F(ZoomSliderTest, MovingTheSliderNarrowsTheViewAndZoomPressStartsAgain) {
  // 15 lies inside the range from 10 to 40. ZoomPressed then has to put back both sides, the
  // weapon's angle and the slider.
  ASSERT_TRUE(slider->Slide(15.0f));
  EXPECT_FLOAT_EQ(sniper->zoomFOV, 15.0f);
  Get<ZoomSliderManager>("Zoom")->ZoomPressed();
  EXPECT_FLOAT_EQ(sniper->zoomFOV, 40.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 40.0f);
}

}  // namespace
}  // namespace hedgerow::test
