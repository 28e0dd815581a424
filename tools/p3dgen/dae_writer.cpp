/*
 * Builds a Collada 1.4.1 document as a TinyXML tree and turns it into text or a file. The
 * constructor lays down the root and its asset, the Add methods append to libraries below that
 * root, and Text prints the tree for Save to write. Parts are tied together only by id strings:
 * the caller's names plus fixed suffixes such as "-effect" or "-positions", and nothing here
 * checks that a target exists. Element pointers handed out stay owned by the document. AddScene
 * belongs last, since the schema puts the scene element after the libraries.
 */
#include "dae_writer.h"

#include <tinyxml.h>

#include <cstdio>

using namespace LS50;

namespace {

// Values with enough digits to read back the same floats, broken over lines
// as exporters do.
std::string Join(const std::vector<float>& values) {
  std::string out;
  char number[32];
  for (size_t i = 0; i < values.size(); ++i) {
    std::snprintf(number, sizeof number, "%.9g", double(values[i]));
    // The separator goes before a value, so the list has none at either end. Values 0 to 11 share
    // a line and value 12 starts the next. The printer escapes these breaks, and Text turns them
    // back.
    if (i) out += i % 12 == 0 ? "\n\t" : " ";
    out += number;
  }
  return out;
}

std::string Join(const std::vector<int>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    // 24 numbers are eight triangle corners when AddGeometry writes three indices per corner.
    if (i) out += i % 24 == 0 ? "\n" : " ";
    out += std::to_string(values[i]);
  }
  return out;
}

// The parent takes ownership of the new element, so callers may keep the returned pointer but must
// not delete it.
TiXmlElement* Child(TiXmlElement* parent, const char* name) {
  return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

TiXmlElement* TextChild(TiXmlElement* parent, const char* name, const std::string& text) {
  TiXmlElement* element = Child(parent, name);
  element->LinkEndChild(new TiXmlText(text.c_str()));
  return element;
}

TiXmlElement* Input(TiXmlElement* parent, const char* semantic, const std::string& source, int offset = -1) {
  TiXmlElement* input = Child(parent, "input");
  input->SetAttribute("semantic", semantic);
  // Takes a bare id and adds the "#" that makes it a reference within the document. A negative
  // offset leaves the attribute out, as inputs outside an indexed list have none.
  input->SetAttribute("source", ("#" + source).c_str());
  if (offset >= 0) input->SetAttribute("offset", offset);
  return input;
}

// Goes row by row through the accessor, the order Collada expects, whatever way the matrix is
// stored. A translation in column 3 lands at values 3, 7 and 11 of the sixteen.
std::vector<float> MatrixValues(const TMat4& m) {
  std::vector<float> v;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) v.push_back(m(r, c));
  }
  return v;
}

}  // namespace

// Rotates first, then moves: only the top three cells of the last column are replaced, and the
// rest stays as QuatToMatrix made it.
TMat4 ComposeMatrix(const TQuat& rotation, const TVec3& translation) {
  TMat4 m = QuatToMatrix(rotation);
  m(0, 3) = translation.x;
  m(1, 3) = translation.y;
  m(2, 3) = translation.z;
  return m;
}

TDaeWriter::TDaeWriter() : mDocument(new TiXmlDocument) {
  mDocument->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
  mRoot = mDocument->LinkEndChild(new TiXmlElement("COLLADA"))->ToElement();
  mRoot->SetAttribute("xmlns", "http://www.collada.org/2005/11/COLLADASchema");
  mRoot->SetAttribute("version", "1.4.1");
  // The schema wants asset as the first child of the root, so it is built here before a library
  // can be added.
  TiXmlElement* asset = Child(mRoot, "asset");
  TextChild(Child(asset, "contributor"), "authoring_tool", "make_models");
  TiXmlElement* unit = Child(asset, "unit");
  unit->SetAttribute("name", "meter");
  unit->SetAttribute("meter", "1");
  TextChild(asset, "up_axis", "Y_UP");
}

// Frees the whole tree, mRoot and the elements returned by AddVisualScene and AddNode included.
TDaeWriter::~TDaeWriter() { delete mDocument; }

// Finds the library or creates it on first use, so repeated Add calls share one element and
// libraries stand in the order they were first needed.
TiXmlElement* TDaeWriter::Library(const char* name) {
  if (TiXmlElement* found = mRoot->FirstChildElement(name)) return found;
  return Child(mRoot, name);
}

