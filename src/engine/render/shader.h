#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/asset.h"
#include "engine/render/gpu_resource.h"
#include "engine/render/property_block.h"

namespace karvex {

KARVEX_ENUM(BlendMode, Opaque, Alpha, Additive, Multiply, Premultiplied);
KARVEX_ENUM(CullMode, Back, Front, Off);

/// Lower queues draw first. Up to `LastOpaque` things draw from front to back and before the sky, then back to front.
namespace RenderQueue {
inline constexpr int Opaque = 2000;
inline constexpr int LastOpaque = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

/// How triangles meet what is already drawn.
struct RenderState {
    BlendMode blend = BlendMode::Opaque;
    CullMode cull = CullMode::Back;
    bool depthTest = true;
    bool depthWrite = true;
    int queue = RenderQueue::Opaque;
    /// The depth test lets through only what is nearer than what is there, not what is as near.
    bool nearerOnly = false;

    bool operator==(const RenderState&) const = default;
};

/// The parts of a render state that a shader or a material chooses. Blending implies no depth writes and a late queue.
struct RenderStateChoices {
    std::optional<BlendMode> blend;
    std::optional<CullMode> cull;
    std::optional<bool> depthTest;
    std::optional<bool> depthWrite;
    std::optional<int> queue;

    void Describe(Fields& fields);
    RenderState Over(RenderState state) const;
};

/// A GLSL program with its settings; docs/rendering.md describes the files and lists the built-in ones.
class Shader : public Asset {
public:
    /// By its name below "shaders/". A missing one is logged and gives the error shader.
    static Shader& Find(std::string_view name);
    static Shader& Lit();
    /// Draws magenta, in place of a shader that is missing or broken.
    static Shader& Error();
    /// The values and keywords that every shader sees unless its material or renderer has its own.
    static PropertyBlock& Globals();

    void Describe(Fields& fields) override;
    /// Takes a file's text: settings as JSON in the first comment, then the code. Throws FormatError.
    void SetSource(std::string source);

    const std::string& Source() const { return _source; }
    const PropertyBlock& Properties() const { return _properties; }
    const std::vector<PropertyId>& Keywords() const { return _keywords; }
    RenderState State() const { return _state.Over({}); }
    bool HasTag(std::string_view tag) const;
    const std::vector<std::string>& Passes() const { return _passes; }
    /// -1 when it has none of that name.
    int FindPass(std::string_view name) const;

    GpuSlot& Gpu() const { return _gpu; }

private:
    std::string _source;
    PropertyBlock _properties;
    std::vector<std::string> _keywordNames;
    std::vector<PropertyId> _keywords;
    std::vector<std::string> _tags;
    std::vector<std::string> _passes{"Forward"};
    RenderStateChoices _state;
    mutable GpuSlot _gpu;
};

}  // namespace karvex
