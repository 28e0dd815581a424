// Clue cards in their decks: slots, layers and icon rows as cards are
// added, revealed and collected; the active card and its message; the
// flights in and out; the whole clue state through save and load.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "gui/card.h"
#include "gui/card_deck.h"
#include "scene/card_def.h"
#include "gui/card_chooser.h"
#include "gui/card_element.h"
#include "gui/card_view.h"
#include "gui/clue_system.h"
#include "scene/hint_pick.h"
#include "gui/sign_swing.h"
#include "message_recorder.h"

using LS50::str;
using LS50::TVec2;

namespace {

struct TCardSpec {
  const char* name;
  bool visible;
  bool open;
};

cdb_CardDeck* Definition(const char* scene, std::vector<TCardSpec> cards, bool stacked = false) {
  auto* deck = new cdb_CardDeck;
  deck->name = scene;
  for (const TCardSpec& spec : cards) {
    auto* card = new cdb_Card;
    card->name = spec.name;
    card->item = str(spec.name) + "_item";
    card->visible = spec.visible;
    card->open = spec.open;
    card->stacked = stacked;
    deck->cards.emplace_back(card);
  }
  return deck;
}

struct TSlotState {
  int slot, layer;
  bool iconsLow;
  float x, y;
};

std::vector<TSlotState> Slots(const TCardDeck& deck) {
  std::vector<TSlotState> out;
  for (const auto& card : deck.GetCards())
    out.push_back({card->GetSlot(), card->GetLayer(), card->GetIconsLow(), card->GetPosition().x, card->GetPosition().y});
  return out;
}

void ExpectSlots(const std::vector<TSlotState>& expected, const TCardDeck& deck, const char* what) {
  const auto actual = Slots(deck);
  ASSERT_EQ(expected.size(), actual.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(expected[i].slot, actual[i].slot) << what << " card " << i;
    EXPECT_EQ(expected[i].layer, actual[i].layer) << what << " card " << i;
    EXPECT_EQ(expected[i].iconsLow, actual[i].iconsLow) << what << " card " << i;
    EXPECT_FLOAT_EQ(expected[i].x, actual[i].x) << what << " card " << i;
    EXPECT_FLOAT_EQ(expected[i].y, actual[i].y) << what << " card " << i;
  }
}

void Settle(TClueSystem& clues) {
  for (int i = 0; i < 60; ++i) clues.Update(1 / 60.0f);
}

struct ClueCards : ::testing::Test {
  LS50::TWindowManager manager;
  TMessageRecorder recorder{&manager};
  TClueSystem clues;
  TCardDeck* Deck(const char* name) { return clues.FindDeck(name); }
};

TEST_F(ClueCards, SlotsAsCardsAreAdded) {
  struct TCase {
    const char* what;
    int count;
    bool stacked;
    std::vector<TSlotState> slots;
  };
  const TCase cases[] = {
      {"one card", 1, false, {{11, 3, true, 95, 319}}},
      {"two cards", 2, false, {{21, 3, true, 116, 333}, {22, 2, false, 82, 303}}},
      {"three cards", 3, false, {{31, 3, true, 83, 351}, {32, 2, false, 116, 320}, {33, 1, false, 85, 286}}},
      {"a fourth card is outside the layout",
       4,
       false,
       {{31, 3, true, 83, 351}, {32, 2, false, 116, 320}, {33, 1, false, 85, 286}, {0, 0, true, 0, 0}}},
      {"stacked cards share the single card's place",
       3,
       true,
       {{31, 3, true, 95, 319}, {32, 2, false, 95, 319}, {33, 1, false, 95, 319}}},
  };
  const char* names[] = {"c0", "c1", "c2", "c3"};
  for (const TCase& c : cases) {
    TClueSystem system;
    std::vector<TCardSpec> specs;
    for (int i = 0; i < c.count; ++i) specs.push_back({names[i], true, false});
    system.AddCardDeck(Definition("hall", specs, c.stacked), "hall");
    ExpectSlots(c.slots, *system.FindDeck("hall"), c.what);
  }
}

TEST_F(ClueCards, RevealPushesTheShownCardsBack) {
  clues.AddCardDeck(Definition("hall", {{"a", true, true}, {"b", true, true}, {"c", false, false}}), "hall");
  TCardDeck* deck = Deck("hall");
  // Two shown cards of a three-card deck close up to the two-card slots.
  deck->Relayout();
  Settle(clues);
  EXPECT_EQ(22, deck->GetCards()[0]->GetSlot());
  EXPECT_EQ(21, deck->GetCards()[1]->GetSlot());
  recorder.Take();
  clues.RevealCard("c");
  Settle(clues);
  EXPECT_EQ(31, deck->GetCards()[2]->GetSlot());
  EXPECT_EQ(33, deck->GetCards()[0]->GetSlot());
  EXPECT_EQ(32, deck->GetCards()[1]->GetSlot());
  EXPECT_EQ(TVec2(85, 286), deck->GetCards()[0]->GetPosition());
  // The revealed card becomes active, without a message.
  EXPECT_EQ(2, deck->GetActiveCardNum());
  EXPECT_EQ(4, deck->GetCards()[2]->GetLayer());
  EXPECT_TRUE(recorder.Take().empty());
}

// A hidden-object scene's cards wait hidden on one place; each errand's
// card comes out of the stack into the next slot, and a card shown
// already keeps its place when its errand comes again.
TEST_F(ClueCards, StackedCardsComeOutOneByOne) {
  clues.AddCardDeck(Definition("shelf", {{"a", false, false}, {"b", false, false}, {"c", false, false}}, true), "shelf");
  TCardDeck* deck = Deck("shelf");
  EXPECT_EQ(0, deck->GetVisibleCount());
  struct TStep {
    const char* reveal;
    std::vector<std::pair<const char*, int>> shown;  // card, slot
  };
  const TStep steps[] = {
      {"b", {{"b", 11}}},
      {"b", {{"b", 11}}},
      {"a", {{"a", 22}, {"b", 21}}},
      {"a", {{"a", 22}, {"b", 21}}},
      {"c", {{"a", 33}, {"b", 32}, {"c", 31}}},
  };
  for (const TStep& step : steps) {
    clues.RevealCard(step.reveal);
    Settle(clues);
    std::vector<std::pair<const char*, int>> shown;
    for (const auto& card : deck->GetCards())
      if (card->IsVisible()) shown.emplace_back(card->mName.c_str(), card->GetSlot());
    ASSERT_EQ(step.shown.size(), shown.size()) << step.reveal;
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_STREQ(step.shown[i].first, shown[i].first) << step.reveal;
      EXPECT_EQ(step.shown[i].second, shown[i].second) << step.reveal;
      const TVec2 at = TCard::GetSlotPosition(shown[i].second);
      EXPECT_EQ(at, deck->GetCards()[size_t(shown[i].first[0] - 'a')]->GetInPosition()) << step.reveal;
    }
  }
}

