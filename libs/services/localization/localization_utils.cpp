/*
 * Keeps named text functions in one shared map, which registration, removal and lookup all reach
 * through the same accessor.
 */
#include "libs/services/localization/localization_utils.h"

#include <map>

namespace {
std::map<std::string, LocalizationUtils::Function, std::less<>>& Functions() {
  // Built on the first call, so code that registers during static initialisation finds it ready.
  static std::map<std::string, LocalizationUtils::Function, std::less<>> functions;
  return functions;
}
}  // namespace

void LocalizationUtils::Register(const std::string& name, Function function) {
  Functions()[name] = std::move(function);
}

void LocalizationUtils::Unregister(std::string_view name) {
  if (auto found = Functions().find(name); found != Functions().end()) Functions().erase(found);
}

const LocalizationUtils::Function* LocalizationUtils::Find(std::string_view name) {
  const auto found = Functions().find(name);
  // An empty function counts as missing, so a non-null result can be called. The pointer leads
  // into the map and dangles once the name is unregistered.
  return found != Functions().end() && found->second ? &found->second : nullptr;
}
