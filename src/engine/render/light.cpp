/*
 * Enters a light in the render world's list as a plain pointer when it is enabled, erases it when
 * it is disabled, and names its fields.
 */
#include "engine/render/light.h"

#include "engine/render/pipeline/render_world.h"

namespace karvex {

KARVEX_COMPONENT(Light);

void Light::Describe(Fields& fields) {
    fields("type", type);
    fields("color", color);
    fields("intensity", intensity);
    fields("range", range);
    fields("castShadows", castShadows);
    fields("cullingMask", cullingMask);
}

void Light::OnEnable() {
    RenderWorld::Get().lights.push_back(this);
}
void Light::OnDisable() {
    std::erase(RenderWorld::Get().lights, this);
}

}  // namespace karvex
