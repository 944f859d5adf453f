/*
 * Turns a stored target, an operation name and a set of typed arguments into one call on a live
 * object. Invoke resolves the target, lets Receiver pick the component that takes the call, then
 * looks the operation up to learn which argument field to pass on. InvokeBindings runs a list of
 * bindings in order, each under its own guard.
 */
#include "platform/scene/operation_binding.h"

#include "platform/base/log.h"
#include "platform/base/type_registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_runtime.h"

namespace platform {

namespace {

// A scene object stands for its first component that has the operation.
Object* Receiver(Object& target, const std::string& operation) {
  auto* sceneObject = dynamic_cast<SceneObject*>(&target);
  if (sceneObject == nullptr) return &target;
  // List order decides: if two components have the operation, the first live one gets the call and
  // the second gets none.
  for (Component* component : sceneObject->Components())
    if (IsAlive(component) && component->Type().FindOperation(operation) != nullptr) return component;
  return &target;  // InvokeOperation names the missing operation
}

}  // namespace

void OperationBinding::Transfer(FieldTransfer& t) {
  t.Field("target", target);
  t.Field("operation", operation);
  t.Field("int", intArgument);
  t.Field("float", floatArgument);
  t.Field("string", stringArgument);
  t.Field("object", objectArgument);
}

void OperationBinding::Invoke() const {
  Object* object = target.GetObject();
  if (object == nullptr) {
    Log::Warning("the target of the bound operation '{}' is missing", operation);
    return;
  }
  Object& receiver = *Receiver(*object, operation);
  const Operation* op = receiver.Type().FindOperation(operation);
  OperationArg argument;
  if (op != nullptr) {
    switch (op->argKind) {
      case OperationArgKind::None: break;
      case OperationArgKind::Int: argument = intArgument; break;
      case OperationArgKind::Float: argument = floatArgument; break;
      case OperationArgKind::String: argument = stringArgument; break;
      case OperationArgKind::Object: argument = static_cast<const RefBase&>(objectArgument); break;
    }
  }
  InvokeOperation(receiver, operation, argument);
}

void InvokeBindings(const std::vector<OperationBinding>& bindings, const Object& owner, const char* what) {
  // The loop walks the caller's vector itself, so an invoked operation must not add to or remove
  // from that list.
  for (const OperationBinding& binding : bindings) RunGuarded(owner, what, [&] { binding.Invoke(); });
}

}  // namespace platform