TEST_F(ClueCards, CollectingRelaysOutTheOthers) {
  struct TCase {
    const char* what;
    int collected;
    std::vector<int> slots;  // of the cards left shown, in order
  };
  const TCase cases[] = {
      {"the middle card", 1, {21, 22}},
      {"the front card", 0, {21, 22}},
      {"the back card", 2, {22, 21}},
  };
  for (const TCase& c : cases) {
    TClueSystem system;
    system.AddCardDeck(Definition("hall", {{"a", true, true}, {"b", true, true}, {"c", true, true}}), "hall");
    TCardDeck* deck = system.FindDeck("hall");
    deck->GetCards()[c.collected]->Collect();
    Settle(system);
    std::vector<int> slots;
    for (const auto& card : deck->GetCards())
      if (card->IsVisible()) slots.push_back(card->GetSlot());
    EXPECT_EQ(c.slots, slots) << c.what;
    EXPECT_TRUE(deck->GetCards()[c.collected]->IsDone());
  }
}

TEST_F(ClueCards, CollectingTheActiveCardActivatesTheFirstOpenOneWithAMessage) {
  clues.AddCardDeck(Definition("hall", {{"a", true, true}, {"b", true, true}}), "hall");
  TCardDeck* deck = Deck("hall");
  recorder.Take();
  deck->GetCards()[0]->Collect();
  const auto posted = recorder.Take();
  ASSERT_EQ(2u, posted.size());
  EXPECT_EQ("SetGlobalState", posted[0].command);
  EXPECT_EQ("card_state.a", posted[0].param1);
  EXPECT_EQ("collected", posted[0].param2);
  EXPECT_EQ("SetActiveClue", posted[1].command);
  EXPECT_EQ("b", posted[1].param1);
  EXPECT_EQ("dont_open", posted[1].param2);
  EXPECT_EQ(1, deck->GetActiveCardNum());
  Settle(clues);
  EXPECT_EQ(11, deck->GetCards()[1]->GetSlot());
  // Collected once: no second message.
  deck->GetCards()[0]->Collect();
  for (const auto& post : recorder.Take()) EXPECT_NE("SetGlobalState", post.command);
}

TEST_F(ClueCards, DecksFlyOutAndInOneAfterAnother) {
  clues.AddCardDeck(Definition("hall", {{"a", true, false}, {"b", true, false}, {"c", true, false}}), "hall");
  TCardDeck* deck = Deck("hall");
  clues.MoveDecksOut(0);
  for (int i = 0; i < 5; ++i) clues.Update(1 / 60.0f);  // 0.08 s: only the first card has left
  EXPECT_LT(deck->GetCards()[0]->GetPosition().x, 83.0f);
  EXPECT_FLOAT_EQ(116, deck->GetCards()[1]->GetPosition().x);
  for (int i = 0; i < 120; ++i) clues.Update(1 / 60.0f);
  for (const auto& card : deck->GetCards()) EXPECT_FALSE(card->IsFlyingOut());
  EXPECT_FLOAT_EQ(83 - 250, deck->GetCards()[0]->GetPosition().x);
  clues.MoveDecksIn(0);
  for (int i = 0; i < 120; ++i) clues.Update(1 / 60.0f);
  ExpectSlots({{31, 3, true, 83, 351}, {32, 2, false, 116, 320}, {33, 1, false, 85, 286}}, *deck, "back in");
}

