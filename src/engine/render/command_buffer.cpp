/*
 * Records each command as a closure and replays them in order on one state that starts empty for
 * each run. Clears and draws do nothing until a target has been set, while global values are set
 * regardless and stay after the run.
 */
#include "engine/render/command_buffer.h"

#include "engine/render/gl/device.h"
#include "engine/render/pipeline/view.h"
#include "engine/scene/transform.h"

namespace karvex {

struct CommandBuffer::Execution {
    View view;
    /// Set once there is a target to draw into.
    gl::Device* device = nullptr;
};

void CommandBuffer::SetViewProjection(const Matrix4& view, const Matrix4& projection) {
    _commands.emplace_back([=](Execution& run) { run.view.SetMatrices(view, projection); });
}

void CommandBuffer::SetRenderTarget(RenderTexture& target) {
    _commands.emplace_back([target = Ref(&target)](Execution& run) {
        // If the target is gone by now, later clears and draws are skipped rather than landing in
        // the previous target.
        run.device = target ? gl::Device::Current() : nullptr;
        if (run.device) run.device->SetTarget(*target);
    });
}

void CommandBuffer::SetGlobal(PropertyId id, const PropertyBlock::Value& value) {
    _commands.emplace_back([=](Execution&) { Shader::Globals().Set(id, value); });
}

void CommandBuffer::ClearDepth() {
    _commands.emplace_back([](Execution& run) {
        if (run.device) run.device->Clear({}, true);
    });
}

void CommandBuffer::DrawMesh(const Renderer& renderer, const Mesh& mesh, int part, const Material& material, int pass) {
    _commands.emplace_back([renderer = Ref(&renderer), mesh = Ref(&mesh), material = Ref(&material), part,
                            pass](Execution& run) {
        if (!run.device || !renderer || !mesh || !material) return;
        // Material state, properties and transform are read at this moment, so changes made after
        // recording show. For a value found in several sources the renderer's wins, then the
        // material's, the view's and the global one.
        run.device->Draw({.mesh = mesh.Get(),
                          .range = mesh->GetSubMesh(part),
                          .shader = &material->GetShader(),
                          .pass = pass,
                          .state = material->State(),
                          .values = {{&renderer->Properties(), material.Get(), &run.view.values, &Shader::Globals()}},
                          .toWorld = renderer->GetTransform().LocalToWorldMatrix(),
                          .mirroredView = run.view.IsMirrored()});
    });
}

void CommandBuffer::Execute() const {
    Execution run;
    for (const auto& command : _commands) command(run);
}

}  // namespace karvex
