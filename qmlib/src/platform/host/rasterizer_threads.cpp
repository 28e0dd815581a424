#include "platform/host/rasterizer_threads.h"

#include <cstdlib>

namespace LS50 {
namespace host {

// A frame that redraws only what changed gives the software rasteriser a
// few tiles of work, and each thread it wakes for them costs more CPU than
// it saves: measured, one thread is the cheapest for such frames. A frame
// drawn whole (a scene switch, a full-screen fade) then takes longer;
// transitions run on time, so they keep their length at the lower rate.
void LimitSoftwareRasterizerThreads() { setenv("LP_NUM_THREADS", "1", 0); }

}  // namespace host
}  // namespace LS50
