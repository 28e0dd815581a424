/*
 * Sets up the reading of a Collada document and supplies the source layer that its passes share.
 * The constructor settles the texture folder and unit scale, then runs the geometry, scene and
 * animation passes and gathers their results into mSuccess. A source is read in two steps: its
 * arrays go into mMaps by id, then an accessor is laid over one of them, and FindSource hands that
 * accessor to its users. Arrays must therefore be stored before their accessor is read. Broken ids
 * collect in mBadSources so that one fault is logged once. The remaining functions read matrices,
 * register meshes and translate sampler names.
 */
#include "model3d/dae_parser.h"

#include <tinyxml.h>

#include <cstdlib>

#include "core/assets/asset_manager.h"
#include "model3d/effect.h"

namespace LS50 {

TDAEModelParser::TDAEModelParser(const str& fileName, const TiXmlElement* root, const str& textureFolder)
    : mFileName(fileName), mTextureFolder(textureFolder), mRoot(root) {
  if (mTextureFolder.ByteLength() == 0) {
    // Without a given folder, "models/car.dae" leads to "models/textures", and a bare "car.dae" to
    // "textures".
    const int slash = mFileName.FindChar('/', str::kReverse);
    mTextureFolder = (slash < 0 ? str() : mFileName.Substr(0, slash + 1)) + "textures";
  }
  // ReadImage appends names that begin with a slash, so a trailing one is dropped here.
  if (mTextureFolder.ByteLength() != 0 && mTextureFolder.GetChar(-1) == '/') mTextureFolder.Erase(-1);
  // Mends: a document without a root crashed the reader.
  if (!mRoot) {
    mSuccess = false;
    return;
  }
  if (const TiXmlElement* asset = mRoot->FirstChildElement("asset")) {
    const TiXmlElement* unit = asset->FirstChildElement("unit");
    const char* meter = unit ? unit->Attribute("meter") : nullptr;
    char* end = nullptr;
    const float scale = meter ? std::strtof(meter, &end) : 0.0f;
    // strtof moves end only when it has read a number, so a meter such as "abc" keeps the default
    // scale of 1.
    if (meter && end != meter) mUnitScale = scale;
  }
  // Each result goes into its own variable, because chaining the calls with && would skip the
  // later passes after a failure. The scenes come after the geometries whose meshes they place.
  const bool geometries = ReadGeometries();
  const bool scenes = ReadScenes();
  const bool animations = ReadAnimationLibraries();
  mSuccess = mSuccess && geometries && scenes && animations;
  // Skipped parts are only logged; they do not turn mSuccess false as a fault does.
  if (mSkipped.empty()) return;
  // Mends a model that lost parts without a word: one line names what was not read.
  str skipped;
  for (const str& what : mSkipped) skipped += (skipped.ByteLength() == 0 ? "" : "; ") + what;
  Trace(str::Printf("Collada file %s: not read: %s", mFileName.c_str(), skipped.c_str()));
}

// Turns the param elements into positions within one item. With three params of width 1 of which
// the second has no name, params becomes 0 and 2: the unnamed one is passed over but still takes
// its place. A single named param of width 16 yields 0 to 15. A stride of 0 counts as 1, and with
// a count of 0 the array stays null, so reads give dummyT.
template <class T>
TDAEModelParser::ArrayAccessor<T>::ArrayAccessor(const TiXmlElement* accessor, const std::vector<T>* values)
    : count(UnsignedAttr(accessor, "count")),
      offset(UnsignedAttr(accessor, "offset")),
      stride(std::max(1u, UnsignedAttr(accessor, "stride"))) {
  if (count == 0 || !values) return;
  array = values;
  if (array->empty()) return;
  unsigned p = 0;
  for (const TiXmlElement* param = accessor->FirstChildElement("param"); param;
       param = param->NextSiblingElement("param")) {
    const unsigned width = ParamTypeWidth(Attr(param, "type"));
    if (Attr(param, "name").ByteLength() != 0) {
      for (unsigned k = 0; k < width; ++k) params.push_back(p + k);
    }
    p += width;
  }
}

template <class T>
const T& TDAEModelParser::ArrayAccessor<T>::operator()(unsigned item, unsigned param) const {
  // Mends: a parameter the accessor does not name read past its position list.
  if (!array || array->empty() || param >= params.size()) return dummyT;
  // With stride 3, offset 1, item 2 and a param at position 1, this reads value 2 * 3 + 1 + 1 = 8.
  // The bound check is still needed after Extent was verified, because a param's position may lie
  // beyond the stride.
  const size_t at = size_t(item) * stride + offset + params[param];
  return at < array->size() ? (*array)[at] : dummyT;
}

// The member bodies are in this file and the header declares these instantiations extern, so a new
// element type needs a line in both places.
template struct TDAEModelParser::ArrayAccessor<int>;
template struct TDAEModelParser::ArrayAccessor<float>;
template struct TDAEModelParser::ArrayAccessor<str>;

// One line per fault. Mends: a document that silently lost parts told no one why.
void TDAEModelParser::Fault(const str& what) {
  Trace(str::Printf("Collada file %s: %s; left out", mFileName.c_str(), what.c_str()));
  mSuccess = false;
}

template <class T>
const TDAEModelParser::ArrayAccessor<T>* TDAEModelParser::FindSource(
    const std::map<str, ArrayAccessor<T>>& sources, const str& id, const str& user) {
  // The pointer leads into the map itself, so it holds only while the source's entry is not
  // erased.
  if (const ArrayAccessor<T>* found = StateMaps::GetTSourceByName(id, sources)) return found;
  // insert reports true only for an id not yet in the set. A second user of the same missing
  // source, or a user of one already reported as broken, just gets null without another log line.
  if (mBadSources.insert(id).second) Fault(user + " names the missing source '" + id + "'");
  return nullptr;
}

template const TDAEModelParser::ArrayAccessor<float>* TDAEModelParser::FindSource(
    const std::map<str, ArrayAccessor<float>>&, const str&, const str&);
template const TDAEModelParser::ArrayAccessor<str>* TDAEModelParser::FindSource(
    const std::map<str, ArrayAccessor<str>>&, const str&, const str&);

bool TDAEModelParser::ReadSource(const TiXmlElement* source) {
  bool ok = true;
  // The read stands before && ok so that it runs even after an earlier array failed, and every
  // broken array is reported.
  if (const TiXmlElement* e = source->FirstChildElement("float_array")) ok = ReadFloatArray(e) && ok;
  if (const TiXmlElement* e = source->FirstChildElement("int_array")) ok = ReadIntArray(e) && ok;
  if (const TiXmlElement* e = source->FirstChildElement("Name_array")) ok = ReadNameArray(e) && ok;
  if (const TiXmlElement* e = source->FirstChildElement("IDREF_array")) ok = ReadNameArray(e) && ok;
  if (!ok) {
    // Its users are not told again.
    mBadSources.insert(Attr(source, "id"));
    return false;
  }
  return ReadAccessor(source);
}

namespace {

size_t FillArray(const char* text, size_t count, std::vector<float>& out) { return ParseFloats(text, count, out); }

// Each FillArray returns how many values were really there, which ReadArray compares with the
// declared count. Here "1 2 3" with a count of 5 gives 1 2 3 0 0 and returns 3; with a count of 2
// it gives 1 2 and returns 2.
size_t FillArray(const char* text, size_t count, std::vector<int>& out) {
  out = ParseInts(text);
  const size_t read = std::min(out.size(), count);
  out.resize(count, 0);
  return read;
}

// Names have no padding value of their own, so the first empty string marks the end of what was
// read.
size_t FillArray(const char* text, size_t count, std::vector<str>& out) {
  ParseNames(text, count, out);
  size_t read = 0;
  while (read < out.size() && out[read].ByteLength() != 0) ++read;
  return read;
}

}  // namespace

template <class T>
bool TDAEModelParser::ReadArray(const TiXmlElement* element, std::map<str, std::vector<T>>& arrays,
                                const std::vector<T>*& last) {
  const str id = Attr(element, "id");
  mMaps.lastArrayId = id;
  // All three are cleared before one is set, so at most one is non-null afterwards and
  // ReadAccessor can tell the type of the latest array. last refers to one of these members, so
  // clearing must come first.
  mMaps.lastInts = nullptr;
  mMaps.lastFloats = nullptr;
  mMaps.lastNames = nullptr;
  auto found = arrays.find(id);
  if (found != arrays.end()) {
    last = &found->second;
    return true;
  }
  // Parsing into a local keeps a short array out of the map, where its id would otherwise count as
  // taken.
  std::vector<T> values;
  const size_t count = UnsignedAttr(element, "count");
  const size_t read = FillArray(NodeText(element), count, values);
  if (read < count) {
    // Mends: padding a short array with zeros handed them out as if they were data.
    Fault(str::Printf("array '%s' holds %zu of its %zu values", id.c_str(), read, count).c_str());
    return false;
  }
  std::vector<T>& stored = arrays[id];
  stored.swap(values);
  // Later inserts into a std::map do not move its elements, so this pointer and those held by
  // accessors stay valid.
  last = &stored;
  return true;
}

bool TDAEModelParser::ReadFloatArray(const TiXmlElement* element) {
  return ReadArray(element, mMaps.floatArrays, mMaps.lastFloats);
}

bool TDAEModelParser::ReadIntArray(const TiXmlElement* element) {
  return ReadArray(element, mMaps.intArrays, mMaps.lastInts);
}

bool TDAEModelParser::ReadNameArray(const TiXmlElement* element) {
  return ReadArray(element, mMaps.nameArrays, mMaps.lastNames);
}

bool TDAEModelParser::ReadAccessor(const TiXmlElement* source) {
  const str id = Attr(source, "id");
  // The first source of an id wins, whatever its type, which keeps an id in at most one of the
  // three source maps.
  if (mMaps.HasSource(id)) return true;
  const TiXmlElement* common = source->FirstChildElement("technique_common");
  const TiXmlElement* accessor = common ? common->FirstChildElement("accessor") : nullptr;
  if (!accessor) return true;
  const str ref = RefAttr(accessor, "source");
  size_t extent = 0, size = 0;
  // Arrays are searched by id first. Only when that fails and the accessor names its own source
  // does the array read last serve instead.
  if (const std::vector<float>* floats = StateMaps::GetTArrayById(ref, mMaps.floatArrays)) {
    extent = (mMaps.floatSources[id] = ArrayAccessor<float>(accessor, floats)).Extent();
    size = floats->size();
  } else if (const std::vector<int>* ints = StateMaps::GetTArrayById(ref, mMaps.intArrays)) {
    extent = (mMaps.intSources[id] = ArrayAccessor<int>(accessor, ints)).Extent();
    size = ints->size();
  } else if (const std::vector<str>* names = StateMaps::GetTArrayById(ref, mMaps.nameArrays)) {
    extent = (mMaps.nameSources[id] = ArrayAccessor<str>(accessor, names)).Extent();
    size = names->size();
  } else if (ref == id && mMaps.lastFloats) {
    extent = (mMaps.floatSources[id] = ArrayAccessor<float>(accessor, mMaps.lastFloats)).Extent();
    size = mMaps.lastFloats->size();
  } else if (ref == id && mMaps.lastInts) {
    extent = (mMaps.intSources[id] = ArrayAccessor<int>(accessor, mMaps.lastInts)).Extent();
    size = mMaps.lastInts->size();
  } else if (ref == id && mMaps.lastNames) {
    extent = (mMaps.nameSources[id] = ArrayAccessor<str>(accessor, mMaps.lastNames)).Extent();
    size = mMaps.lastNames->size();
  } else {
    mBadSources.insert(id);
    Fault("source '" + id + "' reads the missing array '" + ref + "'");
    return false;
  }
  // An accessor with offset 0, count 24 and stride 3 needs 72 values, so an array of 70 fails. The
  // source is already in its map by now and has to be taken out again, or FindSource would hand it
  // out.
  if (extent <= size) return true;
  // Mends: items past the array's end read zeros as if they were data.
  mMaps.floatSources.erase(id);
  mMaps.intSources.erase(id);
  mMaps.nameSources.erase(id);
  mBadSources.insert(id);
  Fault(str::Printf("source '%s' needs %zu values of its array's %zu", id.c_str(), extent, size).c_str());
  return false;
}

// Values are taken row by row: k = 5 lands in m(1, 1), and k = 3, 7 and 11 form the translation
// column. The factor scales only that column, leaving rotation and scale as they are. A source
// with fewer than 16 params per item gives an empty list.
std::vector<TMat4> TDAEModelParser::ReadMatrices(const ArrayAccessor<float>& source, float factor) const {
  std::vector<TMat4> matrices;
  if (source.ParamCount() < 16) return matrices;
  for (unsigned i = 0; i < source.count; ++i) {
    TMat4 m;
    for (unsigned k = 0; k < 16; ++k) m(int(k / 4), int(k % 4)) = source(i, k);
    for (int r = 0; r < 3; ++r) m(r, 3) *= factor;
    matrices.push_back(m);
  }
  return matrices;
}

// The mesh joins the result list even when there is no asset manager. A taken name grows by
// underscores until it is free: "box", then "box_", then "box__".
void TDAEModelParser::CacheMesh(const TMeshPtr& mesh, const str& id) {
  mMeshes.PushBack(mesh);
  TAssetManager* manager = TAssetManager::GetInstance();
  if (!manager) return;
  str name(id.c_str());
  while (manager->FindAsset(name)) name += "_";
  manager->AddAsset(name, mesh, false);
}

// Any other name, an empty one included, means linear, and so does "NEAREST_MIPMAP_LINEAR".
TBasicEffect::EFilteringMode TDAEModelParser::FilterModeFromName(const str& name) {
  return name == "NONE" || name == "NEAREST" || name == "NEAREST_MIPMAP_NEAREST" ? TBasicEffect::kFilterNearest
                                                                                 : TBasicEffect::kFilterLinear;
}

// Names not listed here, "WRAP" among them, mean repeat. NotSet is never returned, so it marks a
// sampler that was not read.
TBasicEffect::ETextureMapMode TDAEModelParser::MapModeFromName(const str& name) {
  if (name == "MIRROR") return TBasicEffect::kMapMirror;
  return name == "CLAMP" || name == "BORDER" || name == "NONE" ? TBasicEffect::kMapClamp : TBasicEffect::kMapRepeat;
}

}  // namespace LS50
