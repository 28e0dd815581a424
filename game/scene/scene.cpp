/*
 * Holds a scene's content and passes frames, drawing and pointer events on to it. Pictures and
 * models hang under the front layer and the background texture sits on the back layer, so alpha,
 * scale and drawing work on whole layers. Activate fetches textures and resumes what Deactivate
 * suspended, while Release deletes the pictures for good. The order of the zoom and click zone
 * lists matters: the first open zoom takes pointer events, and without one the first active zone
 * that accepts an event ends the search.
 */
#include "scene/scene.h"

#include <algorithm>
#include <cmath>

#include "widgets/overlay_cursor.h"
#include "base/settings.h"
#include "core/services/prefs_db.h"
#include "scene/fx_scene.h"
#include "scene/fx_particle_task.h"
#include "scene/model_node.h"
#include "scene/hint_item.h"
#include "scene/shine_item.h"
#include "media/ambient_system.h"
#include "media/sound_system.h"
#include "scene/click_zone.h"
#include "media/resource_manager.h"
#include "scene/pic.h"
#include "scene/scene_host.h"
#include "scene/scene_lists.h"
#include "scene/scene_object.h"
#include "scene/scripted_object.h"
#include "scene/zoom.h"
#include "render/sprite.h"

using LS50::str;

// The inner read supplies the profile number for the outer one. Without settings or preferences
// the answer is -1, which Activate treats like every mode other than 0: no sparkles.
int CurrentGameMode() {
  TSettings* settings = TSettings::Instance();
  LS50::TPrefsDB* prefs = settings ? settings->GetPrefs() : nullptr;
  if (!prefs) return -1;
  return prefs->GetInt("gamemode", -1, prefs->GetInt("curuser", 0, -1));
}

namespace {
const LS50::TDrawSpec kIdentity(LS50::TVec2(0, 0), 1.0f, 1.0f, 0);

str HeldItem() {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  return cursor ? cursor->GetItemInHand() : str();
}

// Row 2 of the matrix is the translation; rows 0 and 1, which carry scale and rotation, stay as
// they are.
void SetPosition(const LS50::TSpritePtr& sprite, float x, float y) {
  sprite->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
}
}  // namespace

TScene::TScene(LS50::TWindow* owner)
    : mFrontLayer(LS50::TSprite::Create(0, LS50::TTexturePtr())),
      mBackLayer(LS50::TSprite::Create(0, LS50::TTexturePtr())),
      mOwner(owner) {
  mFrontLayer->mSpec.blendMode = 0;
  SetPosition(mBackLayer, 0, 0);
  mBackLayer->mSpec.centre = LS50::TVec2(0, 0);
  mBackLayer->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mBackLayer->mSpec.blendMode = 0;
  // The FX scene is given the front layer, so this has to come after that sprite exists.
  mFXScene.reset(new TFXScene(ModalLayerOf(owner), mFrontLayer));
}

TScene::~TScene() {
  for (TObject* object : mObjects) delete object;
  for (TPic* pic : mPics) delete pic;
  for (TZoom* zoom : mZooms) delete zoom;
  for (TClickZone* zone : mClickZones) delete zone;
  for (TSceneModel* model : mModels) {
    // The sprite is reached through the model, so it is unhooked before the model is deleted.
    mFrontLayer->RemoveChild(model->GetSprite());
    delete model;
  }
  for (THoShines* sparkle : mSparkles) delete sparkle;
  mObjects.clear();
  mPics.clear();
  mZooms.clear();
  mClickZones.clear();
  mModels.clear();
  mSparkles.clear();
  mFXScene.reset();
}

// An object already listed is not added twice, since the destructor would then delete it twice;
// the answer is still true.
bool TScene::AddObject(TObject* object) {
  if (!object) return false;
  if (std::find(mObjects.begin(), mObjects.end(), object) == mObjects.end()) mObjects.push_back(object);
  return true;
}

