// Window scripts and the window language: styles, script-built dialogs run
// modally, the message and command queues, and the script bindings' safety.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "core/script/lua_bind.h"
#include "core/script/lua_value.h"
#include "core/script/message.h"
#include "core/script/window_script.h"
#include "ui/button.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

using namespace LS50;

namespace {

// A window manager with a screen window and a main window script.
struct TScriptBed {
  TScriptBed() : manager(new TWindowManager), script(new TWindowScript) {
    manager->SetScreen(new TScreen);
    manager->SetScript(script);
  }
  ~TScriptBed() {
    delete manager;
    delete script;
  }
  lua_State* L() { return script->GetState(); }
  void Run(const char* text) { script->DoLuaString(text); }
  str Global(const char* name) { return script->GetGlobalString(name); }
  double Number(const char* name) {
    lua_getglobal(L(), name);
    double value = lua_tonumber(L(), -1);
    lua_pop(L(), 1);
    return value;
  }
  void Click(int x, int y) {
    manager->HandleEvent(MakeTEvent(1, 0, TPoint(x, y), 0));
    manager->HandleEvent(MakeTEvent(3, 0, TPoint(x, y), 0));
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) manager->Update();
  }
  // A new top modal window holding one 10 x 10 button of that name.
  TButton* PushButton(const char* name) {
    TModalWindow* modal = new TModalWindow;
    manager->PushModal(modal);
    TButton* b = new TButton;
    b->SetName(name);
    modal->AddChild(b, false);
    b->SetSize(10, 10);
    return b;
  }
  TWindowManager* manager;
  TWindowScript* script;
};

// A style over the global table `name`.
struct TStyleOver {
  TStyleOver(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    table = new TLuaTable(L);
  }
  ~TStyleOver() { delete table; }
  TLuaTable* table;
};

}  // namespace

TEST(WindowStyle, LookupFollowsTheDefaultStyleAndItsParents) {
  TScriptBed bed;
  bed.Run(
      "own = { x = 2.9, neg = -2.9, flag = false, text = '1', name = 'own' }"
      "gCurrentDefaultStyle = { w = 5, parent = { h = 7, parent = { deep = 'yes' } } }");
  lua_State* L = bed.L();
  int top = lua_gettop(L);
  TStyleOver over(L, "own");
  TWindowStyle style(over.table);
  EXPECT_EQ(style.GetInt("x", 0), 2);
  EXPECT_EQ(style.GetInt("neg", 0), -2);
  EXPECT_EQ(style.GetInt("w", 0), 5);
  EXPECT_EQ(style.GetInt("h", 0), 7);
  EXPECT_STREQ(style.GetString("deep", "no").c_str(), "yes");
  EXPECT_EQ(style.GetInt("missing", 11), 11);
  EXPECT_FALSE(style.GetBool("flag", true));  // explicit false beats the default
  testing::internal::CaptureStderr();
  EXPECT_FALSE(style.GetBool("text", true));
  EXPECT_NE(testing::internal::GetCapturedStderr().find("PopBool used on lua string 1"),
            std::string::npos);
  EXPECT_EQ(style.GetTable("missing"), nullptr);
  EXPECT_EQ(lua_gettop(L), top);
}

TEST(WindowLanguage, ConstantsHelpersAndStubs) {
  TScriptBed bed;
  bed.Run(
      "local c = Color(255, 0, 0)\n"
      "colour = table.concat(c, ',')\n"
      "user = kUserMessageBase\n"
      "stub = tostring(Facebook_IsVersionTwo()) .. FB_GetTopModalWindow() .. GetModalWindowTime()\n"
      "local label, key = StripKeyFromLabel('&Quit')\n"
      "strip = label .. '|' .. key\n"
      "tag = TagHotKey('@q', 'Quit', '')\n"
      "translated = GetString('#raw_label')");
  EXPECT_STREQ(bed.Global("colour").c_str(), "1,0,0,1");
  EXPECT_EQ(bed.Number("user"), 1000);
  EXPECT_STREQ(bed.Global("stub").c_str(), "false0");
  EXPECT_STREQ(bed.Global("strip").c_str(), "Quit|@Q");
  EXPECT_STREQ(bed.Global("tag").c_str(), "<u>Q</u>uit");
  EXPECT_STREQ(bed.Global("translated").c_str(), "raw_label");
}

