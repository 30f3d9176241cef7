/*
 * Turns scene and template JSON into trees of GameObjects in two steps: objects and components are
 * made first and component fields are read later, because a field may name an object further on.
 * BuildEntry sends each entry to BuildSlot or BuildObject, and a placed template comes back in
 * through BuildTemplateObject. Each component leaves a PendingFields that points into the JSON, so
 * documents, filled copies and frames have to outlive the reading. The members file, pointer,
 * note, current_ and base_ say where the builder stands; error messages and "@" lookups depend on
 * their being set for the entry at hand.
 */
#include "platform/engine/SceneBuilder.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Json.h"

namespace hedgerow {

namespace {
// A template placed in a scene starts at depth 1, so sixteen may sit inside each other and the
// seventeenth is refused. A template that contains itself ends there, with a message that names
// it.
constexpr size_t kMaxTemplateDepth = 16;
// Far beyond the shipped scenes (depth 5, about 1,300 objects); they keep a hostile file, or
// templates that multiply, from overflowing the stack or taking all memory and time.
constexpr size_t kMaxObjectDepth = 64;
// A placed template counts as two objects and two levels of depth, since BuildObject runs once for
// the instance entry and once more for the template's root.
constexpr size_t kMaxObjectsPerBuild = 50000;

// Keys named "comment" are passed over wherever keys are checked, so a file can carry notes. A
// record set with that name is therefore not read.
bool IsComment(const std::string& key) { return key == "comment"; }

// Thrown past a field that names the scene while a template is checked alone.
struct SceneReferenceLeft {};
// Thrown past a field read early that names a scene object not built yet.
struct NotBuiltYet {};
}  // namespace

// A document the content store keeps is shared, so it goes in read-only, with a null own. One read
// just for this build goes in twice, as own to be emptied and as doc to be read.
std::vector<std::unique_ptr<GameObject>> SceneBuilder::BuildScene(const std::string& sceneName) {
  Content& content = engine_.GetContent();
  if (content.KeepsScene(sceneName)) {
    // Held for the whole build, since the pending fields point into this document.
    std::shared_ptr<const Json> kept = content.SceneDocument(sceneName);
    return Build(content.SceneFile(sceneName), nullptr, *kept);
  }
  // Read anew for this build alone: its entries are freed as they are read.
  Json doc = content.ReadScene(sceneName);
  return Build(content.SceneFile(sceneName), &doc, doc);
}

// The caller's document stays untouched because own is null. It must live until the call returns,
// as the fields are read from it in place.
std::vector<std::unique_ptr<GameObject>> SceneBuilder::BuildSceneFrom(const std::string& file, const Json& doc) {
  return Build(file, nullptr, doc);
}

std::vector<std::unique_ptr<GameObject>> SceneBuilder::Build(const std::string& file, Json* own, const Json& doc) {
  // Frames are addressed by index from here on: building a template pushes another frame, which
  // can move the vector and leave a reference hanging.
  frames_.push_back({FileNumber(file), {}, false, {}, {}, 0});
  size_t frame = frames_.size() - 1;
  current_ = frame;
  // While this is set, "@/..." paths resolve in this scene, and BuildObject hands the fields of
  // placed templates to the scene's pending list instead of having them read on the spot.
  sceneFrame_ = frame;
  this->file = file;
  pointer.clear();
  if (!doc.is_object()) Fail("a scene is an object with an \"objects\" list");
  for (auto& [key, value] : doc.items())
    if (key != "objects" && key != "records" && !IsComment(key)) {
      PointerScope scope(*this, key);
      Fail("unknown scene key \"" + key + "\"");
    }
  if (!doc.contains("objects") || !doc["objects"].is_array()) Fail("a scene needs an \"objects\" list");
  records_.clear();
  // Records come before the objects, because an object repeat can name a record set in "in" and
  // its items are needed to build the entry.
  if (doc.contains("records")) ReadRecords(doc["records"]);
  std::vector<std::unique_ptr<GameObject>> roots;
  std::vector<PendingFields> pending;  // fields not read yet, in the order written
  const Json& objects = doc["objects"];
  roots.reserve(objects.size());
  // These are plain pointers for looking names up; the objects belong to the local roots. A repeat
  // can add several roots for one entry, so the reserved size is a starting point and not a limit.
  frames_[frame].roots.reserve(objects.size());
  frames_[frame].rootsByName.reserve(objects.size());
  frames_[frame].nextOfName.reserve(objects.size());
  // Each entry's fields are read as soon as it is built, while its part of the document is still
  // in the cache, and the entry is then freed (a big scene is half a million small blocks: freed
  // cold at the end, they cost a quarter of the load). A field naming an object further on waits
  // for the whole scene, and after a field that failed all later ones wait too, so that the error
  // reported is the first one that building everything and then reading every field in order finds.
  bool early = true;
  for (size_t i = 0; i < objects.size(); ++i) {
    // ReadEarly leaves current_ and file at the last field it read, which may be in a template, so
    // both are set again for each entry.
    current_ = frame;
    this->file = file;
    // Marks how far each list reached before this entry. Everything past the marks came from this
    // entry and can be dropped once its fields are read.
    size_t first = roots.size(), from = pending.size(), frames = frames_.size(), kept = keepAlive_.size();
    {
      PointerScope a(*this, "objects");
      PointerScope b(*this, std::to_string(i));
      BuildEntry(objects[i], nullptr, pending, frame, nullptr, roots);
    }
    // Registered before ReadEarly runs, so that fields of this entry can already find the entry's
    // own roots by name.
    for (size_t r = first; r < roots.size(); ++r) frames_[frame].roots.push_back(roots[r].get());
    if (!early) continue;
    early = ReadEarly(pending, from);
    // A field still waiting points into this entry's JSON and names its frame by number, so the
    // entry, its frames and its copies all have to stay.
    if (pending.size() != from) continue;
    // Nothing points into a read entry any more, nor into the frames, template documents and
    // filled copies it was built from: freed now, while they are still in the cache.
    frames_.resize(frames);
    keepAlive_.resize(kept);
    // The entry is set to null and not erased: the array keeps its length, and the later entries
    // keep the indexes that the loop and the error pointers use.
    if (own) (*own)["objects"][i] = nullptr;
  }
  ApplyFields(pending);
  // A template built through this builder from here on stands alone: its fields are read at once,
  // and "@/..." no longer finds this scene.
  sceneFrame_ = kNoScene;
  RunSceneChecks(roots);
  return roots;
}

// A set can be written in three ways: a list, the name of a records file, or a scene and set name
// pointing at another scene. Each branch aims list at the records and moves file and pointer
// along, so that an error in a record names the place where it is written. The records are copied
// into records_ at the end, which frees them from the documents they came from.
void SceneBuilder::ReadRecords(const Json& records) {
  PointerScope s(*this, "records");
  if (!records.is_object()) Fail("\"records\" is an object of named record sets");
  for (auto& [name, set] : records.items()) {
    PointerScope n(*this, name);
    if (IsComment(name)) continue;
    std::string savedFile = this->file, savedPointer = pointer;
    // These own the documents that list may point into, so they have to live until the records are
    // copied below.
    Json loaded, other;
    const Json* list = &set;
    if (set.is_object()) {
      // Another scene's record set, read where it is written: the menu lists a chapter's levels from
      // the chapter's own records.
      for (auto& [key, value] : set.items())
        if (key != "scene" && key != "records" && !IsComment(key)) {
          PointerScope k(*this, key);
          Fail("unknown key \"" + key + "\" (another scene's record set is {\"scene\": NAME, \"records\": SET})");
        }
      if (!set.contains("scene") || !set["scene"].is_string() || !set.contains("records") ||
          !set["records"].is_string())
        Fail("another scene's record set is {\"scene\": NAME, \"records\": SET}");
      Content& content = engine_.GetContent();
      std::string sceneName = set["scene"].get<std::string>(), setName = set["records"].get<std::string>();
      if (!Content::ValidName(sceneName) || !content.HasScene(sceneName)) {
        PointerScope k(*this, "scene");
        Fail("no scene \"" + sceneName + "\"");
      }
      other = content.ReadScene(sceneName);
      std::string otherFile = content.SceneFile(sceneName);
      if (!other.is_object() || !other.contains("records") || !other["records"].is_object() ||
          !other["records"].contains(setName) || IsComment(setName)) {
        PointerScope k(*this, "records");
        Fail("scene \"" + sceneName + "\" has no record set \"" + setName + "\"");
      }
      const Json& there = other["records"][setName];
      // An object is refused here, so a set borrowed from another scene cannot itself be borrowed
      // from a third. That keeps two scenes from sending each other round in a circle.
      if (!there.is_array() && !there.is_string()) {
        this->file = otherFile;
        pointer = "/records/" + setName;
        Fail("a record set named by another scene is a list of records, or the name of a file in records/");
      }
      if (there.is_array()) {
        this->file = otherFile;
        pointer = "/records/" + setName;
        list = &there;
      } else {
        // The name is copied before the assignment, because there lies inside the document that
        // other gives up. After this line there must not be used.
        other = Json(there);  // the file's name, read below
        list = &other;
      }
    }
    if (list->is_string()) {
      // A record set kept in its own file, so that several scenes read the same records.
      Content& content = engine_.GetContent();
      std::string fileName = list->get<std::string>();
      if (!Content::ValidName(fileName) || !content.HasRecords(fileName)) Fail("no records file \"" + fileName + "\"");
      loaded = content.ReadRecords(fileName);
      this->file = content.RecordsFile(fileName);
      pointer.clear();
      if (!loaded.is_object() || !loaded.contains("records")) Fail("a records file is {\"records\": [...]}");
      for (auto& [key, value] : loaded.items())
        if (key != "records" && !IsComment(key)) {
          PointerScope k(*this, key);
          Fail("unknown records file key \"" + key + "\"");
        }
      pointer = "/records";
      list = &loaded["records"];
    }
    // Keeps the place where the list really is. Record 3 of an inline set "levels" is at
    // "/records/levels/3" of the scene, while in a records file it is at "/records/3" of that
    // file.
    recordSources_[name] = {this->file, pointer, ""};
    if (!list->is_array()) Fail("a record set is a list of records, or the name of a file in records/");
    std::vector<Json> out;
    for (size_t i = 0; i < list->size(); ++i) {
      PointerScope r(*this, std::to_string(i));
      if (!(*list)[i].is_object()) Fail("a record is an object of named fields");
      out.push_back((*list)[i]);
    }
    records_[name] = std::move(out);
    // Back to the scene's own file, so that errors in the next set point there again.
    this->file = savedFile;
    pointer = savedPointer;
  }
}

// Runs after all fields are read, so a check sees finished objects. The pointers in view are
// borrowed for the call, and ownership stays with roots.
void SceneBuilder::RunSceneChecks(const std::vector<std::unique_ptr<GameObject>>& roots) {
  const auto& checks = engine_.Types().SceneChecks();
  if (checks.empty()) return;
  std::vector<GameObject*> view;
  for (auto& r : roots) view.push_back(r.get());
  for (auto& check : checks) check(view, *this);
}

// An unknown set gives an empty Source. The index is not compared with the size of the set; it is
// simply added to the pointer.
SceneBuilder::Source SceneBuilder::RecordSource(const std::string& set, size_t index) const {
  auto it = recordSources_.find(set);
  if (it == recordSources_.end()) return {};
  return {it->second.file, it->second.pointer + "/" + std::to_string(index), ""};
}

// Gives each file name a small number, so that a Place or Frame need not hold the text. Names are
// only appended here, never moved, so a number given out stays good.
uint32_t SceneBuilder::FileNumber(const std::string& file) {
  // A build reads a handful of files, most often the one just before.
  for (size_t i = files_.size(); i-- > 0;)
    if (files_[i] == file) return static_cast<uint32_t>(i);
  files_.push_back(file);
  return static_cast<uint32_t>(files_.size() - 1);
}

// Number 0 means no note, so notes_ has to hold an empty text at 0 before Enter or SourceOf looks
// one up. For a known note try_emplace adds nothing and the earlier number is returned.
uint32_t SceneBuilder::NoteNumber(const std::string& n) {
  if (n.empty()) return 0;
  auto [it, added] = noteNumbers_.try_emplace(n, static_cast<uint32_t>(notes_.size()));
  if (added) notes_.push_back(n);
  return it->second;
}

// Stores the current position in compact form: the pointer text is appended to the one long string
// pointers_, and the Place keeps its start and length. drop cuts characters off the end: with
// "/objects/2/template" and the 9 characters of "/template", the stored length is 10 and the text
// "/objects/2". The min keeps a drop longer than the pointer from wrapping around.
SceneBuilder::Place SceneBuilder::Here(size_t drop) {
  Place p;
  p.file = FileNumber(this->file);
  p.note = NoteNumber(note);
  p.at = static_cast<uint32_t>(pointers_.size());
  p.length = static_cast<uint32_t>(pointer.size() - std::min(drop, pointer.size()));
  pointers_.append(pointer, 0, p.length);
  return p;
}

// The reverse of Here. It overwrites file, pointer and note, so a caller that needs the old ones
// saves them first, as BuildSlot does.
void SceneBuilder::Enter(const Place& p) {
  this->file = files_[p.file];
  pointer.assign(pointers_, p.at, p.length);
  note = notes_[p.note];
}

// Only appends, and notes when the addresses stop rising, so that the sorting is left until
// somebody asks. An address may be noted more than once.
void SceneBuilder::NoteSource(const void* objectOrComponent, const Place& p) {
  if (!sources_.empty() && sources_.back().first > objectOrComponent) sourcesSorted_ = false;
  sources_.emplace_back(objectOrComponent, p);
}

// The stable sort keeps notes of one address in the order they were made, and upper_bound steps
// past the last of them, so the latest note wins. A template's root is noted first at its place in
// the template file and then at the entry that places it; the answer is the placing entry.
std::optional<SceneBuilder::Source> SceneBuilder::SourceOf(const void* objectOrComponent) const {
  auto byAddress = [](const auto& a, const auto& b) { return a.first < b.first; };
  if (!sourcesSorted_) {
    std::stable_sort(sources_.begin(), sources_.end(), byAddress);
    sourcesSorted_ = true;
  }
  std::pair<const void*, Place> key{objectOrComponent, {}};
  auto end = std::upper_bound(sources_.begin(), sources_.end(), key, byAddress);
  if (end == sources_.begin() || std::prev(end)->first != objectOrComponent) return std::nullopt;
  const Place& p = std::prev(end)->second;
  return Source{files_[p.file], PointerOf(p), notes_[p.note]};
}

// Reports at the place where the component was written, with subPointer, such as "/speed", added
// to its pointer. For a component with no known source, the current position is used.
void SceneBuilder::FailAt(const Component* component, const std::string& subPointer, const std::string& what) {
  if (auto s = SourceOf(component)) {
    this->file = s->file;
    pointer = s->pointer + subPointer;
    note = s->note;
  }
  Fail(what);
}

// Puts whatever one entry stands for into out: nothing for an unfilled slot, one object for a
// plain entry, several for a repeat. The parent is only recorded in the objects; the caller
// chooses the list that owns them.
void SceneBuilder::BuildEntry(const Json& j, GameObject* parent, std::vector<PendingFields>& pending, size_t frame,
                              GameObject* base, std::vector<std::unique_ptr<GameObject>>& out) {
  if (j.is_object() && j.contains("slot")) {
    if (!frames_[frame].isTemplate) Fail("a slot is a place in a template's child list; a scene has none");
    BuildSlot(j, parent, pending, base, out);
    return;
  }
  if (!Repeat::IsObjectRepeat(j)) {
    out.push_back(BuildObject(j, parent, pending, frame, base, false));
    return;
  }
  std::string var = Repeat::Variable(j, *this);
  std::vector<Json> items = Repeat::Items(j, records_, *this);
  size_t first = Repeat::FirstNumber(j, *this);
  std::string savedNote = note;
  bool many = j.contains("objects");
  const Json& body = many ? j["objects"] : j["object"];
  PointerScope b(*this, many ? "objects" : "object");
  if (many && !body.is_array()) Fail("\"objects\" is a list of object entries");
  for (size_t i = 0; i < items.size(); ++i) {
    // All copies share one pointer, that of the body in the file, and the note tells them apart.
    // The innermost loop comes first: row 2 inside level 3 gives " (row 2) (level 3)".
    note = " (" + var + " " + std::to_string(i + first) + ")" + savedNote;
    for (size_t k = 0; k < (many ? body.size() : 1); ++k) {
      std::unique_ptr<PointerScope> ks;
      if (many) ks = std::make_unique<PointerScope>(*this, std::to_string(k));
      // Pending fields will point into the filled copy, so it is kept beyond this loop. Each copy
      // has its own allocation, so the reference below survives when nested entries make
      // keepAlive_ grow.
      keepAlive_.push_back(
          std::make_shared<const Json>(Repeat::Fill(many ? body[k] : body, var, items[i], i, first, *this)));
      const Json& filled = *keepAlive_.back();
      // A nested repeat is expanded after the outer variable is filled in, so its "in" can depend
      // on the outer item. Other copies go in as instances, which makes "@." name the copy itself.
      if (Repeat::IsObjectRepeat(filled)) {
        BuildEntry(filled, parent, pending, frame, base, out);
      } else {
        out.push_back(BuildObject(filled, parent, pending, frame, base, true));
      }
    }
  }
  note = savedNote;
}

// Builds the entries an instance supplies for a named place in its template. The parent and the
// meaning of "@." come from the template, while the file, the records and plain "@" names come
// from where the instance is written. A slot that nobody fills builds nothing.
void SceneBuilder::BuildSlot(const Json& j, GameObject* parent, std::vector<PendingFields>& pending, GameObject* base,
                             std::vector<std::unique_ptr<GameObject>>& out) {
  for (auto& [key, value] : j.items())
    if (key != "slot" && !IsComment(key)) {
      PointerScope s(*this, key);
      Fail("unknown slot key \"" + key + "\" (a slot is {\"slot\": \"name\"})");
    }
  PointerScope s(*this, "slot");
  if (!j["slot"].is_string() || j["slot"].get<std::string>().empty()) Fail("a slot needs a name");
  std::string name = j["slot"].get<std::string>();
  if (slotFills_.empty() || !slotFills_.back().slots || !slotFills_.back().slots->contains(name)) return;
  SlotFill& fill = slotFills_.back();
  if (std::find(fill.used.begin(), fill.used.end(), name) != fill.used.end())
    Fail("a second slot \"" + name + "\": the objects filling it would be built twice");
  // Marked before the fill is copied and popped below, so that the mark is in the copy pushed back
  // at the end. BuildObject reads it to find slots the template does not have.
  fill.used.push_back(name);
  const Json& entries = (*fill.slots)[name];
  // Built where the instance was written: its file, its references, its records.
  size_t savedCurrent = current_;
  std::string savedFile = this->file, savedPointer = pointer, savedNote = note;
  // A copy is needed because the pop ends the life of what fill refers to. entries stays valid, as
  // it lies in the instance's document. With this fill off the stack, a "slot" among the entries
  // is looked up in the fill of the template that contains the instance, so a template can pass a
  // slot on to one it places.
  SlotFill saved = fill;
  slotFills_.pop_back();  // a slot's objects fill no slot of the template they sit in
  // Templates placed by these entries take current_ as the frame of their own slot fills, so it
  // has to be the instance's frame here.
  current_ = saved.frame;
  Enter(saved.place);
  pointer += "/slots/" + name;
  if (!entries.is_array()) Fail("a slot is filled with a list of object entries");
  for (size_t i = 0; i < entries.size(); ++i) {
    PointerScope e(*this, std::to_string(i));
    BuildEntry(entries[i], parent, pending, saved.frame, base, out);
  }
  slotFills_.push_back(std::move(saved));
  current_ = savedCurrent;
  this->file = savedFile;
  pointer = savedPointer;
  note = savedNote;
}

// With no outer list the template's fields are read before this returns, so the object comes back
// ready for use.
std::unique_ptr<GameObject> SceneBuilder::BuildTemplate(const std::string& templateName) {
  return BuildTemplateObject(templateName, 0, nullptr);
}

// Builds a template's root in a frame of its own, so that "@" names inside it are looked up among
// its own objects. The fields go to outer if there is one and are otherwise read here. The
// position of the caller is saved at the start and put back at the end.
std::unique_ptr<GameObject> SceneBuilder::BuildTemplateObject(const std::string& name, size_t depth,
                                                              std::vector<PendingFields>* outer) {
  if (depth > kMaxTemplateDepth) Fail("templates nest too deep (a template contains itself?) at \"" + name + "\"");
  Content& content = engine_.GetContent();
  if (!Content::ValidName(name) || !content.HasTemplate(name)) Fail("unknown template \"" + name + "\"");
  // Pending fields point into this document and may be read long after this call, so a share of it
  // is held.
  keepAlive_.push_back(content.TemplateDocument(name));
  const Json& doc = *keepAlive_.back();
  size_t saved = current_;
  std::string savedFile = this->file, savedPointer = pointer;
  // The file of a template is worked out once per name; placing the same template again finds its
  // number here.
  auto known = templateFiles_.find(name);
  if (known == templateFiles_.end()) known = templateFiles_.emplace(name, FileNumber(content.TemplateFile(name))).first;
  frames_.push_back({known->second, {}, true, {}, {}, 0});
  size_t frame = frames_.size() - 1;
  current_ = frame;
  this->file = files_[frames_[frame].file];
  pointer.clear();
  std::vector<PendingFields> pending;
  ++templateDepth_;
  std::string savedNote = note;
  // The repeat note belongs to the place where the instance is written, not to positions inside
  // the template file.
  note.clear();
  auto root = BuildObject(doc, nullptr, pending, frame, nullptr, true);
  note = savedNote;
  --templateDepth_;
  // Set only now that the root exists. That is early enough, because "@" names are resolved when
  // fields are read, which starts after this line.
  frames_[frame].roots = {root.get()};
  if (outer)
    outer->insert(outer->end(), pending.begin(), pending.end());
  else
    ApplyFields(pending);
  current_ = saved;
  this->file = savedFile;
  pointer = savedPointer;
  // Restored a second time, since ApplyFields empties the note.
  note = savedNote;
  return root;
}

// Only keys that are present change anything, so an instance that gives just "position" keeps the
// rotation and scale of its template. The object is told once, after all three are set.
void SceneBuilder::ApplyTransform(GameObject& o, const Json& j) {
  if (j.contains("position")) {
    PointerScope s(*this, "position");
    FieldTraits<Vec3>::Read(o.localPosition_, j["position"], *this);
  }
  if (j.contains("rotation")) {
    PointerScope s(*this, "rotation");
    FieldTraits<Quat>::Read(o.localRotation_, j["rotation"], *this);
  }
  if (j.contains("scale")) {
    PointerScope s(*this, "scale");
    FieldTraits<Vec3>::Read(o.localScale_, j["scale"], *this);
  }
  o.TransformChanged();
}

// Makes one object with its components and children, but leaves the component fields in pending.
// An entry with "template" starts from the built template, and the other keys are then applied on
// top: name, tag, layer, active and transform replace the template's, and children are added to
// its own. frame is where the entry's "@" names resolve; base is what "@." means.
std::unique_ptr<GameObject> SceneBuilder::BuildObject(const Json& j, GameObject* parent,
                                                      std::vector<PendingFields>& pending, size_t frame,
                                                      GameObject* base, bool isInstance) {
  if (!j.is_object()) Fail("an object entry must be a JSON object");
  // Checked before the depth is raised, so 64 levels are allowed and the 65th fails.
  if (objectDepth_ >= kMaxObjectDepth)
    Fail("objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels (children and templates together)");
  if (++objectCount_ > kMaxObjectsPerBuild)
    Fail("more than " + std::to_string(kMaxObjectsPerBuild) + " objects in one build (templates within templates?)");
  // Lowers the depth again on every way out, including an exception from Fail.
  struct DepthScope {
    size_t& depth;
    explicit DepthScope(size_t& d) : depth(d) { ++depth; }
    ~DepthScope() { --depth; }
  } depthScope(objectDepth_);
  // A key missing from this list is an error, which catches misspellings. A new object key has to
  // be added here as well as read below.
  static const std::vector<std::string> keys = {"name",  "tag",        "layer",    "active",   "position",  "rotation",
                                                "scale", "components", "children", "template", "overrides", "slots"};
  for (auto& [key, value] : j.items()) {
    if (IsComment(key) || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
    PointerScope s(*this, key);
    Fail("unknown object key \"" + key + "\"");
  }
  std::unique_ptr<GameObject> obj;
  if (j.contains("template")) {
    PointerScope s(*this, "template");
    if (!j["template"].is_string()) Fail("expected a template name");
    SlotFill fill;
    if (j.contains("slots")) {
      PointerScope sl(*this, "slots");
      if (!j["slots"].is_object()) Fail("slots are an object of slot names and lists of object entries");
      fill.slots = &j["slots"];
    }
    fill.frame = current_;
    // The pointer stands at "/template" here; cutting that off leaves the entry itself, from which
    // BuildSlot goes on to "/slots/" and the name.
    fill.place = Here(std::string_view("/template").size());
    slotFills_.push_back(std::move(fill));
    // Inside a scene's build, the template's fields are read with the scene's, so that they can name it.
    obj = BuildTemplateObject(j["template"].get<std::string>(), templateDepth_ + 1,
                              sceneFrame_ == kNoScene ? nullptr : &pending);
    // Taken off the stack before the names are compared: each slot given must have been met while
    // the template was built, or the name is reported as unknown at its place in the entry.
    SlotFill done = std::move(slotFills_.back());
    slotFills_.pop_back();
    if (done.slots)
      for (auto& [slot, entries] : done.slots->items())
        if (!IsComment(slot) && std::find(done.used.begin(), done.used.end(), slot) == done.used.end()) {
          pointer = PointerOf(done.place) + "/slots/" + slot;
          Fail("template \"" + j["template"].get<std::string>() + "\" has no slot \"" + slot + "\"");
        }
    if (j.contains("components")) {
      PointerScope c(*this, "components");
      Fail("a template instance changes components through \"overrides\"");
    }
  } else {
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
      PointerScope s(*this, "name");
      Fail("an object needs a name");
    }
    obj = std::make_unique<GameObject>(engine_, j["name"].get<std::string>());
  }
  GameObject& o = *obj;
  // A template's root is built with no parent, so the link to the tree is made here for both kinds
  // of object.
  o.parent_ = parent;
  // A template instance or a repeated object is what "@." names inside it.
  if (isInstance || j.contains("template")) base = &o;
  NoteSource(&o, Here());
  // Optional for an instance, which otherwise keeps the name from its template.
  if (j.contains("name")) {
    PointerScope s(*this, "name");
    if (!j["name"].is_string() || j["name"].get<std::string>().empty()) Fail("an object needs a name");
    std::string n = j["name"].get<std::string>();
    // Paths such as "Door/Handle" are split at '/', so a name containing one could not be reached.
    if (n.find('/') != std::string::npos) Fail("object names cannot contain '/'");
    o.name_ = n;
  }
  if (j.contains("tag")) {
    PointerScope s(*this, "tag");
    FieldTraits<std::string>::Read(o.tag_, j["tag"], *this);
  }
  if (j.contains("layer")) {
    PointerScope s(*this, "layer");
    FieldTraits<int>::Read(o.layer_, j["layer"], *this);
    if (o.layer_ < 0 || o.layer_ > 31) Fail("a layer is a number from 0 to 31");
  }
  if (j.contains("active")) {
    PointerScope s(*this, "active");
    FieldTraits<bool>::Read(o.activeSelf_, j["active"], *this);
  }
  ApplyTransform(o, j);
  if (j.contains("components")) {
    PointerScope s(*this, "components");
    const Json& comps = j["components"];
    if (!comps.is_array()) Fail("expected a list of components");
    for (size_t i = 0; i < comps.size(); ++i) {
      PointerScope ci(*this, std::to_string(i));
      const Json& cj = comps[i];
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) Fail("a component needs a \"type\"");
      std::string typeName = cj["type"].get<std::string>();
      const TypeInfo* type = FindType(typeName);
      if (!type) {
        PointerScope t(*this, "type");
        Fail("unknown component type \"" + typeName + "\"");
      }
      if (!type->factory) Fail("component type \"" + typeName + "\" cannot be created from content");
      Component* c = o.AddComponent(*type);
      made_.push_back({c, type});
      // One Place serves both the source note and the pending fields, which stores the pointer
      // text once.
      Place here = Here();
      NoteSource(c, here);
      if (cj.contains("enabled")) {
        PointerScope e(*this, "enabled");
        bool enabled = true;
        FieldTraits<bool>::Read(enabled, cj["enabled"], *this);
        c->enabled_ = enabled;
      }
      // Only the address of the JSON is kept. As the fields wait, a component can name any other
      // object or component of the same entry, whether it is written before or after.
      pending.push_back({c, &cj, here, frame, base});
    }
  }
  if (j.contains("children")) {
    PointerScope s(*this, "children");
    const Json& kids = j["children"];
    if (!kids.is_array()) Fail("expected a list of children");
    for (size_t i = 0; i < kids.size(); ++i) {
      PointerScope ci(*this, std::to_string(i));
      BuildEntry(kids[i], &o, pending, frame, base, o.children_);
    }
  }
  if (j.contains("slots") && !j.contains("template")) {
    PointerScope s(*this, "slots");
    Fail("only a template instance fills slots");
  }
  if (j.contains("overrides")) {
    if (!j.contains("template")) {
      PointerScope s(*this, "overrides");
      Fail("only a template instance has overrides");
    }
    PointerScope s(*this, "overrides");
    // Comes after the children, so a path in an override can also name a child added by this
    // entry.
    ApplyOverrides(o, j["overrides"], pending, frame);
  }
  return obj;
}

