// Animated textures from description files in a scratch assets folder (the
// frame sheet kept in memory, so no graphics context is needed): the XML and
// binary readers, names and options, frames and their proxies, the draw
// draw spec of a frame, timeline switches into another file, and the
// animated sprite.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/assets/asset_manager.h"
#include "core/assets/loader.h"
#include "core/files/file.h"
#include "core/files/image_files.h"
#include "core/services/settings_access.h"
#include "core/base/thread_id.h"
#include "render/animated_sprite.h"
#include "render/animated_texture.h"
#include "render/draw_spec.h"
#include "render/surface_texture.h"
#include "render/texture_tracker.h"

namespace LS50 {
namespace {

// The main thread is engine thread 0, as the engine's pre-initialisation
// makes it; otherwise the loader thread would take id 0 and the main thread
// would pass for it.
const bool gMainRegistered = (RegisterThreadId(), true);

// Answers "1" for one key and hands back the caller's fallback for every other, so the tests do
// not depend on settings stored on the machine. SetUpTestSuite() installs it before anything is
// loaded.
str ReadSetting(str key, str fallback) {
  return std::string(key.c_str()) == "animreadoldscript" ? str("1") : fallback;
}

// Absolute path of the scratch folder, set once per suite by SetUpTestSuite(). The writers below
// prefix it to their names, and TearDownTestSuite() deletes the whole tree.
std::string gFolder;

// The subfolder in the name must exist already: a stream that fails to open drops the text without
// a word, and the test would only notice later as a missing file.
void WriteText(const std::string& name, const std::string& text) {
  std::ofstream(gFolder + "/" + name, std::ios::binary) << text;
}

// The length is passed explicitly because the data holds zero bytes, which must not end the write.
void WriteBinary(const std::string& name, const std::vector<char>& bytes) {
  std::ofstream(gFolder + "/" + name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Little-endian fields of a binary description.
struct TAnmWriter {
  // The description so far. Each call appends at the end, so the order of calls is the file's
  // layout.
  std::vector<char> bytes;
  // Copies exactly four characters, with neither a length nor a terminator, so t must point to at
  // least four.
  void Tag(const char* t) { bytes.insert(bytes.end(), t, t + 4); }
  // Copies the value as it lies in memory, which gives the little-endian field only on a
  // little-endian host. Float() does the same.
  void Int(int32_t v) {
    const char* p = reinterpret_cast<const char*>(&v);
    bytes.insert(bytes.end(), p, p + 4);
  }
  void Float(float v) {
    const char* p = reinterpret_cast<const char*>(&v);
    bytes.insert(bytes.end(), p, p + 4);
  }
  // A four-byte length and then the characters without a terminator: "seq" takes 7 bytes, an empty
  // string 4.
  void String(const std::string& s) {
    Int(int32_t(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
  }
  // Header of a sheet; frames follow.
  void Header(int version, int frames) {
    Tag("ANIM");
    Int(0);
    Int(version);
    String("seq");
    String("src");
    Tag("IMGN");
    for (int i = 0; i < 4; ++i) Int(0);
    // Version 1 has four floats here that version 2 lacks, while version 2 has an alpha in each
    // frame record. Both differences must follow the version, or every later field is read from
    // the wrong place.
    if (version == 1)
      for (int i = 0; i < 4; ++i) Float(0);
    String("sheet.png");
    String("");
    Tag("FRMS");
    // The count is written as given and not checked against the Frame() calls that follow, which
    // lets a test claim frames that are not there.
    Int(frames);
  }
  // Appends one frame record; call it as often as Header() was told. The leading 5 and 6 come back
  // as the frame's registration point, and x as the left edge of its rectangle.
  void Frame(int version, int x, float alpha) {
    Int(5), Int(6), Int(x), Int(0), Int(64), Int(64);
    // Version 1 records have no alpha, so the argument is dropped and the reader reports 1 for
    // them.
    if (version >= 2) Float(alpha);
    // First of six transform floats. The binary test expects a frame written with this value here
    // to report no transform, although the other five are present.
    Float(-10000000.0f);
    for (int i = 0; i < 5; ++i) Float(0);
    String("f");
    Int(1);  // one anchor
    Int(1), Int(2), String("hand");
  }
};

// Covers what a frame takes over from the one before: transform and registration carry on until
// given anew, but alpha does not. Key frames count frames from 1 while the loaded data counts from
// 0, so frame="4" becomes 3. The fourth frame's xform has only four numbers, which leaves its
// translation at 0, 0.
const char* const kBird = R"(<sequence name="bird">
  <img name="sheet.png" regx="1" regy="2"/>
  <framelist>
    <frame x="0" y="0" w="64" h="64" xform="2 0 0 2 10 20"/>
    <frame x="64" y="0" w="64" h="32" regx="7" regy="8" alpha="0.5"><anchor name="a" x="1" y="1"/></frame>
    <frame x="128" y="0" w="48" h="64"/>
    <frame x="192" y="0" w="64" h="64" xform="1 0 0 1"/>
  </framelist>
  <timeline name="walk" frametime="100">
    <keyframe frame="1"/>
    <keyframe frame="2" name="two"/>
    <keyframe switchtotimeline="idle"/>
  </timeline>
  <timeline name="idle" frametime="40">
    <keyframe frame="4" time="pause"/>
    <keyframe frame="3" lua="x = 1" time="Pause"/>
    <keyframe frame="3" jumpto="two"/>
  </timeline>
  <timeline name="away">
    <keyframe frame="1" time="10"/>
    <keyframe switchtotimeline="anims/other.xml&lt;spin&gt;"/>
  </timeline>
  <timeline><keyframe frame="2"/></timeline>
</sequence>)";

// Target of the switch in the "away" timeline above. The frames have widths 10, 20 and 30 so that
// they can be told apart, and "spin" shows the last, index 2.
const char* const kOther = R"(<s><img name="sheet.png"/><framelist>
  <frame x="0" y="0" w="10" h="10"/><frame x="10" y="0" w="20" h="10"/><frame x="30" y="0" w="30" h="10"/>
  </framelist><timeline name="spin" frametime="25"><keyframe frame="3"/></timeline></s>)";

// The files and the resource map are made once and shared by all tests, while each test gets its
// own asset manager. A test must therefore not change the files.
class AnimatedTextures : public ::testing::Test {
 protected:
  // Order matters here: the folders come first, then the files, and the resource map is built last
  // so that it is made from a complete folder.
  static void SetUpTestSuite() {
    SetSettingReader(ReadSetting);
    // An array and not a pointer to a literal, because mkdtemp() overwrites the X characters in
    // place.
    char pattern[] = "/tmp/qm_anim_XXXXXX";
    gFolder = mkdtemp(pattern);
    mkdir((gFolder + "/anims").c_str(), 0755);
    std::vector<uint32_t> pixels(256 * 64);
    // Paints four columns of 64 pixels whose red is 0, 60, 120 and 180, all opaque: x = 130 gives
    // 130 / 64 * 60 = 120. The opaque alpha lets the mask test see that its alpha came from the
    // mask.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 256; ++x) pixels[size_t(y * 256 + x)] = 0xFF000000u | uint32_t(x / 64 * 60) << 16;
    ASSERT_TRUE(WritePng(("::" + gFolder + "/anims/sheet.png").c_str(), pixels.data(), 256, 64, 256 * 4));
    // A mask whose red channel is 0x40 becomes the sheet's alpha.
    std::vector<uint32_t> mask(256 * 64, 0xFF400000u);
    ASSERT_TRUE(WritePng(("::" + gFolder + "/anims/mask.png").c_str(), mask.data(), 256, 64, 256 * 4));
    WriteText("anims/masked.xml", "<s><img name='sheet.png' mask='mask.png'/><framelist>"
                                  "<frame x='0' y='0' w='64' h='64'/></framelist></s>");
    WriteText("anims/bird.xml", kBird);
    WriteText("anims/other.xml", kOther);
    WriteText("anims/noimg.xml", "<s><framelist><frame x='0' y='0' w='1' h='1'/></framelist></s>");
    WriteText("anims/nolist.xml", "<s><img name='sheet.png'/></s>");
    WriteText("anims/noframes.xml", "<s><img name='sheet.png'/><framelist/></s>");
    // Cut off inside a tag, so that parsing fails, unlike the files above, which are well formed
    // but lack a node.
    WriteText("anims/broken.xml", "<s><img");
    WriteText("anims/nosheet.xml", "<s><img name='gone.png'/><framelist><frame x='0' y='0' w='1' h='1'/></framelist></s>");
    for (int version : {1, 2}) {
      TAnmWriter w;
      // The 2 must match the number of Frame() calls below.
      w.Header(version, 2);
      w.Frame(version, 0, 0.25f);
      w.Frame(version, 64, 0.75f);
      const std::string name = "anims/v" + std::to_string(version) + ".anm";
      WriteBinary(name, w.bytes);
    }
    TAnmWriter bad;
    bad.Tag("ANIX");
    WriteBinary("anims/bad.anm", bad.bytes);
    // Claims 2147483647 frames and holds none. The reader has to give up at the end of the data
    // instead of trusting the count; BinaryDescriptions expects it to load with 0 frames.
    TAnmWriter huge;
    huge.Header(2, 0x7fffffff);
    WriteBinary("anims/huge.anm", huge.bytes);
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str(gFolder.c_str()));
    TFile::BuildResourceMap();
  }
  // Drops the map and puts the assets folder back before deleting the files, so that suites run
  // later in the same program do not look in a folder that is gone.
  static void TearDownTestSuite() {
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str("assets"));
    std::system(("rm -rf " + gFolder).c_str());
  }
  void SetUp() override { manager = new TAssetManager; }
  void TearDown() override { delete manager; }
  // Owned by the fixture. The test's own local pointers are already destroyed when TearDown()
  // deletes it.
  TAssetManager* manager = nullptr;
};

TEST_F(AnimatedTextures, XmlDescriptionFillsFramesAndTimelines) {
  TAnimatedTexturePtr t = TAnimatedTexture::Get("anims/bird.xml?slow", true);
  ASSERT_TRUE(t);
  ASSERT_EQ(t->GetLoadState(), TAsset::kLoaded);
  for (TClassId id : {&TAnimatedTexture::ClassId, &TTexture::ClassId, &TAsset::ClassId}) EXPECT_TRUE(t->IsKindOf(id));
  EXPECT_FALSE(t->IsKindOf(&TSurfaceTexture::ClassId));
  TAnimatedTextureData& d = t->GetData();
  ASSERT_EQ(t->GetFrameCount(), 4);
  EXPECT_EQ(d.widestFrame, 64);
  EXPECT_EQ(d.tallestFrame, 64);
  // The texture's "slow" option is passed on to the name of its sheet.
  EXPECT_STREQ(d.imageName.c_str(), "sheet.png?slow");
  EXPECT_STREQ(d.folder.c_str(), "anims/");
  // The expected values after inheritance. The letters a, d, e and f stand for transform entries
  // 0, 3, 4 and 5: the two scales and the translation.
  struct {
    TRect rect;
    int regX, regY;
    float a, d, e, f, alpha;
  } frames[] = {{{0, 0, 64, 64}, 0, 0, 2, 2, 10, 20, 1},
                {{64, 0, 128, 32}, 7, 8, 2, 2, 10, 20, 0.5f},
                {{128, 0, 176, 64}, 7, 8, 2, 2, 10, 20, 1},
                {{192, 0, 256, 64}, 7, 8, 1, 1, 0, 0, 1}};
  for (int i = 0; i < 4; ++i) {
    const TRect r = t->GetFrameRect(i);
    EXPECT_TRUE(r.left == frames[i].rect.left && r.top == frames[i].rect.top && r.right == frames[i].rect.right &&
                r.bottom == frames[i].rect.bottom)
        << "frame " << i;
    EXPECT_EQ(t->GetFrameRegistration(i), std::make_pair(frames[i].regX, frames[i].regY)) << "frame " << i;
    const TAnimatedTextureFrame& f = d.frames[size_t(i)];
    EXPECT_FLOAT_EQ(f.transform[0], frames[i].a) << i;
    EXPECT_FLOAT_EQ(f.transform[3], frames[i].d) << i;
    EXPECT_FLOAT_EQ(f.transform[4], frames[i].e) << i;
    EXPECT_FLOAT_EQ(f.transform[5], frames[i].f) << i;
    EXPECT_FLOAT_EQ(f.alpha, frames[i].alpha) << i;
  }
  // An index outside the frames, here one past the last and one before the first, gives an empty
  // rectangle.
  EXPECT_EQ(t->GetFrameRect(4).right, 0);
  EXPECT_EQ(t->GetFrameRect(-1).right, 0);

  TKeyFramedAnimationPtr walk = t->GetAnimation("walk");
  ASSERT_TRUE(walk);
  EXPECT_EQ(walk->GetTexture(), t);
  // Two key frames of 100 ms make 0.2 seconds; the switch at the end takes no time.
  EXPECT_FLOAT_EQ(walk->GetLength(), 0.2f);
  EXPECT_FALSE(t->GetAnimation("Walk"));
  TKeyFramedAnimationPtr idle = t->GetAnimation("idle");
  ASSERT_TRUE(idle);
  const TQmVectorList<T2dKeyFrame>& k = idle->GetKeyFrames();
  // The time "pause" is stored as -1 and not as a duration.
  EXPECT_TRUE(k[0].type == T2dKeyFrame::kFrame && k[0].frame == 3 && k[0].time == -1);
  EXPECT_TRUE(k[1].type == T2dKeyFrame::kLua && k[1].frame == 2 && k[1].time == 0) << "Pause is no pause";
  // A jump is stored with time -2, and its frame attribute of 3 is not kept. The name "two"
  // belongs to a key frame of "walk", not of this timeline.
  EXPECT_TRUE(k[2].type == T2dKeyFrame::kJumpTo && k[2].frame == 0 && k[2].time == -2);
  EXPECT_STREQ(k[2].parameter.c_str(), "0;two") << "names are looked up in their own timeline";
  // Reached by file<timeline> through the animation base as well.
  EXPECT_EQ(TAnimation::Get("anims/bird.xml<walk>?slow", true), walk);
  TAnimationPtr byShortName = TAnimation::Get("anims/bird<idle>?slow", true);
  ASSERT_TRUE(byShortName);
  EXPECT_STREQ(byShortName->GetName().c_str(), "idle");
  EXPECT_FALSE(TAnimation::Get("anims/bird.xml<none>?slow", true));
  EXPECT_FALSE(TAnimation::Get("anims/sheet.png<walk>", true)) << "not a description";
  // A timeline without a name is filed as "main". With no frametime either, its one key frame
  // lasts 0.
  TKeyFramedAnimationPtr unnamed = t->GetAnimation("main");
  ASSERT_TRUE(unnamed);
  EXPECT_EQ(unnamed->GetDefaultFrameTime(), 0);
  EXPECT_FLOAT_EQ(unnamed->GetLength(), 0.0f);
}

TEST_F(AnimatedTextures, NamesFilesAndLoadStates) {
  // The loader held, so that the queued texture is certainly not loaded yet.
  manager->EnsureLoader()->HoldQueue(true);
  TAnimatedTexturePtr lazy = TAnimatedTexture::Get("anims/Bird?slow", false);
  ASSERT_TRUE(lazy) << "the file is looked for lower-cased with \".xml\"";
  EXPECT_EQ(lazy->GetLoadState(), TAsset::kNotLoaded);
  EXPECT_EQ(TAnimatedTexture::Get("anims/Bird?slow", true), lazy) << "cached by name";
  // Asking for the frame count loads the texture at once, even though the loader's queue is held.
  // This is why the state is checked before it.
  EXPECT_EQ(lazy->GetFrameCount(), 4) << "loads on the calling thread";
  EXPECT_EQ(lazy->GetLoadState(), TAsset::kLoaded);
  // Released only after the load above; earlier, the loader thread could have done the work and
  // the check would prove nothing.
  manager->EnsureLoader()->HoldQueue(false);
  // A file that cannot be found gives a null pointer, and so does a mask option naming a missing
  // file. A file that is found but unusable gives an object in state kFailed, as the table below
  // shows.
  EXPECT_FALSE(TAnimatedTexture::Get("anims/missing", true));
  EXPECT_FALSE(TAnimatedTexture::Get("anims/bird.xml?mask=gone.png", true));
  // Through the asset manager by extension.
  TAssetPtr asset = manager->LoadAsset("anims/other.xml?slow", true, true);
  ASSERT_TRUE(TAnimatedTexture::FromTexture(AssetCast<TTexture>(asset)));
  EXPECT_EQ(TAnimatedTexture::FromTexture(AssetCast<TTexture>(asset))->GetFrameCount(), 3);

  struct {
    const char* name;
    const char* log;
  } failures[] = {
      {"anims/noimg.xml?slow", "Animation anims/noimg.xml?slow does not contain an img node\n"},
      {"anims/nolist.xml?slow", "Animation anims/nolist.xml?slow does not contain a framelist node\n"},
      {"anims/noframes.xml?slow", "Animation anims/noframes.xml?slow does not contain any frames!\n"},
      {"anims/broken.xml?slow", "Animation anims/broken.xml?slow does not contain a sequence node\n"},
  };
  for (const auto& f : failures) {
    // The capture encloses just the load, since the message is written while Get() runs.
    testing::internal::CaptureStderr();
    TAnimatedTexturePtr t = TAnimatedTexture::Get(f.name, true);
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(t) << f.name;
    EXPECT_EQ(t->GetLoadState(), TAsset::kFailed) << f.name;
    // Searched for within the log and not compared whole, as other lines may be written beside it.
    EXPECT_NE(log.find(f.log), std::string::npos) << log;
    EXPECT_EQ(t->GetWidth(), 0u);
  }
  testing::internal::CaptureStderr();
  TAnimatedTexturePtr noSheet = TAnimatedTexture::Get("anims/nosheet.xml?slow", true);
  // Ends the capture and drops the text; only the state matters here.
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(noSheet->GetLoadState(), TAsset::kFailed);
  // The description's mask gives the sheet its alpha.
  TAnimatedTexturePtr masked = TAnimatedTexture::Get("anims/masked.xml?slow", true);
  ASSERT_EQ(masked->GetLoadState(), TAsset::kLoaded);
  EXPECT_TRUE(masked->HasAlpha());
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(masked->Lock(&px, &pitch, TTexture::kLockRead));
  // Pixel 70 of the first row. The mask is uniform, so its position does not matter; the sheet
  // itself had alpha 0xFF there.
  EXPECT_EQ(px[70] >> 24, 0x40u);
  masked->Unlock();
  // "image=" names the sheet whatever the description says.
  TAnimatedTexturePtr other = TAnimatedTexture::Get("anims/nosheet.xml?slow,image=sheet.png", true);
  EXPECT_EQ(other->GetLoadState(), TAsset::kLoaded);
}

TEST_F(AnimatedTextures, BinaryDescriptions) {
  struct {
    const char* name;
    // The load state as a number, 1 for loaded and 2 for failed. The frame checks run only for
    // state 1.
    int state, frames;
    float alpha1;
  } cases[] = {{"anims/v1.anm?slow", 1, 2, 1.0f},
               {"anims/v2.anm?slow", 1, 2, 0.75f},
               {"anims/bad.anm?slow", 2, 0, 0},
               {"anims/huge.anm?slow", 1, 0, 0}};
  for (const auto& c : cases) {
    TAnimatedTexturePtr t = TAnimatedTexture::Get(c.name, true);
    ASSERT_TRUE(t) << c.name;
    EXPECT_EQ(t->GetLoadState(), c.state) << c.name;
    if (c.state != 1) continue;
    EXPECT_EQ(t->GetFrameCount(), c.frames) << c.name;
    // These files describe no timelines, so the reader supplies "main" with one key frame for each
    // frame, and it exists even when there are no frames.
    ASSERT_TRUE(t->GetAnimation("main")) << c.name;
    EXPECT_EQ(t->GetAnimation("main")->GetKeyFrames().Size(), c.frames);
    // The description with the false count has no frame 1 to look at.
    if (c.frames < 2) continue;
    EXPECT_FLOAT_EQ(t->GetData().frames[1].alpha, c.alpha1) << c.name;
    EXPECT_EQ(t->GetFrameRegistration(1), std::make_pair(5, 6));
    EXPECT_EQ(t->GetFrameRect(1).left, 64);
    EXPECT_FALSE(t->GetData().frames[1].HasTransform());
    EXPECT_FLOAT_EQ(t->GetAnimation("main")->GetLength(), 0.1f);
  }
}

TEST_F(AnimatedTextures, FramesAreProxiesOfTheSheet) {
  TAnimatedTexturePtr t = TAnimatedTexture::Get("anims/bird.xml?slow", true);
  ASSERT_TRUE(t);
  // Each frame is registered under the file's name without its options, followed by its index from
  // 0.
  TTexturePtr third = TTexture::Find("anims/bird.xml[2]");
  ASSERT_TRUE(third);
  EXPECT_EQ(third->GetWidth(), 48u);
  // From here on the texture's own width and height are those of the current frame, not of the 256
  // x 64 sheet.
  t->SetCurrentFrame(2);
  EXPECT_EQ(t->GetCurrentFrameTexture(), third);
  EXPECT_EQ(t->GetWidth(), 48u);
  EXPECT_EQ(t->GetHeight(), 64u);
  EXPECT_TRUE(t->IsSlow());
  t->SetCurrentFrame(4);
  EXPECT_EQ(t->GetCurrentFrame(), 2) << "past the end is ignored";
  // Unlike an index past the end, -1 is accepted and means no current frame; the size is then 0.
  t->SetCurrentFrame(-1);
  EXPECT_EQ(t->GetCurrentFrame(), -1);
  EXPECT_FALSE(t->GetCurrentFrameTexture());
  EXPECT_EQ(t->GetWidth(), 0u);

  // Built by name only: nothing registered under those names yet.
  TAnimatedTexturePtr packed = TAnimatedTexture::Get("anims/other.xml?slow,proxyload", false);
  ASSERT_TRUE(packed);
  // Asked before GetFrameCount(), which can load the description.
  EXPECT_EQ(packed->GetLoadState(), TAsset::kNotLoaded);
  EXPECT_EQ(packed->GetFrameCount(), 3);
  EXPECT_EQ(packed->GetFrameRect(1).right, 30) << "records answer without frame textures";
  EXPECT_FALSE(packed->GetCurrentFrameTexture());
}

// The texture-memory tracker counts an animated texture as the page its
// current frame is drawn from; with no current frame nothing is drawn.
TEST_F(AnimatedTextures, TrackerCountsTheSheetOfTheCurrentFrame) {
  TAnimatedTexturePtr t = TAnimatedTexture::Get("anims/bird.xml?slow", true);
  ASSERT_TRUE(t);
  TTextureTracker tracker;
  tracker.BeginFrame();  // no "virtualvram": every touch counts in full
  t->SetCurrentFrame(2);
  tracker.Touch(t);
  // The whole sheet, 65536 bytes, and not the 48 x 64 frame, which would be 12288.
  EXPECT_EQ(tracker.GetThrash(), 256 * 64 * 4);
  t->SetCurrentFrame(-1);
  tracker.Touch(t);
  // The total is unchanged, so the second touch added nothing.
  EXPECT_EQ(tracker.GetThrash(), 256 * 64 * 4);
}

// Records the draw spec of every draw.
class TRecordingTexture : public TTexture {
 public:
  // All four frames share one recorder, so the list is cleared before each case and must then hold
  // exactly one draw.
  std::vector<TDrawSpec> draws;
  using TTexture::Draw;
  void Draw(const TDrawSpec& spec) override { draws.push_back(spec); }
  void CopyTo(int, int, const TRect*, const TTexturePtr&) override {}
  bool Lock(uint32_t**, int*, int) override { return false; }
  void Unlock() override {}
  uint32_t GetWidth() override { return 1; }
  uint32_t GetHeight() override { return 1; }
  str GetName() const override { return "recording"; }
  bool IsSlow() override { return false; }
  bool IsRenderTarget() const override { return false; }
  bool HasAlpha() override { return true; }
  void Clear() override {}
  bool Save(const char*, float) override { return false; }
  bool GetSubRect(float[4], bool*) override { return false; }
};

TEST_F(AnimatedTextures, FrameDrawsWithRegistrationTransformAndAlpha) {
  TAnimatedTexturePtr t = TAnimatedTexture::Get("anims/bird.xml?slow", true);
  ASSERT_TRUE(t);
  boost::shared_ptr<TRecordingTexture> rec(new TRecordingTexture);
  // Puts the recorder in place of the frame proxies, so that drawing needs no graphics context and
  // the final draw spec can be read back.
  t->SetFrameTextures(std::vector<TTexturePtr>(4, rec));
  struct {
    int frame, flags;
    float alpha;
    TVec2 centre;
    TMat3 matrix;
    float expectAlpha;
    TVec2 expectCentre;
    TMat3 expectMatrix;
  } cases[] = {
      // The frame transform applies before the caller's matrix.
      {0, 0, 1, {}, TMat3(1, 0, 0, 0, 1, 0, 5, 5, 1), 1, {0, 0}, TMat3(2, 0, 0, 0, 2, 0, 15, 25, 1)},
      {1, 0, 0.8f, {}, TMat3(), 0.4f, {7, 8}, TMat3(2, 0, 0, 0, 2, 0, 10, 20, 1)},
      {1, TDrawSpec::kUseCentre, 1, {3, 4}, TMat3(), 0.5f, {3, 4}, TMat3(2, 0, 0, 0, 2, 0, 10, 20, 1)},
  };
  for (const auto& c : cases) {
    rec->draws.clear();
    t->SetCurrentFrame(c.frame);
    TDrawSpec spec(TVec2(0, 0), c.alpha, 1, c.flags);
    spec.centre = c.centre;
    spec.matrix = c.matrix;
    t->Draw(spec);
    ASSERT_EQ(rec->draws.size(), 1u) << c.frame;
    const TDrawSpec& d = rec->draws[0];
    // The caller's alpha is multiplied by the frame's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(d.alpha, c.expectAlpha) << c.frame;
    // Set even when the caller did not ask for it, because the registration point then serves as
    // the centre. A caller that sets the flag keeps its own centre, as in the third case.
    EXPECT_TRUE(d.flags & TDrawSpec::kUseCentre);
    EXPECT_FLOAT_EQ(d.centre.x, c.expectCentre.x) << c.frame;
    EXPECT_FLOAT_EQ(d.centre.y, c.expectCentre.y) << c.frame;
    // In the first case the frame moves by 10, 20 and the caller by 5, 5, giving 15, 25. The
    // opposite order would double the caller's move and give 20, 30.
    EXPECT_EQ(d.matrix, c.expectMatrix) << c.frame;
  }
  rec->draws.clear();
  t->SetCurrentFrame(-1);
  t->Draw(TDrawSpec(TVec2(0, 0), 1, 1, 0));
  EXPECT_TRUE(rec->draws.empty());
}

TEST_F(AnimatedTextures, SwitchesWithinAndAcrossFiles) {
  TAnimatedTexturePtr t = TAnimatedTexture::Get("anims/bird.xml?slow", true);
  // Cached also as "anims/other.xml", the name the switch asks for.
  TAnimatedTexturePtr cached = TAnimatedTexture::Get("anims/other.xml?slow", true);
  TClockPtr clock = TClock::Create();
  clock->SetTime(0);
  T2dAnimationInstancePtr walk = T2dAnimationInstance::Create(t->GetAnimation("walk"), clock);
  // Starts the timeline at time 0; without it the step to 200 would have no earlier update to
  // count from.
  walk->Update();
  clock->SetTime(200);  // the switch to "idle" runs in the same update
  walk->Update();
  EXPECT_EQ(walk->GetTimeline(), t->GetAnimation("idle"));
  EXPECT_EQ(walk->GetTextureFrame(), 3);
  // The key frame reached in "idle" has the time "pause", so the instance stops there by itself.
  EXPECT_TRUE(walk->IsPaused());
  EXPECT_FALSE(walk->TakeSwitchedTexture()) << "same texture";

  T2dAnimationInstancePtr away = T2dAnimationInstance::Create(t->GetAnimation("away"), clock);
  away->Update();
  // The clock stood at 200 when this instance started, so 210 is the end of its one 10 ms key
  // frame.
  clock->SetTime(210);
  away->Update();
  // A switch into another file changes the texture as well, and the owner of the instance has to
  // collect it here. The next call returns null.
  TAnimatedTexturePtr other = away->TakeSwitchedTexture();
  ASSERT_TRUE(other);
  EXPECT_EQ(other, cached);
  EXPECT_FALSE(away->TakeSwitchedTexture()) << "handed out once";
  EXPECT_EQ(away->GetTextureFrame(), 2);
  EXPECT_EQ(away->GetTimeline(), other->GetAnimation("spin"));
}

TEST_F(AnimatedTextures, AnimatedSpriteFramesAndAnimations) {
  TAnimatedTexturePtr t = TAnimatedTexture::Get("anims/bird.xml?slow", true);
  TAnimatedSpritePtr sprite = TAnimatedSprite::Create(0);
  EXPECT_EQ(sprite->GetFrameCount(), 1);
  sprite->SetTexture(TSurfaceTexture::Create(4, 4, true, 3, true, true));
  EXPECT_EQ(sprite->GetFrameCount(), 1) << "a plain texture";
  sprite->SetTexture(t);
  EXPECT_EQ(sprite->GetFrameCount(), 4);
  // The rows run in order and build on each other. An index of -2 changes nothing; -1 and 4 are
  // kept by the sprite, but the shared texture stays at frame 2.
  struct {
    int set, frame, textureFrame;
  } frames[] = {{2, 2, 2}, {-2, 2, 2}, {-1, -1, 2}, {4, 4, 2}, {1, 1, 1}};
  for (const auto& f : frames) {
    sprite->SetFrame(f.set);
    EXPECT_EQ(sprite->GetFrame(), f.frame) << f.set;
    EXPECT_EQ(t->GetCurrentFrame(), f.textureFrame) << f.set;
  }

  TClockPtr clock = TClock::Create();
  clock->SetTime(0);
  sprite->SetClock(clock);
  TAnimatedSpritePtr parent = TAnimatedSprite::Create(0);
  parent->AddChild(sprite, false);
  sprite->PlayAnimation("walk");
  // The argument is how many levels of children to include: 0 asks the parent alone, 1 also the
  // sprite below it.
  EXPECT_FALSE(parent->IsAnimating(0));
  EXPECT_TRUE(parent->IsAnimating(1));
  const TDrawSpec root(TVec2(0, 0), 1, 1, 0);
  sprite->Draw(root, 0);
  EXPECT_EQ(sprite->GetFrame(), 0);
  clock->SetTime(100);
  // Drawing is what advances the animation; moving the clock alone does not change the sprite's
  // frame.
  sprite->Draw(root, 0);
  EXPECT_EQ(sprite->GetFrame(), 1);
  // Another sprite on the same texture sets its own frame before drawing.
  TAnimatedSpritePtr twin = TAnimatedSprite::Create(0);
  twin->SetTexture(t);
  twin->SetFrame(3);
  sprite->Draw(root, 0);
  EXPECT_EQ(t->GetCurrentFrame(), 1);
  twin->Draw(root, 0);
  EXPECT_EQ(t->GetCurrentFrame(), 3);
  // Each sprite measures its own frame, doubled and moved by the transform
  // that the frames take over from the first: 64 x 32 for frame 1, 64 x 64
  // for frame 0, 48 x 64 for frame 2.
  EXPECT_EQ(TRect(-54, -12, 74, 52), sprite->GetRect(root, 0));
  twin->SetFrame(0);
  // 64 x 64 doubled is 128 x 128, centred on the translation 10, 20: left is 10 - 64 = -54 and top
  // 20 - 64 = -44.
  EXPECT_EQ(TRect(-54, -44, 74, 84), twin->GetRect(root, 0));
  // A frame set on the sprite reaches its running animation, which shows it
  // until its next key frame.
  sprite->SetFrame(2);
  EXPECT_EQ(2, sprite->GetInstance()->GetTextureFrame());
  // The clock has not moved since the last draw, so no key frame comes due and frame 2 stays.
  sprite->Draw(root, 0);
  EXPECT_EQ(2, sprite->GetFrame());
  EXPECT_EQ(TRect(-38, -44, 58, 84), sprite->GetRect(root, 0));

  // Reaches the sprite through its parent, with the same depth argument as IsAnimating().
  parent->PauseAnimation(true, 1);
  EXPECT_TRUE(sprite->GetInstance()->IsPaused());
  parent->PauseAnimation(false, 1);
  sprite->PlayAnimation("nothing");
  EXPECT_FALSE(sprite->GetInstance()) << "an unknown name stops";
  sprite->PlayAnimation("walk");
  TAnimatedSpritePtr bare = TAnimatedSprite::Create(0);
  // With no texture there is no timeline to look up, so the call leaves the sprite still.
  bare->PlayAnimation("walk");
  EXPECT_FALSE(bare->IsAnimating(0));
  EXPECT_TRUE(TAnimatedSprite::FromSprite(TSpritePtr(sprite)));
  EXPECT_FALSE(TAnimatedSprite::FromSprite(TSprite::Create(0, TTexturePtr())));
}

// A sprite kind that adds only its own kind test, as the game's sprites do.
class TTaggedSprite : public TSprite {
 public:
  // Gives the class a ClassId of its own. Identities are compared by address, so without it the
  // name would mean the base's and the two kinds could not be told apart.
  QM_SELF_CLASS_ID
  TTaggedSprite() : TSprite(0) {}
  // Tests its own id first and leaves the rest to the base, so the sprite still answers for every
  // kind its base does.
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TSprite::IsKindOf(id); }
};

TEST(ClassIdentities, TexturesSpritesAndAnimations) {
  const TTaggedSprite tagged;
  // The answers are worked out while the table is filled; the loop below only compares them.
  // IsType() differs from IsKindOf(): for the tagged sprite it is true for the TSprite id and
  // false for the sprite's own.
  struct {
    const char* what;
    bool answer, expected;
  } cases[] = {
      {"texture is an asset", TSurfaceTexture::Create(1, 1, true, 3, true, true)->IsKindOf(&TAsset::ClassId), true},
      {"texture is no sprite",
       TSurfaceTexture::Create(1, 1, true, 3, true, true)->IsKindOf(&TSprite::ClassId),
       false},
      {"sprite is no asset", TSprite::Create(0, TTexturePtr())->IsKindOf(&TAsset::ClassId), false},
      {"animated sprite is a sprite", TAnimatedSprite::Create(0)->IsKindOf(&TSprite::ClassId), true},
      {"a sprite's type test answers for the sprite id", tagged.IsType(&TSprite::ClassId), true},
      {"a sprite's type test answers for no other id", tagged.IsType(&TTaggedSprite::ClassId), false},
      {"key-framed timeline is a 2D animation",
       TKeyFramedAnimation(str("x"), 0).IsKindOf(&T2dAnimation::ClassId), true},
      {"key-framed timeline is an asset", TKeyFramedAnimation(str("x"), 0).IsKindOf(&TAsset::ClassId), true},
      {"key-framed timeline is no texture", TKeyFramedAnimation(str("x"), 0).IsKindOf(&TTexture::ClassId), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.answer, c.expected) << c.what;
}

}  // namespace
}  // namespace LS50
