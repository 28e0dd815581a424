/*
 * Builds and switches on a shader with which one draw samples several textures, a byte per vertex
 * naming the unit. Calls to GetUnits are counted, BeginFrame turns the count into last frame's,
 * and once that is high enough the next GetUnits tries Make, a single time. Start and Stop bracket
 * a draw and need a program that was made.
 */
#include "platform/gl/gl_unit_program.h"

#include <algorithm>
#include <cstdio>

#include "core/base/str.h"
#include "platform/gl/gl_api.h"
#include "render/draw_cache.h"

namespace LS50 {

namespace {

// Away from the attributes the fixed pipeline aliases.
const GLuint kUnitAttribute = 7;

// ftransform: the same positions as the fixed pipeline, to the bit.
const char* kVertexShader =
    "#version 400 compatibility\n"
    "in float unit;\n"
    "flat out int vUnit;\n"
    "void main() {\n"
    "  gl_Position = ftransform();\n"
    "  gl_FrontColor = gl_Color;\n"
    "  gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "  vUnit = int(unit);\n"
    "}\n";

// A sprite's triangles all name one unit: the index is the same across each
// primitive, as indexing samplers asks.
const char* kFragmentShaderFormat =
    "#version 400 compatibility\n"
    "uniform sampler2D pictures[%d];\n"
    "flat in int vUnit;\n"
    "void main() { gl_FragColor = gl_Color * texture(pictures[vUnit], gl_TexCoord[0].st); }\n";

// Returns 0 after a failure, with the shader already deleted, so the caller has nothing to free.
GLuint Compile(GLenum kind, const char* source) {
  GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[512] = {0};
    glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
    Trace(str::Printf("Sprite batches keep to one texture: their shader did not compile (%s)", log));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

TGLUnitProgram::~TGLUnitProgram() {
  if (mProgram) glDeleteProgram(mProgram);
}

// With 32 counted calls in one frame, the first call of the next frame makes the program; with 31
// the answer stays 1.
int TGLUnitProgram::GetUnits(bool count) {
  if (!mTried && mChangesLastFrame < kChangesWorthIt) {
    if (count) ++mChanges;
    return 1;
  }
  if (!mTried) {
    // Set before the attempt, so that a failure is not tried again at every call.
    mTried = true;
    if (!Make()) mUnits = 1;
  }
  return mUnits;
}

void TGLUnitProgram::BeginFrame() {
  mChangesLastFrame = mChanges;
  mChanges = 0;
}

bool TGLUnitProgram::Make() {
  if (!HasGLVersionOr(4, 0, "GL_ARB_gpu_shader5")) return false;
  const char* glsl = reinterpret_cast<const char*>(glGetString(GL_SHADING_LANGUAGE_VERSION));
  // atof reads the leading number and ignores any text after it.
  if (!glsl || std::atof(glsl) < 4.0) return false;
  GLint available = 0;
  glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &available);
  const int units = std::min<int>(available, TDrawCache::kMaxUnits);
  if (units < 2) return false;
  char fragment[512];
  std::snprintf(fragment, sizeof fragment, kFragmentShaderFormat, units);
  const GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment) : 0;
  // fs is 0 when either shader failed; only vs can still need deleting.
  if (!fs) {
    if (vs) glDeleteShader(vs);
    return false;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Takes effect at the next link, so it must come before it.
  glBindAttribLocation(program, kUnitAttribute, "unit");
  glLinkProgram(program);
  // Attached shaders are only marked here; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) {
    Trace("Sprite batches keep to one texture: their shader did not link");
    glDeleteProgram(program);
    return false;
  }
  GLint current = 0;
  // glUniform1i writes to the program in use, so this one is put in use briefly and the previous
  // one restored.
  glGetIntegerv(GL_CURRENT_PROGRAM, &current);
  glUseProgram(program);
  for (int u = 0; u < units; ++u)
    glUniform1i(glGetUniformLocation(program, str::Printf("pictures[%d]", u).c_str()), u);
  glUseProgram(static_cast<GLuint>(current));
  // Set only on success, so IsMade stays false after any failure.
  mProgram = program;
  mUnits = units;
  return true;
}

void TGLUnitProgram::Start(const unsigned char* units) {
  glUseProgram(mProgram);
  glEnableVertexAttribArray(kUnitAttribute);
  // Not normalised: byte 3 arrives as 3.0, where normalising would make it 3/255 and int() would
  // give 0. The array is read at the draw and must live until then.
  glVertexAttribPointer(kUnitAttribute, 1, GL_UNSIGNED_BYTE, GL_FALSE, 0, units);
}

void TGLUnitProgram::Stop() {
  glDisableVertexAttribArray(kUnitAttribute);
  glUseProgram(0);
}

}  // namespace LS50
