#pragma once

#include <boost/shared_ptr.hpp>
#include <cstdint>
#include <map>

#include "core/base/str.h"
#include "core/base/task_list.h"

namespace LS50 {

class TAssetManager;
class TPlatformData;
class TStringTable;
class TTask;
class TTexture;
class TWindowManager;

// Setting keys that the engine's own messages name.
extern const char* const kGameName;       // "gamename"
extern const char* const kPublisherName;  // "publisher"

typedef std::map<str, str> TSettingsMap;

// The platform singleton: the engine's way to the platform data (clock,
// folders, callbacks, quit flag, task list), the display, the cursor and
// the settings. Its constructor is the engine start-up, its destructor the
// engine shutdown. Main thread only, except GetInstance, GetTimer, Sleep
// and the random numbers (no lock: one thread at a time).
class TPlatform {
 public:
  // Settings: one process-wide map, usable before the platform exists.
  // Any thread may read and write through these; GetSettingsMap is the
  // bare map for the main thread while no other thread runs (start-up,
  // tests).
  static str GetSetting(const str& key, const str& defaultValue);
  // True when the value, read as atoi reads it, is not 0.
  static bool GetSettingBool(const str& key);
  static void SetSetting(const str& key, const str& value);
  static void UpdateCheatMode();
  // The engine pre-initialisation: main thread as engine thread 0,
  // working folder, "::assets/settings.xml".
  static void qmPreInit();
  static void PreInit() { qmPreInit(); }
  // Reads one settings file into the map as qmPreInit does; false (and one
  // log line) when it is missing or malformed.
  static bool LoadSettingsFile(const str& path);
  static TSettingsMap& GetSettingsMap();

  static TPlatform* GetInstance();

  // The engine start-up on the given platform data; the destructor is the
  // engine shutdown, which deletes the platform data.
  explicit TPlatform(TPlatformData* data);
  ~TPlatform();
  TPlatform(const TPlatform&) = delete;
  TPlatform& operator=(const TPlatform&) = delete;

  TPlatformData* GetPlatformData() const { return mPlatformData; }
  TWindowManager* GetWindowManager() const;
  TStringTable* GetStringTable() const;
  TAssetManager* GetAssetManager() const;

  TTaskList* GetTaskList() const;
  bool AddTask(TTask* task);
  bool RemoveTask(TTask* task);
  void AddTextureRefreshTask(TTask* task);
  bool RemoveTextureRefreshTask(TTask* task);
  TTaskList* GetTextureRefreshTasks() { return mTextureRefreshTasks; }
  bool RunDrawPassTasks() const { return true; }

  static unsigned GetTimer();
  static void Sleep(unsigned ms);
  unsigned RandUInt();
  float RandFloat();
  int RandRange(int a, int b);
  static void GetSeedWords(uint32_t words[4]);

  // Answers whether the display took the mode.
  bool SetDisplayMode(int width, int height, bool fullScreen, bool anyMode, int samples);
  void GetDisplayMode(int* width, int* height, bool* fullScreen, bool* anyMode = nullptr,
                      int* samples = nullptr) const;
  bool IsFullScreen() const;
  bool SetFullScreen(bool fullScreen);
  bool AllowWindowed() const;

  void ShowCursor(bool visible);
  void SetCursor(const boost::shared_ptr<TTexture>& texture, int hotX, int hotY);
  void BringToFront();
  bool IsRelativeMouse() const;
  static str GetKeyName(int code);

  // Opens a web page or an existing file with the desktop's application.
  // False when it was refused or no opener could start; the desktop's
  // opener answers later. Every text that opened nothing (refused, or no
  // application for it) is logged in one line and, between frames, handed
  // to the handler (null: none), which tells the player.
  bool OpenURL(const str& text);
  typedef void (*TOpenFailedHandler)(const str& text);
  static void SetOpenFailedHandler(TOpenFailedHandler handler);
  static TOpenFailedHandler GetOpenFailedHandler();
  bool SetClipboardText(const str& text);
  str GetClipboardText();
  static void InstallSystemCursorFile();

  // Sets the quit flag; the next frame tick ends the application.
  void Quit();

  // Metrics posting (main thread). Posting is on with the setting
  // "postmetrics" unless "user:postsettings.xml" disables it; with download
  // the service's posting settings are fetched first (blocking, 15 s at
  // most after the answer begins).
  static bool CheckPostSettings(bool download);
  static bool IsMetricsPostingDisabled();
  // Posts "user:metrics.txt" to the host of the setting "site".
  static void PostMetrics();
  // "http://" + the setting "site" + path, or "" when "site" is not a host
  // name (with an optional port).
  static str MakeServiceUrl(const char* path);

 private:
  void Startup(TPlatformData* data);
  void Shutdown();

  TPlatformData* mPlatformData = nullptr;
  TTaskList* mTextureRefreshTasks = nullptr;
};

uint64_t GetMemoryInUse();
uint64_t GetPeakMemoryInUse();

// The value a "cheatcode" must equal for cheat mode, derived from the
// encryption key and the machine identifier.
str MakeCheatCode(const str& encryptionKey, const str& computerId);

}  // namespace LS50
