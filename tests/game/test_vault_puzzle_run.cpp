// The real program walks to the keeper's vault, a first start's player
// with the game mode that shows tips, and plays its puzzles with moves
// derived from their rules: the safe's dials clicked to 8, 5, 3 (closed and
// opened again after the first dial, which keeps its digit); the snake
// lock's tongue pulled its three ways (the first pull ever, up, right); the
// statue's lower bands slid back by their start shifts (an eighth of the
// 400-pixel picture a band) so that they line up; solved machines no longer
// open. Then the chips on the floor: the first shows a tip pointing at the
// bag, closed by its OK; the second asks the tip switch, answered No; the
// third's tip stays away, and the saved game keeps the switch. The snakes
// open in the order 3, 2, 1 and give the glass; the birds get their own
// wings back in three swaps. The snake lock (after its first pull) and the
// statue (after its first band) are closed and opened again on the way, and
// keep their moves. Then the spider lock (a chip put in before each of its
// three skips) and the surgeon are skipped, and the slate's noughts and
// crosses are won three times. On the way in, the hall's lantern sparks
// fly. Frames are saved along the way and their
// pixels checked.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "hall_road.h"
#include "place_roads.h"
#include "platform/answered_run.h"
#include "platform/game_run_fixture.h"
#include "puzzles/tictactoe_opponent.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

std::string Snap(unsigned at, const std::string& file) { return std::to_string(at) + ":snap:" + file + ";"; }

// The chapter walk into the hall (the first tip, pointing at the bag, comes
// with the study's key and goes with the next click), two frames of the
// hall's sparks, then the vault's door.
std::string Road(const std::string& dir) {
  return game_run::HallRoad() + Snap(8700, dir + "/tip.png") + Snap(9790, dir + "/tip_gone.png") +
         Snap(20800, dir + "/hall.png") + Snap(21300, dir + "/hall_later.png") + "21500:down:740,400;21520:up:740,400;";
}

std::string Click(unsigned at, int x, int y) {
  const std::string p = std::to_string(x) + "," + std::to_string(y);
  return std::to_string(at) + ":move:" + p + ";" + std::to_string(at + 10) + ":down:" + p + ";" +
         std::to_string(at + 30) + ":up:" + p + ";";
}
// A drag from the point through the moves, the button released at the end.
std::string Drag(unsigned at, int x, int y, std::initializer_list<std::pair<int, int>> moves) {
  std::string s = std::to_string(at) + ":move:" + std::to_string(x) + "," + std::to_string(y) + ";" +
                  std::to_string(at + 10) + ":down:" + std::to_string(x) + "," + std::to_string(y) + ";";
  unsigned t = at + 60;
  std::pair<int, int> last{x, y};
  for (const auto& m : moves) {
    s += std::to_string(t) + ":move:" + std::to_string(m.first) + "," + std::to_string(m.second) + ";";
    t += 50;
    last = m;
  }
  return s + std::to_string(t + 100) + ":up:" + std::to_string(last.first) + "," + std::to_string(last.second) + ";";
}
std::string Hold(unsigned at, int x, int y, unsigned ms) {
  const std::string p = std::to_string(x) + "," + std::to_string(y);
  return std::to_string(at) + ":move:" + p + ";" + std::to_string(at + 10) + ":down:" + p + ";" +
         std::to_string(at + 10 + ms) + ":up:" + p + ";";
}

// The niches of the vault: slate, safe, snake lock, statue (upper shelf);
// spider lock, surgeon, snakes, birds (lower shelf).
const int kNiche[8][2] = {{250, 190}, {430, 190}, {610, 190}, {790, 190},
                          {250, 390}, {430, 390}, {610, 390}, {790, 390}};
// The snakes' heads in their puzzle (a coil's middle lets clicks through),
// snakes 1 to 3.
const int kSnake[3][2] = {{683, 216}, {345, 232}, {597, 388}};
const int kClose[2] = {540, 747}, kSkip[2] = {90, 110};
// The bag, its third cell (the first two hold the journal and the cabinet's
// key; an item used up leaves its cell to the next) and the screwdriver on the vault's floor.
const int kBag[2] = {120, 720}, kThirdCell[2] = {406, 704}, kScrewdriver[2] = {665, 635};
// The chips on the vault's floor; the tip's OK button and the tip switch's No.
const int kChip[3][2] = {{445, 637}, {505, 637}, {565, 637}};
const int kSwitchNo[2] = {596, 413};

