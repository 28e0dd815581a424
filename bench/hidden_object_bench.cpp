// A hidden-object screen drawn through the engine the way the game draws one,
// beside the same screen drawn by LÖVE (bench/love_scene, run by
// bench/run_scene_bench.sh; see bench/README.md):
// a full-screen background, N separate object pictures of varied sizes (each
// its own PNG file and texture, loaded by name through the asset manager), a
// translucent bottom panel, five paragraphs of text in two fonts in text
// windows, and three particle systems from the particle language, 1024x768.
//
// usage: qm_scene_bench make DIR                  writes the scene's pictures
//        qm_scene_bench DIR N FRAMES WARMUP       draws the scene
// Prints the yardstick's INFO line, then
// RESULT engine-scene scene N frames seconds ms_per_frame main_cpu_ms process_cpu_ms
// (per frame), and the load time on stderr.
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/assets/asset_manager.h"
#include "core/assets/loader.h"
#include "core/files/file.h"
#include "hidden_object_scene.h"
#include "platform/gl/renderer_impl.h"
#include "platform/host/host.h"
#include "platform/platform_data.h"
#include "render/image_codec.h"
#include "render/particle_system.h"
#include "render/renderer.h"
#include "render/screen.h"
#include "render/sprite.h"
#include "sprite_scene.h"
#include "ui/modal_window.h"
#include "ui/text_graphic.h"
#include "ui/text_window.h"
#include "ui/window_manager.h"
#include "ui/window_renderer.h"

using namespace LS50;
namespace hos = hidden_object_scene;

namespace {

// ---- the pictures, written once by "make" ----

uint32_t Pack(int a, int r, int g, int b) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}

int Clamp255(double v) { return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v + 0.5); }

