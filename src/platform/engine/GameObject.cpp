/*
 * Keeps scene objects in an owning tree and works out their world transforms lazily. A transform
 * setter stores the local value and calls TransformChanged, which marks only this object stale.
 * Objects below notice at their next read: World calls CheckParent, which compares the parent's
 * version with the one last seen, and UpdateWorld rebuilds what is stale. Versions come from one
 * clock in the engine, which must outlive its objects. Name, tag, activation and component changes
 * are stored here first, then handed to the engine.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/Engine.h"

namespace hedgerow {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine),
      transformVersion_(++engine.transformClock_),
      serial_(++engine.objectsCreated_),
      name_(std::move(name)) {}

GameObject::~GameObject() {
  // The slot is nulled, not erased, because the other listed objects remember their own places.
  // Whoever walks the list must expect null entries.
  if (editIndex_) engine_->edited_[editIndex_ - 1] = nullptr;
}

void GameObject::Edited() {
  // The watcher first: with none, a move need not read the index at all.
  if (!engine_->editWatcher_ || editIndex_) return;
  engine_->edited_.push_back(this);
  // Taken after the push, so the first object gets 1 and 0 still means not listed.
  editIndex_ = static_cast<uint32_t>(engine_->edited_.size());
}

void GameObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  Edited();
}

void GameObject::SetName(std::string name) {
  if (name == name_) return;
  std::string old = std::move(name_);
  name_ = std::move(name);
  Edited();
  engine_->IndexName(*this, old, inScene_);
}

void GameObject::SetTag(const std::string& tag) {
  if (tag == tag_) return;
  std::string old = tag_;
  tag_ = tag;
  Edited();
  engine_->IndexTag(*this, old, inScene_);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Edited();
  if (!inScene_ || destroying_) return;
  // Under an inactive parent the subtree stays inactive whichever way this flag goes, so the
  // engine has nothing to switch.
  bool parentActive = !parent_ || parent_->activeInHierarchy_;
  if (!parentActive) return;
  if (active)
    engine_->ActivateSubtree(*this);
  else
    engine_->DeactivateSubtree(*this);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldTransform) {
  // Refusing itself and its own descendants keeps the tree free of cycles; without that, the walks
  // up parent_ would not end.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // Read before the detach, while the old parents still define these values.
  Vec3 worldPos = Position();
  Quat worldRot = Rotation();
  Vec3 worldScale = LossyScale();
  bool wasActive = activeInHierarchy_;
  std::unique_ptr<GameObject> self = engine_->DetachFromOwner(*this);
  if (!self) return;
  parent_ = parent;
  ++engine_->structureVersion_;
  if (parent)
    parent->children_.push_back(std::move(self));
  else
    engine_->roots_.push_back(std::move(self));
  // The cached world values still come from the old parent, so they go stale even when the world
  // pose is not kept.
  TransformChanged();
  if (keepWorldTransform) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec3 ps = parent ? parent->LossyScale() : Vec3(1.0f);
    // Divides the parent's scale out per axis: world 6 under a parent of 2 gives local 3. A parent
    // axis of 0 cannot be divided out, so the world value is stored as it is.
    SetLocalScale(Vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
  }
  if (!inScene_ || destroying_) return;
  bool nowActive = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (nowActive && !wasActive) engine_->ActivateSubtree(*this);
  if (!nowActive && wasActive) engine_->DeactivateSubtree(*this);
}

int GameObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : engine_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : engine_->roots_;
  int from = SiblingIndex();
  if (from < 0) return;
  // The object was found, so the list is not empty and the upper bound is at least 0.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  ++engine_->structureVersion_;
  auto self = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  // The index is the final place, counted after the removal: in A B C D, moving B to 2 gives A C B
  // D.
  list.insert(list.begin() + index, std::move(self));
}

GameObject* GameObject::FindChild(const std::string& path) const {
  const GameObject* at = this;
  size_t start = 0;
  // One name per round: "Arm/Hand" finds Arm here, then Hand below it. The first matching child is
  // taken with no backtracking to a later one of the same name, and a missing name ends the search
  // with null.
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    for (auto& c : at->children_)
      if (c->name_ == part && !c->destroying_) {
        next = c.get();
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(at);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

namespace {
// Products of affine matrices (bottom row 0 0 0 1) with the terms that are zero left out: each
// sum keeps glm's order, so the results are the very numbers the full products give.
glm::mat4 LocalMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  glm::mat3 r = glm::mat3_cast(rotation);
  glm::mat4 m;
  // Scaling the rotation's columns and putting the position last equals translate * rotate *
  // scale.
  m[0] = glm::vec4(r[0] * scale.x, 0.0f);
  m[1] = glm::vec4(r[1] * scale.y, 0.0f);
  m[2] = glm::vec4(r[2] * scale.z, 0.0f);
  m[3] = glm::vec4(position, 1.0f);
  return m;
}

glm::mat4 AffineProduct(const glm::mat4& a, const glm::mat4& b) {
  glm::vec3 a0(a[0]), a1(a[1]), a2(a[2]), a3(a[3]);
  glm::mat4 m;
  for (int c = 0; c < 3; ++c) m[c] = glm::vec4(a0 * b[c][0] + a1 * b[c][1] + a2 * b[c][2], 0.0f);
  // Only this column of b has a 1 in its bottom row, so only here is a's translation added. Both
  // inputs must be affine.
  m[3] = glm::vec4(a0 * b[3][0] + a1 * b[3][1] + a2 * b[3][2] + a3, 1.0f);
  return m;
}
}  // namespace

void GameObject::UpdateWorld() const {
  glm::mat4 local = LocalMatrix(localPosition_, localRotation_, localScale_);
  if (parent_) {
    const WorldTransform& p = parent_->World();
    world_.matrix = AffineProduct(p.matrix, local);
    world_.rotation = p.rotation * localRotation_;
    // Multiplied per axis with rotation left out, so under an unevenly scaled parent it can differ
    // from the scaling in the matrix.
    world_.scale = p.scale * localScale_;
  } else {
    world_.matrix = local;
    world_.rotation = localRotation_;
    world_.scale = localScale_;
  }
  worldStale_ = false;
}

void GameObject::TransformChanged() {
  Edited();
  if (parent_) {
    GameObject* root = parent_;
    while (root->parent_) root = root->parent_;
    ++root->innerVersion_;
  }
  MarkStale();
}

void GameObject::CheckParent() const {
  // The parent checks its own parent before answering, so a grandparent's move gives the parent a
  // new version, which then differs from the one kept here. Callers make sure there is a parent.
  uint64_t version = parent_->TransformVersion();
  if (version == parentVersion_) return;
  parentVersion_ = version;
  MarkStale();
}

void GameObject::MarkStale() const {
  if (worldStale_) return;
  worldStale_ = true;
  transformVersion_ = ++engine_->transformClock_;
}

void GameObject::SetPosition(const Vec3& world) {
  // With an unturned, unscaled parent at (10, 0, 0), world (12, 0, 0) is stored as (2, 0, 0).
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  TransformChanged();
}

void GameObject::SetRotation(const Quat& world) {
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
  TransformChanged();
}

Vec3 GameObject::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * glm::vec4(local, 1.0f)); }

Vec3 GameObject::InverseTransformPoint(const Vec3& world) const {
  // The inverse exists only while no scale from this object up to the root is zero.
  return Vec3(glm::inverse(LocalToWorld()) * glm::vec4(world, 1.0f));
}

void GameObject::Translate(const Vec3& delta, bool worldSpace) {
  // A local delta is turned but not scaled, so the distance moved is the delta's own length.
  SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}

void GameObject::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
  Quat r = QuatFromEuler(eulerDegrees);
  if (worldSpace)
    SetRotation(r * Rotation());
  else
    SetLocalRotation(localRotation_ * r);
}

void GameObject::LookAt(const Vec3& worldPoint, const Vec3& up) {
  Vec3 d = worldPoint - Position();
  if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, up));
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.factory) return nullptr;
  return Attach(type.factory(), type, type.hooks);
}

Component* GameObject::GetComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (!c->destroying_ && type.isInstance && type.isInstance(c.get())) return c.get();
  return nullptr;
}

Component* GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo& type, uint32_t hooks) {
  c->object_ = this;
  c->type_ = &type;
  c->hooks_ = hooks;
  ++engine_->structureVersion_;
  // The component itself stays put when its unique_ptr moves or the vector grows, so this pointer
  // holds for the engine call and the caller.
  Component* raw = c.get();
  components_.push_back(std::move(c));
  engine_->OnComponentAttached(*raw);
  return raw;
}

}  // namespace hedgerow
