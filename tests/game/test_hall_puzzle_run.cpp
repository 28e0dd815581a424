// The hall's puzzles and the storeroom's in the real program. A first run
// opens the suitcase and the dice (which deals them), then skips every
// puzzle of the hall and of the storeroom once its skip button is charged
// (210 s of game time each opening), its help page shown first; the skip
// button's hover text must go with the skip. The chip board is played a
// move, closed and reopened. A second run, dealt as the first, plays the
// suitcase (letters read from the first run's frame), the dice (the deal
// read from the first run's saved game), the doors and the gears from
// their rules, closing and reopening the dice and the doors half way.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <queue>
#include <tuple>

#include "hall_road.h"
#include "place_roads.h"
#include "platform/game_run_fixture.h"
#include "puzzle_run_steps.h"

namespace {

using namespace game_run;

// The display's controls while a puzzle is open.
// A click anywhere but on the help card hides the help page it shows; the
// puzzle under it sees the click too, so it goes where no puzzle has a part.
const int kClose[2] = {540, 747}, kHelpCard[2] = {96, 390}, kHideHelp[2] = {1000, 300}, kSkip[2] = {95, 85};

// Where each puzzle opens from (scene click zones, clear of the display's
// location plate and bag).
struct TOpening {
  const char* name;
  int x, y;
};
const TOpening kCarriage = {"carriage", 735, 245}, kCase = {"case", 620, 570}, kDoors = {"doors", 70, 600},
               kDice = {"dice", 910, 190}, kGears = {"gears", 920, 410}, kChips = {"chips", 395, 595},
               kRegister = {"register", 255, 395}, kClock = {"clock", 505, 225}, kLock = {"lock", 280, 160},
               kCircles = {"circles", 685, 605}, kSlot = {"slot", 775, 395};

// Both runs open the suitcase and the dice first at these times: the
// suitcase deals its letters from the time it opens, the dice from the
// time of their first opening.
constexpr unsigned kCaseAt = 22500, kDiceAt = 33000;

// Opened, its help card shown (a frame) and hidden, the skip button
// charged in one long frame, hovered and clicked (a frame just after), and
// the scene once the puzzle has gone.
// The register's skip only opens its drawer: the gear and the ruby in it
// are taken to close it. The gears' skip turns them home for 1.5 s.
std::string SkipEvents(const std::string& folder, const TOpening& o, unsigned& t) {
  std::string e = Click(t, o.x, o.y);
  const std::string name = o.name;
  t += 1200;
  e += Snap(t, folder, name + "_open.png") + Click(t + 50, kHelpCard[0], kHelpCard[1]);
  e += Snap(t + 700, folder, name + "_help.png") + Click(t + 800, kHideHelp[0], kHideHelp[1]);
  t += 1000;
  e += std::to_string(t) + ":skip:210000;";
  t += 210200;
  e += std::to_string(t) + ":move:" + std::to_string(kSkip[0]) + "," + std::to_string(kSkip[1]) + ";";
  e += Click(t + 300, kSkip[0], kSkip[1]) + Snap(t + 800, folder, name + "_skipped.png");
  if (&o == &kRegister) e += Click(t + 1800, 550, 537) + Click(t + 2100, 714, 530), t += 1000;
  if (&o == &kGears) t += 1500;  // the gears turn home before closing
  t += 2300;
  return e + Snap(t, folder, name + "_after.png");
}

// The chip board skipped with the study's gemstone: back to the study,
// the gemstone taken from the desk and into the hall again; held from the
// bag (its first cell: the bag keeps the chapter's order of items, the
// study's before the cabinet's key) and used on the board,
// which opens with it in hand and takes it on an empty cell (3, 3); the
// skip button charged, rested on (its hover text shows) and clicked (the
// text gone half a second later); the hall without the board.
std::string GemstoneSkipEvents(const std::string& folder, unsigned& t) {
  std::string e = Click(t, 512, 675);
  t += 1700;
  e += Snap(t, folder, "study_gem.png") + Click(t + 100, 716, 410);
  t += 1500;
  e += Snap(t, folder, "study_gem_taken.png") + Click(t + 100, 435, 400);
  t += 2200;
  e += Snap(t, folder, "hall_gem.png") + Click(t + 100, 120, 720) + Click(t + 1100, 246, 704) + Click(t + 1600, kChips.x, kChips.y);
  t += 2800;
  e += Snap(t, folder, "chips_gem_open.png") + Click(t + 100, 570, 341) + Snap(t + 500, folder, "chips_gem.png");
  t += 600;
  e += std::to_string(t) + ":skip:210000;";
  t += 210200;
  e += std::to_string(t) + ":move:" + std::to_string(kSkip[0]) + "," + std::to_string(kSkip[1]) + ";";
  e += Snap(t + 700, folder, "chips_hover.png") + Click(t + 800, kSkip[0], kSkip[1]) + Snap(t + 1300, folder, "chips_skipped.png");
  t += 3300;
  return e + Snap(t, folder, "chips_after.png");
}

// ---- the suitcase: three letters, each a left and a right half that a
// click rolls one picture on (of eight); the code is picture 1, 0, 6 in
// both halves of places 0, 1, 2. Halves 79 x 100, top left at (x, 386).
const int kHalfX[6] = {349, 428, 546, 627, 744, 825};
const int kCode[3] = {1, 0, 6};
const char* const kLetters[8] = {"a", "c", "c", "m", "s", "s", "t", "w"};
const int kLetterSet[2][8] = {{1, 1, 3, 1, 1, 3, 1, 1}, {2, 2, 4, 2, 2, 4, 2, 2}};

// The picture each half shows in a frame of the open suitcase: the one of
// its set whose pixels differ least from the frame's.
std::vector<int> CaseHalves(const std::string& frame, const std::string& pictures) {
  int fw = 0, fh = 0;
  std::vector<uint8_t> f;
  if (!GameRun::ReadImage(frame, &fw, &fh, &f)) return {};
  std::vector<int> values;
  for (int c = 0; c < 6; ++c) {
    long best = -1;
    int bestValue = -1;
    for (int v = 0; v < 8; ++v) {
      int w = 0, h = 0;
      std::vector<uint8_t> p;
      const std::string file = pictures + "/case_" + kLetters[v] + std::to_string(kLetterSet[c % 2][v]) + ".png";
      if (!GameRun::ReadImage(file, &w, &h, &p)) return {};
      long diff = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const int fx = kHalfX[c] + x, fy = 386 + y;
          if (fx < 0 || fy < 0 || fx >= fw || fy >= fh) continue;
          const uint8_t* a = p.data() + (size_t(y) * w + x) * 4;
          const uint8_t* b = f.data() + (size_t(fy) * fw + fx) * 4;
          if (a[3] < 250) continue;  // the case shows through
          for (int k = 0; k < 3; ++k) diff += std::abs(int(a[k]) - int(b[k]));
        }
      if (best < 0 || diff < best) best = diff, bestValue = v;
    }
    values.push_back(bestValue);
  }
  return values;
}

