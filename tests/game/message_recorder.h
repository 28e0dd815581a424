#pragma once
// A focus window that records the game's messages as the window manager
// delivers them, for tests of code that posts instead of calling.

#include <memory>
#include <vector>

#include "base/script_messages.h"
#include "base/lua_table_wrapper.h"
#include "ui/window.h"
#include "ui/window_manager.h"

struct TPosted {
  LS50::str kind;  // "game", "DefaultScript" or "GenericScript"
  LS50::str type, target, command, param1, param2, param3;
  LS50::str scriptName;
  void* scriptObject = nullptr;
  std::shared_ptr<TLuaTableWrapper> params;
};

class TMessageRecorder : public LS50::TWindow {
 public:
  explicit TMessageRecorder(LS50::TWindowManager* manager) : mManager(manager) { manager->SetFocus(this); }
  ~TMessageRecorder() override { mManager->SetFocus(nullptr); }
  bool OnMessage(LS50::TMessage* m) override {
    TPosted posted;
    if (auto* g = MessageCast<TGamewindowMessage>(m)) {
      posted.kind = "game";
      posted.type = g->mGameType;
      posted.target = g->mTarget;
      posted.command = g->mCommand;
      posted.param1 = g->mParam1;
      posted.param2 = g->mParam2;
      posted.param3 = g->mParam3;
    } else if (auto* s = MessageCast<ScriptManagerMessage>(m)) {
      posted.kind = s->mKind;
      posted.scriptName = s->mScriptName;
      posted.scriptObject = s->mScriptObject;
      posted.params.reset(s->TakeParameters());
    } else {
      return false;
    }
    mSeen.push_back(posted);
    return true;
  }
  // Delivers the queue and hands out what arrived since the last call.
  std::vector<TPosted> Take() {
    mManager->DeliverMessages();
    std::vector<TPosted> out;
    out.swap(mSeen);
    return out;
  }

 private:
  LS50::TWindowManager* mManager;
  std::vector<TPosted> mSeen;
};