// The slate's games, played against the computer's noughts as they come:
// the computer draws them from a generator seeded by the clock at its move,
// so the run reads the board from the window tree after each nought and
// answers it. A cross is placed 100 ms into the player's turn, the computer
// thinks 1.5 s and draws its nought in 1 s; the board is read 2.8 s after
// the cross. Crosses never lose (the computer's best answers considered) and
// among those, the ones with the best chances against the computer's own
// choice (its code, as many clocks would seed it) are taken.
class TSlatePlayer {
 public:
  TSlatePlayer(std::string dir, std::string tail) : mDir(std::move(dir)), mTail(std::move(tail)) {}

  // The answer to the await at atMs: the next cross, or a later look at a
  // board that is not the player's, or, after the third win, the script's
  // tail (its times from 0, put after the win).
  std::string Answer(const std::string& log, unsigned atMs) {
    const TBoard board = LastBoard(log);
    // A won or drawn board is cleared before it is read again: the game's
    // end is judged on the board as the last cross left it.
    if (bInGame && mMove > 0) {
      const bool won = !bAnswered && Line(mCrossed.mark, 'x');
      if (won || (!bAnswered && mCrossed.Full()) || Line(board.mark, 'o') || board.Full()) bInGame = false;
      if (won) {
        ++mWins;
        mLastWinFrame = mLastFrame;
        if (mWins == 3) return game_run::Shifted(mTail, 0, atMs + 6000);
      }
    }
    bAnswered = true;
    if (!bInGame && board.Empty() && board.turn && mGames < kMaxGames) {
      bInGame = true;
      mMove = 0;
      ++mGames;
    }
    if (!bInGame || !board.turn) {
      if ((mGames >= kMaxGames && !bInGame) || mAwaits > kMaxAwaits) return game_run::Shifted(mTail, 0, atMs + 1000);
      return Look(atMs + 500);
    }
    const int cell = ChooseCross(board.mark);
    mCrossed = board;
    mCrossed.mark[cell] = 'x';
    bAnswered = false;
    const unsigned at = atMs + 100;
    mLastFrame = mDir + "/slate_" + std::to_string(mGames - 1) + "_" + std::to_string(mMove++) + ".png";
    if (mMove == 1) mLastGameFirstFrame = mLastFrame;
    std::string e = std::to_string(at) + ":move:" + Point(cell) + ";" + std::to_string(at + 10) + ":down:" +
                    Point(cell) + ";" + std::to_string(at + 30) + ":up:" + Point(cell) + ";";
    e += std::to_string(at + 2800) + ":snap:" + mLastFrame + ";";
    return e + Look(at + 2800);
  }

  // The first look, once the slate is open.
  std::string Look(unsigned atMs) {
    return std::to_string(atMs) + ":tree;" + game_run::AwaitAt(atMs + 100, mDir + "/answer" + std::to_string(mAwaits++));
  }

  int Wins() const { return mWins; }
  int Games() const { return mGames; }
  // The frame after the last game's first cross and after its winning one.
  const std::string& LastGameFirstFrame() const { return mLastGameFirstFrame; }
  const std::string& LastWinFrame() const { return mLastWinFrame; }

 private:
  static constexpr int kMaxGames = 16, kMaxAwaits = 600;
  static constexpr unsigned kSeeds = 128;
  // Cells are column * 3 + row.
  struct TBoard {
    char mark[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    bool turn = false;
    bool Empty() const {
      for (char c : mark)
        if (c) return false;
      return true;
    }
    bool Full() const {
      for (char c : mark)
        if (!c) return false;
      return true;
    }
  };

  static std::string Point(int cell) {
    return std::to_string(490 + 100 * (cell / 3)) + "," + std::to_string(221 + 100 * (cell % 3));
  }

