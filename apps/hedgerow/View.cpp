/*
 * Turns a recorded trace into a single HTML page with its data embedded. WriteViewPage reads the
 * records, gathers them into arrays tied to frame positions, and for each scene load picks a
 * keyframe for MapOf, which flattens colliders, routes and spawn points to x and z. MapOf takes
 * world positions from WorldTransforms, which multiplies local transforms down an object's path,
 * and asks IsMover whether a solid collider belongs to something that moves.
 */
#include "View.h"

#include <fmt/format.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "Trace.h"
#include "ViewPage.h"
#include "platform/engine/Math.h"

namespace hedgerow::runner {

using nlohmann::json;

namespace {

// Components that make an object something that moves: its colliders are not part of the map.
constexpr const char* kMovers[] = {"EnemyAi.",         "ZombieController.",  "WanderingAI.",   "FPSPlayer.",
                                   "CharacterDamage.", "VehicleController.", "CarController.", "BikeController.",
                                   "Rigidbody.",       "CharacterMover."};

// Rounds to two decimals, so 12.3456 becomes 12.35.
float Metres(double v) { return static_cast<float>(std::round(v * 100.0) / 100.0); }

// All or nothing: a wrong length or one element that is not a number gives the whole fallback, not
// a mix of the two.
Vec3 ReadVec(const json& j, Vec3 fallback) {
  if (!j.is_array() || j.size() != 3) return fallback;
  for (auto& e : j)
    if (!e.is_number()) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// World matrices of every object of a captured state, from the local transforms and the paths.
class WorldTransforms {
 public:
  // Keeps a reference, so the state must outlive this object and stay unchanged, or cached
  // matrices go stale.
  explicit WorldTransforms(const json& state) : state_(state) {}
  // Recurses up the path: "A/B/C" needs "A/B", which needs "A", and each result is cached. A path
  // absent from the state counts as an identity transform, so its children are still placed. The
  // returned reference survives later calls because inserting into a std::map moves no entries;
  // MapOf relies on this when it holds one matrix while asking for others.
  const glm::mat4& Of(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end()) return it->second;
    glm::mat4 parent(1.0f);
    if (auto slash = path.rfind('/'); slash != std::string::npos) parent = Of(path.substr(0, slash));
    glm::mat4 local(1.0f);
    if (auto it = state_.find(path); it != state_.end()) {
      const json& o = *it;
      Vec3 p = ReadVec(o.value("position", json()), Vec3(0));
      Vec3 s = ReadVec(o.value("scale", json()), Vec3(1));
      Quat q(1, 0, 0, 0);
      // The array is ordered x, y, z, w, while the Quat constructor takes w first, hence index 3
      // in front.
      const json& r = o.value("rotation", json());
      if (r.is_array() && r.size() == 4 && r[0].is_number() && r[3].is_number())
        q = Quat(r[3].get<float>(), r[0].get<float>(), r[1].get<float>(), r[2].get<float>());
      // Read right to left: a point is scaled, then rotated, then moved.
      local = glm::translate(glm::mat4(1.0f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), s);
    }
    return cache_[path] = parent * local;
  }

 private:
  const json& state_;
  std::map<std::string, glm::mat4> cache_;
};

// Tests the object and then each ancestor, so a collider on "Car/Body/Door" is left out when only
// "Car" carries a mover component. The path is taken by value because it is cut shorter at each
// step.
bool IsMover(const json& state, std::string path) {
  for (;;) {
    if (auto it = state.find(path); it != state.end())
      for (auto& [field, value] : it->items())
        for (const char* m : kMovers)
          if (field.rfind(m, 0) == 0) return true;
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return false;
    path.resize(slash);
  }
}

// The scene's fixed layout from one keyframe, in metres on the ground plane (x, z).
json MapOf(const json& state) {
  WorldTransforms world(state);
  json boxes = json::array(), zones = json::array(), circles = json::array(), routes = json::array(),
       spawns = json::array();
  auto ground = [](const glm::vec4& p) { return json::array({Metres(p.x), Metres(p.z)}); };
  for (auto& [path, o] : state.items()) {
    if (path.empty() || path[0] == '#' || !o.value("activeInHierarchy", false)) continue;
    const glm::mat4& m = world.Of(path);
    for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider"}) {
      std::string t = type;
      // A collider is recognised by its center field; one without an enabled field counts as
      // enabled.
      if (!o.contains(t + ".center") || !o.value(t + ".enabled", true)) continue;
      bool trigger = o.value(t + ".isTrigger", false);
      // Triggers are kept even on movers; only solid colliders are dropped.
      if (!trigger && IsMover(state, path)) continue;
      Vec3 c = ReadVec(o[t + ".center"], Vec3(0));
      json shape;
      if (t == "BoxCollider") {
        Vec3 h = ReadVec(o.value(t + ".size", json()), Vec3(1)) * 0.5f;
        shape = json::array();
        // The signs go round the box, so the corners form an outline that does not cross itself: a
        // 2 by 4 box at the origin gives (-1,-2), (1,-2), (1,2), (-1,2).
        for (auto [sx, sz] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}})
          shape.push_back(ground(m * glm::vec4(c.x + sx * h.x, c.y, c.z + sz * h.z, 1)));
        (trigger ? zones : boxes).push_back(shape);
      } else {
        float r = o.value(t + ".radius", 0.5f);
        glm::vec4 at = m * glm::vec4(c, 1);
        // The length of the matrix's first column is the world scale along the object's x axis:
        // radius 0.5 under a scale of 2 is drawn as 1. A capsule is drawn from its radius alone.
        float scale = glm::length(glm::vec3(m[0]));
        json circle = {Metres(at.x), Metres(at.z), Metres(r * scale)};
        // Zones mix two shapes: a box is four points, a circle is an array holding one x, z,
        // radius triple.
        if (trigger)
          zones.push_back(json::array({circle}));
        else
          circles.push_back(circle);
      }
    }
    if (o.contains("WaypointPath.waypoints")) {
      json line = json::array();
      std::vector<std::string> points;
      // The first character of each reference is dropped to get the path used as a key in the
      // state.
      for (auto& w : o["WaypointPath.waypoints"])
        if (w.is_string() && w.get<std::string>().size() > 1) points.push_back(w.get<std::string>().substr(1));
      // A path that lists no waypoints goes through its children, in order.
      if (points.empty())
        for (auto& [child, fields] : state.items())
          if (child.rfind(path + "/", 0) == 0 && child.find('/', path.size() + 1) == std::string::npos)
            points.push_back(child);
      for (auto& target : points)
        if (state.contains(target)) line.push_back(ground(world.Of(target) * glm::vec4(0, 0, 0, 1)));
      // Targets missing from the state were skipped above, so fewer than two points may remain,
      // which make no line. A closed route repeats its first point at the end.
      if (line.size() > 1) {
        if (o.value("WaypointPath.closed", false)) line.push_back(line[0]);
        routes.push_back(line);
      }
    }
    // For a root object rfind gives npos, and npos + 1 wraps to 0, so the whole path is the name.
    std::string name = path.substr(path.rfind('/') + 1);
    if (o.value("tag", "") == "ZombieSpawnPoint" || name.find("Spawn") != std::string::npos) {
      json p = ground(m * glm::vec4(0, 0, 0, 1));
      p.push_back(name);
      spawns.push_back(p);
    }
  }
  return {{"boxes", boxes}, {"zones", zones}, {"circles", circles}, {"routes", routes}, {"spawns", spawns}};
}

}  // namespace

