#pragma once
// A game button drawn from two resource pictures (normal; hover and
// pressed) with a caption from the string table laid over it at an offset.
// Main thread only.

#include "app/my_button.h"
#include "core/base/vec.h"
#include "ui/text_sprite.h"

class TPuzzle_Button : public TMyButton {
 public:
  // Colour names: "white", "black", "gold"; anything else is white.
  TPuzzle_Button(int x, int y, const LS50::str& normalKey, const LS50::str& downKey, const LS50::str& captionLabel,
                 const LS50::str& colour, LS50::TVec2 captionOffset);
  ~TPuzzle_Button() override;

  void Draw() override;
  const boost::shared_ptr<LS50::TTextSprite>& GetCaption() const { return mCaption; }

 private:
  boost::shared_ptr<LS50::TTextSprite> mCaption;
};
