/*
 * Builds and draws a fixed, repeatable screen of sprites, particles and text for timing. Build
 * must succeed once before the first Frame: it uploads the textures, hangs the sprites under one
 * root, and creates the particles and paragraphs. Frame then only moves what exists and draws it,
 * sprites first, particles over them and text on top. Motion depends on the frame number and a
 * fixed time step, not on the clock, so a slow machine gets the same work as a fast one.
 */
#include "game_scene.h"

#include <cmath>
#include <cstdio>

#include "render/particle_system.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "render/surface_texture.h"
#include "sprite_scene.h"
#include "ui/text_graphic.h"

using namespace LS50;

namespace {

// Nothing here expires a particle, so the number made in Build holds for the whole run. The fade
// lasts 1,000,000 units of age; at 16 a frame that is 62,500 frames, so particles stay visible
// through a long run. The 2000 must be kept in step with kParticles.
const char* const kParticleDescription = R"(
  RequireVelocity()
  pAge = Allocate(1)
  SetNumParticles(2000)
  pPosition:Init(Vec2(780, 560) + f2dRadius(fRange(0, 60)))
  pVelocity:Init(f2dRadius(fRange(20, 80)))
  pColor:Init(Color(1, 0.8, 0.3, 1))
  pScale:Init(fRange(1, 3))
  SetUpGravity(60)
  pPosition:Anim(pPosition + fTimeScale(pVelocity))
  pAge:Anim(pAge + fAge())
  pColor:Anim(fAlpha(pColor, fFade(pAge, 1, 1000000, 0)))
)";

const char* const kParagraphs[2] = {
    "<font size='22' color='ffd860'><outline color='3c2410' size='2'>The Hollow Lantern</outline></font>"
    "<br pad='4'>Somewhere in the old house a <b>lantern</b> still burns. Find the <i>seven keys</i> before the "
    "<font color='c03020'>candle</font> burns out, and mind the <a id='help' color='80c0ff'><u>stairs</u></a>: "
    "they creak under every step. Rooms open one by one; each hides its own <b><i>small treasures</i></b> in "
    "plain sight.",
    "<outline color='202020' size='1'>The clock in the hall stopped at a quarter past nine.</outline> Behind it "
    "a <b>brass key</b>, a torn <i>letter</i> and a <font color='80ff80'>green feather</font> wait for a steady "
    "hand. Look twice at the <u>bookshelf</u>: not every book on it is a book, and not every shadow is only "
    "a shadow. Click what you find; the list at the bottom of the screen keeps count."};

// A vertical gradient with soft bands: the scene's background.
boost::shared_ptr<TTexture> MakeBackground() {
  std::vector<uint32_t> px(static_cast<size_t>(sprite_scene::W) * sprite_scene::H);
  for (int y = 0; y < sprite_scene::H; ++y)
    for (int x = 0; x < sprite_scene::W; ++x) {
      // Red runs from 40 to just under 100 down the picture, blue from 60 to just under 140, and
      // green swings between 30 and 70 about every 314 pixels across. All stay below 256, so the
      // shifts below cannot spill into a neighbouring channel.
      const uint32_t r = static_cast<uint32_t>(40 + y * 60 / sprite_scene::H);
      const uint32_t g = static_cast<uint32_t>(30 + 20 * (1 + std::sin(x * 0.02)));
      const uint32_t b = static_cast<uint32_t>(60 + y * 80 / sprite_scene::H);
      px[static_cast<size_t>(y) * sprite_scene::W + x] = 0xFF000000u | r << 16 | g << 8 | b;
    }
  boost::shared_ptr<TSurfaceTexture> t =
      TSurfaceTexture::Create(sprite_scene::W, sprite_scene::H, false, 0, false, false);
  // A failed creation and a failed upload both come back as a null pointer, which Build tests.
  if (!t || !t->Upload(sprite_scene::W, sprite_scene::H, px.data())) return boost::shared_ptr<TTexture>();
  return t;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the
// particle and text classes, and unique_ptr needs the complete types to delete them.
TGameScene::TGameScene() = default;
TGameScene::~TGameScene() = default;

bool TGameScene::Build() {
  mRoot = TSprite::Create(0, TTexturePtr());
  boost::shared_ptr<TTexture> background = MakeBackground();
  if (!background) {
    std::fprintf(stderr, "qm_sprite_bench: background failed\n");
    return false;
  }
  // The background takes slot 0, so picture i is found at slot i + 1 below.
  mTextures.push_back(background);
  TSpritePtr back = TSprite::Create(0, background);
  back->mSpec = TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, TDrawSpec::kUseCentre);
  // One buffer serves every picture and is overwritten on each turn, so an upload must be finished
  // with the pixels when it returns.
  std::vector<uint32_t> pixels(sprite_scene::S * sprite_scene::S);
  for (int i = 0; i < kPictures; ++i) {
    sprite_scene::MakeTexturePixels(i, pixels.data());
    boost::shared_ptr<TSurfaceTexture> t =
        TSurfaceTexture::Create(sprite_scene::S, sprite_scene::S, true, 0, false, false);
    if (!t || !t->Upload(sprite_scene::S, sprite_scene::S, pixels.data())) {
      std::fprintf(stderr, "qm_sprite_bench: picture %d failed\n", i);
      return false;
    }
    mTextures.push_back(t);
  }
  // Children are drawn in the order they were added.
  mRoot->AddChild(back, true);
  for (int i = 0; i < kPictures; ++i) {
    TSpritePtr picture = TSprite::Create(0, mTextures[static_cast<size_t>(i) + 1]);
    // Five sizes in rotation, from 0.5 to 1.5; picture 7 has remainder 2 and gets 1.0.
    const float scale = 0.5f + 0.25f * static_cast<float>(i % 5);
    picture->mSpec = TDrawSpec(TVec2(0, 0), 1.0f, scale, TDrawSpec::kUseCentre);
    mRoot->AddChild(picture, true);
    // These raw pointers own nothing. The sprites must stay in the tree under mRoot for as long as
    // Frame moves them.
    mPictures.push_back(picture.get());
  }
  mParticles.reset(new TLuaParticleSystem);
  mParticles->Load(kParticleDescription);
  // The whole population is made once, after Load has set up the system; Frame adds none.
  mParticles->CreateParticles(kParticles);
  for (int k = 0; k < 2; ++k)
    mText[k].reset(TTextGraphic::Create(kParagraphs[k], 420, 260, 0, "__DEFAULT", 16, TColor(1, 1, 1, 1)));
  return true;
}

void TGameScene::Frame(int frame) {
  for (int i = 0; i < kPictures; ++i) {
    // Pictures sit in rows of 20, spaced 50 by 70, and sway 20 pixels either way, each a little
    // out of step with the next. Picture 45 is in column 5 of row 2, so x swings around 250 and y
    // stays at 150.
    const float x = static_cast<float>((i % 20) * 50 + 20 * std::sin(0.05 * (frame + i)));
    const float y = static_cast<float>((i / 20) * 70 + 10);
    mPictures[static_cast<size_t>(i)]->mSpec.matrix.SetPosition(TVec2(x, y));
  }
  mParticles->Update(16);
  // The guard lives until the function returns, so it covers all the drawing below.
  T2dDrawGuard guard;
  mRoot->Draw(TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1);
  mParticles->Render(TVec3(0.5f, 0.5f, 0.1f));
  mText[0]->Draw(TVec2(40, 420), 300, 1, 1, boost::shared_ptr<TTexture>());
  mText[1]->Draw(TVec2(540, 420), 300, 1, 1, boost::shared_ptr<TTexture>());
}
