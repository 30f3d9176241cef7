#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/Rigidbody.h"

namespace hedgerow {

namespace {
constexpr float kMinDepth = 1e-5f;
constexpr int kResolvePasses = 3;
constexpr int kFlushRounds = 16;  // exits that cause exits: enough for any sane chain

bool HasKey(const std::pair<uint64_t, uint64_t>& key, uint64_t id) { return key.first == id || key.second == id; }

// Slack on the kept bounds before the exact test, so that rounding never drops a graze.
constexpr float kBoundsSlack = 0.01f;

// Whether the ray reaches the box within maxDistance (a box of NaNs is left to the exact test).
bool RayMeets(const Vec3& origin, const Vec3& dir, float maxDistance, const Bounds& box) {
  Bounds b = box.Expanded(kBoundsSlack);
  float t0 = 0.0f, t1 = maxDistance;
  for (int k = 0; k < 3; ++k) {
    if (!(b.min[k] <= b.max[k])) return true;
    if (dir[k] == 0.0f) {
      if (origin[k] < b.min[k] || origin[k] > b.max[k]) return false;
      continue;
    }
    float inv = 1.0f / dir[k];
    float near = (b.min[k] - origin[k]) * inv, far = (b.max[k] - origin[k]) * inv;
    if (near > far) std::swap(near, far);
    t0 = std::max(t0, near);
    t1 = std::min(t1, far);
    if (t0 > t1) return false;
  }
  return true;
}

bool SphereMeets(const Vec3& center, float radius, const Bounds& box) {
  if (!(radius >= 0.0f)) return true;  // a negative radius is left to the exact test
  Bounds b = box.Expanded(kBoundsSlack);
  for (int k = 0; k < 3; ++k)
    if (!(b.min[k] <= b.max[k])) return true;
  Vec3 nearest = glm::clamp(center, b.min, b.max);
  return !(glm::length(center - nearest) > radius);
}

float ThinnestHalf(const Shape& s) {
  if (s.kind == Shape::Kind::Rounded) return s.radius;
  return std::min(s.half.x, std::min(s.half.y, s.half.z));
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}

PhysicsWorld::~PhysicsWorld() {
  for (Collider* c : colliders_) {
    if (!c) continue;
    c->world_ = nullptr;
    c->id_ = 0;
  }
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

// ---------------------------------------------------------------- membership

void PhysicsWorld::Add(Collider& c) {
  if (c.world_) return;
  c.world_ = this;
  c.id_ = nextId_++;
  c.slot_ = colliders_.size();
  c.paired_ = 0;
  colliders_.push_back(&c);
  ++members_;
}

void PhysicsWorld::Remove(Collider& c) {
  if (c.world_ != this) return;
  // A hole, closed when the list is next read: unloading a scene takes every collider out.
  colliders_[c.slot_] = nullptr;
  if (c.editSlot_) edited_[c.editSlot_ - 1] = nullptr;
  c.editSlot_ = 0;
  ++holes_;
  ++members_;
  if (c.paired_ != 0) {
    size_t kept = 0;
    for (size_t i = 0; i < pairs_.size(); ++i) {
      if (!HasKey(pairs_[i].first, c.id_)) {
        if (kept != i) pairs_[kept] = std::move(pairs_[i]);
        ++kept;
        continue;
      }
      const PairState& p = pairs_[i].second;
      Collider* other = p.a == &c ? p.b.Get() : p.a.Get();
      if (other) --other->paired_;
      if (p.announced) pending_.push_back({p.a == &c ? p.b : p.a, Ref<Collider>(&c), p});
    }
    pairs_.resize(kept);
  }
  c.paired_ = 0;
  c.world_ = nullptr;
  c.id_ = 0;
}

void PhysicsWorld::ShapeEdited(Collider& c) {
  if (c.editSlot_) return;
  edited_.push_back(&c);
  c.editSlot_ = static_cast<uint32_t>(edited_.size());
}

void PhysicsWorld::CloseHoles() const {
  if (holes_ == 0) return;
  size_t kept = 0;
  for (Collider* c : colliders_)
    if (c) {
      c->slot_ = kept;
      colliders_[kept++] = c;
    }
  colliders_.resize(kept);
  holes_ = 0;
}

void PhysicsWorld::CountPairs(int by) {
  for (auto& [key, p] : pairs_) {
    if (Collider* a = p.a.Get()) a->paired_ += by;
    if (Collider* b = p.b.Get()) b->paired_ += by;
  }
}

void PhysicsWorld::Add(Rigidbody& b) {
  if (b.world_) return;
  b.world_ = this;
  b.hasLastPosition_ = false;
  b.measuredVelocity_ = Vec3(0.0f);
  bodies_.push_back(&b);
  ++members_;
}

void PhysicsWorld::Remove(Rigidbody& b) {
  if (b.world_ != this) return;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
  b.world_ = nullptr;
  ++members_;
}

// ---------------------------------------------------------------- rules

bool PhysicsWorld::Attachment::Dynamic() const { return body && !body->isKinematic; }

PhysicsWorld::Attachment PhysicsWorld::AttachmentOf(Collider& c, const std::vector<const GameObject*>* holders) const {
  uint64_t structure = engine_.StructureVersion();
  if (c.attachStructure_ != structure || c.attachMembers_ != members_) {
    Attachment at = !holders || UnderHolder(c, *holders) ? FindAttachment(c) : Attachment{};
    c.attachBody_ = at.body;
    c.attachMover_ = at.mover;
    c.attachObject_ = at.object;
    c.attachStructure_ = structure;
    c.attachMembers_ = members_;
  }
  return {c.attachBody_, c.attachMover_, c.attachObject_};
}

bool PhysicsWorld::UnderHolder(const Collider& c, const std::vector<const GameObject*>& holders) {
  for (const GameObject* o = &c.Object(); o; o = o->Parent())
    if (std::binary_search(holders.begin(), holders.end(), o)) return true;
  return false;
}

PhysicsWorld::Attachment PhysicsWorld::FindAttachment(const Collider& c) {
  for (GameObject* o = &c.Object(); o; o = o->Parent()) {
    if (Rigidbody* body = o->GetComponent<Rigidbody>()) {
      if (!body->InWorld()) return {};
      return {body, nullptr, o};
    }
    if (CharacterMover* mover = o->GetComponent<CharacterMover>()) {
      if (!mover->InWorld()) return {};
      return {nullptr, mover, o};
    }
  }
  return {};
}

Vec3 PhysicsWorld::VelocityOf(const Attachment& at) {
  if (at.body) return at.body->isKinematic ? at.body->measuredVelocity_ : at.body->stepVelocity_;
  if (at.mover) return at.mover->Velocity();
  return Vec3(0.0f);
}

void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  auto same = [&](const std::pair<Ref<Collider>, Ref<Collider>>& p) {
    return !p.first || !p.second || (p.first == &a && p.second == &b) || (p.first == &b && p.second == &a);
  };
  ignoredPairs_.erase(std::remove_if(ignoredPairs_.begin(), ignoredPairs_.end(), same), ignoredPairs_.end());
  if (ignore) ignoredPairs_.emplace_back(&a, &b);
}

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return;
  if (ignore) {
    ignoredLayers_[layerA] |= 1u << layerB;
    ignoredLayers_[layerB] |= 1u << layerA;
  } else {
    ignoredLayers_[layerA] &= ~(1u << layerB);
    ignoredLayers_[layerB] &= ~(1u << layerA);
  }
}

bool PhysicsWorld::CanCollide(const Collider& a, const Collider& b) const {
  int la = a.Object().Layer(), lb = b.Object().Layer();
  if (la >= 0 && la < 32 && LayerInMask(lb, ignoredLayers_[la])) return false;
  for (auto& [x, y] : ignoredPairs_)
    if ((x == &a && y == &b) || (x == &b && y == &a)) return false;
  return true;
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Accepts(const Collider& c, uint32_t layerMask, TriggerQuery triggers) const {
  return LayerInMask(c.Object().Layer(), layerMask) && (triggers == TriggerQuery::Collide || !c.IsTrigger()) &&
         c.IsActiveAndEnabled();
}

namespace {
// The box a ray covers up to maxDistance, with room for the slack and rounding of RayMeets.
Bounds PathBox(const Vec3& origin, const Vec3& dir, float maxDistance) {
  Vec3 to = origin + dir * maxDistance;
  Bounds path{glm::min(origin, to), glm::max(origin, to)};
  return path.Expanded(2.0f * kBoundsSlack + 1e-4f * (glm::length(origin) + maxDistance));
}
}  // namespace

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 uint32_t layerMask, TriggerQuery triggers) const {
  std::vector<RaycastHit> out;
  RaycastAll(origin, direction, maxDistance, layerMask, triggers, out);
  return out;
}

void PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                              TriggerQuery triggers, std::vector<RaycastHit>& out) const {
  out.clear();
  if (glm::length(direction) < 1e-6f || !(maxDistance >= 0.0f)) return;
  Vec3 dir = glm::normalize(direction);
  Bounds path = PathBox(origin, dir, maxDistance);
  ForQuery(&path, [&](Collider* c) {
    if (!Accepts(*c, layerMask, triggers) || !RayMeets(origin, dir, maxDistance, c->WorldBounds())) return;
    auto hit = c->WorldShape().Raycast(origin, dir, maxDistance);
    if (!hit) return;
    out.push_back({c, &c->Object(), c->AttachedRigidbody(), origin + dir * hit->distance, hit->normal, hit->distance});
  });
  // Insertion sort: stable, and unlike std::stable_sort it needs no buffer.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j].distance < out[j - 1].distance; --j) std::swap(out[j], out[j - 1]);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                uint32_t layerMask, TriggerQuery triggers) const {
  if (glm::length(direction) < 1e-6f || !(maxDistance >= 0.0f)) return std::nullopt;
  Vec3 dir = glm::normalize(direction);
  Collider* best = nullptr;
  ShapeHit bestHit;
  Bounds path = PathBox(origin, dir, maxDistance);
  ForQuery(&path, [&](Collider* c) {
    if (!Accepts(*c, layerMask, triggers) || !RayMeets(origin, dir, maxDistance, c->WorldBounds())) return;
    auto hit = c->WorldShape().Raycast(origin, dir, maxDistance);
    if (hit && (!best || hit->distance < bestHit.distance)) {
      best = c;
      bestHit = *hit;
    }
  });
  if (!best) return std::nullopt;
  return RaycastHit{best,           &best->Object(), best->AttachedRigidbody(), origin + dir * bestHit.distance,
                    bestHit.normal, bestHit.distance};
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                   TriggerQuery triggers) const {
  std::vector<Collider*> out;
  // A negative radius is left to the exact test of every collider, as SphereMeets does.
  Bounds box{center - Vec3(radius), center + Vec3(radius)};
  box = box.Expanded(2.0f * kBoundsSlack + 1e-4f * (glm::length(center) + radius));
  ForQuery(radius >= 0.0f ? &box : nullptr, [&](Collider* c) {
    if (Accepts(*c, layerMask, triggers) && SphereMeets(center, radius, c->WorldBounds()) &&
        c->WorldShape().OverlapsSphere(center, radius))
      out.push_back(c);
  });
  return out;
}