  // The board of the last window tree in the log: its parts
  // "part tictactoe.cross x,y wxh" at the cells' corners.
  static TBoard LastBoard(const std::string& log) {
    TBoard board;
    const size_t tree = log.rfind("qmtest: tree at ");
    if (tree == std::string::npos) return board;
    std::istringstream lines(log.substr(tree));
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line) && line.rfind("qmtest:", 0) != 0) {
      for (const char* kind : {"cross", "nought", "turn"}) {
        const std::string name = std::string("part tictactoe.") + kind + " ";
        const size_t at = line.find(name);
        if (at == std::string::npos) continue;
        if (kind[0] == 't') {
          board.turn = true;
          continue;
        }
        int x = 0, y = 0;
        if (std::sscanf(line.c_str() + at + name.size(), "%d,%d", &x, &y) != 2) continue;
        const int column = (x - 462) / 100, row = (y - 190) / 100;
        if (column >= 0 && column < 3 && row >= 0 && row < 3) board.mark[column * 3 + row] = kind[0] == 'c' ? 'x' : 'o';
      }
    }
    return board;
  }

  static bool Line(const char* m, char who) {
    static const int kLines[8][3] = {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}, {0, 3, 6},
                                     {1, 4, 7}, {2, 5, 8}, {0, 4, 8}, {2, 4, 6}};
    for (const auto& l : kLines)
      if (m[l[0]] == who && m[l[1]] == who && m[l[2]] == who) return true;
    return false;
  }

  // The game's value for the cross player with best play on both sides
  // (1 won, 0 drawn, -1 lost).
  static int Best(char* m, bool crossToMove) {
    if (Line(m, 'x')) return 1;
    if (Line(m, 'o')) return -1;
    int best = crossToMove ? -2 : 2;
    for (int c = 0; c < 9; ++c) {
      if (m[c]) continue;
      m[c] = crossToMove ? 'x' : 'o';
      const int v = Best(m, !crossToMove);
      m[c] = 0;
      best = crossToMove ? std::max(best, v) : std::min(best, v);
    }
    return best == 2 || best == -2 ? 0 : best;
  }

  // How often the computer answers with each cell: its own choice, made
  // for many seeds as the clock would give them, at this many wins.
  std::array<int, 9> Answers(const char* m) const {
    TTicTacToeBoard board;
    board.mWins = mWins;
    for (int c = 0; c < 9; ++c) {
      board.mCells[c / 3][c % 3].bFree = !m[c];
      board.mCells[c / 3][c % 3].bOwnerX = m[c] == 'x';
      board.mTurns += m[c] == 'x';
    }
    std::array<int, 9> counts{};
    for (unsigned k = 0; k < kSeeds; ++k) {
      board.mComputerCell = {-1, -1};
      board.ComputerMove(5000000u + 7919u * k);
      const TCellRef cell = board.mComputerCell;
      if (cell.column >= 0 && cell.column < 3 && cell.row >= 0 && cell.row < 3 && !m[cell.column * 3 + cell.row])
        ++counts[cell.column * 3 + cell.row];
    }
    return counts;
  }

  // The cross's expected result against the computer's answers, the
  // crosses playing their best among the moves that cannot lose.
  double Chances(char* m, bool crossToMove) {
    if (Line(m, 'x')) return 1;
    if (Line(m, 'o')) return -1;
    const std::string key(m, m + 9);
    const auto kept = mChances.find(key + (crossToMove ? 'x' : 'o'));
    if (kept != mChances.end()) return kept->second;
    double value = 0;
    if (crossToMove) {
      const int cell = Choose(m);
      if (cell >= 0) {
        m[cell] = 'x';
        value = Chances(m, false);
        m[cell] = 0;
      }
    } else {
      const std::array<int, 9> counts = Answers(m);
      int total = 0;
      for (int c = 0; c < 9; ++c) {
        if (!counts[c]) continue;
        m[c] = 'o';
        value += counts[c] * Chances(m, true);
        m[c] = 0;
        total += counts[c];
      }
      value = total ? value / total : 0;
    }
    mChances[key + (crossToMove ? 'x' : 'o')] = value;
    return value;
  }

  int Choose(char* m) {
    int chosen = -1, chosenValue = -2;
    double chosenChances = -2;
    for (int c = 0; c < 9; ++c) {
      if (m[c]) continue;
      m[c] = 'x';
      const int value = Best(m, false);
      const double chances = value < chosenValue ? -2 : Chances(m, false);
      m[c] = 0;
      if (value > chosenValue || (value == chosenValue && chances > chosenChances + 1e-9)) {
        chosen = c;
        chosenValue = value;
        chosenChances = chances;
      }
    }
    return chosen;
  }
  int ChooseCross(const char* board) {
    if (mChancesWins != mWins) mChances.clear();
    mChancesWins = mWins;
    char m[9];
    std::copy(board, board + 9, m);
    return Choose(m);
  }

  std::string mDir, mTail;
  TBoard mCrossed;  // the board as the last cross left it
  bool bAnswered = true;  // the last cross's board was read
  bool bInGame = false;
  int mWins = 0, mGames = 0, mMove = 0, mAwaits = 0;
  std::string mLastFrame, mLastGameFirstFrame, mLastWinFrame;
  std::map<std::string, double> mChances;  // at mChancesWins wins
  int mChancesWins = -1;
};

