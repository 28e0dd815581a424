// The real program plays the workshop's ring lock, number board, tile
// memory and old piano by their rules. A first run walks to the workshop,
// takes the lock's ring and the board's tiles 3 and 5 from the bench, opens
// the ring lock and the tile memory once (they deal their rings and tiles)
// and closes them; then it skips all four machines, and the workshop's
// other four (played by other runs), each left open past the skip
// button's charge (one long frame of the virtual clock); the skipped lock
// is left solved. The deals are read from the saved game of a run that
// ends once they are dealt. A last run, dealt alike, plays them:
// the old piano's melody is repeated on its keys by mouse clicks, stage by
// stage (closed and opened again after the first stage; the last stage's
// clicks land where a key overlaps its neighbour's edge), and its disc is
// taken; each ring of the lock is turned home a third of a turn a click
// (closed and opened again halfway); the tiles are carried into the cells of
// a square whose rows and columns give the board's sums (closed and opened
// again halfway); the memory's tiles are opened pair by pair (closed and
// opened again halfway). Frames are saved along the way and their pixels
// checked.
#include <cstdlib>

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

// The workshop's machines, the bag, a puzzle's close and skip buttons.
const int kLock[2] = {295, 345}, kBoard[2] = {623, 343}, kMemory[2] = {745, 195}, kPiano[2] = {900, 210};
const int kGears[2] = {858, 338}, kNewPiano[2] = {900, 450}, kPhotos[2] = {530, 190}, kClock[2] = {495, 345};
const int kBag[2] = {120, 720}, kClose[2] = {540, 747}, kSkip[2] = {90, 110};
// The bag's third cell: the first two hold the journal and the cabinet's key, and an item used
// up leaves its cell to the next.
const int kThirdCell[2] = {406, 704};
// A point of an open puzzle away from its pieces (an item in the hand is
// spent there).
const int kAside[2] = {300, 400};

// The ring lock: a ring turns a third of a turn (five frames of fifteen) a
// click; frame 0 is home.
int RingMiddle(int ring) { return ring == 0 ? 125 : 135 + 100 * ring; }
const int kRingX = 612;

// The number board: tile shelf places (tiles 1 to 9) and cell centres (row
// by row); every row and column must give its sum (left column 9, middle
// column 21, right column 15; top row 14, middle 13, bottom 18) with the 7
// fixed in the middle. A square that does: 1 5 8 / 2 7 4 / 6 9 3.
const int kShelf[9][2] = {{853, 196}, {853, 249}, {853, 301}, {853, 353}, {853, 406},
                          {853, 457}, {602, 416}, {853, 508}, {853, 560}};
const int kCell[9][2] = {{544, 340}, {625, 340}, {701, 340}, {544, 416}, {625, 416},
                         {701, 416}, {544, 494}, {625, 494}, {701, 494}};
const int kSquare[9] = {1, 5, 8, 2, 7, 4, 6, 9, 3};

// The memory's tiles: column c, row r centred on (300 + 160 c, 300 + 160 r).
int TileX(int c) { return 300 + 160 * c; }
int TileY(int r) { return 300 + 160 * r; }

// The old piano's keys drawn from (x, 376), 92 pixels wide; the lower notes
// lie above the higher ones where they overlap. Its melody (key indices)
// and the point of each note's click in the last stage: the middle of the
// key, or for three notes the few pixels where the key covers its upper
// neighbour's edge.
const int kKeyLeft[7] = {250, 347, 447, 536, 627, 716, 792};
const int kMelody[7] = {6, 4, 3, 5, 2, 1, 0};
int KeyMiddle(int key) { return kKeyLeft[key] + 46; }
int KeyOverlap(int key) { return kKeyLeft[key + 1] + 1; }
const int kLastStageX[7] = {KeyMiddle(6), KeyOverlap(4), KeyMiddle(3), KeyOverlap(5),
                            KeyOverlap(2), KeyMiddle(1), KeyMiddle(0)};
const int kDisc[2] = {500, 297};

// Both runs: the walk, the items from the bench, the lock and the memory
// opened once at the same moments (they deal from the clock), closed again.
const unsigned kDealt = 32000;
std::string Deals(const std::string& dir) {
  std::string e = game_run::HallRoad();
  e += Click(22000, 420, 370);  // the hall's side door
  e += Snap(24000, dir + "/workshop.png");
  e += Click(24200, 340, 495);  // the lock's ring
  e += Click(24500, 323, 227);  // tile 3
  e += Click(24800, 403, 227);  // tile 5
  e += Click(25500, kLock[0], kLock[1]);
  e += Snap(27000, dir + "/lock_dealt.png");
  e += Click(27200, kClose[0], kClose[1]);
  e += Click(28700, kMemory[0], kMemory[1]);
  e += Snap(30200, dir + "/memory_dealt.png");
  e += Click(30300, kClose[0], kClose[1]);
  return e;
}

