#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/assets/asset_manager.h"
#include "core/assets/loader.h"
#include "core/base/thread_id.h"
#include "core/files/file_test_folder.h"

using namespace LS50;

namespace {

const bool gMainRegistered = (RegisterThreadId(), true);

// ---- Option words ----

TEST(AssetNames, OptionsAreCanonicalSortedAndDistinct) {
  struct TCase {
    const char* name;
    const char* words;
    const char* added;
    const char* removed;
  } cases[] = {
      {"a.ogg?b,a", "c", "a.ogg?a,b,c", "a.ogg?a,b"},
      {"a.ogg", "inmemory", "a.ogg?inmemory", "a.ogg"},
      {"a.ogg?x?y,x", "y", "a.ogg?x,y", "a.ogg?x"},
      {"img.png?alpha", "alpha", "img.png?alpha", "img.png"},
      {"a.ogg?,b", "c", "a.ogg?,b,c", "a.ogg?,b"},  // an empty word keeps its place
  };
  for (const TCase& c : cases) {
    EXPECT_STREQ(TAsset::AddOptions(str(c.name), str(c.words)).c_str(), c.added) << c.name;
    EXPECT_STREQ(TAsset::RemoveOptions(str(c.name), str(c.words)).c_str(), c.removed) << c.name;
  }
  EXPECT_STREQ(TAsset::StripOptions(str("a.png?x")).c_str(), "a.png");
  std::set<str> words;
  TAsset::ParseOptions(str("a?,b"), words);
  EXPECT_EQ(words.size(), 2u);  // the empty word counts
}

// ---- Test assets ----

std::mutex gLogMutex;
std::vector<std::string> gLoadOrder;
thread_local bool tContextCurrent = false;

class TTestAsset;
TTestAsset* As(const TAssetPtr& asset);

class TTestAsset : public TAsset {
 public:
  explicit TTestAsset(str name) : mName(name.c_str()) {}
  ~TTestAsset() override {
    if (mDiedOn) *mDiedOn = std::this_thread::get_id();
  }
  const char* GetClassName() const override { return "TTestAsset"; }
  bool Load() override {
    mStarted = true;
    while (mGate && !mGate->load()) std::this_thread::yield();
    {
      std::lock_guard<std::mutex> lock(gLogMutex);
      gLoadOrder.push_back(mName);
    }
    mLoadedOn = std::this_thread::get_id();
    if (mNeeds) mNeeds->ForceLoad();  // a load that needs another asset now
    // Texture-like: pixels made only where a context is current.
    if (tContextCurrent) mPixels.assign(4, 0xFF00FF00u);
    return mName.find("fail") == std::string::npos;
  }
  TAssetPtr GetSubAsset(str name) override {
    TAssetPtr part = mPart.lock();
    if (!part) {
      part.reset(new TTestAsset(str((mName + name.c_str()).c_str())));
      As(part)->mParent = shared_from_this();  // a part keeps its container, not the other way round
      mPart = part;
    }
    return part;
  }

  std::string mName;
  std::atomic<bool>* mGate = nullptr;
  std::atomic<bool> mStarted{false};
  TAssetPtr mParent;
  std::thread::id* mDiedOn = nullptr;
  std::thread::id mLoadedOn;
  TAssetPtr mNeeds;
  boost::weak_ptr<TAsset> mPart;
  std::vector<uint32_t> mPixels;
};


TAssetPtr MakeTestAsset(str name) { return TAssetPtr(new TTestAsset(name)); }

TTestAsset* As(const TAssetPtr& asset) { return static_cast<TTestAsset*>(asset.get()); }

// The loader's work is waited for as long as it takes (the test's time-out
// guards a hang): a limit a busy machine can reach would fail a sound run.
void WaitForState(const TAssetPtr& asset) {
  while (asset->GetLoadState() == TAsset::kNotLoaded) std::this_thread::yield();
}

class Assets : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(gMainRegistered);
    gLoadOrder.clear();
    TLoader::SetHooks(TLoaderHooks());
    for (const char* f : {"images/bg.xml", "images/bg.png", "ui/button.png", "models/X.PNG", "meshes/m.mesh",
                          "models/c.p3d"})
      folders.Write(std::string("assets/") + f, "data");
    TFile::BuildResourceMap();
    for (const char* e : {"png", "xml", "p3d"}) TAssetManager::RegisterFactory(str(e), MakeTestAsset);
  }
  void TearDown() override { TLoader::SetHooks(TLoaderHooks()); }
  qmtest::TTestFolders folders;
};

