// The card listener: flying objects, hidden-object scenes and their cards,
// the kill of a collected card and its saved form.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

#include "scene/card_listener.h"

namespace {

// Checks the card listener through its public calls on a single shared instance, which the fixture
// destroys before and after each test so that no records, flying count or pending kill carry over.
// The tests follow a card's path: it is registered under a scene with its item, made current by
// that item, collected, and removed when the pending kill is processed. The last test sends the
// same state through its XML form.
class CardListener : public ::testing::Test {
 protected:
  void SetUp() override { TCardListener::Destroy(); }
  void TearDown() override { TCardListener::Destroy(); }
  // Asks for the instance on each call instead of keeping a pointer, since the saved-form test
  // destroys the listener halfway.
  TCardListener* L() { return TCardListener::Instance(); }
};

TEST_F(CardListener, FlyingObjectsCloseItUntilTheLastLands) {
  L()->ObjectFly(true);
  L()->ObjectFly(true);
  L()->ObjectFly(false);
  EXPECT_FALSE(L()->IsOpen());
  L()->ObjectFly(false);
  EXPECT_TRUE(L()->IsOpen());
  L()->ObjectFly(false);  // nothing flies: stays at 0
  EXPECT_EQ(0, L()->GetFlyingCount());
  EXPECT_TRUE(L()->IsOpen());
}

TEST_F(CardListener, CardsOfHiddenObjectScenesAndTheirItems) {
  L()->AddHoZone("study", "shelf");
  L()->AddCardScene("shelf", "note_a", "bell");
  L()->AddCardScene("shelf", "note_a", "other");  // registered once
  L()->AddCardScene("shelf", "note_b", "ledger");
  EXPECT_EQ("study", L()->GetSceneForItem("shelf"));
  EXPECT_EQ("", L()->GetSceneForItem("hall"));
  EXPECT_TRUE(L()->IsCardRegistered("note_b"));
  EXPECT_FALSE(L()->IsCardRegistered("note_c"));
  EXPECT_TRUE(L()->HasItem("shelf", "bell"));
  // The repeated note_a was dropped together with its item, so "other" was not added to the first
  // record.
  EXPECT_FALSE(L()->HasItem("shelf", "other"));
  EXPECT_FALSE(L()->HasItem("hall", "bell"));
  EXPECT_EQ("note_b", L()->GetCardForItem("ledger"));

  // An item the record does not list changes nothing.
  L()->SetItemActive("shelf", "other");
  EXPECT_EQ(0, L()->CountCurrent("shelf"));
  L()->SetItemActive("shelf", "ledger");
  EXPECT_EQ(1, L()->CountCurrent("shelf"));
  LS50::str item;
  // Index 0 is note_a, still inactive, and index 1 is note_b. A loop bounded by CountCurrent, here
  // 1, would miss the ledger.
  EXPECT_FALSE(L()->GetCurrentItem("shelf", &item, 0));  // the counter counts every card
  EXPECT_TRUE(L()->GetCurrentItem("shelf", &item, 1));
  EXPECT_EQ("ledger", item);
  EXPECT_FALSE(L()->GetCurrentItem("shelf", &item, 2));
}

TEST_F(CardListener, CollectingTheLastCardRemovesItsSceneOnceTheKillIsProcessed) {
  L()->AddCardScene("shelf", "note_a", "bell");
  L()->AddCardScene("shelf", "note_b", "ledger");
  L()->OnCardCollected("shelf", "nothing");
  EXPECT_FALSE(L()->IsKill());
  L()->OnCardCollected("shelf", "note_a");
  EXPECT_TRUE(L()->IsKill());
  // An inactive record keeps the kill pending.
  L()->ProcessKill("shelf");
  EXPECT_TRUE(L()->IsKill());
  L()->SetItemActive("shelf", "bell");
  L()->SetItemActive("shelf", "ledger");
  EXPECT_FALSE(L()->ProcessKill("shelf")) << "the other current card is still there";
  EXPECT_FALSE(L()->IsKill());
  EXPECT_FALSE(L()->IsCardRegistered("note_a"));
  L()->OnCardCollected("shelf", "note_b");
  // No new activation is needed: note_b has been current since its ledger was set active above.
  EXPECT_TRUE(L()->ProcessKill("shelf"));
  EXPECT_FALSE(L()->IsCardRegistered("note_b"));
  EXPECT_FALSE(L()->HasItem("shelf", "ledger")) << "the record went with its last card";
}

TEST_F(CardListener, SavedFormRestoresRecordsAndAPendingKill) {
  L()->AddCardScene("shelf", "note_a", "bell");
  L()->AddCardScene("shelf", "note_b", "ledger");
  L()->SetItemActive("shelf", "bell");
  L()->ObjectFly(true);
  L()->OnCardCollected("shelf", "note_a");
  // With no parent element given, the caller owns the returned one.
  std::unique_ptr<TiXmlElement> saved(L()->Save(nullptr));
  TCardListener::Destroy();
  L()->Load(saved.get());
  EXPECT_EQ(1, L()->GetFlyingCount());
  EXPECT_FALSE(L()->IsOpen());
  EXPECT_TRUE(L()->IsKill());
  EXPECT_EQ("shelf", L()->GetKillScene());
  EXPECT_TRUE(L()->IsCardRegistered("note_b"));
  EXPECT_EQ(1, L()->CountCurrent("shelf"));
  // The kill goes through after loading; then no current card is left.
  EXPECT_TRUE(L()->ProcessKill("shelf"));
  EXPECT_FALSE(L()->IsKill());
  EXPECT_FALSE(L()->IsCardRegistered("note_a"));
  // True from ProcessKill means that no current card is left, not that the scene is empty: note_b
  // was never activated and stays registered.
  EXPECT_TRUE(L()->IsCardRegistered("note_b"));
}

}  // namespace
