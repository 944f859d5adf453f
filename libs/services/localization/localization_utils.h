// The functions a localised text may call through a "{script=Name}"
// placeholder: each gives the text that replaces the placeholder. The game
// defines none; later code registers its own.
#pragma once

#include <functional>
#include <string>
#include <string_view>

class LocalizationUtils {
 public:
  LocalizationUtils() = delete;

  using Function = std::function<std::string()>;

  // Registers (or replaces) the function of that name.
  static void Register(const std::string& name, Function function);
  static void Unregister(std::string_view name);
  // The function of that name, or nullptr.
  static const Function* Find(std::string_view name);
};
