#include "app/quit_window.h"

#include "widgets/dialog_lua.h"
#include "scene/fx_sprite.h"
#include "widgets/overlay_cursor.h"
#include "core/assets/asset_map.h"
#include "play/game_manager.h"

namespace {
LS50::TTexturePtr DialogPicture() {
  // The sprite keeps the picture; the map goes with this call.
  LS50::TAssetMap assets;
  assets.SetAutoLoad(true);
  return assets.GetTexture("images/gui/menu/menu_2");
}
}  // namespace

TQuit::TQuit() : TFadingDialog(DialogPicture()) {
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) {
    cursor->ForgetClickZone();
    cursor->HideAnyCursorText();
    cursor->ClearHand();
  }
  RegisterQuitLua(this);
}

// Its globals go with it: a script calling them later would reach a deleted window.
TQuit::~TQuit() { ReleaseDialogLua(this); }

void TQuit::CloseEverything() {
  RunMainScript("mm=false;");
  RemoveFxSpriteTask();
  if (TGameManager* game = TGameManager::Instance()) game->CloseAllWindows(false);
  RunMainScript("PostMessage( CreateNamedMessage( kQuitNow, 'Quit' ) );");
}