// The dialog every modal test opens: a button that closes it with a value.
static const char* const kDialog =
    "function ReadFile(file)\n"
    "  MakeDialog{ Button{ name = 'ok', x = 10, y = 10, w = 40, h = 20,\n"
    "                      command = function() CloseWindow(42) end } }\n"
    "end\n";

TEST(WindowLanguage, ButtonThatClosesMakesDoModalReturnItsValue) {
  TScriptBed bed;
  bed.Run(kDialog);
  bed.Run("return function() result = DoModal('dialog') ; done = 'yes' end");
  TModalWindow* dialog = bed.manager->GetTopModal();
  ASSERT_NE(dialog, bed.manager->GetScreen());
  EXPECT_STREQ(dialog->GetName().c_str(), "dialog");
  TButton* ok = WindowCast<TButton>(dialog->FindChildWindow("ok", -1));
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->GetRect().left, 10);
  EXPECT_EQ(ok->GetWidth(), 40);
  EXPECT_EQ(bed.script->GetWaitState(), TWindowScript::kWaiting);
  bed.Click(20, 20);
  bed.Frames(3);
  EXPECT_EQ(bed.manager->GetTopModal(), bed.manager->GetScreen());
  EXPECT_EQ(bed.Number("result"), 42);
  EXPECT_STREQ(bed.Global("done").c_str(), "yes");
}

TEST(WindowLanguage, EscapeOnACancelButtonClosesTheDialog) {
  TScriptBed bed;
  bed.Run(
      "function ReadFile(file)\n"
      "  MakeDialog{ Button{ name = 'no', cancel = true, close = true, w = 10, h = 10 } }\n"
      "end\n"
      "return function() result = DoModal('dialog') end");
  bed.manager->HandleEvent(MakeTEvent(9, 27, TPoint(0, 0), 0));
  bed.Frames(3);
  EXPECT_EQ(bed.manager->GetTopModal(), bed.manager->GetScreen());
  EXPECT_STREQ(bed.Global("result").c_str(), "no");  // a close button returns its name
}

TEST(WindowLanguage, MessagesQueuedWhileBusyComeNewestFirst) {
  TScriptBed bed;
  // Text run while the script waits would be handed to it: define first.
  bed.Run("function Later() ran = 'yes' end");
  bed.Run(
      "return function()\n"
      "  Yield()\n"  // busy: waiting, but not for a message
      "  local first, second = WaitForMessage(), WaitForMessage()\n"
      "  got = first.name .. second.name\n"
      "  local m, c = HandleGetMessage()\n"
      "  kind = m.type; c()\n"
      "end");
  bed.script->PostMessageToScript(new TMessage(0, "a", nullptr), nullptr);
  bed.script->PostMessageToScript(new TMessage(0, "b", nullptr), nullptr);
  EXPECT_STREQ(bed.Global("got").c_str(), "");
  bed.script->ResumeThread(0);
  EXPECT_STREQ(bed.Global("got").c_str(), "ba");
  // Waiting now: a command alone arrives with a command-only message.
  lua_State* L = bed.L();
  lua_getglobal(L, "Later");
  TLuaFunction command(L);
  bed.script->PostMessageToScript(nullptr, &command);
  EXPECT_EQ(bed.Number("kind"), TMessage::kCommandOnly);
  EXPECT_STREQ(bed.Global("ran").c_str(), "yes");
}

TEST(WindowScript, ButtonNameReachesScriptsAsAValue) {
  TScriptBed bed;
  TButton* b = bed.PushButton("]] os = nil --");
  bed.Run("function OnPress() pressed = GetButtonName() end");
  bed.Run("return function() while true do WaitForMessage() end end");
  lua_State* L = bed.L();
  lua_getglobal(L, "OnPress");
  b->SetAction(new TButton::LuaAction(new TLuaFunction(L)));
  b->DoAction();
  bed.Frames(1);
  EXPECT_STREQ(bed.Global("pressed").c_str(), "]] os = nil --");
}

