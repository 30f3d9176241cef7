#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneBuilder.h"

namespace hedgerow {

// One run of `hedgerow check` over a content folder: an engine that knows every game component, the
// scenes that built, and the errors the passes found. Passes run in order; the first builds everything,
// the later ones look at what was built. A new pass is a function added to the list in
// ContentCheckPasses.cpp.
class ContentCheck {
 public:
  struct Error {
    std::string file;
    std::string pointer;  // JSON pointer into the file
    std::string message;
    std::string Text() const;
  };
  struct Scene {
    std::string name;
    std::string file;
    std::unique_ptr<SceneBuilder> builder;  // knows where each built object was written
    std::vector<std::unique_ptr<GameObject>> roots;
  };
  struct Pass {
    std::string name;
    std::function<void(ContentCheck&)> run;
  };

  explicit ContentCheck(const std::string& contentDir);
  ~ContentCheck();

  // Runs the passes; returns the number of errors.
  size_t Run(const std::vector<Pass>& passes);

  Engine& GetEngine() { return *engine_; }
  const std::string& Root() const { return root_; }
  // The names of folder/*.json under the content folder, sorted.
  std::vector<std::string> FileNames(const std::string& folder) const;

  std::vector<Scene>& Scenes() { return scenes_; }
  void AddScene(Scene scene) { scenes_.push_back(std::move(scene)); }
  size_t TemplatesBuilt() const { return templatesBuilt_; }
  void CountTemplate() { ++templatesBuilt_; }

  void Fail(const std::string& file, const std::string& pointer, const std::string& message);
  // A loader's message, which already names the file and the place.
  void Fail(const ContentError& error);
  // At the place where an object or component of the scene was written, plus subPointer below it.
  void FailAt(const Scene& scene, const void* objectOrComponent, const std::string& subPointer,
              const std::string& message);
  const std::vector<Error>& Errors() const { return errors_; }

  // Every component of class T in a scene, in tree order.
  template <class T>
  static std::vector<T*> All(const Scene& scene) {
    std::vector<T*> out;
    for (auto& root : scene.roots) Collect(root.get(), out);
    return out;
  }

 private:
  template <class T>
  static void Collect(GameObject* o, std::vector<T*>& out) {
    for (T* c : o->GetComponents<T>()) out.push_back(c);
    for (size_t i = 0; i < o->ChildCount(); ++i) Collect(o->Child(i), out);
  }

  std::string root_;
  std::unique_ptr<Engine> engine_;
  std::vector<Scene> scenes_;
  size_t templatesBuilt_ = 0;
  std::vector<Error> errors_;
};

}  // namespace hedgerow
