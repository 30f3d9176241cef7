#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/BlockPool.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace hedgerow {

class Engine;

// An object of a scene: name, tag, layer, active flag, place in the hierarchy, transform and components.
// Owned by its parent (or by the scene when it is a root); lives until destroyed or its scene unloads.
class GameObject : public Trackable {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;
  // Objects are carved from the block pool (see BlockPool.h).
  static void* operator new(std::size_t size) { return BlockPool::AllocateObject(size); }
  static void operator delete(void* block, std::size_t size) noexcept { BlockPool::FreeObject(block, size); }

  Engine& GetEngine() const { return *engine_; }
  // Its place in the order the engine created objects: the same in every run of the same inputs,
  // so state hashes can name a reference's target by it.
  uint64_t Serial() const { return serial_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name);
  const std::string& Tag() const { return tag_; }
  void SetTag(const std::string& tag);
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer);

  bool ActiveSelf() const { return activeSelf_; }
  // Own flag and every parent's, and part of the running scene.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  bool InScene() const { return inScene_; }
  bool Destroying() const { return destroying_; }

  // Hierarchy
  GameObject* Parent() const { return parent_; }
  // Moves this object under `parent` (nullptr: a root of the scene), at the end of its children.
  void SetParent(GameObject* parent, bool keepWorldTransform = true);
  size_t ChildCount() const { return children_.size(); }
  GameObject* Child(size_t index) const { return children_.at(index).get(); }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // A direct child by name, or a path of names separated by '/'; inactive ones too.
  GameObject* FindChild(const std::string& path) const;
  bool IsChildOf(const GameObject* ancestor) const;
  // The names from the scene root down to this object, joined by '/'.
  std::string Path() const;

  // Transform. World values are derived from the parents when first read after a change, and kept
  // until this object or a parent changes again.
  const Vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    TransformChanged();
  }
  const Quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    TransformChanged();
  }
  const Vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    TransformChanged();
  }
  Vec3 LocalEulerAngles() const { return EulerFromQuat(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) {
    localRotation_ = QuatFromEuler(e);
    TransformChanged();
  }

  Vec3 Position() const { return Vec3(World().matrix[3]); }
  void SetPosition(const Vec3& world);
  Quat Rotation() const { return World().rotation; }
  void SetRotation(const Quat& world);
  Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(QuatFromEuler(e)); }
  Vec3 LossyScale() const { return World().scale; }
  const glm::mat4& LocalToWorld() const { return World().matrix; }
  // Changes whenever the world transform may have changed (this object's or a parent's moved, or
  // the object changed parent): what caches of world positions and shapes compare against.
  uint64_t TransformVersion() const {
    if (parent_) CheckParent();
    return transformVersion_;
  }
  // On a root: changes whenever an object under it (not the root itself) has its own local
  // transform set. While it holds, whatever lies under the root keeps its place, turn and size
  // relative to the root's transform, so caches can follow the root alone.
  uint64_t InnerVersion() const { return innerVersion_; }
  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }
  void Translate(const Vec3& delta, bool worldSpace = false);
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  void LookAt(const Vec3& worldPoint, const Vec3& up = Vec3(0, 1, 0));

  // Components
  template <class T>
  T* AddComponent();
  Component* AddComponent(const TypeInfo& type);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  Component* GetComponent(const TypeInfo& type) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  size_t ComponentCount() const { return components_.size(); }
  Component* ComponentAt(size_t i) const { return components_.at(i).get(); }

 private:
  friend class Engine;
  friend class Component;
  friend class SceneBuilder;

  Component* Attach(std::unique_ptr<Component> c, const TypeInfo& type, uint32_t hooks);
  struct WorldTransform {
    glm::mat4 matrix{1.0f};  // its last column is the world position
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1.0f};
  };
  const WorldTransform& World() const {
    if (parent_) CheckParent();
    if (worldStale_) UpdateWorld();
    return world_;
  }
  void UpdateWorld() const;
  // This object's own local transform changed: tells its root, then marks it stale.
  void TransformChanged();
  // A move reaches the objects under the mover when they are next read, not when it is made (a
  // walking soldier's children are not touched every frame): an object compares its parent's
  // version with the one its world values were worked out against.
  void CheckParent() const;
  // Marks this object stale with a new version, unless it is stale already (then no one holds
  // values read at its present version).
  void MarkStale() const;
  // One of its own values (local transform, layer, name, tag, active flag) was set: see
  // Engine::TakeEditedObjects.
  void Edited();
  template <class F>
  void VisitSubtree(F&& f, bool includeInactive = true);

  // What a frame reads and writes for a moving object comes first, so it shares few cache lines:
  // a move sets the local transform, marks the object stale and may list it as edited; the physics
  // step's look at a root reads its inner version and local transform, which lie side by side.
  Engine* engine_;
  GameObject* parent_ = nullptr;
  uint32_t editIndex_ = 0;  // 1 + its place in the engine's list of edited objects, 0: not listed
  mutable bool worldStale_ = true;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool inScene_ = false;
  mutable uint64_t transformVersion_;   // from the engine's clock, so no two objects' versions ever match
  mutable uint64_t parentVersion_ = 0;  // the parent's version when this object last looked
  uint64_t innerVersion_ = 0;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1.0f};
  mutable WorldTransform world_;
  bool destroying_ = false;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  uint64_t serial_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  size_t nameSlot_ = 0, tagSlot_ = 0;  // places in the engine's name and tag indices
};

template <class F>
void GameObject::VisitSubtree(F&& f, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy_) return;
  f(*this);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->VisitSubtree(f, includeInactive);
}

template <class T>
T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(Attach(std::make_unique<T>(), TypeOf<T>(), HookMaskOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& child : children_)
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  const_cast<GameObject*>(this)->VisitSubtree(
      [&](GameObject& o) {
        for (auto* t : o.GetComponents<T>()) out.push_back(t);
      },
      includeInactive);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

// Scene references may be left empty or outlive their object; such a reference is skipped.
inline void SetActive(const Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}
inline void SetAllActive(const std::vector<Ref<GameObject>>& objects, bool active) {
  for (auto& o : objects) SetActive(o, active);
}

}  // namespace hedgerow
