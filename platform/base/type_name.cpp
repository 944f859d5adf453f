#include "platform/base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

namespace {

std::string Demangle(const char* mangled) {
  // Some ABIs mark names of internal linkage with a leading '*'.
  if (*mangled == '*') ++mangled;
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

void EraseAll(std::string& text, std::string_view part) {
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at)) text.erase(at, part.size());
}

bool StartsName(char c) {
  return c != '<' && c != '>' && c != ',' && c != ' ' && c != '(' && c != ')' && c != '*' && c != '&';
}

}  // namespace

namespace detail {

TypeName NamesFromDemangled(const std::string& demangled) {
  std::string text = demangled;
  EraseAll(text, "(anonymous namespace)::");
  // "a<b<c> >" from older demanglers reads "a<b<c>>".
  for (auto at = text.find("> >"); at != std::string::npos; at = text.find("> >", at)) text.erase(at + 1, 1);

  TypeName names;
  names.full.reserve(text.size());
  names.simple.reserve(text.size());
  // Where the name being written to `simple` began; a qualifier before "::"
  // is cut back to it. Template arguments open a nested name.
  size_t nameStart = 0;
  std::vector<size_t> outer;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ':' && i + 1 < text.size() && text[i + 1] == ':') {
      names.full += '.';
      names.simple.erase(nameStart);
      ++i;
      continue;
    }
    names.full += c;
    names.simple += c;
    if (c == '<') {
      outer.push_back(nameStart);
      nameStart = names.simple.size();
    } else if (c == '>') {
      if (!outer.empty()) {
        nameStart = outer.back();
        outer.pop_back();
      }
    } else if (!StartsName(c)) {
      nameStart = names.simple.size();
    }
  }
  return names;
}

}  // namespace detail

const TypeName& TypeNameOf(const char* mangledName) {
  // Main thread only, like the rest of the engine's registries.
  static std::map<std::string, TypeName, std::less<>> names;
  const std::string_view key(mangledName);
  if (auto it = names.find(key); it != names.end()) return it->second;
  return names.emplace(std::string(key), detail::NamesFromDemangled(Demangle(mangledName))).first->second;
}

}  // namespace platform
