/*
 * Puts a started platform on a headless host for each test. SetUp sends the data folder to a
 * temporary one, installs the host and callbacks, then builds the views and the platform over its
 * data, and pushes the GL view on the display. The callbacks are plain functions with no fixture
 * pointer, so what they record goes into function-level statics that SetUp resets.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/services/platform.h"
#include "platform/display.h"
#include "platform/event.h"
#include "platform/game_callbacks.h"
#include "platform/gl_view.h"
#include "platform/host/headless_host.h"
#include "platform/key_input_view.h"
#include "platform/platform_data.h"

// The platform started on the headless host, with callbacks that record
// what reaches the game. Data folders go to a fresh temporary folder.
class PlatformFixture : public ::testing::Test {
 protected:
  static std::vector<LS50::TEvent>& Events() {
    static std::vector<LS50::TEvent> events;
    return events;
  }
  static int& Updates() {
    static int n = 0;
    return n;
  }
  static bool RecordEvent(LS50::TEvent& event) {
    Events().push_back(event);
    return true;
  }
  static void RecordUpdate(float) { ++Updates(); }

  void SetUp() override {
    char pattern[] = "/tmp/qm_platform_XXXXXX";
    mDataHome = mkdtemp(pattern);
    setenv("XDG_DATA_HOME", mDataHome.c_str(), 1);
    Events().clear();
    Updates() = 0;
    LS50::host::SetHost(&host);
    LS50::TGameCallbacks& callbacks = LS50::GetGameCallbacks();
    // A fresh struct drops callbacks an earlier test in the same process added, such as the draw
    // callback of the fade test.
    callbacks = LS50::TGameCallbacks();
    callbacks.commandLine = "hoagame";
    callbacks.event = RecordEvent;
    callbacks.update = RecordUpdate;
    LS50::TPlatform::SetSetting("gamename", "Fixture Game");
    LS50::TPlatform::SetSetting("publisher", "Fixture Publisher");
    input = new LS50::TKeyInputView();
    view = new LS50::TGLView();
    data = new LS50::TPlatformData(nullptr, nullptr, nullptr);
    platform = new LS50::TPlatform(data);
    TDisplay::GetInstance()->PushRenderView(view);
  }

  void TearDown() override {
    delete platform;  // deletes the platform data
    delete view;
    delete input;
    TDisplay::DestroyInstance();
    LS50::host::SetHost(nullptr);
    // The settings are static and outlive the platform; left in place, a test's "cheatmode" or
    // "alwaysallowwindowed" would reach the next test.
    LS50::TPlatform::GetSettingsMap().clear();
    std::error_code ignored;
    std::filesystem::remove_all(mDataHome, ignored);
  }

  LS50::host::THeadlessHost host;
  LS50::TKeyInputView* input = nullptr;
  LS50::TGLView* view = nullptr;
  LS50::TPlatformData* data = nullptr;
  LS50::TPlatform* platform = nullptr;
  std::string mDataHome;
};
