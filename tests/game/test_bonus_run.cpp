// The real program plays the bonus chapter from the bonus menu to its end: a
// player who finished the story opens the bonus menu and plays the bonus
// chapter. Its comic shows the keeper's car on the valley's hills under the
// lightning, then the drive from the driver's seat until the engine dies; a
// click gets him out onto the valley road, where the wind swings the
// signpost and the stalled car's lamps blink, and the note card takes the
// road's quest. The path, the mill's light on the hill and the chapel's
// spire say why they are not the way yet. The compass in the grass shows its
// needle trembling towards the mill; then the player leaves by the pause
// menu (the game is saved) and plays on from the bonus menu where he left:
// the screw of the milestone's plate turns out and drops into the bag, the
// plate tips over and falls, the arrow under it shows the way up the hill to
// the mill. There the storm rages, the witch circles the tower; the door
// will not slide past the crate; he drags the crate away, the door slides
// open, and he goes on to the ruined chapel. The slab, its cold rune and the
// dark sky say why not yet; the altar's close-up has a dry leaf on its board,
// which crumbles and bares a carved rune, cold, and the slab's stays cold;
// the board's loose stones are a puzzle: a wrong pair of runes turns back,
// the six pairs sink into the board, whose rune lights up and wakes the
// slab's. The rune fades,
// the slab slides away and the stairs lead down (a movie) into the crypt,
// where the sealed tomb says what it wants: its five seals, hidden among the
// crypt's clutter and found by name through the card of the note by the
// tomb (each struck from the card and set on the lid), and its bolt, the
// screw from the bag. Then the first keeper's ghost rises (no tooltip of the
// tomb left over him); back up, the sky in the roof is getting light and
// waits with the last quest, the dawn over the valley is a movie of its own,
// and a last comic page shows the car driving off in the morning. Then, and
// only then, the credits roll, once; the chapter ends, the studio's other
// games and the title screen show again and the profile keeps the finished
// bonus chapter. Frames are saved at each step and their pixels
// checked; the window tree's descriptions tell the note card's quest and the
// message shown.
#include <algorithm>
#include <cstdlib>
#include <tuple>

#include "platform/game_run_fixture.h"

#include "finished_player.h"
#include "window_tree.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

// A click is a press and a release 20 ms later.
#define CLICK(ms, xy) {ms, "move:" xy}, {ms + 10, "down:" xy}, {ms + 30, "up:" xy}

const game_run::TTimedEvent kBonus[] = {
    CLICK(2600, "202,705"),  // the title screen's Bonus
    {3600, "snap:bonus_menu.png"},
    CLICK(3700, "710,345"),  // the bonus chapter's Play: the drive into the valley
    {6000, "snap:ride_valley.png"},
    {9000, "snap:ride_flash.png"},
    {9500, "snap:ride_speech.png"},  // the keeper's first line
    {13000, "snap:ride_car.png"},
    {16000, "snap:ride_stalled.png"},
    CLICK(21000, "512,400"),  // out into the storm
    {26000, "snap:road.png"},
    CLICK(26100, "630,355"),  // the tip's OK
    CLICK(26300, "400,450"),  // the path, before the arrow: why not yet
    {26500, "snap:road_later.png"},
    {26800, "tree"},
    CLICK(27000, "432,632"),  // the compass in the grass
    {28400, "tree"},
    {28500, "snap:compass.png"},
    {29000, "key:Escape"},
    CLICK(30500, "597,549"),  // the pause menu's Main menu: saved
    {33000, "snap:title.png"},
    CLICK(33500, "202,705"),  // Bonus
    CLICK(34600, "710,345"),  // Play: on where he left
    {40000, "snap:continued.png"},
    CLICK(40100, "305,300"),  // the mill's light on the hill: the path first
    {40400, "tree"},
    CLICK(40500, "872,620"),  // the milestone's screw
    {41200, "snap:screw.png"},
    {42100, "snap:screw_falls.png"},
    {42500, "snap:pocket.png"},
    CLICK(42600, "820,260"),  // the chapel's spire: beyond the mill
    {43000, "tree"},
    {44500, "snap:arrow.png"},
    CLICK(45000, "400,450"),  // the path up the hill
    {45800, "snap:walk.png"},
    {46500, "snap:mill_appears.png"},
    {48500, "snap:mill.png"},
    CLICK(48550, "420,520"),  // the door, blocked by the crate
    {48800, "snap:mill_later.png"},
    {48900, "tree"},
    CLICK(49000, "420,585"),  // the crate: take hold of it
    {49500, "move:420,585"}, {49510, "down:420,585"},
    {49600, "move:440,585"},
    {49700, "move:460,585"},
    {49800, "move:480,585"},
    {49900, "move:500,585"},
    {50000, "move:520,585"},
    {50100, "move:540,585"},
    {50200, "move:560,585"},
    {50300, "move:580,585"},
    {50400, "move:600,585"},
    {50500, "move:620,585"},
    {50600, "move:640,585"},
    {50700, "up:640,585"},  // the crate is aside
    {51700, "snap:door_opens.png"},
    {52000, "snap:crate.png"},
    {54000, "snap:door_open.png"},
    {54100, "tree"},
    CLICK(54500, "420,560"),  // through the mill
    {55200, "snap:mill_dark.png"},
    {56200, "snap:mill_zoom.png"},
    {59000, "snap:chapel.png"},
    CLICK(59200, "430,630"),  // the slab: too heavy
    {59500, "tree"},
    CLICK(59700, "511,607"),  // the cold rune
    {60000, "tree"},
    CLICK(60200, "512,150"),  // the sky in the roof: not yet
    {60500, "tree"},
    CLICK(61000, "512,380"),  // the altar
    {62800, "snap:board.png"},
    {62900, "tree"},
    CLICK(63000, "412,628"),  // the dry leaf on the board
    {63100, "snap:leaf.png"},
    {64500, "snap:leaf_later.png"},
    {64600, "tree"},
    CLICK(65000, "512,300"),  // back into the chapel
    {67500, "snap:chapel_awake.png"},
    CLICK(68000, "511,607"),  // the rune on the slab, awake
    {68800, "snap:rune.png"},
    {71300, "snap:bat.png"},
    {72500, "snap:slab.png"},
    CLICK(73000, "511,607"),  // down into the crypt
    {74500, "snap:crypt_movie.png"},
    {78000, "snap:crypt_scene.png"},
    {78100, "tree"},
    CLICK(78200, "512,460"),  // the tomb: sealed
    {78600, "tree"},
    CLICK(79000, "272,476"),  // the note by the tomb: its card names the five seals
    {79700, "snap:card.png"},
    {79750, "tree"},
    CLICK(79800, "806,640"),  // the moon seal in the rubble
    CLICK(80100, "942,292"),  // the sun seal among the candles
    CLICK(80400, "668,282"),  // the key seal on the carved lantern
    {80700, "snap:card_struck.png"},
    {80750, "tree"},
    CLICK(80800, "462,282"),  // the rose seal on an urn
    CLICK(81100, "228,596"),  // the star seal among the bones
    {82000, "snap:seals.png"},
    {82100, "tree"},
    CLICK(82500, "512,460"),  // the tomb: its bolt is missing
    {82900, "tree"},
    CLICK(83500, "120,720"),  // the bag; the screw onto the tomb
    {84100, "move:246,704"}, {84150, "down:246,704"}, {84250, "move:400,500"}, {84350, "move:512,460"},
    {84450, "up:512,460"},
    {84500, "snap:bolt.png"},
    {85300, "snap:bolt_later.png"},
    {86500, "snap:crypt.png"},
    {90000, "snap:ghost.png"},
    {96000, "snap:bats.png"},
    {97000, "snap:bats_later.png"},
    {99000, "snap:light.png"},
    {100500, "snap:comic_over.png"},  // the comic is over: no credits yet
    {108400, "snap:dawn_waits.png"},
    {108500, "tree"},
    CLICK(109000, "512,150"),  // out into the dawn
    {110800, "snap:dawn_early.png"},
    {112600, "snap:dawn.png"},
    {116500, "snap:epilogue.png"},
    CLICK(117000, "512,400"),  // the last page closes: the credits roll once
    {119000, "snap:credits.png"},
    {140000, "snap:credits_text.png"},
    {170000, "snap:xsell.png"},  // the studio's other games, once the credits have rolled
    CLICK(170500, "40,40"),      // back
    {173000, "snap:after.png"},
    {173500, "close"},
};

