// The real program walks the demo chapter: from the title screen's New Game
// into the study, the desk drawer's close-up and its key, the door that
// opens once the key from the bag is used on it and the drawer closed, a zoom transition into
// the curio cabinet, a hidden-object scene whose cards wait hidden and
// stacked until their item is found: the errands' silhouettes card (the
// cabinet key's) and names card (the keeper's journal's) come out one by
// one, the notes open their cards and every listed thing is found (found names struck through, the stroke growing for a
// second; a click on nothing counts as a misclick), with a save
// and a continue half-way and, once the hint bar is full (the button lit),
// a hint whose sparks circle a thing still to find, and the journal and the
// cabinet's key completing their cards, whose pick-up windows hand them
// over while the cards lead back to the study; into the cabinet again,
// where no card is left, and out by its close button; through the door into the hall (where the flashlight lifts a
// dark corner and a ghost hovers), by the pause menu to the title screen
// while the dark lifts (the game is saved), on again in the hall where it
// goes on lifting, and back to the study. Frames are saved at each step
// and their pixels checked.
#include <cstdio>

#include "platform/game_run_fixture.h"
#include "window_tree.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;
using game_run::TStep;

struct TPixelCheck {
  const char* frame;
  int x, y;
  // What the pixel shows: 'g' green wall, 'y' lit yellow, 'b' brown wood,
  // 'd' dark (not the study's green), 'r' the apple's red, 'n' not red,
  // 'k' near black, 'w' pale (mist), 'm' dim (darkness), 'L' lit, 'c' the
  // bare wall (not near black), 'h' the shelf under the hint button's light.
  char look;
};

// The program starts at the title screen ("--menu"); New Game at 4 s, and
// Continue after each return to the title screen.
// In the curio cabinet the two clue notes open their cards, both out of the
// stack.
const game_run::TTimedEvent kRoad[] = {
    {4000, "down:512,288"}, {4020, "up:512,288"},
    {6000, "snap:study.png"},
    {6500, "down:700,480"}, {6520, "up:700,480"},    // the desk drawer
    {7600, "snap:zoom.png"},
    {8000, "down:580,415"}, {8020, "up:580,415"},    // the key in the drawer
    {8800, "snap:taken.png"},
    {9500, "down:300,600"}, {9520, "up:300,600"},    // outside the close-up
    {9600, "tree"},                                    // no misclick counted in the study
    // The key from the bag onto the door.
    {9800, "down:120,720"}, {9820, "up:120,720"},
    {10100, "down:246,704"}, {10200, "move:300,600"}, {10300, "move:435,400"}, {10400, "up:435,400"},
    {11000, "snap:door.png"},
    {11500, "down:900,340"}, {11520, "up:900,340"},    // the curio cabinet
    {12200, "snap:transition.png"},
    {14000, "snap:shelf.png"},
    // The silhouettes note; the names card, under the silhouettes card the
    // note opened, opens when clicked in its slot.
    {14100, "down:432,84"}, {14120, "up:432,84"},
    {14300, "down:8,300"}, {14320, "up:8,300"},
    // Ten things on the shelves, and one click on the bare back wall.
    {14500, "down:235,190"}, {14520, "up:235,190"},   {14700, "down:335,195"}, {14720, "up:335,195"},
    {14900, "down:455,195"}, {14920, "up:455,195"},
    {15000, "snap:card.png"},
    {15300, "down:845,185"}, {15320, "up:845,185"},
    {15500, "down:260,390"}, {15520, "up:260,390"},
    {15700, "down:650,530"}, {15720, "up:650,530"},   // nothing there
    {15750, "tree"},                                  // one misclick counted
    {15900, "down:400,405"}, {15920, "up:400,405"},   {16100, "down:610,405"}, {16120, "up:610,405"},
    {16300, "down:815,415"}, {16320, "up:815,415"},
    {16400, "snap:sil_card.png"},
    {16600, "snap:shelf_found.png"},
    // Saved by the pause menu's Main menu, continued from the title screen.
    {17000, "key:Escape"}, {18500, "down:597,550"}, {18520, "up:597,550"},
    {21000, "down:512,358"}, {21020, "up:512,358"},     // Continue
    {24000, "snap:restored.png"},                        // while the load fades in
    // The hint bar fills in 210 s here (no game mode stored): two long
    // frames, the bar seen before and after the first (half of it).
    {24050, "tree"}, {24100, "skip:105000"}, {129150, "tree"}, {129200, "skip:105400"},
    {234500, "snap:full.png"},
    {235700, "snap:glow.png"},                           // the ready button's light
    {236000, "move:95,85"}, {236100, "down:95,85"}, {236120, "up:95,85"},   // the hint button
    {237000, "snap:sparks_fly.png"},
    {238500, "snap:sparks_orbit.png"}, {238510, "tree"},
    // The journal completes the names card, then the key the silhouettes
    // card: the pick-up window hands both over, page by page.
    {238550, "down:645,190"}, {238570, "up:645,190"},
    {238600, "down:925,519"}, {238620, "up:925,519"},
    {240300, "snap:pickup.png"},
    // The cards took the player back to the study; on the next visit no
    // card is left, and the close button leads back again.
    {240500, "down:580,459"}, {240520, "up:580,459"},
    {240800, "snap:pickup_key.png"},
    {241000, "down:580,459"}, {241020, "up:580,459"},    // the key's page, the second
    {241500, "down:900,340"}, {241520, "up:900,340"},    // the curio cabinet again
    {243800, "snap:shelf_again.png"},
    {244000, "down:500,745"}, {244020, "up:500,745"},    // the close button
    {245800, "snap:back.png"},
    {246300, "down:435,400"}, {246320, "up:435,400"},    // through the open door
    {248100, "snap:hall_fx.png"},                          // sparks, the apprentice, the greeting
    {248800, "snap:hall.png"},
    {248900, "down:160,552"}, {248920, "up:160,552"},    // the flashlight on
    {249100, "move:250,320"}, {249200, "move:300,300"},  // into the dark corner
    {249800, "snap:hall_lit.png"},
    {250100, "key:Escape"},                              // saved while the dark lifts
    {251100, "snap:pause.png"},
    {251600, "down:597,550"}, {251620, "up:597,550"},    // the pause menu's Main menu
    {253600, "snap:menu.png"},
    {254100, "down:512,358"}, {254120, "up:512,358"},    // Continue: the game goes on, in the hall
    {256100, "snap:hall_back.png"},
    {260100, "snap:hall_clear.png"},
    {260200, "down:512,675"}, {260220, "up:512,675"},    // back to the study, through black
    {260700, "snap:fade.png"},
    {261700, "snap:study_again.png"},
    {262100, "close"},
};


