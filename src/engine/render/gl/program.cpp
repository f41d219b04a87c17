/*
 * Builds shader programs on demand and feeds them the values of a draw. A ShaderObject packs the
 * pass, the skinning and the enabled keywords into a key, and compiles a Program the first time
 * that key turns up. Once linked, a Program asks GL for its active uniforms; Use then looks each
 * of the general ones up in the call's blocks and sends those that differ from what was last sent.
 * Textures are left to the caller, who finds their units by the order of Samplers.
 */
#include "engine/render/gl/program.h"

#include <algorithm>
#include <cctype>

#include <fmt/core.h>

#include "base/log.h"

namespace karvex::gl {
namespace {

// The version has to come first in the text, so the definitions follow it. Fragment shaders have
// no default float precision, and shadow samplers have none in either stage.
constexpr std::string_view Preamble = "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n";

/// Compiles and attaches one stage; answers the compiler's complaints, which are empty on success.
std::string AttachStage(GLuint program, GLenum stage, const std::string& code) {
    // Both stages share one source. A line "VARYING vec2 uv;" becomes an output in the vertex
    // stage and an input in the fragment stage.
    const std::string text =
        fmt::format("{}{}{}", Preamble,
                    stage == GL_VERTEX_SHADER ? "#define VERTEX\n#define VARYING out\n" : "#define VARYING in\n", code);
    const char* start = text.c_str();
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &start, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    char complaints[1024] = {};
    if (!compiled) glGetShaderInfoLog(shader, sizeof(complaints), nullptr, complaints);
    glAttachShader(program, shader);
    // GL puts the deletion off while the shader is attached, so it goes together with the program.
    glDeleteShader(shader);
    return complaints;
}

}  // namespace

Program::Program(const Shader& shader, const std::string& definitions) : _name(glCreateProgram()) {
    const std::string code = definitions + shader.Source();
    // Both stages are compiled even if the first fails, so one log entry carries the complaints of
    // both. The linker's are used when neither stage had one.
    std::string complaints = AttachStage(_name, GL_VERTEX_SHADER, code);
    complaints += AttachStage(_name, GL_FRAGMENT_SHADER, code);
    glLinkProgram(_name);
    GLint linked = 0;
    glGetProgramiv(_name, GL_LINK_STATUS, &linked);
    if (linked) {
        ListUniforms();
        return;
    }
    char linkComplaints[1024] = {};
    glGetProgramInfoLog(_name, sizeof(linkComplaints), nullptr, linkComplaints);
    Log::Error("The shader {} does not compile: {}", shader.Name(), complaints.empty() ? linkComplaints : complaints);
    // The name 0 marks the variant invalid. It still gets its place among the variants, so a
    // broken shader is not compiled again at each draw.
    glDeleteProgram(std::exchange(_name, 0));
}

void Program::Use(const DrawCall& call) {
    glUseProgram(_name);
    if (_objectToWorld >= 0) glUniformMatrix4fv(_objectToWorld, 1, GL_FALSE, call.toWorld.values);
    // A location of -1 means the linked shader does not use the matrix, which also spares working
    // out the one for normals.
    if (_normalToWorld >= 0) glUniformMatrix4fv(_normalToWorld, 1, GL_FALSE, call.toWorld.ForNormals().values);
    // The count is in vectors, not in bones, and front needs at least one.
    if (_bones >= 0 && !call.bones.empty())
        glUniform4fv(_bones, static_cast<GLsizei>(call.bones.size()), &call.bones.front().x);
    for (Uniform& uniform : _uniforms) {
        const PropertyBlock::Value* value = call.values.Find(uniform.id);
        Upload(uniform, value ? *value : uniform.fallback);
    }
}

void Program::ListUniforms() {
    // glUniform1i below acts on the program in use.
    glUseProgram(_name);
    GLint count = 0;
    glGetProgramiv(_name, GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index) {
        char text[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_name, index, sizeof(text), nullptr, &size, &type, text);
        const std::string_view name = text;
        const GLint location = glGetUniformLocation(_name, text);
        if (name == "_ObjectToWorld") {
            _objectToWorld = location;
        } else if (name == "_NormalToWorld") {
            // GL reports an array under its first element, as "_Bones[0]".
            _normalToWorld = location;
        } else if (name.starts_with("_Bones[")) {
            _bones = location;
        } else if (type == GL_SAMPLER_2D || type == GL_SAMPLER_2D_SHADOW) {
            // The unit is the sampler's place in the list: the first gets 0, the second 1.
            // Uniforms keep their values in the program, so setting this once is enough.
            glUniform1i(location, static_cast<GLint>(_samplers.size()));
            _samplers.push_back({name, type == GL_SAMPLER_2D_SHADOW});
        } else {
            // Without a value, "_MainTex_ST" reads as (1, 1, 0, 0) and "_Color" as zeros.
            _uniforms.push_back({name, location, type, name.ends_with("_ST") ? Vector4{1, 1, 0, 0} : Vector4::Zero});
        }
    }
}

void Program::Upload(Uniform& uniform, const PropertyBlock::Value& value) {
    // Starts out empty, so the first value goes up whatever it is. The comparison holds because
    // each program remembers its own uniforms; the program must be in use here.
    if (uniform.uploaded == value) return;
    uniform.uploaded = value;
    if (uniform.type == GL_FLOAT_MAT4) {
        // A value of the wrong kind is replaced, not reinterpreted: a matrix uniform given a
        // vector gets the identity, and a vector uniform given a matrix gets its fallback.
        const auto* matrix = std::get_if<Matrix4>(&value);
        return glUniformMatrix4fv(uniform.location, 1, GL_FALSE, (matrix ? *matrix : Matrix4::Identity).values);
    }
    const auto* given = std::get_if<Vector4>(&value);
    const auto [x, y, z, w] = given ? *given : uniform.fallback;
    switch (uniform.type) {
        case GL_FLOAT: return glUniform1f(uniform.location, x);
        case GL_FLOAT_VEC2: return glUniform2f(uniform.location, x, y);
        case GL_FLOAT_VEC3: return glUniform3f(uniform.location, x, y, z);
        case GL_FLOAT_VEC4: return glUniform4f(uniform.location, x, y, z, w);
    }
}

ShaderObject::ShaderObject(const Shader& shader) {
    for (const PropertyId keyword : shader.Keywords()) {
        const std::string& name = keyword.Name();
        // "HAS_MainTex" stands for "_MainTex", "HASNormalmap" for "Normalmap".
        const bool namesTexture = name.size() > 3 && name.starts_with("HAS") &&
                                  (name[3] == '_' || std::isupper(static_cast<unsigned char>(name[3])));
        // One entry per keyword, empty for ordinary ones, so that an index here is also the index
        // in Keywords and the bit in the mask. "HASte" stays ordinary because its fourth letter is
        // small.
        _textureOfKeyword.push_back(namesTexture ? std::optional<PropertyId>(name.substr(3)) : std::nullopt);
    }
}

ShaderObject::~ShaderObject() {
    if (!IsAlive()) return;
    // A Program does not delete its own name; that is done here.
    for (const auto& [key, program] : _variants) glDeleteProgram(program.Name());
}

Program& ShaderObject::VariantFor(const Shader& shader, const DrawCall& call) {
    std::uint32_t keywords = 0;
    for (std::size_t index = 0; index < _textureOfKeyword.size(); ++index) {
        // With the keywords at 0 and 2 on, the mask is 1 + 4 = 5. Its 32 bits limit how many
        // keywords a shader can list.
        if (IsOn(index, shader, call.values)) keywords |= 1U << index;
    }
    return Variant(shader, call.pass, !call.bones.empty(), keywords);
}

Program& ShaderObject::WarmUp(const Shader& shader, int pass, std::span<const PropertyId> keywords) {
    static const PropertyId Skinned = "SKINNED";
    bool skinned = false;
    std::uint32_t mask = 0;
    for (const PropertyId keyword : keywords) {
        const auto found = std::ranges::find(shader.Keywords(), keyword);
        // "HAS" keywords are taken from the list as given here, with no look at textures, as a
        // warm-up has no values to look in.
        if (found != shader.Keywords().end()) mask |= 1U << (found - shader.Keywords().begin());
        skinned = skinned || keyword == Skinned;
    }
    return Variant(shader, pass, skinned, mask);
}

Program& ShaderObject::Variant(const Shader& shader, int pass, bool skinned, std::uint32_t keywords) {
    // Pass 1, skinned, with mask 5 gives 3 in the upper half and 5 in the lower, so no two
    // combinations share a key.
    const std::uint64_t key = static_cast<std::uint64_t>(pass * 2 + skinned) << 32 | keywords;
    if (const auto found = _variants.find(key); found != _variants.end()) return found->second;

    std::string definitions = fmt::format("#define PASS {}\n{}", pass, skinned ? "#define SKINNED\n" : "");
    for (std::size_t index = 0; index < _textureOfKeyword.size(); ++index) {
        if (keywords >> index & 1) definitions += fmt::format("#define {}\n", shader.Keywords()[index].Name());
    }
    ++Device::Current()->compiledVariants;
    // Built in place, as a Program cannot be copied. Map entries do not move, so references handed
    // out earlier survive new variants.
    return _variants.try_emplace(key, shader, definitions).first->second;
}

bool ShaderObject::IsOn(std::size_t keywordIndex, const Shader& shader, const ValueSources& values) const {
    const std::optional<PropertyId> textureId = _textureOfKeyword[keywordIndex];
    if (!textureId) return values.IsKeywordEnabled(shader.Keywords()[keywordIndex]);
    // A value that is missing, of another kind or a null texture leaves the keyword off. Enabling
    // such a keyword by name has no effect on a draw.
    const auto* texture = std::get_if<Ref<Texture>>(values.Find(*textureId));
    return texture && *texture;
}

}  // namespace karvex::gl