// Back in the chapel from the leaf, the rune on the slab is still cold: the
// altar's loose stones open as a puzzle, a wrong pair turns back, the six
// pairs sink into the board, whose rune lights up; then back to the chapel.
// Put in at kAltarAt; the table's events from then on come kAltarLasts later.
constexpr unsigned kAltarAt = 67500, kAltarLasts = 24000;
// The stones as the altar lays them, column by column (a stone k stands at
// (300 + 160 (k / 3), 300 + 160 (k % 3))), by the rune's pairs.
const int kStonePairs[6][2] = {{1, 8}, {5, 6}, {0, 11}, {4, 9}, {2, 7}, {3, 10}};
std::string AltarStretch(const std::string& folder) {
  std::string e;
  auto click = [&e](unsigned ms, int x, int y) {
    e += std::to_string(ms) + ":move:" + std::to_string(x) + "," + std::to_string(y) + ";" + std::to_string(ms + 10) +
         ":down:" + std::to_string(x) + "," + std::to_string(y) + ";" + std::to_string(ms + 30) +
         ":up:" + std::to_string(x) + "," + std::to_string(y) + ";";
  };
  auto snap = [&e, &folder](unsigned ms, const char* name) {
    e += std::to_string(ms) + ":snap:" + folder + "/" + name + ";";
  };
  auto stone = [&click](unsigned ms, int k) { click(ms, 300 + 160 * (k / 3), 300 + 160 * (k % 3)); };
  snap(67500, "chapel_cold.png");
  click(67600, 511, 607);  // the rune on the slab: still cold
  e += "67900:tree;";
  click(68200, 512, 380);  // the altar again
  snap(70000, "altar_again.png");
  click(70100, 600, 600);  // its loose stones: the puzzle
  snap(71500, "stones.png");
  e += "71550:tree;";
  click(71600, 96, 390);  // the help card: the stones' rules
  snap(72300, "stones_help.png");
  click(72400, 1000, 300);  // away from the page and the stones: it fades for a second
  stone(73600, 0), stone(73800, 1);  // two runes that differ
  snap(74000, "stones_wrong.png");
  unsigned t = 74600;
  for (const auto& pair : kStonePairs) stone(t, pair[0]), stone(t + 200, pair[1]), t += 1400;
  snap(83200, "stones_solved.png");
  snap(88500, "altar_solved.png");
  e += "88600:tree;";
  click(89000, 512, 300);  // back into the chapel
  return e;
}

