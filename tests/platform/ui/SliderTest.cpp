/*
 * Checks how a Slider settles its value within its range and when it reports a change. Values
 * arrive from the scene file, from SetValue, from a moved range limit and from Slide, which also
 * needs the slider to be usable. Reports go to the scene's bindings, read with Take(), and to a
 * listener that fills heard.
 */
#include "UiFixture.h"
#include "platform/engine/Json.h"
#include "platform/ui/Slider.h"

namespace hedgerow::uitest {
namespace {

class SliderTest : public UiTest {
 protected:
  // The fields are pasted into the JSON as they are, with a comma on either side, so they must be
  // at least one member without a trailing comma. The listener is added after loading, so heard
  // holds only later changes.
  Slider* Make(const std::string& fields) {
    Load(R"({"name": "Zoom", "components": [{"type": "Slider", )" + fields + R"(, "onValueChanged": [
        {"target": "@Hud", "component": "Recorder", "operation": "Level"},
        {"target": "@Hud", "component": "Recorder", "operation": "Poke"}]}]})");
    Slider* s = Get<Slider>("Zoom");
    if (s) s->AddListener([this](float v) { heard.push_back(v); });
    return s;
  }
  std::vector<float> heard;
};

TEST_F(SliderTest, ValueIsClampedAndRounded) {
  struct Case {
    float min, max;
    bool whole;
    float set, expected;
  };
  const Case cases[] = {
      {0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0},      {0, 1, false, 7, 1},
      {20, 60, true, 33.4f, 33},   {20, 60, true, 33.6f, 34}, {20, 60, true, 61, 60},
      {20, 60, true, 19.6f, 20},   {-1, 1, false, NAN, 0.5f},  // a NaN is ignored
  };
  Slider* s = Make(R"("value": 0.5)");
  ASSERT_NE(s, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << ".." << c.max << (c.whole ? " whole" : "") << " set " << c.set);
    s->SetMinValue(c.min);
    s->SetMaxValue(c.max);
    s->SetWholeNumbers(c.whole);
    // Set after the range and rounding, because the slider is reused and still holds the previous
    // row's value. In the last row this puts 0.5 in place, which the NaN must leave alone.
    s->SetValueWithoutNotify(0.5f);
    s->SetValue(c.set);
    EXPECT_FLOAT_EQ(s->Value(), c.expected);
  }
}

TEST_F(SliderTest, NotifiesOnlyWhenTheValueChanges) {
  Slider* s = Make(R"("minValue": 0, "maxValue": 10, "value": 5)");
  ASSERT_NE(s, nullptr);
  s->SetValue(5);
  EXPECT_TRUE(heard.empty());
  s->SetValue(7.5f);
  // 12 is clamped to 10, which differs from 7.5 and is reported.
  s->SetValue(12);
  s->SetValue(30);  // clamps to the same 10
  EXPECT_EQ(heard, (std::vector<float>{7.5f, 10}));
  EXPECT_EQ(Take(), (std::vector<std::string>{"Level 7.500000", "Poke", "Level 10.000000", "Poke"}));
  EXPECT_EQ(Problems(), std::vector<std::string>{});
}

TEST_F(SliderTest, NarrowingTheRangeMovesTheValueAndSaysSo) {
  Slider* s = Make(R"("minValue": 20, "maxValue": 60, "value": 60)");
  ASSERT_NE(s, nullptr);
  s->SetMaxValue(40);
  EXPECT_FLOAT_EQ(s->Value(), 40);
  s->SetMinValue(10);  // 40 still fits
  s->SetMaxValue(100);
  EXPECT_EQ(heard, (std::vector<float>{40}));
  // The value 40 lies 30 above the minimum of 10, in a range 90 wide.
  EXPECT_FLOAT_EQ(s->NormalizedValue(), 30.0f / 90.0f);
}

TEST_F(SliderTest, AValueFromTheSceneFileIsHeldInRange) {
  // 9.7 is above the maximum, so it ends up as 3, and the dump shows that the stored value itself
  // was changed.
  Slider* s = Make(R"("minValue": 1, "maxValue": 3, "wholeNumbers": true, "value": 9.7)");
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->Value(), 3);
  EXPECT_EQ(engine.Dump(s->Object())["components"][0]["value"], 3.0) << "settled when created";
  EXPECT_TRUE(heard.empty());
}

TEST_F(SliderTest, SlideAnswersOnlyWhenUsable) {
  Slider* s = Make(R"("interactable": false)");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->Slide(0.8f));
  EXPECT_FLOAT_EQ(s->Value(), 0);
  s->interactable = true;
  EXPECT_TRUE(s->Slide(0.8f));
  EXPECT_FLOAT_EQ(s->Value(), 0.8f);
}

}  // namespace
}  // namespace hedgerow::uitest
