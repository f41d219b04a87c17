/*
 * Keeps the GL side of meshes and textures in step with the assets they were made for. A mesh goes
 * up whole when its revision has moved on, a texture by its changed rows, and both checks happen
 * at the moment of binding. A multisampled target is drawn in one frame buffer and sampled through
 * another: drawing marks it as unresolved, and the next bind for sampling or reading blits the
 * samples across. Destructors touch GL only while the context that made the names is current.
 */
#include "engine/render/gl/objects.h"

#include <algorithm>
#include <cstddef>

#include "base/log.h"

namespace karvex::gl {
namespace {

/// The locations that shaders/include/common.inc declares.
enum Attribute : GLuint { Position, Normal, Uv, Tint, UvZw, Uv2, Bones, BoneShares };

template <class T>
void Fill(GLenum target, GLuint buffer, const std::vector<T>& items) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(items.size() * sizeof(T)), items.data(), GL_DYNAMIC_DRAW);
}

// Works on the vertex array and the GL_ARRAY_BUFFER bound at the time, so T's buffer has to be
// bound just before. Only Tint is normalised: its byte 255 reads as 1.0, while a Bones byte 7
// stays 7.0. A disabled attribute gives the shader one constant for all vertices.
template <class T>
void Point(Attribute attribute, bool present, int count, GLenum type, std::size_t offset) {
    if (!present) return glDisableVertexAttribArray(attribute);
    glEnableVertexAttribArray(attribute);
    glVertexAttribPointer(attribute, count, type, attribute == Tint, sizeof(T), reinterpret_cast<void*>(offset));
}

GLenum StorageFormat(TextureFormat format) {
    if (format == TextureFormat::Depth) return GL_DEPTH_COMPONENT16;
    return format == TextureFormat::Rgba ? GL_RGBA8 : GL_R8;
}

GLuint AttachBuffer(GLenum attachment, GLenum format, const Texture& texture, int samples) {
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    // Zero samples means ordinary storage, which a depth buffer needs when it sits beside a plain
    // texture.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, texture.Width(), texture.Height());
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    return buffer;
}

/// Lets a whole frame buffer be written in the middle of a pass, and then puts the pass's state back.
class DrawingDetour {
public:
    DrawingDetour() {
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &_frameBuffer);
        // Scissoring would cut both clears and blits down to the current clip.
        glDisable(GL_SCISSOR_TEST);
    }
    ~DrawingDetour() {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _frameBuffer);
        // Scissoring ends up on whatever it was before. The read binding is not restored.
        glEnable(GL_SCISSOR_TEST);
    }

private:
    GLint _frameBuffer = 0;
};

}  // namespace

MeshObject::MeshObject(const Mesh&) {
    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(BufferCount, _buffers);
}

MeshObject::~MeshObject() {
    // Names are plain numbers that another context may have given to its own objects, so deleting
    // them there could hit the wrong ones.
    if (!IsAlive()) return;
    glDeleteVertexArrays(1, &_vertexArray);
    glDeleteBuffers(BufferCount, _buffers);
}

std::size_t MeshObject::Bind(const Mesh& mesh) {
    glBindVertexArray(_vertexArray);
    // The vertex array must be bound by now, since it records the index buffer and the attribute
    // pointers that Upload sets.
    if (revision != mesh.Revision()) Upload(mesh);
    return _indexCount;
}

void MeshObject::Upload(const Mesh& mesh) {
    revision = mesh.Revision();
    _indexCount = mesh.indices.size();
    // With 4 vertices the highest valid index is 3. A bad mesh still records its revision but
    // draws nothing, so the error is logged once per upload and not at each draw. The emptiness
    // test comes first because max needs an element.
    if (_indexCount > 0 && std::ranges::max(mesh.indices) >= mesh.vertices.size()) {
        Log::Error("The mesh {} has an index beyond its vertices", mesh.Name());
        _indexCount = 0;
    }
    Fill(GL_ELEMENT_ARRAY_BUFFER, _buffers[Indices], mesh.indices);

    Fill(GL_ARRAY_BUFFER, _buffers[Vertices], mesh.vertices);
    Point<Vertex>(Position, true, 3, GL_FLOAT, offsetof(Vertex, position));
    Point<Vertex>(Normal, true, 3, GL_FLOAT, offsetof(Vertex, normal));
    Point<Vertex>(Uv, true, 2, GL_FLOAT, offsetof(Vertex, uv));
    Point<Vertex>(Tint, true, 4, GL_UNSIGNED_BYTE, offsetof(Vertex, color));

    // Extras count when there is exactly one per vertex; a list of another length is ignored as a
    // whole. The same goes for the weights below.
    const bool hasExtras = mesh.extras.size() == mesh.vertices.size();
    if (hasExtras) Fill(GL_ARRAY_BUFFER, _buffers[Extras], mesh.extras);
    Point<VertexExtras>(UvZw, hasExtras, 2, GL_FLOAT, offsetof(VertexExtras, uvZw));
    Point<VertexExtras>(Uv2, hasExtras, 4, GL_FLOAT, offsetof(VertexExtras, uv2));

    const bool hasWeights = mesh.boneWeights.size() == mesh.vertices.size();
    if (hasWeights) Fill(GL_ARRAY_BUFFER, _buffers[Weights], mesh.boneWeights);
    Point<BoneWeights>(Bones, hasWeights, 4, GL_UNSIGNED_BYTE, offsetof(BoneWeights, bones));
    Point<BoneWeights>(BoneShares, hasWeights, 4, GL_FLOAT, offsetof(BoneWeights, weights));
}