// Writes the numbers once and an accessor that tells how to group them. The params must not be
// empty, because the stride is a divisor, and the values should be a whole number of strides.
// Twelve floats with X, Y, Z give stride 3 and count 4; 32 floats with one float4x4 param give
// stride 16 and count 2.
TiXmlElement* TDaeWriter::FloatSource(TiXmlElement* parent, const std::string& id, const std::vector<float>& values,
                                      const std::vector<std::string>& params, const char* type) {
  TiXmlElement* source = Child(parent, "source");
  source->SetAttribute("id", id.c_str());
  TiXmlElement* array = TextChild(source, "float_array", Join(values));
  array->SetAttribute("id", (id + "-array").c_str());
  array->SetAttribute("count", int(values.size()));
  TiXmlElement* accessor = Child(Child(source, "technique_common"), "accessor");
  accessor->SetAttribute("source", ("#" + id + "-array").c_str());
  const unsigned width = std::string(type) == "float4x4" ? 16 : 1;
  const size_t stride = params.size() * width;
  accessor->SetAttribute("count", int(values.size() / stride));
  accessor->SetAttribute("stride", int(stride));
  for (const std::string& name : params) {
    TiXmlElement* param = Child(accessor, "param");
    param->SetAttribute("name", name.c_str());
    param->SetAttribute("type", type);
  }
  return source;
}

// The mesh's vertex format decides the second source: lit vertices give RGBA colours, others give
// normals. The material symbol is only a label here; it must equal the symbol passed when the
// geometry or its skin is instanced.
void TDaeWriter::AddGeometry(const std::string& id, const TMesh& mesh, const std::string& materialSymbol) {
  TiXmlElement* geometry = Child(Library("library_geometries"), "geometry");
  geometry->SetAttribute("id", id.c_str());
  geometry->SetAttribute("name", id.c_str());
  TiXmlElement* element = Child(geometry, "mesh");
  std::vector<float> positions, second, uvs;
  const bool lit = mesh.GetLitVertices() != nullptr;
  for (int i = 0; i < mesh.GetVertexCount(); ++i) {
    const TVec3 p = lit ? mesh.GetLitVertices()[i].position : mesh.GetVertices()[i].position;
    const TVec2 uv = lit ? mesh.GetLitVertices()[i].uv : mesh.GetVertices()[i].uv;
    positions.insert(positions.end(), {p.x, p.y, p.z});
    // Collada counts v from the bottom of the picture, so it is flipped: 0.25 becomes 0.75.
    uvs.insert(uvs.end(), {uv.x, 1.0f - uv.y});
    if (lit) {
      // The packed colour holds alpha in the top byte, then red, green and blue. 0xff804020
      // becomes about 0.502, 0.251, 0.125 and alpha 1.
      const uint32_t c = mesh.GetLitVertices()[i].color.value;
      second.insert(second.end(), {float((c >> 16) & 0xff) / 255.0f, float((c >> 8) & 0xff) / 255.0f,
                                   float(c & 0xff) / 255.0f, float(c >> 24) / 255.0f});
    } else {
      const TVec3 n = mesh.GetVertices()[i].normal;
      second.insert(second.end(), {n.x, n.y, n.z});
    }
  }
  FloatSource(element, id + "-positions", positions, {"X", "Y", "Z"});
  const std::string secondId = id + (lit ? "-colours" : "-normals");
  if (lit)
    FloatSource(element, secondId, second, {"R", "G", "B", "A"});
  else
    FloatSource(element, secondId, second, {"X", "Y", "Z"});
  FloatSource(element, id + "-uvs", uvs, {"S", "T"});
  TiXmlElement* vertices = Child(element, "vertices");
  vertices->SetAttribute("id", (id + "-vertices").c_str());
  Input(vertices, "POSITION", id + "-positions");
  TiXmlElement* triangles = Child(element, "triangles");
  triangles->SetAttribute("material", materialSymbol.c_str());
  // Takes the indices as a plain triangle list, so their count must be a multiple of three to
  // agree with the p list below.
  triangles->SetAttribute("count", mesh.GetIndexCount() / 3);
  Input(triangles, "VERTEX", id + "-vertices", 0);
  Input(triangles, lit ? "COLOR" : "NORMAL", secondId, 1);
  Input(triangles, "TEXCOORD", id + "-uvs", 2)->SetAttribute("set", 0);
  std::vector<int> p;
  // The inputs at offsets 0, 1 and 2 each read their own index, but all three sources run in
  // vertex order, so each mesh index is written three times: 7 becomes "7 7 7".
  for (int k = 0; k < mesh.GetIndexCount(); ++k) p.insert(p.end(), 3, int(mesh.GetIndices()[k]));
  TextChild(triangles, "p", Join(p));
}

