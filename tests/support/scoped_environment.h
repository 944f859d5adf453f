// Sets (or, with nullptr, removes) an environment variable for a scope.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied because a later setenv may invalidate getenv's pointer. An unset
    // variable leaves old_ empty, so the destructor removes it again.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  // Not a copy: the destructor reads it, so the string must outlive the object.
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace testing_support
