#pragma once
// The synthetic input of the demo chapter's intended road, from the title
// screen's New Game to the lantern's first click, which plays its comic:
// the study's key and gemstone, the curio cabinet (its card gives the little
// key), the casket of signs opened with it (its card gives the four signs),
// the signs, the chest's bell and ledger set on the hall's lantern; every
// puzzle of the hall, the storeroom, the workshop and the vault skipped once
// its skip button has charged (one long frame of the virtual clock), each
// with what it waits for put in first; the rune cellar's nine pairs; the
// register's gear and ruby and the vault's lamp oil set on the lantern.
// Frames and window-tree descriptions are asked for at the road's main
// points ("<name>.png", "tree" events).

#include <string>

#include "run_events.h"

namespace game_run {

class TStoryRoad {
 public:
  explicit TStoryRoad(const std::string& folder) : mFolder(folder) {}

  // The whole road; the lantern's comic starts at Time().
  std::string Events() {
    Study();
    Hall();
    Storeroom();
    RuneCellar();
    Back(kStoreroomExit);
    LanternGets(2, 2);  // the register's gear and ruby, after the journal
    Workshop();
    Back(kWorkshopExit);
    Vault();
    Back(kVaultExit);
    LanternGets(1, 4);  // the lamp oil, after the journal, the butterfly and the button
    Look("lantern_ready");
    mEvents += Click(mT, kLantern[0], kLantern[1]);
    mT += 300;
    return mEvents;
  }
  unsigned Time() const { return mT; }

  // The display's bag and the middle of its cells (the first ten).
  static constexpr int kBag[2] = {120, 720};
  static int Cell(int i) { return 246 + 80 * (i - 1); }
  static constexpr int kCellY = 704;
  static constexpr int kLantern[2] = {512, 310};

 private:
  // The workshop's and the vault's ways back show between the note card and
  // the location plaque.
  static constexpr int kStoreroomExit[2] = {460, 410}, kWorkshopExit[2] = {80, 460}, kVaultExit[2] = {80, 460};
  // The hall's puzzles open larger, with their skip button higher than the
  // workshop's and the vault's; the display's close button is at the bottom.
  // Out of the relaxed mode every skip charges in 210 s.
  static constexpr int kHallSkip[2] = {95, 85}, kSkip[2] = {90, 110}, kClose[2] = {540, 747};

  void Wait(unsigned ms) { mT += ms; }
  void At(int x, int y, unsigned wait) {
    mEvents += Click(mT, x, y);
    mT += wait;
  }
  // A frame and the window tree's description, named.
  void Look(const std::string& name) {
    mEvents += Snap(mT, mFolder + "/" + name + ".png") + game_run::At(mT, "tree");
    mT += 100;
  }
  // The item of a bag cell dragged onto a point (the bag opened first unless
  // it is still open from the drag before).
  void Drag(int cell, int x, int y, bool openBag) {
    if (openBag) At(kBag[0], kBag[1], 600);
    const std::string from = std::to_string(Cell(cell)) + "," + std::to_string(kCellY);
    const std::string to = std::to_string(x) + "," + std::to_string(y);
    mEvents += game_run::At(mT, "move:" + from) + game_run::At(mT + 50, "down:" + from) +
               game_run::At(mT + 150, "move:400,500") + game_run::At(mT + 250, "move:" + to) +
               game_run::At(mT + 350, "up:" + to);
    mT += 1400;
  }
  // The items of count bag cells from the first given one set on the lantern
  // (a used item leaves its cell to the next).
  void LanternGets(int count, int cell = 1) {
    for (int i = 0; i < count; ++i) Drag(cell, kLantern[0], kLantern[1], i == 0);
    Wait(5000);  // the bag closes by itself
  }
  // A puzzle opened (unless open), its skip charged in one long frame and
  // clicked; then its closing.
  void Skip(const int* at, unsigned charge, const int* button, unsigned closing = 4000) {
    if (at) At(at[0], at[1], 1500);
    mEvents += game_run::At(mT, "skip:" + std::to_string(charge));
    mT += charge + 200;
    mEvents += game_run::At(mT, "move:" + std::to_string(button[0]) + "," + std::to_string(button[1]));
    At(button[0], button[1], closing);
  }
  void Back(const int* exit) { At(exit[0], exit[1], 2500); }

