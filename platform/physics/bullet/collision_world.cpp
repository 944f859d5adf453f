// Bullet backend of the collision world.
//
// Each collider has one btCollisionObject. Before a query the world brings
// every collider up to date: its world placement is read again only when its
// transform (or a parent) has moved since the last read; its shape is
// checked every time (its fields may change at any moment), and a changed
// shape (size, scale, mesh revision, trigger flag) is rebuilt and its object
// re-added, so Bullet's cached pairs never outlive the shape they were made
// for. Bullet hears of a collider only when its placement, shape or layer
// changed. Colliders are kept in order of registration, a removed one
// leaving a hole that is closed up with others later.
//
// Rays that start inside a box or sphere do not hit it (Bullet's convex ray
// test reports no hit from inside).
//
// Boxes and spheres carry their centre in the object's placement and their
// scale in their dimensions. Meshes are copied into a btBvhTriangleMeshShape
// in mesh space and scaled by a btScaledBvhTriangleMeshShape, so a change of
// scale does not rebuild the tree.
//
// Pairs: an overlap filter lets the broadphase make pairs only where a
// trigger takes part, and contacts come from the dispatcher's manifolds
// (distance <= 0), since a broadphase overlap only compares bounding boxes.
#include "platform/physics/bullet/collision_world.h"

#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/scene/transform.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <type_traits>
#include <unordered_map>

namespace platform {

namespace {

// Bullet's shapes misbehave with zero or tiny dimensions; a flat box or an
// object scaled to zero keeps this much.
constexpr float kMinimumDimension = 1e-4f;
constexpr btScalar kDefaultMargin = 0.04f;

btVector3 ToBullet(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxComponent(Vector3 v) { return std::max({v.x, v.y, v.z}); }
bool IsFinite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Keeps the sign, raises the magnitude to kMinimumDimension.
float AwayFromZero(float value) {
  if (std::fabs(value) >= kMinimumDimension) return value;
  return value < 0 ? -kMinimumDimension : kMinimumDimension;
}
Vector3 AwayFromZero(Vector3 v) { return {AwayFromZero(v.x), AwayFromZero(v.y), AwayFromZero(v.z)}; }
Vector3 AtLeastMinimum(Vector3 v) {
  return {std::max(v.x, kMinimumDimension), std::max(v.y, kMinimumDimension), std::max(v.z, kMinimumDimension)};
}

int LayerGroup(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer & 31)); }

// A mesh copied into Bullet's arrays, with what the queries read back.
struct MeshData {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;  // empty when the mesh has no uv per vertex
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> arrays;
  std::unique_ptr<btBvhTriangleMeshShape> shape;

