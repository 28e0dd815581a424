/*
 * Builds the guide book from XML and runs its paging, links and picture zoom. The Read functions
 * create images, buttons and pages, whose constructors and Add methods join their sprites into one
 * tree under the background picture. Pointer events enter at the book, go to its fixed buttons and
 * then to the current page, whose page and zoom buttons call back into the book. Update carries
 * the glow of zoom buttons and the zoom animation. Pages must be filled before AddPage, and
 * GoToPage must run before a page shows.
 */
#include "extras/gg_book.h"

#include <cmath>
#include <cstdlib>

#include "widgets/overlay_cursor.h"
#include "core/files/xml_document.h"
#include "core/services/platform.h"
#include "extras/desktop_files.h"
#include "extras/extras_text.h"
#include "extras/game_guide.h"
#include "media/sound_system.h"
#include "media/resource_manager.h"
#include "render/draw_spec.h"
#include "render/texture.h"

using LS50::TVec2;

namespace {
// A null element or a missing attribute gives an empty string, so readers can chain Child and Attr
// without checks.
LS50::str Attr(const TiXmlElement* element, const char* name) {
  const char* value = element ? element->Attribute(name) : nullptr;
  return LS50::str(value ? value : "");
}
// The absent value stands in only for a missing attribute; one that is present but not numeric
// reads as 0, as atof returns.
float FloatAttr(const TiXmlElement* element, const char* name, float absent) {
  const char* value = element ? element->Attribute(name) : nullptr;
  return value ? float(atof(value)) : absent;
}
unsigned UnsignedAttr(const TiXmlElement* element, const char* name) {
  const char* value = element ? element->Attribute(name) : nullptr;
  return value ? unsigned(strtoul(value, nullptr, 10)) : 0u;
}
int IntAttr(const TiXmlElement* element, const char* name) {
  const char* value = element ? element->Attribute(name) : nullptr;
  return value ? atoi(value) : 0;
}
const TiXmlElement* Child(const TiXmlElement* element, const char* name) {
  return element ? element->FirstChildElement(name) : nullptr;
}
TVec2 ReadPair(const TiXmlElement* element, float absent) {
  return TVec2(FloatAttr(element, "x", absent), FloatAttr(element, "y", absent));
}
// An image without a texture name gets a null texture, and the resource manager is not asked.
LS50::TTexturePtr TextureFor(const LS50::str& key) {
  if (key.Length() == 0) return LS50::TTexturePtr();
  return TResourceManager::Instance()->GetTexture(key);
}
void PlayClick() {
  if (TSoundSystem* sound = TSoundSystem::GetExisting()) sound->PlaySound("coolbutton", false);
}
void SetCursor(const char* name, bool keep) {
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->SetCursor(name, true, keep);
}
LS50::str Outlined(const LS50::str& colour, const LS50::str& text) {
  return LS50::str("<outline color=\"") + colour + "\"size=1>" + text + "</outline>";
}
}  // namespace

// ---- images ----

TGGImage::TGGImage(const TVec2& pos, const TVec2& centre, const LS50::TTexturePtr& texture, sGGText* text, int layer,
                   const TVec2& scale)
    : mPos(pos), mCentre(centre), mTexture(texture), mTextInfo(text) {
  mSprite = LS50::TSprite::Create(layer, texture);
  mSprite->mSpec.matrix.SetPosition(pos);
  mSprite->mSpec.centre = centre;
  mSprite->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
  mSprite->mSpec.matrix(0, 0) = scale.x;
  mSprite->mSpec.matrix(1, 1) = scale.y;
  // Only an image with a text has something to rebuild, so only that kind registers a refresh
  // task. The direct RefreshTextures call makes the first build.
  if (!mTextInfo) return;
  mRefreshTask = new TTextureRefreshTask(this);
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->AddTextureRefreshTask(mRefreshTask);
  RefreshTextures();
}

