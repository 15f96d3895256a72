// The OpenGL 3.3 core backend (OpenGL ES 3.0 in the browser): the sky
// gradient, instanced opaque meshes, then blended world quads (shadows,
// sprites, lines, particles), then the UI, all into an offscreen target that
// is blitted to the window (and read for screenshots). The main target is
// multisampled (4x where the driver offers it) and resolved after each frame.
// Meshes and the sky are lit in linear space and written as sRGB; quads and
// the UI blend their authored sRGB colours as they are.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/ColorSpace.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// The main target. OpenGL ES has no switch for the sRGB encoding of writes
// (every write to an sRGB target is encoded), so in the browser the target
// is plain and the mesh and sky shaders encode their linear light themselves.
#ifdef __EMSCRIPTEN__
constexpr GLenum kTargetFormat = GL_RGBA8;
#else
// The multisampled colour buffer is made with this same format, because resolving by blit needs
// both sides to match.
constexpr GLenum kTargetFormat = GL_SRGB8_ALPHA8;
#endif

// For example, a vertex colour channel of 0.5 passes the 0.04045 step and becomes ((0.5 + 0.055) /
// 1.055)^2.4, about 0.214. The inverse transpose keeps normals perpendicular to their faces under
// uneven scaling. aModel is a mat4, so it fills attribute locations 3 to 6, which MeshFor and Draw
// set up column by column.
const char* kMeshVertex = R"(#version 330 core
// The exact sRGB curve, as engine/render/ColorSpace.h has it: vertex colours
// are authored sRGB and lit in linear space.
vec3 ToLinear(vec3 c) {
    return mix(c / 12.92, pow((c + 0.055) / 1.055, vec3(2.4)), step(0.04045, c));
}
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(aModel))) * aNormal;
    vColor = vec4(ToLinear(aColor.rgb), aColor.a);
    gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmissive;
uniform int uFlat;
uniform int uUnlit;
uniform int uVertexColors;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform int uCreature;
uniform vec3 uRimColor;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;
vec4 Encoded(vec4 c) {
#ifdef OSTREL_ENCODE_SRGB
    c.rgb = ToSrgb(c.rgb);
#endif
    return c;
}
void main() {
    // Every colour here is linear (the backend converts the uniforms); the
    // target's sRGB encoding writes the result as sRGB.
    vec4 base = uVertexColors == 1 ? uColor * vColor : uColor;
    if (uUnlit == 1) { outColor = Encoded(base); return; }
    // World space is x right, y up, z forward (away from the viewer), so the
    // face normal towards the viewer is dFdy x dFdx.
    vec3 n = uFlat == 1 ? normalize(cross(dFdy(vWorld), dFdx(vWorld))) : normalize(vNormal);
    if (uFlat == 0 && !gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 color = base.rgb * (ambient + uLightColor * diffuse) + uEmissive;
    if (uCreature == 1) {
        // Grazing faces catch the rim light, brighter where they face up;
        // the last sliver before the outline darkens.
        float grazing = 1.0 - clamp(dot(n, normalize(uCameraPosition - vWorld)), 0.0, 1.0);
        color += uRimColor * (0.5 * smoothstep(0.5, 0.9, grazing) * clamp(0.3 + 0.7 * n.y, 0.0, 1.0));
        color *= 1.0 - 0.5 * smoothstep(0.82, 1.0, grazing);
    }
    if (uFog == 1) {
        float f = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        color = mix(color, uFogColor, f);
    }
    outColor = Encoded(vec4(color, base.a));
}
)";

// One triangle over the whole screen; each pixel's view ray picks its place
// in the gradient from the horizon (and below) up to the top of the sky.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vNdc = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);  // on the far plane: only where no mesh is
}
)";

