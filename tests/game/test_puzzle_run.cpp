// The real program opens the carriage puzzle from the hall of the demo
// chapter. A first run walks to the hall, opens the puzzle and saves its
// frame; the pieces' orientations are read from that frame, the clicks
// that right them are worked out from the rule table (a click on piece 1
// turns 1 and 2, on 2 turns 2 and 3, on 3 only 3, on 4 turns 4 and 1, each
// a quarter turn clockwise), and a second run of the same road plays them:
// the puzzle closes and the hall hides the solved medallion. The first run
// goes on to the storeroom behind the hall: it plays the cash register (the
// seven keys of an "H", the handle, the gear and the ruby) and the clock
// (turns and slides found by a search over the clock's rules) to their
// ends, closing and reopening each half way, opens the slot machine, takes the spray can and sprays the laser
// beams with it until all three show, and opens the butcher's lock. A run of
// its own walks from the hall to the storeroom, drags the rotating circles'
// creature out along pointer paths worked out from the discs' geometry, and
// finds the rune pairs of the cellar below, leaving it and coming back
// half way.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <queue>

#include "hall_road.h"
#include "place_roads.h"
#include "platform/game_run_fixture.h"
#include "puzzle_run_steps.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;
using namespace game_run;

// The road of the chapter walk to the hall (see the chapter run test).
const std::string kRoad = game_run::HallRoad();
const int kCentres[4][2] = {{777, 379}, {613, 540}, {452, 370}, {613, 219}};
const int kTurns[4] = {0x3, 0x6, 0x4, 0x9};

bool IsCrown(const uint8_t p[4]) { return p[0] > 180 && p[1] > 120 && p[2] < 150; }
bool IsMedallionBlue(const uint8_t p[4]) { return p[2] > p[0] + 30; }

// The clock's rules: cells 0 top left, 1 top right, 2 bottom left, 3 bottom
// right, 4 above 1; a turn carries every grid piece one cell round (and a
// quarter turn), a piece slides into the empty cell beside it (never across
// the diagonal; cell 4 only to and from cell 1). Moves: -1 clockwise, -2
// back, else the cell clicked.
std::vector<int> ClockSolution() {
  using TState = std::array<int, 9>;
  const int cw[5] = {1, 3, 0, 2, 4}, ccw[5] = {2, 0, 3, 1, 4};
  auto slides = [](int from, int free) {
    if (from == 4 || free == 4) return from + free == 5;
    return from + free != 3;
  };
  const TState start = {0, 0, 1, 0, 2, 0, 3, 0, 4}, goal = {2, 3, 1, 2, 3, 3, 0, 1, 4};
  std::map<TState, std::pair<TState, int>> seen{{start, {start, 0}}};
  std::queue<TState> open;
  open.push(start);
  while (!open.empty() && !seen.count(goal)) {
    const TState s = open.front();
    open.pop();
    for (int move : {-1, -2, 0, 1, 2, 3}) {
      TState t = s;
      if (move < 0) {
        for (int k = 0; k < 4; ++k)
          if (t[2 * k] != 4) t[2 * k] = (move == -1 ? cw : ccw)[t[2 * k]], t[2 * k + 1] = (t[2 * k + 1] + (move == -1 ? 1 : 3)) % 4;
        t[8] = (move == -1 ? cw : ccw)[t[8]];
      } else {
        if (!slides(s[2 * move], s[8])) continue;
        std::swap(t[2 * move], t[8]);
        move = s[2 * move];
      }
      if (!seen.count(t)) seen[t] = {s, move}, open.push(t);
    }
  }
  std::vector<int> moves;
  for (TState s = goal; seen.count(goal) && s != start; s = seen[s].first) moves.insert(moves.begin(), seen[s].second);
  return moves;
}

