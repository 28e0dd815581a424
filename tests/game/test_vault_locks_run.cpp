// The real program plays the vault's spider lock and surgeon's panels by
// their rules, and opens, plays a move on, reopens and skips the slate of
// noughts and crosses. The chips and the screwdriver are taken from the
// vault's floor. The spider lock: each chip goes in from the bag, the
// board's chips are slid (a search over the grooves finds the fewest
// slides that bring the numbered chips to their slots), the arrow, the key
// and the clock detail are taken; it is closed and opened again before
// each chip after the first. The surgeon: the four bolts are unscrewed, the
// signs pressed in their order, the lights stepped to green and the
// sliders switched to their second side (closed and opened again after
// the signs), then the scalpel is taken. The slate: a cross in its corner,
// the computer's answer, closed and opened again with both marks, then
// skipped once its skip button is charged. The vault's other machines
// (played to their ends by another run) are skipped, the birds, the snakes
// and the safe after one move of their rules and a closing and opening
// that keep it; then no machine opens again. Frames are saved along the
// way and their pixels checked.
#include <array>
#include <cstdlib>
#include <map>
#include <queue>
#include <vector>

#include "hall_road.h"
#include "place_roads.h"
#include "platform/game_run_fixture.h"
#include "run_events.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

using game_run::At;
using game_run::Click;
using game_run::Snap;

// The vault's niches (upper shelf: slate, safe, snake lock, statue; lower
// shelf: spider lock, surgeon, snakes, birds), the things on its
// floor (chips 1 to 3, the screwdriver), the bag and its third cell (the
// first two hold the journal and the cabinet's key; an item used up leaves its cell to the
// next), a puzzle's close and skip buttons.
const int kNiches[8][2] = {{250, 190}, {430, 190}, {610, 190}, {790, 190},
                           {250, 390}, {430, 390}, {610, 390}, {790, 390}};
const int* const kSlate = kNiches[0];
const int* const kSpider = kNiches[4];
const int* const kSurgeon = kNiches[5];
// The vault's other machines; before some are skipped, one move of its
// rules is made, and it is closed and opened again: the move's part of the
// picture (left, top, right, bottom) shows it still.
struct TOther {
  const char* name;
  const int* niche;
  int part[4];
};
const TOther kOthers[5] = {
    {"wings", kNiches[7], {242, 140, 320, 300}},       // the first two wings swapped
    {"snakes", kNiches[6], {557, 348, 637, 428}},      // snake 3 opened
    {"statue", kNiches[3], {0, 0, 0, 0}},              // none: see Moves
    {"snake_lock", kNiches[2], {0, 0, 0, 0}},          // none: see Moves
    {"safe", kNiches[1], {366, 344, 446, 424}},        // the left dial turned
};
// Only skipped: the statue and the snake lock (the vault run moves them,
// closes and opens them again, and plays them to their ends).
bool Moves(const TOther& other) { return other.part[2] > 0; }
std::string Move(const TOther& other, unsigned ms) {
  const std::string name = other.name;
  if (name == "wings") return Click(ms, 288, 186) + Click(ms + 500, 262, 274);
  if (name == "snakes") return Click(ms, 597, 388);
  return Click(ms, 406, 384);
}
const int kFloor[4][2] = {{445, 637}, {505, 637}, {565, 637}, {665, 635}};
const int kBag[2] = {120, 720}, kThirdCell[2] = {406, 704}, kClose[2] = {540, 747}, kSkip[2] = {90, 110};

// The spider lock's slots and the grooves between them.
const int kSlot[7][2] = {{541, 326}, {675, 328}, {606, 442}, {824, 503}, {388, 498}, {607, 114}, {608, 369}};
const int kGroove[12][2] = {{0, 6}, {1, 6}, {2, 6}, {0, 1}, {1, 2}, {0, 2}, {0, 5}, {1, 5}, {1, 3}, {2, 3}, {2, 4}, {0, 4}};
// What each uncovered cover gives (the arrow, the key, the clock detail):
// the middle of its picture.
const int kPrize[3][2] = {{725, 429}, {478, 421}, {611, 241}};