std::vector<LS50::TSpritePtr> Children(const LS50::TSpritePtr& sprite) {
  std::vector<LS50::TSpritePtr> children;
  for (auto it = sprite->GetChildren().Begin(), end = sprite->GetChildren().End(); it != end; ++it)
    children.push_back(*it);
  return children;
}

// A card is one sprite tree: the root over the open and the closed face;
// the closed face carries the unseen cover and on it the hidden-state icon,
// low on the front card and above the top edge on the cards behind; the
// faces turn with the root while the card flies in.
TEST_F(ClueCards, ACardIsOneTreeThatTurnsAsOne) {
  clues.AddCardDeck(Definition("hall", {{"a", true, false}, {"b", true, false}}), "hall");
  TCard* front = Deck("hall")->GetCards()[0].get();
  TCard* back = Deck("hall")->GetCards()[1].get();
  const std::vector<LS50::TSpritePtr> faces = Children(front->GetSprite());
  ASSERT_EQ(2u, faces.size());
  EXPECT_FALSE(faces[0]->IsVisible());  // open face
  EXPECT_TRUE(faces[1]->IsVisible());   // closed face
  const LS50::TSpritePtr cover = Children(faces[1]).at(0);
  const LS50::TSpritePtr icon = Children(cover).at(0);
  EXPECT_EQ(TVec2(-81, -117), cover->mSpec.matrix.GetPosition());
  EXPECT_EQ(TVec2(80, 176), icon->mSpec.matrix.GetPosition());
  EXPECT_EQ(TVec2(80, -4), Children(Children(Children(back->GetSprite())[1])[0])[0]->mSpec.matrix.GetPosition());
  EXPECT_EQ(0.0f, cover->mSpec.alpha);
  clues.SetUnseen("a", true, true);
  EXPECT_EQ(1.0f, cover->mSpec.alpha);

  EXPECT_EQ(TVec2(116, 333), front->GetSprite()->mSpec.matrix.GetPosition());
  clues.MoveDecksOut(1);
  clues.MoveDecksIn(0);
  clues.Update(1 / 60.0f);
  const LS50::TMat3& turned = front->GetSprite()->mSpec.matrix;
  EXPECT_NEAR(std::sin(front->GetAngle()), turned(0, 1), 1e-4f);
  EXPECT_LT(front->GetAngle(), 0.0f);
  for (int i = 0; i < 120; ++i) clues.Update(1 / 60.0f);
  EXPECT_EQ(0.0f, front->GetAngle());
  EXPECT_NEAR(0.0f, front->GetSprite()->mSpec.matrix(0, 1), 1e-6f);

  clues.OpenCard("a");
  for (int i = 0; i < 60; ++i) clues.Update(1 / 60.0f);
  EXPECT_TRUE(faces[0]->IsVisible());
  EXPECT_FALSE(faces[1]->IsVisible());
}

TEST_F(ClueCards, OpeningLiftsFlipsAndShowsTheOpenFace) {
  clues.AddCardDeck(Definition("hall", {{"a", true, false}}), "hall");
  TCard* card = Deck("hall")->GetCards()[0].get();
  clues.OpenCard("a");
  clues.Update(0.1f);
  EXPECT_EQ(666, card->GetDrawLayer());
  EXPECT_FALSE(card->IsOpen());
  // The list lies on the open face and turns with it: it shows, squeezed,
  // from the moment the face shows.
  for (int i = 0; i < 60 && !card->IsOpen(); ++i) clues.Update(1 / 60.0f);
  ASSERT_TRUE(card->IsOpen());
  EXPECT_LT(card->GetFlip(), 0.5f);
  EXPECT_TRUE(card->GetView()->GetSprite()->IsVisible());
  // Turned over, it still drops back onto the deck above the others.
  for (int i = 0; i < 60 && !(card->IsOpen() && card->GetFlip() >= 1); ++i) clues.Update(1 / 60.0f);
  ASSERT_TRUE(card->IsOpen());
  EXPECT_EQ(666, card->GetDrawLayer());
  for (int i = 0; i < 60; ++i) clues.Update(1 / 60.0f);
  EXPECT_TRUE(clues.IsCardOpen("a"));
  EXPECT_EQ(3, card->GetDrawLayer());
  EXPECT_FLOAT_EQ(1, card->GetFlip());
}

TEST_F(ClueCards, ClickRouting) {
  clues.AddCardDeck(Definition("hall", {{"a", true, true}, {"b", true, false}}), "hall");
  clues.SetActiveDeck("hall");
  TCardDeck* deck = Deck("hall");
  deck->SetUnseen("b", true, true);
  recorder.Take();
  // The back card (82, 303) outside the front card's face: an unseen,
  // closed card takes the click but does not become active.
  const LS50::TPoint back{10, 200};
  EXPECT_TRUE(clues.OnMouseDown(back));
  EXPECT_EQ(0, deck->GetActiveCardNum());
  deck->SetUnseen("b", false, true);
  EXPECT_TRUE(clues.OnMouseDown(back));
  EXPECT_EQ(1, deck->GetActiveCardNum());
  for (const auto& post : recorder.Take()) EXPECT_NE("SetActiveClue", post.command);
  EXPECT_FALSE(clues.OnMouseDown(LS50::TPoint{900, 700}));
  clues.SetActiveDeck("nowhere");
  EXPECT_FALSE(clues.OnMouseDown(back));
}