TGGImage::~TGGImage() {
  // The task exists only for images with a text, and the platform must drop it before it is
  // deleted.
  if (mRefreshTask) {
    if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->RemoveTextureRefreshTask(mRefreshTask);
    delete mRefreshTask;
  }
  mSprite->RemoveChildren();
}

void TGGImage::RefreshTextures() {
  if (!mTextInfo) return;
  // A second build replaces the first one's sprites instead of stacking.
  for (const auto& old : {mText, mOutlineText, mShadowText})
    if (old) mSprite->RemoveChild(old);
  // mText is always assigned again below, but the outline and shadow are built only when the
  // record asks for them, so their old pointers are dropped here.
  mOutlineText.reset();
  mShadowText.reset();
  const sGGText& info = *mTextInfo;
  const LS50::str text = ExtrasString(info.mLabel);
  // Builds one copy of the text and hangs it under the picture. The layers stack the copies:
  // shadow 0, outline 1, coloured text 2.
  auto make = [&](const LS50::TColor& colour, int layer, const TVec2& pos, const LS50::str& shown) {
    boost::shared_ptr<LS50::TTextSprite> sprite =
        LS50::TTextSprite::Create(info.mWidth, info.mHeight, info.mJustify, info.mFont, info.mSize, colour, layer);
    sprite->SetAlignment(info.mJustify);
    sprite->mSpec.matrix.SetPosition(pos);
    sprite->SetText(shown);
    mSprite->AddChild(sprite, false);
    return sprite;
  };
  mText = make(info.mColor, 2, info.mPos, text);
  if (info.mOutline.Length() > 0) {
    // The fill colour has alpha 0, so this copy contributes the outline named in its markup; the
    // outline's own alpha goes on the sprite.
    mOutlineText = make(LS50::TColor(0, 0, 0, 0), 1, info.mPos, Outlined(info.mOutline, text));
    mOutlineText->mSpec.alpha = info.mOutlineAlpha;
  }
  if (info.mShadow) {
    const LS50::str shown = info.mShadowOutline.Length() > 0 ? Outlined(info.mShadowOutline, text) : text;
    // The shadow's offset counts from the text: a text at (10, 20) with offset (2, 3) has its
    // shadow at (12, 23).
    mShadowText = make(LS50::TColor(info.mShadowR, info.mShadowG, info.mShadowB, 1), 0,
                       TVec2(info.mPos.x + info.mShadowOffset.x, info.mPos.y + info.mShadowOffset.y), shown);
    mShadowText->mSpec.alpha = info.mShadowAlpha;
  }
}

// ---- buttons ----

TGGButton::TGGButton(const TVec2& pos, TGGImage* idle, TGGImage* active, TGGImage* disabled, int layer)
    : mPos(pos), mActive(active), mIdle(idle), mDisabledImage(disabled) {
  mRoot = LS50::TSprite::Create(layer, LS50::TTexturePtr());
  mRoot->mSpec.matrix.SetPosition(pos);
  mRoot->mSpec.centre = TVec2(0, 0);
  mRoot->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
  // The idle picture is required, while active and disabled may be null. Those two start hidden,
  // so the idle look shows alone until the pointer or SetDisabled changes it.
  mIdle->AttachTo(mRoot);
  if (mActive) {
    mActive->SetVisible(false);
    mActive->AttachTo(mRoot);
  }
  if (mDisabledImage) {
    mDisabledImage->SetVisible(false);
    mDisabledImage->AttachTo(mRoot);
  }
}

TGGButton::~TGGButton() { mRoot->RemoveChildren(); }

// The parent is kept as well as joined, because HitTest needs its matrix to find where the button
// is drawn.
void TGGButton::AttachTo(const LS50::TSpritePtr& parent) {
  mParent = parent;
  parent->AddChild(mRoot, false);
}

