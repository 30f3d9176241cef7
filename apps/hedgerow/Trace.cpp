#include "Trace.h"

#include <fmt/format.h>
#include <link.h>
#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "AllocationCounter.h"
#include "Runner.h"
#include "SharedState.h"
#include "core/Constants.h"
#include "mission/EnemyAi.h"
#include "modes/ZombieController.h"
#include "platform/engine/StateHash.h"
#include "platform/fps/CharacterDamage.h"
#include "platform/fps/FPSPlayer.h"
#include "platform/fps/Fps.h"
#include "platform/fps/NPCAttack.h"
#include "platform/fps/WanderingAI.h"
#include "platform/fps/WeaponBehavior.h"
#include "platform/physics/Collider.h"
#include "platform/store/SettingsStore.h"
#include "platform/vehicles/VehicleController.h"

namespace hedgerow::runner {

using nlohmann::json;

namespace {

constexpr const char* kVersion = "hedgerow 0.1.0";

std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// JSON text written straight into a line, without building a document first (a frame record and
// a keyframe are written this way: building, comparing and freeing documents cost more than the
// state they held).
void AppendText(std::string& out, std::string_view s) {
  const size_t start = out.size();
  out += '"';
  size_t plain = 0;  // characters since the last one that needed escaping, appended at once
  for (size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') continue;
    if (c >= 0x80) {
      // Not plain ASCII: the JSON library checks the UTF-8 and replaces what is not.
      out.resize(start);
      out += Dump(json(std::string(s)));
      return;
    }
    out.append(s.data() + plain, i - plain);
    plain = i + 1;
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      out += fmt::format("\\u{:04x}", c);
    }
  }
  out.append(s.data() + plain, s.size() - plain);
  out += '"';
}

template <class T>
void AppendNumber(std::string& out, T v) {
  char text[32];
  out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
}

// A number of seconds as the JSON library writes it (a whole one with ".0"), null when not finite.
void AppendDouble(std::string& out, double d) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char text[32];
  char* end = std::to_chars(text, text + sizeof text, d).ptr;  // the shortest text that reads back as d
  out.append(text, end);
  if (std::find_if(text, end, [](char c) { return c == '.' || c == 'e'; }) == end) out += ".0";
}

void AppendValue(std::string& out, const json& v) {
  switch (v.type()) {
    case json::value_t::boolean:
      out += v.get<bool>() ? "true" : "false";
      break;
    case json::value_t::number_integer:
      AppendNumber(out, v.get<int64_t>());
      break;
    case json::value_t::number_unsigned:
      AppendNumber(out, v.get<uint64_t>());
      break;
    case json::value_t::number_float:
      AppendDouble(out, v.get<double>());
      break;
    case json::value_t::string:
      AppendText(out, v.get_ref<const std::string&>());
      break;
    case json::value_t::array: {
      out += '[';
      bool first = true;
      for (const json& e : v) {
        if (!first) out += ',';
        first = false;
        AppendValue(out, e);
      }
      out += ']';
      break;
    }
    case json::value_t::object: {
      out += '{';
      bool first = true;
      for (const auto& [key, e] : v.items()) {
        if (!first) out += ',';
        first = false;
        AppendText(out, key);
        out += ':';
        AppendValue(out, e);
      }
      out += '}';
      break;
    }
    default:
      out += Dump(v);  // null, or bytes
  }
}

// The state, owner by owner, written straight into `out` as the entries of a JSON object ("owner":
// its fields), each only when its text differs from the one written of it last time. `open` gives,
// for each owner (`object` is null for a section), the text written last time, which the sink
// replaces when it differs; or null for an object whose text is known already: it is not written.
class TextSink : public StateSink {
 public:
  using Open = std::function<std::string*(const std::string& owner, const GameObject* object)>;
  TextSink(std::string& out, Open open) : out_(out), open_(std::move(open)), start_(out.size()) {}
  void Owner(const std::string& owner) override { Begin(owner, nullptr); }
  bool Object(const GameObject& object, const std::string& path) override { return Begin(path, &object); }
  void Field(std::string_view field, const json& value) override {
    if (out_.size() > fields_ + 1) out_ += ',';
    AppendText(out_, field);
    out_ += ':';
    AppendValue(out_, value);
  }
  void Close() {
    if (!kept_) return;
    if (out_.size() == fields_ + 1) {
      out_.resize(fields_);
      out_ += "null";  // an owner without fields, as a captured state has it
    } else {
      out_ += '}';
    }
    const std::string_view text(out_.data() + fields_, out_.size() - fields_);
    if (text == *kept_)
      out_.resize(entry_);  // unchanged: taken back
    else
      kept_->assign(text);
    kept_ = nullptr;
  }

