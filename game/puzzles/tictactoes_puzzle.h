#pragma once
// "tictactoes_puzzle": crosses (the player) against the computer's noughts
// in a match of games. Each won game adds a tally mark at the top, each lost
// one at the bottom; the third win opens the blind at the left and drops the
// key ("g.tictactoes_puzzle.state" = "solved"), the third loss wipes both
// tallies and closes the puzzle. The board's grid lines are drawn one after
// another on the very first opening; two handprints flicker at random. Every
// move is kept in global states as it happens.

#include "core/base/rect.h"
#include "core/base/vec.h"
#include "puzzles/puzzle.h"
#include "puzzles/tictactoe_opponent.h"
#include "ui/window_parts.h"

// Two bases besides TPuzzle, for the test tools: the board holds the
// opponent's fields so its moves are played without a window, and
// TWindowParts names the marks in the window tree the scripted runs read.
class TTicTacToes_Puzzle : public TPuzzle, public TTicTacToeBoard, public LS50::TWindowParts {
 public:
  static constexpr int kPointHeight = 73;

  TTicTacToes_Puzzle();
  ~TTicTacToes_Puzzle() override;

  void Init() override;
  void Start() override {}
  void SaveState() override {}
  void Skip() override;
  void RefreshTextures() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;
  // The board in the window tree's description: a part per mark
  // ("tictactoe.cross", "tictactoe.nought") over its cell, and
  // "tictactoe.turn" over the board while a cross may be placed.
  void DescribeParts(std::vector<TPart>* parts) const override;

  // A click on the cell (what OnMouseDown does on a hit free cell).
  void ClickCell(int column, int row);
  static LS50::TPoint CellCentre(int column, int row);
  bool IsPlayerTurn() const { return bPlayerTurn; }
  bool IsIntroRunning() const { return bFirstRun; }
  bool IsReady() const { return bReady; }
  int GetLosses() const { return mLosses; }
  bool IsPointShown(int point) const { return mPoints[point] && mPoints[point]->IsVisible(); }
  int GetPointHeight(int point) const { return mPoints[point] ? mPoints[point]->mSpec.sourceRect[3] : 0; }
  float GetBlindX() const;
  float GetCellAlpha(int column, int row) const { return mCells[column][row].mSprite->mSpec.alpha; }
  int GetIntroPhase() const { return mIntroPhase; }

 private:
  void NewBoard();
  void RestoreBoard();
  void ResetBoard();
  void CreateCell(TTicTacToeCell& cell, const LS50::TVec2& position);
  void PlaceCross(int column, int row);
  void PlaceNought(int column, int row);
  void PlaceMark(int column, int row, bool cross);
  void ClearCell(TTicTacToeCell& cell);
  void SetCellPreview(TTicTacToeCell& cell, bool on);
  void CheckLines();
  void ShowTally(int first, int count);
  // The tally mark of the game being won (lost) shows and grows.
  void ShowWinPoints();
  void ShowLossPoints();
  void OnPlayerWon();
  bool OnComputerWon();  // true when the third loss closes the puzzle
  void StepHandprint(float dt, float& wait, float& alpha, bool& fadingIn);
  void StepIntro(float dt);
  void DropKey(float dt);
  bool StepFinal(float dt);
  bool StepSkip(float dt);
  // The key falls; at 2 s the puzzle is solved and closes (false).
  bool StepKeyDrop(float dt);
  void StepTallies(float dt);
  void FadeCells(float alpha);
  void SetCategory(int column, int row, const char* value);
  bool CanPlay() const;

  LS50::TSpritePtr mBackground;
  LS50::TSpritePtr mPoints[6];
  LS50::TSpritePtr mBlind, mKey, mDecor1, mDecor2, mHandprint1, mHandprint2;
  LS50::TSpritePtr mLines[4];
  LS50::TSpritePtr mBoardPicture;
  LS50::TTexturePtr mBlankTexture, mCrossTexture, mNoughtTexture;
  LS50::TTexturePtr mCrossAnim, mNoughtAnim;
  bool bFirstRun = false;
  bool bPlayerTurn = true;
  bool bPlayerWon = false, bComputerWon = false, bBoardFull = false;
  bool bComputerMoved = false;
  bool bReady = false;
  bool bHandprint1In = true, bHandprint2In = true;
  bool bPointGrowing[6] = {};
  bool bSkipping = false;
  int mLosses = 0;
  int mIntroPhase = 0;
  float mTimer = 0;
  float mSequenceTime = 0;
  float mHandprint1Alpha = 0, mHandprint2Alpha = 0;
  float mHandprint1Wait = 0, mHandprint2Wait = 0;
  float mPointTime = 0;
  LS50::TVec2 mCellPos[3][3];
  LS50::TVec2 mPointPos[6];
  LS50::TVec3 mLinePos[4];
  LS50::TRect mLineFull[4];
  LS50::TRect mLineRect[4];
};