// The destructor no longer reaches the object afterwards, so the caller must see to its deletion.
void TScene::RemoveObject(TObject* object) {
  mObjects.erase(std::remove(mObjects.begin(), mObjects.end(), object), mObjects.end());
}

bool TScene::AddPic(TPic* pic) {
  if (!pic) return false;
  mPics.push_back(pic);
  if (pic->PeekSprite()) mFrontLayer->AddChild(pic->PeekSprite(), false);
  // Whatever was set up before this point counts as the description's own state; only later
  // changes bring a still picture into the save.
  pic->ClearChanged();
  return true;
}

bool TScene::AddModel(TSceneModel* model) {
  if (!model) return false;
  mModels.push_back(model);
  mFrontLayer->AddChild(model->GetSprite(), false);
  return true;
}

TSceneModel* TScene::FindModel(const str& name) const {
  for (TSceneModel* model : mModels)
    if (model->GetName() == name) return model;
  return nullptr;
}

bool TScene::AddClickZone(TClickZone* zone) {
  if (!zone) return false;
  // The id is the position at the time of adding. The third zone gets 2 and keeps it when
  // SortClickZones moves it, so it is no index into the sorted list.
  zone->mId = static_cast<int>(mClickZones.size());
  mClickZones.push_back(zone);
  zone->bChanged = false;
  return true;
}

bool TScene::AddZoom(TZoom* zoom) {
  if (!zoom) return false;
  zoom->Attach(mOwner);
  mZooms.push_back(zoom);
  return true;
}

// Reversing after each added zoom puts the newest first: A gives [A], B gives [B, A], C gives [C,
// A, B].
void TScene::ReverseZooms() { std::reverse(mZooms.begin(), mZooms.end()); }

// Zones that compare equal keep their relative order, which decides which of two overlapping ones
// gets the event.
void TScene::SortClickZones() { std::stable_sort(mClickZones.begin(), mClickZones.end(), &TClickZone::ZoneBefore); }

void TScene::AddHint(THintItem* hint) { mHints.emplace_back(hint); }
void TScene::AddShine(TShineItem* shine) { mShines.emplace_back(shine); }

// The record starts inactive and unplayed, so Activate passes over it until its active flag is
// set.
void TScene::AddHoShine(int x1, int y1, int x2, int y2, const str& name) {
  auto* sparkle = new THoShines;
  sparkle->x1 = x1;
  sparkle->y1 = y1;
  sparkle->x2 = x2;
  sparkle->y2 = y2;
  sparkle->name = name;
  mSparkles.push_back(sparkle);
}

// Every gray object of that name gets the owner, not just the first. The kind test is what makes
// the cast valid.
void TScene::SetGrayObjectOwner(const str& objectName, const str& redObjectName) {
  for (TObject* object : mObjects)
    if (object->mKind == "gray" && object->mName == objectName)
      static_cast<TGrayObject*>(object)->mRedObjectName = redObjectName;
}

TObject* TScene::FindObject(const str& name) const {
  for (TObject* object : mObjects)
    if (object->mName == name) return object;
  return nullptr;
}

// The scene's own pictures come first, so one of them hides a zoom picture of the same name.
TPic* TScene::FindPic(const str& name) const {
  for (TPic* pic : mPics)
    if (pic->GetName() == name) return pic;
  for (TZoom* zoom : mZooms)
    if (TPic* pic = zoom->FindPic(name)) return pic;
  return nullptr;
}

TZoom* TScene::FindZoom(const str& name) const {
  for (TZoom* zoom : mZooms)
    if (zoom->GetZoomName() == name) return zoom;
  return nullptr;
}

TClickZone* TScene::FindClickZone(const str& name) const {
  for (TClickZone* zone : mClickZones)
    if (zone->GetName() == name) return zone;
  return nullptr;
}

