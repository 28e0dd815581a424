// The cross-sell window: game texts and link mark-up from its XML list, the
// slots no game takes, centred buttons, and which links may be opened.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "platform/event.h"
#include "script_test_util.h"
#include "ui/button.h"
#include "ui/text_window.h"
#include "ui/xsell_window.h"

namespace LS50 {
namespace {

// A colour is used only in its six-digit form: "fd8" has three characters and falls back to
// 003cff, just as the non-hex string does. The last argument, 2, becomes the number in the
// xsellbutton2 id. An empty link text leaves the description alone, even with a valid colour.
TEST(XSellWindow, LinkMarkupAndColours) {
  struct {
    const char *description, *linkText, *color, *text;
  } const cases[] = {
      {"A game.", "Visit", "ffd860",
       "A game. <u><font color=\"ffd860\"><a id='xsellbutton2'>Visit</a></font></u>"},
      {"A game.", "Visit", "fd8", "A game. <u><font color=\"003cff\"><a id='xsellbutton2'>Visit</a></font></u>"},
      // Six characters that are no colour must not reach the mark-up.
      {"A game.", "Visit", "\"><b x", "A game. <u><font color=\"003cff\"><a id='xsellbutton2'>Visit</a></font></u>"},
      {"No link.", "", "ffd860", "No link."},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(c.text, TXSellWindow::MakeGameText(c.description, c.linkText, c.color, 2).c_str()) << c.color;
  }
}

// A layout of eight slots and the named windows, filled from a list.
struct TXSellBed : TAssetScriptBed {
  // The list is registered under the name that the layout's config field gives, and this happens
  // before the dialog is built, so the window can find it. Slot n sits at y = n * 50, and each
  // button's command writes its own slot name to the global pressed, which tells a test which
  // button fired.
  TXSellWindow* Fill(const char* xml) {
    mXml = xml;
    TFile::RegisterMemoryFile("test/xsell.xml", mXml.data(), static_cast<unsigned>(mXml.size()));
    std::string slots;
    for (int n = 1; n <= 8; ++n) {
      const std::string y = std::to_string(n * 50);
      slots += "Text{ name = 'descrip" + std::to_string(n) + "', x = 100, y = " + y + ", w = 300, h = 40 },";
      slots += "Button{ name = 'xsellbutton" + std::to_string(n) + "', x = 50, y = " + y +
               ", w = 40, h = 20, command = function() pressed = 'slot " + std::to_string(n) + "' end },";
    }
    Dialog("XSellWindow{ name = 'xsell', x = 10, y = 10, w = 800, h = 600, config = 'test/xsell.xml', " + slots +
           "Text{ name = 'centertext1', w = 100, h = 20 }, Window{ name = 'gamesite', x = 400, y = 500, w = 60, h = 30 }"
           "}");
    // Setup runs after the dialog exists, because the slots it fills are the dialog's named
    // children.
    Run("SetupXSell()");
    return Find<TXSellWindow>("xsell");
  }
  // Unregisters the list by passing null under the same name. This body runs before mXml is
  // destroyed, so the registration ends while its bytes still exist.
  ~TXSellBed() { TFile::RegisterMemoryFile("test/xsell.xml", nullptr, 0); }
  // The name must be one from the layout, as the result is dereferenced at once. The depth of -1
  // searches all levels below the top modal window. Just the window's own flag is read, so a
  // hidden parent would not show here.
  bool Shown(const std::string& name) {
    return (manager->GetTopModal()->FindChildWindow(name.c_str(), -1)->GetFlags() & kWindowVisible) != 0;
  }
  // Held by the bed rather than by Fill, because the registration made from its data outlasts that
  // call.
  std::string mXml;
};

TEST(XSellWindow, FillsTheGamesAndHidesTheSlotsLeft) {
  TXSellBed bed;
  TXSellWindow* xsell = bed.Fill(
      "<xsell><gameinfo description='One' linktext='Go' color='112233' link='https://example.com/1'/>"
      "<gameinfo description='Two'/><gameinfo description='Three' link='https://example.com/3'/>"
      "<centertext text1='More games' text2='unused'/></xsell>");
  ASSERT_NE(xsell, nullptr);
  // A window made without a config field answers the default list name.
  EXPECT_STREQ("xsell/xsell.xml", TXSellWindow().GetConfigName().c_str());
  EXPECT_STREQ("test/xsell.xml", xsell->GetConfigName().c_str());
  TText* one = bed.Find<TText>("descrip1");
  ASSERT_NE(one, nullptr);
  EXPECT_STREQ("One <u><font color=\"112233\"><a id='xsellbutton1'>Go</a></font></u>", one->GetText().c_str());
  EXPECT_STREQ("Two", bed.Find<TText>("descrip2")->GetText().c_str());
  EXPECT_STREQ("More games", bed.Find<TText>("centertext1")->GetText().c_str());
  // Three games fill slots 1 to 3, so both the text and the button of slots 4 to 8 must be hidden.
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(n <= 3, bed.Shown("descrip" + std::to_string(n))) << n;
    EXPECT_EQ(n <= 3, bed.Shown("xsellbutton" + std::to_string(n))) << n;
  }
  EXPECT_FALSE(bed.Shown("gamesite"));  // no site link
  // Links are counted like the slots, from 1; index 0 is the site link, which is empty here
  // because the list has none.
  EXPECT_STREQ("https://example.com/3", xsell->GetLink(3).c_str());
  EXPECT_STREQ("", xsell->GetLink(0).c_str());
  // The buttons' and the site window's layout positions become their
  // centres, also inside a window away from the screen's corner.
  EXPECT_EQ(TRect(30, 40, 70, 60), bed.Find<TButton>("xsellbutton1")->GetRect());
  // The layout puts the 60 by 30 site window at (400, 500). Taken as a centre, that gives 400 - 30
  // = 370 and 500 - 15 = 485 for the left and top. The parent's offset of 10 does not enter, since
  // the rectangle is relative to the parent.
  EXPECT_EQ(TRect(370, 485, 430, 515), bed.Find<TWindow>("gamesite")->GetRect());
}

// A click on a game's link text, through the window manager's routing,
// presses that slot's button.
TEST(XSellWindow, AClickOnALinkPressesItsButton) {
  // Two games have links and the second is clicked, so a press that always went to the first slot
  // would fail.
  TXSellBed bed;
  ASSERT_NE(nullptr, bed.Fill("<xsell><gameinfo description='One' linktext='Go' color='112233' link='x'/>"
                              "<gameinfo description='Two' linktext='Visit Two' link='y'/></xsell>"));
  TText* two = bed.Find<TText>("descrip2");
  ASSERT_NE(nullptr, two);
  TPoint link(-1, -1);
  // Walks along row 10 of the text until the link's id answers. The negative link.x means "not
  // found yet" and ends the loop once set; the extra 2 pixels move the click inside the link's
  // left edge.
  for (int x = 0; x < two->GetWidth() && link.x < 0; ++x)
    if (two->GetGraphic()->GetLinkAt(TPoint(x, 10)) == str("xsellbutton2")) link = TPoint(x + 2, 10);
  ASSERT_GE(link.x, 0) << "the link tag makes a link";
  // The link was found in the text's own coordinates, while the manager routes events by screen
  // position, so the text's screen corner is added.
  const TRect screen = two->GetScreenRect();
  const TPoint at(screen.left + link.x, screen.top + link.y);
  bed.manager->HandleEvent(MakeTEvent(kEventLeftMouseDown, 0, at, 0));
  bed.manager->HandleEvent(MakeTEvent(kEventLeftMouseUp, 0, at, 0));
  // Frames run before the global is read, so that the button's command has had time to execute.
  bed.Frames(3);
  EXPECT_STREQ("slot 2", bed.Global("pressed").c_str());
}

// A list with another root element still yields a window, but no slot is filled.
TEST(XSellWindow, WithoutTheListEverySlotIsHidden) {
  TXSellBed bed;
  ASSERT_NE(bed.Fill("<other/>"), nullptr);
  for (int n = 1; n <= 8; ++n) EXPECT_FALSE(bed.Shown("descrip" + std::to_string(n))) << n;
}

// Nine games are offered to eight slots, yet the list stops at seven, so slot 8 stays hidden. The
// numbered addresses show that the order is kept.
TEST(XSellWindow, TakesSevenGamesAndOpensOnlyWebAddresses) {
  std::string xml = "<xsell>";
  for (int n = 1; n <= 9; ++n) xml += "<gameinfo description='G' link='https://example.com/" + std::to_string(n) + "'/>";
  xml += "<sitelink link='file:///etc/passwd'/></xsell>";
  TXSellBed bed;
  TXSellWindow* xsell = bed.Fill(xml.c_str());
  ASSERT_NE(xsell, nullptr);
  EXPECT_STREQ("https://example.com/7", xsell->GetLink(7).c_str());
  EXPECT_TRUE(bed.Shown("descrip7"));
  EXPECT_FALSE(bed.Shown("descrip8"));
  // Having a site link is enough to show the site window; whether the address may be opened is
  // decided at launch.
  EXPECT_TRUE(bed.Shown("gamesite"));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(xsell->LaunchGameLink(0));  // not a web address
  // Both 8 and -1 lie outside the links held and are refused.
  EXPECT_FALSE(xsell->LaunchGameLink(8));
  EXPECT_FALSE(xsell->LaunchGameLink(-1));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("not a web address")) << log;
  EXPECT_NE(std::string::npos, log.find("no link 8")) << log;
}

