/*
 * Registers the callback through which the game manager turns an element into a window. It sorts
 * by mType: "comics" and "flash" go to OpenComicElement, "chapter" gets a 1024x768 modal layer
 * holding a new TGamewindow, and other types give null with a line in the log.
 */
#include "play/gamewindow_opener.h"

#include "cutscenes/comic_opener.h"

#include "play/game_manager.h"
#include "play/gamewindow.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

void InstallGamewindowOpener() {
  TGameManager::Instance()->SetOpener(
      [](tElement& element, bool bonus, std::vector<ResGroup*>&) -> TGameElementInterface* {
        LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
        // Checked before anything is allocated, so a run without a window manager gives null and
        // leaves nothing behind.
        if (!manager) return nullptr;
        if (element.mType == "comics" || element.mType == "flash") return OpenComicElement(element, bonus);
        if (element.mType != "chapter") {
          LS50::Trace(LS50::str::Printf("GameManager: no window can show the %s '%s' yet; it is skipped",
                                        element.mType.c_str(), element.mName.c_str()));
          return nullptr;
        }
        auto* modal = new LS50::TModalWindow;
        modal->SetName(element.mName);
        modal->SetSize(1024, 768);
        // Pushed before the window is made: its constructor focuses the top modal window, else the one below.
        manager->PushModal(modal);
        auto* window = new TGamewindow;
        window->SetBonus(bonus);
        modal->AddChild(window, false);
        TGameManager* game = TGameManager::Instance();
        const auto& sequence = game->GetSequence();
        window->SendChapterData(&element, std::list<tElement*>(sequence.begin(), sequence.end()));
        return window;
      });
}
