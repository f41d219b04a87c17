/*
 * Carries out drawing on OpenGL ES 3: SetTarget chooses a texture and its viewport, Clear and Draw
 * fill it, and Read or Present takes the picture out. A context must be current before a Device is
 * made and until it is destroyed; OffscreenContext supplies one without a window. The device
 * remembers the render state it last applied, and drawing picks each shader value from an ordered
 * list of sources.
 */
#include "engine/render/gl/device.h"

#define EGL_NO_X11
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "engine/render/gl/objects.h"
#include "engine/render/gl/program.h"

namespace karvex::gl {
namespace {

// The current context belongs to the thread, not to an engine, and assets ask for it while the engine ends.
Device* currentDevice = nullptr;
int lastDeviceId = 0;

std::string Text(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    // glGetString returns null on failure, from which a string must not be built.
    return text ? text : "";
}

int Limit(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// The name is cut at its first bracket, so "Chip A (rev 2)" becomes "Chip A"; without one it stays
// whole. Compute shaders came with ES 3.1, hence the test of the minor version.
GraphicsInfo DescribeDevice() {
    const std::string renderer = Text(GL_RENDERER);
    return {.deviceName = renderer.substr(0, renderer.find(" (")),
            .vendor = Text(GL_VENDOR),
            .version = Text(GL_VERSION),
            .maxTextureSize = Limit(GL_MAX_TEXTURE_SIZE),
            .maxCubemapSize = Limit(GL_MAX_CUBE_MAP_TEXTURE_SIZE),
            .maxRenderTargets = Limit(GL_MAX_DRAW_BUFFERS),
            .supportsComputeShaders = Limit(GL_MINOR_VERSION) >= 1};
}

void Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

void SetBlend(BlendMode mode) {
    Switch(GL_BLEND, mode != BlendMode::Opaque);
    switch (mode) {
        case BlendMode::Opaque: return;
        // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.75, where the
        // colour factors would give 0.5.
        case BlendMode::Alpha:
            return glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // This mode and the next leave the target's alpha unchanged.
        case BlendMode::Additive: return glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        case BlendMode::Multiply: return glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
        case BlendMode::Premultiplied: return glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
}

// A picture over the whole target, turned a quarter clockwise: its bottom left corner in the target's top left one.
constexpr const char* TurnVertex = R"(#version 300 es
out vec2 place;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
    place = vec2(1.0 - corner.y, corner.x);
}
)";
constexpr const char* TurnFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D picture;
in vec2 place;
out vec4 color;
void main() { color = texture(picture, place); }
)";

GLuint CompileTurnProgram() {
    const GLuint program = glCreateProgram();
    for (const auto& [stage, code] :
         {std::pair{GL_VERTEX_SHADER, TurnVertex}, std::pair{GL_FRAGMENT_SHADER, TurnFragment}}) {
        const GLuint shader = glCreateShader(stage);
        glShaderSource(shader, 1, &code, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        // Only marks the shader for deletion; it lives on while attached to the program.
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A stage that failed to compile also ends up here, since the program cannot link with it.
    if (!linked) {
        glDeleteProgram(program);
        throw Error("The window cannot show the game turned: its program does not link");
    }
    return program;
}

void SetPixelRect(void (*set)(GLint, GLint, GLsizei, GLsizei), const Rect& rect) {
    const auto pixel = [](float value) { return static_cast<GLint>(std::lround(value)); };
    set(pixel(rect.x), pixel(rect.y), pixel(rect.Right()) - pixel(rect.x), pixel(rect.Top()) - pixel(rect.y));
}

}  // namespace

// The first block that has the value wins, and null blocks are skipped.
const PropertyBlock::Value* ValueSources::Find(PropertyId id) const {
    for (const PropertyBlock* block : blocks) {
        if (const PropertyBlock::Value* value = block ? block->Find(id) : nullptr) return value;
    }
    return nullptr;
}

// Unlike values, keywords add up: an earlier block cannot switch off what a later one enables.
bool ValueSources::IsKeywordEnabled(PropertyId keyword) const {
    return std::ranges::any_of(blocks,
                               [&](const PropertyBlock* block) { return block && block->IsKeywordEnabled(keyword); });
}

Device::Device() : _id(++lastDeviceId), _info(DescribeDevice()) {
    currentDevice = this;
    // Rows are tightly packed. The default of 4 would expect padding after a row of 3 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DITHER);
    // Left on, so that glClear too stays within the current clip.
    glEnable(GL_SCISSOR_TEST);
    glDepthFunc(GL_LEQUAL);
    // A single texel cleared to the farthest depth, bound where a shader expects a depth texture
    // and has no usable one.
    _unshadowed = std::make_unique<RenderTexture>(1, 1, 16, TextureFormat::Depth);
    SetTarget(*_unshadowed);
    Clear({}, true);
}

Device::~Device() {
    if (_turnProgram) glDeleteProgram(_turnProgram);
    currentDevice = nullptr;
}

Device* Device::Current() {
    return currentDevice;
}

void Device::SetTarget(const RenderTexture& target, std::optional<Rect> viewport) {
    _target = &target;
    _viewport = viewport.value_or(Rect{0, 0, static_cast<float>(target.Width()), static_cast<float>(target.Height())});
    ResourceOf<TextureObject>(target).BindForDrawing();
    SetPixelRect(glViewport, _viewport);
    // Comes last, since it resets the clip to the viewport just stored.
    SetClip({});
}

void Device::SetClip(std::optional<Rect> clip) {
    SetPixelRect(glScissor, clip ? clip->Intersection(_viewport) : _viewport);
}

void Device::Clear(std::optional<Color> color, bool depth) {
    if (color) glClearColor(color->r, color->g, color->b, color->a);
    // glClear obeys the depth mask, so a previous draw that wrote no depth would otherwise keep
    // the buffer from being cleared.
    if (depth) Apply({});
    glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
}

void Device::Draw(const DrawCall& call) {
    const std::size_t indexCount = ResourceOf<MeshObject>(*call.mesh).Bind(*call.mesh);
    // Widened before adding so that the sum cannot wrap. With 303 indices, a range of 6 from index
    // 300 is skipped whole.
    if (call.range.indexCount == 0 || std::size_t{call.range.firstIndex} + call.range.indexCount > indexCount) return;

    Program* program = &ResourceOf<ShaderObject>(*call.shader).VariantFor(*call.shader, call);
    // A broken shader shows up as the error shader instead of a missing object.
    if (!program->IsValid()) program = &ResourceOf<ShaderObject>(Shader::Error()).VariantFor(Shader::Error(), call);
    program->Use(call);
    BindTextures(*program, call.values);
    Apply(call.state);
    // A mirroring transform flips the winding, and so does a mirrored view. Both together cancel
    // out, so only exactly one of them changes which side is the front.
    glFrontFace(call.toWorld.Mirrors() == call.mirroredView ? GL_CW : GL_CCW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(call.range.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(call.range.firstIndex * sizeof(std::uint32_t)));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(call.range.indexCount / 3);
}

// The bitmap must already have its size and four bytes per pixel. Rows arrive from the bottom up.
void Device::Read(const RenderTexture& source, Bitmap& bitmap) {
    ResourceOf<TextureObject>(source).BindForReading(source);
    glReadPixels(0, 0, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
}

void Device::Present(const RenderTexture& source, bool turned) {
    if (!turned) {
        ResourceOf<TextureObject>(source).BindForReading(source);
        // The window is now bound, so the next drawing into a texture must start with SetTarget.
        _target.Reset();
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Blits obey the scissor, which may still hold a smaller clip.
        glScissor(0, 0, source.Width(), source.Height());
        glBlitFramebuffer(0, 0, source.Width(), source.Height(), 0, 0, source.Width(), source.Height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return;
    }
    if (!_turnProgram) _turnProgram = CompileTurnProgram();
    glActiveTexture(GL_TEXTURE0);
    ResourceOf<TextureObject>(source).Bind(source);
    _target.Reset();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Width and height trade places: a picture of 1280 by 720 fills 720 by 1280.
    glViewport(0, 0, source.Height(), source.Width());
    glScissor(0, 0, source.Height(), source.Width());
    Apply({.cull = CullMode::Off, .depthTest = false, .depthWrite = false});
    glUseProgram(_turnProgram);
    glUniform1i(glGetUniformLocation(_turnProgram, "picture"), 0);
    glBindVertexArray(0);
    // The corners come from the vertex index alone, so no buffer is needed. Vertex 2, the top left
    // corner (0, 1), samples place (0, 0).
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The next draw sets its own program.
    glUseProgram(0);
}

void Device::Finish() {
    glFinish();
}

void Device::Apply(const RenderState& state) {
    // Blending, culling and depth state must change through here, or the remembered state would no
    // longer match GL and a needed change would be skipped.
    if (_state == state) return;
    _state = state;
    SetBlend(state.blend);
    Switch(GL_CULL_FACE, state.cull != CullMode::Off);
    glCullFace(state.cull == CullMode::Front ? GL_FRONT : GL_BACK);
    Switch(GL_DEPTH_TEST, state.depthTest);
    glDepthMask(state.depthWrite);
    glDepthFunc(state.nearerOnly ? GL_LESS : GL_LEQUAL);
}

void Device::BindTextures(const Program& program, const ValueSources& values) {
    GLenum unit = GL_TEXTURE0;
    // Units are handed out in this order, so the program's sampler uniforms must be numbered the
    // same way.
    for (const auto& [id, comparesDepth] : program.Samplers()) {
        const auto* given = std::get_if<Ref<Texture>>(values.Find(id));
        const Texture* texture = given ? given->Get() : nullptr;
        // Sampling the texture being drawn into is undefined in GL, and a comparing sampler needs
        // a depth texture. Missing and unfit textures give way to the farthest depth or to white.
        const bool usable =
            texture && texture != _target.Get() && comparesDepth == (texture->Format() == TextureFormat::Depth);
        if (!usable) texture = comparesDepth ? _unshadowed.get() : &Texture::White();
        glActiveTexture(unit++);
        ResourceOf<TextureObject>(*texture).Bind(*texture);
    }
}

OffscreenContext::OffscreenContext() {
    _display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    // Falls back to the default display where the surfaceless platform is not offered.
    if (_display == EGL_NO_DISPLAY) _display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    constexpr EGLint Attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    if (eglInitialize(_display, nullptr, nullptr) && eglBindAPI(EGL_OPENGL_ES_API)) {
        // No config is needed because no surface is ever bound: drawing goes to textures.
        _context = eglCreateContext(_display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, Attributes);
    }
    if (!_context || !eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, _context)) {
        throw Error("OpenGL ES 3 is not available on this machine");
    }
}

// The display stays open: it is shared by the whole process, and reopening it loads the driver anew.
OffscreenContext::~OffscreenContext() {
    // Released first, because a context that is still current is not destroyed until it is let go.
    eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(_display, _context);
}

}  // namespace karvex::gl
