/*
 * Verifies that registration makes core's components findable by name and their operations
 * callable by name, as scene loading needs. The lookup uses the registered name, which can differ
 * from the C++ class: DataManager is registered as "_DataManager".
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "core/AdsManager.h"
#include "core/DataManager.h"

using namespace hedgerow;

// Scene files name core's components by class name and bind their operations by name.
TEST(RegisterCore, ScenesFindCoreComponentsAndTheirOperations) {
  test::CoreWorld w;
  for (const char* name : {"Constants", "_DataManager", "AdsManager", "MoreGames"})
    EXPECT_NE(w.engine.Types().Find(name), nullptr) << name;

  const TypeInfo* ads = w.engine.Types().Find("AdsManager");
  ASSERT_NE(ads, nullptr);
  for (const char* op :
       {"ShowBanner", "ShowBigBanner", "HideBanner", "ShowIntertititalAds", "HideNativeAds", "ShowRewarded"})
    EXPECT_NE(ads->FindOp(op), nullptr) << op;

  // Builds the component from its type record alone, with no C++ type named.
  Component* data = w.engine.CreateObject("Data")->AddComponent(*w.engine.Types().Find("_DataManager"));
  ASSERT_TRUE(data->CallOperation("Unlock_Gun", Arg::Int(4)));
  EXPECT_EQ(w.Store().GetInt("Gun_Unlocked_4"), 1);
  EXPECT_EQ(DataManager::Instance.Get(), data);
}