  void Study() {
    mT = 4000;
    At(512, 288, 2500);  // New Game
    Look("study");
    At(700, 480, 1400);  // the desk drawer
    At(580, 415, 1400);  // the key
    At(300, 600, 600);   // out of the close-up
    At(716, 410, 900);   // the gemstone on the desk
    Drag(1, 435, 400, true);  // the key onto the door
    Wait(5000);
    Look("study_open");
    // The curio cabinet: every thing on its cards but the vase's top (its
    // card waits for a later visit), the journal and the spoon last (they
    // complete the names and the silhouettes card).
    At(900, 340, 3000);
    const int finds[12][2] = {{235, 190}, {335, 195}, {455, 195}, {845, 185}, {260, 390}, {925, 519},
                              {400, 405}, {610, 405}, {240, 645}, {520, 635}, {645, 190}, {815, 415}};
    for (const auto& find : finds) At(find[0], find[1], 250);
    Wait(1500);
    At(580, 459, 500);   // the pick-up window's OK for the journal,
    At(580, 459, 1500);  // for the key, back in the study
    Look("study_cabinet_key");
    Drag(3, 260, 455, true);  // the little key onto the casket (after the gemstone and the journal)
    Wait(5000);
    // The casket of signs: its note, then the four signs.
    At(240, 480, 2600);
    At(512, 126, 3400);
    const int signs[4][2] = {{235, 275}, {795, 335}, {335, 535}, {685, 555}};
    for (const auto& sign : signs) At(sign[0], sign[1], 600);
    Wait(4500);
    Look("study_signs");
    At(435, 400, 3000);  // through the door
  }

  void Hall() {
    Look("hall");
    At(kLantern[0], kLantern[1], 4500);  // sealed: it says why
    LanternGets(4, 3);  // the four signs, after the gemstone and the journal
    At(860, 560, 1000);  // the chest: two pages
    At(580, 460, 1500);
    At(580, 460, 3500);  // the second thing flies into the bag
    LanternGets(2, 3);  // the bell and the ledger
    Look("hall_lantern_parts");
    // The chip board opened with the gemstone held from the bag; the first
    // click in it puts the gemstone on an empty cell.
    At(kBag[0], kBag[1], 500);
    At(Cell(1), kCellY, 500);
    At(395, 595, 2800);
    At(570, 341, 600);
    Skip(nullptr, 211000, kHallSkip);
    const int puzzles[5][2] = {{735, 245}, {620, 570}, {70, 600}, {910, 190}, {920, 410}};
    for (const auto& puzzle : puzzles) Skip(puzzle, 211000, kHallSkip, puzzle[0] == 920 ? 5500 : 4000);
    Look("hall_solved");
  }

  void Storeroom() {
    At(590, 450, 2500);
    Look("storeroom");
    // The circles' middle ring from the floor, held from the bag: the carved
    // stone opens the circles with it in hand, and their first click puts it in.
    At(286, 644, 1000);
    At(kBag[0], kBag[1], 1000);
    At(Cell(2), kCellY, 500);  // after the journal
    At(685, 605, 4200);
    At(600, 150, 800);
    Skip(nullptr, 211000, kHallSkip);
    // The register's skip opens its drawer: the gear and the ruby are taken.
    const int registerAt[2] = {255, 395};
    Skip(registerAt, 211000, kHallSkip, 1800);
    At(550, 537, 300);
    At(714, 530, 2500);
    const int others[3][2] = {{505, 225}, {280, 160}, {775, 395}};  // the clock, the lock, the slot machine
    for (const auto& puzzle : others) Skip(puzzle, 211000, kHallSkip);
    Look("storeroom_solved");
  }

