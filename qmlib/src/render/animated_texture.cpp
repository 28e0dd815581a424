/*
 * Loads a sheet of frames from a description file and draws the current frame. Get finds or makes
 * the texture by asset name, and Create registers it and reads the options after "?". Load then
 * works in a fixed order: the description gives frames and image name, the image is loaded as the
 * source sheet, and one proxy texture per frame is cut from it. Drawing and measuring go through
 * currentFrame, which is shared by everything that uses the texture, so users set it right before
 * they draw. The list of frame textures is replaced as a whole by an atomic store, so a reader
 * sees either the old list or the new one.
 */
#include "render/animated_texture.h"

#include <cstring>
#include <string>

#include "core/assets/asset_manager.h"
#include "core/files/file.h"
#include "core/services/settings_access.h"
#include "render/draw_spec.h"
#include "render/proxy_texture.h"
#include "render/surface_texture.h"

namespace LS50 {

namespace {

TAssetPtr MakeAnimatedTextureAsset(str name) { return TAnimatedTexture::Get(name, false); }

// Descriptions load through the asset manager by extension.
struct TAnimatedTextureFactories {
  // Runs while static objects are constructed, so the factories are registered without any call
  // from the program's own start-up code.
  TAnimatedTextureFactories() {
    TAssetManager::RegisterFactory("xml", MakeAnimatedTextureAsset);
    TAssetManager::RegisterFactory("anm", MakeAnimatedTextureAsset);
  }
} gAnimatedTextureFactories;

// Base and options ("?..." kept) of an asset name.
void SplitName(const str& name, std::string* base, std::string* options) {
  // "hero.xml?norotate" splits into "hero.xml" and "?norotate". Without a "?" the base is the
  // whole name and the options are empty.
  const std::string text = name.c_str();
  const size_t mark = text.find('?');
  *base = text.substr(0, mark);
  *options = mark == std::string::npos ? std::string() : text.substr(mark);
}

bool EndsWith(const std::string& text, const char* tail) {
  const size_t n = std::strlen(tail);
  // The length test must come first: for a text shorter than the tail, size() - n would wrap round
  // to a huge position.
  return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

std::string Lower(std::string text) {
  // Changes ASCII letters only, whatever the locale; other bytes, such as those of UTF-8 letters,
  // stay as they are.
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

// The text after "key" in the options, up to the next "," or "?".
std::string OptionValue(const std::string& options, const char* key) {
  // With "?image=a.png,norotate" and the key "image=", the value starts at 7 and ends at the
  // comma, giving "a.png". A missing key and an empty value both give an empty string.
  const size_t at = options.find(key);
  if (at == std::string::npos) return std::string();
  const size_t start = at + std::strlen(key);
  const size_t end = options.find_first_of(",?", start);
  return options.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

TAnimatedTexture::TAnimatedTexture() : mData(new TAnimatedTextureData) {}

TAnimatedTexture::~TAnimatedTexture() = default;

TAnimatedTexturePtr TAnimatedTexture::FromTexture(const TTexturePtr& texture) {
  if (texture && texture->IsKindOf(&ClassId)) return boost::static_pointer_cast<TAnimatedTexture>(texture);
  return TAnimatedTexturePtr();
}

TAnimatedTexturePtr TAnimatedTexture::GetAnimatedSelf() {
  // Needs a shared_ptr that already owns the object, so it can't be called from the constructor.
  return boost::static_pointer_cast<TAnimatedTexture>(shared_from_this());
}

str TAnimatedTexture::FindAnimationFile(str name) {
  std::string base, options;
  SplitName(name, &base, &options);
  base = Lower(base);
  // A binary description is taken by its own name; anything else is an
  // XML description with or without its extension.
  if (!(EndsWith(base, ".anm") && TFile::Exists(str(base.c_str()))) && !EndsWith(base, ".xml")) base += ".xml";
  return TFile::Exists(str(base.c_str())) ? str((base + options).c_str()) : str();
}

TAnimatedTexturePtr TAnimatedTexture::Get(str name, bool loadNow) {
  // Checked before the cache and before Create, so a name without a description file never gets
  // registered.
  if (FindAnimationFile(name).ByteLength() == 0) return TAnimatedTexturePtr();
  if (TAssetManager* manager = TAssetManager::GetInstance()) {
    // A registered asset is returned as it stands, and loadNow has no effect on it. If the name
    // belongs to another kind of asset, the result is empty.
    if (TAssetPtr cached = manager->FindAsset(name))
      return FromTexture(AssetCast<TTexture>(cached));
  }
  std::string base, options;
  SplitName(name, &base, &options);
  if (options.find("mask=") != std::string::npos) {
    const std::string mask = OptionValue(options, "mask=");
    // A mask that can't be found refuses the whole texture here, before Create has registered
    // anything.
    if (TSurfaceTexture::FindTextureFile(str(mask.c_str())).ByteLength() == 0) return TAnimatedTexturePtr();
  }
  TAnimatedTexturePtr texture = Create(name, loadNow);
  if (loadNow) texture->EnsureLoaded();
  return texture;
}

TAnimatedTexturePtr TAnimatedTexture::Create(str name, bool loadNow) {
  TAnimatedTexturePtr texture(new TAnimatedTexture());
  texture->mData->assetName = name;
  // Registered before any loading starts, so a lookup of the same name from then on finds this
  // object instead of making a second one.
  if (TAssetManager* manager = TAssetManager::GetInstance()) manager->AddAsset(name, texture, true);
  std::string base, options;
  SplitName(name, &base, &options);
  bool proxyLoad = false;
  if (!options.empty()) {
    texture->mData->keepSource = options.find("keepsurface") != std::string::npos;
    proxyLoad = options.find("proxyload") != std::string::npos;
    texture->mData->noRotate = options.find("norotate") != std::string::npos;
    if (options.find("image=") != std::string::npos)
      texture->mData->imageName = str(OptionValue(options, "image=").c_str());
  }
  // With "proxyload" nothing is loaded here; the texture waits for the first call that needs
  // EnsureLoaded.
  if (!proxyLoad) texture->Reload(loadNow);
  return texture;
}

bool TAnimatedTexture::ReadOldScript() {
  // Read once, at the first call; a later change of the setting goes unnoticed until the program
  // is restarted.
  static const bool on = GetBoolSetting("animreadoldscript");
  return on;
}

bool TAnimatedTexture::Load() {
  // The order matters: the description supplies the image name for the sheet and the rectangles
  // for the frame textures. A failure at either step returns before any frame texture is built.
  if (!LoadDescription(mData->imageName, mData->maskName)) return false;
  if (!LoadSourceImage()) return false;
  std::string base, options;
  SplitName(mData->assetName, &base, &options);
  // With "proxyload" the sheet is loaded but the list of frame textures is not filled here.
  if (options.find("proxyload") == std::string::npos) BuildFrameTextures();
  return true;
}

bool TAnimatedTexture::LoadDescription(str imageOverride, str maskOverride) {
  std::string base, options;
  SplitName(mData->assetName, &base, &options);
  std::string file = base;
  // The name is tried as given, then with ".xml", and with ".anm" only when the old script setting
  // is on.
  if (!TFile::Exists(str(file.c_str()))) {
    file = base + ".xml";
    if (!TFile::Exists(str(file.c_str())) && ReadOldScript()) file = base + ".anm";
    if (!TFile::Exists(str(file.c_str()))) return false;
  }
  const std::string lower = Lower(file);
  bool read;
  // An .anm file is refused while the old script setting is off, even if it exists; so is any
  // other extension.
  if (lower.find(".xml") != std::string::npos) read = ReadXmlDescription(str(file.c_str()));
  else if (ReadOldScript() && lower.find(".anm") != std::string::npos) read = ReadAnmDescription(str(file.c_str()));
  else return false;
  if (!read) return false;

  const size_t slash = base.find_last_of("/\\");
  // The folder keeps its separator so that it can be put straight before a file name: "anims/hero"
  // gives "anims/". A name without a separator gives an empty folder.
  mData->folder = slash == std::string::npos ? str() : str(base.substr(0, slash + 1).c_str());
  // Applied after reading, so a name passed in wins over the one the description gave.
  if (imageOverride.ByteLength() != 0) mData->imageName = imageOverride;
  if (maskOverride.ByteLength() != 0) mData->maskName = maskOverride;
  // The texture's own options travel with the image name; LoadSourceImage splits them off again
  // and passes them to the sheet.
  mData->imageName += str(options.c_str());
  return true;
}

bool TAnimatedTexture::LoadSourceImage() {
  // Frames registered already (packed into an atlas): no sheet needed.
  if (TAssetManager* manager = TAssetManager::GetInstance()) {
    // This way out leaves mData->source as it was, possibly null, which is why the methods below
    // test it before use.
    if (manager->FindAsset(GetName() + "[0]")) return true;
  }
  std::string image, extra;
  SplitName(mData->imageName, &image, &extra);
  // The options follow "?noqueue" or "?alpha,noqueue", so their leading "?" has to become a comma:
  // "?norotate" is sent as "?noqueue,norotate".
  if (!extra.empty()) extra = "," + extra.substr(1);
  const std::string folder = mData->folder.c_str();
  TSurfaceTexturePtr source;
  if (mData->maskName.ByteLength() != 0) {
    const std::string mask = mData->maskName.c_str();
    // Image and mask are looked for together in the description's folder, then together by their
    // bare names; one from each place is not tried.
    source = TSurfaceTexture::GetMasked(str((folder + image + "?alpha,noqueue" + extra).c_str()),
                                        str((folder + mask).c_str()), false);
    if (!source)
      source = TSurfaceTexture::GetMasked(str((image + "?alpha,noqueue" + extra).c_str()), str(mask.c_str()), false);
  } else {
    source = TSurfaceTexture::Get(str((folder + image + "?noqueue" + extra).c_str()), false);
    if (!source) source = TSurfaceTexture::Get(str((image + "?noqueue" + extra).c_str()), false);
  }
  if (!source) return false;
  // A sheet another texture loaded already is not loaded again: reloading it
  // here, off the main thread, would rewrite pixels that are being drawn.
  if (source->GetLoadState() != kLoaded && !source->Load()) return false;
  // Marks the sheet for other animated textures that use it, so that they skip the load at the
  // test above.
  source->SetLoadState(kLoaded);
  mData->cachedSourceAlpha = source->HasAlpha();
  mData->source = source;
  return true;
}

void TAnimatedTexture::BuildFrameTextures() {
  // The options are cut off so that the frames get plain names such as "hero[0]" and "hero[1]",
  // the same ones BuildFrameTexturesByName looks up.
  const str base = StripOptions(GetName());
  std::vector<TTexturePtr> textures;
  // A negative count would turn into a huge size_t and make reserve throw, so it is taken as 0.
  textures.reserve(size_t(mData->frameCount > 0 ? mData->frameCount : 0));
  for (int i = 0; i < mData->frameCount; ++i) {
    const TAnimatedTextureFrame& f = mData->frames[size_t(i)];
    textures.push_back(TProxyTexture::Create(str::Printf("%s[%d]", base.c_str(), i),
                                             TRect(f.x, f.y, f.x + f.w, f.y + f.h), mData->source, false));
  }
  SetFrameTextures(std::move(textures));
}

// Finds frame textures that exist already instead of cutting them from the sheet. The list keeps
// one entry per frame, so an index still matches its frame record.
void TAnimatedTexture::BuildFrameTexturesByName() {
  const str base = StripOptions(GetName());
  std::vector<TTexturePtr> textures;
  textures.reserve(size_t(mData->frameCount > 0 ? mData->frameCount : 0));
  for (int i = 0; i < mData->frameCount; ++i)
    textures.push_back(TProxyTexture::FindTexture(str::Printf("%s[%d]", base.c_str(), i)));
  SetFrameTextures(std::move(textures));
}

boost::shared_ptr<const std::vector<TTexturePtr>> TAnimatedTexture::GetFrameTextures() const {
  // The caller's copy of the pointer keeps this list alive even if SetFrameTextures puts a new one
  // in its place meanwhile.
  return boost::atomic_load(&mData->frameTextures);
}

void TAnimatedTexture::SetFrameTextures(std::vector<TTexturePtr> textures) {
  boost::atomic_store(&mData->frameTextures,
                      boost::shared_ptr<const std::vector<TTexturePtr>>(new std::vector<TTexturePtr>(std::move(textures))));
}

void TAnimatedTexture::ReleaseResources() {
  if (mData->source) mData->source->ReleaseResources();
}

void TAnimatedTexture::RestoreResources() {
  if (mData->source) mData->source->RestoreResources();
}

TTexturePtr TAnimatedTexture::CurrentFrameTexture() const {
  const int i = mData->currentFrame;
  if (i < 0 || i >= mData->frameCount) return TTexturePtr();
  const boost::shared_ptr<const std::vector<TTexturePtr>> textures = GetFrameTextures();
  // The list can be null or shorter than frameCount, so its own size is tested as well. The local
  // pointer holds it until the frame has been copied out.
  return textures && size_t(i) < textures->size() ? (*textures)[size_t(i)] : TTexturePtr();
}

const TAnimatedTextureFrame* TAnimatedTexture::GetCurrentFrameRecord() const {
  // The pointer leads into mData->frames and is good only until that vector changes; use it at
  // once and don't store it.
  const int i = mData->currentFrame;
  return i >= 0 && i < mData->frameCount && size_t(i) < mData->frames.size() ? &mData->frames[size_t(i)] : nullptr;
}

TTexturePtr TAnimatedTexture::GetCurrentFrameTexture() {
  EnsureLoaded();
  return CurrentFrameTexture();
}

void TAnimatedTexture::Draw(float x, float y, float alpha, float scale, float angle, int flags) {
  TDrawSpec spec(TVec2(x, y), alpha, scale, flags);
  spec.matrix.Rotate(angle);
  Draw(spec);
}

void TAnimatedTexture::Draw(const TDrawSpec& spec) {
  // -1 means hidden and is answered before EnsureLoaded, so a hidden texture isn't loaded by
  // drawing it.
  if (mData->currentFrame == -1) return;
  TTexturePtr frameTexture = GetCurrentFrameTexture();
  const TAnimatedTextureFrame* frame = GetCurrentFrameRecord();
  if (!frameTexture || !frame) return;
  TDrawSpec s(spec);
  // A centre chosen by the caller wins; otherwise the frame's registration point is used, so
  // frames of different sizes stay on the same spot.
  if (!(s.flags & TDrawSpec::kUseCentre)) {
    s.flags |= TDrawSpec::kUseCentre;
    s.centre = TVec2(float(frame->regX), float(frame->regY));
  }
  if (frame->HasTransform()) {
    const float* t = frame->transform;
    // The frame's matrix goes on the left of the caller's. The order can't be swapped, since
    // matrix products depend on it.
    s.matrix = TMat3(t[0], t[1], 0, t[2], t[3], 0, t[4], t[5], 1) * s.matrix;
  }
  // The two alphas multiply: a frame at 0.5 drawn with 0.5 comes out at 0.25.
  s.alpha *= frame->alpha;
  frameTexture->Draw(s);
}

void TAnimatedTexture::CopyTo(int x, int y, const TRect* source, const TTexturePtr& destination) {
  if (TTexturePtr frame = GetCurrentFrameTexture()) frame->CopyTo(x, y, source, destination);
}

bool TAnimatedTexture::Lock(uint32_t** pixels, int* pitch, int mode) {
  // With a sheet, the caller gets the pixels and pitch of the whole sheet, not of the current
  // frame.
  if (mData->source) return mData->source->Lock(pixels, pitch, mode);
  const TTexturePtr frame = CurrentFrameTexture();
  return frame && frame->Lock(pixels, pitch, mode);
}

void TAnimatedTexture::Unlock() {
  if (mData->source) mData->source->Unlock();
}

uint32_t TAnimatedTexture::GetWidth() {
  EnsureLoaded();
  const TAnimatedTextureFrame* frame = GetCurrentFrameRecord();
  // The size is that of the current frame, not of the sheet, and 0 while the frame is -1.
  return frame ? uint32_t(frame->w) : 0u;
}

uint32_t TAnimatedTexture::GetHeight() {
  EnsureLoaded();
  const TAnimatedTextureFrame* frame = GetCurrentFrameRecord();
  return frame ? uint32_t(frame->h) : 0u;
}

void TAnimatedTexture::Clear() {
  // With a sheet this clears every frame, not just the current one.
  if (mData->source) mData->source->Clear();
  else if (const TTexturePtr frame = CurrentFrameTexture()) frame->Clear();
}

bool TAnimatedTexture::Save(const char* fileName, float quality) {
  if (mData->source) return mData->source->Save(fileName, quality);
  const TTexturePtr frame = CurrentFrameTexture();
  return frame && frame->Save(fileName, quality);
}

bool TAnimatedTexture::IsRotated() const {
  // Does not load anything, so the answer is false until frame textures exist.
  const TTexturePtr frame = CurrentFrameTexture();
  return frame && frame->IsRotated();
}

int TAnimatedTexture::GetFrameCount() {
  EnsureLoaded();
  return mData->frameCount;
}

void TAnimatedTexture::SetCurrentFrame(int frame) {
  EnsureLoaded();
  // With 4 frames, -1 to 3 are taken; 4 or -2 is ignored and the old frame stays.
  if (frame >= -1 && frame < mData->frameCount) mData->currentFrame = frame;
}

TRect TAnimatedTexture::GetFrameRect(int frame) {
  EnsureLoaded();
  // Both limits are tested because frameCount and the frames vector are separate values and need
  // not agree.
  if (frame < 0 || frame >= mData->frameCount || size_t(frame) >= mData->frames.size()) return TRect(0, 0, 0, 0);
  const TAnimatedTextureFrame& f = mData->frames[size_t(frame)];
  return TRect(f.x, f.y, f.x + f.w, f.y + f.h);
}

std::pair<int, int> TAnimatedTexture::GetFrameRegistration(int frame) {
  EnsureLoaded();
  // Guarded although callers pass indices in range: a stale index from a
  // reloaded description must not read past the frames.
  if (frame < 0 || size_t(frame) >= mData->frames.size()) return std::make_pair(0, 0);
  const TAnimatedTextureFrame& f = mData->frames[size_t(frame)];
  return std::make_pair(f.regX, f.regY);
}

TKeyFramedAnimationPtr TAnimatedTexture::GetAnimation(str name) {
  EnsureLoaded();
  // Uses find because operator[] would add an empty entry for an unknown name. The empty result
  // makes TAnimatedSprite::PlayAnimation stop the running animation.
  auto it = mData->animations.find(name);
  return it == mData->animations.end() ? TKeyFramedAnimationPtr() : it->second;
}

void TAnimatedTexture::StoreTimeline(const TKeyFramedAnimationPtr& timeline) {
  timeline->SetTexture(GetAnimatedSelf());
  // A timeline stored later under the same name replaces the earlier one.
  mData->animations[timeline->GetName()] = timeline;
}

}  // namespace LS50
