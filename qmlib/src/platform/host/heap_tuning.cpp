#include "platform/host/heap_tuning.h"

#include <malloc.h>

#include <cstddef>
#include <mutex>

namespace LS50 {
namespace host {

namespace {

constexpr size_t kMiB = 1024 * 1024;
constexpr size_t kMapThreshold = 32 * kMiB;
// Enough for the driver's scratch blocks of a game scene to be taken again
// from the heap; a scene change that frees more gives the rest back.
constexpr size_t kTrimThreshold = 64 * kMiB;

}  // namespace

// A software OpenGL driver allocates and frees large scratch blocks on every
// texture change and draw. With the C library's default thresholds each free
// at the heap top trims it (and each large block is a fresh mapping), so
// every texture change pays for page faults and TLB shootdowns across the
// driver's threads. A higher trim threshold and mapping threshold let those
// blocks be reused; the memory kept is bounded by the trim threshold.
// Nothing is grown or written ahead: the heap grows to what the game's
// scenes use in their first frames (a benchmark warms up before it
// measures), so start-up and resident memory stay the game's own.
// One heap for every thread: the loader uploads each scene's pictures into
// the driver's storage from its own thread, so with an arena of its own the
// holes a left scene's pictures leave there are free memory no other thread
// can use, and the main thread grows its heap beside them (7 MB of resident
// memory over ten minutes of play). Called before the host starts any thread.
void TuneHeapForDrawing() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMapThreshold));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kTrimThreshold));
  });
}

}  // namespace host
}  // namespace LS50