std::vector<Collider*> PhysicsWorld::CollidersIn(const Bounds& bounds, TriggerQuery triggers) const {
  std::vector<Collider*> out;
  CollidersIn(bounds, triggers, out);
  return out;
}

void PhysicsWorld::CollidersIn(const Bounds& bounds, TriggerQuery triggers, std::vector<Collider*>& out) const {
  out.clear();
  ForQuery(&bounds, [&](Collider* c) {
    if (Accepts(*c, kAllLayers, triggers) && c->WorldBounds().Intersects(bounds)) out.push_back(c);
  });
}

template <class F>
void PhysicsWorld::ForQuery(const Bounds* box, F&& f) const {
  if (box && const_cast<PhysicsWorld*>(this)->QueryCandidates(*box)) {
    for (uint32_t i : candidates_) f(entries_[i].collider);
    return;
  }
  CloseHoles();
  for (Collider* c : colliders_) f(c);
}

// ---------------------------------------------------------------- stepping

namespace {
constexpr uint32_t kNoLink = UINT32_MAX;
// The grid's cells, and how far a moving root may go before its colliders are placed again.
constexpr float kCell = 8.0f;
constexpr float kLooseSlack = 2.0f;
constexpr int kMaxCellSpan = 8;  // cells along x or z; wider entries go in the wide list
constexpr float kFarOut = 1e6f;  // farther than this from the origin, cells are not worked out
// A query box over more cells than this is met by going through the static entries instead.
constexpr int64_t kMaxQueryCells = 64;

bool Finite(const Bounds& b) {
  for (int k = 0; k < 3; ++k)
    if (!(std::abs(b.min[k]) <= kFarOut && std::abs(b.max[k]) <= kFarOut)) return false;
  return true;
}

int CellOf(float x) { return static_cast<int>(std::floor(x / kCell)); }

uint32_t BucketOf(int cx, int cz, uint32_t mask) {
  uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
  return (h ^ (h >> 15)) & mask;
}

// How far from `p` the shape reaches: the ball it stays within while it turns about p.
float Reach(const Shape& s, const Vec3& p) {
  if (s.kind == Shape::Kind::Rounded) return std::max(glm::length(s.a - p), glm::length(s.b - p)) + s.radius;
  return glm::length(s.center - p) + glm::length(s.half);
}
}  // namespace

