#include "cutscenes/animation_engine.h"

#include <lua.hpp>

#include <cstdlib>

#include "base/script_messages.h"
#include "base/super_commander.h"
#include "core/base/str.h"
#include "core/files/string_table.h"
#include "core/script/lua_bind.h"
#include "core/script/script.h"
#include "core/services/platform.h"
#include "cutscenes/comic_task_manager.h"
#include "cutscenes/comics_dialog.h"
#include "cutscenes/comics_on_task.h"
#include "cutscenes/comics_registry.h"
#include "cutscenes/sprite_button.h"
#include "media/sound_lua.h"
#include "media/sound_system.h"
#include "base/level_window.h"
#include "media/resource_manager.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "ui/draw_scope.h"
#include "ui/modal_window.h"
#include "ui/text_graphic.h"
#include "ui/window_manager.h"

using LS50::str;

namespace {

const char kPauseModal[] = "__modalpausewithoutmenu";

LS50::TDrawSpec Plain() { return LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0); }

str Label(const char* label) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label) : str(label);
}

// A comic's own Lua state, with the libraries of every script state.
LS50::TScript* NewComicScript() { return new LS50::TScript; }

}  // namespace

bool IsSafeComicScriptName(const str& name) {
  const std::string text = name.c_str();
  const std::string prefix = "scripts/";
  if (text.compare(0, prefix.size(), prefix) != 0 || text.size() == prefix.size()) return false;
  if (text.find("..") != std::string::npos || text.find(':') != std::string::npos) return false;
  return text.find('\\') == std::string::npos && text.find("//") == std::string::npos;
}

TAnimationEngine::TAnimationEngine() {
  SetPosition(0, 0);
  SetSize(1024, 768);
  mSkipButton = new TSpriteButton(LS50::TVec2(921, 24));
  mClickText = LS50::TTextGraphic::Create(Label("click_to_continue_text"), 215, 29, 5, "fonts/georgia.mvec", 24,
                                          LS50::TColor(1, 1, 1, 1));
  mScript = NewComicScript();
}

TAnimationEngine::~TAnimationEngine() {
  // Mends a use after free: the tasks go first, since ending effects take
  // their sprites out of the registry.
  delete mTaskManager;
  mTaskManager = nullptr;
  delete mRegistry;
  mRegistry = nullptr;
  if (bSkipEnabled) delete mSkipButton;
  mSkipButton = nullptr;
  delete mClickText;
  delete mScript;
  // Mends a task that waits for ever: an engine destroyed before its end
  // (its level closed) never calls ComicFinished.
  if (mComicsOn) mComicsOn->EngineGone(this);
}

unsigned TAnimationEngine::ClockNow() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  return clock ? static_cast<unsigned>(clock->GetTime()) : 0;
}

void TAnimationEngine::Init(LS50::TWindowStyle&) {
  ClearFlags(LS50::kWindowInitPending);
  SetTimer(13, 1);
  mLastTime = ClockNow();
}

void TAnimationEngine::NewScript() {
  mTaskManager->RegisterLuaFunctions(mScript);
  lua_State* L = mScript->GetState();
  LPCD::Register(L, "Comics_Finish", this, &TAnimationEngine::Comics_Finish);
  LPCD::Register(L, "Comics_StartScenes", this, &TAnimationEngine::Comics_StartScenes);
  LPCD::Register(L, "Comics_PushScene", this, &TAnimationEngine::Comics_PushScene);
  RegisterSoundLuaFunctions(L, TSoundLuaHost::kComics);
}

void TAnimationEngine::Start() {
  mRegistry = new TComicsObjectRegistry(LS50::TSprite::Create(0, LS50::TTexturePtr()), bFadeToBlack, bBarsShown);
  mTaskManager = new TATaskManager(mRegistry);
  mTaskManager->SetEngine(this);
  mTaskManager->SetModal(GetParentModal());
  mSkipFadeOut = 1.0f;
  if (bSkipEnabled) {
    mSkipButton->Build("comics.button_up.png", "comics.button_up.png", "comics.button_over.png");
    mSkipButton->GetRoot()->mSpec.alpha = 0;
    mSkipButton->SetText(Label("comics_skip_text"));
  }
  mBlackBg = LS50::TSprite::Create(0, TResourceManager::Instance()->GetTexture("comics.blackbg"));
  mBlackBg->mSpec.alpha = 0;
  mBlackBg->mSpec.matrix.row[2] = LS50::TVec3(0, 0, 1);
  mBlackBg->mSpec.centre = LS50::TVec2(0, 0);
  mBlackBg->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  NewScript();
  SetTimer(13, 1);
  mRegistry->SetOwner(GetParentModal());
  mLastTime = ClockNow();
  // A missing or broken script leaves the comic on its frame until it is
  // skipped; one line says why.
  if (!mScript->RunScript(mScriptName))
    LS50::Trace(str::Printf("TAnimationEngine: the comic script '%s' did not run", mScriptName.c_str()));
}

