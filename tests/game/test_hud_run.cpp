// The real program's heads-up display on the demo chapter: the frame with
// the location caption, the note card flying in with the first quest and
// the menu button around the study, the drawer's
// key thrown into the bag, the bag opened by a click, the key dragged onto
// the wall and sent back, the bag closing by itself 5 s after the pointer
// left, the key dragged onto the door that opens, the hall's chest giving
// two things page by page through the pick-up window, the flashlight's
// switch clear of the location's plaque, its spot
// following the pointer in the dark hall, the journal, the cabinet's key,
// the register's gear and ruby and the vault's finds filling the bag beyond
// its ten cells so that it scrolls one step on and back, and the menu button
// in its pressed look under the pointer and its "on" look while held, asking
// once for the pause menu; after it the strategy guide's tab slides out and opens
// the guide. Frames are saved at each step and their
// pixels checked.
#include "place_roads.h"
#include "platform/game_run_fixture.h"
#include "window_tree.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

// Back to the study, the curio cabinet's finds, the journal and the spoon
// last (their cards give the
// journal and the cabinet's key, whose pick-up pages are dismissed), through
// the door again.
const game_run::TTimedEvent kCabinet[] = {
    {0, "move:500,675"}, {10, "down:500,675"}, {30, "up:500,675"},
    {2400, "move:900,340"}, {2500, "down:900,340"}, {2520, "up:900,340"},
    {5500, "down:235,190"}, {5520, "up:235,190"}, {5750, "down:335,195"}, {5770, "up:335,195"},
    {6000, "down:455,195"}, {6020, "up:455,195"},
    {6500, "down:845,185"}, {6520, "up:845,185"}, {6750, "down:260,390"}, {6770, "up:260,390"},
    {7000, "down:925,519"}, {7020, "up:925,519"}, {7250, "down:400,405"}, {7270, "up:400,405"},
    {7500, "down:610,405"}, {7520, "up:610,405"}, {8250, "down:645,190"}, {8270, "up:645,190"},
    {8500, "down:815,415"}, {8520, "up:815,415"},
    {10000, "down:580,459"}, {10020, "up:580,459"}, {10500, "down:580,459"}, {10520, "up:580,459"},
    {11500, "down:435,400"}, {11520, "up:435,400"},
};
const unsigned kCabinetAt = 26900, kCabinetMs = 14500;

