// Asset maps and the scripted asset loader: description files with masks,
// exclusions, flags, animated-texture frames and atlas groups; the window
// language's Load, Unload and LoaderReset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/sound.h"
#include "core/assets/asset_loader.h"
#include "core/assets/asset_manager.h"
#include "core/assets/asset_map.h"
#include "core/base/thread_id.h"
#include "core/script/window_script.h"
#include "core/files/file_test_folder.h"
#include "render/null_texture.h"
#include "render/texture_atlas.h"

using namespace LS50;

namespace {

const bool gMainRegistered = (RegisterThreadId(), true);

// Every name the asset manager was asked to make, options included.
std::vector<std::string> gMade;

class TPlainAsset : public TAsset {
 public:
  const char* GetClassName() const override { return "TPlainAsset"; }
};

TAssetPtr MakePlain(str name) {
  gMade.push_back(name.c_str());
  return TAssetPtr(new TPlainAsset);
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : " ") + name;
  return out;
}

// The files of every case; each holds its own name, so its size is known.
const char* const kFiles[] = {
    "images/menu/a.png", "images/menu/big.png", "images/menu/sub/b.png", "images/menu2/x.png",
    "anim/walk.xml",     "anim/walk_01.png",    "anim/walk_02.png",      "sounds/click.ogg",
    "data/readme.txt",   "ui/atlas/one.png",    "ui/atlas/two.png",      "images/b.png",
};

class AssetLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gMainRegistered);
    gMade.clear();
    for (const char* f : kFiles) folders.Write(std::string("assets/") + f, f);
    for (const char* e : {"png", "xml", "ogg"}) TAssetManager::RegisterFactory(str(e), MakePlain);
  }
  // Writes the description and rebuilds the map so the loader sees it.
  void Describe(const std::string& text) {
    folders.Write("assets/scripts/desc.lua", text);
    TFile::BuildResourceMap();
  }
  qmtest::TTestFolders folders;
  TAssetManager manager;
};

TEST_F(AssetLoader, DescriptionsLoadWhatTheirMasksName) {
  struct TCase {
    const char* description;
    const char* made;  // the names handed to the asset manager, in order
  } cases[] = {
      // A mask takes the folder's whole tree; "-" excludes.
      {"t = { 'images/menu/*', '-images/menu/big.png' }", "images/menu/a.png images/menu/sub/b.png"},
      // A mask is a prefix, not a folder: it also takes images/menu2.
      {"t = { 'images/menu' }", "images/menu/a.png images/menu/big.png images/menu/sub/b.png images/menu2/x.png"},
      // An animated texture loads its own frames.
      {"t = { 'anim/' }", "anim/walk.xml"},
      // Nested tables and functions run in order.
      {"t = { { 'sounds/' }, function() Add('images/b.png') end }", "images/b.png sounds/click.ogg"},
      {"SetFlags('images/', 'mask=1') t = { 'images/b' }", "images/b.png?mask=1"},
      // A sibling prefix sorting between the name and its own prefix does
      // not hide that prefix's options.
      {"SetFlags('images/', 'alpha') SetFlags('images/a', 'mipmap') SetFlags('images/menu', 'slow') "
       "t = { 'images/b', 'images/menu/a' }",
       "images/b.png?alpha images/menu/a.png?slow,alpha"},
      // A flagged name is still excluded by its plain name.
      {"SetFlags('images/', 'alpha') t = { 'images/menu/', '-images/menu/big.png', '-images/menu/sub/' }",
       "images/menu/a.png?alpha"},
      // Add and Exclude do not descend; the Tree forms do.
      {"t = { function() Add('images/menu/*') AddTree('anim/') ExcludeTree('anim/walk.xml') end }",
       "anim/walk_01.png anim/walk_02.png images/menu/a.png images/menu/big.png"},
  };
  for (const TCase& c : cases) {
    gMade.clear();
    Describe(c.description);
    TAssetLoader loader;
    EXPECT_TRUE(loader.LoadScript(str("scripts/desc.lua"), str("t"))) << c.description;
    loader.Start();
    EXPECT_EQ(Join(gMade), c.made) << c.description;
  }
}

TEST_F(AssetLoader, TotalsCountEachFileOnceAcrossStartsAndReloads) {
  Describe("t = { 'sounds/', AsAtlas{ name = 'ui', 'ui/atlas/' } }");
  TAssetLoader loader;
  ASSERT_TRUE(loader.LoadScript(str("scripts/desc.lua"), str("t")));
  const int expected = static_cast<int>(std::string("sounds/click.ogg").size() +
                                        std::string("ui/atlas/one.png").size() * 2);
  EXPECT_EQ(loader.Start(), expected);
  EXPECT_EQ(loader.Start(), expected);  // nothing new
  // The window script runs the same description again each time it is asked.
  ASSERT_TRUE(loader.LoadScript(str("scripts/desc.lua"), str("t")));
  EXPECT_EQ(loader.Start(), expected);
  const TAssetLoaderData& data = loader.GetData();
  EXPECT_EQ(data.assets.size(), 1u);
  ASSERT_EQ(data.atlases.size(), 1u);
  EXPECT_STREQ(data.atlases[0]->GetName().c_str(), "ui");
  EXPECT_EQ(data.atlases[0]->GetImageCount(), 2);
  EXPECT_TRUE(data.atlases[0]->IsBuilt());
  // The atlas asks for its images itself, as memory textures to pack, not
  // through the loader's files; after its build their names give proxies.
  EXPECT_EQ(Join(gMade), "sounds/click.ogg");
}

