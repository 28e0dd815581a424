/*
 * Runs a sliding 3 x 3 lock: Init builds the sprites and restores or shuffles the board, an arrow
 * press starts a move, and OnTimer advances it through AnimateMove until CompleteMove shifts the
 * pieces. Cell sprites belong to fixed home squares; textures and ids travel between them, while a
 * ghost piece covers the wrap-round. Until both gemstones are in, presses try to insert one.
 * PressArrow, the animation and OnTimer share bMoving, mDirection and mMoveClock, and that clock
 * also times the pause before the lock opens. Progress is kept in named states, from which a later
 * Init restores the board.
 */
#include "puzzles/butcher_lock.h"

#include <cmath>

#include "widgets/overlay_cursor.h"
#include "core/base/clock.h"
#include "core/base/random.h"
#include "core/services/platform.h"
#include "gui/gui.h"
#include "base/game_elements.h"
#include "media/resource_manager.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_kit.h"
#include "puzzles/puzzle_messages.h"
#include "render/draw_spec.h"
#include "tasks/easing.h"
#include "ui/window_manager.h"

using LS50::str;
using LS50::TVec2;

namespace {

const char kHandleKey[] = "item.clown_handle.grobj";
const char kBlank[] = "butcherlock_puzzle.blank.tex";

// The fraction is clamped to 0..1 before easing, so a tick past the duration gives the same point
// as one exactly at it. A duration of zero or less counts as finished, which avoids the division.
TVec2 SmoothLerp(TVec2 from, TVec2 to, float duration, float t) {
  float s = duration > 0 ? t / duration : 1;
  s = std::fmin(1.0f, std::fmax(0.0f, s));
  s = ApplyEasing(&s, 1, 3);
  return TVec2(from.x * (1 - s) + to.x * s, from.y * (1 - s) + to.y * s);
}

// The cells of the moving line in move order: the leading cell first.
void LineCells(int direction, int stoneColumn, int stoneRow, int cells[3][2]) {
  for (int k = 0; k < 3; ++k) {
    // Up and left lead with index 0, down and right with index 2. Direction 1 in column 2 gives
    // the cells (2, 2), (2, 1), (2, 0).
    const int along = direction == 0 || direction == 2 ? k : 2 - k;
    const bool column = direction < 2;
    cells[k][0] = column ? stoneColumn : along;
    cells[k][1] = column ? along : stoneRow;
  }
}

}  // namespace

// Layouts are listed row by row, so the first has 8 6 7 across the top. All three keep 5 in the
// middle: MarkFirstRun flags the stone's cell before the shuffle, and a layout with 5 elsewhere
// would part the flag from its piece.
const int TButcherLock_Puzzle::kShuffles[3][kSize * kSize] = {
    {8, 6, 7, 9, 5, 2, 3, 1, 4}, {2, 4, 9, 8, 5, 6, 3, 7, 1}, {2, 9, 8, 4, 5, 1, 6, 7, 3}};

bool TButcherLock_Puzzle::IsSolvedOrder(const int ids[kSize][kSize]) {
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      if (ids[i][j] != i + 3 * j + 1) return false;
  return true;
}

void TButcherLock_Puzzle::Shift(int ids[kSize][kSize], int* stoneColumn, int* stoneRow, int direction) {
  int cells[3][2];
  LineCells(direction, *stoneColumn, *stoneRow, cells);
  // Each cell takes what the next one along the move held; the leading
  // cell's content wraps round to the trailing cell.
  const int leading = ids[cells[0][0]][cells[0][1]];
  for (int k = 0; k < 2; ++k) ids[cells[k][0]][cells[k][1]] = ids[cells[k + 1][0]][cells[k + 1][1]];
  ids[cells[2][0]][cells[2][1]] = leading;
  int& moving = direction < 2 ? *stoneRow : *stoneColumn;
  const int step = direction == 0 || direction == 2 ? -1 : 1;
  // Adding kSize keeps the remainder from going negative: a stone in row 0 moving up lands in (0 -
  // 1 + 3) % 3 = 2, the trailing cell, where its id was just written.
  moving = (moving + step + kSize) % kSize;
}