TEST_F(Assets, LoadAssetProbesExtensionsAndCachesAliases) {
  TAssetManager manager;
  manager.Update();
  TAssetPtr bg = manager.LoadAsset(str("images/bg"), true, false);
  ASSERT_TRUE(bg);
  EXPECT_EQ(As(bg)->mName, "images/bg.xml");
  EXPECT_EQ(bg->GetLoadState(), TAsset::kLoaded);

  TAssetPtr button = manager.LoadAsset(str("ui/button.png?mask=1"), false, false);
  ASSERT_TRUE(button);
  EXPECT_EQ(As(button)->mName, "ui/button.png?mask=1");
  for (const char* alias : {"ui/button.png?mask=1", "ui/button.png", "ui/button"})
    EXPECT_EQ(manager.FindAsset(str(alias)), button) << alias;
  EXPECT_EQ(manager.LoadAsset(str("ui/button"), false, false), button);

  struct TQuiet {
    const char* name;
    bool quiet;
    bool logged;
  } empties[] = {{"models/X.PNG", false, false}, {"meshes/m", false, false}, {"nothing/here", true, false},
                 {"nothing/here", false, true}};
  for (const TQuiet& c : empties) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(manager.LoadAsset(str(c.name), false, c.quiet)) << c.name;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("Failed to find assetName " + std::string(c.name)) != std::string::npos, c.logged) << log;
  }
  // A lookup that does not wait queues nothing (the asset's own kind may);
  // queued, the loader keeps it until it lets go at an update.
  EXPECT_EQ(button->GetLoadState(), TAsset::kNotLoaded);
  manager.LoadNow(button, false);
  WaitForState(button);
  button.reset();
  while (manager.FindAsset(str("ui/button"))) {
    manager.Update();
    std::this_thread::yield();
  }
  EXPECT_FALSE(manager.FindAsset(str("ui/button")));
}

TEST_F(Assets, EveryRequestForASubAssetGivesTheSubAsset) {
  TAssetManager manager;
  TAssetPtr first = manager.LoadAsset(str("models/c.p3d<mesh>"), false, false);
  TAssetPtr second = manager.LoadAsset(str("models/c.p3d<mesh>"), false, false);
  ASSERT_TRUE(first);
  EXPECT_EQ(As(first)->mName, "models/c.p3d<mesh>");
  EXPECT_EQ(second, first);
}

TEST_F(Assets, AWaitedAssetIsLoadedAheadOfTheQueue) {
  // The busy asset ends when the caller begins to wait for c (the loader
  // asks for the renderer's mutex then), so that c is certainly the
  // loader's next job, however quick either thread is.
  static std::atomic<bool> gate{false};
  gate = false;
  TLoaderHooks hooks;
  hooks.rendererMutex = []() -> TMutex* {
    gate = true;
    return nullptr;
  };
  TLoader::SetHooks(hooks);
  TAssetManager manager;
  manager.Update();
  TAssetPtr busy = MakeTestAsset(str("busy")), a = MakeTestAsset(str("a")), b = MakeTestAsset(str("b")),
            c = MakeTestAsset(str("c"));
  As(busy)->mGate = &gate;
  manager.LoadNow(busy, false);
  while (!As(busy)->mStarted) std::this_thread::yield();
  for (const TAssetPtr& asset : {a, b, c}) manager.LoadNow(asset, false);
  manager.LoadNow(c, true);
  EXPECT_EQ(c->GetLoadState(), TAsset::kLoaded);
  WaitForState(b);
  WaitForState(a);
  std::lock_guard<std::mutex> lock(gLogMutex);
  EXPECT_EQ(gLoadOrder, (std::vector<std::string>{"busy", "c", "a", "b"}));
}

