/*
 * Keeps the guide as a tree of owners: the book owns its pages and fixed buttons, a page owns its
 * images and buttons, and a button owns the images of its states, all through unique_ptr. Shared
 * sprites form a second tree beside it, which carries visibility. The pointers upward, from page
 * and zoom buttons to their page, from page to book and from book to window, are plain and start
 * null, so they have to be set after construction and before an event needs them.
 */
#pragma once
// The strategy-guide book read from "gameguide.xml": a background, the
// previous, next, contents and close buttons, a zoom view with its own
// close button and frame, and pages of images (with optional outlined and
// shadowed texts) and buttons (plain, page, link and zoom), laid out as one
// sprite tree under the background's sprite. Main thread only.

#include <memory>
#include <vector>

#include "base/texture_refresh_task.h"
#include "core/base/colour.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/sprite.h"
#include "ui/text_sprite.h"

class TiXmlElement;
class TGameGuide;
class TGGBook;
class TGGPage;

// Plain record of one text and its optional outline and shadow. The defaults give opaque black
// text without a shadow, so a reader need fill in only what differs.
struct sGGText {
  LS50::str mLabel, mFont;
  LS50::TVec2 mPos;
  int mWidth = 0, mHeight = 0, mSize = 0, mJustify = 0;
  LS50::TColor mColor{0, 0, 0, 1};
  LS50::str mOutline;
  float mOutlineAlpha = 1;
  bool mShadow = false;
  float mShadowR = 0, mShadowG = 0, mShadowB = 0, mShadowAlpha = 1;
  LS50::str mShadowOutline;
  LS50::TVec2 mShadowOffset;
};

// Not copyable: the text record has a single owner, and a copy would share the plain pointer to
// the refresh task.
class TGGImage : public TTextureRefreshListenerInterface {
 public:
  TGGImage(const LS50::TVec2& pos, const LS50::TVec2& centre, const LS50::TTexturePtr& texture, sGGText* text,
           int layer, const LS50::TVec2& scale);
  virtual ~TGGImage();
  TGGImage(const TGGImage&) = delete;
  TGGImage& operator=(const TGGImage&) = delete;

  // Builds the text sprites again, replacing the ones built before.
  void RefreshTextures() override;
  // Hangs only the main sprite under the parent. The text sprites are not touched here, nor in
  // SetVisible.
  void AttachTo(const LS50::TSpritePtr& parent) { parent->AddChild(mSprite, false); }
  void SetVisible(bool visible) { mSprite->SetVisible(visible); }
  const LS50::TSpritePtr& GetSprite() const { return mSprite; }
  const LS50::TVec2& GetPos() const { return mPos; }
  const boost::shared_ptr<LS50::TTextSprite>& GetTextSprite() const { return mText; }
  const boost::shared_ptr<LS50::TTextSprite>& GetOutlineSprite() const { return mOutlineText; }
  const boost::shared_ptr<LS50::TTextSprite>& GetShadowSprite() const { return mShadowText; }

 private:
  LS50::TVec2 mPos, mCentre;
  LS50::TTexturePtr mTexture;
  LS50::TSpritePtr mSprite;
  // Has to live as long as the image: RefreshTextures takes no arguments, so the label, font and
  // colours it builds from must still be held here.
  std::unique_ptr<sGGText> mTextInfo;
  boost::shared_ptr<LS50::TTextSprite> mText, mOutlineText, mShadowText;
  TTextureRefreshTask* mRefreshTask = nullptr;
};

// The destructor is virtual because pages and the book hold link, page and zoom buttons through
// unique_ptr to this base and delete them through it.
class TGGButton {
 public:
  TGGButton(const LS50::TVec2& pos, TGGImage* idle, TGGImage* active, TGGImage* disabled, int layer);
  virtual ~TGGButton();
  TGGButton(const TGGButton&) = delete;
  TGGButton& operator=(const TGGButton&) = delete;

