/*
 * Holds two separate tasks. The blur surrounds a centre with faint copies of a texture on a ring
 * whose radius Animate changes over time: kind 0 swells around a target sprite and finds its
 * copies by name, while kind 1 keeps pointers to them and closes in or, when looping, swings in
 * and out. The board task reads a column and a row from the chapter's global state each frame and
 * shows either a small figure on that cell or the picture in the scene.
 */
#include "cutscenes/blur_board_tasks.h"

#include <algorithm>
#include <cmath>

#include "cutscenes/effect_sprites.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "tasks/task_chapter.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "scene/pic.h"
#include "render/sprite.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {

constexpr float kPi = 3.1415927f;

float Entry(const TLuaTableWrapper* params, const char* table, int index) {
  const TLuaTableWrapper* child = params->FindChild(table);
  return child ? child->GetReal(str::Printf("%d", index), 0) : 0;
}

// Cells of the painted board: x and y by column (1..8) and row (1..6).
const float kCellX[8][6] = {{418, 413, 407, 401, 395, 388}, {467, 464, 460, 456, 451, 446},
                            {514, 513, 511, 510, 509, 507}, {563, 564, 564, 565, 565, 566},
                            {612, 614, 617, 620, 623, 626}, {661, 665, 670, 675, 681, 687},
                            {710, 716, 723, 731, 739, 748}, {758, 766, 776, 785, 796, 807}};
const float kCellY[8][6] = {{652, 662, 675, 688, 701, 717}, {651, 662, 675, 688, 702, 718},
                            {651, 663, 675, 688, 703, 718}, {652, 663, 675, 688, 703, 719},
                            {652, 663, 676, 689, 704, 719}, {653, 664, 676, 690, 704, 720},
                            {654, 664, 677, 691, 705, 721}, {653, 664, 677, 691, 705, 721}};

}  // namespace

// --- BlurSprite ---

TBlurSprite::~TBlurSprite() {
  // A restored task also ends on its first Animate, so it leaves sprites with these names alone.
  if (!bRestored) RemoveCopies();
}

str TBlurSprite::CopyName(int i) const { return mName + str::Printf("%d", i); }

// Kind 0 keeps no pointers, so its copies are removed by name alone. For the other kinds an empty
// pointer means there is nothing to remove, which makes a second call from the destructor harmless
// after Animate has cleaned up.
void TBlurSprite::RemoveCopies() {
  const TEffectSprites place(*this);
  for (int i = 0; i < kCopies; ++i) {
    if (mCopies[i]) {
      mCopies[i]->SetTexture(LS50::TTexturePtr());
      mCopies[i].reset();
    } else if (mKind != 0) {
      continue;  // never made, or gone already
    }
    place.Remove(CopyName(i));
  }
}

void TBlurSprite::Start() {
  bNoSprite = mParams->GetInt("nospr", 0) == 1;
  mDur = mParams->GetReal("dur", 2);
  if (!(mDur > 0)) {
    LS50::Trace(str::Printf("BlurSprite: %g s of blur cannot run; one second is taken", mDur));
    mDur = 1;
  }
  bLoop = mParams->GetInt("loop", 0) == 1;
  mTexture = mParams->GetStr("tex");
  mOffset = mParams->GetReal("offset", 4);
  mKind = mParams->GetInt("type", 0);
  mLayerName = mParams->GetStr("layer");
  // Needs the corrected duration, as Animate divides by this span. A blur of 2 s fades during its
  // last 0.2 s.
  mFadeSpan = mDur / 10;
  SetSuspend(bLoop);
  if (!bNoSprite) {
    mTarget = GetSprite();
    mName = mParams->GetStr("name");
    mAlpha = mParams->GetReal("cur_alpha", mTarget->mSpec.alpha);
    mTarget->mSpec.alpha = mAlpha;
    mCentre = mTarget->mSpec.matrix.row[2];
    mCopyLayer = mTarget->GetLayer();
  } else {
    mCopyLayer = mParams->GetInt("sprlayer", 0);
    mCentre = LS50::TVec3(Entry(mParams, "pos", 1), Entry(mParams, "pos", 2), 1);
    mAlpha = mParams->GetReal("cur_alpha", 1);
    // A hidden sprite without a texture takes the target's place, so later code can read mTarget
    // in both modes.
    mTarget = LS50::TSprite::Create(0, LS50::TTexturePtr());
    mTarget->SetVisible(false);
  }
  if (mKind == 0) {
    // The target is dimmed to the same strength as each copy: an alpha of 0.9 becomes 0.15.
    // Animate gives the full alpha back at the end.
    mTarget->mSpec.alpha = mAlpha / 6;
    mRadius = 0;
    MakeCopies();
  } else if (mKind == 1) {
    mRadius = mOffset;
    MakeCopies();
    for (auto& copy : mCopies)
      if (copy) copy->mSpec.centre = bNoSprite ? LS50::TVec2(0, 0) : mTarget->mSpec.centre;
  }
}

