/*
 * Turns the JSON text of a stage or template into a hierarchy of scene objects, then puts such a
 * hierarchy into the running stage. Parse makes two passes with one Builder: the first creates the
 * objects and components and notes their ids, the second fills the component fields, resolving
 * references through those ids. Errors inside the passes are thrown as exceptions and end in
 * Parse, which destroys what was made and reports a message. The built objects stay outside the
 * stage until EnterStage is called on each root.
 */
#include "platform/scene/stage_file.h"

#include "platform/base/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/json_fields.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_runtime.h"

#include <fmt/format.h>

#include <map>

namespace platform {

using nlohmann::json;

namespace {

// Gives a reference the object of the field's type: a scene object stands
// for its component of that type, a component for its scene object.
Object* Adapt(Object* found, const TypeInfo& expected) {
  // Null passes straight through, and an object that already fits the field's type is returned as
  // it is.
  if (found == nullptr || found->Type().IsA(expected)) return found;
  SceneObject* owner = dynamic_cast<SceneObject*>(found);
  if (auto* component = dynamic_cast<Component*>(found)) owner = component->GetSceneObject();
  if (owner == nullptr) return nullptr;
  if (expected.IsA(SceneObject::StaticType())) return owner;
  // Null when the owner has no such component; Resolve turns that into an error naming the id.
  return owner->GetComponent(expected);
}

// Holds the state of one Parse call. BuildObject must have run for every top-level object before
// ReadFields, or a reference to a later object would find no id.
class Builder {
 public:
  Builder(std::vector<SceneObject*>& made, std::string fileName) : made_(made), fileName_(std::move(fileName)) {}

  SceneObject* BuildObject(const json& node, const std::string& where, SceneObject* parent, int depth) {
    if (!node.is_object()) throw FieldError(where, "expected an object, found " + std::string(node.type_name()));
    // Checked before the object is created. Top-level objects come in with depth 1 and children
    // with depth + 1, so level 64 is still built and level 65 is refused.
    if (depth > StageLoader::kMaxDepth)
      throw FieldError(where, fmt::format("the hierarchy is deeper than {} levels", StageLoader::kMaxDepth));
    auto* object = New<SceneObject>();
    // Recorded before anything below can throw, so that a failure further on still finds this
    // object to destroy.
    made_.push_back(object);
    if (parent) {
      // The file gives local values, so the parent is set without recomputing them to keep a world
      // placement.
      object->GetTransform()->SetParent(parent->GetTransform(), false);
    }
    // No resolver is passed here: the ids are still being collected, so references are resolved
    // only in component fields.
    JsonFieldReader reader(node, where, nullptr, fileName_);
    object->Transfer(reader);
    object->GetTransform()->Transfer(reader);
    Remember(node, where, object);

    if (auto it = node.find("components"); it != node.end()) {
      if (!it->is_array()) throw FieldError(where + "/components", "expected a list");
      for (size_t i = 0; i < it->size(); ++i)
        BuildComponent((*it)[i], fmt::format("{}/components/{}", where, i), object);
    }
    if (auto it = node.find("children"); it != node.end()) {
      if (!it->is_array()) throw FieldError(where + "/children", "expected a list");
      for (size_t i = 0; i < it->size(); ++i)
        BuildObject((*it)[i], fmt::format("{}/children/{}", where, i), object, depth + 1);
    }
    return object;
  }

  // Fields are read once every object exists, so references may point forward.
  void ReadFields() {
    auto resolver = [this](const json& value, const TypeInfo& expected, const std::string& where) -> Object* {
      return Resolve(value, expected, where);
    };
    for (auto& [component, node, where] : pending_) {
      JsonFieldReader reader(*node, where, resolver, fileName_);
      component->Transfer(reader);
      // An unknown field is only a warning and the stage still loads. "type" and "id" are left out
      // because the builder reads them itself, not the component's Transfer.
      for (const std::string& field : reader.UnreadFields())
        if (field != "type" && field != "id")
          Log::Warning("{}: at {}/{}: {} has no field '{}'", fileName_, where, PointerToken(field),
                       component->Type().simpleName, field);
    }
  }

 private:
  void BuildComponent(const json& node, const std::string& where, SceneObject* owner) {
    if (!node.is_object()) throw FieldError(where, "expected an object");
    auto type = node.find("type");
    if (type == node.end() || !type->is_string()) throw FieldError(where, "a component needs a \"type\"");
    const TypeInfo* info = Engine::Current().Types().Find(type->get<std::string>());
    if (info == nullptr || !info->IsA(Component::StaticType()))
      throw FieldError(where + "/type", fmt::format("unknown component type '{}'", type->get<std::string>()));
    // A scene object already has its transform, so a Transform entry adds nothing: it gives an id
    // and fields to the existing one. Those fields are read in ReadFields, after the placement
    // given on the object node itself.
    Component* component = info->IsA(Transform::StaticType()) ? owner->GetTransform() : owner->AddComponent(*info);
    if (component == nullptr) throw FieldError(where + "/type", "the component cannot be created");
    Remember(node, where, component);
    // Keeps a pointer into the parsed document, which must therefore outlive ReadFields; in Parse
    // both share the same try block.
    pending_.push_back({component, &node, where});
  }