TEST_F(AssetLoader, AtlasGroupsTakeTheirOwnNamesAndUnbalancedOnesCloseAtStart) {
  // The first group is empty: its name must not pass to the next.
  Describe("t = { AsAtlas{ name = 'empty', 'nothing/' }, AsAtlas{ name = 'ui', 'ui/atlas/one' },"
           " function() _StartAtlas('open') _StartAtlas('inner') Add('ui/atlas/two.png') end }");
  TAssetLoader loader;
  ASSERT_TRUE(loader.LoadScript(str("scripts/desc.lua"), str("t")));
  ASSERT_EQ(loader.GetData().atlases.size(), 1u);
  loader.Start();
  const TAssetLoaderData& data = loader.GetData();
  ASSERT_EQ(data.atlases.size(), 2u);
  EXPECT_STREQ(data.atlases[0]->GetName().c_str(), "ui");
  EXPECT_STREQ(data.atlases[1]->GetName().c_str(), "open");
  EXPECT_EQ(data.atlasDepth, 0);
}

TEST_F(AssetLoader, BadDescriptionsAndMissingAssetsAreLoggedAndRefused) {
  struct TCase {
    const char* description;
    const char* table;
    bool result;
    const char* log;
  } cases[] = {
      {"t = 5", "t", false, "has no table t"},
      {"t = { 'data/' }", "t", true, "TAssetLoader Failed to load data/readme.txt"},
      {"t = { true }", "t", true, ""},  // the error goes to the script's handler
      {"this is not lua", "t", false, "could not run the asset description"},
      {"Add('sounds/')", "", true, ""},  // a description may load by itself
  };
  for (const TCase& c : cases) {
    Describe(c.description);
    TAssetLoader loader;
    testing::internal::CaptureStderr();
    EXPECT_EQ(loader.LoadScript(str("scripts/desc.lua"), str(c.table)), c.result) << c.description;
    loader.Start();
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.log), std::string::npos) << c.description << "\n" << log;
  }
  TAssetLoader loader;
  EXPECT_FALSE(loader.LoadScript(str("scripts/none.lua"), str("t")));
}

TEST_F(AssetLoader, WindowLanguageLoadsKeepsAndUnloads) {
  Describe("menu = { 'images/menu/' } sounds = { 'sounds/' }");
  TWindowScript script;
  script.DoLuaString("Load('scripts/desc.lua', 'menu') Load('scripts/desc.lua', 'sounds')");
  EXPECT_EQ(script.GetLoaderCount(), 2);
  EXPECT_EQ(gMade.size(), 4u);
  TAssetPtr held = manager.FindAsset(str("sounds/click.ogg"));
  EXPECT_TRUE(held);
  // Asking again reuses the loader: nothing is made twice.
  script.DoLuaString("LoaderReset() Load('scripts/desc.lua', 'menu')");
  EXPECT_EQ(script.GetLoaderCount(), 2);
  EXPECT_EQ(gMade.size(), 4u);
  boost::weak_ptr<TAsset> sound = held;
  held.reset();
  script.DoLuaString("Unload('scripts/desc.lua', 'sounds') Unload('scripts/desc.lua', 'nothing')");
  EXPECT_EQ(script.GetLoaderCount(), 1);
  EXPECT_TRUE(sound.expired());
}

TEST_F(AssetLoader, MapsFetchByKindAndReportMissingNames) {
  TFile::BuildResourceMap();
  TAssetMap map;
  TTexturePtr texture = TNullTexture::GetInstance();
  map.AddAsset(str("ui\\null"), texture);
  map.AddAsset(str("sounds/click.ogg"));
  testing::internal::CaptureStderr();
  EXPECT_EQ(map.GetTexture(str("ui/null")), texture);
  EXPECT_FALSE(map.GetSound(str("ui\\null")));                 // another kind: no message
  EXPECT_FALSE(map.GetTexture(str("sounds/click.ogg")));       // a plain asset here
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  testing::internal::CaptureStderr();
  EXPECT_FALSE(map.GetTexture(str("images/b.png")));
  EXPECT_FALSE(map.GetSound(str("sounds/none.ogg")));
  map.AddAsset(str("nothing/here"));
  map.AddAsset(str("nothing/quiet"), TAssetPtr(), true);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Texture asset not found: images/b.png (auto load set to false)"), std::string::npos) << log;
  EXPECT_NE(log.find("Sound asset not found: sounds/none.ogg"), std::string::npos) << log;
  EXPECT_NE(log.find("TAssetMap::AddAsset: Error loading nothing/here"), std::string::npos) << log;
  // Quiet leaves out the map's line, not the manager's.
  EXPECT_EQ(log.find("Error loading nothing/quiet"), std::string::npos) << log;
  EXPECT_NE(log.find("Failed to find assetName nothing/quiet"), std::string::npos) << log;
  EXPECT_TRUE(gMade.empty() || gMade == std::vector<std::string>{"sounds/click.ogg"});

  // With auto-load a missing name is loaded on first use.
  map.SetAutoLoad(true);
  gMade.clear();
  map.GetTexture(str("images/b.png"));
  EXPECT_EQ(Join(gMade), "images/b.png");
  const char* const names[] = {"anim/walk.xml", "images/menu/a.png", nullptr};
  map.AddAssets(names);
  EXPECT_EQ(Join(gMade), "images/b.png anim/walk.xml images/menu/a.png");
  map.Clear();
  EXPECT_EQ(map.GetCount(), 0);
}

}  // namespace