TEST(WindowScript, SetCommandReplacesAButtonsActionAndNilLeavesItNone) {
  TScriptBed bed;
  TButton* b = bed.PushButton("b");
  bed.Run("SetCommand('b', function() count = (count or 0) + 1 end)");
  bed.Run("return function() while true do WaitForMessage() end end");
  b->DoAction();
  bed.Frames(1);
  EXPECT_EQ(bed.Number("count"), 1);
  bed.Run("SetCommand('b', nil)");
  b->DoAction();
  bed.Frames(1);
  EXPECT_EQ(bed.Number("count"), 1);
  bed.Run("SetCommand('b', 5)");  // refused: the click would end the script
  b->DoAction();
  bed.Frames(1);
  EXPECT_EQ(bed.script->GetWaitState(), TWindowScript::kWaiting);
}

TEST(WindowScript, GlobalsBoundToAWindowAreClearedWithIt) {
  TScriptBed bed;
  TWindow* w = new TWindow;
  bed.manager->GetScreen()->AddChild(w, false);
  bed.Run("function Bound() return 1 end; function Rebound() return 2 end");
  bed.script->RegisterWindowGlobal(w, "Bound");
  bed.script->RegisterWindowGlobal(w, "Rebound");
  bed.Run("Rebound = function() return 3 end");  // replaced since: left alone
  bed.manager->GetScreen()->RemoveChild(w);
  bed.manager->SafeDestroyWindow(w);
  bed.Frames(1);
  bed.Run("bound = tostring(Bound); rebound = tostring(Rebound ~= nil)");
  EXPECT_STREQ(bed.Global("bound").c_str(), "nil");
  EXPECT_STREQ(bed.Global("rebound").c_str(), "true");
}

TEST(WindowScript, WindowStackKeepsItsLastEntryAndStaysBalanced) {
  TScriptBed bed;
  TModalWindow* modal = new TModalWindow;
  bed.manager->PushModal(modal);
  EXPECT_EQ(bed.script->GetCurrentWindow(), modal);
  EXPECT_EQ(bed.script->PopWindow(), 0);
  EXPECT_EQ(bed.script->GetCurrentWindow(), modal);
  // A window its parent refuses is replaced by a plain one.
  struct TRefuser : TWindow {
    bool Refresh() override { return false; }
  };
  bed.Run("gCurrentDefaultStyle = {}");
  lua_State* L = bed.L();
  lua_newtable(L);
  EXPECT_FALSE(bed.script->AddWindow(new TRefuser, L));
  lua_pop(L, 1);
  TWindow* standIn = bed.script->GetCurrentWindow();
  ASSERT_NE(standIn, modal);
  EXPECT_STREQ(standIn->GetClassName().c_str(), "TWindow");
  EXPECT_EQ(bed.script->PopWindow(), 1);
  bed.Frames(1);
}

TEST(WindowLanguage, CentredWindowWithoutSizeIsPlacedAfterFitting) {
  TScriptBed bed;
  bed.Run(
      "function ReadFile(file)\n"
      "  MakeDialog{ Window{ name = 'box', x = kCenter, y = kCenter, fit = true,\n"
      "                      Window{ name = 'inner', w = 100, h = 50 } } }\n"
      "end\n"
      "return function() DoModal('dialog') end");
  TWindow* box = bed.manager->GetTopModal()->FindChildWindow("box", -1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->GetWidth(), 100);
  EXPECT_EQ(box->GetRect().left, (1024 - 100) / 2);
  EXPECT_EQ(box->GetRect().top, (768 - 50) / 2);
}

