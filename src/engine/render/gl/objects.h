#pragma once

#include <GLES3/gl3.h>

#include <memory>

#include "engine/render/gl/device.h"

namespace karvex::gl {

/// GL objects made for an asset. They are deleted with it, unless their context has gone first.
class ContextResource : public GpuResource {
public:
    bool IsAlive() const { return Device::Current() && Device::Current()->Id() == _deviceId; }

private:
    int _deviceId = Device::Current()->Id();
};

/// The asset's resource in the current context, made on first use.
template <class Resource, class Source>
Resource& ResourceOf(const Source& asset) {
    GpuSlot& slot = asset.Gpu();
    if (!slot || !static_cast<ContextResource&>(*slot).IsAlive()) slot = std::make_unique<Resource>(asset);
    return static_cast<Resource&>(*slot);
}

/// A mesh's buffers.
class MeshObject : public ContextResource {
public:
    explicit MeshObject(const Mesh& mesh);
    ~MeshObject() override;

    /// Uploads what has changed. Answers how many of the indices are safe to draw.
    std::size_t Bind(const Mesh& mesh);

private:
    enum Buffer { Vertices, Extras, Weights, Indices, BufferCount };

    void Upload(const Mesh& mesh);

    GLuint _vertexArray = 0;
    GLuint _buffers[BufferCount] = {};
    std::size_t _indexCount = 0;
};

/// A texture, with its frame buffers if it is drawn into.
class TextureObject : public ContextResource {
public:
    explicit TextureObject(const Texture& texture);
    ~TextureObject() override;

    /// Binds it to the active unit, uploading what has changed.
    void Bind(const Texture& texture);
    void BindForDrawing();
    /// Leaves the frame buffer for drawing as it was.
    void BindForReading(const Texture& texture);

private:
    void Upload(const Texture& texture, int firstRow, int endRow);
    void MakeFrameBuffers(const RenderTexture& texture);

    GLuint _texture = 0;
    GLuint _frameBuffer = 0;
    GLuint _multisampledFrameBuffer = 0;
    GLuint _colorBuffer = 0;
    GLuint _depthBuffer = 0;
    bool _needsResolve = false;
    bool _needsMipmaps = true;
};

}  // namespace karvex::gl