// A scene picture's key is returned even when it is empty, while an empty answer from a zoom lets
// the search go on. An unknown name gives the fixed string at the end, so callers can't test for
// an empty key to detect it.
str TScene::GetPicKey(const str& name) const {
  for (TPic* pic : mPics)
    if (pic->GetName() == name) return pic->mTextureKey;
  for (TZoom* zoom : mZooms) {
    const str key = zoom->GetPicKey(name);
    if (key.ByteLength() > 0) return key;
  }
  return "FlyingSausage";
}

// Walks from the back of the list, so with several zooms open it names the one Draw paints last.
str TScene::GetOpenZoomName() const {
  for (auto it = mZooms.rbegin(); it != mZooms.rend(); ++it)
    if ((*it)->IsOpen()) return (*it)->GetZoomName();
  return str();
}

boost::shared_ptr<LS50::TSprite> TScene::GetRootSprite(bool foldCentre) {
  if (foldCentre) {
    // Moves the centre into the translation: position (100, 50) with centre (10, 20) becomes (110,
    // 70) with centre (0, 0). A repeated call adds nothing, because the centre is already zero.
    LS50::TDrawSpec& spec = mFrontLayer->mSpec;
    spec.matrix.row[2].x += spec.centre.x;
    spec.matrix.row[2].y += spec.centre.y;
    spec.centre = LS50::TVec2(0, 0);
  }
  return mFrontLayer;
}

// Without green objects the list is empty, not null, and still has to be deleted.
std::vector<TObject*>* TScene::GetGreenObjects() const {
  auto* list = new std::vector<TObject*>;
  for (TObject* object : mObjects)
    if (object->mKind == "green") list->push_back(object);
  return list;
}

// An unknown particle gives the origin, which can't be told from a particle that really is there.
LS50::TVec3 TScene::GetParticlePosition(const str& name) const {
  LS50::TSpritePtr sprite = mFXScene ? mFXScene->GetParticle(name) : LS50::TSpritePtr();
  return sprite ? sprite->mSpec.matrix.row[2] : LS50::TVec3(0, 0, 1);
}

bool TScene::ShowPic(const str& name) { return SetPicShown(name, true); }

bool TScene::HidePic(const str& name) { return SetPicShown(name, false); }

// Stops at the first match. The zooms are asked only when no scene picture has the name, so a zoom
// picture of the same name stays as it was.
bool TScene::SetPicShown(const str& name, bool shown) {
  for (TPic* pic : mPics) {
    if (pic->GetName() != name) continue;
    shown ? pic->Show() : pic->Hide();
    return true;
  }
  for (TZoom* zoom : mZooms)
    if (shown ? zoom->ShowPic(name) : zoom->HidePic(name)) return true;
  return false;
}

// The name may be the zone's own, its green object's or, for a bHo zone, its hidden-object
// scene's. All matches switch, here and in every zoom, open or not.
void TScene::SetClickZoneActive(const str& name, bool active) {
  for (TClickZone* zone : mClickZones)
    if (zone->GetName() == name || zone->mGreenObject == name || (zone->bHo && zone->mHoScene == name))
      zone->SetActive(active);
  for (TZoom* zoom : mZooms) zoom->SetClickZoneActive(name, active);
}

bool TScene::SetCursorText(const str& zoneName, const str& text) {
  TClickZone* zone = FindClickZone(zoneName);
  if (zone) zone->mCursorText = text;
  return zone != nullptr;
}

// Open zooms are tried first, from the back of the list. If none takes the name, the scene's own
// zone is clicked even while a zoom is open, with no test of position or active state.
bool TScene::ClickByName(const str& name) {
  for (auto it = mZooms.rbegin(); it != mZooms.rend(); ++it)
    if ((*it)->IsOpen() && (*it)->ClickZoneByName(name)) return true;
  TClickZone* zone = FindClickZone(name);
  if (!zone) return false;
  zone->PostClick(false);
  return true;
}

