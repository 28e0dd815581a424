#include "gui/clue_hud_view.h"

#include <algorithm>
#include <vector>

#include "core/base/colour.h"
#include "gui/card.h"
#include "gui/card_chooser.h"
#include "gui/card_deck.h"
#include "gui/card_element.h"
#include "gui/card_view.h"
#include "gui/clue_hud.h"
#include "gui/clue_system.h"
#include "gui/dialog_text_texture.h"
#include "gui/strike_line.h"
#include "media/resource_manager.h"
#include "gui/puzzle_buttons.h"
#include "render/draw_spec.h"

using LS50::str;
using LS50::TDrawSpec;
using LS50::TVec2;

namespace {

// A blue card's line is written in a 145 by 20 box.
constexpr int kLineHeight = 20;
// A chooser cell's picture: the element at 1 / 6.2 of its size.
constexpr float kThumbnailScale = 0.16129033f;
// A blue line's stroke starts a little inside the line's left end, just
// below the letters' middle; its shadow lies a pixel lower and right.
const TVec2 kStrokeLeft(-64, 0), kShadowShift(1, 2);

// The card being drawn: its faces and everything on them turn, flip and
// move with it, as children of its root.
const TDrawSpec* gCard = nullptr;

class TCardScope {
 public:
  explicit TCardScope(const TDrawSpec& card) { gCard = &card; }
  ~TCardScope() { gCard = nullptr; }
  TCardScope(const TCardScope&) = delete;
  TCardScope& operator=(const TCardScope&) = delete;
};

void InCard(TDrawSpec& spec) {
  if (gCard) spec = spec.GetRelative(*gCard);
}

// Centred on the point, scaled (sx, sy), tinted, leaning by the skew (x
// shifted in proportion to y about the centre).
void DrawCentred(const LS50::TTexturePtr& texture, const TVec2& at, float alpha, float sx, float sy,
                 const LS50::TColor& tint = LS50::TColor(1, 1, 1, 1), float skew = 0) {
  if (!texture || alpha <= 0) return;
  TDrawSpec spec(TVec2(0, 0), alpha, 1.0f, 0);
  spec.matrix.Scale(sx, sy);
  spec.matrix(1, 0) = skew * sy;
  spec.matrix.SetPosition(at);
  spec.color = tint;
  InCard(spec);
  texture->Draw(spec);
}

// Fits a picture of w by h into a box, never enlarging it.
float Fit(const LS50::TTexturePtr& texture, float box) {
  if (!texture) return 1;
  const float side = float(std::max(texture->GetWidth(), texture->GetHeight()));
  return side > box ? box / side : 1.0f;
}


}  // namespace

TClueHudView::TClueHudView(TClueHud* hud) : mHud(hud), mRefresh(new TRefreshRegistration(this)) {}

TClueHudView::~TClueHudView() = default;

void TClueHudView::RefreshTextures() { mLabels.clear(); }

LS50::TTexturePtr TClueHudView::Picture(const str& key) {
  auto it = mPictures.find(key.c_str());
  if (it != mPictures.end()) return it->second;
  LS50::TTexturePtr texture = key.ByteLength() ? TResourceManager::Instance()->GetTexture(key) : LS50::TTexturePtr();
  mPictures[key.c_str()] = texture;
  return texture;
}

LS50::TTexturePtr TClueHudView::Label(const str& text, int width, int size, TTone tone) {
  const std::string key = str::Printf("%d|%d|%d|", width, size, int(tone)).c_str() + std::string(text.c_str());
  auto it = mLabels.find(key);
  if (it != mLabels.end()) return it->second;
  mPending[key] = TLabel{text, width, size, tone};
  return LS50::TTexturePtr();
}

void TClueHudView::Update() {
  for (const auto& pending : mPending) {
    const TLabel& label = pending.second;
    const LS50::TColor colour = label.tone == kDark ? LS50::TColor(0, 0, 0, 1)
                                                    : LS50::TColor(180 / 255.0f, 180 / 255.0f, 180 / 255.0f, 250 / 255.0f);
    const char* font = "fonts/georgia.mvec";
    mLabels[pending.first] =
        CreateTextTextureInBox(label.text, label.width, kLineHeight, label.size, colour, 5, font);
  }
  mPending.clear();
}

void TClueHudView::DrawCards() {
  TCardDeck* deck = mHud->GetClues()->GetActiveDeck();
  if (!deck) return;
  std::vector<const TCard*> cards;
  for (const auto& card : deck->GetCards())
    if (card->IsVisible() || card->IsFlyingOut()) cards.push_back(card.get());
  // Higher layers lie on top: the active card is drawn last.
  std::stable_sort(cards.begin(), cards.end(),
                   [](const TCard* a, const TCard* b) { return a->GetDrawLayer() < b->GetDrawLayer(); });
  for (const TCard* card : cards) DrawCard(*card);
}