bool Save(const std::string& dir, const std::string& name, const std::vector<uint32_t>& px, int w, int h) {
  const std::string path = dir + "/" + name;
  SavePngImage(("::" + path).c_str(), px.data(), w, h, w * 4);
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    std::fprintf(stderr, "qm_scene_bench: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

std::vector<uint32_t> Background() {
  std::vector<uint32_t> px(static_cast<size_t>(hos::W) * hos::H);
  for (int y = 0; y < hos::H; ++y)
    for (int x = 0; x < hos::W; ++x) {
      const double band = 0.5 + 0.5 * std::sin(x * 0.013 + y * 0.004);
      const bool shelf = (y % 150) < 8;
      px[static_cast<size_t>(y) * hos::W + x] =
          Pack(255, Clamp255(70 + y * 50.0 / hos::H + 25 * band - (shelf ? 30 : 0)),
               Clamp255(50 + 20 * band - (shelf ? 25 : 0)), Clamp255(38 + y * 24.0 / hos::H));
    }
  return px;
}

// An ellipse filling the picture, lit from the top, with a soft edge.
std::vector<uint32_t> ObjectPicture(const hos::Object& o) {
  std::vector<uint32_t> px(static_cast<size_t>(o.w) * o.h);
  const int r = o.rgb >> 16 & 255, g = o.rgb >> 8 & 255, b = o.rgb & 255;
  for (int j = 0; j < o.h; ++j)
    for (int i = 0; i < o.w; ++i) {
      const double dx = (i + 0.5) / o.w * 2 - 1, dy = (j + 0.5) / o.h * 2 - 1;
      const double d = std::sqrt(dx * dx + dy * dy);
      const double edge = (1 - d) * std::min(o.w, o.h) / 4.0;
      const double shade = 0.6 + 0.4 * (1 - static_cast<double>(j) / o.h);
      px[static_cast<size_t>(j) * o.w + i] =
          Pack(Clamp255(255 * std::min(1.0, std::max(0.0, edge))), Clamp255(r * shade), Clamp255(g * shade),
               Clamp255(b * shade));
    }
  return px;
}

std::vector<uint32_t> Panel() {
  std::vector<uint32_t> px(static_cast<size_t>(hos::W) * hos::kPanelHeight);
  for (int y = 0; y < hos::kPanelHeight; ++y)
    for (int x = 0; x < hos::W; ++x)
      px[static_cast<size_t>(y) * hos::W + x] = y < 3 ? Pack(255, 200, 160, 90) : Pack(190, 36, 24, 14);
  return px;
}

std::vector<uint32_t> ParticlePicture() {
  const int s = hos::kParticlePicture;
  std::vector<uint32_t> px(static_cast<size_t>(s) * s);
  for (int j = 0; j < s; ++j)
    for (int i = 0; i < s; ++i) {
      const double dx = i + 0.5 - s / 2.0, dy = j + 0.5 - s / 2.0;
      const double a = std::max(0.0, 1 - std::sqrt(dx * dx + dy * dy) / (s / 2.0));
      px[static_cast<size_t>(j) * s + i] = Pack(Clamp255(255 * a), 255, 255, 255);
    }
  return px;
}

int MakePictures(const std::string& dir) {
  for (const char* sub : {"", "/images", "/images/objects"}) mkdir((dir + sub).c_str(), 0755);
  if (!Save(dir, hos::kBackgroundFile, Background(), hos::W, hos::H)) return 1;
  if (!Save(dir, hos::kPanelFile, Panel(), hos::W, hos::kPanelHeight)) return 1;
  if (!Save(dir, hos::kParticleFile, ParticlePicture(), hos::kParticlePicture, hos::kParticlePicture)) return 1;
  const std::vector<hos::Object> objects = hos::MakeObjects(500);
  for (size_t i = 0; i < objects.size(); ++i)
    if (!Save(dir, hos::ObjectFile(static_cast<int>(i)), ObjectPicture(objects[i]), objects[i].w, objects[i].h))
      return 1;
  return 0;
}

// ---- the scene ----

// Sparks jumping from the candle, dust motes drifting across the room, and
// the candle's soft glow. Positions are relative to each system's origin.
// fFade takes a first value, then (duration, value) pairs: a pair left
// incomplete fails the update, which then never reaches the expiry and
// keeps the particle for good. The alphas follow the mirror's colour stops.
const char* const kSparks = R"(
  RequireVelocity()
  pAge = Allocate(1)
  pLife = Allocate(1)
  SetNumParticles(200)
  SetTexture("images/particle.png")
  SetBlendMode(kBlendAdditiveAlpha)
  pPosition:Init(Vec2(fRange(-4, 4), 0))
  pVelocity:Init(Vec2(fRange(-50, 50), fRange(-110, -60)))
  pScale:Init(fRange(0.15, 0.3))
  pLife:Init(fRange(600, 1000))
  pColor:Init(Color(1, 0.8, 0.4, 1))
  SetUpGravity(160)
  pPosition:Anim(pPosition + fTimeScale(pVelocity))
  pAge:Anim(pAge + fAge())
  pColor:Anim(fAlpha(pColor, fFade(pAge / pLife, 1, 1, 0)))
  Anim(fExpire(fGreaterEqual(pAge, pLife)))
  local perSecond = NewParticleGenerator()
  function Update(seconds) CreateParticles(perSecond(90, seconds * 1000)) end
)";

const char* const kMotes = R"(
  RequireVelocity()
  pAge = Allocate(1)
  pLife = Allocate(1)
  SetNumParticles(400)
  SetTexture("images/particle.png")
  SetBlendMode(kBlendNormal)
  pPosition:Init(Vec2(fRange(0, 1024), fRange(0, 600)))
  pVelocity:Init(Vec2(fRange(-8, 8), fRange(-12, -4)))
  pScale:Init(fRange(0.2, 0.5))
  pLife:Init(fRange(3000, 5000))
  pColor:Init(Color(0.9, 0.85, 0.7, 0.5))
  pPosition:Anim(pPosition + fTimeScale(pVelocity))
  pAge:Anim(pAge + fAge())
  pColor:Anim(fAlpha(pColor, fFade(pAge / pLife, 0, 0.34, 0.5, 0.33, 0.5, 0.33, 0)))
  Anim(fExpire(fGreaterEqual(pAge, pLife)))
  local perSecond = NewParticleGenerator()
  function Update(seconds) CreateParticles(perSecond(40, seconds * 1000)) end
)";

const char* const kGlow = R"(
  RequireVelocity()
  pAge = Allocate(1)
  pLife = Allocate(1)
  SetNumParticles(64)
  SetTexture("images/particle.png")
  SetBlendMode(kBlendAdditiveAlpha)
  pPosition:Init(Vec2(fRange(-6, 6), fRange(-6, 6)))
  pVelocity:Init(Vec2(fRange(-3, 3), fRange(-10, -4)))
  pScale:Init(fRange(2, 3))
  pLife:Init(fRange(1000, 1500))
  pColor:Init(Color(1, 0.7, 0.3, 0.25))
  pPosition:Anim(pPosition + fTimeScale(pVelocity))
  pAge:Anim(pAge + fAge())
  pColor:Anim(fAlpha(pColor, fFade(pAge / pLife, 0, 0.5, 0.25, 0.5, 0)))
  Anim(fExpire(fGreaterEqual(pAge, pLife)))
  local perSecond = NewParticleGenerator()
  function Update(seconds) CreateParticles(perSecond(20, seconds * 1000)) end
)";