void TScene::SetZoomOpen(const str& zoomName, bool open) {
  auto found = std::find_if(mZooms.begin(), mZooms.end(),
                            [&](const TZoom* zoom) { return zoom->GetZoomName() == zoomName; });
  if (found == mZooms.end()) return;
  // The pointer is copied out because erase invalidates the iterator. The zoom then moves to the
  // front whether it opened or closed: opening C in [A, B, C] gives [C, A, B], and FirstOpenZoom
  // finds C.
  TZoom* zoom = *found;
  zoom->SetOpen(open);
  mZooms.erase(found);
  mZooms.insert(mZooms.begin(), zoom);
}

// True means the object was found; it says nothing about whether the state exists.
bool TScene::SetScriptedObjectState(const str& objectName, const str& stateName, bool enterNow) {
  for (TObject* object : mObjects) {
    if (object->mKind != "scripted" || object->mName != objectName) continue;
    static_cast<TScriptedObject*>(object)->SetState(stateName, enterNow);
    return true;
  }
  return false;
}

void TScene::ShowAllClickZones(bool on) {
  ShowZoneOverlay(on, mClickZones, mFrontLayer, &mZoneOverlay);
  for (TZoom* zoom : mZooms) zoom->ShowAllClickZones(on);
  bZonesShown = on;
}

// Matches the zone's activator, not its own name, and leaves the zones inside zooms alone.
void TScene::ReenableClickZones(const str& name) {
  for (TClickZone* zone : mClickZones)
    if (zone->mActivator == name) zone->Activate();
}

void TScene::ShowModels() {
  for (TSceneModel* model : mModels)
    if (model->GetSprite()) model->GetSprite()->SetVisible(true);
}

void TScene::Activate() {
  bPicsInUse = true;
  bBackgroundHeld = true;
  // Fetched by key on each activation, because Deactivate takes the texture off the layer.
  mBackLayer->SetTexture(TResourceManager::Instance()->GetTexture(mBackgroundKey));
  for (TPic* pic : mPics) pic->Resume();
  if (mChapter) {
    // Copied: loading a neighbour must not disturb the walk.
    const std::vector<str> neighbours = mNeighbourScenes;
    for (const str& name : neighbours)
      if (!mChapter->HasScene(name)) mChapter->LoadScene(name, str());
  }
  if (mAmbience.ByteLength() > 0) TAmbientSystem::Instance()->PlayAmbient(mAmbience);
  if (CurrentGameMode() == 0) {
    for (THoShines* sparkle : mSparkles) {
      if (!sparkle->active) continue;
      // The sound plays once per sparkle record, but the particle is created at every activation
      // while the sparkle is active.
      if (!sparkle->played) {
        if (TSoundSystem* sounds = TSoundSystem::Instance()) sounds->PlaySound("ho_scene_activation", false);
        sparkle->played = true;
      }
      // The particle goes to the middle of the rectangle. Dividing by 2.0f keeps halves: 100 and
      // 201 give 150.5.
      mFXScene->CreateParticle(sparkle->name, "images/particles/shine_big.lua", (sparkle->x1 + sparkle->x2) / 2.0f,
                               (sparkle->y1 + sparkle->y2) / 2.0f, 666, 1);
    }
  }
  // In a scene without this object the call finds nothing and changes nothing.
  SetScriptedObjectState("bg23.sam.script", "first", true);
  mFXScene->ResumeParticles();
}

void TScene::Reactivate() {
  // While Deactivate is dropping textures, a call back into here would fetch them again.
  if (bDeactivating) return;
  // Activate raises bBackgroundHeld, so the earlier value is kept and put back: refreshing a scene
  // must not change whether it counts as holding its background.
  const bool held = bBackgroundHeld;
  Activate();
  bBackgroundHeld = held;
}

void TScene::Deactivate() {
  bBackgroundHeld = false;
  bDeactivating = true;
  mBackLayer->SetTexture(LS50::TTexturePtr());
  for (TPic* pic : mPics) pic->Suspend();
  mFXScene->PauseParticles();
  bDeactivating = false;
}

