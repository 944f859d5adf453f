/*
 * Keeps a process-wide list of quad providers sorted by their order number and runs them in turn
 * into one list.
 */
#include "platform/render/screen_overlay.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {
std::vector<std::pair<int, ScreenOverlay::Provider>>& Providers() {
  static std::vector<std::pair<int, ScreenOverlay::Provider>> providers;
  return providers;
}
}  // namespace

void ScreenOverlay::AddProvider(int order, Provider provider) {
  auto& providers = Providers();
  providers.emplace_back(order, std::move(provider));
  // Lower numbers run first and so come earlier in the list; the stable sort keeps equal numbers
  // in the order added.
  std::stable_sort(providers.begin(), providers.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::vector<ScreenQuad> ScreenOverlay::Collect() {
  std::vector<ScreenQuad> quads;
  for (const auto& [order, provider] : Providers()) provider(quads);
  return quads;
}

}  // namespace platform
