// The animation module's init: legacy clips (".anim.json") and Animation,
// animator controllers (".controller.json") and Animator. Both are sampled
// in frame step 7, after LateUpdate: the legacy animations first, then the
// animators, each in the order they were enabled.
#pragma once

namespace platform {

class Engine;

void RegisterAnimation(Engine& engine);

}  // namespace platform