// Switches the button from picture testing to a rectangle given relative to its position. With
// mPos (100, 50), a rectangle of (0, 0, 40, 20) becomes (100, 50, 140, 70) in mAbsolute.
void TGGButton::SetRect(int left, int top, int right, int bottom) {
  mHitMode = 1;
  mRelative = LS50::TRect(left, top, right, bottom);
  mAbsolute = LS50::TRect(int(left + mPos.x), int(top + mPos.y), int(right + mPos.x), int(bottom + mPos.y));
}

bool TGGButton::HitTest(LS50::TPoint p) {
  if (mHitMode == 1) {
    // A page's rectangle stands where the page is drawn, in the book (tested without the book's place it
    // would take clicks where nothing is drawn); the book's own buttons and the zoom's close button where
    // they are placed.
    const int dx = mOuter ? int(mOuter->mSpec.matrix(2, 0) + mParent->mSpec.matrix(2, 0)) : 0;
    const int dy = mOuter ? int(mOuter->mSpec.matrix(2, 1) + mParent->mSpec.matrix(2, 1)) : 0;
    // Right and bottom edges are outside. If mAbsolute spans x 100 to 140, the book stands at 30
    // and the page at 10, dx is 40 and the hits run from x 140 to 179.
    return p.x >= mAbsolute.left + dx && p.x < mAbsolute.right + dx && p.y >= mAbsolute.top + dy &&
           p.y < mAbsolute.bottom + dy;
  }
  LS50::TDrawSpec spec = mRoot->mSpec;
  // Two levels for a page's button: one level up (the page) would leave out where the book stands.
  if (mParent) spec = spec.GetRelative(mOuter ? mParent->mSpec.GetRelative(mOuter->mSpec) : mParent->mSpec);
  // A hit on either picture counts, whichever look is showing at the moment.
  if (mActive && mActive->GetSprite()->HitTest(p, spec, 200, -1)) return true;
  return mIdle->GetSprite()->HitTest(p, spec, 200, -1);
}

// A button without a disabled picture ignores this call and stays clickable, so callers can't rely
// on it to block a click; GoToPage therefore has to cope with page numbers out of range. Enabling
// shows the idle look, and the next pointer move picks the active one.
void TGGButton::SetDisabled(bool disabled) {
  if (!mDisabledImage) return;
  if (disabled) {
    if (mActive) mActive->SetVisible(false);
    mIdle->SetVisible(false);
    mDisabledImage->SetVisible(true);
  } else {
    mIdle->SetVisible(true);
    mDisabledImage->SetVisible(false);
  }
  mDisabled = disabled;
}

// Swaps idle and active looks with the pointer. Without an active picture it only reports the hit,
// and a disabled button returns before the swap so that its disabled look stays.
bool TGGButton::OnMouseMove(LS50::TPoint p) {
  if (!mActive) return !mDisabled && HitTest(p);
  if (mDisabled) return false;
  const bool hit = HitTest(p);
  mActive->SetVisible(hit);
  mIdle->SetVisible(!hit);
  return hit;
}

bool TGGButton::OnMouseUp(LS50::TPoint p) { return !mDisabled && HitTest(p); }
// In the base class this is a pure test with no effect of its own. The derived buttons call it
// first and act only when it succeeds.
bool TGGButton::OnMouseDown(LS50::TPoint p) { return !mDisabled && HitTest(p); }

bool TGGLinkButton::OnMouseDown(LS50::TPoint p) {
  if (!TGGButton::OnMouseDown(p)) return false;
  PlayClick();
  OpenWebAddress(mUrl);
  return true;
}

bool TGGPageButton::OnMouseDown(LS50::TPoint p) {
  if (!TGGButton::OnMouseDown(p)) return false;
  PlayClick();
  // mPage is set by ReadPage and the page's book by AddPage; until both are there a click only
  // makes its sound.
  if (mPage && mPage->GetBook()) mPage->GetBook()->GoToPage(unsigned(mTarget));
  return true;
}

