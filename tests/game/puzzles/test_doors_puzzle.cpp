// The sliding doors: rail rules, covering, the half-second move saved at
// its end, a solution found by search over the rules and played, the saved
// slots kept between openings and refused when broken.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <map>
#include <queue>

#include "../gamewindow_bed.h"
#include "scene/chapter.h"
#include "puzzles/doors_puzzle.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_launcher.h"

namespace {

using TSlots = std::array<int, 6>;
const int kLayer[6] = {9, 13, 17, 13, 9, 17};  // doors 0 and 4, 1 and 3, 2 and 5 share a rail

// Door moves from the rules alone: one slot either way, not past the ends,
// not onto a door of its own rail.
bool Free(const TSlots& s, int door, bool right) {
  const int to = s[door] + (right ? 1 : -1);
  if (to < 0 || to > 5) return false;
  for (int d = 0; d < 6; ++d)
    if (d != door && s[d] == to && kLayer[d] == kLayer[door]) return false;
  return true;
}

// The front door at each slot: a door is covered when a door of a higher rail shares its slot.
bool Covered(const TSlots& s, int door) {
  for (int d = 0; d < 6; ++d)
    if (d != door && s[d] == s[door] && kLayer[d] > kLayer[door]) return true;
  return false;
}

struct TDoorsBed : TGameBed {
  TDoors_Puzzle_arrow* Open() {
    TPuzzleLauncher::TRequest request;
    request.name = "doors_puzzle";
    request.large = true;
    if (!Launcher()->Open(request)) return nullptr;
    Run(1000);
    return static_cast<TDoors_Puzzle_arrow*>(Launcher()->GetOpenHost()->GetPuzzle());
  }
  void CloseIt() {
    Launcher()->GetOpenHost()->Close();
    Run(800);
  }
  TPuzzleLauncher* Launcher() { return window->GetPuzzleLauncher(); }
  LS50::str State(const LS50::str& key) { return window->GetChapter()->GetGlobalState(key, "-"); }
};

TEST(DoorsRules, RailsBlockOrPassAsTabled) {
  const int first[6] = {0, 1, 2, 3, 4, 5};
  struct {
    int door;
    bool right;
    bool can;
  } cases[] = {{0, false, false}, {0, true, true},  {5, true, false}, {5, false, true},
               {1, true, true},   {2, true, true},  {3, false, true}, {1, false, true}};
  for (const auto& c : cases)
    EXPECT_EQ(TDoors_Puzzle_arrow::CanMove(first, first[c.door], TDoors_Puzzle_arrow::kLayers[c.door], c.right), c.can)
        << "door " << c.door << (c.right ? " right" : " left");
  const int moved[6] = {0, 2, 2, 3, 4, 5};  // door 1 behind door 2: it cannot go on onto door 3
  EXPECT_FALSE(TDoors_Puzzle_arrow::CanMove(moved, 2, 13, true));
  const int solved[6] = {2, 3, 0, 5, 4, 1};
  EXPECT_TRUE(TDoors_Puzzle_arrow::IsSolved(solved));
  EXPECT_FALSE(TDoors_Puzzle_arrow::IsSolved(first));
}

TEST(DoorsPuzzle, MovesTakeHalfASecondAreSavedCoverDoorsAndTheSearchedSolutionWins) {
  TDoorsBed bed;
  TDoors_Puzzle_arrow* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  EXPECT_TRUE(puzzle->IsArrowInactive(0, false));
  EXPECT_TRUE(puzzle->IsArrowInactive(5, true));
  EXPECT_FALSE(puzzle->IsArrowInactive(1, true));
  // Door 1 into slot 2 stands behind door 2 and is covered.
  EXPECT_TRUE(puzzle->PressArrow(1, true));
  EXPECT_FALSE(puzzle->PressArrow(4, true));  // one move at a time
  bed.Run(480);
  EXPECT_EQ(puzzle->GetSlot(1), 1);
  bed.Run(40);
  EXPECT_EQ(puzzle->GetSlot(1), 2);
  EXPECT_EQ(bed.State("doors_puzzle.door.current.position.1"), "2");
  EXPECT_TRUE(puzzle->IsCovered(1));
  EXPECT_FALSE(puzzle->PressArrow(1, false));
  // Breadth-first search over the rules from here to the solved order.
  TSlots start{}, goal{2, 3, 0, 5, 4, 1};
  for (int d = 0; d < 6; ++d) start[d] = puzzle->GetSlot(d);
  std::map<TSlots, std::pair<TSlots, std::pair<int, bool>>> came;
  std::queue<TSlots> open;
  open.push(start);
  came[start] = {start, {-1, false}};
  while (!open.empty() && !came.count(goal)) {
    const TSlots s = open.front();
    open.pop();
    for (int d = 0; d < 6; ++d)
      for (bool right : {false, true}) {
        if (Covered(s, d) || !Free(s, d, right)) continue;
        TSlots n = s;
        n[d] += right ? 1 : -1;
        if (came.count(n)) continue;
        came[n] = {s, {d, right}};
        open.push(n);
      }
  }
  ASSERT_TRUE(came.count(goal));
  std::vector<std::pair<int, bool>> moves;
  for (TSlots s = goal; s != start; s = came[s].first) moves.insert(moves.begin(), came[s].second);
  for (const auto& move : moves) {
    EXPECT_FALSE(puzzle->IsWon());
    ASSERT_TRUE(puzzle->PressArrow(move.first, move.second)) << "door " << move.first;
    bed.Run(520);
  }
  EXPECT_TRUE(puzzle->IsWon());
  EXPECT_EQ(bed.State("g.doors_puzzle.state"), "solved");
  EXPECT_FALSE(puzzle->PressArrow(moves.back().first, !moves.back().second));
  bed.Run(1800);
  EXPECT_FALSE(bed.Launcher()->GetOpenHost());
  // Reopened: the solved arrangement is restored.
  puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  for (int d = 0; d < 6; ++d) EXPECT_EQ(puzzle->GetSlot(d), goal[d]);
}

TEST(DoorsPuzzle, BrokenSavedSlotsStartAfreshAndSkipLeavesTheDoors) {
  for (const char* value : {"6", "-1", "x", "4"}) {  // "4": door 0 onto door 4's slot on its rail
    SCOPED_TRACE(value);
    TDoorsBed bed;
    ASSERT_TRUE(bed.Open());
    bed.CloseIt();
    bed.window->GetChapter()->SetGlobalState("doors_puzzle.door.current.position.0", value);
    TDoors_Puzzle_arrow* puzzle = bed.Open();
    ASSERT_TRUE(puzzle);
    for (int d = 0; d < 6; ++d) EXPECT_EQ(puzzle->GetSlot(d), d);
    EXPECT_EQ(bed.State("doors_puzzle.door.current.position.0"), "0");
  }
  TDoorsBed bed;
  TDoors_Puzzle_arrow* puzzle = bed.Open();
  ASSERT_TRUE(puzzle);
  bed.Launcher()->GetOpenHost()->Skip();
  EXPECT_EQ(bed.State("g.doors_puzzle.state"), "solved");
  EXPECT_EQ(puzzle->GetSlot(3), 3);
}

}  // namespace
