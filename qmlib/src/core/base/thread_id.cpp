#include "core/base/thread_id.h"

#include <atomic>
#include <cstdint>

#include "core/base/tls.h"

namespace LS50 {

namespace {
std::atomic<int> gNextThreadId{0};
}

TQmTLS* GetThreadIdTLS() {
  // Never destroyed: threads still running at exit (a sound thread when an
  // exception ends the game) go on asking for their id.
  static TQmTLS* slot = new TQmTLS;  // function-static: thread-safe initialisation
  return slot;
}

int GetThreadId() {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(GetThreadIdTLS()->GetValue()));
}

void RegisterThreadId() {
  const int id = gNextThreadId.fetch_add(1);
  GetThreadIdTLS()->SetValue(reinterpret_cast<void*>(static_cast<std::intptr_t>(id)));
}

}  // namespace LS50