TGGZoomButton::TGGZoomButton(const TVec2& pos, TGGImage* idle, TGGImage* active, TGGImage* disabled, int layer,
                             const LS50::TTexturePtr& zoomTexture)
    : TGGButton(pos, idle, active, disabled, layer) {
  mZoomSprite = LS50::TSprite::Create(-1, zoomTexture);
  mZoomSprite->mSpec.centre = TVec2(0, 0);
  mZoomSprite->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
  const LS50::TSpritePtr& idleSprite = mIdle->GetSprite();
  mGlow = LS50::TSprite::Create(1, idleSprite->GetTexture());
  // The glow copies the idle picture's look but takes an identity matrix: as a child it already
  // follows the idle sprite, and a copied matrix would apply that position and scale twice.
  mGlow->mSpec = idleSprite->mSpec;
  mGlow->mSpec.matrix = LS50::TMat3();
  mGlow->mSpec.blendMode = 2;
  mGlow->mSpec.alpha = 0;
  idleSprite->AddChild(mGlow, false);
}

// Replaces the base behaviour: the pictures aren't swapped, and hovering only feeds the glow. The
// qualified call is the base's plain test; the virtual one would open the zoom on a mere move.
bool TGGZoomButton::OnMouseMove(LS50::TPoint p) {
  mHover = TGGButton::OnMouseDown(p);
  return mHover;
}

bool TGGZoomButton::OnMouseDown(LS50::TPoint p) {
  if (!TGGButton::OnMouseDown(p)) return false;
  PlayClick();
  if (mPage && mPage->GetBook()) mPage->GetBook()->OpenZoom(mZoomSprite, mPos);
  // While the zoom is open the page receives no pointer moves, so nothing else would end the hover
  // and the glow would go on pulsing behind the picture.
  mHover = false;
  return true;
}

// One pulse takes a second as mPhase runs from 0 to 1. Alpha follows (1 - cos) / 8: 0 at the ends
// and 0.25 at phase 0.5.
void TGGZoomButton::UpdateGlow(float dt) {
  // When the pointer leaves during the rise, the phase is mirrored to the falling half, where
  // alpha is the same: 0.2 becomes 0.8, and the glow fades out in the remaining 0.2 s without a
  // jump.
  if (!mHover && mPhase > 0 && mPhase < 0.5f) mPhase = 1 - mPhase;
  if (!mHover && mPhase <= 0) {
    mGlow->mSpec.alpha = 0;
    return;
  }
  mPhase += dt;
  // Without hover the pulse ends at 0 here; otherwise fmod would carry 1.05 on to 0.05 and start
  // another rise. With hover that wrap is what keeps it pulsing.
  if (!mHover && mPhase > 1) mPhase = 0;
  mPhase = std::fmod(mPhase, 1.0f);
  mGlow->mSpec.alpha = (1 - std::cos(2 * float(M_PI) * mPhase)) * 0.125f;
}

// ---- pages ----

TGGPage::TGGPage() {
  mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mRoot->mSpec.centre = TVec2(0, 0);
  mRoot->mSpec.flags |= LS50::TDrawSpec::kUseCentre;
}

TGGPage::~TGGPage() { mRoot->RemoveChildren(); }

// The page takes ownership. AttachTo also makes the page's root the parent that HitTest measures
// from.
void TGGPage::AddButton(TGGButton* button) {
  mButtons.emplace_back(button);
  button->AttachTo(mRoot);
}

void TGGPage::AddImage(TGGImage* image) {
  mImages.emplace_back(image);
  image->AttachTo(mRoot);
}

// Each button sees the move, with no early exit, so that a button the pointer has just left goes
// back to its idle look. The cursor is set once afterwards, from whether a zoom button was hit.
bool TGGPage::OnMouseMove(LS50::TPoint p) {
  bool zoom = false;
  for (auto& button : mButtons) {
    const bool hit = button->OnMouseMove(p);
    if (hit && dynamic_cast<TGGZoomButton*>(button.get())) zoom = true;
  }
  SetCursor(zoom ? "cur_magnify" : "cur_normal", zoom);
  return false;
}

