// The UI in one include: canvases, rect transforms, canvas groups, images,
// texts, buttons, invisible hit areas and the pointer events they take.
#pragma once

#include "platform/event_trigger.h"
#include "platform/pointer_events.h"
#include "platform/ui_button.h"
#include "platform/ui_canvas.h"
#include "platform/ui_canvas_group.h"
#include "platform/ui_graphic.h"
#include "platform/ui_image.h"
#include "platform/ui_rect_transform.h"
#include "platform/ui_text.h"
#include "platform/ui_tree.h"