// Unlike Deactivate this can't be undone by Activate, since the pictures and the background key
// are gone. Objects, zones, models and zooms stay listed until the destructor.
void TScene::Release() {
  for (TPic* pic : mPics) {
    // The sprite is shared and may outlive its picture, so its texture is taken off before the
    // picture is deleted.
    pic->ClearImage();
    pic->mTextureKey = str();
  }
  mBackLayer->SetTexture(LS50::TTexturePtr());
  mBackgroundKey = str();
  for (TZoom* zoom : mZooms) zoom->Release();
  for (TPic* pic : mPics) {
    mFrontLayer->RemoveChild(pic->PeekSprite());
    delete pic;
  }
  mPics.clear();
  mFXScene->Clear();
}

// An object added during the first loop is updated in the same frame. The other loops hold
// iterators, so nothing they call may add to or remove from the list being walked.
void TScene::Update(float seconds) {
  // By index: an update may post scripts that add objects.
  for (size_t i = 0; i < mObjects.size(); ++i) mObjects[i]->Update(seconds);
  for (TZoom* zoom : mZooms)
    if (zoom->IsOpen()) zoom->Update(seconds);
  // The result can be ignored because the picture records the movie's end itself.
  for (TPic* pic : mPics)
    if (pic->HasMovie()) pic->UpdateVideo(seconds);
  for (TClickZone* zone : mClickZones) zone->Update(seconds);
  for (TSceneModel* model : mModels) model->Update();
}

void TScene::Draw() {
  // Both layers are children of the pivot while it exists, so drawing them here as well would
  // paint them twice.
  if (mScalePivot) {
    mScalePivot->Draw(kIdentity, -1);
  } else {
    mBackLayer->Draw(kIdentity, -1);
    (mRotationHolder ? mRotationHolder : mFrontLayer)->Draw(kIdentity, -1);
  }
  // Zooms come after the layers so that they lie over the scene.
  for (TZoom* zoom : mZooms)
    if (zoom->IsOpen()) zoom->Draw();
}

TZoom* TScene::FirstOpenZoom() const {
  for (TZoom* zoom : mZooms)
    if (zoom->IsOpen()) return zoom;
  return nullptr;
}

LS50::TPoint TScene::TransformPoint(const LS50::TPoint& point) const {
  if (!mRotationHolder) return point;
  // Rounding can push the sine slightly past 1, where asin gives NaN, hence the clamp. The result
  // lies between -90 and 90 degrees, so the holder's turn must stay in that range.
  const float angle = std::asin(std::max(-1.0f, std::min(1.0f, mRotationHolder->mSpec.matrix.row[0].y)));
  const float dx = point.x - mRotationCentre.x, dy = point.y - mRotationCentre.y;
  const float length = std::sqrt(dx * dx + dy * dy);
  float direction = std::atan2(dy, dx);
  if (direction < 0) direction += 2.0f * static_cast<float>(M_PI);
  // With centre (400, 300) and a sine of 1, the point (400, 400) has length 100 and direction 90
  // degrees; taking off 90 leaves 0, which gives (500, 300).
  direction -= angle;
  return LS50::TPoint(static_cast<int>(mRotationCentre.x + length * std::cos(direction)),
                      static_cast<int>(mRotationCentre.y + length * std::sin(direction)));
}

bool TScene::OnMouseDown(const LS50::TPoint& point) {
  // An open zoom shuts the scene's zones out completely: its answer is final even when it refuses
  // the press.
  if (TZoom* zoom = FirstOpenZoom()) return zoom->OnMouseDown(point);
  for (TClickZone* zone : mClickZones) {
    if (!zone->IsActive() || !zone->OnMouseDown(point, false)) continue;
    bMouseDownTaken = true;
    // Read after the zone has handled the press, so an item that the press put in the hand at once
    // counts as the held one.
    mPressItem = HeldItem();
    return true;
  }
  return false;
}

