#pragma once
// The story's effect and comic task types (ghosts, darkness, lasers, the
// moon, messages), with the flashlight's direct actions.

#include "tasks/task_types.h"

const TTaskTypeTable& CutsceneTaskTypes();
