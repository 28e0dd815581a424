// The real program walks the demo chapter: from the title screen's New Game
// into the study, the desk drawer's close-up and its key, the door that
// opens once the key is taken and the drawer closed, a zoom transition into
// the curio cabinet where every listed thing is found (and a click on
// nothing counts as a misclick), back to the study, through the door into
// the hall, and by the pause menu back to the title screen. Frames are saved
// at each step and their pixels checked.
#include "platform/game_run_fixture.h"

namespace {

using game_run::GameRun;
using game_run::TRunResult;

struct TStep {
  unsigned atMs;
  const char* event;  // with its arguments, as the event script writes it
};

struct TPixelCheck {
  const char* frame;
  int x, y;
  // What the pixel shows: 'g' green wall, 'y' lit yellow, 'b' brown wood,
  // 'd' dark (not the study's green).
  char look;
};

// The title screen's New Game button; the loading card is passed at 28 s.
const TStep kRoad[] = {
    {28000, "down:500,300"}, {28020, "up:500,300"},
    {31000, "down:512,350"}, {31020, "up:512,350"},
    {33000, "snap:study.png"},
    {33500, "down:700,480"}, {33520, "up:700,480"},    // the desk drawer
    {34600, "snap:zoom.png"},
    {35000, "down:580,415"}, {35020, "up:580,415"},    // the key in the drawer
    {35800, "snap:taken.png"},
    {36500, "down:100,700"}, {36520, "up:100,700"},    // outside the close-up
    {38000, "snap:door.png"},
    {38500, "down:900,340"}, {38520, "up:900,340"},    // the curio cabinet
    {39200, "snap:transition.png"},
    {41000, "snap:shelf.png"},
    // The twelve things on the shelves, and one click on the bare back wall.
    {41500, "down:150,190"}, {41520, "up:150,190"},   {41700, "down:335,195"}, {41720, "up:335,195"},
    {41900, "down:455,195"}, {41920, "up:455,195"},   {42100, "down:645,190"}, {42120, "up:645,190"},
    {42300, "down:845,185"}, {42320, "up:845,185"},   {42500, "down:180,390"}, {42520, "up:180,390"},
    {42700, "down:650,530"}, {42720, "up:650,530"},   // nothing there
    {42900, "down:400,405"}, {42920, "up:400,405"},   {43100, "down:610,405"}, {43120, "up:610,405"},
    {43300, "down:815,415"}, {43320, "up:815,415"},   {43500, "down:240,645"}, {43520, "up:240,645"},
    {43600, "snap:shelf_found.png"},
    {43700, "down:520,635"}, {43720, "up:520,635"},   {43900, "down:795,645"}, {43920, "up:795,645"},
    {46000, "snap:back.png"},
    {46500, "down:435,400"}, {46520, "up:435,400"},    // through the open door
    {49000, "snap:hall.png"},
    {49500, "key:Escape"},
    {50500, "snap:pause.png"},
    {51000, "down:512,434"}, {51020, "up:512,434"},    // the pause menu's Main menu
    {53000, "snap:menu.png"},
    {53500, "close"},
};

std::string Script(const std::string& folder) {
  std::string script;
  for (const TStep& step : kRoad) {
    std::string event = step.event;
    if (event.rfind("snap:", 0) == 0) event = "snap:" + folder + "/" + event.substr(5);
    script += std::to_string(step.atMs) + ":" + event + ";";
  }
  return script;
}

bool Looks(const uint8_t p[4], char look) {
  switch (look) {
    case 'g': return p[1] > p[0] + 10 && p[1] > p[2] + 10;
    case 'y': return p[0] > 180 && p[1] > 120 && p[2] < p[1];
    case 'b': return p[0] > p[2] + 20 && p[0] > 60;
    case 'd': return !(p[1] > p[0] + 10 && p[1] > p[2] + 10);
    default: return false;
  }
}

TEST_F(GameRun, NewGameWalksTheDemoChapterAndBackToTheTitleScreen) {
  mIntro = true;
  const TRunResult run = Start(mProgram, Script(mTemp), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  auto at = [&](const char* line) { return run.log.find(line); };
  const size_t npos = std::string::npos;
  ASSERT_NE(npos, at("mainloop: main menu chose newgame"));
  ASSERT_NE(npos, at("mainloop: game started"));
  EXPECT_NE(npos, at("SetScene: study"));
  // One click on nothing in the hidden-object scene, none elsewhere.
  EXPECT_NE(npos, at("GameScreen: misclick in 'shelf'"));
  EXPECT_EQ(npos, at("GameScreen: misclick in 'study'"));
  EXPECT_LT(at("mainloop: game started"), at("pause: back to the main menu"));
  EXPECT_LT(at("pause: back to the main menu"), at("mainloop: game closed"));
  EXPECT_NE(npos, run.log.find("mainloop: main menu", at("mainloop: game closed")));

  const TPixelCheck checks[] = {
      {"study.png", 300, 60, 'g'},          // the papered wall
      {"study.png", 430, 300, 'b'},         // the closed door
      {"zoom.png", 420, 330, 'b'},          // the drawer's bottom in the close-up
      {"zoom.png", 545, 415, 'y'},          // the brass key
      {"taken.png", 545, 415, 'b'},         // the key is gone
      {"door.png", 435, 230, 'y'},          // the open door shows the lit hall
      {"shelf.png", 300, 60, 'd'},          // the cabinet fills the view
      {"shelf.png", 150, 190, 'd'},         // the apple, still there
      {"shelf_found.png", 150, 200, 'b'},   // the apple is found: shelf wood behind it
      {"back.png", 300, 60, 'g'},           // back in the study
      {"hall.png", 512, 310, 'y'},          // the hall's lantern
      {"menu.png", 512, 350, 'd'},          // the title screen again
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
