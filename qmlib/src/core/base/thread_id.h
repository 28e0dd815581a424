#pragma once

namespace LS50 {

class TQmTLS;

// Engine thread ids: small integers given in registration order. The main
// thread registers first (id 0) during pre-initialisation; every TThread
// registers when its body starts (1, 2, ...). A thread that never
// registered reads 0, like the main thread.

// The slot that holds each registered thread's id; created once,
// thread-safely, on first call and never destroyed (threads still running
// at exit go on reading it).
TQmTLS* GetThreadIdTLS();

int GetThreadId();

// Gives the calling thread the next id. Any thread may call it.
void RegisterThreadId();

}  // namespace LS50
