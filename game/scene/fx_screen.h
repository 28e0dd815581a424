#pragma once
// A transparent full-screen window that carries named effects over a whole
// layer of the gameplay window: "fxgs" over the game screen, "fxgui" over
// the GUI. Sprites, texts and particle systems hang under a holder sprite
// drawn as the window's content; the fader lies over everything, its
// children included. Not saved. Main thread only; a child window of the
// screen it covers. It keeps no texture refresher: its texts are engine
// text sprites that draw their glyphs every frame, and textures outlive a display
// change (the mode switch's new GL context shares the old one's objects),
// so nothing of it is lost there.

#include <list>
#include <memory>

#include "core/base/colour.h"
#include "render/sprite.h"
#include "ui/window.h"
#include "ui/window_parts.h"

class TiXmlElement;
class TFxSprite;
class TFxSpriteAnimTask;

// One named effect of the screen.
struct FXS_Wrapper {
  LS50::str name;
  LS50::str source;
  LS50::str type;  // "sprite", "text" or "particle"
  LS50::str text;
  LS50::str font;
  int size = 0;
  LS50::TSpritePtr sprite;
  boost::shared_ptr<TFxSprite> effect;
};

class TFX_Screen : public LS50::TWindow, public LS50::TWindowParts {
 public:
  TFX_Screen();
  ~TFX_Screen() override;

  void Draw() override;
  void PostDraw() override;
  bool OnTimer() override;
  // Input passes on to the window beneath.
  bool OnMouseDown(LS50::TPoint) override { return false; }
  bool OnMouseMove(LS50::TPoint) override { return false; }

  // Once the screen hangs under a modal window: the fader's picture, the
  // redraw timer and the particle task.
  void CreateFader();
  const LS50::TSpritePtr& GetFader() const { return mFader; }
  const LS50::TSpritePtr& GetHolder() const { return mHolder; }

  // Null when the name is taken (texts: never refused, the first wins).
  FXS_Wrapper* CreateSprite(const LS50::str& name, const LS50::str& texture, float x, float y, float alpha,
                            bool useCentre);
  FXS_Wrapper* CreateText(const LS50::str& name, const LS50::str& text, const LS50::str& font, int size, float x,
                          float y, float alpha, int layer, bool useCentre, const LS50::TColor& colour);
  FXS_Wrapper* CreateParticle(const LS50::str& name, const LS50::str& file, float x, float y);
  LS50::TSpritePtr GetSprite(const LS50::str& name) const;
  boost::shared_ptr<TFxSprite> GetParticle(const LS50::str& name) const;
  void Remove(const LS50::str& name);
  void RemoveParticle(const LS50::str& name);
  // A number or a quoted string; not kept.
  void SetParticleVar(const LS50::str& name, const LS50::str& var, const LS50::str& value);
  void AddSprite(const LS50::TSpritePtr& sprite);
  void RemoveSprite(const LS50::TSpritePtr& sprite);
  void Load(const TiXmlElement* element);
  size_t GetCount() const { return mSprites.size() + mParticles.size(); }
  // Each picture it shows ("fx.<picture's name>"), about its position: a
  // run reads where the effects are.
  void DescribeParts(std::vector<TPart>* parts) const override;

 private:
  FXS_Wrapper* AddEntry(FXS_Wrapper* entry, float x, float y, float alpha, bool useCentre);

  LS50::TSpritePtr mFader;
  LS50::TSpritePtr mHolder;
  std::list<std::unique_ptr<FXS_Wrapper>> mSprites;
  std::list<std::unique_ptr<FXS_Wrapper>> mParticles;
  std::shared_ptr<TFxSpriteAnimTask*> mTaskSlot = std::make_shared<TFxSpriteAnimTask*>(nullptr);
};
