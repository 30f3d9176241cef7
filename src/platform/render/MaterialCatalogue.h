#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialRef.h"

namespace hedgerow {

// The engine's materials by name. Lives as long as the engine, like loaded assets.
class MaterialCatalogue : public EngineSystem {
 public:
  explicit MaterialCatalogue(Engine&) {}

  // The material of that name, made (white, "Standard" shader) on first use.
  Material& Get(const std::string& name);
  Material& Get(const MaterialRef& ref) { return Get(ref.name); }
  const Material* Find(const std::string& name) const;
  std::vector<std::string> Names() const;

 private:
  std::map<std::string, Material> materials_;  // node-based: references stay valid
};

}  // namespace hedgerow