// Buttons play their own sound and act by themselves, and the result stays false even after a hit.
// A page turn inside the loop only changes which page is visible, so the button list being walked
// isn't altered.
bool TGGPage::OnMouseDown(LS50::TPoint p) {
  for (auto& button : mButtons) button->OnMouseDown(p);
  return false;
}

void TGGPage::Update(float dt) {
  for (auto& button : mButtons)
    if (auto* zoom = dynamic_cast<TGGZoomButton*>(button.get())) zoom->UpdateGlow(dt);
}

// ---- the book ----

TGGBook::TGGBook(TGGButton* next, TGGButton* prev, TGGButton* contents, TGGButton* close, TGGImage* background,
                 TGGButton* zoomClose, TGGImage* zoomImage, float zoomScale)
    : mNext(next), mPrev(prev), mContents(contents), mClose(close), mBackground(background), mZoomClose(zoomClose),
      mZoomImage(zoomImage), mZoomScale(zoomScale) {
  // The background's sprite serves as the book's root, so its position and scale carry the
  // buttons, pages and zoom frame with it.
  mRoot = mBackground->GetSprite();
  for (TGGButton* button : {next, prev, contents, close}) button->AttachTo(mRoot);
  mZoomImage->AttachTo(mRoot);
  // The frame is always in the tree and is hidden by alpha 0 alone. Its close button is its child,
  // so it grows and fades with the frame.
  mZoomImage->GetSprite()->mSpec.alpha = 0;
  mZoomClose->AttachTo(mZoomImage->GetSprite());
  // The frame's position from the XML is where an opened zoom comes to rest; Update overwrites the
  // sprite's matrix, so it is remembered here.
  mZoomRest = mZoomImage->GetPos();
}

TGGBook::~TGGBook() {
  mRoot->RemoveChildren();
  // The zoomed picture was lent by a zoom button, which keeps its own pointer to it; here it only
  // leaves the frame.
  if (mZoomSprite) mZoomImage->GetSprite()->RemoveChild(mZoomSprite);
}

void TGGBook::AddPage(TGGPage* page) {
  mPages.emplace_back(page);
  mRoot->AddChild(page->GetRoot(), false);
  page->AttachToBook(this);
  // Gives the page's buttons the second level their hit test needs. It covers only the buttons
  // present now, so a button added to the page later would be tested without the book's place.
  for (auto& button : page->GetButtons()) button->SetOuter(mRoot);
  page->SetVisible(false);
  ++mLastPage;
}

void TGGBook::AttachToWindow(TGameGuide* window, const LS50::TSpritePtr& windowRoot) {
  mWindow = window;
  windowRoot->AddChild(mRoot, false);
}

// Shows one page and sets the paging buttons to match. A number outside the list falls back to
// page 0: with 5 pages, 7 does so, and so does -1, which arrives as a huge unsigned value.
void TGGBook::GoToPage(unsigned page) {
  if (mPages.empty()) {
    // A book without pages would index an empty list: it stays on its cover with no paging.
    mCurrent = 0;
    mPrev->SetDisabled(true);
    mContents->SetDisabled(true);
    mNext->SetDisabled(true);
    return;
  }
  // The old page is hidden before mCurrent changes, since afterwards its index is lost.
  mPages[mCurrent]->SetVisible(false);
  mCurrent = page < mPages.size() ? int(page) : 0;
  mPages[mCurrent]->SetVisible(true);
  if (mCurrent != 0) {
    mContents->SetDisabled(false);
    mPrev->SetDisabled(false);
    mNext->SetDisabled(mCurrent == mLastPage);
  } else {
    mPrev->SetDisabled(true);
    mContents->SetDisabled(true);
    mNext->SetDisabled(false);
  }
}

