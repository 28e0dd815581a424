// TPlatform: engine start-up and shutdown, and the platform services.

#include "core/services/platform.h"

#include <unistd.h>

#include "audio/ogg_data_source.h"
#include "audio/sound.h"
#include "audio/sound_manager.h"
#include "core/assets/asset_manager.h"
#include "core/files/file.h"
#include "core/files/file_data.h"
#include "core/services/game_state.h"
#include "core/assets/loader.h"
#include "core/services/metrics.h"
#include "core/services/settings_access.h"
#include "core/files/string_table.h"
#include "core/base/time_source.h"
#include "core/base/utf8.h"
#include "model3d/silhouette.h"
#include "platform/display.h"
#include "platform/game_callbacks.h"
#include "platform/machine_id.h"
#include "platform/platform_data.h"
#include "core/script/window_script.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "ui/mini_vec_draw.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

namespace LS50 {

namespace {

TPlatform* gPlatform = nullptr;

// A 12 by 19 arrow pointer, black outline on white, as PNG.
const unsigned char kSystemCursorPng[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
    0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x0c, 0x00, 0x00, 0x00, 0x13,
    0x08, 0x06, 0x00, 0x00, 0x00, 0xa4, 0xf5, 0xec, 0xa9, 0x00, 0x00, 0x00,
    0x56, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0xad, 0xd2, 0x41, 0x0a, 0xc0,
    0x20, 0x0c, 0x44, 0xd1, 0xb9, 0xff, 0xa5, 0xbf, 0x74, 0x21, 0x48, 0x1a,
    0x93, 0x09, 0xf8, 0xc1, 0x4d, 0x9b, 0x57, 0xb0, 0x2a, 0x49, 0x68, 0x18,
    0x53, 0xc4, 0xd7, 0x04, 0xb1, 0x73, 0x11, 0x67, 0x0e, 0x22, 0xd6, 0x21,
    0xb2, 0x2a, 0xc4, 0xad, 0x1b, 0xa2, 0x2a, 0x43, 0x74, 0x45, 0x84, 0xd3,
    0x89, 0xba, 0xa1, 0xb8, 0xfe, 0xe7, 0x60, 0x6f, 0x7a, 0x7f, 0xc5, 0x02,
    0xe1, 0x65, 0xfd, 0x97, 0x92, 0x87, 0x2d, 0x78, 0x7b, 0x29, 0x47, 0x57,
    0x3f, 0x0e, 0x2f, 0x3f, 0x7a, 0x43, 0xcb, 0x07, 0xec, 0x53, 0xa9, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82,
};

TMutex* RendererMutex() { return TRenderer::GetRenderMutex(); }

bool RendererDrawsNothing() {
  TRenderer* renderer = TRenderer::GetExisting();
  return renderer && renderer->GetOption(kGfxNullOption) == "1";
}

}  // namespace

TPlatform* TPlatform::GetInstance() { return gPlatform; }

TPlatform::TPlatform(TPlatformData* data) { Startup(data); }

TPlatform::~TPlatform() { Shutdown(); }

void TPlatform::Startup(TPlatformData* data) {
  mTextureRefreshTasks = new TTaskList();
  UpdateCheatMode();
  // The JPEG-2000 codec (OpenJPEG, which keeps no global state) needs no start-up or clean-up.
  gPlatform = this;
  SetSetting("memorymax", "536870912");
  SetSetting("virtualvram", "54525952");
  const str commandLine = GetGameCallbacks().commandLine;
  const int url = commandLine.Find("-url=");
  if (url >= 0) {
    const str rest = commandLine.Substr(url + 5);
    const int blank = rest.FindChar(' ');
    SetSetting("downloadurl", blank >= 0 ? rest.Substr(0, blank) : rest);
  }
  if (commandLine.Find("--stringtest") >= 0) SetSetting("stringtest", "1");
  mPlatformData = data;
  uint32_t seeds[12];
  for (int i = 0; i < 3; ++i) MakeSeedWords(seeds + i * 4);
  mPlatformData->GetRandom()->SeedByArray(seeds, 12);
  // The main window script; the window manager puts it on the platform task
  // list, which owns it from then on.
  if (TWindowManager* windows = GetWindowManager()) windows->SetScript(new TWindowScript());
  SetSetting("computerid", MakeComputerId());
  TFile::SetFileFolders(mPlatformData->GetUserFolder(), mPlatformData->GetCommonFolder(),
                        mPlatformData->GetDesktopFolder());
  // Usage metrics: always with "quickglance", else when posting is on and
  // not disabled by the service (no download at start-up).
  const bool quickglance = GetSettingBool("quickglance");
  if (quickglance) TFile::SetMetricsEnabled(true);
  if (quickglance || CheckPostSettings(false)) {
    if (TGameState::GetInstance()) TGameState::AddHandler(new TQuickglanceHandler());
  }
  TFile::BuildResourceMap();
  // "strings.xml", then the string files of the user and common folders.
  TStringTable* strings = GetStringTable();
  if (strings && strings->LoadStartupFiles() && GetWindowManager()) GetWindowManager()->SetTextLookup(true);
  Trace(str::Printf("%s, version %s.", GetBundleName().c_str(), GetBundleVersion().c_str()));
  RefreshResourceMap();
  SetSetting(kGameName, GetBundleName());
  SetSetting("version", GetBundleVersion());
  // The sound asset factories and the loader's graphics hooks must be in place before
  // the loader thread starts below, or its first sound or texture has no maker.
  TOggDataSourceBuilder::Register();
  TSound::Register();
  TLoaderHooks hooks;
  hooks.createContext = CreateLoaderGLContext;
  hooks.destroyContext = ReleaseLoaderGLContext;
  hooks.rendererMutex = RendererMutex;
  hooks.gfxNull = RendererDrawsNothing;
  TLoader::SetHooks(hooks);
  if (TAssetManager* assets = GetAssetManager()) assets->Update();  // starts the loader thread
  if (GetSettingBool("noflipcenter")) TTexture::SetNoFlipCenter();
}

void TPlatform::Shutdown() {
  // The outline buffers end with the engine, not at exit: the test runner
  // starts engines again in one process, and each must grow its buffers from
  // the first draw's 50 entries, not from the last engine's sizes.
  TSilhouette::FreeScratchBuffers();
  TStringTable* strings = GetStringTable();
  TAssetManager* assets = GetAssetManager();
  if (mPlatformData) {
    delete mPlatformData->GetWindowManager();
    mPlatformData->ClearWindowManager();
    mPlatformData->GetTaskList()->Clear();
  }
  TQmMiniVecDraw::DestroyInstance();
  if (TLoader* loader = assets ? assets->GetLoader() : nullptr) {
    loader->Join();
    loader->Stop();  // wakes it should it sleep on its semaphore
    loader->ReleaseFinished();
  }
  if (TRenderer::GetExisting()) {
    TViewContextScope context;  // the renderer frees GL objects
    TRenderer::DestroyInstance();
  }
  delete TSoundManager::GetInstance();
  gPlatform = nullptr;
  delete strings;
  delete assets;
  delete mPlatformData;
  mPlatformData = nullptr;
  // The bootstrapper has ended the game-state registry; a platform ended
  // without it still completes the metrics file before it is posted.
  TGameState::Destroy();
  if (CheckPostSettings(true)) PostMetrics();
  GetSettingsMap().clear();
  TFile::ClearResourceMap();
  delete mTextureRefreshTasks;
  mTextureRefreshTasks = nullptr;
}

TWindowManager* TPlatform::GetWindowManager() const {
  return mPlatformData ? mPlatformData->GetWindowManager() : nullptr;
}

TStringTable* TPlatform::GetStringTable() const { return mPlatformData ? mPlatformData->GetStringTable() : nullptr; }

TAssetManager* TPlatform::GetAssetManager() const {
  return mPlatformData ? mPlatformData->GetAssetManager() : nullptr;
}

TTaskList* TPlatform::GetTaskList() const { return mPlatformData ? mPlatformData->GetTaskList() : nullptr; }

bool TPlatform::AddTask(TTask* task) {
  if (!mPlatformData) return false;
  mPlatformData->GetTaskList()->AddTask(task);
  return true;
}

bool TPlatform::RemoveTask(TTask* task) {
  return mPlatformData && mPlatformData->GetTaskList()->RemoveTask(task);
}

void TPlatform::AddTextureRefreshTask(TTask* task) { mTextureRefreshTasks->AddTask(task); }

bool TPlatform::RemoveTextureRefreshTask(TTask* task) { return mTextureRefreshTasks->RemoveTask(task); }

// The engine's clock, so that scripts' waits, seeds and frame times follow
// a test's manual or virtual clock as the tasks' timers do.
unsigned TPlatform::GetTimer() { return GetEngineTimer(); }

void TPlatform::Sleep(unsigned ms) { TPlatformData::Sleep(ms); }

unsigned TPlatform::RandUInt() { return mPlatformData->GetRandom()->GetUInt(); }

float TPlatform::RandFloat() { return static_cast<float>(RandUInt() * 2.3283063671497593e-10); }

int TPlatform::RandRange(int a, int b) { return mPlatformData->GetRandom()->RandRange(a, b); }

void TPlatform::GetSeedWords(uint32_t words[4]) { MakeSeedWords(words); }

bool TPlatform::SetDisplayMode(int width, int height, bool fullScreen, bool anyMode, int samples) {
  TViewContextScope context;
  TRenderer* renderer = TRenderer::GetInstance();
  if (TLoader* loader = TLoader::GetInstance()) loader->NotifyLoaderOfDisplayChange();
  TWindowManager* windows = GetWindowManager();
  if (windows && !windows->GetScreen()) windows->SetScreen(new TScreen());
  // Every switch resizes it, not only the first: a root window left at the first mode's size would lay out
  // and take clicks for an area that is no longer the screen.
  if (windows) windows->GetScreen()->SetSize(width, height);
  const bool done = mPlatformData && mPlatformData->SetDisplayMode(width, height, fullScreen, anyMode, samples);
  renderer->SetOption("initcache", "1");
  renderer->SetOption("width", str::Printf("%d", width));
  renderer->SetOption("height", str::Printf("%d", height));
  renderer->PopClipRect();
  renderer->PushClipRect(TRect(0, 0, width, height));
  TQmMiniVecDraw::GetInstance();
  // What windows and game objects drew into textures of their own is drawn
  // again for the new mode.
  if (done) mTextureRefreshTasks->DoAll(0);
  return done;
}

void TPlatform::GetDisplayMode(int* width, int* height, bool* fullScreen, bool* anyMode, int* samples) const {
  const TDisplaySettings current = TDisplay::GetInstance()->GetDisplayMode();
  if (width) *width = current.width;
  if (height) *height = current.height;
  if (fullScreen) *fullScreen = current.fullScreen;
  if (anyMode) *anyMode = current.anyMode;
  if (samples) *samples = current.samples;
}

bool TPlatform::IsFullScreen() const { return TDisplay::GetInstance()->GetDisplayMode().fullScreen; }

bool TPlatform::SetFullScreen(bool fullScreen) {
  if (!fullScreen && !TDisplay::GetInstance()->WindowFitsDesktop()) return false;
  const TDisplaySettings current = TDisplay::GetInstance()->GetDisplayMode();
  if (current.fullScreen == fullScreen) return true;
  // The display's answer, not a plain true: a switch the screen refused
  // must not be reported as made.
  return SetDisplayMode(current.width, current.height, fullScreen, current.anyMode, current.samples);
}

bool TPlatform::AllowWindowed() const {
  return GetSettingBool("alwaysallowwindowed") || TDisplay::GetInstance()->WindowFitsDesktop();
}

void TPlatform::ShowCursor(bool visible) { TDisplay::GetInstance()->ShowCursor(visible); }

void TPlatform::SetCursor(const boost::shared_ptr<TTexture>& texture, int hotX, int hotY) {
  if (texture && texture->GetLoadState() == 0) texture->ForceLoad();
  if (mPlatformData) mPlatformData->SetCursor(texture, hotX, hotY);
}

void TPlatform::BringToFront() { TDisplay::GetInstance()->BringToFront(); }

bool TPlatform::IsRelativeMouse() const { return mPlatformData && mPlatformData->IsRelativeMouse(); }

str TPlatform::GetKeyName(int code) {
  switch (code) {
    case 13: return "Enter";
    case 27: return "Escape";
    case 9: return "Tab";
    case 127: return "Backspace";
    case 0xF700: return "Up";
    case 0xF701: return "Down";
    case 0xF702: return "Left";
    case 0xF703: return "Right";
    case 0xFFFF: return "Paste";
    case 0xF72C: return "PageUp";
    case 0xF72D: return "PageDown";
    case 0xF748: return "ShiftKey";
    case 0xF74A: return "ControlKey";
    case 0xF749: return "AltKey";
    case 0xF728: return "Delete";
    default: break;
  }
  if (code >= -100 && code <= -89) return str::Printf("F%d", code + 101);
  return str(static_cast<unsigned int>(code));
}

bool TPlatform::OpenURL(const str& text) { return mPlatformData && mPlatformData->OpenURL(text); }

namespace {
TPlatform::TOpenFailedHandler gOpenFailedHandler = nullptr;
}

void TPlatform::SetOpenFailedHandler(TOpenFailedHandler handler) { gOpenFailedHandler = handler; }

TPlatform::TOpenFailedHandler TPlatform::GetOpenFailedHandler() { return gOpenFailedHandler; }

bool TPlatform::SetClipboardText(const str& text) { return mPlatformData && mPlatformData->SetClipboardText(text); }

str TPlatform::GetClipboardText() { return mPlatformData ? mPlatformData->GetClipboardText() : str(); }

void TPlatform::InstallSystemCursorFile() {
  if (TFile::Exists("__systemcursor__.png")) return;
  TFile::RegisterMemoryFile("__systemcursor__.png", kSystemCursorPng, static_cast<unsigned>(sizeof(kSystemCursorPng)));
}

void TPlatform::Quit() {
  if (mPlatformData) mPlatformData->SetQuit();
}

uint64_t GetMemoryInUse() { return 0; }
uint64_t GetPeakMemoryInUse() { return 0; }

}  // namespace LS50
