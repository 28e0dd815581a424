// Texture atlases built without a graphics context (memory pages): every
// image's pixels on its page, upright or turned, proxies by name, shared
// places for identical frames, progress, and the names an atlas takes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/assets/asset_manager.h"
#include "core/assets/loader.h"
#include "core/files/file.h"
#include "core/files/image_files.h"
#include "core/base/thread_id.h"
#include "render/proxy_texture.h"
#include "render/texture_atlas.h"
#include "atlas_test_util.h"

namespace LS50 {
namespace {

// The comma expression runs the registration during static initialisation, before any test body;
// the value itself is always true.
const bool gMainRegistered = (RegisterThreadId(), true);

using atlas_test::PixelOf;

// A loaded 12 x 6 picture (id 5) whose pixels, once read by the build, ask
// the loader thread to stop: the build aborts after placing it.
class TStoppingPicture : public TTexture {
 public:
  explicit TStoppingPicture(str name) : mName(name), mPixels(12 * 6) {
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 12; ++x) mPixels[size_t(y * 12 + x)] = PixelOf(5, x, y);
    SetLoadState(kLoaded);
  }
  void Draw(const TDrawSpec&) override {}
  void CopyTo(int, int, const TRect*, const TTexturePtr&) override {}
  // The pitch here counts pixels, 12 to a row, unlike the byte pitch given to WritePng below.
  bool Lock(uint32_t** pixels, int* pitch, int) override {
    TLoader::GetInstance()->Stop();
    *pixels = mPixels.data();
    *pitch = 12;
    return true;
  }
  void Unlock() override {}
  uint32_t GetWidth() override { return 12; }
  uint32_t GetHeight() override { return 6; }
  str GetName() const override { return mName; }
  bool IsSlow() override { return true; }
  bool IsRenderTarget() const override { return false; }
  bool HasAlpha() override { return true; }
  void Clear() override {}
  bool Save(const char*, float) override { return false; }
  bool GetSubRect(float*, bool*) override { return false; }

 private:
  str mName;
  std::vector<uint32_t> mPixels;
};

// The picture folder is written once and shared by the whole suite, while each test gets its own
// manager. A test's local pointers are gone before TearDown deletes that manager.
class TextureAtlas : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    char pattern[] = "/tmp/qm_atlas_XXXXXX";
    // mkdtemp replaces the X's in place, so pattern has to be a writable array.
    sFolder = mkdtemp(pattern);
    mkdir((sFolder + "/img").c_str(), 0755);
    const struct {
      const char* name;
      int id, w, h;
    } pictures[] = {{"img/a.png", 1, 16, 8}, {"img/b.png", 2, 8, 24}, {"img/c.png", 3, 60, 10},
                    {"img/sheet.png", 4, 32, 8}};
    for (const auto& p : pictures) {
      std::vector<uint32_t> px(size_t(p.w * p.h));
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) px[size_t(y * p.w + x)] = PixelOf(p.id, x, y);
      // The last argument is the row size in bytes: the 16 pixel wide img/a.png has rows of 64.
      ASSERT_TRUE(WritePng(("::" + sFolder + "/" + p.name).c_str(), px.data(), p.w, p.h, p.w * 4));
    }
    // Frames 1 and 3 cut the same rectangle; frame 2 reaches past the sheet.
    std::ofstream(sFolder + "/img/run.xml") << R"(<s><img name="sheet.png"/><framelist>
      <frame x="0" y="0" w="8" h="8"/><frame x="8" y="0" w="8" h="8"/><frame x="28" y="0" w="8" h="8"/>
      <frame x="8" y="0" w="8" h="8"/></framelist></s>)";
    // The folder is set before the map is built, so that the map covers the pictures just written.
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str(sFolder.c_str()));
    TFile::BuildResourceMap();
  }
  static void TearDownTestSuite() {
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str("assets"));
    std::system(("rm -rf " + sFolder).c_str());
  }
  void SetUp() override { manager = new TAssetManager; }
  void TearDown() override { delete manager; }

  // The rectangle is in the coordinates of the source image, not of the page.
  void ExpectPacked(const char* name, int id, const TRect& from) {
    atlas_test::ExpectPacked(TTexture::Find(name), name, id, from);
  }

  static std::string sFolder;
  TAssetManager* manager = nullptr;
};

std::string TextureAtlas::sFolder;

