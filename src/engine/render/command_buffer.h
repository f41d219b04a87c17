#pragma once

#include <functional>
#include <vector>

#include "engine/render/renderer.h"

namespace karvex {

/// Drawing commands that are recorded now and run later, as often as wanted, outside any camera.
class CommandBuffer {
public:
    void SetViewProjection(const Matrix4& view, const Matrix4& projection);
    void SetRenderTarget(RenderTexture& target);
    void SetGlobal(PropertyId id, const PropertyBlock::Value& value);
    void ClearDepth();
    /// Draws nothing if the mesh has no such part, or if the renderer or material is gone by then.
    void DrawMesh(const Renderer& renderer, const Mesh& mesh, int part, const Material& material, int pass);

    void Clear() { _commands.clear(); }
    std::size_t Size() const { return _commands.size(); }
    /// Without a GL context only the global values are set.
    void Execute() const;

private:
    struct Execution;

    std::vector<std::function<void(Execution&)>> _commands;
};

}  // namespace karvex