void PhysicsWorld::BuildEntries() {
  ++step_;
  CloseHoles();
  if (entriesMembers_ == members_ && entriesStructure_ == engine_.StructureVersion() &&
      entries_.size() == colliders_.size()) {
    // Nothing joined, left or moved between parents: the attachments and the bodies' lists hold.
    for (size_t i : moving_) {
      Entry& e = entries_[i];
      e.shape = &e.collider->WorldShape();
      e.bounds = e.collider->WorldBounds();
      e.trigger = e.collider->IsTrigger();
      e.fresh = step_;
      entryBounds_[i] = e.bounds;
    }
    WatchStatics();
    return;
  }
  entriesMembers_ = members_;
  entriesStructure_ = engine_.StructureVersion();
  // Every entry takes up its shape afresh.
  for (Collider* c : edited_)
    if (c) c->editSlot_ = 0;
  edited_.clear();
  entries_.clear();
  entryBounds_.clear();
  moving_.clear();
  statics_.clear();
  // A collider moves with a body or mover only when one of the objects from its own up to its
  // root holds one in the world; for the others (most, after a load) no component is looked at.
  holders_.clear();
  for (Rigidbody* b : bodies_) holders_.push_back(&b->Object());
  for (Collider* c : colliders_)
    if (dynamic_cast<const CharacterMover*>(c)) holders_.push_back(&c->Object());
  std::sort(holders_.begin(), holders_.end());
  for (Collider* c : colliders_) {
    const Shape& s = c->WorldShape();
    const Bounds& b = c->WorldBounds();
    Entry e;
    e.collider = c;
    e.id = c->id_;
    e.at = AttachmentOf(*c, &holders_);
    e.shape = &s;
    e.bounds = b;
    e.trigger = c->IsTrigger();
    e.fresh = step_;
    entries_.push_back(e);
    entryBounds_.push_back(b);
    (e.at.Moving() ? moving_ : statics_).push_back(entries_.size() - 1);
  }
  // Each body's entries, in entry order: counted, then placed.
  for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i]->stepIndex_ = i;
  ownStart_.assign(bodies_.size() + 1, 0);
  for (const Entry& e : entries_)
    if (e.at.body) ++ownStart_[e.at.body->stepIndex_ + 1];
  for (size_t i = 1; i < ownStart_.size(); ++i) ownStart_[i] += ownStart_[i - 1];
  ownList_.resize(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].at.body) ownList_[ownStart_[entries_[i].at.body->stepIndex_]++] = i;
  for (size_t i = ownStart_.size() - 1; i > 0; --i) ownStart_[i] = ownStart_[i - 1];
  ownStart_[0] = 0;
  sweep_.clear();
  wide_.clear();
  for (size_t i : moving_) sweep_.push_back(static_cast<uint32_t>(i));
  // The grid, rebuilt: a bucket per two statics or so, and room for a few cells each.
  size_t buckets = 64;
  while (buckets < 2 * statics_.size()) buckets *= 2;
  buckets_.assign(buckets + 1, kNoLink);
  links_.clear();
  links_.reserve(4 * statics_.size() + 64);
  freeLinks_ = kNoLink;
  // The statics of one root side by side, in the order the roots were made.
  auto rootOf = [&](size_t i) {
    GameObject* o = &entries_[i].collider->Object();
    while (o->Parent()) o = o->Parent();
    return o;
  };
  order_.clear();
  for (size_t i : statics_) order_.emplace_back(rootOf(i)->Serial(), i);
  std::sort(order_.begin(), order_.end());
  watches_.clear();
  for (size_t k = 0; k < order_.size(); ++k) {
    size_t i = order_[k].second;
    statics_[k] = i;
    if (k == 0 || order_[k].first != order_[k - 1].first) {
      RootWatch w;
      w.root = rootOf(i);
      w.first = static_cast<uint32_t>(k);
      watches_.push_back(w);
    }
    RootWatch& w = watches_.back();
    ++w.count;
    w.loose = w.loose || entries_[i].collider->looseBin_;
    entries_[i].watch = static_cast<uint32_t>(watches_.size() - 1);
  }
  for (RootWatch& w : watches_) PlaceWatch(w);
}

