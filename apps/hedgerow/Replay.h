#pragma once
#include <cstdio>
#include <string>

namespace hedgerow::runner {

// Plays a trace's script again from the trace's profile, seed and frame rate, and compares every
// frame's state hash with the trace's. Identical: one summary line, 0. Different: the first frame
// that differs and, from the nearest keyframe at or after it, the objects and fields whose values
// differ (old -> new), 1. A trace that cannot be read: 2. A content folder or program that is not
// the traced one is said first. `contentDir` empty: the folder the trace was made with.
// `checkHashes`: every frame's hash is also taken from scratch, and one kept from frame to frame
// that differs from it fails the replay (an exception naming the frame and object); each keyframe
// (written from what the kept hash saw change) is compared with the state captured at its frame,
// and one that differs fails the replay with the differences.
int Replay(const std::string& traceFile, const std::string& contentDir, std::FILE* out, bool checkHashes = false);

}  // namespace hedgerow::runner
