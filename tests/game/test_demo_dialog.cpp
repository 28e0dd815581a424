// The demo content's main script on a headless window tree: it opens its
// dialog over the screen window, logs the swatch's message, and goes on
// after the OK button (or Escape) closes the dialog.
#include <gtest/gtest.h>

#include <string>

#include <unistd.h>

#include "app/game_main.h"
#include "app/game_windows.h"
#include "widgets/overlay_cursor.h"
#include "core/files/file.h"
#include "core/script/window_script.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using namespace LS50;

namespace {

struct TDemoBed {
  TDemoBed() {
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str(QM_ASSETS_DIR));
    TFile::BuildResourceMap();
    // Script files are read relative to the working folder.
    mOldFolder = getcwd(nullptr, 0);
    EXPECT_EQ(chdir(QM_ASSETS_DIR), 0);
    manager = new TWindowManager;
    script = new TWindowScript;
    manager->SetScreen(new TScreen);
    manager->SetScript(script);
    InstallGameWindows(manager);
    EXPECT_TRUE(script->RunScript("scripts/mainloop.lua"));
  }
  ~TDemoBed() {
    delete manager;
    delete script;
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str("assets"));
    if (mOldFolder && chdir(mOldFolder) != 0) ADD_FAILURE();
    free(mOldFolder);
  }
  char* mOldFolder = nullptr;
  // One frame: the script's task as the platform list would run it, then
  // the manager's update.
  void Frame() {
    if (script->IsReady(0)) script->Run();
    manager->Update();
  }
  void Event(uint32_t type, int x, int y, uint32_t param = 0) {
    manager->HandleEvent(MakeTEvent(type, param, TPoint(x, y), 0));
  }
  void Click(int x, int y) {
    Event(1, x, y);
    Event(3, x, y);
  }
  TWindowManager* manager;
  TWindowScript* script;
};

}  // namespace

TEST(DemoDialog, OpensLogsASwatchClickAndClosesOnOk) {
  testing::internal::CaptureStderr();
  TDemoBed bed;
  for (int i = 0; i < 70; ++i) bed.Frame();
  TModalWindow* dialog = bed.manager->GetTopModal();
  ASSERT_NE(dialog, bed.manager->GetScreen());
  TWindow* panel = dialog->FindChildWindow("panel", -1);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetScreenRect().left, 312);
  EXPECT_EQ(panel->GetScreenRect().top, 254);
  bed.Click(312 + 30, 254 + 100);  // the swatch
  for (int i = 0; i < 3; ++i) bed.Frame();
  EXPECT_EQ(bed.manager->GetTopModal(), dialog);
  bed.Click(312 + 250, 254 + 210);  // OK
  for (int i = 0; i < 5; ++i) bed.Frame();
  EXPECT_EQ(bed.manager->GetTopModal(), bed.manager->GetScreen());
  for (int i = 0; i < 70; ++i) bed.Frame();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("mainloop: 60 frames"), std::string::npos) << log;
  EXPECT_NE(log.find("mainloop: message swatch clicked"), std::string::npos) << log;
  EXPECT_NE(log.find("mainloop: dialog closed with ok"), std::string::npos) << log;
  EXPECT_NE(log.find("mainloop: still running"), std::string::npos) << log;
}

TEST(DemoDialog, EscapeClosesItThroughTheCancelButton) {
  testing::internal::CaptureStderr();
  TDemoBed bed;
  for (int i = 0; i < 70; ++i) bed.Frame();
  ASSERT_NE(bed.manager->GetTopModal(), bed.manager->GetScreen());
  bed.Event(7, 0, 0, 27);
  bed.Event(9, 0, 0, 27);
  for (int i = 0; i < 5; ++i) bed.Frame();
  EXPECT_EQ(bed.manager->GetTopModal(), bed.manager->GetScreen());
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("mainloop: dialog closed with cancel"), std::string::npos) << log;
}

// The close box's quit road: the game's event callback tells the main
// script's loops to stop, closes every modal layer above the root screen
// and posts the quit message itself, which leaves the queue on the next
// update.
TEST(DemoDialog, QuitRequestStopsTheScriptLoopsAndPostsTheQuit) {
  testing::internal::CaptureStderr();
  {
    TDemoBed bed;
    for (int i = 0; i < 70; ++i) bed.Frame();
    bed.script->DoLuaString("__mainloop = true mm = true");
    TEvent quit = MakeTEvent(0, 0, TPoint(0, 0), 0);
    EXPECT_TRUE(game_main::GameEvent(quit));
    for (int i = 0; i < 2; ++i) bed.Frame();
    bed.script->DoLuaString("gQuitState = tostring(__mainloop) .. ' ' .. tostring(mm)");
    bed.Frame();
    EXPECT_EQ(str("false false"), bed.script->GetGlobalString("gQuitState"));
    // The dialog's layer is gone with the others.
    EXPECT_EQ(bed.manager->GetTopModal(), bed.manager->GetScreen());
    OverlayCursor::Destroy();
  }
  testing::internal::GetCapturedStderr();
}
