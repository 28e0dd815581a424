#pragma once
// A row of a task factory's table: the type name scripts launch and the
// class it makes (null while that class is not built).
#include "tasks/task_base.h"

template <class T>
TTask_base* MakeTask() {
  return new T;
}

struct TTaskRow {
  const char* type;
  TTask_base* (*create)();
};