// New Game at 4 s from the title screen.
const game_run::TTimedEvent kRoad[] = {
    {4000, "down:512,288"}, {4020, "up:512,288"},
    {6000, "snap:study.png"},
    {6500, "down:700,480"}, {6520, "up:700,480"},      // the desk drawer
    {7800, "snap:note_fly.png"},                       // the quest's card flies in
    {8000, "down:580,415"}, {8020, "up:580,415"},      // the key flies
    {8500, "snap:note_fly2.png"},
    {8900, "snap:flight.png"},
    {9300, "snap:note_arrive.png"},
    {9500, "down:300,600"}, {9520, "up:300,600"},      // closes the close-up
    {10000, "move:120,720"}, {10050, "down:120,720"}, {10070, "up:120,720"},   // the bag
    {10400, "snap:open.png"},
    {10500, "down:246,704"}, {10600, "move:400,400"}, {10650, "move:700,300"}, {10700, "up:700,300"},
    {11300, "snap:returned.png"},
    {15000, "snap:still_open.png"},
    {16000, "snap:closed.png"},                         // 5 s after the pointer left
    {16200, "move:120,720"}, {16250, "down:120,720"}, {16270, "up:120,720"},
    {16600, "down:246,704"}, {16700, "move:400,400"}, {16750, "move:435,400"},
    {16800, "snap:dragging.png"},
    {16850, "up:435,400"},                               // the door takes the key
    {17800, "snap:door.png"},
    {18000, "down:435,400"}, {18020, "up:435,400"},     // into the hall
    {20500, "down:860,560"}, {20520, "up:860,560"},     // the chest gives two things
    {21500, "snap:page1.png"},
    {22000, "down:580,460"}, {22020, "up:580,460"},     // OK
    {23000, "snap:page2.png"},
    {23500, "down:580,460"}, {23520, "up:580,460"},
    {24300, "move:120,720"}, {24350, "down:120,720"}, {24370, "up:120,720"},
    {24800, "snap:bag2.png"},
    {24810, "tree"},
    {25000, "down:160,560"}, {25020, "up:160,560"},     // the flashlight's switch
    {25300, "move:650,420"},
    {26500, "snap:light.png"},
    {26600, "move:850,150"},
    {26700, "snap:light_moved.png"},
    // Off with the light; the journal and the cabinet's key (a stretch put
    // in below), the places before the vault opened by the story's road
    // (another stretch) with the register's gear and ruby kept, then the
    // vault taking everything lying about: eleven things, one more than the
    // bag shows.
    {26800, "down:160,560"}, {26820, "up:160,560"},
    {32600, "down:740,400"}, {32620, "up:740,400"},     // the vault
    {34600, "down:445,637"}, {34620, "up:445,637"},     // three chips
    {34800, "down:505,637"}, {34820, "up:505,637"},
    {35000, "down:565,637"}, {35020, "up:565,637"},
    {35200, "down:665,635"}, {35220, "up:665,635"},     // the screwdriver
    {35400, "down:765,615"}, {35420, "up:765,615"},     // the lamp oil
    {35800, "move:120,720"}, {35850, "down:120,720"}, {35870, "up:120,720"},
    {36500, "snap:bag11.png"},
    {36600, "move:469,625"}, {36650, "down:469,625"}, {36670, "up:469,625"},  // on to the eleventh
    {37300, "snap:scrolled.png"},
    {37400, "move:610,625"}, {37450, "down:610,625"}, {37470, "up:610,625"},  // and back
    {37900, "snap:scrolled_back.png"},
    {37950, "snap:menu_rest.png"},
    {38000, "move:40,750"},
    {38300, "snap:menu_over.png"},                      // risen, in its pressed look
    {38400, "down:40,745"},
    {38401, "snap:menu_held.png"},                      // its "on" look while held
    {38420, "up:40,745"},
    {39000, "snap:pause.png"}, {39010, "tree"},  // one pause menu for the one click
    {39200, "move:427,549"}, {39210, "down:427,549"}, {39230, "up:427,549"},  // Resume
    {39800, "move:1000,20"},                            // the guide's tab slides out
    {40400, "snap:tab.png"},
    {40500, "down:800,60"}, {40520, "up:800,60"},       // and opens the strategy guide
    {41500, "snap:guide.png"},
    {42000, "close"},
};


// 'y' brass yellow, 'w' dark wood of the frame or strip, 'b' brown wood,
// 'p' the caption plaque's near-black, 'g' the study's green wall.
bool Looks(const uint8_t p[4], char look) {
  switch (look) {
    case 'y': return p[0] > 180 && p[1] > 120 && p[2] < p[1];
    case 'w': return p[0] < 110 && p[0] >= p[2] && !(p[0] > 180 && p[1] > 120);
    case 'b': return p[0] > p[2] + 20 && p[0] > 60;
    case 'g': return p[1] > p[0] + 10 && p[1] > p[2] + 10;
    case 'n': return !(p[0] > 180 && p[1] > 120 && p[2] < p[1]);
    case 'l': return p[2] > p[0] + 40;  // the ledger's blue
    case 'd': return p[0] < 90 && p[1] < 90;
    case 'P': return p[0] > 200 && p[1] > 190 && p[2] > 150;  // paper
    case 'L': return p[0] > 150 && p[1] > 130;
    default: return false;
  }
}

