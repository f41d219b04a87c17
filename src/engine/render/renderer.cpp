/*
 * Manages a renderer's material slots and enters it in the render world while it is enabled. Slots
 * refer to shared materials until OwnMaterial or OwnMaterials replaces them with copies. MakeOwn
 * records each copy in `_ownedMaterials`, by which later calls recognise it and OnDestroy ends it.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/render/pipeline/render_world.h"

namespace karvex {

void Renderer::Describe(Fields& fields) {
    Material::DescribeSlots(fields, "material", _materials).Alias("materials");
    fields("values", _properties);
    fields("sortingOrder", sortingOrder);
    fields("screenSpace", screenSpace);
    fields("castShadows", castShadows);
    fields("receiveShadows", receiveShadows);
    fields("lightmapIndex", lightmapIndex);
    fields("lightmapScaleOffset", lightmapScaleOffset);
}

Ref<Material> Renderer::SharedMaterial() const {
    return _materials.empty() ? nullptr : _materials.front();
}

void Renderer::SetSharedMaterial(Ref<Material> material) {
    if (_materials.empty()) _materials.emplace_back();
    _materials.front() = material;
}

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
    // Copies made earlier stay in `_ownedMaterials` until OnDestroy, even when no slot uses them
    // now.
    _materials = std::move(materials);
}

Material& Renderer::OwnMaterial() {
    if (_materials.empty()) _materials.emplace_back();
    MakeOwn(_materials.front());
    return *_materials.front();
}

const std::vector<Ref<Material>>& Renderer::OwnMaterials() {
    if (_materials.empty()) _materials.emplace_back();
    for (Ref<Material>& slot : _materials) MakeOwn(slot);
    return _materials;
}

const Material& Renderer::MaterialAt(std::size_t index) const {
    // Parts beyond the list use its last material: with two materials, part 5 gets slot 1. An
    // empty list or slot gives the default material.
    const Material* material = _materials.empty() ? nullptr : _materials[std::min(index, _materials.size() - 1)].Get();
    return material ? *material : DefaultMaterial();
}

void Renderer::OnEnable() {
    RenderWorld::Get().Add(*this);
}
void Renderer::OnDisable() {
    RenderWorld::Get().Remove(*this);
}

void Renderer::OnDestroy() {
    for (const Ref<Material>& material : _ownedMaterials) Destroy(material);
}

void Renderer::OnCloned(const Component& original) {
    // The original's own materials end with it.
    const auto& theirs = static_cast<const Renderer&>(original)._ownedMaterials;
    for (Ref<Material>& slot : _materials) {
        // Only slots that hold the original's copies are replaced; materials shared with others
        // stay shared.
        if (std::ranges::find(theirs, slot) != theirs.end()) MakeOwn(slot);
    }
}

void Renderer::MakeOwn(Ref<Material>& slot) {
    // A slot that already holds an own copy is left alone, so repeated calls return the same
    // material and keep changes made to it.
    if (slot && std::ranges::find(_ownedMaterials, slot) != _ownedMaterials.end()) return;
    const Material& shared = slot ? *slot : DefaultMaterial();
    slot = CreateAsset<Material>(shared.GetShader());
    slot->CopyPropertiesFrom(shared);
    slot->SetName(shared.Name() + " (Instance)");
    _ownedMaterials.push_back(slot);
}

}  // namespace karvex
