/*
 * Holds the clue cards, the hint system and the shine system together and passes scene, room,
 * card, input and save calls on to the ones they concern. The two systems ask their questions
 * through a private world object, which answers clue questions from the cards held here and sends
 * the others to the outer world. A scene has to be added before its room is made active, because
 * the deck is looked up by name at that moment.
 */
#include "gui/clue_hud.h"

#include <tinyxml.h>

#include "scene/card_def.h"
#include "scene/card_listener.h"
#include "gui/clue_system.h"
#include "scene/hint_db.h"
#include "gui/hint_system.h"
#include "gui/hint_world.h"
#include "scene/shine_db.h"
#include "gui/shine_system.h"
#include "scene/scene.h"

using LS50::str;

// The given world, except that clue questions go to these cards.
class TClueHud::TWorld : public THintWorld {
 public:
  TWorld(THintWorld* outer, TClueSystem* clues) : mOuter(outer), mClues(clues) {}
  str GetOpenZoomName() override { return Outer()->GetOpenZoomName(); }
  THintZoomInfo FindZoom(const str& name) override { return Outer()->FindZoom(name); }
  bool ClueInList(const str& card, const str& object) override { return mClues->ClueInList(card, object); }
  str GetShownQuestText() override { return Outer()->GetShownQuestText(); }
  void PostScript(const str& name, TLuaTableWrapper* parameters) override { Outer()->PostScript(name, parameters); }
  bool SlideUpPuzzleFrame() override { return Outer()->SlideUpPuzzleFrame(); }

 private:
  // Looked up at each call, so with a null outer world the game's world may be set after this
  // object was built.
  THintWorld* Outer() const { return mOuter ? mOuter : GetGameHintWorld(); }
  THintWorld* mOuter;
  TClueSystem* mClues;
};

TClueHud::TClueHud(THintWorld* world, int gameMode)
    : mClues(new TClueSystem) {
  // The world needs the cards' pointer and both systems need the world, hence this order. Members
  // are destroyed in reverse of their declaration, so the systems go before the cards and the
  // world they point to.
  mClues->Init();
  mWorld.reset(new TWorld(world, mClues.get()));
  mHints.reset(new THintSystem(mWorld.get()));
  mShines.reset(new TShineSystem(mWorld.get(), gameMode));
}

TClueHud::~TClueHud() = default;

void TClueHud::AddScene(TScene* scene) {
  if (!scene) return;
  cdb_CardDeck* deck = scene->BuildCardDeck();
  // The clue system takes the deck and reads it at once, so it must not be null. It is filed under
  // its definition's name, which has to equal the scene's name for RemoveScene and SetActiveRoom
  // to find it.
  mClues->AddCardDeck(deck, scene->mName);
  mHints->GetDB()->AddLevel(scene->BuildHintLevel());
  mShines->GetDB()->AddLevel(scene->BuildShineLevel());
}

void TClueHud::RemoveScene(const str& scene) {
  mHints->RemoveLevel(scene);
  mShines->RemoveLevel(scene);
  mClues->RemoveCardDeck(scene);
}

void TClueHud::SetActiveRoom(const str& scene) {
  mHints->SetCurrentLevel(scene);
  mShines->SetCurrentLevel(scene);
  mClues->SetActiveDeck(scene);
}

void TClueHud::SetActiveClueHint(const str& card, bool open) {
  mHints->SetCurrentCard(card, open);
  mShines->SetCurrentCard(card, open);
}

void TClueHud::RemoveClueHint(const str& card, const str& hint) {
  mHints->DisableCardHint(card, hint);
  mShines->DisableCardShine(card, hint);
}

void TClueHud::SetHintSystemActive(bool active) {
  mHints->SetActive(active);
  mShines->SetActive(active);
}

bool TClueHud::ClueInList(const str& card, const str& object) const { return mClues->ClueInList(card, object); }

void TClueHud::Update(float seconds) {
  mHints->Update(seconds);
  mShines->Update(seconds);
  mClues->Update(seconds);
}

bool TClueHud::OnMouseDown(const LS50::TPoint& point, bool puzzleMode) {
  // A click taken by a card does not reach the hint corner below it.
  if (mClues->OnMouseDown(point)) return true;
  return !puzzleMode && mHints->OnMouseDown(point);
}

void TClueHud::Save(TiXmlElement* parent) {
  mHints->Save(parent);
  mShines->Save(parent);
  mClues->Save(parent);
}

void TClueHud::Load(const TiXmlElement* parent) {
  if (!parent) return;
  // A child missing from the save leaves its system as it is.
  if (const TiXmlElement* hints = parent->FirstChildElement("HintSystem")) mHints->Load(hints);
  if (const TiXmlElement* shines = parent->FirstChildElement("ShineSystem")) mShines->Load(shines);
  if (const TiXmlElement* clues = parent->FirstChildElement("ClueSystem")) mClues->Load(clues);
}
