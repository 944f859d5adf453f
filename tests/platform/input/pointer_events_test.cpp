// Pointer events driven by real input events through the engine's frames:
// click against drag, exit, bubbling to parents, canvas-group blocking, the
// world picker for 3D objects, buttons and event triggers bound by name.
#include "support/engine_fixture.h"

#include "platform/scene/stages.h"
#include "platform/ui/ui.h"

using namespace platform;

namespace {

// Records every pointer event it receives as "name:Event".
class PointerRecorder : public Behaviour,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
  LIPSTICK_OBJECT(PointerRecorder, Behaviour)

 public:
  // One list for all recorders, so that the order of events across objects can be compared. It
  // outlives a test, which is why the fixture clears it.
  static std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
  }
  // A copy of the data from the latest recorded event, so it keeps the values the handler saw,
  // even if the pointer has moved on since.
  PointerEventData last;
  // Off by default, so that the expected lists need not name each object the pointer comes onto.
  // An Enter that is not recorded does not change last either.
  bool recordEnter = false;

  void OnPointerDown(PointerEventData& e) override { Record("Down", e); }
  void OnPointerUp(PointerEventData& e) override { Record("Up", e); }
  void OnPointerEnter(PointerEventData& e) override {
    if (recordEnter) Record("Enter", e);
  }
  void OnPointerExit(PointerEventData& e) override { Record("Exit", e); }
  void OnPointerClick(PointerEventData& e) override { Record("Click", e); }
  void OnBeginDrag(PointerEventData& e) override { Record("BeginDrag", e); }
  void OnDrag(PointerEventData& e) override { Record("Drag", e); }
  void OnEndDrag(PointerEventData& e) override { Record("EndDrag", e); }

 private:
  void Record(const char* what, PointerEventData& e) {
    Events().push_back(GetSceneObject()->Name() + ":" + what);
    last = e;
  }
};
LIPSTICK_REGISTER(PointerRecorder, "Tests.PointerRecorder");

// Takes presses and clicks, not drags.
class Pressable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
  LIPSTICK_OBJECT(Pressable, Behaviour)

 public:
  void OnPointerDown(PointerEventData&) override { Record("Down"); }
  void OnPointerUp(PointerEventData&) override { Record("Up"); }
  void OnPointerClick(PointerEventData&) override { Record("Click"); }

 private:
  // Writes to the recorders' list, so that presses on this object and drags on another appear in
  // one order.
  void Record(const char* what) { PointerRecorder::Events().push_back(GetSceneObject()->Name() + ":" + what); }
};
LIPSTICK_REGISTER(Pressable, "Tests.Pressable");

// Operations for bindings.
class Counter : public Behaviour {
  LIPSTICK_OBJECT(Counter, Behaviour)

 public:
  int total = 0;
  std::string label;
  void Finish() { ++total; }
  void Add(int amount) { total += amount; }
  void Name(const std::string& text) { label = text; }
};
// The names under which bindings in a stage file find these operations; the tests use all three.
LIPSTICK_REGISTER(Counter, "Tests.Counter", [](auto& t) {
  t.Op("Finish", &Counter::Finish);
  t.Op("Add", &Counter::Add);
  t.Op("Name", &Counter::Name);
});

using Events = std::vector<std::string>;

// Input sent through the engine, one event per frame.
class PointerInputTest : public testing_support::EngineTest {
 protected:
  // Clears what an earlier test left in the shared list, and adds the types before the derived
  // fixtures call Engine().
  PointerInputTest() {
    PointerRecorder::Events().clear();
    AddTestModule([](platform::Engine& e) { e.Types().Add<PointerRecorder, Pressable, Counter>(); });
  }

  // Runs a frame right after queueing, so the handlers have been called when this returns and each
  // event is handled in a frame of its own.
  void Send(InputEvent event) {
    Input::Queue(event);
    Frames(1);
  }
  void Press(Vector2 p) { Send(InputEvent::PointerDown(p)); }
  void Move(Vector2 p) { Send(InputEvent::PointerMove(p)); }
  void Release(Vector2 p) { Send(InputEvent::PointerUp(p)); }
  // Empties the list as it hands it over: each call gives just the events since the one before.
  Events Take() { return std::exchange(PointerRecorder::Events(), {}); }
};