// Unprojecting the pixel at clip depths -1 and 1, each divided by its own w, gives two points
// whose difference is the view ray. Rays at or below the horizon clamp to the horizon colour. A
// ray with y = 0.375 gives a smoothstep of 0.5, and the square root lifts that to about 0.71 of
// the top colour.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec4 outColor;
void main() {
    vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 ray = normalize(far.xyz / far.w - near.xyz / near.w);
    float up = smoothstep(0.0, 0.75, ray.y);
    outColor = vec4(mix(uSkyHorizon, uSkyTop, sqrt(up)), 1.0);
#ifdef OSTREL_ENCODE_SRGB
    outColor.rgb = ToSrgb(outColor.rgb);
#endif
}
)";

// There is no model matrix: positions arrive already placed, in world units or in UI pixels, and
// Draw picks the matching uViewProjection for each pass. The untransformed position is passed on
// for the fog distance.
const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Colours are neither decoded nor encoded here, so blending works on the authored values. Fog
// changes only rgb; alpha is kept, so a transparent texel stays transparent however thick the fog
// is.
const char* kQuadFragment = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uCameraPosition;
uniform int uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 outColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (uFog == 1) {
        float f = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
        c.rgb = mix(c.rgb, uFogColor, f);
    }
    outColor = c;
}
)";

// Reads a shader's or program's status; on failure appends its log to
// `error`, deletes the object and returns false.
bool Succeeded(GLuint id, GLenum status, void (*getiv)(GLuint, GLenum, GLint*),
               void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*), void (*remove)(GLuint), std::string& error) {
    // Starting from 0 means a query that writes nothing counts as a failure.
    GLint ok = 0;
    getiv(id, status, &ok);
    if (ok) return true;
    // A longer log is cut to 2047 characters and its terminator. Logs are appended, so `error` can
    // carry the messages of several shaders.
    char log[2048] = {};
    getLog(id, sizeof log, nullptr, log);
    error += log;
    remove(id);
    return false;
}

// The shaders are written for OpenGL 3.3 core. WebGL 2 takes the same
// sources in its OpenGL ES 3.0 dialect: another version line and the
// precision that dialect asks for.
std::string ShaderSource(const char* source) {
#ifdef __EMSCRIPTEN__
    // The ES version line must come first in the source, so the desktop one is cut off before the
    // new header is put in front. For "#version 330 core" the newline is at index 17 and 18
    // characters go. Without a newline, npos + 1 wraps to 0 and nothing is removed.
    std::string_view text(source);
    if (text.starts_with("#version")) text.remove_prefix(std::min(text.size(), text.find('\n') + 1));
    // The browser's target is plain: shaders that write linear light encode it.
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n#define OSTREL_ENCODE_SRGB 1\n"
           "vec3 ToSrgb(vec3 c) {\n"
           "    return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(0.0031308, c));\n"
           "}\n" +
           std::string(text);
#else
    return source;
#endif
}

// Returns 0 on failure, a name OpenGL never gives to a shader, so callers can test the result
// directly. `text` has to stay alive until glShaderSource has copied it.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const std::string text = ShaderSource(source);
    const char* sources[] = {text.c_str()};
    glShaderSource(s, 1, sources, nullptr);
    glCompileShader(s);
    return Succeeded(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, error) ? s : 0;
}

// Both stages are compiled before either is checked, so one failed start reports the errors of
// both.
GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error), f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!v || !f) {  // keep no half of a failed pair
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader that is still attached is only marked for deletion and goes away with its program,
    // so nothing else has to keep track of the two shaders.
    glDeleteShader(v);
    glDeleteShader(f);
    return Succeeded(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, error) ? p : 0;
}