// A key is a component type, with a child path before it if needed: "Body/Arm:Light" means the
// Light on Body/Arm, and "Light" alone means the instance's own. An override changes fields of a
// component that is already there and adds none.
void SceneBuilder::ApplyOverrides(GameObject& instance, const Json& overrides, std::vector<PendingFields>& pending,
                                  size_t frame) {
  if (!overrides.is_object()) Fail("overrides are an object of \"Class\" or \"Child/Path:Class\" keys");
  for (auto& [key, fields] : overrides.items()) {
    PointerScope s(*this, key);
    // The last colon splits the key, so an object name may itself contain one: "A:B:Light" gives
    // the path "A:B".
    auto colon = key.rfind(':');
    std::string path = colon == std::string::npos ? "" : key.substr(0, colon);
    std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
    GameObject* target = path.empty() ? &instance : instance.FindChild(path);
    if (!target) Fail("the template instance has no child \"" + path + "\"");
    const TypeInfo* type = FindType(typeName);
    if (!type) Fail("unknown component type \"" + typeName + "\"");
    Component* c = target->GetComponent(*type);
    if (!c) Fail("\"" + target->name_ + "\" has no " + typeName);
    if (!fields.is_object()) Fail("expected an object of fields");
    pending.push_back({c, &fields, Here(), frame, &instance});
  }
}

