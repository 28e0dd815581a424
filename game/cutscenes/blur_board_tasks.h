#pragma once
// "BlurSprite": six faint copies of a texture on a ring around a sprite,
// the ring pulsing once (kind 0, following the sprite) or closing in (kind
// 1, where the sprite stood), in the FX layer of the task's scene or, on a
// comic page, in the comic layer "layer". A task
// restored from a saved game ends at once and touches nothing.
// "BoardTask": a figure standing on the cell of the painted game board of
// the scene "bg19" that two global states name; the scene's own picture
// of the figure shows while they name no cell. Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/colour.h"
#include "core/base/vec.h"
#include "tasks/task_base.h"
#include "ui/window.h"


class TBlurSprite : public TTask_base {
 public:
  static constexpr int kCopies = 6;

  ~TBlurSprite() override;
  void Start() override;
  void Resume() override { bRestored = true; }
  void SaveProgress() override;
  bool Animate() override;

  float GetRadius() const { return mRadius; }
  LS50::str CopyName(int i) const;

 private:
  void MakeCopies();
  void Place();
  void RemoveCopies();

  LS50::str mName;
  boost::shared_ptr<LS50::TSprite> mTarget;
  boost::shared_ptr<LS50::TSprite> mCopies[kCopies];  // kind 1 only
  LS50::TVec3 mCopyPositions[kCopies];
  LS50::TVec3 mCentre;
  float mRadius = 0;
  unsigned mLast = 0;
  float mTimer = 0, mDur = 2, mFadeSpan = 0.2f;
  bool bLoop = false;
  float mAlpha = 1, mOffset = 4;
  int mKind = 0, mCopyLayer = 0;
  LS50::str mTexture, mLayerName;
  bool bNoSprite = false, bRestored = false;
};

// The window part is never in the window tree.
class TBoardTask : public TTask_base_listener, public LS50::TWindow {
 public:
  static constexpr int kColumns = 8, kRows = 6;

  ~TBoardTask() override;
  bool Animate() override;
  void Resume() override { OnStart(); }
  // Nothing beyond the parameters: a restored task sets itself up again.
  void SaveProgress() override {}
  void OnStart() override;

  const boost::shared_ptr<LS50::TSprite>& GetFigure() const { return mFigure; }
  // The cell's place on the board, column 1..8 and row 1..6.
  static LS50::TVec2 CellPosition(int column, int row);
  static float RowScale(int row);

 private:
  bool bRunning = true;
  boost::shared_ptr<LS50::TSprite> mBoard, mScenePicture, mFigure;
  LS50::str mColumnKey, mRowKey;
  int mColumn = 0, mRow = 0, mKind = 0;
  LS50::TColor mTint;
  int mBaseLayer = 100, mCurrentRow = 0;
};
