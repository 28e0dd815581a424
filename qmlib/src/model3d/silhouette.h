#pragma once
// Silhouette lines of a mesh for the inking effect: where the surface turns
// from facing the eye to facing away, projected to the screen and widened
// into quads of the ink width (two triangles a segment, screen pixels, depth
// kept). One silhouette lives for one draw; the facing and output buffers
// are shared by all of them and survive between draws, so this code is
// main thread only.

#include <cstdint>

#include "core/base/colour.h"
#include "core/base/matrix.h"
#include "render/render_types.h"

namespace LS50 {

class TSilhouette {
 public:
  // Takes world x view x projection from the renderer.
  TSilhouette(float lineWidth, const TColor& colour);
  virtual ~TSilhouette() = default;

  // The vertices are read as a triangle list of TVert (position, normal),
  // through the index list when there is one. Returns the shared output
  // buffer (null and count 0 for no vertices); count: vertices written.
  TLitVert* Build(const TVert* vertices, int vertexCount, const uint16_t* indices, int indexCount, int& count);

  // The output buffer's size, for tests.
  static int GetOutputCapacity();
  // Frees both shared buffers (engine shutdown); they grow again on use.
  static void FreeScratchBuffers();

 private:
  void FindEdges(const TVert* vertices, int vertexCount, const uint16_t* indices, int indexCount, int& count);
  void EmitSegment(int first, const TVec3& p0, const TVec3& p1);

  float mLineWidth;
  TMat4 mProjection;
  TColor32 mColour;
};

}  // namespace LS50