 private:
  bool Begin(const std::string& owner, const GameObject* object) {
    Close();
    kept_ = open_(owner, object);
    if (!kept_) return false;
    entry_ = out_.size();
    if (entry_ > start_) out_ += ',';
    AppendText(out_, owner);
    out_ += ':';
    fields_ = out_.size();
    out_ += '{';
    return true;
  }

  std::string& out_;
  Open open_;
  const size_t start_;             // where the first entry goes
  size_t entry_ = 0, fields_ = 0;  // where the open owner's entry and its fields start
  std::string* kept_ = nullptr;    // the open owner's text of last time
};

// Only the objects of a state and their paths, in the order a visit meets them.
class PathSink : public StateSink {
 public:
  explicit PathSink(std::function<void(const GameObject&, const std::string&)> take) : take_(std::move(take)) {}
  void Owner(const std::string&) override {}
  bool Object(const GameObject& object, const std::string& path) override {
    take_(object, path);
    return false;
  }
  void Field(std::string_view, const json&) override {}

 private:
  std::function<void(const GameObject&, const std::string&)> take_;
};

int Centi(float v) { return static_cast<int>(std::lround(v * 100.0f)); }

json Point(const Vec3& v) { return json::array({Centi(v.x), Centi(v.y), Centi(v.z)}); }

int YawDegrees(const Vec3& forward) {
  if (std::abs(forward.x) < 1e-6f && std::abs(forward.z) < 1e-6f) return 0;
  return static_cast<int>(std::lround(glm::degrees(std::atan2(forward.x, forward.z))));
}

void HashFile(StateHasher& h, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;  // read in blocks, not a character at a time
  bytes << in.rdbuf();
  h.AddString(bytes.str());
}

}  // namespace

// Passes every framework hook on to the game's rules unchanged, noting shots, hits, damage and
// deaths for the trace on the way.
class TracingRules : public FpsRules {
 public:
  TracingRules(Engine& engine, std::shared_ptr<FpsRules> inner, FpsRules& target)
      : engine_(engine), keep_(std::move(inner)), inner_(target) {}
  const std::shared_ptr<FpsRules>& Kept() const { return keep_; }
  // Null when nothing was noted since the last take (most frames: no list is made for them).
  json TakeEvents() { return std::exchange(events_, json()); }
  // The trace's own records, made in the middle of the game's frame: not the game's allocations.
  template <class F>
  void Record(F&& make) {
    UncountedAllocations mine;
    events_.push_back(make());
  }

