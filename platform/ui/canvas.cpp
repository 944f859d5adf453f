/*
 * Turns the screen size into a canvas scale and root frame, and works out which canvases are roots
 * and in what order they draw. OnEnable and OnDisable maintain one list per engine; RootCanvases
 * filters it into a new vector and sorts that, so the list itself keeps its enabling order.
 */
#include "platform/ui/canvas.h"

#include "platform/render/screen.h"
#include "platform/scene/engine.h"

#include <algorithm>
#include <cmath>

namespace platform {

LIPSTICK_REGISTER(Canvas, "Canvas");

namespace {

// The enabled canvases of an engine, in the order they were enabled.
struct EnabledCanvases {
  std::vector<Canvas*> canvases;
};

std::vector<Canvas*>& EnabledList() { return Engine::Current().Service<EnabledCanvases>().canvases; }

// A degenerate reference size counts as the screen itself.
float LogRatio(int screen, float reference) {
  return reference > 0 && screen > 0 ? std::log2(static_cast<float>(screen) / reference) : 0.0f;
}

}  // namespace

float Canvas::ScaleFactor() const {
  const float logWidth = LogRatio(Screen::Width(), referenceResolution_.x);
  const float logHeight = LogRatio(Screen::Height(), referenceResolution_.y);
  // Blending logarithms makes doubling and halving cancel out. With a 720 x 1280 reference and
  // match 0.5, a 1440 x 640 screen gives logs 1 and -1, hence scale 1, where averaging the ratios
  // would give 1.25.
  return std::exp2(Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(match_)));
}

UiFrame Canvas::RootFrame() const {
  const float scale = ScaleFactor();
  UiFrame frame;
  frame.rect = {0, 0, static_cast<float>(Screen::Width()) / scale, static_cast<float>(Screen::Height()) / scale};
  frame.scale = {scale, scale};
  return frame;
}

bool Canvas::IsRoot() const {
  for (const Transform* t = GetTransform()->Parent(); t != nullptr; t = t->Parent())
    if (t->GetSceneObject()->GetComponent<Canvas>() != nullptr) return false;
  return true;
}

Canvas* Canvas::RootOf(const SceneObject* object) {
  Canvas* root = nullptr;
  // The walk goes on after a hit, so the outermost canvas wins. Enabled state is not checked: a
  // disabled canvas still counts as the root.
  for (const Transform* t = object ? object->GetTransform() : nullptr; t != nullptr; t = t->Parent())
    if (auto* canvas = t->GetSceneObject()->GetComponent<Canvas>()) root = canvas;
  return root;
}

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : EnabledList())
    if (canvas->IsActiveAndEnabled() && canvas->IsRoot()) roots.push_back(canvas);
  // The sort must be stable, or canvases of equal order would lose their enabling order.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder_ < b->sortingOrder_; });
  return roots;
}

void Canvas::OnEnable() { EnabledList().push_back(this); }

void Canvas::OnDisable() { std::erase(EnabledList(), this); }

void Canvas::Transfer(FieldTransfer& t) {
  Super::Transfer(t);
  t.Field("sortingOrder", sortingOrder_);
  t.Field("referenceResolution", referenceResolution_);
  t.Field("match", match_, 0, 1);
}

}  // namespace platform
