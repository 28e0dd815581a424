// The animations of a card's elements on the manual clock: a blue line's
// text as its objects are found, the stroke through it with its glow, the
// glow passing along a line after a pick that leaves it unfinished, the
// card's completion only once the stroke is through, red parts fading one
// by one, and lines saved mid-stroke.
#include <cstdlib>
#include <cmath>
#include <functional>
#include <memory>

#include <gtest/gtest.h>
#include <tinyxml.h>

#include "gui/card.h"
#include "gui/card_deck.h"
#include "scene/card_def.h"
#include "gui/card_element.h"
#include "base/xml_attributes.h"
#include "gui/card_view.h"
#include "gui/clue_system.h"
#include "gui/strike_line.h"
#include "message_recorder.h"

using LS50::str;

namespace {

struct TLine {
  const char* name;
  const char* group;
  const char* display;
};

// One open card of that colour in the deck of "study", named "list".
cdb_CardDeck* Deck(int type, std::vector<TLine> lines) {
  auto* deck = new cdb_CardDeck;
  deck->name = "study";
  auto* card = new cdb_Card;
  card->name = "list";
  card->type = type;
  card->open = true;
  for (const TLine& line : lines) {
    cdb_Element element;
    element.name = line.name;
    element.kind = "gray";
    element.groupLabel = line.group;
    element.displayName = line.display;
    element.partGroup = line.group;
    element.partKey = line.name;
    card->elements.push_back(element);
  }
  deck->cards.emplace_back(card);
  return deck;
}

struct CardElements : ::testing::Test {
  LS50::TWindowManager manager;
  TMessageRecorder recorder{&manager};
  TClueSystem clues;
  TCard* Card() { return clues.FindDeck("study")->GetCards()[0].get(); }
  TCardViewElement* Element(const char* name) { return Card()->GetView()->FindElement(name); }
  TCardBlueElement* Line(const char* name) { return dynamic_cast<TCardBlueElement*>(Element(name)); }
  // Frames of a sixtieth of a second.
  void Run(float seconds) {
    for (int i = 0; i < int(seconds * 60 + 0.5f); ++i) clues.Update(1 / 60.0f);
  }
  // Saves the clue state and loads it into `restored` over the same deck;
  // answers the restored card.
  TCard* SaveAndRestore(TClueSystem& restored, int type, std::vector<TLine> lines) {
    TiXmlElement gui("Gui");
    clues.Save(&gui);
    const TiXmlElement* saved = gui.FirstChildElement("ClueSystem");
    EXPECT_NE(nullptr, saved);
    restored.AddCardDeck(Deck(type, lines), "study");
    if (saved) restored.Load(saved);
    return restored.FindDeck("study")->GetCards()[0].get();
  }
};

// The stroke grows at one width a second; its glow swells and fades once
// (alpha min(1, 2 sin(pi p)), scale 1 + 0.3 sin(pi p)) and rides its tip;
// a pass sends the same glow along the line without a stroke.
TEST(StrikeLine, StrokeAndPassOverTime) {
  struct TRow {
    float t, progress, alpha, scale, at;
  };
  const float s1 = std::sin(3.14159265f * 0.1f);  // 0.309
  const TRow strike[] = {
      {0.1f, 0.1f, 2 * s1, 1 + 0.3f * s1, 0.1f},
      {0.25f, 0.25f, 1, 1 + 0.3f * std::sqrt(0.5f), 0.25f},
      {0.5f, 0.5f, 1, 1.3f, 0.5f},
      {0.9f, 0.9f, 2 * s1, 1 + 0.3f * s1, 0.9f},
      {1.0f, 1, 0, 1, 1},  // through: the glow is gone
      {1.5f, 1, 0, 1, 1},
  };
  const TRow pass[] = {
      {0.1f, 0, 2 * s1, 1 + 0.3f * s1, 0.1f},
      {0.5f, 0, 1, 1.3f, 0.5f},
      {0.9f, 0, 2 * s1, 1 + 0.3f * s1, 0.9f},
      {1.0f, 0, 0, 1, 0},  // over: back at the start for the next pass
  };
  for (bool striking : {true, false}) {
    TStrikeLine line;
    striking ? line.Start() : line.StartPass();
    float t = 0;
    int ended = 0;
    for (const TRow& row : striking ? std::vector<TRow>(std::begin(strike), std::end(strike))
                                    : std::vector<TRow>(std::begin(pass), std::end(pass))) {
      while (t < row.t - 1e-4f) {
        ended += line.Update(0.05f) ? 1 : 0;
        t += 0.05f;
      }
      const char* what = striking ? "stroke" : "pass";
      EXPECT_NEAR(row.progress, line.GetProgress(), 1e-3f) << what << " at " << row.t;
      EXPECT_NEAR(row.alpha, line.GetGlowAlpha(), 1e-3f) << what << " at " << row.t;
      EXPECT_NEAR(row.scale, line.GetGlowScale(), 1e-3f) << what << " at " << row.t;
      EXPECT_NEAR(row.at, line.GetGlowAt(), 1e-3f) << what << " at " << row.t;
    }
    EXPECT_EQ(striking ? 1 : 0, ended);
    EXPECT_FALSE(line.IsStriking() || line.IsPassing());
  }
}

// A group of three shows its label with the count, then the first entry's
// name; an empty name shows "error"; lines are italic and turn grey only
// Each card colour builds its own kind of element, named after the object,
// the blue group or the red part group, and saved as a "clue" element.
TEST_F(CardElements, EachColourBuildsItsOwnElementClass) {
  struct TCase {
    int type;
    const char* element;
    const char* colour;
    std::function<bool(TCardViewElement*)> isClass;
  } cases[] = {
      {0, "Cups", "blue", [](TCardViewElement* e) { return dynamic_cast<TCardBlueElement*>(e) != nullptr; }},
      {1, "cup1", "green", [](TCardViewElement* e) { return dynamic_cast<TCardGreenElement*>(e) != nullptr; }},
      {2, "Cups", "red", [](TCardViewElement* e) { return dynamic_cast<TCardRedElement*>(e) != nullptr; }},
      {3, "cup1", "yellow", [](TCardViewElement* e) { return dynamic_cast<TCardYellowElement*>(e) != nullptr; }},
  };
  for (const TCase& c : cases) {
    TClueSystem system;
    system.AddCardDeck(Deck(c.type, {{"cup1", "Cups", "Cup"}, {"cup2", "Cups", "Cup"}}), "study");
    TCardViewElement* element = system.FindDeck("study")->GetCards()[0]->GetView()->FindElement(c.element);
    ASSERT_NE(nullptr, element) << c.colour;
    EXPECT_TRUE(c.isClass(element)) << c.colour;
    EXPECT_EQ(c.colour, element->GetType()) << c.colour;
    EXPECT_FALSE(element->WasPickedInstantly());
    EXPECT_TRUE(element->HideClueImage("cup1", true) || c.type % 2 == 1) << c.colour;
    std::unique_ptr<TiXmlElement> saved(element->Save(nullptr));
    ASSERT_NE(nullptr, saved) << c.colour;
    EXPECT_STREQ("clue", saved->Value());
    EXPECT_EQ(c.element, XmlText(saved.get(), "name")) << c.colour;
  }
}

// once the stroke is through.
TEST_F(CardElements, BlueLineTextAsObjectsAreFound) {
  clues.AddCardDeck(Deck(0, {{"cup1", "Cups", "Cup"}, {"cup2", "Cups", "Cup"}, {"cup3", "Cups", "Cup"},
                             {"rag", "", ""}}),
                    "study");
  TCardBlueElement* cups = Line("Cups");
  ASSERT_NE(nullptr, cups);
  ASSERT_NE(nullptr, Line("rag"));
  EXPECT_EQ("<i>error</i>", Line("rag")->GetLine());
  struct TStep {
    const char* found;
    const char* line;
  };
  const TStep steps[] = {{nullptr, "<i>Cups x 3</i>"}, {"cup2", "<i>Cups x 2</i>"}, {"cup1", "<i>Cup</i>"},
                         {"cup3", "<i>Cup</i>"}};
  for (const TStep& step : steps) {
    if (step.found) clues.HideClueImage("list", step.found);
    EXPECT_EQ(step.line, cups->GetLine()) << (step.found ? step.found : "at first");
    EXPECT_FALSE(cups->IsLineGrey());
    Run(0.1f);
  }
  Run(0.85f);
  EXPECT_FALSE(cups->IsLineGrey());
  Run(0.1f);
  EXPECT_TRUE(cups->IsLineGrey());
  EXPECT_EQ(1.0f, cups->GetStrike().GetProgress());
}

// The last pick strikes the line in a second and only then is the card
// complete; a pick that leaves the line unfinished sends a glow along it
// for a second and draws no stroke.
TEST_F(CardElements, TheStrokeTakesASecondBeforeTheCardCompletes) {
  clues.AddCardDeck(Deck(0, {{"cup1", "Cups", "Cup"}, {"cup2", "Cups", "Cup"}}), "study");
  TCardBlueElement* cups = Line("Cups");
  ASSERT_NE(nullptr, cups);
  clues.HideClueImage("list", "cup1");
  Run(0.5f);
  EXPECT_NEAR(1.0f, cups->GetStrike().GetGlowAlpha(), 1e-3f);
  EXPECT_NEAR(0.5f, cups->GetStrike().GetGlowAt(), 0.02f);
  EXPECT_EQ(0.0f, cups->GetStrike().GetProgress());
  Run(0.55f);
  EXPECT_FALSE(cups->GetStrike().IsPassing());
  EXPECT_EQ(0.0f, cups->GetStrike().GetGlowAlpha());

  recorder.Take();
  clues.HideClueImage("list", "cup2");
  EXPECT_TRUE(cups->IsDone());
  struct TRow {
    float t, progress;
    bool collected;
  };
  const TRow rows[] = {{0.25f, 0.25f, false}, {0.5f, 0.5f, false}, {0.9f, 0.9f, false}, {1.05f, 1, true}};
  float t = 0;
  for (const TRow& row : rows) {
    Run(row.t - t);
    t = row.t;
    EXPECT_NEAR(row.progress, cups->GetStrike().GetProgress(), 0.02f) << row.t;
    EXPECT_EQ(row.collected, Card()->IsDone()) << row.t;
  }
  EXPECT_EQ("card_state.list", recorder.Take().at(0).param1);
}

// An instant last pick draws the whole stroke at once and completes the
// card; the line stays black until it is rendered again.
TEST_F(CardElements, AnInstantLastPickSkipsTheStroke) {
  clues.AddCardDeck(Deck(0, {{"rag", "", "Rag"}}), "study");
  TCardBlueElement* rag = Line("rag");
  ASSERT_NE(nullptr, rag);
  EXPECT_TRUE(rag->HideClueImage("rag", true));
  EXPECT_EQ(1.0f, rag->GetStrike().GetProgress());
  EXPECT_FALSE(rag->GetStrike().IsStriking());
  EXPECT_TRUE(Card()->IsDone());
  EXPECT_FALSE(rag->IsLineGrey());
  rag->Build();
  EXPECT_TRUE(rag->IsLineGrey());
}

// Each found part of a red element fades out in half a second on its own;
// the element stays; the card completes from the last pick's first update.
TEST_F(CardElements, RedPartsFadeOneByOne) {
  clues.AddCardDeck(Deck(2, {{"top", "vase", ""}, {"base", "vase", ""}}), "study");
  TCardViewElement* vase = Element("vase");
  ASSERT_NE(nullptr, vase);
  auto* red = dynamic_cast<TCardRedElement*>(vase);
  ASSERT_NE(nullptr, red);
  // What the part's picture shows.
  auto alpha = [red](int i) {
    EXPECT_EQ(red->GetParts()[size_t(i)].mAlpha, red->GetPartSprites()[size_t(i)]->mSpec.alpha);
    return red->GetParts()[size_t(i)].mAlpha;
  };
  clues.HideClueImage("list", "top");
  const float rows[][3] = {{0.25f, 0.5f, 1}, {0.5f, 0, 1}, {1.0f, 0, 1}};  // t, top, base
  float t = 0;
  for (const auto& row : rows) {
    Run(row[0] - t);
    t = row[0];
    EXPECT_NEAR(row[1], alpha(0), 0.02f) << t;
    EXPECT_EQ(row[2], alpha(1)) << t;
    EXPECT_EQ(1.0f, vase->GetAlpha()) << t;
  }
  clues.HideClueImage("list", "base");
  EXPECT_FALSE(Card()->IsDone());
  Run(1 / 60.0f);
  EXPECT_TRUE(Card()->IsDone());
  EXPECT_GT(alpha(1), 0.9f);  // still fading as the card goes
}

// A red group sent away while it still fades in fades out from the alpha
// it has reached, no brighter, and stays out of sight when the fade ends.
TEST_F(CardElements, ARedGroupLeavesFromTheAlphaItHas) {
  clues.AddCardDeck(Deck(2, {{"top", "vase", ""}, {"base", "vase", ""}}), "study");
  TCardViewElement* vase = Element("vase");
  ASSERT_NE(nullptr, vase);
  vase->Show();
  vase->Update(0.25f);
  EXPECT_NEAR(0.5f, vase->GetAlpha(), 1e-4f);
  vase->Leave();
  const float rows[][2] = {{0.1f, 0.3f}, {0.1f, 0.1f}, {0.1f, 0}, {0.5f, 0}};  // seconds, alpha
  for (const auto& row : rows) {
    vase->Update(row[0]);
    EXPECT_NEAR(row[1], vase->GetAlpha(), 1e-4f);
  }
  std::unique_ptr<TiXmlElement> saved(vase->Save(nullptr));
  EXPECT_STREQ("0", saved->Attribute("bAppeared"));
  EXPECT_STREQ("0", saved->Attribute("bAppearing"));
}

// Saved while the stroke grows: restored with the whole stroke, the check
// the save cut off runs on the first update and completes the card; a pass
// is not saved.
TEST_F(CardElements, ALineSavedMidStrokeCompletesTheCardWhenRestored) {
  clues.AddCardDeck(Deck(0, {{"rag", "", "Rag"}, {"cup", "", "Cup"}}), "study");
  clues.HideClueImage("list", "rag");
  clues.HideClueImage("list", "cup");
  Run(0.4f);
  TClueSystem restored;
  TCard* card = SaveAndRestore(restored, 0, {{"rag", "", "Rag"}, {"cup", "", "Cup"}});
  const auto* cup = dynamic_cast<const TCardBlueElement*>(card->GetView()->FindElement("cup"));
  ASSERT_NE(nullptr, cup);
  EXPECT_EQ(1.0f, cup->GetStrike().GetProgress());
  EXPECT_TRUE(cup->IsLineGrey());
  EXPECT_FALSE(card->IsDone());
  restored.Update(1 / 60.0f);
  EXPECT_TRUE(card->IsDone());
}

// A green picture saved half way through its fade after the last pick fades
// on from there when restored, and the card completes only at the fade's end.
TEST_F(CardElements, AGreenPictureSavedMidFadeFadesOnWhenRestored) {
  clues.AddCardDeck(Deck(1, {{"cup", "", "Cup"}}), "study");
  clues.HideClueImage("list", "cup");
  Run(0.25f);
  {
    // Both the picture's own fade ("alpha") and the drawn root ("spralpha")
    // are half way.
    TCardViewElement* live = clues.FindDeck("study")->GetCards()[0]->GetView()->FindElement("cup");
    ASSERT_NE(nullptr, live);
    std::unique_ptr<TiXmlElement> saved(live->Save(nullptr));
    EXPECT_NEAR(0.5, std::atof(saved->Attribute("alpha")), 0.05);
    EXPECT_NEAR(0.5, std::atof(saved->Attribute("spralpha")), 0.05);
  }
  TClueSystem restored;
  TCard* card = SaveAndRestore(restored, 1, {{"cup", "", "Cup"}});
  const TCardViewElement* cup = card->GetView()->FindElement("cup");
  ASSERT_NE(nullptr, cup);
  EXPECT_NEAR(0.5f, cup->GetAlpha(), 0.05f);
  for (int i = 0; i < 9; ++i) restored.Update(1 / 60.0f);
  EXPECT_FALSE(card->IsDone());
  EXPECT_NEAR(0.2f, cup->GetAlpha(), 0.05f);
  for (int i = 0; i < 9; ++i) restored.Update(1 / 60.0f);
  EXPECT_TRUE(card->IsDone());
}

}  // namespace