void PhysicsWorld::WatchStatics() {
  for (size_t n = 0; n < watches_.size(); ++n) {
    RootWatch& w = watches_[n];
    const GameObject& r = *w.root;
    if (r.InnerVersion() != w.inner || r.LocalScale() != w.scale ||
        (!w.loose && (r.LocalPosition() != w.anchor || r.LocalRotation() != w.turn))) {
      PlaceWatch(w);
      continue;
    }
    if (!w.loose) continue;
    Vec3 d = r.LocalPosition() - w.anchor;
    if (glm::dot(d, d) <= kLooseSlack * kLooseSlack) continue;
    // Wandered off: the same boxes about the root's new place.
    w.anchor = r.LocalPosition();
    w.turn = r.LocalRotation();
    PlaceLoose(w, static_cast<uint32_t>(n));
  }
  // After the roots, so that a loose box is worked out about the anchor its root is near.
  for (Collider* c : edited_) {
    if (!c) continue;
    c->editSlot_ = 0;
    // Entries are current here (the caller checked), so a collider's slot is its entry's place.
    if (c->slot_ >= entries_.size() || entries_[c->slot_].collider != c || entries_[c->slot_].at.Moving()) continue;
    Place(c->slot_);
    uint32_t n = entries_[c->slot_].watch;
    if (watches_[n].loose) PlaceLoose(watches_[n], n);
  }
  edited_.clear();
}

void PhysicsWorld::PlaceWatch(RootWatch& w) {
  GameObject& r = *w.root;
  if (w.placed && !w.loose && (r.LocalPosition() != w.anchor || r.LocalRotation() != w.turn)) w.loose = true;
  w.anchor = r.LocalPosition();
  w.turn = r.LocalRotation();
  w.scale = r.LocalScale();
  w.inner = r.InnerVersion();
  w.placed = true;
  w.reach = 0.0f;
  for (size_t k = w.first; k < w.first + w.count; ++k) {
    entries_[statics_[k]].collider->looseBin_ = w.loose;
    Place(statics_[k]);
  }
  if (w.loose) PlaceLoose(w, static_cast<uint32_t>(&w - watches_.data()));
}

void PhysicsWorld::PlaceLoose(RootWatch& w, uint32_t index) {
  SetBox(w.grid, kWatchItem | index, {w.anchor - Vec3(w.reach), w.anchor + Vec3(w.reach)});
}

Bounds PhysicsWorld::BoxOf(size_t index) const {
  const Entry& e = entries_[index];
  const RootWatch& w = watches_[e.watch];
  if (!w.loose) return e.grid.box;
  return {w.anchor - Vec3(e.reach), w.anchor + Vec3(e.reach)};
}

void PhysicsWorld::Place(size_t index) {
  Entry& e = entries_[index];
  Collider& c = *e.collider;
  RootWatch& w = watches_[e.watch];
  e.shape = &c.WorldShape();
  e.bounds = c.WorldBounds();
  e.fresh = step_;
  entryBounds_[index] = e.bounds;
  e.trigger = c.IsTrigger();
  if (!w.loose) return SetBox(e.grid, static_cast<uint32_t>(index), e.bounds.Expanded(kBoundsSlack));
  // The ball the shape turns within about the root where it is now, grown by how far the root
  // may be from the anchor, with room for rounding. It stays that size while the watch stands.
  // The caller lists the watch again (PlaceLoose), which holds the widest ball of its entries
  // (a NaN, once there, stays: a watch of NaNs is met by every visit).
  Unlist(e.grid);
  Vec3 at = w.root->LocalPosition();
  float r = Reach(*e.shape, at) + kLooseSlack;
  e.reach = r + kBoundsSlack + 1e-5f * (r + glm::length(at) + glm::length(w.anchor));
  if (!std::isnan(w.reach) && !(e.reach <= w.reach)) w.reach = e.reach;
}

void PhysicsWorld::Unlist(Listing& at) {
  if (at.placed) GridRemove(at);
  at.placed = false;
}

void PhysicsWorld::SetBox(Listing& e, uint32_t item, const Bounds& box) {
  if (e.placed && box.min == e.box.min && box.max == e.box.max) return;
  int cells[4] = {0, 0, -1, -1};
  if (Finite(box)) {
    int x0 = CellOf(box.min.x), x1 = CellOf(box.max.x), z0 = CellOf(box.min.z), z1 = CellOf(box.max.z);
    if (x1 - x0 < kMaxCellSpan && z1 - z0 < kMaxCellSpan) {
      cells[0] = x0;
      cells[1] = z0;
      cells[2] = x1;
      cells[3] = z1;
    }
  }
  e.box = box;
  // Listed in the same cells: only the box changes.
  if (e.placed && std::equal(cells, cells + 4, e.cells)) return;
  if (e.placed) GridRemove(e);
  std::copy(cells, cells + 4, e.cells);
  e.placed = true;
  GridInsert(e, item);
}

const PhysicsWorld::Entry& PhysicsWorld::Fresh(size_t index) {
  Entry& e = entries_[index];
  if (e.fresh != step_) {
    e.shape = &e.collider->WorldShape();
    e.bounds = e.collider->WorldBounds();
    e.fresh = step_;
    entryBounds_[index] = e.bounds;
  }
  return e;
}

