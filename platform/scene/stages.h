// Stages: the scenes of the game, in stage files under <assets>/stages/ and a
// build list (<assets>/stages/build_list.json, {"stages": ["Level1", ...]})
// that gives them their build indices.
//
// Loading destroys the old stage's objects except those marked to survive
// (their routines and invocations end with them), destroys the assets the
// old stage made at run time, and wakes the new stage's objects; they start
// in the next frame. A load asked for during a frame happens at its end, and
// so does one asked for while a loaded stage's objects wake. A stage file
// that is missing or malformed is reported in the log, naming the file and
// the place, and the engine carries on with the stage it had.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Stages {
 public:
  explicit Stages(std::filesystem::path stageFolder);

  static Stages& Current();

  void Load(int buildIndex);
  void Load(std::string_view name);
  // Runs a load asked for during the frame (frame step 10). Returns true if
  // a stage was loaded.
  bool RunPendingLoad();

  const std::string& ActiveName() const { return activeName_; }
  // -1 when the active stage is not in the build list.
  int ActiveBuildIndex() const;
  int BuildIndexOf(std::string_view name) const;
  int StageCount() const { return static_cast<int>(buildList_.size()); }
  const std::vector<std::string>& BuildList() const { return buildList_; }
  // Stages loaded so far.
  int LoadCount() const { return loadCount_; }
  std::filesystem::path StageFile(std::string_view name) const;

 private:
  bool LoadNow(const std::string& name);

  std::filesystem::path folder_;
  std::vector<std::string> buildList_;
  std::string activeName_;
  std::optional<std::string> pending_;
  bool loading_ = false;  // the new stage's objects are waking
  int loadCount_ = 0;
};

}  // namespace platform