std::string Plays(const std::string& dir, TSlatePlayer* slate) {
  std::string e = Road(dir);
  e += Snap(23500, dir + "/vault.png");
  // The safe: 8 clicks on the left dial; closed and opened again, it keeps
  // the 8; then 5 clicks on the middle dial and 3 on the right open it.
  e += Click(24000, kNiche[1][0], kNiche[1][1]);
  unsigned t = 25200;
  for (int k = 0; k < 8; ++k, t += 700) e += Click(t, 406, 384);
  e += Click(t + 400, kClose[0], kClose[1]);
  e += Click(t + 1500, kNiche[1][0], kNiche[1][1]);
  t += 2700;
  e += Snap(t, dir + "/safe_again.png");
  t += 200;
  for (int dial = 1; dial < 3; ++dial)
    for (int k = 0; k < (dial == 1 ? 5 : 3); ++k, t += 700) e += Click(t, 406 + 227 * dial, 384);
  e += Snap(t + 1400, dir + "/safe_open.png");
  // The snake lock: the tongue pulled up-left (the first pull ever), up and
  // right; each pull is judged while the button is down; the tongue rises
  // 30 pixels a stage.
  t += 4100;
  e += Click(t, kNiche[2][0], kNiche[2][1]);
  t += 1200;
  e += Snap(t - 100, dir + "/snake_lock_first.png");
  e += Drag(t, 512, 300, {{462, 270}, {412, 240}, {352, 200}, {300, 160}});
  e += Snap(t + 1000, dir + "/snake_lock.png");
  // Closed once the tongue has risen and opened again: it stands risen.
  e += Snap(t + 2400, dir + "/snake_lock_pulled.png");
  e += Click(t + 2500, kClose[0], kClose[1]);
  e += Click(t + 4000, kNiche[2][0], kNiche[2][1]);
  t += 5300;
  e += Snap(t, dir + "/snake_lock_again.png");
  t += 200;
  e += Drag(t, 512, 285, {{512, 245}, {512, 195}, {512, 135}});
  t += 2200;
  e += Drag(t, 512, 264, {{562, 264}, {632, 264}, {712, 264}});
  t += 2600;
  // The statue: the left buttons of bands 1, 2, 3 held 0.5, 1 and 1.5 s.
  e += Click(t, kNiche[3][0], kNiche[3][1]);
  t += 1200;
  e += Snap(t, dir + "/statue.png");
  e += Hold(t + 200, 313, 339, 500);
  // Closed and opened again after the first band: it stays where it slid.
  e += Snap(t + 850, dir + "/statue_one.png");
  e += Click(t + 900, kClose[0], kClose[1]);
  e += Click(t + 2400, kNiche[3][0], kNiche[3][1]);
  t += 3600;
  e += Snap(t, dir + "/statue_again.png");
  e += Hold(t + 200, 313, 446, 1000);
  e += Hold(t + 1500, 313, 558, 1500);
  t += 3800;
  // Solved machines no longer open.
  for (int niche : {1, 2, 3}) e += Click(t += 300, kNiche[niche][0], kNiche[niche][1]);
  e += Snap(t + 1400, dir + "/vault_after.png");
  // Tips: the first chip taken shows none (the first tip came in the
  // study); the second asks whether tips go on showing, answered No; the
  // third chip's tip then stays away.
  t += 1600;
  e += Click(t, kChip[0][0], kChip[0][1]);
  e += Snap(t + 1500, dir + "/chip_one.png");
  e += Click(t + 2900, kChip[1][0], kChip[1][1]);
  e += Snap(t + 4400, dir + "/switch.png");
  e += Click(t + 4600, kSwitchNo[0], kSwitchNo[1]);
  e += Click(t + 6000, kChip[2][0], kChip[2][1]);
  e += Snap(t + 7500, dir + "/no_tip.png");
  // The snakes: the keeper fitted the rune stones, so the snakes open in
  // the order 3, 2, 1 and the glass is taken.
  t += 7800;
  e += Click(t, kNiche[6][0], kNiche[6][1]);
  e += Snap(t + 1500, dir + "/snakes.png");
  t += 1700;
  for (int snake : {3, 2, 1}) e += Click(t += 900, kSnake[snake - 1][0], kSnake[snake - 1][1]);
  e += Snap(t + 900, dir + "/snakes_open.png");
  e += Click(t + 1100, 520, 300);  // the glass
  e += Snap(t + 3000, dir + "/vault_snakes.png");
  // The birds: the bat wing is in place; three swaps of wings of one side
  // give every bird its own pair (wings 1 and 3, 4 and 8, then 8 and 6), the
  // movie plays and the machine closes.
  t += 3200;
  e += Click(t, kNiche[7][0], kNiche[7][1]);
  t += 1500;
  e += Snap(t, dir + "/wings.png");
  const int swaps[3][2][2] = {{{268, 166}, {242, 254}}, {{764, 150}, {461, 168}}, {{766, 204}, {862, 324}}};
  for (const auto& swap : swaps)
    for (const auto& wing : swap) e += Click(t += 500, wing[0] + 20, wing[1] + 20);
  e += Snap(t + 1200, dir + "/wings_movie.png");
  e += Snap(t + 7000, dir + "/vault_wings.png");
  // The spider lock and the surgeon, skipped: the screwdriver is taken
  // (the surgeon's skip needs it in the bag); the spider lock takes each
  // chip from the bag's third cell and is skipped once its button is
  // charged, three times, the third opening it; the surgeon is skipped
  // as it opens.
  t += 7200;
  e += Click(t, kScrewdriver[0], kScrewdriver[1]);
  t += 1500;
  e += Click(t, kNiche[4][0], kNiche[4][1]);
  for (int chip = 0; chip < 3; ++chip) {
    e += Click(t + 2500, kBag[0], kBag[1]) + Click(t + 2900, kThirdCell[0], kThirdCell[1]) + Click(t + 3300, 600, 300);
    e += Snap(t + 4200, dir + "/spider_chip" + std::to_string(chip) + ".png");
    e += std::to_string(t + 4300) + ":skip:211000;";
    t += 4300 + 211200;
    e += Click(t, kSkip[0], kSkip[1]);
    e += Snap(t + 1000, dir + "/spider_skipped" + std::to_string(chip) + ".png");
  }
  t += 7000;
  e += Snap(t, dir + "/vault_spider.png");
  e += Click(t + 200, kNiche[5][0], kNiche[5][1]);
  e += Snap(t + 1600, dir + "/surgeon.png");
  e += std::to_string(t + 1700) + ":skip:211000;";
  t += 1700 + 211200;
  e += Click(t, kSkip[0], kSkip[1]);
  t += 7000;
  e += Snap(t, dir + "/vault_skipped.png");
  // Neither opens again.
  for (int niche : {4, 5}) e += Click(t += 1500, kNiche[niche][0], kNiche[niche][1]);
  e += std::to_string(t + 100) + ":move:600,600;";
  e += Snap(t + 1500, dir + "/vault_reclick.png");
  // The slate: its board drawn at the first opening, then games against
  // the computer's noughts, answered as they come, until three are won (the
  // third win drops the key and the slate closes by itself).
  t += 1700;
  e += Click(t, kNiche[0][0], kNiche[0][1]);
  t += 7000;
  e += Snap(t - 100, dir + "/slate.png");
  return e + slate->Look(t);
}

