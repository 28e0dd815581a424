#pragma once
// The base of every mechanical puzzle: a window that draws one sprite tree
// below its root sprite and answers input. Opening, zooming, skip, close and
// help belong to the host (TPuzzle_base). The host calls, in order: Init,
// (zoom-in) Start, then OnTimer and the mouse handlers until the puzzle is
// solved (it writes its solved state and calls Close), skipped (Skip) or
// closed; SaveState at the finish. Main thread only.

#include "base/texture_refresh_task.h"
#include "render/sprite.h"
#include "ui/window.h"

class TPuzzle_base;
class TChapter;

class TPuzzle : public LS50::TWindow, public TTextureRefreshListenerInterface {
 public:
  TPuzzle();
  ~TPuzzle() override;

  void Draw() override;
  bool OnTimer() override { return true; }
  bool OnMouseDown(LS50::TPoint) override { return false; }
  bool OnMouseMove(LS50::TPoint) override { return false; }

  virtual void Init() = 0;
  virtual void Start() = 0;
  virtual void SaveState() = 0;
  virtual void Skip() = 0;
  virtual void SetAlpha(float alpha);
  virtual void SetScale(float scale);
  void RefreshTextures() override = 0;

  // Asks the host to close (after a solve, or at the end of Skip).
  void Close();
  static void SetSpriteTexture(const LS50::TSpritePtr& sprite, const LS50::str& key);
  TPuzzle_base* GetHost() const { return mHost; }
  const LS50::TSpritePtr& GetRoot() const { return mRoot; }

 protected:
  // Global states of the running chapter, through the host.
  LS50::str GetState(const LS50::str& key, const LS50::str& def) const;
  void SetState(const LS50::str& key, const LS50::str& value);
  // Without the scene triggers' test.
  void SetStateSilent(const LS50::str& key, const LS50::str& value);
  // The state as an index in [0, count); def when missing or out of range.
  int GetIndexState(const LS50::str& key, int count, int def) const;
  // Asks for a redraw and answers the seconds since the previous call on
  // the window's clock (0 on the first).
  float FrameSeconds();
  // Counts the first FrameSeconds from now (for puzzles whose clock starts in Init).
  void StartFrameClock();
  static void PlayPuzzleSound(const LS50::str& id);
  // Every puzzle's Init names its help record and says whether skipping is
  // allowed (the frame passes both on to the display).
  void SetFrameSettings(const LS50::str& helpName, bool skipEnabled);

 private:
  friend class TPuzzle_base;
  TTextureRefreshTask* mRefreshTask;
  TPuzzle_base* mHost = nullptr;
  LS50::TSpritePtr mRoot;
  unsigned mLastTime = 0;
};
