#include "app/game_windows.h"

#include <lua.hpp>

#include "app/animation_window.h"
#include "app/choice_window.h"
#include "app/color_window.h"
#include "app/custom_text_edit.h"
#include "app/front_screens_lua.h"
#include "app/locus_button.h"
#include "app/main_menu.h"
#include "app/model_window.h"
#include "app/options_window.h"
#include "app/quit_window.h"
#include "app/fx_window.h"
#include "app/zone_window.h"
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
#include "play/gamewindow.h"
#include "core/script/window_script.h"
#include "tasks/task_stage_window.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {
void ScriptTrace(LS50::str text) { LS50::Trace(text); }
}  // namespace

void InstallGameWindows(LS50::TWindowManager* manager) {
  manager->RegisterWindowClass("AnimationWindow", TAnimationWindow::ClassId());
  manager->RegisterWindowClass("Movie", TMovies::ClassId());
  manager->RegisterWindowClass("ColorWindow", TColorWindow::ClassId());
  manager->RegisterWindowClass("FxWindow", TFxWindow::ClassId());
  manager->RegisterWindowClass("ModelWindow", TModelWindow::ClassId());
  manager->RegisterWindowClass("ChoiceWindow", TChoiceWindow::ClassId());
  manager->RegisterWindowClass("ZoneWindow", TZoneWindow::ClassId());
  manager->RegisterWindowClass("TaskStageWindow", TTaskStageWindow::ClassId());
  manager->RegisterWindowClass("Options", TOptions::ClassId());
  manager->RegisterWindowClass("Quit", TQuit::ClassId());
  manager->RegisterWindowClass("LocusButton", TLocus_Button::ClassId());
  manager->RegisterWindowClass("TextEdit", TCustomTextEdit::ClassId());
  manager->RegisterWindowClass("MainMenu", TMainMenu::ClassId());
  manager->RegisterWindowClass("MainMenuButton", TMainMenu_Button::ClassId());
  manager->RegisterWindowClass("PauseMenu", TPauseMenu::ClassId());
  manager->RegisterWindowClass("PauseGlow", TPauseGlow::ClassId());
  manager->RegisterWindowClass("TScalingText", TScalingText::ClassId());
  manager->RegisterWindowClass("TextButton", TTextButton::ClassId());
  manager->RegisterWindowClass("WelcomeButton", TWelcomeButton::ClassId());
  manager->RegisterWindowClass("TGamewindow", TGamewindow::ClassId());
  manager->RegisterWindowClass("Credits", TCredits::ClassId());
  manager->RegisterWindowClass("Help", THelp::ClassId());
  manager->RegisterWindowClass("More", TMore::ClassId());
  manager->RegisterWindowClass("Bonus", TBonus::ClassId());
  manager->RegisterWindowClass("BonusMenu", TBonusMenu::ClassId());
  manager->RegisterWindowClass("GameGuide", TGameGuide::ClassId());
  manager->RegisterWindowClass("Wallpaper", TWallpapers::ClassId());
  manager->RegisterWindowClass("Sketches", TSketches::ClassId());
  manager->RegisterWindowClass("Ob1", TOb1::ClassId());
  if (LS50::TWindowScript* script = manager->GetScript()) {
    LPCD::Register(script->GetState(), "Trace", &ScriptTrace);
    RegisterFrontScreenLua(script->GetState());
  }
}
