// The game as the page's tests and benchmarks see it: lipstick_state(), called
// from the page (Module._lipstick_state()), returns JSON text with the
// active stage, level and language, the screen and its safe area, where the
// level's tools (held or not, and their share), plate, finish button and
// target label are
// and the score that wins, the result screen once it
// shows (its score as shown, where the count, the photo and the win or loss
// label are), and the CPU time of the frames run (FrameTimes). Places are
// screen rectangles in pixels, origin bottom left, [x, y, width, height];
// the page shows the screen centred in the canvas, scaled to fit.
#include "app/demo.h"
#include "app/frame_loop.h"

#include "game/game_control.h"
#include "game/level_ui.h"
#include "game/settlement.h"
#include "game/tool_control.h"

#include "libs/services/localization/language_settings.h"

#include "platform/base/system.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/stages.h"
#include "platform/scene/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

Json RectJson(const platform::Rect& rect) { return Json::array({rect.x, rect.y, rect.width, rect.height}); }

// The screen rectangle of a UI object that is shown; null when it is not.
Json UiRect(const platform::SceneObject* object) {
  if (object == nullptr || !object->ActiveInHierarchy()) return nullptr;
  const auto* rect = object->GetComponent<platform::RectTransform>();
  return rect != nullptr ? RectJson(rect->GetScreenRect()) : Json();
}

const platform::SceneObject* Child(const platform::SceneObject* object, const char* path) {
  const platform::Transform* found = object != nullptr ? object->GetTransform()->Find(path) : nullptr;
  return found != nullptr ? found->GetSceneObject() : nullptr;
}

std::string TextOf(const platform::SceneObject* object) {
  const auto* text = object != nullptr ? object->GetComponent<platform::Text>() : nullptr;
  return text != nullptr ? text->GetText() : std::string();
}

Json Level() {
  Json level = Json::object();
  const platform::Camera* camera = platform::Camera::Main();
  if (camera == nullptr) return level;
  Json tools = Json::array();
  for (const ToolControl* tool : StageComponents<ToolControl>()) {
    const platform::Vector3 at = camera->WorldToScreenPoint(tool->GetTransform()->Position());
    tools.push_back({{"name", tool->GetSceneObject()->Name()},
                     {"at", {at.x, at.y}},
                     {"held", tool->Held()},
                     {"proportion", tool->proportion}});
  }
  level["tools"] = std::move(tools);
  if (const auto controls = StageComponents<GameControl>(); !controls.empty())
    level["winPercentage"] = controls.front()->winPercentage;
  if (const platform::SceneObject* plate = platform::SceneObject::Find("Plate")) {
    const platform::Vector3 at = camera->WorldToScreenPoint(plate->GetTransform()->Position());
    level["plate"] = {at.x, at.y};
  }
  const platform::SceneObject* finish = platform::SceneObject::Find("FinishButton");
  level["finish"] = UiRect(finish);
  level["finishText"] = TextOf(Child(finish, "Label"));
  const platform::SceneObject* target = platform::SceneObject::Find("TargetLabel");
  level["targetLabel"] = {{"text", TextOf(target)}, {"rect", UiRect(target)}};
  return level;
}

Json Result() {
  const Settlement* shown = ShownResultScreen();
  if (shown == nullptr) return nullptr;
  const platform::SceneObject* root = shown->GetSceneObject();
  Json result{{"score", shown->percentageCompletion},
              {"count", TextOf(Child(root, "UIRoot/Count"))},
              {"countRect", UiRect(Child(root, "UIRoot/Count"))},
              {"photoRect", UiRect(Child(root, "UIRoot/PhotoFrame/Photo"))}};
  for (const char* label : {"Success", "Failure"}) {
    const platform::SceneObject* object = Child(root, (std::string("UIRoot/") + label).c_str());
    if (object == nullptr || !object->ActiveInHierarchy()) continue;
    result["label"] = {{"name", label}, {"text", TextOf(object)}, {"rect", UiRect(object)}};
  }
  return result;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE const char* lipstick_state() {
  static std::string text;
  Json state = Json::object();
  if (platform::Engine::Exists()) {
    const platform::Rect safe = platform::Screen::SafeArea();
    state["stage"] = platform::Engine::Current().GetStages().ActiveName();
    state["level"] = LevelUI::Level() + 1;
    state["language"] = std::string(platform::ToString(LanguageSettings::Language()));
    state["screen"] = {platform::Screen::Width(), platform::Screen::Height()};
    state["safeArea"] = RectJson(safe);
    state["levelLabel"] = TextOf(platform::SceneObject::Find("LevelLabel"));
    state["play"] = Level();
    state["result"] = Result();
  }
  const FrameTimeStats& times = FrameTimes();
  state["frames"] = {{"count", times.frames}, {"lastMs", times.lastMs}, {"totalMs", times.totalMs}};
  text = state.dump();
  return text.c_str();
}

}  // namespace app