// The rotating circles, played from their rules: discs about (600, 383),
// angles clockwise from up, slots of 45 degrees. The middle disc starts on
// slot 7, the outer on 4; the creature at the centre. Channels: the inner
// disc's at screen slots 0 and 5; the middle disc's local slots 3 (with the
// left checkpoint at radius 203.5), 6 (turning point at 180), 7 (turning
// point at 215); the outer disc's local slot 1 (turning point at 295), 7,
// the arc at 320 from local 180 to 315 degrees (the right checkpoint at
// screen angle 4.32) and the exit at local 0.
struct TCirclesPlay {
  std::string e;
  unsigned t;
  double x = 600, y = 383;
  static constexpr double kPi = 3.14159265358979;
  void Put(double r, double deg) {
    x = 600 + r * std::sin(deg * kPi / 180);
    y = 383 - r * std::cos(deg * kPi / 180);
  }
  std::string Point() const { return std::to_string(int(std::lround(x))) + "," + std::to_string(int(std::lround(y))); }
  void Event(const char* kind) { e += std::to_string(t) + ":" + kind + ":" + Point() + ";"; }
  void Move() { t += 20, Event("move"); }
  // Presses on the creature at (r, deg).
  void Press(double r, double deg) { Put(r, deg), t += 60, Event("down"); }
  void Release() { t += 40, Event("up"); }
  // Along the radial line at deg from r0 to r1 by steps of at most 12 pixels,
  // then a few more moves on the last point for the creature to catch up.
  void Pull(double deg, double r0, double r1) {
    const int n = int(std::ceil(std::fabs(r1 - r0) / 12));
    for (int k = 1; k <= n; ++k) Put(r0 + (r1 - r0) * k / n, deg), Move();
    for (int k = 0; k < 4; ++k) Move();
  }
  // Round the centre at radius r from deg0 to deg1 by steps of at most 0.04 rad.
  void Turn(double r, double deg0, double deg1) {
    const int n = int(std::ceil(std::fabs(deg1 - deg0) * kPi / 180 / 0.04));
    for (int k = 1; k <= n; ++k) Put(r, deg0 + (deg1 - deg0) * k / n), Move();
  }
};

// From the storeroom: the circles opened with their middle ring put in from
// the hand, the left blocker opened, closed
// and reopened (the creature where it was left), both blockers open and the
// creature led out; a frame at the opening, the reopening and the end.
std::string CirclesEvents(const std::string& folder, unsigned& t) {
  TCirclesPlay p;
  p.t = t;
  p.e = CirclesRingEvents(folder, p.t);
  p.e += std::to_string(p.t) + ":snap:" + folder + "/circles.png;";
  // The display's help card shows the circles' page; a second click on the
  // card leaves it shown, a click on the page hides it (the display, over
  // the puzzle, takes that click; the page is gone in 1 s).
  p.e += Click(p.t + 100, 96, 390) + std::to_string(p.t + 1300) + ":snap:" + folder + "/circles_help.png;";
  p.e += Click(p.t + 1400, 96, 390) + Click(p.t + 1450, 512, 210);
  p.t += 2600;
  p.Press(0, 0);
  p.Pull(225, 0, 182);       // channel 5 of the inner disc, on to the middle disc's turning point (local 6)
  p.Turn(182, 225, 360);     // middle disc 7 -> 2: its local slot 6 faces screen slot 0
  p.Release();
  p.Press(180, 0);
  p.Pull(0, 180, -4);        // back in by screen slot 0 to the centre
  p.Pull(225, 0, 215);       // out by screen slot 5 into local slot 3: the left checkpoint at 203.5
  p.Release();
  p.e += Click(p.t + 1300, 540, 747);  // the display's close button
  p.t += 2800;
  p.e += Click(p.t, 685, 605);
  p.t += 1600;
  p.e += std::to_string(p.t) + ":snap:" + folder + "/circles_reopen.png;";
  p.Press(203.5, 225);
  p.Pull(225, 203.5, 297);   // into the outer disc's local slot 1 and its turning point at 295
  p.Turn(297, 225, 405);     // outer disc 4 -> 0
  p.Release();
  p.Press(295, 45);
  p.Pull(45, 295, 213);      // in to the middle disc's turning point at local 7
  p.Turn(213, 45, -45);      // middle disc 2 -> 0
  p.Release();
  p.Press(215, 315);
  p.Pull(315, 215, 321);     // out by the outer disc's local slot 7 to the arc's end
  p.Turn(321, 315, 240);     // round the arc over the right checkpoint at 4.32
  p.Release();
  p.t += 1200;
  p.Press(320, 4.32 * 180 / TCirclesPlay::kPi);
  p.Turn(320, 4.32 * 180 / TCirclesPlay::kPi, 320);  // back to the arc's end
  p.Release();
  p.Press(320, 315);
  p.Pull(315, 320, 213);     // in to the middle disc's turning point at local 7
  p.Turn(213, 315, 360);     // middle disc 0 -> 1: its channel 16 faces the exit
  p.Release();
  p.Press(215, 0);
  p.Pull(0, 215, 378);       // out through the exit past 370
  p.e += std::to_string(p.t + 10) + ":snap:" + folder + "/circles_out.png;";
  p.t += 100;
  p.Put(372, 0), p.Move();   // the next move wins
  p.Release();
  p.t += 2500;
  p.e += std::to_string(p.t) + ":snap:" + folder + "/storeroom_circles.png;";
  t = p.t;
  return p.e;
}

