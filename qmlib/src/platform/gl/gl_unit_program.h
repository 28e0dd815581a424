#pragma once

namespace LS50 {

// The program that draws a batch of sprites over several textures at once:
// each vertex names the texture unit its sprite samples, and a fragment is
// the fixed pipeline's (its colour times the texel; alpha test, blending and
// masks stay the pipeline's own). Made once a frame has asked for it often:
// compiling it costs the software driver megabytes of memory, which a screen
// of a few pictures (a title, a menu) would pay for no gain. Where the
// context cannot index its samplers from a vertex's value, it reports one
// unit and batches keep to one texture. Main thread, with the context
// current.
class TGLUnitProgram {
 public:
  TGLUnitProgram() = default;
  ~TGLUnitProgram();
  TGLUnitProgram(const TGLUnitProgram&) = delete;
  TGLUnitProgram& operator=(const TGLUnitProgram&) = delete;

  // Texture units one draw may sample (1: no program). Each counted call
  // before the program is made counts as a texture change that could have
  // been spared (a pass that only records a frame does not count: its
  // frame is counted once, when it is filled).
  int GetUnits(bool count = true);
  // Frame boundary: the last frame's count of spared changes decides.
  void BeginFrame();
  bool IsMade() const { return mProgram != 0; }
  // Texture changes in one frame that make the program worth its cost.
  static constexpr int kChangesWorthIt = 32;
  // Program on, units taken from the byte array (client memory: no array
  // buffer may be bound); Stop puts the fixed pipeline back.
  void Start(const unsigned char* units);
  void Stop();

 private:
  bool Make();

  bool mTried = false;
  int mChanges = 0;
  int mChangesLastFrame = 0;
  unsigned int mProgram = 0;
  int mUnits = 1;
};

}  // namespace LS50