TButcherLock_Puzzle::TButcherLock_Puzzle() = default;
TButcherLock_Puzzle::~TButcherLock_Puzzle() = default;

void TButcherLock_Puzzle::Place(const LS50::TSpritePtr& sprite, TVec2 at) const {
  sprite->mSpec.matrix.SetPosition(at);
  sprite->mSpec.matrix(2, 2) = 1;
}

LS50::TSpritePtr TButcherLock_Puzzle::Add(int layer, const str& key, TVec2 at, bool topLeft) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, TResourceManager::Instance()->GetTexture(key));
  if (topLeft) sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  Place(sprite, at);
  GetRoot()->AddChild(sprite, false);
  return sprite;
}

// The home indexes are one above the board indexes, because grid index 0 lies outside the board.
// They stay fixed and decide where the sprite is drawn; mX and mY start equal to them but are
// shifted by moves and saved. The blank texture stands until RefreshTextures can choose one by id.
void TButcherLock_Puzzle::InitCell(sLockCell& cell, int column, int row) {
  cell.bStone = cell.bPiece2 = false;
  cell.mX = cell.mHomeColumn = column + 1;
  cell.mY = cell.mHomeRow = row + 1;
  cell.mSprite = Add(12, kBlank, mGrid[column + 1][row + 1], false);
  cell.mTexture = cell.mSprite->GetTexture();
}

// mTexture has to match what the sprite shows, because AnimateMove and CompleteMove read it to
// hand pictures on to other cells.
void TButcherLock_Puzzle::SetCellTexture(sLockCell& cell, const LS50::TTexturePtr& texture) {
  cell.mTexture = texture;
  cell.mSprite->SetTexture(texture);
}

// Goes by the cell flags. With no cell flagged the outputs keep whatever the caller had in them.
void TButcherLock_Puzzle::GetStone(int* column, int* row) const {
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      if (mCells[i][j].bStone) *column = i, *row = j;
}

