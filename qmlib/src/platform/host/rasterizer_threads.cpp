#include "platform/host/rasterizer_threads.h"

#include <unistd.h>

#include <cstdlib>

namespace LS50 {
namespace host {

// A frame that redraws only what changed gives the software rasteriser a
// few tiles of work, yet every frame wakes all its threads and waits for
// them at a barrier: with one thread per core, waking and waiting cost
// more than the tiles. Two threads still fill a whole frame (a scene
// switch, a full-screen fade) in time for the next; on a machine of two
// cores or fewer the driver's own count is no higher.
void LimitSoftwareRasterizerThreads() {
  if (sysconf(_SC_NPROCESSORS_ONLN) > 2) setenv("LP_NUM_THREADS", "2", 0);
}

}  // namespace host
}  // namespace LS50
