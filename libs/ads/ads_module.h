// The ads library's init: the banner's backdrop and safe-area panel. The
// facade (AdsManager) is a plain singleton and needs no registration.
// Register it after the core library.
#pragma once

namespace platform {
class Engine;
}

namespace FerranoAds {

void RegisterAds(platform::Engine& engine);

}  // namespace FerranoAds
