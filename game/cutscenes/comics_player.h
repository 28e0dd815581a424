#pragma once
// A comic page of layered pictures described in XML: each layer has a
// position, scale and alpha that key frames change step by step, and may
// wait until another layer has left the screen. Opened by the window class
// name "Comics" (style key "comics" names the description) or driven as a
// level element; a click closes it. Main thread only.

#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "base/level_window.h"
#include "ui/window.h"

class TiXmlElement;
namespace LS50 {
class TiXmlDocument;
class TSprite;
}  // namespace LS50

class TComics : public LS50::TWindow, public TGameElementInterface {
 public:
  // One animated value with its key frames (parallel lists, file order).
  struct TChannel {
    float value = 0;
    std::vector<float> steps, targets, starts, ends;
    bool ignoreParent = false;
  };
  struct sLayer {
    LS50::str name;
    LS50::str parent;
    boost::shared_ptr<LS50::TSprite> sprite;
    TChannel alpha, scale;
    float y = 0, x = 0;
    std::vector<float> xSteps, xTargets, ySteps, yTargets, moveStarts, moveEnds;
    bool movesIgnoreParent = false;
    int layer = 0;
    bool gone = false;
  };

  TComics();
  ~TComics() override;

  LS50::str GetClassName() const override { return "TComics"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  static void* Create() { return static_cast<LS50::TWindow*>(new TComics); }
  static LS50::TClassId ClassId() { return &Create; }

  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;

  void SendString(LS50::str file) override { mFile = file; }
  void CInit() override {}
  void Start() override;

  // Appends the layers of the description (none when it cannot be read).
  void Load(const LS50::str& file);
  // One update with the frame's milliseconds.
  void Step(float deltaMs);
  const std::vector<sLayer>& GetLayers() const { return mLayers; }
  float GetElapsed() const { return mElapsed; }

 private:
  void ReadKeyFrames(sLayer& layer, const TiXmlElement* sprite);
  const sLayer* FindParent(const sLayer& layer) const;
  void Pass(std::vector<float>& starts, std::vector<float>& ends, const std::vector<float>& steps,
            const std::vector<float>& targets, float& value, const sLayer* parent, bool ignoreParent);
  void Recompute(sLayer& layer);
  unsigned ClockNow();

  std::vector<sLayer> mLayers;
  boost::shared_ptr<LS50::TSprite> mRoot;
  unsigned mLastClock = 0;
  float mElapsed = 0;
  float mDelta = 0;
  std::unique_ptr<LS50::TiXmlDocument> mDocument;  // the last description loaded
  LS50::str mFile;
  // Only a comic started as a level element tells the game manager: one a
  // script opened inside a level would end that level when it closes.
  bool bElement = false;
};
