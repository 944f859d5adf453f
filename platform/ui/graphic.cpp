/*
 * Registers both graphic types and transfers the colour and ray flag that derived graphics share.
 */
#include "platform/ui/graphic.h"

namespace platform {

LIPSTICK_REGISTER(Graphic, "Graphic");
LIPSTICK_REGISTER(RaycastTarget, "RaycastTarget");

void Graphic::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("color", color_);
  t.Field("raycastTarget", raycastTarget_);
}

}  // namespace platform
