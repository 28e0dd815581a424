/*
 * Connects the names used in window scripts to the C++ window types behind them.
 * InstallGameWindows fills the window manager's class table first from a local list and then with
 * single calls, and afterwards gives the main script its Trace function. It has to run before a
 * script opens one of these windows by name. The manager is used unchecked, so it must exist by
 * then.
 */
#include "app/game_windows.h"

#include "play/game_task_types.h"

#include <lua.hpp>

#include "app/animation_window.h"
#include "app/choice_window.h"
#include "app/choose_player.h"
#include "app/color_window.h"
#include "widgets/custom_text_edit.h"
#include "app/game_mode.h"
#include "widgets/locus_button.h"
#include "app/main_menu.h"
#include "app/model_window.h"
#include "app/options_window.h"
#include "app/quit_window.h"
#include "app/fx_window.h"
#include "app/zone_window.h"
#include "cutscenes/comics_player.h"
#include "core/script/lua_bind.h"
#include "extras/bonus_menu.h"
#include "extras/credits_window.h"
#include "extras/extras_hub.h"
#include "extras/game_guide.h"
#include "extras/help_window.h"
#include "extras/more_games.h"
#include "extras/picture_viewer.h"
#include "extras/wallpapers_screen.h"
#include "gui/pause_glow.h"
#include "gui/pause_menu.h"
#include "gui/text_widgets.h"
#include "media/movie_window.h"
#include "core/script/window_script.h"
#include "gui/task_stage_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {
// A plain function with one text parameter, whose address can be handed to the Lua binding below.
void ScriptTrace(LS50::str text) { LS50::Trace(text); }
}  // namespace

void InstallGameWindows(LS50::TWindowManager* manager) {
  InstallGameTaskTypes();
  // The game's screens by the names its scripts use. "MainMenuLoading" and
  // "TGamewindow" open plain windows: the loading screen has its own Lua
  // function, and the game manager alone makes gameplay windows.
  const LS50::TClassId plain = LS50::TWindow::ClassId();
  // The names are a contract with the scripts: renaming one here breaks the scripts that open it,
  // while the C++ type may change freely. The id is more than a tag: in TGameMode, for example,
  // ClassId returns the address of the static Create function, which makes the window. A new
  // screen needs its header above and one row here.
  const struct {
    const char* name;
    LS50::TClassId id;
  } classes[] = {
      {"MainMenu", TMainMenu::ClassId()},
      {"MainMenuLoading", plain},
      {"MainMenuButton", TMainMenu_Button::ClassId()},
      {"Options", TOptions::ClassId()},
      {"Credits", TCredits::ClassId()},
      {"Help", THelp::ClassId()},
      {"More", TMore::ClassId()},
      {"Bonus", TBonus::ClassId()},
      {"BonusMenu", TBonusMenu::ClassId()},
      {"GameGuide", TGameGuide::ClassId()},
      {"Wallpaper", TWallpapers::ClassId()},
      {"Sketches", TSketches::ClassId()},
      {"Ob1", TOb1::ClassId()},
      {"Quit", TQuit::ClassId()},
      {"LocusButton", TLocus_Button::ClassId()},
      {"TGamewindow", plain},
      {"ChoosePlayerWindow", TChoosePlayer::ClassId()},
      {"GameMode", TGameMode::ClassId()},
      {"Comics", TComics::ClassId()},
      {"TextEdit", TCustomTextEdit::ClassId()},
      {"TScalingText", TScalingText::ClassId()},
      {"WelcomeButton", TWelcomeButton::ClassId()},
      {"PauseMenu", TPauseMenu::ClassId()},
      {"PauseGlow", TPauseGlow::ClassId()},
      {"TextButton", TTextButton::ClassId()},
      {"Movie", TMovies::ClassId()},
  };
  // Runs over the whole list, so a new row needs no count to be changed.
  for (const auto& entry : classes) manager->RegisterWindowClass(entry.name, entry.id);
  // The demo's own windows.
  manager->RegisterWindowClass("AnimationWindow", TAnimationWindow::ClassId());
  manager->RegisterWindowClass("ColorWindow", TColorWindow::ClassId());
  manager->RegisterWindowClass("FxWindow", TFxWindow::ClassId());
  manager->RegisterWindowClass("ModelWindow", TModelWindow::ClassId());
  manager->RegisterWindowClass("ChoiceWindow", TChoiceWindow::ClassId());
  manager->RegisterWindowClass("ZoneWindow", TZoneWindow::ClassId());
  manager->RegisterWindowClass("TaskStageWindow", TTaskStageWindow::ClassId());
  // A manager without a main script still gets its window classes; just the Trace binding is left
  // out.
  if (LS50::TWindowScript* script = manager->GetScript()) {
    LPCD::Register(script->GetState(), "Trace", &ScriptTrace);
  }
}
