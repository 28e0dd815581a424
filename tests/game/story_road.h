#pragma once
// The synthetic input of the demo chapter's intended road, from the title
// screen's New Game to the lantern's first click, which plays its comic:
// the study's key (the first tip) and gemstone, the curio cabinet (its card
// gives the little key), the casket of signs opened with it (its card gives
// the four signs), the signs, the chest's bell and ledger set on the hall's
// lantern; the places in the order their doors open, each door tried while
// it is still shut: every puzzle of the hall (which opens the workshop), of
// the workshop (its photographs give the register's button and the
// butterfly; the place opens the storeroom) and of the storeroom (the button
// put into the register) skipped once its skip button has charged (one long
// frame of the virtual clock), each with what it waits for put in first;
// the rune cellar's nine pairs; the register's gear and ruby set on the
// lantern; the butterfly on the vault's door, the vault's puzzles, and the
// vault's lamp oil set on the lantern last.
// Frames and window-tree descriptions are asked for at the road's main
// points ("<name>.png", "tree" events). Runs that walk into the hall their
// own way take the road's stretches from there to a place's opened door.

#include <string>

#include "run_events.h"

namespace game_run {

class TStoryRoad {
 public:
  explicit TStoryRoad(const std::string& folder) : mFolder(folder) {}

  // The whole road; the lantern's comic starts at Time().
  std::string Events() {
    Study();
    Look("hall");
    At(kWorkshopDoor[0], kWorkshopDoor[1], 4500);  // shut: it says why
    LanternParts();
    HallPuzzles();
    Look("hall_solved");
    // The gemstone spent, the journal stays first in the bag from here on.
    mAhead = 1;
    At(kStoreroomDoor[0], kStoreroomDoor[1], 4500);  // still shut: it says why
    Workshop();
    Back(kWorkshopExit);
    At(kVaultDoor[0], kVaultDoor[1], 4500);  // still shut: it says why
    Storeroom();
    RuneCellar();
    Back(kStoreroomExit);
    Look("hall_vault_waits");
    LanternGets(2, 2);  // the register's gear and ruby, after the butterfly
    OpenTheVault();
    Vault();
    Back(kVaultExit);
    LanternGets(1);  // the lamp oil
    Look("lantern_ready");
    mEvents += Click(mT, kLantern[0], kLantern[1]);
    mT += 300;
    return mEvents;
  }
  unsigned Time() const { return mT; }

  // The stretches for a run standing in the hall at the given time with
  // things of its own in the first bag cells, the study's gemstone not
  // taken; each ends back in the hall with the place's door open and the
  // bag as it was (the vault's bought with the register's gear and ruby,
  // set on the lantern): its events, from the time given to Time().
  std::string ToTheWorkshop(unsigned from, int ahead) {
    Start(from, ahead);
    OpenTheWorkshop();
    return mEvents;
  }
  // The workshop's puzzles only, for a run that solved the hall's itself.
  std::string ThroughTheWorkshop(unsigned from, int ahead) {
    Start(from, ahead);
    Workshop();
    Back(kWorkshopExit);
    return mEvents;
  }
  std::string ToTheStoreroom(unsigned from, int ahead) {
    ToTheWorkshop(from, ahead);
    const std::string hall = mEvents;
    mEvents = hall + ThroughTheWorkshop(mT, ahead);
    return mEvents;
  }
  std::string ToTheVault(unsigned from, int ahead) {
    ThroughTheStoreroom(from, ahead);
    LanternGets(2, 2);
    OpenTheVault();
    return mEvents;
  }
  // The same with the register's gear and ruby kept in the bag.
  std::string ToTheVaultKeepingParts(unsigned from, int ahead) {
    ThroughTheStoreroom(from, ahead);
    OpenTheVault();
    return mEvents;
  }

  // The display's bag and the middle of its cells (the first ten).
  static constexpr int kBag[2] = {120, 720};
  static int Cell(int i) { return 246 + 80 * (i - 1); }
  static constexpr int kCellY = 704;
  static constexpr int kLantern[2] = {512, 310};
  // The hall's doors.
  static constexpr int kWorkshopDoor[2] = {420, 370}, kStoreroomDoor[2] = {590, 450}, kVaultDoor[2] = {740, 400};

