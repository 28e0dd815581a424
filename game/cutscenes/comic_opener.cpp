/*
 * Builds a modal window with one child, a Flash window or an animation engine chosen by the
 * element's type, and returns the child set up but not yet started.
 */
#include "cutscenes/comic_opener.h"

#include "cutscenes/animation_engine.h"
#include "cutscenes/flash_comics.h"
#include "base/game_map_reader.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

TGameElementInterface* OpenComicElement(tElement& element, bool bonus) {
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  // Checked before anything is allocated, so a null result leaves no window behind.
  if (!windows || (element.mType != "comics" && element.mType != "flash")) return nullptr;
  auto* modal = new LS50::TModalWindow;
  modal->SetName(element.mName);
  modal->SetSize(1024, 768);
  if (element.mType == "flash") {
    auto* flash = new TFlashComics;
    flash->SetBonus(bonus);
    modal->AddChild(flash, false);
    windows->PushModal(modal);
    modal->SetDefaultFocus(flash);
    flash->SendString(element.mFile);
    flash->SetLevelName(element.mName);
    flash->CInit();
    return flash;
  }
  auto* engine = new TAnimationEngine;
  modal->AddChild(engine, false);
  windows->PushModal(modal);
  modal->SetDefaultFocus(engine);
  engine->SetBonus(bonus);
  engine->SetLevelName(element.mName);
  engine->SendString(element.mFile);
  // CInit comes last in both branches, once the child is in the window tree and has its file.
  engine->CInit();
  return engine;
}
