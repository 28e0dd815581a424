#pragma once
// The task ("Wide_FX") that keeps the display's dialogue panel switched on
// while it runs; it ends once the panel's bars have slid out. Main thread
// only.

#include "core/base/str.h"
#include "tasks/task_base.h"
#include "tasks/task_launcher.h"

class TGameplayWindow;
class THudInterface;
class TWide_FX_Panel;

class TWide_FX_Task : public TTask_base, public TLetterboxTask {
 public:
  ~TWide_FX_Task() override;

  bool Animate() override { return bAlive; }
  void Start() override { Attach(); }
  void Resume() override;
  void SaveProgress() override;

  // Takes the display's panel and switches it and dialogue mode on.
  void Attach();
  // From the panel once its bars are gone: the task ends at its next step.
  void Detach();
  void SetText(const LS50::str& text, int scriptId, const LS50::str& voiceId, const LS50::str& avatarKey,
               const LS50::str& time) override;
  void SetOn(bool on) override;
  // Continues the phased script that showed a line.
  void ResumeScript(int scriptId);

  TWide_FX_Panel* GetPanel() const { return mPanel; }
  bool IsAlive() const { return bAlive; }

 private:
  TGameplayWindow* mGameWindow = nullptr;  // the owner's, taken by Attach
  TWide_FX_Panel* mPanel = nullptr;        // the display's, while attached
  // The display the panel belongs to: the gameplay window's, else that of
  // the window that owns the task list.
  THudInterface* mHud = nullptr;
  bool bAlive = true;
};
