#pragma once

namespace LS50 {
namespace host {

// Keeps freed memory in the process instead of handing it back to the system
// at once, and gives the heap a reserve already written to. Called before
// the first OpenGL context exists; later calls do nothing.
void TuneHeapForDrawing();

}  // namespace host
}  // namespace LS50
