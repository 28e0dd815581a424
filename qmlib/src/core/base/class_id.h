#pragma once

namespace LS50 {

// Class identity without compiler RTTI: a class id is a function with no
// arguments that returns a pointer. A class that can be made by name uses
// its creator function; any other class uses a static ClassId function
// that returns its own address (see QM_SELF_CLASS_ID).
using TClassId = void* (*)();

}  // namespace LS50

// Defines `static void* ClassId()` returning its own address.
#define QM_SELF_CLASS_ID \
  static void* ClassId() { return reinterpret_cast<void*>(&ClassId); }