  // nullptr (and a warning naming the collider) for a mesh Bullet cannot take.
  static std::unique_ptr<MeshData> Build(const Mesh& mesh, const Collider& owner) {
    const auto& triangles = mesh.triangles;
    const size_t vertexCount = mesh.vertices.size();
    const bool indexable = vertexCount <= static_cast<size_t>(std::numeric_limits<int>::max()) &&
                           triangles.size() <= static_cast<size_t>(std::numeric_limits<int>::max());
    const bool indicesValid =
        std::all_of(triangles.begin(), triangles.end(), [&](std::uint32_t i) { return i < vertexCount; });
    const bool verticesFinite = std::all_of(mesh.vertices.begin(), mesh.vertices.end(), IsFinite);
    if (triangles.empty() || triangles.size() % 3 != 0 || !indexable || !indicesValid || !verticesFinite) {
      Log::Warning("MeshCollider '{}': mesh '{}' has no valid triangle list; the collider is left out", owner.Name(),
                   mesh.Name());
      return nullptr;
    }
    auto data = std::make_unique<MeshData>();
    data->vertices = mesh.vertices;
    if (mesh.uv.size() == vertexCount) data->uv = mesh.uv;
    data->indices.assign(triangles.begin(), triangles.end());

    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(triangles.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(data->indices.data());
    part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
    part.m_numVertices = static_cast<int>(vertexCount);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(data->vertices.data());
    part.m_vertexStride = static_cast<int>(sizeof(Vector3));
    part.m_vertexType = PHY_FLOAT;
    data->arrays = std::make_unique<btTriangleIndexVertexArray>();
    data->arrays->addIndexedMesh(part, PHY_INTEGER);
    data->shape = std::make_unique<btBvhTriangleMeshShape>(data->arrays.get(), /*useQuantizedAabbCompression=*/true);
    return data;
  }

  // Triangle corners, or false for an index outside the copy.
  bool Corners(int triangle, size_t (&corner)[3]) const {
    if (triangle < 0 || static_cast<size_t>(triangle) * 3 + 2 >= indices.size()) return false;
    for (size_t k = 0; k < 3; ++k) corner[k] = static_cast<size_t>(indices[static_cast<size_t>(triangle) * 3 + k]);
    return true;
  }
};

static_assert(sizeof(Vector3) == 3 * sizeof(float), "mesh vertices are handed to Bullet as packed floats");
static_assert(std::is_same_v<btScalar, float>, "Bullet is built in single precision");

// What the shape was built from; a difference rebuilds it.
struct ShapeKey {
  ColliderShape::Kind kind = ColliderShape::Kind::Box;
  Vector3 dimensions;  // box half extents, sphere radius in x, mesh scale
  std::uint64_t meshId = 0;
  std::uint64_t meshRevision = 0;
  bool trigger = false;
  bool operator==(const ShapeKey&) const = default;
};

// Barycentric weights of p in the triangle (a, b, c); the first corner's
// weight is all for a degenerate triangle.
Vector3 Barycentric(Vector3 p, Vector3 a, Vector3 b, Vector3 c) {
  const Vector3 e0 = b - a, e1 = c - a, e2 = p - a;
  const float d00 = Vector3::Dot(e0, e0), d01 = Vector3::Dot(e0, e1), d11 = Vector3::Dot(e1, e1);
  const float d20 = Vector3::Dot(e2, e0), d21 = Vector3::Dot(e2, e1);
  const float denominator = d00 * d11 - d01 * d01;
  if (denominator == 0) return {1, 0, 0};
  const float wb = (d11 * d20 - d01 * d21) / denominator;
  const float wc = (d00 * d21 - d01 * d20) / denominator;
  return {1 - wb - wc, wb, wc};
}

// Bullet's default pools hold 4,096 contact manifolds and pair algorithms,
// megabytes made and zeroed with the world. Only trigger pairs need them
// here; past a small pool Bullet allocates them one by one.
btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 64;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 64;
  return info;
}

class BulletCollisionWorld final : public CollisionWorld {
 public:
  BulletCollisionWorld();
  ~BulletCollisionWorld() override;

  void Add(Collider* collider) override;
  void Remove(Collider* collider) override;
  size_t ColliderCount() const override;
  bool HasTriggers() const override;
  std::vector<RaycastHit> Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                                  bool all) override;
  std::vector<std::pair<Collider*, Collider*>> TouchingTriggerPairs() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace

struct BulletCollisionWorld::Impl {
  struct Entry {
    Collider* collider = nullptr;
    size_t index = 0;  // in `entries`
    std::unique_ptr<btCollisionObject> object = std::make_unique<btCollisionObject>();
    std::unique_ptr<btCollisionShape> shape;  // box, sphere or the scaled mesh
    std::unique_ptr<MeshData> mesh;
    std::optional<ShapeKey> key;
    bool inWorld = false;
    // The placement last read (at the transform change stamp `placedAt`),
    // for turning hits into mesh space.
    bool placed = false;
    std::uint64_t placedAt = 0;
    Vector3 position;
    Quaternion rotation;
    Vector3 lossyScale = Vector3::One();
    Vector3 scale = Vector3::One();
    // What Bullet was last told.
    Vector3 origin;
    int layer = -1;
  };

