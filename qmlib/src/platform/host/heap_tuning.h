#pragma once

#include <cstddef>

namespace LS50 {
namespace host {

// Heap kept written-to from the start for the driver's working set.
constexpr size_t kReserveHeapBytes = 128 * 1024 * 1024;

// Keeps freed memory in the process instead of handing it back to the system
// at once, and gives the heap its reserve. Called before the first OpenGL context exists; later calls do
// nothing.
void TuneHeapForDrawing();

}  // namespace host
}  // namespace LS50