// The buffers of one mesh. The weak owner does not keep the mesh alive; it tells MeshFor whether
// the entry still belongs to the mesh now at that address, and the cleanup in Draw whether that
// mesh is gone. `version` is the mesh version last uploaded.
struct GpuMesh {
    std::weak_ptr<Mesh> owner;
    uint32_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// The same scheme for a sprite's texture: a changed version or a different owner makes TextureFor
// upload again.
struct GpuTexture {
    std::weak_ptr<Sprite> owner;
    uint32_t version = 0;
    GLuint texture = 0;
};

// A colour texture with its depth (what is read and shown) and, when the
// target is multisampled, the multisampled buffers frames are drawn into and
// resolved from.
struct RenderTarget {
    // Present and ReadPixels read from `fbo`, whether or not the target is multisampled. Its zero
    // value also means that nothing has been drawn to this target yet.
    GLuint fbo = 0, color = 0, depth = 0;
    // These stay 0 for a single-sampled target and return to 0 when the driver refuses
    // multisampling.
    GLuint msFbo = 0, msColor = 0, msDepth = 0;
    int width = 0, height = 0;
    int samples = 1;  // wanted; 1 once the driver refused more
};

// Draw fills one of the offscreen targets, and Present and ReadPixels then use the finished
// result. GPU copies of meshes and sprites are made on first use and refreshed when their version
// changes. Every call needs the window's OpenGL context to be current.
class GlBackend : public RenderBackend {
public:
    // Makes no OpenGL calls; Init does that work and must succeed before the first Draw. The
    // window is held by reference and has to outlive the backend.
    GlBackend(Window& w) : window(w) {}
    ~GlBackend() override;
    bool Init(std::string& error);
    bool Live() const override { return true; }
    void Draw(const RenderFrame& frame, Target target) override;
    void Present() override;
    bool ReadPixels(Target target, std::vector<uint8_t>& rgba, int& width, int& height) override;

private:
    GpuMesh& MeshFor(const MeshPtr& mesh);
    GLuint TextureFor(const SpritePtr& sprite);
    void Bind(RenderTarget& t, int width, int height);
    bool MakeMultisampled(RenderTarget& t);
    void Resolve(RenderTarget& t);
    void SetFog(GLuint program, const RenderFrame& frame, bool on, bool linear);
    void DrawSky(const RenderFrame& frame, const glm::mat4& viewProjection);
    void DrawQuads(const std::vector<QuadVertex>& vertices, const std::vector<QuadRun>& runs);

    Window& window;
    GLuint meshProgram = 0, quadProgram = 0, skyProgram = 0;
    GLuint instanceBuffer = 0, quadVao = 0, quadBuffer = 0, white = 0, emptyVao = 0;
    // Indexed by Target, each with its own size and sample count.
    RenderTarget targets[2];
    // The raw pointers are only keys and are never followed; the weak owner in each entry decides
    // whether the entry still holds.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Sprite*, GpuTexture> textures;
    // A member rather than a local so that its capacity carries over from one Draw to the next.
    std::vector<glm::mat4> instanceScratch;
    // Counts Draw calls on any target, not presented frames; it paces the cleanup at the end of
    // Draw.
    long frameCount = 0;
};

// Also runs after a failed Init, when some names are still 0. The glDelete calls ignore 0, so no
// field needs a check.
GlBackend::~GlBackend() {
    for (auto& [k, m] : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : textures) glDeleteTextures(1, &t.texture);
    for (RenderTarget& t : targets) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteTextures(1, &t.color);
        glDeleteRenderbuffers(1, &t.depth);
        glDeleteFramebuffers(1, &t.msFbo);
        glDeleteRenderbuffers(1, &t.msColor);
        glDeleteRenderbuffers(1, &t.msDepth);
    }
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteBuffers(1, &quadBuffer);
    glDeleteVertexArrays(1, &quadVao);
    glDeleteVertexArrays(1, &emptyVao);
    glDeleteTextures(1, &white);
    glDeleteProgram(meshProgram);
    glDeleteProgram(quadProgram);
    glDeleteProgram(skyProgram);
}

