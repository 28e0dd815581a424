// The gameplay window's message handler: clicks forwarded by click zones,
// cursor and inventory actions, GUI commands, global-state changes and the
// script-manager messages.
#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "core/script/window_script.h"
#include "gui/gui.h"
#include "base/block_system.h"
#include "scene/chapter.h"
#include "scene/game_screen.h"
#include "play/gamewindow.h"
#include "scene/scene_object.h"
#include "scene/zoom.h"
#include "scene/phased_script.h"
#include "scene/scripts_manager.h"
#include "ui/window_manager.h"

using LS50::str;

namespace {

// Posted as a script instead of quitting on the spot, because OnMessage of this window is still
// running.
void PostQuitGame() { PostSuperCommanderScript("QuitGame();", ""); }

}  // namespace

// Sorts messages by type, then target, then command. A recognised message returns true even when
// the object it needs is null; an unknown one returns false. MoveItemToInventory is the exception:
// it does its work and still returns false.
bool TGamewindow::OnMessage(LS50::TMessage* message) {
  if (auto* script = MessageCast<ScriptManagerMessage>(message)) {
    // Messages queued before New built the game, or after a failed load took it down, would reach null objects.
    if (!mScriptsManager) return true;
    if (script->mKind == "GenericScript") {
      // The cast is unchecked, so a "GenericScript" message must carry a TPhasedScript as its
      // object.
      mScriptsManager->RunGenericScript(static_cast<TPhasedScript*>(script->mScriptObject));
    } else if (script->mKind == "DefaultScript") {
      mScriptsManager->RunScriptWithParams(script->mScriptName, script->TakeParameters());
    }
    return true;
  }
  auto* game = MessageCast<TGamewindowMessage>(message);
  if (!game) return false;
  // These are references into the message and hold only while it is being handled.
  const str& type = game->mGameType;
  const str& target = game->mTarget;
  const str& command = game->mCommand;
  const str& p1 = game->mParam1;
  const str& p2 = game->mParam2;
  OverlayCursor* cursor = OverlayCursor::GetExisting();

  if (type == "MouseEvent" && target == "Gui") {
    if (command == "Quit") {
      PostQuitGame();
      return true;
    }
    if (command == "ClearHand") {
      if (cursor) cursor->ClearHand();
      return true;
    }
    return false;
  }
  if (type == "MouseEvent" && target == "Scene") {
    // Other commands are refused before the lookup, so the last branch below can only mean
    // "UseObject".
    if (command != "MouseMove" && command != "MouseClick" && command != "UseObject") return false;
    if (!mChapter) return true;
    TObject* object = mChapter->FindObject(p1);
    if (command == "MouseMove") {
      if (object) object->OnMouseMove();
      return true;
    }
    // Clicks and used items may also land on a zoom. "MouseMove" has returned by now, so it
    // reaches only what FindObject finds.
    if (!object) object = mChapter->FindZoom(p1);
    if (!object) return true;
    if (command == "MouseClick")
      object->OnMouseClick();
    else
      object->OnUseObject(p2);
    return true;
  }
  if (type == "Action" && target == "Cursor") {
    if (command == "PickUpItem") {
      // The item's sprite comes from the inventory by name: an address
      // carried in the message's integer would not survive 64 bits.
      if (cursor) cursor->SetItemInHand(p1, mGui ? mGui->GetItemSprite(p1) : LS50::TSpritePtr());
      return true;
    }
    if (command == "ClearHand") {
      if (cursor) cursor->ClearHand();
      return true;
    }
    if (command == "ItemUsedOnItem") {
      // With "knife" and "rope" as parameters, the state "knife" becomes "used_on.rope".
      if (mChapter) mChapter->SetGlobalState(p1, "used_on." + p2);
      return true;
    }
    if (command == "MoveItemToInventory") {
      if (cursor) cursor->MoveItemToInventory();
      return false;
    }
    return false;
  }
  if (type == "Action" && target == "Gui") {
    if (command == "SetRoomButtonsActive") {
      // Only the exact text "true" switches the buttons on; other text switches them off.
      if (mGui) mGui->SetRoomButtonsActive(p1 == "true");
    } else if (command == "AddItemToInventory") {
      if (mGui) mGui->AddItemToInventory(p1);
    } else if (command == "SetActiveClue") {
      if (mGui) {
        mGui->SetActiveClue(p1, true);
        // The flag is true unless the second parameter is exactly "dont_open", so an empty one
        // gives true.
        mGui->SetActiveClueHint(p1, p2 != "dont_open");
      }
    } else if (command == "SetActiveRoom") {
      if (mGui) mGui->SetActiveRoom(p1);
      // The cursor drops its remembered click zone, which may belong to the room just left.
      if (cursor) cursor->ForgetClickZone();
    } else if (command == "Quit") {
      PostQuitGame();
    } else if (command == "Pause") {
      // Uses the same block test as Escape; a blocked request still counts as handled.
      if (!PauseBlocked()) OpenPauseMenu();
    } else {
      return false;
    }
    return true;
  }
  if (type == "Action" && target == "Chapter") {
    if (command == "FlushGlobalState") {
      if (mChapter) mChapter->FlushGlobalState(p1);
    } else if (command == "SetGlobalState") {
      // "SetScene" passes the test below without any action and returns true, unlike an unknown
      // command.
      if (mChapter) mChapter->SetGlobalState(p1, p2);
    } else if (command != "SetScene") {
      return false;
    }
    return true;
  }
  if (type == "Action" && target == "TGamewindow") {
    if (command == "ActivateGameScreen") {
      if (mGameScreen) mGameScreen->SetActive(true);
      return true;
    }
    // These three commands are acknowledged with no action taken.
    return command == "GrObjectTest" || command == "GreenObjectTest" || command == "RedObjectTest";
  }
  // Finished tasks need no work here; the notice is only accepted.
  if (type == "Notify" && target == "TaskManager" && command == "TaskIsDone") return true;
  return false;
}