void TButcherLock_Puzzle::Init() {
  // Indexes 1 to 3 are the board's columns and rows; 0 and 4 are the slots outside it, where
  // pieces leave and enter during a move. Board cell (0, 0) is mGrid[1][1], at (510, 235).
  const float gx[5] = {390, 510, 630, 750, 880}, gy[5] = {115, 235, 355, 475, 595};
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r) mGrid[c][r] = TVec2(gx[c], gy[r]);
  // Arrows 0 and 1 slide along x above and below the board, 2 and 3 along y at its left and right.
  // Tracks 1 to 3 line up with the stone's column or row; 0 and 4 are used while an arrow wraps
  // round.
  const float ax[5] = {352, 505, 630, 750, 928}, ay[5] = {96, 240, 360, 470, 650};
  for (int k = 0; k < 5; ++k) {
    mArrowPos[0][k] = TVec2(ax[k], 117);
    mArrowPos[1][k] = TVec2(ax[k], 593);
    mArrowPos[2][k] = TVec2(392, ay[k]);
    mArrowPos[3][k] = TVec2(863, ay[k]);
  }
  // Ids begin in solved order because MarkFirstRun finds the gemstone cells by ids 5 and 9.
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) mCells[i][j].mId = i + 3 * j + 1;
  for (int& track : mArrowTrack) track = 2;
  bFirstRun = GetState("butcherlock_puzzle.first_run.state", "true") == "true";
  bGemstonePlaced = GetState("butcherlock_puzzle.gemstone_placed.state", "not_placed") != "not_placed";
  bGemstone2Placed = GetState("butcherlock_puzzle.gemstone2_placed.state", "not_placed") != "not_placed";
  bPlayable = bGemstonePlaced && bGemstone2Placed;
  // No help page until both gemstones are in.
  SetFrameSettings(bPlayable ? "freeze" : "", bPlayable);
  mBg = Add(8, "butcherlock_puzzle.bg.tex", TVec2(0, 0), true);
  mFrame = Add(15, "butcherlock_puzzle.frame.tex", TVec2(520, 384), false);
  mHandle = Add(20, "butcherlock_puzzle.handle.tex", TVec2(290, 231), true);
  if (GetState(kHandleKey, "not found") == "found") mHandle->SetVisible(false);
  mBackground = Add(9, "butcherlock_puzzle.background.tex", TVec2(630, 350), false);
  mFrameBorders = Add(17, "butcherlock_puzzle.frameborders.tex", mFrameBordersPos, false);
  mGhostPiece = Add(12, kBlank, TVec2(0, 0), false);
  mGhostArrowA = Add(14, kBlank, TVec2(0, 0), false);
  mGhostArrowB = Add(14, kBlank, TVec2(0, 0), false);
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) InitCell(mCells[i][j], i, j);
  mMoveClock = mStoneFadeClock = 0;
  mMoveDuration = 0.25f;
  bStoneFading = bMoving = bSolved = bArrowsFading = bGem2Fading = false;
  mArrowFadeClock = mGem2FadeClock = 0;
  if (bFirstRun) {
    MarkFirstRun();
  } else if (!LoadBoard()) {
    // A board of zeros or repeated pieces could never stand in order, and a
    // stone off the board would index past the cells.
    LS50::Trace("butcherlock_puzzle: the saved board is not nine pieces with the stone and the gemstone place on it; "
                "the board is shuffled afresh");
    // LoadBoard can fail with some cells already overwritten, so ids and coordinates are rebuilt
    // before MarkFirstRun looks for ids 5 and 9.
    for (int i = 0; i < kSize; ++i)
      for (int j = 0; j < kSize; ++j) {
        sLockCell& cell = mCells[i][j];
        cell.mId = i + 3 * j + 1;
        cell.mX = i + 1;
        cell.mY = j + 1;
      }
    for (int& track : mArrowTrack) track = 2;
    MarkFirstRun();
  }
  // This has to follow the load or shuffle, since textures are chosen by id. The arrows come later
  // still because LoadBoard derives their tracks from the stone.
  RefreshTextures();
  for (int a = 0; a < 4; ++a)
    mArrows[a] = Add(16, str::Printf("butcherlock_puzzle.arrowoff%d.tex", a), mArrowPos[a][mArrowTrack[a]], false);
  if (!bPlayable) {
    for (auto& column : mCells)
      for (sLockCell& cell : column)
        if ((cell.bStone && !bGemstonePlaced) || (cell.bPiece2 && !bGemstone2Placed)) cell.mSprite->SetVisible(false);
    for (const LS50::TSpritePtr& arrow : mArrows) arrow->SetVisible(false);
  }
}

// The flags must be set before ShuffleBoard replaces the ids: in solved order id 5 stands at
// column 1, row 1 (1 + 3 * 1 + 1) and id 9 at column 2, row 2. Clearing the first-run state makes
// the next Init load the board instead.
void TButcherLock_Puzzle::MarkFirstRun() {
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) {
      sLockCell& cell = mCells[i][j];
      cell.bStone = cell.mId == 5;
      cell.bPiece2 = cell.mId == 9;
      if (cell.bStone) {
        SetState("butcher_lock.stone.position.x", str::Printf("%d", i));
        SetState("butcher_lock.stone.position.y", str::Printf("%d", j));
      }
      if (cell.bPiece2) {
        SetState("butcher_lock.piece2.position.x", str::Printf("%d", i));
        SetState("butcher_lock.piece2.position.y", str::Printf("%d", j));
      }
    }
  SetState("butcherlock_puzzle.first_run.state", "false");
  ShuffleBoard();
}

