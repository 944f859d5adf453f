/*
 * Turns pointer callbacks into operations called by name: the handler overrides in the header pass
 * their event name to Fire, which runs the bindings of the matching entries. Awake only warns
 * about an unknown name; the entry stays but no pointer callback matches it.
 */
#include "platform/input/event_trigger.h"

#include "platform/base/log.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace platform {

LIPSTICK_REGISTER(EventTrigger, "EventTrigger");

namespace {

// Must hold the same strings the header's overrides pass to Fire, or Awake's warnings mislead.
constexpr std::array<std::string_view, 8> kEvents = {"PointerDown",  "PointerUp", "PointerEnter", "PointerExit",
                                                     "PointerClick", "BeginDrag", "Drag",         "EndDrag"};

}  // namespace

void EventTrigger::Entry::Transfer(FieldTransfer& t) {
  t.Field("event", event);
  t.Field("bindings", bindings);
}

void EventTrigger::Awake() {
  for (const Entry& entry : triggers_)
    if (std::find(kEvents.begin(), kEvents.end(), entry.event) == kEvents.end())
      Log::Warning("EventTrigger on '{}': no pointer event is named '{}'", GetSceneObject()->Name(), entry.event);
}

void EventTrigger::Fire(const char* event) const {
  for (const Entry& entry : triggers_)
    if (entry.event == event) InvokeBindings(entry.bindings, *this, event);
}

void EventTrigger::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("triggers", triggers_);
}

}  // namespace platform
