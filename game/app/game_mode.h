#pragma once
// The game-mode dialog ("GameMode"): "regular" or "expert" as two check
// boxes that act as a radio pair, a title, an explanation and a text per
// mode, and an OK button. OK stores the current player's "gamemode" (0
// regular, 1 expert), signs the preferences and fades the window out; the
// window script then closes it. Its script functions ("ChangeHelpAlpha",
// "CloseMe") are cleared with the window. Main thread only.
//
// The OK button acts on the press: a pointer resting over it shows its
// pressed look, and a press over it completes the click.

#include <cstdint>
#include <list>
#include <memory>

#include "base/texture_refresh_task.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/sprite.h"
#include "ui/window.h"

class TPuzzle_Button;

class TGameMode : public LS50::TWindow, public TTextureRefreshListenerInterface {
 public:
  // A check box drawn from four state sprites placed by their top-left
  // corner: unchecked, unchecked hover, checked, checked hover.
  struct sCheckBox {
    enum { kOff = 0, kOffHover = 1, kOn = 2, kOnHover = 3 };
    LS50::TSpritePtr sprites[4];
    bool checked = false;
    bool hover = false;
    LS50::TVec3 position{0, 0, 1};

    void Setup(LS50::TVec2 point);
    bool HitTest(int sprite, LS50::TPoint point) const;
    void SetChecked(bool on);
    bool OnMouseDown(LS50::TPoint point);
    bool OnMouseMove(LS50::TPoint point);
    void SetAlpha(float alpha);
    void Draw();
    // Shows one state sprite, hides the other three.
    void Show(int sprite);
  };

  // One text with its shadow two pixels right and down.
  struct sHelpText {
    LS50::TSpritePtr sprite;
    LS50::str text;
    int box[4] = {0, 0, 0, 0};
    int size = 0;
    LS50::TColor colour;
    int alignment = 0;
    LS50::TVec2 position;
    void Build(const LS50::str& text, LS50::TVec2 position, const int box[4], int size, const LS50::TColor& colour,
               int alignment, const LS50::str& font);
  };

  TGameMode();
  ~TGameMode() override;

  LS50::str GetClassName() const override { return "TGameMode"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;
  void RefreshTextures() override {}

  static void* Create() { return static_cast<LS50::TWindow*>(new TGameMode); }
  static LS50::TClassId ClassId() { return &Create; }

  void FadeTo(float alpha);
  void CloseMe();
  // One fade step over elapsed seconds (the timer passes the clock's).
  void StepFade(float elapsed);
  void ApplyAlpha(float alpha);

  float GetAlpha() const { return mAlpha; }
  bool IsFading() const { return mFading; }
  bool IsRegularSelected() const { return mRegularSelected; }
  const sCheckBox& GetRegularBox() const { return *mRegularBox; }
  const sCheckBox& GetExpertBox() const { return *mExpertBox; }
  TPuzzle_Button* GetOkButton() const { return mOkButton.get(); }
  const std::list<sHelpText>& GetTexts() const { return mTexts; }

 private:
  void StoreChoice();

  TTextureRefreshTask* mRefreshTask = nullptr;
  LS50::TSpritePtr mBackground;
  std::unique_ptr<TPuzzle_Button> mOkButton;
  std::list<sHelpText> mTexts;
  float mTargetAlpha = 1.0f;
  float mAlpha = 0.0f;
  LS50::TVec2 mLastPoint;
  bool mFading = true;
  uint32_t mLastClock = 0;
  bool mCloseAfterFade = false;
  std::unique_ptr<sCheckBox> mRegularBox, mExpertBox;
  LS50::TSpritePtr mModePictures[2];
  bool mRegularSelected = true;
};

void RegisterGameModeLua(TGameMode* window);
