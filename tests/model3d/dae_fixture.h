#pragma once
// Small Collada documents for the reader's tests: pieces of XML put
// together per case, read with the reader and its log lines counted.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/assets/asset_manager.h"
#include "model3d/dae_parser.h"

namespace LS50 {
namespace dae_test {

inline std::string Join(const std::vector<float>& values) {
  std::ostringstream out;
  for (size_t i = 0; i < values.size(); ++i) out << (i ? " " : "") << values[i];
  return out.str();
}

// A float source of items of the named params (one value each).
inline std::string Source(const std::string& id, const std::vector<float>& values, const std::string& params,
                          size_t count = 0) {
  std::istringstream names(params);
  std::string name, paramText;
  size_t stride = 0;
  while (names >> name) {
    paramText += "<param name=\"" + name + "\" type=\"float\"/>";
    ++stride;
  }
  const size_t items = count ? count : values.size() / stride;
  return "<source id=\"" + id + "\"><float_array id=\"" + id + "-a\" count=\"" + std::to_string(values.size()) +
         "\">" + Join(values) + "</float_array><technique_common><accessor source=\"#" + id + "-a\" count=\"" +
         std::to_string(items) + "\" stride=\"" + std::to_string(stride) + "\">" + paramText +
         "</accessor></technique_common></source>";
}

inline std::string MatrixSource(const std::string& id, const std::vector<float>& values) {
  return "<source id=\"" + id + "\"><float_array id=\"" + id + "-a\" count=\"" + std::to_string(values.size()) +
         "\">" + Join(values) + "</float_array><technique_common><accessor source=\"#" + id + "-a\" count=\"" +
         std::to_string(values.size() / 16) +
         "\" stride=\"16\"><param name=\"T\" type=\"float4x4\"/></accessor></technique_common></source>";
}

// A geometry of positions (and more sources) with one primitive element.
inline std::string Geometry(const std::string& id, const std::string& sources, const std::string& primitives) {
  return "<geometry id=\"" + id + "\"><mesh>" + sources + "<vertices id=\"" + id +
         "-v\"><input semantic=\"POSITION\" source=\"#" + id + "-p\"/></vertices>" + primitives + "</mesh></geometry>";
}

// A triangle list whose every vertex reads one index per input.
inline std::string Triangles(const std::string& geometryId, const std::string& inputs, size_t count,
                             const std::string& p, const std::string& material = "") {
  return "<triangles count=\"" + std::to_string(count) + "\"" +
         (material.empty() ? "" : " material=\"" + material + "\"") + "><input semantic=\"VERTEX\" source=\"#" +
         geometryId + "-v\" offset=\"0\"/>" + inputs + "<p>" + p + "</p></triangles>";
}

inline std::string Collada(const std::string& body) { return "<COLLADA>" + body + "</COLLADA>"; }

// Reads a document with the reader; the asset manager caches its meshes.
class DaeReader : public ::testing::Test {
 protected:
  void SetUp() override { manager.reset(new TAssetManager); }
  void TearDown() override {
    parser.reset();
    manager.reset();
  }

  TDAEModelParser& Read(const std::string& text, const char* fileName = "models/test") {
    parser.reset();
    document.reset(new TiXmlDocument);
    document->Parse(text.c_str());
    EXPECT_FALSE(document->Error()) << document->ErrorDesc();
    ::testing::internal::CaptureStderr();
    parser.reset(new TDAEModelParser(fileName, document->RootElement(), str()));
    log = ::testing::internal::GetCapturedStderr();
    return *parser;
  }

  size_t LogLines() const {
    size_t n = 0;
    for (char c : log) n += c == '\n';
    return n;
  }

  template <class T>
  static std::vector<T> All(const TQmList<T>& list) {
    std::vector<T> out;
    for (auto it = list.Begin(), end = list.End(); it != end; ++it) out.push_back(*it);
    return out;
  }

  std::unique_ptr<TAssetManager> manager;
  std::unique_ptr<TiXmlDocument> document;
  std::unique_ptr<TDAEModelParser> parser;
  std::string log;
};

}  // namespace dae_test
}  // namespace LS50