// The second window takes over the script functions, so destroying the first must leave them
// bound. Each window is detached before SafeDestroyWindow, and a frame then runs so the
// destruction is complete before the script looks.
TEST(XSellWindow, ScriptFunctionsFollowTheLastWindowAndEndWithIt) {
  TAssetScriptBed bed;
  TXSellWindow* first = new TXSellWindow;
  TXSellWindow* second = new TXSellWindow;
  bed.manager->GetScreen()->AddChild(first, false);
  bed.manager->GetScreen()->AddChild(second, false);
  bed.manager->GetScreen()->RemoveChild(first);
  bed.manager->SafeDestroyWindow(first);
  bed.Frames(1);
  // Saves a copy of the function while it is still bound, for the calls made after the last window
  // is gone.
  bed.Run("bound = tostring(SetupXSell ~= nil); kept = LaunchGameLink");
  EXPECT_STREQ("true", bed.Global("bound").c_str());
  bed.manager->GetScreen()->RemoveChild(second);
  bed.manager->SafeDestroyWindow(second);
  bed.Frames(1);
  bed.Run("bound = tostring(SetupXSell) .. tostring(LaunchGameLink)");
  EXPECT_STREQ("nilnil", bed.Global("bound").c_str());
  // A copy kept by the script outlives the window and does nothing.
  testing::internal::CaptureStderr();
  // One call passes a number and one a string. Since done is set after both, it also proves that
  // neither raised a script error.
  bed.Run("kept(9); kept('x'); done = 'yes'");
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_STREQ("yes", bed.Global("done").c_str());
}