class PointerEventsTest : public PointerInputTest {
 protected:
  PointerEventsTest() {
    Engine();
    canvas_ = SceneObject::Create("Canvas");
    canvas_->AddComponent<Canvas>();
  }

  // A hit area covering [x, x + w) x [y, y + h) of the 720 x 1280 screen.
  SceneObject* Area(const char* name, Rect r, SceneObject* parent = nullptr) {
    SceneObject* object = SceneObject::Create(name);
    SceneObject* owner = parent ? parent : canvas_;
    // The area is placed under its owner first, since the rectangle below is measured from the
    // owner's corner.
    object->GetTransform()->SetParent(owner->GetTransform(), false);
    auto* rect = object->AddComponent<RectTransform>();
    // Callers give r in screen coordinates for nested areas too. An owner without a RectTransform
    // counts as the whole screen.
    const Rect base = owner->GetComponent<RectTransform>() ? owner->GetComponent<RectTransform>()->GetScreenRect()
                                                           : Rect{0, 0, 720, 1280};
    // With anchors and pivot all at 0, the anchored position is the plain distance between the two
    // corners. An area at x = 200 inside an owner at x = 150 would get 50.
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({0, 0});
    rect->SetPivot({0, 0});
    rect->SetAnchoredPosition({r.x - base.x, r.y - base.y});
    rect->SetSizeDelta({r.width, r.height});
    object->AddComponent<RaycastTarget>();
    return object;
  }
  // An area that also records. Tests use Area alone where the object should take hits without
  // handling them.
  SceneObject* Recorded(const char* name, Rect r, SceneObject* parent = nullptr) {
    SceneObject* object = Area(name, r, parent);
    object->AddComponent<PointerRecorder>();
    return object;
  }

  SceneObject* canvas_;
};

TEST_F(PointerEventsTest, APressAndReleaseOnTheSameObjectClicks) {
  // Covers x from 100 to 300 and y from 100 to 200, so each point used below lies inside.
  SceneObject* button = Recorded("b", {100, 100, 200, 100});
  Press({150, 150});
  EXPECT_EQ(Take(), (Events{"b:Down"}));
  const PointerEventData& data = button->GetComponent<PointerRecorder>()->last;
  // The mouse is pointer -1, while a touch carries the id it was sent with.
  EXPECT_EQ(data.pointerId, -1);
  EXPECT_EQ(data.position, (Vector2{150, 150}));
  EXPECT_EQ(data.pressPosition, (Vector2{150, 150}));
  EXPECT_EQ(data.pointerPress.Raw(), nullptr) << "set once the down handlers have run";

  // Small movements below the drag threshold still click.
  Move({155, 155});
  Release({156, 156});
  EXPECT_EQ(Take(), (Events{"b:Up", "b:Click"}));
  // By the time of the release the pressed object is known, and the click handler, which ran last,
  // saw it.
  EXPECT_EQ(button->GetComponent<PointerRecorder>()->last.pointerPress.Raw(), button);
}

TEST_F(PointerEventsTest, MovingPastTheThresholdDragsAndCancelsTheClick) {
  SceneObject* tool = Recorded("t", {100, 100, 200, 100});
  Press({150, 150});
  // 7 pixels from the press are not yet a drag; the 10 of the next move are.
  Move({157, 150});
  EXPECT_EQ(Take(), (Events{"t:Down"}));
  Move({160, 150});
  // The move that crosses the threshold sends both events, the beginning first.
  EXPECT_EQ(Take(), (Events{"t:BeginDrag", "t:Drag"}));
  const PointerEventData& data = tool->GetComponent<PointerRecorder>()->last;
  EXPECT_TRUE(data.dragging);
  // The distance from the previous move, 160 − 157, not from the press.
  EXPECT_EQ(data.delta, (Vector2{3, 0}));
  Move({170, 140});
  Release({170, 140});
  // Up comes before EndDrag, and there is no Click although the pointer is released within the
  // object.
  EXPECT_EQ(Take(), (Events{"t:Drag", "t:Up", "t:EndDrag"}));
}