// From the storeroom: the slot machine opened and its case opened, which
// deals the drums (frames a random multiple of 3). Both runs of the slot and
// lock test do exactly this, so that the second is dealt as the first.
std::string SlotCaseEvents(const std::string& folder, unsigned& t) {
  std::string e = Click(t, 775, 395);
  t += 1700;
  e += HoverClick(t, 627, 481);
  t += 800;
  return e + Snap(t, folder, "slot_case.png");
}

// The slot machine played from its rules, the case open on the dealt drum
// frames: a lower button turns its drum 3 frames on, a seven stuck through a
// window records its drum's frame, and a spin wins when stickers 0, 1, 2
// recorded 0, 6, 0. Each drum is turned to that frame, sticker s picked up
// and stuck on drum s; the case closed, the handle pulled (the spin takes
// 3.5 s, the cheese slides out in 1 s) and the cheese taken.
std::string SlotPlayEvents(const std::string& folder, const int frames[3], unsigned& t) {
  const int down[3][2] = {{521, 390}, {634, 403}, {756, 418}};
  const int stickers[3][2] = {{297, 130}, {866, 557}, {898, 110}};
  const int windows[3][2] = {{490, 270}, {620, 280}, {760, 290}};
  const int targets[3] = {0, 6, 0};
  std::string e;
  for (int d = 0; d < 3; ++d)
    for (int k = (targets[d] - frames[d] + 18) % 18 / 3; k > 0; --k) e += HoverClick(t, down[d][0], down[d][1]), t += 300;
  for (int s = 0; s < 3; ++s) {
    e += Click(t, stickers[s][0], stickers[s][1]) + Click(t + 300, windows[s][0], windows[s][1]);
    t += 600;
  }
  e += Snap(t, folder, "slot_stuck.png") + HoverClick(t + 100, 627, 481) + Click(t + 600, 894, 164);
  e += Snap(t + 6100, folder, "slot_won.png") + Click(t + 6200, 596, 543);
  t += 8700;
  return e + Snap(t, folder, "storeroom_slot.png");
}

// The butcher's lock: the stone (piece 5) and the pieces of its column
// (moves 0 up, 1 down) or row (2 left, 3 right) shift one cell with
// wrap-around; solved when cell (column i, row j) holds piece i + 3 j + 1.
// Cells are indexed i + 3 j.
using TLockBoard = std::array<int, 9>;
int LockStone(const TLockBoard& b) { return int(std::find(b.begin(), b.end(), 5) - b.begin()); }
TLockBoard LockMove(const TLockBoard& b, int dir) {
  const int c = LockStone(b) % 3, r = LockStone(b) / 3;
  // The line's cells in the order the move pulls them from: each takes its
  // successor's piece, the last the first's.
  auto cell = [&](int k) {
    const int m = dir == 0 || dir == 2 ? k % 3 : 2 - k % 3;
    return dir < 2 ? c + 3 * m : m + 3 * r;
  };
  TLockBoard n = b;
  for (int k = 0; k < 3; ++k) n[cell(k)] = b[cell(k + 1)];
  return n;
}

// The fewest moves that solve the board (empty when none is found).
std::vector<int> LockSolution(const TLockBoard& board) {
  std::map<TLockBoard, std::pair<TLockBoard, int>> seen{{board, {board, -1}}};
  std::queue<TLockBoard> open;
  open.push(board);
  const TLockBoard goal = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  while (!open.empty() && !seen.count(goal)) {
    const TLockBoard b = open.front();
    open.pop();
    for (int dir = 0; dir < 4; ++dir) {
      const TLockBoard n = LockMove(b, dir);
      if (!seen.count(n)) seen[n] = {b, dir}, open.push(n);
    }
  }
  std::vector<int> moves;
  for (TLockBoard b = goal; seen.count(goal) && b != board; b = seen[b].first) moves.insert(moves.begin(), seen[b].second);
  return moves;
}

// The lock opened from the storeroom, the handle on its picture taken, the
// moves played: each a press on the arrow that stands on the stone's column
// (top, bottom) or row (left, right), released before the move ends.
std::string LockPlayEvents(const std::string& folder, TLockBoard board, unsigned& t) {
  std::string e = Click(t, 280, 160);
  t += 1700;
  e += Snap(t, folder, "lock_deal.png") + Click(t + 100, 300, 300);
  t += 1600;
  const int columnX[3] = {505, 630, 750}, rowY[3] = {240, 360, 470};
  for (int dir : LockSolution(board)) {
    const int c = LockStone(board) % 3, r = LockStone(board) / 3;
    const int x = dir < 2 ? columnX[c] : dir == 2 ? 392 : 863, y = dir < 2 ? (dir == 0 ? 117 : 593) : rowY[r];
    e += HoverClick(t, x, y);
    t += 450;
    board = LockMove(board, dir);
  }
  t += 2800;
  return e + Snap(t, folder, "storeroom_lock.png");
}