// Opens the bag inside the open puzzle (or reuses it, still open after an
// item was spent) and spends the item of its third cell on the puzzle.
std::string UseItem(unsigned ms, bool openBag) {
  std::string e = openBag ? Click(ms, kBag[0], kBag[1]) : std::string();
  return e + Click(ms + 400, kThirdCell[0], kThirdCell[1]) + Click(ms + 800, kAside[0], kAside[1]);
}

// Opened (unless it is open already), left open past the skip button's
// charge (210 s), then skipped.
std::string Skipped(unsigned& t, const int* machine = nullptr) {
  std::string e;
  if (machine) e = Click(t, machine[0], machine[1]), t += 1500;
  e += At(t, "skip:211000");
  t += 211200;
  e += Click(t, kSkip[0], kSkip[1]);
  return e;
}

std::string SkipRun(const std::string& dir) {
  std::string e = Deals(dir);
  unsigned t = kDealt;
  e += Click(t, kLock[0], kLock[1]) + UseItem(t + 1500, true);
  t += 4000;
  e += Skipped(t);
  e += Snap(t + 2500, dir + "/lock_skipped.png");
  t += 3000;
  e += Click(t, kBoard[0], kBoard[1]) + UseItem(t + 1500, true) + UseItem(t + 2300, false);
  e += Snap(t + 3500, dir + "/board_tiles.png");
  t += 3700;
  e += Skipped(t);
  e += Snap(t + 2500, dir + "/board_skipped.png");
  t += 3000;
  e += Skipped(t, kPiano);
  e += Snap(t + 3500, dir + "/piano_skipped.png");
  e += Click(t + 3600, kDisc[0], kDisc[1]);
  t += 6000;
  e += Skipped(t, kMemory);
  // The workshop's other machines (played by other runs): the gears (their
  // win runs), the new piano (its disc taken), the photographs, the clock
  // (its hour hand taken from the bench and put in first).
  t += 3000;
  e += Skipped(t, kGears);
  t += 14000;
  e += Skipped(t, kNewPiano);
  e += Click(t + 3600, kDisc[0], kDisc[1]);
  t += 6000;
  e += Skipped(t, kPhotos);
  t += 4000;
  e += Click(t, 660, 486);  // the clock's hour hand, from the bench
  t += 2000;
  e += Click(t, kClock[0], kClock[1]) + UseItem(t + 1500, true);
  t += 3000;
  e += Skipped(t);
  e += Snap(t + 3500, dir + "/all_skipped.png");
  return e + At(t + 3700, "close");
}

// Its frame saved, closed, opened again and its frame saved again
// ("<name>_half.png", "<name>_again.png").
std::string Reopened(unsigned& t, const int* machine, const std::string& name) {
  std::string e = Snap(t, name + "_half.png") + Click(t + 100, kClose[0], kClose[1]) +
                  Click(t + 1600, machine[0], machine[1]) + Snap(t + 3100, name + "_again.png");
  t += 3300;
  return e;
}

struct TDeal {
  int rings[6];
  int tiles[4][3];  // figure of the tile in column c, row r
};

