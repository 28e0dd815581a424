/*
 * Builds both help pages once, from a table of placed text lines, and afterwards only switches
 * between them. The mouse handlers change nothing but the page number, and Update turns that
 * number into visible pages and enabled buttons. All pictures and texts hang under one root
 * sprite, so a single call draws them, with the buttons on top.
 */
#include "extras/help_window.h"

#include <algorithm>

#include "widgets/my_button.h"
#include "render/renderer.h"

namespace {
struct THelpLine {
  int page;
  const char* label;
  float x, y;
  int width, height, size;
  float r, g, b;
  int align;
};

// The page column indexes mPages and must be 1 or 2. It alone decides where a line goes, not the
// label: "help_page_3_text_1" stands on page 2.
const THelpLine kLines[] = {
    {1, "help_page_1_text_1", 512, 102, 400, 21, 21, 1, 1, 1, 1},
    {1, "help_page_1_text_2", 512, 132, 700, 19, 18, 1, 1, 1, 1},
    {1, "help_page_1_text_3", 155, 214, 173, 18, 18, 93 / 255.f, 104 / 255.f, 1, 0},
    {1, "help_page_1_text_4", 152, 231, 142, 37, 18, 1, 1, 1, 0},
    {1, "help_page_1_text_5", 725, 288, 185, 19, 18, 81 / 255.f, 221 / 255.f, 54 / 255.f, 0},
    {1, "help_page_1_text_6", 729, 310, 145, 38, 18, 1, 1, 1, 0},
    {1, "help_page_1_text_7", 436, 400, 169, 19, 18, 233 / 255.f, 36 / 255.f, 36 / 255.f, 0},
    {1, "help_page_1_text_8", 248, 417, 527, 98, 18, 1, 1, 1, 0},
    {2, "help_page_2_text_1", 267, 97, 52, 22, 21, 1, 1, 1, 0},
    {2, "help_page_2_text_2", 366, 135, 498, 38, 18, 1, 1, 1, 0},
    {2, "help_page_2_text_3", 656, 197, 114, 22, 21, 1, 1, 1, 0},
    {2, "help_page_2_text_4", 88, 232, 485, 58, 18, 1, 1, 1, 0},
    {2, "help_page_3_text_1", 419, 450, 188, 21, 21, 1, 1, 1, 0},
    {2, "help_page_3_text_2", 203, 590, 200, 44, 18, 1, 1, 1, 1},
    {2, "help_page_3_text_3", 643, 517, 300, 39, 18, 1, 1, 1, 0},
    {2, "help_page_3_text_4", 311, 590, 200, 110, 18, 1, 1, 1, 0},
    {2, "help_page_2_text_addon_1", 643, 585, 250, 41, 18, 1, 1, 1, 0},
    {2, "help_page_2_text_addon_2", 643, 640, 280, 41, 18, 1, 1, 1, 0},
    {2, "help_page_3_text_5", 222, 310, 234, 27, 21, 1, 1, 1, 0},
    {2, "help_page_3_text_7", 377, 355, 500, 38, 18, 1, 1, 1, 0},
};
}  // namespace

THelp::THelp() : TExtrasScreen("ChangeHelpAlpha") {
  mCloseButton = AddButton(922, 40, "bh_close_0", "bh_close_1");
  mNextButton = AddButton(882, 640, "bh_next_0", "bh_next_1");
  mBackButton = AddButton(63, 640, "bh_back_0", "bh_back_1");
  mRoot = MakeExtrasSprite("help", 0, 0, 0);
  mPages[1] = MakeExtrasSprite("p01", 0, 92, 68);
  mPages[2] = MakeExtrasSprite("p02", 0, 92, 68);
  mRoot->AddChild(mPages[1], false);
  mRoot->AddChild(mPages[2], false);
  // The loop variable must stay a reference, since the flag below compares addresses and a copy
  // would never match. It is true for the third row alone, "help_page_1_text_3"; a row inserted
  // above that one would move the flag to another text.
  for (const THelpLine& line : kLines) {
    sHelpText text(ExtrasString(line.label), LS50::TVec2(line.x, line.y), 0, 0, line.width, line.height, line.size,
                   line.r, line.g, line.b, 1, line.align, &line == &kLines[2], "fonts/trajanpro.mvec", true);
    // Hung under its page's sprite, so the text needs no switching of its own in Update.
    mPages[line.page]->AddChild(text.mTextSprite, false);
    mHelpTexts.push_back(text);
  }
}

THelp::~THelp() = default;

void THelp::Update(float) {
  mPages[1]->SetVisible(mPage == 1);
  mPages[2]->SetVisible(mPage == 2);
  mBackButton->mEnabled = mPage != 1;
  mNextButton->mEnabled = mPage != 2;
}

bool THelp::OnMouseDown(LS50::TPoint point) {
  if (mNextButton->OnMouseUp(point)) {
    PlayClick();
    // The clamp matters because the button is disabled only at the next tick. A second press
    // before it would otherwise make the page 3, for which Update shows neither page.
    mPage = std::min(mPage + 1, 2);
  }
  if (mBackButton->OnMouseUp(point)) {
    PlayClick();
    mPage = std::max(mPage - 1, 1);
  }
  if (mCloseButton->OnMouseUp(point)) {
    PlayClick();
    CloseMe();
  }
  return false;
}

bool THelp::OnMouseUp(LS50::TPoint point) {
  for (TMyButton* button : {mNextButton, mBackButton, mCloseButton}) button->OnMouseMove(point);
  return false;
}

bool THelp::OnMouseMove(LS50::TPoint point) {
  for (TMyButton* button : {mNextButton, mBackButton, mCloseButton}) button->OnMouseDown(point);
  return false;
}

void THelp::Draw() {
  TExtras2dScope scope;
  DrawExtrasTree(mRoot);
  DrawButtons();
}

