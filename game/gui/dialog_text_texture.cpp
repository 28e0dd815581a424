#include "gui/dialog_text_texture.h"

#include <memory>

#include "widgets/my_button.h"
#include "media/resource_manager.h"
#include "render/renderer.h"
#include "ui/text_graphic.h"

namespace {

// The one routine behind both forms: a new width by height texture with the
// background (when given) centred in it and the text over it.
LS50::TTexturePtr RenderText(const LS50::str& text, const LS50::TVec2& position, const LS50::TTexturePtr& background,
                             int width, int height, int size, const LS50::TColor& color, int alignment,
                             const LS50::str& font) {
  std::unique_ptr<LS50::TTextGraphic> graphic(new LS50::TTextGraphic);
  graphic->Init(text, width, height, alignment, font, size, color);
  LS50::TTexturePtr result = LS50::TTexture::Create(width, height, true, 1);
  if (!result) return result;  // the platform could make no texture (null pointer)
  result->Clear();
  LS50::TRenderer* renderer = LS50::TRenderer::GetExisting();
  if (renderer && renderer->BeginRenderTarget(result)) {
    {
      LS50::T2dDrawGuard guard;
      // The 2D state refused: drawn without it the pictures would land in the wrong place.
      if (guard.IsActive()) {
        if (background) background->Draw(width * 0.5f, height * 0.5f, 1.0f, 1.0f, 0.0f, 0);
        graphic->Draw(position, float(height), 1.0f, 1.0f, LS50::TTexturePtr());
      }
    }
    renderer->EndRenderTarget();
  }
  return result;
}

}  // namespace

LS50::TTexturePtr CreateTextTexture(const LS50::str& text, const LS50::TVec2& position,
                                    const LS50::TTexturePtr& background, int size, const LS50::TColor& color,
                                    int alignment, const LS50::str& font) {
  if (!background) return LS50::TTexturePtr();
  return RenderText(text, position, background, int(background->GetWidth()), int(background->GetHeight()), size,
                    color, alignment, font);
}

LS50::TTexturePtr CreateTextTextureInBox(const LS50::str& text, int width, int height, int size,
                                         const LS50::TColor& color, int alignment, const LS50::str& font) {
  if (width <= 0 || height <= 0) return LS50::TTexturePtr();
  return RenderText(text, LS50::TVec2(0, 0), LS50::TTexturePtr(), width, height, size, color, alignment, font);
}

void SetLabelledButtonPictures(TMyButton* button, const LS50::str& label, float y) {
  const LS50::str text = LS50::str("<outline color='322107' size=1>") + label + "</outline>";
  TResourceManager* resources = TResourceManager::Instance();
  const LS50::TColor white(1, 1, 1, 1);
  const LS50::str font("fonts/trajanpro.mvec");
  LS50::TTexturePtr normal =
      CreateTextTexture(text, LS50::TVec2(0, y), resources->GetTexture("pickupwindow.ok_down"), 20, white, 1, font);
  LS50::TTexturePtr over =
      CreateTextTexture(text, LS50::TVec2(0, y), resources->GetTexture("pickupwindow.ok_over"), 20, white, 1, font);
  // Without pictures the button keeps the hit rectangle it was given.
  if (normal) button->SetStateTexture(normal, TMyButton::kNormal);
  if (!over) return;
  for (int state : {TMyButton::kOn, TMyButton::kPressed, TMyButton::kDisabled}) button->SetStateTexture(over, state);
}
