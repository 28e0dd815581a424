#pragma once
// Stands for an animation of a model file that is still loading; finds the
// animation when first asked (forcing the file's load) and then forwards.
// Load state: 0 unresolved, 1 found, 2 not found. Main thread only.

#include "model3d/animation.h"
#include "model3d/proxy.h"

namespace LS50 {

class TProxyAnimation : public TProxy<TAnimation> {
 public:
  QM_SELF_CLASS_ID

  TProxyAnimation(const boost::shared_ptr<TContainerFile>& container, const str& fullName);
  ~TProxyAnimation() override;

  TAnimationPtr Resolve();

  const char* GetClassName() const override { return "TProxyAnimation"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TAnimation::IsKindOf(id); }
  // IsType keeps the base's own-class answer: answering for the real asset
  // would have callers cast the proxy to the real asset's class and crash.
  bool Load() override;
  TAnimationPtr GetTarget() const override { return const_cast<TProxyAnimation*>(this)->Resolve(); }
  // The animation's length, 0 while it is not found.
  float GetLength() const override;
};

}  // namespace LS50