// Tries the fields from index from on and keeps in pending those that could not be read. One that
// names an object not built yet waits while the rest go on; any other error stops the reading and
// makes the result false, which turns early reading off for the rest of the scene. A component
// that stopped partway is read again from its first field.
bool SceneBuilder::ReadEarly(std::vector<PendingFields>& pending, size_t from) {
  size_t kept = from;
  bool ok = true;
  for (size_t k = from; k < pending.size(); ++k) {
    bool read = false;
    if (ok) {
      // Makes ResolveInScene throw NotBuiltYet for an unknown name, where it would otherwise
      // report an error.
      readingEarly_ = true;
      try {
        ApplyOne(pending[k]);
        read = true;
      } catch (const NotBuiltYet&) {
      } catch (const std::exception&) {
        ok = false;  // read again in order once everything is built, where it fails with its message
      }
      readingEarly_ = false;
    }
    // Closes the gaps in place. With from 4 and seven entries of which only number 5 waits, it
    // moves to 4, kept becomes 5, and the erase below drops the other two.
    if (!read) pending[kept++] = pending[k];
  }
  pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(kept), pending.end());
  // ApplyOne leaves these at the last component it read. The next entry builds its pointer from an
  // empty one and must not inherit a note or a base.
  pointer.clear();
  note.clear();
  base_ = nullptr;
  return ok;
}

