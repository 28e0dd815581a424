#include "platform/host/rasterizer_threads.h"

#include <cstdlib>

namespace LS50 {
namespace host {

// A frame that redraws only what changed gives the software rasteriser a
// few tiles of work, yet every frame wakes each of its threads, hands its
// tiles to whichever thread is free (cold caches) and waits for them all:
// for such frames one thread costs the least CPU, and no more wall time
// than the main thread's own part of the frame. A frame drawn whole (a
// scene switch, a full-screen fade) then takes longer; transitions run on
// time, so they keep their length at the lower rate.
void LimitSoftwareRasterizerThreads() { setenv("LP_NUM_THREADS", "1", 0); }

}  // namespace host
}  // namespace LS50
