#pragma once
// The stage of one comic cut-scene: the named layers, sprites, texts,
// particle systems and videos that comic scripts create and tasks find by
// name, with the comic's fixed presentation sprites (black background,
// screen fader, dialogue panel, letterbox bars) and the bars level that the
// black-bars task moves. Owned by the comic engine window. Main thread only.

#include <map>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TFxSprite;
class TFxSpriteAnimTask;
class TVideoPlayer;
namespace LS50 {
class TModalWindow;
class TSprite;
}  // namespace LS50

// Told when a bars move it asked for has arrived (or the registry goes).
class TBarsListener {
 public:
  virtual ~TBarsListener() = default;
  virtual void BarsArrived() = 0;
};

class TComicsObjectRegistry {
 public:
  typedef boost::shared_ptr<LS50::TSprite> TSpritePtr;

  struct SVideo {
    LS50::str file;
    int kind = 1;  // written, never read
    std::unique_ptr<TVideoPlayer> player;
    float time = 0;
    float startTime = 0;  // written, never read
    float frameRate = 25.0f;
    int loop = 0;
    int state = 0;  // 1 playing, 0 created still, 4 ended
    TSpritePtr sprite;
  };

  // With faderInTree the fader hangs under the root; with startShown the
  // letterbox starts fully in.
  TComicsObjectRegistry(const TSpritePtr& root, bool faderInTree, bool startShown);
  ~TComicsObjectRegistry();
  TComicsObjectRegistry(const TComicsObjectRegistry&) = delete;
  TComicsObjectRegistry& operator=(const TComicsObjectRegistry&) = delete;

  void ResetBars();
  // The particle systems run on the window's task list every 13 ms.
  void SetOwner(LS50::TModalWindow* window);
  void Draw();
  void Update(float dt);
  // Starts sliding the letterbox out; true once it is gone.
  bool HideBars();
  // Refused while another listener's move runs.
  bool StartBarsMove(float target, float speed, TBarsListener* listener);
  // A listener that goes away before its move ends.
  void DropBarsListener(TBarsListener* listener);
  void GetDialogArea(float& left, float& width, float& height) const;
  bool IsReady() const { return true; }
  void Clear();

  TSpritePtr CreateLayer(const LS50::str& parent, const LS50::str& name, float x, float y, float alpha, int layer,
                         bool useCentre, float cx, float cy);
  TSpritePtr CreateSprite(const LS50::str& layerName, const LS50::str& name, const LS50::str& texture, float x,
                          float y, float alpha, int layer, bool useCentre, float cx, float cy);
  // A white text. Every comic text is set in the comics' one face; a font the command names is not used.
  TSpritePtr CreateText(const LS50::str& layerName, const LS50::str& name, const LS50::str& text, int size,
                        float x, float y, float alpha, int layer, bool useCentre);
  TSpritePtr CreateParticle(const LS50::str& layerName, const LS50::str& name, const LS50::str& file, float x,
                            float y, int layer);
  TSpritePtr CreateVideo(const LS50::str& layerName, const LS50::str& name, const LS50::str& file, float x, float y,
                         float alpha, int layer, bool useCentre, float cx, float cy, bool loop, bool play,
                         int blendMode, const LS50::str& chromaKey);

  TSpritePtr GetLayer(const LS50::str& name) const;
  TSpritePtr GetSprite(const LS50::str& name) const;
  TSpritePtr GetParticle(const LS50::str& name) const;
  void AddToLayer(const LS50::str& layerName, const TSpritePtr& sprite);
  bool RemoveSprite(const LS50::str& name);
  // Takes an unnamed sprite out of whichever layer holds it.
  bool DetachSprite(const TSpritePtr& sprite) { return RemoveFromLayers(sprite); }
  bool RemoveParticle(const LS50::str& name);
  bool RemoveLayer(const LS50::str& name);
  bool RemoveDialog(const LS50::str&) { return true; }
  // Sets a particle variable (an identifier) to a number or a quoted text;
  // false when no particle system has that name.
  bool SetParticleVar(const LS50::str& name, const LS50::str& variable, const LS50::str& value);

  const TSpritePtr& GetFader() const { return mFader; }
  const TSpritePtr& GetDialogPanel() const { return mDialogPanel; }
  const TSpritePtr& GetRoot() const { return mRoot; }
  float GetBarsLevel() const { return mBarsLevel; }
  float GetLetterbox() const { return mLetterbox; }
  const SVideo* FindVideo(const LS50::str& name) const;

 private:
  bool RemoveFromLayers(const TSpritePtr& sprite);
  void Place(const TSpritePtr& sprite, float x, float y, float alpha, bool useCentre, float cx, float cy);
  void AdvanceVideo(SVideo& video, float dt);

  int mDialogHeight = 125;
  float mDialogMetrics[2] = {125.0f, 899.0f};  // kept beside the height; nothing reads them
  TSpritePtr mFader;
  TSpritePtr mBackground;
  TSpritePtr mRoot;
  TSpritePtr mDialogPanel;
  std::map<LS50::str, TSpritePtr> mLayers;
  std::map<LS50::str, TSpritePtr> mSprites;
  std::map<LS50::str, boost::shared_ptr<TFxSprite>> mParticles;
  std::map<LS50::str, std::unique_ptr<SVideo>> mVideos;
  LS50::TModalWindow* mOwner = nullptr;  // not owned
  TSpritePtr mBarTop, mBarBottom, mBarLeft, mBarRight;
  std::shared_ptr<TFxSpriteAnimTask*> mParticleTask;
  TBarsListener* mBarsListener = nullptr;  // not owned
  bool bBarsMoving = false;
  bool bBarsRising = false;
  float mBarsTarget = 0;
  float mBarsLevel = 1.0f;
  float mBarsSpeed = 0;
  float mLetterbox = 0;
  bool bHideRequested = false;
  bool bHidden = false;
  bool bFaderInTree = false;
  bool bStartShown = false;
};