TEST_F(GameRun, HudFramesTheSceneAndTheBagCarriesTheKeyToTheDoor) {
  mIntro = true;
  mArguments = " --menu";
  std::string script = game_run::Inserted(game_run::EventScript(kRoad, mTemp), kCabinetAt,
                                          game_run::Shifted(game_run::EventScript(kCabinet, mTemp), 0, kCabinetAt),
                                          kCabinetAt + kCabinetMs);
  // The journal, the cabinet's key, the bell and the ledger in the bag.
  script = game_run::WithTheVaultOpenKeepingParts(script, kCabinetAt + kCabinetMs, 4);
  const TRunResult run = Start(mProgram, script, "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  auto count = [&](const std::string& line) {
    size_t n = 0;
    for (size_t at = run.log.find(line); at != std::string::npos; at = run.log.find(line, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(1u, count("mainloop: game started"));
  EXPECT_EQ(1u, count("with item in hand: study_key"));   // the door, not the wall
  // The menu button's click opened the pause menu, once.
  EXPECT_TRUE(game_run::Lines(game_run::TreeAt(run.log, 0), "window", "pausemenu").empty());
  const size_t paused = run.log.find("qmtest: tree at ", run.log.find("qmtest: tree at ") + 1);
  ASSERT_NE(std::string::npos, paused);
  EXPECT_EQ(1u, game_run::Lines(game_run::TreeAt(run.log, paused), "window", "pausemenu").size())
      << game_run::TreeAt(run.log, paused);
  // In the hall the flashlight's switch is offered: its torch lies clear of
  // the location's plaque.
  const std::string tree = game_run::TreeAt(run.log, 0);
  const auto plaque = game_run::Parts(tree, "hud.plaque"), torch = game_run::Parts(tree, "hud.switch");
  ASSERT_EQ(1u, plaque.size()) << tree;
  ASSERT_EQ(1u, torch.size()) << tree;
  EXPECT_FALSE(torch[0].second.Meets(plaque[0].second)) << tree;
  EXPECT_TRUE(torch[0].second.Meets(game_run::TBox{160, 560, 1, 1})) << "where the run presses it";

  const struct {
    const char* frame;
    int x, y;
    char look;
  } checks[] = {
      {"study.png", 300, 60, 'g'},        // the scene still fills the view
      {"study.png", 100, 535, 'p'},       // the caption's plaque
      {"study.png", 600, 740, 'w'},       // the frame's bar
      {"note_fly2.png", 585, 423, 'L'},   // the quest's card on its way to the middle
      {"note_arrive.png", 585, 423, 'n'}, // gone from there:
      {"note_arrive.png", 95, 320, 'b'},  // its arrival glows warm on the card's place
      {"open.png", 60, 390, 'P'},         // the note card with the first quest
      {"open.png", 222, 697, 'y'},        // the key in the open bag
      {"returned.png", 222, 697, 'y'},    // back in its cell after the wall
      {"still_open.png", 222, 697, 'y'},  // 4.3 s after leaving: still open
      {"closed.png", 222, 697, 'n'},      // closed by itself
      {"door.png", 435, 230, 'y'},        // the door opened on the key
      {"door.png", 222, 697, 'n'},        // and the key is spent
      {"page1.png", 560, 350, 'y'},       // the bell's page
      {"page2.png", 575, 360, 'l'},       // then the ledger's
      {"bag2.png", 246, 700, 'y'},        // both in the bag: the bell first
      {"bag2.png", 322, 700, 'l'},
      {"bag2.png", 660, 420, 'd'},        // the hall's wall in the dark
      {"light.png", 660, 420, 'L'},       // lit by the spot about the pointer
      {"light_moved.png", 810, 180, 'L'}, // which follows it
      {"light_moved.png", 660, 420, 'd'},
      {"bag11.png", 325, 703, 'y'},       // eleven things: the cabinet's key after the journal,
      {"bag11.png", 326, 700, 'n'},       // (its shaft's dark edge, not the bell)
      {"bag11.png", 965, 700, 'n'},       // the lamp oil out of sight
      {"scrolled.png", 245, 703, 'y'},    // one step on: the key first,
      {"scrolled.png", 246, 700, 'n'},
      {"scrolled.png", 326, 700, 'y'},    // the bell after it, then the ledger
      {"scrolled.png", 402, 700, 'l'},
      {"scrolled.png", 965, 700, 'g'},    // and the lamp oil's green flask
      {"scrolled_back.png", 325, 703, 'y'},
      {"scrolled_back.png", 326, 700, 'n'},
      {"study.png", 860, 42, 'n'},        // the guide's tab is in
      {"tab.png", 860, 42, 'y'},          // out under the pointer: the diary's clasp
      {"guide.png", 300, 640, 'P'},       // the guide's page
  };
  for (const auto& check : checks) {
    SCOPED_TRACE(std::string(check.frame) + " at " + std::to_string(check.x) + "," + std::to_string(check.y));
    int width = 0, height = 0;
    uint8_t pixel[4];
    ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/" + check.frame, check.x, check.y, &width, &height, pixel));
    if (check.look == 'p')
      EXPECT_LT(pixel[0] + pixel[1] + pixel[2], 200) << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]);
    else
      EXPECT_TRUE(Looks(pixel, check.look)) << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]);
  }

  // The menu button's own pictures: risen under the pointer it shows the
  // pressed one (darker), held down the "on" one (lit), each against the
  // same point of the button at rest, 10 px lower.
  const struct {
    const char* frame;
    int y, change;
  } looks[] = {{"menu_over.png", 745, -1}, {"menu_held.png", 745, 1}};
  int width = 0, height = 0;
  uint8_t rest[4];
  ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/menu_rest.png", 80, 755, &width, &height, rest));
  for (const auto& look : looks) {
    uint8_t pixel[4];
    ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/" + look.frame, 80, look.y, &width, &height, pixel));
    EXPECT_GT(look.change * (int(pixel[0]) - int(rest[0])), 15)
        << look.frame << ": " << int(pixel[0]) << " against " << int(rest[0]) << " at rest";
  }
}

