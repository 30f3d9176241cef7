#pragma once
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Reflection.h"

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
// and "@" is the root itself.
class SceneBuilder : public LoadContext {
 public:
  explicit SceneBuilder(Engine& engine) : engine_(engine) {}

  std::vector<std::unique_ptr<GameObject>> BuildScene(const std::string& sceneName);
  std::vector<std::unique_ptr<GameObject>> BuildSceneFrom(const std::string& file, const Json& doc);
  std::unique_ptr<GameObject> BuildTemplate(const std::string& templateName);
  static Json Dump(const GameObject& object);

  GameObject* ResolveObject(const std::string& path) override;
  Component* ResolveComponent(const std::string& path, const std::string& type) override;
  void CheckTemplate(const std::string& name) override;
  const TypeInfo* FindType(const std::string& name) override;

 private:
  // Where paths start and which file messages name, for one file being built.
  struct Frame {
    std::string file;
    std::vector<GameObject*> roots;  // scene roots, or the template root alone
    bool isTemplate = false;
  };
  struct PendingFields {
    Component* component;
    const Json* fields;
    std::string pointer;
    size_t frame;
  };

  std::unique_ptr<GameObject> BuildObject(const Json& j, GameObject* parent, std::vector<PendingFields>& pending,
                                          size_t frame);
  std::unique_ptr<GameObject> BuildTemplateObject(const std::string& name, size_t depth);
  void ApplyTransform(GameObject& o, const Json& j);
  void ApplyFields(std::vector<PendingFields>& pending);
  void ApplyOverrides(GameObject& instance, const Json& overrides, std::vector<PendingFields>& pending,
                      size_t frame);

  Engine& engine_;
  std::vector<Frame> frames_;
  size_t current_ = 0;
  size_t templateDepth_ = 0;
  std::deque<Json> keepAlive_;  // template documents the pending fields point into (stable addresses)
};

}  // namespace hedgerow
