/*
 * Keeps one lazily made record of object pointers, which Set overwrites as a whole.
 */
#include "base/game_elements.h"

namespace {
TGameElements* sElements = nullptr;
}

TGameElements* TGameElements::Instance() {
  if (!sElements) sElements = new TGameElements;
  return sElements;
}

void TGameElements::Destroy() {
  // Only the record goes, not the objects it points to; with no record yet this does nothing.
  delete sElements;
  sElements = nullptr;
}

void TGameElements::Set(TChapter* chapter, gamescreen* gameScreen, TGui* gui, TTaskManager* taskManager,
                        TFX_Screen* fxGameScreen, TFX_Screen* fxGui, TBlockSystem* blockSystem) {
  mChapter = chapter;
  mGameScreen = gameScreen;
  mGui = gui;
  mTaskManager = taskManager;
  mFxGameScreen = fxGameScreen;
  mFxGui = fxGui;
  mBlockSystem = blockSystem;
}