  virtual bool OnMouseMove(LS50::TPoint point);
  virtual bool OnMouseUp(LS50::TPoint point);
  virtual bool OnMouseDown(LS50::TPoint point);
  bool HitTest(LS50::TPoint point);
  void SetDisabled(bool disabled);
  bool IsDisabled() const { return mDisabled; }
  // Takes four edges, not a corner and a size: a button 50 wide and 20 high at 10, 10 is 10, 10,
  // 60, 30.
  void SetRect(int left, int top, int right, int bottom);
  void AttachTo(const LS50::TSpritePtr& parent);
  // The sprite the parent hangs under (a page's buttons: the book's root),
  // so that pixel tests meet the button where it is drawn.
  void SetOuter(const LS50::TSpritePtr& outer) { mOuter = outer; }
  const LS50::TSpritePtr& GetRoot() const { return mRoot; }
  const LS50::TVec2& GetPos() const { return mPos; }
  // This and the next two getters lend the image: the button still owns it, and the pointer is
  // good only while the button lives.
  TGGImage* GetIdle() const { return mIdle.get(); }
  TGGImage* GetActive() const { return mActive.get(); }
  TGGImage* GetDisabledImage() const { return mDisabledImage.get(); }
  int GetHitMode() const { return mHitMode; }
  const LS50::TRect& GetAbsoluteRect() const { return mAbsolute; }

 protected:
  LS50::TVec2 mPos;
  std::unique_ptr<TGGImage> mActive, mIdle, mDisabledImage;
  bool mDisabled = false;
  LS50::TSpritePtr mRoot;
  int mHitMode = 0;
  LS50::TRect mRelative{0, 0, 0, 0}, mAbsolute{0, 0, 0, 0};
  LS50::TSpritePtr mParent, mOuter;
};

class TGGLinkButton : public TGGButton {
 public:
  TGGLinkButton(const LS50::TVec2& pos, TGGImage* idle, TGGImage* active, TGGImage* disabled, int layer,
                const LS50::str& url)
      : TGGButton(pos, idle, active, disabled, layer), mUrl(url) {}
  bool OnMouseDown(LS50::TPoint point) override;
  const LS50::str& GetUrl() const { return mUrl; }

 private:
  LS50::str mUrl;
};

// Differs from a plain button only in the press. It holds no book pointer of its own, so its way
// to GoToPage leads through mPage and that page's GetBook; SetPage must therefore come first.
class TGGPageButton : public TGGButton {
 public:
  TGGPageButton(const LS50::TVec2& pos, TGGImage* idle, TGGImage* active, TGGImage* disabled, int layer, int page)
      : TGGButton(pos, idle, active, disabled, layer), mTarget(page) {}
  bool OnMouseDown(LS50::TPoint point) override;
  void SetPage(TGGPage* page) { mPage = page; }
  int GetTarget() const { return mTarget; }

 private:
  int mTarget;
  TGGPage* mPage = nullptr;
};

class TGGZoomButton : public TGGButton {
 public:
  TGGZoomButton(const LS50::TVec2& pos, TGGImage* idle, TGGImage* active, TGGImage* disabled, int layer,
                const LS50::TTexturePtr& zoomTexture);
  bool OnMouseMove(LS50::TPoint point) override;
  bool OnMouseDown(LS50::TPoint point) override;
  // Not declared in TGGButton, so code that walks a page's button list must cast to the zoom type
  // before it can call this.
  void UpdateGlow(float dt);
  void SetPage(TGGPage* page) { mPage = page; }
  const LS50::TSpritePtr& GetZoomSprite() const { return mZoomSprite; }
  const LS50::TSpritePtr& GetGlow() const { return mGlow; }

 private:
  LS50::TSpritePtr mZoomSprite, mGlow;
  TGGPage* mPage = nullptr;
  bool mHover = false;
  float mPhase = 0;
};

class TGGPage {
 public:
  TGGPage();
  ~TGGPage();
  TGGPage(const TGGPage&) = delete;
  TGGPage& operator=(const TGGPage&) = delete;

  // The page's lists hold their items by unique_ptr, so a button or image handed over must come
  // from new and belong to one page only.
  void AddButton(TGGButton* button);
  void AddImage(TGGImage* image);
  // Stores the way back to the book and nothing else: it neither adds the page to the book's list
  // nor hangs its sprite anywhere.
  void AttachToBook(TGGBook* book) { mBook = book; }
  TGGBook* GetBook() const { return mBook; }
  // The root sprite's flag is the page's only record of being shown; IsVisible reads the same flag
  // back, so the two cannot disagree.
  void SetVisible(bool visible) { mRoot->SetVisible(visible); }
  bool IsVisible() const { return mRoot->IsVisible(); }
  bool OnMouseMove(LS50::TPoint point);
  bool OnMouseDown(LS50::TPoint point);
  void Update(float dt);
  const LS50::TSpritePtr& GetRoot() const { return mRoot; }
  const std::vector<std::unique_ptr<TGGButton>>& GetButtons() const { return mButtons; }
  const std::vector<std::unique_ptr<TGGImage>>& GetImages() const { return mImages; }