bool GlBackend::Init(std::string& error) {
#ifndef __EMSCRIPTEN__  // a page's context is WebGL 2 or none
    // epoxy reports the version as major * 10 + minor, so 3.2 arrives as 32 and the message splits
    // it back into 3 and 2.
    if (epoxy_gl_version() < 33) {
        error = Format("OpenGL 3.3 is needed, the context offers {0}.{1}", epoxy_gl_version() / 10,
                       epoxy_gl_version() % 10);
        return false;
    }
#endif
    // All three programs are linked before the check, so `error` gathers the logs of every one
    // that failed.
    meshProgram = Link(kMeshVertex, kMeshFragment, error);
    quadProgram = Link(kQuadVertex, kQuadFragment, error);
    skyProgram = Link(kSkyVertex, kSkyFragment, error);
    if (!meshProgram || !quadProgram || !skyProgram) return false;
    // Four samples on the main target where the driver offers them; icons
    // and silhouettes stay single-sampled so their clear edges stay clean.
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A driver maximum of 8 gives 4 samples, 2 gives 2, and 0 or 1 leaves the target
    // single-sampled. Bind may still lower this to 1 if the buffers cannot be made.
    targets[MainTarget].samples = std::clamp(int(maxSamples), 1, 4);
    // The core profile refuses to draw without a bound vertex array, even when the shader reads no
    // attributes.
    glGenVertexArrays(1, &emptyVao);  // the sky's vertices come from their index
    glGenBuffers(1, &instanceBuffer);
    glGenVertexArrays(1, &quadVao);
    glGenBuffers(1, &quadBuffer);
    // The vertex array records which buffer each attribute reads from, so DrawQuads can refill
    // quadBuffer later without describing the layout again.
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(QuadVertex), (void*)offsetof(QuadVertex, color));
    glBindVertexArray(0);
    // Multiplying by white leaves the vertex colour unchanged, so quads without a usable sprite
    // are drawn in their plain colour through the same shader.
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    // The default minifying filter expects mipmaps, and this texture has none; without a filter
    // set here it would be incomplete and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Returns the cached buffers, uploading first when the mesh is new or its version has moved on.
// Uploading changes the bound vertex array and array buffer, so Draw binds both again after this
// call. The reference stays good while other meshes are added, since unordered_map does not move
// its elements.
GpuMesh& GlBackend::MeshFor(const MeshPtr& mesh) {
    GpuMesh& g = meshes[mesh.get()];
    // A new mesh can be allocated at the address of one that was freed, so finding the key is not
    // enough. An expired owner, including the empty one of a just-created entry, or a different
    // owner forces an upload into the existing names.
    bool fresh = g.owner.expired() || g.owner.lock() != mesh;
    if (!fresh && g.version == mesh->version) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.owner = mesh;
    g.version = mesh->version;
    g.indexCount = GLsizei(mesh->indices.size());
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh->vertices.size() * sizeof(MeshVertex)), mesh->vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, color));
    // The index buffer binding is stored in the vertex array, so it has to be made while g.vao is
    // bound. Draw then needs only the vertex array to find the indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh->indices.size() * sizeof(uint32_t)), mesh->indices.data(),
                 GL_STATIC_DRAW);
    // Per-instance model matrix in attributes 3..6; the buffer offset is set per draw.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A divisor of 1 moves these attributes on once per instance instead of once per vertex, so
    // all vertices of an instance share one matrix.
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(GLuint(3 + c));
        glVertexAttribDivisor(GLuint(3 + c), 1);
    }
    glBindVertexArray(0);
    return g;
}

