#pragma once
// "dices_puzzle": a memory game of twelve dice face down in four columns
// and three rows, each of six symbols on two of them. Two dice turned up
// turn down again after 0.5 s when they differ and vanish after 1 s when
// they match; six pairs found wait 2 s and record "g.<look>.state" =
// "solved". The deal is random on the first opening and kept in global
// states ("<look>.%d_%d_category"), found pairs in the category keys
// ("<look>.<symbol>.category"). The look names the board: the hall's dice
// are "dices_puzzle"; another board of the same game (the bonus chapter's
// altar stones) has pictures, states and help page of its own, and its
// scene may lay its deal in those states before the first opening.

#include "puzzles/puzzle.h"

class TDices_Puzzle : public TPuzzle {
 public:
  static constexpr int kColumns = 4, kRows = 3, kSymbols = 6;
  // Symbol ids by symbol index.
  static const int kSymbolIds[kSymbols];
  static LS50::TPoint DieCentre(int column, int row) { return LS50::TPoint(300 + 160 * column, 300 + 160 * row); }

  explicit TDices_Puzzle(const char* look = "dices_puzzle", const char* help = "dices");
  ~TDices_Puzzle() override;

  void Init() override;
  void Start() override;
  void SaveState() override {}
  void Skip() override;
  void RefreshTextures() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;

  // What a click on the die does; false when it turns nothing up.
  bool Pick(int column, int row);
  int GetSymbolIndex(int column, int row) const { return IndexOfId(mDice[column][row].id); }
  bool IsFaceUp(int column, int row) const { return mDice[column][row].faceUp; }
  bool IsActive(int column, int row) const { return mDice[column][row].active; }
  bool IsComplete(int symbol) const { return bComplete[symbol]; }

 private:
  struct TDie {
    LS50::TTexturePtr texture;  // its symbol's picture
    LS50::TSpritePtr sprite;
    bool faceUp = false;
    bool active = true;
    int id = 0;  // the symbol id pairs are compared by
  };
  static int IndexOfId(int id);
  LS50::str Key(const char* what) const;
  LS50::str SymbolKey(int symbol, const char* what) const;
  LS50::str DieKey(int column, int row) const;
  LS50::str SolvedKey() const;
  void MakeDie(int column, int row, int index);
  void Deal();
  // False when a saved die state is not a symbol index.
  bool Restore();
  bool TurnUp(int column, int row);
  void TurnDown(int column, int row);
  void CompletePair();

  LS50::TSpritePtr mBackground;
  LS50::TTexturePtr mBlank;
  LS50::TTexturePtr mSymbols[kSymbols];
  bool bFirstOpen = false, bSecondOpen = false;
  bool bComplete[kSymbols] = {};
  bool bSolved = false;
  bool bFirstRun = false;
  int mDealt[kSymbols] = {};
  int mFirst[2] = {}, mSecond[2] = {};
  unsigned mPrevTime = 0;
  float mPairTime = 0, mSolvedTime = 0;
  TDie mDice[kColumns][kRows];
  bool bRecorded = false;
  // The board's state and picture prefix and its help record.
  const LS50::str mLook, mHelp;
};
