#include "extras/desktop_size.h"

#include "platform/host/host.h"

void GetDesktopSize(int* width, int* height) {
  int w = 0, h = 0;
  if (LS50::host::THost* host = LS50::host::GetHost()) host->GetDesktopSize(&w, &h);
  // The host reports 0 x 0 when it cannot read the screen (headless, or a
  // display that gives no size): the starting size then stands.
  if (w <= 0 || h <= 0) {
    w = 1024;
    h = 768;
  }
  *width = w;
  *height = h;
}