void TButcherLock_Puzzle::ShuffleBoard() {
  LS50::TRandom random;
  random.Seed(LS50::TPlatform::GetTimer());
  const int r = int(3 * random.RandomDouble());
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) mCells[i][j].mId = kShuffles[r][3 * j + i];
  SaveBoard(false);
}

// Keys end in column_row. The gemstone places are written in the silent form alone, as
// MarkFirstRun has stored them before its own save comes here.
void TButcherLock_Puzzle::SaveBoard(bool silent) {
  auto put = [this, silent](const str& key, int value) {
    silent ? SetStateSilent(key, str::Printf("%d", value)) : SetState(key, str::Printf("%d", value));
  };
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) {
      const sLockCell& cell = mCells[i][j];
      put(str::Printf("butcherlock_puzzle.current.position.x.%d_%d", i, j), cell.mX);
      put(str::Printf("butcherlock_puzzle.current.position.y.%d_%d", i, j), cell.mY);
      put(str::Printf("butcherlock_puzzle.current.position.id.%d_%d", i, j), cell.mId);
      if (silent && cell.bStone) put("butcher_lock.stone.position.x", i), put("butcher_lock.stone.position.y", j);
      if (silent && cell.bPiece2) put("butcher_lock.piece2.position.x", i), put("butcher_lock.piece2.position.y", j);
    }
}

// Stops at the first bad value, possibly with the cells half filled, so the caller must reset the
// board after a false result. An id below 1 or one seen before is rejected, which leaves no room
// for a repeated piece.
bool TButcherLock_Puzzle::LoadBoard() {
  bool seen[10] = {};
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) {
      sLockCell& cell = mCells[i][j];
      cell.bStone = false;
      cell.mX = GetState(str::Printf("butcherlock_puzzle.current.position.x.%d_%d", i, j), "").ToInt();
      cell.mY = GetState(str::Printf("butcherlock_puzzle.current.position.y.%d_%d", i, j), "").ToInt();
      cell.mId = GetIndexState(str::Printf("butcherlock_puzzle.current.position.id.%d_%d", i, j), 10, 0);
      if (cell.mId < 1 || seen[cell.mId]) return false;
      seen[cell.mId] = true;
    }
  const int sx = GetIndexState("butcher_lock.stone.position.x", kSize, -1);
  const int sy = GetIndexState("butcher_lock.stone.position.y", kSize, -1);
  const int px = GetIndexState("butcher_lock.piece2.position.x", kSize, -1);
  const int py = GetIndexState("butcher_lock.piece2.position.y", kSize, -1);
  if (sx < 0 || sy < 0 || px < 0 || py < 0) return false;
  mCells[sx][sy].bStone = true;
  // Tracks are one above the stone's board index, as in the grid: a stone in column 2 puts arrows
  // 0 and 1 on track 3.
  mArrowTrack[0] = mArrowTrack[1] = sx + 1;
  mArrowTrack[2] = mArrowTrack[3] = sy + 1;
  mCells[px][py].bPiece2 = true;
  return true;
}

void TButcherLock_Puzzle::RefreshTextures() {
  TResourceManager* resources = TResourceManager::Instance();
  // A refresh before Init has built the cells would crash on their empty sprites.
  for (auto& column : mCells)
    for (sLockCell& cell : column)
      if (cell.mSprite) SetCellTexture(cell, resources->GetTexture(str::Printf("butcherlock_puzzle.piece%d.tex", cell.mId)));
}

void TButcherLock_Puzzle::Start() {
  SetState("butcherlock_puzzle.no_piece_message.state", "show");
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  // Taken here so that the first tick's dt counts from the start of play and not from the clock's
  // zero.
  mLastTime = clock ? float(clock->GetTime()) : 0;
  if (TGui* gui = TGameElements::Instance()->mGui) gui->SetSkipEnabled(bPlayable);
}

void TButcherLock_Puzzle::Skip() {
  SetState("g.butcherlock_puzzle.state", "solved");
  Close();
}

