#include "app/main_menu.h"

#include "app/game_main.h"
#include "app/settings.h"
#include "app/studio_logo.h"
#include "core/base/clock.h"
#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "core/script/window_script.h"
#include "core/files/xml_document.h"
#include "play/click_zone.h"
#include "play/global_states.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/image.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

namespace {

const int kEscape = 27;
const char* const kSceneFile = "mainmenu/mainmenu.xml";

LS50::TWindowScript* MainScript() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  return manager ? manager->GetScript() : nullptr;
}

LS50::TPrefsDB* Prefs() {
  TSettings* settings = TSettings::Instance();
  return settings ? settings->GetPrefs() : nullptr;
}

// The user of the progress queries: "curuser", -1 (the globals) when unset.
int CurrentUser(LS50::TPrefsDB* prefs) { return prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal); }

// A window of 1024 by 768 in a new modal layer named name, described by
// the script file.
void PushScriptLayer(const LS50::str& name, const LS50::str& file) {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (!manager) return;
  if (!LS50::TFile::Exists(file)) {
    LS50::Trace(LS50::str::Printf("MainMenu: %s is missing; its screen is not shown.", file.c_str()));
    return;
  }
  LS50::TModalWindow* modal = new LS50::TModalWindow;
  modal->SetName(name);
  LS50::TWindow* window = new LS50::TWindow;
  window->SetSize(1024, 768);
  manager->RunModal(window, file);
  modal->AddChild(window, false);
  manager->PushModal(modal);
}

int IntAttribute(const TiXmlElement* element, const char* name, int fallback) {
  int value = fallback;
  element->QueryIntAttribute(name, &value);
  return value;
}

LS50::str TextAttribute(const TiXmlElement* element, const char* name) {
  const char* text = element->Attribute(name);
  return text ? LS50::str(text) : LS50::str();
}

}  // namespace

TMainMenu::TMainMenu() {
  LS50::Trace("--==MAINMENU PREINIT==--");
  SetName("mainmenu");
  SetSize(1024, 768);
  // The platform has no call to raise the application window yet.
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TModalWindow* top = manager ? manager->GetTopModal() : nullptr) top->SetDefaultFocus(this);
  mRefreshTask = new TTextureRefreshTask(this);
  if (platform) platform->AddTextureRefreshTask(mRefreshTask);
  mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mRoot->mSpec.blendMode = 0;
  mGlobalStates = new TGlobalStates;
  LS50::Trace("--==MAINMENU PREINIT==--");
}

TMainMenu::~TMainMenu() {
  if (!mReleased) ReleaseScene();
}

void TMainMenu::Init(LS50::TWindowStyle& style) {
  LS50::Trace("MAINMENU INIT");
  if (gPrefsCorrupted) {
    PushScriptLayer("prefs.dat corrupted", "scripts/prefsdatcorrupted.lua");
    gPrefsCorrupted = false;
  }
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  mLastClock = clock ? static_cast<unsigned>(clock->GetTime()) : 0;
  SetTimer(13, 1);
  LS50::TWindow::Init(style);
  LS50::Trace("MAINMENU INIT SUCCESSFULL");
}

void TMainMenu::LoadScene() {
  LS50::TiXmlDocument document;
  if (document.LoadFile(LS50::str(kSceneFile))) {
    for (const TiXmlElement* element = document.FirstChildElement("mainmenu"); element;
         element = element->NextSiblingElement("mainmenu"))
      ReadScene(element);
  } else {
    LS50::Trace(LS50::str::Printf("MainMenu: cannot read %s; the menu stays empty.", kSceneFile));
  }
  gFirstMainMenuVisit = false;
  if (LS50::TPrefsDB* prefs = Prefs()) mMoonView = prefs->GetInt("moonvew", 0, CurrentUser(prefs));
  SetGlobalState("moon.view.state", LS50::str::Printf("%d", mMoonView));
  mScenePending = false;
}

void TMainMenu::ReadScene(const TiXmlElement* scene) {
  for (const TiXmlElement* element = scene->FirstChildElement(); element; element = element->NextSiblingElement()) {
    const LS50::str kind(element->Value());
    if (kind == LS50::str("pic")) {
      TPic* pic = new TPic;
      pic->name = TextAttribute(element, "name");
      pic->texture = TextAttribute(element, "texture");
      pic->sprite = LS50::TSprite::Create(IntAttribute(element, "layer", 0), LS50::TTexture::Get(pic->texture));
      PlaceTopLeft(pic->sprite, static_cast<float>(IntAttribute(element, "x", 0)),
                   static_cast<float>(IntAttribute(element, "y", 0)), 1);
      AddPic(pic);
    } else if (kind == LS50::str("clickzone")) {
      const int x = IntAttribute(element, "x", 0), y = IntAttribute(element, "y", 0);
      TClickZone* zone = new TClickZone(IntAttribute(element, "active", 1) != 0, TextAttribute(element, "name"), "rect",
                                        {}, x, y, x + IntAttribute(element, "w", 0), y + IntAttribute(element, "h", 0),
                                        false, false);
      AddClickZone(zone, TextAttribute(element, "lua"));
    } else {
      LS50::Trace(LS50::str::Printf("MainMenu: unknown scene element <%s> skipped.", kind.c_str()));
    }
  }
}

bool TMainMenu::AddPic(TPic* pic) {
  if (!pic) return false;
  mPics.push_back(pic);
  mRoot->AddChild(pic->sprite, false);
  return true;
}