void PhysicsWorld::GridInsert(Listing& e, uint32_t item) {
  auto link = [&](uint32_t bucket) {
    uint32_t l;
    if (freeLinks_ != kNoLink) {
      l = freeLinks_;
      freeLinks_ = links_[l].next;
    } else {
      l = static_cast<uint32_t>(links_.size());
      links_.emplace_back();
    }
    uint32_t head = buckets_[bucket];
    links_[l] = {item, bucket, kNoLink, head, e.links};
    if (head != kNoLink) links_[head].prev = l;
    buckets_[bucket] = l;
    e.links = l;
  };
  uint32_t wide = static_cast<uint32_t>(buckets_.size() - 1);
  if (e.cells[2] < e.cells[0]) return link(wide);
  uint32_t mask = wide - 1;
  for (int x = e.cells[0]; x <= e.cells[2]; ++x)
    for (int z = e.cells[1]; z <= e.cells[3]; ++z) {
      uint32_t bucket = BucketOf(x, z, mask);
      // Two cells of one entry may share a bucket; once is enough.
      bool listed = false;
      for (uint32_t l = e.links; l != kNoLink && !listed; l = links_[l].nextOfEntry)
        listed = links_[l].bucket == bucket;
      if (!listed) link(bucket);
    }
}

void PhysicsWorld::GridRemove(Listing& e) {
  for (uint32_t l = e.links; l != kNoLink;) {
    GridLink& k = links_[l];
    uint32_t following = k.nextOfEntry;
    if (k.prev != kNoLink)
      links_[k.prev].next = k.next;
    else
      buckets_[k.bucket] = k.next;
    if (k.next != kNoLink) links_[k.next].prev = k.prev;
    k.next = freeLinks_;
    freeLinks_ = l;
    l = following;
  }
  e.links = kNoLink;
}

template <class F>
void PhysicsWorld::VisitStatics(const Bounds& box, F&& f) {
  if (++visit_ == 0) {
    for (Entry& e : entries_) e.grid.seen = 0;
    for (RootWatch& w : watches_) w.grid.seen = 0;
    visit_ = 1;
  }
  auto meet = [&](uint32_t l) {
    for (; l != kNoLink; l = links_[l].next) {
      uint32_t item = links_[l].item;
      if (item & kWatchItem) {
        RootWatch& w = watches_[item & ~kWatchItem];
        if (w.grid.seen == visit_) continue;
        w.grid.seen = visit_;
        if (!w.grid.box.Intersects(box) && !std::isnan(w.reach)) continue;
        for (size_t k = w.first; k < w.first + w.count; ++k) {
          size_t i = statics_[k];
          float reach = entries_[i].reach;
          if (Bounds{w.anchor - Vec3(reach), w.anchor + Vec3(reach)}.Intersects(box)) f(i);
        }
        continue;
      }
      Entry& e = entries_[item];
      if (e.grid.seen == visit_) continue;
      e.grid.seen = visit_;
      if (e.grid.box.Intersects(box)) f(static_cast<size_t>(item));
    }
  };
  uint32_t wide = static_cast<uint32_t>(buckets_.size() - 1);
  bool cells = Finite(box);
  int x0 = 0, x1 = 0, z0 = 0, z1 = 0;
  if (cells) {
    x0 = CellOf(box.min.x), x1 = CellOf(box.max.x), z0 = CellOf(box.min.z), z1 = CellOf(box.max.z);
    cells = (int64_t(x1) - x0 + 1) * (int64_t(z1) - z0 + 1) <= kMaxQueryCells;
  }
  if (!cells) {
    // Too big a box for the cells (or one of NaNs, which meets nothing but is left to the caller's
    // exact test all the same): every static entry is looked at.
    for (size_t i : statics_)
      if (BoxOf(i).Intersects(box) || !Finite(box)) f(i);
    return;
  }
  meet(buckets_[wide]);
  uint32_t mask = wide - 1;
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) meet(buckets_[BucketOf(x, z, mask)]);
}

bool PhysicsWorld::QueryCandidates(const Bounds& box) {
  CloseHoles();
  // A small world is quicker to go through whole.
  constexpr size_t kFewColliders = 32;
  if (!gridQueries || colliders_.size() < kFewColliders || !Finite(box)) return false;
  for (int k = 0; k < 3; ++k)
    if (box.min[k] > box.max[k]) return false;  // an inside-out box meets what spans its gap
  if (entriesMembers_ != members_ || entriesStructure_ != engine_.StructureVersion() ||
      entries_.size() != colliders_.size())
    return false;
  // Between steps the statics may have moved or changed their fields: their places are brought up
  // to date first, so that every static the box meets is listed where the box looks.
  WatchStatics();
  candidates_.clear();
  for (size_t i : moving_) candidates_.push_back(static_cast<uint32_t>(i));
  VisitStatics(box, [&](size_t i) { candidates_.push_back(static_cast<uint32_t>(i)); });
  // Statics without a finite box (NaNs among their fields) are left to the exact test.
  uint32_t wide = static_cast<uint32_t>(buckets_.size() - 1);
  auto unmet = [&](size_t i) {
    Bounds b = BoxOf(i);
    if (!Finite(b) && !b.Intersects(box)) candidates_.push_back(static_cast<uint32_t>(i));
  };
  for (uint32_t l = buckets_[wide]; l != kNoLink; l = links_[l].next) {
    uint32_t item = links_[l].item;
    if (!(item & kWatchItem)) {
      unmet(item);
      continue;
    }
    const RootWatch& w = watches_[item & ~kWatchItem];
    for (size_t k = w.first; k < w.first + w.count; ++k) unmet(statics_[k]);
  }
  // In the order the colliders joined, as a query through all of them meets them.
  std::sort(candidates_.begin(), candidates_.end());
  return true;
}

