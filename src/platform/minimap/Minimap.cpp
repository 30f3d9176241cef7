/*
 * Follow copies the target's position and yaw into center_ and heading_, and VisibleMarkers
 * projects the visible markers onto map axes built from them. Offsets are therefore only as fresh
 * as the last Follow. The static marker helpers edit the marker component on an object, which a
 * later VisibleMarkers call finds by searching the scene.
 */
#include "platform/minimap/Minimap.h"

#include <cmath>

#include "platform/engine/Engine.h"

namespace hedgerow {

void Minimap::Reflect(TypeBuilder<Minimap>& b) {
  b.Field("target", &Minimap::target)
      .Field("rotateWithTarget", &Minimap::rotateWithTarget)
      .Field("range", &Minimap::range)
      .Op("SetTarget", &Minimap::SetTarget);
}

void Minimap::SetTarget(GameObject* object) {
  target = object;
  Follow();
}

void Minimap::Follow() {
  GameObject* t = target.Get();
  if (!t) return;
  center_ = t->Position();
  Vec3 f = t->Forward();
  // A target facing straight up or down has no yaw, so the last heading is kept. Facing +X gives
  // atan2(1, 0), 90 degrees.
  if (std::abs(f.x) > 1e-6f || std::abs(f.z) > 1e-6f) heading_ = glm::degrees(std::atan2(f.x, f.z));
}

std::vector<MinimapEntry> Minimap::VisibleMarkers() const {
  std::vector<MinimapEntry> out;
  float h = rotateWithTarget ? glm::radians(heading_) : 0.0f;
  // At heading 90, up is (1, 0, 0) and right is (0, 0, -1), so a marker 5 units along +X gets
  // offset (0, 5).
  Vec3 up(std::sin(h), 0.0f, std::cos(h));
  Vec3 right(std::cos(h), 0.0f, -std::sin(h));
  for (MinimapMarker* m : GetEngine().FindObjectsOfType<MinimapMarker>()) {
    if (!m->Visible()) continue;
    Vec3 d = m->Object().Position() - center_;
    d.y = 0.0f;
    MinimapEntry e;
    e.object = &m->Object();
    e.icon = m->icon;
    e.color = m->color;
    e.offset = Vec2(glm::dot(d, right), glm::dot(d, up));
    e.distance = glm::length(d);
    if (range > 0.0f && e.distance > range) continue;
    out.push_back(std::move(e));
  }
  return out;
}

MinimapMarker* Minimap::AddMarker(GameObject& object, const std::string& icon, const Color& color) {
  MinimapMarker* m = object.GetComponent<MinimapMarker>();
  if (!m) m = object.AddComponent<MinimapMarker>();
  m->icon = icon;
  m->color = color;
  // A reused marker may have been hidden.
  m->shown = true;
  return m;
}

bool Minimap::ShowMarker(GameObject& object) {
  MinimapMarker* m = object.GetComponent<MinimapMarker>();
  if (m) m->Show();
  return m != nullptr;
}

bool Minimap::HideMarker(GameObject& object) {
  MinimapMarker* m = object.GetComponent<MinimapMarker>();
  if (m) m->Hide();
  return m != nullptr;
}

bool Minimap::RemoveMarker(GameObject& object) {
  MinimapMarker* m = object.GetComponent<MinimapMarker>();
  if (!m) return false;
  m->Hide();
  object.GetEngine().Destroy(m);
  return true;
}

}  // namespace hedgerow