void TAnimationEngine::RunSceneScript(const str& name) {
  mRegistry->Clear();
  mTaskManager->KillAll();
  TSoundSystem::Instance()->KillAllPlayingSound();
  delete mScript;
  mScript = NewComicScript();
  NewScript();
  ++mScriptId;
  if (!mScript->RunScript(name))
    LS50::Trace(str::Printf("TAnimationEngine: the scene script '%s' did not run", name.c_str()));
}

void TAnimationEngine::StopScript() {
  if (mScript) mScript->Stop();
}

void TAnimationEngine::NextScene() {
  if (mSceneQueue.empty()) {
    bScenesMode = false;
    bEnding = true;
    StopScript();
    return;
  }
  const str name = mSceneQueue.front();
  mSceneQueue.pop_front();
  RunSceneScript(name);
}

void TAnimationEngine::Comics_Finish() {
  if (bScenesMode) {
    bNextScene = true;
    return;
  }
  bEnding = true;
  StopScript();
}

void TAnimationEngine::Comics_PushScene(str name) {
  // Mends unsafe input: a queued name is run as a script, so it may not reach outside the game's scripts.
  if (!IsSafeComicScriptName(name)) {
    LS50::Trace(str::Printf("TAnimationEngine: the scene name '%s' is not a script under scripts/; skipped",
                            name.c_str()));
    return;
  }
  mSceneQueue.push_back(name);
}

void TAnimationEngine::SetPendingPause(bool pause, bool delayed) {
  bPausePending = pause;
  bPauseDelayed = delayed;
  if (pause) return;
  mPauseTime = 0;
  // The end of a pause takes its dialog away, as the gameplay window does:
  // a pause without a dialog script would otherwise hold the comic.
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  LS50::TModalWindow* top = windows ? windows->GetTopModal() : nullptr;
  if (top && top->GetName() == kPauseModal) windows->DoPopModal(kPauseModal);
}

void TAnimationEngine::AddDialog(TComics_dialog* dialog) { mDialogs.push_back(dialog); }

void TAnimationEngine::RemoveDialog(TComics_dialog* dialog) {
  for (auto it = mDialogs.begin(); it != mDialogs.end(); ++it) {
    if ((*it)->mTaskId == dialog->mTaskId) {
      mDialogs.erase(it);
      return;
    }
  }
}

bool TAnimationEngine::OnTimer() {
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  if (windows) windows->Invalidate();
  const unsigned now = ClockNow();
  const float dt = static_cast<float>(now - mLastTime) / 1000.0f;
  mLastTime = now;
  // Nothing is built before Start; a finished comic only waits to be destroyed.
  if (!mRegistry || bFinished) return true;
  mShowTime += dt;
  if (mShowTime > 4 && !bSkipShown) bSkipShown = true;
  // While ending the fade-out owns the alpha: the fade-in would show the
  // faded button again while the bars slide out.
  if (bSkipShown && !bEnding) mSkipButton->GetRoot()->mSpec.alpha = mShowTime < 5 ? mShowTime - 4 : 1.0f;
  if (bPausePending) {
    if (bPauseDelayed) mPauseTime += dt;
    if (!bPauseDelayed || mPauseTime >= mPauseDelay) {
      bPausePending = bPauseDelayed = false;
      mPauseTime = 0;
      LS50::TModalWindow* top = windows ? windows->GetTopModal() : nullptr;
      if (windows && !(top && top->GetName() == kPauseModal)) {
        auto* modal = new LS50::TModalWindow;
        modal->SetName(kPauseModal);
        modal->SetSize(1024, 768);
        windows->PushModal(modal);
        windows->RunModal(modal, "scripts/pause_without_menu.lua");
      }
    }
  }
  if (bEnding) {
    if (bFadeToBlack) {
      mBlackBg->mSpec.alpha += dt;
      if (mBlackBg->mSpec.alpha >= 1) {
        mBlackBg->mSpec.alpha = 1;
        Finish();
        return true;  // a finished comic must not start a queued scene
      }
    } else if (mSkipFadeOut > 0) {
      mSkipFadeOut -= dt;
      mSkipButton->SetAlpha(mSkipFadeOut);
    } else if (mRegistry->HideBars()) {
      Finish();
      return true;
    }
  }
  if (bBlinkRising) {
    mBlinkAlpha += dt;
    if (mBlinkAlpha >= 1) mBlinkAlpha = 1, bBlinkRising = false;
  } else {
    mBlinkAlpha -= dt;
    if (mBlinkAlpha <= 0.5f) mBlinkAlpha = 0.5f, bBlinkRising = true;
  }
  mRegistry->Update(dt);
  if (bNextScene) {
    bNextScene = false;
    NextScene();
  }
  return true;
}