// The rune cellar below the storeroom: the stones' centres (the scene's
// layout); stone k and stone k + 9 carry one sign.
const int kStones[18][2] = {{285, 470}, {425, 560}, {405, 650}, {765, 470}, {785, 560}, {765, 650},
                            {525, 470}, {545, 560}, {525, 650}, {645, 470}, {905, 560}, {305, 560},
                            {885, 650}, {405, 470}, {665, 560}, {645, 650}, {885, 470}, {285, 650}};

// Down the trapdoor, the flashlight on, one wrong pair, then the nine pairs,
// going up to the storeroom and down again after the fourth.
std::string RuneEvents(const std::string& folder, unsigned& t) {
  std::string e = Click(t, 930, 605);
  t += 2200;
  e += std::to_string(t) + ":snap:" + folder + "/cellar.png;" + Click(t + 100, 160, 552);
  t += 700;
  auto pick = [&](int k, unsigned wait) {
    e += Click(t, kStones[k][0], kStones[k][1]);
    t += wait;
  };
  pick(0, 1100), pick(1, 2100);
  for (int k = 0; k < 9; ++k) {
    pick(k, 1100), pick(k + 9, 1100);
    if (k == 0) e += std::to_string(t) + ":snap:" + folder + "/cellar_pair.png;";
    t += 1000;
    if (k != 3) continue;
    // Up to the storeroom and down again: the pairs found stay found, and
    // the flashlight is switched on anew.
    e += Click(t, 925, 315);
    t += 2000;
    e += Click(t, 930, 605);
    t += 2200;
    e += std::to_string(t) + ":snap:" + folder + "/cellar_again.png;" + Click(t + 100, 160, 552);
    t += 700;
  }
  t += 1500;
  e += std::to_string(t) + ":snap:" + folder + "/cellar_done.png;";
  return e;
}

// A rune stone's grey (the floor is a dark brown below 45 in red).
bool IsStone(const uint8_t p[4]) { return p[0] > 60 && std::abs(int(p[0]) - int(p[2])) < 30 && std::abs(int(p[0]) - int(p[1])) < 20; }

bool IsCreature(const uint8_t p[4]) { return p[2] > p[1] + 50 && p[0] > p[1] + 30; }

