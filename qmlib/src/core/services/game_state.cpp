/*
 * Stores named text values and passes each read and write through a shared list of handlers. The
 * list is kept apart from the single instance, so handlers can be added before that instance
 * exists. SetState stores first, then offers the change, and reaches the mute handling only if no
 * handler claims it. Destroying the instance shuts down and deletes the handlers while the stored
 * values still exist.
 */
#include "core/services/game_state.h"

#include <map>
#include <vector>

#include "audio/sound_manager.h"
#include "core/services/game_state_lua.h"
#include "core/services/platform.h"
#include "core/base/str_format.h"
#include "core/script/window_script.h"
#include "ui/window_manager.h"

namespace LS50 {

class TGameStateData {
 public:
  std::map<str, str> states;
  float rememberedVolume = 0.0f;  // 0: nothing remembered
};

namespace {

TGameState* gGameState = nullptr;

std::vector<TGameStateHandler*>& Handlers() {
  static std::vector<TGameStateHandler*> handlers;
  return handlers;
}

}  // namespace

TGameState* TGameState::GetInstance() {
  // Without a platform the result is null, and a later call can still make the instance.
  if (!gGameState && TPlatform::GetInstance()) gGameState = new TGameState();
  return gGameState;
}

TGameState* TGameState::GetExisting() { return gGameState; }

void TGameState::Destroy() {
  delete gGameState;
  gGameState = nullptr;
}

void TGameState::AddHandler(TGameStateHandler* handler) {
  if (handler) Handlers().push_back(handler);
}

TGameState::TGameState() : mData(new TGameStateData) {
  TWindowManager* windows = TWindowManager::GetInstance();
  if (TWindowScript* script = windows ? windows->GetScript() : nullptr) RegisterGameStateFunctions(script->GetState());
}

TGameState::~TGameState() {
  // Handlers write their last data here (the metrics file, the play time).
  std::vector<TGameStateHandler*> handlers;
  // Emptying the shared list first means that a state read or set during a Shutdown reaches no
  // handler, in particular none already deleted.
  handlers.swap(Handlers());
  for (TGameStateHandler* handler : handlers) {
    handler->Shutdown();
    delete handler;
  }
  delete mData;
  if (gGameState == this) gGameState = nullptr;
}

str TGameState::GetState(str key) {
  str value = mData->states[key];
  for (TGameStateHandler* handler : Handlers()) value = handler->OnGetState(key.c_str(), value.c_str());
  return value;
}

void TGameState::SetState(str key, str value) {
  if (key.Substr(0, 2) == str("++")) {
    key = key.Substr(2);
    // The old number is read through the handlers' filters, so a visible 4 becomes 5.
    value = qmStrFormat::Format("%d", GetState(key).ToInt() + 1);
  }
  auto mute = mData->states.find(str("mute"));
  // Must be read before the store below overwrites it, as ApplyMute compares old and new.
  const int before = mute == mData->states.end() ? 0 : mute->second.ToInt();
  mData->states[key] = value;
  for (TGameStateHandler* handler : Handlers()) {
    if (handler->OnSetState(key.c_str(), value.c_str())) return;
  }
  if (key == str("mute")) ApplyMute(before, value.ToInt());
}

void TGameState::ApplyMute(int before, int after) {
  TSoundManager* sound = TSoundManager::GetInstance();
  // A change from 1 to 2 does nothing; it would otherwise replace the remembered volume with the
  // silenced 0.
  if (after != 0 && before == 0) {
    mData->rememberedVolume = sound ? sound->GetGroupVolume(-1) : 0.0f;
    if (sound) sound->SetMasterVolume(0.0f);
  } else if (after == 0 && before != 0) {
    if (sound) sound->SetMasterVolume(mData->rememberedVolume);
    mData->rememberedVolume = 0.0f;
  }
}

void TGameState::SetStateInt(str key, int value) { SetState(key, qmStrFormat::Format("%d", value)); }

void TGameState::LuaSetState(str key, str value) {
  if (TGameState* states = GetInstance()) states->SetState(key, value);
}

bool TGameState::QueryMuteGame() {
  for (TGameStateHandler* handler : Handlers()) {
    if (handler->QueryMuteGame()) return true;
  }
  return GetState(str("mute")).ToInt() != 0;
}

bool TGameState::QueryRestartMode() {
  for (TGameStateHandler* handler : Handlers()) {
    if (handler->QueryRestartMode()) return true;
  }
  return false;
}

bool TGameState::QueryJumpToMenu() {
  for (TGameStateHandler* handler : Handlers()) {
    if (handler->QueryJumpToMenu()) return true;
  }
  return false;
}

}  // namespace LS50
