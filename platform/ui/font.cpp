/*
 * Keeps one font source per engine: SetFontFaces stores a factory, and Font::Get runs it when
 * first needed and keeps the result.
 */
#include "platform/ui/font.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"

#include <algorithm>

namespace platform {

namespace {

// The window system's fonts, made on the first text.
struct FontSlot {
  std::function<std::unique_ptr<FontFaces>()> make;
  std::unique_ptr<FontFaces> faces;
  bool reportedMissing = false;
};

}  // namespace

void SetFontFaces(Engine& engine, std::function<std::unique_ptr<FontFaces>()> make) {
  engine.Service<FontSlot>().make = std::move(make);
}

Font* Font::Get(const std::string& name, int pixelSize) {
  FontSlot& slot = Engine::Current().Service<FontSlot>();
  // A factory that returns null is tried again on the next call; once faces exist, a newly set
  // `make` is not run.
  if (slot.faces == nullptr && slot.make) slot.faces = slot.make();
  if (slot.faces == nullptr) {
    if (!slot.reportedMissing)
      Log::Warning(
          "Font: no fonts are registered (a window system's init, such as RegisterSdlWindow): "
          "texts are not drawn");
    slot.reportedMissing = true;
    return nullptr;
  }
  // A size of 0 becomes 1, and 2000 becomes 1024.
  return slot.faces->Get(name, std::clamp(pixelSize, 1, 1024));
}

}  // namespace platform
