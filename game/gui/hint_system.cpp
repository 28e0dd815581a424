/*
 * Turns a request for a hint into messages to the scripts and ties the button, the indicator and
 * the database together. UseHint takes a hint from the database, asks the THintWorld about the
 * view it lies in and posts the result; its answer tells the caller whether a hint was given. The
 * remaining methods mostly pass input, drawing, level changes and saving on to the parts.
 */
#include "gui/hint_system.h"

#include <tinyxml.h>

#include "core/base/rect.h"
#include "gui/hint_button.h"
#include "scene/hint_db.h"
#include "scene/hint_item.h"
#include "gui/hint_world.h"
#include "base/lua_table_wrapper.h"
#include "base/xml_attributes.h"

using LS50::str;
using LS50::TVec2;

namespace {
// A fixed point of the hint corner, inside the button: where sparks start.
constexpr int kCornerX = 97;
constexpr int kCornerY = 54;
}  // namespace

THintSystem::THintSystem(THintWorld* world)
    : mDB(new THintDB), mRoot(LS50::TSprite::Create(0, LS50::TTexturePtr())), mWorld(world) {
  mDB->mOwner = this;
  mHintButton.reset(new THintButton(this, nullptr));
  mRoot->AddChild(mHintButton->GetSprite(), false);
  // The indicator needs the button and the button the indicator, so the button is made first and
  // told of the indicator afterwards.
  mIndicator.reset(new TButterflyIndicator(this, mHintButton.get()));
  mRoot->AddChild(mIndicator->GetSprite(), false);
  mHintButton->SetIndicator(mIndicator.get());
}

THintSystem::~THintSystem() {
  // Without this order the members would go in reverse of their declaration, the indicator before
  // the button that was given a raw pointer to it.
  mHintButton.reset();
  mIndicator.reset();
  mDB.reset();
}

THintWorld* THintSystem::World() const { return mWorld ? mWorld : GetGameHintWorld(); }

bool THintSystem::UseHint() {
  THintWorld* world = World();
  if (!mActive) {
    // The message goes out when there is no puzzle frame to slide up; either way no hint is given.
    if (!world->SlideUpPuzzleFrame()) world->PostScript("HintsystemDisabled", nullptr);
    return false;
  }
  const str zoom = world->GetOpenZoomName();
  THintItem* hint = zoom.ByteLength() ? mDB->GetHintForZoom(zoom) : mDB->GetHint();

  TVec2 target(0, 0), radius(0, 0);
  THintZoomInfo view;
  if (hint && hint->bInZoom) {
    view = world->FindZoom(hint->mZoomName);
    if (view.found && view.open) {
      const TVec2 own = hint->GetTargetPosition();
      // A hint in a view is placed relative to it: a view at (200, 100) and a hint at (30, 40)
      // give (230, 140).
      target = TVec2(view.position.x + own.x, view.position.y + own.y);
      radius = hint->mRadius;
    } else if (view.found && view.hasClickZone) {
      target = view.zoneCentre;
    } else {
      // A view gone, or closed with no zone to lead to, would spend the charge
      // on sparks to (0, 0) or on no message at all: the request finds no hint.
      hint = nullptr;
    }
  } else if (hint) {
    target = hint->GetTargetPosition();
    radius = hint->mRadius;
  }

  if (!hint) {
    const str quest = world->GetShownQuestText();
    if (quest.ByteLength()) {
      auto* table = new TLuaTableWrapper;
      table->SetStr("text", quest);
      table->SetReal("dur", 6.0);
      // PostScript takes over the table, so it is neither deleted nor used after this.
      world->PostScript("Overlay_Message", table);
    } else {
      world->PostScript("NoHints", nullptr);
    }
    return false;
  }

  // The text is an extra message ahead of the butterfly one, so one hint can post both.
  if (hint->mText.ByteLength()) {
    auto* text = new TLuaTableWrapper;
    text->SetStr("text", hint->mText);
    world->PostScript("TextHint", text);
  }
  auto* table = new TLuaTableWrapper;
  table->SetStr("objectname", hint->mName);
  table->SetInt("x1", kCornerX);
  table->SetInt("y1", kCornerY);
  table->SetReal("x2", target.x);
  table->SetReal("y2", target.y);
  table->SetReal("rx", radius.x);
  table->SetReal("ry", radius.y);
  // A closed view: lead to the zone that opens it, not to the picture.
  const bool toPicture = hint->mPic.ByteLength() && (!hint->bInZoom || view.open);
  // The picture name and the message name hang on the same flag: ButterflyHint2 goes out with
  // picname, ButterflyHint1 without.
  if (toPicture) table->SetStr("picname", hint->mPic);
  world->PostScript(toPicture ? "ButterflyHint2" : "ButterflyHint1", table);
  return true;
}

void THintSystem::Update(float seconds) {
  mHintButton->Update(seconds);
  mIndicator->Update(seconds);
}

void THintSystem::Draw() {
  mRoot->mSpec.matrix.SetPosition(LS50::TVec2(mPosition.x, mPosition.y));
  mRoot->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

bool THintSystem::OnMouseMove(const LS50::TPoint& point) { return mHintButton->OnMouseMove(point); }
bool THintSystem::OnMouseDown(const LS50::TPoint& point) { return mHintButton->OnMouseDown(point); }

bool THintSystem::IsHintAllowed(const str& card, const str& hint) { return World()->ClueInList(card, hint); }
void THintSystem::SetCurrentLevel(const str& scene) { mDB->SetCurrentLevel(scene); }
void THintSystem::SetCurrentCard(const str& card, bool open) { mDB->SetCurrentCard(card, open); }
void THintSystem::RemoveLevel(const str& scene) { mDB->RemoveLevel(scene); }
void THintSystem::DisableCardHint(const str& card, const str& hint) { mDB->DisableCardHint(card, hint); }
void THintSystem::EnableHint(const str& name, bool active) { mDB->SetHintActive(name, active); }

TiXmlElement* THintSystem::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("HintSystem");
  element->SetAttribute("mActive", XmlFlag(mActive));
  mDB->Save(element);
  // A parent takes ownership of the element; with a null parent it passes to the caller.
  if (parent) parent->LinkEndChild(element);
  return element;
}

void THintSystem::Load(const TiXmlElement* element) {
  mActive = XmlIsOne(element, "mActive");
  // With no HintDB child the database keeps what it holds.
  if (const TiXmlElement* db = element ? element->FirstChildElement("HintDB") : nullptr) mDB->Load(db);
}