bool TButcherLock_Puzzle::Hits(const LS50::TSpritePtr& sprite, LS50::TPoint p) const {
  return sprite && sprite->HitTest(p, mBg->mSpec, 10, -1);
}

// The left and top edges are excluded, the right and bottom included. A true result makes
// OnMouseDown stop before the gemstones and arrows.
bool TButcherLock_Puzzle::PickHandle(LS50::TPoint p) {
  if (GetState(kHandleKey, "not found") == "found" || !(p.x > 292 && p.x <= 414 && p.y > 236 && p.y <= 569)) return false;
  mHandle->SetVisible(false);
  PostPuzzlePickUp(kHandleKey, "item.clown_handle", "butcherlock_puzzle.handle.tex", 355, 413);
  SetState(kHandleKey, "found");
  return true;
}

void TButcherLock_Puzzle::TryInsertGemstone() {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  // A missing cursor reads as an empty hand and returns below, which is why cursor needs no check
  // once an item has been recognised.
  const str item = cursor ? cursor->GetItemInHand() : str();
  if (item.ByteLength() == 0) {
    PostPuzzleMessage(bGemstonePlaced || bGemstone2Placed ? "ch1.bg26.puzzle_1part" : "ch1.bg26.puzzle_2part");
    return;
  }
  // The item names run across the cell flags: "item.piece2" fills the bStone cell and "item.piece"
  // the bPiece2 cell.
  const bool stone = item == "item.piece2";
  if (!stone && item != "item.piece") {
    PostPuzzleMessage("universal.wrong");
    return;
  }
  cursor->ClearHand();
  if (TGui* gui = TGameElements::Instance()->mGui) gui->RemoveObjectFromInventory(item);
  SetState(stone ? "butcherlock_puzzle.gemstone_placed.state" : "butcherlock_puzzle.gemstone2_placed.state", "placed");
  for (auto& column : mCells)
    for (sLockCell& cell : column)
      if (stone ? cell.bStone : cell.bPiece2) {
        cell.mSprite->SetVisible(true);
        cell.mSprite->mSpec.alpha = 0;
      }
  (stone ? bGemstonePlaced : bGemstone2Placed) = true;
  (stone ? bStoneFading : bGem2Fading) = true;
  PlayPuzzleSound("butcherlock.insert");
  // Whichever gemstone comes second makes the lock playable. Skip, help and arrows are switched on
  // here to match what Init and Start set up when both were placed earlier.
  if (bGemstonePlaced && bGemstone2Placed) {
    TPuzzle_Frame* frame = GetHost() ? GetHost()->GetFrame() : nullptr;
    if (frame) frame->SetSkipEnabled(true);  // the game's display follows the frame
    bPlayable = true;
    SetState("butcherlock_puzzle.piece_placed_message.state", "show");
    for (const LS50::TSpritePtr& arrow : mArrows) {
      arrow->SetVisible(true);
      arrow->mSpec.alpha = 0;
    }
    bArrowsFading = true;
    if (frame) frame->SetHelpName("freeze");
    if (OverlayCursor* c = OverlayCursor::GetExisting()) c->SetCursor("cur_normal", true, false);
  } else {
    PostPuzzleMessage("ch1.bg26.puzzle_1part");
  }
}

void TButcherLock_Puzzle::SetArrowTexture(int a, bool on) {
  SetSpriteTexture(mArrows[a], str::Printf(on ? "butcherlock_puzzle.arrowon%d.tex" : "butcherlock_puzzle.arrowoff%d.tex", a));
}

// The arrow's index is also the move's direction. A press during a move lights the arrow and
// counts as held, but leaves the direction of the running move alone.
void TButcherLock_Puzzle::PressArrow(int a) {
  if (!bPlayable || !mArrows[a]->IsVisible()) return;
  PlayPuzzleSound("butcherlock.button");
  SetArrowTexture(a, true);
  bPressHeld = true;
  if (bMoving || bSolved) return;
  mDirection = a;
  bMoving = true;
  mMoveClock = 0;
  PlayPuzzleSound("butcherlock.move");
}

