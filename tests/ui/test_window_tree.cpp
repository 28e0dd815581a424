// The window tree on its own: class identity, flags, geometry, layout
// arithmetic, hit testing and the covering bookkeeping of modal windows.
#include <gtest/gtest.h>

#include "ui/button.h"
#include "window_test_util.h"

using namespace LS50;

TEST(WindowClass, IdentityWithoutCompilerTypeInfo) {
  TWindow* plain = TWindow::CreateFromClassId(TWindow::ClassId());
  ASSERT_NE(plain, nullptr);
  EXPECT_STREQ(plain->GetClassName().c_str(), "TWindow");
  TWindow* button = TWindow::CreateFromClassId(TButton::ClassId());
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->IsKindOf(TLayeredWindow::ClassId()));
  EXPECT_TRUE(button->IsKindOf(TWindow::ClassId()));
  EXPECT_EQ(WindowCast<TButton>(button), button);
  EXPECT_EQ(WindowCast<TButton>(plain), nullptr);
  EXPECT_EQ(WindowCast<TModalWindow>(plain), nullptr);
  // Classes that are not made by name answer null.
  EXPECT_EQ(TWindow::CreateFromClassId(TModalWindow::ClassId()), nullptr);
  EXPECT_EQ(TWindow::CreateFromClassId(TLayeredWindow::ClassId()), nullptr);
  delete plain;
  delete button;
}

TEST(WindowFlags, FixedBitsStayAndTheRestApplies) {
  TWindow w;
  uint32_t idByte = w.GetFlags() & 0xFF000000u;
  EXPECT_EQ(w.GetFlags() & 0x00FFFFFFu, 0x300u);
  testing::internal::CaptureStderr();
  w.SetFlags(0x1 | 0x2 | 0x1000 | 0x00000000);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("will ignore your attempt to change these unchangeable flags"), std::string::npos);
  // 0x1 and 0x2 and the id byte are fixed; 0x1000 applied, 0x300 cleared.
  EXPECT_EQ(w.GetFlags(), idByte | 0x1000u);
  EXPECT_EQ(w.GetHexId().Length(), 8);
}

TEST(WindowTree, FindAddAndRemove) {
  TWindow root;
  TWindow* a = new TWindow;
  a->SetName("a");
  TWindow* b = new TWindow;
  b->SetName("b");
  root.AddChild(a, false);
  a->AddChild(b, false);
  EXPECT_EQ(root.FindChildWindow("b", -1), b);
  EXPECT_EQ(root.FindChildWindow("b", 1), nullptr);
  EXPECT_EQ(root.FindChildWindow("B", -1), nullptr);
  // Adding a child twice keeps one entry.
  root.AddChild(a, false);
  EXPECT_EQ(root.GetChildren().size(), 1u);
  root.RemoveChild(a);
  EXPECT_EQ(a->GetParent(), nullptr);
  EXPECT_TRUE(root.GetChildren().empty());
  delete a;
}

TEST(WindowTree, FitToChildrenOnlyGrows) {
  TWindow root;
  root.SetSize(50, 300);
  Place(&root, new TWindow, 10, 10, 100, 20);
  root.FitToChildren();
  EXPECT_EQ(root.GetWidth(), 110);
  EXPECT_EQ(root.GetHeight(), 300);
}

TEST(WindowHitTest, DeepestShownWindowOrTheStart) {
  TWindowTestBed bed;
  TWindow* outer = Place(bed.screen, new TWindow, 100, 100, 200, 200);
  TWindow* inner = Place(outer, new TWindow, 10, 10, 50, 50);
  TWindow* hidden = Place(inner, new TWindow, 0, 0, 50, 50);
  hidden->ClearFlags(kWindowVisible);
  EXPECT_EQ(bed.screen->HitTest(TPoint(115, 115)), inner);
  EXPECT_EQ(bed.screen->HitTest(TPoint(250, 250)), outer);
  // Right and bottom edges are outside.
  EXPECT_EQ(bed.screen->HitTest(TPoint(160, 115)), outer);
  // A point outside everything answers the start window.
  EXPECT_EQ(outer->HitTest(TPoint(-5, -5)), outer);
}