  bool CanPlaySound() override { return inner_.CanPlaySound(); }
  void WeaponFirstFrame(WeaponBehavior& w) override { inner_.WeaponFirstFrame(w); }
  void WeaponFire(WeaponBehavior& w) override { inner_.WeaponFire(w); }
  void WeaponShot(WeaponBehavior& w) override {
    // A shot whose rays met nothing is drawn to the end of its range.
    if (!hitSinceShot_ && !w.weapon && w.projectile.Empty()) {
      Vec3 from = w.AimOrigin();
      Record([&]() -> json {
        return {{"shot",
                 {{"from", Point(from)},
                  {"to", Point(from + w.AimDirection() * w.range)},
                  {"hit", nullptr},
                  {"by", "player"}}}};
      });
    }
    hitSinceShot_ = false;
    inner_.WeaponShot(w);
  }
  void HitObject(WeaponBehavior& w, const RaycastHit& hit, const Vec3& direction, bool second) override {
    if (!second && hit.object) {
      hitSinceShot_ = true;
      Record([&]() -> json {
        return {{"shot",
                 {{"from", Point(w.AimOrigin())},
                  {"to", Point(hit.point)},
                  {"hit", hit.object->Path()},
                  {"by", "player"}}}};
      });
    }
    inner_.HitObject(w, hit, direction, second);
    if (hit.object)
      Record([&]() -> json {
        return {{"damage", {{"to", hit.object->Path()}, {"amount", w.damageAmt}, {"by", "player"}}}};
      });
  }
  bool CrosshairCheck(WeaponBehavior& w) override { return inner_.CrosshairCheck(w); }
  void ThrowReleased(WeaponBehavior& w) override { inner_.ThrowReleased(w); }
  void Thrown(WeaponBehavior& w) override {
    Record([&]() -> json { return {{"throw", {{"from", Point(w.AimOrigin())}}}}; });
    inner_.Thrown(w);
  }
  void CharacterDying(CharacterDamage& c) override { inner_.CharacterDying(c); }
  void CharacterRagdolled(CharacterDamage& c, GameObject* ragdoll) override { inner_.CharacterRagdolled(c, ragdoll); }
  void CharacterRemoved(CharacterDamage& c) override { inner_.CharacterRemoved(c); }
  void PlayerFirstFrame(FPSPlayer& p) override { inner_.PlayerFirstFrame(p); }
  void PlayerDamage(FPSPlayer& p, float damage, GameObject* attacker, bool melee) override {
    float before = p.hitPoints;
    inner_.PlayerDamage(p, damage, attacker, melee);
    Record([&]() -> json {
      return {{"damage",
               {{"to", p.Object().Path()},
                {"amount", before - p.hitPoints},
                {"by", attacker ? json(attacker->Path()) : json(nullptr)}}}};
    });
  }
  void PlayerFrame(FPSPlayer& p) override { inner_.PlayerFrame(p); }
  void PlayerDied(FPSPlayer& p) override {
    Record([&]() -> json { return {{"died", p.Object().Path()}}; });
    inner_.PlayerDied(p);
  }
  void ZoomChanged(FPSPlayer& p, ZoomChange change) override { inner_.ZoomChanged(p, change); }
  void NpcShot(NPCAttack& attack) override {
    GameObject* shooter = attack.Shooter();
    FPSPlayer* player = engine_.System<Fps>().Player();
    if (shooter && player)
      Record([&]() -> json {
        return {{"shot",
                 {{"from", Point(shooter->Position())},
                  {"to", Point(player->Object().Position())},
                  {"hit", nullptr},
                  {"by", shooter->Path()}}}};
      });
    inner_.NpcShot(attack);
  }
  void WanderingDead(WanderingAI& w) override { inner_.WanderingDead(w); }
  void RelayDamage(DamageRelay& relay, float damage) override { inner_.RelayDamage(relay, damage); }
  void ExplosionHit(Collider& c, float damage, const Vec3& center, GameObject* attacker) override {
    Record([&]() -> json {
      return {{"damage", {{"to", c.Object().Path()}, {"amount", damage}, {"at", Point(center)}}}};
    });
    inner_.ExplosionHit(c, damage, center, attacker);
  }

 private:
  Engine& engine_;
  std::shared_ptr<FpsRules> keep_;  // the game's rules live as long as they are wrapped
  FpsRules& inner_;
  json events_;  // a list once something is noted
  bool hitSinceShot_ = false;
};

std::string ProgramVersion() { return kVersion; }

