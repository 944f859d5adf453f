// Debug settings of the safe-area components: none yet. A process-wide
// object, made on the first read of Instance and returned by every later read.
#pragma once

class SafeAreaDebugSettingData {
 public:
  static SafeAreaDebugSettingData& Instance() {
    static SafeAreaDebugSettingData instance;
    return instance;
  }

 private:
  SafeAreaDebugSettingData() = default;
};
