/*
 * Loads shaders from GLSL text and hands out the shared ones. A file's includes are expanded
 * first, then SetSource reads the settings from its first comment and keeps the whole text.
 * Missing names and malformed files lead to the magenta error source, so callers get a shader
 * either way. RenderStateChoices lays optional settings over a given render state.
 */
#include "engine/render/shader.h"

#include <algorithm>

#include "base/errors.h"
#include "base/log.h"
#include "engine/content/loader.h"
#include "engine/content/resources.h"
#include "engine/scene/global.h"

namespace karvex {
namespace {

// It needs a settings comment too, since it goes through SetSource. With culling off, the magenta
// shows from both sides.
constexpr std::string_view ErrorSource = R"(/* {"cull": "Off"} */
#ifdef VERTEX
layout(location = 0) in vec3 aPosition;
uniform mat4 _ViewProjection;
uniform mat4 _ObjectToWorld;
void main() { gl_Position = _ViewProjection * _ObjectToWorld * vec4(aPosition, 1.0); }
#else
out vec4 oColor;
void main() { oColor = vec4(1.0, 0.0, 1.0, 1.0); }
#endif
)";

/// One bit of a variant's number is kept for each.
constexpr std::size_t MostKeywords = 24;
// Counted over a whole file with nested includes, so a file that includes itself ends in an error
// at the 17th.
constexpr int MostIncludes = 16;

struct ErrorShader : Shader {
    ErrorShader() { SetSource(std::string(ErrorSource)); }
};

Global<ErrorShader> errorShader;
Global<Ref<Shader>> litShader;
Global<PropertyBlock> globals;

std::string ExpandIncludes(std::string source) {
    constexpr std::string_view Directive = "#include \"";
    int count = 0;
    // The search resumes where the text was inserted, not behind it, so that includes within an
    // include are expanded as well.
    for (auto start = source.find(Directive); start != std::string::npos; start = source.find(Directive, start)) {
        const std::size_t nameStart = start + Directive.size();
        const std::size_t nameEnd = source.find('"', nameStart);
        // Without a closing quote this takes the rest of the text, and the check below throws.
        const std::string name = source.substr(nameStart, nameEnd - nameStart);
        const std::optional<std::string> text = Resources::ReadText("shaders/include/" + name);
        if (nameEnd == std::string::npos || !text || ++count > MostIncludes)
            throw FormatError("Cannot include " + name);
        source.replace(start, nameEnd + 1 - start, *text);
    }
    return source;
}

void LoadShader(LoadContext& context) {
    Shader& shader = context.Create<Shader>();
    try {
        shader.SetSource(ExpandIncludes(context.Bytes()));
    } catch (const FormatError& error) {
        Log::Error("{}: {}", context.Path(), error.what());
        // The same object takes the error source, so references to this asset still have something
        // to draw with.
        shader.SetSource(std::string(ErrorSource));
    }
}

}  // namespace

KARVEX_LOADER(".glsl", LoadShader);
KARVEX_PLACEHOLDER(Shader, []() -> Object& { return Shader::Error(); });

void RenderStateChoices::Describe(Fields& fields) {
    fields("blend", blend);
    fields("cull", cull);
    fields("depthTest", depthTest);
    fields("depthWrite", depthWrite);
    fields("queue", queue);
}

RenderState RenderStateChoices::Over(RenderState state) const {
    // Only a blend that differs from the state's brings its own depth writes and queue. Alpha over
    // the opaque defaults gives no depth writes and queue 3000; repeating the state's blend keeps
    // a queue chosen earlier. Explicit choices are applied afterwards and win.
    if (blend && blend != state.blend) {
        state.blend = *blend;
        state.depthWrite = blend == BlendMode::Opaque;
        state.queue = blend == BlendMode::Opaque ? RenderQueue::Opaque : RenderQueue::Transparent;
    }
    return {state.blend, cull.value_or(state.cull), depthTest.value_or(state.depthTest),
            depthWrite.value_or(state.depthWrite), queue.value_or(state.queue)};
}

Shader& Shader::Find(std::string_view name) {
    if (const Ref<Shader> shader = Resources::Load<Shader>("shaders/" + std::string(name))) return *shader;
    Log::Error("There is no shader {}", name);
    return Error();
}

Shader& Shader::Lit() {
    // If "Lit" is missing, the error shader is kept here instead, so the look-up is not repeated.
    if (!*litShader) *litShader = &Find("Lit");
    return **litShader;
}

Shader& Shader::Error() {
    return *errorShader;
}
PropertyBlock& Shader::Globals() {
    return *globals;
}

void Shader::Describe(Fields& fields) {
    fields("properties", _properties);
    fields("keywords", _keywordNames);
    fields("tags", _tags);
    fields("passes", _passes);
    _state.Describe(fields);
}

void Shader::SetSource(std::string source) {
    const std::size_t start = source.find("/*");
    const std::size_t end = source.find("*/", start);
    // Covers a missing opening as well: a search that starts at `npos` finds nothing.
    if (end == std::string::npos) throw FormatError("A shader starts with its settings in a comment");
    ReadJson(JsonValue::Parse(std::string_view(source).substr(start + 2, end - start - 2)), *this);
    if (_keywordNames.size() > MostKeywords) throw FormatError("The shader has too many keywords");
    _keywords.assign(_keywordNames.begin(), _keywordNames.end());
    // Moved only now, because the parsing above works on a view of this text.
    _source = std::move(source);
    // What was built for the GPU came from the former text.
    _gpu.reset();
}

bool Shader::HasTag(std::string_view tag) const {
    return std::ranges::find(_tags, tag) != _tags.end();
}

int Shader::FindPass(std::string_view name) const {
    const auto found = std::ranges::find(_passes, name);
    return found == _passes.end() ? -1 : static_cast<int>(found - _passes.begin());
}

}  // namespace karvex