// Returns the sprite's texture, uploading when it is new or changed, and falls back to the white
// pixel for a missing sprite, an empty size or too few pixels. The size test keeps glTexImage2D
// from reading past the data: a 64 by 64 sprite needs 64 * 64 * 4 = 16384 bytes. The product is
// taken in size_t so large sizes do not overflow int.
GLuint GlBackend::TextureFor(const SpritePtr& sprite) {
    if (!sprite || sprite->width <= 0 || sprite->height <= 0 ||
        sprite->pixels.size() < size_t(sprite->width) * size_t(sprite->height) * 4)
        return white;
    GpuTexture& t = textures[sprite.get()];
    // As in MeshFor, this catches a new sprite that sits at a freed one's address.
    bool fresh = t.owner.expired() || t.owner.lock() != sprite;
    if (!fresh && t.version == sprite->version) return t.texture;
    if (!t.texture) glGenTextures(1, &t.texture);
    t.owner = sprite;
    t.version = sprite->version;
    glBindTexture(GL_TEXTURE_2D, t.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 sprite->pixels.data());
    // The minifying filter reads the smaller levels, so they are rebuilt after each upload;
    // otherwise a shrunken sprite would still show its old pixels.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping stops linear filtering from mixing the opposite edge into a sprite's border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t.texture;
}

// Makes the target ready for drawing at the given size. Storage is allocated only on first use or
// when the size changes, and the existing names are reused. The plain framebuffer is built even
// for a multisampled target, because Resolve writes into it.
void GlBackend::Bind(RenderTarget& t, int width, int height) {
    if (t.fbo == 0 || t.width != width || t.height != height) {
        if (!t.fbo) {
            glGenFramebuffers(1, &t.fbo);
            glGenTextures(1, &t.color);
            glGenRenderbuffers(1, &t.depth);
        }
        t.width = width;
        t.height = height;
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, kTargetFormat, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        // Setting samples to 1 after a refusal makes it last: later frames and resizes go straight
        // to the plain target without trying again. The message is built first so that it still
        // shows the count that was asked for.
        if (t.samples > 1 && !MakeMultisampled(t)) {
            Log::Info(Format("Renderer: the driver refused {0}x multisampling; edges are drawn without it", t.samples));
            t.samples = 1;
        }
    }
    // Bound again on every call, since the allocation above leaves other framebuffers bound and
    // callers bind framebuffer 0 when they finish.
    glBindFramebuffer(GL_FRAMEBUFFER, t.samples > 1 ? t.msFbo : t.fbo);
    glViewport(0, 0, width, height);
}

// Allocates the multisampled buffers at the size Bind has just stored in `t`, and reports whether
// the driver accepted them. On a resize the same names get new storage.
bool GlBackend::MakeMultisampled(RenderTarget& t) {
    if (!t.msFbo) {
        glGenFramebuffers(1, &t.msFbo);
        glGenRenderbuffers(1, &t.msColor);
        glGenRenderbuffers(1, &t.msDepth);
    }
    // OpenGL keeps an error until it is read, so an old one would look like a refusal of the calls
    // below. The limit of 16 ends the loop even if the driver keeps reporting errors.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {  // forget earlier errors
    }
    glBindRenderbuffer(GL_RENDERBUFFER, t.msColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, kTargetFormat, t.width, t.height);
    glBindRenderbuffer(GL_RENDERBUFFER, t.msDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, t.samples, GL_DEPTH_COMPONENT24, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.msFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.msColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.msDepth);
    const bool ok = glGetError() == GL_NO_ERROR && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok) {  // give the buffers back; the plain target serves from now on
        glDeleteFramebuffers(1, &t.msFbo);
        glDeleteRenderbuffers(1, &t.msColor);
        glDeleteRenderbuffers(1, &t.msDepth);
        // Zeroed names let the destructor delete them again without effect.
        t.msFbo = t.msColor = t.msDepth = 0;
    }
    return ok;
}

// Averages the samples into the plain framebuffer. A multisampled blit must not scale, so both
// rectangles are the same size. Only colour is copied, as nothing reads depth afterwards. A
// single-sampled target was drawn straight into `fbo` and needs no copy.
void GlBackend::Resolve(RenderTarget& t) {
    if (t.samples <= 1) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.fbo);
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, t.width, t.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

