// Phased scripts and their manager on real tasks: phases resumed by the end
// of resumable tasks, _break, copies, parameters through the Lua C API,
// saving mid-run and resuming after a load.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>

#include <lua.hpp>

#include "core/base/clock.h"
#include "core/base/time_source.h"
#include "core/script/script.h"
#include "base/lua_table_wrapper.h"
#include "scene/phased_script.h"
#include "scene/scripts_manager.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"
#include "ui/modal_window.h"

namespace {

const std::string kFixture = std::string("::") + QM_TEST_SOURCE_DIR + "/fixtures/scriptmanager.xml";

// A scripts manager whose phases launch real wait tasks on a manual clock.
struct TScriptBed {
  explicit TScriptBed(LS50::TManualTimeSource* time) : time(time) {
    scripts.Init();
    scripts.LoadFile(kFixture.c_str());
    clock = LS50::TClock::Create();
    clock->Resume();
    tasks.mClock = clock;
    tasks.mTaskListOwner = &modal;
    tasks.mScripts = &scripts;
    tasks.mChapter = &scene;
    tasks.RegisterLuaFunctions();
    Lua("log = {} got = {} seen = {}");
  }
  ~TScriptBed() { tasks.KillAll(); }
  void Lua(const char* text) { scripts.GetScript()->DoLuaString(text); }
  LS50::str Global(const char* expression) {
    Lua((LS50::str("probe = tostring(") + expression + ")").c_str());
    return scripts.GetScript()->GetGlobalString("probe");
  }
  void Frames(int count, int ms = 100) {
    for (int i = 0; i < count; ++i) {
      time->Advance(ms);
      modal.RunTasks(0);
    }
  }

