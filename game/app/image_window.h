#pragma once
// Demo windows that show pictures until the engine's image windows exist:
// "ImageWindow" stretches one texture (style key "image") over the window;
// "ImageButton" is a push button that shows "image", "hover" or "pressed"
// by its state. Textures load by name on the loader thread and appear once
// loaded. Registered with the window manager under those names.

#include "render/texture.h"
#include "ui/button.h"
#include "ui/window.h"

// Draws a texture over a window's client area when the renderer is drawing.
void DrawStretched(const LS50::TTexturePtr& texture, int width, int height);

class TImageWindow : public LS50::TWindow {
 public:
  LS50::str GetClassName() const override { return "TImageWindow"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TImageWindow); }
  static LS50::TClassId ClassId() { return &Create; }
  const LS50::TTexturePtr& GetTexture() const { return mTexture; }

 private:
  LS50::TTexturePtr mTexture;
};

class TImageButton : public LS50::TButton {
 public:
  LS50::str GetClassName() const override { return "TImageButton"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TButton::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TImageButton); }
  static LS50::TClassId ClassId() { return &Create; }
  // The texture of a visual state (normal, pressed, hover); normal when the
  // state has none.
  const LS50::TTexturePtr& GetStateTexture(int state) const;

 private:
  LS50::TTexturePtr mStates[3];
};
