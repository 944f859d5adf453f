// The bound on a routine's wait for authored content to reach a point (an
// animation's end, a state of the result screen's animator). Content that
// never gets there (a state that does not move, a clip that never ends)
// would hold the level forever; after kMaxSeconds of scaled time the wait
// is logged as an error of its component and field, and the routine goes on
// as if the point had been reached. Paused time (time scale 0) does not count.
//
//   ContentWait wait(*this, "smearAni", "the state 'tumokouhong' to pass 0.9");
//   while (wait.Before(state.NormalizedTime() > 0.9f)) co_yield nullptr;
#pragma once

#include <string>

namespace platform {
class Component;
}

class ContentWait {
 public:
  static constexpr float kMaxSeconds = 30;

  ContentWait(const platform::Component& owner, std::string field, std::string awaited);

  // Whether to wait another frame: false once `reached`, or once the bound
  // has passed (logged then). Call it once per frame of the wait.
  bool Before(bool reached);

 private:
  const platform::Component& owner_;
  std::string field_;
  std::string awaited_;
  float waited_ = 0;
};
