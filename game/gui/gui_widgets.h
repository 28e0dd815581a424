#pragma once
// Two small widgets of the heads-up display that bake their texts into
// textures and bake them again when the platform refreshes textures: the
// location caption (a fixed caption and the current location's name) and
// the menu button at the lower left, which rises under the pointer and
// posts the game message that opens the pause menu. Main thread only.

#include "widgets/my_button.h"
#include "base/texture_refresh_task.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/sprite.h"

namespace LS50 {
class TTextSprite;
}

class TGuiLocation : public TTextureRefreshListenerInterface {
 public:
  explicit TGuiLocation(const LS50::TVec2& position);
  ~TGuiLocation();
  TGuiLocation(const TGuiLocation&) = delete;
  TGuiLocation& operator=(const TGuiLocation&) = delete;

  void RefreshTextures() override;
  void SetLocationName(const LS50::str& name);
  const LS50::str& GetLocationName() const { return mName; }
  void SetPosition(const LS50::TVec2& position);
  void Draw();
  const boost::shared_ptr<LS50::TTextSprite>& GetCaptionSprite() const { return mCaptionSprite; }

 private:
  LS50::TVec2 mPosition;
  LS50::str mName = "Somewhere";
  LS50::TSpritePtr mRoot, mNameSprite;
  boost::shared_ptr<LS50::TTextSprite> mCaptionSprite;
  TTextureRefreshTask* mRefreshTask = nullptr;
};

class TGUIMMButton : public TMyButton {
 public:
  void Execute() override;

 private:
  uint32_t mUnused = 0;
};

class TGuiMainMenuButton : public TTextureRefreshListenerInterface {
 public:
  explicit TGuiMainMenuButton(const LS50::TVec2& position);
  ~TGuiMainMenuButton();
  TGuiMainMenuButton(const TGuiMainMenuButton&) = delete;
  TGuiMainMenuButton& operator=(const TGuiMainMenuButton&) = delete;

  void RefreshTextures() override;
  void Update(float dt);
  void Draw();
  bool OnMouseDown(const LS50::TPoint& p);
  bool OnMouseUp(const LS50::TPoint& p);
  bool OnMouseMove(const LS50::TPoint& p);
  const LS50::TVec2& GetPosition() const { return mPosition; }

 private:
  TGUIMMButton* mButton;
  LS50::TVec2 mPosition;
  float mSpeed = 100;
  LS50::TVec2 mRest, mRaised;
  bool bHover = false, bRising = false, bSinking = false;
  TTextureRefreshTask* mRefreshTask = nullptr;
};
