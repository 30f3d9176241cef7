#pragma once
#include <string>

#include "platform/engine/FieldTraits.h"

namespace hedgerow {

// A sound asset named in content ("gunshot"); its length comes from the clip catalogue.
struct AudioClip {
  std::string name;

  bool Empty() const { return name.empty(); }
  bool operator==(const AudioClip&) const = default;
};

// Written as the clip's name, or null for none. A name missing from the content folder's clips.json
// fails the load, so a misspelt clip in a scene is caught before anything is built.
template <>
struct FieldTraits<AudioClip> {
  static void Hash(StateHasher& h, const AudioClip& v) { h.AddString(v.name); }
  static std::string_view Bytes(const AudioClip& v) { return v.name; }
  static bool Same(const AudioClip& a, const AudioClip& b) { return a == b; }
  static const char* Name() { return "clip"; }
  static void Read(AudioClip& v, const Json& j, LoadContext& c);
  static void Write(const AudioClip& v, Json& out) {
    if (v.Empty())
      WriteNull(out);
    else
      WriteText(out, v.name);
  }
};

}  // namespace hedgerow
