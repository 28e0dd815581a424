#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/base/str.h"
#include "core/base/task_list.h"
#include "platform/host/process_guards.h"

namespace LS50 {

class TAssetManager;
class TStringTable;
class TTexture;
class TWindowManager;
struct TEvent;
struct TGameCallbacks;

// The platform half of TPlatform: the game's callbacks, the user, common
// and desktop folders, the quit and relative-mouse flags, the platform task
// list, the random generator and the cursor texture. Every call into the
// game goes through here with the view's OpenGL context current, and no
// context current afterwards (also when the game throws). Main thread only.
class TPlatformData {
 public:
  // Makes the data folders; the managers are kept, not owned (the platform
  // shutdown deletes them).
  TPlatformData(TWindowManager* windowManager, TAssetManager* assetManager, TStringTable* stringTable);
  ~TPlatformData();
  TPlatformData(const TPlatformData&) = delete;
  TPlatformData& operator=(const TPlatformData&) = delete;

  // Calls into the game.
  void StartGame();
  void DispatchEvent(TEvent& event);
  void Update(float seconds);
  void Draw();
  void Shutdown();
  // Stops the main window script's movie (shutdown, closing the window).
  void CloseScriptMovie();
  void SetActive(bool active);
  bool IsActive() const { return mActive; }

  void OnSettingChanged(const str& key, const str& value);

  // Display and system.
  bool SetDisplayMode(int width, int height, bool fullScreen, bool anyMode, int samples);
  bool SetFullScreen(bool fullScreen);
  void GetDisplayMode(int* width, int* height, bool* fullScreen, bool* anyMode, int* samples) const;
  bool IsFullScreen() const;
  void ShowCursor(bool visible);
  void SetCursor(const boost::shared_ptr<TTexture>& texture, int hotX, int hotY);
  void BringToFront();
  bool OpenURL(const str& text);
  // Between frames: the texts that opened nothing since the last call go to
  // the open-failed handler (TPlatform::SetOpenFailedHandler), each logged.
  void ReportFailedOpens();
  static void Sleep(unsigned ms);
  // No clipboard on this platform: the write answers false, the read "".
  bool SetClipboardText(const str&) { return false; }
  str GetClipboardText() const { return str(); }
  str GetVersion() const { return mBundleVersion; }

  TWindowManager* GetWindowManager() const { return mWindowManager; }
  void ClearWindowManager() { mWindowManager = nullptr; }
  TAssetManager* GetAssetManager() const { return mAssetManager; }
  TStringTable* GetStringTable() const { return mStringTable; }
  // Not owned (tests hand in a table of their own).
  void SetStringTable(TStringTable* table) { mStringTable = table; }
  TTaskList* GetTaskList() { return &mTaskList; }
  TRandom* GetRandom() { return &mRandom; }
  TGameCallbacks* GetCallbacks() const { return mCallbacks; }

  const str& GetUserFolder() const { return mUserFolder; }
  const str& GetCommonFolder() const { return mCommonFolder; }
  const str& GetDesktopFolder() const { return mDesktopFolder; }

  bool IsRelativeMouse() const { return mRelativeMouse; }
  void SetRelativeMouse(bool on);
  bool IsQuitting() const { return mQuit; }
  void SetQuit() { mQuit = true; }

  // Calls of the game's update and draw callbacks so far.
  unsigned GetUpdateCount() const { return mUpdateCount; }
  unsigned GetDrawCount() const { return mDrawCount; }

 private:
  void CreateDataFolders();

  bool mActive = false;
  TAssetManager* mAssetManager;
  TStringTable* mStringTable;
  TWindowManager* mWindowManager;
  TRandom mRandom;
  boost::shared_ptr<TTexture> mCursorTexture;
  TGameCallbacks* mCallbacks;
  str mUserFolder;
  str mCommonFolder;
  str mDesktopFolder;
  TTaskList mTaskList;
  bool mRelativeMouse = false;
  bool mQuit = false;
  // The hold on the user folder, and why it could not be taken.
  host::TFileLock mFolderLock = host::TFileLock::kHeld;
  std::string mFolderLockReason;
  // The game's init was called: only then does its shutdown run.
  bool mGameStarted = false;
  str mBundleVersion;
  unsigned mUpdateCount = 0;
  unsigned mDrawCount = 0;
  // Texts that opened nothing, for the next ReportFailedOpens.
  std::vector<str> mFailedOpens;
};

// True once the first update step has run; until then every draw is black.
bool IsFrameUpdated();

// The folder the program runs from (where "assets" lies), empty when the
// program's path cannot be read. GetAssetsDirectory changes the working
// folder to it and answers it followed by "/assets"; without the folder it
// answers "" and changes nothing.
str GetResourcesDirectory();
str GetAssetsDirectory();
// The same for a given program path.
str GetResourcesDirectoryOf(const str& programPath);
str GetAssetsDirectoryOf(const str& programPath);
void ChangeToResourcesDirectory();

// The application's name, version and copyright line. The name defaults to
// the program's file name; the game states them before EngineMain.
void SetBundleInfo(const str& name, const str& version, const str& copyright = str());
// The name in lower case.
str GetBundleName();
// The name as the game gave it, for the player's eyes.
str GetBundleDisplayName();
str GetBundleVersion();
str GetBundleCopyright();

void RefreshResourceMap();
void PumpRunLoop();

// The loader thread's OpenGL context, sharing objects with the view's.
// Both run on the loader thread.
bool CreateLoaderGLContext();
void ReleaseLoaderGLContext();

}  // namespace LS50
