/*
 * Runs a board of twelve dice hiding six pairs, from the deal to the recorded win. Init restores a
 * saved deal or makes a new one, in both cases through MakeDie. Clicks pass from OnMouseDown to
 * Pick, which turns dice up and notes them in mFirst and mSecond; OnTimer later judges the pair
 * and clears the two open flags, so no third die turns until then. Arrays and saved states use a
 * symbol's index, while dice are compared by id.
 */
#include "puzzles/dices_puzzle.h"

#include <cstdlib>

#include "core/base/random.h"
#include "core/services/platform.h"
#include "media/resource_manager.h"
#include "puzzles/puzzle_kit.h"
#include "render/draw_spec.h"
#include "ui/window_manager.h"

namespace {

const char* const kSymbolNames[TDices_Puzzle::kSymbols] = {"dragon", "wyrm", "bamboo", "circle", "bird", "point"};

// The puzzle window's timer time (0 without a timer).
unsigned WindowTime(LS50::TWindow* window) {
  LS50::TWindowAnim* anim = window->GetWindowAnim();
  return anim ? anim->GetTime() : 0;
}

}  // namespace

// A permutation, so IndexOfId can undo it: index 1 has id 5, and IndexOfId(5) gives 1. A repeated
// id would make two symbols match each other.
const int TDices_Puzzle::kSymbolIds[kSymbols] = {0, 5, 2, 3, 1, 4};

TDices_Puzzle::TDices_Puzzle(const char* look, const char* help) : mLook(look), mHelp(help) {}
TDices_Puzzle::~TDices_Puzzle() = default;

int TDices_Puzzle::IndexOfId(int id) {
  for (int k = 0; k < kSymbols; ++k)
    if (kSymbolIds[k] == id) return k;
  return 0;
}

LS50::str TDices_Puzzle::Key(const char* what) const { return mLook + "." + what; }
LS50::str TDices_Puzzle::SymbolKey(int symbol, const char* what) const {
  return LS50::str::Printf("%s.%s.%s", mLook.c_str(), kSymbolNames[symbol], what);
}
LS50::str TDices_Puzzle::DieKey(int column, int row) const {
  return LS50::str::Printf("%s.%d_%d_category", mLook.c_str(), column, row);
}
LS50::str TDices_Puzzle::SolvedKey() const { return "g." + mLook + ".state"; }

void TDices_Puzzle::RefreshTextures() {
  TResourceManager* resources = TResourceManager::Instance();
  SetSpriteTexture(mBackground, Key("bg.tex"));
  mBlank = resources->GetTexture(Key("blank.tex"));
  for (int k = 0; k < kSymbols; ++k) mSymbols[k] = resources->GetTexture(SymbolKey(k, "tex"));
  // Init calls this before it makes the dice, hence the sprite test. A later call renews the
  // pictures without changing which side is up.
  for (auto& column : mDice)
    for (TDie& die : column)
      if (die.sprite) {
        die.texture = mSymbols[IndexOfId(die.id)];
        die.sprite->SetTexture(die.faceUp ? die.texture : mBlank);
      }
}

void TDices_Puzzle::Init() {
  // Skip allowed, and this puzzle's own help page: mends the host frame's
  // default help ("morze.help", another puzzle's page) showing over the dice.
  SetFrameSettings(mHelp, true);
  bFirstRun = GetState(Key("first_run.state"), "true") == "true";
  mBackground = LS50::TSprite::Create(10, LS50::TTexturePtr());
  mBackground->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  GetRoot()->AddChild(mBackground, false);
  RefreshTextures();
  // On a first run the saved dice are not read, so a deal laid in the states beforehand is used
  // only when the first-run state is already something other than "true".
  if (bFirstRun || !Restore()) {
    SetState(Key("first_run.state"), "false");
    Deal();
  }
}

void TDices_Puzzle::MakeDie(int column, int row, int index) {
  TDie& die = mDice[column][row];
  if (die.sprite) GetRoot()->RemoveChild(die.sprite);
  die = TDie();
  die.texture = mSymbols[index];
  die.id = kSymbolIds[index];
  die.sprite = LS50::TSprite::Create(11, mBlank);
  const LS50::TPoint at = DieCentre(column, row);
  die.sprite->mSpec.matrix.SetPosition(LS50::TVec2(float(at.x), float(at.y)));
  GetRoot()->AddChild(die.sprite, false);
}

void TDices_Puzzle::Deal() {
  LS50::TRandom random;
  random.Seed(LS50::TPlatform::GetTimer());
  for (int& dealt : mDealt) dealt = 0;
  for (bool& complete : bComplete) complete = false;
  for (int i = 0; i < kColumns; ++i)
    for (int j = 0; j < kRows; ++j) {
      const int k = int(6 * random.RandomDouble());
      int index = -1;
      // Takes the drawn symbol or the next one with a die left, wrapping to the start: with k = 4
      // and symbols 4 and 5 both dealt twice, the second loop begins again at 0. Twelve dice fill
      // six symbols exactly twice, so index cannot stay -1.
      for (int s = k; s < kSymbols && index < 0; ++s)
        if (mDealt[s] < 2) index = s;
      for (int s = 0; s < kSymbols && index < 0; ++s)
        if (mDealt[s] < 2) index = s;
      MakeDie(i, j, index);
      ++mDealt[index];
      SetState(DieKey(i, j), LS50::str::Printf("%d", index));
    }
  // A deal over an earlier, broken one starts every category afresh.
  for (int k = 0; k < kSymbols; ++k)
    if (GetState(SymbolKey(k, "category"), "incomplete") != "incomplete")
      SetState(SymbolKey(k, "category"), "incomplete");
}