 private:
  static constexpr int kStoreroomExit[2] = {460, 410}, kWorkshopExit[2] = {750, 400}, kVaultExit[2] = {940, 350};
  // The hall's puzzles open larger, with their skip button higher than the
  // workshop's and the vault's; the display's close button is at the bottom.
  // Out of the relaxed mode every skip charges in 210 s.
  static constexpr int kHallSkip[2] = {95, 85}, kSkip[2] = {90, 110}, kClose[2] = {540, 747};

  // The storeroom's puzzles and the rune cellar after the stretch to the
  // storeroom, back in the hall.
  void ThroughTheStoreroom(unsigned from, int ahead) {
    ToTheStoreroom(from, ahead);
    Storeroom();
    RuneCellar();
    Back(kStoreroomExit);
  }
  void Start(unsigned from, int ahead) {
    mT = from;
    mAhead = ahead;
    bLooks = false;
    mEvents.clear();
  }
  // The bag cell of the road's i-th thing held (after those of the run).
  int Slot(int i) const { return Cell(mAhead + i); }
  void Wait(unsigned ms) { mT += ms; }
  void At(int x, int y, unsigned wait) {
    mEvents += Click(mT, x, y);
    mT += wait;
  }
  // A frame and the window tree's description, named.
  void Look(const std::string& name) {
    if (!bLooks) return;
    mEvents += Snap(mT, mFolder + "/" + name + ".png") + game_run::At(mT, "tree");
    mT += 100;
  }
  // The item of a bag cell dragged onto a point (the bag opened first unless
  // it is still open from the drag before), pressed dx right of the cell's
  // middle (an item takes the press only where it is drawn).
  void Drag(int cell, int x, int y, bool openBag, int dx = 0) {
    if (openBag) At(kBag[0], kBag[1], 600);
    const std::string from = std::to_string(Slot(cell) + dx) + "," + std::to_string(kCellY);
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
    At(580, 415, 1000);  // the key: the first tip
    Look("study_tip");
    Wait(300);
    At(300, 600, 600);   // out of the close-up
    At(716, 410, 900);   // the gemstone on the desk
    Drag(1, 435, 400, true);  // the key onto the door
    Wait(5000);
    Look("study_open");
    // The curio cabinet: every thing on its cards, the journal and the spoon
    // last (they complete the names and the silhouettes card).
    At(900, 340, 3000);
    const int finds[10][2] = {{235, 190}, {335, 195}, {455, 195}, {845, 185}, {260, 390}, {925, 519},
                              {400, 405}, {610, 405}, {645, 190}, {815, 415}};
    for (const auto& find : finds) At(find[0], find[1], 250);
    Wait(1500);
    At(580, 459, 500);   // the pick-up window's OK for the journal,
    At(580, 459, 1500);  // for the key, back in the study
    Look("study_cabinet_key");
    // The journal onto the casket finds its keyhole (it stays in the bag),
    // then the little key opens it (after the gemstone and the journal).
    Drag(2, 260, 455, true);
    Wait(1000);
    Drag(3, 260, 455, false);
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

  void LanternParts() {
    At(kLantern[0], kLantern[1], 4500);  // sealed: it says why
    // The four signs, after the gemstone and the journal; the moon's crescent
    // lies right of its middle.
    const int grips[4] = {0, 25, 0, 0};
    for (int i = 0; i < 4; ++i) Drag(3, kLantern[0], kLantern[1], i == 0, grips[i]);
    Wait(5000);  // the bag closes by itself
    At(860, 560, 1000);  // the chest: two pages
    At(580, 460, 1500);
    At(580, 460, 3500);  // the second thing flies into the bag
    LanternGets(2, 3);  // the bell and the ledger
    Look("hall_lantern_parts");
  }
  void HallPuzzles() {
    // The chip board opened with the gemstone held from the bag (the bag
    // keeps its things in the order their places first came: the study's
    // first); the first click in it puts the gemstone on an empty cell.
    At(kBag[0], kBag[1], 500);
    At(Cell(1), kCellY, 500);
    At(395, 595, 2800);
    At(570, 341, 600);
    Skip(nullptr, 211000, kHallSkip);
    const int puzzles[5][2] = {{735, 245}, {620, 570}, {70, 600}, {910, 190}, {920, 410}};
    for (const auto& puzzle : puzzles) Skip(puzzle, 211000, kHallSkip, puzzle[0] == 920 ? 5500 : 4000);
  }
  // From the hall: the gemstone fetched from the study's desk, the hall's
  // puzzles solved.
  void OpenTheWorkshop() {
    At(500, 675, 2500);  // back to the study
    At(716, 410, 900);
    At(435, 400, 3000);  // through the door again
    HallPuzzles();
  }
  // In the hall, the butterfly first in the bag.
  void OpenTheVault() {
    Drag(1, kVaultDoor[0], kVaultDoor[1], true);
    Wait(5000);
  }

  void Storeroom() {
    At(kStoreroomDoor[0], kStoreroomDoor[1], 2500);
    Look("storeroom");
    // The circles' middle ring from the floor, held from the bag (after the
    // butterfly and the button): the carved stone opens the circles with it
    // in hand, and their first click puts it in.
    At(286, 644, 1000);
    At(kBag[0], kBag[1], 1000);
    Look("storeroom_bag");
    At(Slot(3), kCellY - 26, 500);  // on its band: the ring's hollow takes no click
    At(685, 605, 4200);
    At(600, 150, 800);
    Skip(nullptr, 211000, kHallSkip);
    // The register takes the photographs' button into its empty slot; its
    // skip opens its drawer: the gear and the ruby are taken.
    At(255, 395, 1500);
    At(kBag[0], kBag[1], 400);
    At(Slot(2), kCellY, 400);
    At(745, 389, 1700);
    Look("register_keys");
    Skip(nullptr, 211000, kHallSkip, 1800);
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
    At(kWorkshopDoor[0], kWorkshopDoor[1], 2500);
    Look("workshop");
    // The bag keeps the hour hand before the ring and the tiles.
    At(340, 495, 300);  // the lock's ring
    At(323, 227, 300);  // the tiles 3 and 5
    At(403, 227, 300);
    At(660, 486, 2000);  // the clock's hour hand
    // The ring lock, the number board and the gate clock take their items
    // from the hand.
    const int lock[2] = {295, 345}, board[2] = {623, 343}, clock[2] = {495, 345};
    At(lock[0], lock[1], 1700);  // the lock deals its rings as it first opens
    Look("workshop_puzzle");
    At(kClose[0], kClose[1], 1500);
    At(lock[0], lock[1], 1500);
    UseCell(2, true);
    Skip(nullptr, 211000, kSkip, 3000);
    Look("workshop_lock_skipped");
    At(board[0], board[1], 2500);
    UseCell(2, true);
    UseCell(2, false);
    Skip(nullptr, 211000, kSkip, 6000);
    At(clock[0], clock[1], 1500);
    UseCell(1, true);
    Skip(nullptr, 211000, kSkip, 6000);
    const int disc[2] = {500, 297};
    // The old piano, the tile memory, the gears (their win runs), the player
    // piano, the photographs (their skip gives the butterfly and the button).
    const int others[5][2] = {{900, 210}, {745, 195}, {858, 338}, {900, 450}, {530, 190}};
    for (const auto& puzzle : others) {
      Skip(puzzle, 211000, kSkip, puzzle[0] == 858 ? 14000 : 3600);
      if (puzzle[1] == 210 || puzzle[1] == 450) At(disc[0], disc[1], 2400);  // a piano's disc
    }
    Look("workshop_solved");
  }
  // A bag cell's item spent on the open puzzle (which shows it put in).
  void UseCell(int cell, bool openBag) {
    if (openBag) At(kBag[0], kBag[1], 400);
    At(Slot(cell), kCellY, 400);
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
    Look("vault_puzzle");
    for (int chip = 0; chip < 3; ++chip) {
      At(kBag[0], kBag[1], 400);
      At(Slot(1), kCellY, 400);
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
  int mAhead = 0;  // things of the run's own before the road's in the bag
  bool bLooks = true;
};

}  // namespace game_run
