/*
 * Runs a pairs game from a fresh or saved deal to its solved state. Init loads the textures, then
 * restores the saved tiles or deals new ones; both ways build each tile through BuildTile. Clicks
 * reach OpenTile, which records a first and a second tile. Once both are set, clicks on tiles do
 * nothing until PairStep, driven by OnTimer, has judged the pair and cleared the selection.
 */
#include "puzzles/mosaic_puzzle.h"

#include "media/resource_manager.h"
#include "puzzles/puzzle_kit.h"
#include "render/draw_spec.h"

namespace {

// Deal saves an index into this list and Restore reads it back, so a changed order would give old
// saves other figures.
const char* const kFigureNames[TMosaic_Puzzle::kFigures] = {"dragon", "wyrm", "bamboo", "circle", "bird", "point"};
// Pieces 0 and 6 lie on the same spot.
const float kPiecePoints[TMosaic_Puzzle::kPieces][2] = {{450, 350}, {550, 350}, {650, 350}, {450, 450},
                                                        {550, 450}, {650, 450}, {450, 350}};
const char kSolvedKey[] = "g.mosaic_puzzle.state";

LS50::str CategoryKey(int c, int r) { return LS50::str::Printf("mosaic_puzzle.%d_%d_category", c, r); }
LS50::str CompleteKey(int figure) { return LS50::str("mosaic_puzzle.") + kFigureNames[figure] + ".category"; }

}  // namespace

TMosaic_Puzzle::TMosaic_Puzzle() = default;
TMosaic_Puzzle::~TMosaic_Puzzle() = default;

void TMosaic_Puzzle::RefreshTextures() {
  TResourceManager* resources = TResourceManager::Instance();
  mBlankTexture = resources->GetTexture("mosaic_puzzle.blank.tex");
  for (int f = 0; f < kFigures; ++f)
    mFigureTextures[f] = resources->GetTexture(LS50::str("mosaic_puzzle.") + kFigureNames[f] + ".tex");
}

void TMosaic_Puzzle::Init() {
  // A page of its own: naming none would leave the hint card on the page of
  // the puzzle played before.
  PuzzleKit::SetHelpAndSkip(*this, "mosaic", true);
  for (int i = 0; i < kPieces; ++i) mPiecePos[i] = LS50::TVec2(kPiecePoints[i][0], kPiecePoints[i][1]);
  bFirstRun = PuzzleKit::TakeFirstRun(*this, "mosaic_puzzle");
  mBackground = PuzzleKit::AddSprite(GetRoot(), 10, "mosaic_puzzle.bg.tex", LS50::TVec2(0, 0));
  for (int i = 0; i < kPieces; ++i)
    mPieces[i] = PuzzleKit::AddSprite(GetRoot(), 16, LS50::str::Printf("mosaic_puzzle.figureoff%d.tex", i),
                                      mPiecePos[i], LS50::TVec2(0, 0), false);
  // Has to come before the deal: BuildTile copies the blank texture and the figure's face out of
  // the members filled here.
  RefreshTextures();
  if (bFirstRun || !Restore()) Deal();
}

// Takes any old sprite off the root before the tile is reset, since the reset drops the pointer
// RemoveChild needs. The new tile starts closed and active.
void TMosaic_Puzzle::BuildTile(int c, int r, int figure) {
  TMosaicTile& tile = mTiles[c][r];
  if (tile.mSprite) GetRoot()->RemoveChild(tile.mSprite);
  tile = TMosaicTile();
  // Mends every tile covering the whole screen with the board's own picture:
  // face down, the tiles show their back.
  tile.mSprite = LS50::TSprite::Create(11, mBlankTexture);
  tile.mSprite->mSpec.matrix.SetPosition(TileCentre(c, r));
  GetRoot()->AddChild(tile.mSprite, false);
  tile.mFigure = figure;
  tile.mFace = mFigureTextures[figure];
}

void TMosaic_Puzzle::Deal() {
  LS50::TRandom random = PuzzleKit::FreshRandom();
  for (int f = 0; f < kFigures; ++f) {
    mFigureCount[f] = 0;
    bFigureComplete[f] = false;
  }
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) {
      int k = int(kFigures * random.RandFloat());
      // A figure that already has two tiles gives way to the next one with room, searched upwards
      // and then round from 0. With k = 4 and figures 4 and 5 full, the first of 0 to 3 with fewer
      // than two is taken. The search cannot fail, as twelve tiles share six figures with two
      // places each.
      if (mFigureCount[k] >= 2) {
        int next = -1;
        for (int f = k + 1; f < kFigures && next < 0; ++f)
          if (mFigureCount[f] < 2) next = f;
        for (int f = 0; f < kFigures && next < 0; ++f)
          if (mFigureCount[f] < 2) next = f;
        k = next;
      }
      BuildTile(c, r, k);
      ++mFigureCount[k];
      PuzzleKit::SetState(*this, CategoryKey(c, r), LS50::str::Printf("%d", k));
    }
}

