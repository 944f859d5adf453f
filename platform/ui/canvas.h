// A root of UI elements drawn over the cameras in screen space. Its area is
// the whole screen; its units are reference pixels of a
// `referenceResolution` screen (720 x 1280), scaled to the real screen by
// the log-average of the width and height ratios, weighted by `match`
// (0 follows the width, 1 the height, 0.5 both alike). Canvases draw in
// increasing `sortingOrder`, equal orders in the order they were enabled;
// the elements of one canvas draw in hierarchy order, parents before their
// children. A canvas inside another canvas is only a part of the outer one.
#pragma once

#include "platform/scene/scene.h"
#include "platform/ui/rect_transform.h"

#include <vector>

namespace platform {

class Canvas final : public Behaviour {
  LIPSTICK_OBJECT(Canvas, Behaviour)

 public:
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  Vector2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
  float Match() const { return match_; }
  void SetMatch(float match) { match_ = match; }

  // Screen pixels per canvas unit at the current screen size.
  float ScaleFactor() const;
  // The whole screen, in canvas units.
  UiFrame RootFrame() const;
  // True unless another canvas lies above this one.
  bool IsRoot() const;

  // The enabled root canvases in drawing order.
  static std::vector<Canvas*> RootCanvases();
  // The root canvas above `object` (or on it), or nullptr.
  static Canvas* RootOf(const SceneObject* object);

  void OnEnable() override;
  void OnDisable() override;
  void Transfer(FieldTransfer& t) override;

 private:
  int sortingOrder_ = 0;
  Vector2 referenceResolution_{720, 1280};
  float match_ = 0.5f;
};

}  // namespace platform