 private:
  LS50::TSpritePtr mRoot;
  std::vector<std::unique_ptr<TGGImage>> mImages;
  // Declared after the images and the root, so the buttons are destroyed first, then the images,
  // then the page's hold on its root sprite.
  std::vector<std::unique_ptr<TGGButton>> mButtons;
  TGGBook* mBook = nullptr;
};

class TGGBook {
 public:
  // Next comes before prev here. All the buttons have the same pointer type, so swapped arguments
  // would still compile.
  TGGBook(TGGButton* next, TGGButton* prev, TGGButton* contents, TGGButton* close, TGGImage* background,
          TGGButton* zoomClose, TGGImage* zoomImage, float zoomScale);
  ~TGGBook();
  TGGBook(const TGGBook&) = delete;
  TGGBook& operator=(const TGGBook&) = delete;

  // Reads "gameguide.xml"; null (with one log line) when it cannot be read
  // or lacks its root.
  static TGGBook* Load();
  static TGGBook* LoadFrom(const LS50::str& fileName);
  // The book of a "GameGuide" element.
  static TGGBook* FromElement(const TiXmlElement* root);
  // The Read functions return plain pointers. Whoever receives one has to pass it on to an owner,
  // such as a button, a page or the book, or delete it.
  static TGGImage* ReadImage(const TiXmlElement* element);
  static sGGText* ReadText(const TiXmlElement* element);
  static TGGButton* ReadButton(const TiXmlElement* element);
  static TGGPage* ReadPage(const TiXmlElement* element);

  void AddPage(TGGPage* page);
  void AttachToWindow(TGameGuide* window, const LS50::TSpritePtr& windowRoot);
  TGameGuide* GetWindow() const { return mWindow; }
  // Beyond the pages (or with none) page 0; nothing to show with none.
  void GoToPage(unsigned page);
  bool OnMouseMove(LS50::TPoint point);
  bool OnMouseDown(LS50::TPoint point);
  void Update(float dt);
  void OpenZoom(const LS50::TSpritePtr& sprite, const LS50::TVec2& origin);

  int GetPageCount() const { return int(mPages.size()); }
  int GetCurrentPage() const { return mCurrent; }
  int GetLastPage() const { return mLastPage; }
  // No range check: i must lie from 0 to GetPageCount() - 1. The current page starts at 0 even in
  // a book without pages, so check the count before asking for it.
  TGGPage* GetPage(int i) const { return mPages[i].get(); }
  float GetZoomScale() const { return mZoomScale; }
  bool IsZoomOpen() const { return mZoomOpen; }
  float GetZoomProgress() const { return mZoomProgress; }
  float GetZoomFrameScale() const;
  const LS50::TSpritePtr& GetRoot() const { return mRoot; }
  TGGButton* GetNext() const { return mNext.get(); }
  TGGButton* GetPrev() const { return mPrev.get(); }
  TGGButton* GetContents() const { return mContents.get(); }
  TGGButton* GetClose() const { return mClose.get(); }
  TGGButton* GetZoomClose() const { return mZoomClose.get(); }

 private:
  std::vector<std::unique_ptr<TGGPage>> mPages;
  int mCurrent = 0;
  // -1 is no valid index, so it cannot be mistaken for page 0 before a first page has been
  // recorded.
  int mLastPage = -1;
  std::unique_ptr<TGGButton> mNext, mPrev, mContents, mClose;
  std::unique_ptr<TGGImage> mBackground;
  LS50::TSpritePtr mRoot;
  TGameGuide* mWindow = nullptr;
  std::unique_ptr<TGGButton> mZoomClose;
  std::unique_ptr<TGGImage> mZoomImage;
  LS50::TVec2 mZoomRest, mZoomOrigin;
  float mZoomScale = 1;
  bool mZoomOpen = false, mZoomOpening = false, mZoomClosing = false;
  float mZoomProgress = 0;
  LS50::TSpritePtr mZoomSprite;
};