TEST_F(ClueCards, AFourthCardOutsideTheLayoutTakesNoClick) {
  clues.AddCardDeck(Definition("hall", {{"a", true, true}, {"b", true, true}, {"c", true, true}, {"d", true, true}}),
                    "hall");
  clues.SetActiveDeck("hall");
  TCardDeck* deck = Deck("hall");
  ASSERT_EQ(0, deck->GetCards()[3]->GetSlot());
  // Only the active card is asked in a deck of more than three cards; the
  // fourth one sits at (0, 0), far from the active front card.
  EXPECT_FALSE(clues.OnMouseDown(LS50::TPoint{10, 10}));
  EXPECT_EQ(0, deck->GetActiveCardNum());
}

TEST_F(ClueCards, SavedEntriesWithoutANameMatchNothing) {
  clues.AddCardDeck(Definition("", {{"x", true, false}}), "cellar");
  clues.AddCardDeck(Definition("hall", {{"", true, false}}), "hall");
  TiXmlDocument document;
  document.Parse(
      "<ClueSystem><carddecklist><carddeck scene='elsewhere'/>"
      "<carddeck name='hall' scene='hall'><cardlist><card state='done' visible='0'/></cardlist></carddeck>"
      "</carddecklist></ClueSystem>");
  clues.Load(document.RootElement());
  EXPECT_STREQ("cellar", Deck("")->mScene.c_str());
  EXPECT_TRUE(Deck("hall")->GetCards()[0]->IsVisible());
  EXPECT_FALSE(Deck("hall")->GetCards()[0]->IsDone());
}

TEST_F(ClueCards, WholeStateSurvivesSaveAndLoad) {
  clues.AddCardDeck(Definition("hall", {{"a", true, true}, {"b", true, false}, {"c", false, false}}), "hall");
  clues.AddCardDeck(Definition("attic", {{"d", true, false}}), "attic");
  clues.RevealCard("c");
  clues.SetUnseen("b", true, true);
  Deck("hall")->GetCards()[0]->Collect();
  Deck("hall")->GetCards()[2]->MoveToSlot(22);  // saved mid-move: the target
  Deck("hall")->GetCards()[2]->Update(0.1f);
  TiXmlElement gui("Gui");
  clues.Save(&gui);
  const auto before = Slots(*Deck("hall"));

  TClueSystem restored;
  restored.AddCardDeck(Definition("hall", {{"a", true, true}, {"b", true, false}, {"c", false, false}}), "hall");
  restored.AddCardDeck(Definition("attic", {{"d", true, false}}), "attic");
  restored.Load(gui.FirstChildElement("ClueSystem"));
  TCardDeck* hall = restored.FindDeck("hall");
  EXPECT_EQ(Deck("hall")->GetActiveCardNum(), hall->GetActiveCardNum());
  const auto after = Slots(*hall);
  for (size_t i = 1; i < after.size(); ++i) {
    EXPECT_EQ(before[i].slot, after[i].slot) << i;
    EXPECT_FLOAT_EQ(before[i].x, after[i].x) << i;
    EXPECT_FLOAT_EQ(before[i].y, after[i].y) << i;
  }
  EXPECT_TRUE(hall->GetCards()[0]->IsDone());
  EXPECT_TRUE(hall->GetCards()[1]->IsUnseen());
  EXPECT_TRUE(hall->GetCards()[2]->IsVisible());
  EXPECT_TRUE(restored.IsCardOpen("a"));
  EXPECT_FALSE(restored.IsCardOpen("b"));
  EXPECT_EQ("hall", hall->GetCards()[2]->mScene);
}

TEST_F(ClueCards, SavedIndexesOutOfRangeAndRemovedDecks) {
  clues.AddCardDeck(Definition("hall", {{"a", true, true}, {"b", true, true}}), "hall");
  TiXmlDocument document;
  document.Parse(
      "<ClueSystem><carddecklist><carddeck name='hall' activecardnum='7' scene='hall'><cardlist/></carddeck>"
      "<carddeck name='hall' activecardnum='-3'/><carddeck name='ghost' activecardnum='1'/></carddecklist>"
      "</ClueSystem>");
  clues.Load(document.RootElement());
  EXPECT_EQ(0, Deck("hall")->GetActiveCardNum());
  clues.SetActiveDeck("hall");
  clues.RemoveCardDeck("hall");
  EXPECT_EQ(nullptr, clues.GetActiveDeck());
  EXPECT_EQ("", clues.GetActiveClue());
  EXPECT_FALSE(clues.OnMouseDown(LS50::TPoint{95, 319}));
  EXPECT_EQ(-1, clues.GetCardType("a"));
}

