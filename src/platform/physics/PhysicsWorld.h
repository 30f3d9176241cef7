#pragma once
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Shape.h"

namespace hedgerow {

class CharacterMover;
class Rigidbody;

// Whether a query sees trigger volumes.
enum class TriggerQuery { Ignore, Collide };

// The engine's physics: the active colliders and bodies, their fixed steps and their events.
// Lives as long as the engine; what it holds belongs to the running scene.
//
// Each physics step (after the components' own PhysicsStep):
//  1. exits owed from colliders that left the world since the last step are delivered;
//  2. bodies integrate: non-kinematic ones take gravity and forces (velocity, then position), all
//     take a pending MovePosition / MoveRotation;
//  3. non-kinematic bodies are pushed out of the solid colliders they sank into and up onto the
//     ground plane (see Rigidbody);
//  4. overlapping pairs are found and their events delivered, then exits caused by the handlers.
//
// Who pairs. A collider belongs to a body when the nearest Rigidbody or CharacterMover on its object
// or above is in the world; otherwise it is static. Colliders of one body never pair, and two
// static colliders never pair (a trigger zone ignores the scenery around it). Layers set apart with
// IgnoreLayerCollision and pairs set apart with IgnoreCollision never pair.
//  - Trigger pairs: at least one of the two is a trigger, at least one has a body (kinematic
//    bodies and character movers count). TriggerEnter on the first step they overlap, TriggerStay on
//    every later step while they do, TriggerExit on the step they stop.
//  - Contact pairs: neither is a trigger and at least one has a non-kinematic Rigidbody. They count
//    as touching up to a small gap, so a body resting on a collider stays in contact.
//    ContactEnter when they start touching, ContactExit when they part.
// A collider that leaves the world while paired (its object deactivated, the collider disabled or
// destroyed) owes the other side an exit. It is delivered at the start of the next physics step or
// at the end of the frame, whichever comes first, and at once when the collider is destroyed; a
// receiver that is no longer active gets nothing (so unloading a scene sends no exits).
//
// Who hears. An event goes to every component that overrides its hook, enabled or not, on the
// collider's object and, when the collider sits on a child of its body, on the body's object too;
// the argument is the other side's collider (or the contact seen from the receiver). Objects that
// are not active hear nothing.
//
// Queries see the colliders in the world only, skip triggers unless asked, and never see a
// collider whose shape contains the ray's origin. The ground plane stops bodies and character
// movers but is not a collider: queries do not see it.
class PhysicsWorld : public EngineSystem {
 public:
  static constexpr float kNoLimit = std::numeric_limits<float>::infinity();
  static constexpr float kContactGap = 0.01f;  // touching, for contact events

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;

  Vec3 gravity{0.0f, -9.81f, 0.0f};
  bool groundPlane = true;  // an endless floor at groundHeight under everything
  float groundHeight = 0.0f;
  // Queries look through the statics' grid and the movers; off, they test every collider (the
  // same answers, slower: for checking the grid).
  bool gridQueries = true;

