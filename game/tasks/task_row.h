#pragma once
// A row of a task factory's table: the type name scripts launch and the
// class it makes (null while that class is not built).
#include <cstddef>
#include <cstring>

#include "core/base/str.h"
#include "tasks/task_types.h"


struct TTaskRow {
  const char* type;
  TTask_base* (*create)();
};

// The row of that type, null when the table has none.
template <std::size_t N>
const TTaskRow* FindTaskRow(const TTaskRow (&rows)[N], const LS50::str& type) {
  for (const TTaskRow& row : rows)
    if (std::strcmp(row.type, type.c_str()) == 0) return &row;
  return nullptr;
}

// A new task of the row's class named by its type; null when the class is
// not built.
inline TTask_base* CreateFromRow(const TTaskRow& row) {
  if (!row.create) return nullptr;
  TTask_base* task = row.create();
  task->mTypeName = row.type;
  return task;
}