TextureObject::TextureObject(const Texture& texture) {
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    const GLenum format = StorageFormat(texture.Format());
    if (texture.IsRenderTarget()) {
        glTexStorage2D(GL_TEXTURE_2D, 1, format, texture.Width(), texture.Height());
        MakeFrameBuffers(static_cast<const RenderTexture&>(texture));
    } else {
        // Given no data, GL would leave the texels undefined, so zeros go up instead.
        const std::vector<std::uint8_t> blank(
            texture.Bytes().empty() ? texture.Width() * texture.Height() * texture.BytesPerPixel() : 0);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), texture.Width(), texture.Height(), 0,
                     format == GL_RGBA8 ? GL_RGBA : GL_RED, GL_UNSIGNED_BYTE,
                     blank.empty() ? texture.Bytes().data() : blank.data());
        // The whole picture has just gone up, so the pending rows are dropped to spare the first
        // Bind a second upload.
        texture.TakeChangedRows();
    }
    if (texture.Format() == TextureFormat::Alpha) {
        // The value is stored in red and read back as alpha: a byte of 255 gives (1, 1, 1, 1), a
        // byte of 0 gives (1, 1, 1, 0).
        for (const GLenum channel : {GL_TEXTURE_SWIZZLE_R, GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B})
            glTexParameteri(GL_TEXTURE_2D, channel, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else if (texture.Format() == TextureFormat::Depth) {
        // A shadow sampler needs this: its lookup returns the result of a depth comparison, not
        // the depth.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    }
}

TextureObject::~TextureObject() {
    if (!IsAlive()) return;
    // GL ignores the name 0, so buffers that were not made need no test.
    glDeleteFramebuffers(1, &_frameBuffer);
    glDeleteFramebuffers(1, &_multisampledFrameBuffer);
    glDeleteRenderbuffers(1, &_colorBuffer);
    glDeleteRenderbuffers(1, &_depthBuffer);
    glDeleteTextures(1, &_texture);
}

void TextureObject::Bind(const Texture& texture) {
    if (_needsResolve) BindForReading(texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    if (const auto [firstRow, endRow] = texture.TakeChangedRows(); firstRow < endRow) Upload(texture, firstRow, endRow);

    const bool mipmapped = texture.filter == TextureFilter::Trilinear && !texture.IsRenderTarget();
    // The flag is cleared only when the chain is really built, so rows changed under another
    // filter still reach the mipmaps once the texture turns trilinear.
    if (mipmapped && std::exchange(_needsMipmaps, false)) glGenerateMipmap(GL_TEXTURE_2D);
    const GLint filter = texture.filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    const GLint wrap = texture.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void TextureObject::BindForDrawing() {
    // Set on binding, without knowing whether a draw follows.
    _needsResolve = _multisampledFrameBuffer != 0;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _needsResolve ? _multisampledFrameBuffer : _frameBuffer);
}

void TextureObject::BindForReading(const Texture& texture) {
    if (std::exchange(_needsResolve, false)) {
        // Lives just for the blit, so the caller's drawing target is back before the read binding
        // is set below.
        const DrawingDetour detour;
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _multisampledFrameBuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _frameBuffer);
        glBlitFramebuffer(0, 0, texture.Width(), texture.Height(), 0, 0, texture.Width(), texture.Height(),
                          GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _frameBuffer);
}

void TextureObject::Upload(const Texture& texture, int firstRow, int endRow) {
    // In an Rgba texture 4 pixels wide, row 3 starts at byte 3 * 4 * 4 = 48. The end row is
    // exclusive.
    const std::uint8_t* rows = texture.Bytes().data() + firstRow * texture.Width() * texture.BytesPerPixel();
    const GLenum layout = texture.Format() == TextureFormat::Rgba ? GL_RGBA : GL_RED;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, texture.Width(), endRow - firstRow, layout, GL_UNSIGNED_BYTE, rows);
    _needsMipmaps = true;
}

void TextureObject::MakeFrameBuffers(const RenderTexture& texture) {
    const DrawingDetour detour;
    const bool depthOnly = texture.Format() == TextureFormat::Depth;
    glGenFramebuffers(1, &_frameBuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _frameBuffer);
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, depthOnly ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           _texture, 0);
    if (depthOnly) return;
    constexpr GLfloat Transparent[4] = {};
    // New storage has undefined contents. This has to happen while the texture's own frame buffer
    // is bound, before the multisampled one replaces it.
    glClearBufferfv(GL_COLOR, 0, Transparent);

    GLint samples = 0;
    // A request for 8 samples where GL allows 4 gets 4. Without multisampling the count stays 0.
    if (texture.Samples() > 1) {
        glGetIntegerv(GL_MAX_SAMPLES, &samples);
        samples = std::min(samples, texture.Samples());
        glGenFramebuffers(1, &_multisampledFrameBuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _multisampledFrameBuffer);
        _colorBuffer = AttachBuffer(GL_COLOR_ATTACHMENT0, StorageFormat(texture.Format()), texture, samples);
    }
    // Goes to whichever frame buffer was bound last, which is the one BindForDrawing picks; its
    // sample count must match the colour's.
    if (texture.DepthBits() > 0) {
        _depthBuffer =
            AttachBuffer(GL_DEPTH_ATTACHMENT, texture.DepthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                         texture, samples);
    }
}

}  // namespace karvex::gl