void TAnimationEngine::Finish() {
  if (bFinished) return;
  bFinished = true;
  TSoundSystem::Instance()->KillAllPlayingSound();
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  LS50::TModalWindow* modal = GetParentModal();
  if (GetParent()) GetParent()->RemoveChild(this);
  if (windows) {
    windows->SafeDestroyWindow(this);
    // Its own modal window, not the top one: a pause dialog pushed earlier
    // in the same tick would be popped instead and the comic left on screen.
    if (modal)
      windows->DoPopModal(modal->GetHexId());
    else if (LS50::TModalWindow* top = windows->GetTopModal())
      windows->DoPopModal(top->GetHexId());
  }
  if (!bEmbedded) {
    // The run log marks where each level element ends and the next begins.
    LS50::Trace(str::Printf("TAnimationEngine: the comic '%s' finished", mLevelName.c_str()));
    if (TLevelSequence* game = TLevelSequence::Current()) game->OnElementFinished();
    return;
  }
  TComicsOn* owner = mComicsOn;
  mComicsOn = nullptr;
  if (owner) owner->ComicFinished();
  if (TLevelSequence* game = TLevelSequence::Current()) game->SetFinishedState(mScriptName);
}

void TAnimationEngine::Draw() {
  if (!mRegistry) return;
  LS50::T2dScopeIfNeeded scope;  // the window tree draws in 2D already; a second Begin2d is refused
  mRegistry->Draw();
  if (bSkipEnabled && bSkipShown) mSkipButton->GetRoot()->Draw(Plain(), -1);
  if (bClickShown) mClickText->Draw(LS50::TVec2(405, 735), 29, 1.0f, mBlinkAlpha, LS50::TTexturePtr());
  if (bEnding && bFadeToBlack) mBlackBg->Draw(Plain(), -1);
}

bool TAnimationEngine::OnMouseDown(LS50::TPoint point) {
  if (!mRegistry) return true;
  bPressUsed = true;
  if (bSkipEnabled && mSkipButton->OnMouseDown(point)) return true;
  bPressUsed = !mDialogs.empty();
  // A dialog may end and leave the list while it is told.
  std::list<TComics_dialog*> dialogs = mDialogs;
  for (TComics_dialog* dialog : dialogs) dialog->OnMouseDown(point);
  return true;
}

bool TAnimationEngine::OnMouseUp(LS50::TPoint point) {
  if (!mRegistry || bFinished) return true;
  // Mends a swallowed click: a click on an embedded comic that nothing in it
  // wants (no speech line, not the skip button) was lost without a sign,
  // though the scene under the comic shows; the chapter takes it once the
  // comic is over.
  const bool skipped = bSkipEnabled && mSkipButton->OnMouseUp(point);
  if (!skipped && !bPressUsed && bEmbedded && mComicsOn) mComicsOn->KeepClick(point);
  bPressUsed = false;
  if (skipped) {
    if (!bFadeToBlack) {
      Finish();
    } else if (bScenesMode) {
      bNextScene = true;
    } else {
      bEnding = true;
      StopScript();
    }
  }
  return true;
}

bool TAnimationEngine::OnMouseMove(LS50::TPoint point) {
  if (mRegistry && bSkipEnabled) mSkipButton->OnMouseMove(point);
  return true;
}

bool TAnimationEngine::OnMessage(LS50::TMessage* message) {
  if (auto* script = MessageCast<SuperCommanderScript>(message)) return SuperCommander::Instance()->HandleMessage(script);
  auto* notice = MessageCast<TGamewindowMessage>(message);
  if (!notice || notice->mGameType != "Notify" || notice->mTarget != "TATaskManager") return false;
  if (notice->mCommand == "TaskIsDone") {
    // A script that no longer waits (it ended, or two tasks ended for one
    // wait) is not resumed.
    if (notice->mParam3 == "yes" && std::atoi(notice->mParam2.c_str()) == mScriptId && mScript && !bFinished &&
        mScript->IsYielded())
      mScript->ResumeThread(0);
    return true;
  }
  if (notice->mCommand == "ClickSeen") {
    bClickShown = true;
    return true;
  }
  if (notice->mCommand == "ClickNotSeen") {
    bClickShown = false;
    return true;
  }
  return false;
}
