// Text: laying out a paragraph of marked-up text, and drawing it (spans
// replayed from the glyph cache) through the renderer.
#include <benchmark/benchmark.h>

#include <memory>

#include "render/renderer.h"
#include "support/gl_test_context.h"
#include "ui/mini_vec_draw.h"
#include "ui/text_graphic.h"

namespace LS50 {
namespace {

const char* const kParagraph =
    "<center><font size='22' color='ffd860'><outline color='3c2410' size='2'>The Hollow Lantern</outline></font>"
    "</center><br pad='4'>Somewhere in the old house a <b>lantern</b> still burns. Find the "
    "<i>seven keys</i> before the <font color='c03020'>candle</font> burns out, and mind the "
    "<a id='help' color='80c0ff'><u>stairs</u></a>: they creak\xC2\xADing under every step. "
    "Rooms open one by one; each hides its own <b><i>small treasures</i></b> in plain sight.";

TTextGraphic* MakeParagraph() {
  return TTextGraphic::Create(kParagraph, 360, 240, 0, "__DEFAULT", 16, TColor(1, 1, 1, 1));
}

void BM_TextLayoutParagraph(benchmark::State& state) {
  std::unique_ptr<TTextGraphic> g(MakeParagraph());
  int width = 360;
  for (auto _ : state) {
    width = width == 360 ? 361 : 360;  // a real change: the text is laid out again
    g->SetSize(width, 240);
    benchmark::DoNotOptimize(g->GetLineCount());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TextLayoutParagraph)->Unit(benchmark::kMicrosecond);

// Drawing the paragraph into a sink that takes the spans: the rasteriser's
// own cost (cache look-ups and replays), without OpenGL.
class TCountSpans : public TSpanSink {
 public:
  void OnSpans(const TScreenVert*, int count) override { spans += count / 2; }
  long spans = 0;
};

// Each draw at another alpha than the one before, so that none is a
// replay of the last: every glyph is looked up.
void BM_TextSpansParagraph(benchmark::State& state) {
  std::unique_ptr<TTextGraphic> g(MakeParagraph());
  TCountSpans sink;
  TQmMiniVecDraw::GetInstance()->SetSpanSink(&sink);
  float alpha = 1;
  for (auto _ : state) {
    alpha = alpha == 1 ? 0.75f : 1;
    g->Draw(TVec2(10, 10), 300, 1, alpha, boost::shared_ptr<TTexture>());
  }
  state.counters["spans"] = static_cast<double>(sink.spans) / static_cast<double>(state.iterations());
  TQmMiniVecDraw::DestroyInstance();
}
BENCHMARK(BM_TextSpansParagraph)->Unit(benchmark::kMicrosecond);

// The same draw again and again: sent from the text's recording.
void BM_TextSpansParagraphUnchanged(benchmark::State& state) {
  std::unique_ptr<TTextGraphic> g(MakeParagraph());
  TCountSpans sink;
  TQmMiniVecDraw::GetInstance()->SetSpanSink(&sink);
  for (auto _ : state) g->Draw(TVec2(10, 10), 300, 1, 1, boost::shared_ptr<TTexture>());
  state.counters["spans"] = static_cast<double>(sink.spans) / static_cast<double>(state.iterations());
  TQmMiniVecDraw::DestroyInstance();
}
BENCHMARK(BM_TextSpansParagraphUnchanged)->Unit(benchmark::kMicrosecond);

// One frame drawing the paragraph on a hidden window (software rasterised
// under the offscreen driver); after the first frames the text's recording
// is sent and drawn as the pictures of its spans.
void BM_TextDrawParagraph(benchmark::State& state) {
  test::TGLTestContext context(512, 300);
  if (!context.IsValid()) {
    state.SkipWithError("no OpenGL context");
    return;
  }
  context.InitRenderer();
  {
    std::unique_ptr<TTextGraphic> g(MakeParagraph());
    TRenderer* renderer = TRenderer::GetInstance();
    for (auto _ : state) {
      renderer->BeginDraw();
      {
        T2dDrawGuard guard;
        g->Draw(TVec2(10, 10), 300, 1, 1, boost::shared_ptr<TTexture>());
      }
      renderer->EndDraw(false);
    }
    state.SetItemsProcessed(state.iterations());
  }
  TQmMiniVecDraw::DestroyInstance();
  TRenderer::DestroyInstance();
}
BENCHMARK(BM_TextDrawParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace LS50