// Copies sit 60 degrees apart: with a radius of 4, copy 1 is at (+2, +3.46) from the centre. The
// first copy that cannot be made stops the loop, and those made before it stay.
void TBlurSprite::MakeCopies() {
  const TEffectSprites place(*this);
  for (int i = 0; i < kCopies; ++i) {
    const float a = i * kPi / 3;
    mCopyPositions[i] = LS50::TVec3(mCentre.x + mRadius * std::cos(a), mCentre.y + mRadius * std::sin(a), 1);
    boost::shared_ptr<LS50::TSprite> copy = place.Make(mLayerName, CopyName(i), mTexture, mCopyPositions[i].x,
                                                       mCopyPositions[i].y, mAlpha / 6, mCopyLayer, true);
    if (!copy) {
      LS50::Trace(str::Printf("BlurSprite: no place in %s for the copies", place.Where().c_str()));
      return;
    }
    if (mKind == 1) mCopies[i] = copy;
  }
}

// Moves only the copies held by pointer. For kind 0 it just works out mCopyPositions, which
// Animate then writes to the copies it finds by name.
void TBlurSprite::Place() {
  for (int i = 0; i < kCopies; ++i) {
    const float a = i * kPi / 3;
    mCopyPositions[i] = LS50::TVec3(mCentre.x + mRadius * std::cos(a), mCentre.y + mRadius * std::sin(a), 1);
    if (mCopies[i]) mCopies[i]->mSpec.matrix.row[2] = mCopyPositions[i];
  }
}

void TBlurSprite::SaveProgress() { mParams->SetReal("timer", mTimer); }

bool TBlurSprite::Animate() {
  if (bRestored) return false;
  const unsigned now = GetTime();
  if (mLast == 0) mLast = now;
  mTimer += static_cast<float>(now - mLast) * 0.001f;
  mLast = now;
  if (mKind == 0) {
    // Giving back the old alpha would pop a target that another task faded
    // meanwhile back into view; the copies, which make its picture, fade with it.
    const bool faded = mTarget->mSpec.alpha != mAlpha / 6;
    // The exact comparison above works because Start stored the same mAlpha / 6; any other value
    // means that something else has changed the target's alpha.
    if (!bLoop && mTimer > mDur) {
      RemoveCopies();
      if (!faded) mTarget->mSpec.alpha = mAlpha;
      return false;
    }
    // With an offset of 4 and a duration of 2 s the radius is 0 at the start, 4 after 1 s and 0
    // again at 2 s. In a loop it then goes negative, which puts each copy on the opposite side of
    // the centre.
    mRadius = mOffset * std::sin(kPi * mTimer / mDur);
    mCentre = mTarget->mSpec.matrix.row[2];
    Place();
    const TEffectSprites place(*this);
    for (int i = 0; i < kCopies; ++i) {
      const boost::shared_ptr<LS50::TSprite> copy = place.Find(CopyName(i));
      if (!copy) continue;
      copy->mSpec.matrix(0, 0) = mTarget->mSpec.matrix(0, 0);
      copy->mSpec.matrix(1, 1) = mTarget->mSpec.matrix(1, 1);
      copy->mSpec.centre = mTarget->mSpec.centre;
      // Copies follow the target down but never rise above their own share: at a share of 0.15, a
      // target at 0.05 gives 0.05 and a target at 1 gives 0.15.
      copy->mSpec.alpha = std::min(mTarget->mSpec.alpha, mAlpha / 6);
      copy->mSpec.matrix.row[2] = mCopyPositions[i];
    }
    return true;
  }
  if (mKind != 1) return true;
  if (bLoop) {
    // One full swing per duration: with an offset of 4 and 2 s the radius goes from 4 through 0 at
    // 0.5 s to -4 at 1 s and back.
    mRadius = mOffset * std::cos(2 * kPi * mTimer / mDur);
    Place();
    return true;
  }
  if (mTimer > mDur) {
    RemoveCopies();
    return false;
  }
  // The ring collapses onto the centre for the fade. For a duration of 2 s this starts after 1.8
  // s, and at 1.9 s half of the copies' alpha is left.
  if (mTimer > mDur - mFadeSpan) {
    mRadius = 0;
    Place();
    // A linear fade from a sixth of the alpha to nothing over the last tenth.
    const float fade = std::max(0.0f, (mDur - mTimer) / mFadeSpan);
    for (auto& copy : mCopies)
      if (copy) copy->mSpec.alpha = mAlpha / 6 * fade;
    return true;
  }
  mRadius = std::max(0.0f, (1 - mTimer / mDur) * mOffset);
  Place();
  return true;
}