// `program` must already be in use, because glUniform writes to the current program. `linear` has
// to match the space the shader works in: true for meshes, false for quads. The camera position is
// set even without fog, as the mesh shader also needs it for the rim light.
void GlBackend::SetFog(GLuint program, const RenderFrame& frame, bool on, bool linear) {
    const RenderSettings& s = frame.settings;
    const glm::vec3 fogColor = linear ? SrgbToLinear(s.fogColor) : s.fogColor;
    glUniform3fv(glGetUniformLocation(program, "uCameraPosition"), 1, glm::value_ptr(frame.cameraPosition));
    glUniform1i(glGetUniformLocation(program, "uFog"), on && s.fog ? 1 : 0);
    glUniform3fv(glGetUniformLocation(program, "uFogColor"), 1, glm::value_ptr(fogColor));
    glUniform2f(glGetUniformLocation(program, "uFogRange"), s.fogStart, s.fogEnd);
}

// The caller sets the program, blending and depth state beforehand. Runs are drawn in list order,
// which decides what blends over what. Their `first` and `count` are in vertices, not quads.
void GlBackend::DrawQuads(const std::vector<QuadVertex>& vertices, const std::vector<QuadRun>& runs) {
    if (runs.empty()) return;
    glBindVertexArray(quadVao);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(QuadVertex)), vertices.data(), GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const QuadRun& run : runs) {
        glBindTexture(GL_TEXTURE_2D, TextureFor(run.sprite));
        glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
    }
    glBindVertexArray(0);
}