bool TScene::OnMouseMove(const LS50::TPoint& point) {
  if (TZoom* zoom = FirstOpenZoom()) return zoom->OnMouseMove(point);
  const LS50::TPoint turned = TransformPoint(point);
  for (TClickZone* zone : mClickZones)
    if (zone->IsActive() && zone->OnMouseMove(turned)) return true;
  return false;
}

bool TScene::OnMouseUp(const LS50::TPoint& point) {
  if (TZoom* zoom = FirstOpenZoom()) {
    // The zoom deals with this release, so a press the scene took earlier must not linger.
    bMouseDownTaken = false;
    return zoom->OnMouseUp(point);
  }
  const str item = HeldItem();
  // A taken press whose release went elsewhere (an entrance that changed
  // the scene, a window that opened over it) leaves the flag standing; the
  // item in hand shows whether this release still ends that press.
  if (bMouseDownTaken && item != mPressItem) bMouseDownTaken = false;
  // A release with an item in hand and no press to finish is a drop, offered to the zones as a
  // press. If a press left "key" in the hand, releasing with "key" only ends that press; the next
  // release, with no new press taken, tries the drop.
  if (item.ByteLength() > 0 && !bMouseDownTaken) {
    for (TClickZone* zone : mClickZones) {
      if (!zone->IsActive() || !zone->OnMouseDown(point, false)) continue;
      const LS50::TPoint turned = TransformPoint(point);
      LS50::Trace("Click up object: " + zone->GetName() + " , checked against: " +
                  (zone->bSpriteZone ? "sprite" : "rect") + str::Printf(", point: (%d,%d)", turned.x, turned.y) +
                  ", with item in hand: " + item);
      bMouseDownTaken = false;
      return true;
    }
  }
  bMouseDownTaken = false;
  return false;
}

bool TScene::AreTexturesReady() const {
  for (TPic* pic : mPics) {
    // PeekSprite is needed here: GetSprite would mark every picture changed and so put it into the
    // save.
    const LS50::TSpritePtr& sprite = pic->PeekSprite();
    // A picture without a sprite or texture holds nothing up; just a texture in load state 0 does.
    if (sprite && sprite->GetTexture() && sprite->GetTexture()->GetLoadState() == 0) return false;
  }
  return true;
}

void TScene::SetAlpha(float alpha) {
  mFrontLayer->mSpec.alpha = alpha;
  mBackLayer->mSpec.alpha = alpha;
}

// Without a pivot the request is dropped and mScale keeps its value, so CreateScalePivot has to
// come first.
void TScene::SetScale(float scale) {
  if (!mScalePivot) return;
  mScalePivot->mSpec.matrix.row[0].x = scale;
  mScalePivot->mSpec.matrix.row[1].y = scale;
  mScale = scale;
}

// A pivot at (400, 300) puts both layers at (-400, -300), translations that cancel out at scale 1.
// A further call reuses the sprite with the new centre and keeps the scale already set.
boost::shared_ptr<LS50::TSprite> TScene::CreateScalePivot(float x, float y) {
  if (!mScalePivot) mScalePivot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mPivotCentre = LS50::TVec2(x, y);
  SetPosition(mScalePivot, x, y);
  mScalePivot->mSpec.centre = LS50::TVec2(x, y);
  mScalePivot->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mScalePivot->mSpec.blendMode = 0;
  SetPosition(mBackLayer, -x, -y);
  mScalePivot->AddChild(mBackLayer, false);
  SetPosition(mFrontLayer, -x, -y);
  mScalePivot->AddChild(mFrontLayer, false);
  bPivotActive = true;
  return mScalePivot;
}

void TScene::RemoveScalePivot() {
  if (!mScalePivot) return;
  // The layers lose the offset that CreateScalePivot gave them; otherwise Draw, which paints them
  // separately once the pivot is gone, would show them shifted.
  SetPosition(mFrontLayer, 0, 0);
  mScalePivot->RemoveChild(mFrontLayer);
  SetPosition(mBackLayer, 0, 0);
  mScalePivot->RemoveChild(mBackLayer);
  mScalePivot.reset();
}
