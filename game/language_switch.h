// The test stage's language control: each NextLanguage (bound to its
// button) makes the next language of `languages` the player's choice and
// shows it at once; the choice is kept for later starts.
#pragma once

#include "platform/scene/scene.h"

#include <string>
#include <vector>

class LanguageSwitch : public platform::Behaviour {
  LIPSTICK_OBJECT(LanguageSwitch, platform::Behaviour)

 public:
  // Language names, in the order the control steps through them.
  std::vector<std::string> languages;

  void NextLanguage();
  void Transfer(platform::FieldTransfer& t) override;
};