using TBoard = std::array<int, 7>;  // the chip in each slot, -1 for none
bool Joined(int a, int b) {
  for (const auto& g : kGroove)
    if ((g[0] == a && g[1] == b) || (g[0] == b && g[1] == a)) return true;
  return false;
}
// The fewest clicks that bring chips 3 .. 3 + stage to slots 0 .. stage:
// a click on a shown chip slides it into the empty slot when a groove
// joins them; chips 4 and 5 are shown only once their chip item is in.
std::vector<int> SpiderClicks(TBoard& board, int stage) {
  auto solved = [stage](const TBoard& b) {
    for (int k = 0; k <= stage; ++k)
      if (b[k] != 3 + k) return false;
    return true;
  };
  std::map<TBoard, std::pair<TBoard, int>> seen{{board, {board, -1}}};
  std::queue<TBoard> open;
  open.push(board);
  TBoard goal = board;
  bool found = solved(board);
  while (!open.empty() && !found) {
    const TBoard b = open.front();
    open.pop();
    int empty = 0;
    while (b[empty] != -1) ++empty;
    for (int s = 0; s < 7 && !found; ++s) {
      if (b[s] < 0 || b[s] > 3 + stage || !Joined(s, empty)) continue;
      TBoard next = b;
      std::swap(next[s], next[empty]);
      if (seen.count(next)) continue;
      seen[next] = {b, s};
      open.push(next);
      if (solved(next)) goal = next, found = true;
    }
  }
  std::vector<int> clicks;
  if (!found) return clicks;
  for (TBoard b = goal; seen[b].second >= 0; b = seen[b].first) clicks.insert(clicks.begin(), seen[b].second);
  board = goal;
  return clicks;
}

// The surgeon's panels (their places at home), bolts (top-left corner;
// the pointer moved by (118, -74) is tested against them, so the click
// lies that much beside), signs and their order, lights and the clicks
// that make all four green from their start colours, sliders (first and
// second side, relative to the fourth panel) and the groups a slider's
// click switches, the scalpel.
const int kPanel3[2] = {505, 191};
const int kBoltCorner[4][2] = {{649, 160}, {660, 254}, {669, 346}, {681, 437}};
const int kSignCorner[4][2] = {{571, 254}, {642, 287}, {540, 325}, {609, 357}};
const int kSignOrder[4] = {2, 1, 0, 3};
const int kLightCorner[4][2] = {{476, 221}, {528, 260}, {464, 321}, {437, 251}};
const int kLightClicks[4] = {1, 2, 0, 2};
const int kSliderSide[2][4][2] = {{{161, 74}, {156, 113}, {151, 155}, {146, 194}},
                                  {{97, 66}, {92, 105}, {87, 147}, {82, 186}}};
const int kSliderGroup[4] = {0x9, 0x7, 0xC, 0xA};
const int kScalpel[2] = {496, 300};

// The slate's top-left cell.
const int kCorner[2] = {502, 230};