// The linker's build id of the program (a hash of its code), read from the loaded image.
std::string ProgramBuild() {
  std::string id;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) -> int {
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const ElfW(Phdr)& ph = info->dlpi_phdr[i];
          if (ph.p_type != PT_NOTE) continue;
          const auto* p = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
          const unsigned char* end = p + ph.p_memsz;
          while (p + sizeof(ElfW(Nhdr)) <= end) {
            const auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
            const unsigned char* name = p + sizeof(ElfW(Nhdr));
            const unsigned char* desc = name + ((note->n_namesz + 3) & ~3u);
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
              auto& text = *static_cast<std::string*>(out);
              for (unsigned j = 0; j < note->n_descsz; ++j) text += fmt::format("{:02x}", desc[j]);
              return 1;
            }
            p = desc + ((note->n_descsz + 3) & ~3u);
          }
        }
        return 1;  // only the program itself, the first image
      },
      &id);
  return id.empty() ? "unknown" : id;
}

std::string ContentHash(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  std::sort(files.begin(), files.end());
  StateHasher h;
  for (auto& f : files) {
    h.AddString(fs::relative(f, folder).generic_string());
    HashFile(h, f);
  }
  return HashHex(h.Value());
}

std::string HashHex(uint64_t hash) { return fmt::format("{:016x}", hash); }

std::vector<json> ReadTrace(const std::string& path) {
  gzFile in = gzopen(path.c_str(), "rb");
  if (!in) throw std::runtime_error("cannot read the trace " + path);
  std::vector<json> records;
  std::string line;
  char buffer[1 << 16];
  int number = 0;
  size_t lastKey = SIZE_MAX;  // the record of the keyframe before, whole again
  auto take = [&] {
    ++number;
    if (line.empty()) return;
    json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
      gzclose(in);
      throw std::runtime_error(fmt::format("{}:{}: not a trace record", path, number));
    }
    if (j.contains("key") && !j.contains("state")) {
      static const json none;
      const json& changed = j.contains("changed") ? j["changed"] : none;
      const json& gone = j.contains("gone") ? j["gone"] : none;
      const char* fault = lastKey == SIZE_MAX    ? "a keyframe of changes without a keyframe before it"
                          : !changed.is_object() ? "a keyframe without \"state\" or \"changed\""
                          : !gone.is_array()     ? "a keyframe whose \"gone\" is not a list"
                                                 : nullptr;
      for (auto& owner : gone)
        if (!fault && !owner.is_string()) fault = "a keyframe whose \"gone\" names a non-text";
      if (fault) {
        gzclose(in);
        throw std::runtime_error(fmt::format("{}:{}: {}", path, number, fault));
      }
      json state = records[lastKey]["state"];
      for (auto& owner : gone) state.erase(owner.get<std::string>());
      for (auto& [owner, fields] : changed.items()) state[owner] = fields;
      j.erase("changed");
      j.erase("gone");
      j["state"] = std::move(state);
    }
    if (j.contains("key")) lastKey = records.size();
    records.push_back(std::move(j));
    line.clear();
  };
  while (gzgets(in, buffer, sizeof buffer)) {
    line += buffer;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      take();
    }
  }
  int error = 0;
  gzerror(in, &error);
  if (!line.empty()) take();
  gzclose(in);
  if (error != Z_OK && error != Z_STREAM_END)
    throw std::runtime_error(fmt::format("{}: the trace is damaged after line {}", path, number));
  if (records.empty() || records[0].value("trace", "") != "hedgerow")
    throw std::runtime_error(path + ": not a hedgerow trace (no header)");
  if (int format = records[0].value("format", 0); format != kTraceFormat && format != 1)
    throw std::runtime_error(fmt::format("{}: trace format {} is not the format {} this program reads", path,
                                         records[0].value("format", 0), kTraceFormat));
  return records;
}

TraceWriter::TraceWriter(Runner& runner, const std::string& path, const TraceSettings& settings)
    : runner_(runner), engine_(runner.GetEngine()) {
  file_ = gzopen(path.c_str(), "wb1");
  if (!file_) throw std::runtime_error("cannot write the trace " + path);
  const RunnerOptions& o = runner.Options();
  keyEvery_ = static_cast<uint64_t>(std::max(1, settings.keyframeSeconds * o.fps));
  lastStore_ = engine_.Store().Contents();
  storeRevision_ = engine_.Store().Revision();
  // The content's hash is taken on the compressor's thread, which writes the header first.
  header_ = {{"trace", "hedgerow"},
             {"format", kTraceFormat},
             {"version", ProgramVersion()},
             {"build", ProgramBuild()},
             {"contentDir", o.contentDir},
             {"seed", o.seed},
             {"fps", o.fps},
             {"keyframeFrames", keyEvery_},
             {"scriptName", settings.scriptName},
             {"script", settings.script},
             {"store", lastStore_}};
  runner.Out().SetTap([this](double t, const std::string& kind, const std::string& text, const json& fields) {
    Line(t, kind, text, fields);
  });
  runner.AddFrameObserver([this] { Frame(); });
  compressor_ = std::thread([this] { Compressor(); });
}

