#include "game/clans/squadwars/flipbook_frame_animation.h"

#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"

namespace karvex::clans {

KARVEX_COMPONENT(FlipbookFrameAnimation);

void FlipbookFrameAnimation::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("flipBookImage", _flipBookImage);
    fields.Required("flipbookMaterial", _flipbookMaterial);
    fields("frameAnimation", _frameAnimation);
}

void FlipbookFrameAnimation::OnStart() {
    Component::OnStart();
    // A copy of its own, so that several images play different frames of one flip-book.
    _materialCopy = Instantiate(_flipbookMaterial);
    _flipBookImage->SetMaterial(_materialCopy);
}

// Late in the frame, after the animations have moved `frameAnimation`, so that the image draws this frame's value
// rather than the last one's.
void FlipbookFrameAnimation::OnLateUpdate() {
    if (_materialCopy) _materialCopy->SetFloat("_Frame", _frameAnimation);
}

// The copy is the component's own and goes with it.
void FlipbookFrameAnimation::OnDestroy() {
    if (_materialCopy) Destroy(_materialCopy);
    Component::OnDestroy();
}

}  // namespace karvex::clans