void SceneBuilder::ApplyFields(std::vector<PendingFields>& pending) {
  for (auto& p : pending) ApplyOne(p);
  base_ = nullptr;
  note.clear();
}

// Brings back the frame, file, pointer, note and base from when the component was made, because
// the builder has since moved on. Without them "@" names would resolve in the wrong place and
// errors would name the wrong entry.
void SceneBuilder::ApplyOne(const PendingFields& p) {
  current_ = p.frame;
  this->file = files_[frames_[p.frame].file];
  pointer.assign(pointers_, p.place.at, p.place.length);
  note = notes_[p.place.note];
  base_ = p.base;
  const TypeInfo& type = p.component->Type();
  for (auto& [key, value] : p.fields->items()) {
    // Both were dealt with when the component was made and are not fields of the type.
    if (key == "type" || key == "enabled" || IsComment(key)) continue;
    PointerScope s(*this, key);
    const FieldInfo* f = type.FindField(key);
    if (!f) Fail(type.name + " has no field \"" + key + "\"");
    // The try surrounds a single field, so a left-out scene reference skips that field alone and
    // the others are still checked. An expanded value is a temporary that ends with the read call.
    try {
      if (Repeat::ContainsValueRepeat(value))
        f->read(static_cast<Component*>(p.component), Repeat::ExpandValue(value, records_, *this), *this);
      else
        f->read(static_cast<Component*>(p.component), value, *this);
    } catch (const SceneReferenceLeft&) {
      // Checked where the template is placed.
    }
  }
}