TEST_F(TextureAtlas, ImagesAndFramesLandOnAPageUnderTheirNames) {
  str name;
  TTextureAtlasPtr atlas = TTextureAtlas::Create(name);
  // Create writes the name it chose back into the argument. rfind from position 0 can match only
  // at the start, so this is a prefix check.
  EXPECT_EQ(std::string(name.c_str()).rfind("atlas:", 0), 0u);
  EXPECT_EQ(manager->FindAsset(name), atlas);
  for (const char* image : {"img/a.png", "img/b.png?norotate", "img/c.png", "img/missing.png", "img/run.xml"})
    atlas->AddImage(image);
  // The frame list counts as one image although it holds four frames: three pictures and one list
  // make 4.
  EXPECT_EQ(atlas->GetImageCount(), 4) << "a name without a file adds nothing";
  EXPECT_FLOAT_EQ(atlas->GetProgress(), 0);
  testing::internal::CaptureStderr();
  atlas->Build(true);
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_EQ(atlas->GetLoadState(), TAsset::kLoaded) << log;
  EXPECT_FLOAT_EQ(atlas->GetProgress(), 1);
  // Frame 2 starts at x 28 and is 8 wide, so it would end at 36 on a sheet 32 wide. It is reported
  // but still packed, cut down to the 4 columns from 28 to 32, as checked below.
  EXPECT_NE(log.find("Bad TTextureInfo [img/run.xml[2]] sourceRect[28,0][36,8] sourceTexture 32,8"),
            std::string::npos)
      << log;
  EXPECT_EQ(atlas->GetData().pages.size(), 1u);

  ExpectPacked("img/a.png", 1, TRect(0, 0, 16, 8));
  ExpectPacked("img/b.png?norotate", 2, TRect(0, 0, 8, 24));
  EXPECT_FALSE(boost::static_pointer_cast<TProxyTexture>(TTexture::Find("img/b.png?norotate"))->IsRotated());
  ExpectPacked("img/c.png", 3, TRect(0, 0, 60, 10));
  ExpectPacked("img/run.xml[0]", 4, TRect(0, 0, 8, 8));
  ExpectPacked("img/run.xml[2]", 4, TRect(28, 0, 32, 8));
  EXPECT_FALSE(TTexture::Find("img/missing.png"));
  // Identical frames share one place.
  auto one = boost::static_pointer_cast<TProxyTexture>(TTexture::Find("img/run.xml[1]"));
  auto three = boost::static_pointer_cast<TProxyTexture>(TTexture::Find("img/run.xml[3]"));
  ASSERT_TRUE(one && three);
  // Each frame name keeps its own proxy; only the pixel rectangle on the page is shared. Frames 1
  // and 3 both cut (8, 0) to (16, 8).
  EXPECT_NE(one, three);
  EXPECT_EQ(one->GetPixelRect(), three->GetPixelRect());
  // The animated texture draws its frames from the page now.
  TAnimatedTexturePtr run = TAnimatedTexture::FromTexture(TTexture::Find("img/run.xml"));
  ASSERT_TRUE(run);
  run->SetCurrentFrame(3);
  EXPECT_EQ(run->GetCurrentFrameTexture(), three);
  EXPECT_EQ(atlas->GetData().pageCopies.size(), 1u);
}

TEST_F(TextureAtlas, PagesComeBackFromTheirCopies) {
  TTextureAtlasPtr atlas = TTextureAtlas::Create(str("named"));
  EXPECT_EQ(manager->FindAsset("named"), atlas);
  atlas->AddImage("img/a.png");
  atlas->Build(true);
  TTexturePtr page = atlas->GetData().pages.at(0);
  // Wiping the page first means the check below can pass only if RestoreResources really put the
  // pixels back.
  page->Clear();
  atlas->RestoreResources();
  ExpectPacked("img/a.png", 1, TRect(0, 0, 16, 8));
  // Built once: later images and builds change nothing.
  atlas->AddImage("img/c.png");
  atlas->Build(true);
  EXPECT_EQ(atlas->GetImageCount(), 1);
}

TEST_F(TextureAtlas, AStopRequestKeepsThePixelsOfTheImagesAlreadyPlaced) {
  // The picture's Lock calls Stop on the loader instance, so a loader has to exist before the
  // build reads it.
  ASSERT_TRUE(manager->EnsureLoader());
  const str stored = TAsset::AddOptions("img/stop.png", "slow,proxyload");
  TTexturePtr picture(new TStoppingPicture(stored));
  // No img/stop.png is on disk. The picture is registered under the name with its options, and the
  // atlas finds it there when asked for the plain name.
  manager->AddAsset(stored, picture, false);
  TTextureAtlasPtr atlas = TTextureAtlas::Create(str("aborted"));
  atlas->AddImage("img/stop.png");
  // This second image leaves the build with work to do when the stop request comes in.
  atlas->AddImage("img/a.png");
  testing::internal::CaptureStderr();
  // Process is called directly, because its return value tells an aborted build from a finished
  // one.
  EXPECT_FALSE(atlas->GetData().Process());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("TTextureAtlasData::Process: Error! Aborting the build!"), std::string::npos) << log;
  ExpectPacked("img/stop.png", 5, TRect(0, 0, 12, 6));
}

}  // namespace
}  // namespace LS50
