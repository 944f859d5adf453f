// The UI in one include: canvases, rect transforms, canvas groups, images,
// texts, buttons, invisible hit areas and the pointer events they take.
#pragma once

#include "platform/input/event_trigger.h"
#include "platform/input/pointer_events.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tree.h"
