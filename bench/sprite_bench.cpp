// The engine's row of the sprite-throughput yardstick: the shared scene drawn
// through TRenderer and its draw cache.
// usage: qm_sprite_bench MODE single|multi|small N FRAMES WARMUP
//   MODE batch    quads filled here, textures made blank and uploaded (small
//                 ones share a page as loaded pictures do)
//   MODE sprites  a sprite tree of N sprites drawn by its root, textures loaded
//                 by name from the demo content's generated PNGs
//   MODE atlas    the same tree, its images packed onto atlas pages first
//                 (the sprites draw proxies of one page)
//   MODE scene    not the shared scene: a game screen (background, 200
//                 separate pictures, 2,000 particles, two paragraphs of
//                 text); the variant and N are ignored
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/renderer_impl.h"
#include "platform/host/host.h"
#include "core/files/file.h"
#include "render/image_codec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "render/surface_texture.h"
#include "render/texture_atlas.h"
#include "render/vertex_set.h"
#include "model3d/effect.h"
#include "game_scene.h"
#include "sprite_scene.h"

using namespace LS50;
using sprite_scene::H;
using sprite_scene::W;

namespace {

// The benchmark's warm-up of the heap: the software driver's working set for
// a full screen of large sprites (about 150 MB at 10,000 sprites of 64
// pixels, in blocks it frees and takes again on every texture change) would
// otherwise grow a page fault at a time through the first forty frames,
// which the yardstick's few warm-up frames do not cover. Grown, written and
// freed once here, and kept by the heap (a trim threshold above it).
void WarmUpHeap() {
  constexpr size_t kMiB = 1024 * 1024, kBytes = 192 * kMiB, kBlock = 8 * kMiB;
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kBytes));
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(4 * kBlock));
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<void*> blocks;
  for (size_t at = 0; at < kBytes; at += kBlock) {
    // A non-zero byte: a zero fill of fresh memory may become a calloc.
    auto* block = static_cast<volatile unsigned char*>(std::malloc(kBlock));
    if (!block) break;
    for (size_t offset = 0; offset < kBlock; offset += page) block[offset] = 1;
    blocks.push_back(const_cast<unsigned char*>(block));
  }
  while (!blocks.empty()) {
    std::free(blocks.back());
    blocks.pop_back();
  }
}

}  // namespace

