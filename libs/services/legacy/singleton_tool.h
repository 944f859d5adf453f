// The older plain-object singleton: `class Table : public SingletonTool<Table>`
// with an Init() gives Table::GetInstance(), which constructs the one Table
// and calls its Init() on the first call. The instance lives until the
// process ends. No lock: callers are on the main thread.
#pragma once

#include <memory>
#include <type_traits>

class SingletonBase {
 public:
  virtual ~SingletonBase() = default;
  SingletonBase(const SingletonBase&) = delete;
  SingletonBase& operator=(const SingletonBase&) = delete;

  // Runs once, right after the instance is made.
  virtual void Init() = 0;
  // Hooks for derived classes; nothing calls them here.
  virtual void Update() {}
  virtual void Retain() {}

 protected:
  SingletonBase() = default;
};

template <typename T>
class SingletonTool : public SingletonBase {
 public:
  static T& GetInstance() {
    static_assert(std::is_base_of_v<SingletonBase, T> && std::is_default_constructible_v<T>,
                  "SingletonTool<T> needs a T derived from SingletonBase with a public parameterless constructor");
    std::unique_ptr<T>& instance = Stored();
    if (!instance) {
      instance = std::make_unique<T>();
      instance->Init();
    }
    return *instance;
  }

 private:
  static std::unique_ptr<T>& Stored() {
    static std::unique_ptr<T> instance;
    return instance;
  }
};
