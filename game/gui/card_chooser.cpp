/*
 * Builds a row of small picture cells and tracks which one is highlighted and which are finished.
 * AddCell renders the element into the cell's own texture, then lays the whole row out again,
 * because the spacing depends on the number of cells. HitTest relies on the rectangles that Layout
 * wrote last. Select and MarkDone share one highlight sprite, which moves from cell to cell.
 */
#include "gui/card_chooser.h"

#include "gui/puzzle_buttons.h"
#include "media/resource_manager.h"
#include "tasks/sprite_snapshot.h"

using LS50::str;
using LS50::TSpritePtr;
using LS50::TVec2;

namespace {
// A cell's picture: the element at 1 / 6.2 of its size.
constexpr float kThumbnailScale = 0.16129033f;
}  // namespace

const TVec2 TRedCardChooseSystem::kRoot(-69, 186);

TRedCardChooseSystem::TRedCardChooseSystem()
    : mRoot(LS50::TSprite::Create(0, LS50::TTexturePtr())),
      mCheckTexture(TResourceManager::Instance()->GetTexture("gui.cluesystem.red_card_check.png")),
      mFrameTexture(TResourceManager::Instance()->GetTexture("gui.cluesystem.red_card_cell_0.png")),
      mSelection(LS50::TSprite::Create(-1, TResourceManager::Instance()->GetTexture("gui.cluesystem.red_card_cell_1.png"))),
      mRefresh(new TRefreshRegistration(this)) {
  mRoot->mSpec.matrix.SetPosition(kRoot);
}

TRedCardChooseSystem::~TRedCardChooseSystem() = default;

void TRedCardChooseSystem::AddCell(const str& name, const TSpritePtr& source, const std::vector<TSpritePtr>& parts) {
  Cell cell;
  cell.name = name;
  cell.source = source;
  cell.parts = parts;
  cell.root = LS50::TSprite::Create(0, LS50::TTexturePtr());
  cell.frame = LS50::TSprite::Create(-1, mFrameTexture);
  cell.check = LS50::TSprite::Create(0, mCheckTexture);
  cell.check->SetVisible(false);
  cell.root->AddChild(cell.frame, false);
  cell.root->AddChild(cell.check, false);
  Thumbnail(cell);
  mCells.push_back(cell);
  // Layout works on mCells, so the cell has to be in the list first. The copy in the list shares
  // its sprites with the local cell.
  Layout();
  mRoot->AddChild(cell.root, false);
}

void TRedCardChooseSystem::Layout() {
  static const std::vector<std::vector<float>> kXs = {{71}, {52, 91}, {30, 72, 114}, {13, 52, 91, 130}};
  const size_t n = mCells.size();
  // A fifth cell leaves the row as it was and keeps an empty hit rectangle, which no point can
  // fall in.
  if (n < 1 || n > kXs.size()) return;
  for (size_t i = 0; i < n; ++i) {
    // With three cells the middle one is centred on (72, 10) and takes clicks from x 59 up to 85
    // and y -10 up to 30, the upper ends excluded.
    const int x = int(kXs[n - 1][i]), y = 10;
    mCells[i].root->mSpec.matrix.SetPosition(TVec2(float(x), float(y)));
    mCells[i].hit = LS50::TRect(x - 13, y - 20, x + 13, y + 20);
  }
}

bool TRedCardChooseSystem::HitTest(const LS50::TPoint& point, str* name) const {
  const TVec2 root = mRoot->mSpec.matrix.GetPosition();
  // The rectangles are relative to the row's root: with the root at (-69, 186), the point (3, 196)
  // becomes (72, 10).
  const int x = point.x - int(root.x), y = point.y - int(root.y);
  for (const Cell& cell : mCells)
    if (cell.active && cell.hit.left <= x && x < cell.hit.right && cell.hit.top <= y && y < cell.hit.bottom) {
      *name = cell.name;
      return true;
    }
  return false;
}

void TRedCardChooseSystem::Select(const str& name) {
  for (Cell& cell : mCells) {
    cell.selected = cell.name == name;
    if (cell.selected && mSelection->GetParent() != cell.root.get()) {
      // The highlight hangs under one cell at a time, so it leaves its old parent before it joins
      // the new one.
      if (LS50::TSprite* parent = mSelection->GetParent()) parent->RemoveChild(mSelection);
      cell.root->AddChild(mSelection, false);
    }
    cell.frame->SetVisible(!cell.selected);
  }
}

void TRedCardChooseSystem::MarkDone(const str& name) {
  for (Cell& cell : mCells)
    if (cell.name == name) {
      cell.active = false;
      cell.selected = false;
      cell.check->SetVisible(true);
      cell.frame->SetVisible(true);
      if (mSelection->GetParent() == cell.root.get()) cell.root->RemoveChild(mSelection);
      return;
    }
}

// The element as it stands when whole: every part shown, whatever was found
// or faded; drawn as it is, an element placed in reserve before its cell was
// added would give the cell a blank picture.
void TRedCardChooseSystem::Thumbnail(Cell& cell) {
  if (!cell.source) return;  // an element without a sprite has nothing to draw (null pointer)
  struct TSaved {
    TSpritePtr sprite;
    bool visible;
    float alpha;
  };
  std::vector<TSaved> saved;
  // All states are read before any is changed, so even a sprite listed twice gets its own state
  // back.
  saved.push_back({cell.source, cell.source->IsVisible(), cell.source->mSpec.alpha});
  for (const TSpritePtr& part : cell.parts) saved.push_back({part, part->IsVisible(), part->mSpec.alpha});
  for (const TSaved& s : saved) {
    s.sprite->SetVisible(true);
    s.sprite->mSpec.alpha = 1;
  }
  cell.root->SetTexture(RenderSpriteToTexture(cell.source, kThumbnailScale));
  // These are the element's live sprites, not copies: without this step, found parts would show
  // again on the card.
  for (const TSaved& s : saved) {
    s.sprite->SetVisible(s.visible);
    s.sprite->mSpec.alpha = s.alpha;
  }
}

void TRedCardChooseSystem::RefreshTextures() {
  for (Cell& cell : mCells) Thumbnail(cell);
}
