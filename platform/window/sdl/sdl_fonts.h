// The window system's fonts on SDL2_ttf (FreeType), with atlas pages shared
// by every face and size of an engine.
#pragma once

#include "platform/ui/font.h"

#include <memory>

namespace platform {

std::unique_ptr<FontFaces> MakeSdlFontFaces();

}  // namespace platform
