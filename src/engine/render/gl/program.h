#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/gl/objects.h"

namespace karvex::gl {

/// One variant of a shader, compiled.
class Program {
public:
    struct Sampler {
        PropertyId id;
        bool comparesDepth = false;
    };

    /// A failure is logged and leaves it invalid.
    Program(const Shader& shader, const std::string& definitions);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool IsValid() const { return _name != 0; }
    GLuint Name() const { return _name; }
    /// In the order of their texture units.
    const std::vector<Sampler>& Samplers() const { return _samplers; }

    /// Makes it current with the call's values, all but its textures.
    void Use(const DrawCall& call);

private:
    struct Uniform {
        PropertyId id;
        GLint location;
        GLenum type;
        /// What it reads as when no block has it.
        Vector4 fallback;
        std::optional<PropertyBlock::Value> uploaded;
    };

    void ListUniforms();
    static void Upload(Uniform& uniform, const PropertyBlock::Value& value);

    GLuint _name = 0;
    GLint _objectToWorld = -1;
    GLint _normalToWorld = -1;
    GLint _bones = -1;
    std::vector<Uniform> _uniforms;
    std::vector<Sampler> _samplers;
};

/// The variants of a shader that have been drawn with or warmed up.
class ShaderObject : public ContextResource {
public:
    explicit ShaderObject(const Shader& shader);
    ~ShaderObject() override;

    Program& VariantFor(const Shader& shader, const DrawCall& call);
    /// The variant that a draw in `pass` with exactly these of the shader's keywords on would use, compiled now.
    /// Keywords that the shader does not list are left out; "SKINNED" asks for the skinned form.
    Program& WarmUp(const Shader& shader, int pass, std::span<const PropertyId> keywords);
    int VariantCount() const { return static_cast<int>(_variants.size()); }

private:
    bool IsOn(std::size_t keywordIndex, const Shader& shader, const ValueSources& values) const;
    Program& Variant(const Shader& shader, int pass, bool skinned, std::uint32_t keywords);

    /// For each keyword: the texture whose presence it stands for, if it is named "HAS<texture>".
    std::vector<std::optional<PropertyId>> _textureOfKeyword;
    std::map<std::uint64_t, Program> _variants;
};

}  // namespace karvex::gl
