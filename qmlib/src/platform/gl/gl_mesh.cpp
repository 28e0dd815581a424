/*
 * Draws a mesh with stepped, cartoon-like lighting or plain, and draws outlines around meshes.
 * DrawMesh switches to a shader program that sums three lights per pixel and passes the result
 * through a small brightness table, both built on the first such draw and shared by later ones.
 * DrawOutline uses the fixed pipeline and changes a good deal of state around its draw. Both end
 * in DrawGeometry, and both need the GL context to be current.
 */
#include "platform/gl/gl_mesh.h"

#include "platform/gl/gl_api.h"

namespace LS50 {

namespace {

// Both made on first use and kept for the life of the program; main thread only.
GLuint gRampTexture = 0;
GLuint gRampProgram = 0;

// Lights 0 to 2 are summed whether or not they are enabled. Each position is used as a direction
// with its w dropped, so there is no falloff with distance.
const char* kRampVertexShader = R"(
varying vec3 normal;
varying vec3 lightDir[3];
varying vec3 halfVector[3];
varying vec4 diffuse[3];
varying vec4 ambient;
void main() {
  normal = normalize(gl_NormalMatrix * gl_Normal);
  ambient = gl_LightModel.ambient * gl_FrontMaterial.ambient;
  for (int i = 0; i < 3; ++i) {
    lightDir[i] = normalize(vec3(gl_LightSource[i].position));
    halfVector[i] = normalize(gl_LightSource[i].halfVector.xyz);
    diffuse[i] = gl_FrontMaterial.diffuse * gl_LightSource[i].diffuse;
    ambient += gl_FrontMaterial.ambient * gl_LightSource[i].ambient;
  }
  gl_TexCoord[0] = gl_MultiTexCoord0;
  gl_Position = ftransform();
}
)";

// The table is applied to red, green and blue separately after the lights are summed, and the base
// picture is multiplied in afterwards, so its own colours are not stepped.
const char* kRampFragmentShader = R"(
uniform sampler2D baseMap;
uniform sampler1D luminanceMap;
varying vec3 normal;
varying vec3 lightDir[3];
varying vec3 halfVector[3];
varying vec4 diffuse[3];
varying vec4 ambient;
void main() {
  vec3 n = normalize(normal);
  vec4 color = ambient;
  for (int i = 0; i < 3; ++i) {
    float nDotL = dot(n, lightDir[i]);
    if (nDotL > 0.0) {
      float nDotH = max(dot(n, normalize(halfVector[i])), 0.0);
      color += diffuse[i] * nDotL +
               gl_FrontMaterial.specular * gl_LightSource[i].specular * pow(nDotH, gl_FrontMaterial.shininess);
    }
  }
  color = min(color, vec4(1.0));
  vec4 ramped = vec4(texture1D(luminanceMap, color.r).r, texture1D(luminanceMap, color.g).g,
                     texture1D(luminanceMap, color.b).b, 1.0);
  gl_FragColor = ramped * texture2D(baseMap, gl_TexCoord[0].st);
}
)";

// Brightness for texel k of 32. With nearest filtering a channel of 0.5 reads texel 16 and becomes
// 0.7, while 0.1 reads texel 3 and becomes 0.2.
float RampValue(int k) {
  if (k == 0) return 0.0f;
  if (k <= 5) return 0.2f;
  if (k <= 11) return 0.5f;
  if (k <= 19) return 0.7f;
  if (k <= 23) return 0.9f;
  return 1.0f;
}

// The first call binds the new texture on whichever unit is active, so DrawMesh selects unit 1
// beforehand.
GLuint RampTexture() {
  if (gRampTexture == 0) {
    float texels[32 * 3];
    for (int k = 0; k < 32; ++k) texels[3 * k] = texels[3 * k + 1] = texels[3 * k + 2] = RampValue(k);
    glGenTextures(1, &gRampTexture);
    glBindTexture(GL_TEXTURE_1D, gRampTexture);
    glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, 32, 0, GL_RGB, GL_FLOAT, texels);
  }
  return gRampTexture;
}

