/*
 * Keeps the running float offsets of a value run in step with its sizes, and sends failures and
 * messages to the trace log as single lines.
 */
#include "render/particle_function.h"

#include <cstring>

namespace LS50 {

void TParticleValues::Reserve(int first, const uint8_t* newSizes, int n) {
  count = first + n;
  // The sizes may already be in place; then the offsets alone are recomputed.
  if (newSizes != sizes + first) std::memmove(sizes + first, newSizes, size_t(n));
  for (int i = first; i < first + n; ++i) offsets[i + 1] = offsets[i] + sizes[i];
}

void TFailure::Fail(const str& message, int line, const char* file) {
  Trace(str::Printf("%s(%d): %s", file, line, message.c_str()));
}

void TFailure::Message(const str& text) { Trace(text); }

TFailure& TFailure::Get() {
  static TFailure failure;
  return failure;
}

}  // namespace LS50
