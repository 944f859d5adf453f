/*
 * Each frame turns the object by speed times the scaled frame time, so the pace does not depend on
 * the frame rate. Two chosen axes are turned as separate rotations, in the order x, y, z.
 */
#include "game/auto_rotate.h"

#include "platform/scene/time.h"

LIPSTICK_REGISTER(AutoRotate, "AutoRotate");

void AutoRotate::Update() {
  const float d = speed * platform::Time::DeltaTime();
  platform::Transform* t = GetTransform();
  if (m_Rotate_X && m_Rotate_Y && m_Rotate_Z) {
    t->Rotate(platform::Vector3{0, 0, d});
    return;
  }
  if (m_Rotate_X) t->Rotate(platform::Vector3{d, 0, 0});
  if (m_Rotate_Y) t->Rotate(platform::Vector3{0, d, 0});
  if (m_Rotate_Z) t->Rotate(platform::Vector3{0, 0, d});
}

void AutoRotate::Transfer(platform::FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("speed", speed);
  t.Field("m_Rotate_X", m_Rotate_X);
  t.Field("m_Rotate_Y", m_Rotate_Y);
  t.Field("m_Rotate_Z", m_Rotate_Z);
}