bool Looks(const uint8_t p[4], char look) {
  switch (look) {
    case 'g': return p[1] > p[0] + 10 && p[1] > p[2] + 10;
    case 'y': return p[0] > 180 && p[1] > 120 && p[2] < p[1];
    case 'b': return p[0] > p[2] + 20 && p[0] > 60;
    case 'd': return !(p[1] > p[0] + 10 && p[1] > p[2] + 10);
    case 'r': return p[0] > 150 && p[1] < 80 && p[2] < 80;
    case 'n': return !(p[0] > 150 && p[1] < 80 && p[2] < 80);
    case 'k': return p[0] < 40 && p[1] < 40 && p[2] < 40;
    case 'w': return p[0] > 150 && p[1] > 150 && p[2] > 150;
    case 'P': return p[0] > 200 && p[1] > 190 && p[2] > 150;  // card paper
    case 'p': return p[0] > 130 && p[1] > 125 && p[2] > 110 && p[0] - p[2] < 40;  // the green card's greyer paper
    case 'l': return p[2] > p[0] + 40;                        // the hint bar's blue, a blue vase part
    case 'e': return !(p[2] > p[0] + 40);
    case 'm': return p[0] < 90 && p[1] < 90 && p[2] < 90;
    case 'L': return p[0] + p[1] + p[2] > 450;
    case 'c': return p[0] > 40;
    case 'C': return p[1] > 80 && p[1] > p[2] + 20;  // the close button's face
    case 'D': return !(p[1] > 80 && p[1] > p[2] + 20);
    case 'h': return p[0] > 120 && p[1] > 95;                 // under the hint button's light
    default: return false;
  }
}

// Hint sparks are small warm-white lights: how many pixels of them lie
// within 80 pixels of the point.
int SparkPixels(const std::string& frame, int cx, int cy) {
  int count = 0, width = 0, height = 0;
  uint8_t p[4];
  for (int y = cy - 80; y <= cy + 80; y += 2)
    for (int x = cx - 80; x <= cx + 80; x += 2)
      if (GameRun::ReadPixel(frame, x, y, &width, &height, p) && p[0] > 200 && p[1] > 200 && p[2] > 120 &&
          p[2] < p[0])
        ++count;
  return count;
}

