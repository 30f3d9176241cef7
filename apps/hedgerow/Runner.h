#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "KeptWalk.h"
#include "Transcript.h"
#include "platform/engine/Engine.h"
#include "platform/services/ServiceJournal.h"

namespace hedgerow::runner {

struct RunnerOptions {
  std::string save;    // settings store file; empty: the user's data folder
  bool fresh = false;  // an empty in-memory profile, the save untouched
  uint64_t seed = 1;
  int fps = 60;
  std::string analyticsFile;
  bool json = false;
  std::string logFile;  // the engine's log; empty: warnings and errors to stderr
  std::string contentDir = HEDGEROW_CONTENT_DIR;
};

// A command line the runner cannot act on (exit status 2).
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Another process holds the save (exit status 3).
class SaveInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Plays the game headless: boots the first scene, runs commands (from a script, a prompt or the
// built-in demonstration) through the input, the interface and the services only, and prints what
// happens. A failed command or expectation is reported with its line and counted; the run goes on.
class Runner {
 public:
  Runner(const RunnerOptions& options, std::FILE* out);
  ~Runner();

  bool Boot();
  // One command line. `where` names it in messages ("demo.txt:12").
  bool Execute(const std::string& line, const std::string& where);
  void RunScript(std::istream& in, const std::string& name);
  // `typed`, when given, receives every line typed, a line each (a trace keeps them as its script).
  void Prompt(std::istream& in, std::string* typed = nullptr);
  void PrintSummary();
  // Closes the log; why the transcript or the log lost lines ("" when nothing was lost).
  std::string FinishOutput();

  int Failures() const { return failures_; }
  bool QuitRequested() const { return quit_; }
  // Forgets the sounds played so far, and where the player's latest action left the runner in
  // them, as a fresh runner has it (a fuzz target plays input after input in one runner).
  void ForgetSounds();
  Engine& GetEngine() { return *engine_; }
  Transcript& Out() { return out_; }
  const RunnerOptions& Options() const { return options_; }
  // Called after every frame, once the runner has looked at it (a trace, a replay's check).
  void AddFrameObserver(std::function<void()> observer) { frameObservers_.push_back(std::move(observer)); }

  // A value printed whenever it changes after a frame ("kills 2 -> 3").
  void Watch(const std::string& name, std::function<std::string()> value);
  // A command added by the game's side of the runner; returns an error message or "".
  using Command = std::function<std::string(const std::vector<std::string>& args)>;
  void AddCommand(const std::string& name, const std::string& usage, Command command);
  // Steps real time at the frame rate, observing after every frame.
  void Advance(double seconds);
  void StepFrames(int frames);
  // "" when `seconds` at the frame rate is a number of frames one command may simulate.
  std::string CheckSpan(double seconds) const;
  int Fps() const { return options_.fps; }
  // One command simulates at most this many frames (two days of play at 60 fps).
  static constexpr double kMaxFramesPerCommand = 1e7;
  // An object by name or path, as the inspection commands find it; empty with `error` set.
  GameObject* Find(const std::string& name, std::string& error) const { return FindObject(name, error); }

 private:
  std::string Run(const std::vector<std::string>& args);
  std::string Expect(const std::vector<std::string>& args);
  void Observe();
  void FlushJournal();
  void Fail(const std::string& where, const std::string& message);
  void Note(const std::string& kind, const std::string& text, const Json& fields = nullptr);
  GameObject* FindObject(const std::string& name, std::string& error) const;
  void Help();

  RunnerOptions options_;
  Transcript out_;
  std::unique_ptr<Engine> engine_;
  std::FILE* logFile_ = nullptr;
  std::string logError_;
  int failures_ = 0;
  bool quit_ = false;
  uint64_t frames_ = 0;
  double engineSeconds_ = 0;      // inside the engine's steps
  uint64_t stepAllocations_ = 0;  // heap allocations inside the engine's steps
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();

  struct Watched {
    std::string name;
    std::function<std::string()> value;
    std::string last;
  };
  std::vector<Watched> watches_;
  struct Extra {
    std::string usage;
    Command command;
  };
  std::map<std::string, Extra> commands_;
  KeptWalk<std::set<std::string>> openPanels_;  // their paths
  double lastTimeScale_ = 1.0;
  std::string lastScene_;
  // Where the audio journal stood before the player's latest action (press, toggle, key ...),
  // counted from its first entry ever (it drops its older half now and then): what that action
  // made the player hear starts there.
  size_t audioMark_ = 0;
  std::mutex journalMutex_;
  std::vector<JournalEntry> pendingJournal_;
  std::vector<std::function<void()>> frameObservers_;
};

// Splits a command line into words; "double quotes" keep spaces; '#' starts a comment.
std::vector<std::string> SplitCommand(const std::string& line);

// A whole finite number, nothing after it; a script's numbers go through here.
bool ParseNumber(const std::string& s, double& out);

}  // namespace hedgerow::runner
