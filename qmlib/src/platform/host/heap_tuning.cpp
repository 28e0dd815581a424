#include "platform/host/heap_tuning.h"

#include <malloc.h>

#include <mutex>

namespace LS50 {
namespace host {

// A software OpenGL driver allocates and frees large scratch blocks on every
// texture change and draw. With the C library's default thresholds each free
// at the heap top trims it (and each large block is a fresh mapping), so
// every texture change pays for page faults and TLB shootdowns across the
// driver's threads. A high trim threshold and a high mapping threshold let
// those blocks be reused; the memory kept is at most the driver's peak.
void TuneHeapForDrawing() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
  });
}

}  // namespace host
}  // namespace LS50