void GlBackend::DrawSky(const RenderFrame& frame, const glm::mat4& viewProjection) {
    const RenderSettings& s = frame.settings;
    glEnable(GL_DEPTH_TEST);
    // The sky lies at depth 1.0, exactly the cleared value, so GL_LESS would reject it everywhere;
    // GL_LEQUAL lets it through where no mesh was drawn.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glUseProgram(skyProgram);
    glUniformMatrix4fv(glGetUniformLocation(skyProgram, "uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(viewProjection)));
    glUniform3fv(glGetUniformLocation(skyProgram, "uSkyTop"), 1, glm::value_ptr(SrgbToLinear(s.skyTopColor)));
    glUniform3fv(glGetUniformLocation(skyProgram, "uSkyHorizon"), 1, glm::value_ptr(SrgbToLinear(s.skyHorizonColor)));
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // The quads that follow in Draw rely on the ordinary depth comparison, so the state changed
    // above is put back.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

// Renders one frame into `target` without showing it. The order matters: opaque meshes fill the
// depth buffer, the sky takes what is left, world quads blend over both, and the UI covers
// everything. Each pass sets the depth and blend state it needs, since the previous Draw may have
// left it different.
void GlBackend::Draw(const RenderFrame& frame, Target target) {
    RenderTarget& t = targets[target];
    Bind(t, frame.width, frame.height);
    // The clear runs before sRGB encoding is switched on below, so the clear colour is stored as
    // authored.
    glClearColor(frame.clearColor.x, frame.clearColor.y, frame.clearColor.z, frame.clearColor.w);
    // glClear leaves depth untouched while depth writes are masked off.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);  // negative scales flip winding; models are small
    // The view mirrors z, so outward faces (counter-clockwise in world space) show clockwise.
    glFrontFace(GL_CW);

    // Vectors are columns, so the view is applied first and the projection second.
    const glm::mat4 viewProjection = frame.projection * frame.view;
    // Meshes and the sky write linear light, which the sRGB target encodes;
    // everything else writes (and blends) its sRGB colours as they are.
#ifndef __EMSCRIPTEN__
    glEnable(GL_FRAMEBUFFER_SRGB);
#endif
    if (frame.hasCamera && !frame.batches.empty()) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glUseProgram(meshProgram);
        const RenderSettings& s = frame.settings;
        glUniformMatrix4fv(glGetUniformLocation(meshProgram, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        // Normalizing a zero vector would give NaN and spoil every lit pixel, so a missing
        // direction becomes straight down.
        glm::vec3 dir = glm::length(s.lightDirection) > 0 ? glm::normalize(s.lightDirection) : glm::vec3(0, -1, 0);
        glUniform3fv(glGetUniformLocation(meshProgram, "uLightDirection"), 1, glm::value_ptr(dir));
        glUniform3fv(glGetUniformLocation(meshProgram, "uLightColor"), 1, glm::value_ptr(SrgbToLinear(s.lightColor)));
        glUniform3fv(glGetUniformLocation(meshProgram, "uAmbientSky"), 1, glm::value_ptr(SrgbToLinear(s.ambientColor)));
        glUniform3fv(glGetUniformLocation(meshProgram, "uAmbientGround"), 1,
                     glm::value_ptr(SrgbToLinear(s.ambientGroundColor)));
        glUniform3fv(glGetUniformLocation(meshProgram, "uRimColor"), 1, glm::value_ptr(SrgbToLinear(s.rimColor)));
        SetFog(meshProgram, frame, true, true);
        // All instance matrices in one upload; each batch points at its slice.
        instanceScratch.clear();
        // The matrices are joined in the order of frame.batches, and the draw loop below has to
        // walk the same order for its offsets to fit.
        for (const MeshBatch* b : frame.batches)
            instanceScratch.insert(instanceScratch.end(), b->instances.begin(), b->instances.end());
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceScratch.size() * sizeof(glm::mat4)), instanceScratch.data(),
                     GL_STREAM_DRAW);
        // Looked up once per Draw rather than for each batch, as name lookups are slow compared
        // with setting a uniform.
        const GLint uColor = glGetUniformLocation(meshProgram, "uColor"),
                    uEmissive = glGetUniformLocation(meshProgram, "uEmissive"),
                    uFlat = glGetUniformLocation(meshProgram, "uFlat"), uUnlit = glGetUniformLocation(meshProgram, "uUnlit"),
                    uVertexColors = glGetUniformLocation(meshProgram, "uVertexColors"),
                    uCreature = glGetUniformLocation(meshProgram, "uCreature");
        // Counts matrices, not bytes. After a first batch of 3 instances the second starts at 3 *
        // 64 = 192 bytes, with its four columns at 192, 208, 224 and 240.
        size_t offset = 0;
        for (const MeshBatch* b : frame.batches) {
            GpuMesh& g = MeshFor(b->mesh);
            const Material& m = *b->material;
            glUniform4fv(uColor, 1, glm::value_ptr(SrgbToLinear(m.color)));
            glUniform3fv(uEmissive, 1, glm::value_ptr(SrgbToLinear(m.emissive)));
            glUniform1i(uCreature, m.creature ? 1 : 0);
            glUniform1i(uFlat, m.shading == Shading::Flat ? 1 : 0);
            glUniform1i(uUnlit, m.unlit ? 1 : 0);
            glUniform1i(uVertexColors, m.vertexColors ? 1 : 0);
            glBindVertexArray(g.vao);
            // glVertexAttribPointer records the buffer bound at the time of the call, so the
            // instance buffer must be bound before the pointers are set.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            for (int c = 0; c < 4; ++c)
                glVertexAttribPointer(GLuint(3 + c), 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                      (void*)(offset * sizeof(glm::mat4) + size_t(c) * sizeof(glm::vec4)));
            // With an index buffer in the vertex array, the null pointer means offset 0 into that
            // buffer.
            glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b->instances.size()));
            offset += b->instances.size();
        }
        glBindVertexArray(0);
    }
    // After the meshes, so the depth test skips every covered pixel.
    if (frame.DrawsSky()) DrawSky(frame, viewProjection);
#ifndef __EMSCRIPTEN__
    // From here on blending uses the stored sRGB values directly. Leaving the encoding on would
    // brighten quads and the UI, whose colours are already sRGB.
    glDisable(GL_FRAMEBUFFER_SRGB);
#endif

    glEnable(GL_BLEND);
    // Alpha uses a source factor of 1 so that the target collects coverage. A half-transparent
    // quad over a clear alpha of 0 leaves 0.5; the colour factor would leave 0.5 * 0.5 = 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(quadProgram);
    glUniform1i(glGetUniformLocation(quadProgram, "uTexture"), 0);
    if (frame.hasCamera && !frame.worldRuns.empty()) {
        glEnable(GL_DEPTH_TEST);
        // World quads are hidden by nearer meshes but write no depth, so overlapping transparent
        // quads do not cut holes in each other.
        glDepthMask(GL_FALSE);
        glUniformMatrix4fv(glGetUniformLocation(quadProgram, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        SetFog(quadProgram, frame, true, false);
        DrawQuads(frame.worldVertices, frame.worldRuns);
        glDepthMask(GL_TRUE);
    }
    if (!frame.uiRuns.empty()) {
        glDisable(GL_DEPTH_TEST);
        // Maps UI pixels to clip space with the origin at the bottom left. In a frame 800 wide, x
        // = 0 gives -1, x = 400 gives 400 * 2 / 800 - 1 = 0, and x = 800 gives 1.
        glm::mat4 ortho(1.0f);
        ortho[0][0] = 2.0f / float(frame.width);
        ortho[1][1] = 2.0f / float(frame.height);
        ortho[3][0] = -1.0f;
        ortho[3][1] = -1.0f;
        glUniformMatrix4fv(glGetUniformLocation(quadProgram, "uViewProjection"), 1, GL_FALSE, glm::value_ptr(ortho));
        SetFog(quadProgram, frame, false, false);
        DrawQuads(frame.uiVertices, frame.uiRuns);
    }
    // Has to come after the last pass, since Present and ReadPixels see only the resolved image.
    Resolve(t);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Forget the buffers of meshes and sprites that are gone, now and then.
    if (++frameCount % 600 == 0) {
        // Runs on every 600th Draw. Taking the iterator that erase returns keeps the walk valid
        // after an entry is removed. Until then a stale entry does no harm, as MeshFor and
        // TextureFor check the owner.
        for (auto it = meshes.begin(); it != meshes.end();)
            if (it->second.owner.expired()) {
                glDeleteVertexArrays(1, &it->second.vao);
                glDeleteBuffers(1, &it->second.vbo);
                glDeleteBuffers(1, &it->second.ibo);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        for (auto it = textures.begin(); it != textures.end();)
            if (it->second.owner.expired()) {
                glDeleteTextures(1, &it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
    }
}

// Copies the main target to the window and swaps. Before the first Draw to that target there is
// nothing to show, so it returns without swapping. Linear filtering smooths the stretch when the
// window's drawable size differs from the size last drawn.
void GlBackend::Present() {
    RenderTarget& t = targets[MainTarget];
    if (!t.fbo) return;
    int w = window.DrawableWidth(), h = window.DrawableHeight();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBlitFramebuffer(0, 0, t.width, t.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    window.SwapBuffers();
}

// Returns false and leaves the outputs alone if `target` was never drawn. Otherwise it gives four
// bytes per pixel at the target's own size, so 640 by 360 yields 921600 bytes. OpenGL returns the
// bottom row first.
bool GlBackend::ReadPixels(Target target, std::vector<uint8_t>& rgba, int& width, int& height) {
    RenderTarget& t = targets[target];
    if (!t.fbo) return false;
    width = t.width;
    height = t.height;
    rgba.resize(size_t(width) * size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    // Rows are packed without padding, matching the size given to `rgba`.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return true;
}

}  // namespace

// Returns null when Init fails, with the reason in `error`; the half-built backend then deletes
// whatever it had created. The window's context must be current before this call.
std::unique_ptr<RenderBackend> MakeGlBackend(Window& window, std::string& error) {
    auto backend = std::make_unique<GlBackend>(window);
    if (!backend->Init(error)) return nullptr;
    return backend;
}

}  // namespace engine