bool TMosaic_Puzzle::Restore() {
  // Mends a damaged save leaving a figure without its pair (the puzzle could
  // never be solved): each figure must lie on exactly two tiles, else a new deal.
  int figures[kCols][kRows];
  int count[kFigures] = {};
  bool valid = true;
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) {
      figures[c][r] = PuzzleKit::GetInt(*this, CategoryKey(c, r), 0);
      // The range test stands before the count, so a bad number is not used as an index. With
      // twelve tiles and no figure above two, each figure must have exactly two.
      if (figures[c][r] < 0 || figures[c][r] >= kFigures || ++count[figures[c][r]] > 2) valid = false;
    }
  if (!valid) {
    LS50::Trace("mosaic_puzzle: the saved tiles are not six pairs of figures; the tiles are dealt afresh");
    return false;
  }
  for (int f = 0; f < kFigures; ++f) bFigureComplete[f] = false;
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r) {
      const int k = figures[c][r];
      BuildTile(c, r, k);
      // A finished figure's tiles are built like the others, then hidden and made inactive.
      // Setting bFigureComplete lets OnTimer finish a game that was left with all six complete.
      if (PuzzleKit::GetState(*this, CompleteKey(k), "incomplete") != "complete") continue;
      mTiles[c][r].mSprite->SetVisible(false);
      mTiles[c][r].bActive = false;
      bFigureComplete[k] = true;
    }
  return true;
}

bool TMosaic_Puzzle::OpenTile(int c, int r) {
  TMosaicTile& tile = mTiles[c][r];
  // The bOpen test keeps a tile clicked twice from being paired with itself.
  if (!tile.bActive || tile.bOpen || IsPairPending() || bAllComplete) return false;
  tile.bOpen = true;
  tile.mSprite->SetTexture(tile.mFace);
  if (!bFirstSelected) {
    bFirstSelected = true;
    mFirstCol = c;
    mFirstRow = r;
  } else {
    bSecondSelected = true;
    mSecondCol = c;
    mSecondRow = r;
    mPairTimer = 0;
  }
  return true;
}

void TMosaic_Puzzle::LightPiece(int piece) {
  bPieceLit[piece] = true;
  SetSpriteTexture(mPieces[piece], LS50::str::Printf("mosaic_puzzle.figureon%d.tex", piece));
}

// The loops do not stop at the first hit, so a click on the spot shared by pieces 0 and 6 lights
// both.
bool TMosaic_Puzzle::OnMouseDown(LS50::TPoint p) {
  // The display's skip and close lie over the board: answering their clicks locked the player in.
  if (PuzzleKit::LeaveToDisplay(p)) return false;
  // Any point of a visible piece's rectangle lights it: the engine's threshold
  // -1 is that test without drawing the pixel (0 needs a renderer for the same answer).
  for (int i = 0; i < kPieces; ++i)
    if (mPieces[i]->HitTest(p, mBackground->mSpec, -1, -1)) LightPiece(i);
  for (int c = 0; c < kCols; ++c)
    for (int r = 0; r < kRows; ++r)
      if (mTiles[c][r].mSprite && mTiles[c][r].mSprite->HitTest(p, LS50::TDrawSpec(LS50::TVec2(0, 0), 1, 1, 0), -1, -1))
        OpenTile(c, r);
  return true;
}

void TMosaic_Puzzle::PairStep(float dt) {
  mPairTimer += dt;
  TMosaicTile* pair[2] = {&mTiles[mFirstCol][mFirstRow], &mTiles[mSecondCol][mSecondRow]};
  const bool equal = pair[0]->mFigure == pair[1]->mFigure;
  if (!equal && mPairTimer >= 0.5f) {
    for (TMosaicTile* tile : pair)
      if (tile->bOpen && tile->bActive) {
        tile->mSprite->SetTexture(mBlankTexture);
        tile->bOpen = false;
      }
  } else if (equal && mPairTimer >= 1.0f) {
    const int figure = pair[0]->mFigure;
    PuzzleKit::SetState(*this, CompleteKey(figure), "complete");
    bFigureComplete[figure] = true;
    for (TMosaicTile* tile : pair) {
      tile->mSprite->SetVisible(false);
      tile->bActive = false;
    }
  } else {
    return;
  }
  bFirstSelected = bSecondSelected = false;
  mPairTimer = 0;
}

bool TMosaic_Puzzle::OnTimer() {
  const float dt = FrameSeconds();
  // Runs before the completion check, so the last pair starts the win delay in the same frame.
  if (IsPairPending()) PairStep(dt);
  bool all = true;
  for (bool complete : bFigureComplete) all = all && complete;
  if (all) bAllComplete = true;
  if (bAllComplete) {
    mWinTimer += dt;
    if (mWinTimer >= 2.0f) {
      PuzzleKit::SetState(*this, kSolvedKey, "solved");
      Close();
      return false;
    }
  }
  return true;
}

void TMosaic_Puzzle::Skip() {
  PuzzleKit::SetState(*this, kSolvedKey, "solved");
  Close();
}
