/*
 * Runs a close-up through its life: opening, fading in, taking the pointer, fading out and
 * closing. Four flags hold the phase; Update moves it on, and Draw copies mFadeValue into the
 * alpha at the root of the sprite tree. SetOpen(true) loads the textures and starts the fade-in,
 * StartFadeOut begins the way back, and once that fade has run out Update calls Deactivate and
 * SetOpen(false). Attach has to come before Load and Save if effects are to be kept, since the FX
 * scene exists only from then on.
 */
#include "scene/zoom.h"

#include <tinyxml.h>

#include "widgets/my_button.h"
#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "core/services/platform.h"
#include "scene/fx_scene.h"
#include "scene/fx_particle_task.h"
#include "scene/click_zone.h"
#include "media/resource_manager.h"
#include "scene/pic.h"
#include "scene/scene_lists.h"
#include "base/xml_attributes.h"
#include "render/sprite.h"

using LS50::str;

namespace {
// Stands in for a parent when the tree is drawn or hit-tested, so the zoom's place comes from the
// sprites' own matrices alone.
const LS50::TDrawSpec kIdentity(LS50::TVec2(0, 0), 1.0f, 1.0f, 0);

// Top-left placement: explicit centre (0, 0) with the anchor flag.
void PlaceTopLeft(const LS50::TSpritePtr& sprite, float x, float y) {
  sprite->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
  sprite->mSpec.centre = LS50::TVec2(0, 0);
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.blendMode = 0;
}

void ForgetCursorZone() {
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->ForgetClickZone();
}

bool ItemInHand() {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  return cursor && cursor->GetItemInHand().ByteLength() > 0;
}
}  // namespace

TZoom::TZoom(const str& name, const str& backgroundKey, const LS50::TVec2& position)
    : mCloseButton(new TMyButton), mZoomName(name), mPosition(position), mBackgroundKey(backgroundKey) {
  mKind = "zoom";
  mContentSprite = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mContentSprite->mSpec.blendMode = 0;
  mBackgroundSprite = LS50::TSprite::Create(0, LS50::TTexturePtr());
  PlaceTopLeft(mBackgroundSprite, position.x, position.y);
  TResourceManager* resources = TResourceManager::Instance();
  mBorderSprite = LS50::TSprite::Create(1, resources->GetTexture("zoom_border"));
  // The border is a child of the background, so the offset (-34, -29) is relative to the picture:
  // a zoom at (100, 80) has its border at (66, 51).
  PlaceTopLeft(mBorderSprite, mCloseOffset.x, mCloseOffset.y);
  mFadeSprite = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mFadeSprite->mSpec.blendMode = 0;
  mFadeSprite->mSpec.centre = LS50::TVec2(0, 0);
  mFadeSprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mFadeSprite->AddChild(mBackgroundSprite, false);
  mBackgroundSprite->AddChild(mContentSprite, false);
  mBackgroundSprite->AddChild(mBorderSprite, false);

  // The close button's looks live under the border so they move with it.
  mCloseButton->mSpriteTreeMode = true;
  mCloseButton->SetStateTexture(resources->GetTexture("b_close_0"), TMyButton::kNormal);
  mCloseButton->SetStateTexture(resources->GetTexture("b_close_1"), TMyButton::kOn);
  mCloseButton->SetStateTexture(resources->GetTexture("b_close_1"), TMyButton::kPressed);
  mCloseButton->SetPosition(648, 4);
  // Must follow the SetStateTexture calls; states without a sprite are skipped. The button's (648,
  // 4) counts from the border, which is (614, -25) from the picture's corner.
  for (const auto& sprite : mCloseButton->mStateSprites)
    if (sprite) mBorderSprite->AddChild(sprite, false);

  mRefreshTask.reset(new TTextureRefreshTask(this));
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->AddTextureRefreshTask(mRefreshTask.get());
}