// Returns an empty string on success, otherwise the message to show; a trace that ReadTrace
// rejects is reported this way too.
std::string WriteViewPage(const std::string& traceFile, const std::string& htmlFile) {
  std::vector<json> records;
  try {
    records = ReadTrace(traceFile);
  } catch (const std::exception& e) {
    return e.what();
  }
  const json& header = records[0];
  json frames = json::array(), actors = json::array(), moves = json::array(), shots = json::array(),
       kills = json::array(), hud = json::array(), lines = json::array(), scenes = json::array();
  // These point into records, which must not be resized while they are in use.
  std::map<uint64_t, const json*> keyframes;
  std::vector<std::pair<uint64_t, std::string>> loads;  // frame of each scene load
  // From frame number to position in the frames array; moves, shots, kills and hud refer to frames
  // by position.
  std::map<uint64_t, size_t> frameIndex;
  for (auto& r : records) {
    if (r.contains("actor")) {
      actors.push_back({{"id", r["actor"]}, {"kind", r.value("kind", "")}, {"name", r.value("name", "")}});
    } else if (r.contains("key")) {
      keyframes[r["key"].get<uint64_t>()] = &r["state"];
    } else if (r.contains("f")) {
      size_t i = frames.size();
      uint64_t f = r["f"].get<uint64_t>();
      frameIndex[f] = i;
      frames.push_back(json::array({f, r.value("rt", 0.0), r.value("t", 0.0), r.value("ts", 1.0)}));
      if (r.contains("scene")) loads.push_back({f, r["scene"].get<std::string>()});
      if (r.contains("a"))
        for (auto& a : r["a"]) {
          json m = a;
          // The frame position goes in front of the copied entry, shifting its own values by one.
          m.insert(m.begin(), i);
          moves.push_back(m);
        }
      if (r.contains("ev"))
        for (auto& e : r["ev"]) {
          if (e.contains("shot")) {
            const json& s = e["shot"];
            shots.push_back(
                {i, s.value("from", json()), s.value("to", json()), s.value("hit", json()), s.value("by", "")});
          } else if (e.contains("kill")) {
            kills.push_back({i, e["kill"].value("at", json()), e["kill"].value("who", "")});
          }
        }
      if (r.contains("hud")) hud.push_back({i, r["hud"]});
    }
    // Outside the chain above, so a record of whatever kind may carry lines. They belong to the
    // latest frame so far, or to position 0 before the first one.
    if (r.contains("lines"))
      for (auto& l : r["lines"])
        lines.push_back(
            {frames.empty() ? 0 : frames.size() - 1, l.value("t", 0.0), l.value("kind", ""), l.value("text", "")});
  }
  // Each scene's map comes from the last keyframe before the next load, when its level is set up.
  for (size_t i = 0; i < loads.size(); ++i) {
    uint64_t from = loads[i].first, to = i + 1 < loads.size() ? loads[i + 1].first : UINT64_MAX;
    const json* state = nullptr;
    // The last match wins. With loads at frames 0 and 900 and keyframes at 0, 600 and 900, the
    // first scene uses 600 and the second 900. A scene with no keyframe in its range gets an empty
    // map.
    for (auto it = keyframes.lower_bound(from); it != keyframes.end() && it->first < to; ++it) state = it->second;
    scenes.push_back({{"name", loads[i].second},
                      {"from", frameIndex.count(from) ? frameIndex[from] : 0},
                      {"map", state ? MapOf(*state) : json::object()}});
  }
  json data = {{"trace", traceFile},
               {"script", header.value("scriptName", "")},
               {"seed", header.value("seed", 0)},
               {"fps", header.value("fps", 60)},
               {"version", header.value("version", "")},
               {"frames", frames},
               {"actors", actors},
               {"moves", moves},
               {"shots", shots},
               {"kills", kills},
               {"hud", hud},
               {"lines", lines},
               {"scenes", scenes}};
  // By default dump throws on invalid UTF-8, which a file name can contain; here such bytes are
  // replaced instead.
  std::string text = data.dump(-1, ' ', false, json::error_handler_t::replace);
  // Inside a script element only "</" can end it early.
  std::string safe;
  safe.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only the "<" is consumed here; the slash follows on the next turn, giving "<\/", which a
    // JSON string reads as "</" again.
    if (text[i] == '<' && i + 1 < text.size() && text[i + 1] == '/')
      safe += "<\\";
    else
      safe += text[i];
  }
  std::string page = ViewPageHtml();
  const std::string marker = "/*TRACE_DATA*/null";
  auto at = page.find(marker);
  if (at == std::string::npos) return "the page template has no place for the data";
  // The marker includes the word null, so the data takes the place of that value as well as the
  // comment.
  page.replace(at, marker.size(), safe);
  std::ofstream out(htmlFile, std::ios::binary);
  out << page;
  // Closing flushes what is still buffered, so the check below also catches a write that fails
  // only at the end.
  out.close();
  if (!out) return "cannot write " + htmlFile;
  return "";
}

}  // namespace hedgerow::runner
