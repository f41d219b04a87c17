#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>

#include "engine/math/geometry.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh.h"
#include "engine/render/shader.h"

namespace karvex::gl {

class Program;

/// Where a shader's values and keywords come from. The first block that has one wins; nulls are skipped.
struct ValueSources {
    std::array<const PropertyBlock*, 5> blocks{};

    const PropertyBlock::Value* Find(PropertyId id) const;
    bool IsKeywordEnabled(PropertyId keyword) const;
};

struct DrawCall {
    const Mesh* mesh = nullptr;
    SubMesh range;
    const Shader* shader = nullptr;
    int pass = 0;
    RenderState state;
    ValueSources values;
    Matrix4 toWorld;
    std::span<const Vector4> bones;
    /// The view is a reflection, so front faces run the other way round.
    bool mirroredView = false;
};

/// Issues commands to the GL context that is current while it exists.
class Device {
public:
    Device();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    /// Null without a context.
    static Device* Current();

    /// Differs for each context of the process.
    int Id() const { return _id; }
    const GraphicsInfo& Info() const { return _info; }

    /// Also confines drawing and clearing to the viewport, which is in pixels.
    void SetTarget(const RenderTexture& target, std::optional<Rect> viewport = {});
    void SetClip(std::optional<Rect> clip);
    void Clear(std::optional<Color> color, bool depth);
    void Draw(const DrawCall& call);
    void Read(const RenderTexture& source, Bitmap& bitmap);
    /// Copies to the window's back buffer; turned, a quarter clockwise, into a window as wide as the source is high.
    void Present(const RenderTexture& source, bool turned = false);
    void Finish();

    DrawStats stats;
    /// Shader variants compiled in this context, by a draw or a warm-up.
    int compiledVariants = 0;

private:
    void Apply(const RenderState& state);
    void BindTextures(const Program& program, const ValueSources& values);

    int _id;
    GraphicsInfo _info;
    std::optional<RenderState> _state;
    Ref<const Texture> _target;
    Rect _viewport;
    /// Stands in for a missing shadow map.
    std::unique_ptr<RenderTexture> _unshadowed;
    /// Draws a picture turned a quarter over the whole target; made on first use.
    unsigned _turnProgram = 0;
};

/// A context that needs no display, current while it exists.
class OffscreenContext {
public:
    /// Throws Error.
    OffscreenContext();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

private:
    void* _display = nullptr;
    void* _context = nullptr;
};

}  // namespace karvex::gl