TZoom::~TZoom() {
  // The platform was given a bare pointer, so the task leaves its list before the unique_ptr
  // member deletes it.
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance())
    platform->RemoveTextureRefreshTask(mRefreshTask.get());
  for (TPic* pic : mPics) delete pic;
  for (TClickZone* zone : mClickZones) delete zone;
  for (const auto& sprite : mCloseButton->mStateSprites)
    if (sprite) mBorderSprite->RemoveChild(sprite);
  // The FX scene goes while this object still holds the content sprite it was built on.
  mFXScene.reset();
}

bool TZoom::OnMouseClick() {
  if (!bOpen) SetOpen(true);
  return false;
}

bool TZoom::OnUseObject(const str&) { return OnMouseClick(); }

void TZoom::RefreshTextures() {
  // A closed zoom needs nothing here: SetOpen(true) fetches the textures anew.
  if (bOpen) Activate();
}

void TZoom::Attach(LS50::TWindow* owner) {
  mOwner = owner;
  mFXScene.reset(new TFXScene(ModalLayerOf(owner), mContentSprite));
}

// Takes ownership of the picture: the destructor or Release deletes it. Null is refused with
// false.
bool TZoom::AddPic(TPic* pic) {
  if (!pic) return false;
  mPics.push_back(pic);
  if (pic->PeekSprite()) mContentSprite->AddChild(pic->PeekSprite(), false);
  pic->ClearChanged();
  return true;
}

bool TZoom::AddClickZone(TClickZone* zone) {
  if (!zone) return false;
  // The zone keeps the zoom's position as its offset, while the pointer methods pass it points
  // already relative to the picture. Its id is its index in mClickZones, so the order of adding
  // matters.
  zone->mOffset = mPosition;
  zone->mId = static_cast<int>(mClickZones.size());
  mClickZones.push_back(zone);
  zone->bChanged = false;
  return true;
}

// With duplicate names the first one added wins, so ShowPic, HidePic and GetPicKey never reach the
// later ones.
TPic* TZoom::FindPic(const str& name) const {
  for (TPic* pic : mPics)
    if (pic->GetName() == name) return pic;
  return nullptr;
}

bool TZoom::ShowPic(const str& name) {
  TPic* pic = FindPic(name);
  if (pic) pic->Show();
  return pic != nullptr;
}

bool TZoom::HidePic(const str& name) {
  TPic* pic = FindPic(name);
  if (pic) pic->Hide();
  return pic != nullptr;
}

str TZoom::GetPicKey(const str& name) const {
  TPic* pic = FindPic(name);
  return pic ? pic->mTextureKey : str();
}

// Unlike FindPic this goes on after a match: zones sharing a name are switched together.
void TZoom::SetClickZoneActive(const str& name, bool active) {
  for (TClickZone* zone : mClickZones)
    if (zone->GetName() == name) zone->SetActive(active);
}

// Only the first zone of that name is clicked, and this loop does not ask whether it is active.
bool TZoom::ClickZoneByName(const str& name) {
  for (TClickZone* zone : mClickZones) {
    if (zone->GetName() != name) continue;
    zone->PostClick(true);
    return true;
  }
  return false;
}

// Posts both global states on each call, even when the value stays the same. Closing through here
// alone neither fades nor drops the textures; Update does both before it calls this with false.
void TZoom::SetOpen(bool open) {
  bOpen = open;
  const str state = "zoom." + mZoomName;
  ForgetCursorZone();
  const char* value = open ? "open" : "close";
  if (open) {
    Activate();
    bFadeStart = true;
    bFadingIn = bFadingOut = bClosedPending = false;
    mFadeValue = 0;
    // Fade units per second: 1 / 0.5 gives 2, so an update of 0.1 s moves the fade by 0.2 and five
    // of them complete it.
    mFadeRate = 1.0f / mFadeDuration;
  }
  PostGamewindowMessage("Action", "Chapter", "SetGlobalState", state, value, "", 0);
  PostGamewindowMessage("Action", "Chapter", "SetGlobalState", "isanyzoomopen.state", value, "", 0);
  ForgetCursorZone();
}