TraceWriter::~TraceWriter() {
  if (!finished_) Finish();
}

void TraceWriter::Write(const json& record) {
  std::string text = Dump(record);
  text += '\n';
  WriteText(text);
}

void TraceWriter::WriteText(const std::string& text) {
  pending_ += text;
  if (pending_.size() >= kChunkBytes) Hand();
}

// Compressing is a good part of a trace's cost: a thread of the writer's own does it while the
// run goes on. It takes one chunk at a time; a full second chunk waits for the first.
void TraceWriter::Hand() {
  std::unique_lock lock(mutex_);
  wake_.wait(lock, [this] { return !busy_; });
  if (!compressor_.joinable()) {
    lock.unlock();
    Compress(pending_);
  } else {
    handed_.swap(pending_);
    busy_ = true;
    wake_.notify_all();
  }
  pending_.clear();
}

void TraceWriter::Compress(const std::string& text) {
  if (!file_ || failed_ || text.empty()) return;
  if (gzwrite(static_cast<gzFile>(file_), text.data(), static_cast<unsigned>(text.size())) !=
      static_cast<int>(text.size()))
    failed_ = true;
}

void TraceWriter::Compressor() {
  header_["content"] = ContentHash(header_["contentDir"].get<std::string>());
  std::string header = Dump(header_);
  header += '\n';
  Compress(header);
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return busy_ || stop_; });
    if (!busy_) return;
    lock.unlock();
    Compress(handed_);
    lock.lock();
    handed_.clear();
    busy_ = false;
    wake_.notify_all();
  }
}

void TraceWriter::Line(double t, const std::string& kind, const std::string& text, const json& fields) {
  json line = {{"t", t}, {"kind", kind}, {"text", text}};
  if (fields.is_object())
    for (auto& [k, v] : fields.items()) line[k] = v;
  lines_.push_back(std::move(line));
}

void TraceWriter::WatchRules() {
  Fps& fps = engine_.System<Fps>();
  if (rules_ && &fps.Rules() == rules_.get()) return;
  // The game installs its rules when a scene starts; wrap whatever is in place now.
  FpsRules& current = fps.Rules();
  rules_ = std::make_shared<TracingRules>(engine_, fps.InstalledRules(), current);
  fps.SetRules(rules_);
}

