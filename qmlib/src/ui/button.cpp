/*
 * Keeps a window's children in layers and builds clickable buttons on top of them. Init reads the
 * style, puts the state images on their layers and leaves layer -1 selected for later children;
 * PostChildrenInit then shows the normal state. Mouse handlers move the button between visual
 * states through SetVisualState, which stores the state and lets UpdateStateGraphics choose the
 * layer and sound. A release while pressed runs Click, which calls DoAction before it changes the
 * toggle bit. mState packs the type in bits 0 to 3, the visual state in bits 4 to 6 and the toggle
 * bit in bit 7.
 */
#include "ui/button.h"

#include <algorithm>

#include "audio/sound.h"
#include "core/script/lua_value.h"
#include "core/script/message.h"
#include "render/draw_spec.h"
#include "render/texture.h"
#include "ui/image.h"
#include "ui/modal_window.h"
#include "ui/text_window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace LS50 {

// ---- layered window ----

// At least one layer: with none, every added child would be lost to the layers.
TLayeredWindow::TLayeredWindow(int layerCount)
    : mLayerCount(std::max(layerCount, 1)), mLayers(new TQmLinkList<TWindow*>[mLayerCount]) {}

TLayeredWindow::~TLayeredWindow() { delete[] mLayers; }

// A child the base class refuses joins no layer. New children go to the front of a list and are
// not entered twice. With a current layer of mLayerCount or more, the child is added to the window
// but to no layer.
bool TLayeredWindow::AddChild(TWindow* child, bool refresh) {
  if (!TWindow::AddChild(child, refresh)) return false;
  auto join = [child](std::list<TWindow*>& layer) {
    if (std::find(layer.begin(), layer.end(), child) == layer.end()) layer.push_front(child);
  };
  if (mCurrentLayer == -1) {
    for (int i = 0; i < mLayerCount; ++i) join(mLayers[i].GetList());
  } else if (mCurrentLayer < mLayerCount) {
    join(mLayers[mCurrentLayer].GetList());
  }
  return true;
}

// The child may be in several layers, so every list drops it; a leftover pointer would be used by
// the next SelectLayer that shows that layer.
void TLayeredWindow::RemoveChild(TWindow* child) {
  TWindow::RemoveChild(child);
  for (int i = 0; i < mLayerCount; ++i) mLayers[i].GetList().remove(child);
}

void TLayeredWindow::SelectLayer(int index) {
  if (index == mCurrentLayer) return;
  mCurrentLayer = index;
  // Hiding comes before showing: a window that belongs to several layers, such as a label, would
  // otherwise end up hidden. An index without a layer leaves everything hidden.
  TWindowClearFlags hide(~uint32_t(kWindowVisible), false);
  ApplySpider(hide);
  int shown = index == -1 ? 0 : index;
  if (shown >= 0 && shown < mLayerCount) {
    for (TWindow* w : mLayers[shown].GetList()) w->AddFlags(kWindowVisible);
  }
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
}

const std::list<TWindow*>& TLayeredWindow::GetLayer(int index) const {
  // Static, so the reference returned for an unknown index outlives the call.
  static const std::list<TWindow*> kNone;
  return index >= 0 && index < mLayerCount ? mLayers[index].GetList() : kNone;
}

// ---- button ----

TButton::TButton() : TLayeredWindow(4) {}

TButton::~TButton() { delete mAction; }

void TButton::SetAction(Action* action) {
  if (action == mAction) return;  // deleting it first would leave the button holding a freed action
  delete mAction;
  mAction = action;
}