// A card of that colour listing objects o0, o1, ... (green kind unless said).
cdb_CardDeck* ListingDeck(int type, int count, const char* group = "") {
  cdb_CardDeck* deck = Definition("study", {{"list", true, true}});
  cdb_Card& card = *deck->cards[0];
  card.type = type;
  for (int i = 0; i < count; ++i) {
    cdb_Element element;
    element.name = str::Printf("o%d", i);
    element.kind = i % 2 ? "gray" : "green";
    element.groupLabel = i < 2 ? str(group) : str();
    element.partGroup = str::Printf("p%d", i / 2);
    card.elements.push_back(element);
  }
  return deck;
}

std::vector<std::string> Names(const std::vector<TCardViewElement*>& elements) {
  std::vector<std::string> names;
  for (const TCardViewElement* e : elements) names.push_back(e->GetName().c_str());
  return names;
}

TEST_F(ClueCards, CardViewPlacesByColour) {
  struct TCase {
    const char* what;
    int type, count;
    const char* group;
    size_t visible, reserve;
    TVec2 first, last;
  };
  const TCase cases[] = {
      {"one blue line", 0, 1, "", 1, 0, {0, 76}, {0, 76}},
      {"two blue lines of one group", 0, 2, "pair", 1, 0, {0, 76}, {0, 76}},
      {"fourteen blue lines", 0, 14, "", 12, 2, {0, 4}, {0, 202}},
      {"eight green pictures", 1, 8, "", 6, 2, {-34, 32}, {34, 168}},
      {"red parts, one shown", 2, 5, "", 1, 2, {0, 84}, {0, 84}},
      {"yellow signs", 3, 6, "", 6, 0, {0, 50}, {0, 156}},
  };
  for (const TCase& c : cases) {
    TClueSystem system;
    system.AddCardDeck(ListingDeck(c.type, c.count, c.group), "study");
    const TCardView* view = system.FindDeck("study")->GetCards()[0]->GetView();
    ASSERT_EQ(c.visible, view->GetVisible().size()) << c.what;
    EXPECT_EQ(c.reserve, view->GetInvisible().size()) << c.what;
    EXPECT_EQ(c.first, view->GetVisible().front()->mPosition) << c.what;
    EXPECT_EQ(c.last, view->GetVisible().back()->mPosition) << c.what;
  }
}

TEST_F(ClueCards, FoundObjectsMakeRoomForTheReserveAndTheLastCollectsTheCard) {
  clues.AddCardDeck(ListingDeck(1, 8), "study");
  TCard* card = Deck("study")->GetCards()[0].get();
  const TCardView* view = card->GetView();
  EXPECT_TRUE(clues.ClueInList("list", "o5"));
  EXPECT_FALSE(clues.ClueInList("list", "o6"));  // in reserve: no hint for it yet
  EXPECT_EQ(TVec2(95 - 34, 319 - 101 + 100), clues.GetObjectPosition("list", "o1"));
  clues.HideClueImage("list", "o2");
  clues.HideClueImage("list", "o0");
  Settle(clues);
  EXPECT_EQ((std::vector<std::string>{"o1", "o3", "o4", "o5", "o6", "o7"}), Names(view->GetVisible()));
  // Done elements give their places up in element order.
  EXPECT_EQ(TVec2(-34, 32), view->FindElement("o6")->mPosition);    // o0's place
  EXPECT_EQ(TVec2(-34, 168), view->FindElement("o7")->mPosition);  // o2's place
  EXPECT_TRUE(clues.ClueInList("list", "o6"));
  // The card's open face carries the list, the list the elements on show;
  // a done element leaves the tree, one from the reserve takes its place.
  const LS50::TSpritePtr& list = view->GetSprite();
  ASSERT_NE(nullptr, list->GetParent());
  EXPECT_EQ(card->GetSprite().get(), list->GetParent()->GetParent());
  EXPECT_EQ(nullptr, view->FindElement("o0")->GetSprite()->GetParent());
  for (const char* name : {"o1", "o6", "o7"}) {
    const LS50::TSpritePtr& sprite = view->FindElement(name)->GetSprite();
    EXPECT_EQ(list.get(), sprite->GetParent()) << name;
    EXPECT_EQ(view->FindElement(name)->mPosition, sprite->mSpec.matrix.GetPosition()) << name;
  }
  recorder.Take();
  for (const char* name : {"o1", "o3", "o4", "o5", "o6", "o7"}) clues.HideClueImage("list", name);
  EXPECT_FALSE(card->IsDone());  // the last picture still fades
  Settle(clues);
  EXPECT_TRUE(card->IsDone());
  const auto posted = recorder.Take();
  ASSERT_EQ(2u, posted.size());
  EXPECT_EQ("card_state.list", posted[0].param1);
  EXPECT_EQ("PickUpWindow", posted[1].scriptName);
  TLuaTableWrapper& table = *posted[1].params;
  EXPECT_EQ(4, table.GetInt("count", 0));
  EXPECT_EQ("o0", table.GetChild("items")->GetStr("1"));
  EXPECT_EQ("o6", table.GetChild("items")->GetStr("4"));
  EXPECT_DOUBLE_EQ(141, table.GetChild("coordx")->GetDouble("1", 0));
}