std::string PlayRun(const std::string& dir, const TDeal& deal) {
  std::string e = Deals(dir);
  unsigned t = kDealt;
  // The old piano: it plays its melody three notes long; the player repeats
  // it; closed while the five-note melody is shown and opened again, it
  // shows that one; then the seven notes, and the disc.
  e += Click(t, kPiano[0], kPiano[1]);
  t += 6000;
  for (int i = 0; i < 3; ++i, t += 400) e += Click(t, KeyMiddle(kMelody[i]), 600);
  e += Snap(t - 300, dir + "/piano_three.png");
  t += 2700;
  e += Click(t, kClose[0], kClose[1]);
  e += Click(t + 1500, kPiano[0], kPiano[1]);
  t += 7500;
  for (int i = 0; i < 5; ++i, t += 400) e += Click(t, KeyMiddle(kMelody[i]), 600);
  t += 8400;
  for (int i = 0; i < 7; ++i, t += 400) e += Click(t, kLastStageX[i], 600);
  e += Snap(t - 300, dir + "/piano_seven.png");
  t += 5300;
  e += Snap(t, dir + "/piano_won.png");
  e += Click(t + 200, kDisc[0], kDisc[1]);
  t += 2000;
  e += Snap(t, dir + "/piano_solved.png");
  // The ring lock: the ring put in, then each ring clicked home; closed and
  // opened again after the first three.
  t += 500;
  e += Click(t, kLock[0], kLock[1]) + UseItem(t + 1500, true);
  t += 3800;
  for (int ring = 0; ring < 6; ++ring) {
    if (ring == 3) {
      e += Reopened(t, kLock, dir + "/lock");
    }
    for (int k = deal.rings[ring]; k != 0; k = (k + 5) % 15, t += 500) e += Click(t, kRingX, RingMiddle(ring));
  }
  t += 2500;
  e += Snap(t, dir + "/lock_solved.png");
  // The number board: tiles 3 and 5 put in; the tiles carried into their
  // cells (the 7 stays in the middle); closed and opened again halfway.
  t += 500;
  e += Click(t, kBoard[0], kBoard[1]) + UseItem(t + 1500, true) + UseItem(t + 2300, false);
  t += 3500;
  for (int cell = 0; cell < 9; ++cell) {
    if (cell == 4) continue;
    if (cell == 5) {
      e += Reopened(t, kBoard, dir + "/board");
    }
    const int* shelf = kShelf[kSquare[cell] - 1];
    e += Click(t, shelf[0], shelf[1]) + Click(t + 300, kCell[cell][0], kCell[cell][1]);
    t += 600;
  }
  t += 2500;
  e += Snap(t, dir + "/board_solved.png");
  // The memory: the two tiles of each figure opened one after the other;
  // closed and opened again after three figures.
  t += 500;
  e += Click(t, kMemory[0], kMemory[1]);
  t += 1500;
  e += Snap(t, dir + "/memory.png");
  t += 100;
  for (int figure = 0; figure < 6; ++figure) {
    if (figure == 3) {
      e += Reopened(t, kMemory, dir + "/memory");
    }
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 3; ++r)
        if (deal.tiles[c][r] == figure) e += Click(t, TileX(c), TileY(r)), t += 300;
    t += 1000;
  }
  t += 3500;
  e += Snap(t, dir + "/all_played.png");
  return e + At(t + 200, "close");
}