// The crypt's seals: each shows its own sign where it lies and, found, on
// its place on the lid. The moon, the sun and the key are found first.
const struct {
  const char* name;
  int x, y;    // a point of its sign where it lies
  int slot;    // its place on the lid (y 405)
  int rgb[3];  // its sign's colour there
  bool early;  // found first
} kSeals[] = {{"seal_moon", 800, 640, 370, {0xb4, 0xb4, 0xb0}, true},
              {"seal_sun", 942, 292, 420, {0xe8, 0xd8, 0xa8}, true},
              {"seal_key", 668, 282, 465, {0x9a, 0x90, 0x80}, true},
              {"seal_rose", 462, 282, 560, {0x4a, 0x0e, 0x0c}, false},
              {"seal_star", 228, 600, 605, {0xd8, 0xc8, 0xa0}, false}};

class BonusRun : public GameRun {
 public:
  // A player who finished the story, from the title screen.
  BonusRun() {
    mIntro = true;
    mArguments = " --menu";
  }
  void SetUp() override {
    GameRun::SetUp();
    WriteFinishedPlayer(UserFolder().string());
  }
  // The whole road, the altar's stones played.
  std::string Road() const {
    return game_run::Inserted(game_run::EventScript(kBonus, mTemp), kAltarAt, AltarStretch(mTemp),
                              kAltarAt + kAltarLasts);
  }
  // The road's events before that time.
  std::vector<std::pair<unsigned, std::string>> RoadBefore(unsigned ms) const {
    auto events = game_run::ScriptEntries(Road());
    events.erase(std::remove_if(events.begin(), events.end(), [ms](const auto& e) { return e.first >= ms; }),
                 events.end());
    return events;
  }
  // The first row from the top, between top and bottom, whose pixel at x is
  // near the colour; -1 when none is.
  int FirstRowNear(const char* frame, int x, int top, int bottom, int r, int g, int b, int tolerance) const {
    int width = 0, height = 0;
    uint8_t px[4];
    for (int y = top; y < bottom; ++y) {
      if (!ReadPixel(mTemp + "/" + frame, x, y, &width, &height, px)) return -1;
      if (std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance && std::abs(px[2] - b) <= tolerance)
        return y;
    }
    return -1;
  }
  bool Same(const char* a, const char* b, int x, int y) const {
    int width = 0, height = 0;
    uint8_t first[4], second[4];
    if (!ReadPixel(mTemp + "/" + a, x, y, &width, &height, first)) return false;
    if (!ReadPixel(mTemp + "/" + b, x, y, &width, &height, second)) return false;
    return first[0] == second[0] && first[1] == second[1] && first[2] == second[2];
  }
};

// The window tree's descriptions of a run, in the order asked.
std::vector<std::string> Trees(const std::string& log) {
  std::vector<std::string> trees;
  for (size_t at = log.find("qmtest: tree at "); at != std::string::npos; at = log.find("qmtest: tree at ", at + 1))
    trees.push_back(game_run::TreeAt(log, at));
  return trees;
}

// Whether the description has a part of that very name.
bool Shows(const std::string& tree, const std::string& part) {
  for (const auto& found : game_run::Parts(tree, part))
    if (found.first == part) return true;
  return false;
}

