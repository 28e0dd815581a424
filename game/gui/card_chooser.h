#pragma once
// The row of cells under a red clue card, one per red element: a click on
// a cell asks the card view to swap that element in; the cell on show is
// selected (it lies on the highlight), the others in their frames, a done
// cell is checked and takes no clicks. A cell's picture is its element's
// parts at a sixth of their size, drawn again when the platform refreshes
// textures. Owned by the card view of a red card; its root is a child of
// the view's root. Main thread only.

#include <memory>
#include <vector>

#include "base/texture_refresh_task.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/sprite.h"

class TRefreshRegistration;

class TRedCardChooseSystem : public TTextureRefreshListenerInterface {
 public:
  struct Cell {
    LS50::str name;
    LS50::TSpritePtr root;
    LS50::TRect hit{0, 0, 0, 0};
    bool active = true;
    bool selected = false;
    LS50::TSpritePtr frame, check;
    // The element's sprite and its parts, drawn again for the picture.
    LS50::TSpritePtr source;
    std::vector<LS50::TSpritePtr> parts;
  };

  // Where the row stands, relative to the card view.
  static const LS50::TVec2 kRoot;

  TRedCardChooseSystem();
  ~TRedCardChooseSystem();
  TRedCardChooseSystem(const TRedCardChooseSystem&) = delete;
  TRedCardChooseSystem& operator=(const TRedCardChooseSystem&) = delete;

  void AddCell(const LS50::str& name, const LS50::TSpritePtr& source, const std::vector<LS50::TSpritePtr>& parts);
  void Layout();
  // The active cell under the point (relative to the card view); false
  // when none.
  bool HitTest(const LS50::TPoint& point, LS50::str* name) const;
  void Select(const LS50::str& name);
  void MarkDone(const LS50::str& name);
  void RefreshTextures() override;
  const std::vector<Cell>& GetCells() const { return mCells; }
  const LS50::TSpritePtr& GetSprite() const { return mRoot; }
  const LS50::TSpritePtr& GetSelectionSprite() const { return mSelection; }

 private:
  void Thumbnail(Cell& cell);

  LS50::TSpritePtr mRoot;
  std::vector<Cell> mCells;
  LS50::TTexturePtr mCheckTexture, mFrameTexture;
  LS50::TSpritePtr mSelection;
  std::unique_ptr<TRefreshRegistration> mRefresh;
};
