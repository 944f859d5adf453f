/*
 * Keeps quad callbacks in a service held by each engine and, on every Collect, runs the current
 * engine's list in order over one shared vector.
 */
#include "platform/render/screen_overlay.h"

#include "platform/scene/engine.h"

#include <utility>

namespace platform {

namespace {
struct OverlayProviders {
  std::vector<ScreenOverlay::Provider> providers;
};
}  // namespace

void ScreenOverlay::AddProvider(Engine& engine, Provider provider) {
  engine.Service<OverlayProviders>().providers.push_back(std::move(provider));
}

std::vector<ScreenQuad> ScreenOverlay::Collect() {
  std::vector<ScreenQuad> quads;
  // An engine without the service yields an empty vector.
  if (const auto* list = Engine::Current().FindService<OverlayProviders>())
    for (const ScreenOverlay::Provider& provider : list->providers) provider(quads);
  return quads;
}

}  // namespace platform