  void Remember(const json& node, const std::string& where, Object* object) {
    auto id = node.find("id");
    if (id == node.end()) return;
    if (!id->is_string()) throw FieldError(where + "/id", "an id is a string");
    // Objects and components share one set of ids, so a component may not reuse the id of its own
    // object either.
    if (!ids_.emplace(id->get<std::string>(), object).second)
      throw FieldError(where + "/id", fmt::format("the id '{}' is used twice", id->get<std::string>()));
  }

  // Looks at "ref" first, so it wins when both keys are given. A bad "ref" fails the whole file,
  // while a resource that cannot be loaded is logged and leaves the field with a null reference.
  Object* Resolve(const json& value, const TypeInfo& expected, const std::string& where) {
    if (!value.is_object()) throw FieldError(where, "expected {\"ref\": id} or {\"resource\": path}");
    if (auto ref = value.find("ref"); ref != value.end() && ref->is_string()) {
      auto it = ids_.find(ref->get<std::string>());
      if (it == ids_.end()) throw FieldError(where, fmt::format("no object with the id '{}'", ref->get<std::string>()));
      Object* adapted = Adapt(it->second, expected);
      if (adapted == nullptr)
        throw FieldError(where, fmt::format("'{}' has no {}", ref->get<std::string>(), expected.simpleName));
      return adapted;
    }
    if (auto res = value.find("resource"); res != value.end() && res->is_string()) {
      Object* asset = Resources::Current().Load(res->get<std::string>(), expected);
      if (asset == nullptr)
        Log::Error("{}: at {}: no {} at the resource path '{}'", fileName_, where, expected.simpleName,
                   res->get<std::string>());
      return asset;
    }
    throw FieldError(where, "expected {\"ref\": id} or {\"resource\": path}");
  }

  struct Pending {
    Component* component;
    const json* node;
    std::string where;
  };
  // Parse's own list, held by reference so that the objects can still be destroyed after an
  // exception has ended the builder.
  std::vector<SceneObject*>& made_;
  std::string fileName_;
  std::map<std::string, Object*, std::less<>> ids_;
  std::vector<Pending> pending_;
};

}  // namespace

bool StageLoader::Parse(const std::string& text, const std::string& fileName, std::vector<SceneObject*>& roots,
                        std::string& error) {
  // Declared outside the try block because the clean-up after the handlers needs it. It holds
  // objects of every level, whereas `built` holds the top-level ones.
  std::vector<SceneObject*> made;
  try {
    const json document = json::parse(text);
    auto objects = document.find("objects");
    if (!document.is_object() || objects == document.end() || !objects->is_array())
      throw FieldError("", "the file needs an \"objects\" list");
    Builder builder(made, fileName);
    std::vector<SceneObject*> built;
    for (size_t i = 0; i < objects->size(); ++i)
      built.push_back(builder.BuildObject((*objects)[i], fmt::format("/objects/{}", i), nullptr, 1));
    builder.ReadFields();
    // The caller's list is replaced only at this point, so a failed parse leaves it untouched.
    roots = std::move(built);
    return true;
  } catch (const json::parse_error& e) {
    // The parser counts bytes from 1 and the text is indexed from 0, so byte 5 becomes index 4; 0
    // is kept at 0 rather than wrapping around.
    error = fmt::format("{}: malformed JSON at {}: {}", fileName, TextPosition(text, e.byte == 0 ? 0 : e.byte - 1),
                        e.what());
  } catch (const FieldError& e) {
    error = e.In(fileName);
  } catch (const std::exception& e) {
    error = fmt::format("{}: {}", fileName, e.what());
  }
  // Parents are recorded before their children, so going backwards destroys children first and no
  // entry is reached after its parent has gone.
  for (auto it = made.rbegin(); it != made.rend(); ++it) ObjectRegistry::Instance().DestroyImmediate(*it);
  return false;
}

// The order matters: the whole hierarchy is marked and attached before RefreshActive, so
// components that wake find themselves in the stage and under their final parent.
void StageLoader::EnterStage(SceneObject* root, Transform* parent) {
  MarkInStage(root, true);
  if (parent != nullptr) {
    root->GetTransform()->SetParent(parent, false);
  } else {
    Scene::Current().AddRoot(root);
  }
  // A top-level object counts as having an active parent; under a parent, that parent's state in
  // the hierarchy decides.
  root->RefreshActive(parent == nullptr || parent->GetSceneObject()->ActiveInHierarchy());
}

void StageLoader::MarkInStage(SceneObject* object, bool inStage) {
  object->inStage_ = inStage;
  for (Transform* child : object->GetTransform()->Children()) MarkInStage(child->GetSceneObject(), inStage);
}

}  // namespace platform