void TButton::Init(TWindowStyle& style) {
  TWindow::Init(style);
  // The type must be in place before the rest of Init: SetToggleState checks it for a radio button
  // and AddStateImages counts images by it.
  mState = (mState & ~0xFu) | (style.GetInt("type", 0) & 0xF);
  uint32_t flags = 0;
  if (style.GetBool("sendToParent", false)) flags |= kWindowSendToParent;
  if (style.GetBool("beginGroup", false)) flags |= kWindowBeginGroup;
  if (style.GetBool("close", false)) flags |= kWindowCloseButton;
  if (style.GetBool("default", false)) flags |= kWindowDefaultButton;
  if (style.GetBool("cancel", false)) flags |= kWindowCancelButton;
  // The group start flag first: a radio button that begins a group and
  // starts on must not switch off the group before it.
  AddFlags(flags);
  // The layer this selects does not last, since the images are not there yet; PostChildrenInit
  // chooses it again from the toggle bit.
  if (style.GetBool("on", false)) SetToggleState(true);
  const str click = style.GetString("sound", "");
  if (click.ByteLength() > 0) LoadSound(1, click);
  const str rollover = style.GetString("rolloversound", "");
  if (rollover.ByteLength() > 0) LoadSound(2, rollover);
  const str mask = style.GetString("mask", "");
  if (mask.ByteLength() > 0) {
    boost::shared_ptr<TTexture> texture = TTexture::Get(mask);
    if (!texture) Trace(str::Printf("Button \"%s\": no mask texture %s", GetName().c_str(), mask.c_str()));
    SetMask(texture);
  }
  AddStateImages(style);
  if (TLuaFunction* command = style.GetFunction("command")) SetAction(new LuaAction(command));
  // Children added from here on (a label) show in every state.
  SelectLayer(-1);
}

void TButton::AddStateImages(TWindowStyle& style) {
  TLuaTable* graphics = style.GetTable("graphics");
  if (!graphics) return;
  const float scale = static_cast<float>(style.GetNumber("scale", 1.0));
  int drawFlags = 0;
  if (style.GetBool("hflip", false)) drawFlags |= TDrawSpec::kMirrorInPlace | TDrawSpec::kMirrorX;
  if (style.GetBool("vflip", false)) drawFlags |= TDrawSpec::kMirrorInPlace | TDrawSpec::kMirrorY;
  const bool rotate = style.GetBool("rotate", false);
  // Push buttons use layers 0 to 2 for normal, pressed and hover. Toggle and radio buttons use 0
  // for off, 1 for on, 2 for hover while off and 3 for hover while on.
  const int count = GetType() == kPush ? 3 : 4;
  for (int i = 0; i < count; ++i) {
    // Selected before AddChild so that the image joins this layer alone. Table entries count from
    // 1, so entry 1 lands on layer 0; an empty name leaves its layer without an image.
    SelectLayer(i);
    const str name = graphics->GetStringAt(i + 1, "");
    if (name.ByteLength() == 0) continue;
    boost::shared_ptr<TTexture> texture = TTexture::Get(name);
    if (!texture) {
      Trace(str::Printf("Button \"%s\": no image %s", GetName().c_str(), name.c_str()));
      continue;
    }
    TImage* image = new TImage(true);
    image->SetRotated(rotate);
    image->SetTexture(texture, scale);
    image->SetName(str::Printf("image%d", i));
    image->SetDrawFlags(drawFlags);
    AddChild(image, true);
  }
  delete graphics;
  FitToChildren();
}

void TButton::SetLabel(str text) {
  if (TText* label = WindowCast<TText>(FindChildWindow("label", -1))) label->SetText(text);
}

str TButton::GetLabel() {
  TText* label = WindowCast<TText>(FindChildWindow("label", -1));
  return label ? label->GetText() : str();
}

void TButton::SetMask(const boost::shared_ptr<TTexture>& texture) {
  // The old mask goes first, so if the new one can't be read the button has none and its whole
  // rectangle takes the mouse.
  mMask.clear();
  mMaskWidth = mMaskHeight = 0;
  if (!texture || !texture->EnsureLoaded()) return;
  const int width = static_cast<int>(texture->GetWidth()), height = static_cast<int>(texture->GetHeight());
  uint32_t* pixels = nullptr;
  int pitch = 0;
  if (width < 1 || height < 1 || !texture->Lock(&pixels, &pitch, TTexture::kLockRead)) return;
  if (pixels && pitch >= width) {
    mMask.resize(static_cast<size_t>(width) * height);
    // The pitch counts pixels, not bytes, and padding is dropped: with width 30 and pitch 32, row
    // 2 is read from index 64 and stored at 60.
    for (int y = 0; y < height; ++y) {
      std::copy(pixels + static_cast<size_t>(y) * pitch, pixels + static_cast<size_t>(y) * pitch + width,
                mMask.begin() + static_cast<size_t>(y) * width);
    }
    mMaskWidth = width;
    mMaskHeight = height;
  }
  texture->Unlock();
}