void PhysicsWorld::EntriesMeeting(const Bounds& box, size_t after, std::vector<size_t>& out) {
  out.clear();
  for (size_t i : moving_)
    if ((after == SIZE_MAX || i > after) && box.Intersects(entryBounds_[i])) out.push_back(i);
  VisitStatics(box, [&](size_t i) {
    if (after != SIZE_MAX && i <= after) return;
    if (box.Intersects(Fresh(i).bounds)) out.push_back(i);
  });
  std::sort(out.begin(), out.end());
}

namespace {
// Wider than this along x, a mover is tested against every other rather than sorted in.
constexpr float kWideEntry = 8.0f;
}  // namespace

void PhysicsWorld::SortSweep() {
  // The wide ones go back in, so that an entry that narrowed is sorted again.
  sweep_.insert(sweep_.end(), wide_.begin(), wide_.end());
  wide_.clear();
  size_t kept = 0;
  narrowWidth_ = 0.0f;
  for (uint32_t i : sweep_) {
    const Bounds& b = entryBounds_[i];
    float width = b.max.x - b.min.x;
    if (!(width <= kWideEntry)) {  // NaN bounds go with the wide ones, which are tested one by one
      wide_.push_back(i);
      continue;
    }
    narrowWidth_ = std::max(narrowWidth_, width);
    sweep_[kept++] = i;
  }
  sweep_.resize(kept);
  auto before = [&](uint32_t a, uint32_t b) {
    float x = entryBounds_[a].min.x, y = entryBounds_[b].min.x;
    return x < y || (x == y && a < b);
  };
  // Entries move little between steps, so the list is nearly sorted; a big shuffle is sorted whole.
  size_t shifts = 0, limit = 8 * sweep_.size() + 64;
  for (size_t i = 1; i < sweep_.size() && shifts <= limit; ++i)
    for (size_t j = i; j > 0 && before(sweep_[j], sweep_[j - 1]); --j, ++shifts) std::swap(sweep_[j], sweep_[j - 1]);
  if (shifts > limit) std::sort(sweep_.begin(), sweep_.end(), before);
}

template <class F>
void PhysicsWorld::Sweep(float from, float to, F&& f) const {
  for (uint32_t j : wide_) f(static_cast<size_t>(j));
  float start = from - narrowWidth_;
  auto it = std::lower_bound(sweep_.begin(), sweep_.end(), start,
                             [&](uint32_t j, float x) { return entryBounds_[j].min.x < x; });
  for (; it != sweep_.end(); ++it) {
    const Bounds& b = entryBounds_[*it];
    if (b.min.x > to) break;
    if (b.max.x >= from) f(static_cast<size_t>(*it));
  }
}

std::span<const size_t> PhysicsWorld::Own(const Rigidbody& b) const {
  size_t from = ownStart_[b.stepIndex_], to = ownStart_[b.stepIndex_ + 1];
  return {ownList_.data() + from, to - from};
}

void PhysicsWorld::Refresh(std::vector<Entry>& entries, std::span<const size_t> own) {
  for (size_t i : own) {
    entries[i].shape = &entries[i].collider->WorldShape();
    entries[i].bounds = entries[i].collider->WorldBounds();
    entryBounds_[i] = entries[i].bounds;
  }
}

void PhysicsWorld::PhysicsStep(double dt) {
  FlushExits(nullptr);
  float h = static_cast<float>(dt);
  if (h <= 0.0f) return;
  BuildEntries();
  // Integration and resolution run no game code, so the lists hold still.
  for (Rigidbody* b : bodies_) Integrate(*b, h, entries_, Own(*b));
  for (Rigidbody* b : bodies_)
    if (!b->isKinematic) Resolve(*b, entries_, Own(*b));
  for (Rigidbody* b : bodies_) {
    Vec3 at = b->Object().Position();
    b->measuredVelocity_ = b->hasLastPosition_ ? (at - b->lastPosition_) / h : Vec3(0.0f);
    b->lastPosition_ = at;
    b->hasLastPosition_ = true;
  }
  UpdatePairs();
  FlushExits(nullptr);
}

void PhysicsWorld::Integrate(Rigidbody& b, float dt, std::vector<Entry>& entries, std::span<const size_t> own) {
  GameObject& o = b.Object();
  if (b.movePosition_) o.SetPosition(*b.movePosition_);
  if (b.moveRotation_) o.SetRotation(*b.moveRotation_);
  b.movePosition_.reset();
  b.moveRotation_.reset();
  if (b.isKinematic) {
    b.force_ = b.angularForce_ = Vec3(0.0f);
    Refresh(entries, own);
    return;
  }
  b.velocity += (b.force_ + (b.useGravity ? gravity : Vec3(0.0f))) * dt;
  b.velocity *= std::max(0.0f, 1.0f - b.drag * dt);
  b.stepVelocity_ = b.velocity;
  Refresh(entries, own);
  o.SetPosition(o.Position() + LimitTravel(b, b.velocity * dt, own));
  if (b.freezeRotation) {
    b.angularVelocity = Vec3(0.0f);
  } else {
    b.angularVelocity += b.angularForce_ * dt;
    b.angularVelocity *= std::max(0.0f, 1.0f - b.angularDrag * dt);
    float rate = glm::length(b.angularVelocity);
    if (rate > 1e-7f) o.SetRotation(glm::angleAxis(rate * dt, b.angularVelocity / rate) * o.Rotation());
  }
  b.force_ = b.angularForce_ = Vec3(0.0f);
  Refresh(entries, own);
}

