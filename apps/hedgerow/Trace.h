#pragma once
#include <climits>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "KeptWalk.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/StateHash.h"

namespace hedgerow::runner {

class Runner;
class TracingRules;

// A trace file: gzip-compressed JSON lines. The first is the header (what a replay needs: the
// script, seed, frame rate, the profile it started from, the content and program it ran on); then
// actor declarations, one record per frame (times, time scale, state hash, what moved and what
// happened) and now and then a keyframe; the last line closes it. The first keyframe holds the
// whole state ("state"); each later one only the owners whose values differ from the keyframe
// before it ("changed") and those no longer there ("gone"), and ReadTrace puts the whole state
// back in its place. Format 1 (every keyframe whole) is still read.
inline constexpr int kTraceFormat = 2;

// The program: its version and a hash of its executable, so a replay on another build says so.
std::string ProgramVersion();
std::string ProgramBuild();
// Hash of every file under the folder (paths and bytes, in path order).
std::string ContentHash(const std::string& folder);
std::string HashHex(uint64_t hash);

// Reads a whole trace; throws std::runtime_error naming the file and line when it is not one.
std::vector<nlohmann::json> ReadTrace(const std::string& path);

struct TraceSettings {
  std::string script;      // the script's text
  std::string scriptName;  // how its lines are named in messages
  int keyframeSeconds = 30;
};

// Writes the trace of a run, frame by frame, as the runner plays it. Also keeps the state hash of
// every frame for whoever asks (the replay compares with them).
class TraceWriter {
 public:
  // Throws std::runtime_error when the file cannot be written.
  TraceWriter(Runner& runner, const std::string& path, const TraceSettings& settings);
  ~TraceWriter();
  // The last frame's keyframe and the closing line; an error writing reports false. A run at the
  // prompt passes what was typed: its script is known only now.
  bool Finish(const std::string* typedScript = nullptr);

 private:
  struct Actor {
    int id;
    std::string kind;
    Ref<GameObject> object;
    const GameObject* address;  // its key in actorIndex_: compared, never followed
    int x = INT32_MIN, y = 0, z = 0, yaw = 0, state = -1;
    Vec3 position{}, forward{};  // what the numbers above were made from
  };
  void Frame();
  void Line(double t, const std::string& kind, const std::string& text, const nlohmann::json& fields);
  void Write(const nlohmann::json& record);
  void WriteText(const std::string& text);
  void Hand();
  void Compress(const std::string& text);
  void Compressor();
  void TrackActors(std::string& moves);
  void WatchRules();
  bool PathsKept();
  // `hashed`: the kept hash was taken of the state as it is now.
  void Keyframe(uint64_t frame, bool hashed);
  void Died(const Actor& a);

  Runner& runner_;
  Engine& engine_;
  void* file_ = nullptr;  // gzFile: written by the compressor while it runs
  bool failed_ = false;   // likewise
  static constexpr size_t kChunkBytes = 1 << 18;
  std::string pending_;  // lines not yet handed to the compressor
  std::string handed_;   // the chunk it compresses
  std::mutex mutex_;
  std::condition_variable wake_;
  bool busy_ = false, stop_ = false;
  std::thread compressor_;
  nlohmann::json header_;  // the first line, written by the compressor
  bool finished_ = false;
  uint64_t keyEvery_;
  uint64_t lastFrame_ = 0;
  uint64_t lastKey_ = 0;
  // Each owner's fields as the last keyframe wrote them (the next is written against them).
  struct KeptOwner {
    std::string fields;
    uint64_t seen = 0;    // the keyframe that last met the owner
    uint64_t serial = 0;  // the object's serial, 0 for a section
    bool hashed = false;
    uint64_t hash = 0;  // the object's kept hash then, when `hashed`
  };
  std::unordered_map<std::string, KeptOwner> keyText_;
  std::vector<uint64_t> keySerials_;  // the objects among them, in order
  uint64_t keyGeneration_ = 0;
  std::string line_;  // the frame's line being written, kept for its room
  std::string moves_;
  Ref<GameObject> sceneRoot_;  // the first root of the scene last seen: a new one means a load
  nlohmann::json lastStore_;
  uint64_t storeRevision_ = 0;
  StateHashCache hashes_;
  struct Hud {
    int kills = 0, total = 0, heads = 0, coins = 0;
    bool player = false;
    long health = 0;
    int clip = 0, ammo = 0;
    bool operator==(const Hud&) const = default;
  };
  Hud lastHud_;
  bool hudSeen_ = false;
  const void* lastWeapon_ = nullptr;  // compared, never followed
  std::string lastWeaponName_;
  nlohmann::json lastHudJson_;
  nlohmann::json lines_ = nlohmann::json::array();
  std::shared_ptr<TracingRules> rules_;
  std::vector<Actor> actors_;
  std::vector<size_t> live_;  // the actors not gone, in the order of their ids
  enum class ActorKind { None, Player, Soldier, Zombie, Civilian, Fallen, Vehicle };
  std::unordered_map<const TypeInfo*, ActorKind> kinds_;
  struct Candidate {
    GameObject* object;
    Component* component;
    ActorKind kind;
  };
  KeptWalk<std::vector<Candidate>> candidates_;  // in the order the objects are visited
  std::vector<nlohmann::json> deaths_;
  std::unordered_map<const GameObject*, size_t> actorIndex_;
};

}  // namespace hedgerow::runner