// Passing false during a fade-out turns it round into a fade-in. mFadeValue is left alone, so a
// fade reversed at 0.4 climbs again from 0.4 without a jump.
void TZoom::Show(bool show) {
  if (show || bFadingOut) {
    bFadeStart = true;
    bFadingIn = bFadingOut = false;
  } else {
    bFadingOut = true;
    bFadeStart = bFadingIn = false;
  }
  bClosedPending = false;
}

// Restarts the fade-in from the present fade value; it neither sets bOpen nor loads textures,
// which is left to SetOpen.
void TZoom::ForceOpen() {
  bFadeStart = true;
  bFadingIn = bFadingOut = bClosedPending = false;
}

// The particles are hidden at once, at the start of the fade; Update shows them again only when a
// fade-in is complete. bOpen stays true until the closing step.
void TZoom::StartFadeOut() {
  bFadingOut = true;
  bFadeStart = bFadingIn = bClosedPending = false;
  if (mFXScene) mFXScene->HideParticles();
}

void TZoom::ForceClose() { StartFadeOut(); }

void TZoom::Activate() {
  mBackgroundSprite->SetTexture(TResourceManager::Instance()->GetTexture(mBackgroundKey));
  for (TPic* pic : mPics) pic->Resume();
}

void TZoom::Deactivate() {
  mBackgroundSprite->SetTexture(LS50::TTexturePtr());
  for (TPic* pic : mPics) pic->Suspend();
}

// Drops the pictures for good, where Deactivate only suspends them. Each sprite is taken out of
// the content sprite before its picture is deleted, and the list is emptied so that the destructor
// does not delete them twice. Click zones stay.
void TZoom::Release() {
  mBackgroundSprite->SetTexture(LS50::TTexturePtr());
  for (TPic* pic : mPics) {
    pic->ClearImage();
    pic->mTextureKey = str();
  }
  for (TPic* pic : mPics) {
    mContentSprite->RemoveChild(pic->PeekSprite());
    delete pic;
  }
  mPics.clear();
}

void TZoom::Update(float seconds) {
  // Not part of the chain below: the update that finds the start flag also makes the first fade
  // step.
  if (bFadeStart) {
    bFadeStart = false;
    bFadingIn = true;
  }
  if (bFadingIn) {
    mFadeValue += seconds * mFadeRate;
    if (mFadeValue >= 1.0f) {
      mFadeValue = 1.0f;
      bFadingIn = false;
      mFadeSprite->mSpec.alpha = 1.0f;
      if (mFXScene) mFXScene->ShowParticles();
    }
  } else if (bFadingOut) {
    mFadeValue -= seconds * mFadeRate;
    if (mFadeValue <= 0.0f) {
      mFadeValue = 0.0f;
      bFadingOut = false;
      // Closing waits for the next update, so the zoom can still be drawn once at alpha 0 before
      // its textures go.
      bClosedPending = true;
      mFadeSprite->mSpec.alpha = 0.0f;
    }
  } else if (bClosedPending) {
    // Cleared so that a further update of the closed zoom cannot post the closing states again.
    bClosedPending = false;
    Deactivate();
    SetOpen(false);
  } else if (bOpen) {
    // Reached only when no fade is running, so movies stand still while the zoom fades.
    for (TPic* pic : mPics)
      if (pic->HasMovie()) pic->UpdateVideo(seconds);
  }
}

void TZoom::Draw() {
  // The alpha still belongs to an earlier phase until Update has begun the fade; drawing now could
  // flash the picture.
  if (bFadeStart) return;
  if (bFadingIn || bFadingOut) mFadeSprite->mSpec.alpha = mFadeValue;
  mCloseButton->Draw();
  mFadeSprite->Draw(kIdentity, -1);
}