// From the open carriage puzzle: its close button, the lit door to the
// storeroom, the register and the clock played to their ends, the slot
// machine and the lock opened; a frame of each.
std::string WorkshopEvents(const std::string& folder) {
  std::string e = Click(25000, 540, 747) + Click(26500, 590, 450) + Click(28300, 255, 395);
  // The workshop's button (the bag's fourth cell, after the journal, the
  // cabinet's key and the butterfly) into the register's empty slot first;
  // the pointer then leaves the bag, which closes by itself.
  e += Click(29800, 120, 720) + Click(30200, 486, 704) + Click(30600, 745, 389) + "30700:move:600,300;";
  unsigned t = 31800;
  e += std::to_string(t - 100) + ":snap:" + folder + "/register_first.png;";
  const int keys[7][2] = {{482, 286}, {752, 286}, {482, 344}, {619, 344}, {753, 344}, {483, 398}, {754, 398}};
  for (int k = 0; k < 7; ++k) {
    e += Click(t, keys[k][0], keys[k][1]), t += 700;
    if (k != 3) continue;
    // Closed half way and reopened: the keys pressed so far stay down.
    e += std::to_string(t) + ":snap:" + folder + "/register_half.png;" + Click(t + 100, 540, 747);
    t += 1600;
    e += Click(t, 255, 395);
    t += 1500;
    e += std::to_string(t - 100) + ":snap:" + folder + "/register_reopen.png;";
  }
  e += Click(t + 100, 870, 183);
  e += std::to_string(t + 700) + ":snap:" + folder + "/register_open.png;";
  e += Click(t + 800, 550, 537) + Click(t + 1100, 714, 530);
  t += 2800;
  e += std::to_string(t) + ":snap:" + folder + "/workshop.png;" + Click(t + 100, 505, 225);
  t += 1700;
  const int cells[5][2] = {{497, 376}, {717, 376}, {497, 596}, {717, 596}, {717, 156}};
  const std::vector<int> clockMoves = ClockSolution();
  for (size_t k = 0; k < clockMoves.size(); ++k) {
    const int move = clockMoves[k];
    e += move == -1 ? Click(t, 327, 360) : move == -2 ? Click(t, 911, 360) : Click(t, cells[move][0], cells[move][1]);
    t += move < 0 ? 880 : 580;
    if (k + 1 != clockMoves.size() / 2) continue;
    // Closed half way and reopened: the pieces stay where they were moved.
    t += 300;
    e += std::to_string(t) + ":snap:" + folder + "/clock_half.png;" + Click(t + 100, 540, 747);
    t += 1600;
    e += Click(t, 505, 225);
    t += 1700;
    e += std::to_string(t - 100) + ":snap:" + folder + "/clock_reopen.png;";
  }
  e += std::to_string(t + 300) + ":snap:" + folder + "/clock.png;";
  t += 4200;
  e += std::to_string(t) + ":snap:" + folder + "/workshop2.png;" + Click(t + 100, 775, 395);
  t += 1600;
  e += std::to_string(t) + ":snap:" + folder + "/slot.png;" + Click(t + 100, 540, 747);
  // The spray can from under the bench into the bag (its fourth cell, after
  // the journal, the cabinet's key and the butterfly), held from the bag and
  // sprayed on the laser beams with the button kept down.
  t += 1500;
  e += std::to_string(t) + ":snap:" + folder + "/storeroom.png;" + Click(t + 100, 254, 588) + Click(t + 1000, 120, 720);
  e += std::to_string(t + 2000) + ":snap:" + folder + "/bag.png;" + Click(t + 2200, 486, 704);
  e += std::to_string(t + 3000) + ":down:530,548;" + std::to_string(t + 3200) + ":move:540,548;" +
       std::to_string(t + 3400) + ":move:530,552;" + std::to_string(t + 3600) + ":up:530,552;";
  e += std::to_string(t + 3300) + ":snap:" + folder + "/spraying.png;";
  e += std::to_string(t + 5500) + ":snap:" + folder + "/laser.png;" + Click(t + 5700, 486, 704);  // the can put back
  t += 6500;
  e += Click(t, 280, 160);
  t += 1500;
  e += std::to_string(t) + ":snap:" + folder + "/lock.png;" + std::to_string(t + 100) + ":close;";
  return e;
}

bool IsBrass(const uint8_t p[4]) { return p[0] > 150 && p[1] > 100 && p[2] < 110; }
// A laser beam's white-hot pink core.
bool IsBeam(const uint8_t p[4]) { return p[0] > 220 && p[1] > 120 && p[2] > 120 && p[1] < 235; }

std::string Events(const std::string& folder, const std::string& tail) {
  return kRoad + "22000:snap:" + folder + "/hall.png;22500:down:735,245;22520:up:735,245;" +
         "24500:snap:" + folder + "/puzzle.png;" + tail;
}

