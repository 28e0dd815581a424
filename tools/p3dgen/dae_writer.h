#pragma once
// Writes Collada documents from the engine's own meshes, skins, skeletons
// and animation channels, so that a model can be written both as p3d and as
// Collada from one set of objects. Each vertex of a mesh becomes one
// position, one normal or colour and one texture coordinate, so the reader
// folds them back into the same vertices in the same order.

#include <string>
#include <vector>

#include "core/base/colour.h"
#include "model3d/animation_3d.h"
#include "model3d/mesh.h"
#include "model3d/skeleton.h"
#include "model3d/skin_mesh.h"

class TiXmlElement;
class TiXmlDocument;

class TDaeWriter {
 public:
  TDaeWriter();
  ~TDaeWriter();
  TDaeWriter(const TDaeWriter&) = delete;
  TDaeWriter& operator=(const TDaeWriter&) = delete;

  // A triangle-list mesh as the geometry of that id.
  void AddGeometry(const std::string& id, const LS50::TMesh& mesh, const std::string& materialSymbol);
  // A lambert material whose diffuse colour is the picture of that file
  // name (looked up in the model's texture folder).
  void AddTexturedMaterial(const std::string& id, const std::string& imageFile);
  void AddColourMaterial(const std::string& id, const LS50::TColor& diffuse, bool flat);
  void AddSkin(const std::string& controllerId, const std::string& geometryId,
               const std::vector<LS50::TSkinMesh::TVertexSkinInfo>& infos, const std::vector<LS50::TMat4>& offsets,
               const std::vector<std::string>& jointNames);
  // Nodes: the visual scene, or a node returned before, as the parent.
  TiXmlElement* AddVisualScene(const std::string& id);
  TiXmlElement* AddNode(TiXmlElement* parent, const std::string& id, const std::string& sid, const LS50::TMat4& matrix);
  void AddGeometryInstance(TiXmlElement* node, const std::string& geometryId, const std::string& symbol,
                           const std::string& materialId);
  void AddControllerInstance(TiXmlElement* node, const std::string& controllerId, const std::string& skeletonRoot,
                             const std::string& symbol, const std::string& materialId);
  void AddCamera(TiXmlElement* node, const std::string& id, float fovY);
  // One matrix channel per animated node, keys spread evenly over duration.
  void AddAnimation(const LS50::TAnimationChannel& channel, float duration);
  // A scene element that instances the visual scene.
  void AddScene(const std::string& visualSceneId);

  bool Save(const std::string& path) const;

  // The document text (for tests and fixtures that break it on purpose).
  std::string Text() const;

 private:
  TiXmlElement* Library(const char* name);
  TiXmlElement* FloatSource(TiXmlElement* parent, const std::string& id, const std::vector<float>& values,
                            const std::vector<std::string>& params, const char* type = "float");

  TiXmlDocument* mDocument;
  TiXmlElement* mRoot;
};

LS50::TMat4 ComposeMatrix(const LS50::TQuat& rotation, const LS50::TVec3& translation);
