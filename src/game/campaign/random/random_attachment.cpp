#include "game/campaign/random/random_attachment.h"

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "framework/core/random/random_generator.h"
#include "game/campaign/random/spot_managers.h"
#include "game/world/people/person.h"
#include "game/world/people/person_target.h"

namespace karvex::campaign {

KARVEX_COMPONENT(RandomAttachment);
KARVEX_COMPONENT(RandomAttachmentOnEveryoneButTarget);

void RandomAttachment::TargetAttachment::RandomColor::Describe(Fields& fields) {
    fields("Color", Color);
}

void RandomAttachment::TargetAttachment::Describe(Fields& fields) {
    fields("AttachmentTemplate", AttachmentTemplate);
    fields("WomanAttachment", WomanAttachment);
    fields("AttachmentLocation", AttachmentLocation);
    fields("Colors", Colors);
}

void RandomAttachment::Describe(Fields& fields) {
    fields("_targetAttachments", _targetAttachments);
}

const RandomAttachment::TargetAttachment* RandomAttachment::SelectedAttachment() const {
    return _selectedAttachment ? &_targetAttachments.at(*_selectedAttachment) : nullptr;
}

void RandomAttachment::SelectTargetAttachment() {
    if (_targetAttachments.empty()) return;
    // The generated mission's seeded source; a scene opened without one draws from the engine's, as its spots do.
    core::IRandom& random = SpotManager::Random();
    const int index = _targetAttachments.size() == 1 ? 0 : random.Range(0, static_cast<int>(_targetAttachments.size()));
    _selectedAttachment = index;
    TargetAttachment& chosen = _targetAttachments[index];
    chosen.SelectedColor = chosen.Colors.at(random.Range(0, static_cast<int>(chosen.Colors.size())));
}

void RandomAttachment::Dress(world::Person& person, const Ref<SceneObject>& item, Color color,
                             TargetAttachment::Location location) {
    const Ref<SceneObject> instance = Instantiate(item);
    const std::vector<Ref<Renderer>> renderers = instance->GetComponentsInChildren<Renderer>(true);
    // An item made without a renderer (a mistaken template) is still attached, uncoloured, rather than failing.
    if (!renderers.empty()) {
        Material& material = renderers.front()->OwnMaterial();
        material.SetMainColor(color);
        for (const Ref<Renderer>& renderer : renderers) renderer->SetSharedMaterial(&material);
    }
    switch (location) {
        case TargetAttachment::Location::Head: person.AttachInstanceToHead(instance); break;
        case TargetAttachment::Location::Body: person.AttachInstanceToBody(instance); break;
        case TargetAttachment::Location::LeftHand: person.AttachInstanceToLeftHand(instance); break;
        case TargetAttachment::Location::RightHand: person.AttachInstanceToRightHand(instance); break;
    }
}

void RandomAttachment::ApplyAttachment(world::Person& person) {
    const TargetAttachment* chosen = SelectedAttachment();
    if (!chosen) return;  // a scene without attachments has nothing to dress people in
    Dress(person, chosen->AttachmentTemplate, chosen->SelectedColor->Color, chosen->AttachmentLocation);
}

// Everyone but the target

void RandomAttachmentOnEveryoneButTarget::Describe(Fields& fields) {
    RandomAttachment::Describe(fields);
    fields("_photoTextures", _photoTextures);
    fields("_output", _output);
}

const RandomAttachment::TargetAttachment& RandomAttachmentOnEveryoneButTarget::NonSelectedAttachment() const {
    std::vector<const TargetAttachment*> others;
    for (int index = 0; index < std::ssize(_targetAttachments); ++index) {
        if (index != _selectedAttachment) others.push_back(&_targetAttachments[index]);
    }
    return *others.at(core::RandomGenerator::Engine().Range(0, static_cast<int>(others.size())));
}

void RandomAttachmentOnEveryoneButTarget::ApplyAttachment(world::Person& person) {
    const TargetAttachment* chosen = SelectedAttachment();
    if (!chosen) return;  // as for the base: nothing to dress in
    const TargetAttachment& worn = person.GetComponent<world::PersonTarget>() ? *chosen : NonSelectedAttachment();
    Dress(person, person.IsMan() ? worn.AttachmentTemplate : worn.WomanAttachment, chosen->SelectedColor->Color,
          chosen->AttachmentLocation);
}

void RandomAttachmentOnEveryoneButTarget::CreatePhoto() {
    // A scene placed without an output, or with one that has no renderer (a mistaken one), has no material to put the
    // photo on, so the HUD shows none, as for the photo shooter.
    if (!_output) return;
    const Ref<Renderer> renderer = _output->GetComponent<Renderer>();
    if (!renderer) return;
    Ref<Texture> photo;
    // A list of photos shorter than the attachments gives the ones beyond it no photo, like an unchosen attachment.
    if (_selectedAttachment && *_selectedAttachment < std::ssize(_photoTextures))
        photo = _photoTextures[*_selectedAttachment];
    Material& material = renderer->OwnMaterial();
    material.SetMainTexture(photo);
    material.SetMainTextureOffset({0, 0});
    material.SetMainTextureScale({1, 1});
    _photoMaterial = &material;
}

}  // namespace karvex::campaign