// Resolves the part after "@" in four forms. "/Door/Handle" starts at the scene's roots, even from
// inside a template. "." and "./Handle" start at the instance the field is written in. Any other
// path starts at the root of the template, or at the scene's roots when written in a scene. An
// empty path means the root in a template and is an error in a scene.
GameObject* SceneBuilder::ResolveObject(const std::string& path) {
  Frame& f = frames_[current_];
  if (!path.empty() && path[0] == '/') {
    if (sceneFrame_ != kNoScene) return ResolveInScene(frames_[sceneFrame_], path.substr(1));
    if (leaveSceneReferences_) throw SceneReferenceLeft{};
    Fail("\"@" + path + "\" names an object of the scene, and this template is not being placed in one");
  }
  if (path == "." || path.rfind("./", 0) == 0) {
    // Without a base of its own, a template's frame falls back on the template's root.
    GameObject* base = base_ ? base_ : (f.isTemplate && !f.roots.empty() ? f.roots[0] : nullptr);
    if (!base) Fail("\"@" + path + "\" names the instance it is written in, and this is not inside one");
    if (path == ".") return base;
    if (GameObject* o = base->FindChild(path.substr(2))) return o;
    Fail("no object \"@" + path + "\": \"" + base->name_ + "\" has no child \"" + path.substr(2) + "\"");
  }
  if (f.isTemplate) {
    GameObject* root = f.roots.empty() ? nullptr : f.roots[0];
    if (!root) Fail("no object \"@" + path + "\"");
    if (path.empty()) return root;
    if (GameObject* o = root->FindChild(path)) return o;
    Fail("no object \"@" + path + "\" in the template");
  }
  return ResolveInScene(f, path);
}