void TraceWriter::TrackActors(std::string& moves) {
  auto move = [&moves](const Actor& a) {
    moves += moves.empty() ? '[' : ',';
    moves += '[';
    for (int v : {a.id, a.x, a.y, a.z, a.yaw}) {
      AppendNumber(moves, v);
      moves += ',';
    }
    AppendNumber(moves, a.state);
    moves += ']';
  };
  // Actors that are gone (destroyed, or switched off) are dead where they were last seen.
  size_t kept = 0;
  for (size_t i : live_) {
    Actor& a = actors_[i];
    GameObject* o = a.object.Get();
    if (o && o->ActiveInHierarchy()) {
      live_[kept++] = i;
      continue;
    }
    if (auto it = actorIndex_.find(a.address); it != actorIndex_.end() && it->second == i) actorIndex_.erase(it);
    const int was = a.state;
    a.state = 2;
    move(a);
    a.state = was;
    if (a.state != 2 && a.kind != "player" && a.kind != "vehicle") Died(a);
  }
  live_.resize(kept);

  FPSPlayer* player = engine_.System<Fps>().Player();
  auto consider = [&](GameObject& o, const char* kind, int state, const Vec3& forward) {
    auto [it, added] = actorIndex_.try_emplace(&o, actors_.size());
    if (added) {
      actors_.push_back({static_cast<int>(actors_.size()), kind, &o, &o});
      live_.push_back(actors_.size() - 1);
      Write({{"actor", actors_.back().id}, {"kind", kind}, {"name", o.Path()}});
    }
    Actor& a = actors_[it->second];
    Vec3 p = o.Position();
    // Most actors stand still most frames: the same floats make the same record.
    if (!added && state == a.state && p == a.position && forward == a.forward) return;
    a.position = p;
    a.forward = forward;
    int x = Centi(p.x), y = Centi(p.y), z = Centi(p.z), yaw = YawDegrees(forward);
    if (x == a.x && y == a.y && z == a.z && yaw == a.yaw && state == a.state) return;
    bool died = state == 2 && a.state != 2 && a.state != -1;
    a.x = x, a.y = y, a.z = z, a.yaw = yaw, a.state = state;
    if (died) Died(a);
    move(a);
  };
  auto findCandidates = [&](std::vector<Candidate>& list) {
    // Which components make an actor, in the order the objects are visited: taken again only when
    // objects or components come or go, so a frame casts nothing.
    list.clear();
    engine_.VisitObjects([&](GameObject& o) {
      for (size_t i = 0; i < o.ComponentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        // What a component makes of its object depends on its type alone: cast once a type.
        auto [kind, added] = kinds_.try_emplace(&c->Type());
        if (added) {
          if (dynamic_cast<FPSPlayer*>(c))
            kind->second = ActorKind::Player;
          else if (dynamic_cast<EnemyAi*>(c))
            kind->second = ActorKind::Soldier;
          else if (dynamic_cast<ZombieController*>(c))
            kind->second = ActorKind::Zombie;
          else if (dynamic_cast<WanderingAI*>(c))
            kind->second = ActorKind::Civilian;
          else if (dynamic_cast<CharacterDamage*>(c))
            kind->second = ActorKind::Fallen;
          else if (dynamic_cast<VehicleController*>(c))
            kind->second = ActorKind::Vehicle;
          else
            kind->second = ActorKind::None;
        }
        if (kind->second != ActorKind::None) list.push_back({&o, c, kind->second});
      }
    });
  };
  const std::vector<Candidate>& candidates = candidates_.Get(engine_.StructureVersion(), findCandidates);
  for (size_t i = 0; i < candidates.size();) {
    GameObject& o = *candidates[i].object;
    size_t next = i;
    while (next < candidates.size() && candidates[next].object == &o) ++next;
    if (o.ActiveInHierarchy()) {
      // The first enabled one of the object's components says what it is.
      for (size_t k = i; k < next; ++k) {
        Component* c = candidates[k].component;
        if (!c->Enabled()) continue;
        switch (candidates[k].kind) {
          case ActorKind::Player: {
            auto* p = static_cast<FPSPlayer*>(c);
            if (p != player) continue;  // another player's parts: the object may still be something else
            GameObject* camera = engine_.System<Fps>().MainCamera();
            consider(o, "player", p->dead ? 2 : 0, camera ? camera->Forward() : o.Forward());
            break;
          }
          case ActorKind::Soldier:
            consider(o, "soldier", static_cast<EnemyAi*>(c)->Alarmed() ? 1 : 0, o.Forward());
            break;
          case ActorKind::Zombie:
            consider(o, "zombie", static_cast<ZombieController*>(c)->health <= 0 ? 2 : 0, o.Forward());
            break;
          case ActorKind::Civilian:
            consider(o, "civilian", static_cast<WanderingAI*>(c)->dead ? 2 : 0, o.Forward());
            break;
          case ActorKind::Fallen:
            consider(o, "soldier", static_cast<CharacterDamage*>(c)->dead ? 2 : 1, o.Forward());
            break;
          case ActorKind::Vehicle:
            consider(o, "vehicle", 0, o.Forward());
            break;
          case ActorKind::None:  // never listed
            continue;
        }
        break;
      }
    }
    i = next;
  }
}

