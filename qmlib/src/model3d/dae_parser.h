#pragma once
// The Collada (".dae") reader: turns one document's geometries, skins, node
// trees, materials and node animations into the engine's meshes, skinned
// meshes, skeletons, models, 3D effects and skeletal animations. All the
// work happens in the constructor (on the loader thread, inside the model
// file's load); the caller then takes the result lists. Meshes are cached
// in the asset manager as they are built. An element whose indices, counts
// or sources do not hold together is dropped with one log line; the rest of
// the document is still read.

#include <functional>
#include <map>
#include <set>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/qm_link_list.h"
#include "core/base/str.h"
#include "model3d/animation_3d.h"
#include "model3d/camera.h"
#include "model3d/dae_values.h"
#include "model3d/effect.h"
#include "model3d/mesh.h"
#include "model3d/model.h"
#include "model3d/skeleton.h"

class TiXmlElement;

namespace LS50 {

class T3dEffect;
class TTexture;

class TDAEModelParser {
 public:
  // Items of an array as an "accessor" element lays them out: count items of
  // stride values from offset, each named parameter one value of the item.
  template <class T>
  struct ArrayAccessor {
    ArrayAccessor() = default;
    ArrayAccessor(const TiXmlElement* accessor, const std::vector<T>* values);

    // The shared zero element for reads with no value behind them.
    const T& operator()(unsigned item, unsigned param) const;
    // How many values the accessor needs of its array.
    size_t Extent() const { return count == 0 ? 0 : size_t(offset) + size_t(count) * stride; }
    size_t ParamCount() const { return params.size(); }

    const std::vector<T>* array = nullptr;
    unsigned count = 0;
    unsigned offset = 0;
    unsigned stride = 1;
    std::vector<unsigned> params;
    static const T dummyT;
  };

  // The arrays and sources of one document, by id. The first array of an id
  // wins; a source whose accessor names its own id reads the array read last.
  struct StateMaps {
    std::map<str, std::vector<int>> intArrays;
    std::map<str, std::vector<float>> floatArrays;
    std::map<str, std::vector<str>> nameArrays;
    std::map<str, ArrayAccessor<float>> floatSources;
    std::map<str, ArrayAccessor<int>> intSources;
    std::map<str, ArrayAccessor<str>> nameSources;
    str lastArrayId;
    const std::vector<int>* lastInts = nullptr;
    const std::vector<float>* lastFloats = nullptr;
    const std::vector<str>* lastNames = nullptr;

    template <class T>
    static const std::vector<T>* GetTArrayById(const str& id,
                                               const std::map<str, std::vector<T>>& arrays) {
      auto it = arrays.find(id);
      return it == arrays.end() ? nullptr : &it->second;
    }
    template <class T>
    static const ArrayAccessor<T>* GetTSourceByName(const str& id,
                                                    const std::map<str, ArrayAccessor<T>>& sources) {
      auto it = sources.find(id);
      return it == sources.end() ? nullptr : &it->second;
    }
    bool HasSource(const str& id) const {
      return floatSources.count(id) || intSources.count(id) || nameSources.count(id);
    }
  };

  // One mesh as a geometry, controller or scene lists it.
  struct TMeshMaterialData {
    TMeshMaterialData(const TMeshPtr& m, const str& symbol) : mesh(m), material(symbol) {}
    TMeshPtr mesh;
    str material;
    str skeletonRoot;
    str nodeId;
  };
  typedef std::vector<TMeshMaterialData> TMeshList;

  struct TextureSampler {
    boost::shared_ptr<TTexture> texture;
    TBasicEffect::EFilteringMode filteringMode = TBasicEffect::kFilterNotSet;
    TBasicEffect::ETextureMapMode mapS = TBasicEffect::kMapNotSet;
    TBasicEffect::ETextureMapMode mapT = TBasicEffect::kMapNotSet;
  };