TEST_F(GameRun, WorkshopLocksBoardsMemoryAndOldPianoArePlayedByTheirRulesAndEveryMachineSkipped) {
  mIntro = true;
  mArguments = " --menu";
  const std::string& d = mTemp;
  // In both runs the hall's puzzles are solved first: they open its side door.
  const TRunResult skipped = Start(mProgram, game_run::WithTheWorkshopOpen(SkipRun(d), 22000), "");
  {
    SCOPED_TRACE(skipped.log);
    ASSERT_EQ(0, skipped.exitCode);
  }
  // Each skip solved its machine, and the host told the chapter it was skipped.
  for (const char* key : {"hospital_lock.solved", "magic_square.solved", "puzzle.hospital_lock.solved",
                          "puzzle.magic_square.solved", "puzzle.oldpiano_puzzle.solved", "puzzle.mosaic_puzzle.solved"})
    EXPECT_EQ("true", SavedState(key)) << key;
  EXPECT_EQ("solved", SavedState("g.oldpiano_puzzle.state"));
  EXPECT_EQ("solved", SavedState("g.mosaic_puzzle.state"));
  for (const char* name : {"gears_puzzle", "newpiano_puzzle", "photo_puzzle", "gatesclock_puzzle"})
    EXPECT_EQ("true", SavedState(std::string("puzzle.") + name + ".solved")) << name;
  EXPECT_EQ("true", SavedState("puzzle.gears.solved"));
  EXPECT_EQ("solved", SavedState("g.newpiano_puzzle.state"));
  EXPECT_EQ("solved", SavedState("photo_puzzle.state"));
  EXPECT_EQ("win", SavedState("gatesclock.state"));
  // The skipped machines left the workshop's wall.
  for (const int* machine : {kLock, kBoard, kPiano, kMemory, kGears, kNewPiano, kPhotos, kClock})
    EXPECT_GT(GameRun::MeanDifference(d + "/workshop.png", d + "/all_skipped.png", machine[0] - 10, machine[1] - 10,
                             machine[0] + 10, machine[1] + 10), 40)
        << machine[0] << "," << machine[1];
  // Both tiles were put in before the board was skipped: both stand on the
  // shelf (a corner of the tile, away from its figure).
  for (int tile : {3, 5}) EXPECT_GT(GameRun::Brightness(d + "/board_tiles.png", kShelf[tile - 1][0] - 15, kShelf[tile - 1][1] - 15), 500);

  // The skipped lock was left as a solved one: every ring home.
  for (int ring = 0; ring < 6; ++ring)
    EXPECT_EQ("0", SavedState("hospital_lock.frame_" + std::to_string(ring))) << ring;
  std::filesystem::remove_all(mTemp + "/data");

  // The deal alone, as both runs dealt it, kept by a run that ends there.
  const TRunResult dealing = Start(mProgram, game_run::WithTheWorkshopOpen(Deals(d) + At(kDealt, "close"), 22000), "");
  ASSERT_EQ(0, dealing.exitCode);
  TDeal deal;
  for (int ring = 0; ring < 6; ++ring) {
    const std::string frame = SavedState("hospital_lock.frame_" + std::to_string(ring));
    ASSERT_TRUE(frame == "5" || frame == "10") << ring << ": " << frame;
    deal.rings[ring] = std::atoi(frame.c_str());
  }
  int dealt[6] = {};
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) {
      const std::string figure = SavedState("mosaic_puzzle." + std::to_string(c) + "_" + std::to_string(r) + "_category");
      ASSERT_EQ(1u, figure.size()) << c << "," << r;
      deal.tiles[c][r] = std::atoi(figure.c_str());
      ASSERT_LT(deal.tiles[c][r], 6);
      ++dealt[deal.tiles[c][r]];
    }
  for (int count : dealt) ASSERT_EQ(2, count);
  std::filesystem::remove_all(mTemp + "/data");

  const TRunResult played = Start(mProgram, game_run::WithTheWorkshopOpen(PlayRun(d, deal), 22000), "");
  SCOPED_TRACE(played.log);
  ASSERT_EQ(0, played.exitCode);
  EXPECT_EQ("true", SavedState("hospital_lock.solved")) << "dealt otherwise than the first run?";
  EXPECT_EQ("true", SavedState("magic_square.solved"));
  EXPECT_EQ("solved", SavedState("g.oldpiano_puzzle.state"));
  EXPECT_EQ("solved", SavedState("g.mosaic_puzzle.state")) << "dealt otherwise than the first run?";
  // Solved by play: no skip was told of.
  for (const char* name : {"hospital_lock", "magic_square", "oldpiano_puzzle", "mosaic_puzzle"})
    EXPECT_EQ("", SavedState(std::string("puzzle.") + name + ".solved")) << name;
  // The square as played: each cell holds its tile (index = number - 1).
  for (int cell = 0; cell < 9; ++cell)
    EXPECT_EQ(std::to_string(kSquare[cell] - 1), SavedState("magic_square.cell_" + std::to_string(cell) + ".number"))
        << cell;
  // The piano's keys held down by the player, its disc out after the last stage.
  for (int i = 0; i < 3; ++i)
    EXPECT_GT(GameRun::MeanDifference(d + "/piano_three.png", d + "/piano_won.png", KeyMiddle(kMelody[i]) - 20, 420,
                             KeyMiddle(kMelody[i]) + 20, 500), 15)
        << "key " << kMelody[i];
  EXPECT_GT(GameRun::MeanDifference(d + "/piano_three.png", d + "/piano_won.png", kDisc[0] - 20, kDisc[1] - 10, kDisc[0] + 20,
                           kDisc[1] + 10), 40);
  // The lock's first three rings home when it was closed, still home when
  // it was opened again (their diamond on the middle line).
  for (const char* frame : {"/lock_half.png", "/lock_again.png"})
    for (int ring = 0; ring < 3; ++ring) EXPECT_GT(GameRun::Brightness(d + frame, kRingX, RingMiddle(ring) - 15), 500) << frame << ring;
  // The board's first four tiles in their cells (a corner of each) before
  // and after it was opened again.
  for (const char* frame : {"/board_half.png", "/board_again.png"})
    for (int cell : {0, 1, 2, 3}) EXPECT_GT(GameRun::Brightness(d + frame, kCell[cell][0] - 15, kCell[cell][1] - 15), 500) << frame << cell;
  // The memory: the tiles of the first three figures gone, and still gone
  // when it was opened again; the others still there.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 3; ++r) {
      const int change = GameRun::MeanDifference(d + "/memory.png", d + "/memory_again.png", TileX(c) - 40, TileY(r) - 40,
                                        TileX(c) + 40, TileY(r) + 40);
      if (deal.tiles[c][r] < 3)
        EXPECT_GT(change, 60) << c << "," << r;
      else
        EXPECT_LT(change, 20) << c << "," << r;
    }
  // All four machines left the workshop's wall.
  for (const int* machine : {kLock, kBoard, kPiano, kMemory})
    EXPECT_GT(GameRun::MeanDifference(d + "/workshop.png", d + "/all_played.png", machine[0] - 10, machine[1] - 10,
                             machine[0] + 10, machine[1] + 10), 40)
        << machine[0] << "," << machine[1];
}

}  // namespace