bool TGGBook::OnMouseMove(LS50::TPoint p) {
  // An open zoom is modal: its close button alone gets the pointer, also while the frame is still
  // growing or shrinking.
  if (mZoomOpen) return mZoomClose->OnMouseMove(p);
  for (TGGButton* button : {mNext.get(), mPrev.get(), mContents.get(), mClose.get()})
    if (button->OnMouseMove(p)) return true;
  return mPages.empty() ? false : mPages[mCurrent]->OnMouseMove(p);
}

bool TGGBook::OnMouseDown(LS50::TPoint p) {
  if (mZoomOpen) {
    if (!mZoomClose->OnMouseDown(p)) return false;
    // mZoomOpen stays set until Update has shrunk the frame, which keeps the page blocked
    // meanwhile. Update looks at mZoomOpening first, so it must be cleared; a close at progress
    // 0.6 then runs back from there in 0.3 s.
    mZoomClosing = true;
    mZoomOpening = false;
    PlayClick();
    return true;
  }
  // Disabled buttons fail their test, so the chain passes on to the next one. The page comes last
  // and returns directly, because its buttons make their own click sound.
  if (mNext->OnMouseDown(p)) {
    GoToPage(unsigned(mCurrent + 1));
  } else if (mPrev->OnMouseDown(p)) {
    GoToPage(unsigned(mCurrent - 1));
  } else if (mContents->OnMouseDown(p)) {
    GoToPage(0);
  } else if (mClose->OnMouseDown(p)) {
    // The window only notes the request and closes on a later tick, so the book isn't destroyed
    // inside its own click handler.
    if (mWindow) mWindow->RequestClose();
  } else {
    return mPages.empty() ? false : mPages[mCurrent]->OnMouseDown(p);
  }
  PlayClick();
  return true;
}

void TGGBook::OpenZoom(const LS50::TSpritePtr& sprite, const TVec2& origin) {
  const LS50::TSpritePtr& frame = mZoomImage->GetSprite();
  // The last picture stays in the frame while it shrinks and is taken out only here, when another
  // one replaces it.
  if (mZoomSprite) frame->RemoveChild(mZoomSprite);
  mZoomSprite = sprite;
  // The picture sits in the middle of the frame: a picture smaller than the frame would hang in its corner.
  const LS50::TTexturePtr& frameTexture = frame->GetTexture();
  // Half the size difference centres the picture: 400 wide in a frame of 600 starts at x 100, and
  // one wider than the frame gets a negative offset. If either texture is missing, the position is
  // left as it was.
  const LS50::TTexturePtr& picture = sprite->GetTexture();
  if (frameTexture && picture)
    sprite->mSpec.matrix.SetPosition(TVec2((float(frameTexture->GetWidth()) - float(picture->GetWidth())) / 2,
                                           (float(frameTexture->GetHeight()) - float(picture->GetHeight())) / 2));
  frame->AddChild(sprite, false);
  mZoomOrigin = origin;
  mZoomOpen = true;
  mZoomOpening = true;
  // The page that showed the magnifier no longer gets pointer moves, so the cursor is put back
  // here.
  SetCursor("cur_normal", false);
}

// Progress moves by 2 a second, so the zoom opens or closes in half a second. The step that
// reaches an end is clamped to 1 or 0 and still falls through to place the frame exactly; later
// ticks leave early.
void TGGBook::Update(float dt) {
  if (!mPages.empty()) mPages[mCurrent]->Update(dt);
  if (mZoomOpening) {
    mZoomProgress += 2 * dt;
    if (mZoomProgress >= 1) {
      mZoomProgress = 1;
      mZoomOpening = false;
    }
  } else if (mZoomClosing) {
    mZoomProgress -= 2 * dt;
    if (mZoomProgress <= 0) {
      mZoomProgress = 0;
      mZoomClosing = false;
      mZoomOpen = false;
    }
  } else {
    return;
  }
  const float t = mZoomProgress;
  // A missing or zero factor zooms from full size rather than dividing by 0.
  const float factor = mZoomScale > 0 ? mZoomScale : 1.0f;
  // The frame grows from 1 / factor to full size. With a factor of 4, s is 0.25 at t = 0, 0.625 at
  // t = 0.5 and 1 at t = 1.
  const float s = t + (1 - t) / factor;
  LS50::TSpritePtr frame = mZoomImage->GetSprite();
  // The position slides in step with the scale, from the clicked button's place to the rest
  // position: from (100, 100) to (20, 40) it is (60, 70) halfway. It sits in the matrix's third
  // row, where HitTest reads it too.
  frame->mSpec.matrix = LS50::TMat3(s, 0, 0, 0, s, 0, mZoomOrigin.x * (1 - t) + mZoomRest.x * t,
                                    mZoomOrigin.y * (1 - t) + mZoomRest.y * t, 1);
  frame->mSpec.alpha = t;
}

