/*
 * Runs a timed cycle that keeps one chosen shine waiting, posts it to the scripts when its delay
 * is over and then chooses the next. Update drives the cycle, and SetCurrentLevel restarts it for
 * a new scene. ChooseNextShine asks the database, which this class owns, while the hint world
 * tells which zoom is open. mCurrentShine only points into the database, so it must be dropped
 * before its level is removed.
 */
#include "gui/shine_system.h"

#include <tinyxml.h>

#include "gui/hint_world.h"
#include "scene/shine_db.h"
#include "scene/shine_item.h"
#include "base/lua_table_wrapper.h"
#include "base/xml_attributes.h"

using LS50::str;
using LS50::TVec2;

namespace {
// Seconds between shines while the custom ones of a newly entered scene are running.
constexpr float kEnteringDelay = 10.0f;
}  // namespace

TShineSystem::TShineSystem(THintWorld* world, int gameMode)
    : mGameMode(gameMode), mActive(gameMode == 0), mDB(new TShineDB), mWorld(world) {
  // Gives the database its way back to IsShineAllowed, which asks the hint world about a card's
  // clue.
  mDB->mOwner = this;
}

TShineSystem::~TShineSystem() = default;

THintWorld* TShineSystem::World() const { return mWorld ? mWorld : GetGameHintWorld(); }

void TShineSystem::SetActive(bool active) {
  // In other game modes the call has no effect, whether it switches on or off.
  if (mGameMode == 0) mActive = active;
}

void TShineSystem::Update(float seconds) {
  mTimer += seconds;
  const float limit = bEntering ? kEnteringDelay : mDelay;
  if (mTimer <= limit) return;
  mTimer = 0;
  // The shine chosen one period ago is shown now, and the next one then waits its own delay. If
  // none was found, the search is simply repeated after the delay.
  if (mCurrentShine) Show(*mCurrentShine);
  mCurrentShine = ChooseNextShine();
}

void TShineSystem::SetCurrentLevel(const str& scene) {
  mDB->SetCurrentLevel(scene);
  mTimer = 1.0f;
  bEntering = true;
  mCurrentShine = ChooseNextShine();
}

TShineItem* TShineSystem::ChooseNextShine() {
  const str zoom = World()->GetOpenZoomName();
  TShineItem* shine = nullptr;
  // An open zoom takes precedence and leaves bEntering alone, so custom shines still to come go on
  // after it closes.
  if (zoom.ByteLength()) {
    shine = mDB->ChooseShineForZoom(zoom);
  } else if (bEntering) {
    shine = mDB->NextCustomShine();
    if (!shine) {
      shine = mDB->ChooseShine();
      // The custom shines have run out: from here on the delay of the chosen shine counts instead
      // of the fixed 10 s.
      bEntering = false;
    }
  } else {
    shine = mDB->ChooseShine();
  }
  // Without a shine the previous delay stays in force.
  if (shine) mDelay = shine->mDelayTime;
  return shine;
}

void TShineSystem::Show(const TShineItem& shine) {
  if (!mActive || !shine.mActive) return;
  THintWorld* world = World();
  TVec2 point(0, 0);
  if (shine.bInZoom) {
    const THintZoomInfo view = world->FindZoom(shine.mZoomName);
    if (view.found && view.open)
      point = TVec2(view.position.x + shine.mPosition.x, view.position.y + shine.mPosition.y);
    else if (view.found && view.hasClickZone)
      point = view.zoneCentre;
  } else {
    // A scene shine chosen before a view opened waits.
    if (world->GetOpenZoomName().ByteLength()) return;
    point = shine.mPosition;
  }
  auto* table = new TLuaTableWrapper;
  TShineLevels* level = mDB->GetCurrentLevel();
  table->SetStr("scene_level", level ? level->mName : str());
  table->SetStr("shine_id", "ShineItem_" + shine.mName);
  table->SetStr("parent_name", shine.bInZoom ? "gui" : "scene");
  table->SetInt("x", int(point.x));
  table->SetInt("y", int(point.y));
  world->PostScript("Shine1", table);
}

void TShineSystem::SetCurrentCard(const str& card, bool open) { mDB->SetCurrentCard(card, open); }
void TShineSystem::DisableCardShine(const str& card, const str& shine) { mDB->DisableCardShine(card, shine); }
void TShineSystem::EnableShine(const str& name, bool active) { mDB->SetShineActive(name, active); }
bool TShineSystem::IsShineAllowed(const str& card, const str& shine) { return World()->ClueInList(card, shine); }

void TShineSystem::RemoveLevel(const str& scene) {
  // The chosen shine may belong to the level that goes (dangling pointer).
  if (mDB->GetCurrentLevel() && mDB->GetCurrentLevel()->mName == scene) mCurrentShine = nullptr;
  mDB->RemoveLevel(scene);
}

TiXmlElement* TShineSystem::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("ShineSystem");
  element->SetAttribute("mActive", XmlFlag(mActive));
  mDB->Save(element);
  // TinyXML's LinkEndChild hands the element to the parent; without a parent the caller owns the
  // returned element and must delete it.
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TShineSystem::Load(const TiXmlElement* element) {
  mActive = XmlIsOne(element, "mActive");
  if (const TiXmlElement* db = element ? element->FirstChildElement("ShineDB") : nullptr) mDB->Load(db);
}
