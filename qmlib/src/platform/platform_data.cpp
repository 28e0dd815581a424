#include "platform/platform_data.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "audio/sound_manager.h"
#include "core/files/file.h"
#include "core/assets/loader.h"
#include "core/services/platform.h"
#include "core/script/window_script.h"
#include "platform/application.h"
#include "platform/display.h"
#include "platform/flash_movie.h"
#include "platform/gl/frame_buffer.h"
#include "platform/event.h"
#include "platform/game_callbacks.h"
#include "platform/host/folders.h"
#include "platform/host/host.h"
#include "platform/host/process_guards.h"
#include "platform/host/test_hooks.h"
#include "platform/host/open_url.h"
#include "platform/key_input_view.h"
#include "ui/text_graphic.h"
#include "render/texture.h"
#include "ui/window_manager.h"

namespace LS50 {

namespace {

bool gFrameUpdated = false;
// "nowindow" as the loader thread needs it, read on the main thread.
std::atomic<bool> gNoWindow{false};
std::atomic<bool> gSkipLoaderPause{false};
str gBundleName;
str gBundleVersion;
str gBundleCopyright;

str ProgramPath() {
  char buffer[4096];
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return "";
  buffer[n] = 0;
  return buffer;
}

}  // namespace

bool IsFrameUpdated() { return gFrameUpdated; }

str GetResourcesDirectoryOf(const str& programPath) {
  const int slash = programPath.FindChar('/', str::kReverse);
  if (slash < 0) return "";
  return slash == 0 ? str("/") : programPath.Substr(0, slash);
}

str GetAssetsDirectoryOf(const str& programPath) {
  const str folder = GetResourcesDirectoryOf(programPath);
  if (folder.ByteLength() == 0 || chdir(folder.c_str()) != 0) return "";
  return folder + "/assets";
}

str GetResourcesDirectory() { return GetResourcesDirectoryOf(ProgramPath()); }

str GetAssetsDirectory() { return GetAssetsDirectoryOf(ProgramPath()); }

void ChangeToResourcesDirectory() { GetAssetsDirectory(); }

void SetBundleInfo(const str& name, const str& version, const str& copyright) {
  gBundleName = name;
  gBundleVersion = version;
  gBundleCopyright = copyright;
}

str GetBundleName() {
  str name = gBundleName;
  if (name.ByteLength() == 0) {
    const str path = ProgramPath();
    name = path.Substr(path.FindChar('/', str::kReverse) + 1);
  }
  return name.ToLower();
}

str GetBundleDisplayName() { return gBundleName; }

str GetBundleVersion() { return gBundleVersion; }

str GetBundleCopyright() { return gBundleCopyright; }

void RefreshResourceMap() { TFile::BuildResourceMap(); }

void PumpRunLoop() {
  // No run loop to pump: the HTTP client blocks on its own. Wait the same
  // 0.2 s so that callers that poll keep their pace.
  TPlatformData::Sleep(200);
}

bool CreateLoaderGLContext() {
  // A second's pause before the context. A loader asked to stop ends it at
  // once; a run on the virtual clock skips it, as its loads take no game time.
  if (!gSkipLoaderPause.load()) {
    // Counted in sleeps, not read off the millisecond count: that count
    // stops at its largest value, and the pause would then never end.
    for (int waited = 0; waited < 1000; ++waited) {
      TLoader* loader = TLoader::GetInstance();
      if (loader && loader->IsStopping()) return false;
      TPlatformData::Sleep(1);
    }
  }
  host::THost* host = host::GetHost();
  if (!host) return false;
  // SDL makes windows, and so the hidden one this context needs, on the main
  // thread only: the view makes the context there; wait for it.
  const bool noWindow = gNoWindow.load();
  while (!host->HasLoaderContext()) {
    TLoader* loader = TLoader::GetInstance();
    // Without a window SDL makes no context at all; and a loader asked to stop would wait for ever (a hang).
    if (noWindow || (loader && loader->IsStopping())) return false;
    TPlatformData::Sleep(1);
  }
  if (!host->MakeLoaderContextCurrent()) {
    Trace("The loader thread could not make its OpenGL context current.");
    return false;
  }
  // The back end makes this thread's frame buffer when a texture load first
  // clears or fills through it.
  return true;
}

void ReleaseLoaderGLContext() {
  // The frame-buffer object belongs to this thread's context: delete it
  // while the context is still current.
  TFrameBuffer::DestroyForThread();
  if (host::THost* host = host::GetHost()) host->ClearLoaderContext();
}

TPlatformData::TPlatformData(TWindowManager* windowManager, TAssetManager* assetManager,
                             TStringTable* stringTable)
    : mAssetManager(assetManager),
      mStringTable(stringTable),
      mWindowManager(windowManager),
      mCallbacks(&GetGameCallbacks()) {
  gNoWindow.store(TPlatform::GetSetting("nowindow", "") == "1");
  gSkipLoaderPause.store(host::GetTestHooks().virtualClock);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  const str assets = GetAssetsDirectory();
  // Mends a fault: an empty answer would point the file layer at "/assets".
  if (assets.ByteLength() > 0) TFile::SetAssetsFolder(assets);
  CreateDataFolders();
  mBundleVersion = GetBundleVersion();
}

TPlatformData::~TPlatformData() {
  mTaskList.Clear();
  mCursorTexture.reset();
  TTextGraphic::ClearFontCache(TTextGraphic::GetSharedFontCache());
}

void TPlatformData::CreateDataFolders() {
  str game = TPlatform::GetSetting(kGameName, "Larkspin App");
  if (game == "Larkspin App") {
    Trace("kGameName not set when creating user data directories.  They will have the name Larkspin App.  "
          "Please set kGameName in qmPreInit.");
  }
  str publisher = TPlatform::GetSetting(kPublisherName, "Quillmark");
  if (publisher == "Quillmark") {
    Trace("kPublisherName not set when creating user data directories.  They will have the name Quillmark.  "
          "Please set kPublisherName in qmPreInit.");
  }
  // The names become folder names: nothing that leaves the data folder.
  if (!host::IsSafeFolderName(game.c_str())) {
    Trace(str::Printf("The game name \"%s\" cannot name a folder; Larkspin App is used instead.", game.c_str()));
    game = "Larkspin App";
  }
  if (!host::IsSafeFolderName(publisher.c_str())) {
    Trace(str::Printf("The publisher name \"%s\" cannot name a folder; Quillmark is used instead.",
                      publisher.c_str()));
    publisher = "Quillmark";
  }
  // Linux has no Preferences or Library folders: the XDG data folder holds both.
  const str data = host::GetDataHome().c_str();
  if (TPlatform::GetSettingBool("usemacstorepaths")) {
    const str base = data + "/" + publisher + "/" + game;
    mUserFolder = base + "/user";
    mCommonFolder = base + "/common";
    mDesktopFolder = base + "/desktop";
    host::MakeFolders(mDesktopFolder.c_str(), 0700);
  } else {
    mUserFolder = data + "/" + game;
    mCommonFolder = data + "/" + publisher + "/" + game;
    mDesktopFolder = host::GetDesktopFolder().c_str();
  }
  // Failures show up later as file errors of the file layer. Both folders
  // lie in the player's own data folder, which no other user shares: none
  // of them need read the saves, and a folder all may write is unsafe.
  const bool userFolderMade = host::MakeFolders(mUserFolder.c_str(), 0700);
  // A file in the folder's place leaves mkdir's "File exists".
  const int userFolderError = userFolderMade ? 0 : (errno == EEXIST ? ENOTDIR : errno);
  host::MakeFolders(mCommonFolder.c_str(), 0755);
  // Two copies on one player's files would overwrite each other's saves.
  // A lock that cannot be taken fails closed: the copy could not tell whether
  // another one writes the same files. A folder that takes no new file can
  // hold no save either, so a copy there runs without the lock.
  const std::string lock = std::string(mUserFolder.c_str()) + "/running.lock";
  mFolderLock = host::LockFileForProcess(lock, &mFolderLockReason);
  if (mFolderLock == host::TFileLock::kFolderReadOnly) {
    Trace(str::Printf("The player's folder %s takes no new file: %s is not made, and nothing can be saved.",
                      mUserFolder.c_str(), lock.c_str()));
  } else if (mFolderLock == host::TFileLock::kNoFolder) {
    // Mends a first start that ended at once when it could not make the
    // player's folder: like a folder that takes no file, it plays unsaved.
    Trace(str::Printf("The player's folder %s cannot be made (%s): nothing can be saved.", mUserFolder.c_str(),
                      userFolderError ? std::strerror(userFolderError) : mFolderLockReason.c_str()));
  }
}

void TPlatformData::StartGame() {
  if (mFolderLock == host::TFileLock::kTaken || mFolderLock == host::TFileLock::kNotLockable) {
    // The game is not started, so it touches none of the player's files.
    const str name = GetBundleDisplayName().ByteLength() ? GetBundleDisplayName() : GetBundleName();
    if (mFolderLock == host::TFileLock::kTaken) {
      EndWithError(str::Printf("%s is already running for this player (%s); this copy ends.", name.c_str(),
                               mUserFolder.c_str()));
    } else {
      EndWithError(str::Printf("%s cannot lock this player's files (%s/running.lock: %s), so it cannot tell "
                               "whether another copy uses them; this copy ends.",
                               name.c_str(), mUserFolder.c_str(), mFolderLockReason.c_str()));
    }
    mQuit = true;
    return;
  }
  bool quit = false;
  {
    TViewContextScope scope;
    mGameStarted = true;
    if (mCallbacks->init && !mCallbacks->init(mCallbacks->commandLine.c_str())) {
      mQuit = true;
      quit = true;
    }
    if (TPlatform::GetSetting("nowindow", "") == "1") {
      if (TPlatform* platform = TPlatform::GetInstance()) platform->Quit();
      mQuit = true;
      quit = true;
    }
  }
  if (quit) RequestApplicationTerminate();
}

void TPlatformData::DispatchEvent(TEvent& event) {
  TViewContextScope scope;
  if (mCallbacks->event) mCallbacks->event(event);
}

void TPlatformData::Update(float seconds) {
  if (TSoundManager* sound = TSoundManager::GetInstance()) sound->Update();
  TViewContextScope scope;
  mTaskList.DoAll(0);
  if (mCallbacks->update) {
    ++mUpdateCount;
    mCallbacks->update(seconds);
  }
  TDisplay::GetInstance()->Redraw();
  gFrameUpdated = true;
}

void TPlatformData::Draw() {
  TViewContextScope scope;
  if (gFrameUpdated) {
    if (mCallbacks->draw) {
      ++mDrawCount;
      mCallbacks->draw();
    }
  } else if (host::THost* host = host::GetHost()) {
    host->ClearView(0, 0, 0, 1);
    host->SwapView();
    host->ClearView(0, 0, 0, 1);
  }
}

void TPlatformData::Shutdown() {
  TViewContextScope scope;
  CloseScriptMovie();
  // Mends a fault: a game whose init never ran would release what it never made.
  if (mGameStarted && mCallbacks->shutdown) mCallbacks->shutdown();
}

void TPlatformData::CloseScriptMovie() {
  if (!mWindowManager) return;
  if (TWindowScript* script = mWindowManager->GetScript()) script->CloseMovie();
}

void TPlatformData::SetActive(bool active) {
  if (active == mActive) return;
  mActive = active;
  TEvent event = MakeTEvent(kEventActivate, active ? 1 : 0, TPoint(0, 0), 0);
  DispatchEvent(event);
  if (TSoundManager* sound = TSoundManager::GetInstance()) sound->SetSuspended(!active);
  if (active) {
    if (TKeyInputView* view = TKeyInputView::getInstance()) view->onAppRestore();
  }
}

void TPlatformData::OnSettingChanged(const str& key, const str& value) {
  if (key != "windowtitle") return;
  str title = value;
  if (TPlatform::GetSetting("cheatmode", "") == "1") title += " - CHEAT";
  TDisplay::GetInstance()->SetWindowTitle(title);
}

bool TPlatformData::SetDisplayMode(int width, int height, bool fullScreen, bool anyMode, int samples) {
  TDisplay* display = TDisplay::GetInstance();
  if (!fullScreen && !display->WindowFitsDesktop()) fullScreen = true;
  TDisplaySettings request;
  request.fullScreen = fullScreen;
  request.anyMode = anyMode;
  request.width = width;
  request.height = height;
  request.samples = samples;
  return display->SetDisplayMode(request);
}

bool TPlatformData::SetFullScreen(bool fullScreen) {
  TDisplay* display = TDisplay::GetInstance();
  if (!fullScreen && !display->WindowFitsDesktop()) return false;
  const TDisplaySettings current = display->GetDisplayMode();
  if (current.fullScreen == fullScreen) return true;
  TPlatform* platform = TPlatform::GetInstance();
  // Mends a crash: a switch asked for before the platform exists.
  if (!platform) return false;
  // The display's answer: a refused switch is not reported as made.
  return platform->SetDisplayMode(current.width, current.height, fullScreen, current.anyMode, current.samples);
}

void TPlatformData::GetDisplayMode(int* width, int* height, bool* fullScreen, bool* anyMode, int* samples) const {
  const TDisplaySettings current = TDisplay::GetInstance()->GetDisplayMode();
  if (width) *width = current.width;
  if (height) *height = current.height;
  if (fullScreen) *fullScreen = current.fullScreen;
  if (anyMode) *anyMode = current.anyMode;
  if (samples) *samples = current.samples;
}

bool TPlatformData::IsFullScreen() const { return TDisplay::GetInstance()->GetDisplayMode().fullScreen; }

void TPlatformData::ShowCursor(bool visible) { TDisplay::GetInstance()->ShowCursor(visible); }

void TPlatformData::SetCursor(const boost::shared_ptr<TTexture>& texture, int hotX, int hotY) {
  if (!texture) return;
  mCursorTexture = texture;
  // SDL makes cursors from pixels, not textures: the display gets a copy of
  // the texture's pixels (B, G, R, A words).
  TCursorImage image;
  const bool made = TextureToImage(texture, &image) && !image.bgra.empty();
  TDisplay::GetInstance()->SetCursor(made ? &image : nullptr, TPoint(hotX, hotY));
}

void TPlatformData::BringToFront() { TDisplay::GetInstance()->BringToFront(); }

bool TPlatformData::OpenURL(const str& text) {
  if (host::OpenUrl(text.c_str())) return true;
  Trace(host::IsOpenableUrl(text.c_str())
            ? str::Printf("OpenURL: \"%s\" not opened: the desktop has no opener (xdg-open).", text.c_str())
            : str::Printf("OpenURL refused \"%s\": only http(s) addresses and existing files are opened.",
                          text.c_str()));
  mFailedOpens.push_back(text);
  return false;
}

void TPlatformData::ReportFailedOpens() {
  for (const std::string& text : host::TakeFailedOpens()) {
    Trace(str::Printf("OpenURL: \"%s\" not opened: the desktop found no application for it.", text.c_str()));
    mFailedOpens.push_back(str(text.c_str()));
  }
  if (mFailedOpens.empty()) return;
  std::vector<str> failed;
  failed.swap(mFailedOpens);
  if (TPlatform::TOpenFailedHandler handler = TPlatform::GetOpenFailedHandler())
    for (const str& text : failed) handler(text);
}

void TPlatformData::Sleep(unsigned ms) { usleep(static_cast<useconds_t>(ms) * 1000); }

void TPlatformData::SetRelativeMouse(bool on) {
  mRelativeMouse = on;
  if (host::THost* host = host::GetHost()) host->SetRelativeMouse(on);
}

}  // namespace LS50
