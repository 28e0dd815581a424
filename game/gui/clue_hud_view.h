#pragma once
// Draws the clue cards of the current room: each card's sprite tree (its
// faces, the unseen cover with its icon, a yellow card's gem) and on an
// open face its elements (struck names, silhouettes, part pictures, signs)
// and a red card's chooser, which turn and move with the card. Pictures are resource keys;
// labels are baked into textures, again when the platform refreshes them.
// Main thread only.

#include <map>
#include <memory>

#include "base/texture_refresh_task.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/texture.h"

class TCard;
class TCardView;
class TRedCardChooseSystem;
class TCardViewElement;
class TClueHud;
class TRefreshRegistration;

class TClueHudView : public TTextureRefreshListenerInterface {
 public:
  explicit TClueHudView(TClueHud* hud);
  ~TClueHudView();
  TClueHudView(const TClueHudView&) = delete;
  TClueHudView& operator=(const TClueHudView&) = delete;

  // Bakes the labels the last draw asked for: text textures cannot be made
  // while a frame is drawn.
  void Update();
  void DrawCards();
  void RefreshTextures() override;

 private:
  LS50::TTexturePtr Picture(const LS50::str& key);
  // A card line's black or (struck) grey letters.
  enum TTone { kDark, kGrey };
  LS50::TTexturePtr Label(const LS50::str& text, int width, int size, TTone tone);
  void DrawCard(const TCard& card);
  void DrawElement(const TCardViewElement& element, const LS50::TVec2& at, float alpha);
  void DrawLine(const TCardViewElement& element, const LS50::TVec2& at, float alpha);
  void DrawChooser(const TCardView& view, const TRedCardChooseSystem& chooser, const LS50::TVec2& root, float alpha);
  // all: also the parts already found (a chooser cell's thumbnail).
  void DrawRedParts(const TCardViewElement& element, const LS50::TVec2& at, float alpha, float scale, bool all);

  TClueHud* mHud;
  std::map<std::string, LS50::TTexturePtr> mPictures;
  struct TLabel {
    LS50::str text;
    int width, size;
    TTone tone;
  };
  std::map<std::string, LS50::TTexturePtr> mLabels;
  std::map<std::string, TLabel> mPending;
  std::unique_ptr<TRefreshRegistration> mRefresh;
};