  void RuneCellar() {
    // Stone k and stone k + 9 carry one sign.
    const int stones[18][2] = {{285, 470}, {425, 560}, {405, 650}, {765, 470}, {785, 560}, {765, 650},
                               {525, 470}, {545, 560}, {525, 650}, {645, 470}, {905, 560}, {305, 560},
                               {885, 650}, {405, 470}, {665, 560}, {645, 650}, {885, 470}, {285, 650}};
    At(930, 605, 2200);
    At(160, 552, 700);  // the flashlight on
    for (int k = 0; k < 9; ++k) {
      At(stones[k][0], stones[k][1], 1100);
      At(stones[k + 9][0], stones[k + 9][1], 2100);
    }
    Wait(3000);
    Look("cellar_done");
    At(160, 552, 500);  // the flashlight off
    At(925, 315, 2500);  // up to the storeroom
  }

  void Workshop() {
    At(420, 370, 2500);
    Look("workshop");
    At(340, 495, 300);  // the lock's ring
    At(323, 227, 300);  // the tiles 3 and 5
    At(403, 227, 600);
    // The ring lock and the number board take their items from the hand.
    const int lock[2] = {295, 345}, board[2] = {623, 343}, clock[2] = {495, 345};
    At(lock[0], lock[1], 1700);  // the lock deals its rings as it first opens
    At(kClose[0], kClose[1], 1500);
    At(lock[0], lock[1], 1500);
    UseCell(2, true);
    Skip(nullptr, 211000, kSkip, 3000);
    At(board[0], board[1], 2500);
    UseCell(2, true);
    UseCell(2, false);
    Skip(nullptr, 211000, kSkip, 6000);
    const int disc[2] = {500, 297};
    // The old piano, the tile memory, the gears (their win runs), the player
    // piano, the photographs (their skip gives a butterfly and a button).
    const int others[5][2] = {{900, 210}, {745, 195}, {858, 338}, {900, 450}, {530, 190}};
    for (const auto& puzzle : others) {
      Skip(puzzle, 211000, kSkip, puzzle[0] == 858 ? 14000 : 3600);
      if (puzzle[1] == 210 || puzzle[1] == 450) At(disc[0], disc[1], 2400);  // a piano's disc
    }
    At(660, 486, 2000);  // the clock's hour hand
    At(clock[0], clock[1], 1500);
    UseCell(2, true);
    Skip(nullptr, 211000, kSkip, 6000);
    Look("workshop_solved");
  }
  // A bag cell's item spent on the open puzzle (which shows it put in).
  void UseCell(int cell, bool openBag) {
    if (openBag) At(kBag[0], kBag[1], 400);
    At(Cell(cell), kCellY, 400);
    At(300, 400, 1700);
  }

  void Vault() {
    At(740, 400, 2500);
    Look("vault");
    // The three chips, the screwdriver, the lamp oil.
    const int things[5][2] = {{445, 637}, {505, 637}, {565, 637}, {665, 635}, {765, 615}};
    for (const auto& thing : things) At(thing[0], thing[1], 400);
    const int niches[8][2] = {{250, 190}, {430, 190}, {610, 190}, {790, 190},
                              {250, 390}, {430, 390}, {610, 390}, {790, 390}};
    for (int n : {0, 1, 2, 3, 6, 7}) Skip(niches[n], 211000, kSkip, 7000);
    // The spider lock takes a chip from the bag before each of its skips.
    At(niches[4][0], niches[4][1], 1000);
    for (int chip = 0; chip < 3; ++chip) {
      At(kBag[0], kBag[1], 400);
      At(Cell(4), kCellY, 400);  // after the journal, the butterfly and the button
      At(600, 300, 1700);
      Skip(nullptr, 211000, kSkip, 1000);
    }
    Wait(6000);
    Skip(niches[5], 211000, kSkip, 7000);  // the surgeon, the screwdriver in the bag
    Look("vault_solved");
  }

  std::string mFolder;
  std::string mEvents;
  unsigned mT = 0;
};

}  // namespace game_run