// The bag takes the pointer where its picture is drawn, not over the clear
// corners of its square: a click above its flap leaves it shut, one on its
// body opens it on the drawer's key.
const game_run::TTimedEvent kBagCorner[] = {
    {4000, "down:512,288"}, {4020, "up:512,288"},
    {6500, "down:700,480"}, {6520, "up:700,480"},      // the desk drawer
    {8000, "down:580,415"}, {8020, "up:580,415"},      // the key flies into the bag
    {9500, "down:300,600"}, {9520, "up:300,600"},      // closes the close-up
    {10000, "move:95,693"}, {10050, "down:95,693"}, {10070, "up:95,693"},  // the bag's clear corner
    {10600, "tree"}, {10610, "snap:corner.png"},
    {10700, "move:120,720"}, {10750, "down:120,720"}, {10770, "up:120,720"},
    {11300, "tree"}, {11310, "snap:body.png"},
    {11400, "close"},
};

TEST_F(GameRun, TheBagOpensOnItsPictureNotOnItsClearCorner) {
  mIntro = true;
  mArguments = " --menu";
  const TRunResult run = Start(mProgram, game_run::EventScript(kBagCorner, mTemp), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  const size_t second = run.log.find("qmtest: tree at ", run.log.find("qmtest: tree at ") + 1);
  ASSERT_NE(std::string::npos, second);
  const std::string corner = game_run::TreeAt(run.log, 0), body = game_run::TreeAt(run.log, second);
  EXPECT_TRUE(game_run::Parts(corner, "inv.").empty()) << corner;
  EXPECT_EQ(1u, game_run::Parts(body, "inv.study_key").size()) << body;
  // The key's cell in the strip: empty frame after the corner, the key after the body.
  for (const auto& frame : {std::make_pair("corner.png", 'n'), std::make_pair("body.png", 'y')}) {
    int width = 0, height = 0;
    uint8_t pixel[4];
    ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/" + frame.first, 222, 697, &width, &height, pixel));
    EXPECT_TRUE(Looks(pixel, frame.second)) << frame.first << ": " << int(pixel[0]) << "," << int(pixel[1]) << ","
                                            << int(pixel[2]);
  }
}

}  // namespace
