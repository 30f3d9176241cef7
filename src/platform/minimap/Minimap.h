#pragma once
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/minimap/MinimapEntry.h"
#include "platform/minimap/MinimapMarker.h"

namespace hedgerow {

// A map of the ground around a followed target, showing the scene's markers.
//
// The centre follows the target after every frame's updates (and at once when the target is set);
// when the target is lost the map stays where it last saw it. North is world +Z, unless
// `rotateWithTarget` turns the map so that the target's facing points up.
class Minimap : public Component {
 public:
  Ref<GameObject> target;
  bool rotateWithTarget = false;
  float range = 0.0f;  // markers farther than this from the centre are off the map; 0: no limit

  static void Reflect(TypeBuilder<Minimap>& b);

  void Created() override { Follow(); }
  void AfterFrame() override { Follow(); }

  void SetTarget(GameObject* object);
  GameObject* Target() const { return target.Get(); }
  const Vec3& Center() const { return center_; }
  float Heading() const { return heading_; }  // degrees of yaw the map is turned by

  // The visible markers in scene order, relative to the centre.
  std::vector<MinimapEntry> VisibleMarkers() const;

  // Marker helpers for game code; each returns whether the object had (or now has) a marker.
  static MinimapMarker* AddMarker(GameObject& object, const std::string& icon, const Color& color = {});
  static bool ShowMarker(GameObject& object);
  static bool HideMarker(GameObject& object);
  // Hides the marker at once and destroys it at the end of the frame.
  static bool RemoveMarker(GameObject& object);

 private:
  void Follow();

  Vec3 center_{0.0f};
  float heading_ = 0.0f;
};

}  // namespace hedgerow
