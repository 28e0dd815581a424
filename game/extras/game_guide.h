#pragma once
// The strategy-guide window ("GameGuide"): shows the book of
// "gameguide.xml" over a darkened screen, lets its buttons turn pages, open
// links and zoom pictures, and remembers per player the page that was open
// when the book's close button closed it. The book is drawn in screen
// coordinates, and pointer positions are turned into them before the book
// tests them. Main thread only.

#include <cstdint>
#include <memory>

#include "extras/extras_identity.h"
#include "render/sprite.h"
#include "ui/window.h"

class TGGBook;

class TGameGuide : public LS50::TWindow {
 public:
  TGameGuide();
  ~TGameGuide() override;

  EXTRAS_WINDOW_IDENTITY(TGameGuide)

  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;

  // The window closes on its next tick, storing the page.
  void RequestClose() { bCloseRequested = true; }
  TGGBook* GetBook() const { return mBook.get(); }

 private:
  std::unique_ptr<TGGBook> mBook;
  LS50::TSpritePtr mRoot;
  bool bCloseRequested = false;
  uint32_t mLastTime = 0;
};
