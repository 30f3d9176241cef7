#pragma once
#include <vector>

#include "game/ContentCheck.h"

namespace hedgerow {

// The passes of `hedgerow check`, in the order they run. Add a pass here: a name and a function.
std::vector<ContentCheck::Pass> ContentCheckPasses();

// Every records file, template and scene parses and builds: types, fields, references, bindings
// (operation and argument type) and repeats are the loader's own checks.
void CheckEverythingBuilds(ContentCheck& check);
// A scene's per-level lists (the level set-up's and the spawner's) have one entry per level, and
// as many as the scene's level records.
void CheckPerLevelListsAgree(ContentCheck& check);
// Each level's enemy total can be reached: its spawn points are at least as many.
void CheckEnemyTotalsSpawnable(ContentCheck& check);
// Every button, toggle, slider and press trigger calls something when used, or a component reads it.
void CheckControlsBound(ContentCheck& check);
// For a whole game (a folder whose scenes.json lists its scenes): every game class is placed by a
// scene or a template a scene spawns, every usable control is bound, and the references each class
// needs are filled, with the shipped game's excuses (SceneWholeness).
void CheckGameIsWhole(ContentCheck& check);

}  // namespace hedgerow