void TButcherLock_Puzzle::Release() {
  for (int a = 0; a < 4; ++a) SetArrowTexture(a, false);
  bPressHeld = false;
}

bool TButcherLock_Puzzle::OnMouseDown(LS50::TPoint p) {
  // The lock takes every other press; the display's close and skip must
  // still be reachable, or the player could not leave it unsolved.
  if (PuzzleKit::LeaveToDisplay(p)) return false;
  if (PickHandle(p)) return true;
  if (!bPlayable) TryInsertGemstone();
  for (int a = 0; a < 4; ++a)
    if (Hits(mArrows[a], p)) PressArrow(a);
  // Set for presses beside the arrows too; CompleteMove repeats a running move for as long as it
  // stays set.
  bPressHeld = true;
  return true;
}

// Arrows the pointer slid off were already unlit by OnMouseMove. The hold ends wherever the
// release falls, otherwise a move would go on repeating.
bool TButcherLock_Puzzle::OnMouseUp(LS50::TPoint p) {
  for (int a = 0; a < 4; ++a)
    if (Hits(mArrows[a], p)) SetArrowTexture(a, false);
  bPressHeld = false;
  return true;
}

bool TButcherLock_Puzzle::OnMouseMove(LS50::TPoint p) {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  if (GetState(kHandleKey, "not found") != "found" && Hits(mHandle, p)) {
    if (cursor) cursor->SetCursor("cur_take", true, true);
    return true;
  }
  const bool overBoard = !bPlayable && p.x > 453 && p.x <= 799 && p.y > 179 && p.y <= 524;
  if (cursor) cursor->SetCursor(overBoard ? "cur_puzzle" : "cur_normal", true, true);
  if (bPressHeld)
    for (int a = 0; a < 4; ++a)
      if (!Hits(mArrows[a], p)) SetArrowTexture(a, false);
  // Over the display's controls the move is theirs too: they take the presses
  // there (OnMouseDown), and would otherwise never light under the mouse.
  return !PuzzleKit::LeaveToDisplay(p);
}

namespace {

// Direction facts shared by AnimateMove and CompleteMove, so that both agree on the wrap. The
// perpendicular arrows are the two that travel with the stone. On wrapTrack the stone is in the
// leading cell, and the arrows leave through nearOuter and return from farOuter to farEnd: moving
// left, arrows 0 and 1 go from track 1 to 0, then from 4 to 3.
struct TMoveGeometry {
  int perpendicular[2];
  int step;  // -1 up or left, +1 down or right
  int wrapTrack, nearOuter, farOuter, farEnd;
};

TMoveGeometry Geometry(int direction) {
  const bool back = direction == 0 || direction == 2;
  TMoveGeometry g;
  g.perpendicular[0] = direction < 2 ? 2 : 0;
  g.perpendicular[1] = direction < 2 ? 3 : 1;
  g.step = back ? -1 : 1;
  g.wrapTrack = back ? 1 : 3;
  g.nearOuter = back ? 0 : 4;
  g.farOuter = back ? 4 : 0;
  g.farEnd = back ? 3 : 1;
  return g;
}

}  // namespace