// A kill is an actor that fell or was taken off the field, where it was last seen.
void TraceWriter::Died(const Actor& a) {
  GameObject* o = a.object.Get();
  deaths_.push_back(
      {{"kill",
        {{"who", o ? o->Path() : std::to_string(a.id)}, {"actor", a.id}, {"at", json::array({a.x, a.y, a.z})}}}});
}

// Whether every object the last keyframe met is still under the path it had there (a rename or
// a new sibling of the same name moves paths, and with them the text of references to them).
bool TraceWriter::PathsKept() {
  bool kept = true;
  PathSink paths([&](const GameObject& o, const std::string& path) {
    if (!kept || !std::binary_search(keySerials_.begin(), keySerials_.end(), o.Serial())) return;
    auto it = keyText_.find(path);
    kept = it != keyText_.end() && it->second.serial == o.Serial();
  });
  VisitState(engine_, json(), paths);
  return kept;
}

// Most owners keep their values from one keyframe to the next (a whole state is several hundred
// kilobytes): only the ones whose text differs are written. When the kept hash was taken of this
// very state and no object the last keyframe met moved to another path, an object under a path the
// last keyframe wrote with the same kept hash has the text written then (its references hash by
// their targets, which are where they were, or it would hash differently): it is not even written
// out to be compared. That holds for a scene loaded again, whose objects are new but mostly equal.
void TraceWriter::Keyframe(uint64_t frame, bool hashed) {
  // Written straight into the pending text: a whole state is several hundred kilobytes.
  std::string& out = pending_;
  const bool whole = keyText_.empty();
  fmt::format_to(std::back_inserter(out), "{{\"key\":{},\"{}\":{{", frame, whole ? "state" : "changed");
  ++keyGeneration_;
  const bool mayPass = hashed && !whole && PathsKept();
  TextSink sink(out, [&](const std::string& owner, const GameObject* object) -> std::string* {
    auto [it, added] = keyText_.try_emplace(owner);
    KeptOwner& kept = it->second;
    uint64_t hash = 0;
    const bool hashedNow = object && hashed && hashes_.ObjectHash(*object, hash);
    const bool known = mayPass && hashedNow && !added && kept.hashed && kept.hash == hash;
    kept.seen = keyGeneration_;
    kept.serial = object ? object->Serial() : 0;
    kept.hashed = hashedNow;
    kept.hash = hash;
    return known ? nullptr : &kept.fields;
  });
  VisitState(engine_, SharedGameState(), sink);
  sink.Close();
  out += '}';
  if (!whole) {
    out += ",\"gone\":[";
    bool first = true;
    for (auto it = keyText_.begin(); it != keyText_.end();) {
      if (it->second.seen == keyGeneration_) {
        ++it;
        continue;
      }
      if (!first) out += ',';
      first = false;
      AppendText(out, it->first);
      it = keyText_.erase(it);
    }
    out += ']';
  }
  out += "}\n";
  keySerials_.clear();
  for (auto& [owner, kept] : keyText_)
    if (kept.serial) keySerials_.push_back(kept.serial);
  std::sort(keySerials_.begin(), keySerials_.end());
  if (pending_.size() >= kChunkBytes) Hand();
}