TEST_F(ClueCards, AYellowCardHandsOutEverySpecialItem) {
  clues.AddCardDeck(ListingDeck(3, 3), "study");
  recorder.Take();
  for (const char* name : {"o0", "o1", "o2"}) clues.HideClueImage("list", name);
  Settle(clues);
  Settle(clues);  // the parts glide into the amulet for a second
  const auto posted = recorder.Take();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ("GiveSpecialItem", posted.back().scriptName);
  TLuaTableWrapper& table = *posted.back().params;
  EXPECT_EQ("o2", table.GetStr("item"));
  EXPECT_EQ("o0", table.GetChild("items")->GetStr("1"));
  EXPECT_EQ("o2", table.GetChild("items")->GetStr("2"));
}

// A yellow card does not flip: opening it sends its parts out of the
// amulet's middle to their places in 3 s; a found part glides back in a
// second, turning back from where it is when found on the way out; the
// gem's light pulses between 0.7 and 1, the sign's light behind a part at
// its place rises and falls by a quarter a second.
TEST_F(ClueCards, AYellowCardsPartsComeOutOfTheAmuletAndGlideBack) {
  clues.AddCardDeck(ListingDeck(3, 3), "study");
  TCard* card = Deck("study")->GetCards()[0].get();
  const TCardViewElement* top = card->GetView()->FindElement("o0");
  auto step = [&](float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) clues.Update(1 / 60.0f);
  };
  auto expectAt = [](const TVec2& expected, const TVec2& actual, const char* what) {
    EXPECT_NEAR(expected.x, actual.x, 2.0f) << what;
    EXPECT_NEAR(expected.y, actual.y, 2.0f) << what;
  };
  card->Open();
  step(1 / 60.0f);
  expectAt(TVec2(0, 100), top->GetDrawPosition(), "at the amulet's middle");
  EXPECT_LT(top->GetAlpha(), 0.01f);
  step(1.5f - 1 / 60.0f);
  expectAt(TVec2(0, 75), top->GetDrawPosition(), "half-way out");
  // A found object flies to the part where it is drawn, not to its place.
  const TVec2 origin = card->GetPosition() + card->GetView()->mRootPosition;
  expectAt(origin + TVec2(0, 75), card->GetObjectPosition("o0"), "the object's target half-way out");
  EXPECT_NEAR(0.5f, top->GetAlpha(), 0.01f);
  EXPECT_EQ(1.0f, card->GetFlip());
  clues.HideClueImage("list", "o0");  // found on the way out
  step(1 / 60.0f);
  expectAt(TVec2(0, 75), top->GetDrawPosition(), "turned back without a jump");
  step(1.0f);
  expectAt(TVec2(0, 100), top->GetDrawPosition(), "back in the amulet");
  EXPECT_EQ(0.0f, top->GetAlpha());
  step(2.0f);
  expectAt(TVec2(-40, 70), card->GetView()->FindElement("o1")->GetDrawPosition(), "a part at its place");
  // At its place, the light behind the sign pulses by a quarter a second.
  const float glow = card->GetView()->FindElement("o1")->GetSignGlow();
  step(1.0f);
  EXPECT_NEAR(0.25f, card->GetView()->FindElement("o1")->GetSignGlow() - glow, 0.01f);
  float low = 1, high = 0;
  for (int i = 0; i < 120; ++i) {
    step(1 / 60.0f);
    low = std::min(low, card->GetGemGlow());
    high = std::max(high, card->GetGemGlow());
  }
  EXPECT_FLOAT_EQ(0.7f, low);
  EXPECT_FLOAT_EQ(1.0f, high);

  // Saved while a part glides back, it goes on from there.
  clues.HideClueImage("list", "o1");
  step(0.5f);
  const TVec2 midway = card->GetView()->FindElement("o1")->GetDrawPosition();
  TiXmlElement gui("Gui");
  clues.Save(&gui);
  TClueSystem restored;
  restored.AddCardDeck(ListingDeck(3, 3), "study");
  restored.Load(gui.FirstChildElement("ClueSystem"));
  const TCardView* view = restored.FindDeck("study")->GetCards()[0]->GetView();
  expectAt(midway, view->FindElement("o1")->GetDrawPosition(), "restored mid-glide");
  EXPECT_EQ(0.0f, view->FindElement("o0")->GetAlpha());
}

// A sign rests 3 s (with the smallest draw), leans to 0.2 at 0.1 a second,
// over to -0.2 and back upright, then rests again.
TEST(SignSwing, RestsLeansBothWaysAndRestsAgain) {
  SetHintRandomSource([] { return 0u; });
  TSignSwing swing;
  auto run = [&swing](float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) swing.Update(1 / 60.0f);
  };
  run(2.9f);
  EXPECT_FALSE(swing.IsSwinging());
  run(1.1f);
  EXPECT_NEAR(0.1f, swing.GetSkew(), 0.02f);
  run(2.0f);  // over the top, on the way back
  EXPECT_NEAR(0.1f, swing.GetSkew(), 0.02f);
  run(4.0f);
  EXPECT_NEAR(-0.1f, swing.GetSkew(), 0.02f);
  run(2.1f);
  EXPECT_FALSE(swing.IsSwinging());
  EXPECT_EQ(0.0f, swing.GetSkew());
  SetHintRandomSource(nullptr);
}

