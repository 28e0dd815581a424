#pragma once
// Tests that read the model files the generator writes at build time: the
// fixture folder is the assets folder, with a fresh asset manager per test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/assets/asset_manager.h"
#include "core/base/qm_link_list.h"
#include "core/files/file.h"

namespace LS50 {

class ModelFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str(QM_MODEL_FIXTURES));
    TFile::BuildResourceMap();
  }
  static void TearDownTestSuite() {
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str("assets"));
  }
  void SetUp() override { manager = new TAssetManager; }
  void TearDown() override { delete manager; }
  TAssetManager* manager = nullptr;
};

// The own names of a list's elements, in order.
template <class T>
std::vector<std::string> Names(const TQmList<T>& list) {
  std::vector<std::string> out;
  for (auto it = list.Begin(), end = list.End(); it != end; ++it) out.push_back((*it)->GetName().c_str());
  return out;
}

}  // namespace LS50