  // Pairs only where a trigger takes part, nothing else needs contacts, and
  // never between two colliders of one scene object.
  struct TriggerPairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      const auto* first = static_cast<const btCollisionObject*>(a->m_clientObject);
      const auto* second = static_cast<const btCollisionObject*>(b->m_clientObject);
      if (first->hasContactResponse() && second->hasContactResponse()) return false;
      return static_cast<const Entry*>(first->getUserPointer())->collider->GetSceneObject() !=
             static_cast<const Entry*>(second->getUserPointer())->collider->GetSceneObject();
    }
  };

  // Keeps the triangle index that ClosestRayResultCallback drops, and either
  // the nearest hit or the nearest hit of each object.
  struct HitCollector final : btCollisionWorld::RayResultCallback {
    struct RawHit {
      const Entry* entry;
      btScalar fraction;
      btVector3 normal;
      int triangle;
    };
    bool all = false;
    std::vector<RawHit> hits;

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
      const btCollisionObject* object = result.m_collisionObject;
      const RawHit hit{static_cast<const Entry*>(object->getUserPointer()), result.m_hitFraction,
                       normalInWorldSpace ? result.m_hitNormalLocal
                                          : object->getWorldTransform().getBasis() * result.m_hitNormalLocal,
                       result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1};
      m_collisionObject = object;
      if (!all) {
        hits.assign(1, hit);
        m_closestHitFraction = hit.fraction;
        return hit.fraction;
      }
      auto same = std::find_if(hits.begin(), hits.end(), [&](const RawHit& h) { return h.entry == hit.entry; });
      if (same == hits.end()) {
        hits.push_back(hit);
      } else if (hit.fraction < same->fraction) {
        *same = hit;
      }
      return m_closestHitFraction;
    }
  };

  // Declared first so that it outlives the broadphase's pair cache.
  TriggerPairFilter pairFilter;
  btDefaultCollisionConfiguration configuration{SmallPools()};
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &configuration};
  // In order of registration, so that every walk is deterministic; nullptr
  // where a collider has left (`colliders` alike).
  std::vector<std::unique_ptr<Entry>> entries;
  std::vector<const Collider*> colliders;
  size_t holes = 0;

  // The collider's entry, or nullptr when it is not in this world.
  Entry* EntryOf(const Collider* collider, size_t place) const {
    return place < entries.size() && entries[place] && entries[place]->collider == collider ? entries[place].get()
                                                                                            : nullptr;
  }

  Impl() { broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter); }

  ~Impl() {
    // The world's destructor walks its objects; they must be gone first.
    for (auto& entry : entries)
      if (entry && entry->inWorld) world.removeCollisionObject(entry->object.get());
  }

  void CloseHoles() {
    std::erase(entries, nullptr);
    std::erase(colliders, nullptr);
    for (size_t i = 0; i < entries.size(); ++i) entries[i]->index = i;
    holes = 0;
  }

  void SyncAll() {
    for (auto& entry : entries)
      if (entry) Sync(*entry);
  }

  void Sync(Entry& entry) {
    Collider& collider = *entry.collider;
    const Transform* transform = collider.GetTransform();
    const bool moved = !entry.placed || transform->MovedSince(entry.placedAt);
    if (moved) {
      entry.placed = true;
      entry.placedAt = Transform::ChangeStamp();
      entry.position = transform->Position();
      entry.rotation = transform->Rotation();
      entry.lossyScale = transform->LossyScale();
    }
    const ColliderShape shape = collider.Shape();
    const Vector3 lossy = entry.lossyScale;

    ShapeKey key;
    key.kind = shape.kind;
    key.trigger = collider.isTrigger;
    Vector3 origin = entry.position + entry.rotation * Vector3::Scale(lossy, shape.center);
    switch (shape.kind) {
      case ColliderShape::Kind::Box:
        key.dimensions = AtLeastMinimum(Abs(Vector3::Scale(shape.size, lossy)) * 0.5f);
        break;
      case ColliderShape::Kind::Sphere: key.dimensions.x = std::fabs(shape.radius) * MaxComponent(Abs(lossy)); break;
      case ColliderShape::Kind::Mesh:
        origin = entry.position;
        key.dimensions = AwayFromZero(lossy);
        if (shape.mesh != nullptr) {
          key.meshId = shape.mesh->Id();
          key.meshRevision = shape.mesh->Revision();
        }
        break;
    }
    entry.scale = shape.kind == ColliderShape::Kind::Mesh ? key.dimensions : lossy;
    if (!IsFinite(origin) || !IsFinite(key.dimensions)) {
      LeaveWorld(entry);
      entry.key.reset();
      return;
    }
    const bool rebuilt = !entry.key || !(*entry.key == key);
    if (rebuilt) Rebuild(entry, key, shape.mesh);
    if (!entry.inWorld) return;

    const int layer = collider.GetSceneObject()->Layer();
    if (!moved && !rebuilt && layer == entry.layer && origin == entry.origin) return;
    entry.origin = origin;
    entry.layer = layer;
    const Quaternion q = entry.rotation;
    entry.object->setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(origin)));
    entry.object->getBroadphaseHandle()->m_collisionFilterGroup = LayerGroup(layer);
    world.updateSingleAabb(entry.object.get());
  }

  void Rebuild(Entry& entry, const ShapeKey& key, const Mesh* mesh) {
    LeaveWorld(entry);
    const bool meshChanged =
        !entry.key || entry.key->meshId != key.meshId || entry.key->meshRevision != key.meshRevision;
    entry.key = key;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<MeshData> meshData;
    switch (key.kind) {
      case ColliderShape::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(ToBullet(key.dimensions));
        // Bullet keeps the margin inside the box: it may not exceed the box.
        const float smallest = std::min({key.dimensions.x, key.dimensions.y, key.dimensions.z});
        if (smallest < kDefaultMargin) box->setMargin(smallest);
        shape = std::move(box);
        break;
      }
      case ColliderShape::Kind::Sphere: shape = std::make_unique<btSphereShape>(key.dimensions.x); break;
      case ColliderShape::Kind::Mesh:
        if (mesh == nullptr) break;
        // A mesh that failed to build is not tried again until it changes.
        meshData = meshChanged ? MeshData::Build(*mesh, *entry.collider) : std::move(entry.mesh);
        if (meshData)
          shape = std::make_unique<btScaledBvhTriangleMeshShape>(meshData->shape.get(), ToBullet(key.dimensions));
        break;
    }
    // The scaled mesh refers to the old tree: drop it before the tree.
    entry.object->setCollisionShape(shape.get());
    entry.shape = std::move(shape);
    entry.mesh = std::move(meshData);
    if (!entry.shape) return;

    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (key.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    entry.object->setCollisionFlags(flags);
    entry.object->setActivationState(DISABLE_DEACTIVATION);
    entry.object->setUserPointer(&entry);
    world.addCollisionObject(entry.object.get(), LayerGroup(entry.collider->GetSceneObject()->Layer()), -1);
    entry.inWorld = true;
  }

  void LeaveWorld(Entry& entry) {
    if (!entry.inWorld) return;
    world.removeCollisionObject(entry.object.get());
    entry.inWorld = false;
  }

  // Distance from `origin` beyond which nothing in the world lies, so that an
  // unlimited ray becomes a finite segment that still reaches everything.
  float Reach(Vector3 origin) const {
    btVector3 low, high;
    broadphase.getBroadphaseAabb(low, high);
    const Vector3 a = Abs(origin - FromBullet(low)), b = Abs(origin - FromBullet(high));
    const Vector3 farthest{std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    return farthest.Magnitude() + 1.0f;
  }

  RaycastHit MakeHit(const HitCollector::RawHit& raw, Vector3 origin, Vector3 direction, float length) const {
    const Entry& entry = *raw.entry;
    RaycastHit hit;
    hit.collider = entry.collider;
    hit.transform = entry.collider->GetTransform();
    hit.distance = raw.fraction * length;
    hit.point = origin + direction * hit.distance;
    hit.normal = FromBullet(raw.normal).Normalized();
    size_t corner[3];
    if (entry.mesh == nullptr || !entry.mesh->Corners(raw.triangle, corner)) return hit;

    const MeshData& mesh = *entry.mesh;
    hit.triangleIndex = raw.triangle;
    const Vector3 a = mesh.vertices[corner[0]], b = mesh.vertices[corner[1]], c = mesh.vertices[corner[2]];
    // The face normal through the inverse transpose of the scale, facing the ray.
    const Vector3 face = Vector3::Cross(b - a, c - a);
    const Vector3 scaled{face.x / entry.scale.x, face.y / entry.scale.y, face.z / entry.scale.z};
    const Vector3 normal = (entry.rotation * scaled).Normalized();
    if (normal != Vector3::Zero()) hit.normal = Vector3::Dot(normal, direction) > 0 ? -normal : normal;
    if (mesh.uv.empty()) return hit;
    const Vector3 rotated = Quaternion::Inverse(entry.rotation) * (hit.point - entry.position);
    const Vector3 local{rotated.x / entry.scale.x, rotated.y / entry.scale.y, rotated.z / entry.scale.z};
    const Vector3 w = Barycentric(local, a, b, c);
    hit.textureCoord = mesh.uv[corner[0]] * w.x + mesh.uv[corner[1]] * w.y + mesh.uv[corner[2]] * w.z;
    return hit;
  }
};