float TGGBook::GetZoomFrameScale() const { return mZoomImage->GetSprite()->mSpec.matrix(0, 0); }

// ---- reading ----

TGGBook* TGGBook::Load() { return LoadFrom("gameguide.xml"); }

// Returns null when the file can't be read or has no GameGuide root. The document lives only in
// this function, so what the book keeps must be copied out of its elements.
TGGBook* TGGBook::LoadFrom(const LS50::str& fileName) {
  LS50::TiXmlDocument document;
  const TiXmlElement* root = document.LoadFile(fileName) ? document.FirstChildElement("GameGuide") : nullptr;
  if (!root) {
    LS50::Trace(LS50::str("GameGuide: cannot read ") + fileName + "; no guide.");
    return nullptr;
  }
  return FromElement(root);
}

// Missing elements still yield empty images and buttons, because the readers accept null; the
// book's constructor uses nearly all of them without a check. The caller owns the result.
TGGBook* TGGBook::FromElement(const TiXmlElement* root) {
  TGGImage* background = ReadImage(Child(root, "Background"));
  TGGButton* prev = ReadButton(Child(root, "ButtonPrev"));
  TGGButton* next = ReadButton(Child(root, "ButtonNext"));
  TGGButton* contents = ReadButton(Child(root, "ButtonContent"));
  TGGButton* close = ReadButton(Child(root, "ButtonClose"));
  const TiXmlElement* zoom = Child(root, "ZoomStructure");
  TGGButton* zoomClose = ReadButton(Child(zoom, "ButtonClose"));
  TGGImage* zoomImage = ReadImage(Child(zoom, "ZoomImage"));
  TGGBook* book = new TGGBook(next, prev, contents, close, background, zoomClose, zoomImage,
                              FloatAttr(zoom, "scale", 0));
  // Pages are numbered from 0 in document order, and those numbers are what page buttons and the
  // stored page refer to.
  for (const TiXmlElement* page = root->FirstChildElement("Page"); page; page = page->NextSiblingElement())
    book->AddPage(ReadPage(page));
  return book;
}

// Never returns null: without an element the image has no texture or text, stands at (0, 0) and
// keeps scale 1.
TGGImage* TGGBook::ReadImage(const TiXmlElement* element) {
  const LS50::str key = Attr(Child(element, "Texture"), "name");
  const TiXmlElement* text = Child(element, "Text");
  // A "Scale" that names one axis keeps 1 on the other: 0 would flatten the picture to nothing.
  return new TGGImage(ReadPair(Child(element, "Pos"), 0), ReadPair(Child(element, "Center"), 0), TextureFor(key),
                      text ? ReadText(text) : nullptr, IntAttr(element, "layer"), ReadPair(Child(element, "Scale"), 1));
}