// t is the time in seconds since the move began. Positions are worked out from the home squares on
// every call, so no error adds up, and ids and flags stay as they were until CompleteMove.
void TButcherLock_Puzzle::AnimateMove(float t) {
  const float D = mMoveDuration;
  const TMoveGeometry g = Geometry(mDirection);
  const bool column = mDirection < 2;
  int cells[3][2];
  LineCells(mDirection, mStoneColumn, mStoneRow, cells);
  for (const auto& c : cells) {
    const sLockCell& cell = mCells[c[0]][c[1]];
    const int hc = cell.mHomeColumn, hr = cell.mHomeRow;
    const TVec2 to = column ? mGrid[hc][hr + g.step] : mGrid[hc + g.step][hr];
    Place(cell.mSprite, SmoothLerp(mGrid[hc][hr], to, D, t));
  }
  // The leading piece slides out of the board while the ghost brings the same picture in at the
  // other end. Moving up, grid rows 1 to 3 go to 0 to 2 and the ghost goes from 4 to 3.
  mGhostPiece->SetTexture(mCells[cells[0][0]][cells[0][1]].mTexture);
  const int c = mStoneColumn + 1, r = mStoneRow + 1;
  const int from = g.step < 0 ? 4 : 0, to = g.step < 0 ? 3 : 1;
  Place(mGhostPiece, column ? SmoothLerp(mGrid[c][from], mGrid[c][to], D, t) : SmoothLerp(mGrid[from][r], mGrid[to][r], D, t));
  // Both perpendicular arrows are kept on the same track, so testing the first is enough.
  const bool wrap = mArrowTrack[g.perpendicular[0]] == g.wrapTrack;
  LS50::TSpritePtr ghosts[2] = {mGhostArrowA, mGhostArrowB};
  for (int k = 0; k < 2; ++k) {
    const int a = g.perpendicular[k];
    const TVec2* pos = mArrowPos[a];
    if (!wrap) {
      Place(mArrows[a], SmoothLerp(pos[mArrowTrack[a]], pos[mArrowTrack[a] + g.step], D, t));
      continue;
    }
    SetSpriteTexture(ghosts[k], str::Printf("butcherlock_puzzle.arrowoff%d.tex", a));
    Place(ghosts[k], SmoothLerp(pos[g.farOuter], pos[g.farEnd], D, t));
    // The real arrow goes out in the first half of the time and comes in during the second,
    // switching at 0.125 s of 0.25 s. Its ghost spends the whole time coming in, and both head for
    // farEnd.
    Place(mArrows[a], t < D / 2 ? SmoothLerp(pos[mArrowTrack[a]], pos[g.nearOuter], D / 2, t)
                                : SmoothLerp(pos[g.farOuter], pos[g.farEnd], D / 2, t - D / 2));
  }
}

// The sprites return home in the same step as the textures move on by one cell, so each square
// ends up showing the picture that slid into it.
void TButcherLock_Puzzle::CompleteMove() {
  mMoveClock = 0;
  const TMoveGeometry g = Geometry(mDirection);
  const bool column = mDirection < 2;
  int cells[3][2];
  LineCells(mDirection, mStoneColumn, mStoneRow, cells);
  sLockCell& lead = mCells[cells[0][0]][cells[0][1]];
  // The leading cell is overwritten first but the trailing cell needs its content last, hence the
  // copies. Working from the lead also means that next still holds its old content when it is
  // read.
  const LS50::TTexturePtr leadTexture = lead.mTexture;
  const int leadId = lead.mId, leadCoordinate = column ? lead.mY : lead.mX;
  for (int k = 0; k < 3; ++k) {
    sLockCell& cell = mCells[cells[k][0]][cells[k][1]];
    const sLockCell* next = k < 2 ? &mCells[cells[k + 1][0]][cells[k + 1][1]] : nullptr;
    SetCellTexture(cell, next ? next->mTexture : leadTexture);
    cell.mId = next ? next->mId : leadId;
    (column ? cell.mY : cell.mX) = next ? (column ? next->mY : next->mX) : leadCoordinate;
    Place(cell.mSprite, mGrid[cell.mHomeColumn][cell.mHomeRow]);
  }
  // The new place is worked out in copies because the old one is still needed to clear its flag.
  int stoneColumn = mStoneColumn, stoneRow = mStoneRow;
  int& moving = column ? stoneRow : stoneColumn;
  moving = (moving + g.step + kSize) % kSize;
  mCells[mStoneColumn][mStoneRow].bStone = false;
  mCells[stoneColumn][stoneRow].bStone = true;
  mStoneColumn = stoneColumn;
  mStoneRow = stoneRow;
  SetSpriteTexture(mGhostPiece, kBlank);
  Place(mGhostPiece, TVec2(0, 0));
  // Decided before the loop, which changes the track tested here. Moving right, track 3 goes back
  // to 1 while track 2 becomes 3.
  const bool wrap = mArrowTrack[g.perpendicular[0]] == g.wrapTrack;
  for (int a : g.perpendicular) {
    mArrowTrack[a] = wrap ? g.farEnd : mArrowTrack[a] + g.step;
    Place(mArrows[a], mArrowPos[a][mArrowTrack[a]]);
  }
  for (const LS50::TSpritePtr& ghost : {mGhostArrowA, mGhostArrowB}) {
    SetSpriteTexture(ghost, kBlank);
    Place(ghost, TVec2(0, 0));
  }
  int ids[kSize][kSize];
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) ids[i][j] = mCells[i][j].mId;
  // A press held through the move that puts the pieces in order stops
  // repeating there, so the order it reached stands.
  if (bPressHeld && !IsSolvedOrder(ids)) return;
  // While a press is held, the return above leaves bMoving set and the clock at zero, so the next
  // tick starts the same move again from the stone's new cell. The save therefore waits for the
  // last move of the run.
  bMoving = false;
  SaveBoard(true);
}