// Rounds of clicks, each on every half still short of the code; a half
// rolls half a second, so rounds stand 600 ms apart.
std::string CasePlayEvents(const std::vector<int>& halves, unsigned& t) {
  std::string e;
  int clicks[6];
  for (int c = 0; c < 6; ++c) clicks[c] = (kCode[c / 2] - halves[c] + 8) % 8;
  for (int round = 0; round < 7; ++round, t += 600)
    for (int c = 0; c < 6; ++c)
      if (clicks[c] > round) e += Click(t + 30 * c, kHalfX[c] + 39, 436);
  return e;
}

// ---- the doors: six doors on rails (layers 9, 13, 17, 13, 9, 17), one
// slot each of six; a door slides one slot left or right unless the end of
// the row or a door of its own rail is there; a door behind another at its
// slot (lower layer) is covered and takes no presses. Solved when doors 0..5
// stand at slots 2, 3, 0, 5, 4, 1. Arrows at the door's slot x +-39, y 172.
using TDoors = std::array<int, 6>;
const int kDoorLayer[6] = {9, 13, 17, 13, 9, 17};

bool DoorCovered(const TDoors& d, int door) {
  for (int o = 0; o < 6; ++o)
    if (o != door && d[o] == d[door] && kDoorLayer[o] > kDoorLayer[door]) return true;
  return false;
}

bool DoorMoves(const TDoors& d, int door, int dir) {
  const int to = d[door] + dir;
  if (to < 0 || to > 5 || DoorCovered(d, door)) return false;
  for (int o = 0; o < 6; ++o)
    if (o != door && d[o] == to && kDoorLayer[o] == kDoorLayer[door]) return false;
  return true;
}