void TButton::PostChildrenInit(TWindowStyle& style) {
  TWindow::PostChildrenInit(style);
  // Replaces the layer -1 left by Init, now that the children have joined their layers.
  SetVisualState(kNormal);
}

bool TButton::Refresh() {
  SetVisualState(kNormal);
  return true;
}

void TButton::LoadSound(int slot, str name) {
  if (slot < 0 || slot > 2) return;  // a bad slot would write past the three sounds
  mSounds[slot] = TSound::Get(name + str("?inmemory"), false);
}

void TButton::PlaySlot(int slot) {
  if (slot >= 0 && slot <= 2 && mSounds[slot] && IsShown()) mSounds[slot]->Play(false, 0.0f);
}

void TButton::UpdateStateGraphics(int newState, int oldState) {
  // Pressed plays nothing here because Click plays slot 1 on release. Going from pressed back to
  // hover does play the rollover sound.
  if (newState != oldState && newState != kPressed && oldState != 3) PlaySlot(newState);
  int type = GetType();
  if (type > kRadio) return;
  bool on = GetToggleState();
  int layer = -1;
  if (type == kPush) {
    if (newState >= kNormal && newState <= kHover) layer = newState;
  } else if (newState == kNormal) {
    layer = on ? 1 : 0;
  } else if (newState == kPressed) {
    // Pressed shows the opposite of the toggle bit: a toggle button that is on shows layer 0 while
    // held, which is its normal layer once the click has flipped the bit.
    layer = on ? 0 : 1;
  } else if (newState == kHover) {
    layer = on ? 3 : 2;
  }
  if (layer >= 0) SelectLayer(layer);
}

// Setting the state it already has still picks the layer again, without a sound; SetToggleState
// relies on this to show a changed toggle bit.
void TButton::SetVisualState(int state) {
  int old = GetVisualState();
  mState = (mState & ~0x70u) | ((uint32_t(state) & 0x7) << 4);
  UpdateStateGraphics(state, old);
}

// Not a plain query: when the point is outside, it also returns the button to normal and ends
// mouse tracking through OnMouseLeave.
bool TButton::IsOutside(TPoint point) {
  const int width = GetWidth(), height = GetHeight();
  bool inside = point.x >= 0 && point.y >= 0 && point.x < width && point.y < height;
  if (inside && HasMask()) {
    // Scales the point to the mask: on a button 200 wide with a mask 50 wide, x 120 reads column
    // 30. The 64-bit product can't overflow, and width is above 0 here because the point is
    // inside.
    const int mx = static_cast<int>(int64_t(point.x) * mMaskWidth / width);
    const int my = static_cast<int>(int64_t(point.y) * mMaskHeight / height);
    inside = mx < mMaskWidth && my < mMaskHeight;
    if (inside) {
      const uint32_t pixel = mMask[static_cast<size_t>(my) * mMaskWidth + mx];
      // Dark mask pixels (every colour 19 or less of 255) are not the button.
      inside = ((pixel >> 16) & 0xFF) > 19 || ((pixel >> 8) & 0xFF) > 19 || (pixel & 0xFF) > 19;
    }
  }
  if (inside) return false;
  OnMouseLeave();
  return true;
}

bool TButton::OnMouseDown(TPoint point) {
  if (GetVisualState() == kNormal) SetMouseTracking(true);
  SetVisualState(kPressed);
  // Called for its side effect: a press on a dark mask pixel undoes the pressed state and the
  // tracking set just above.
  IsOutside(point);
  return true;
}

bool TButton::OnMouseMove(TPoint point) {
  if (IsOutside(point)) return false;
  // A pressed button stays pressed while the mouse moves inside it. Dragging out resets it to
  // normal and coming back gives hover, so a release then does not click.
  if (GetVisualState() != kNormal) return true;
  SetVisualState(kHover);
  SetMouseTracking(true);
  return true;
}

bool TButton::OnMouseUp(TPoint point) {
  if (GetVisualState() == kNormal || IsOutside(point)) return true;
  // When Click returns false it has already returned the button to normal, so hover must not be
  // set again.
  if (GetVisualState() == kPressed && !Click()) return true;
  if (IsShown()) SetVisualState(kHover);
  else OnMouseLeave();
  return true;
}

bool TButton::OnMouseLeave() {
  if (GetVisualState() != kNormal) SetMouseTracking(false);
  SetVisualState(kNormal);
  return true;
}

