#include "base/texture_refresh_task.h"

bool TTextureRefreshTask::Run() {
  if (mListener) mListener->RefreshTextures();
  return true;
}