// The fewest (door, direction) presses from the arrangement to the solved one.
std::vector<std::pair<int, int>> DoorsSolution(const TDoors& from) {
  const TDoors goal = {2, 3, 0, 5, 4, 1};
  std::map<TDoors, std::pair<TDoors, std::pair<int, int>>> seen{{from, {from, {-1, 0}}}};
  std::queue<TDoors> open;
  open.push(from);
  while (!open.empty() && !seen.count(goal)) {
    const TDoors d = open.front();
    open.pop();
    for (int door = 0; door < 6; ++door)
      for (int dir : {-1, 1}) {
        if (!DoorMoves(d, door, dir)) continue;
        TDoors n = d;
        n[door] += dir;
        if (!seen.count(n)) seen[n] = {d, {door, dir}}, open.push(n);
      }
  }
  std::vector<std::pair<int, int>> moves;
  for (TDoors d = goal; seen.count(goal) && d != from; d = seen[d].first) moves.insert(moves.begin(), seen[d].second);
  return moves;
}

std::string DoorPresses(TDoors& d, const std::vector<std::pair<int, int>>& moves, unsigned& t) {
  std::string e;
  for (const auto& m : moves) {
    e += Click(t, 288 + 128 * d[m.first] + 39 * m.second, 172);
    d[m.first] += m.second;
    t += 750;
  }
  return e;
}

// ---- the gears: a click on the top, centre or bottom large gear toggles
// two triggers (top and bottom; top and centre; bottom and centre); the
// clicks centre (turning the centre trigger on) then top (turning the top
// one on) then bottom (turning the bottom one on) toggle the top trigger
// once more. Solved when all three are on.
struct TGears {
  bool on[3] = {false, false, false};  // top, centre, bottom
  int sequence = 0;
  bool operator<(const TGears& o) const {
    return std::make_tuple(on[0], on[1], on[2], sequence) < std::make_tuple(o.on[0], o.on[1], o.on[2], o.sequence);
  }
  TGears Click(int gear) const {
    TGears n = *this;
    if (gear == 0) {
      n.on[0] = !n.on[0], n.on[2] = !n.on[2];
      n.sequence = n.on[0] && sequence == 1 ? 2 : 0;
    } else if (gear == 1) {
      n.on[0] = !n.on[0], n.on[1] = !n.on[1];
      n.sequence = n.on[1] && sequence == 0 ? 1 : 0;
    } else {
      n.on[2] = !n.on[2], n.on[1] = !n.on[1];
      if (n.on[2] && sequence == 2)
        n.on[0] = !n.on[0];
      else
        n.sequence = 0;
    }
    return n;
  }
  bool Solved() const { return on[0] && on[1] && on[2]; }
};

std::vector<int> GearsSolution() {
  std::map<TGears, std::pair<TGears, int>> seen{{TGears(), {TGears(), -1}}};
  std::queue<TGears> open;
  open.push(TGears());
  TGears goal;
  bool found = false;
  while (!open.empty() && !found) {
    const TGears g = open.front();
    open.pop();
    for (int gear = 0; gear < 3 && !found; ++gear) {
      const TGears n = g.Click(gear);
      if (seen.count(n)) continue;
      seen[n] = {g, gear};
      open.push(n);
      if (n.Solved()) goal = n, found = true;
    }
  }
  std::vector<int> clicks;
  for (TGears g = goal; found && seen[g].second >= 0; g = seen[g].first) clicks.insert(clicks.begin(), seen[g].second);
  return clicks;
}

// ---- the dice: twelve dice in four columns and three rows, centred at
// (300 + 160 i, 300 + 160 j); two turned up with one symbol vanish after a
// second. The deal: the symbol of each die, column by column.
std::vector<std::pair<int, int>> DicePairs(const std::string& saved) {
  std::map<int, std::vector<int>> bySymbol;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j) {
      const std::string v = SavedValue(saved, "dices_puzzle." + std::to_string(i) + "_" + std::to_string(j) + "_category");
      if (v.empty()) return {};
      bySymbol[std::atoi(v.c_str())].push_back(3 * i + j);
    }
  std::vector<std::pair<int, int>> pairs;
  for (const auto& s : bySymbol) {
    if (s.second.size() != 2) return {};
    pairs.push_back({s.second[0], s.second[1]});
  }
  return pairs;
}