  LS50::TManualTimeSource* time;
  TScriptsManager scripts;
  LS50::TClockPtr clock;
  LS50::TModalWindow modal;
  TNamedSpriteScene scene;
  TTaskManager tasks;
};

class PhasedScripts : public ::testing::Test {
 protected:
  PhasedScripts() : time(1000), scoped(&time) {}
  LS50::TManualTimeSource time;
  LS50::TScopedTimeSource scoped;
};

TLuaTableWrapper* Count(double value) {
  auto* params = new TLuaTableWrapper;
  params->SetReal("count", value);
  return params;
}

TEST_F(PhasedScripts, ThreePhasesFollowTheirTasksAcrossASaveAndLoad) {
  TiXmlElement saved("Gamewindow");
  {
    TScriptBed bed(&time);
    bed.scripts.RunScriptWithParams("Walk", Count(1));
    ASSERT_EQ(1u, bed.scripts.GetRunningScripts().size());
    const auto& running = *bed.scripts.GetRunningScripts().begin();
    EXPECT_EQ(1u, running.first);
    EXPECT_EQ(1, running.second->mCurrentPhase);
    EXPECT_EQ(1u, bed.tasks.GetTasks().size());  // the wait carries script id 1
    bed.Frames(11);                               // its end runs phase 2
    EXPECT_EQ("p1:1", bed.Global("log[1]"));
    EXPECT_EQ("p2:2", bed.Global("log[2]"));      // read back from a real 2.0
    EXPECT_EQ(2, running.second->mCurrentPhase);
    bed.scripts.Save(&saved);
  }
  // A new game window: the registry comes from the file, the run from the save.
  TScriptBed bed(&time);
  bed.scripts.Load(saved.FirstChildElement("ScriptManager"));
  ASSERT_EQ(1u, bed.scripts.GetRunningScripts().size());
  EXPECT_EQ(1, bed.scripts.GetLastUniqueId());
  EXPECT_EQ(bed.scripts.FindRegistered("Walk", 0), bed.scripts.GetRunningScripts().at(1));
  bed.scripts.ResumeScript(1);  // the restored wait task's end
  EXPECT_EQ("p3:2", bed.Global("log[1]"));
  EXPECT_TRUE(bed.scripts.GetRunningScripts().empty());
  EXPECT_FALSE(bed.scripts.FindRegistered("Walk", 0)->mRunning);
  EXPECT_EQ(0, bed.scripts.FindRegistered("Walk", 0)->mCurrentPhase);
  // The next id follows the saved last one.
  bed.scripts.RunScriptWithParams("Walk", Count(5));
  EXPECT_EQ(2u, bed.scripts.GetRunningScripts().begin()->first);
}

TEST_F(PhasedScripts, BreakEndsAfterTheRunningPhaseAndTheNextStartBeginsAgain) {
  TScriptBed bed(&time);
  bed.scripts.RunScriptWithParams("Breaker", nullptr);
  EXPECT_TRUE(bed.scripts.GetRunningScripts().empty());
  bed.Frames(11);  // its task's end finds nothing to resume
  bed.scripts.RunScriptWithParams("Breaker", nullptr);
  EXPECT_EQ("b1", bed.Global("log[1]"));
  EXPECT_EQ("b1", bed.Global("log[2]"));
  EXPECT_EQ("nil", bed.Global("log[3]"));
}

// A game saved by a script's own last phase (the lantern's click saves
// before its comic) holds that script as finished: the restored game runs
// it from its first phase at the next start, not drops that start. A game
// saved so before this was mended comes back the same.
TPhasedScript* gSavedScript = nullptr;
TiXmlElement* gSaveTarget = nullptr;
int SaveRunningScript(lua_State*) {
  gSavedScript->Save(gSaveTarget, true, false);
  return 0;
}

TEST_F(PhasedScripts, ASaveFromInsideTheLastPhaseHoldsTheScriptFinished) {
  TScriptBed bed(&time);
  lua_register(bed.scripts.GetScript()->GetState(), "SaveRunningScript", &SaveRunningScript);
  struct TCase {
    const char* what;
    std::vector<const char*> phases;
  };
  const TCase cases[] = {
      {"a one-phase click script", {"log[#log + 1] = 'clicked' SaveRunningScript()"}},
      {"the last of two phases",
       {"log[#log + 1] = 'first' WaitTask({1}, true)", "log[#log + 1] = 'clicked' SaveRunningScript()"}},
  };
  for (const TCase& c : cases) {
    bed.Lua("log = {}");
    TPhasedScript script;
    script.Reset();
    for (const char* phase : c.phases) script.AddPhase(phase);
    TiXmlElement owner("scripts");
    gSavedScript = &script;
    gSaveTarget = &owner;
    bed.scripts.StartScript(&script);
    bed.Frames(15);
    ASSERT_EQ("clicked", bed.Global("log[#log]")) << c.what;
    const TiXmlElement* saved = owner.FirstChildElement("phased_script");
    ASSERT_NE(nullptr, saved) << c.what;
    EXPECT_STREQ("0", saved->Attribute("currentphase")) << c.what;
    EXPECT_STREQ("0", saved->Attribute("mRunning")) << c.what;

    // Restored from this save, and from one that kept the counter past the end.
    TiXmlElement old(*saved);
    old.SetAttribute("currentphase", std::to_string(c.phases.size()).c_str());
    for (const TiXmlElement* state : {saved, static_cast<const TiXmlElement*>(&old)}) {
      TPhasedScript restored;
      restored.Reset();
      for (const char* phase : c.phases) restored.AddPhase(phase);
      restored.LoadState(state);
      gSavedScript = &restored;
      bed.Lua("log = {}");
      bed.scripts.StartScript(&restored);
      EXPECT_EQ(c.phases.size() == 1 ? "clicked" : "first", bed.Global("log[1]")) << c.what;
      bed.Frames(15);
    }
  }
  gSavedScript = nullptr;
  gSaveTarget = nullptr;
}

TEST_F(PhasedScripts, CopiesRunApartAndParametersArriveIntact) {
  TScriptBed bed(&time);
  const LS50::str tricky = "it's a \"quote\", a \\ backslash\nand ]] a break";
  auto* first = new TLuaTableWrapper;
  first->SetStr("text", tricky);
  auto* second = new TLuaTableWrapper;
  second->SetStr("text", "plain");
  bed.scripts.RunScriptWithParams("Echo", first);
  bed.scripts.RunScriptWithParams("Echo", second);
  ASSERT_EQ(2u, bed.scripts.GetRunningScripts().size());
  EXPECT_EQ(tricky, bed.Global("got[1]"));
  EXPECT_EQ("plain", bed.Global("got[2]"));
  // The template never ran; the copies save their own parameters.
  EXPECT_FALSE(bed.scripts.FindRegistered("Echo", 0)->mRunning);
  TiXmlElement saved("Gamewindow");
  bed.scripts.Save(&saved);
  TScriptBed other(&time);
  other.scripts.Load(saved.FirstChildElement("ScriptManager"));
  ASSERT_EQ(2u, other.scripts.GetRunningScripts().size());
  other.scripts.ResumeScript(1);
  other.scripts.ResumeScript(2);
  EXPECT_EQ("done:" + tricky, other.Global("got[1]"));
  EXPECT_EQ("done:plain", other.Global("got[2]"));
  EXPECT_TRUE(other.scripts.GetRunningScripts().empty());
}

TEST_F(PhasedScripts, RegistryParsingAndSharedNames) {
  TScriptBed bed(&time);
  // "Shared": the text script, its phased_script child, and the params-only
  // script of the second element; "Nothing" yields no script.
  ASSERT_NE(nullptr, bed.scripts.FindRegistered("Shared", 2));
  EXPECT_EQ(nullptr, bed.scripts.FindRegistered("Shared", 3));
  EXPECT_EQ(nullptr, bed.scripts.FindRegistered("Nothing", 0));
  EXPECT_EQ((std::vector<LS50::str>{"TScriptsManager", "Shared", "1"}),
            bed.scripts.FindRegistered("Shared", 1)->mAddress);
  EXPECT_TRUE(bed.scripts.FindRegistered("Echo", 0)->bCopy);
  auto* params = new TLuaTableWrapper;
  params->SetReal("v", 3);
  bed.scripts.RunScriptWithParams("Shared", params);
  EXPECT_EQ("3", bed.Global("seen[1]"));
  EXPECT_EQ("30", bed.Global("seen[2]"));
  // Unknown names only drop their parameters; RunScript runs one phase.
  bed.scripts.RunScriptWithParams("Unknown", Count(1));
  bed.Lua("RunScript('log[#log+1] = \"direct\"')");
  EXPECT_EQ("direct", bed.Global("log[1]"));
  EXPECT_TRUE(bed.scripts.GetRunningScripts().empty());
}

TEST_F(PhasedScripts, ScriptsWhoseOwnerWentAwayAreDroppedNotRun) {
  TScriptBed bed(&time);
  auto* waiting = new TPhasedScript;
  waiting->AddPhase("log[#log+1] = 'w1'; WaitTask({1}, true)");
  waiting->AddPhase("log[#log+1] = 'w2'");
  bed.scripts.StartScript(waiting);
  ASSERT_EQ(1u, bed.scripts.GetRunningScripts().size());
  delete waiting;  // its scene was unloaded while the task ran
  EXPECT_TRUE(bed.scripts.GetRunningScripts().empty());
  bed.Frames(11);
  // A message's address that is no script (any more) is not started.
  int notAScript = 0;
  bed.scripts.StartScript(reinterpret_cast<TPhasedScript*>(&notAScript));
  EXPECT_EQ("w1", bed.Global("log[1]"));
  EXPECT_EQ("nil", bed.Global("log[2]"));
}

TEST_F(PhasedScripts, DamagedSavesDropWhatNamesNothing) {
  TScriptBed bed(&time);
  TiXmlDocument document;
  document.Parse(
      "<ScriptManager lastuniqueid='41'>"
      "<phased_script id='3' copy='0' currentphase='1' bActive='1' mRunning='1'>"
      "<address><subaddress v='Trigger'/><subaddress v='gone'/><subaddress v='0'/></address></phased_script>"
      "<phased_script id='4' copy='0' currentphase='1' bActive='1' mRunning='1'/>"
      "<phased_script id='0' copy='0' currentphase='1' bActive='1' mRunning='1'>"
      "<address><subaddress v='TScriptsManager'/><subaddress v='Walk'/><subaddress v='0'/></address></phased_script>"
      "<phased_script id='5' copy='0' currentphase='9' bActive='1' mRunning='1'>"
      "<address><subaddress v='TScriptsManager'/><subaddress v='Walk'/><subaddress v='7'/></address></phased_script>"
      "</ScriptManager>");
  bed.scripts.Load(document.RootElement());
  EXPECT_TRUE(bed.scripts.GetRunningScripts().empty());
  bed.scripts.RunScriptWithParams("Walk", Count(1));
  EXPECT_EQ(42u, bed.scripts.GetRunningScripts().begin()->first);
}

}  // namespace