TEST_F(PointerEventsTest, DragEventsStayWithTheDraggedObjectAndReleasingElsewhereDoesNotClick) {
  Recorded("a", {0, 0, 100, 100});
  Recorded("b", {200, 0, 100, 100});
  Press({50, 50});
  // One large step that both leaves a and starts the drag. From here on the events go to a, though
  // the pointer is over b.
  Move({250, 50});
  Move({260, 50});
  Release({260, 50});
  EXPECT_EQ(Take(), (Events{"a:Down", "a:Exit", "a:BeginDrag", "a:Drag", "a:Drag", "a:Up", "a:EndDrag"}))
      << "the mouse stays over b after the release";

  // Without a drag handler on the way, a release elsewhere is no click either.
  SceneObject* c = Area("c", {0, 200, 100, 100});
  c->AddComponent<Pressable>();
  Press({50, 250});
  Release({250, 50});
  // The pointer was still over b from the first half, so b gets its Exit when the press lands on
  // c. The release lies over b again, and c gets Up without Click.
  EXPECT_EQ(Take(), (Events{"b:Exit", "c:Down", "c:Up"}));
}

TEST_F(PointerEventsTest, LeavingAnObjectSendsExitToItAndToParentsTheNewTargetDoesNotShare) {
  // The panel contains both smaller areas, so moving between them never leaves it.
  SceneObject* panel = Recorded("panel", {0, 0, 400, 400});
  SceneObject* left = Recorded("left", {0, 0, 100, 100}, panel);
  Recorded("right", {200, 0, 100, 100}, panel);
  left->GetComponent<PointerRecorder>()->recordEnter = true;
  Move({50, 50});
  EXPECT_EQ(Take(), (Events{"left:Enter"}));
  Move({250, 50});
  EXPECT_EQ(Take(), (Events{"left:Exit"})) << "the panel is still under the pointer";
  // Outside the panel as well: the inner object is told first, then its parent.
  Move({600, 600});
  EXPECT_EQ(Take(), (Events{"right:Exit", "panel:Exit"}));
}

TEST_F(PointerEventsTest, ATouchLeavesEverythingWhenItEnds) {
  Recorded("b", {100, 100, 200, 100});
  Send(InputEvent::TouchDown(3, {150, 150}));
  Send(InputEvent::TouchUp(3, {150, 150}));
  // The Exit at the end is the difference from the mouse, which stays over its object after a
  // release.
  EXPECT_EQ(Take(), (Events{"b:Down", "b:Up", "b:Click", "b:Exit"}));
  EXPECT_EQ(SceneObject::Find("b")->GetComponent<PointerRecorder>()->last.pointerId, 3);
}

TEST_F(PointerEventsTest, TwoFingersArePointersOfTheirOwn) {
  Recorded("a", {0, 0, 100, 100});
  Recorded("b", {200, 0, 100, 100});
  Send(InputEvent::TouchDown(0, {50, 50}));
  Send(InputEvent::TouchDown(1, {250, 50}));
  Send(InputEvent::TouchUp(0, {50, 50}));
  // The second finger moves 30 pixels and starts its own drag. The first one's press and click are
  // complete by then and not affected.
  Send(InputEvent::TouchMove(1, {280, 50}));
  Send(InputEvent::TouchUp(1, {280, 50}));
  EXPECT_EQ(Take(), (Events{"a:Down", "b:Down", "a:Up", "a:Click", "a:Exit", "b:BeginDrag", "b:Drag", "b:Up",
                            "b:EndDrag", "b:Exit"}));
}

TEST_F(PointerEventsTest, EventsBubbleToTheFirstParentThatHandlesThem) {
  SceneObject* parent = Recorded("parent", {0, 0, 400, 400});
  // The child takes the hit but has no handlers, so press, release and click all go up to the
  // parent.
  Area("plain child", {0, 0, 100, 100}, parent);
  Press({50, 50});
  Release({50, 50});
  EXPECT_EQ(Take(), (Events{"parent:Down", "parent:Up", "parent:Click"}));

  // A disabled handler is skipped the same way.
  SceneObject* child = Recorded("child", {0, 0, 100, 100}, parent);
  // The hit area stays in place; only the handler is off, so the parent gets the events even
  // though the child has a recorder.
  child->GetComponent<PointerRecorder>()->SetEnabled(false);
  Press({50, 50});
  Release({50, 50});
  EXPECT_EQ(Take(), (Events{"parent:Down", "parent:Up", "parent:Click"}));
}