bool TButcherLock_Puzzle::OnTimer() {
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  const float now = clock ? float(clock->GetTime()) : 0;
  const float dt = (now - mLastTime) / 1000;
  // The fades' alphas are capped at 1: the last step of a clock can carry
  // 0.5 x clock past it, and an alpha above 1 is no alpha.
  if (bStoneFading) {
    // Alpha rises by 0.5 a second, so the fade lasts two seconds.
    mStoneFadeClock += dt;
    for (auto& column : mCells)
      for (sLockCell& cell : column) cell.mSprite->mSpec.alpha = cell.bStone ? std::fmin(1.0f, 0.5f * mStoneFadeClock) : 1;
    if (mStoneFadeClock >= 2) bStoneFading = false;
  }
  if (bArrowsFading) {
    if (mArrowFadeClock >= 2) {
      bArrowsFading = false;
    } else {
      for (const LS50::TSpritePtr& arrow : mArrows) {
        mArrowFadeClock += dt;
        arrow->mSpec.alpha = std::fmin(1.0f, 0.5f * mArrowFadeClock);
      }
    }
  }
  if (bGem2Fading) {
    if (mGem2FadeClock >= 2) {
      bGem2Fading = false;
    } else {
      mGem2FadeClock += dt;
      for (auto& column : mCells)
        for (sLockCell& cell : column) cell.mSprite->mSpec.alpha = cell.bPiece2 ? std::fmin(1.0f, 0.5f * mGem2FadeClock) : 1;
    }
  }
  int ids[kSize][kSize];
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) ids[i][j] = mCells[i][j].mId;
  // A finished move is noticed on the tick after it, since this test comes before the move step.
  // CompleteMove has zeroed mMoveClock, which lets it count the 1.5 s pause here while bSolved
  // blocks new moves.
  if (IsSolvedOrder(ids)) {
    bSolved = true;
    mMoveClock += dt;
    if (mMoveClock >= 1.5f) {
      PlayPuzzleSound("butcherlock.open");
      SetState("g.butcherlock_puzzle.state", "solved");
      Close();
      return false;
    }
  }
  if (bMoving) {
    mMoveClock += dt;
    // Init does not fill mStoneColumn and mStoneRow, so they are read from the flags before the
    // two calls below rely on them.
    GetStone(&mStoneColumn, &mStoneRow);
    AnimateMove(mMoveClock);
    if (mMoveClock >= mMoveDuration) CompleteMove();
  }
  mLastTime = now;
  return true;
}
