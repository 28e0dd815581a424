#include "base/texture_refresh_task.h"

bool TTextureRefreshTask::Run() {
  // Mends: a task made without a listener crashed when run.
  if (mListener) mListener->RefreshTextures();
  return true;
}
