#pragma once
// Objects that build their own textures say they can rebuild them by
// implementing TTextureRefreshListenerInterface; each hands a
// TTextureRefreshTask to the platform's texture-refresh list when it is
// created and takes it back when it is destroyed:
//
//   mRefreshTask = new TTextureRefreshTask(this);
//   platform->AddTextureRefreshTask(mRefreshTask);
//   ...
//   platform->RemoveTextureRefreshTask(mRefreshTask);
//   delete mRefreshTask;
//
// The platform keeps that list apart from the per-frame tasks and runs it
// after each display change. Main thread only.

#include "core/base/task.h"

class TTextureRefreshListenerInterface {
 public:
  virtual void RefreshTextures() = 0;

 protected:
  // Listeners are not deleted through this interface.
  ~TTextureRefreshListenerInterface() = default;
};

class TTextureRefreshTask : public LS50::TTask {
 public:
  // The listener is not owned.
  explicit TTextureRefreshTask(TTextureRefreshListenerInterface* listener) : mListener(listener) {}
  // Refreshes the listener's textures and stays in its list.
  bool Run() override;
  TTextureRefreshListenerInterface* GetListener() const { return mListener; }

 private:
  TTextureRefreshListenerInterface* mListener;
};
