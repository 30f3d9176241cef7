#pragma once
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Reflection.h"
#include "platform/engine/Repeat.h"

namespace hedgerow {

class Engine;
class GameObject;
class Component;

// Builds objects from scene and template files, all or nothing: objects are made and filled in
// detached from the scene, and only a build that succeeded is handed over.
//
// Object entries: "name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
// "components" ([{"type": "Class", "enabled": true, <field>: <value> ...}]), "children", and for a
// template instance "template" with "overrides" ({"Class" or "Child/Path:Class": {fields}}).
// In a scene, "@A/B" starts at the root object A; in a template, "@B" starts at the template's root
// and "@" is the root itself. "@." is the instance the reference is written in (in a template file its
// root; in an instance's overrides the instance; in a repeated object that object) and "@./B" its child.
// "@/A/B" starts at the scene's root object A everywhere, in a template at the scene the instance is
// placed in: a field may name any object of the scene, one built after it as well.
// A template's child list may hold {"slot": "name"}: an instance fills it with objects of its own,
// "slots": {"name": [object entries]}, built in place there; an unfilled slot is left empty.
// A scene may hold "records" ({"levels": [{named fields}...]}, {"levels": "FileInRecords"} or another
// scene's set, {"levels": {"scene": "Gameplay", "records": "levels"}}), and any
// object list or field value may repeat over a list, a record set or a count (see Repeat.h).
class SceneBuilder : public LoadContext {
 public:
  // Where a built object or component was written.
  struct Source {
    std::string file;
    std::string pointer;
    std::string note;
  };

  explicit SceneBuilder(Engine& engine) : engine_(engine) {}

  std::vector<std::unique_ptr<GameObject>> BuildScene(const std::string& sceneName);
  std::vector<std::unique_ptr<GameObject>> BuildSceneFrom(const std::string& file, const Json& doc);
  std::unique_ptr<GameObject> BuildTemplate(const std::string& templateName);
  static Json Dump(const GameObject& object);

  GameObject* ResolveObject(const std::string& path) override;
  Component* ResolveComponent(const std::string& path, const std::string& type) override;
  void CheckTemplate(const std::string& name) override;
  const TypeInfo* FindType(const std::string& name) override;

  const RecordSets& Records() const { return records_; }
  // Where record `index` of a record set was written (file and pointer).
  Source RecordSource(const std::string& set, size_t index) const;
  // For checking a template alone: fields that name the scene ("@/...") are left unset, not failed.
  void LeaveSceneReferencesUnset() { leaveSceneReferences_ = true; }
  // The file and pointer of a built object or component (none for one this builder did not make).
  std::optional<Source> SourceOf(const void* objectOrComponent) const;
  // The components this builder made, in the order made (an object's before its children's), with
  // their types: a scene check looks through these instead of walking every object again.
  struct Made {
    Component* component;
    const TypeInfo* type;
  };
  const std::vector<Made>& MadeComponents() const { return made_; }
  // Fails naming where the component (and, below it, the field at subPointer) was written.
  [[noreturn]] void FailAt(const Component* component, const std::string& subPointer, const std::string& what);

 private:
  // Where something was written, kept small: a build notes one for every object, component and
  // instance. The file and note are numbered, the pointer a stretch of pointers_.
  struct Place {
    uint32_t file = 0;  // in files_
    uint32_t note = 0;  // in notes_
    uint32_t at = 0, length = 0;
  };
  // Where paths start and which file messages name, for one file being built.
  struct Frame {
    uint32_t file;                   // in files_
    std::vector<GameObject*> roots;  // scene roots, or the template root alone
    bool isTemplate = false;
    // Scene roots by name, so a reference does not scan every root: the first and last root of
    // each name (the key is that root's name), and for every root the next of its name, in scene order.
    std::unordered_map<std::string_view, std::pair<uint32_t, uint32_t>> rootsByName;
    std::vector<uint32_t> nextOfName;
    size_t indexed = 0;  // roots already in rootsByName
  };
  struct PendingFields {
    Component* component;
    const Json* fields;
    Place place;
    size_t frame;
    GameObject* base;  // what "@." names
  };
  // What an instance being built puts in its template's slots, and where it wrote that.
  struct SlotFill {
    const Json* slots = nullptr;
    size_t frame = 0;
    Place place;  // of the instance
    std::vector<std::string> used;
  };