  // The nearest hit along the ray (ties: the collider that joined the world first).
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kNoLimit,
                                    uint32_t layerMask = kAllLayers,
                                    TriggerQuery triggers = TriggerQuery::Ignore) const;
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kNoLimit,
                                     uint32_t layerMask = kAllLayers,
                                     TriggerQuery triggers = TriggerQuery::Ignore) const;
  // The same into `out` (cleared first), for callers that keep a list between frames.
  void RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                  TriggerQuery triggers, std::vector<RaycastHit>& out) const;
  // Colliders that reach into the sphere, in the order they joined the world.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                       TriggerQuery triggers = TriggerQuery::Ignore) const;
  // Colliders whose world bounds meet `bounds`.
  std::vector<Collider*> CollidersIn(const Bounds& bounds, TriggerQuery triggers = TriggerQuery::Ignore) const;
  // The same into `out` (cleared first), for callers that keep a list between frames.
  void CollidersIn(const Bounds& bounds, TriggerQuery triggers, std::vector<Collider*>& out) const;
  // In the order they joined.
  const std::vector<Collider*>& Colliders() const {
    CloseHoles();
    return colliders_;
  }
  const std::vector<Rigidbody*>& Bodies() const { return bodies_; }

  void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  // Whether the layer and pair rules let these two stop each other and pair up.
  bool CanCollide(const Collider& a, const Collider& b) const;

  void PhysicsStep(double dt) override;
  void EndFrame() override;
  void SceneUnloaded() override;

 private:
  friend class Collider;
  friend class Rigidbody;

  // What a collider moves with.
  struct Attachment {
    Rigidbody* body = nullptr;
    CharacterMover* mover = nullptr;
    GameObject* object = nullptr;  // the body's or mover's object; null for a static collider
    bool Moving() const { return object != nullptr; }
    bool Dynamic() const;
  };
  // What is listed in the grid (a static entry, or a loose root's entries as one) and where.
  struct Listing {
    bool placed = false;
    Bounds box;
    int cells[4] = {0, 0, -1, -1};  // x0, z0, x1, z1 of the cells it is listed in (x1 < x0: the wide list)
    uint32_t links = UINT32_MAX;    // first grid link; UINT32_MAX: none
    uint32_t seen = 0;              // the last visit that met it
  };
  struct Entry {
    Collider* collider = nullptr;
    bool trigger = false;
    uint32_t watch = 0;  // static: its root's watch
    uint64_t id = 0;
    Attachment at;
    // The collider's kept world shape and bounds; no game code runs while they are read. A static
    // entry's are taken up only when a step first looks at it (Fresh).
    const Shape* shape = nullptr;
    Bounds bounds;
    // Static entries of a root that stands: where the entry sits in the grid, its box holding the
    // collider's world bounds while its root's watch stands (see RootWatch) and its shape's fields
    // stay the same (a setter lists the collider in edited_). Those of a loose root are listed with
    // their root's watch instead, and their box is the ball `reach` about the watch's anchor.
    float reach = 0.0f;
    Listing grid;
    uint64_t fresh = 0;  // the step whose shape and bounds it holds
  };
  // What the static colliders under one root were placed from. Their places stand while the root
  // keeps its scale and nothing under it moved on its own (its inner version), and either the root
  // kept its place and turn (not `loose`: the boxes are the bounds) or it went less than
  // kLooseSlack from `anchor` (`loose`: each box holds the ball its shape turns within about the
  // root, grown by kLooseSlack). A root that moved once is followed loosely from then on, and its
  // entries are listed in the grid as one, by the ball of the widest about the anchor: a walking
  // soldier that wandered off moves one listing, and only when it changes cells.
  struct RootWatch {
    GameObject* root = nullptr;
    Vec3 anchor{0.0f};
    Quat turn{1, 0, 0, 0};
    Vec3 scale{1.0f};
    uint64_t inner = 0;
    bool loose = false;
    bool placed = false;
    uint32_t first = 0, count = 0;  // its entries in statics_
    float reach = 0.0f;             // loose: the widest of its entries' reach
    Listing grid;                   // loose
  };
  // One cell (or the list of the wide ones) an entry or a watch is listed in; `item` is the
  // entry's index, or kWatchItem and the watch's.
  static constexpr uint32_t kWatchItem = 1u << 31;
  struct GridLink {
    uint32_t item, bucket, prev, next, nextOfEntry;
  };
  using PairKey = std::pair<uint64_t, uint64_t>;  // collider ids, lower first
  struct PairState {
    Ref<Collider> a, b;  // a has the lower id
    bool trigger = false;
    bool announced = false;  // the enter went out, so an exit is owed
    Vec3 point{0.0f};
    Vec3 normal{0.0f};            // from b towards a
    Vec3 relativeVelocity{0.0f};  // a's minus b's
  };
  struct PendingExit {
    Ref<Collider> receiver, gone;
    PairState pair;
  };
  enum class EventKind { Enter, Stay, Exit };
  struct Event {
    EventKind kind;
    PairKey key;
    PairState pair;
  };

  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& b);
  void Remove(Rigidbody& b);
  void FlushExits(const Collider* gone);
  // A collider in the world had a shape field or its trigger flag set.
  void ShapeEdited(Collider& c);
  // Takes the holes left by Remove out of colliders_.
  void CloseHoles() const;
  // Adds `by` to the pair count of every collider in pairs_.
  void CountPairs(int by);

  // With `holders` (the objects of the bodies and movers in the world, sorted), a collider none
  // of whose objects up to its root is among them is static at once.
  Attachment AttachmentOf(Collider& c, const std::vector<const GameObject*>* holders = nullptr) const;
  static bool UnderHolder(const Collider& c, const std::vector<const GameObject*>& holders);
  static Attachment FindAttachment(const Collider& c);
  static Vec3 VelocityOf(const Attachment& at);
  bool Accepts(const Collider& c, uint32_t layerMask, TriggerQuery triggers) const;
  void BuildEntries();
  // Brings the statics' places up to date with their roots and the edited colliders.
  void WatchStatics();
  // Takes up the shapes of a root's statics and places them again.
  void PlaceWatch(RootWatch& w);
  // Takes up one static entry's shape and bounds and moves it in the grid as needed.
  void Place(size_t index);
  // Lists `item` in the cells of `box`, or only takes the box when they are the cells it is in.
  void SetBox(Listing& at, uint32_t item, const Bounds& box);
  void Unlist(Listing& at);
  // A loose watch's listing, by its anchor and reach.
  void PlaceLoose(RootWatch& w, uint32_t index);
  // The box a static entry is met by.
  Bounds BoxOf(size_t index) const;
  const Entry& Fresh(size_t index);
  void GridInsert(Listing& at, uint32_t item);
  void GridRemove(Listing& at);
  // Static entries whose grid box meets `box`, each once, in no particular order.
  template <class F>
  void VisitStatics(const Bounds& box, F&& f);
  // Entries, in sweep order, of the moving ones whose bounds reach along x into [from, to] (the
  // wide ones included).
  template <class F>
  void Sweep(float from, float to, F&& f) const;
  // Brings the movers' sweep order up to date with their bounds.
  void SortSweep();
  // Indices of the entries that move with the body.
  std::span<const size_t> Own(const Rigidbody& b) const;
  void Refresh(std::vector<Entry>& entries, std::span<const size_t> own);
  void Integrate(Rigidbody& body, float dt, std::vector<Entry>& entries, std::span<const size_t> own);
  Vec3 LimitTravel(const Rigidbody& body, const Vec3& travel, std::span<const size_t> own);
  void Resolve(Rigidbody& body, std::vector<Entry>& entries, std::span<const size_t> own);
  // For a query between steps: the entries whose colliders may meet `box`, in the order they
  // joined, into candidates_. False when the query should test every collider instead (the
  // entries are out of date, the world is small, or the box is not a finite box).
  bool QueryCandidates(const Bounds& box);
  // Calls f(Collider*) for the colliders a query over `box` (null: everywhere) may meet, in the
  // order they joined the world.
  template <class F>
  void ForQuery(const Bounds* box, F&& f) const;
  // Indices, in entry order and past `after` (SIZE_MAX: all), of the entries whose bounds meet `box`.
  void EntriesMeeting(const Bounds& box, size_t after, std::vector<size_t>& out);
  PairState* FindPair(const PairKey& key);
  void UpdatePairs();
  void Deliver(EventKind kind, const PairKey& key, const PairState& pair);
  void DeliverSide(EventKind kind, Collider& self, Collider& other, const PairState& pair);

  Engine& engine_;
  // In the order of their ids; a collider that left is a null until CloseHoles.
  mutable std::vector<Collider*> colliders_;
  mutable size_t holes_ = 0;
  std::vector<Rigidbody*> bodies_;
  uint64_t nextId_ = 1;
  // Sorted by key, so events go out in the order of the colliders' ids.
  std::vector<std::pair<PairKey, PairState>> pairs_;
  uint64_t members_ = 1;  // bumped when a collider or body joins or leaves
  // Kept between steps so that a steady step allocates nothing.
  std::vector<Entry> entries_;
  std::vector<Bounds> entryBounds_;  // entries_' bounds side by side, for the broad test
  std::vector<size_t> moving_;       // entries that move with a body or a mover
  std::vector<size_t> statics_;      // the others, those of one root side by side
  std::vector<RootWatch> watches_;   // a watch per root of statics
  // Colliders whose shape fields were set since the last look (null: one that left since).
  std::vector<Collider*> edited_;
  // The entries are kept while no collider or body joined or left and nothing was re-parented;
  // each step then takes up the movers' kept shapes and checks that the statics' places stand.
  uint64_t entriesMembers_ = 0, entriesStructure_ = 0;
  uint64_t step_ = 0;
  // Broad phase for the movers: sorted by the low x of their bounds (nearly sorted from one step
  // to the next, so an insertion sort keeps it), and the few wide ones apart.
  std::vector<uint32_t> sweep_;
  std::vector<uint32_t> wide_;
  float narrowWidth_ = 0.0f;  // the widest x extent among the sorted entries
  // Broad phase for the statics: a grid of square cells over x and z, hashed into buckets of
  // doubly linked lists (the last bucket holds the entries too wide or too far out for cells).
  std::vector<uint32_t> buckets_;
  std::vector<GridLink> links_;
  uint32_t freeLinks_ = 0;
  uint32_t visit_ = 0;
  std::vector<size_t> gathered_;
  std::vector<uint32_t> candidates_;
  std::vector<std::pair<uint64_t, size_t>> order_;
  std::vector<const GameObject*> holders_;
  std::vector<size_t> ownStart_, ownList_;
  std::vector<std::pair<PairKey, PairState>> current_;
  std::vector<Event> events_;
  std::deque<std::vector<Ref<Component>>> hearerScratch_;  // one per nesting depth of delivery
  size_t deliveryDepth_ = 0;
  std::vector<PendingExit> pending_;
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> ignoredPairs_;
  uint32_t ignoredLayers_[32] = {};
};

}  // namespace hedgerow
