// The game-state registry: values, handlers, muting and the script
// functions.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "core/services/game_state.h"
#include "core/services/game_state_lua.h"
#include "core/script/window_script.h"
#include "platform/platform_fixture.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

namespace {

using LS50::str;
using LS50::TGameState;

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Records what it sees; takes the keys it is told to and appends its tag
// to values read.
class TRecorder : public TGameStateHandler {
 public:
  TRecorder(const char* tag, const char* take = "", bool mute = false) : mTag(tag), mTake(take), mMute(mute) {}
  ~TRecorder() override { Calls().push_back(mTag + ":deleted" + (mShutDown ? "" : " without shutdown")); }
  bool OnSetState(const char* key, const char* value) override {
    Calls().push_back(mTag + ":" + key + "=" + value);
    return mTake == key;
  }
  str OnGetState(const char*, const char* value) override { return str((std::string(value) + mTag).c_str()); }
  bool QueryMuteGame() override { return mMute; }
  void Shutdown() override {
    Calls().push_back(mTag + ":shutdown");
    TGameStateHandler::Shutdown();
  }

 private:
  std::string mTag, mTake;
  bool mMute;
};

class GameState : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    Calls().clear();
    states = TGameState::GetInstance();
  }
  void TearDown() override {
    TGameState::Destroy();
    PlatformFixture::TearDown();
  }
  TGameState* states = nullptr;
};

TEST_F(GameState, ExistsOnlyWithThePlatform) {
  ASSERT_NE(nullptr, states);
  EXPECT_EQ(states, TGameState::GetInstance());
  TGameState::Destroy();
  EXPECT_EQ(nullptr, TGameState::GetExisting());
}

TEST_F(GameState, ValuesIncrementsAndMissingKeys) {
  EXPECT_EQ(str(""), states->GetState("never"));
  EXPECT_FALSE(states->QueryMuteGame());
  for (int i = 0; i < 3; ++i) states->SetState("++count", "anything");
  EXPECT_EQ(str("3"), states->GetState("count"));
  states->SetStateInt("LastGameHiScore", -12);
  EXPECT_EQ(-12, states->GetState("LastGameHiScore").ToInt());
  EXPECT_FALSE(states->QueryRestartMode());
  EXPECT_FALSE(states->QueryJumpToMenu());
}

TEST_F(GameState, HandlersInOrderFirstTakerStopsAndShutdownPrecedesDelete) {
  TGameState::AddHandler(new TRecorder("A"));
  TGameState::AddHandler(new TRecorder("B", "mine"));
  TGameState::AddHandler(new TRecorder("C"));
  states->SetState("mine", "1");
  states->SetState("other", "2");
  EXPECT_EQ(str("2ABC"), states->GetState("other"));  // each filter sees the one before
  EXPECT_EQ(str("1ABC"), states->GetState("mine"));    // a taken value is still stored
  TGameState::Destroy();
  const std::vector<std::string> expected = {
      "A:mine=1",    "B:mine=1",   "A:other=2",  "B:other=2", "C:other=2",
      "A:shutdown", "A:deleted",  "B:shutdown", "B:deleted", "C:shutdown", "C:deleted"};
  EXPECT_EQ(expected, Calls());
}

TEST_F(GameState, MuteRemembersTheFirstVolumeAndRestoresIt) {
  LS50::TSoundManager sound;
  sound.SetMasterVolume(0.6f);
  states->SetState("mute", "1");
  EXPECT_FLOAT_EQ(0.0f, sound.GetGroupVolume(-1));
  states->SetState("mute", "1");  // no second muting: 0.6 stays remembered
  states->SetState("mute", "0");
  EXPECT_FLOAT_EQ(0.6f, sound.GetGroupVolume(-1));
  sound.SetMasterVolume(0.3f);
  states->SetState("mute", "0");  // nothing
  EXPECT_FLOAT_EQ(0.3f, sound.GetGroupVolume(-1));
  // A handler that takes "mute" keeps the sound as it is, yet the value
  // counts for QueryMuteGame.
  TGameState::AddHandler(new TRecorder("T", "mute"));
  states->SetState("mute", "1");
  EXPECT_FLOAT_EQ(0.3f, sound.GetGroupVolume(-1));
  EXPECT_TRUE(states->QueryMuteGame());
  TGameState::Destroy();  // before the sound manager goes
}

TEST_F(GameState, HandlerCanMuteTheGame) {
  TGameState::AddHandler(new TRecorder("M", "", true));
  EXPECT_TRUE(states->QueryMuteGame());
}

TEST_F(GameState, ScriptFunctions) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  LS50::RegisterGameStateFunctions(L);
  const char* script =
      "_SetState('level', 4) _SetState('++level', '') "
      "return GetState('level') .. ',' .. tostring(QueryMuteGame()) .. ',' .. tostring(QueryRestartMode()) "
      ".. ',' .. tostring(QueryJumpToMenu())";
  ASSERT_EQ(0, luaL_dostring(L, script)) << lua_tostring(L, -1);
  EXPECT_STREQ("5,false,false,false", lua_tostring(L, -1));
  // Once the registry is gone the functions do nothing.
  TGameState::Destroy();
  ASSERT_EQ(0, luaL_dostring(L, "_SetState('a', 'b') return GetState('a')"));
  EXPECT_STREQ("", lua_tostring(L, -1));
  EXPECT_EQ(nullptr, TGameState::GetExisting());
  lua_close(L);
}

// Made with the window manager's main script, the registry gives that
// script its functions; the window language's SetState goes through them.
TEST_F(GameState, MainWindowScriptGetsTheFunctions) {
  TGameState::Destroy();
  LS50::TWindowManager* manager = new LS50::TWindowManager;
  LS50::TWindowScript* script = new LS50::TWindowScript;
  manager->SetScreen(new LS50::TScreen);
  manager->SetScript(script);
  states = TGameState::GetInstance();
  script->DoLuaString("SetState('room', 12) SetState('++room', 0) roomCopy = GetState('room')");
  EXPECT_EQ(str("13"), states->GetState("room"));
  EXPECT_EQ(str("13"), script->GetGlobalString("roomCopy"));
  TGameState::Destroy();
  delete manager;  // the platform's task list owns the script
}

}  // namespace