std::string Plays(const std::string& dir) {
  std::string e = game_run::HallRoad();
  e += Click(21500, 740, 400);  // the vault's door
  e += Snap(23500, dir + "/vault.png");
  unsigned t = 24000;
  for (const auto& thing : kFloor) e += Click(t, thing[0], thing[1]), t += 500;
  // The spider lock: chip 1 goes in as soon as the first panel has fallen.
  t += 500;
  TBoard board = {0, 1, 2, 3, 4, 5, -1};
  for (int stage = 0; stage < 3; ++stage) {
    e += Click(t, kSpider[0], kSpider[1]);
    if (stage == 1) e += Snap(t + 1500, dir + "/spider_again.png");
    e += Click(t + 2500, kBag[0], kBag[1]) + Click(t + 2900, kThirdCell[0], kThirdCell[1]) + Click(t + 3300, 600, 300);
    t += 4300;
    if (stage == 0) e += Snap(t - 200, dir + "/spider_board.png");
    for (int slot : SpiderClicks(board, stage)) e += Click(t, kSlot[slot][0], kSlot[slot][1]), t += 900;
    t += 1600;
    e += Snap(t - 100, dir + "/spider_uncovered" + std::to_string(stage) + ".png");
    e += Click(t, kPrize[stage][0], kPrize[stage][1]);
    t += 1800;
    if (stage == 0) e += Snap(t - 100, dir + "/spider_half.png");
    if (stage < 2) e += Click(t, kClose[0], kClose[1]), t += 1500;
  }
  e += Snap(t + 1000, dir + "/vault_spider.png");
  // The surgeon: the screwdriver from the bag; the bolts, each turning out
  // in a second; the signs; closed and opened again; the lights; the
  // sliders; the scalpel.
  t += 1200;
  e += Click(t, kSurgeon[0], kSurgeon[1]);
  e += Snap(t + 1400, dir + "/surgeon.png");
  e += Click(t + 1500, kBag[0], kBag[1]) + Click(t + 1900, kThirdCell[0], kThirdCell[1]);
  t += 2300;
  for (const auto& bolt : kBoltCorner) e += Click(t, bolt[0] + 20 - 118, bolt[1] + 21 + 74), t += 1400;
  t += 3500;  // the first panel slides out
  for (int sign : kSignOrder) e += Click(t, kSignCorner[sign][0] + 25, kSignCorner[sign][1] + 25), t += 400;
  t += 3500;
  e += Snap(t, dir + "/surgeon_half.png");
  e += Click(t + 100, kClose[0], kClose[1]);
  e += Click(t + 1600, kSurgeon[0], kSurgeon[1]);
  t += 3100;
  e += Snap(t, dir + "/surgeon_again.png");
  t += 200;
  for (int light = 0; light < 4; ++light)
    for (int k = 0; k < kLightClicks[light]; ++k) e += Click(t, kLightCorner[light][0] + 20, kLightCorner[light][1] + 20), t += 400;
  t += 3500;
  bool second[4] = {};
  for (int slider : {0, 2, 3}) {
    const int* at = kSliderSide[second[slider]][slider];
    e += Click(t, kPanel3[0] + at[0] + 25, kPanel3[1] + at[1] + 15);
    for (int k = 0; k < 4; ++k) second[k] ^= (kSliderGroup[slider] >> k) & 1;
    t += 800;
  }
  e += Snap(t, dir + "/surgeon_sliders.png");
  e += Click(t + 200, kScalpel[0], kScalpel[1]);
  t += 2000;
  // The slate: a cross in the corner once the grid is drawn; the computer
  // answers; closed and opened again; skipped once charged.
  e += Click(t, kSlate[0], kSlate[1]);
  e += Snap(t + 6000, dir + "/slate.png");
  e += Click(t + 6100, kCorner[0], kCorner[1]);
  e += Snap(t + 9000, dir + "/slate_played.png");
  e += Click(t + 9100, kClose[0], kClose[1]);
  e += Click(t + 10600, kSlate[0], kSlate[1]);
  t += 12100;
  e += Snap(t, dir + "/slate_again.png");
  e += At(t + 100, "skip:211000");
  t += 211300;
  e += Click(t, kSkip[0], kSkip[1]);
  t += 4000;
  // The vault's other machines, each skipped once its button is charged.
  for (const TOther& other : kOthers) {
    const std::string name = dir + "/" + other.name;
    e += Click(t, other.niche[0], other.niche[1]);
    t += 1500;
    if (Moves(other)) {
      e += Snap(t - 100, name + ".png");
      e += Move(other, t);
      e += At(t + 1400, "move:600,700");
      e += Snap(t + 1500, name + "_moved.png");
      e += Click(t + 1600, kClose[0], kClose[1]);
      e += Click(t + 3100, other.niche[0], other.niche[1]);
      e += At(t + 3200, "move:600,700");
      e += Snap(t + 4600, name + "_again.png");
      t += 4700;
    }
    e += At(t, "skip:211000");
    t += 211200;
    e += Click(t, kSkip[0], kSkip[1]);
    t += 7000;
  }
  e += Snap(t, dir + "/vault_end.png");
  // No machine opens again.
  for (const auto& niche : kNiches) e += Click(t += 1500, niche[0], niche[1]);
  e += At(t + 100, "move:600,600");
  e += Snap(t + 1500, dir + "/vault_reclick.png");
  return e + At(t + 1700, "close");
}

