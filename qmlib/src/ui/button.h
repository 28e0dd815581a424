#pragma once
// Layered windows (children sorted into layers, one shown at a time) and
// buttons built on them: push, toggle and radio buttons whose activation
// posts messages or runs a script command. Each state shows its own image
// (a child TImage on the state's layer); clicks and rollovers play sounds;
// an optional mask shapes the area that takes the mouse. Main thread only.

#include <cstdint>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "ui/window.h"

namespace LS50 {

class TLuaFunction;
class TSound;
class TTexture;
class TWindowStyle;

class TLayeredWindow : public TWindow {
 public:
  explicit TLayeredWindow(int layerCount);
  ~TLayeredWindow() override;
  str GetClassName() const override { return "TLayeredWindow"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  bool AddChild(TWindow* child, bool refresh) override;
  void RemoveChild(TWindow* child) override;

  static void* Identity() { return reinterpret_cast<void*>(&Identity); }
  static TClassId ClassId() { return &Identity; }

  // -1: later children join every layer and layer 0 is shown.
  void SelectLayer(int index);
  int GetCurrentLayer() const { return mCurrentLayer; }
  int GetLayerCount() const { return mLayerCount; }
  // The windows of a layer, front first; empty for an unknown layer.
  const std::list<TWindow*>& GetLayer(int index) const;

 private:
  int mCurrentLayer = 0;
  int mLayerCount;
  TQmLinkList<TWindow*>* mLayers;  // owned, one list per layer
};

class TButton : public TLayeredWindow {
 public:
  // What activation runs; owned by the button.
  class Action {
   public:
    virtual ~Action() {}
    virtual void Do(TButton* button) = 0;
  };
  // Runs a script command (see button_lua.cpp); owns the function handle.
  class LuaAction : public Action {
   public:
    explicit LuaAction(TLuaFunction* command) : mCommand(command) {}
    ~LuaAction() override;
    void Do(TButton* button) override;

   private:
    TLuaFunction* mCommand;
  };

  enum { kPush = 0, kToggle = 1, kRadio = 2 };
  enum { kNormal = 0, kPressed = 1, kHover = 2 };

  TButton();
  ~TButton() override;

  str GetClassName() const override { return "TButton"; }
  bool IsKindOf(TClassId id) const override {
    return id == ClassId() || TLayeredWindow::IsKindOf(id);
  }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  bool Refresh() override;
  void Init(TWindowStyle& style) override;
  void PostChildrenInit(TWindowStyle& style) override;
  bool OnMouseDown(TPoint point) override;
  bool OnMouseUp(TPoint point) override;
  bool OnMouseMove(TPoint point) override;
  bool OnMouseLeave() override;
  // Appended after the thirty of TWindow.
  virtual bool Click();
  virtual void UpdateStateGraphics(int newState, int oldState);
  virtual void SetVisualState(int state);

  static void* Create() { return static_cast<TWindow*>(new TButton); }
  static TClassId ClassId() { return &Create; }

  // True when the action took the button out of the tree.
  bool DoAction();
  void SetAction(Action* action);
  void SetToggleState(bool on);
  // Slot 1 the click sound, 2 the rollover sound; loaded "?inmemory".
  void LoadSound(int slot, str name);
  bool GetToggleState() const { return (mState & 0x80) != 0; }
  int GetType() const { return mState & 0xF; }
  int GetVisualState() const { return (mState >> 4) & 0x7; }
  // The text of the descendant "label" when it is a text window; "" when
  // there is none.
  void SetLabel(str text);
  str GetLabel();
  // Copies the texture's pixels as the hit mask; an empty texture removes it.
  void SetMask(const boost::shared_ptr<TTexture>& texture);
  bool HasMask() const { return mMaskWidth > 0 && mMaskHeight > 0; }

 private:
  bool IsOutside(TPoint point);
  void PlaySlot(int slot);
  void SwitchOffRadioGroup();
  void AddStateImages(TWindowStyle& style);

  uint32_t mState = 0;
  Action* mAction = nullptr;
  // One per visual state: [0] normal (never filled by a style), [1] click,
  // [2] rollover.
  boost::shared_ptr<TSound> mSounds[3];
  // Hit mask pixels (bytes B, G, R, A), rows from the top.
  std::vector<uint32_t> mMask;
  int mMaskWidth = 0;
  int mMaskHeight = 0;
};

}  // namespace LS50
