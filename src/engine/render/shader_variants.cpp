/*
 * Checks a list of shader variants and prepares them on the graphics device before they are drawn.
 * FaultOf judges a variant for both uses: the content check reports its fault, while WarmUp logs
 * it and skips the variant. WarmUp notes the device's id, which IsWarmedUp compares with the
 * current one.
 */
#include "engine/render/shader_variants.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/log.h"
#include "engine/content/content_check.h"
#include "engine/render/gl/objects.h"
#include "engine/render/gl/program.h"
#include "engine/render/shader.h"

namespace karvex {

KARVEX_ASSET(ShaderVariantCollection);

namespace {

// Accepted for every shader, though its settings need not list it.
constexpr std::string_view SkinnedKeyword = "SKINNED";

/// What is wrong with a variant, or nothing.
std::string FaultOf(const ShaderVariantCollection::Variant& variant) {
    // Tested first, because the checks below go through the shader. The first fault found is the
    // only one returned.
    if (!variant.shader) return "a variant names no shader";
    if (variant.shader->FindPass(variant.pass) < 0) {
        return fmt::format("the shader {} has no pass \"{}\"", variant.shader->Name(), variant.pass);
    }
    for (const std::string& keyword : variant.keywords) {
        const std::vector<PropertyId>& listed = variant.shader->Keywords();
        // Keywords are compared by number, and a name not seen before is given one here.
        if (keyword != SkinnedKeyword && std::ranges::find(listed, PropertyId(keyword)) == listed.end()) {
            return fmt::format("the shader {} has no keyword \"{}\"", variant.shader->Name(), keyword);
        }
    }
    return {};
}

}  // namespace

void ShaderVariantCollection::Variant::Describe(Fields& fields) {
    fields.Required("shader", shader);
    fields("pass", pass);
    fields("keywords", keywords);
}

void ShaderVariantCollection::Describe(Fields& fields) {
    fields("variants", _variants);
}

void ShaderVariantCollection::CheckContent(ContentReport& report) {
    for (const Variant& variant : _variants) {
        if (const std::string fault = FaultOf(variant); !fault.empty()) report.Error(fault);
    }
}

void ShaderVariantCollection::WarmUp() {
    gl::Device* device = gl::Device::Current();
    // Without a device nothing is marked as warmed, so a later call can still do the work.
    if (!device) return;
    for (const Variant& variant : _variants) {
        if (const std::string fault = FaultOf(variant); !fault.empty()) {
            Log::Error("{}: {}", Name(), fault);
            continue;
        }
        std::vector<PropertyId> keywords(variant.keywords.begin(), variant.keywords.end());
        // FaultOf has ruled out an empty shader and a pass index of -1 by now.
        gl::ResourceOf<gl::ShaderObject>(*variant.shader)
            .WarmUp(*variant.shader, variant.shader->FindPass(variant.pass), keywords);
    }
    // Set even when faulty variants were skipped. A device with another id makes IsWarmedUp false
    // again.
    _warmedDevice = device->Id();
}

bool ShaderVariantCollection::IsWarmedUp() const {
    const gl::Device* device = gl::Device::Current();
    return device && device->Id() == _warmedDevice;
}

}  // namespace karvex
