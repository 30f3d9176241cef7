/*
 * Checks what a Minimap reports for drawing: the centre it follows and the list of markers around
 * it. Tests place objects, attach markers through Minimap's static functions or a scene file, and
 * read Center and VisibleMarkers. Most changes must show in the next read without a Step, but a
 * destroyed object goes only when a Step runs, so the placing of the Step calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/minimap/Minimap.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/minimap/RegisterMinimap.h"

namespace hedgerow::test {

class MinimapTest : public ::testing::Test {
 protected:
  static EngineOptions Options() {
    EngineOptions o;
    o.contentDir = ::testing::TempDir() + "/no-content";
    return o;
  }
  void SetUp() override { RegisterMinimapComponents(engine.Types()); }

  GameObject* At(const std::string& name, const Vec3& p) {
    GameObject* o = engine.CreateObject(name);
    o->SetPosition(p);
    return o;
  }
  // Keeps the order of VisibleMarkers, so comparing the result checks the order as well as the
  // contents.
  std::vector<std::string> Icons(const Minimap& map) {
    std::vector<std::string> out;
    for (auto& e : map.VisibleMarkers()) out.push_back(e.icon);
    return out;
  }

  Engine engine{Options()};
};

TEST_F(MinimapTest, FollowsItsTargetUntilTheTargetIsGone) {
  GameObject* player = At("Player", {1, 0, 2});
  GameObject* bike = At("Bike", {40, 0, 0});
  auto* map = engine.CreateObject("Minimap")->AddComponent<Minimap>();
  // Takes the target's position at once, as the check before the first Step shows. Later moves of
  // the target are picked up by a Step.
  map->SetTarget(player);
  EXPECT_EQ(map->Center(), Vec3(1, 0, 2));
  engine.Step(0);
  player->SetPosition({5, 0, 7});
  engine.Step(0.1);
  EXPECT_EQ(map->Center(), Vec3(5, 0, 7));
  map->SetTarget(bike);
  EXPECT_EQ(map->Target(), bike);
  EXPECT_EQ(map->Center(), Vec3(40, 0, 0)) << "a new target is followed at once";
  // Moved and destroyed before the same Step. The centre must end at 42 and not at the 40 read by
  // SetTarget, so the map has to take the position once more before it loses the target.
  bike->SetPosition({42, 0, 0});
  engine.Destroy(bike);
  engine.Step(0.1);
  EXPECT_EQ(map->Target(), nullptr);
  // One more frame without a target, to show that the centre does not drift or jump back to the
  // origin.
  engine.Step(0.1);
  EXPECT_EQ(map->Center(), Vec3(42, 0, 0)) << "stays where it last saw the target";
}

TEST_F(MinimapTest, ListsOnlyVisibleMarkersOfLiveObjects) {
  GameObject* player = At("Player", {0, 0, 0});
  auto* map = engine.CreateObject("Minimap")->AddComponent<Minimap>();
  map->SetTarget(player);
  GameObject* car = At("Car", {0, 0, 5});
  GameObject* zombie = At("Zombie", {3, 0, 0});
  GameObject* cover = At("Cover", {-2, 0, 0});
  GameObject* civilian = At("Civilian", {0, 0, -1});
  GameObject* parked = At("Parked", {9, 0, 9});
  Minimap::AddMarker(*car, "car");
  Minimap::AddMarker(*zombie, "zombie", Color{1, 0, 0, 1});
  Minimap::AddMarker(*cover, "cover");
  Minimap::AddMarker(*civilian, "civilian");
  Minimap::AddMarker(*parked, "parked");
  EXPECT_FALSE(Minimap::HideMarker(*player)) << "no marker to hide";
  engine.Step(0);
  EXPECT_EQ(Icons(*map), (std::vector<std::string>{"car", "zombie", "cover", "civilian", "parked"}));

  // Four ways to leave the list. Hiding, removing and deactivating work at once, while the
  // destroyed civilian is still listed until the next Step.
  Minimap::HideMarker(*zombie);
  Minimap::RemoveMarker(*cover);
  engine.Destroy(civilian);
  parked->SetActive(false);
  EXPECT_EQ(Icons(*map), (std::vector<std::string>{"car", "civilian"})) << "hidden and removed at once";
  engine.Step(0);
  EXPECT_EQ(Icons(*map), (std::vector<std::string>{"car"}));
  EXPECT_EQ(cover->GetComponent<MinimapMarker>(), nullptr);

  // Showing and reactivating bring markers back without adding them again, and disabling the
  // marker component takes the car out. The zombie still has the colour it was given at the start.
  Minimap::ShowMarker(*zombie);
  parked->SetActive(true);
  car->GetComponent<MinimapMarker>()->SetEnabled(false);
  EXPECT_EQ(Icons(*map), (std::vector<std::string>{"zombie", "parked"}));
  auto entries = map->VisibleMarkers();
  EXPECT_EQ(entries[0].object.Get(), zombie);
  EXPECT_EQ(entries[0].color, (Color{1, 0, 0, 1}));
}

// World X maps to offset.x and world Z to offset.y, both measured from the target. "North" is at z
// 20 and the player at z 10, so the offset is (0, 10). The height difference of 3 is left out;
// counting it would give a distance of about 10.44.
TEST_F(MinimapTest, PlacesMarkersRelativeToTheTarget) {
  GameObject* player = At("Player", {10, 3, 10});
  player->SetEulerAngles({0, 90, 0});  // facing +X
  auto* map = engine.CreateObject("Minimap")->AddComponent<Minimap>();
  map->SetTarget(player);
  GameObject* north = At("North", {10, 0, 20});
  GameObject* far = At("Far", {10, 0, -90});
  Minimap::AddMarker(*north, "north");
  Minimap::AddMarker(*far, "far");

  auto fixed = map->VisibleMarkers();
  ASSERT_EQ(fixed.size(), 2u);
  EXPECT_NEAR(fixed[0].offset.x, 0.0f, 1e-4f);
  EXPECT_NEAR(fixed[0].offset.y, 10.0f, 1e-4f);
  EXPECT_NEAR(fixed[0].distance, 10.0f, 1e-4f) << "height is not distance on a map";

  // Turns offsets by the target's heading so that its forward points up the map. With the player
  // facing +X, (0, 10) becomes (-10, 0). The field is read by the next call, with no Step needed.
  map->rotateWithTarget = true;
  auto turned = map->VisibleMarkers();
  EXPECT_NEAR(turned[0].offset.x, -10.0f, 1e-4f) << "north lies to the left of a player facing east";
  EXPECT_NEAR(turned[0].offset.y, 0.0f, 1e-4f);

  // "Far" lies 100 units away and drops out at a range of 50, while "north" at 10 stays.
  map->range = 50;
  auto near = map->VisibleMarkers();
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0].icon, "north");
}

TEST_F(MinimapTest, ComesFromASceneFile) {
  engine.GetContent().AddScene("Roam", R"({"objects": [
    {"name": "Player", "position": [0, 0, 0]},
    {"name": "HUD", "children": [{"name": "Map", "components": [
      {"type": "Minimap", "target": "@Player", "range": 100}]}]},
    {"name": "Bike", "position": [4, 0, 3], "components": [
      {"type": "MinimapMarker", "icon": "bike", "color": "#00ff00"}]},
    {"name": "Cover", "position": [0, 0, 9], "components": [
      {"type": "MinimapMarker", "icon": "cover", "shown": false}]}
  ]})");
  ASSERT_TRUE(engine.LoadScene("Roam"));
  engine.Step(0);
  Minimap* map = engine.FindObjectOfType<Minimap>();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->Target(), engine.FindByPath("Player"));
  auto entries = map->VisibleMarkers();
  // Cover lies within range but starts with "shown" false, so only the bike is listed, at a
  // distance of 5 from its offsets 4 and 3.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].icon, "bike");
  EXPECT_FLOAT_EQ(entries[0].distance, 5.0f);
  // Runs the operations by name, as scene bindings do. CallOperation returns whether the call was
  // made, hence the assertions.
  ASSERT_TRUE(engine.FindByPath("Cover")->GetComponent<MinimapMarker>()->CallOperation("Show"));
  EXPECT_EQ(map->VisibleMarkers().size(), 2u);
  ASSERT_TRUE(map->CallOperation("SetTarget", Arg::Object(engine.FindByPath("Bike"))));
  EXPECT_EQ(map->Center(), Vec3(4, 0, 3));
}

}  // namespace hedgerow::test