TEST(WindowScript, DefaultFocusChildIsOfferedTheScriptsOwnMessage) {
  TScriptBed bed;
  struct TListener : TWindow {
    bool OnMessage(TMessage* m) override {
      heard = m->mName.c_str();
      return true;
    }
    std::string heard;
  };
  TModalWindow* modal = new TModalWindow;
  bed.manager->PushModal(modal);
  TListener* listener = new TListener;
  modal->AddChild(listener, false);
  modal->SetDefaultFocus(listener);
  bed.manager->SetFocus(modal);  // the modal refuses it and passes it on
  bed.manager->SetFocus(nullptr);
  bed.Run("PostMessage(CreateNamedMessage(kUserMessageBase, 'hello'))");
  bed.Frames(1);
  EXPECT_EQ(listener->heard, "hello");
}

TEST(WindowLanguage, SmallFunctionsOfTheLanguage) {
  TScriptBed bed;
  testing::internal::CaptureStderr();
  bed.Run(
      "unloads = ''\n"
      "function Unload(spec, tag) unloads = unloads .. spec .. (tag or '') .. ';' end\n"
      "DelayedUnload('a', '1'); DelayedUnload('b', '2'); Flush(); Flush()\n"
      "thisAnim = { stack = {}, current = { a = 'idle', kf = 3 } }\n"
      "GotoTimeline('walk', 7)\n"
      "timeline = thisAnim.switchtotimeline .. thisAnim.jumpto\n"
      "Gosub('wave'); Returnsub()\n"
      "back = thisAnim.switchtotimeline .. thisAnim.jumpto\n"
      "Returnsub()\n"
      "dialog = select('#', DisplayDialog{''})\n"
      "missing = GetLabel('nobody')");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_STREQ(bed.Global("unloads").c_str(), "a1;b2;");
  EXPECT_STREQ(bed.Global("timeline").c_str(), "walk7");
  EXPECT_STREQ(bed.Global("back").c_str(), "idle4");
  EXPECT_NE(log.find("Animation stack empty, but Returnsub() was called!"), std::string::npos);
  EXPECT_EQ(bed.Number("dialog"), 0);  // returns nothing
  EXPECT_STREQ(bed.Global("missing").c_str(), "nobody_is_not_found");
}

TEST(WindowLanguage, ADialogClosedBeforeItsWaitEndsTheWaitAtOnce) {
  TScriptBed bed;
  bed.Run(
      "return function()\n"
      "  local id = PushModal('early')\n"
      "  gClosedWindows[id] = true\n"
      "  WaitForCloseMessage(id)\n"
      "  finished = 'yes'\n"
      "end");
  bed.script->ResumeThread(0);  // the next frame: its wait times out once
  EXPECT_STREQ(bed.Global("finished").c_str(), "yes");
}

TEST(WindowLanguage, TypesWithoutTheirClassesYetStillBuildAndBalance) {
  TScriptBed bed;
  bed.Run(
      "function ReadFile(file)\n"
      "  MakeDialog{ Text{ name = 'caption', w = 50, h = 10, Window{ name = 'under' } },\n"
      "              Window{ name = 'sibling' } }\n"
      "end\n"
      "return function() DoModal('dialog') end");
  TModalWindow* dialog = bed.manager->GetTopModal();
  TWindow* caption = dialog->FindChildWindow("caption", -1);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetWidth(), 50);
  ASSERT_NE(caption->FindChildWindow("under", 1), nullptr);
  TWindow* sibling = dialog->FindChildWindow("sibling", -1);
  ASSERT_NE(sibling, nullptr);
  EXPECT_EQ(sibling->GetParent(), dialog);
  EXPECT_EQ(bed.script->GetCurrentWindow(), dialog);
}

// Each window type's constructor marks its table and answers the command
// that builds the window; a name that is no Lua name defines no
// constructor, but its class is still known by name.
TEST(WindowScript, WindowTypeConstructorsMarkTheirTableAndABadNameDefinesNone) {
  TScriptBed bed;
  bed.manager->RegisterWindowClass("Odd Name", TWindow::ClassId());
  bed.manager->RegisterWindowClass("Plain", TWindow::ClassId());
  bed.Run(
      "odd = type(_G['Odd Name'])\n"
      "local t = {}\n"
      "command = type(Plain(t))\n"
      "marked = t.typename");
  EXPECT_STREQ(bed.Global("odd").c_str(), "nil");
  EXPECT_STREQ(bed.Global("command").c_str(), "function");
  EXPECT_STREQ(bed.Global("marked").c_str(), "Plain");
  EXPECT_EQ(bed.script->FindWindowClass("Odd Name"), TWindow::ClassId());
}