TEST_F(PointerEventsTest, ADragTakenOverByAParentReleasesThePressedChild) {
  SceneObject* list = Recorded("list", {0, 0, 400, 400});
  SceneObject* item = Area("item", {0, 0, 100, 100}, list);
  // The item handles presses but no drags, and the list around it handles both. The press
  // therefore belongs to the item, and the drag to the list.
  item->AddComponent<Pressable>();
  Press({50, 50});
  Move({50, 80});
  Release({50, 80});
  // The list sees neither Down nor Up, because the item took the press.
  EXPECT_EQ(Take(), (Events{"item:Down", "list:BeginDrag", "item:Up", "list:Drag", "list:EndDrag"}))
      << "the item is released when the drag begins, and not clicked";
}

TEST_F(PointerEventsTest, ACanvasGroupThatDoesNotBlockLetsThePointerThroughToWhatLiesBelow) {
  Recorded("below", {0, 0, 200, 200});
  SceneObject* popup = Recorded("popup", {0, 0, 200, 200});
  // A group blocks unless told otherwise, and popup, made after below at the same place, lies on
  // top.
  auto* group = popup->AddComponent<CanvasGroup>();
  Press({50, 50});
  Release({50, 50});
  EXPECT_EQ(Take(), (Events{"popup:Down", "popup:Up", "popup:Click"}));

  group->SetBlocksRaycasts(false);
  Press({50, 50});
  Release({50, 50});
  // The pointer has not moved, but popup no longer counts as being under it and so gets an Exit.
  EXPECT_EQ(Take(), (Events{"popup:Exit", "below:Down", "below:Up", "below:Click"}));

  // Alpha does not matter to rays; a disabled group does not block.
  group->SetBlocksRaycasts(true);
  // A fully transparent popup is still hit.
  group->SetAlpha(0);
  EXPECT_EQ(PointerTargetAt({50, 50}), popup);
  group->SetEnabled(false);
  // Without blocking, this setting would let the ray through, but a disabled group has no say and
  // popup is hit again.
  group->SetBlocksRaycasts(false);
  EXPECT_EQ(PointerTargetAt({50, 50}), popup);
}

TEST_F(PointerEventsTest, WithoutAUiElementThePointerReachesTheWorldPickersObject) {
  SceneObject* tool = SceneObject::Create("tool");
  tool->AddComponent<PointerRecorder>();
  // The picker returns this part, which has no handlers, so events from the world bubble up to the
  // tool as they do in the UI.
  SceneObject* toolPart = SceneObject::Create("tool head");
  toolPart->GetTransform()->SetParent(tool->GetTransform(), false);
  std::vector<Vector2> asked;
  SetPointerPicker(PickerLayer::World, [&](Vector2 p) -> SceneObject* {
    asked.push_back(p);
    // The left half of the 720-pixel screen hits the tool and the right half hits nothing.
    return p.x < 360 ? toolPart : nullptr;
  });
  // A strip along y from 1000 to 1280, clear of the first press at y = 100.
  Recorded("hud", {0, 1000, 720, 280});

  Press({100, 100});
  Move({100, 130});
  Release({100, 130});
  EXPECT_EQ(Take(), (Events{"tool:Down", "tool:BeginDrag", "tool:Drag", "tool:Up", "tool:EndDrag"}));
  EXPECT_FALSE(asked.empty());
  EXPECT_EQ(asked.front(), (Vector2{100, 100}));

  // The UI above takes the pointer first; the picker is not asked.
  asked.clear();
  // Coming onto the strip takes the pointer off the tool, which gets its Exit before the strip
  // gets the press.
  Move({100, 1100});
  Press({100, 1100});
  Release({100, 1100});
  EXPECT_EQ(Take(), (Events{"tool:Exit", "hud:Down", "hud:Up", "hud:Click"}));
  EXPECT_TRUE(asked.empty());
}