TEST_F(BonusRun, TheBonusChapterIsPlayedFromTheBonusMenuToItsEnd) {
  mExtraEnv = " QM_TEST_TRACES=all";  // the launch lines tell which tasks ran
  const TRunResult run = Start(mProgram, Road(), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  EXPECT_EQ(2u, [&] {
    size_t count = 0;
    for (size_t at = run.log.find("mainloop: bonus game started"); at != std::string::npos;
         at = run.log.find("mainloop: bonus game started", at + 1))
      ++count;
    return count;
  }()) << "started, then continued";
  // The comic, the road, the mill and the chapel run their effects through
  // the comic's and the game's tasks.
  for (const char* task : {"ComicsOn", "PlayVideo", "SpriteRotateByWind", "SpriteAlphaOscillation", "Compass", "SpriteScrew",
                           "SpriteAccelerateMove", "SpriteRotate", "SpriteRotateBySpeed", "WitchTask", "CameraTask",
                           "SpriteDrag", "AmuletDoorMove", "StarFallTask", "SpriteScaleOscillation",
                           "RuneDisappearTask", "SpriteMoveWithBraking", "PlayingVideo", "PlayMovie",
                           // the tip, the drifting clouds, the bat over the road, the screw spinning down and
                           // pocketed, the way noted, the walk up the hill into the mill's yard
                           "PopUpTutorial2", "SpriteCenterMove", "SpriteMoveAndOscillationY", "SpriteRotateExtended",
                           "SpritePickUpMove2", "PlayRandomWritingSound", "SceneScale", "NewSceneAlphaAppear",
                           // the door rattling against the crate, the sails' creak and the millstone, the light
                           // out of the door, the dark mill, the flashlight and the zoom into the doorway
                           "LogoTask", "PlayNamedSound2", "TaskLoading", "Scene_Fonarik", "Flash_Darkness",
                           "ScaleAndMoveScene",
                           // the leaf crumbling, the altar's board, the startled bat's wing beat, the cards put
                           // away for the crypt
                           "SpritePickUpDust", "BoardTask", "SpritePlayAlt", "CardDeckMove"})
    EXPECT_NE(std::string::npos, run.log.find(std::string("TaskManager: task:'") + task + "'")) << task;
  EXPECT_NE(std::string::npos, run.log.find("TAnimationEngine: the comic 'bonus_ride' finished"));
  EXPECT_EQ(std::string::npos, run.log.find("no comic task")) << "every comic command drives a task";
  // The mill comes in over the road without a plain scene change.
  for (const char* scene : {"SetScene: road", "SetScene: chapel"})
    EXPECT_NE(std::string::npos, run.log.find(scene)) << scene;
  EXPECT_NE(std::string::npos, game_run::MessageAt(run.log, "Lightning! The storm is right above the mill"));
  // The comic: the car's red lamps on the hills at night; the lightning
  // lights the sky and the car has driven off into the distance; the
  // farmhouse's lit window goes by the windscreen, and has gone by when the
  // engine dies.
  EXPECT_TRUE(Near("ride_valley.png", 430, 440, 445, 452, 0xa0, 0x20, 0x10, 30)) << "the car's lamps";
  EXPECT_TRUE(Near("ride_valley.png", 480, 120, 520, 140, 0x15, 0x1a, 0x2e, 20)) << "the night sky";
  EXPECT_TRUE(Near("ride_flash.png", 480, 120, 520, 140, 0x6c, 0x72, 0x8d, 30)) << "the lightning's light";
  EXPECT_FALSE(Near("ride_flash.png", 430, 440, 445, 452, 0xa0, 0x20, 0x10, 30)) << "the car drove off";
  // The hills scroll along a slope, two copies of one strip side by side
  // (their join near x 232 as the keeper speaks): the ridge and the road
  // run on across the join without a step. The letterbox is black behind
  // his line, down to the bottom.
  for (const auto& line : {std::make_tuple("ridge", 150, 0x2a, 0x3a, 0x2c), std::make_tuple("road", 380, 0x6a, 0x5a, 0x44)}) {
    const int left = FirstRowNear("ride_speech.png", 212, std::get<1>(line), 554, std::get<2>(line), std::get<3>(line),
                                  std::get<4>(line), 12);
    const int right = FirstRowNear("ride_speech.png", 252, std::get<1>(line), 554, std::get<2>(line), std::get<3>(line),
                                   std::get<4>(line), 12);
    EXPECT_NE(-1, left) << std::get<0>(line);
    EXPECT_NEAR(left, right, 12) << "the " << std::get<0>(line) << " across the join";
  }
  EXPECT_TRUE(Near("ride_speech.png", 134, 650, 600, 690, 255, 255, 255, 30)) << "his line";
  EXPECT_FALSE(Near("ride_speech.png", 130, 690, 1024, 768, 0x3a, 0x40, 0x60, 24)) << "no sky under the letterbox";
  EXPECT_FALSE(Near("ride_speech.png", 130, 690, 1024, 768, 0x2a, 0x3a, 0x2c, 12)) << "nor hills";
  EXPECT_TRUE(Near("ride_car.png", 590, 360, 610, 380, 0xff, 0xd0, 0x70, 20)) << "a farmhouse goes by";
  EXPECT_FALSE(Near("ride_stalled.png", 590, 360, 610, 380, 0xff, 0xd0, 0x70, 20)) << "and has gone by";
  // The mill: the crate before the door, then dragged aside; the door slid
  // open on the warm light inside.
  EXPECT_TRUE(Near("mill.png", 400, 590, 440, 610, 0x7b, 0x59, 0x32, 40)) << "the crate before the door";
  EXPECT_FALSE(Near("mill.png", 410, 510, 430, 530, 0xef, 0xbd, 0x62, 30)) << "the door is shut";
  EXPECT_TRUE(Near("door_open.png", 600, 580, 620, 590, 0x5a, 0x3a, 0x1c, 30)) << "the crate is aside";
  EXPECT_TRUE(Near("door_open.png", 410, 510, 430, 530, 0xef, 0xbd, 0x62, 30)) << "the door is open";
  EXPECT_GT(Brightness(mTemp + "/door_open.png", 420, 650), Brightness(mTemp + "/mill.png", 420, 650) + 60)
      << "its light falls out onto the yard";
  // The altar's board, drawn 96 pixels up to keep clear of the bottom bar:
  // the stone piece stands on the chapel's square, not beside the board.
  EXPECT_TRUE(Near("board.png", 715, 554, 731, 572, 0xd0, 0xc8, 0xb8, 40)) << "the piece on the chapel's square";
  EXPECT_FALSE(Near("board.png", 890, 489, 910, 504, 0xd0, 0xc8, 0xb8, 40)) << "not beside the board";
  EXPECT_TRUE(Near("board.png", 560, 620, 572, 628, 0x9a, 0x93, 0x84, 20)) << "the board's front row above the bar";
  EXPECT_TRUE(Near("board.png", 246, 318, 254, 330, 0xff, 0xf0, 0xc0, 40)) << "a candle burns on the altar";
  // Stepping in, the mill goes dark but for the flashlight's spot at the
  // pointer.
  EXPECT_TRUE(Near("mill_dark.png", 700, 300, 710, 310, 0, 0, 0, 8)) << "the dark";
  EXPECT_TRUE(Near("mill_dark.png", 410, 550, 430, 570, 0xff, 0xf0, 0xc0, 40)) << "the flashlight";
  // The chapel: the rune glows on the slab, the candles burn; then the slab
  // lies aside and the stairs are dark; the crypt's movie shows the
  // lantern's light on the stairs.
  // Each step's refusal, message and note card, from the window tree: the
  // message part names its text's label, the note card its quest.
  const struct {
    const char* message;  // shown at that point ("" for none asked)
    const char* quest;    // on the note card ("" when it is not asked)
  } kTrees[] = {
      {"msg_bonus_path_arrow", ""},             // the path before the arrow
      {"msg_bonus_compass", ""},                // the compass read
      {"msg_bonus_mill_far", "bonus_road"},     // the mill's light on the hill
      {"msg_bonus_chapel_far", "bonus_road"},   // the chapel's spire
      {"msg_bonus_door_blocked", ""},           // the mill's door behind the crate
      {"msg_bonus_door", "bonus_mill"},         // open: the mill's quest
      {"msg_bonus_slab_shut", ""},              // the chapel's slab
      {"msg_bonus_rune_cold", ""},              // its rune, not yet awake
      {"msg_bonus_dawn_shut", ""},              // the sky in the roof
      {"msg_bonus_board", "bonus_chapel"},      // the altar's board, the chapel's quest
      {"msg_bonus_leaf", ""},                   // the leaf crumbles, the rune under it cold
      {"msg_bonus_rune_cold", ""},              // and the slab's rune with it
      {"", ""},                                 // the altar's stones open
      {"msg_bonus_stones_done", ""},            // the altar's stones paired
      {"msg_bonus_crypt", "bonus_slab"},        // down in the crypt
      {"msg_bonus_tomb_sealed", ""},            // the tomb before its seals
      {"", ""},                                 // the note's card, open
      {"", ""},                                 // three seals found
      {"msg_bonus_seals_0", "bonus_crypt"},     // the fifth seal found
      {"msg_bonus_tomb_bolt", "bonus_crypt"},   // the tomb before its bolt
      {"", "bonus_dawn"},                       // back in the chapel
  };
  const std::vector<std::string> trees = Trees(run.log);
  ASSERT_EQ(std::size(kTrees), trees.size());
  for (size_t i = 0; i < trees.size(); ++i) {
    SCOPED_TRACE(trees[i]);
    if (*kTrees[i].message) {
      EXPECT_TRUE(Shows(trees[i], std::string("message.") + kTrees[i].message)) << i;
    }
    if (*kTrees[i].quest) {
      EXPECT_TRUE(Shows(trees[i], std::string("hud.note.") + kTrees[i].quest)) << i;
    }
  }
  // The altar's board: the dry leaf lies on the rune carved in its front
  // row, and is gone with the click.
  EXPECT_TRUE(Near("board.png", 395, 615, 430, 640, 0xa0, 0x6a, 0x2a, 30)) << "the leaf";
  EXPECT_FALSE(Near("board.png", 395, 605, 410, 630, 0xa0, 0xe0, 0xff, 40)) << "the rune under it";
  EXPECT_FALSE(Near("leaf_later.png", 395, 615, 430, 640, 0xa0, 0x6a, 0x2a, 30)) << "the leaf is gone";
  EXPECT_TRUE(Near("leaf_later.png", 395, 605, 410, 630, 0xa0, 0xe0, 0xff, 60)) << "the carved rune";
  // Back in the chapel after the leaf, the slab's rune is still cold. The
  // altar's loose stones open as a puzzle over the scene: twelve stones face
  // down; two turned over show their runes; the six pairs found leave the
  // bed empty. Then the board's rune glows, and only then does the slab's
  // rune wake (the game's log: cold after the leaf, the pairs found, the
  // rune touched and fading).
  EXPECT_FALSE(Near("chapel_cold.png", 505, 590, 515, 610, 0xa0, 0xe0, 0xff, 30)) << "still cold after the leaf";
  size_t stonesTree = 0;
  while (stonesTree < std::size(kTrees) && std::string(kTrees[stonesTree].message) != "msg_bonus_stones_done")
    ++stonesTree;
  ASSERT_LT(stonesTree, trees.size());
  EXPECT_FALSE(game_run::Lines(trees[stonesTree - 1], "window", "TPuzzle_base").empty())
      << "the stones' puzzle is open";
  EXPECT_TRUE(Near("stones_help.png", 400, 195, 620, 225, 0x5a, 0x28, 0x14, 30)) << "the help page's title";
  for (int k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    const int x = 300 + 160 * (k / 3), y = 300 + 160 * (k % 3);
    EXPECT_TRUE(Near("stones.png", x + 38, y - 2, x + 42, y + 2, 0x8d, 0x87, 0x7a, 12)) << "face down";
    EXPECT_EQ(k < 2, Near("stones_wrong.png", x - 60, y - 60, x + 60, y + 60, 0xb8, 0xec, 0xff, 20))
        << "its rune shows";
    EXPECT_TRUE(Near("stones_solved.png", x + 38, y - 2, x + 42, y + 2, 0x2e, 0x2a, 0x24, 12)) << "sunk";
  }
  EXPECT_GT(Brightness(mTemp + "/altar_solved.png", 402, 622), Brightness(mTemp + "/altar_again.png", 402, 622) + 60)
      << "the board's rune lights up";
  const size_t cold = game_run::MessageAt(run.log, "The rune is cold", game_run::MessageAt(run.log, "The dry leaf crumbles"));
  const size_t paired = game_run::MessageAt(run.log, "The last pair of runes sinks");
  EXPECT_LT(cold, paired);
  EXPECT_LT(paired, run.log.find("TaskManager: task:'RuneDisappearTask'"));
  // The crypt: the note's card names the five seals, each on a line of its
  // own (the window tree says which), written in ink on the card's paper.
  // Each seal, small among the clutter, shows its own sign where it lies;
  // found, it is gone from there, its own line is struck and it shows on
  // its place on the lid; a seal not yet found keeps its line and leaves
  // its place empty (the card_struck frame: three found).
  // The card open, then three seals found: the trees after the sealed tomb's.
  size_t cardTree = 0;
  while (cardTree < std::size(kTrees) && std::string(kTrees[cardTree].message) != "msg_bonus_tomb_sealed") ++cardTree;
  ASSERT_LT(++cardTree + 1, trees.size());
  const int ink[3] = {0x5a, 0x57, 0x4e}, stroke[3] = {0x5a, 0x1a, 0x10};
  for (const auto& seal : kSeals) {
    SCOPED_TRACE(seal.name);
    const std::string line = std::string("card.crypt_note.") + seal.name;
    const auto opened = game_run::Parts(trees[cardTree], line);
    const auto later = game_run::Parts(trees[cardTree + 1], line);
    ASSERT_EQ(1u, opened.size());
    ASSERT_EQ(1u, later.size());
    EXPECT_EQ(line, opened[0].first) << "not struck before it is found";
    EXPECT_EQ(seal.early ? line + ".struck" : line, later[0].first);
    const game_run::TBox at = opened[0].second;
    const int mid = at.y + at.h / 2;
    EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + "/card.png", at.x, at.y, at.x + at.w, at.y + at.h, ink, 20))
        << "its name";
    EXPECT_FALSE(GameRun::AnyPixelNearIn(mTemp + "/card.png", at.x, mid - 3, at.x + at.w, mid + 5, stroke, 20));
    EXPECT_EQ(seal.early,
              GameRun::AnyPixelNearIn(mTemp + "/card_struck.png", at.x, mid - 3, at.x + at.w, mid + 5, stroke, 20))
        << "its line struck";
    EXPECT_TRUE(
        GameRun::AnyPixelNearIn(mTemp + "/card.png", seal.x - 1, seal.y - 1, seal.x + 1, seal.y + 1, seal.rgb, 14))
        << "where it lies";
    EXPECT_FALSE(
        GameRun::AnyPixelNearIn(mTemp + "/seals.png", seal.x - 1, seal.y - 1, seal.x + 1, seal.y + 1, seal.rgb, 14))
        << "gone from there";
    EXPECT_EQ(seal.early,
              GameRun::AnyPixelNearIn(mTemp + "/card_struck.png", seal.slot - 2, 403, seal.slot + 2, 407, seal.rgb, 14))
        << "on the lid once found";
    EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + "/seals.png", seal.slot - 2, 403, seal.slot + 2, 407, seal.rgb, 14))
        << "on the lid";
  }
  EXPECT_FALSE(Near("chapel.png", 505, 590, 515, 610, 0xa0, 0xe0, 0xff, 30)) << "the rune is cold";
  EXPECT_TRUE(Near("chapel_awake.png", 505, 590, 515, 610, 0xa0, 0xe0, 0xff, 30)) << "the rune glows";
  EXPECT_TRUE(Near("chapel.png", 465, 255, 475, 280, 0xff, 0xf0, 0xc0, 30)) << "a candle's flame";
  EXPECT_FALSE(Same("chapel.png", "slab.png", 430, 600)) << "the lantern's light on the stairs";
  EXPECT_TRUE(Near("slab.png", 760, 590, 780, 610, 0x5a, 0x54, 0x48, 20)) << "the slab aside";
  EXPECT_TRUE(Near("crypt_movie.png", 500, 320, 520, 340, 0xb9, 0x9f, 0x6c, 40)) << "the lantern's light";
  // The valley road: the storm sky, the mill's lit window, the car's blinking
  // red lamps (lit in one frame, dimmer in the other).
  EXPECT_TRUE(Near("road.png", 300, 10, 700, 200, 0x1a, 0x20, 0x36, 30)) << "the night sky";
  EXPECT_TRUE(Near("road.png", 300, 292, 312, 312, 0xff, 0xd0, 0x70, 30)) << "the mill's window";
  EXPECT_FALSE(Same("road.png", "road_later.png", 612, 558)) << "the lamps blink";
  // The compass's needle no longer points up: its red tip has left the top.
  EXPECT_TRUE(Near("road.png", 431, 617, 433, 621, 0xc8, 0x28, 0x20, 40)) << "the needle points north";
  EXPECT_FALSE(Near("compass.png", 431, 617, 433, 621, 0xc8, 0x28, 0x20, 40)) << "and then towards the mill";
  // Continued from the save: the needle still points to the mill.
  EXPECT_FALSE(Near("continued.png", 431, 617, 433, 621, 0xc8, 0x28, 0x20, 40)) << "the needle after the save";
  // The brass plate covers the arrow until it has fallen.
  EXPECT_TRUE(Near("continued.png", 850, 615, 915, 655, 0xd8, 0xa8, 0x40, 50)) << "the brass plate";
  EXPECT_FALSE(Near("arrow.png", 850, 615, 915, 655, 0xd8, 0xa8, 0x40, 50)) << "the plate is gone";
  EXPECT_TRUE(Near("arrow.png", 850, 615, 915, 655, 0xe8, 0xd8, 0xa0, 20)) << "the carved arrow";
  // The crypt's comic: the lantern's warm light in the vault; the first
  // keeper's ghost risen from the tomb; gone, and the light fills the vault.
  EXPECT_TRUE(Near("crypt.png", 145, 455, 155, 465, 0xd1, 0x4d, 0x30, 30)) << "the lantern's light";
  EXPECT_FALSE(Near("crypt.png", 507, 195, 517, 205, 0x9f, 0xaf, 0xbd, 30)) << "no ghost yet";
  EXPECT_TRUE(Near("ghost.png", 507, 195, 517, 205, 0x9f, 0xaf, 0xbd, 30)) << "the ghost";
  // The bolt was dropped on the tomb, where the pointer stays: the tomb's
  // tooltip went with its click zone and is not written over the comic.
  EXPECT_FALSE(Near("ghost.png", 540, 490, 690, 512, 255, 255, 255, 40)) << "no tooltip of the tomb";  // left of the candle
  // As he swells and fades he stays where he stood: his head and the left
  // of his robe are where they were.
  EXPECT_TRUE(Near("bats.png", 510, 190, 514, 194, 0xbf, 0xd5, 0xe6, 30)) << "the ghost's head";
  EXPECT_TRUE(Near("bats.png", 468, 298, 472, 302, 0x8f, 0xa8, 0xc2, 30)) << "the ghost's robe";
  EXPECT_FALSE(Near("light.png", 507, 195, 517, 205, 0x9f, 0xaf, 0xbd, 30)) << "the ghost is gone";
  EXPECT_TRUE(Near("light.png", 595, 295, 605, 305, 0x81, 0x37, 0x28, 30)) << "the light fills the vault";
  // The comic over, no credits yet; back up in the chapel the sky in the
  // broken roof is getting light, where the night's stars were.
  EXPECT_FALSE(Near("comic_over.png", 507, 195, 517, 205, 0x69, 0x77, 0xc0, 30)) << "no credits after the ghost";
  EXPECT_LT(Brightness(mTemp + "/chapel.png", 512, 60), 150) << "the night sky in the roof";
  EXPECT_GT(Brightness(mTemp + "/dawn_waits.png", 512, 60), 350) << "the dawn sky in the roof";
  EXPECT_GT(Brightness(mTemp + "/dawn_waits.png", 512, 170), 500) << "light low over the hills";
  // Out into the dawn: the valley's morning sky, a movie over the whole
  // screen, before the chapter ends.
  EXPECT_TRUE(Near("dawn_early.png", 90, 690, 110, 710, 0x1a, 0x25, 0x19, 20)) << "the hills";
  EXPECT_GT(Brightness(mTemp + "/dawn.png", 510, 110), Brightness(mTemp + "/dawn_early.png", 510, 110) + 60)
      << "the sky lightens";
  // The last page: the keeper's car on the valley road, running again.
  EXPECT_TRUE(Near("epilogue.png", 425, 600, 440, 615, 0x71, 0x24, 0x16, 40)) << "the car's lamps";
  // In the morning: a blue sky, and no moon where the night's hung.
  EXPECT_TRUE(Near("epilogue.png", 80, 40, 120, 60, 0x8a, 0xb4, 0xdc, 30)) << "the morning sky";
  EXPECT_FALSE(Near("epilogue.png", 830, 130, 850, 146, 0xe8, 0xe4, 0xc8, 20)) << "no moon";
  // The credits roll once, at the very end: after the last page, never
  // before the dawn; they close by themselves and the chapter ends.
  EXPECT_TRUE(Near("credits.png", 507, 195, 517, 205, 0x69, 0x77, 0xc0, 30)) << "the credits";
  EXPECT_TRUE(Near("credits_text.png", 300, 150, 724, 650, 255, 255, 255, 30)) << "their words roll";
  // In the log: the crypt's comic and the credits' comic are the chapter's
  // two; the second comes after the dawn's movie and the last page, and
  // the chapter ends after it.
  const size_t crypt = run.log.find("TaskManager: task:'ComicsOn'");
  const size_t end = run.log.find("TaskManager: task:'ComicsOn'", crypt + 1);
  ASSERT_NE(std::string::npos, end);
  EXPECT_EQ(std::string::npos, run.log.find("TaskManager: task:'ComicsOn'", end + 1));
  EXPECT_GT(end, run.log.rfind("TaskManager: task:'PlayMovie'"));
  EXPECT_GT(end, game_run::MessageAt(run.log, "Back up in the chapel"));
  EXPECT_GT(run.log.find("GameManager: the game map is finished"), end);
  EXPECT_NE(std::string::npos, run.log.find("TaskManager: task:'PlayMovie'"));
  // The chapter's end shows the studio's other games: three of them, each
  // with its picture, the fourth slot hidden; then the title screen comes
  // back and the profile keeps the finished bonus chapter.
  EXPECT_GT(run.log.find("mainloop: the cross-sell screen"), run.log.find("GameManager: the game map is finished"));
  // Each picture drawn in its gold frame: the lighthouse's red stripes, the
  // candle's flame.
  EXPECT_TRUE(Near("xsell.png", 121, 160, 124, 250, 0xd8, 0xb0, 0x60, 30)) << "the first game's frame";
  EXPECT_TRUE(Near("xsell.png", 220, 180, 245, 230, 0x8a, 0x2a, 0x2a, 30)) << "the first game's lighthouse";
  EXPECT_TRUE(Near("xsell.png", 121, 420, 124, 510, 0xd8, 0xb0, 0x60, 30)) << "the third game's frame";
  EXPECT_TRUE(Near("xsell.png", 190, 440, 210, 460, 0xff, 0xaa, 0x3c, 40)) << "the third game's candle";
  EXPECT_FALSE(Near("xsell.png", 121, 550, 124, 640, 0xd8, 0xb0, 0x60, 30)) << "no fourth game";
  EXPECT_TRUE(Near("xsell.png", 30, 25, 130, 55, 0xfa, 0xf4, 0xe6, 40)) << "the way back";
  EXPECT_GT(run.log.rfind("mainloop: main menu\n"), run.log.find("mainloop: the cross-sell screen"));
  EXPECT_EQ(LS50::str("yes"), ReadPlayerValue(UserFolder().string(), "isgamefinished2"));
}

