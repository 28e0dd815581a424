// Where things stand on the screens of the real program ("--menu", a player
// called Player), read from the window tree and the saved frames: the title
// inside its plate, the quit and new-game questions on their dialog
// picture with answer buttons, the options' Done an answer button too, the
// bag's name kept off the open strip, the help pages' texts clear of their
// pictures and the soundtrack page's instruction clear of its pictures.
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/game_run_fixture.h"
#include "run_events.h"
#include "window_tree.h"

namespace {

using game_run::At;
using game_run::Click;
using game_run::GameRun;
using game_run::TBox;
using game_run::TextOf;
using game_run::TreeAt;
using game_run::TRunResult;

const size_t npos = std::string::npos;

class LayoutRun : public GameRun {
 public:
  LayoutRun() {
    mIntro = true;
    mArguments = " --menu";
  }
  std::string Snap(unsigned ms, const char* name) const { return game_run::Snap(ms, mTemp + "/" + name); }
  // A frame and the window tree at that moment.
  std::string Look(unsigned ms, const char* name) const { return Snap(ms, name) + At(ms, "tree"); }
  std::string Frame(const char* name) const { return mTemp + "/" + name; }
};

// The n-th tree of the run (from 0).
std::string NthTree(const std::string& log, int n) {
  size_t at = log.find("qmtest: tree at ");
  for (int i = 0; i < n && at != npos; ++i) at = log.find("qmtest: tree at ", at + 1);
  return at == npos ? std::string() : TreeAt(log, at);
}

TBox WindowOf(const std::string& tree, const std::string& name) {
  for (const auto& window : game_run::Lines(tree, "window", name))
    if (window.first == name) return window.second;
  return TBox();
}

// An answer button inside its dialog's box: its picture drawn under its
// caption, which fits it.
void ExpectAnswerButton(const std::string& tree, const std::string& frame, const TBox& dialog,
                        const std::string& answer) {
  const int face[3] = {0x6a, 0x5a, 0x3a};
  const TBox button = WindowOf(tree, answer);
  ASSERT_GT(button.w, 0) << answer;
  EXPECT_TRUE(button.Inside(dialog)) << answer;
  EXPECT_TRUE(GameRun::AnyPixelNearIn(frame, button.x + 4, button.y + 4, button.x + 14, button.y + 14, face, 40))
      << answer << "'s button picture";
  const size_t at = tree.find("window " + answer + " ");
  TBox caption;
  ASSERT_TRUE(TextOf(tree.substr(at), "label", &caption)) << answer;
  EXPECT_TRUE(caption.Inside(button)) << answer << "'s caption";
  EXPECT_GT(caption.w, 10) << answer << "'s caption";
}

// A question dialog: its picture's gold edge and dark panel drawn where its
// window is, the question inside it, and each answer a button inside the
// dialog whose picture is drawn under its caption, which fits it.
void ExpectQuestion(const std::string& tree, const std::string& frame, const std::string& dialog,
                    const char* title, const std::vector<std::string>& answers) {
  SCOPED_TRACE(dialog);
  const TBox box = WindowOf(tree, dialog);
  ASSERT_GT(box.w, 0) << tree;
  const int edge[3] = {0xd8, 0xb0, 0x60}, panel[3] = {0x3a, 0x2c, 0x20};
  EXPECT_TRUE(GameRun::AnyPixelNearIn(frame, box.x, box.y + box.h / 2, box.x + 5, box.y + box.h / 2 + 1, edge, 40))
      << "the picture's left edge";
  EXPECT_TRUE(GameRun::AnyPixelNearIn(frame, box.x + box.w - 5, box.y + box.h / 2, box.x + box.w,
                                      box.y + box.h / 2 + 1, edge, 40))
      << "its right edge";
  EXPECT_TRUE(GameRun::AnyPixelNearIn(frame, box.x + 8, box.y + 8, box.x + 16, box.y + 16, panel, 12)) << "its panel";
  TBox text;
  ASSERT_TRUE(TextOf(tree, title, &text)) << tree;
  EXPECT_TRUE(text.Inside(box)) << title;
  for (const std::string& answer : answers) ExpectAnswerButton(tree, frame, box, answer);
}

TEST_F(LayoutRun, TitleInsideItsPlateAndTheQuestionsOnTheirPictureWithAnswerButtons) {
  // A story to ask about.
  ASSERT_EQ(0, Start(mProgram, Click(4000, 512, 288) + At(9000, "close"), "").exitCode);
  const TRunResult run = Start(mProgram, Look(3500, "title.png") + Click(4000, 512, 568) + Look(5200, "quit.png") +
                                             Click(5500, 582, 417) + Click(7000, 512, 288) +
                                             Look(8200, "new_game.png") + Click(8500, 602, 437) + At(9500, "close"),
                               "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  EXPECT_NE(npos, run.log.find("quit: no"));
  EXPECT_NE(npos, run.log.find("mainloop: new game answer no"));
  // The title's line inside the plate's gold edge (the plate, 660 by 140
  // at (182, 110), has a 5-pixel edge), below the player's sign.
  TBox title;
  ASSERT_TRUE(TextOf(NthTree(run.log, 0), "mm_title_text", &title)) << NthTree(run.log, 0);
  EXPECT_TRUE(title.Inside(TBox{187, 115, 650, 130})) << title.x << "," << title.y << " " << title.w;
  EXPECT_GT(title.w, 400) << "the whole title on one line";
  ExpectQuestion(NthTree(run.log, 1), Frame("quit.png"), "quit_face", "quit_title", {"quit_yes", "quit_no"});
  ExpectQuestion(NthTree(run.log, 2), Frame("new_game.png"), "newgame_confirm", "newgame_confirm_title",
                 {"newgame_yes", "newgame_no"});
}

// The options dialog's Done is an answer button like the questions'.
TEST_F(LayoutRun, TheOptionsDoneIsAnAnswerButton) {
  const TRunResult run = Start(mProgram, Click(4000, 512, 498) + Look(5200, "options.png") + At(5500, "close"), "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  const std::string tree = NthTree(run.log, 0);
  const TBox dialog = WindowOf(tree, "options_face");
  ASSERT_GT(dialog.w, 0) << tree;
  ExpectAnswerButton(tree, Frame("options.png"), dialog, "options_done");
}

// In the study with the desk's key and the gemstone in the bag: the bag's
// name shows beside the pointer on the closed bag, and not once the bag is
// open, where it would lie over the strip's first cells.
TEST_F(LayoutRun, TheBagsNameStaysOffTheOpenStrip) {
  const std::string road = Click(4000, 512, 288) + Click(6500, 700, 480) + Click(7900, 580, 415) +
                           Click(9300, 300, 600) + Click(9900, 716, 410);
  const TRunResult run =
      Start(mProgram, road + At(10500, "move:120,720") + Look(11500, "closed.png") + Click(11600, 121, 720) +
                          At(13000, "move:125,725") + Look(14000, "open.png") + At(14500, "close"),
            "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  // The name's white letters start 32 pixels right of the pointer, over
  // the strip's cap when it is open.
  EXPECT_TRUE(Near("closed.png", 150, 686, 204, 708, 255, 255, 255, 40)) << "the name by the closed bag";
  EXPECT_FALSE(Near("open.png", 150, 686, 204, 708, 255, 255, 255, 40)) << "no name over the open strip";
  EXPECT_TRUE(Near("open.png", 210, 670, 280, 735, 0xe0, 0xb0, 0x40, 50)) << "the key in the first cell";
}

// A frame's pixels in the box that are a help picture's gold frame.
int InsetFramePixels(const std::string& frame, int left, int top, int right, int bottom) {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  if (!GameRun::ReadImage(frame, &width, &height, &pixels)) return -1;
  int count = 0;
  for (int y = top; y < bottom && y < height; ++y)
    for (int x = left; x < right && x < width; ++x) {
      const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
      count += std::abs(p[0] - 0xc8) <= 12 && std::abs(p[1] - 0x96) <= 12 && std::abs(p[2] - 0x3a) <= 12;
    }
  return count;
}

// The boxes of the help pages' texts in screen pixels (left, top, right,
// bottom), as the help window places them; the centred ones about their
// anchor.
struct THelpBox {
  int page;
  const char* label;
  int left, top, right, bottom;
};
const THelpBox kHelpBoxes[] = {
    {1, "help_page_1_text_1", 312, 102, 712, 123},  {1, "help_page_1_text_2", 162, 132, 862, 151},
    {1, "help_page_1_text_3", 155, 214, 328, 232},  {1, "help_page_1_text_4", 152, 231, 294, 268},
    {1, "help_page_1_text_5", 725, 288, 910, 307},  {1, "help_page_1_text_6", 729, 310, 874, 348},
    {1, "help_page_1_text_7", 436, 400, 605, 419},  {1, "help_page_1_text_8", 248, 417, 775, 515},
    {2, "help_page_2_text_1", 267, 97, 319, 119},   {2, "help_page_2_text_2", 366, 135, 864, 173},
    {2, "help_page_2_text_3", 656, 197, 770, 219},  {2, "help_page_2_text_4", 88, 232, 573, 290},
    {2, "help_page_3_text_1", 419, 450, 607, 471},  {2, "help_page_3_text_2", 103, 590, 303, 634},
    {2, "help_page_3_text_3", 643, 517, 943, 556},  {2, "help_page_3_text_4", 311, 590, 511, 700},
    {2, "help_page_2_text_addon_1", 643, 585, 893, 626}, {2, "help_page_2_text_addon_2", 643, 640, 923, 681},
    {2, "help_page_3_text_5", 222, 310, 456, 337},  {2, "help_page_3_text_7", 377, 355, 877, 393},
};

TEST_F(LayoutRun, HelpPagesKeepTheirTextsClearOfTheirPicturesOnTheBoard) {
  const TRunResult run = Start(mProgram, Click(4000, 412, 705) + Snap(5500, "help1.png") + Click(5600, 915, 670) +
                                             Snap(6500, "help2.png") + At(7000, "close"),
                               "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  for (const char* page : {"help1.png", "help2.png"}) {
    // The pictures are there: a page without them would pass the rest.
    EXPECT_GT(InsetFramePixels(Frame(page), 92, 68, 932, 700), 1000) << page;
    // The board's gold edge left of the leftmost text and right of the
    // rightmost one.
    EXPECT_TRUE(Near(page, 58, 300, 66, 301, 0xd8, 0xb0, 0x60, 40)) << page << ": the board's left edge";
    EXPECT_TRUE(Near(page, 958, 300, 966, 301, 0xd8, 0xb0, 0x60, 40)) << page << ": its right edge";
  }
  for (const THelpBox& box : kHelpBoxes) {
    const std::string page = box.page == 1 ? "help1.png" : "help2.png";
    EXPECT_EQ(0, InsetFramePixels(Frame(page.c_str()), box.left, box.top, box.right, box.bottom))
        << box.label << " runs over a picture";
  }
  // Page 2's headings sit by their pictures: the note card left of its
  // heading, the clock, the valley and the pause menu right under theirs.
  const THelpBox kHeadingPictures[] = {
      {2, "help_page_2_text_1", 230, 97, 267, 119},   {2, "help_page_2_text_3", 656, 219, 770, 240},
      {2, "help_page_3_text_5", 222, 337, 456, 350},  {2, "help_page_3_text_1", 419, 471, 607, 490},
  };
  for (const THelpBox& by : kHeadingPictures)
    EXPECT_GT(InsetFramePixels(Frame("help2.png"), by.left, by.top, by.right, by.bottom), 20)
        << by.label << " has no picture by it";
}

// The soundtrack tab: its instruction's two lines on bare paper. Paper and
// the black ink laid over it keep red above green above blue; the pictures'
// night skies do not.
TEST_F(LayoutRun, SoundtrackInstructionClearOfThePictures) {
  const TRunResult run =
      Start(mProgram, Click(4000, 512, 638) + Click(5500, 760, 115) + Snap(7000, "soundtrack.png") + At(7500, "close"),
            "");
  SCOPED_TRACE(run.log);
  ASSERT_EQ(0, run.exitCode);
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(ReadImage(Frame("soundtrack.png"), &width, &height, &pixels));
  int ink = 0, sky = 0;
  for (int y = 155; y < 208; ++y)
    for (int x = 370; x < 720; ++x) {
      const uint8_t* p = &pixels[(size_t(y) * width + x) * 4];
      ink += p[0] < 60;
      sky += p[2] > p[1] + 8 || p[1] > p[0] + 8;
    }
  EXPECT_GT(ink, 300) << "the instruction";
  EXPECT_EQ(0, sky) << "a picture under the instruction";
  // The pictures below it.
  EXPECT_TRUE(Near("soundtrack.png", 170, 230, 450, 350, 0xff, 0xff, 0xff, 30)) << "the first picture's stars";
}

}  // namespace