// A body that would cover more than its own thickness in one step looks ahead along its path, so a
// fast one (a rocket, a thrown coin) meets a thin wall instead of passing it. It stops a little way
// into what it met; the resolution then puts it on the surface.
Vec3 PhysicsWorld::LimitTravel(const Rigidbody& b, const Vec3& travel, std::span<const size_t> own) {
  float length = glm::length(travel);
  if (length < 1e-6f) return travel;
  Vec3 dir = travel / length;
  float allowed = length;
  for (size_t i : own) {
    const Entry& self = entries_[i];
    if (self.trigger) continue;
    float thin = ThinnestHalf(*self.shape);
    if (length <= thin) continue;
    Vec3 from = self.shape->kind == Shape::Kind::Rounded ? (self.shape->a + self.shape->b) * 0.5f : self.shape->center;
    auto test = [&](const Entry& other) {
      if (other.trigger || other.at.body == &b || !CanCollide(*self.collider, *other.collider)) return;
      auto hit = other.shape->Raycast(from, dir, length);
      if (hit) allowed = std::min(allowed, std::max(0.0f, hit->distance - thin * 0.5f));
    };
    for (size_t j : moving_) test(entries_[j]);
    // A static shape the path meets has bounds the path's box meets (give or take rounding).
    Vec3 to = from + dir * length;
    Bounds path{glm::min(from, to), glm::max(from, to)};
    path = path.Expanded(kBoundsSlack + 1e-4f * (glm::length(from) + length));
    VisitStatics(path, [&](size_t j) { test(Fresh(j)); });
  }
  return dir * allowed;
}

void PhysicsWorld::Resolve(Rigidbody& b, std::vector<Entry>& entries, std::span<const size_t> own) {
  GameObject& o = b.Object();
  bool solid = false;
  for (size_t i : own) solid = solid || !entries[i].trigger;
  if (!solid) {
    // Nothing to stand on but its position.
    if (groundPlane && o.Position().y < groundHeight) {
      Vec3 p = o.Position();
      o.SetPosition({p.x, groundHeight, p.z});
      b.velocity.y = std::max(0.0f, b.velocity.y);
      Refresh(entries, own);
    }
    return;
  }
  for (int pass = 0; pass < kResolvePasses; ++pass) {
    bool moved = false;
    for (size_t i : own) {
      if (entries[i].trigger) continue;
      // The entries met, in entry order; after a push, those past it are looked up again from
      // the body's new bounds.
      EntriesMeeting(entries[i].bounds, SIZE_MAX, gathered_);
      for (size_t k = 0; k < gathered_.size(); ++k) {
        size_t j = gathered_[k];
        if (!entries[i].bounds.Intersects(entryBounds_[j])) continue;
        const Entry& other = entries[j];
        if (other.trigger || other.at.body == &b) continue;
        if (!CanCollide(*entries[i].collider, *other.collider)) continue;
        auto pen = Shape::Penetrate(*entries[i].shape, *other.shape);
        if (!pen || pen->depth <= kMinDepth) continue;
        // Two free bodies share the correction; each takes its half on its own turn.
        float share = other.at.Dynamic() ? 0.5f : 1.0f;
        o.SetPosition(o.Position() + pen->normal * (pen->depth * share));
        float into = glm::dot(b.velocity, pen->normal);
        if (into < 0.0f) b.velocity -= pen->normal * into;
        Refresh(entries, own);
        moved = true;
        EntriesMeeting(entries[i].bounds, j, gathered_);
        k = static_cast<size_t>(-1);  // the loop's step brings it to the first
      }
    }
    if (groundPlane) {
      float lowest = std::numeric_limits<float>::max();
      for (size_t i : own)
        if (!entries[i].trigger) lowest = std::min(lowest, entries[i].bounds.min.y);
      if (lowest < groundHeight - kMinDepth) {
        o.SetPosition(o.Position() + Vec3(0.0f, groundHeight - lowest, 0.0f));
        b.velocity.y = std::max(0.0f, b.velocity.y);
        Refresh(entries, own);
        moved = true;
      }
    }
    if (!moved) break;
  }
}

// ---------------------------------------------------------------- events

namespace {
template <class Pairs, class Key>
auto FindIn(Pairs& pairs, const Key& key) -> decltype(&pairs.front().second) {
  auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                             [](const auto& entry, const Key& k) { return entry.first < k; });
  return it != pairs.end() && it->first == key ? &it->second : nullptr;
}
}  // namespace

PhysicsWorld::PairState* PhysicsWorld::FindPair(const PairKey& key) { return FindIn(pairs_, key); }

