/*
 * Adjusts a mission's scenery while it runs: removes fillers by quality, swaps a city material,
 * paints graffiti over time, measures a ground mesh and copies templates. The material swap waits
 * over several frames if it must, since it needs a City to search under.
 */
#include "game/world/props/scenery.h"

#include "base/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/time.h"
#include "game/graphics/quality/karvex_quality_settings.h"

namespace karvex::world {

KARVEX_COMPONENT(City);
KARVEX_COMPONENT(CityFiller);
KARVEX_COMPONENT(CityMaterial);
KARVEX_COMPONENT(GraffitiImage);
KARVEX_COMPONENT(TerrainScript);
KARVEX_COMPONENT(InstantiateAtPosition);

void CityFiller::OnCreate() {
    if (!graphics::KarvexQualitySettings::InForce().CurrentQualityDescriptor().CityFillers()) Destroy(GetSceneObject());
}

void CityMaterial::Describe(Fields& fields) {
    fields("_original", _original);
    fields("_newMaterial", _newMaterial);
}

void CityMaterial::OnUpdate() {
    if (!_newMaterial) return;
    if (!city) {
        city = FindObjectOfType<City>();
        return;
    }
    // Only renderers sharing exactly the original material change; the rest of the city keeps its
    // own.
    for (const Ref<Renderer>& renderer : city->GetComponentsInChildren<Renderer>()) {
        if (renderer->SharedMaterial() == _original) renderer->SetSharedMaterial(_newMaterial);
    }
    // Removes this component alone, not its object, and so ends the search through the city after
    // one pass.
    Destroy(*this);
}

void GraffitiImage::Describe(Fields& fields) {
    fields.Required("_material", _material);
    fields("_time", _time);
    fields.Method("StartPainting", &GraffitiImage::StartPainting);
}

void GraffitiImage::OnCreate() {
    _material->SetFloat("_Width", 0);
}

void GraffitiImage::OnUpdate() {
    if (!_paint) return;
    _timer += Time::DeltaTime();
    // A painting time of zero would divide by zero: it paints at once.
    _material->SetFloat("_Width", _time > 0 ? _timer / _time : 1);
    // The frame that passes the end still writes the width, so it finishes at 1 or just above: a
    // time of 2 and a timer of 2.02 give 1.01.
    _paint = _timer <= _time;
}

Vector2 TerrainScript::getSizeOfMesh() const {
    const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>();
    if (!renderer || !renderer->GetMesh()) return Vector2::Zero;
    // The ground lies in X and Z, so the result's y holds the depth; the object's scale is not
    // applied.
    const Vector2 size = renderer->GetMesh()->GetBounds().Size().XZ();
    Log::Debug("({}, {})", size.x, size.y);
    return size;
}

void InstantiateAtPosition::Describe(Fields& fields) {
    fields.Required("_position", _position);
    fields.Required("_template", _template);
    fields.Method("PerformInstantiate", &InstantiateAtPosition::PerformInstantiate);
}

}  // namespace karvex::world