// Turns a scene point into one relative to the picture's top left corner: with the background at
// (100, 80), (150, 100) becomes (50, 20). Subtracting mCloseOffset then gives the border's
// coordinates, here (84, 49).
LS50::TPoint TZoom::ZonePoint(const LS50::TPoint& point) const {
  const LS50::TVec3& row = mBackgroundSprite->mSpec.matrix.row[2];
  return LS50::TPoint(static_cast<int>(point.x - row.x), static_cast<int>(point.y - row.y));
}

bool TZoom::OnMouseDown(const LS50::TPoint& point) {
  const LS50::TPoint zonePoint = ZonePoint(point);
  const LS50::TPoint buttonPoint(static_cast<int>(zonePoint.x - mCloseOffset.x),
                                 static_cast<int>(zonePoint.y - mCloseOffset.y));
  // The button hears the press even during a fade-out, but starts a closing only outside one.
  // Otherwise the press goes on to the zones.
  if (mCloseButton->OnMouseDown(buttonPoint) && !bFadingOut) {
    StartFadeOut();
    return true;
  }
  for (TClickZone* zone : mClickZones)
    if (zone->IsActive() && zone->OnMouseDown(zonePoint, true)) return true;
  // Takes the untranslated point, because the background's matrix already holds the position. A
  // press on the picture that met no zone is swallowed; one beside it closes the zoom, unless a
  // fade is running.
  if (mBackgroundSprite->HitTest(point, kIdentity, 10, -1)) return true;
  if (bFadeStart || bFadingIn || bFadingOut) return false;
  StartFadeOut();
  return true;
}

bool TZoom::OnMouseMove(const LS50::TPoint& point) {
  const LS50::TPoint zonePoint = ZonePoint(point);
  mCloseButton->OnMouseMove(LS50::TPoint(static_cast<int>(zonePoint.x - mCloseOffset.x),
                                         static_cast<int>(zonePoint.y - mCloseOffset.y)));
  for (TClickZone* zone : mClickZones)
    if (zone->IsActive() && zone->OnMouseMove(zonePoint)) return true;
  return mBackgroundSprite->HitTest(point, kIdentity, 10, -1);
}

bool TZoom::OnMouseUp(const LS50::TPoint& point) {
  const LS50::TPoint zonePoint = ZonePoint(point);
  mCloseButton->OnMouseUp(LS50::TPoint(static_cast<int>(zonePoint.x - mCloseOffset.x),
                                       static_cast<int>(zonePoint.y - mCloseOffset.y)));
  // Letting go of a carried item counts as a press, so it can be dropped on a zone. A release
  // beside the picture can therefore close the zoom as well.
  if (ItemInHand()) return OnMouseDown(point);
  return false;
}

void TZoom::ShowAllClickZones(bool on) { ShowZoneOverlay(on, mClickZones, mContentSprite, &mZoneOverlay); }

// The parent, when given, owns the new element; without one the caller must delete it. Neither the
// open state nor the fade is written.
TiXmlElement* TZoom::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("zoom");
  element->SetAttribute("name", mZoomName.c_str());
  auto* pics = new TiXmlElement("piclist");
  for (const TPic* pic : mPics) pic->Save(pics);
  element->LinkEndChild(pics);
  auto* zones = new TiXmlElement("clickzonelist");
  for (const TClickZone* zone : mClickZones) zone->Save(zones);
  element->LinkEndChild(zones);
  if (mFXScene) mFXScene->Save(element);
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TZoom::Load(const TiXmlElement* element) {
  if (!element) return;
  LoadPicList(element->FirstChildElement("piclist"), mPics);
  LoadZoneList(element->FirstChildElement("clickzonelist"), mClickZones);
  if (mFXScene) mFXScene->Load(element->FirstChildElement("fx_scene"));
}
