/*
 * Drives the game from text commands, as a player would, and writes a transcript of what happens.
 * A line goes through Execute, which splits it, hands it to Run and turns a returned error text
 * into a counted failure. Commands that take time end in StepFrames, which steps the engine, lets
 * Observe print what changed, and then calls the frame observers. Observe works by comparing the
 * present with what it saw last: scene, open panels, time scale and watched values. Expectations
 * read the same engine state, and the audio ones count from a mark that Run sets at each player
 * action.
 */
#include "Runner.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <iostream>
#include <sstream>

#include "AllocationCounter.h"
#include "core/CoreRuntime.h"
#include "game/RegisterGame.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Json.h"
#include "platform/input/Input.h"
#include "platform/input/Key.h"
#include "platform/physics/Collider.h"
#include "platform/services/StandInServices.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiQuery.h"

namespace hedgerow::runner {

namespace {

// tolower is undefined for negative values, which a plain char can hold for bytes above 127; hence
// the unsigned parameter.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Objects a player reads as a screen of its own: dialogs, panels, pop-ups, loading screens.
bool LooksLikePanel(const std::string& name) {
  // Matches a word anywhere in the name, whatever the case: "PausePanel" becomes "pausepanel" and
  // counts through "panel".
  std::string n = Lower(name);
  for (const char* word : {"dialog", "panel", "popup", "pop_up", "screen", "loading", "overlay"})
    if (n.find(word) != std::string::npos) return true;
  return false;
}

// True only when the whole text is an int. Empty or overflowing text throws inside and gives
// false. `out` may be written even then: "12x" leaves 12 in it.
bool ParseInt(const std::string& s, int& out) {
  try {
    size_t used = 0;
    out = std::stoi(s, &used);
    return used == s.size();
  } catch (...) {
    return false;
  }
}

// Leaves `out` alone when the word is neither "on" nor "off", so a caller must check the result
// before using it.
bool OnOff(const std::string& s, bool& out) {
  if (s == "on")
    out = true;
  else if (s == "off")
    out = false;
  else
    return false;
  return true;
}

// Puts single spaces between the words, whatever stood between them on the line; spaces inside a
// quoted word survive.
std::string Join(const std::vector<std::string>& args, size_t from) {
  std::string out;
  for (size_t i = from; i < args.size(); ++i) out += (i > from ? " " : "") + args[i];
  return out;
}

// "name=1 other=\"a text\" flag=true" as {"name": 1, "other": "a text", "flag": true}; a word
// without "=" goes under `bare` (the event's name before its parameters).
Json KeyValues(const std::string& text, const char* bare = nullptr) {
  Json out = Json::object();
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '=') ++i;
    std::string key = text.substr(start, i - start);
    if (i >= text.size() || text[i] != '=') {
      // Only the first word without "=" is kept; later ones are dropped.
      if (bare && !key.empty() && !out.contains(bare)) out[bare] = key;
      continue;
    }
    ++i;
    std::string value;
    bool quoted = i < text.size() && text[i] == '"';
    if (quoted) {
      size_t close = text.find('"', i + 1);
      // Without a closing quote the value runs to the end of the text. `close` is then the size,
      // and the min below keeps `i` from going one past it.
      if (close == std::string::npos) close = text.size();
      value = text.substr(i + 1, close - i - 1);
      i = std::min(text.size(), close + 1);
      // A quoted value stays a string even if it looks like a number: n="12" gives "12", n=12
      // gives 12.
      out[key] = value;
      continue;
    }
    start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    value = text.substr(start, i - start);
    int n;
    double d;
    // The narrowest reading is tried first: 3 becomes an integer, 3.5 a double, and 3000000000,
    // too big for an int, a double as well.
    if (ParseInt(value, n))
      out[key] = n;
    else if (ParseNumber(value, d))
      out[key] = d;
    else if (value == "true" || value == "false")
      out[key] = value == "true";
    else
      out[key] = value;
  }
  return out;
}

}  // namespace

// Like ParseInt, needs the whole text to be the number. stod also accepts "inf" and "nan", which
// the isfinite test refuses, so spans and axis values computed from the result start from a finite
// number.
bool ParseNumber(const std::string& s, double& out) {
  try {
    size_t used = 0;
    out = std::stod(s, &used);
    return used == s.size() && std::isfinite(out);
  } catch (...) {
    return false;
  }
}

