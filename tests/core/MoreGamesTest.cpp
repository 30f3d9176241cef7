/*
 * Checks that the pop-up's operations, called by name, open a market link for the given
 * application id and deactivate the pop-up's own object on closing.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/MoreGames.h"

using namespace hedgerow;

TEST(MoreGames, ButtonsOpenTheStoreDeepLinkAndTheCrossClosesThePopUp) {
  test::CoreWorld w;
  auto* popUp = w.Spawn<MoreGames>("MoreGames");
  // As a scene's button binding calls it.
  ASSERT_TRUE(popUp->CallOperation("GameClicked", Arg::String("com.example.tanks")));
  EXPECT_EQ(w.StandIns().Application().OpenedUrls().back(), "market://details?id=com.example.tanks");

  ASSERT_TRUE(popUp->CallOperation("OnMoreGamesCross"));
  EXPECT_FALSE(popUp->Object().ActiveSelf());
}
