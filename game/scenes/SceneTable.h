// The scene factory table: which scene the manager builds for each of the six scene types.
#pragma once

#include "game/core/Scene.h"

// Registers the scenes of the six types with the scene manager.
extern "C" void InstallGameScenes();
