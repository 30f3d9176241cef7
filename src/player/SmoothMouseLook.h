#pragma once
#include "mission/LookControl.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace hedgerow {

class InputControl;

// The on-foot look: turns the record's look deltas (with the weapons' recoil) into the yaw and
// pitch the framework reads, and the on-screen look stick straight into this object's local
// rotation. Nothing moves while the game is stopped. One scene.
class SmoothMouseLook : public Component, public LookControl {
 public:
  Ref<InputControl> InputComponent;
  Ref<GameObject> playerObj;
  float sensitivity = 4.0f;
  float sensitivityAmt = 4.0f;
  float minimumX = -360.0f;
  float maximumX = 360.0f;
  float minimumY = -85.0f;
  float maximumY = 85.0f;
  float rotationX = 0.0f;  // degrees
  float rotationY = 0.0f;
  Quat xQuaternion{1, 0, 0, 0};
  Quat yQuaternion{1, 0, 0, 0};
  float inputY = 0.0f;
  float horizontalDelta = 0.0f;
  float smoothSpeed = 0.35f;
  float playerMovedTime = 0.0f;
  Quat originalRotation{1, 0, 0, 0};
  Ref<GameObject> myTransform;
  float recoilX = 0.0f;
  float recoilY = 0.0f;
  bool dzAiming = false;
  bool invertVerticalLook = false;
  bool thirdPerson = false;
  bool tpIdleCamRotate = false;
  float XSensitivity = 2.0f;
  float YSensitivity = 2.0f;
  bool clampVerticalRotation = true;
  float MinimumX = -90.0f;
  float MaximumX = 90.0f;
  float MinimumY = -90.0f;
  float MaximumY = 90.0f;
  bool smooth = false;
  float smoothTime = 5.0f;
  bool lockCursor = true;
  Quat m_CharacterTargetRot{1, 0, 0, 0};
  Quat m_CameraTargetRot{1, 0, 0, 0};
  bool m_cursorIsLocked = true;

  // The remainder of `angle` by 360 (keeping its sign), clamped to [min, max].
  static float ClampAngle(float angle, float min, float max);

  void SetLookSensitivity(float x, float y) override;
  void FirstFrame() override;
  void Frame() override;

  static void Reflect(TypeBuilder<SmoothMouseLook>& b);
};

}  // namespace hedgerow