  // With `own` (the document itself, not const), read entries are freed as the build goes.
  std::vector<std::unique_ptr<GameObject>> Build(const std::string& file, Json* own, const Json& doc);
  uint32_t FileNumber(const std::string& file);
  uint32_t NoteNumber(const std::string& note);
  // The place being read now (file, pointer and note), with `drop` characters cut off the pointer.
  Place Here(size_t drop = 0);
  // Reading goes on at a place noted before.
  void Enter(const Place& p);
  std::string PointerOf(const Place& p) const { return pointers_.substr(p.at, p.length); }
  void NoteSource(const void* objectOrComponent, const Place& p);

  // Builds one entry of an object list (a repeat gives several objects) into out.
  void BuildEntry(const Json& j, GameObject* parent, std::vector<PendingFields>& pending, size_t frame,
                  GameObject* base, std::vector<std::unique_ptr<GameObject>>& out);
  std::unique_ptr<GameObject> BuildObject(const Json& j, GameObject* parent, std::vector<PendingFields>& pending,
                                          size_t frame, GameObject* base, bool isInstance);
  void ReadRecords(const Json& records);
  // With `outer`, the template's fields join the enclosing build's and are read with them.
  std::unique_ptr<GameObject> BuildTemplateObject(const std::string& name, size_t depth,
                                                  std::vector<PendingFields>* outer);
  void BuildSlot(const Json& j, GameObject* parent, std::vector<PendingFields>& pending, GameObject* base,
                 std::vector<std::unique_ptr<GameObject>>& out);
  GameObject* ResolveInScene(Frame& f, const std::string& path);
  void ApplyTransform(GameObject& o, const Json& j);
  void ApplyFields(std::vector<PendingFields>& pending);
  void ApplyOne(const PendingFields& p);
  // Reads the fields pending[from...] at once, leaving those that name a scene object not built
  // yet, or that failed, and every one after a failure; false once one failed.
  bool ReadEarly(std::vector<PendingFields>& pending, size_t from);
  void ApplyOverrides(GameObject& instance, const Json& overrides, std::vector<PendingFields>& pending, size_t frame);
  void RunSceneChecks(const std::vector<std::unique_ptr<GameObject>>& roots);

  Engine& engine_;
  std::vector<Frame> frames_;
  size_t current_ = 0;
  size_t templateDepth_ = 0;
  size_t objectDepth_ = 0;  // objects being built, one inside the other, across templates
  size_t objectCount_ = 0;  // objects made by this build so far
  // Template documents and filled repeats the pending fields point into.
  std::deque<std::shared_ptr<const Json>> keepAlive_;
  RecordSets records_;
  std::map<std::string, Source> recordSources_;
  static constexpr size_t kNoScene = static_cast<size_t>(-1);
  size_t sceneFrame_ = kNoScene;  // the frame of the scene being built
  bool leaveSceneReferences_ = false;
  bool readingEarly_ = false;        // a scene reference not found yet may be to an object built later
  std::vector<SlotFill> slotFills_;  // one per template instance being built, innermost last
  GameObject* base_ = nullptr;
  std::vector<std::string> files_;
  std::vector<std::string> notes_{std::string()};
  std::unordered_map<std::string, uint32_t> noteNumbers_;
  std::string pointers_;  // the pointers of every place, one after another
  // What was written where, in the order built (a later entry for the same thing wins); sorted
  // by address when first looked up.
  mutable std::vector<std::pair<const void*, Place>> sources_;
  mutable bool sourcesSorted_ = true;
  std::unordered_map<std::string, uint32_t> templateFiles_;  // template name -> its file's number
  std::vector<Made> made_;
};

}  // namespace hedgerow