GameObject* SceneBuilder::ResolveInScene(Frame& f, const std::string& path) {
  if (path.empty()) Fail("\"@\" alone names no object in a scene");
  size_t slash = path.find('/');
  constexpr uint32_t kNone = UINT32_MAX;
  // Indexes the roots added since the last lookup. rootsByName holds the first and last root of a
  // name, and nextOfName links those between: roots Lamp, Door, Lamp give Lamp the pair 0 and 2,
  // with nextOfName[0] set to 2. The list entry is pushed for every root so that it stays in step
  // with roots.
  for (; f.indexed < f.roots.size(); ++f.indexed) {
    auto r = static_cast<uint32_t>(f.indexed);
    f.nextOfName.push_back(kNone);
    auto [it, added] = f.rootsByName.try_emplace(f.roots[r]->name_, r, r);
    if (!added) f.nextOfName[std::exchange(it->second.second, r)] = r;
  }
  // Roots with the same name are tried in the order they were built. "Lamp" gives the first one,
  // while "Lamp/Bulb" goes on to the next Lamp if the first has no such child.
  if (auto it = f.rootsByName.find(std::string_view(path).substr(0, slash)); it != f.rootsByName.end())
    for (uint32_t r = it->second.first; r != kNone; r = f.nextOfName[r]) {
      if (slash == std::string::npos) return f.roots[r];
      if (GameObject* o = f.roots[r]->FindChild(path.substr(slash + 1))) return o;
    }
  // During early reading the missing name may belong to a later entry, so the field is put off.
  // Once everything is built, the same lookup fails for good.
  if (readingEarly_ && &f == &frames_[sceneFrame_]) throw NotBuiltYet{};
  Fail("no object \"@" + path + "\" in the scene");
}

