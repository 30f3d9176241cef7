/*
 * Runs a recorded script again in a fresh Runner and looks for the first frame whose state hash is
 * not the recorded one. The trace is first sorted into frame hashes, keyframes and the script;
 * then an observer called after each simulated frame checks them in order. On a mismatch the run
 * goes on to the next keyframe, where whole states can be compared field by field. Diverged ends
 * the run early from inside the observer, and the report is printed once the runner is gone.
 */
#include "Replay.h"

#include <fmt/format.h>

#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "Aiming.h"
#include "GameCommands.h"
#include "Runner.h"
#include "SharedState.h"
#include "Trace.h"
#include "platform/engine/StateHash.h"
#include "platform/store/SettingsStore.h"

namespace hedgerow::runner {

using nlohmann::json;

namespace {

// Limits the printed lines only: with 43 differences, 40 are listed and the last line says 3 more.
constexpr size_t kMaxDifferences = 40;

// Thrown from the frame check once the report has what it needs: the rest of the script is moot.
struct Diverged {};

// Bytes that are not valid UTF-8 are replaced in the text; the default handler would throw in the
// middle of a report.
std::string Value(const json& v) { return v.dump(-1, ' ', false, json::error_handler_t::replace); }

// Integers are tested first because is_number() is true for them too, and they would be stored as
// floats. Values of other kinds (booleans, null, nested objects) are passed over.
void Preload(SettingsStore& store, const json& contents) {
  for (auto& [key, value] : contents.items()) {
    if (value.is_number_integer())
      store.SetInt(key, value.get<int>());
    else if (value.is_number())
      store.SetFloat(key, value.get<float>());
    else if (value.is_string())
      store.SetString(key, value.get<std::string>());
  }
}

// "owner: field old -> new" for every value that differs between two captured states.
std::vector<std::string> Differences(const json& traced, const json& now) {
  // Two passes are needed: the first walks the traced owners and finds changed and lost values,
  // the second finds owners that only this run has.
  std::vector<std::string> out;
  for (auto& [owner, fields] : traced.items()) {
    if (!now.contains(owner)) {
      out.push_back(owner + ": only in the trace");
      continue;
    }
    const json& other = now[owner];
    for (auto& [field, value] : fields.items()) {
      if (!other.contains(field))
        out.push_back(owner + ": " + field + " only in the trace");
      else if (other[field] != value)
        out.push_back(owner + ": " + field + " " + Value(value) + " -> " + Value(other[field]));
    }
    for (auto& [field, value] : other.items())
      if (!fields.contains(field)) out.push_back(owner + ": " + field + " only in this run (" + Value(value) + ")");
  }
  for (auto& [owner, fields] : now.items())
    if (!traced.contains(owner)) out.push_back(owner + ": only in this run");
  return out;
}

}  // namespace

int Replay(const std::string& traceFile, const std::string& contentDir, std::FILE* out, bool checkHashes) {
  std::vector<json> records;
  try {
    records = ReadTrace(traceFile);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hedgerow: %s\n", e.what());
    return 2;
  }
  const json& header = records[0];
  struct FrameRecord {
    uint64_t frame;
    double t;
    std::string hash;
  };
  std::vector<FrameRecord> frames;
  // Points into `records`, which must therefore stay alive and unchanged until the replay is over.
  // Being ordered by frame, it can be asked for the first keyframe at or after a given one.
  std::map<uint64_t, const json*> keyframes;
  std::string script = header.value("script", "");
  uint64_t endFrame = 0;  // its keyframe is taken after the last frame's commands
  for (auto& r : records) {
    if (r.contains("f"))
      frames.push_back({r["f"].get<uint64_t>(), r.value("t", 0.0), r.value("h", "")});
    else if (r.contains("key"))
      keyframes[r["key"].get<uint64_t>()] = &r["state"];
    else if (r.contains("end")) {
      endFrame = r.value("end", uint64_t{0});
      // A script in the end record takes the place of the header's.
      if (r.contains("script")) script = r["script"].get<std::string>();
    }
  }

  RunnerOptions options;
  // Starts from an empty store path, so no save on this machine has a part in the run; Preload
  // fills in the traced profile before Boot.
  options.fresh = true;
  options.logFile = "/dev/null";  // the traced run showed its log already
  options.seed = header.value("seed", uint64_t{1});
  options.fps = header.value("fps", 60);
  options.contentDir = contentDir.empty() ? header.value("contentDir", options.contentDir) : contentDir;

  // What differs before the first frame: the content and the program.
  std::string content = ContentHash(options.contentDir);
  if (content != header.value("content", ""))
    std::fprintf(out, "the content folder %s is not the one traced (content %s, traced %s)\n",
                 options.contentDir.c_str(), content.c_str(), header.value("content", "").c_str());
  if (header.value("version", "") != ProgramVersion())
    std::fprintf(out, "this program is %s; the trace was made by %s\n", ProgramVersion().c_str(),
                 header.value("version", "").c_str());
  else if (header.value("build", "") != ProgramBuild())
    std::fprintf(out, "this program is another build of %s than the one that made the trace\n",
                 ProgramVersion().c_str());

  // Takes the replayed run's transcript, so that `out` carries only the replay's own report.
  std::FILE* quiet = std::fopen("/dev/null", "w");
  if (!quiet) {
    std::fprintf(stderr, "hedgerow: cannot open /dev/null\n");
    return 2;
  }
  size_t index = 0;
  // -1 means no difference yet. It can equal frames.size() when the run goes on longer than the
  // trace.
  long firstBad = -1;  // index into frames
  uint64_t badFrame = 0;
  std::string badWhy;
  std::vector<std::string> differences;
  uint64_t diffFrame = 0;
  bool compared = false;
  {
    Runner runner(options, quiet);
    AddGameCommands(runner);
    AddAimingCommands(runner);
    Preload(runner.GetEngine().Store(), header.value("store", json::object()));
    Engine& engine = runner.GetEngine();
    // Stays at the end until a hash differs; then it is the keyframe the run still has to reach.
    auto nextKey = keyframes.end();
    StateHashCache hashes;
    hashes.CheckEveryHash(checkHashes);
    runner.AddFrameObserver([&] {
      uint64_t frame = engine.GetTime().frameCount;
      if (firstBad < 0) {
        std::string hash = HashHex(hashes.Hash(engine, HashSharedGameState));
        if (index >= frames.size()) {
          firstBad = static_cast<long>(index);
          badFrame = frame;
          badWhy =
              fmt::format("this run goes on past the trace's last frame {}", frames.empty() ? 0 : frames.back().frame);
          throw Diverged{};
        }
        const FrameRecord& want = frames[index];
        if (want.frame != frame || want.hash != hash) {
          firstBad = static_cast<long>(index);
          badFrame = frame;
          badWhy = fmt::format("state hash {}, traced {}", hash, want.hash);
          // With keyframes at 100 and 200, a mismatch at 130 lets the run go on to 200. If 130 has
          // a keyframe itself, the check at the end of this same call compares it at once.
          nextKey = keyframes.lower_bound(frame);
          if (nextKey == keyframes.end()) throw Diverged{};
        } else if (auto key = keyframes.find(frame); checkHashes && key != keyframes.end() && frame != endFrame) {
          // Keyframes are written from what the kept hash saw change: each must be the state itself.
          differences = Differences(*key->second, CaptureState(engine, SharedGameState()));
          if (!differences.empty()) {
            firstBad = static_cast<long>(index);
            badFrame = diffFrame = frame;
            compared = true;
            badWhy = "the trace's keyframe is not the state the run has then";
            throw Diverged{};
          }
        }
        // Reached only while the run agrees with the trace, or on the call that finds the
        // mismatch; after that the index no longer matters.
        ++index;
      }
      if (firstBad >= 0 && nextKey != keyframes.end() && frame >= nextKey->first) {
        diffFrame = frame;
        compared = true;
        differences = Differences(*nextKey->second, CaptureState(engine, SharedGameState()));
        throw Diverged{};
      }
    });
    // Boot steps a frame too, so Diverged can come from it as well as from the script.
    try {
      if (runner.Boot()) {
        std::istringstream in(script);
        runner.RunScript(in, header.value("scriptName", "script"));
      }
    } catch (const Diverged&) {
    }
    // Covers a run that stopped short, also one whose Boot failed before a single frame.
    if (firstBad < 0 && index < frames.size()) {
      firstBad = static_cast<long>(index);
      badFrame = frames[index].frame;
      badWhy = fmt::format("this run ended after frame {}; the trace goes on to frame {}",
                           index ? frames[index - 1].frame : 0, frames.back().frame);
    }
  }
  // Closed only after the block above has destroyed the runner that writes to it.
  std::fclose(quiet);

  if (firstBad < 0) {
    std::fprintf(out, "replay of %s: %zu frames identical, %.2f s of game time, last state %s\n", traceFile.c_str(),
                 frames.size(), frames.empty() ? 0.0 : frames.back().t,
                 frames.empty() ? "none" : frames.back().hash.c_str());
    return 0;
  }
  // A run longer than the trace has no record at firstBad, so its time is printed as 0.
  double t = static_cast<size_t>(firstBad) < frames.size() ? frames[static_cast<size_t>(firstBad)].t : 0.0;
  std::fprintf(out, "replay of %s differs first at frame %llu (game time %.2f s): %s\n", traceFile.c_str(),
               static_cast<unsigned long long>(badFrame), t, badWhy.c_str());
  if (!compared) {
    std::fprintf(out, "no keyframe at or after frame %llu to compare\n", static_cast<unsigned long long>(badFrame));
  } else if (differences.empty()) {
    // The hashes parted at badFrame, but by this later keyframe the values had come together
    // again.
    std::fprintf(out, "at keyframe %llu every captured value is equal again\n",
                 static_cast<unsigned long long>(diffFrame));
  } else {
    std::fprintf(out, "at keyframe %llu, traced -> now:\n", static_cast<unsigned long long>(diffFrame));
    for (size_t i = 0; i < differences.size() && i < kMaxDifferences; ++i)
      std::fprintf(out, "  %s\n", differences[i].c_str());
    if (differences.size() > kMaxDifferences)
      std::fprintf(out, "  ... and %zu more\n", differences.size() - kMaxDifferences);
  }
  return 1;
}

}  // namespace hedgerow::runner