void TClueHudView::DrawCard(const TCard& card) {
  const float alpha = card.GetFade();
  if (alpha <= 0) return;
  card.GetSprite()->Draw(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
  if (!card.IsOpen() || card.GetFlip() < 0.98f) return;
  const TCardView* view = card.GetView();
  if (!view) return;
  // The elements lie on the open face: they turn and move with the card.
  TDrawSpec root = card.GetSprite()->mSpec;
  root.alpha = 1;
  const TCardScope scope(root);
  for (const TCardViewElement* element : view->GetVisible())
    DrawElement(*element, view->mRootPosition + element->GetDrawPosition(), alpha);
  if (const TRedCardChooseSystem* chooser = view->GetChooser()) DrawChooser(*view, *chooser, view->mRootPosition, alpha);
}

// The row of cells under a red card: each cell shows its element's parts
// at a sixth of their size, the selected cell lies on the highlight, the
// others in their frames, a done cell carries a check.
void TClueHudView::DrawChooser(const TCardView& view, const TRedCardChooseSystem& chooser, const TVec2& root,
                               float alpha) {
  const TVec2 row = root + TRedCardChooseSystem::kRoot;
  for (const auto& cell : chooser.GetCells()) {
    const TVec2 at = row + cell.position;
    DrawCentred(Picture(cell.selected ? "gui.cluesystem.red_card_cell_1.png" : "gui.cluesystem.red_card_cell_0.png"),
                at, alpha, 1, 1);
    if (const TCardViewElement* element = view.FindElement(cell.name))
      DrawRedParts(*element, at, alpha, kThumbnailScale, true);
    if (cell.done) DrawCentred(Picture("gui.cluesystem.red_card_check.png"), at, alpha, 1, 1);
  }
}

void TClueHudView::DrawRedParts(const TCardViewElement& element, const TVec2& at, float alpha, float scale,
                                bool all) {
  const auto& entries = element.GetEntries();
  const float step = 46 * scale;
  float x = -step * float(entries.size() - 1) / 2;
  for (const auto& entry : entries) {
    const LS50::TTexturePtr part = Picture(entry.definition.partKey);
    const float fit = Fit(part, 60) * scale;
    // Found parts fade out one by one.
    DrawCentred(part, at + TVec2(x, 0), all ? alpha : alpha * entry.alpha, fit, fit);
    x += step;
  }
}

void TClueHudView::DrawElement(const TCardViewElement& element, const TVec2& at, float alpha) {
  const auto& entries = element.GetEntries();
  if (entries.empty() || !element.IsShown()) return;
  const str& type = element.GetType();
  if (type == "blue") {
    DrawLine(element, at, alpha * element.GetAppear());
    return;
  }
  const float shown = alpha * element.GetAlpha();
  if (shown <= 0) return;
  if (type == "red") {
    // The parts of one thing, side by side, each gone once found.
    DrawRedParts(element, at, shown, 1, false);
    return;
  }
  const auto& entry = entries.front();
  if (entry.picked && element.GetAlpha() <= 0) return;
  const LS50::TTexturePtr picture = Picture(entry.definition.silhouetteKey);
  const float scale = Fit(picture, type == "green" ? 62 : 70);
  const float skew = element.GetSignSkew();
  if (type == "yellow")
    DrawCentred(Picture("gui.cluesystem.signglow.png"), at, shown * element.GetSignGlow(), 1, 1, LS50::TColor(1, 1, 1, 1),
                skew);
  // Green cards show shadows of the things; yellow ones the sign itself.
  const LS50::TColor tint = type == "green" ? LS50::TColor(0.12f, 0.1f, 0.08f, 1) : LS50::TColor(1, 1, 1, 1);
  DrawCentred(picture, at, shown, scale, scale, tint, skew);
}

// A blue line: its text, and once picked the stroke growing from the left
// over its shadow, with the glow riding the stroke's tip (or passing along
// the line after a pick that leaves the line unfinished).
void TClueHudView::DrawLine(const TCardViewElement& line, const TVec2& at, float alpha) {
  const auto* blue = dynamic_cast<const TCardBlueElement*>(&line);
  if (alpha <= 0 || !blue) return;
  const TCardBlueElement& element = *blue;
  DrawCentred(Label(element.GetLine(), 145, 18, element.IsLineGrey() ? kGrey : kDark), at, alpha, 1, 1);
  const TStrikeLine& strike = element.GetStrike();
  const LS50::TTexturePtr stroke = Picture("gui.cluesystem.strike.png");
  const float width = stroke ? float(stroke->GetWidth()) : 0;
  const TVec2 left = at + kStrokeLeft;
  if (stroke && strike.GetProgress() > 0) {
    const int shown = int(strike.GetProgress() * width);
    const std::pair<const char*, TVec2> layers[] = {{"gui.cluesystem.strike_line_shdw.png", left + kShadowShift},
                                                    {"gui.cluesystem.strike.png", left}};
    for (const auto& layer : layers) {
      const LS50::TTexturePtr texture = Picture(layer.first);
      if (!texture || shown <= 0) continue;
      TDrawSpec spec(layer.second, alpha, 1.0f, TDrawSpec::kUseCentre | TDrawSpec::kUseSourceRect);
      spec.centre = TVec2(0, 0);
      spec.sourceRect[0] = spec.sourceRect[1] = 0;
      spec.sourceRect[2] = std::min(shown, int(texture->GetWidth()));
      spec.sourceRect[3] = int(texture->GetHeight());
      InCard(spec);
      texture->Draw(spec);
    }
  }
  if (strike.GetGlowAlpha() > 0) {
    const float scale = strike.GetGlowScale();
    const float middle = stroke ? float(stroke->GetHeight()) / 2 : 0;
    DrawCentred(Picture("gui.cluesystem.strike_glow.png"), left + TVec2(strike.GetGlowAt() * width, middle),
                alpha * strike.GetGlowAlpha(), scale, scale);
  }
}