// The object is looked up first, so a reference that has to wait or be left out gets away before
// the type is examined.
Component* SceneBuilder::ResolveComponent(const std::string& path, const std::string& typeName) {
  GameObject* o = ResolveObject(path);
  const TypeInfo* type = FindType(typeName);
  if (!type) Fail("unknown component type \"" + typeName + "\"");
  Component* c = o->GetComponent(*type);
  if (!c) Fail("\"@" + path + "\" has no " + typeName);
  return c;
}

// Builds no objects: the name is checked, and the document is read and then dropped.
void SceneBuilder::CheckTemplate(const std::string& name) {
  Content& content = engine_.GetContent();
  if (!Content::ValidName(name) || !content.HasTemplate(name)) Fail("unknown template \"" + name + "\"");
  content.ReadTemplate(name);
}

const TypeInfo* SceneBuilder::FindType(const std::string& name) { return engine_.Types().Find(name); }

// Writes an object and everything below it with the keys a scene entry uses. Templates do not
// show: their objects come out written in full, with no "template" or "overrides". Empty lists of
// components and children are left out.
Json SceneBuilder::Dump(const GameObject& o) {
  Json j;
  j["name"] = o.Name();
  j["tag"] = o.Tag();
  j["layer"] = o.Layer();
  j["active"] = o.ActiveSelf();
  FieldTraits<Vec3>::Write(o.LocalPosition(), j["position"]);
  FieldTraits<Quat>::Write(o.LocalRotation(), j["rotation"]);
  FieldTraits<Vec3>::Write(o.LocalScale(), j["scale"]);
  Json comps = Json::array();
  for (size_t i = 0; i < o.ComponentCount(); ++i) {
    const Component* c = o.ComponentAt(i);
    Json cj;
    cj["type"] = c->Type().name;
    cj["enabled"] = c->Enabled();
    // cj[f.name] creates the key, and the field's own writer then fills it in.
    for (auto& f : c->Type().fields) f.write(static_cast<const Component*>(c), cj[f.name]);
    comps.push_back(std::move(cj));
  }
  if (!comps.empty()) j["components"] = std::move(comps);
  Json kids = Json::array();
  for (size_t i = 0; i < o.ChildCount(); ++i) kids.push_back(Dump(*o.Child(i)));
  if (!kids.empty()) j["children"] = std::move(kids);
  return j;
}

}  // namespace hedgerow
