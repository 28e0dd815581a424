#pragma once

namespace LS50 {
namespace host {

// Keeps freed memory (up to a bound) in the process instead of handing it
// back to the system at once. Called before the first OpenGL context exists;
// later calls do nothing.
void TuneHeapForDrawing();

}  // namespace host
}  // namespace LS50