GLuint Shader(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

GLuint RampProgram() {
  if (gRampProgram == 0) {
    gRampProgram = glCreateProgram();
    glAttachShader(gRampProgram, Shader(GL_VERTEX_SHADER, kRampVertexShader));
    glAttachShader(gRampProgram, Shader(GL_FRAGMENT_SHADER, kRampFragmentShader));
    glLinkProgram(gRampProgram);
  }
  return gRampProgram;
}

// Null indices draw the vertices in array order, and indexCount is then ignored.
void DrawGeometry(GLenum primitive, int vertexCount, const uint16_t* indices, int indexCount) {
  if (indices)
    glDrawElements(primitive, indexCount, GL_UNSIGNED_SHORT, indices);
  else
    glDrawArrays(primitive, 0, vertexCount);
}

}  // namespace

// The vertex pointer is not used: the caller must have set the vertex, normal and texture
// coordinate arrays.
void DrawMesh(unsigned int primitive, const void* /*vertices*/, int vertexCount, const TTexture* secondaryTexture,
              const uint16_t* indices, int indexCount) {
  // The secondary texture is only a switch; its pixels are never read.
  const bool rampShading = secondaryTexture != nullptr;
  if (rampShading) {
    glActiveTexture(GL_TEXTURE1);
    glEnable(GL_TEXTURE_1D);
    glBindTexture(GL_TEXTURE_1D, RampTexture());
    // Only level 0 exists, so the default mipmapped minifying filter would leave the texture
    // incomplete. Nearest also keeps the steps hard.
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_TEXTURE);
    glActiveTexture(GL_TEXTURE0);
    GLuint program = RampProgram();
    // glUniform1i writes to the program in use, so this comes before the sampler units are set.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "baseMap"), 0);
    glUniform1i(glGetUniformLocation(program, "luminanceMap"), 1);
  }
  DrawGeometry(primitive, vertexCount, indices, indexCount);
  if (rampShading) {
    glActiveTexture(GL_TEXTURE1);
    glDisable(GL_TEXTURE_1D);
    // Unit 0 becomes active again so that later texture calls do not land on unit 1.
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
  }
}

void DrawOutline(unsigned int primitive, const void* vertices, int vertexCount, const TColor& color, float width,
                 const uint16_t* indices, int indexCount) {
  const GLboolean lighting = glIsEnabled(GL_LIGHTING), cull = glIsEnabled(GL_CULL_FACE),
                  blend = glIsEnabled(GL_BLEND);
  glDisable(GL_LIGHTING);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_LINE_SMOOTH);
  // Front faces are culled and back faces drawn as lines, so what shows is mainly the rim around
  // the mesh.
  glPolygonMode(GL_BACK, GL_LINE);
  glCullFace(GL_FRONT);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glColor4fv(GLColor(color));
  GLfloat savedWidth = 1.0f;
  glGetFloatv(GL_LINE_WIDTH, &savedWidth);
  glLineWidth(width);
  glEnable(GL_POLYGON_OFFSET_LINE);
  // Pushes the lines away from the viewer in depth, so that the mesh's own surface, if already
  // drawn, hides the inner ones.
  glPolygonOffset(1.0f, 25.0f);
  // Vertices are 32 bytes apart, with the position as the first three floats.
  glVertexPointer(3, GL_FLOAT, 32, vertices);
  DrawGeometry(primitive, vertexCount, indices, indexCount);
  glDisable(GL_POLYGON_OFFSET_LINE);
  // From here depth writing, culling side, depth test and polygon mode get fixed values, while
  // line width, lighting, culling and blending return to what they were on entry.
  glDepthMask(GL_TRUE);
  glCullFace(GL_BACK);
  glDepthFunc(GL_LESS);
  glPolygonMode(GL_BACK, GL_FILL);
  glLineWidth(savedWidth);
  if (lighting) glEnable(GL_LIGHTING); else glDisable(GL_LIGHTING);
  if (cull) glEnable(GL_CULL_FACE); else glDisable(GL_CULL_FACE);
  if (blend) glEnable(GL_BLEND); else glDisable(GL_BLEND);
}

}  // namespace LS50
