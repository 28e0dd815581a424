// Collada visual scenes, skin controllers and the skeletons of node trees:
// one skinned model per instanced visual scene.
#include <tinyxml.h>

#include <algorithm>
#include <utility>

#include "model3d/dae_parser.h"
#include "model3d/skin_mesh.h"
#include "model3d/skinned_model.h"

namespace LS50 {

namespace {

// Visits the direct children of that name in document order. A null parent counts as one without
// children, so ReadSkin can pass a missing "joints" element unchecked.
template <class Visit>
void ForEachChild(const TiXmlElement* parent, const char* name, Visit visit) {
  for (const TiXmlElement* child = parent ? parent->FirstChildElement(name) : nullptr; child;
       child = child->NextSiblingElement(name))
    visit(child);
}

// The nodes from node down to the node of that id; empty when it is not
// below node.
bool PathTo(const TiXmlElement* node, const str& id, std::vector<const TiXmlElement*>& path) {
  // The node is pushed before its test and popped again only when its whole subtree fails. On
  // success path therefore runs from the starting node to the match; on failure it is left as it
  // came in.
  path.push_back(node);
  if (Attr(node, "id") == id) return true;
  for (const TiXmlElement* child = node->FirstChildElement("node"); child; child = child->NextSiblingElement("node")) {
    if (PathTo(child, id, path)) return true;
  }
  path.pop_back();
  return false;
}

// The deepest node whose subtree holds both ids; "" when none does.
str CommonAncestor(const TiXmlElement* scene, const str& a, const str& b) {
  // Equal ids are returned at once, without a look whether the scene holds them.
  if (a == b) return a;
  for (const TiXmlElement* top = scene->FirstChildElement("node"); top; top = top->NextSiblingElement("node")) {
    std::vector<const TiXmlElement*> pathA, pathB;
    if (!PathTo(top, a, pathA) || !PathTo(top, b, pathB)) continue;
    // Both paths begin at top, so index 0 always agrees, and k moves on while the next nodes are
    // the same. The paths hip, spine, armL and hip, spine, armR stop at k = 1, the spine. When one
    // node lies above the other, the shorter path ends the loop and the upper node is the answer.
    size_t k = 0;
    while (k + 1 < pathA.size() && k + 1 < pathB.size() && pathA[k + 1] == pathB[k + 1]) ++k;
    return Attr(pathA[k], "id");
  }
  return str();
}

// Depth first and parent before children, so of several nodes with the same id the first in the
// document wins.
const TiXmlElement* FindNode(const TiXmlElement* node, const str& id) {
  if (Attr(node, "id") == id) return node;
  for (const TiXmlElement* child = node->FirstChildElement("node"); child; child = child->NextSiblingElement("node")) {
    if (const TiXmlElement* found = FindNode(child, id)) return found;
  }
  return nullptr;
}

}  // namespace

// Works in two passes: every visual scene is read into mSceneMeshes first, then each "scene"
// element looks up the one it instances and becomes a model. A visual scene that is read but not
// instanced gives no model, and neither does one without meshes.
bool TDAEModelParser::ReadScenes() {
  bool ok = true;
  ForEachChild(mRoot, "library_visual_scenes", [&](const TiXmlElement* library) {
    // The read stands left of the && so that it runs even after an earlier failure; with ok first,
    // one bad scene would stop the rest from being read. The other loops of the reader keep the
    // same order.
    ForEachChild(library, "visual_scene", [&](const TiXmlElement* scene) { ok = ReadVisualScene(scene) && ok; });
  });
  ForEachChild(mRoot, "scene", [&](const TiXmlElement* scene) {
    const TiXmlElement* instance = scene->FirstChildElement("instance_visual_scene");
    if (!instance) return;
    const str id = RefAttr(instance, "url");
    auto found = mSceneMeshes.find(id);
    if (found == mSceneMeshes.end() || found->second.empty()) return;
    if (TModelPtr model = BuildModel(id, found->second)) mModels.PushBack(model);
  });
  return ok;
}

// The root must be known before the first ReadNode call, because one root serves all controllers
// of the scene and a skeleton reference deep in the last node can still move it upwards.
bool TDAEModelParser::ReadVisualScene(const TiXmlElement* scene) {
  str root;
  ForEachChild(scene, "node", [&](const TiXmlElement* node) { FindSkeletonRoot(node, root, scene); });
  bool ok = true;
  mSceneMeshes[Attr(scene, "id")];
  ForEachChild(scene, "node", [&](const TiXmlElement* node) { ok = ReadNode(node, Attr(scene, "id"), root) && ok; });
  return ok;
}

// Folds the skeleton references at and below node into one root. The first reference is taken as
// it is; each later one replaces root by the deepest node above both. With armL and then armR
// below spine, root goes from armL to spine. When there is no common node with an id, root stays
// as it was.
void TDAEModelParser::FindSkeletonRoot(const TiXmlElement* node, str& root, const TiXmlElement* scene) {
  ForEachChild(node, "instance_controller", [&](const TiXmlElement* instance) {
    ForEachChild(instance, "skeleton", [&](const TiXmlElement* skeleton) {
      const str text = NodeText(skeleton);
      const str r = text.ByteLength() == 0 ? text : text.Substr(1);
      if (root.ByteLength() == 0) {
        root = r;
      } else {
        const str common = CommonAncestor(scene, r, root);
        if (common.ByteLength() != 0) root = common;
      }
    });
  });
  ForEachChild(node, "node", [&](const TiXmlElement* child) { FindSkeletonRoot(child, root, scene); });
}

// Adds the meshes of node, then those of its child nodes, to the list of the scene. Controllers
// pass the skeleton root on and geometries pass an empty one, which is how ReadInstance tells
// which map to search.
bool TDAEModelParser::ReadNode(const TiXmlElement* node, const str& sceneId, const str& root) {
  const str nodeId = Attr(node, "id");
  bool ok = true;
  // The recursive calls ask for the same sceneId, whose entry exists from here on, so they insert
  // nothing that could disturb this reference.
  TMeshList& list = mSceneMeshes[sceneId];
  ForEachChild(node, "instance_controller",
               [&](const TiXmlElement* instance) { ok = ReadInstance(nodeId, instance, root, list) && ok; });
  ForEachChild(node, "instance_geometry",
               [&](const TiXmlElement* instance) { ok = ReadInstance(nodeId, instance, str(), list) && ok; });
  ForEachChild(node, "node", [&](const TiXmlElement* child) { ok = ReadNode(child, sceneId, root) && ok; });
  return ok;
}

bool TDAEModelParser::ReadInstance(const str& nodeId, const TiXmlElement* element, const str& root,
                                   TMeshList& list) {
  const str id = RefAttr(element, "url");
  // Marks where the entries of this instance begin, so that the loop below leaves those of earlier
  // instances alone.
  const size_t before = list.size();
  bool ok = true;
  if (root.ByteLength() != 0) {
    ok = ControllerMeshes(list, id, root);
  } else {
    auto found = mGeometryMeshes.find(id);
    if (found != mGeometryMeshes.end()) list.insert(list.end(), found->second.begin(), found->second.end());
  }
  const TiXmlElement* bind = element->FirstChildElement("bind_material");
  const TiXmlElement* common = bind ? bind->FirstChildElement("technique_common") : nullptr;
  // The new entries are copies and still carry the material symbol of the geometry. The binding
  // turns it into a material id for this instance only, so another instance of the same mesh can
  // bind other materials. A symbol without a binding stays as it is.
  for (size_t k = before; k < list.size(); ++k) {
    TMeshMaterialData& entry = list[k];
    entry.nodeId = nodeId;
    for (const TiXmlElement* material = common ? common->FirstChildElement("instance_material") : nullptr; material;
         material = material->NextSiblingElement("instance_material")) {
      if (Attr(material, "symbol") == entry.material) {
        entry.material = RefAttr(material, "target");
        // Without the break a renamed entry could match again: with a bound to b and b bound to c,
        // a would end up as c.
        break;
      }
    }
  }
  return ok;
}

// Skins are built when a controller is first instanced and kept under its id, so later instances
// only copy the entries. If some of its skins fail, those that were built are still added and the
// result is false.
bool TDAEModelParser::ControllerMeshes(TMeshList& list, const str& controllerId, const str& root) {
  auto found = mControllerMeshes.find(controllerId);
  bool ok = true;
  if (found == mControllerMeshes.end()) {
    const TiXmlElement* controller = nullptr;
    ForEachChild(mRoot, "library_controllers", [&](const TiXmlElement* library) {
      ForEachChild(library, "controller", [&](const TiXmlElement* candidate) {
        if (!controller && Attr(candidate, "id") == controllerId) controller = candidate;
      });
    });
    if (!controller) return false;
    ok = ReadController(controller);
    // Looked up again whatever ReadController returned: a skin without weights is no failure, yet
    // it leaves no entry.
    found = mControllerMeshes.find(controllerId);
    if (found == mControllerMeshes.end()) return false;
  }
  // Taken by value, so that the root of this instance is not written into the cached entries.
  for (TMeshMaterialData entry : found->second) {
    entry.skeletonRoot = root;
    list.push_back(entry);
  }
  return ok;
}

// Builds one skinned mesh for each mesh the source geometry was split into. The geometry must have
// been read before, since nothing here reads it on demand.
bool TDAEModelParser::ReadController(const TiXmlElement* controller) {
  const TiXmlElement* skin = controller->FirstChildElement("skin");
  if (!skin) return false;
  auto found = mGeometryMeshes.find(RefAttr(skin, "source"));
  if (found == mGeometryMeshes.end() || found->second.empty()) {
    Skip("the skin of controller '" + Attr(controller, "id") + "', whose geometry '" + RefAttr(skin, "source") +
         "' built no mesh");
    return false;
  }
  // A copy, so the loop does not depend on mGeometryMeshes staying unchanged while skins are built
  // and cached.
  const TMeshList entries = found->second;
  bool ok = true;
  for (const TMeshMaterialData& entry : entries) ok = ReadSkin(Attr(controller, "id"), skin, entry) && ok;
  return ok;
}

// Collects the parts of one skin in data, then lets CheckSkin test it before BuildSkinMesh, which
// indexes without checks of its own. A skin lacking vertex weights, their lists or a needed input
// builds nothing and only returns whether its sources were read well.
bool TDAEModelParser::ReadSkin(const str& controllerId, const TiXmlElement* skin,
                               const TMeshMaterialData& entry) {
  TSkinData data;
  data.controllerId = controllerId;
  data.what = "skin of controller '" + controllerId + "'";
  bool ok = true;
  // The sources go into mMaps here; the FindSource calls further down rely on that.
  ForEachChild(skin, "source", [&](const TiXmlElement* source) { ok = ReadSource(source) && ok; });
  if (const TiXmlElement* matrix = skin->FirstChildElement("bind_shape_matrix")) {
    if (!ParseMatrix(NodeText(matrix), mUnitScale, data.bindShape))
      Fault(data.what + " has a short bind shape matrix; it is taken as the identity");
  }
  const TiXmlElement* weightsElement = skin->FirstChildElement("vertex_weights");
  if (!weightsElement) return ok;
  str weightId;
  bool hasJoint = false;
  // A slot is the place of an input within one group of "v". With JOINT first and WEIGHT second,
  // inputs is 2, and "0 1 2 0" reads as joint 0 with weight 1, then joint 2 with weight 0.
  for (const TiXmlElement* input = weightsElement->FirstChildElement("input"); input;
       input = input->NextSiblingElement("input"), ++data.inputs) {
    const str semantic = Attr(input, "semantic");
    if (semantic == "JOINT") {
      data.jointSlot = data.inputs;
      hasJoint = true;
    } else if (semantic == "WEIGHT") {
      data.weightSlot = data.inputs;
      weightId = RefAttr(input, "source");
    }
  }
  const TiXmlElement* vcount = weightsElement->FirstChildElement("vcount");
  const TiXmlElement* v = weightsElement->FirstChildElement("v");
  if (!vcount || !v) return ok;
  data.v = ParseInts(NodeText(v));
  data.vcount = ParseInts(NodeText(vcount));
  // Makes the list exactly "count" long: missing entries become vertices without influences,
  // surplus ones are cut off.
  data.vcount.resize(UnsignedAttr(weightsElement, "count"), 0);
  str namesId, bindId;
  ForEachChild(skin->FirstChildElement("joints"), "input", [&](const TiXmlElement* input) {
    const str semantic = Attr(input, "semantic");
    if (semantic == "JOINT") namesId = RefAttr(input, "source");
    if (semantic == "INV_BIND_MATRIX") bindId = RefAttr(input, "source");
  });
  if (!hasJoint || weightId.ByteLength() == 0 || bindId.ByteLength() == 0) return ok;
  const ArrayAccessor<float>* binds = FindSource(mMaps.floatSources, bindId, data.what);
  data.weights = FindSource(mMaps.floatSources, weightId, data.what);
  data.names = namesId.ByteLength() == 0 ? nullptr : FindSource(mMaps.nameSources, namesId, data.what);
  // Joint names are optional, but a name source that is referenced and not found is a failure.
  if (!binds || !data.weights || (namesId.ByteLength() != 0 && !data.names)) return false;
  // Read unscaled, because BuildSkinMesh applies the unit scale to the inverse of these matrices.
  data.binds = ReadMatrices(*binds, 1.0f);
  // Mends: a bind source of no 4x4 items gave no matrices; skinning read past them.
  if (data.binds.size() != binds->count || data.binds.empty()) {
    Fault(data.what + " has no 4x4 bind matrices");
    return false;
  }
  return CheckSkin(data) && BuildSkinMesh(data, entry) && ok;
}

// Counts and indices that would read past "v", the weights or the joints
// while the skin is built are refused with a line first.
bool TDAEModelParser::CheckSkin(const TSkinData& data) {
  const str& what = data.what;
  if (data.names && data.names->count != data.binds.size()) {
    Fault(str::Printf("%s names %u joints for %zu bind matrices", what.c_str(), data.names->count,
                      data.binds.size()).c_str());
    return false;
  }
  // Influence counts of 2 and 1 with two inputs need (2 + 1) * 2 = 6 values. More values than that
  // in "v" are accepted and ignored.
  size_t total = 0;
  for (int n : data.vcount) {
    if (n < 0) {
      Fault(what + " has a negative influence count");
      return false;
    }
    total += size_t(n) * data.inputs;
  }
  if (total > data.v.size()) {
    Fault(str::Printf("%s needs %zu joint and weight indices of its %zu", what.c_str(), total, data.v.size()).c_str());
    return false;
  }
  // The step cannot be 0, since ReadSkin comes here only with a JOINT and a WEIGHT input counted.
  for (size_t e = 0; e < total; e += data.inputs) {
    const int joint = data.v[e + data.jointSlot], weight = data.v[e + data.weightSlot];
    // Joint -1 is let through: BuildSkinMesh casts it to 65535, the slot that means no bone.
    if (joint < -1 || joint >= int(data.binds.size()) || weight < 0 || unsigned(weight) >= data.weights->count) {
      Fault(str::Printf("%s has the joint %d and weight %d past its %zu joints and %u weights", what.c_str(), joint,
                        weight, data.binds.size(), data.weights->count).c_str());
      return false;
    }
  }
  return true;
}

// Expects data that passed CheckSkin. It turns the influences per Collada position into infos per
// mesh vertex, wraps the mesh in a TSkinMesh and files it under the controller id for
// ControllerMeshes.
bool TDAEModelParser::BuildSkinMesh(TSkinData& data, const TMeshMaterialData& entry) {
  for (TMat4& bind : data.binds) {
    if (mUnitScale != 1.0f) {
      // The unit scale belongs on the translation of the bone's own placement, so the matrix is
      // inverted, scaled and inverted back. At scale 0.01 a bind translation of -10 becomes 10,
      // then 0.1, then -0.1.
      TMat4 inverse = bind.Inverse();
      for (int r = 0; r < 3; ++r) inverse(r, 3) *= mUnitScale;
      bind = inverse.Inverse();
    }
    // The bind shape acts first, then the bind matrix, so one matrix per bone does both. Its
    // translation was already scaled by ParseMatrix.
    bind = bind * data.bindShape;
  }
  const TMesh& mesh = *entry.mesh;
  std::vector<TSkinMesh::TVertexSkinInfo> infos(size_t(mesh.GetVertexCount()));
  const auto& positionMap = mPositionMaps[entry.mesh];
  size_t start = 0;
  for (size_t i = 0; i < data.vcount.size(); ++i) {
    const size_t n = size_t(data.vcount[i]);
    // One position may have become several vertices, which all get the same info. A position this
    // mesh does not use is missing from the map.
    auto at = positionMap.find(unsigned(i));
    if (at != positionMap.end()) {
      std::vector<std::pair<float, int>> pairs;
      for (size_t k = 0; k < n; ++k) {
        const size_t e = start + k * data.inputs;
        pairs.emplace_back((*data.weights)(unsigned(data.v[e + data.weightSlot]), 0), data.v[e + data.jointSlot]);
      }
      // Heaviest first, as only the first four are kept. Ties go to the higher joint, so the order
      // in the file does not decide which influence is dropped.
      std::sort(pairs.begin(), pairs.end(), [](const std::pair<float, int>& a, const std::pair<float, int>& b) {
        return a.first != b.first ? a.first > b.first : a.second > b.second;
      });
      const size_t kept = std::min<size_t>(n, 4);
      float sum = 0;
      for (size_t k = 0; k < kept; ++k) sum += pairs[k].first;
      TSkinMesh::TVertexSkinInfo info;
      // Without any weight the vertex follows no bone (slot 65535 is none).
      if (sum > 0) {
        for (size_t k = 0; k < 4; ++k) {
          info.bones[k] = k < kept ? uint16_t(pairs[k].second) : uint16_t(0xffff);
          // Dividing by the sum of the kept weights makes them add up to 1 again. Of 0.5, 0.2,
          // 0.1, 0.1 and 0.1 the last is dropped, and the first becomes 0.5 / 0.9, about 0.56.
          info.weights[k] = k < kept ? pairs[k].first / sum : 0.0f;
        }
      }
      for (uint16_t vertex : at->second) infos[vertex] = info;
    }
    // Moves on for unused positions too; otherwise the next position would read the influences of
    // this one.
    start += n * data.inputs;
  }
  std::vector<str> boneNames;
  for (unsigned j = 0; data.names && j < data.names->count; ++j) boneNames.push_back(str((*data.names)(j, 0).c_str()));
  TMeshPtr skinned(new TSkinMesh(str(data.controllerId.c_str()), entry.mesh, infos, data.binds, boneNames));
  CacheMesh(skinned, data.controllerId);
  mControllerMeshes[data.controllerId].push_back(TMeshMaterialData(skinned, entry.material));
  return true;
}

// A model has one skeleton, that of the first entry with a root. Entries with a different root are
// left out, while rigid ones without a root stay. If the skeleton cannot be built, the model is
// still made, with an empty pointer.
TModelPtr TDAEModelParser::BuildModel(const str& sceneId, const TMeshList& list) {
  TQmLinkList<TModel::TModelMeshData> entries;
  str root;
  for (const TMeshMaterialData& entry : list) {
    if (!entry.mesh) continue;
    if (root.ByteLength() != 0 && entry.skeletonRoot.ByteLength() != 0 && entry.skeletonRoot != root) continue;
    if (root.ByteLength() == 0) root = entry.skeletonRoot;
    TModel::TModelMeshData data(entry.mesh);
    GetEffectForMaterial(data.effect, entry.material);
    // The node id is also the second name ReadBones gives each bone.
    data.boneName = str(entry.nodeId.c_str());
    entries.PushBack(data);
  }
  TSkeletonPtr skeleton;
  if (root.ByteLength() != 0) GetSkeleton(skeleton, root);
  return TModelPtr(new TSkinnedModel(str(sceneId.c_str()), skeleton, entries, TMat4()));
}

// Skeletons are shared through mSkeletons by root id. Only a finished one is stored, so a failed
// look-up searches the document again next time.
bool TDAEModelParser::GetSkeleton(TSkeletonPtr& out, const str& rootId) {
  auto found = mSkeletons.find(rootId);
  if (found != mSkeletons.end()) {
    out = found->second;
    return bool(out);
  }
  const TiXmlElement* rootNode = nullptr;
  ForEachChild(mRoot, "library_visual_scenes", [&](const TiXmlElement* library) {
    ForEachChild(library, "visual_scene", [&](const TiXmlElement* scene) {
      ForEachChild(scene, "node", [&](const TiXmlElement* node) {
        if (!rootNode) rootNode = FindNode(node, rootId);
      });
    });
  });
  if (!rootNode) return false;
  std::vector<TBone> bones;
  ReadBones(rootNode, -1, bones);
  if (bones.empty()) return false;
  // ReadBones adds a parent before its children, so the front bone is the root.
  out.reset(new TSkeleton(bones.front().GetJointName(), bones));
  mSkeletons[rootId] = out;
  return true;
}

// Appends node and its subtree, parents first, so a parent index is always smaller than the bone's
// own; the root has -1. A node without a matrix gets the identity.
void TDAEModelParser::ReadBones(const TiXmlElement* node, int parent, std::vector<TBone>& bones) {
  TMat4 local;
  if (const TiXmlElement* matrix = node->FirstChildElement("matrix")) {
    if (!ParseMatrix(NodeText(matrix), mUnitScale, local))
      Fault("node '" + Attr(node, "id") + "' has a short matrix; it stands at its parent's place");
  }
  const str id = Attr(node, "id");
  // Ends the whole branch: the children of a node without an id are not visited either.
  if (id.ByteLength() == 0) return;
  str name = Attr(node, "sid");
  // A node without a sid still becomes a bone, so that its transform stays in the chain above its
  // children.
  if (name.ByteLength() == 0) name = "NOT_A_BONE";
  // Taken before the push, so it is the place of the new bone. A root at 0 with child 1 and
  // grandchild 2 gives its second child index 3 and parent 0.
  const int index = int(bones.size());
  bones.push_back(TBone(str(name.c_str()), str(id.c_str()), parent, local));
  ForEachChild(node, "node", [&](const TiXmlElement* child) { ReadBones(child, index, bones); });
}

}  // namespace LS50
