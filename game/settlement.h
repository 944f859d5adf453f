// The result screen: shows the photo, counts the score up on two bars and two
// number labels, then fires its animator's "End" trigger.
#pragma once

#include "platform/scene/scene.h"

namespace platform {
class Animator;
class Image;
class Text;
}  // namespace platform

class Settlement : public platform::Behaviour {
  LIPSTICK_OBJECT(Settlement, platform::Behaviour)

 public:
  int percentageCompletion = 0;
  platform::Ref<platform::Animator> m_Animator;
  // Score points per second of scaled time (10 to 100000: the count ends).
  float speed = 50;
  platform::Ref<platform::Image> SettlementProgressBar_I_Image;
  platform::Ref<platform::Image> SettlementProgressBar_I_ghosting_Image;
  platform::Ref<platform::Text> CountNum_Text;
  platform::Ref<platform::Text> CountNum_ghosting_Text;
  platform::Ref<platform::Image> photo;

  void Start() override;
  void Transfer(platform::FieldTransfer& t) override;

 private:
  platform::Routine SuccessfulEnd();
};
