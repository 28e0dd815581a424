// The scene-like row of the yardstick: what a hidden-object screen draws
// every frame, in order: a full-screen background, 200 separate pictures
// (each its own texture), 2,000 live particles and two paragraphs of
// marked-up text.
#pragma once

#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

namespace LS50 {
class TLuaParticleSystem;
class TSprite;
class TTextGraphic;
class TTexture;
}  // namespace LS50

class TGameScene {
 public:
  TGameScene();
  ~TGameScene();
  // Textures, sprites, particles and text; false with a line on stderr.
  bool Build();
  // Moves the pictures and particles one step and draws the frame (inside
  // the renderer's BeginDraw and EndDraw).
  void Frame(int frame);

  enum { kPictures = 200, kParticles = 2000 };

 private:
  std::vector<boost::shared_ptr<LS50::TTexture>> mTextures;
  boost::shared_ptr<LS50::TSprite> mRoot;
  std::vector<LS50::TSprite*> mPictures;
  std::unique_ptr<LS50::TLuaParticleSystem> mParticles;
  std::unique_ptr<LS50::TTextGraphic> mText[2];
};
