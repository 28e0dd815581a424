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

// The card face's size.
constexpr int kFaceWidth = 162, kFaceHeight = 234;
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

str CardKey(const char* pattern, int type) { return str::Printf(pattern, type >= 0 && type <= 3 ? type + 1 : 1); }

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
        CreateTextTextureInBox(label.text, label.width, label.size + 6, label.size, colour, 5, font);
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
  const float flip = std::max(card.GetFlip(), 0.0f);
  TDrawSpec root(TVec2(0, 0), 1.0f, 1.0f, 0);
  root.matrix.Scale(flip, 1).Rotate(card.GetAngle());
  root.matrix.SetPosition(card.GetPosition());
  const TCardScope scope(root);
  const TVec2 at(0, 0);
  if (!card.IsOpen()) {
    DrawCentred(Picture(CardKey("gui.cluesystem.ui_card%d.png", card.mType)), at, alpha, 1, 1);
    const float cover = card.GetUnseenAlpha();
    if (cover > 0) DrawUnseen(card, alpha * cover);
    return;
  }
  const LS50::TTexturePtr face = Picture(CardKey("gui.cluesystem.card_list%d.png", card.mType));
  // The face is drawn at the card's size, whatever its picture's.
  const float sx = face && face->GetWidth() ? float(kFaceWidth) / float(face->GetWidth()) : 1.0f;
  const float sy = face && face->GetHeight() ? float(kFaceHeight) / float(face->GetHeight()) : 1.0f;
  DrawCentred(face, at, alpha, sx, sy);
  if (flip < 0.98f) return;
  const TCardView* view = card.GetView();
  if (!view) return;
  const TVec2 viewRoot = at + view->mRootPosition;
  if (card.bYellow) DrawGem(card, at, alpha);
  for (const TCardViewElement* element : view->GetVisible())
    DrawElement(*element, viewRoot + element->GetDrawPosition(), alpha);
  if (const TRedCardChooseSystem* chooser = view->GetChooser()) DrawChooser(*view, *chooser, viewRoot, alpha);
}

// The cover of an unseen card, its top-left corner a little off the card's
// own for each colour, carrying the hidden-state icon: low on the front
// card, above the top edge on the cards behind it.
void TClueHudView::DrawUnseen(const TCard& card, float alpha) {
  const int number = card.mType >= 0 && card.mType <= 3 ? card.mType + 1 : 1;
  const TVec2 corner = number == 2 ? TVec2(-80, -117) : number == 3 ? TVec2(-81, -118) : TVec2(-81, -117);
  const auto topLeft = [&](const LS50::TTexturePtr& texture, const TVec2& offset) {
    if (!texture) return;
    const TVec2 half(float(texture->GetWidth()) / 2, float(texture->GetHeight()) / 2);
    DrawCentred(texture, offset + half, alpha, 1, 1);
  };
  topLeft(Picture(CardKey("gui.cluesystem.card_hidden%d.png", card.mType)), corner);
  topLeft(Picture("gui.cluesystem.card_icon_hidden.png"), corner + (card.GetIconsLow() ? TVec2(80, 176) : TVec2(80, -4)));
}

void TClueHudView::DrawGem(const TCard& card, const TVec2& at, float alpha) {
  DrawCentred(Picture("gui.cluesystem.at_shdw.png"), at + TVec2(2, 0), alpha, 1, 1);
  DrawCentred(Picture("gui.cluesystem.gem.png"), at + TVec2(-1, 0), alpha, 1, 1);
  DrawCentred(Picture("gui.cluesystem.gemglow.png"), at + TVec2(-1, 0), alpha * card.GetGemGlow(), 1, 1);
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