void PhysicsWorld::UpdatePairs() {
  const std::vector<Entry>& entries = entries_;
  std::vector<std::pair<PairKey, PairState>>& current = current_;
  current.clear();
  SortSweep();
  for (size_t i : moving_) {
    const Entry& ei = entries[i];
    // Wide enough for either kind of pair; the exact margin is tested below.
    Bounds reach = ei.bounds.Expanded(kContactGap);
    auto test = [&](size_t j) {
      if (!reach.Intersects(entryBounds_[j])) return;
      const Entry& ej = entries[j];
      if (j == i || (ej.at.Moving() && j < i)) return;  // a pair of two bodies is met once
      if (ei.at.object == ej.at.object) return;
      bool trigger = ei.trigger || ej.trigger;
      if (!trigger && !ei.at.Dynamic() && !ej.at.Dynamic()) return;
      float margin = trigger ? 0.0f : kContactGap;
      if (!ei.bounds.Expanded(margin).Intersects(ej.bounds)) return;
      if (!CanCollide(*ei.collider, *ej.collider)) return;
      const Entry& lo = ei.id < ej.id ? ei : ej;
      const Entry& hi = ei.id < ej.id ? ej : ei;
      auto pen = Shape::Penetrate(*lo.shape, *hi.shape, margin);
      if (!pen || (trigger && pen->depth <= 0.0f)) return;
      PairState p;
      p.a = lo.collider;
      p.b = hi.collider;
      p.trigger = trigger;
      p.point = pen->point;
      p.normal = pen->normal;
      p.relativeVelocity = VelocityOf(lo.at) - VelocityOf(hi.at);
      current.emplace_back(PairKey{lo.id, hi.id}, std::move(p));
    };
    Sweep(reach.min.x, reach.max.x, test);
    VisitStatics(reach, [&](size_t j) {
      Fresh(j);
      test(j);
    });
  }
  // Each pair is met once, so the keys are distinct.
  std::sort(current.begin(), current.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

  // Delivery may come back here through handlers; this call's events are its own.
  std::vector<Event> events;
  events.swap(events_);
  events.clear();
  for (auto& [key, cur] : current) {
    PairState* old = FindIn(pairs_, key);
    if (old && old->trigger == cur.trigger) {
      cur.announced = old->announced;
      if (cur.trigger) events.push_back({EventKind::Stay, key, cur});
      continue;
    }
    if (old && old->announced) events.push_back({EventKind::Exit, key, *old});
    events.push_back({EventKind::Enter, key, cur});
  }
  for (auto& [key, old] : pairs_)
    if (old.announced && !FindIn(current, key)) events.push_back({EventKind::Exit, key, old});
  CountPairs(-1);
  pairs_.swap(current);
  CountPairs(+1);
  current.clear();

  for (const Event& e : events) Deliver(e.kind, e.key, e.pair);
  events.clear();
  if (events.capacity() > events_.capacity()) events_.swap(events);
}

void PhysicsWorld::Deliver(EventKind kind, const PairKey& key, const PairState& pair) {
  // Handlers may take colliders out of the world; an enter or stay then stops short, and the
  // side already told is owed an exit by Remove.
  auto live = [&] { return kind == EventKind::Exit || FindPair(key) != nullptr; };
  if (!live()) return;
  if (kind == EventKind::Enter) FindPair(key)->announced = true;
  if (Collider* a = pair.a.Get(); a && pair.b) DeliverSide(kind, *a, *pair.b, pair);
  if (!live()) return;
  if (Collider* b = pair.b.Get(); b && pair.a) DeliverSide(kind, *b, *pair.a, pair);
}

void PhysicsWorld::DeliverSide(EventKind kind, Collider& self, Collider& other, const PairState& pair) {
  uint32_t hook = 0;
  if (pair.trigger)
    hook = kind == EventKind::Enter  ? Hook::TriggerEnter
           : kind == EventKind::Stay ? Hook::TriggerStay
                                     : Hook::TriggerExit;
  else if (kind != EventKind::Stay)
    hook = kind == EventKind::Enter ? Hook::ContactEnter : Hook::ContactExit;
  if (!hook) return;

  Contact contact;
  if (!pair.trigger) {
    bool isA = pair.a == &self;
    contact.thisCollider = &self;
    contact.collider = &other;
    contact.otherObject = &other.Object();
    contact.rigidbody = other.AttachedRigidbody();
    contact.point = pair.point;
    contact.normal = isA ? pair.normal : -pair.normal;
    contact.relativeVelocity = isA ? pair.relativeVelocity : -pair.relativeVelocity;
  }

  Ref<GameObject> hearers[2] = {&self.Object(), nullptr};
  Attachment at = AttachmentOf(self);
  if (at.object && at.object != &self.Object()) hearers[1] = at.object;
  Ref<Collider> otherRef(&other);
  // A handler may deliver events of its own (a collider destroyed on the spot owes exits), so
  // each depth of delivery keeps its own list of receivers.
  if (deliveryDepth_ == hearerScratch_.size()) hearerScratch_.emplace_back();
  std::vector<Ref<Component>>& comps = hearerScratch_[deliveryDepth_];
  struct Depth {
    size_t& depth;
    explicit Depth(size_t& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(deliveryDepth_);
  for (auto& ref : hearers) {
    GameObject* o = ref.Get();
    if (!o || !o->ActiveInHierarchy()) continue;
    comps.clear();
    for (size_t k = 0; k < o->ComponentCount(); ++k) {
      Component* c = o->ComponentAt(k);
      if (!c->Destroying() && (c->Hooks() & hook)) comps.emplace_back(c);
    }
    for (auto& cref : comps) {
      Component* c = cref.Get();
      if (!c || !o->ActiveInHierarchy() || !otherRef) break;
      switch (hook) {
        case Hook::TriggerEnter:
          c->TriggerEnter(other);
          break;
        case Hook::TriggerStay:
          c->TriggerStay(other);
          break;
        case Hook::TriggerExit:
          c->TriggerExit(other);
          break;
        case Hook::ContactEnter:
          c->ContactEnter(contact);
          break;
        case Hook::ContactExit:
          c->ContactExit(contact);
          break;
        default:
          break;
      }
    }
  }
}

void PhysicsWorld::FlushExits(const Collider* gone) {
  for (int round = 0; round < kFlushRounds; ++round) {
    std::vector<PendingExit> batch;
    auto match = [&](const PendingExit& p) { return !gone || p.gone == gone; };
    for (auto& p : pending_)
      if (match(p)) batch.push_back(p);
    if (batch.empty()) return;
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), match), pending_.end());
    for (auto& p : batch) {
      Collider* receiver = p.receiver.Get();
      Collider* left = p.gone.Get();
      if (receiver && left) DeliverSide(EventKind::Exit, *receiver, *left, p.pair);
    }
  }
}

void PhysicsWorld::EndFrame() { FlushExits(nullptr); }

void PhysicsWorld::SceneUnloaded() {
  pending_.clear();
  CountPairs(-1);
  pairs_.clear();
  ignoredPairs_.erase(
      std::remove_if(ignoredPairs_.begin(), ignoredPairs_.end(), [](const auto& p) { return !p.first || !p.second; }),
      ignoredPairs_.end());
}

}  // namespace hedgerow