TEST_F(GameRun, CarriagePuzzleOpensFromTheHallAndIsSolvedByItsRules) {
  mIntro = true;
  mArguments = " --menu";
  // The hall's and the workshop's puzzles are solved before the storeroom
  // (a stretch put in as the carriage is closed): they open its door.
  const TRunResult first = Start(mProgram, game_run::WithTheStoreroomOpen(Events(mTemp, WorkshopEvents(mTemp)), 26000), "");
  SCOPED_TRACE(first.log);
  ASSERT_EQ(0, first.exitCode);
  // The medallion on the hall's wall before the puzzle is opened.
  bool hallShowsMedallion = false;
  {
    int w = 0, h = 0;
    uint8_t p[4];
    ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/hall.png", 695, 245, &w, &h, p));
    hallShowsMedallion = IsMedallionBlue(p);
  }
  // The storeroom: the register's drawer out with its ruby, the register gone
  // once gear and ruby are taken, the clock whole (each quarter's colour in
  // its place) and then gone, the slot machine open; the laser beams barely
  // there until the spray can shows all three at full strength; the lock
  // open.
  CheckPixels(mTemp, {
        {"/register_open.png", 714, 530, [](const uint8_t* p) { return p[0] > 150 && p[1] < 80 && p[2] < 100; }, true},
        {"/workshop.png", 200, 340, IsBrass, false},
        {"/clock.png", 524, 403, [](const uint8_t* p) { return p[0] > 150 && p[1] > 120 && p[2] < 80; }, true},
        {"/clock.png", 690, 403, [](const uint8_t* p) { return p[0] > 150 && p[1] < 100 && p[2] < 100; }, true},
        {"/clock.png", 524, 569, [](const uint8_t* p) { return p[1] > p[0] + 40 && p[1] > p[2] + 40; }, true},
        {"/clock.png", 690, 569, [](const uint8_t* p) { return p[2] > p[0] + 60; }, true},
        {"/workshop2.png", 505, 250, [](const uint8_t* p) { return p[0] > 200 && p[1] > 190 && p[2] > 160; }, false},
        {"/slot.png", 415, 300, [](const uint8_t* p) { return p[0] > 120 && p[1] < 70; }, true},
        {"/storeroom.png", 620, 508, IsBeam, false},
        {"/laser.png", 620, 508, IsBeam, true},
        {"/laser.png", 620, 548, IsBeam, true},
        {"/laser.png", 620, 588, IsBeam, true},
        {"/lock.png", 250, 150, [](const uint8_t* p) { return p[0] > 60 && std::abs(int(p[0]) - int(p[2])) < 30; }, true},
  });
  // Closed half way and reopened, the register's keys and the clock's
  // pieces show as they were left (the solved ends above need the moves
  // made before the closing); the register's first keys were up at first.
  EXPECT_LT(GameRun::MeanDifference(mTemp + "/register_half.png", mTemp + "/register_reopen.png", 430, 250, 800, 420), 6);
  EXPECT_GT(GameRun::MeanDifference(mTemp + "/register_first.png", mTemp + "/register_half.png", 430, 250, 800, 420), 6);
  EXPECT_LT(GameRun::MeanDifference(mTemp + "/clock_half.png", mTemp + "/clock_reopen.png", 390, 120, 830, 700), 6);
  // The clicks that solve the deal a frame shows: each piece's crown points
  // up (0), right (1), down (2) or left (3); the fewest clicks bring every
  // piece upright (counts 0..3 a piece). Empty when the frame cannot be read.
  auto playsFor = [](const std::string& frame, const std::string& snapDir) {
    int quarters[4];
    for (int i = 0; i < 4; ++i) {
      quarters[i] = -1;
      const int dx[4] = {0, 80, 0, -80}, dy[4] = {-80, 0, 80, 0};
      for (int d = 0; d < 4; ++d) {
        int w = 0, h = 0;
        uint8_t pixel[4];
        if (GameRun::ReadPixel(frame, kCentres[i][0] + dx[d], kCentres[i][1] + dy[d], &w, &h, pixel) &&
            IsCrown(pixel))
          quarters[i] = d;
      }
      if (quarters[i] != 1 && quarters[i] != 3) {
        ADD_FAILURE() << "piece " << i + 1 << " reads " << quarters[i] << " in " << frame;
        return std::string();
      }
    }
    int best[4] = {}, bestTotal = 99;
    for (int code = 0; code < 256; ++code) {
      int clicks[4], q[4] = {quarters[0], quarters[1], quarters[2], quarters[3]}, total = 0;
      for (int i = 0; i < 4; ++i) total += clicks[i] = (code >> (2 * i)) & 3;
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          if (kTurns[i] & (1 << j)) q[j] += clicks[i];
      if (q[0] % 4 || q[1] % 4 || q[2] % 4 || q[3] % 4 || total >= bestTotal) continue;
      bestTotal = total;
      std::copy(clicks, clicks + 4, best);
    }
    std::string plays;
    unsigned at = 27000;
    for (int i = 0; i < 4; ++i)
      for (int k = 0; k < best[i]; ++k, at += 900)
        plays += std::to_string(at) + ":down:" + std::to_string(kCentres[i][0]) + "," +
                 std::to_string(kCentres[i][1]) + ";" + std::to_string(at + 20) + ":up:" +
                 std::to_string(kCentres[i][0]) + "," + std::to_string(kCentres[i][1]) + ";";
    return plays + std::to_string(at + 2500) + ":snap:" + snapDir + "/solved.png;" +
           std::to_string(at + 3000) + ":close;";
  };
  // The second run starts as the first did: no player profile, no save; on
  // the virtual clock it deals as the first did.
  const std::string deal = mTemp + "_deal.png";
  std::filesystem::copy_file(mTemp + "/puzzle.png", deal, std::filesystem::copy_options::overwrite_existing);
  for (const auto& entry : std::filesystem::directory_iterator(mTemp)) std::filesystem::remove_all(entry.path());
  const std::string plays = playsFor(deal, mTemp);
  std::filesystem::remove(deal);
  ASSERT_FALSE(plays.empty());
  const TRunResult second = Start(mProgram, Events(mTemp, plays), "");
  ASSERT_EQ(0, second.exitCode) << second.log;
  EXPECT_EQ(plays, playsFor(mTemp + "/puzzle.png", mTemp)) << "dealt otherwise than the first run";
  SCOPED_TRACE(second.log);
  // The second run walked the same road: the hall showed the medallion again.
  {
    int w = 0, h = 0;
    uint8_t p[4];
    ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/hall.png", 695, 245, &w, &h, p));
    EXPECT_TRUE(IsMedallionBlue(p)) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
  }

  EXPECT_TRUE(hallShowsMedallion);
  int w = 0, h = 0;
  uint8_t p[4];
  ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/solved.png", 695, 245, &w, &h, p));
  EXPECT_FALSE(IsMedallionBlue(p)) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
}

}  // namespace
namespace {

// The lock is opened first at this game time in both runs of the test
// below: its board is shuffled from the clock when first opened.
constexpr unsigned kLockAt = 44000;

// The slot machine's skip, in the first run after the circles: the
// machine reopened, its skip button clicked once charged (210 s of game
// time in the opening, waited as one long frame); the storeroom then hides
// the machine and a click where it stood opens nothing.
std::string SlotSkipEvents(const std::string& folder, unsigned& t) {
  std::string e = Click(t, 775, 395);
  t += 1700;
  e += std::to_string(t) + ":skip:210000;";
  t += 210500;
  e += HoverClick(t, 95, 85) + Click(t + 2500, 775, 395);
  t += 4300;
  return e + Snap(t, folder, "storeroom_reclick.png");
}

// The slot machine's red body (the puzzle showing, or its picture in the
// storeroom at (720, 440)); the pink of the lock's picture there at (258, 140).
bool IsSlotBody(const uint8_t p[4]) { return p[0] > 120 && p[1] < 70; }
bool IsLockPink(const uint8_t p[4]) { return p[0] > 200 && p[1] > 120 && p[2] > 140; }

// From the hall to the storeroom. The first run deals the slot machine's
// drums (its case opened) and the lock's board (the lock opened), clicks the
// machine's skip before it is charged (nothing happens), plays the rotating
// circles from their rules (their help page shown, closed and reopened on
// the way), skips the slot machine once charged, then goes down to the rune
// cellar where the flashlight shows the stones and the nine pairs are found
// (up to the storeroom and down again after the fourth).
// The deals are read from the saved game it leaves; a second run, dealt as
// the first, plays the slot machine and the lock from their rules.
TEST_F(GameRun, CirclesSlotLockAndRuneCellarArePlayedFromTheirRules) {
  mIntro = true;
  mArguments = " --menu";
  unsigned t = 24500;
  const std::string storeroom = kRoad + Click(22500, 590, 450);
  std::string events = storeroom + SlotCaseEvents(mTemp, t);
  events += Click(t + 100, 540, 747);
  t += 1500;
  events += Click(t, 775, 395) + HoverClick(t + 1700, 95, 85) + std::to_string(t + 2300) + ":snap:" + mTemp +
            "/slot_uncharged.png;" + Click(t + 2400, 540, 747);
  t = kLockAt;
  events += Click(t, 280, 160) + std::to_string(t + 1700) + ":snap:" + mTemp + "/lock_first.png;" + Click(t + 1800, 540, 747);
  t += 3300;
  events += CirclesEvents(mTemp, t);
  events += SlotSkipEvents(mTemp, t);
  events += RuneEvents(mTemp, t);
  events += std::to_string(t + 1500) + ":close;";
  // The hall's and the workshop's puzzles are solved first: they open the
  // storeroom.
  const TRunResult run = Start(mProgram, game_run::WithTheStoreroomOpen(events, 22500), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  // The creature at the centre, then where it was left when the puzzle was
  // closed (the left checkpoint), the storeroom without the solved circles;
  // the cellar's stones, the first pair gone and another stone still there.
  CheckPixels(mTemp, {
      {"/circles.png", 600, 383, IsCreature, true},
      {"/circles_reopen.png", 456, 527, IsCreature, true},
      {"/circles_reopen.png", 600, 383, IsCreature, false},
      {"/storeroom_circles.png", 685, 605, IsCreature, false},
      {"/storeroom_circles.png", 930, 605, [](const uint8_t* p) { return p[0] > 40 && p[0] > p[2] + 20; }, true},
      {"/cellar.png", kStones[0][0], kStones[0][1], IsStone, true},
      {"/cellar_pair.png", kStones[0][0], kStones[0][1], IsStone, false},
      {"/cellar_pair.png", kStones[9][0], kStones[9][1], IsStone, false},
      {"/cellar_pair.png", kStones[12][0], kStones[12][1], IsStone, true},  // away from the flashlight's spot
      // Entered again after four pairs: those stones are gone, the others there.
      {"/cellar_again.png", kStones[0][0], kStones[0][1], IsStone, false},
      {"/cellar_again.png", kStones[12][0], kStones[12][1], IsStone, false},
      {"/cellar_again.png", kStones[4][0], kStones[4][1], IsStone, true},
      {"/cellar_again.png", kStones[13][0], kStones[13][1], IsStone, true},
  });
  // The help card showed the circles' page: dark title ink on the page's
  // light paper in the title's band, no such paper without it.
  const int title[3] = {90, 40, 20}, paper[3] = {242, 232, 206};
  EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + "/circles_help.png", 410, 192, 615, 228, title, 20));
  EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + "/circles_help.png", 410, 192, 615, 228, paper, 12));
  EXPECT_FALSE(GameRun::AnyPixelNearIn(mTemp + "/circles.png", 410, 192, 615, 228, paper, 12));
  // The creature escaped and every rune pair was found.
  const std::string saved = SavedGameText(mTemp);
  EXPECT_NE(saved.find("name=\"circle_puzzle.state\" value=\"win\""), std::string::npos);
  EXPECT_NE(saved.find("name=\"bg51.witch_dead.state\" value=\"true\""), std::string::npos);
  EXPECT_NE(saved.find("name=\"circles_puzzle.blocker_r\" value=\"open\""), std::string::npos);
  // The slot machine: open, still open after the uncharged skip click, then
  // skipped: solved without the cheese dropping, hidden in the storeroom,
  // and nothing opens where it stood.
  CheckPixels(mTemp, {
      {"/slot_case.png", 415, 300, IsSlotBody, true},
      {"/slot_uncharged.png", 415, 300, IsSlotBody, true},
      {"/storeroom_circles.png", 720, 440, IsSlotBody, true},
      {"/storeroom_circles.png", 258, 140, IsLockPink, true},
      {"/storeroom_reclick.png", 415, 300, IsSlotBody, false},
      {"/storeroom_reclick.png", 720, 440, IsSlotBody, false},
  });
  EXPECT_EQ("true", SavedValue(saved, "avtomat.solved"));
  EXPECT_EQ("", SavedValue(saved, "avtomat.win"));

  // The deals: the drums' frames as the case opening left them, the lock's
  // pieces cell by cell.
  int frames[3];
  for (int d = 0; d < 3; ++d) {
    frames[d] = std::atoi(SavedValue(saved, "avtomat.current_baraban_frame_" + std::to_string(d)).c_str());
    ASSERT_EQ(0, frames[d] % 3) << "drum " << d;
  }
  TLockBoard board;
  for (int k = 0; k < 9; ++k)
    board[k] = std::atoi(
        SavedValue(saved, "butcherlock_puzzle.current.position.id." + std::to_string(k % 3) + "_" + std::to_string(k / 3)).c_str());
  ASSERT_EQ(5, board[4]) << "the stone starts in the middle";
  ASSERT_FALSE(LockSolution(board).empty());
  for (const auto& entry : std::filesystem::directory_iterator(mTemp)) std::filesystem::remove_all(entry.path());

  // The second run: the same road and case opening, the slot machine played,
  // the lock opened at the same time and played.
  t = 24500;
  events = storeroom + SlotCaseEvents(mTemp, t);
  events += SlotPlayEvents(mTemp, frames, t);
  ASSERT_LT(t, kLockAt);
  t = kLockAt;
  events += LockPlayEvents(mTemp, board, t);
  events += std::to_string(t + 500) + ":close;";
  const TRunResult second = Start(mProgram, game_run::WithTheStoreroomOpen(events, 22500), "");
  SCOPED_TRACE(second.log);
  ASSERT_EQ(0, second.exitCode);
  const std::string played = SavedGameText(mTemp);
  EXPECT_EQ("true", SavedValue(played, "avtomat.win")) << "dealt otherwise than the first run?";
  EXPECT_EQ("true", SavedValue(played, "avtomat.solved"));
  EXPECT_EQ("solved", SavedValue(played, "g.butcherlock_puzzle.state"));
  CheckPixels(mTemp, {
      {"/slot_won.png", 415, 300, IsSlotBody, true},
      {"/storeroom_slot.png", 415, 300, IsSlotBody, false},
      {"/storeroom_slot.png", 720, 440, IsSlotBody, false},
      {"/lock_deal.png", 585, 320, IsLockPink, true},
      {"/storeroom_lock.png", 258, 140, IsLockPink, false},
  });
}

}  // namespace
