#pragma once
// A texture made of frames cut out of one image, the frame sheet, described
// by an ".xml" (or binary ".anm") file that also carries the named timelines
// sprites play on it. It draws its current frame; the current frame is state
// of the texture, shared by all its users, so a user sets it right before
// drawing. Every frame resolves to a proxy over the sheet (or an atlas page).
// Names carry the surface options (passed on to the sheet) and "keepsurface",
// "proxyload", "norotate", "image=<sheet>".
// Threads: Load (description and sheet) on the loader thread, or on the
// thread that forces the load; everything else on the main thread.

#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "render/key_framed_animation.h"
#include "render/texture.h"

class TiXmlElement;

namespace LS50 {

class TAnimatedTexture;
typedef boost::shared_ptr<TAnimatedTexture> TAnimatedTexturePtr;

struct TAnimatedTextureFrame {
  static constexpr float kNoTransform = -10000000.0f;
  int x = 0, y = 0, w = 0, h = 0;
  // The drawing centre, in frame pixels.
  int regX = 0, regY = 0;
  // a b c d e f of an affine transform applied in the frame's own space;
  // kNoTransform in a means none.
  float transform[6] = {kNoTransform, 0, 0, 0, 0, 0};
  float alpha = 1.0f;

  bool HasTransform() const { return transform[0] != kNoTransform; }
};

struct TAnimatedTextureData {
  str assetName;  // with its options
  str imageName;  // relative to the folder; may carry options
  str maskName;
  str folder;     // up to and including the last "/" or "\"
  int widestFrame = 0, tallestFrame = 0;
  int frameCount = 0;
  int currentFrame = 0;  // -1: nothing draws
  std::vector<TAnimatedTextureFrame> frames;
  // Replaced whole, never changed in place: the atlas builder publishes the
  // frames from the loader thread while the main thread draws.
  boost::shared_ptr<const std::vector<TTexturePtr>> frameTextures;
  bool cachedSourceAlpha = false;
  bool noRotate = false;
  bool keepSource = false;
  TTexturePtr source;
  std::map<str, TKeyFramedAnimationPtr> animations;
};

class TAnimatedTexture : public TTexture {
 public:
  QM_SELF_CLASS_ID

  // The cached texture of that name, else a new one (queued, or loaded now);
  // empty when "<name lower-cased>.xml" does not exist or a "mask=" image is
  // missing.
  static TAnimatedTexturePtr Get(str name, bool loadNow);
  // The texture as an animated texture when it is one, else empty.
  static TAnimatedTexturePtr FromTexture(const TTexturePtr& texture);
  // "<name lower-cased>[.xml]" with the options kept when that file exists,
  // else "".
  static str FindAnimationFile(str name);

  ~TAnimatedTexture() override;

  const char* GetClassName() const override { return "TAnimatedTexture"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TTexture::IsKindOf(id); }
  void ReleaseResources() override;
  void RestoreResources() override;
  bool Load() override;

  void Draw(float x, float y, float alpha, float scale, float angle, int flags) override;
  void Draw(const TDrawSpec& spec) override;
  void CopyTo(int x, int y, const TRect* source, const TTexturePtr& destination) override;
  bool Lock(uint32_t** pixels, int* pitch, int mode) override;
  void Unlock() override;
  uint32_t GetWidth() override;
  uint32_t GetHeight() override;
  str GetName() const override { return mData->assetName; }
  bool IsSlow() override { return mData->source && mData->source->IsSlow(); }
  bool IsRenderTarget() const override { return mData->source && mData->source->IsRenderTarget(); }
  bool HasAlpha() override { return mData->source ? mData->source->HasAlpha() : mData->cachedSourceAlpha; }
  void Clear() override;
  bool Save(const char* fileName, float quality) override;
  bool IsRotated() const override;
  bool IsNoRotate() const override { return mData->noRotate; }
  bool GetSubRect(float[4], bool*) override { return false; }

  int GetFrameCount();
  // Accepts -1 (nothing draws) .. frame count - 1; ignores anything else.
  void SetCurrentFrame(int frame);
  int GetCurrentFrame() const { return mData->currentFrame; }
  // {x, y, x + w, y + h}; all zero out of range.
  TRect GetFrameRect(int frame);
  // The caller passes an index in range.
  std::pair<int, int> GetFrameRegistration(int frame);
  // The current frame's record, or null when no frame is current.
  const TAnimatedTextureFrame* GetCurrentFrameRecord() const;
  TTexturePtr GetCurrentFrameTexture();
  // Exact, case-sensitive name.
  TKeyFramedAnimationPtr GetAnimation(str name);
  // The frames' textures as registered under "<name>[i]" (by the atlas).
  void BuildFrameTexturesByName();
  // The frame textures, index by frame; any thread.
  boost::shared_ptr<const std::vector<TTexturePtr>> GetFrameTextures() const;
  void SetFrameTextures(std::vector<TTexturePtr> textures);
  TAnimatedTextureData& GetData() { return *mData; }

  // The description readers (animated_texture_files.cpp).
  bool ReadXmlDescription(str fileName);
  bool ReadAnmDescription(str fileName);
  TKeyFramedAnimationPtr ReadTimeline(const ::TiXmlElement* element);
  void BuildDefaultTimeline();
  // The setting "animreadoldscript", read once per run.
  static bool ReadOldScript();

 private:
  TAnimatedTexture();
  static TAnimatedTexturePtr Create(str name, bool loadNow);
  bool LoadDescription(str imageOverride, str maskOverride);
  bool LoadSourceImage();
  void BuildFrameTextures();
  TAnimatedTexturePtr GetAnimatedSelf();
  // The current frame's texture, or empty.
  TTexturePtr CurrentFrameTexture() const;
  void StoreTimeline(const TKeyFramedAnimationPtr& timeline);

  std::unique_ptr<TAnimatedTextureData> mData;
};

}  // namespace LS50
