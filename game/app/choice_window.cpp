/*
 * Builds two stacked radio buttons with text labels and passes the window's mouse events on to
 * them. A button's Execute posts the choice through the window manager, while pointer moves drive
 * the tooltip of the shared overlay cursor. Init has to run before the window is drawn, since it
 * places the buttons and makes the labels. mHovered links the mouse handlers, so that the tip
 * shown last is the one taken away.
 */
#include "app/choice_window.h"

#include "widgets/overlay_cursor.h"

#include "core/script/message.h"
#include "core/services/platform.h"
#include "core/files/string_table.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "ui/text_graphic.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace {

// Without a platform or a string table the label itself is shown, so the window still works.
LS50::str Localised(const LS50::str& label) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(label) : label;
}

}  // namespace

// A radio button that tells the window's script which one was picked.
class TChoiceWindow::TChoice : public TMyButton {
 public:
  // The message carries the button's name, which Init sets to the untranslated label: "easy" posts
  // "easy chosen" in whatever language the game runs, so scripts can compare it.
  void Execute() override {
    if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance())
      manager->PostMessage(new LS50::TMessage(LS50::TMessage::kUserMessageBase, GetName() + " chosen"));
  }
};

TChoiceWindow::TChoiceWindow() {
  for (auto& button : mButtons) button.reset(new TChoice);
}

// The labels are plain pointers and need deleting here; they are still null if Init never ran. The
// buttons free themselves.
TChoiceWindow::~TChoiceWindow() {
  for (LS50::TTextGraphic* label : mLabels) delete label;
}

void TChoiceWindow::Init(LS50::TWindowStyle& style) {
  LS50::TWindow::Init(style);
  const char* const keys[2] = {"first", "second"};
  const char* const tips[2] = {"firsttip", "secondtip"};
  const char* const images[3] = {"images/menu/button_normal.png", "images/menu/button_hover.png",
                                 "images/menu/button_down.png"};
  for (int i = 0; i < 2; ++i) {
    TMyButton& button = *mButtons[i];
    const LS50::str label = style.GetString(keys[i], "");
    const LS50::str tip = style.GetString(tips[i], "");
    if (tip.ByteLength()) mTips[i] = Localised(tip);
    button.SetType(2);
    button.SetName(label);
    for (int state = 0; state < 3; ++state) button.SetStateTexture(LS50::TTexture::Get(images[state]), state);
    button.SetStateTexture(LS50::TTexture::Get("images/menu/button_disabled.png"), 3);
    // The pictures may still be loading: the size is known beforehand.
    button.SetRect(0, 0, GetWidth(), kButtonHeight);
    // With a height of 50 and a gap of 10, the first button covers 0 to 50 and the second starts
    // at 60. Draw repeats this sum for the labels, so change both together.
    button.SetPosition(0, i * (kButtonHeight + kGap));
    // Both buttons get the same group, themselves included. The pointers don't own anything;
    // mButtons keeps the buttons alive as long as the window.
    button.mRadioGroup = {mButtons[0].get(), mButtons[1].get()};
    mLabels[i] = LS50::TTextGraphic::Create(Localised(label), GetWidth(), kButtonHeight,
                                            LS50::kTextCenter | LS50::kTextMiddle, "fonts/serif_bold.mvec", 20,
                                            LS50::TColor(1, 1, 1, 1));
  }
  mButtons[0]->SetChecked(true);
}

void TChoiceWindow::Draw() {
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  if (!renderer || !renderer->Is2d()) return;
  for (int i = 0; i < 2; ++i) {
    mButtons[i]->Draw();
    if (mLabels[i])
      mLabels[i]->Draw(LS50::TVec2(0, float(i * (kButtonHeight + kGap))), float(kButtonHeight), 1, 1,
                       boost::shared_ptr<LS50::TTexture>());
  }
}

bool TChoiceWindow::OnMouseDown(LS50::TPoint p) {
  bool hit = false;
  // The call stands before "|| hit" so that both buttons get the event; the other way round, a hit
  // on the first would skip the second.
  for (auto& button : mButtons) hit = button->OnMouseDown(p) || hit;
  return hit;
}

bool TChoiceWindow::OnMouseUp(LS50::TPoint p) {
  bool hit = false;
  for (auto& button : mButtons) hit = button->OnMouseUp(p) || hit;
  return hit;
}

bool TChoiceWindow::OnMouseMove(LS50::TPoint p) {
  int hovered = -1;
  for (int i = 0; i < 2; ++i) {
    if (mButtons[i]->OnMouseMove(p)) hovered = i;
  }
  // Acts only on a change. Moving from the first button to the second, 0 becomes 1: tip 0 is
  // hidden, then tip 1 shown. Moving off both gives -1, which only hides.
  if (hovered != mHovered) {
    OverlayCursor* cursor = OverlayCursor::GetExisting();
    if (cursor && mHovered >= 0) cursor->HideCursorText(mTips[mHovered]);
    if (cursor && hovered >= 0) cursor->ShowCursorText(mTips[hovered], false);
    mHovered = hovered;
  }
  // Told when the pointer leaves, to take the tooltip away.
  SetMouseTracking(true);
  return hovered >= 0;
}

bool TChoiceWindow::OnMouseLeave() {
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) {
    if (mHovered >= 0) cursor->HideCursorText(mTips[mHovered]);
  }
  // Back to -1, so that coming back to the same button counts as a change and shows its tip again.
  mHovered = -1;
  SetMouseTracking(false);
  return false;
}
