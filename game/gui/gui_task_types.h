#pragma once
// The task types of the heads-up display (bag, tips, letterbox, note card,
// hint sparks) and the scene transitions, with the display's direct actions.

#include "tasks/task_types.h"

const TTaskTypeTable& GuiTaskTypes();