bool TMainMenu::AddClickZone(TClickZone* zone, const LS50::str& lua) {
  if (!zone) return false;
  zone->mId = static_cast<int>(mZones.size());
  mZones.push_back(zone);
  mZoneLua.push_back(lua);
  return true;
}

TMainMenu::TPic* TMainMenu::FindPic(const LS50::str& name) const {
  for (TPic* pic : mPics)
    if (pic->name == name) return pic;
  return nullptr;
}

LS50::str TMainMenu::GetPicKey(const LS50::str& name) const {
  const TPic* pic = FindPic(name);
  return pic ? pic->texture : LS50::str("FlyingSausage");
}

void TMainMenu::ReleaseScene() {
  for (TClickZone* zone : mZones) delete zone;
  mZones.clear();
  mZoneLua.clear();
  for (TPic* pic : mPics) {
    mRoot->RemoveChild(pic->sprite);
    delete pic;
  }
  mPics.clear();
  delete mGlobalStates;
  mGlobalStates = nullptr;
  if (mRefreshTask) {
    if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->RemoveTextureRefreshTask(mRefreshTask);
    delete mRefreshTask;
    mRefreshTask = nullptr;
  }
  mReleased = true;
}

void TMainMenu::SyncMoonView() {
  LS50::TPrefsDB* prefs = Prefs();
  if (!prefs) return;
  const int view = prefs->GetInt("moonvew", 0, CurrentUser(prefs));
  if (view == mMoonView) return;
  mMoonView = view;
  SetGlobalState("moon.view.state", LS50::str::Printf("%d", mMoonView));
}

bool TMainMenu::OnTimer() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  const unsigned now = clock ? static_cast<unsigned>(clock->GetTime()) : 0;
  mLastClock = now;
  if (mScenePending && !mReleased) LoadScene();
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  SyncMoonView();
  return true;
}

void TMainMenu::Draw() {
  LS50::T2dDrawGuard guard;
  mRoot->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}

bool TMainMenu::OnMouseDown(LS50::TPoint point) {
  for (size_t i = 0; i < mZones.size(); ++i) {
    if (!mZones[i]->StillContains(point)) continue;
    // Copied: the text may open a screen that releases this scene.
    const LS50::str lua = mZoneLua[i];
    if (lua.ByteLength() > 0) {
      if (LS50::TWindowScript* script = MainScript()) script->DoLuaString(lua);
    }
    return true;
  }
  return false;
}

bool TMainMenu::OnMouseMove(LS50::TPoint point) {
  for (TClickZone* zone : mZones)
    if (zone->StillContains(point)) return true;
  return false;
}

bool TMainMenu::OnKeyDown(int key, int) {
  if (key != kEscape) return false;
  if (LS50::TWindowScript* script = MainScript()) script->DoLuaString("DoModal('scripts/quit.lua');");
  return true;
}

void TMainMenu::SetClickZone(const LS50::str& name, bool active) {
  for (TClickZone* zone : mZones)
    if (zone->mObjectName == name) zone->SetActive(active);
}

void TMainMenu::RunScript(const LS50::str& file) {
  if (LS50::TWindowScript* script = MainScript()) script->RunScript(file);
}

void TMainMenu::RunScript_Over(const LS50::str& file) { PushScriptLayer(file, file); }

void TMainMenu::SetGlobalState(const LS50::str& key, const LS50::str& value) {
  if (mGlobalStates) mGlobalStates->SetSilently(key, value);
}

LS50::str TMainMenu::GetGlobalState(const LS50::str& key, const LS50::str& defaultValue) const {
  return mGlobalStates ? mGlobalStates->Get(key, defaultValue) : defaultValue;
}

void TMainMenu::FlushGlobalState(const LS50::str& key) {
  if (mGlobalStates) mGlobalStates->Remove(key, true);
}

void TMainMenu::FlushGlobalStates() {
  if (mGlobalStates) mGlobalStates->Clear();
}

bool TMainMenu::IsGameFinishedBefore() const {
  LS50::TPrefsDB* prefs = Prefs();
  return prefs && prefs->GetStr("isgamefinished", "no", CurrentUser(prefs)) == LS50::str("yes");
}

bool TMainMenu::NotViewedOnce(const char* finishedKey, const char* viewedKey) {
  LS50::TPrefsDB* prefs = Prefs();
  if (!prefs) return false;
  const int user = CurrentUser(prefs);
  if (prefs->GetStr(finishedKey, "no", user) != LS50::str("yes")) return false;
  if (prefs->GetStr(viewedKey, "no", user) != LS50::str("no")) return false;
  prefs->SetStr(viewedKey, "yes", user, true);
  TSettings::SaveAndSign();
  return true;
}

bool TMainMenu::CurrentUserHasSave() const {
  LS50::TPrefsDB* prefs = Prefs();
  return prefs && prefs->GetStr("savedlevel", "nosavedlevel", CurrentUser(prefs)) != LS50::str("nosavedlevel");
}

void TMainMenu_Button::Init(LS50::TWindowStyle& style) {
  LS50::TButton::Init(style);
  LS50::TWindow* image = FindChildWindow("image1", 1);
  if (image && image->IsKindOf(LS50::TImage::ClassId())) {
    const LS50::TRect& r = image->GetRect();
    image->SetPosition(r.left, r.top + 1);
  }
}
