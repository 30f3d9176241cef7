/*
 * Keeps materials by name: Get makes a missing one on the spot, while Find returns null and adds
 * nothing. Names come out sorted, because the map orders its keys.
 */
#include "platform/render/MaterialCatalogue.h"

namespace hedgerow {

Material& MaterialCatalogue::Get(const std::string& name) {
  auto it = materials_.find(name);
  if (it == materials_.end()) {
    Material m;
    m.name = name;
    it = materials_.emplace(name, std::move(m)).first;
  }
  return it->second;
}

const Material* MaterialCatalogue::Find(const std::string& name) const {
  auto it = materials_.find(name);
  return it == materials_.end() ? nullptr : &it->second;
}

std::vector<std::string> MaterialCatalogue::Names() const {
  std::vector<std::string> out;
  for (auto& [name, m] : materials_) out.push_back(name);
  return out;
}

}  // namespace hedgerow
