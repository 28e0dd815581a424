/*
 * Collects the cards of the active deck that are showing, sorts them by layer and draws their
 * sprite trees from back to front.
 */
#include "gui/clue_hud_view.h"

#include <algorithm>
#include <vector>

#include "gui/card.h"
#include "gui/card_deck.h"
#include "gui/clue_hud.h"
#include "gui/clue_system.h"
#include "render/draw_spec.h"

void TClueHudView::DrawCards() {
  TCardDeck* deck = mHud->GetClues()->GetActiveDeck();
  if (!deck) return;
  std::vector<const TCard*> cards;
  // A card flying out is kept even when IsVisible is false, and a fully faded one is left out.
  for (const auto& card : deck->GetCards())
    if ((card->IsVisible() || card->IsFlyingOut()) && card->GetFade() > 0) cards.push_back(card.get());
  // Higher layers lie on top: the active card is drawn last.
  std::stable_sort(cards.begin(), cards.end(),
                   [](const TCard* a, const TCard* b) { return a->GetDrawLayer() < b->GetDrawLayer(); });
  for (const TCard* card : cards) card->GetSprite()->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}