struct TEffect {
  const char* description;
  TVec3 origin;
};
const TEffect kEffects[3] = {
    {kMotes, TVec3(0, 0, 0)}, {kGlow, TVec3(880, 540, 0)}, {kSparks, TVec3(880, 540, 0)}};

// The play area: the background, the objects and the panel as one sprite
// tree, the particles over them. The text windows are its siblings.
class TSceneWindow : public TWindow {
 public:
  bool Build(int n) {
    mRoot = TSprite::Create(0, TTexturePtr());
    std::vector<TTexturePtr> pictures;
    auto add = [&](const std::string& file, int x, int y) {
      TTexturePtr texture = TTexture::Get(str(file.c_str()));
      if (!texture) return false;
      TSpritePtr sprite = TSprite::Create(0, texture);
      sprite->mSpec = TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, TDrawSpec::kUseCentre);
      sprite->mSpec.matrix.SetPosition(TVec2(static_cast<float>(x), static_cast<float>(y)));
      mRoot->AddChild(sprite, true);
      pictures.push_back(texture);
      return true;
    };
    bool ok = add(hos::kBackgroundFile, 0, 0);
    const std::vector<hos::Object> objects = hos::MakeObjects(n);
    for (size_t i = 0; ok && i < objects.size(); ++i)
      ok = add(hos::ObjectFile(static_cast<int>(i)), objects[i].x, objects[i].y);
    ok = ok && add(hos::kPanelFile, 0, hos::kPanelTop);
    // The game waits for a scene's pictures before it shows the scene.
    for (const TTexturePtr& t : pictures) ok = ok && t->EnsureLoaded();
    if (!ok) {
      std::fprintf(stderr, "qm_scene_bench: a picture did not load (run \"make\" first)\n");
      return false;
    }
    for (const TEffect& e : kEffects) {
      mParticles.emplace_back(new TLuaParticleSystem);
      if (!mParticles.back()->Load(e.description)) {
        std::fprintf(stderr, "qm_scene_bench: a particle description did not load\n");
        return false;
      }
    }
    return true;
  }

  void Step(int milliseconds) {
    for (auto& p : mParticles) p->Update(milliseconds);
  }

  long ParticleCount() const {
    long n = 0;
    for (const auto& p : mParticles) n += p->GetParticleCount();
    return n;
  }

  void Draw() override {
    mRoot->Draw(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
    for (size_t i = 0; i < mParticles.size(); ++i) mParticles[i]->Render(kEffects[i].origin);
  }

 private:
  TSpritePtr mRoot;
  std::vector<std::unique_ptr<TLuaParticleSystem>> mParticles;
};