// Pause(t, true) ends early on a key; other messages wait in the queue for
// later. Pause(t) lets the key wait too. The time is far beyond the test.
TEST(WindowLanguage, PauseEndsOnAKeyOnlyWhenAsked) {
  for (const bool forKey : {true, false}) {
    SCOPED_TRACE(forKey);
    TScriptBed bed;
    bed.Run(forKey ? "return function() Pause(100000, true) done = 'yes' end"
                   : "return function() Pause(100000) done = 'yes' end");
    bed.script->PostMessageToScript(new TMessage(0, "other", nullptr), nullptr);
    EXPECT_STREQ(bed.Global("done").c_str(), "");
    bed.script->PostMessageToScript(new TMessage(TMessage::kPressAnyKey, "key", nullptr), nullptr);
    EXPECT_STREQ(bed.Global("done").c_str(), forKey ? "yes" : "");
    bed.Run("queued = #gMessageQueue");
    EXPECT_EQ(bed.Number("queued"), forKey ? 1 : 2);
  }
}

// A deferred command runs outside the coroutine and its one result comes
// back from the script's yield; a failing one hands back nil (its error is
// logged) and leaves nothing behind on the main state's stack.
TEST(WindowScript, DeferredCommandsAnswerTheYieldAndLeaveTheMainStackAsFound) {
  TScriptBed bed;
  lua_State* main = bed.L();  // no coroutine yet: the main state
  bed.Run(
      "return function()\n"
      "  WaitForMessage()\n"
      "  gDeferredCommand = function() return 'fine' end\n"
      "  first = tostring(coroutine.yield())\n"
      "  gDeferredCommand = function() error('deferred boom') end\n"
      "  second = tostring(coroutine.yield())\n"
      "  while true do WaitForMessage() end\n"
      "end");
  ASSERT_EQ(TWindowScript::kWaiting, bed.script->GetWaitState());
  const int top = lua_gettop(main);
  testing::internal::CaptureStderr();
  bed.script->PostMessageToScript(new TMessage(0, "go", nullptr), nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(TWindowScript::kWaiting, bed.script->GetWaitState());
  EXPECT_STREQ(bed.Global("first").c_str(), "fine");
  EXPECT_STREQ(bed.Global("second").c_str(), "nil");
  EXPECT_NE(log.find("deferred boom"), std::string::npos);
  EXPECT_EQ(top, lua_gettop(main));
}

// A call offered while the script waits runs in it at once only when it
// comes from the native depth the script was left at; from inside a native
// call (plain coroutines share the caller's stack) it waits for the queue.
TEST(WindowScript, InjectedCallsRunAtOnceOnlyFromTheDepthTheScriptWasLeftAt) {
  for (bool nativeStacks : {true, false}) {
    SCOPED_TRACE(nativeStacks ? "native stacks" : "plain coroutines");
    const bool wasDisabled = TScript::IsJitDisabled();
    TScript::SetJitDisabled(!nativeStacks);
    {
      TScriptBed bed;
      bed.Run("return function() while true do WaitForMessage() end end");
      ASSERT_EQ(TWindowScript::kWaiting, bed.script->GetWaitState());
      lua_State* L = bed.L();
      luaL_loadstring(L, "ran = (ran or 0) + 1");
      ASSERT_EQ(0, bed.script->RunFunction(0, 0));
      EXPECT_EQ(1, bed.Number("ran"));
      {
        LPCD::TCallDepthGuard inside;
        luaL_loadstring(L, "ran = (ran or 0) + 1");
        ASSERT_EQ(0, bed.script->RunFunction(0, 0));
      }
      EXPECT_EQ(nativeStacks ? 2 : 1, bed.Number("ran"));
      bed.script->ResumeThread(0);  // the next frame takes the queued call
      EXPECT_EQ(2, bed.Number("ran"));
    }
    TScript::SetJitDisabled(wasDisabled);
  }
}