int main(int argc, char** argv) {
  const sprite_scene::Args a = sprite_scene::ParseArgs(argc, argv);
  const std::string peer = std::string("engine-") + a.mode;
  // The game's own window layer: a hidden window with its OpenGL context.
  std::unique_ptr<host::THost> window = host::CreateSdlHost();
  if (!window || !window->CreateView(W, H, 0) || !window->MakeViewCurrent()) {
    std::fprintf(stderr, "qm_sprite_bench: no OpenGL view\n");
    return 1;
  }
  window->SetSwapInterval(0);
  WarmUpHeap();

  TRenderer* renderer = TRenderer::GetInstance();
  renderer->SetOption("initcache", "1");
  renderer->SetOption("width", std::to_string(W).c_str());
  renderer->SetOption("height", std::to_string(H).c_str());
  renderer->SetOption("fps", "0");
  renderer->PushClipRect(TRect(0, 0, W, H));
  renderer->PushViewport(TRect(0, 0, W, H));
  TGLRenderer* platform = renderer->GetPlatformRenderer();

  const bool sceneMode = std::string(a.mode) == "scene";
  TGameScene scene;
  if (sceneMode && !scene.Build()) return 1;
  const bool atlasMode = std::string(a.mode) == "atlas";
  const bool spriteTree = std::string(a.mode) == "sprites" || atlasMode;
  // Built here, on the thread that holds the context (there is no loader).
  TTextureAtlasPtr atlas;
  std::vector<boost::shared_ptr<TTexture>> textures;
  std::vector<uint32_t> pixels(sprite_scene::S * sprite_scene::S);
  if (spriteTree) {
    TFile::SetAssetsFolder(QM_ASSETS_DIR);
    TFile::BuildResourceMap();
  }
  if (atlasMode) {
    atlas = TTextureAtlas::Create(str("bench"));
    for (int t = 0; t < a.ntex; ++t) atlas->AddImage(str::Printf("images/bench/ball%d.png", t));
    atlas->Build(true);
    if (!atlas->Load()) {
      std::fprintf(stderr, "qm_sprite_bench: atlas build failed\n");
      return 1;
    }
    std::fprintf(stderr, "qm_sprite_bench: %d images on %d atlas page(s)\n", atlas->GetImageCount(),
                 static_cast<int>(atlas->GetData().pages.size()));
  }
  for (int t = 0; t < a.ntex && !sceneMode; ++t) {
    if (atlasMode) {
      const str name = str::Printf("images/bench/ball%d.png", t);
      TTexturePtr proxy;
      for (const TTexturePtr& p : atlas->GetData().proxies)
        if (p && p->GetName() == name) proxy = p;
      if (!proxy || proxy->GetWidth() != sprite_scene::S) {
        std::fprintf(stderr, "qm_sprite_bench: no atlas image %s\n", name.c_str());
        return 1;
      }
      textures.push_back(proxy);
      continue;
    }
    if (spriteTree) {
      TTexturePtr texture = TTexture::Get(str::Printf("images/bench/ball%d.png", t));
      if (!texture || texture->GetWidth() != sprite_scene::S) {
        std::fprintf(stderr, "qm_sprite_bench: images/bench/ball%d.png failed\n", t);
        return 1;
      }
      textures.push_back(texture);
      continue;
    }
    sprite_scene::MakeTexturePixels(t, pixels.data());
    boost::shared_ptr<TSurfaceTexture> texture =
        TSurfaceTexture::Create(sprite_scene::S, sprite_scene::S, true, 0, false, false);
    if (!texture || !texture->Upload(sprite_scene::S, sprite_scene::S, pixels.data())) {
      std::fprintf(stderr, "qm_sprite_bench: texture %d failed\n", t);
      return 1;
    }
    textures.push_back(texture);
  }

  std::vector<sprite_scene::Sprite> sprites = sprite_scene::MakeSprites(sceneMode ? 0 : a.n, a.ntex);
  std::vector<uint32_t> frame;
  const TVec2 texturePoints[2] = {TVec2(0, 0), TVec2(1, 1)};
  const TVec3 white(1, 1, 1);
  const float size = static_cast<float>(a.size);
  const boost::shared_ptr<T2dEffect>& effect = renderer->GetDefault2dEffect();
  TLitVert quad[4];
  TVertexSet set(quad, 4);

  // One child per scene sprite, anchored at its top-left corner.
  TSpritePtr root = TSprite::Create(0, TTexturePtr());
  std::vector<TSprite*> nodes;
  if (spriteTree) {
    for (const sprite_scene::Sprite& s : sprites) {
      TSpritePtr node = TSprite::Create(0, textures[s.tex]);
      node->mSpec = TDrawSpec(TVec2(0, 0), 1.0f, size / sprite_scene::S, TDrawSpec::kUseCentre);
      root->AddChild(node, true);
      nodes.push_back(node.get());
    }
  }
  const TDrawSpec screen(TVec2(0, 0), 1.0f, 1.0f, 0);

  double t0 = 0, c0 = 0;
  const bool perFrame = std::getenv("QM_BENCH_PER_FRAME") != nullptr;
  double lastCpu = sprite_scene::CpuSeconds();
  long lastFaults = 0;
  long drawCallsAtStart = 0;
  for (int f = 0; f < a.warmup + a.frames; ++f) {
    if (f == a.warmup) {
      t0 = sprite_scene::NowSeconds();
      c0 = sprite_scene::CpuSeconds();
      drawCallsAtStart = platform->GetDrawCallCount();
    }
    host::THostEvent event;
    while (window->PollEvent(&event)) {
    }
    sprite_scene::MoveSprites(sprites);
    if (!renderer->BeginDraw()) continue;
    platform->ClearColor(TColor(0, 0, 0, 1));
    if (sceneMode) scene.Frame(f);
    if (!sceneMode) {
      T2dDrawGuard guard;
      effect->SetFilteringMode(TBasicEffect::kFilterNearest);
      for (size_t i = 0; spriteTree && i < sprites.size(); ++i)
        nodes[i]->mSpec.matrix.SetPosition(TVec2(static_cast<float>(sprites[i].x), static_cast<float>(sprites[i].y)));
      if (spriteTree) root->Draw(screen, -1);
      for (size_t i = 0; !spriteTree && i < sprites.size(); ++i) {
        const sprite_scene::Sprite& s = sprites[i];
        const float x0 = static_cast<float>(s.x), y0 = static_cast<float>(s.y);
        const TVec2 corners[4] = {TVec2(x0, y0), TVec2(x0 + size, y0), TVec2(x0 + size, y0 + size),
                                  TVec2(x0, y0 + size)};
        FillQuad(quad, corners, texturePoints, 1.0f, white);
        effect->SetTexture(textures[s.tex]);
        renderer->DrawVertices(6, set);
      }
    }
    renderer->EndDraw(true);
    // Last frame: full read-back, which also waits for the drawing to end.
    if (f == a.warmup + a.frames - 1) platform->ReadPixels(TRect(0, 0, W, H), frame);
    window->SwapView();
    // QM_BENCH_PER_FRAME=1: each frame's main-thread CPU and page faults,
    // to see what the first frames cost beside the later ones.
    if (perFrame) {
      struct rusage usage;
      getrusage(RUSAGE_THREAD, &usage);
      const double now = sprite_scene::CpuSeconds();
      std::fprintf(stderr, "frame %d cpu %.2f ms faults %ld\n", f, (now - lastCpu) * 1000,
                   usage.ru_minflt - lastFaults);
      lastCpu = now;
      lastFaults = usage.ru_minflt;
    }
  }
  const double seconds = sprite_scene::NowSeconds() - t0, cpu = sprite_scene::CpuSeconds() - c0;
  const long drawCalls = a.frames > 0 ? (platform->GetDrawCallCount() - drawCallsAtStart) / a.frames : 0;
  const std::string name = std::string(platform->GetRendererName().c_str());
  sprite_scene::PrintCheck(peer.c_str(), name.c_str(), frame, drawCalls);
  // QM_BENCH_FRAME=file.png keeps the last frame for a look.
  if (const char* keep = std::getenv("QM_BENCH_FRAME"))
    if (!frame.empty()) SavePngImage(keep, frame.data(), W, H, W * 4);
  sprite_scene::Args shown = a;
  if (sceneMode) {
    shown.variant = "scene";
    shown.n = TGameScene::kPictures;
  }
  sprite_scene::PrintResult(peer.c_str(), shown, seconds, cpu);
  root.reset();
  textures.clear();
  atlas.reset();
  TRenderer::DestroyInstance();
  window->ClearCurrent();
  return 0;
}