double ProcessCpuSeconds() { return sprite_scene::ClockSeconds(CLOCK_PROCESS_CPUTIME_ID); }


}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "make") return MakePictures(argv[2]);
  if (argc < 3) {
    std::fprintf(stderr, "usage: qm_scene_bench make DIR | qm_scene_bench DIR N [FRAMES WARMUP]\n");
    return 2;
  }
  // Every frame drawn whole, as the peer draws it: the yardstick is the cost
  // of a frame's drawing. QM_BENCH_PARTS=1 lets the engine draw only what
  // changed over the frame before, as the game does.
  if (!std::getenv("QM_BENCH_PARTS")) setenv("QM_TEST_WHOLE_FRAMES", "1", 1);
  const std::string dir = argv[1];
  const int n = std::atoi(argv[2]);
  const int frames = argc > 3 ? std::atoi(argv[3]) : 300;
  const int warmup = argc > 4 ? std::atoi(argv[4]) : 30;
  const double loadStart = sprite_scene::NowSeconds(), loadCpu = sprite_scene::CpuSeconds();

  std::unique_ptr<host::THost> window = host::CreateSdlHost();
  if (!window || !window->CreateView(hos::W, hos::H, 0) || !window->MakeViewCurrent()) {
    std::fprintf(stderr, "qm_scene_bench: no OpenGL view\n");
    return 1;
  }
  window->SetSwapInterval(0);
  // The loader thread uploads pictures through a context of its own, as in the game.
  host::SetHost(window.get());
  window->CreateLoaderContext();
  TRenderer* renderer = TRenderer::GetInstance();
  renderer->SetOption("initcache", "1");
  renderer->SetOption("width", std::to_string(hos::W).c_str());
  renderer->SetOption("height", std::to_string(hos::H).c_str());
  renderer->SetOption("fps", "0");
  renderer->PushClipRect(TRect(0, 0, hos::W, hos::H));
  renderer->PushViewport(TRect(0, 0, hos::W, hos::H));
  TGLRenderer* platform = renderer->GetPlatformRenderer();

  // The scene folder holds the pictures; the fonts come from the demo content.
  TFile::SetAssetsFolder(str(QM_ASSETS_DIR));
  TFile::BuildResourceMap();
  TFile::ScanFolder(str(dir.c_str()), str("."));
  TLoaderHooks hooks;
  hooks.createContext = CreateLoaderGLContext;
  hooks.destroyContext = ReleaseLoaderGLContext;
  hooks.rendererMutex = TRenderer::GetRenderMutex;
  TLoader::SetHooks(hooks);
  auto* assets = new TAssetManager;
  assets->Update();

  // Windows draw through the engine's renderer, as in the game.
  TWindowRenderer::Install(GetRendererBridge());
  auto* windows = new TWindowManager;
  auto* screen = new TScreen;
  screen->SetSize(hos::W, hos::H);
  windows->SetScreen(screen);
  auto* layer = new TModalWindow;
  layer->SetName("scene");
  layer->SetSize(hos::W, hos::H);
  windows->PushModal(layer);
  auto* scene = new TSceneWindow;
  scene->SetSize(hos::W, hos::H);
  layer->AddChild(scene, false);
  if (!scene->Build(n)) return 1;
  for (const hos::Paragraph& p : hos::kParagraphs) {
    auto* text = new TText;
    text->SetPosition(p.x, p.y);
    const str font = std::string(p.font) == "serif" ? str("fonts/serif.mvec") : str("fonts/default.mvec");
    const TColor color(((p.rgb >> 16) & 255) / 255.0f, ((p.rgb >> 8) & 255) / 255.0f, (p.rgb & 255) / 255.0f, 1);
    text->CreateGraphic(str(p.text), p.w, p.h, 0, font, p.size, color);
    layer->AddChild(text, false);
  }
  // Three seconds of game time, so the particle systems are in their steady state.
  for (int i = 0; i < 188; ++i) scene->Step(16);
  std::fprintf(stderr, "qm_scene_bench: scene of %d objects loaded in %.0f ms (main thread %.0f ms CPU)\n", n,
               (sprite_scene::NowSeconds() - loadStart) * 1000, (sprite_scene::CpuSeconds() - loadCpu) * 1000);

  double t0 = 0, c0 = 0, p0 = 0;
  long drawCallsAtStart = 0, particles = 0;
  std::vector<uint32_t> frame;
  for (int f = 0; f < warmup + frames; ++f) {
    if (f == warmup) {
      t0 = sprite_scene::NowSeconds();
      c0 = sprite_scene::CpuSeconds();
      p0 = ProcessCpuSeconds();
      drawCallsAtStart = platform->GetDrawCallCount();
    }
    host::THostEvent event;
    while (window->PollEvent(&event)) {
    }
    assets->Update();
    scene->Step(16);
    particles += f >= warmup ? scene->ParticleCount() : 0;
    windows->DrawFrame();
    // Last frame: full read-back, which also waits for the drawing to end.
    if (f == warmup + frames - 1) platform->ReadPixels(TRect(0, 0, hos::W, hos::H), frame);
    window->SwapView();
  }
  const double seconds = sprite_scene::NowSeconds() - t0, cpu = sprite_scene::CpuSeconds() - c0,
               processCpu = ProcessCpuSeconds() - p0;
  const long drawCalls = frames > 0 ? (platform->GetDrawCallCount() - drawCallsAtStart) / frames : 0;
  const std::string name = platform->GetRendererName().c_str();
  sprite_scene::PrintCheck("engine-scene", name.c_str(), frame, drawCalls);
  if (const char* keep = std::getenv("QM_BENCH_FRAME"))
    if (!frame.empty()) SavePngImage((std::string("::") + keep).c_str(), frame.data(), hos::W, hos::H, hos::W * 4);
  std::printf("RESULT engine-scene scene %d %d %.3f %.3f %.3f %.3f particles=%ld\n", n, frames, seconds,
              1000.0 * seconds / frames, 1000.0 * cpu / frames, 1000.0 * processCpu / frames,
              frames > 0 ? particles / frames : 0);
  std::fflush(stdout);

  delete windows;
  TWindowRenderer::Install(nullptr);
  delete assets;
  TTextGraphic::ClearFontCache(TTextGraphic::GetSharedFontCache());
  TRenderer::DestroyInstance();
  window->ClearCurrent();
  host::SetHost(nullptr);
  return 0;
}
