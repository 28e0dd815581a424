#pragma once
// The dialog that presents items picked up at once ("PickUpWindow"): one
// page per item with its picture and a sentence naming it, and an OK
// button; a dismissed page puts its item into the inventory and the next
// one fades in; the task ends after the last page. Main thread only.

#include <memory>
#include <vector>

#include "widgets/my_button.h"
#include "gui/tutorial_window.h"

class TPickUpWindow : public TTutorialTask {
 public:
  struct item_info {
    LS50::str mName;  // inventory name
    LS50::str mText;  // the page's sentence
    LS50::TSpritePtr mPicture;
    LS50::str mTexture;
  };

  void SetupWindow() override;
  void Resume() override;
  void SaveProgress() override;
  bool Animate() override;
  void RefreshTextures() override;
  void Draw() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;

  void ShowItem(int index);
  void AddCurrentItem(int index);
  int GetCount() const { return mCount; }
  const LS50::str& GetState() const { return mState; }
  const std::vector<item_info>& Items() const { return mItems; }

 private:
  void Build();

  int mCount = 0;
  LS50::str mState;
  std::unique_ptr<TMyButton> mOkButton;
  LS50::TSpritePtr mCell;
  std::vector<item_info> mItems;
};