bool TDices_Puzzle::Restore() {
  int index[kColumns][kRows];
  // With no saved dice each cell reads as 0, so the third cell brings count[0] to 3 and the deal
  // is refused.
  int count[kSymbols] = {};
  for (int i = 0; i < kColumns; ++i)
    for (int j = 0; j < kRows; ++j) {
      // Read as an integer: a missing or non-numeric state is symbol 0.
      const long k = std::strtol(GetState(DieKey(i, j), LS50::str()).c_str(), nullptr, 10);
      index[i][j] = k >= 0 && k < kSymbols ? int(k) : -1;
      // A symbol on three dice could never be paired away: deal afresh.
      if (index[i][j] < 0 || ++count[index[i][j]] > 2) {
        LS50::Trace(mLook + ": the saved deal is broken; the dice are dealt again");
        return false;
      }
    }
  // The whole grid has been checked by this point, so a refusal leaves dice and flags untouched.
  for (bool& complete : bComplete) complete = false;
  for (int i = 0; i < kColumns; ++i)
    for (int j = 0; j < kRows; ++j) {
      const int k = index[i][j];
      MakeDie(i, j, k);
      if (GetState(SymbolKey(k, "category"), "incomplete") != "complete") continue;
      // A found die still gets a sprite, since OnMouseDown hit-tests each cell; being inactive, it
      // cannot be turned.
      mDice[i][j].sprite->SetVisible(false);
      mDice[i][j].active = false;
      bComplete[k] = true;
    }
  return true;
}

// Sets the base for the first tick, whose step would otherwise count from time 0.
void TDices_Puzzle::Start() { mPrevTime = WindowTime(this); }

bool TDices_Puzzle::TurnUp(int column, int row) {
  TDie& die = mDice[column][row];
  // Refusing a die already face up keeps a second click on it from pairing it with itself.
  if (die.faceUp || !die.active) return false;
  die.sprite->SetTexture(die.texture);
  die.faceUp = true;
  return true;
}

void TDices_Puzzle::TurnDown(int column, int row) {
  TDie& die = mDice[column][row];
  if (!die.faceUp || !die.active) return;
  die.sprite->SetTexture(mBlank);
  die.faceUp = false;
}

bool TDices_Puzzle::OnMouseDown(LS50::TPoint p) {
  // Every other click is the puzzle's, so the display's close, skip and help
  // buttons over it would be out of reach.
  if (PuzzleKit::LeaveToDisplay(p)) return false;
  for (int i = 0; i < kColumns; ++i)
    for (int j = 0; j < kRows; ++j) {
      if (mDice[i][j].sprite->HitTest(p, mBackground->mSpec, -1, -1)) Pick(i, j);
    }
  return true;
}

bool TDices_Puzzle::Pick(int column, int row) {
  // The flags are tested before TurnUp because TurnUp changes the die; with two dice open neither
  // branch reaches it.
  if (!bFirstOpen && !bSecondOpen && TurnUp(column, row)) {
    bFirstOpen = true;
    mFirst[0] = column;
    mFirst[1] = row;
    return true;
  }
  if (bFirstOpen && !bSecondOpen && TurnUp(column, row)) {
    bSecondOpen = true;
    mSecond[0] = column;
    mSecond[1] = row;
    return true;
  }
  return false;
}

void TDices_Puzzle::CompletePair() {
  const int index = IndexOfId(mDice[mFirst[0]][mFirst[1]].id);
  bComplete[index] = true;
  SetState(SymbolKey(index, "category"), "complete");
  bFirstOpen = bSecondOpen = false;
  for (const int* at : {mFirst, mSecond}) {
    mDice[at[0]][at[1]].sprite->SetVisible(false);
    mDice[at[0]][at[1]].active = false;
  }
  mPairTime = 0;
}

bool TDices_Puzzle::OnTimer() {
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  const unsigned now = WindowTime(this);
  const float dt = float(now - mPrevTime) / 1000.0f;
  if (bFirstOpen && bSecondOpen) {
    mPairTime += dt;
    const bool same = mDice[mFirst[0]][mFirst[1]].id == mDice[mSecond[0]][mSecond[1]].id;
    // Time adds up while both dice are open: with ticks of 200 ms a mismatch stands at 0.2, 0.4
    // and 0.6 s and turns down on the third.
    if (!same && mPairTime >= 0.5f) {
      TurnDown(mFirst[0], mFirst[1]);
      TurnDown(mSecond[0], mSecond[1]);
      bFirstOpen = bSecondOpen = false;
      mPairTime = 0;
    } else if (same && mPairTime >= 1.0f) {
      CompletePair();
    }
  }
  // Checked on each tick, so a restored board with its six pairs found also goes through the
  // two-second wait and closes.
  bool all = true;
  for (bool complete : bComplete) all = all && complete;
  if (all) bSolved = true;
  if (bSolved) {
    mSolvedTime += dt;
    if (mSolvedTime >= 2.0f) {
      // Recorded once: a tick after the close (before the host finishes) would
      // run the scene's triggers again.
      if (!bRecorded) SetState(SolvedKey(), "solved");
      bRecorded = true;
      Close();
      return false;
    }
  }
  mPrevTime = now;
  return true;
}

void TDices_Puzzle::Skip() {
  // Records the same state as a win at once, leaving the dice and the category keys as they are.
  SetState(SolvedKey(), "solved");
  Close();
}