TEST_F(PointerEventsTest, AHandlerThatDestroysItsObjectEndsThePressQuietly) {
  SceneObject* b = Recorded("b", {0, 0, 100, 100});
  Press({50, 50});
  // Gone between the press and the next move. The 40 pixels would otherwise start a drag; instead
  // nothing more is sent, not even Up or Exit.
  Object::DestroyImmediate(b);
  Move({50, 90});
  Release({50, 90});
  EXPECT_EQ(Take(), (Events{"b:Down"}));
}

// Bindings may point at the component ("counter") or at its object ("level"); in both cases the
// operation is found on the same Counter. The last trigger's event name has a wrong letter case on
// purpose.
const char* kButtonStage = R"({"objects": [
  { "name": "Level", "id": "level", "components": [ { "type": "Tests.Counter", "id": "counter" } ] },
  { "name": "UI", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Finish", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [100, 100] },
        { "type": "Image" },
        { "type": "Button", "onClick": [
            { "target": {"ref": "counter"}, "operation": "Finish" },
            { "target": {"ref": "level"}, "operation": "Add", "int": 10 },
            { "target": {"ref": "level"}, "operation": "Name", "string": "done" } ] } ] },
    { "name": "Brush", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
          "anchoredPosition": [200, 0], "sizeDelta": [100, 100] },
        { "type": "RaycastTarget" },
        { "type": "EventTrigger", "triggers": [
            { "event": "PointerDown", "bindings": [ { "target": {"ref": "counter"}, "operation": "Add", "int": 1 } ] },
            { "event": "PointerUp", "bindings": [ { "target": {"ref": "counter"}, "operation": "Add", "int": 100 } ] },
            { "event": "Pointerdown", "bindings": [] } ] } ] } ] }
]})";

class BoundUiTest : public PointerInputTest {
 protected:
  // The build list and the stage are written before Engine() is called. Load(0) takes the first
  // stage of the list, and its objects can be found as soon as it returns.
  BoundUiTest() {
    WriteBuildList(R"({"stages": ["Level"]})");
    WriteStage("Level", kButtonStage);
    Engine().GetStages().Load(0);
    counter_ = SceneObject::Find("Level")->GetComponent<Counter>();
  }
  void Click(Vector2 p) {
    Press(p);
    Release(p);
  }
  Counter* counter_;
};

TEST_F(BoundUiTest, AButtonClickInvokesItsBoundOperationsByName) {
  Click({50, 50});
  // 1 from Finish and 10 from Add, so both kinds of target were reached.
  EXPECT_EQ(counter_->total, 11);
  EXPECT_EQ(counter_->label, "done");

  // Not while it or a group above it is not interactable.
  auto* button = SceneObject::Find("Finish")->GetComponent<Button>();
  button->SetInteractable(false);
  Click({50, 50});
  // Made interactable again, so that only the group stands in the way of the second click.
  button->SetInteractable(true);
  SceneObject::Find("UI")->AddComponent<CanvasGroup>()->SetInteractable(false);
  Click({50, 50});
  EXPECT_EQ(counter_->total, 11);
}

TEST_F(BoundUiTest, AnEventTriggerCallsItsBindingsForTheEventsItNames) {
  // The warning comes from loading the stage, before any input is sent.
  EXPECT_EQ(log_.Messages(LogLevel::Warning).size(), 1u) << "the misspelt event is reported";
  Press({250, 50});
  // Just the press binding has run; the release then adds its 100.
  EXPECT_EQ(counter_->total, 1);
  Release({250, 50});
  EXPECT_EQ(counter_->total, 101);
}

TEST_F(BoundUiTest, ABindingWhoseTargetIsGoneIsReportedAndSkipped) {
  // The Counter goes with its object, so all three targets of the button are gone, whether they
  // named the object or the component.
  Object::DestroyImmediate(SceneObject::Find("Level"));
  Click({50, 50});
  EXPECT_EQ(log_.Messages(LogLevel::Warning).size(), 4u) << "one per binding, plus the trigger's misspelling";
}

}  // namespace