// --- BoardTask ---

TBoardTask::~TBoardTask() {
  // A figure left behind would stand beside that of a task started again on the same board.
  if (mBoard && mFigure) mBoard->RemoveChild(mFigure);
}

// Column and row count from one and are not checked here, so the caller must test the range first,
// as Animate does. Column 1, row 1 gives (418, 652).
LS50::TVec2 TBoardTask::CellPosition(int column, int row) {
  return LS50::TVec2(kCellX[column - 1][row - 1], kCellY[column - 1][row - 1]);
}

// Linear in the row: about 0.81 for row 1 and 1 for row 6, so the figure grows as it moves down
// the board.
float TBoardTask::RowScale(int row) { return (row * -18.166666f - 380) / -489; }

void TBoardTask::OnStart() {
  bRunning = true;
  // No valid row is 0, so the first frame on the board sets the figure's layer.
  mCurrentRow = 0;
  mColumnKey = mParams->GetStr("globalstatex");
  mRowKey = mParams->GetStr("globalstatey");
  mBaseLayer = mParams->GetInt("layer", 100);
  TChapter* chapter = TaskChapter(*this);
  TPic* pic = chapter ? chapter->FindPic(mParams->GetStr("figure")) : nullptr;
  mScenePicture = pic ? pic->GetSprite() : boost::shared_ptr<LS50::TSprite>();
  mTint = LS50::TColor(Entry(mParams, "tint", 1), Entry(mParams, "tint", 2), Entry(mParams, "tint", 3),
                       Entry(mParams, "tint", 4));
  mKind = mParams->GetInt("type", 0);
  if (mScenePicture) mScenePicture->mSpec.color = mTint;
  static const struct {
    const char* texture;
    float cx, cy;
  } kFigures[3] = {{"bg19.sphere_left.tex", 15, 30}, {"bg19.box_top.tex", 20, 33}, {"bg19.cone_top.tex", 19, 29}};
  // Type 1 is the sphere, type 2 the box, and any other value the cone.
  const auto& kind = kFigures[mKind == 1 ? 0 : mKind == 2 ? 1 : 2];
  // A set-up run twice would otherwise leave its first figure on the board.
  if (mBoard && mFigure) mBoard->RemoveChild(mFigure);
  mFigure = LS50::TSprite::Create(100, TResourceManager::Instance()->GetTexture(kind.texture));
  mFigure->mSpec.centre = LS50::TVec2(kind.cx, kind.cy);
  mFigure->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  // Stays hidden until Animate has put it on a cell. It is made even without a board, because
  // Animate writes to it unchecked.
  mFigure->SetVisible(false);
  mFigure->mSpec.color = mTint;
  mBoard = chapter ? chapter->FindSceneRoot("bg19") : boost::shared_ptr<LS50::TSprite>();
  if (mBoard)
    mBoard->AddChild(mFigure, false);
  else
    LS50::Trace("BoardTask: the scene 'bg19' is not loaded");
  if (!mScenePicture) LS50::Trace(str::Printf("BoardTask: no picture '%s'", mParams->GetStr("figure").c_str()));
}

bool TBoardTask::Animate() {
  TChapter* chapter = TaskChapter(*this);
  mColumn = chapter ? chapter->GetGlobalState(mColumnKey, "0").ToInt() : 0;
  mRow = chapter ? chapter->GetGlobalState(mRowKey, "0").ToInt() : 0;
  // A missing chapter or an unset state counts as 0, which is off the board and brings the scene
  // picture back.
  const bool onBoard = mColumn >= 1 && mColumn <= kColumns && mRow >= 1 && mRow <= kRows;
  if (onBoard) {
    const LS50::TVec2 at = CellPosition(mColumn, mRow);
    mFigure->mSpec.matrix.row[2] = LS50::TVec3(at.x, at.y, 1);
    mFigure->mSpec.matrix(0, 0) = mFigure->mSpec.matrix(1, 1) = RowScale(mRow);
    // Each row has its own layer, so with a base of 100 row 3 uses 103; it is set only when the
    // row changes.
    if (mRow != mCurrentRow) {
      mCurrentRow = mRow;
      mFigure->SetLayer(mBaseLayer + mRow, false);
    }
  }
  mFigure->SetVisible(onBoard);
  if (mScenePicture) mScenePicture->SetVisible(!onBoard);
  return bRunning;
}
