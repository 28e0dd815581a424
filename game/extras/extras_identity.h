#pragma once
#include "ui/window.h"

// Class identity of a window made by name: its class name, the kinds it
// answers to (its own and TWindow) and its creator, which is its class id.
#define EXTRAS_WINDOW_IDENTITY(Class)                                                             \
  LS50::str GetClassName() const override { return #Class; }                                      \
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || id == LS50::TWindow::ClassId(); } \
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }                         \
  static void* Create() { return static_cast<LS50::TWindow*>(new Class); }                       \
  static LS50::TClassId ClassId() { return &Create; }
