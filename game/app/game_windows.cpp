#include "app/game_windows.h"

#include <lua.hpp>

#include "app/animation_window.h"
#include "app/color_window.h"
#include "app/image_window.h"
#include "app/particle_window.h"
#include "core/lua_bind.h"
#include "core/window_script.h"
#include "ui/window_manager.h"

namespace {
void ScriptTrace(LS50::str text) { LS50::Trace(text); }
}  // namespace

void InstallGameWindows(LS50::TWindowManager* manager) {
  manager->RegisterWindowClass("AnimationWindow", TAnimationWindow::ClassId());
  manager->RegisterWindowClass("ColorWindow", TColorWindow::ClassId());
  manager->RegisterWindowClass("ImageWindow", TImageWindow::ClassId());
  manager->RegisterWindowClass("ImageButton", TImageButton::ClassId());
  manager->RegisterWindowClass("ParticleWindow", TParticleWindow::ClassId());
  if (LS50::TWindowScript* script = manager->GetScript()) {
    LPCD::Register(script->GetState(), "Trace", &ScriptTrace);
  }
}