// The picture is reached through a chain: material, effect, sampler, surface, image. The sampler
// and surface are named by sid within the effect and take no "#", unlike the effect's url.
void TDaeWriter::AddTexturedMaterial(const std::string& id, const std::string& imageFile) {
  TiXmlElement* image = Child(Library("library_images"), "image");
  image->SetAttribute("id", (id + "-image").c_str());
  TextChild(image, "init_from", "textures/" + imageFile);
  TiXmlElement* effect = Child(Library("library_effects"), "effect");
  effect->SetAttribute("id", (id + "-effect").c_str());
  TiXmlElement* profile = Child(effect, "profile_COMMON");
  TiXmlElement* surfaceParam = Child(profile, "newparam");
  surfaceParam->SetAttribute("sid", (id + "-surface").c_str());
  TiXmlElement* surface = Child(surfaceParam, "surface");
  surface->SetAttribute("type", "2D");
  TextChild(surface, "init_from", id + "-image");
  TiXmlElement* samplerParam = Child(profile, "newparam");
  samplerParam->SetAttribute("sid", (id + "-sampler").c_str());
  TiXmlElement* sampler = Child(samplerParam, "sampler2D");
  TextChild(sampler, "source", id + "-surface");
  TextChild(sampler, "wrap_s", "WRAP");
  TextChild(sampler, "wrap_t", "WRAP");
  TextChild(sampler, "magfilter", "LINEAR");
  TiXmlElement* technique = Child(profile, "technique");
  technique->SetAttribute("sid", "common");
  TiXmlElement* lambert = Child(technique, "lambert");
  TextChild(Child(lambert, "ambient"), "color", "0.35 0.35 0.35 1");
  TiXmlElement* texture = Child(Child(lambert, "diffuse"), "texture");
  texture->SetAttribute("texture", (id + "-sampler").c_str());
  texture->SetAttribute("texcoord", "UVMap");
  TiXmlElement* material = Child(Library("library_materials"), "material");
  material->SetAttribute("id", id.c_str());
  Child(material, "instance_effect")->SetAttribute("url", ("#" + id + "-effect").c_str());
}

void TDaeWriter::AddColourMaterial(const std::string& id, const TColor& diffuse, bool flat) {
  TiXmlElement* effect = Child(Library("library_effects"), "effect");
  effect->SetAttribute("id", (id + "-effect").c_str());
  TiXmlElement* technique = Child(Child(effect, "profile_COMMON"), "technique");
  technique->SetAttribute("sid", "common");
  TiXmlElement* shading = Child(technique, flat ? "constant" : "phong");
  const std::string colour = Join(std::vector<float>{diffuse.r, diffuse.g, diffuse.b, diffuse.a});
  const std::string ambient =
      Join(std::vector<float>{diffuse.r * 0.3f, diffuse.g * 0.3f, diffuse.b * 0.3f, diffuse.a});
  // A flat material shows its colour as emission under constant shading, so lights don't change
  // it. A shaded one emits nothing and gets its colour from the terms below.
  TextChild(Child(shading, "emission"), "color", flat ? colour : "0 0 0 1");
  if (!flat) {
    // Ambient is 30 percent of the diffuse colour with alpha kept: 1, 0.5, 0, 1 gives about 0.3,
    // 0.15, 0, 1.
    TextChild(Child(shading, "ambient"), "color", ambient);
    TextChild(Child(shading, "diffuse"), "color", colour);
    TextChild(Child(shading, "specular"), "color", "1 1 1 1");
    TextChild(Child(shading, "shininess"), "float", "24");
  }
  TiXmlElement* material = Child(Library("library_materials"), "material");
  material->SetAttribute("id", id.c_str());
  Child(material, "instance_effect")->SetAttribute("url", ("#" + id + "-effect").c_str());
}

