// Reading the stage file format (also used by object templates):
//
// {
//   "objects": [
//     { "id": "plate", "name": "Plate", "active": true, "layer": 0,
//       "position": [0, 0, 0], "rotation": [0, 180, 0], "scale": [1, 1, 1],
//       "components": [
//         { "type": "PlateControl", "id": "plateControl", "enabled": true,
//           "speed": 2.5, "target": { "ref": "camera" }, "icon": { "resource": "ui/icon" } } ],
//       "children": [ ... objects ... ] } ] }
//
// "rotation" is Euler degrees; a reference {"ref": id} names an object or a
// component of the same file by its "id" (an object stands for its component
// of the field's type); {"resource": path} names an asset of the resource folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class SceneObject;
class Transform;

class StageLoader {
 public:
  // The deepest hierarchy a file may hold (a top-level object is level 1);
  // deeper files are refused, as the walks over a hierarchy recurse.
  static constexpr int kMaxDepth = 64;
  // The largest stage or template file that is read.
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

  // Builds the file's objects outside the stage (as templates). On failure
  // nothing is left behind and `error` names the file and the place.
  static bool Parse(const std::string& text, const std::string& fileName, std::vector<SceneObject*>& roots,
                    std::string& error);
  // Puts a hierarchy built outside the stage into it under `parent` (nullptr:
  // top level); its components wake if it is active.
  static void EnterStage(SceneObject* root, Transform* parent);

 private:
  static void MarkInStage(SceneObject* object, bool inStage);
};

}  // namespace platform
