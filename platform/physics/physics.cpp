#include "platform/physics/physics.h"

#include "platform/physics/collision_world.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_runtime.h"

#include <algorithm>
#include <memory>

namespace platform {

namespace {

std::vector<RaycastHit> Cast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, bool all) {
  const Vector3 unit = direction.Normalized();
  if (unit == Vector3::Zero() || !Engine::Exists()) return {};
  auto* world = FindCollisionWorld(Engine::Current());
  if (world == nullptr) return {};
  return world->Raycast(origin, unit, maxDistance, layerMask, all);
}

// Keeps a collider's memory, and that of the scene object and transform it
// points at, until its contacts have been ended, so that the pointer handed
// to OnTriggerExit after a destruction is still safe to test.
struct PinnedCollider {
  Collider* collider = nullptr;
  std::shared_ptr<Object> keepCollider, keepObject, keepTransform;

  explicit PinnedCollider(Collider* c)
      : collider(c),
        keepCollider(c->shared_from_this()),
        keepObject(c->GetSceneObject()->shared_from_this()),
        keepTransform(c->GetTransform()->shared_from_this()) {}
};

struct TriggerContact {
  PinnedCollider trigger;
  PinnedCollider other;
};

enum class ContactPhase { Enter, Stay, Exit };

// The behaviours of one side that hear about a contact: every behaviour of
// an active scene object, enabled or not.
void Tell(Collider* side, Collider* other, ContactPhase phase) {
  SceneObject* object = side->GetSceneObject();
  if (!IsAlive(side) || !IsAlive(object) || !object->ActiveInHierarchy()) return;
  for (Behaviour* behaviour : object->GetComponents<Behaviour>()) {
    if (!IsAlive(behaviour)) continue;
    switch (phase) {
      case ContactPhase::Enter:
        RunGuarded(*behaviour, "OnTriggerEnter", [&] { behaviour->OnTriggerEnter(other); });
        break;
      case ContactPhase::Stay: RunGuarded(*behaviour, "OnTriggerStay", [&] { behaviour->OnTriggerStay(other); }); break;
      case ContactPhase::Exit: RunGuarded(*behaviour, "OnTriggerExit", [&] { behaviour->OnTriggerExit(other); }); break;
    }
  }
}

void TellBoth(const TriggerContact& contact, ContactPhase phase) {
  Tell(contact.trigger.collider, contact.other.collider, phase);
  Tell(contact.other.collider, contact.trigger.collider, phase);
}

// Per-engine state of the fixed step: scaled time not yet stepped, and the
// trigger contacts of the last step.
class FixedStepper {
 public:
  void Advance(Engine& engine) {
    TimeState& time = engine.GetTime();
    if (!(time.fixedDeltaTime > 0)) return;
    pending_ += time.deltaTime;
    const float frameDelta = time.deltaTime;
    // Inside the fixed step Time::DeltaTime() is the fixed step.
    time.deltaTime = time.fixedDeltaTime;
    while (pending_ >= time.fixedDeltaTime) {
      pending_ -= time.fixedDeltaTime;
      Step(engine);
    }
    time.deltaTime = frameDelta;
  }

 private:
  void Step(Engine& engine) {
    engine.GetScene().RunFixedUpdates();
    // Contacts are looked for only where a trigger is; those of the last step
    // end when the last trigger has gone.
    auto* world = FindCollisionWorld(engine);
    const auto touching = world != nullptr && world->HasTriggers() ? world->TouchingTriggerPairs()
                                                                   : std::vector<std::pair<Collider*, Collider*>>{};

    std::vector<TriggerContact> previous = std::move(contacts_);
    contacts_.clear();
    std::vector<std::pair<TriggerContact, ContactPhase>> events;
    for (const auto& pair : touching) {
      Collider* trigger = pair.first;
      Collider* other = pair.second;
      auto known = std::find_if(previous.begin(), previous.end(), [&](const TriggerContact& c) {
        return c.trigger.collider == trigger && c.other.collider == other;
      });
      const bool entering = known == previous.end();
      TriggerContact contact =
          entering ? TriggerContact{PinnedCollider(trigger), PinnedCollider(other)} : std::move(*known);
      if (!entering) previous.erase(known);
      events.emplace_back(contact, entering ? ContactPhase::Enter : ContactPhase::Stay);
      contacts_.push_back(std::move(contact));
    }
    for (auto& ended : previous) events.emplace_back(std::move(ended), ContactPhase::Exit);
    // Callbacks may destroy and move things; the list above is settled first.
    for (const auto& [contact, phase] : events) TellBoth(contact, phase);
  }

  double pending_ = 0;
  std::vector<TriggerContact> contacts_;
};

}  // namespace

void StepPhysics(Engine& engine) { engine.Service<FixedStepper>().Advance(engine); }

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, int layerMask) {
  auto hits = Cast(origin, direction, maxDistance, layerMask, /*all=*/false);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int layerMask) {
  return Cast(origin, direction, maxDistance, layerMask, /*all=*/true);
}

}  // namespace platform