BulletCollisionWorld::BulletCollisionWorld() : impl_(std::make_unique<Impl>()) {}
BulletCollisionWorld::~BulletCollisionWorld() = default;

void BulletCollisionWorld::Add(Collider* collider) {
  if (impl_->EntryOf(collider, PlaceOf(*collider)) != nullptr) return;
  auto entry = std::make_unique<Impl::Entry>();
  entry->collider = collider;
  entry->index = impl_->entries.size();
  PlaceOf(*collider) = entry->index;
  impl_->entries.push_back(std::move(entry));
  impl_->colliders.push_back(collider);
}

void BulletCollisionWorld::Remove(Collider* collider) {
  Impl::Entry* entry = impl_->EntryOf(collider, PlaceOf(*collider));
  if (entry == nullptr) return;
  impl_->LeaveWorld(*entry);
  const size_t place = entry->index;
  impl_->colliders[place] = nullptr;
  impl_->entries[place].reset();
  if (++impl_->holes > 64 && impl_->holes * 2 > impl_->entries.size()) {
    impl_->CloseHoles();
    for (const auto& moved : impl_->entries) PlaceOf(*moved->collider) = moved->index;
  }
}

size_t BulletCollisionWorld::ColliderCount() const { return impl_->entries.size() - impl_->holes; }