void TraceWriter::Frame() {
  WatchRules();
  const Time& t = engine_.GetTime();
  uint64_t frame = t.frameCount;
  std::string& line = line_;
  line.clear();
  // The frame and its hash lead, as tools compare runs by them.
  const uint64_t hash = hashes_.Hash(engine_, HashSharedGameState);
  line += "{\"f\":";
  AppendNumber(line, frame);
  line += ",\"h\":\"";
  char hex[16];
  for (int i = 15, shift = 0; i >= 0; --i, shift += 4) hex[i] = "0123456789abcdef"[(hash >> shift) & 15];
  line.append(hex, sizeof hex);
  line += "\",\"t\":";
  AppendDouble(line, t.gameTime);
  line += ",\"rt\":";
  AppendDouble(line, t.realTime);
  line += ",\"ts\":";
  AppendDouble(line, t.timeScale);
  bool loaded = false;
  GameObject* root = engine_.RootCount() ? engine_.Root(0) : nullptr;
  if (root && !sceneRoot_) {
    loaded = true;
    line += ",\"scene\":";
    AppendText(line, engine_.ActiveSceneName());
  }
  sceneRoot_ = root;
  // Actors first met this frame are declared on lines of their own, before the frame's.
  moves_.clear();
  TrackActors(moves_);
  if (!moves_.empty()) {
    line += ",\"a\":";
    line += moves_;
    line += ']';
  }

  json events = rules_ ? rules_->TakeEvents() : json();
  for (auto& d : deaths_) events.push_back(std::move(d));
  deaths_.clear();
  if (engine_.Store().Revision() != storeRevision_) {
    storeRevision_ = engine_.Store().Revision();
    json store = engine_.Store().Contents();
    json changes = json::object();
    for (auto& [k, v] : store.items())
      if (!lastStore_.contains(k) || lastStore_[k] != v) changes[k] = v;
    for (auto& [k, v] : lastStore_.items())
      if (!store.contains(k)) changes[k] = nullptr;
    if (!changes.empty()) events.push_back({{"store", changes}});
    lastStore_ = std::move(store);
  }
  if (!events.is_null()) {
    line += ",\"ev\":";
    line += Dump(events);
  }

  Hud hud{Constants::killCounter, Constants::totalEnemies, Constants::headShotCounter,
          engine_.Store().GetInt("Coins", 0)};
  const WeaponBehavior* weapon = nullptr;
  if (FPSPlayer* p = engine_.System<Fps>().Player()) {
    hud.player = true;
    hud.health = std::lround(p->hitPoints);
    if ((weapon = p->currentWeapon.Get())) {
      hud.clip = weapon->bulletsLeft;
      hud.ammo = weapon->ammo;
    }
  }
  if (!hudSeen_ || hud != lastHud_ || weapon != lastWeapon_ || (weapon && weapon->Object().Name() != lastWeaponName_)) {
    json out = {{"kills", hud.kills}, {"total", hud.total}, {"heads", hud.heads}, {"coins", hud.coins}};
    if (hud.player) {
      out["health"] = hud.health;
      if (weapon) {
        out["weapon"] = weapon->Object().Name();
        out["clip"] = hud.clip;
        out["ammo"] = hud.ammo;
      }
    }
    // Only what the page would show differently makes a record.
    if (out != lastHudJson_) {
      line += ",\"hud\":";
      line += Dump(out);
      lastHudJson_ = std::move(out);
    }
    hudSeen_ = true;
    lastHud_ = hud;
    lastWeapon_ = weapon;
    lastWeaponName_ = weapon ? weapon->Object().Name() : "";
  }
  if (!lines_.empty()) {
    line += ",\"lines\":";
    line += Dump(lines_);
    lines_ = json::array();
  }
  line += "}\n";
  WriteText(line);
  lastFrame_ = frame;
  if (loaded || frame % keyEvery_ == 0 || lastKey_ == 0) {
    Keyframe(frame, true);
    lastKey_ = frame;
  }
}

bool TraceWriter::Finish(const std::string* typedScript) {
  if (finished_) return !failed_;
  finished_ = true;
  if (lastKey_ != lastFrame_ && lastFrame_ > 0) {
    // Commands after the last frame may have changed the state its hash was taken of.
    hashes_.Hash(engine_, HashSharedGameState);
    Keyframe(lastFrame_, true);
  }
  json end = {{"end", lastFrame_}};
  if (typedScript) end["script"] = *typedScript;
  if (!lines_.empty()) end["lines"] = std::move(lines_);
  Write(end);
  Hand();
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (compressor_.joinable()) compressor_.join();
  runner_.Out().SetTap(nullptr);
  if (rules_ && &engine_.System<Fps>().Rules() == rules_.get()) engine_.System<Fps>().SetRules(rules_->Kept());
  if (gzclose(static_cast<gzFile>(file_)) != Z_OK) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace hedgerow::runner