TEST_F(ClueCards, CardViewSurvivesSaveAndLoad) {
  clues.AddCardDeck(ListingDeck(1, 8), "study");
  clues.HideClueImage("list", "o2");
  // o2 fades for half a second, then o6 comes in from the reserve and
  // fades in over the next half second.
  const TCardViewElement* incoming = Deck("study")->GetCards()[0]->GetView()->FindElement("o6");
  for (int i = 0; i < 46; ++i) clues.Update(1 / 60.0f);
  EXPECT_NEAR(0.5f, incoming->GetAlpha(), 0.07f);
  Settle(clues);
  clues.HideClueImage("list", "o4");  // saved mid-fade: picked
  TiXmlElement gui("Gui");
  clues.Save(&gui);
  TClueSystem restored;
  restored.AddCardDeck(ListingDeck(1, 8), "study");
  restored.Load(gui.FirstChildElement("ClueSystem"));
  const TCardView* before = Deck("study")->GetCards()[0]->GetView();
  const TCardView* after = restored.FindDeck("study")->GetCards()[0]->GetView();
  EXPECT_EQ(Names(before->GetVisible()), Names(after->GetVisible()));
  EXPECT_EQ(Names(before->GetInvisible()), Names(after->GetInvisible()));
  EXPECT_EQ(TVec2(-34, 168), after->FindElement("o6")->mPosition);  // o2's place
  EXPECT_EQ(1.0f, after->FindElement("o6")->GetAlpha());             // shown again
  EXPECT_TRUE(after->FindElement("o4")->IsDone());
  EXPECT_FALSE(after->FindElement("o5")->IsDone());
  // The view hands its caller the element it wrote, under the parent given.
  TiXmlElement card("card");
  const TiXmlElement* written = after->Save(&card);
  ASSERT_NE(nullptr, written);
  EXPECT_EQ(card.FirstChildElement("cardview"), written);
  EXPECT_STREQ("1", written->Attribute("type"));
}

}  // namespace

namespace {
// A red card shows one part group at a time; its chooser lists them in
// name order, swaps on a click once the shown one has left, ignores clicks
// meanwhile, and checks the groups that are done.
TEST_F(ClueCards, RedCardChooserSwapsElements) {
  clues.AddCardDeck(ListingDeck(2, 6), "study");  // parts p0, p1, p2 of two objects each
  clues.SetActiveDeck("study");
  TCard* card = Deck("study")->GetCards()[0].get();
  TCardView* view = card->GetView();
  TRedCardChooseSystem* chooser = view->GetChooser();
  ASSERT_NE(nullptr, chooser);
  ASSERT_EQ(3u, chooser->GetCells().size());
  EXPECT_EQ(TVec2(30, 10), chooser->GetCells()[0].root->mSpec.matrix.GetPosition());
  EXPECT_EQ(TVec2(114, 10), chooser->GetCells()[2].root->mSpec.matrix.GetPosition());
  EXPECT_TRUE(chooser->GetCells()[0].selected);
  EXPECT_EQ((std::vector<std::string>{"p0"}), Names(view->GetVisible()));
  // The row hangs under the list; the shown cell lies on the highlight,
  // the others in their frames.
  const LS50::TSpritePtr& list = view->GetSprite();
  EXPECT_EQ(list.get(), chooser->GetSprite()->GetParent());
  EXPECT_EQ(TVec2(-69, 186), chooser->GetSprite()->mSpec.matrix.GetPosition());
  auto cell = [chooser](int i) -> const TRedCardChooseSystem::Cell& { return chooser->GetCells()[i]; };
  EXPECT_EQ(chooser->GetSprite().get(), cell(1).root->GetParent());
  EXPECT_EQ(TVec2(72, 10), cell(1).root->mSpec.matrix.GetPosition());
  EXPECT_EQ(cell(0).root.get(), chooser->GetSelectionSprite()->GetParent());
  EXPECT_FALSE(cell(0).frame->IsVisible());
  EXPECT_TRUE(cell(2).frame->IsVisible());
  EXPECT_NE(nullptr, cell(0).root->GetTexture());  // the element's picture, small
  EXPECT_EQ(list.get(), view->FindElement("p0")->GetSprite()->GetParent());
  // A click on the third cell: the card at (95, 319), the view's root 101
  // above it, the row at (-69, 186) below that.
  const LS50::TPoint third{95 - 69 + 114, 319 - 101 + 186 + 10};
  clues.OnMouseDown(third);
  view->Choose("p1");  // ignored: a swap is pending
  EXPECT_EQ((std::vector<std::string>{"p0"}), Names(view->GetVisible()));
  Settle(clues);
  EXPECT_EQ((std::vector<std::string>{"p2"}), Names(view->GetVisible()));
  EXPECT_EQ((std::vector<std::string>{"p1", "p0"}), Names(view->GetInvisible()));
  EXPECT_TRUE(chooser->GetCells()[2].selected);
  EXPECT_EQ(TVec2(0, 84), view->GetVisible()[0]->mPosition);
  EXPECT_EQ(list.get(), view->FindElement("p2")->GetSprite()->GetParent());
  EXPECT_EQ(nullptr, view->FindElement("p0")->GetSprite()->GetParent());
  EXPECT_EQ(cell(2).root.get(), chooser->GetSelectionSprite()->GetParent());
  EXPECT_TRUE(cell(0).frame->IsVisible());
  EXPECT_FALSE(cell(2).check->IsVisible());
  // Done: checked, no more clicks, the next group moves in.
  clues.HideClueImage("list", "o4");
  clues.HideClueImage("list", "o5");
  Settle(clues);
  EXPECT_FALSE(chooser->GetCells()[2].active);
  EXPECT_TRUE(cell(2).check->IsVisible());
  EXPECT_TRUE(cell(2).frame->IsVisible());
  EXPECT_EQ(cell(1).root.get(), chooser->GetSelectionSprite()->GetParent());  // p1 came in
  EXPECT_EQ((std::vector<std::string>{"p1"}), Names(view->GetVisible()));
  LS50::str name;
  EXPECT_FALSE(chooser->HitTest(LS50::TPoint{-69 + 114, 186 + 10}, &name));
}
}  // namespace

