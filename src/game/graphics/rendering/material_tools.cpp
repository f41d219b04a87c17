/*
 * Alters materials in place while a scene runs, fills in textures by name, and reports materials
 * whose shader has no name. One component overwrites chosen parameters of a single material and
 * records the old values for its reset; another copies replacements into materials matched by
 * name, after saving a copy of each. Because the material objects themselves change, whatever else
 * uses them changes too, so both components can put the old contents back when they are destroyed,
 * unless the application is quitting.
 */
#include "game/graphics/rendering/material_tools.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "base/files.h"
#include "base/format.h"
#include "base/log.h"
#include "engine/content/asset.h"
#include "engine/content/resources.h"
#include "engine/device/data_folder.h"
#include "engine/scene/application.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "framework/core/time/trusted_clock.h"

namespace karvex::graphics {

KARVEX_COMPONENT(MaterialChanger);
KARVEX_COMPONENT(LightmapToTemplate);
KARVEX_COMPONENT(MaterialReplacer);
KARVEX_COMPONENT(SoftLinkTexture);
KARVEX_COMPONENT(MaterialListHelper);

void MaterialChanger::FindGroup::Describe(Fields& fields) {
    fields("ObjectName", ObjectName);
    fields("MaterialName", MaterialName);
}

void MaterialChanger::ColorParameter::Describe(Fields& fields) {
    fields("param", param);
    fields("color", color);
}

void MaterialChanger::FloatParameter::Describe(Fields& fields) {
    fields("param", param);
    fields("value", value);
}

void MaterialChanger::VectorParameter::Describe(Fields& fields) {
    fields("param", param);
    fields("value", value);
}

void MaterialChanger::TextureParameter::Describe(Fields& fields) {
    fields("param", param);
    fields("texture", texture);
    fields("offset", offset);
    fields("tiling", tiling);
}

void MaterialChanger::Describe(Fields& fields) {
    fields("_targetMaterial", _targetMaterial);
    fields("_findMaterial", _findMaterial);
    fields("_resetOnDestroy", _resetOnDestroy);
    fields("_shader", _shader);
    fields("_colorParameters", _colorParameters);
    fields("_floatParameters", _floatParameters);
    fields("_vectorParameters", _vectorParameters);
    fields("_textureParameters", _textureParameters);
}

// Records each old value just before overwriting it, so that Reset can write it back. The search
// by name runs only while no target is set; once found, the target is kept for later calls.
// Without a target nothing is recorded or changed.
void MaterialChanger::Apply() {
    if (!_targetMaterial && _findMaterial.IsValid()) FindTarget();
    if (!_targetMaterial) return;
    Material& target = *_targetMaterial;
    _recorded = true;
    // The lists must hold this call's records alone, or Reset would also write back those of an
    // earlier call.
    _originalColorParameters.clear();
    _originalFloatParameters.clear();
    _originalVectorParameters.clear();
    _originalTextureParameters.clear();
    if (_shader) {
        // Recorded only when there is a shader to set, which is why Reset tests _shader before
        // using it.
        _originalShader = &target.GetShader();
        target.SetShader(_shader);
    }
    for (const auto& [param, color] : _colorParameters) {
        _originalColorParameters.push_back({param, target.GetColor(param)});
        target.SetColor(param, color);
    }
    // If the material holds 0.2 and the list asks for 0.8, 0.2 is recorded and 0.8 written; Reset
    // then restores 0.2.
    for (const auto& [param, value] : _floatParameters) {
        _originalFloatParameters.push_back({param, target.GetFloat(param)});
        target.SetFloat(param, value);
    }
    for (const auto& [param, value] : _vectorParameters) {
        _originalVectorParameters.push_back({param, target.GetVector(param)});
        target.SetVector(param, value);
    }
    for (const auto& [param, texture, offset, tiling] : _textureParameters) {
        _originalTextureParameters.push_back(
            {param, target.GetTexture(param), target.GetTextureOffset(param), target.GetTextureScale(param)});
        target.SetTexture(param, texture);
        target.SetTextureOffset(param, offset);
        target.SetTextureScale(param, tiling);
    }
}

void MaterialChanger::Reset() {
    // Before the first Apply there is no recorded shader, so with _shader set, going on would put
    // an unset one on the material.
    if (!_targetMaterial || !_recorded) return;
    Material& target = *_targetMaterial;
    if (_shader) target.SetShader(_originalShader);
    for (const auto& [param, color] : _originalColorParameters) target.SetColor(param, color);
    for (const auto& [param, value] : _originalFloatParameters) target.SetFloat(param, value);
    for (const auto& [param, value] : _originalVectorParameters) target.SetVector(param, value);
    for (const auto& [param, texture, offset, scale] : _originalTextureParameters) {
        target.SetTexture(param, texture);
        target.SetTextureOffset(param, offset);
        target.SetTextureScale(param, scale);
    }
}

void MaterialChanger::OnDestroy() {
    if (_resetOnDestroy && !Application::IsQuitting()) Reset();
}

// Leaves the target unset when the object, its renderer or a material of that name is missing. The
// loop does not stop at a match, so of several materials with the same name the last is taken.
void MaterialChanger::FindTarget() {
    const Ref<SceneObject> object = SceneObject::Find(_findMaterial.ObjectName);
    const Ref<Renderer> renderer = object ? object->GetComponent<Renderer>() : nullptr;
    if (!renderer) return;
    for (const Ref<Material>& material : renderer->SharedMaterials()) {
        if (material && material->Name() == _findMaterial.MaterialName) _targetMaterial = material;
    }
}

void LightmapToTemplate::RendererInfo::Describe(Fields& fields) {
    fields("renderer", renderer);
    fields("lightmapIndex", lightmapIndex);
    fields("lightmapOffsetScale", lightmapOffsetScale);
}

void LightmapToTemplate::Describe(Fields& fields) {
    fields("m_RendererInfo", _rendererInfo);
}

void MaterialReplacer::MaterialData::Describe(Fields& fields) {
    fields("targetMaterial", targetMaterial);
    fields("materialReplacer", materialReplacer);
}

void MaterialReplacer::Describe(Fields& fields) {
    fields("materialReplaceList", _materialReplaceList);
}

// Goes through the shared materials of the listed renderers, so a material used by several of them
// comes up more than once; Replace copes with that by saving its original just the first time.
void MaterialReplacer::ReplaceSceneMaterialData(const std::vector<Ref<LightmapToTemplate>>& holders) {
    for (const Ref<LightmapToTemplate>& holder : holders) {
        for (const LightmapToTemplate::RendererInfo& info : holder->RendererInfos()) {
            if (!info.renderer) continue;
            for (const Ref<Material>& material : info.renderer->SharedMaterials()) {
                if (material) Replace(*material);
            }
        }
    }
}

// Compares names with every copy suffix taken out, so that a runtime copy matches the material it
// came from: "Rock (Instance) (Instance)" becomes "Rock". The first row with that target name
// wins; -1 means none does.
int MaterialReplacer::GetReplaceMaterialIndex(const Material& material) const {
    constexpr std::string_view CopySuffix = " (Instance)";
    std::string name;
    // One pass over the name: the pieces either side of a removed suffix are not read again as a new one.
    for (std::string_view rest = material.Name(); !rest.empty();) {
        // When no suffix is left, found is npos and substr takes the whole remainder, after which
        // rest is emptied and the loop ends.
        const std::size_t found = rest.find(CopySuffix);
        name += rest.substr(0, found);
        rest = found == std::string_view::npos ? std::string_view{} : rest.substr(found + CopySuffix.size());
    }
    for (int row = 0; row < std::ssize(_materialReplaceList); ++row) {
        const Ref<Material>& target = _materialReplaceList[row].targetMaterial;
        if (target && target->Name() == name) return row;
    }
    return -1;
}

// A material without a matching row, or whose row names no replacement, stays as it is and gets no
// saved copy.
void MaterialReplacer::Replace(Material& material) {
    const int row = GetReplaceMaterialIndex(material);
    const Material* replacement = row < 0 ? nullptr : _materialReplaceList[row].materialReplacer.Get();
    if (!replacement) return;
    // Saved once per material: a second copy, taken after a replacement, would hold the
    // replacement's values instead of the original ones.
    if (std::ranges::none_of(_originals, [&material](const Original& kept) { return kept.material == &material; })) {
        const Ref<Material> before = CreateAsset<Material>(material.GetShader());
        before->CopyPropertiesFrom(material);
        _originals.push_back({&material, before});
    }
    // The contents change but the object stays the same, so renderers need no new reference.
    material.SetShader(&replacement->GetShader());
    material.CopyPropertiesFrom(*replacement);
}

void MaterialReplacer::OnDestroy() {
    // Taking the list out first leaves _originals empty, so no entry can be restored or destroyed
    // twice.
    for (const auto& [material, before] : std::exchange(_originals, {})) {
        if (material && before && !Application::IsQuitting()) {
            material->SetShader(&before->GetShader());
            material->CopyPropertiesFrom(*before);
        }
        // The saved copies were created by this component, so they are destroyed even when nothing
        // is restored, as on quitting or when the material is already gone.
        if (before) Destroy(*before);
    }
}

void SoftLinkTexture::Link::Describe(Fields& fields) {
    fields("_material", material);
    fields("_shaderParam", shaderParam);
    fields("_textureName", textureName);
}

void SoftLinkTexture::Describe(Fields& fields) {
    fields("_softLinks", _softLinks);
}

void SoftLinkTexture::OnStart() {
    for (const Link& link : _softLinks) {
        // The texture is loaded only if the link has a material to receive it.
        if (link.material) link.material->SetTexture(link.shaderParam, Resources::Load<Texture>(link.textureName));
    }
}

// A material always has a shader here: one that names none draws with the lit one, as a new material does, and is not
// broken. Only a shader without a name is.
bool MaterialListHelper::hasInvalidShader(const Material& material) {
    return material.GetShader().Name().empty();
}

// A failed write is logged and goes no further, so OnStart still reaches its own log line with the
// full report.
void MaterialListHelper::WriteTextToFile(const std::string& fileName, std::string_view content) {
    try {
        WriteFileAtomically(DataFolder::Path() / fileName, content);
        Log::Info("Text file saved to: {}", (DataFolder::Path() / fileName).string());
    } catch (const std::exception& error) {
        Log::Error("Error writing text file: {}", error.what());
    }
}

void MaterialListHelper::OnStart() {
    std::string report = "Open Scenes: \n";
    for (const Ref<Scene>& scene : Scenes::Loaded()) report += scene->Name() + "\n";
    report += "Broken Materials: \n";
    for (const Ref<SceneObject>& object : SceneObject::All()) {
        const Ref<Renderer> renderer = object->GetComponent<Renderer>();
        // Only the first material of each renderer is examined, and one shared by several objects
        // is listed once for each.
        if (renderer && hasInvalidShader(renderer->MaterialAt(0)))
            report += renderer->MaterialAt(0).Name() + " (Material)\n";
    }
    WriteTextToFile("Playtest_" + ToText(core::DeviceLocalNow(), "HH:mm:ss") + ".txt", report);
    Log::Info("[TEST]: {}", report);
}

}  // namespace karvex::graphics
