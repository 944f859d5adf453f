#include "libs/layout/safe_area_binding.h"

#include "platform/render/screen.h"

namespace Ferrano {

namespace Mathf = platform::Mathf;
using platform::Rect;
using platform::Screen;

Rect SafeAreaBinding::SafeArea() { return Screen::SafeArea(); }

bool SafeAreaBinding::IsSafeAreaInserts() {
  const Rect area = SafeArea();
  const bool whole = Mathf::Approximately(area.x, 0) && Mathf::Approximately(area.y, 0) &&
                     Mathf::Approximately(area.width, static_cast<float>(Screen::Width())) &&
                     Mathf::Approximately(area.height, static_cast<float>(Screen::Height()));
  return !whole;
}

}  // namespace Ferrano