  // An empty texture folder means the folder "textures" beside the file.
  TDAEModelParser(const str& fileName, const TiXmlElement* root, const str& textureFolder);
  TDAEModelParser(const TDAEModelParser&) = delete;
  TDAEModelParser& operator=(const TDAEModelParser&) = delete;

  bool Succeeded() const { return mSuccess; }
  const TQmLinkList<TCameraPtr>& GetCameras() const { return mCameras; }
  const TQmLinkList<TMeshPtr>& GetMeshes() const { return mMeshes; }
  const TQmLinkList<TAnimationPtr>& GetAnimations() const { return mAnimations; }
  const TQmLinkList<TModelPtr>& GetModels() const { return mModels; }
  float GetUnitScale() const { return mUnitScale; }
  const str& GetTextureFolder() const { return mTextureFolder; }
  const StateMaps& GetStateMaps() const { return mMaps; }

  // The arrays of a "source" element and its accessor.
  bool ReadSource(const TiXmlElement* source);

  // Texture filter and wrap names of samplers.
  static TBasicEffect::EFilteringMode FilterModeFromName(const str& name);
  static TBasicEffect::ETextureMapMode MapModeFromName(const str& name);

 private:
  struct TInput {
    const ArrayAccessor<float>* source = nullptr;
    unsigned offset = 0;
  };
  // Engine vertex indices by Collada position index.
  typedef std::map<unsigned, std::vector<uint16_t>> TPositionMap;
  // What a skin controller gives for its skinned mesh.
  struct TSkinData {
    str controllerId;
    str what;
    TMat4 bindShape;
    std::vector<TMat4> binds;
    const ArrayAccessor<float>* weights = nullptr;
    const ArrayAccessor<str>* names = nullptr;
    std::vector<int> vcount;
    std::vector<int> v;
    // Values per influence in v, and the places of joint and weight.
    unsigned inputs = 0;
    unsigned jointSlot = 0;
    unsigned weightSlot = 0;
  };

  // Logs one line naming the file and marks the read failed.
  void Fault(const str& what);
  // Notes a part of the document that the reader does not take; the
  // constructor logs all of them in one line naming the file.
  void Skip(const str& what) { mSkipped.push_back(what); }
  template <class T>
  const ArrayAccessor<T>* FindSource(const std::map<str, ArrayAccessor<T>>& sources, const str& id,
                                     const str& user);
  template <class T>
  bool ReadArray(const TiXmlElement* element, std::map<str, std::vector<T>>& arrays,
                 const std::vector<T>*& last);
  bool ReadFloatArray(const TiXmlElement* element);
  bool ReadIntArray(const TiXmlElement* element);
  // Name and IDREF arrays alike.
  bool ReadNameArray(const TiXmlElement* element);
  bool ReadAccessor(const TiXmlElement* source);
  std::vector<TMat4> ReadMatrices(const ArrayAccessor<float>& source, float factor) const;
  void CacheMesh(const TMeshPtr& mesh, const str& id);

  // Geometry.
  bool ReadGeometries();
  bool ReadMesh(const str& geometryId, const TiXmlElement* mesh);
  bool ReadPrimitives(const str& geometryId, const str& positionId, const TiXmlElement* element,
                      int kind);
  bool BuildMesh(const str& geometryId, const str& what, const str& material,
                 const TInput& position, const TInput& texcoord, const TInput& normal, const TInput& colour,
                 unsigned stride, const std::vector<int>& indices, int kind);
  // The engine vertices of one primitive element, one per distinct (position,
  // second, texture) index key: normals (plain) or colours (lit) second.
  bool BuildVertices(const str& what, const TInput& position, const TInput& texcoord, const TInput& normal,
                     unsigned stride, const std::vector<int>& indices, std::vector<TVert>& vertices,
                     std::vector<uint16_t>& engineIndices, TPositionMap& positionMap);
  bool BuildLitVertices(const str& what, const TInput& position, const TInput& texcoord,
                        const TInput& colour, unsigned stride, const std::vector<int>& indices,
                        std::vector<TLitVert>& vertices, std::vector<uint16_t>& engineIndices,
                        TPositionMap& positionMap);
  bool FoldVertices(const str& what, const TInput& position, const TInput& second, const TInput& texcoord,
                    unsigned stride, const std::vector<int>& indices, const std::function<void(int, int, int)>& add,
                    std::vector<uint16_t>& engineIndices, TPositionMap& positionMap);
  TVec3 VertexPosition(const TInput& position, int item) const;
  static TVec2 VertexUv(const TInput& texcoord, int item);
  // A source parameter of an item; 0 where the source has none.
  static float Param(const TInput& input, int item, unsigned param);