bool BulletCollisionWorld::HasTriggers() const {
  return std::any_of(impl_->colliders.begin(), impl_->colliders.end(),
                     [](const Collider* collider) { return collider != nullptr && collider->isTrigger; });
}

std::vector<RaycastHit> BulletCollisionWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                                                      int layerMask, bool all) {
  if (ColliderCount() == 0 || !IsFinite(origin) || !IsFinite(direction) || !(maxDistance > 0)) return {};
  impl_->SyncAll();
  if (impl_->world.getNumCollisionObjects() == 0) return {};
  const float length = std::min(maxDistance, impl_->Reach(origin));
  Impl::HitCollector collector;
  collector.all = all;
  collector.m_collisionFilterGroup = -1;
  collector.m_collisionFilterMask = layerMask;
  collector.m_flags = btTriangleRaycastCallback::kF_FilterBackfaces;
  impl_->world.rayTest(ToBullet(origin), ToBullet(origin + direction * length), collector);

  std::stable_sort(collector.hits.begin(), collector.hits.end(),
                   [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
  std::vector<RaycastHit> hits;
  hits.reserve(collector.hits.size());
  for (const auto& raw : collector.hits) hits.push_back(impl_->MakeHit(raw, origin, direction, length));
  return hits;
}

std::vector<std::pair<Collider*, Collider*>> BulletCollisionWorld::TouchingTriggerPairs() {
  if (ColliderCount() == 0) return {};
  impl_->SyncAll();
  impl_->world.performDiscreteCollisionDetection();
  auto byId = [](const std::pair<Collider*, Collider*>& a, const std::pair<Collider*, Collider*>& b) {
    return std::pair(a.first->Id(), a.second->Id()) < std::pair(b.first->Id(), b.second->Id());
  };
  std::set<std::pair<Collider*, Collider*>, decltype(byId)> pairs(byId);
  const int manifolds = impl_->dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = impl_->dispatcher.getManifoldByIndexInternal(m);
    bool touching = false;
    for (int p = 0; p < manifold->getNumContacts() && !touching; ++p)
      touching = manifold->getContactPoint(p).getDistance() <= 0;
    if (!touching) continue;
    Collider* a = static_cast<const Impl::Entry*>(manifold->getBody0()->getUserPointer())->collider;
    Collider* b = static_cast<const Impl::Entry*>(manifold->getBody1()->getUserPointer())->collider;
    // The trigger first; between two triggers the older one.
    if (!a->isTrigger || (b->isTrigger && b->Id() < a->Id())) std::swap(a, b);
    pairs.insert({a, b});
  }
  return {pairs.begin(), pairs.end()};
}

std::unique_ptr<CollisionWorld> MakeBulletCollisionWorld() { return std::make_unique<BulletCollisionWorld>(); }

}  // namespace platform