TEST_F(GameRun, NewGameWalksTheDemoChapterAndBackToTheTitleScreen) {
  mIntro = true;
  mArguments = " --menu";
  const TRunResult run = Start(mProgram, game_run::EventScript(kRoad, mTemp), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  auto at = [&](const char* line) { return run.log.find(line); };
  const size_t npos = std::string::npos;
  ASSERT_NE(npos, at("mainloop: main menu chose newgame"));
  ASSERT_NE(npos, at("mainloop: game started"));
  EXPECT_NE(npos, at("SetScene: study"));
  // One click on nothing in the hidden-object scene, none elsewhere.
  const size_t shelfTree = at("qmtest: tree at 15");
  ASSERT_NE(npos, shelfTree);
  const std::string inStudy = game_run::TreeAt(run.log, 0), inShelf = game_run::TreeAt(run.log, shelfTree);
  EXPECT_LT(game_run::TreeTime(run.log, 0), 11500);
  EXPECT_TRUE(game_run::Parts(inStudy, "misclicks.").empty()) << inStudy;
  EXPECT_EQ(1u, game_run::Parts(inShelf, "misclicks.1").size()) << inShelf;
  EXPECT_LT(at("mainloop: game started"), at("pause: back to the main menu"));
  EXPECT_LT(at("pause: back to the main menu"), at("mainloop: game closed"));
  EXPECT_NE(npos, run.log.find("mainloop: main menu", at("mainloop: game closed")));
  // The cards and their found objects came back with the saved game; the
  // full hint bar sent the sparks to the journal or the key still to find; the key completed its card, whose pick-up window put
  // it into the bag.
  EXPECT_NE(npos, at("Gamewindow: restored save.chapter1 in scene shelf."));
  // With no game mode stored the bar fills in 210 s: it grew by half in
  // the 105 s between the trees around the first long frame.
  EXPECT_NEAR(210.0, game_run::HintBarFillSeconds(run.log, at("Gamewindow: restored save.chapter1 in scene shelf.")),
              6.0);
  EXPECT_NE(npos, at("PickUpWindow: shelf_key into the bag"));
  // The sparks shown on the effect screen while they circle: around one of
  // the two things still to find.
  size_t orbitTree = at("qmtest: tree at ");
  while (orbitTree != npos && game_run::TreeTime(run.log, orbitTree) < 238500)
    orbitTree = run.log.find("qmtest: tree at ", orbitTree + 1);
  ASSERT_NE(npos, orbitTree);
  const std::string orbit = game_run::TreeAt(run.log, orbitTree);
  std::vector<game_run::TBox> sparks;
  for (const auto& part : game_run::Parts(orbit, "fx."))
    if (part.first.find("spark") != std::string::npos) sparks.push_back(part.second);
  ASSERT_GE(sparks.size(), 4u) << orbit;
  int middleX = 0, middleY = 0;
  for (const game_run::TBox& spark : sparks) middleX += spark.x + spark.w / 2, middleY += spark.y + spark.h / 2;
  middleX /= int(sparks.size()), middleY /= int(sparks.size());
  int targetX = 0, targetY = 0;
  for (const auto& target : {std::make_pair(925, 519), std::make_pair(645, 190)}) {
    const int dx = middleX - target.first, dy = middleY - target.second;
    if (dx * dx + dy * dy < 120 * 120) targetX = target.first, targetY = target.second;
  }
  ASSERT_NE(0, targetX) << middleX << "," << middleY << "\n" << orbit;
  EXPECT_GT(SparkPixels(mTemp + "/sparks_orbit.png", targetX, targetY),
            SparkPixels(mTemp + "/restored.png", targetX, targetY) + 20);
  // The errands' items brought their cards out of the stack one by one:
  // the cabinet key's silhouettes card into the single card's slot, then
  // the journal's names card into the next. The cabinet has no third card:
  // none comes out on the next visit, and nothing still to find (blue)
  // shows in the card row.
  const size_t silOut = at("ClueSystem: card 'note_sil' of 'shelf' revealed in slot 11");
  const size_t namesOut = at("ClueSystem: card 'note_names' of 'shelf' revealed in slot 22");
  ASSERT_NE(npos, silOut);
  ASSERT_NE(npos, namesOut);
  EXPECT_LT(silOut, namesOut);
  EXPECT_EQ(npos, at("ClueSystem: card 'note_parts'"));
  bool partShown = false;
  for (int x = 20; x < 170 && !partShown; x += 2) {
    int width = 0, height = 0;
    uint8_t pixel[4];
    partShown = GameRun::ReadPixel(mTemp + "/shelf_again.png", x, 300, &width, &height, pixel) && Looks(pixel, 'l');
  }
  EXPECT_FALSE(partShown);
  // The completed card led back to the study as its pick-up window came up;
  // the close button, on the next visit, did too.
  const size_t cardBack = run.log.find("SetScene: study", namesOut);
  ASSERT_NE(npos, cardBack);
  EXPECT_LT(cardBack, at("PickUpWindow: shelf_key into the bag"));
  // Its close button led back to the study as well.
  const size_t again =
      run.log.find("SceneTransition: ScaleAndAlphaSetScene to 'shelf'", at("PickUpWindow: shelf_key into the bag"));
  ASSERT_NE(npos, again);
  const size_t out = run.log.find("SceneTransition: ", again + 1);
  ASSERT_NE(npos, out);
  EXPECT_EQ(out, run.log.find("SceneTransition: FadeAndSetScene to 'study'", again)) << "the next scene";
  // Saved in the hall while its dark corner lifted, the game goes on there
  // and the darkness goes on fading instead of coming back.
  const size_t restored = at("Gamewindow: restored save.chapter1 in scene hall.");
  ASSERT_NE(npos, restored);
  EXPECT_NE(npos, run.log.find("Darkness_Destroyer: hall_dark dissolves on from", at("pause: back to the main menu")));

  // Half a second after the apple was found its name's stroke is half
  // drawn: the dark red line reaches from the line's left end towards its
  // middle, not yet beyond.
  const int stroke[3] = {0x5a, 0x1a, 0x10};
  EXPECT_TRUE(GameRun::AnyPixelNearIn(mTemp + "/card.png", 10, 200, 60, 214, stroke, 25));
  EXPECT_FALSE(GameRun::AnyPixelNearIn(mTemp + "/card.png", 100, 200, 160, 214, stroke, 25));

  const TPixelCheck checks[] = {
      {"study.png", 300, 60, 'g'},          // the papered wall
      {"study.png", 430, 300, 'b'},         // the closed door
      {"zoom.png", 420, 330, 'b'},          // the drawer's bottom in the close-up
      {"zoom.png", 600, 415, 'y'},          // the brass key
      {"taken.png", 600, 415, 'b'},         // the key is gone
      {"door.png", 435, 230, 'y'},          // the open door shows the lit hall
      {"shelf.png", 300, 60, 'd'},          // the cabinet fills the view
      {"shelf.png", 235, 195, 'r'},         // the apple, still there
      {"card.png", 40, 380, 'P'},           // the names card, open
      {"shelf_found.png", 235, 195, 'n'},   // the apple is found and gone
      {"study.png", 500, 745, 'D'},         // no close button in the study,
      {"shelf_found.png", 500, 745, 'C'},   // up in the hidden-object scene
      {"restored.png", 60, 150, 'e'},       // the hint bar starts empty
      {"full.png", 60, 150, 'l'},           // and is full 210 s later
      {"glow.png", 50, 40, 'h'},            // the ready button's light
      {"sparks_fly.png", 60, 150, 'e'},     // the hint emptied it
      {"pickup.png", 580, 361, 'l'},        // the journal on its page,
      {"pickup_key.png", 580, 361, 'y'},    // then the key on its own
      {"shelf_again.png", 300, 60, 'd'},    // in the cabinet again,
      {"shelf_again.png", 500, 745, 'C'},   // its close button up
      {"back.png", 300, 60, 'g'},           // back in the study
      {"back.png", 500, 745, 'D'},          // and the button gone
      {"hall.png", 512, 310, 'y'},          // the hall's lantern
      {"hall_fx.png", 196, 40, 'y'},        // the greeting's board, down from the top
      {"hall_fx.png", 290, 555, 'r'},       // the apprentice's red shirt, clear of the red door
      {"hall.png", 600, 110, 'w'},          // mist under the ceiling
      {"hall.png", 250, 260, 'k'},          // the dark corner
      {"hall.png", 860, 500, 'w'},          // the ghost over the chest
      {"hall_lit.png", 200, 330, 'L'},      // the corner under the flashlight
      {"hall_back.png", 250, 260, 'k'},     // on again: still lifting
      {"hall_clear.png", 250, 260, 'c'},    // and gone
      {"hall_clear.png", 95, 600, 'r'},     // the red door's foot, still clear of the apprentice
      {"hall_clear.png", 290, 555, 'r'},    // who stands where he stood
      {"fade.png", 900, 400, 'k'},          // on the way back, through black
      {"study_again.png", 300, 60, 'g'},    // and in the study again
      {"menu.png", 900, 300, 'd'},          // the title screen again
  };
  for (const TPixelCheck& check : checks) {
    SCOPED_TRACE(std::string(check.frame) + " at " + std::to_string(check.x) + "," + std::to_string(check.y));
    int width = 0, height = 0;
    uint8_t pixel[4];
    ASSERT_TRUE(GameRun::ReadPixel(mTemp + "/" + check.frame, check.x, check.y, &width, &height, pixel));
    EXPECT_TRUE(Looks(pixel, check.look)) << int(pixel[0]) << "," << int(pixel[1]) << "," << int(pixel[2]);
  }
}

}  // namespace
