#pragma once

#include <list>
#include <map>
#include <utility>

#include <boost/smart_ptr/owner_less.hpp>
#include <boost/weak_ptr.hpp>

#include "render/texture.h"

// Counts how many texture bytes a frame would upload if video memory held
// only "virtualvram" bytes: a least-recently-used cache simulation fed by the
// draw cache with the texture of every batch. Holds weak references only and
// never changes a texture. Main thread only.
class TTextureTracker {
 public:
  static TTextureTracker* GetInstance();

  virtual void BeginFrame();
  virtual void Touch(const LS50::TTexturePtr& texture);
  virtual int GetThrash() const { return mThrash; }
  virtual void Reset();
  virtual ~TTextureTracker() = default;

  // The texture whose memory a draw uses: a surface texture itself, the
  // page of a proxy or of a picture on a shared page, for an animated
  // texture that of its current frame; empty for anything else.
  static LS50::TTexturePtr Resolve(const LS50::TTexturePtr& texture);
  // Storage bytes of a surface texture; 0 for anything else (a proxy too:
  // Touch counts what Resolve gives).
  static int GetSize(const LS50::TTexturePtr& texture);

  int GetBudget() const { return mBudget; }
  int GetTotal() const { return mTotal; }

 private:
  typedef boost::weak_ptr<LS50::TTexture> TWeakTexture;
  typedef std::list<std::pair<TWeakTexture, int>> TUseList;

  TUseList mUses;  // most recently used first
  std::map<TWeakTexture, TUseList::iterator, boost::owner_less<TWeakTexture>> mIndex;
  int mTotal = 0;
  int mBudget = 0;
  int mThrash = 0;
};