TEST_F(Assets, ATextureLikeAssetLoadedOnTheLoaderThreadIsUsableOnTheMainThread) {
  TLoaderHooks hooks;
  hooks.createContext = [] { return tContextCurrent = true; };
  hooks.destroyContext = [] { tContextCurrent = false; };
  TLoader::SetHooks(hooks);
  TAssetManager manager;
  manager.Update();
  TAssetPtr texture = MakeTestAsset(str("texture"));
  texture->ForceLoad();
  EXPECT_EQ(texture->GetLoadState(), TAsset::kLoaded);
  EXPECT_NE(As(texture)->mLoadedOn, std::this_thread::get_id());
  EXPECT_EQ(As(texture)->mPixels, std::vector<uint32_t>(4, 0xFF00FF00u));
  TAssetPtr failing = MakeTestAsset(str("fail"));
  failing->ForceLoad();
  EXPECT_EQ(failing->GetLoadState(), TAsset::kFailed);
}

TEST_F(Assets, FinishedAssetsAreReleasedOnTheMainThread) {
  TAssetManager manager;
  manager.Update();
  std::thread::id diedOn;
  std::atomic<bool> gate{false};
  TAssetPtr asset = MakeTestAsset(str("short-lived"));
  As(asset)->mDiedOn = &diedOn;
  As(asset)->mGate = &gate;
  manager.LoadNow(asset, false);
  TAsset* raw = asset.get();
  asset.reset();  // the loader's references are the last ones now
  gate = true;
  // The loader is done with it (its job filed) before anything is looked at.
  while (raw->GetLoadState() == TAsset::kNotLoaded || manager.GetLoader()->IsBusy()) std::this_thread::yield();
  EXPECT_EQ(diedOn, std::thread::id());  // the finished list keeps it
  while (diedOn == std::thread::id()) {
    manager.Update();
    std::this_thread::yield();
  }
  EXPECT_EQ(diedOn, std::this_thread::get_id());
}

TEST_F(Assets, WaitingLoadsNeverHang) {
  // On the loader thread itself: an asset whose load needs another now.
  {
    TAssetManager manager;
    manager.Update();
    TAssetPtr inner = MakeTestAsset(str("inner")), outer = MakeTestAsset(str("outer"));
    As(outer)->mNeeds = inner;
    outer->ForceLoad();
    EXPECT_EQ(inner->GetLoadState(), TAsset::kLoaded);
    EXPECT_EQ(As(inner)->mLoadedOn, As(outer)->mLoadedOn);
  }
  // A loader whose context could not be made: the caller loads it.
  {
    TLoaderHooks hooks;
    hooks.createContext = [] { return false; };
    TLoader::SetHooks(hooks);
    TAssetManager manager;
    manager.Update();
    TAssetPtr asset = MakeTestAsset(str("orphan"));
    asset->ForceLoad();
    EXPECT_EQ(asset->GetLoadState(), TAsset::kLoaded);
    EXPECT_EQ(As(asset)->mLoadedOn, std::this_thread::get_id());
  }
  // A renderer that draws nothing: no waiting at all.
  {
    TLoaderHooks hooks;
    hooks.gfxNull = [] { return true; };
    TLoader::SetHooks(hooks);
    TAssetManager manager;
    manager.Update();
    std::atomic<bool> gate{false};
    TAssetPtr slow = MakeTestAsset(str("slow"));
    As(slow)->mGate = &gate;
    slow->ForceLoad();
    EXPECT_EQ(slow->GetLoadState(), TAsset::kNotLoaded);
    gate = true;
    WaitForState(slow);
  }
}

TEST_F(Assets, AfterADisplayChangeTheCurrentAssetIsLoadedAgain) {
  TAssetManager manager;
  manager.Update();
  std::atomic<bool> gate{false};
  TAssetPtr asset = MakeTestAsset(str("again"));
  As(asset)->mGate = &gate;
  manager.LoadNow(asset, false);
  while (!As(asset)->mStarted) std::this_thread::yield();
  manager.GetLoader()->NotifyLoaderOfDisplayChange();
  gate = true;
  while (manager.GetLoader()->GetQueueLength() == 0) std::this_thread::yield();
  ASSERT_EQ(manager.GetLoader()->GetQueueLength(), 1u);  // back in the queue
  EXPECT_EQ(asset->GetLoadState(), TAsset::kNotLoaded);
  manager.LoadNow(MakeTestAsset(str("next")), false);  // the next request wakes the loader
  WaitForState(asset);
  EXPECT_EQ(asset->GetLoadState(), TAsset::kLoaded);
  std::lock_guard<std::mutex> lock(gLogMutex);
  EXPECT_EQ(gLoadOrder.front(), "again");
  EXPECT_EQ(gLoadOrder[1], "again");
}

}  // namespace