// Splits at white space, with double quotes keeping spaces and '#' inside a word. A quote may open
// in the middle of a word: ab"c d" is the one word "abc d". A quote left open runs to the end of
// the line, and there is no escape for a quote character.
std::vector<std::string> SplitCommand(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  // `any` tells an empty quoted word from no word at all: "" sets it without adding a character,
  // so an empty argument is kept, while a run of spaces adds nothing.
  bool quoted = false, any = false;
  for (char c : line) {
    if (quoted) {
      if (c == '"')
        quoted = false;
      else
        word += c;
      continue;
    }
    // Outside quotes a '#' ends the line even inside a word: a#b gives "a".
    if (c == '#') break;
    if (c == '"') {
      quoted = any = true;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// The order matters here: the log file is opened before the engine exists, the statics are reset
// before the components register, and the sinks are added last, after the lines already logged
// have been passed on by hand.
Runner::Runner(const RunnerOptions& options, std::FILE* out) : options_(options), out_(out, options.json) {
  EngineOptions eo;
  eo.seed = options.seed;
  eo.contentDir = options.contentDir;
  // An empty path is what `fresh` means to the store; it wins over a save path given along with
  // it.
  eo.storePath = options.fresh ? "" : (options.save.empty() ? SettingsStore::DefaultPath() : options.save);
  if (!options.logFile.empty()) {
    logFile_ = std::fopen(options.logFile.c_str(), "w");
    if (!logFile_) throw UsageError("cannot write the log " + options.logFile + " (" + std::strerror(errno) + ")");
  }
  engine_ = std::make_unique<Engine>(eo);
  // Checked before anything is registered or attached, since the run must not go on with a save
  // that another process holds.
  if (engine_->Store().State() == SettingsStore::Keeping::InUse)
    throw SaveInUse("the save " + eo.storePath + " is in use by another process (is another game running on it?)");
  // Reset first: registration fills the peer slots between folders (the weapon claim, the
  // rewarded grenade, the look speed), and a reset after it would empty them again.
  ResetGameStatics();
  RegisterGameComponents(engine_->Types());
  CoreRuntime::Attach(*engine_);
  Log& log = engine_->GetLog();
  // Lines written while the engine started (a save set aside, say) reach the file or stderr too.
  auto sink = [this](const LogLine& line) {
    // With a log file, lines of all levels go there and none to stderr; without one, stderr gets
    // those above or other than Info.
    if (logFile_) {
      // Flushed line by line, so the file is complete up to the last line even if the program
      // dies. Only the first write error is kept, for FinishOutput.
      if ((std::fprintf(logFile_, "[%.3f] %s %s\n", line.gameTime, LogLevelName(line.level), line.text.c_str()) < 0 ||
           std::fflush(logFile_) != 0) &&
          logError_.empty())
        logError_ = std::strerror(errno);
    } else if (line.level != LogLevel::Info) {
      std::fprintf(stderr, "%s: %s\n", LogLevelName(line.level), line.text.c_str());
    }
  };
  // These lines came before the sink was there. It is added only after this loop, so that none is
  // written twice.
  for (auto& line : log.Lines()) {
    sink(line);
    if (line.text.find("is not a valid store") != std::string::npos)
      Note("save", "the save file was not a valid store; it was set aside and a fresh profile starts");
  }
  if (engine_->Store().State() == SettingsStore::Keeping::ReadOnly)
    Note("save",
         "the game cannot save now: the saved profile is shown, and progress is kept once the save can be "
         "written again");
  log.AddSink(sink);
  StandInServices& services = engine_->StandIns();
  if (!options.analyticsFile.empty()) services.Analytics().SetOutputFile(options.analyticsFile);
  // The journal may be written from the remote-configuration worker: keep entries, print them
  // on the main thread after the frame.
  services.Journal().AddSink([this](const JournalEntry& e) {
    // Drops the other services' entries before taking the lock, as FlushJournal would print
    // nothing for them.
    if (e.service != "ads" && e.service != "analytics") return;
    std::lock_guard lock(journalMutex_);
    pendingJournal_.push_back(e);
  });
}

Runner::~Runner() {
  // The engine goes first because its log sink writes to logFile_ and its journal sink uses the
  // mutex and list of this object; lines logged while it shuts down still need them.
  engine_.reset();
  if (logFile_) std::fclose(logFile_);
}

// Closes the log and gathers the write errors of both outputs, joined by "; ", or gives an empty
// string. fclose is checked because buffered text may fail only then. With logFile_ null the
// destructor does not close it again, and later warnings go to stderr.
std::string Runner::FinishOutput() {
  if (logFile_) {
    if (std::fclose(logFile_) != 0 && logError_.empty()) logError_ = std::strerror(errno);
    logFile_ = nullptr;
  }
  std::string error;
  if (!out_.WriteError().empty()) error = "the transcript could not be written (" + out_.WriteError() + ")";
  if (!logError_.empty())
    error +=
        (error.empty() ? "" : "; ") + ("the log " + options_.logFile + " could not be written (" + logError_ + ")");
  return error;
}

// Lines noted before the engine exists carry time 0.
void Runner::Note(const std::string& kind, const std::string& text, const Json& fields) {
  out_.Line(engine_ ? engine_->GetTime().gameTime : 0.0, kind, text, fields);
}

// The one place where failures are counted; the summary reports the number.
void Runner::Fail(const std::string& where, const std::string& message) {
  ++failures_;
  Note("error", where + ": " + message, {{"where", where}, {"message", message}});
}

// The mark goes with the journal: an old one kept after clearing could skip entries made later.
void Runner::ForgetSounds() {
  engine_->System<Audio>().ClearJournal();
  audioMark_ = 0;
}

bool Runner::Boot() {
  std::string first = engine_->GetContent().SceneName(0);
  if (first.empty() || !engine_->LoadScene(first)) {
    const Content& content = engine_->GetContent();
    Fail("boot", content.HasFolder() ? "the content folder " + content.Root() + " has no first scene to start"
                                     : "no content folder was given");
    return false;
  }
  // One frame is played before the first command, so that Observe reports the scene and its open
  // panels.
  StepFrames(1);
  return true;
}

// Calls `value` at once to have something to compare with, so the starting value is not printed,
// only later changes. The function must stay callable for as long as the runner steps frames.
void Runner::Watch(const std::string& name, std::function<std::string()> value) {
  std::string now = value();
  watches_.push_back({name, std::move(value), now});
}

// A name used before is replaced. Names starting with "expect " are looked up by Expect; others by
// the first word of the line, after the built-in commands.
void Runner::AddCommand(const std::string& name, const std::string& usage, Command command) {
  commands_[name] = {usage, std::move(command)};
}

void Runner::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    auto start = std::chrono::steady_clock::now();
    // The count is read right before and right after Step, so allocations made by Observe and the
    // frame observers stay out of stepAllocations_.
    uint64_t allocations = AllocationCount();
    engine_->Step(1.0 / options_.fps);
    stepAllocations_ += AllocationCount() - allocations;
    auto stepped = std::chrono::steady_clock::now();
    ++frames_;
    Observe();
    engineSeconds_ += std::chrono::duration<double>(stepped - start).count();
    // Called last, when the counters and the transcript are up to date for this frame. An observer
    // may throw to end the run, as the replay's does; the exception passes out through the command
    // that was stepping.
    for (auto& observer : frameObservers_) observer();
  }
}

void Runner::Advance(double seconds) {
  // Rounds up, so 0.05 s at 30 fps (1.5 frames) plays 2. The small subtraction absorbs rounding
  // error: 0.07 * 100 comes out just above 7 and would otherwise play 8 frames.
  double frames = std::ceil(seconds * options_.fps - 1e-9);
  StepFrames(static_cast<int>(std::clamp(frames, 0.0, kMaxFramesPerCommand)));
}

// Empty when the span fits. Callers ask this first because Advance cuts a longer span down without
// a word.
std::string Runner::CheckSpan(double seconds) const {
  if (seconds * options_.fps <= kMaxFramesPerCommand) return "";
  return fmt::format("{} s is more than one command may simulate ({:.0f} frames, {:.0f} s at {} fps)", seconds,
                     kMaxFramesPerCommand, kMaxFramesPerCommand / options_.fps, options_.fps);
}

void Runner::FlushJournal() {
  std::vector<JournalEntry> entries;
  {
    // Takes the entries out in one swap, so the lock is not held while they are formatted and
    // printed and a worker can go on adding.
    std::lock_guard lock(journalMutex_);
    entries.swap(pendingJournal_);
  }
  for (auto& e : entries) {
    // rfind at position 0 asks whether the call starts with "LogEvent". A longer name with that
    // start is shown as an event too, but marked failed.
    if (e.service == "analytics" && e.call.rfind("LogEvent", 0) == 0) {
      Json fields = {{"event", KeyValues(e.detail, "name")}};
      if (e.call != "LogEvent") fields["failed"] = true;
      Note("event", e.detail, fields);
    } else if (e.service == "ads") {
      // Only these ad calls are printed, and Notify just for a completed rewarded video; the rest
      // of the ad journal is passed over.
      static const char* shown[] = {"Initialize", "ShowBanner", "HideBanner",  "ShowInterstitial", "ShowNative",
                                    "HideNative", "ShowIcon",   "DestroyIcon", "LoadRewarded",     "ShowRewarded"};
      if (std::find(std::begin(shown), std::end(shown), e.call) != std::end(shown))
        Note("ad", e.call + " " + e.detail, {{"call", e.call}, {"args", KeyValues(e.detail)}});
      else if (e.call == "Notify" && e.detail.find("RewardedCompleted") != std::string::npos)
        Note("ad", "rewarded video watched to the end", {{"call", "Notify"}, {"notification", "RewardedCompleted"}});
    }
  }
}

// Runs after each stepped frame and prints only what changed since the last one. The scene comes
// before the panels, as a new scene empties the set they are compared with.
void Runner::Observe() {
  FlushJournal();
  if (engine_->ActiveSceneName() != lastScene_) {
    lastScene_ = engine_->ActiveSceneName();
    // Without this, the old scene's panels would be reported as closed. From an empty set, those
    // found in the new scene are all reported as opened.
    openPanels_.Reset();
    Note("scene", lastScene_ + " loaded", {{"scene", lastScene_}});
  }
  // Panels open and close only through activation, renaming or reparenting: rescan only then.
  openPanels_.Get(engine_->ActivationVersion(), [&](std::set<std::string>& open) {
    // `open` still holds the paths found last time, so the two loops below print what is new and
    // what is gone. Panels sharing one path count as one.
    std::set<std::string> panels;
    engine_->VisitObjects(
        [&](GameObject& o) {
          if (LooksLikePanel(o.Name())) panels.insert(o.Path());
        },
        false);
    for (auto& p : panels)
      if (!open.count(p)) Note("open", p, {{"panel", p}});
    for (auto& p : open)
      if (!panels.count(p)) Note("close", p, {{"panel", p}});
    open = std::move(panels);
  });
  if (engine_->TimeScale() != lastTimeScale_) {
    lastTimeScale_ = engine_->TimeScale();
    Note("time", fmt::format("time scale {}", lastTimeScale_), {{"timeScale", lastTimeScale_}});
  }
  for (auto& w : watches_) {
    std::string now = w.value();
    if (now != w.last) {
      int from, to;
      Json fields = {{"value", w.name}};
      // Numbers are given as numbers in the fields only when both the old and the new text are
      // integers; otherwise both stay text.
      if (ParseInt(w.last, from) && ParseInt(now, to))
        fields["from"] = from, fields["to"] = to;
      else
        fields["from"] = w.last, fields["to"] = now;
      Note(w.name, w.last + " -> " + now, fields);
      w.last = now;
    }
  }
}

namespace {

// Where an object comes in a walk of the hierarchy: its place among its siblings and each parent's
// among theirs, from the root down. Objects compare in walk order as these do.
std::vector<int> WalkPlace(const GameObject& o) {
  // Collected from the object upwards, then reversed. The third child of the first root gives {0,
  // 2}, which sorts after its parent {0} and before the second root {1}.
  std::vector<int> place;
  for (const GameObject* at = &o; at; at = at->Parent()) place.push_back(at->SiblingIndex());
  std::reverse(place.begin(), place.end());
  return place;
}

}  // namespace

// Finds the one object a script means, or gives null and fills `error`. A name with '/' is tried
// as a path, then as a plain name, then tail by tail for spawned objects. A plain name shared by
// several objects is accepted only if exactly one of them is shown.
GameObject* Runner::FindObject(const std::string& name, std::string& error) const {
  bool isPath = name.find('/') != std::string::npos;
  GameObject* o = isPath ? engine_->FindByPath(name) : nullptr;
  if (!o) {
    std::vector<GameObject*> all = engine_->FindAllNamed(name);
    if (all.size() > 1) {
      // Prefer the one a player can see.
      GameObject* active = nullptr;
      int shown = 0;
      for (auto* g : all)
        if (g->ActiveInHierarchy() && shown++ == 0) active = g;
      // With none shown, or two and more, choosing one would be a guess, so the script is asked
      // for a path.
      if (shown == 1) return active;
      error = fmt::format("\"{}\" names {} objects; give a path", name, all.size());
      return nullptr;
    }
    if (!all.empty()) o = all[0];
  }
  if (!o && isPath) {
    // Spawned objects (zombies, civilians) share their template's paths: the first one shown in
    // the hierarchy, one that can still be hit before one whose collider is off (a body that has
    // fallen). A name made in code may hold a '/', so each tail of the path is a name to look up
    // (the whole of it was, above).
    GameObject* fallen = nullptr;
    std::vector<int> hittablePlace, fallenPlace;
    // For "A/B/C" the names tried are "B/C" and then "C"; the comparison with the full path below
    // throws out namesakes that live elsewhere.
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
      for (GameObject* g : engine_->FindAllNamed(name.substr(slash + 1))) {
        if (!g->ActiveInHierarchy() || g->Path() != name) continue;
        auto* c = g->GetComponent<Collider>();
        // An object without a collider counts as one that can be hit.
        bool hittable = !c || c->Enabled();
        // A reference to the leader of this object's group, so the one comparison below serves
        // both groups. `o` is still null when the search starts.
        GameObject*& best = hittable ? o : fallen;
        std::vector<int>& bestPlace = hittable ? hittablePlace : fallenPlace;
        std::vector<int> place = WalkPlace(*g);
        if (!best || place < bestPlace) best = g, bestPlace = std::move(place);
      }
    if (!o) o = fallen;
  }
  if (!o) error = "no object \"" + name + "\" in scene " + engine_->ActiveSceneName();
  return o;
}

// True for an empty or comment-only line. A failed command is reported under `where` and counted,
// but nothing is thrown.
bool Runner::Execute(const std::string& line, const std::string& where) {
  std::vector<std::string> args = SplitCommand(line);
  if (args.empty()) return true;
  std::string error = Run(args);
  if (!error.empty()) {
    Fail(where, error);
    return false;
  }
  return true;
}

// Goes on after a failed command, so one run shows all failures. Blank lines are counted too,
// which keeps "name:3" pointing at the third line of the script.
void Runner::RunScript(std::istream& in, const std::string& name) {
  std::string line;
  int number = 0;
  while (!quit_ && std::getline(in, line)) Execute(line, name + ":" + std::to_string(++number));
}

void Runner::Prompt(std::istream& in, std::string* typed) {
  std::string line;
  int number = 0;
  for (;;) {
    std::fputs("hedgerow> ", stdout);
    std::fflush(stdout);
    if (!std::getline(in, line)) break;
    // Recorded before it runs, so the text holds the line even if the command fails or quits.
    // `typed` may be null.
    if (typed) *typed += line + "\n";
    Execute(line, "prompt:" + std::to_string(++number));
    if (quit_) break;
  }
}

namespace {
// A speed-up with one decimal below 10, so a slow run does not read as "1 times".
std::string Times(double played, double seconds) {
  // No measurable time, as when no frame was stepped, would mean a division by zero.
  if (seconds <= 0) return "-";
  double x = played / seconds;
  return x < 10 ? fmt::format("{:.1f}", x) : fmt::format("{:.0f}", x);
}
}  // namespace

void Runner::PrintSummary() {
  double played = engine_->GetTime().realTime;
  // Wall time since the runner started, with waiting and printing included; engineSeconds_ holds
  // only the time spent inside Step.
  double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  Note("summary",
       fmt::format("{} frames simulated, {:.1f} s of play; the run {} times faster than real time, the "
                   "simulation alone {} times{}",
                   frames_, played, Times(played, whole), Times(played, engineSeconds_),
                   failures_ ? fmt::format(", {} failed", failures_) : ""),
       {{"frames", frames_}, {"seconds", played}, {"failed", failures_}});
}

void Runner::Help() {
  std::string text =
      "commands (one a line, # starts a comment):\n"
      "  wait SECONDS | frames N              advance the clock\n"
      "  press NAME [N]                       click a visible button (object name, path or label; N-th of several)\n"
      "  hold NAME | release NAME             press and release a hold control\n"
      "  toggle NAME on|off | slide NAME V    set a toggle or a slider as the player would\n"
      "  key Space|Escape|Back | axis NAME V  keys and held axes\n"
      "  ads rewarded on|off | net on|off     the simulated ad service and the device's connection\n"
      "  expect scene|active|inactive|text|pref|timescale|event|ad|played|log ...\n"
      "  expect played CLIP TIMES | heard CLIP | silent CLIP   sound set off by the latest action\n"
      "  expect allocations SECONDS           play SECONDS of frames that make no heap allocation\n"
      "  show | dump [NAME] | log [N] | events | goto SCENE | quit | help\n";
  for (auto& [name, extra] : commands_) text += "  " + extra.usage + "\n";
  out_.Raw(text);
}

// Gives an empty string on success and the error text otherwise; `a` must have at least one word,
// which Execute sees to. Built-in commands are tried first, so an added one cannot replace them.
std::string Runner::Run(const std::vector<std::string>& a) {
  const std::string& cmd = a[0];
  Input& input = engine_->System<Input>();
  static const std::set<std::string> playerActions = {"press", "hold", "release", "toggle", "slide", "key"};
  if (playerActions.count(cmd)) {
    const Audio& audio = engine_->System<Audio>();
    // Set before the action, so the sounds it starts at once are counted. Dropped entries are
    // included, which makes the mark a position in the whole history and not an index into the
    // present list.
    audioMark_ = audio.DroppedEntries() + audio.Entries().size();
  }
  if (cmd == "help") {
    Help();
    return "";
  }
  if (cmd == "quit") {
    quit_ = true;
    return "";
  }
  if (cmd == "wait") {
    double s;
    if (a.size() != 2 || !ParseNumber(a[1], s) || s < 0) return "usage: wait SECONDS";
    if (std::string e = CheckSpan(s); !e.empty()) return "wait " + a[1] + ": " + e;
    Advance(s);
    return "";
  }
  if (cmd == "frames") {
    int n;
    if (a.size() != 2 || !ParseInt(a[1], n) || n < 0) return "usage: frames N";
    if (n > kMaxFramesPerCommand)
      return fmt::format("frames {}: more than the {:.0f} frames one command may simulate", n, kMaxFramesPerCommand);
    StepFrames(n);
    return "";
  }
  if (cmd == "press") {
    if (a.size() != 2 && a.size() != 3) return "usage: press NAME [N]";
    int nth = 1;
    if (a.size() == 3 && (!ParseInt(a[2], nth) || nth < 1)) return "usage: press NAME [N]";
    // A button matches by object name, path or label, in the order UsableButtons gives them; N
    // counts within these matches.
    std::vector<Button*> matches;
    for (Button* b : UiQuery(*engine_).UsableButtons())
      if (b->Object().Name() == a[1] || b->Object().Path() == a[1] || b->Label() == a[1]) matches.push_back(b);
    if (matches.size() < static_cast<size_t>(nth)) {
      // The remaining lines only choose the message, from the most telling to the least: seen but
      // not usable, there but not visible, not found.
      Button* seen = UiQuery(*engine_).FindButton(a[1]);
      if (seen) return "button \"" + a[1] + "\" is visible but cannot be used now";
      std::string error;
      GameObject* o = FindObject(a[1], error);
      if (o && o->GetComponent<Button>()) return "button \"" + a[1] + "\" is not visible";
      return "no usable button \"" + a[1] + "\" on screen";
    }
    Button* b = matches[static_cast<size_t>(nth - 1)];
    // Noted before the click, so path and label are read before any handler can change them. No
    // frame is stepped here; the script has to wait for what needs time.
    Note("press", b->Object().Path(), {{"object", b->Object().Path()}, {"label", b->Label()}});
    b->Click();
    return "";
  }
  if (cmd == "hold" || cmd == "release") {
    if (a.size() != 2) return "usage: " + cmd + " NAME";
    std::string error;
    GameObject* o = FindObject(a[1], error);
    if (!o) return error;
    auto* t = o->GetComponent<EventTrigger>();
    if (!t) return "\"" + a[1] + "\" is not a hold control";
    bool ok = cmd == "hold" ? t->Press() : t->Release();
    if (!ok) return "\"" + a[1] + "\" cannot be " + (cmd == "hold" ? "held" : "released") + " now";
    Note(cmd, o->Path(), {{"object", o->Path()}});
    return "";
  }
  if (cmd == "toggle") {
    bool on;
    if (a.size() != 3 || !OnOff(a[2], on)) return "usage: toggle NAME on|off";
    std::string error;
    GameObject* o = FindObject(a[1], error);
    if (!o) return error;
    auto* t = o->GetComponent<Toggle>();
    if (!t) return "\"" + a[1] + "\" is not a toggle";
    // A toggle already in the wanted state is left alone and counts as done, since a click would
    // turn it the wrong way.
    if (t->IsOn() != on && !t->Click()) return "toggle \"" + a[1] + "\" cannot be used now";
    Note("toggle", o->Path() + (on ? " on" : " off"), {{"object", o->Path()}, {"on", on}});
    return "";
  }
  if (cmd == "slide") {
    double v;
    if (a.size() != 3 || !ParseNumber(a[2], v)) return "usage: slide NAME VALUE";
    std::string error;
    GameObject* o = FindObject(a[1], error);
    if (!o) return error;
    auto* s = o->GetComponent<Slider>();
    if (!s) return "\"" + a[1] + "\" is not a slider";
    if (!s->Slide(static_cast<float>(v))) return "slider \"" + a[1] + "\" cannot be used now";
    Note("slide", o->Path() + " " + a[2], {{"object", o->Path()}, {"value", v}});
    return "";
  }
  if (cmd == "key") {
    if (a.size() != 2) return "usage: key Space|Escape|Back";
    if (!KeyFromName(a[1])) return "unknown key \"" + a[1] + "\"";
    input.PressKey(a[1]);
    Note("key", a[1], {{"key", a[1]}});
    return "";
  }
  if (cmd == "axis") {
    double v;
    if (a.size() != 3 || !ParseNumber(a[2], v)) return "usage: axis NAME VALUE";
    // Set as both the plain and the virtual axis, so code that reads either one gets the value.
    input.SetAxis(a[1], static_cast<float>(v));
    input.SetVirtualAxis(a[1], static_cast<float>(v));
    return "";
  }
  if (cmd == "ads") {
    bool on;
    if (a.size() != 3 || a[1] != "rewarded" || !OnOff(a[2], on)) return "usage: ads rewarded on|off";
    engine_->StandIns().Ads().SetRewardedAvailable(on);
    Note("ads", std::string("rewarded videos ") + (on ? "available" : "unavailable"), {{"rewardedAvailable", on}});
    return "";
  }
  if (cmd == "net") {
    bool on;
    if (a.size() != 2 || !OnOff(a[1], on)) return "usage: net on|off";
    engine_->StandIns().Application().SetInternetReachable(on);
    Note("net", on ? "online" : "offline", {{"online", on}});
    return "";
  }
  if (cmd == "expect") return Expect(a);
  if (cmd == "show") {
    std::string text = "screen of " + engine_->ActiveSceneName() + ":";
    for (auto& l : UiQuery(*engine_).Describe()) text += "\n  " + l;
    out_.Raw(text);
    return "";
  }
  if (cmd == "dump") {
    if (a.size() == 1) {
      Json all = Json::array();
      // Without a name the roots are printed as one array; with a name, the object stands alone.
      for (size_t i = 0; i < engine_->RootCount(); ++i) all.push_back(engine_->Dump(*engine_->Root(i)));
      out_.Raw(all.dump(2));
      return "";
    }
    std::string error;
    GameObject* o = FindObject(a[1], error);
    if (!o) return error;
    out_.Raw(engine_->Dump(*o).dump(2));
    return "";
  }
  if (cmd == "log") {
    int n = 20;
    if (a.size() > 2 || (a.size() == 2 && (!ParseInt(a[1], n) || n < 0))) return "usage: log [N]";
    auto lines = engine_->GetLog().Lines();
    // Start of the last n lines: 50 lines and n = 20 give 30. The sizes are compared first because
    // an unsigned difference would wrap when there are fewer lines than asked for.
    size_t from = lines.size() > static_cast<size_t>(n) ? lines.size() - static_cast<size_t>(n) : 0;
    std::string text;
    for (size_t i = from; i < lines.size(); ++i)
      text += fmt::format("{}[{:.2f}] {} {}", i > from ? "\n" : "", lines[i].gameTime, LogLevelName(lines[i].level),
                          lines[i].text);
    out_.Raw(text);
    return "";
  }
  if (cmd == "events") {
    std::string text;
    for (auto& e : engine_->StandIns().Journal().Entries())
      if (e.service == "analytics") text += e.ToString() + "\n";
    out_.Raw(text.empty() ? "no analytics events yet" : text);
    return "";
  }
  if (cmd == "goto") {
    if (a.size() != 2) return "usage: goto SCENE";
    // Asked separately from loading, so that a misspelt name and a scene that fails to build give
    // different messages.
    if (!engine_->GetContent().HasScene(a[1])) return "no scene \"" + a[1] + "\" in the content";
    if (!engine_->LoadScene(a[1])) return "the scene \"" + a[1] + "\" could not be built (the log says why)";
    Note("test", "goto " + a[1] + " (a shortcut for testing, not a player's action)", {{"goto", a[1]}});
    // As in Boot, one frame lets Observe report the new scene before the next command.
    StepFrames(1);
    return "";
  }
  if (auto it = commands_.find(cmd); it != commands_.end()) return it->second.command(a);
  return "unknown command \"" + cmd + "\" (try help)";
}

// Tries the built-in expectations by their word and number of words, then those added under
// "expect WHAT". A known word with the wrong number of words mostly falls through to the last
// message.
std::string Runner::Expect(const std::vector<std::string>& a) {
  if (a.size() < 2) return "usage: expect WHAT ...";
  const std::string& what = a[1];
  // A met expectation is noted and gives an empty string; an unmet one is returned as text, for
  // Execute to report and count.
  auto result = [&](bool ok, const std::string& found) -> std::string {
    if (ok) {
      Note("expect", Join(a, 1) + " ok", {{"expectation", Join(a, 1)}, {"ok", true}});
      return "";
    }
    return "expected " + Join(a, 1) + ", found " + found;
  };
  if (what == "scene" && a.size() == 3) return result(engine_->ActiveSceneName() == a[2], engine_->ActiveSceneName());
  if ((what == "active" || what == "inactive") && a.size() == 3) {
    std::string error;
    GameObject* o = FindObject(a[2], error);
    // An object that is not there passes as inactive, so a script need not know whether the game
    // hides or destroys it.
    if (!o) return what == "inactive" ? result(true, "") : error;
    bool active = o->ActiveInHierarchy();
    return result(active == (what == "active"), active ? "active" : "inactive");
  }
  if (what == "text" && a.size() >= 4) {
    std::string error;
    GameObject* o = FindObject(a[2], error);
    if (!o) return error;
    auto* t = o->GetComponent<Text>();
    // The object's own text is preferred; a button, say, carries its label on a child.
    if (!t) t = o->GetComponentInChildren<Text>(true);
    if (!t) return "\"" + a[2] + "\" has no text";
    std::string want = Join(a, 3);
    return result(t->text == want, "\"" + t->text + "\"");
  }
  if (what == "pref" && a.size() >= 4) {
    SettingsStore& store = engine_->Store();
    const std::string& key = a[2];
    std::string want = Join(a, 3);
    if (!store.HasKey(key)) return result(false, "no key \"" + key + "\"");
    // The type is found by asking with a default that gives itself away. If INT_MIN comes back,
    // asking again with 0 tells a stored INT_MIN from the default.
    int i = store.GetInt(key, INT_MIN);
    if (i != INT_MIN || store.GetInt(key, 0) == INT_MIN) return result(std::to_string(i) == want, std::to_string(i));
    // NaN plays the same part for floats. The tolerance below is needed because a stored 0.1 is a
    // float and not equal to the double 0.1.
    float f = store.GetFloat(key, NAN);
    if (!std::isnan(f)) {
      double w;
      return result(ParseNumber(want, w) && std::abs(w - f) < 1e-4, fmt::format("{}", f));
    }
    std::string s = store.GetString(key);
    return result(s == want, "\"" + s + "\"");
  }
  if (what == "timescale" && a.size() == 3) {
    double w;
    if (!ParseNumber(a[2], w)) return "usage: expect timescale VALUE";
    return result(std::abs(engine_->TimeScale() - w) < 1e-9, fmt::format("{}", engine_->TimeScale()));
  }
  if (what == "event" && a.size() == 3) return result(engine_->StandIns().Analytics().Sent(a[2]), "no such event");
  if (what == "ad" && a.size() == 4) {
    static const std::map<std::string, std::string> calls = {{"banner", "ShowBanner"},
                                                             {"interstitial", "ShowInterstitial"},
                                                             {"native", "ShowNative"},
                                                             {"rewarded", "ShowRewarded"},
                                                             {"icon", "ShowIcon"}};
    auto it = calls.find(a[2]);
    if (it == calls.end()) return "usage: expect ad banner|interstitial|native|rewarded|icon PLACEMENT";
    // The added spaces make the placement match as a whole word: "main" does not match
    // "placement=main_menu", and still matches at the end of the detail.
    bool found = false;
    for (auto& e : engine_->StandIns().Journal().Entries())
      if (e.service == "ads" && e.call == it->second &&
          (e.detail + " ").find("placement=" + a[3] + " ") != std::string::npos)
        found = true;
    return result(found, "no such request");
  }
  if (what == "log" && a.size() >= 3) {
    std::string want = Join(a, 2);
    bool found = false;
    for (auto& line : engine_->GetLog().Lines()) found |= line.text.find(want) != std::string::npos;
    return result(found, "no such log line");
  }
  if (what == "allocations" && a.size() == 3) {
    // The game's own frames only: the runner's observing between them is not counted. A span of
    // play, not a count of frames, so that the same stretch of the game is held at any frame rate.
    double seconds;
    // Written as !(seconds > 0) to refuse 0 as well: a span without frames would pass and prove
    // nothing.
    if (!ParseNumber(a[2], seconds) || !(seconds > 0)) return "usage: expect allocations SECONDS";
    if (std::string e = CheckSpan(seconds); !e.empty()) return "expect allocations " + a[2] + ": " + e;
    // The step counters run for the whole session, so only the differences belong to this span.
    const uint64_t before = stepAllocations_, framesBefore = frames_;
    Advance(seconds);
    uint64_t made = stepAllocations_ - before;
    return result(made == 0, fmt::format("{} heap allocations in {} frames", made, frames_ - framesBefore));
  }
  if (what == "played" && a.size() == 3) return result(engine_->System<Audio>().WasPlayed(a[2]), "not played");
  if ((what == "played" && a.size() == 4) || ((what == "heard" || what == "silent") && a.size() == 3)) {
    // What the player's latest action set off: how often the clip started, and whether it could be heard.
    const Audio& audio = engine_->System<Audio>();
    const auto& entries = audio.Entries();
    int starts = 0;
    int audible = 0;
    // The mark counts every entry ever made: the journal drops its older half now and then.
    const size_t dropped = audio.DroppedEntries();
    // Turns the mark into an index. A mark of 42 with 30 entries dropped starts at 12; if more
    // than 42 were dropped, it starts at the oldest entry left.
    for (size_t i = audioMark_ > dropped ? audioMark_ - dropped : 0; i < entries.size(); ++i) {
      const AudioJournalEntry& e = entries[i];
      if (e.clip != a[2] || (e.kind != AudioEventKind::Play && e.kind != AudioEventKind::OneShot)) continue;
      ++starts;
      // A muted or zero-volume start still counts for "played CLIP TIMES", but not for "heard".
      if (!e.muted && e.volume > 0.0f) ++audible;
    }
    const std::string seen = fmt::format("{} start(s) since the last action, {} audible", starts, audible);
    if (what == "heard") return result(audible > 0, seen);
    // Also true when the clip did not start at all.
    if (what == "silent") return result(audible == 0, seen);
    int want;
    if (!ParseInt(a[3], want) || want < 0) return "usage: expect played CLIP [TIMES]";
    return result(starts == want, seen);
  }
  if (auto it = commands_.find("expect " + what); it != commands_.end()) {
    // An added expectation returns only its error; the "ok" line is written here, so it reads like
    // those of the built-in ones.
    std::string error = it->second.command(a);
    if (error.empty()) Note("expect", Join(a, 1) + " ok", {{"expectation", Join(a, 1)}, {"ok", true}});
    return error;
  }
  return "unknown expectation \"" + Join(a, 1) + "\"";
}

}  // namespace hedgerow::runner
