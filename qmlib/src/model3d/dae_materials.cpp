// Collada images, common-profile effects and materials.
#include <tinyxml.h>

#include <algorithm>

#include "model3d/dae_parser.h"
#include "model3d/effect_3d.h"
#include "render/surface_texture.h"

namespace LS50 {

// The first call reads all images, effects and materials, and later calls only look up the id.
// Images come before effects and effects before materials, because each stage finds its ids in a
// map that the stage before it filled. An id with no entry leaves out as the caller passed it and
// still returns true, so the caller must look at out and not at the result.
bool TDAEModelParser::GetEffectForMaterial(boost::shared_ptr<TEffect>& out, const str& materialId) {
  if (!mMaterialsRead) {
    mMaterialsRead = true;
    for (const TiXmlElement* library = mRoot->FirstChildElement("library_images"); library;
         library = library->NextSiblingElement("library_images")) {
      for (const TiXmlElement* image = library->FirstChildElement("image"); image;
           image = image->NextSiblingElement("image"))
        ReadImage(image);
    }
    for (const TiXmlElement* library = mRoot->FirstChildElement("library_effects"); library;
         library = library->NextSiblingElement("library_effects")) {
      for (const TiXmlElement* effect = library->FirstChildElement("effect"); effect;
           effect = effect->NextSiblingElement("effect"))
        ReadEffect(effect);
    }
    for (const TiXmlElement* library = mRoot->FirstChildElement("library_materials"); library;
         library = library->NextSiblingElement("library_materials")) {
      for (const TiXmlElement* material = library->FirstChildElement("material"); material;
           material = material->NextSiblingElement("material"))
        ReadMaterial(material);
    }
  }
  auto found = mEffects.find(materialId);
  if (found != mEffects.end()) out = found->second;
  return true;
}

void TDAEModelParser::ReadImage(const TiXmlElement* image) {
  const TiXmlElement* from = image->FirstChildElement("init_from");
  if (!from) return;
  str name = NodeText(from);
  // Turning backslashes first lets the search for the last slash find the file name in Windows
  // paths too.
  name.Replace("\\", "/", str::kAll);
  // The slash stays at the front of the name because mTextureFolder ends without one. With the
  // folder "models/textures", "C:\art\wood.png" is cut to "/wood.png" and gives
  // "models/textures/wood.png".
  const int slash = name.FindChar('/', str::kReverse);
  // Only the file's own name counts: textures live in the texture folder,
  // so a document cannot point the reader at other places.
  name = slash < 0 ? "/" + name : name.Substr(slash);
  // Mends reading the texture folder itself (or its parent) as a picture.
  if (name == "/" || name == "/." || name == "/..") return;
  const str path((mTextureFolder + name).c_str());
  boost::shared_ptr<TTexture> texture = TTexture::Get(path);
  if (!texture) {
    // A stand-in under the picture's name, so the effect keeps a texture and
    // the loader says which file it could not find.
    TSurfaceTexturePtr blank = TSurfaceTexture::Create(4, 4, true, 0, false, true);
    if (blank) {
      blank->GetTextureData()->mName = path;
      blank->Reload(false);
    }
    texture = blank;
  } else if (texture->GetLoadState() != TAsset::kLoaded) {
    texture->Reload(false);
  }
  // A null texture is stored here if the blank could not be created. An image that returned early
  // has no entry at all, and a later lookup with [] then yields a null texture as well.
  mImages[Attr(image, "id")] = texture;
}

// A texture is reached in hops through shared maps: image id, then surface sid, then sampler sid.
// An image "wood" is aliased under "wood-surface", the sampler "wood-sampler" takes its texture
// from that alias, and the shading element names "wood-sampler".
void TDAEModelParser::ReadEffect(const TiXmlElement* effect) {
  for (const TiXmlElement* image = effect->FirstChildElement("image"); image; image = image->NextSiblingElement("image"))
    ReadImage(image);
  const TiXmlElement* profile = effect->FirstChildElement("profile_COMMON");
  if (!profile) return;
  for (const TiXmlElement* image = profile->FirstChildElement("image"); image;
       image = image->NextSiblingElement("image"))
    ReadImage(image);
  for (const TiXmlElement* param = profile->FirstChildElement("newparam"); param;
       param = param->NextSiblingElement("newparam")) {
    if (const TiXmlElement* surface = param->FirstChildElement("surface"))
      mImages[Attr(param, "sid")] = mImages[NodeText(surface->FirstChildElement("init_from"))];
  }
  // Samplers need their own pass after the surfaces, so that a sampler written before its surface
  // in the document still finds the alias.
  for (const TiXmlElement* param = profile->FirstChildElement("newparam"); param;
       param = param->NextSiblingElement("newparam")) {
    const TiXmlElement* sampler = param->FirstChildElement("sampler2D");
    if (!sampler) continue;
    TextureSampler& out = mSamplers[Attr(param, "sid")];
    out.texture = mImages[NodeText(sampler->FirstChildElement("source"))];
    out.filteringMode = FilterModeFromName(NodeText(sampler->FirstChildElement("magfilter")));
    out.mapS = MapModeFromName(NodeText(sampler->FirstChildElement("wrap_s")));
    out.mapT = MapModeFromName(NodeText(sampler->FirstChildElement("wrap_t")));
  }
  // The technique is read before the next effect starts, since another effect may use the same
  // sids and overwrite these entries in mImages and mSamplers.
  ReadTechnique(profile, Attr(effect, "id"));
}

void TDAEModelParser::ReadTechnique(const TiXmlElement* profile, const str& effectId) {
  const TiXmlElement* technique = profile->FirstChildElement("technique");
  if (!technique) return;  // mends a crash on a profile without a technique: no effect, as without a shading element
  const TiXmlElement* shading = nullptr;
  // The order of this list decides, not the order in the document: with both phong and lambert
  // present, lambert is taken.
  for (const char* name : {"lambert", "constant", "phong", "blinn"}) {
    if ((shading = technique->FirstChildElement(name))) break;
  }
  if (!shading) return;
  boost::shared_ptr<T3dEffect> effect = T3dEffect::Create();
  effect->SetShadeModel(str(shading->Value()) == "constant" ? 1 : 2);
  ReadMaterialColors(shading, *effect);
  effect->SetCullMode(1);
  // The effect is entered only once it is complete. The early returns above leave no entry, so a
  // material that refers to such an effect gets a null one.
  mEffects[effectId] = effect;
}

namespace {

TColor ReadColor(const TiXmlElement* parent, const char* name) {
  const TiXmlElement* element = parent->FirstChildElement(name);
  std::vector<float> v;
  // The four reads below rely on ParseFloats sizing v to the count asked for, even when the
  // element or its color child is absent.
  ParseFloats(NodeText(element ? element->FirstChildElement("color") : nullptr), 4, v);
  return TColor(v[0], v[1], v[2], v[3]);
}

}  // namespace

void TDAEModelParser::ReadMaterialColors(const TiXmlElement* shading, T3dEffect& effect) {
  TMaterial material;
  material.emission = ReadColor(shading, "emission");
  material.ambient = ReadColor(shading, "ambient");
  material.specular = ReadColor(shading, "specular");
  const TiXmlElement* shininess = shading->FirstChildElement("shininess");
  std::vector<float> value;
  ParseFloats(NodeText(shininess ? shininess->FirstChildElement("float") : nullptr), 1, value);
  material.shininess = value[0];
  const TiXmlElement* diffuse = shading->FirstChildElement("diffuse");
  const TiXmlElement* texture = diffuse ? diffuse->FirstChildElement("texture") : nullptr;
  if (texture) {
    // White replaces the diffuse colour when a texture is given, so a color element beside the
    // texture is not read.
    material.diffuse = TColor(1, 1, 1, 1);
    // An unknown sampler name inserts a default entry, which means a null texture and the NotSet
    // modes.
    const TextureSampler& sampler = mSamplers[Attr(texture, "texture")];
    effect.SetTexture(sampler.texture);
    effect.SetFilteringMode(sampler.filteringMode);
    effect.SetTextureMode(sampler.mapS, sampler.mapT);
  } else {
    material.diffuse = ReadColor(shading, "diffuse");
  }
  effect.SetMaterial(material);
}

void TDAEModelParser::ReadMaterial(const TiXmlElement* material) {
  const TiXmlElement* instance = material->FirstChildElement("instance_effect");
  // Materials share the map with effects, so a material id becomes a second key to the same effect
  // object, not a copy. If the url matches no effect, both keys end up holding null.
  if (instance) mEffects[Attr(material, "id")] = mEffects[RefAttr(instance, "url")];
}

}  // namespace LS50
