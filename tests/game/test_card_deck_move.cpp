// The task that slides every clue deck out and back in: it keeps
// "cards.visible", lives until the opposite move and, restored from a
// saved game, moves only when the state disagrees and then ends.
#include <tinyxml.h>

#include "gui/card.h"
#include "gui/card_deck.h"
#include "gui/card_deck_move.h"
#include "scene/card_def.h"
#include "gui/clue_system.h"
#include "task_test_support.h"

namespace {

class CardDeckMove : public TaskFixture {
 protected:
  CardDeckMove() {
    auto* deck = new cdb_CardDeck;
    deck->name = "hall";
    auto* card = new cdb_Card;
    card->name = "a";
    deck->cards.emplace_back(card);
    clues.AddCardDeck(deck, "hall");
    TCardDeckMove::SetClueSource([this] { return &clues; });
  }
  ~CardDeckMove() override { TCardDeckMove::SetClueSource(nullptr); }
  TTask_base* Launch(const char* way) {
    auto* params = new TLuaTableWrapper;
    params->SetStr("1", way);
    return manager.LaunchTaskWithParams("CardDeckMove", params, true);
  }
  size_t Running() const { return manager.GetTasks().size(); }
  TCard* Card() { return clues.FindDeck("hall")->GetCards()[0].get(); }

  TClueSystem clues;
};

TEST_F(CardDeckMove, OutTwiceThenIn) {
  Launch("out");
  EXPECT_EQ("0", scene.mGlobalStates["cards.visible"]);
  EXPECT_TRUE(Card()->IsFlyingOut());
  EXPECT_EQ(LS50::TVec2(95 - 250, 319), Card()->GetPosition());  // put out at once
  Frame(20);
  EXPECT_EQ(1u, Running());
  Launch("out");  // already out: ends at its first update
  Frame(20);
  EXPECT_EQ(1u, Running());
  Launch("in");
  EXPECT_EQ("1", scene.mGlobalStates["cards.visible"]);
  EXPECT_TRUE(Card()->IsFlyingIn());
  Frame(20);
  Frame(20);
  EXPECT_EQ(1u, Running());  // "in" lives until the next "out"
}

TEST_F(CardDeckMove, RestoredTaskMovesOnlyWhenTheStateDisagreesAndEnds) {
  Launch("out");
  TiXmlElement saved("tasks");
  manager.Save(&saved);
  manager.KillAll();
  scene.mGlobalStates["cards.visible"] = "1";  // the chapter's state came back as "in"
  manager.Load(saved.FirstChildElement("TaskManager"));
  EXPECT_EQ("0", scene.mGlobalStates["cards.visible"]);
  Frame(20);
  Frame(20);
  EXPECT_EQ(0u, Running());
}

}  // namespace
