// The names of the data tables and where they live: "GLD/<name>" in the
// resource folder.
#pragma once

#include <string>
#include <string_view>

namespace Game {

class GameGLDDefine {
 public:
  static constexpr std::string_view GLD_Varnity = "Varnity";
  static constexpr std::string_view GLD_ItemData = "ItemData";
  static constexpr std::string_view GLD_Decoration = "Decorations";
  static constexpr std::string_view GLD_VipCustom = "VipCustom";
  static constexpr std::string_view GLD_SkinData = "SkinData";
  static constexpr std::string_view GLD_MultiLanguage = "Multilanguage";

  // "GLD/ItemData" for "ItemData".
  static std::string GetGLDResourcePath(std::string_view pGLDName);
};

}  // namespace Game
