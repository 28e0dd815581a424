#include "platform/host/heap_tuning.h"

#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <mutex>

namespace LS50 {
namespace host {

namespace {

constexpr size_t kMiB = 1024 * 1024;
constexpr size_t kMapThreshold = 32 * kMiB;
constexpr size_t kTrimThreshold = 256 * kMiB;
// The driver's working set for a full screen of sprites while it fills
// frames behind the ones it is given (128 MB fell short at 10,000 sprites
// of 64 pixels); well under the trim threshold, so it stays.
constexpr size_t kReserveBytes = 192 * kMiB;
// Below the mapping threshold, so the blocks come from the heap itself.
constexpr size_t kReserveBlock = 8 * kMiB;

// Grows the heap by the reserve and writes to every page, then frees it all:
// the pages stay in the process for the driver to reuse. Written with a
// non-zero byte: a zero fill of fresh memory may be turned into a calloc
// that touches nothing.
void ReserveTouchedHeap() {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* blocks[kReserveBytes / kReserveBlock] = {};
  size_t count = 0;
  for (; count < sizeof blocks / sizeof blocks[0]; ++count) {
    auto* block = static_cast<volatile unsigned char*>(std::malloc(kReserveBlock));
    if (!block) break;
    for (size_t at = 0; at < kReserveBlock; at += page) block[at] = 1;
    blocks[count] = const_cast<unsigned char*>(block);
  }
  while (count > 0) std::free(blocks[--count]);
}

}  // namespace

// A software OpenGL driver allocates and frees large scratch blocks on every
// texture change and draw. With the C library's default thresholds each free
// at the heap top trims it (and each large block is a fresh mapping), so
// every texture change pays for page faults and TLB shootdowns across the
// driver's threads. A high trim threshold and a high mapping threshold let
// those blocks be reused; the memory kept is at most the driver's peak.
//
// The first frames of a full screen of sprites would still grow the heap
// by tens of megabytes, a page fault at a time (several microseconds each
// in a virtual machine; the first forty frames cost four times the later
// ones): the heap is grown and touched once here instead. The sanitizers'
// allocators ignore all of this, so they get no reserve.
void TuneHeapForDrawing() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kMapThreshold));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kTrimThreshold));
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
    ReserveTouchedHeap();
#endif
  });
}

}  // namespace host
}  // namespace LS50