// Infos must follow the vertex order of the named geometry, one entry per vertex. Offsets and
// jointNames run in parallel, and the bone numbers in infos index both. The names must match the
// sids given to AddNode, which is how a reader finds the joints.
void TDaeWriter::AddSkin(const std::string& controllerId, const std::string& geometryId,
                         const std::vector<TSkinMesh::TVertexSkinInfo>& infos, const std::vector<TMat4>& offsets,
                         const std::vector<std::string>& jointNames) {
  TiXmlElement* controller = Child(Library("library_controllers"), "controller");
  controller->SetAttribute("id", controllerId.c_str());
  TiXmlElement* skin = Child(controller, "skin");
  skin->SetAttribute("source", ("#" + geometryId).c_str());
  TextChild(skin, "bind_shape_matrix", Join(MatrixValues(TMat4())));
  TiXmlElement* joints = Child(skin, "source");
  joints->SetAttribute("id", (controllerId + "-joints").c_str());
  std::string names;
  // The list is split at white space when read, so a joint name must not contain any.
  for (const std::string& name : jointNames) names += (names.empty() ? "" : " ") + name;
  TiXmlElement* nameArray = TextChild(joints, "Name_array", names);
  nameArray->SetAttribute("id", (controllerId + "-joints-array").c_str());
  nameArray->SetAttribute("count", int(jointNames.size()));
  TiXmlElement* accessor = Child(Child(joints, "technique_common"), "accessor");
  accessor->SetAttribute("source", ("#" + controllerId + "-joints-array").c_str());
  accessor->SetAttribute("count", int(jointNames.size()));
  TiXmlElement* param = Child(accessor, "param");
  param->SetAttribute("name", "JOINT");
  param->SetAttribute("type", "name");
  std::vector<float> binds;
  for (const TMat4& offset : offsets) {
    const std::vector<float> m = MatrixValues(offset);
    binds.insert(binds.end(), m.begin(), m.end());
  }
  // These are read as inverse bind matrices, taking the mesh from its bind pose into each joint's
  // space.
  FloatSource(skin, controllerId + "-binds", binds, {"TRANSFORM"}, "float4x4");
  std::vector<float> weights;
  std::vector<int> vcount, v;
  for (const TSkinMesh::TVertexSkinInfo& info : infos) {
    int n = 0;
    // The first zero weight ends the vertex, so used slots must come first. A slot with bone
    // 0xffff is passed over without ending it.
    for (int k = 0; k < 4 && info.weights[k] != 0; ++k) {
      if (info.bones[k] == 0xffff) continue;
      v.push_back(info.bones[k]);
      // Taken before the push, so it is the index of the weight about to be stored. If the first
      // vertex has bones 2 and 5 with weights 0.75 and 0.25, v starts "2 0 5 1" and vcount starts
      // with 2.
      v.push_back(int(weights.size()));
      weights.push_back(info.weights[k]);
      ++n;
    }
    // Pushed even when zero, since vcount must keep one entry per vertex for the later ones to
    // line up.
    vcount.push_back(n);
  }
  FloatSource(skin, controllerId + "-weights", weights, {"WEIGHT"});
  TiXmlElement* jointsElement = Child(skin, "joints");
  Input(jointsElement, "JOINT", controllerId + "-joints");
  Input(jointsElement, "INV_BIND_MATRIX", controllerId + "-binds");
  TiXmlElement* vertexWeights = Child(skin, "vertex_weights");
  vertexWeights->SetAttribute("count", int(vcount.size()));
  Input(vertexWeights, "JOINT", controllerId + "-joints", 0);
  Input(vertexWeights, "WEIGHT", controllerId + "-weights", 1);
  TextChild(vertexWeights, "vcount", Join(vcount));
  TextChild(vertexWeights, "v", Join(v));
}

TiXmlElement* TDaeWriter::AddVisualScene(const std::string& id) {
  TiXmlElement* scene = Child(Library("library_visual_scenes"), "visual_scene");
  scene->SetAttribute("id", id.c_str());
  scene->SetAttribute("name", id.c_str());
  return scene;
}

TiXmlElement* TDaeWriter::AddNode(TiXmlElement* parent, const std::string& id, const std::string& sid,
                                  const TMat4& matrix) {
  TiXmlElement* node = Child(parent, "node");
  node->SetAttribute("id", id.c_str());
  node->SetAttribute("name", id.c_str());
  // A sid marks the node as a joint that a skin can look up; an empty one leaves a plain node.
  if (!sid.empty()) {
    node->SetAttribute("sid", sid.c_str());
    node->SetAttribute("type", "JOINT");
  }
  // AddAnimation addresses this matrix by the sid "transform", so the two must change together.
  TextChild(node, "matrix", Join(MatrixValues(matrix)))->SetAttribute("sid", "transform");
  return node;
}

namespace {

// Ties the symbol on the geometry's triangles to a real material, whose id comes from
// AddTexturedMaterial or AddColourMaterial.
void BindMaterial(TiXmlElement* instance, const std::string& symbol, const std::string& materialId) {
  TiXmlElement* material = Child(Child(Child(instance, "bind_material"), "technique_common"), "instance_material");
  material->SetAttribute("symbol", symbol.c_str());
  material->SetAttribute("target", ("#" + materialId).c_str());
}

}  // namespace

