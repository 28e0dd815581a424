#pragma once
// Checks shared by the atlas tests with and without a graphics context.
#include <gtest/gtest.h>

#include <cstdint>

#include "render/proxy_texture.h"
#include "render/texture.h"

namespace LS50 {
namespace atlas_test {

// Every pixel of every test picture differs: id, x and y in the colour.
inline uint32_t PixelOf(int id, int x, int y) {
  return 0xFF000000u | uint32_t(id) << 16 | uint32_t(x) << 8 | uint32_t(y);
}

// The proxy's rectangle of its page holds the picture's pixels (source
// rectangle `from` of picture `id`), turned a quarter counter-clockwise when
// the proxy is (the top row becomes the left column, read from the bottom).
inline void ExpectPacked(const TTexturePtr& texture, const char* name, int id, const TRect& from) {
  ASSERT_TRUE(texture && texture->IsKindOf(&TProxyTexture::ClassId)) << name;
  auto proxy = boost::static_pointer_cast<TProxyTexture>(texture);
  const TRect place = proxy->GetPixelRect();
  const bool turned = proxy->IsRotated();
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(proxy->GetPage()->Lock(&px, &pitch, TTexture::kLockRead));
  int wrong = 0;
  for (int y = 0; y < from.Height(); ++y)
    for (int x = 0; x < from.Width(); ++x) {
      const int at_x = turned ? place.left + y : place.left + x;
      const int at_y = turned ? place.top + from.Width() - 1 - x : place.top + y;
      if (px[at_y * pitch + at_x] != PixelOf(id, from.left + x, from.top + y)) ++wrong;
    }
  proxy->GetPage()->Unlock();
  EXPECT_EQ(wrong, 0) << name << (turned ? " turned" : " upright");
}

}  // namespace atlas_test
}  // namespace LS50