sGGText* TGGBook::ReadText(const TiXmlElement* element) {
  sGGText* text = new sGGText;
  text->mLabel = Attr(element, "text");
  const TiXmlElement* pos = Child(element, "Pos");
  text->mPos = ReadPair(pos, 0);
  text->mWidth = int(UnsignedAttr(pos, "w"));
  text->mHeight = int(UnsignedAttr(pos, "h"));
  text->mJustify = int(UnsignedAttr(pos, "justify"));
  const TiXmlElement* font = Child(element, "Font");
  text->mFont = Attr(font, "name");
  text->mSize = int(UnsignedAttr(font, "size"));
  text->mColor = LS50::TColor(FloatAttr(font, "r", 0), FloatAttr(font, "g", 0), FloatAttr(font, "b", 0),
                              FloatAttr(font, "a", 1));
  text->mOutline = Attr(font, "outline");
  text->mOutlineAlpha = FloatAttr(font, "outline_alpha", 1);
  // The mere presence of a Shadow element turns the shadow on; without attributes it is opaque
  // black and lies exactly under the text.
  if (const TiXmlElement* shadow = Child(element, "Shadow")) {
    text->mShadow = true;
    text->mShadowR = FloatAttr(shadow, "r", 0);
    text->mShadowG = FloatAttr(shadow, "g", 0);
    text->mShadowB = FloatAttr(shadow, "b", 0);
    text->mShadowAlpha = FloatAttr(shadow, "a", 1);
    text->mShadowOutline = Attr(shadow, "outline");
    text->mShadowOffset = TVec2(FloatAttr(shadow, "ox", 0), FloatAttr(shadow, "oy", 0));
  }
  return text;
}

TGGButton* TGGBook::ReadButton(const TiXmlElement* element) {
  TGGImage* idle = ReadImage(Child(element, "ImageIdle"));
  const TiXmlElement* activeElement = Child(element, "ImageActive");
  const TiXmlElement* disabledElement = Child(element, "ImageDisabled");
  // These two stay null when absent. ReadImage would turn a missing element into an empty image,
  // and the button would then swap its idle look for nothing.
  TGGImage* active = activeElement ? ReadImage(activeElement) : nullptr;
  TGGImage* disabled = disabledElement ? ReadImage(disabledElement) : nullptr;
  const TVec2 pos = ReadPair(Child(element, "Pos"), 0);
  const int layer = IntAttr(element, "layer");
  const LS50::str type = Attr(element, "type");
  TGGButton* button;
  if (type == LS50::str("zoom"))
    button = new TGGZoomButton(pos, idle, active, disabled, layer, TextureFor(Attr(element, "zoom_texture")));
  else if (type == LS50::str("page"))
    button = new TGGPageButton(pos, idle, active, disabled, layer, int(UnsignedAttr(element, "page_number")));
  else if (type == LS50::str("link"))
    button = new TGGLinkButton(pos, idle, active, disabled, layer, Attr(element, "url"));
  else
    button = new TGGButton(pos, idle, active, disabled, layer);
  // The XML gives a corner and a size, while SetRect wants edges: x 10 with w 40 becomes 10 to 50,
  // relative to the button's position.
  if (Attr(element, "hittype") == LS50::str("rect")) {
    const TiXmlElement* rect = Child(element, "Rect");
    const int x = IntAttr(rect, "x"), y = IntAttr(rect, "y");
    button->SetRect(x, y, x + IntAttr(rect, "w"), y + IntAttr(rect, "h"));
  }
  return button;
}

TGGPage* TGGBook::ReadPage(const TiXmlElement* element) {
  TGGPage* page = new TGGPage;
  for (const TiXmlElement* child = element->FirstChildElement("Button"); child;
       child = child->NextSiblingElement("Button")) {
    TGGButton* button = ReadButton(child);
    page->AddButton(button);
    // Both kinds reach the book through their page, so they need this link; the page's own link to
    // the book follows in AddPage.
    if (auto* target = dynamic_cast<TGGPageButton*>(button)) target->SetPage(page);
    if (auto* zoom = dynamic_cast<TGGZoomButton*>(button)) zoom->SetPage(page);
  }
  for (const TiXmlElement* child = element->FirstChildElement("Image"); child;
       child = child->NextSiblingElement("Image"))
    page->AddImage(ReadImage(child));
  return page;
}