TEST(WindowHitTest, MissingBaseInitIsReportedOnce) {
  TWindowTestBed bed;
  TWindow* w = Place(bed.screen, new TWindow, 0, 0, 10, 10);
  w->AddFlags(kWindowInitPending | kWindowPostInitPending);
  testing::internal::CaptureStderr();
  bed.screen->HitTest(TPoint(5, 5));
  bed.screen->HitTest(TPoint(5, 5));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("before TWindow::Init()"), log.rfind("before TWindow::Init()"));
  EXPECT_NE(log.find("before TWindow::Init()"), std::string::npos);
  EXPECT_NE(log.find("before TWindow::PostChildrenInit()"), std::string::npos);
}

TEST(WindowLayout, ResolveAxisTable) {
  struct Case {
    int p, s;
    bool centre, far;
    int parent;
    int wantP, wantS;
    bool resolved;
  };
  const Case cases[] = {
      {10, 100, false, false, 1000, 10, 100, true},               // absolute
      {kCenter, 100, false, false, 1000, 450, 100, true},         // centred
      {kCenter + 20, 100, false, false, 1000, 470, 100, true},    // centred with offset
      {kMax - 10, 100, false, false, 1000, 990, 100, true},       // from the far edge
      {500, 100, true, false, 1000, 450, 100, true},              // x is the centre
      {500, 100, false, true, 1000, 400, 100, true},              // x is the right edge
      {500, 0, true, false, 1000, 500, 0, false},                 // centre needs a size
      {10, kMax - 20, false, false, 1000, 10, 970, true},         // far edge 20 from the parent's
      {kCenter, kMax - 40, false, false, 1000, 20, 960, true},    // margin 20 on both sides
      {kMax - 30, kMax, false, false, 1000, 970, 30, true},       // far-anchored span
      {300, -100, false, false, 1000, 200, 100, true},            // position names the far edge
      {kCenter, -100, false, false, 1000, 350, 100, true},        // centred, extends backwards
      {kCenter + 1, 100, false, false, 999, 450, 100, true},      // halving truncates
  };
  for (const Case& c : cases) {
    int p = c.p, s = c.s;
    bool resolved = TWindow::ResolveAxis(p, s, c.centre, c.far, true, c.parent);
    EXPECT_EQ(resolved, c.resolved) << c.p << "," << c.s;
    if (!resolved) continue;
    EXPECT_EQ(p, c.wantP) << c.p << "," << c.s;
    EXPECT_EQ(s, c.wantS) << c.p << "," << c.s;
  }
}

TEST(ModalWindow, OpaqueChildThatCoversItSetsTheFlag) {
  TWindowTestBed bed;
  TModalWindow* dialog = bed.Push("dialog");
  EXPECT_EQ(dialog->GetWidth(), 1024);  // takes the screen's size
  TWindow* cover = new TWindow;
  cover->AddFlags(kWindowOpaque);
  Place(dialog, cover, 0, 0, 1024, 768);
  EXPECT_TRUE(dialog->GetFlags() & kWindowOpaque);
  dialog->RemoveChild(cover);
  EXPECT_FALSE(dialog->GetFlags() & kWindowOpaque);
  delete cover;
}

// A flag change re-checks whether an opaque window still covers its modal
// window, also when the flags stay the same but its place has changed.
TEST(ModalWindow, SetFlagsRechecksTheCoverEvenWhenNothingChanged) {
  TWindowTestBed bed;
  TModalWindow* dialog = bed.Push("dialog");
  TWindow* panel = Place(dialog, new TWindow, 0, 0, 1024, 768);
  TWindow* cover = new TWindow;
  cover->AddFlags(kWindowOpaque);
  Place(panel, cover, 0, 0, 1024, 768);
  ASSERT_TRUE(dialog->GetFlags() & kWindowOpaque);
  panel->SetPosition(100, 0);  // the cover now leaves a strip of the dialog open
  cover->SetFlags(cover->GetFlags());
  EXPECT_FALSE(dialog->GetFlags() & kWindowOpaque);
}