bool TButton::Click() {
  UpdateStateGraphics(3, kPressed);
  PlaySlot(1);
  // The action runs before the toggle bit changes, so Do sees the value from before the click. If
  // the action took the button out of the tree, the bit stays as it was.
  if (!DoAction()) {
    if (GetType() == kRadio) {
      SetToggleState(true);
    } else if (GetType() == kToggle) {
      mState ^= 0x80;
      SetVisualState(GetVisualState());
    }
    TWindowManager* manager = TWindowManager::GetInstance();
    // True lets OnMouseUp go back to hover. If another modal window is now on top, the button
    // drops to normal instead.
    if (manager && GetParentModal() == manager->GetTopModal()) return true;
  }
  OnMouseLeave();
  return false;
}

bool TButton::DoAction() {
  TWindowManager* manager = TWindowManager::GetInstance();
  if (!manager) return false;  // no manager to take the messages: nothing to post
  if (GetFlags() & kWindowCloseButton) {
    if (TModalWindow* modal = GetParentModal()) {
      manager->PostMessage(new TMessage(TMessage::kCloseWindow, modal->GetHexId(), nullptr));
      manager->SetScriptReturnValue(GetName());
    }
  }
  TWindow* target = GetParent();
  if (GetFlags() & kWindowSendToParent) {
    TModalWindow* top = manager->GetTopModal();
    target = top ? top->GetParent() : nullptr;
  }
  // Built before the action runs, while the button still has the parent it was clicked under; the
  // action may take it out of the tree.
  TMessage* message = new TMessage(TMessage::kButtonPress, GetName(), target);
  if (!mAction) {
    manager->PostMessage(message);
    return false;
  }
  mAction->Do(this);
  bool inTree = false;
  // Climbs from the parent after the action: a chain that doesn't reach the screen means the
  // button is no longer in the tree.
  for (TWindow* w = GetParent(); w; w = w->GetParent()) {
    if (w == manager->GetScreen()) inTree = true;
  }
  if (inTree) {
    manager->PostMessage(message);
    return false;
  }
  // The message still goes out with the send-to-parent flag, as its target came from the top modal
  // window and not from the button's own parent. Otherwise it was not handed over and is deleted
  // here.
  if (GetFlags() & kWindowSendToParent) manager->PostMessage(message);
  else delete message;
  return true;
}

void TButton::SetToggleState(bool on) {
  // The others are switched off with on set to false, so this doesn't recurse. Switching a radio
  // button off leaves the rest of its group as it is.
  if (on && GetType() == kRadio && GetParent()) SwitchOffRadioGroup();
  if (on) mState |= 0x80;
  else mState &= ~0x80u;
  SetVisualState(GetVisualState());
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
}

// Walks a radio button's siblings in creation order (the child list from
// back to front): the first walk finds the group start before the button,
// the second switches off every other button of that group.
class TRadioButtonSpider : public TWindowSpider {
 public:
  explicit TRadioButtonSpider(TButton* button) : mButton(button) {}
  bool Visit(TWindow* window) override {
    const bool begins = (window->GetFlags() & kWindowBeginGroup) != 0;
    if (!mSwitching) {
      // Later starts overwrite earlier ones until the walk reaches the button. With A (start), B,
      // C (start), D, button D gets C, so A and B keep their state. A button that begins a group
      // is its own start.
      if (begins) mStart = window;
      return window != mButton;
    }
    if (!mInGroup) {
      // The start itself goes on to the switch-off below, being a member of the group; the next
      // window with the begin flag ends the walk.
      mInGroup = window == mStart;
      if (!mInGroup) return true;
    } else if (begins) {
      return false;
    }
    TButton* other = WindowCast<TButton>(window);
    if (other && other != mButton) other->SetToggleState(false);
    return true;
  }
  void SwitchOff(TWindow* parent) {
    parent->ApplySpider(*this, true);
    // With no group start at or before the button, no sibling is switched off.
    if (!mStart) return;
    mSwitching = true;
    parent->ApplySpider(*this, true);
  }

 private:
  TButton* mButton;
  TWindow* mStart = nullptr;
  bool mSwitching = false;
  bool mInGroup = false;
};

void TButton::SwitchOffRadioGroup() {
  TRadioButtonSpider spider(this);
  spider.SwitchOff(GetParent());
}

}  // namespace LS50
