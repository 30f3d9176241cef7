#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

#include "platform/engine/Engine.h"
#include "platform/input/Key.h"

namespace hedgerow {

// The device's input, set by tests and the runner and read by the game. Lives as long as the engine.
//
// Two layers, as on a phone build:
//  - the device's own input: named axes, named buttons and keys. Which names exist is the input
//    configuration: a standard set, plus what DeclareAxis/DeclareButton add, plus any name that
//    has been set. Reading a name outside it gives 0 / false and one warning per name;
//  - the on-screen controls (joysticks, virtual buttons): virtual axes and buttons under their own
//    names. A control that is absent reads as released, silently.
// Axes hold their value until changed. Buttons and keys are held while down; "down" and "up" are
// true in exactly one frame: the next frame to start after the change. A change made between two
// Steps is seen in the frame of the following Step; one made during a frame (by a component) is
// seen in the next frame, so every component sees the edge once.
class Input : public EngineSystem {
  struct Switch;

 public:
  explicit Input(Engine& engine);

  // A name looked up once, for readers that poll it every frame: reading through a handle gives
  // what reading by name gives (warning included), without the lookup. Handles live as long as
  // the engine.
  class AxisHandle {
    friend class Input;
    const float* value_ = nullptr;
    std::string name_;
    mutable bool known_ = false;
    mutable uint64_t checked_ = 0;  // the names' version when it was last found unknown
  };
  class ButtonHandle {
    friend class Input;
    const Switch* switch_ = nullptr;
    std::string name_;
    mutable bool known_ = false;
    mutable uint64_t checked_ = 0;
  };
  class VirtualAxisHandle {
    friend class Input;
    const float* value_ = nullptr;
  };
  class VirtualButtonHandle {
    friend class Input;
    const Switch* switch_ = nullptr;
  };
  AxisHandle AxisNamed(const std::string& name);
  ButtonHandle ButtonNamed(const std::string& name);
  VirtualAxisHandle VirtualAxisNamed(const std::string& name);
  VirtualButtonHandle VirtualButtonNamed(const std::string& name);
  float GetAxis(const AxisHandle& axis) const;
  bool GetButton(const ButtonHandle& button) const;
  bool GetButtonDown(const ButtonHandle& button) const;
  float GetVirtualAxis(const VirtualAxisHandle& axis) const { return axis.value_ ? *axis.value_ : 0.0f; }
  bool GetVirtualButton(const VirtualButtonHandle& button) const { return button.switch_ && button.switch_->held; }

  void DeclareAxis(const std::string& name);
  void DeclareButton(const std::string& name);

  // Device axes. No smoothing: the value set is the value read.
  void SetAxis(const std::string& name, float value);
  float GetAxis(const std::string& name) const;
  float GetAxisRaw(const std::string& name) const;

  // Device buttons. TapButton is down for one frame and up in the frame after.
  void SetButton(const std::string& name, bool down);
  void TapButton(const std::string& name);
  bool GetButton(const std::string& name) const;
  bool GetButtonDown(const std::string& name) const;
  bool GetButtonUp(const std::string& name) const;

  // Keys, by enumerator or by name (see KeyFromName). PressKey is down for one frame and up in the
  // frame after.
  void SetKey(Key key, bool down);
  void PressKey(Key key);
  bool GetKey(Key key) const;
  bool GetKeyDown(Key key) const;
  bool GetKeyUp(Key key) const;
  void SetKey(const std::string& name, bool down);
  void PressKey(const std::string& name);
  bool GetKey(const std::string& name) const;
  bool GetKeyDown(const std::string& name) const;
  bool GetKeyUp(const std::string& name) const;

  // On-screen controls.
  void SetVirtualAxis(const std::string& name, float value);
  float GetVirtualAxis(const std::string& name) const;
  void SetVirtualButton(const std::string& name, bool down);
  bool GetVirtualButton(const std::string& name) const;
  bool GetVirtualButtonDown(const std::string& name) const;
  bool GetVirtualButtonUp(const std::string& name) const;

  void EndFrame() override;

  // Back to what a new Input has: the standard names only, nothing set, held or warned about. A
  // handle made before no longer reads anything: call this only while nothing holds one (with no
  // scene loaded, say), as a host that plays many runs on one engine does between them.
  void Reset();

 private:
  struct Switch {
    bool held = false;
    uint64_t downFrame = 0;  // frame in which "down" reads true; 0: none
    uint64_t upFrame = 0;
    uint64_t releaseAfter = 0;  // a tap: the frame after which it lets go by itself
  };

  uint64_t NextFrame() const;
  uint64_t ReadFrame() const;
  void Set(Switch& s, bool down);
  void Tap(Switch& s);
  bool Known(const std::set<std::string>& names, const std::string& name, const char* kind) const;
  bool Known(const std::set<std::string>& names, const std::string& name, const char* kind, bool& known,
             uint64_t& checked) const;
  std::optional<Key> KeyNamed(const std::string& name) const;
  const Switch* ButtonSwitch(const std::string& name) const;
  const Switch* VirtualSwitch(const std::string& name) const;
  const Switch* KeySwitch(Key key) const;
  static int KeyIndex(Key key);  // -1 for None and out of range

  Engine& engine_;
  uint64_t lastEndedFrame_;
  std::set<std::string> axisNames_, buttonNames_;
  std::unordered_map<std::string, float> axes_;
  std::unordered_map<std::string, Switch> buttons_;
  std::array<Switch, kKeyCount> keys_{};
  std::unordered_map<std::string, float> virtualAxes_;
  std::unordered_map<std::string, Switch> virtualButtons_;
  mutable std::set<std::string> warned_;
  uint64_t namesVersion_ = 1;  // bumped when a name joins the configuration
};

}  // namespace hedgerow