// After the third win (times from it): the vault, where the slate, won,
// opens no more.
std::string AfterTheSlate(const std::string& dir) {
  std::string e = Snap(0, dir + "/vault_slate.png");
  e += Click(200, kNiche[0][0], kNiche[0][1]);
  e += "300:move:600,600;";
  e += Snap(1700, dir + "/vault_slate_reclick.png");
  return e + "1900:close;";
}

// A first start: past the loading card, the player Ann typed, created and
// chosen with the game mode that shows tips (and asks the tip switch), and
// past the title screen's animated loading card as soon as its prompt
// stands; the title screen then comes 31 s later than with "--menu", so the
// rest of the run is moved by that much.
const char kFirstStart[] =
    "28000:down:500,300;28020:up:500,300;29000:text:Ann;29500:down:682,292;29520:up:682,292;"
    "30000:down:682,585;30020:up:682,585;31500:down:497,600;31520:up:497,600;33800:down:500,300;33820:up:500,300;";
const unsigned kFirstStartMs = 31000;

bool Pixel(const std::string& file, int x, int y, uint8_t p[4]) {
  int w = 0, h = 0;
  return GameRun::ReadPixel(file, x, y, &w, &h, p);
}

// The points over the hall's lantern where its sparks fly: bright warm
// pixels (the mist under the ceiling is white); and how many of them differ
// between two frames.
struct TSparks {
  int lit = 0, moved = 0;
};
TSparks SparksAround(const std::string& a, const std::string& b) {
  TSparks sparks;
  int w = 0, h = 0, w2 = 0, h2 = 0;
  std::vector<uint8_t> pa, pb;
  if (!GameRun::ReadImage(a, &w, &h, &pa) || !GameRun::ReadImage(b, &w2, &h2, &pb) || w != w2) return sparks;
  for (int y = 110; y < 180; ++y)
    for (int x = 470; x < 555; ++x) {
      const uint8_t* p = pa.data() + (size_t(y) * w + x) * 4;
      const uint8_t* q = pb.data() + (size_t(y) * w + x) * 4;
      const bool litA = p[0] > 200 && p[1] > 120 && p[2] + 40 < p[1], litB = q[0] > 200 && q[1] > 120 && q[2] + 40 < q[1];
      sparks.lit += litA + litB;
      sparks.moved += litA != litB;
    }
  return sparks;
}

