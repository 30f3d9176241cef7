/*
 * Stores the state of axes, buttons and keys and answers reads of it, making one-frame edges by
 * comparing frame numbers instead of clearing flags. Button and key changes go through Set, which
 * stamps a Switch with NextFrame; the edge readers compare that stamp with ReadFrame. EndFrame
 * must therefore run at the end of each frame: it lets go of taps and moves ReadFrame on. Device
 * names are checked against the configured sets, virtual names are not. Handles point straight
 * into the maps and cache the name check, which namesVersion_ renews.
 */
#include "platform/input/Input.h"

#include <cmath>

namespace hedgerow {

namespace {

// The names every device offers; the game's own names come from its input configuration.
const char* const kStandardAxes[] = {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel"};
const char* const kStandardButtons[] = {"Fire1", "Fire2", "Fire3", "Jump", "Submit", "Cancel"};

}  // namespace

// Taking the current count as already ended makes the time before the first Step count as between
// Steps, so a press made then is readable at once.
Input::Input(Engine& engine) : engine_(engine), lastEndedFrame_(engine.GetTime().frameCount) { Reset(); }

// Emptying warned_ lets a name warn once more. lastEndedFrame_ stays as it is, because the
// engine's frame count runs on.
void Input::Reset() {
  axisNames_.clear();
  buttonNames_.clear();
  for (const char* name : kStandardAxes) axisNames_.insert(name);
  for (const char* name : kStandardButtons) buttonNames_.insert(name);
  axes_.clear();
  buttons_.clear();
  keys_ = {};
  virtualAxes_.clear();
  virtualButtons_.clear();
  warned_.clear();
}

void Input::DeclareAxis(const std::string& name) { namesVersion_ += axisNames_.insert(name).second; }
void Input::DeclareButton(const std::string& name) { namesVersion_ += buttonNames_.insert(name).second; }

// Changes always count from the next frame to start: between Steps that is the next Step's frame,
// during a frame it is the one after.
uint64_t Input::NextFrame() const { return engine_.GetTime().frameCount + 1; }

// The frame whose edges a reader sees: the running one, or between Steps the one about to run.
uint64_t Input::ReadFrame() const {
  uint64_t frame = engine_.GetTime().frameCount;
  // With frame 7 ended, a press is stamped 8 and reads as down both now and during frame 8. A
  // press made during frame 8 is stamped 9 and stays unseen until EndFrame has run.
  return frame == lastEndedFrame_ ? frame + 1 : frame;
}

void Input::Set(Switch& s, bool down) {
  // An explicit set overrides a pending tap, even when the state stays the same: setting a tapped
  // button down keeps it held.
  s.releaseAfter = 0;
  // Repeating the current state must not stamp again, or a caller that sets "down" every frame
  // would produce a new edge each time.
  if (s.held == down) return;
  s.held = down;
  (down ? s.downFrame : s.upFrame) = NextFrame();
}

void Input::Tap(Switch& s) {
  Set(s, true);
  // Comes after Set, which clears releaseAfter. Tapped at count 10, the switch goes down in frame
  // 11, EndFrame of 11 releases it, and "up" reads true in 12. Tapping a switch already held gives
  // no new down edge but still releases it.
  s.releaseAfter = NextFrame();
}

void Input::EndFrame() {
  const uint64_t frame = engine_.GetTime().frameCount;
  auto releaseDue = [&](Switch& s) {
    // A tap made during frame 10 carries 11, so the EndFrame of 10 leaves it down and it gets its
    // full frame. Zero means no release is pending.
    if (s.releaseAfter != 0 && s.releaseAfter <= frame) Set(s, false);
  };
  for (auto& [name, s] : buttons_) releaseDue(s);
  for (auto& s : keys_) releaseDue(s);
  for (auto& [name, s] : virtualButtons_) releaseDue(s);
  lastEndedFrame_ = frame;
}

bool Input::Known(const std::set<std::string>& names, const std::string& name, const char* kind) const {
  if (names.count(name)) return true;
  // The kind is part of the key, so an axis and a button of the same name each get their own
  // warning.
  if (warned_.insert(std::string(kind) + ":" + name).second)
    engine_.GetLog().Warning(std::string("Input: no ") + kind + " \"" + name +
                             "\" in the input configuration; it reads as released");
  return false;
}

// Axes

void Input::SetAxis(const std::string& name, float value) {
  // NaN is dropped before anything changes: the old value stays and the name does not join the
  // configuration.
  if (std::isnan(value)) return;
  // insert reports whether the name was new, so the version moves only then and setting a known
  // axis costs the handles no new lookup.
  namesVersion_ += axisNames_.insert(name).second;
  axes_[name] = value;
}

float Input::GetAxis(const std::string& name) const { return GetAxisRaw(name); }

float Input::GetAxisRaw(const std::string& name) const {
  if (!Known(axisNames_, name, "axis")) return 0.0f;
  auto it = axes_.find(name);
  return it == axes_.end() ? 0.0f : it->second;
}

// Buttons

void Input::SetButton(const std::string& name, bool down) {
  namesVersion_ += buttonNames_.insert(name).second;
  Set(buttons_[name], down);
}

void Input::TapButton(const std::string& name) {
  namesVersion_ += buttonNames_.insert(name).second;
  Tap(buttons_[name]);
}

// Null covers both an unknown name and a known one never set; callers read either as released.
const Input::Switch* Input::ButtonSwitch(const std::string& name) const {
  if (!Known(buttonNames_, name, "button")) return nullptr;
  auto it = buttons_.find(name);
  return it == buttons_.end() ? nullptr : &it->second;
}

bool Input::GetButton(const std::string& name) const {
  const Switch* s = ButtonSwitch(name);
  return s && s->held;
}

bool Input::GetButtonDown(const std::string& name) const {
  const Switch* s = ButtonSwitch(name);
  // Compares stamps without looking at held, so a press and release between the same two Steps
  // still show as down and up in the next frame, while GetButton gives false.
  return s && s->downFrame == ReadFrame();
}

bool Input::GetButtonUp(const std::string& name) const {
  const Switch* s = ButtonSwitch(name);
  return s && s->upFrame == ReadFrame();
}

// Keys

const Input::Switch* Input::KeySwitch(Key key) const {
  int i = KeyIndex(key);
  return i < 0 ? nullptr : &keys_[i];
}

// Guards the index into keys_. Key::Back equals Key::Escape, so both share one slot.
int Input::KeyIndex(Key key) {
  int i = static_cast<int>(key);
  return i > 0 && i < kKeyCount ? i : -1;
}

std::optional<Key> Input::KeyNamed(const std::string& name) const {
  std::optional<Key> key = KeyFromName(name);
  // "None" ends up here too, since KeyFromName does not return it.
  if (!key && warned_.insert("key:" + name).second)
    engine_.GetLog().Warning("Input: no key \"" + name + "\"; it reads as released");
  return key;
}

void Input::SetKey(Key key, bool down) {
  if (int i = KeyIndex(key); i >= 0) Set(keys_[i], down);
}

void Input::PressKey(Key key) {
  if (int i = KeyIndex(key); i >= 0) Tap(keys_[i]);
}

bool Input::GetKey(Key key) const {
  const Switch* s = KeySwitch(key);
  return s && s->held;
}

bool Input::GetKeyDown(Key key) const {
  const Switch* s = KeySwitch(key);
  return s && s->downFrame == ReadFrame();
}

bool Input::GetKeyUp(Key key) const {
  const Switch* s = KeySwitch(key);
  return s && s->upFrame == ReadFrame();
}

void Input::SetKey(const std::string& name, bool down) {
  if (auto key = KeyNamed(name)) SetKey(*key, down);
}

void Input::PressKey(const std::string& name) {
  if (auto key = KeyNamed(name)) PressKey(*key);
}

bool Input::GetKey(const std::string& name) const {
  auto key = KeyNamed(name);
  return key && GetKey(*key);
}

bool Input::GetKeyDown(const std::string& name) const {
  auto key = KeyNamed(name);
  return key && GetKeyDown(*key);
}

bool Input::GetKeyUp(const std::string& name) const {
  auto key = KeyNamed(name);
  return key && GetKeyUp(*key);
}

// On-screen controls

void Input::SetVirtualAxis(const std::string& name, float value) {
  if (std::isnan(value)) return;
  virtualAxes_[name] = value;
}

float Input::GetVirtualAxis(const std::string& name) const {
  auto it = virtualAxes_.find(name);
  return it == virtualAxes_.end() ? 0.0f : it->second;
}

void Input::SetVirtualButton(const std::string& name, bool down) { Set(virtualButtons_[name], down); }

// Uses find, so asking for an absent control neither adds an entry nor warns.
const Input::Switch* Input::VirtualSwitch(const std::string& name) const {
  auto it = virtualButtons_.find(name);
  return it == virtualButtons_.end() ? nullptr : &it->second;
}

bool Input::GetVirtualButton(const std::string& name) const {
  const Switch* s = VirtualSwitch(name);
  return s && s->held;
}

bool Input::GetVirtualButtonDown(const std::string& name) const {
  const Switch* s = VirtualSwitch(name);
  return s && s->downFrame == ReadFrame();
}

bool Input::GetVirtualButtonUp(const std::string& name) const {
  const Switch* s = VirtualSwitch(name);
  return s && s->upFrame == ReadFrame();
}

// Handles. A name's entry is made when its handle is, so the handle can point at it; an entry that
// was never set reads as an absent one does.
Input::AxisHandle Input::AxisNamed(const std::string& name) {
  AxisHandle h;
  // References to unordered_map elements survive rehashing, so later insertions leave this pointer
  // valid; erasing the entry would not. The name is not declared here, so an unconfigured one
  // still warns on its first read.
  h.value_ = &axes_[name];
  h.name_ = name;
  return h;
}

Input::ButtonHandle Input::ButtonNamed(const std::string& name) {
  ButtonHandle h;
  h.switch_ = &buttons_[name];
  h.name_ = name;
  return h;
}

Input::VirtualAxisHandle Input::VirtualAxisNamed(const std::string& name) {
  VirtualAxisHandle h;
  h.value_ = &virtualAxes_[name];
  return h;
}

Input::VirtualButtonHandle Input::VirtualButtonNamed(const std::string& name) {
  VirtualButtonHandle h;
  h.switch_ = &virtualButtons_[name];
  return h;
}

// Names only ever join the configuration, so a known name stays known and an unknown one needs
// another look only after a name joined.
bool Input::Known(const std::set<std::string>& names, const std::string& name, const char* kind, bool& known,
                  uint64_t& checked) const {
  if (known) return true;
  // A new handle has checked 0 while versions start at 1, so its first read does the lookup. If
  // that fails at version 3, later reads return here until a new name makes it 4.
  if (checked == namesVersion_) return false;
  known = Known(names, name, kind);
  checked = namesVersion_;
  return known;
}

float Input::GetAxis(const AxisHandle& axis) const {
  // A handle not obtained from AxisNamed has a null pointer and reads 0 without a warning.
  if (!axis.value_ || !Known(axisNames_, axis.name_, "axis", axis.known_, axis.checked_)) return 0.0f;
  return *axis.value_;
}

bool Input::GetButton(const ButtonHandle& button) const {
  if (!button.switch_ || !Known(buttonNames_, button.name_, "button", button.known_, button.checked_)) return false;
  return button.switch_->held;
}

bool Input::GetButtonDown(const ButtonHandle& button) const {
  if (!button.switch_ || !Known(buttonNames_, button.name_, "button", button.known_, button.checked_)) return false;
  return button.switch_->downFrame == ReadFrame();
}

}  // namespace hedgerow