  // Images, effects, materials.
  bool GetEffectForMaterial(boost::shared_ptr<TEffect>& out, const str& materialId);
  void ReadImage(const TiXmlElement* image);
  void ReadEffect(const TiXmlElement* effect);
  void ReadTechnique(const TiXmlElement* profile, const str& effectId);
  void ReadMaterialColors(const TiXmlElement* shading, T3dEffect& effect);
  void ReadMaterial(const TiXmlElement* material);

  // Animations.
  bool ReadAnimationLibraries();
  bool ReadAnimation(const TiXmlElement* animation, std::vector<TAnimationChannel>& channels, float& duration);

  // Skins, skeletons, scenes.
  bool ReadScenes();
  bool ReadVisualScene(const TiXmlElement* scene);
  void FindSkeletonRoot(const TiXmlElement* node, str& root, const TiXmlElement* scene);
  bool ReadNode(const TiXmlElement* node, const str& sceneId, const str& root);
  bool ReadInstance(const str& nodeId, const TiXmlElement* element, const str& root, TMeshList& list);
  bool ControllerMeshes(TMeshList& list, const str& controllerId, const str& root);
  bool ReadController(const TiXmlElement* controller);
  bool ReadSkin(const str& controllerId, const TiXmlElement* skin, const TMeshMaterialData& entry);
  // Every count and index, before any vertex takes its weights: an index
  // past the sources of a damaged file would read outside them.
  bool CheckSkin(const TSkinData& data);
  bool BuildSkinMesh(TSkinData& data, const TMeshMaterialData& entry);
  TModelPtr BuildModel(const str& sceneId, const TMeshList& list);
  bool GetSkeleton(TSkeletonPtr& out, const str& rootId);
  void ReadBones(const TiXmlElement* node, int parent, std::vector<TBone>& bones);

  TQmLinkList<TCameraPtr> mCameras;
  TQmLinkList<TMeshPtr> mMeshes;
  TQmLinkList<TAnimationPtr> mAnimations;
  TQmLinkList<TModelPtr> mModels;
  bool mSuccess = true;
  StateMaps mMaps;
  str mFileName;
  str mTextureFolder;
  float mUnitScale = 1.0f;
  const TiXmlElement* mRoot;
  std::map<str, boost::shared_ptr<TTexture>> mImages;
  std::map<str, boost::shared_ptr<TEffect>> mEffects;
  std::map<str, TSkeletonPtr> mSkeletons;
  std::map<str, TextureSampler> mSamplers;
  std::map<str, TMeshList> mGeometryMeshes;
  std::map<str, TMeshList> mControllerMeshes;
  std::map<str, TMeshList> mSceneMeshes;
  std::map<TMeshPtr, TPositionMap> mPositionMaps;
  bool mMaterialsRead = false;
  // Sources already reported broken: their users drop quietly.
  std::set<str> mBadSources;
  std::vector<str> mSkipped;
};

template <class T>
const T TDAEModelParser::ArrayAccessor<T>::dummyT = T();

extern template struct TDAEModelParser::ArrayAccessor<int>;
extern template struct TDAEModelParser::ArrayAccessor<float>;
extern template struct TDAEModelParser::ArrayAccessor<str>;

}  // namespace LS50
