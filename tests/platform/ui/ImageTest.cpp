/*
 * Checks the limits on an Image's fill amount, both when read from a scene and when set from code,
 * and what makes the image visible.
 */
#include <cmath>

#include "UiFixture.h"
#include "platform/ui/Image.h"

namespace hedgerow::uitest {
namespace {

class ImageTest : public UiTest {};

TEST_F(ImageTest, FillAmountStaysWithinZeroAndOne) {
  Load(R"({"name": "Energy", "components": [{"type": "Image", "sprite": "bar", "fillAmount": 2.5}]})");
  Image* image = Get<Image>("Energy");
  ASSERT_NE(image, nullptr);
  EXPECT_FLOAT_EQ(image->FillAmount(), 1.0f) << "the scene file's value is read clamped";
  // From 0.9 each time; a NaN is ignored.
  const std::pair<float, float> cases[] = {{0.5f, 0.5f}, {-0.1f, 0.0f}, {1.7f, 1.0f}, {NAN, 0.9f}};
  for (auto [set, expected] : cases) {
    // Starting from 0.9 gives the NaN case a value to keep, one that no other case expects.
    image->SetFillAmount(0.9f);
    image->SetFillAmount(set);
    EXPECT_FLOAT_EQ(image->FillAmount(), expected) << "set " << set;
  }
}

TEST_F(ImageTest, EnabledFlagIsItsVisibility) {
  Load(R"({"name": "Lock", "components": [{"type": "Image", "sprite": "padlock", "enabled": false}]})");
  Image* image = Get<Image>("Lock");
  ASSERT_NE(image, nullptr);
  EXPECT_FALSE(image->IsVisible());
  image->SetEnabled(true);
  EXPECT_TRUE(image->IsVisible());
  // The image is still enabled here, so visibility needs both the component's flag and an active
  // object.
  image->Object().SetActive(false);
  EXPECT_FALSE(image->IsVisible());
}

}  // namespace
}  // namespace hedgerow::uitest