// The player leaves from the altar's close-up by the pause menu and plays on
// from the bonus menu: the close-up comes back lifted, its board and piece
// clear of the bottom bar, the leaf still on the board.
TEST_F(BonusRun, ContinuedAtTheAltarTheBoardStaysClearOfTheBar) {
  auto events = RoadBefore(62850);
  const std::string board = "snap:" + mTemp + "/board_again.png";
  for (const auto& e : std::vector<std::pair<unsigned, std::string>>{
           {63000, "key:Escape"}, {64500, "move:597,549"}, {64510, "down:597,549"}, {64530, "up:597,549"},
           {67000, "move:202,705"}, {67010, "down:202,705"}, {67030, "up:202,705"},
           {68100, "move:710,345"}, {68110, "down:710,345"}, {68130, "up:710,345"},
           {76000, board}, {76500, "close"}})
    events.push_back(e);
  const TRunResult run = Start(mProgram, game_run::ScriptText(events), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  EXPECT_TRUE(Near("board_again.png", 715, 554, 731, 572, 0xd0, 0xc8, 0xb8, 40)) << "the piece on the chapel's square";
  EXPECT_TRUE(Near("board_again.png", 560, 620, 572, 628, 0x9a, 0x93, 0x84, 20)) << "the board's front row";
  EXPECT_TRUE(Near("board_again.png", 395, 615, 430, 640, 0xa0, 0x6a, 0x2a, 30)) << "the leaf still on it";
}

// The player leaves the crypt half way through the search by the pause menu
// and plays on from the bonus menu: the moon, sun and key seals found stay
// on the lid and struck on the note's card; the rose and star seals still
// lie where they lay, their places on the lid empty.
TEST_F(BonusRun, ContinuedInTheCryptTheSealsFoundStayFound) {
  const unsigned t = 80500 + kAltarLasts;  // the key seal just found
  auto events = RoadBefore(t);
  for (const auto& e : std::vector<std::pair<unsigned, std::string>>{
           {t + 500, "key:Escape"}, {t + 2000, "move:597,549"}, {t + 2010, "down:597,549"}, {t + 2030, "up:597,549"},
           {t + 4500, "move:202,705"}, {t + 4510, "down:202,705"}, {t + 4530, "up:202,705"},
           {t + 5600, "move:710,345"}, {t + 5610, "down:710,345"}, {t + 5630, "up:710,345"},
           {t + 13500, "snap:" + mTemp + "/crypt_again.png"}, {t + 13600, "move:272,476"},
           {t + 13610, "down:272,476"}, {t + 13630, "up:272,476"}, {t + 14300, "tree"}, {t + 14500, "close"}})
    events.push_back(e);
  const TRunResult run = Start(mProgram, game_run::ScriptText(events), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  const std::vector<std::string> trees = Trees(run.log);
  ASSERT_FALSE(trees.empty());
  for (const auto& seal : kSeals) {
    SCOPED_TRACE(seal.name);
    const std::string line = std::string("card.crypt_note.") + seal.name;
    const auto parts = game_run::Parts(trees.back(), line);
    ASSERT_EQ(1u, parts.size());
    EXPECT_EQ(seal.early ? line + ".struck" : line, parts[0].first);
    EXPECT_EQ(seal.early, GameRun::AnyPixelNearIn(mTemp + "/crypt_again.png", seal.slot - 2, 403, seal.slot + 2, 407,
                                                  seal.rgb, 14))
        << "on the lid";
    EXPECT_NE(seal.early, GameRun::AnyPixelNearIn(mTemp + "/crypt_again.png", seal.x - 1, seal.y - 1, seal.x + 1,
                                                  seal.y + 1, seal.rgb, 14))
        << "where it lay";
  }
}

// The player quits the game from the dawn's movie: the movie window closes and
// goes, and the chapter is saved where the keeper was (the chapel), not
// finished.
TEST_F(BonusRun, QuittingDuringTheDawnMovieClosesItAndKeepsTheGameSaved) {
  auto events = RoadBefore(109500 + kAltarLasts);
  events.push_back({110400 + kAltarLasts, "tree"});
  events.push_back({110500 + kAltarLasts, "quit"});
  const TRunResult run = Start(mProgram, game_run::ScriptText(events), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  const std::vector<std::string> trees = Trees(run.log);
  ASSERT_FALSE(trees.empty());
  EXPECT_FALSE(game_run::Lines(trees.back(), "window", "movies").empty()) << "the dawn's movie plays at the quit";
  EXPECT_EQ(std::string::npos, run.log.find("GameManager: the game map is finished"));
  EXPECT_NE(LS50::str("yes"), ReadPlayerValue(UserFolder().string(), "isgamefinished2"));
  const std::string save = ReadPlayerValue(UserFolder().string(), "save.bonus").c_str();
  EXPECT_NE(std::string::npos, save.find("currentscene=\"chapel\"")) << save.substr(0, 400);
}

}  // namespace
