// Collada geometries: one engine mesh per primitive element, with the index
// tuples of the document folded into engine vertices.
#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <tuple>

#include "model3d/dae_parser.h"

namespace LS50 {

// A document without geometries counts as a success. ReadMesh stands before "&& ok" so that it
// still runs after an earlier failure: one bad mesh fails the result but does not keep the others
// from being built.
bool TDAEModelParser::ReadGeometries() {
  const TiXmlElement* library = mRoot->FirstChildElement("library_geometries");
  if (!library) return true;
  bool ok = true;
  for (const TiXmlElement* geometry = library->FirstChildElement("geometry"); geometry;
       geometry = geometry->NextSiblingElement("geometry")) {
    for (const TiXmlElement* mesh = geometry->FirstChildElement("mesh"); mesh; mesh = mesh->NextSiblingElement("mesh"))
      ok = ReadMesh(Attr(geometry, "id"), mesh) && ok;
  }
  return ok;
}

// The sources must be read before the primitives, which look them up by id in mMaps.floatSources.
bool TDAEModelParser::ReadMesh(const str& geometryId, const TiXmlElement* mesh) {
  bool ok = true;
  for (const TiXmlElement* source = mesh->FirstChildElement("source"); source;
       source = source->NextSiblingElement("source"))
    ok = ReadSource(source) && ok;
  // A primitive's VERTEX input does not lead to the positions directly; they are named by the
  // POSITION input of the "vertices" element. The last one found wins, and an empty id is left for
  // ReadPrimitives to report.
  str positionId;
  for (const TiXmlElement* vertices = mesh->FirstChildElement("vertices"); vertices;
       vertices = vertices->NextSiblingElement("vertices")) {
    for (const TiXmlElement* input = vertices->FirstChildElement("input"); input;
         input = input->NextSiblingElement("input")) {
      if (Attr(input, "semantic") == "POSITION") positionId = RefAttr(input, "source");
    }
  }
  static const struct {
    const char* name;
    int kind;
  } kPrimitives[] = {{"triangles", 4}, {"trifans", 6}, {"tristrips", 5}, {"lines", 2}, {"linestrips", 3}};
  // Meshes are built kind by kind in the order of the table, not in document order: the triangles
  // of a geometry come before its lines even where the file lists the lines first.
  for (const auto& primitive : kPrimitives) {
    for (const TiXmlElement* element = mesh->FirstChildElement(primitive.name); element;
         element = element->NextSiblingElement(primitive.name))
      ok = ReadPrimitives(geometryId, positionId, element, primitive.kind) && ok;
  }
  // Polygons of any corner count are not read; they build no mesh and do
  // not fail the document.
  for (const char* name : {"polylist", "polygons"}) {
    for (const TiXmlElement* element = mesh->FirstChildElement(name); element;
         element = element->NextSiblingElement(name))
      Skip("the " + str(name) + " of geometry '" + geometryId + "'");
  }
  return ok;
}

namespace {

size_t IndexCount(int kind, size_t stride, size_t count) {
  switch (kind) {
    // Counts single integers, not vertices: two triangles with three inputs per corner need 3 * 2
    // * 3 = 18.
    case 4: return stride * count * 3;
    case 2: return stride * count * 2;
    case 5:
    case 6: return stride * count + 2;
    default: return stride * count + 1;
  }
}

}  // namespace

// Sorts the inputs of one primitive element by semantic, reads its index list, brings that to a
// usable length and hands both to BuildMesh. A false return means no mesh was built for this
// element.
bool TDAEModelParser::ReadPrimitives(const str& geometryId, const str& positionId,
                                     const TiXmlElement* element, int kind) {
  const str what = "geometry '" + geometryId + "' " + element->Value();
  const str material = Attr(element, "material");
  unsigned stride = 0;
  bool hasVertex = false, sourcesFound = true;
  TInput position, normal, colour;
  std::vector<TInput> texcoords;
  for (const TiXmlElement* input = element->FirstChildElement("input"); input;
       input = input->NextSiblingElement("input"), ++stride) {
    const str semantic = Attr(input, "semantic");
    const unsigned offset = UnsignedAttr(input, "offset");
    const unsigned set = UnsignedAttr(input, "set");
    // Once a lookup fails, sourcesFound stays false, but the loop runs on; the element is given up
    // only after its inputs have been gone through.
    auto source = [&]() {
      const ArrayAccessor<float>* found = FindSource(mMaps.floatSources, RefAttr(input, "source"), what);
      sourcesFound = sourcesFound && found;
      return TInput{found, offset};
    };
    if (semantic == "VERTEX") {
      hasVertex = true;
      // Only the offset is known here; the source is filled in below from positionId.
      position.offset = offset;
    } else if (semantic == "TEXCOORD") {
      // The vector is indexed by set number, so sets that the element leaves out stay as entries
      // without a source. A lone set 2 gives three entries, the first two empty, which the search
      // for texcoord below passes over.
      if (texcoords.size() < size_t(set) + 1) texcoords.resize(size_t(set) + 1);
      texcoords[set] = source();
    } else if (semantic == "NORMAL" && set == 0) {
      // Sets other than 0 are ignored without looking up their source, so a missing source there
      // does not fail the element.
      normal = source();
    } else if (semantic == "COLOR" && set == 0) {
      colour = source();
    }
  }
  // Mends: a mesh without an attribute it names drew wrong (black, untextured) without a word.
  if (!sourcesFound) return false;
  if (!hasVertex) {
    Fault(what + " has no VERTEX input");
    return false;
  }
  // Mends: a mesh without positions was built collapsed at the origin.
  if (positionId.ByteLength() == 0) {
    Fault(what + " has no positions");
    return false;
  }
  position.source = FindSource(mMaps.floatSources, positionId, what);
  if (!position.source) return false;
  const size_t needed = IndexCount(kind, stride, UnsignedAttr(element, "count"));
  const TiXmlElement* first = element->FirstChildElement("p");
  std::vector<int> indices = ParseInts(NodeText(first));
  if (indices.empty() || needed == 0) {
    Fault(what + " has no indices");
    return false;
  }
  // Strips and fans are read from the first "p" only, as far as the count
  // says. Where that list is shorter (the count names several strips, each
  // in a "p" of its own) it is read whole: made-up zeros would add
  // triangles to the first vertex.
  const bool strips = kind == 5 || kind == 6 || kind == 3;
  if (strips && first->NextSiblingElement("p"))
    Skip(str::Printf("%s: all but its first strip", what.c_str()).c_str());
  if (strips && indices.size() < needed) {
    // Drops a tuple cut off at the end: 7 integers at stride 2 become 6. The stride cannot be 0
    // here, since a VERTEX input was found and each input adds one.
    indices.resize(indices.size() - indices.size() % stride);
  } else if (indices.size() < needed) {
    // Mends: the zeros filled in drew made-up triangles to the first vertex.
    Fault(str::Printf("%s has %zu of its %zu indices", what.c_str(), indices.size(), needed).c_str());
    return false;
  } else {
    // Integers beyond what the count asks for are dropped: 20 read for two triangles at stride 3
    // are cut to 18.
    indices.resize(needed);
  }
  TInput texcoord;
  // Takes the lowest set number that has a source; a vertex has room for one pair of texture
  // coordinates, so further sets are not used.
  for (const TInput& candidate : texcoords) {
    if (candidate.source) {
      texcoord = candidate;
      break;
    }
  }
  // Normals win over colours: one vertex layout has room for one of them.
  if (normal.source) colour = TInput();
  return BuildMesh(geometryId, what, material, position, texcoord, normal, colour, stride, indices, kind);
}

namespace {

// The mesh takes a newly allocated copy of the vertices.
template <class V>
TMeshPtr NewMesh(const str& name, const std::vector<V>& vertices, const std::vector<uint16_t>& indices, int kind) {
  V* owned = new V[vertices.size()];
  std::copy(vertices.begin(), vertices.end(), owned);
  return TMeshPtr(new TMeshImpl(name, owned, int(vertices.size()), indices, kind));
}

}  // namespace

// Checks the indices, folds them into vertices of the layout that fits, then records the mesh with
// its position map and material. Nothing is recorded before the last step that can fail, so a
// false return leaves the parser's maps as they were.
bool TDAEModelParser::BuildMesh(const str& geometryId, const str& what, const str& material,
                                const TInput& position, const TInput& texcoord, const TInput& normal,
                                const TInput& colour, unsigned stride, const std::vector<int>& indices, int kind) {
  // Normals and colours share one slot in the checks and in the vertex key, as a mesh has at most
  // one of them; null means it has neither.
  const TInput* second = normal.source ? &normal : colour.source ? &colour : nullptr;
  const size_t vertexCount = indices.size() / stride;
  // Mends: an offset past the stride or an index past its source read outside the arrays;
  // every index is checked before anything is built.
  for (const TInput* input : {&position, second, &texcoord}) {
    if (!input || !input->source) continue;
    if (input->offset >= stride) {
      Fault(str::Printf("%s reads offset %u of %u", what.c_str(), input->offset, stride).c_str());
      return false;
    }
    for (size_t k = 0; k < vertexCount; ++k) {
      // Tuple k starts at k * stride: with stride 3 and offset 1, the third vertex (k = 2) reads
      // indices[7].
      const int index = indices[k * stride + input->offset];
      if (index < 0 || unsigned(index) >= input->source->count) {
        Fault(str::Printf("%s has the index %d past its source's %u items", what.c_str(), index,
                          input->source->count).c_str());
        return false;
      }
    }
  }
  TPositionMap positionMap;
  std::vector<uint16_t> engineIndices;
  TMeshPtr mesh;
  const str name(geometryId.c_str());
  if (colour.source) {
    std::vector<TLitVert> vertices;
    if (!BuildLitVertices(what, position, texcoord, colour, stride, indices, vertices, engineIndices, positionMap))
      return false;
    mesh = NewMesh(name, vertices, engineIndices, kind);
  } else {
    std::vector<TVert> vertices;
    if (!BuildVertices(what, position, texcoord, normal, stride, indices, vertices, engineIndices, positionMap))
      return false;
    mesh = NewMesh(name, vertices, engineIndices, kind);
  }
  // The map tells which engine vertices each document position was turned into. It is swapped in
  // rather than copied, which leaves the local one empty.
  mPositionMaps[mesh].swap(positionMap);
  CacheMesh(mesh, geometryId);
  // One geometry can yield several meshes, all with the geometry's id as their name, so they are
  // kept as a list, each paired with its own material.
  mGeometryMeshes[geometryId].push_back(TMeshMaterialData(mesh, material));
  return true;
}

// Gives 0 for a missing source or component, so a source with two components per position yields z
// = 0. The item number is not checked here: BuildMesh has already compared it with the source's
// count.
float TDAEModelParser::Param(const TInput& input, int item, unsigned param) {
  return input.source && param < input.source->ParamCount() ? (*input.source)(unsigned(item), param) : 0.0f;
}

// Collada indexes each attribute separately, whereas the engine has one index per vertex, so each
// distinct tuple of position, second attribute and texture coordinate becomes one vertex. The
// tuples (0,0), (1,0), (0,0) give two vertices and the engine indices 0, 1, 0. A position used
// with two different normals becomes two vertices, both listed under it in positionMap.
bool TDAEModelParser::FoldVertices(const str& what, const TInput& position, const TInput& second,
                                   const TInput& texcoord, unsigned stride, const std::vector<int>& indices,
                                   const std::function<void(int, int, int)>& add, std::vector<uint16_t>& engineIndices,
                                   TPositionMap& positionMap) {
  auto index = [&](const TInput& input, size_t k) {
    // INT_MIN marks an absent input. It is the same for each tuple, so it splits no vertices, and
    // it cannot equal a real index, as those were checked to be non-negative.
    return input.source ? indices[k * stride + input.offset] : INT_MIN;
  };
  std::map<std::tuple<int, int, int>, uint16_t> known;
  const size_t vertexCount = indices.size() / stride;
  for (size_t k = 0; k < vertexCount; ++k) {
    const int p = index(position, k), s = index(second, k), t = index(texcoord, k);
    auto found = known.find(std::make_tuple(p, s, t));
    if (found == known.end()) {
      // The number of known tuples is the index of the vertex that add is about to append. This
      // holds only if the vertex list starts empty and add appends exactly one vertex per call.
      const size_t next = known.size();
      // Mends: a 16-bit index past 65535 would wrap onto the first vertices.
      if (next > 0xffff) {
        Fault(what + " has more than 65536 distinct vertices");
        return false;
      }
      found = known.emplace(std::make_tuple(p, s, t), uint16_t(next)).first;
      positionMap[unsigned(p)].push_back(uint16_t(next));
      add(p, s, t);
    }
    // Pushed for repeated tuples too, so the engine list keeps the document's order and length, on
    // which the primitive kind depends.
    engineIndices.push_back(found->second);
  }
  return true;
}

// Applies mUnitScale, the same factor that is passed to ReadMatrices for animations, so that
// vertices and bone translations stay in one unit. Normals are directions and are not scaled.
TVec3 TDAEModelParser::VertexPosition(const TInput& position, int item) const {
  return TVec3(Param(position, item, 0) * mUnitScale, Param(position, item, 1) * mUnitScale,
               Param(position, item, 2) * mUnitScale);
}

TVec2 TDAEModelParser::VertexUv(const TInput& texcoord, int item) {
  TVec2 uv;
  if (!texcoord.source) return uv;
  uv.x = Param(texcoord, item, 0);
  // Turns the vertical axis over: 0.25 becomes 0.75. A source with a single component is handled
  // apart, because Param's 0 for the missing one would be flipped to 1.
  uv.y = texcoord.source->ParamCount() > 1 ? 1.0f - Param(texcoord, item, 1) : 0.0f;
  return uv;
}

bool TDAEModelParser::BuildVertices(const str& what, const TInput& position, const TInput& texcoord,
                                    const TInput& normal, unsigned stride, const std::vector<int>& indices,
                                    std::vector<TVert>& vertices, std::vector<uint16_t>& engineIndices,
                                    TPositionMap& positionMap) {
  // Called by FoldVertices once per distinct tuple; s is a normal index here and means nothing
  // without a normal source, hence the test before it is used.
  auto add = [&](int p, int s, int t) {
    TVert v;
    v.position = VertexPosition(position, p);
    if (normal.source)
      v.normal = TVec3(Param(normal, s, 0), Param(normal, s, 1), Param(normal, s, 2));
    v.uv = VertexUv(texcoord, t);
    vertices.push_back(v);
  };
  return FoldVertices(what, position, normal, texcoord, stride, indices, add, engineIndices, positionMap);
}

bool TDAEModelParser::BuildLitVertices(const str& what, const TInput& position, const TInput& texcoord,
                                       const TInput& colour, unsigned stride, const std::vector<int>& indices,
                                       std::vector<TLitVert>& vertices, std::vector<uint16_t>& engineIndices,
                                       TPositionMap& positionMap) {
  auto add = [&](int p, int s, int t) {
    // Unlike Param, this lets the caller choose the value of a missing component. It reads
    // colour.source without a null test, as BuildMesh comes here only when there is one.
    auto channel = [&](unsigned param, float fallback) {
      return param < colour.source->ParamCount() ? Param(colour, s, param) : fallback;
    };
    TLitVert v;
    v.position = VertexPosition(position, p);
    // Mends: alpha 0 left a vertex-coloured mesh fully transparent wherever it
    // blends; opaque unless the colour source carries an alpha of its own.
    v.color = TColor32(TColor(channel(0, 0), channel(1, 0), channel(2, 0), channel(3, 1.0f)));
    v.uv = VertexUv(texcoord, t);
    vertices.push_back(v);
  };
  // The colour takes the second slot of the key, so corners that share a position but differ in
  // colour index stay separate vertices.
  return FoldVertices(what, position, colour, texcoord, stride, indices, add, engineIndices, positionMap);
}

}  // namespace LS50