std::string DicePlay(const std::vector<std::pair<int, int>>& pairs, size_t from, size_t to, unsigned& t) {
  std::string e;
  for (size_t k = from; k < to; ++k) {
    for (int die : {pairs[k].first, pairs[k].second}) e += Click(t, 300 + 160 * (die / 3), 300 + 160 * (die % 3)), t += 200;
    t += 1200;
  }
  return e;
}

// A die's cream rim (the felt under a removed die is green).
bool IsDieRim(const uint8_t p[4]) { return p[0] > 170 && p[1] > 150 && p[2] > 120; }
bool IsRedChip(const uint8_t p[4]) { return p[0] > 180 && p[1] < 90 && p[2] < 90; }
bool IsGemGreen(const uint8_t p[4]) { return p[1] > p[0] + 60 && p[1] > p[2] + 20; }
bool IsMedallionBlue(const uint8_t p[4]) { return p[2] > p[0] + 30; }
// The circles' middle disc, pale stone (the wall behind it is near black).
bool IsMiddleDisc(const uint8_t p[4]) { return p[2] > 120; }

// The share of the points of a grid (4 pixels apart) over the rectangle
// where two frames differ clearly; -1 when either cannot be read.
double ChangedShare(const std::string& a, const std::string& b, int left, int top, int right, int bottom) {
  int w = 0, h = 0, w2 = 0, h2 = 0;
  std::vector<uint8_t> p, q;
  if (!GameRun::ReadImage(a, &w, &h, &p) || !GameRun::ReadImage(b, &w2, &h2, &q) || w != w2 || h != h2) return -1;
  int changed = 0, all = 0;
  for (int y = top; y < bottom; y += 4)
    for (int x = left; x < right; x += 4, ++all) {
      const uint8_t* u = p.data() + (size_t(y) * w + x) * 4;
      const uint8_t* v = q.data() + (size_t(y) * w + x) * 4;
      if (std::abs(u[0] - v[0]) + std::abs(u[1] - v[1]) + std::abs(u[2] - v[2]) > 60) ++changed;
    }
  return all ? double(changed) / all : -1;
}