namespace {
// The root sprite is what the deck draws: a collected card fades out over a
// second, a yellow one keeps its alpha unless restored as done; a flight
// puts the sprite at its start at once, not at the next frame.
TEST_F(ClueCards, CollectedCardsFadeButYellowOnesStayAndFlightsPlaceAtOnce) {
  struct TCase {
    const char* what;
    int type;
    bool restoredDone;
    float alpha;
    bool shownHalfway, shownAfter;  // drawn half a second in, and after the fade
  };
  const TCase cases[] = {
      {"green collected", 1, false, 0, true, false},
      {"yellow collected", 3, false, 1, true, true},
      {"yellow restored as done", 3, true, 0, false, false},
  };
  for (const TCase& c : cases) {
    cdb_Card definition;
    definition.name = "a";
    definition.type = c.type;
    TCard card(definition);
    if (c.restoredDone)
      card.MarkDone();
    else
      card.Collect();
    for (int i = 0; i < 30; ++i) card.Update(1 / 60.0f);
    EXPECT_EQ(c.shownHalfway, card.GetSprite()->IsVisible()) << c.what;
    for (int i = 0; i < 60; ++i) card.Update(1 / 60.0f);
    EXPECT_FLOAT_EQ(c.alpha, card.GetSprite()->mSpec.alpha) << c.what;
    EXPECT_EQ(c.shownAfter, card.GetSprite()->IsVisible()) << c.what;
  }
  cdb_Card definition;
  definition.name = "f";
  TCard card(definition);
  card.SetPosition(TVec2(95, 319), 11);
  card.FlyOut(0, 1);
  const LS50::TMat3& matrix = card.GetSprite()->mSpec.matrix;
  EXPECT_FLOAT_EQ(95 - 250, matrix.row[2].x);
  EXPECT_FLOAT_EQ(319, matrix.row[2].y);
  card.FlyIn(0, 0);
  EXPECT_FLOAT_EQ(95 - 250, matrix.row[2].x);
  EXPECT_NEAR(std::sin(0.25f), std::fabs(matrix(0, 1)), 1e-5f);  // turned by -0.25
}

TEST_F(ClueCards, CardStatesFromSavedGamesAndFlights) {
  struct TCase {
    const char* what;
    bool definitionOpen;
    const char* state;
    const char* unseen;
    bool open, unseenAfter;
  };
  const TCase cases[] = {
      {"closed and unseen", false, "closed", "1", false, true},
      {"open keeps no cover", false, "open", "1", true, false},
      {"loading never closes a card", true, "closed", "0", true, false},
  };
  for (const TCase& c : cases) {
    cdb_Card definition;
    definition.name = "a";
    definition.open = c.definitionOpen;
    TCard card(definition);
    TiXmlElement saved("card");
    saved.SetAttribute("state", c.state);
    saved.SetAttribute("unseen", c.unseen);
    saved.SetAttribute("visible", "1");
    saved.SetAttribute("inposx", "95.00");
    saved.SetAttribute("inposy", "319.00");
    saved.SetAttribute("posnum", "11");
    card.Load(&saved);
    EXPECT_EQ(c.open, card.IsOpen()) << c.what;
    EXPECT_EQ(c.unseenAfter, card.IsUnseen()) << c.what;
    EXPECT_EQ(TVec2(95, 319), card.GetPosition()) << c.what;
  }
  // A hidden card does not fly out; flying in waits until it is shown.
  cdb_Card hidden;
  hidden.name = "h";
  hidden.visible = false;
  TCard card(hidden);
  card.SetPosition(TVec2(95, 319), 11);
  card.FlyOut(0, 0);
  EXPECT_FALSE(card.IsFlyingOut());
  card.FlyIn(0, 0);
  for (int i = 0; i < 60; ++i) card.Update(1 / 60.0f);
  EXPECT_TRUE(card.IsFlyingIn());
  EXPECT_EQ(TVec2(95 - 250, 319), card.GetPosition());
  card.SetVisible(true, 11);
  for (int i = 0; i < 60; ++i) card.Update(1 / 60.0f);
  EXPECT_FALSE(card.IsFlyingIn());
  EXPECT_EQ(TVec2(95, 319), card.GetPosition());
}
}  // namespace