TEST_F(GameRun, VaultSpiderLockAndSurgeonArePlayedByTheirRulesAndTheOtherMachinesSkipped) {
  mIntro = true;
  mArguments = " --menu";
  const std::string& d = mTemp;
  // The places before the vault are solved first: they open its door.
  const TRunResult run = Start(mProgram, game_run::WithTheVaultOpen(Plays(d), 21500), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  // Played, not skipped: the spider lock's win and every prize taken; the
  // surgeon's solve kept through its closing.
  EXPECT_EQ("win", SavedState("spider_lock.state"));
  for (const char* prize : {"spider_lock.arrow.picked", "spider_lock.key.picked", "spider_lock.clock_detail.picked"})
    EXPECT_EQ("true", SavedState(prize)) << prize;
  EXPECT_EQ("solved", SavedState("g.surgeon_puzzle.state"));
  EXPECT_EQ("", SavedState("puzzle.spider_lock.solved"));
  EXPECT_EQ("", SavedState("puzzle.surgeon_puzzle.solved"));
  // The slate: skipped; the corner keeps the player's cross, one nought answered it.
  EXPECT_EQ("solved", SavedState("g.tictactoes_puzzle.state"));
  EXPECT_EQ("true", SavedState("puzzle.tictactoes_puzzle.solved"));
  EXPECT_EQ("1", SavedState("tictactoes_puzzle.0_0_category"));
  int noughts = 0;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) noughts += SavedState("tictactoes_puzzle." + std::to_string(c) + "_" + std::to_string(r) + "_category") == "2";
  EXPECT_EQ(1, noughts);
  // The spider lock opened again shows the chips where they were slid.
  for (const auto& slot : kSlot)
    EXPECT_LT(GameRun::MeanDifference(d + "/spider_half.png", d + "/spider_again.png", slot[0] - 15, slot[1] - 15, slot[0] + 15,
                             slot[1] + 15), 20)
        << slot[0] << "," << slot[1];
  EXPECT_GT(GameRun::MeanDifference(d + "/spider_board.png", d + "/spider_again.png", kSlot[0][0] - 15, kSlot[0][1] - 15,
                           kSlot[0][0] + 15, kSlot[0][1] + 15), 30);
  // The surgeon opened again with the first two panels out, as it was closed.
  EXPECT_LT(GameRun::MeanDifference(d + "/surgeon_half.png", d + "/surgeon_again.png", 540, 250, 700, 410), 20);
  EXPECT_GT(GameRun::MeanDifference(d + "/surgeon.png", d + "/surgeon_again.png", 540, 250, 700, 410), 30);
  // The slate opened again shows the cross in its corner (the middle of
  // its chalk strokes), as it was played.
  EXPECT_LT(GameRun::Brightness(d + "/slate.png", kCorner[0] - 12, kCorner[1] - 9), 300);
  for (const char* frame : {"/slate_played.png", "/slate_again.png"})
    EXPECT_GT(GameRun::Brightness(d + frame, kCorner[0] - 12, kCorner[1] - 9), 550) << frame;
  // Each other machine, opened again after a move, shows the move.
  for (const TOther& other : kOthers) {
    if (!Moves(other)) continue;
    const std::string name = d + "/" + other.name;
    const int* r = other.part;
    EXPECT_GT(GameRun::MeanDifference(name + ".png", name + "_moved.png", r[0], r[1], r[2], r[3]), 15) << other.name;
    EXPECT_LT(GameRun::MeanDifference(name + "_moved.png", name + "_again.png", r[0], r[1], r[2], r[3]), 10) << other.name;
  }
  // Each other machine was skipped, and none opens again: the vault stays in sight.
  for (const char* name : {"safelock_puzzle", "snake_lock", "statue_puzzle", "snakes_puzzle", "wings_puzzle"})
    EXPECT_EQ("true", SavedState(std::string("puzzle.") + name + ".solved")) << name;
  EXPECT_LT(GameRun::MeanDifference(d + "/vault_end.png", d + "/vault_reclick.png", 180, 120, 860, 460), 10);
}

}  // namespace