TEST_F(GameRun, HallAndStoreroomPuzzlesAreSkippedOnceChargedAndTheHallsArePlayedFromTheirRules) {
  mIntro = true;
  mArguments = " --menu";
  const std::string road = game_run::HallRoad();
  // The first run: the suitcase's deal seen; the chip board played while
  // the second run plays the suitcase; the dice's deal seen.
  unsigned t = kCaseAt;
  std::string events = road + Click(t, kCase.x, kCase.y) + Snap(t + 1300, mTemp, "case_deal.png") +
                       Click(t + 1400, kClose[0], kClose[1]);
  t += 2900;
  // The chip board: the chip of cell (0, 0) carried to cell (1, 0), the
  // board closed and reopened.
  events += Click(t, kChips.x, kChips.y);
  t += 1200;
  events += Click(t, 345, 116) + Click(t + 300, 420, 116) + Snap(t + 800, mTemp, "chips_moved.png");
  events += Click(t + 900, kClose[0], kClose[1]);
  t += 2300;
  events += Click(t, kChips.x, kChips.y) + Snap(t + 1200, mTemp, "chips_reopen.png") + Click(t + 1300, kClose[0], kClose[1]);
  EXPECT_LT(t + 2800, kDiceAt);
  t = kDiceAt;
  events += Click(t, kDice.x, kDice.y) + Snap(t + 1300, mTemp, "dice_deal.png") + Click(t + 1400, kClose[0], kClose[1]);
  t += 2900;
  events += GemstoneSkipEvents(mTemp, t);
  for (const TOpening* o : {&kCarriage, &kCase, &kDoors, &kDice, &kGears}) events += SkipEvents(mTemp, *o, t);
  // The workshop's puzzles are solved then (a stretch put in below): they
  // open the storeroom.
  const unsigned workshop = t;
  events += Click(t, 590, 450);  // the storeroom
  t += 1500;
  // The circles wait for their middle ring: put in from the hand, the
  // puzzle closed, then skipped like the others.
  events += CirclesRingEvents(mTemp, t);
  events += Click(t, kClose[0], kClose[1]);
  t += 1600;
  // The slot machine (skipped in the puzzle run) shows its help page.
  events += Click(t, kSlot.x, kSlot.y) + Snap(t + 1200, mTemp, "slot_open.png") + Click(t + 1250, kHelpCard[0], kHelpCard[1]);
  events += Snap(t + 1900, mTemp, "slot_help.png") + Click(t + 2000, kHideHelp[0], kHideHelp[1]);
  events += Click(t + 3400, kClose[0], kClose[1]);  // the page fades out first
  t += 4900;
  // The register takes the workshop's button (the bag's fourth cell, after
  // the journal, the cabinet's key and the butterfly) into
  // its empty slot before it can be skipped; the pointer leaves the bag
  // first, which closes by itself.
  events += std::to_string(t) + ":move:600,300;";
  t += 5500;
  events += Click(t, kRegister.x, kRegister.y) + Click(t + 1500, 120, 720) + Click(t + 1900, 486, 704) +
            Click(t + 2300, 745, 389) + Click(t + 3500, kClose[0], kClose[1]);
  t += 5000;
  for (const TOpening* o : {&kRegister, &kClock, &kLock, &kCircles}) events += SkipEvents(mTemp, *o, t);
  events += std::to_string(t + 500) + ":close;";
  const TRunResult run = Start(mProgram, game_run::WithTheWorkshopSolved(events, workshop), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  // The pointer resting on the charged skip button over the chip board
  // shows its hover text beside it (white letters), gone in the frame after
  // the skip. The box starts right of the hint corner, whose ready glow
  // reaches x 202.
  const int white[3] = {255, 255, 255};
  EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + "/chips_hover.png", 210, 60, 380, 160, white, 30));
  EXPECT_FALSE(GameRun::AnyPixelNearIn(mTemp + "/chips_skipped.png", 210, 60, 380, 160, white, 30));
  // Each help page shows over its puzzle.
  for (const char* name : {"carriage", "case", "doors", "dice", "gears", "slot", "register", "clock", "lock", "circles"})
    EXPECT_GT(ChangedShare(mTemp + "/" + name + "_open.png", mTemp + "/" + name + "_help.png", 280, 140, 760, 600), 0.007)
        << name;
  // The chip carried to its new cell, kept there when the board is
  // reopened; the carriage's medallion
  // gone from the hall once skipped; the circles' middle disc shown once put
  // in from the hand.
  CheckPixels(mTemp, {
      {"/chips_moved.png", 420, 116, IsRedChip, true},
      {"/chips_reopen.png", 420, 116, IsRedChip, true},
      {"/chips_reopen.png", 345, 116, IsRedChip, false},
      // The gemstone on the study's desk, then taken; the board's chip in the
      // hall; cell (3, 3) empty until the gemstone is put there; once
      // skipped, the board gone from the hall.
      {"/study_gem.png", 716, 412, IsGemGreen, true},
      {"/study_gem_taken.png", 716, 412, IsGemGreen, false},
      {"/hall_gem.png", 395, 595, IsRedChip, true},
      {"/chips_gem_open.png", 570, 341, IsGemGreen, false},
      {"/chips_gem.png", 570, 341, IsGemGreen, true},
      {"/chips_after.png", 395, 595, IsRedChip, false},
      {"/carriage_after.png", 695, 245, IsMedallionBlue, false},
      {"/circles_ringless.png", 420, 300, IsMiddleDisc, false},
      {"/circles_ring.png", 420, 300, IsMiddleDisc, true},
  });
  const std::string saved = SavedGameText(mTemp);
  for (const char* key : {"g.doors_puzzle.state", "g.dices_puzzle.state", "g.cashregister_puzzle.state",
                          "g.butcherlock_puzzle.state"})
    EXPECT_EQ("solved", SavedValue(saved, key)) << key;
  EXPECT_EQ("win", SavedValue(saved, "case_puzzle.state"));
  EXPECT_EQ("win", SavedValue(saved, "bg13.puzzle.state"));
  EXPECT_EQ("true", SavedValue(saved, "butcher_gears.solved"));
  EXPECT_EQ("true", SavedValue(saved, "bigclock_solved"));
  EXPECT_EQ("win", SavedValue(saved, "circle_puzzle.state"));
  // The gemstone put on the board from the hand, then the board skipped.
  EXPECT_EQ("solved", SavedValue(saved, "g.dicegame_puzzle.state"));
  EXPECT_EQ("placed", SavedValue(saved, "dicegame_puzzle.chip_placed.state"));
  EXPECT_EQ("3", SavedValue(saved, "dicegame_puzzle.chip_3_3"));
  EXPECT_EQ("1", SavedValue(saved, "dicegame_puzzle.chip_1_0"));
  EXPECT_EQ("0", SavedValue(saved, "dicegame_puzzle.chip_0_0"));

  // The suitcase's letters as dealt, the dice as dealt.
  const std::vector<int> halves = CaseHalves(mTemp + "/case_deal.png", mProgram.substr(0, mProgram.rfind('/')) + "/assets/images/puzzles");
  ASSERT_EQ(6u, halves.size());
  const std::vector<std::pair<int, int>> pairs = DicePairs(saved);
  ASSERT_EQ(6u, pairs.size());
  for (const auto& entry : std::filesystem::directory_iterator(mTemp)) std::filesystem::remove_all(entry.path());

  // The second run: the suitcase and the dice opened at the same times and
  // played; the doors played half way, closed, reopened and finished; the
  // gears played.
  t = kCaseAt;
  events = road + Click(t, kCase.x, kCase.y);
  t += 1300;
  events += Snap(t, mTemp, "case_deal.png");
  t += 100;
  events += CasePlayEvents(halves, t);
  events += Snap(t + 300, mTemp, "case_code.png");
  t += 4000;
  events += Snap(t, mTemp, "hall_case.png");
  EXPECT_LT(t, kDiceAt);
  t = kDiceAt;
  events += Click(t, kDice.x, kDice.y);
  t += 1300;
  events += Snap(t, mTemp, "dice_deal.png");
  events += DicePlay(pairs, 0, 3, t);
  events += Click(t, kClose[0], kClose[1]);
  t += 1500;
  events += Click(t, kDice.x, kDice.y);
  t += 1300;
  events += Snap(t, mTemp, "dice_reopen.png");
  events += DicePlay(pairs, 3, 6, t);
  t += 2800;
  events += Snap(t, mTemp, "hall_dice.png");
  TDoors doors = {0, 1, 2, 3, 4, 5};
  const std::vector<std::pair<int, int>> doorMoves = DoorsSolution(doors);
  EXPECT_FALSE(doorMoves.empty());
  const size_t half = doorMoves.size() / 2;
  events += Click(t, kDoors.x, kDoors.y);
  t += 1300;
  events += DoorPresses(doors, {doorMoves.begin(), doorMoves.begin() + half}, t);
  events += Snap(t, mTemp, "doors_half.png") + Click(t + 100, kClose[0], kClose[1]);
  t += 1600;
  events += Click(t, kDoors.x, kDoors.y);
  t += 1300;
  events += Snap(t, mTemp, "doors_reopen.png");
  events += DoorPresses(doors, {doorMoves.begin() + half, doorMoves.end()}, t);
  events += Snap(t, mTemp, "doors_solved.png");
  t += 2500;
  events += Click(t, kGears.x, kGears.y);
  t += 1300 + 2100;  // the gears take clicks two seconds after opening
  const int gearAt[3][2] = {{385, 157}, {370, 385}, {385, 612}};
  const std::vector<int> gearClicks = GearsSolution();
  EXPECT_EQ(5u, gearClicks.size());
  for (int gear : gearClicks) events += Click(t, gearAt[gear][0], gearAt[gear][1]), t += 700;
  events += Snap(t + 500, mTemp, "gears_in.png");
  t += 3500;
  events += Snap(t, mTemp, "hall_played.png") + std::to_string(t + 500) + ":close;";
  const TRunResult second = Start(mProgram, events, "");
  SCOPED_TRACE(second.log);
  ASSERT_EQ(0, second.exitCode);
  const std::string played = SavedGameText(mTemp);
  EXPECT_EQ("win", SavedValue(played, "case_puzzle.state")) << "dealt otherwise than the first run?";
  EXPECT_EQ("solved", SavedValue(played, "g.dices_puzzle.state"));
  EXPECT_EQ(pairs, DicePairs(played)) << "dealt otherwise than the first run";
  EXPECT_EQ("solved", SavedValue(played, "g.doors_puzzle.state"));
  EXPECT_EQ("true", SavedValue(played, "butcher_gears.solved"));
  // Reopened, the dice of the three pairs found before show the felt, the
  // others their rims.
  for (size_t k = 0; k < pairs.size(); ++k)
    for (int die : {pairs[k].first, pairs[k].second}) {
      int w = 0, h = 0;
      uint8_t p[4];
      ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/dice_reopen.png", 300 + 160 * (die / 3), 300 + 160 * (die % 3) - 62, &w, &h, p));
      EXPECT_EQ(k >= 3, IsDieRim(p)) << "die " << die;
    }
}

}  // namespace
