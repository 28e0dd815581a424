/*
 * Supplies random numbers from the installed source first, then the platform, then a local
 * generator.
 */
#include "scene/hint_pick.h"

#include "core/base/random.h"
#include "core/services/platform.h"

namespace {
// Function-local, so it is built before its first use, even during static initialisation.
std::function<unsigned()>& Source() {
  static std::function<unsigned()> source;
  return source;
}
}  // namespace

void SetHintRandomSource(std::function<unsigned()> source) { Source() = std::move(source); }

unsigned HintRandom() {
  if (Source()) return Source()();
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) return platform->RandUInt();
  // Before the platform starts (tools, tests).
  static LS50::TRandom fallback;
  return fallback.GetUInt();
}