// The demo's cross-sell screen over its own list.
TEST(XSellWindow, DemoScreen) {
  TAssetScriptBed bed;
  char* old = getcwd(nullptr, 0);
  // The script path is relative, so the working directory is the assets folder just while the
  // dialog loads, and is then put back.
  ASSERT_EQ(0, chdir(QM_ASSETS_DIR));
  bed.Run("return function() DoModal('scripts/xsell.lua') end");
  ASSERT_EQ(0, chdir(old));
  free(old);
  TXSellWindow* xsell = bed.Find<TXSellWindow>("xsell");
  ASSERT_NE(xsell, nullptr);
  EXPECT_EQ(TRect(0, 0, 1024, 768), xsell->GetRect());
  EXPECT_STREQ("https://www.example.com/", xsell->GetLink(0).c_str());
  // The button id appears in the text only when link mark-up was made, so this shows that game 2
  // has a link.
  EXPECT_NE(nullptr, std::strstr(bed.Find<TText>("descrip2")->GetText().c_str(), "xsellbutton2"));
  EXPECT_FALSE(bed.Find<TWindow>("descrip4")->GetFlags() & kWindowVisible);
  // 160 by 110 pictures centred on (200, 205); the text begins with the
  // game's title.
  EXPECT_EQ(TRect(120, 150, 280, 260), bed.Find<TButton>("xsellbutton1")->GetRect());
  EXPECT_NE(nullptr, std::strstr(bed.Find<TText>("descrip1")->GetText().c_str(), "The Lighthouse Keeper"));
  // The site text is the string table's (this bed has none, so the label shows).
  EXPECT_STREQ("xsell_site", bed.Find<TButton>("gamesite")->GetLabel().c_str());
}

}  // namespace
}  // namespace LS50