void TDaeWriter::AddGeometryInstance(TiXmlElement* node, const std::string& geometryId, const std::string& symbol,
                                     const std::string& materialId) {
  TiXmlElement* instance = Child(node, "instance_geometry");
  instance->SetAttribute("url", ("#" + geometryId).c_str());
  BindMaterial(instance, symbol, materialId);
}

// The controller already names its geometry, so a skinned mesh needs no AddGeometryInstance as
// well. The skeleton root is a node id, below which the reader searches for the joint sids.
void TDaeWriter::AddControllerInstance(TiXmlElement* node, const std::string& controllerId,
                                       const std::string& skeletonRoot, const std::string& symbol,
                                       const std::string& materialId) {
  TiXmlElement* instance = Child(node, "instance_controller");
  instance->SetAttribute("url", ("#" + controllerId).c_str());
  TextChild(instance, "skeleton", "#" + skeletonRoot);
  BindMaterial(instance, symbol, materialId);
}

// Defines the camera and instances it on the node in one call, so each call needs a fresh id.
// Collada reads yfov in degrees.
void TDaeWriter::AddCamera(TiXmlElement* node, const std::string& id, float fovY) {
  TiXmlElement* camera = Child(Library("library_cameras"), "camera");
  camera->SetAttribute("id", id.c_str());
  TiXmlElement* perspective = Child(Child(Child(camera, "optics"), "technique_common"), "perspective");
  TextChild(perspective, "yfov", Join(std::vector<float>{fovY}));
  TextChild(perspective, "aspect_ratio", "1.333333");
  TextChild(perspective, "znear", "0.1");
  TextChild(perspective, "zfar", "100");
  Child(node, "instance_camera")->SetAttribute("url", ("#" + id).c_str());
}

// The channel name must equal the id of a node made by AddNode. The rotations set the number of
// keys, so there must be at least as many translations. Each key replaces the node's whole matrix.
void TDaeWriter::AddAnimation(const TAnimationChannel& channel, float duration) {
  const std::string node = channel.name.c_str();
  TiXmlElement* animation = Child(Library("library_animations"), "animation");
  animation->SetAttribute("id", (node + "-anim").c_str());
  std::vector<float> times, matrices;
  const size_t keys = channel.rotations.size();
  for (size_t i = 0; i < keys; ++i) {
    // The first key falls at 0 and the last at duration: five keys over 2 give 0, 0.5, 1, 1.5 and
    // 2. A single key gets time 0, which avoids dividing by zero.
    times.push_back(keys > 1 ? duration * float(i) / float(keys - 1) : 0.0f);
    const std::vector<float> m = MatrixValues(ComposeMatrix(channel.rotations[i], channel.translations[i]));
    matrices.insert(matrices.end(), m.begin(), m.end());
  }
  FloatSource(animation, node + "-times", times, {"TIME"});
  FloatSource(animation, node + "-matrices", matrices, {"TRANSFORM"}, "float4x4");
  TiXmlElement* sampler = Child(animation, "sampler");
  sampler->SetAttribute("id", (node + "-sampler").c_str());
  Input(sampler, "INPUT", node + "-times");
  Input(sampler, "OUTPUT", node + "-matrices");
  TiXmlElement* target = Child(animation, "channel");
  target->SetAttribute("source", ("#" + node + "-sampler").c_str());
  target->SetAttribute("target", (node + "/transform").c_str());
}

void TDaeWriter::AddScene(const std::string& visualSceneId) {
  Child(Child(mRoot, "scene"), "instance_visual_scene")->SetAttribute("url", ("#" + visualSceneId).c_str());
}

std::string TDaeWriter::Text() const {
  TiXmlPrinter printer;
  printer.SetIndent("  ");
  mDocument->Accept(&printer);
  // Line breaks inside number lists as exporters write them, not as the
  // character references the printer makes of them.
  std::string text = printer.Str();
  for (const char* code : {"&#x0A;", "&#x09;"}) {
    // The fifth character tells the two codes apart. Both are six characters long, the length
    // replaced below, and the search resumes just after the one character put in.
    const std::string plain = code[4] == 'A' ? "\n" : "\t";
    for (size_t at = text.find(code); at != std::string::npos; at = text.find(code, at + 1))
      text.replace(at, 6, plain);
  }
  return text;
}

bool TDaeWriter::Save(const std::string& path) const {
  // Binary mode keeps the line breaks as they are on Windows.
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    std::fprintf(stderr, "make_models: cannot write %s\n", path.c_str());
    return false;
  }
  const std::string text = Text();
  const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // Closing comes first in the test so that the file is closed even after a short write. Buffered
  // data may fail only at this point, so its result counts too.
  return std::fclose(out) == 0 && ok;
}