TEST_F(GameRun, VaultPuzzlesOpenFromTheVaultAndAreSolvedByTheirRules) {
  mIntro = true;
  const std::string dir = mTemp;
  // The places before the vault are solved first: they open its door.
  TSlatePlayer slate(dir, AfterTheSlate(dir));
  const std::string plays = game_run::WithTheVaultOpen(Plays(dir, &slate), 21500);
  const TRunResult run = game_run::StartAnswered(
      *this, kFirstStart + game_run::Shifted(plays, 0, kFirstStartMs),
      [&slate](const std::string& log, unsigned atMs) { return slate.Answer(log, atMs); });
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  uint8_t p[4];
  // The vault's niches before and after (the safe's grey dial, the snake
  // head's green): no puzzle opened again.
  for (const char* file : {"/vault.png", "/vault_after.png"}) {
    ASSERT_TRUE(Pixel(dir + file, 430, 190, p)) << file;
    EXPECT_GT(int(p[2]), int(p[0])) << file << " " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    ASSERT_TRUE(Pixel(dir + file, 610, 170, p)) << file;
    EXPECT_GT(int(p[1]), int(p[0]) + 20) << file << " " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
  }
  // A solved machine wears a green check on its corner: the safe once it is
  // solved, the slate after its third win.
  const int tick[3] = {58, 168, 58};
  const struct {
    const char* frame;
    int x;  // the plate's left edge: the slate's, then the safe's
    bool check;
  } checks[] = {{"/vault.png", 450, false}, {"/vault_after.png", 450, true}, {"/vault_after.png", 270, false},
                {"/vault_slate.png", 270, true}};
  for (const auto& c : checks)
    EXPECT_EQ(c.check, GameRun::AnyPixelNearIn(dir + c.frame, c.x, 126, c.x + 44, 170, tick, 40)) << c.frame << " " << c.x;
  // The safe opened again: its steel door.
  ASSERT_TRUE(Pixel(dir + "/safe_again.png", 600, 620, p));
  EXPECT_TRUE(p[0] > 60 && std::abs(int(p[0]) - int(p[2])) < 30) << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
  // The hall's sparks fly from the lantern while the hall is shown (that a
  // scene's effects stand still while another is shown, the chapter's
  // tests check on the scenes themselves).
  const TSparks sparks = SparksAround(dir + "/hall.png", dir + "/hall_later.png");
  EXPECT_GT(sparks.lit, 5);
  EXPECT_GT(sparks.moved, 5);
  EXPECT_NE(std::string::npos, run.log.find("SetScene: vault"));
  // The tip's yellow arrow over the bag in the study, gone with the next
  // click; none with the vault's first chip; the switch's panel over the
  // niches; the third chip's tip never came.
  auto arrow = [&](const char* file) {
    const int yellow[3] = {255, 216, 96};
    return AnyPixelNearIn(dir + file, 100, 580, 140, 700, yellow, 30);  // it bounces
  };
  EXPECT_TRUE(arrow("/tip.png"));
  EXPECT_FALSE(arrow("/tip_gone.png"));
  EXPECT_FALSE(arrow("/chip_one.png"));
  EXPECT_FALSE(arrow("/no_tip.png"));
  for (const char* file : {"/switch.png", "/no_tip.png"}) {
    uint8_t a[4], b[4];
    ASSERT_TRUE(Pixel(dir + "/vault_after.png", 430, 360, a));  // the surgeon's blade
    ASSERT_TRUE(Pixel(dir + file, 430, 360, b));
    const int difference = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    if (std::string(file) == "/switch.png")
      EXPECT_GT(difference, 60);
    else
      EXPECT_LT(difference, 30);
  }
  // The player's saved game keeps the tips switched off through the running
  // game, the snakes' win and the birds' solve.
  {
    std::ifstream saved((UserFolder() / "savedgame.xml").string());
    std::stringstream text;
    text << saved.rdbuf();
    for (const char* state : {"<state name=\"istutorialenable\" value=\"false\"",
                              "<state name=\"bg15.game.state\" value=\"win\"",
                              "<state name=\"g.wing_puzzle.state\" value=\"solved\""})
      EXPECT_NE(std::string::npos, text.str().find(state)) << state;
  }
  // The safe shows its handle once open.
  ASSERT_TRUE(Pixel(dir + "/safe_open.png", 230, 430, p));
  EXPECT_GT(p[0], 120);
  EXPECT_GT(p[2], 120);
  // The snake lock opened again shows the tongue risen by its first pull,
  // and the statue its first band where it slid.
  const struct {
    const char *before, *moved, *again;
    int part[4];
  } kept[] = {{"/snake_lock_first.png", "/snake_lock_pulled.png", "/snake_lock_again.png", {495, 290, 530, 350}},
              {"/statue.png", "/statue_one.png", "/statue_again.png", {378, 304, 778, 400}}};
  for (const auto& k : kept) {
    const int* r = k.part;
    EXPECT_GT(GameRun::MeanDifference(dir + k.before, dir + k.moved, r[0], r[1], r[2], r[3]), 15) << k.moved;
    EXPECT_LT(GameRun::MeanDifference(dir + k.moved, dir + k.again, r[0], r[1], r[2], r[3]), 10) << k.again;
  }
  // The spider lock and the surgeon were skipped and keep their solves;
  // the spider lock's skips handed out its three prizes and took the chips.
  EXPECT_EQ("win", SavedState("spider_lock.state"));
  for (const char* prize : {"spider_lock.arrow.picked", "spider_lock.key.picked", "spider_lock.clock_detail.picked"})
    EXPECT_EQ("true", SavedState(prize)) << prize;
  EXPECT_EQ("solved", SavedState("g.surgeon_puzzle.state"));
  for (const char* name : {"spider_lock", "surgeon_puzzle"})
    EXPECT_EQ("true", SavedState(std::string("puzzle.") + name + ".solved")) << name;
  EXPECT_LT(GameRun::MeanDifference(dir + "/vault_skipped.png", dir + "/vault_reclick.png", 180, 300, 520, 470), 10);
  // The slate won by play, three games (the third win writes no count):
  // solved without a skip, and it no longer opens.
  EXPECT_EQ("solved", SavedState("g.tictactoes_puzzle.state"));
  EXPECT_EQ("true", SavedState("tictactoes_puzzle.ready.state"));
  EXPECT_EQ("2", SavedState("tictactoes_puzzle.wins"));
  EXPECT_EQ("", SavedState("puzzle.tictactoes_puzzle.solved"));
  // Three games won; the third tally mark stands after the last game's row
  // of crosses, not before it.
  EXPECT_EQ(3, slate.Wins()) << slate.Games() << " games";
  ASSERT_NE(slate.LastGameFirstFrame(), slate.LastWinFrame());
  EXPECT_LT(GameRun::Brightness(slate.LastGameFirstFrame(), 620, 115), 300);
  EXPECT_GT(GameRun::Brightness(slate.LastWinFrame(), 620, 115), 550);
  EXPECT_LT(GameRun::MeanDifference(dir + "/vault_slate.png", dir + "/vault_slate_reclick.png", 180, 120, 860, 460), 10);
}

}  // namespace
