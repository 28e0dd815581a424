// The script commander on the demo's commander script: pieces that finish
// at once, waiting pieces per owner, removal by owner and by "REMOVE".
#include <gtest/gtest.h>
#include <lua.hpp>
#include <unistd.h>

#include "base/script_messages.h"
#include "base/super_commander.h"
#include "core/files/file.h"
#include "core/script/script.h"

namespace {

class CommanderTest : public testing::Test {
 protected:
  void SetUp() override {
    LS50::TFile::ClearResourceMap();
    LS50::TFile::SetAssetsFolder(LS50::str(QM_ASSETS_DIR));
    LS50::TFile::BuildResourceMap();
    mOldFolder = getcwd(nullptr, 0);
    ASSERT_EQ(0, chdir(QM_ASSETS_DIR));
    commander = SuperCommander::Instance();
  }
  void TearDown() override {
    SuperCommander::Destroy();
    LS50::TFile::ClearResourceMap();
    LS50::TFile::SetAssetsFolder(LS50::str("assets"));
    if (mOldFolder && chdir(mOldFolder) != 0) ADD_FAILURE();
    free(mOldFolder);
  }
  // A number global of the commander's state (0 when unset).
  double Global(const char* name) {
    lua_State* L = commander->GetScript()->GetState();
    lua_getglobal(L, name);
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
  }
  void Send(const char* script, const char* owner) {
    SuperCommanderScript message;
    message.mScript = script;
    message.mOwner = owner;
    EXPECT_TRUE(commander->HandleMessage(&message));
  }
  SuperCommander* commander = nullptr;
  char* mOldFolder = nullptr;
};

TEST_F(CommanderTest, APieceThatFinishesLeavesNothingBehind) {
  EXPECT_FALSE(commander->HandleMessage(nullptr));
  Send("done = (done or 0) + 1", "door");
  EXPECT_EQ(1, Global("done"));
  EXPECT_FALSE(commander->IsOwnerBusy("door"));
  EXPECT_EQ(0u, commander->GetWaitingCount());
  // A broken piece is reported by the script layer, under the chunk name
  // "Script", counts as finished and frees its owner.
  Send("this is not lua", "door");
  const std::string error = LS50::TScript::GetLastError().c_str();
  EXPECT_NE(std::string::npos, error.find("[string \"Script\"]:1:")) << error;
  EXPECT_FALSE(commander->IsOwnerBusy("door"));
  // "REMOVE" for the commander itself is Lua text, which does not compile.
  Send("REMOVE", "");
  EXPECT_NE(std::string::npos, std::string(LS50::TScript::GetLastError().c_str()).find("near 'end'"));
  EXPECT_EQ(0u, commander->GetWaitingCount());
}

TEST_F(CommanderTest, ABusyOwnerDropsPiecesUntilCleaned) {
  Send("steps = (steps or 0) + 1 WaitFrames(3) steps = steps + 10", "door");
  EXPECT_EQ(1, Global("steps"));
  EXPECT_TRUE(commander->IsOwnerBusy("door"));
  Send("dropped = 1", "door");
  EXPECT_EQ(0, Global("dropped"));
  // The waiting piece goes on once per resume and stays registered after it
  // finished, its owner still busy.
  for (int i = 0; i < 4; ++i) commander->ResumeWaiting();
  EXPECT_EQ(11, Global("steps"));
  EXPECT_TRUE(commander->IsOwnerBusy("door"));
  // "CleanScripts" from Lua frees the owner.
  RegisterCleanScripts(commander->GetScript());
  commander->GetScript()->DoLuaString("CleanScripts('door')");
  EXPECT_FALSE(commander->IsOwnerBusy("door"));
  EXPECT_EQ(0u, commander->GetWaitingCount());
  Send("dropped = 2", "door");
  EXPECT_EQ(2, Global("dropped"));
}

TEST_F(CommanderTest, TheCommandersOwnPiecesAreNeverRefused) {
  Send("a = 1 WaitFrames(100)", "");
  Send("b = 1 WaitFrames(100)", "SuperCommander");
  EXPECT_EQ(1, Global("a"));
  EXPECT_EQ(1, Global("b"));
  ASSERT_EQ(2u, commander->GetWaitingCount());
  EXPECT_FALSE(commander->IsOwnerBusy("SuperCommander"));
  // One removal takes the piece with the lower id only.
  commander->RemoveOwner("SuperCommander");
  ASSERT_EQ(1u, commander->GetWaitingCount());
  EXPECT_EQ(2u, commander->GetOwnersById().begin()->first);
  // "REMOVE" for the commander itself is run as Lua text, which fails.
  testing::internal::CaptureStderr();
  Send("REMOVE", "");
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(1u, commander->GetWaitingCount());
}

TEST_F(CommanderTest, RemoveForAnOwnerEndsItsWaitingPieceAndRunsNothing) {
  Send("x = 1 WaitFrames(10) x = 2", "chest");
  Send("y = 1 WaitFrames(10)", "lid");
  Send("REMOVE", "chest");
  EXPECT_FALSE(commander->IsOwnerBusy("chest"));
  EXPECT_TRUE(commander->IsOwnerBusy("lid"));
  for (int i = 0; i < 12; ++i) commander->ResumeWaiting();
  EXPECT_EQ(1, Global("x"));  // ended where it waited
  commander->Clear();
  EXPECT_EQ(0u, commander->GetWaitingCount());
  EXPECT_FALSE(commander->IsOwnerBusy("lid"));
  // Ids start again at 1.
  Send("WaitFrames(2)", "lid");
  EXPECT_EQ(1u, commander->GetOwnersById().begin()->first);
}

}  // namespace
