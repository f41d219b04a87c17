/*
 * Once at start, this narrows the listed extras to those near the player and not behind, cuts them
 * at random to a quota scaled by graphics quality, and activates the rest.
 */
#include "game/world/people/extra_characters_placer.h"

#include <algorithm>
#include <utility>

#include "engine/math/random.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/shooting/player/character_shooter.h"

namespace karvex::world {

KARVEX_COMPONENT(ExtraCharactersPlacer);

void ExtraCharactersPlacer::Describe(Fields& fields) {
    fields("_extras", _extras);
    fields("_maxExtras", _maxExtras);
    fields("_maxDistance", _maxDistance);
}

void ExtraCharactersPlacer::OnStart() {
    _character = FindObjectOfType<shooting::CharacterShooter>();
    if (!_character) return;
    const Transform& player = _character->GetTransform();

    // Multiplying first keeps a whole-number percentage below 100 from dividing down to zero: 20
    // extras at 50 percent give 10.
    _numExtras = _maxExtras *
                 graphics::KarvexQualitySettings::InForce().CurrentQualityDescriptor().ExtraCharactersPercent() / 100;

    std::vector<Ref<Transform>> candidates = _extras;
    std::erase_if(candidates, [&](const Ref<Transform>& extra) {
        // An entry whose extra has been taken out of the scene.
        if (!extra) return true;
        const Vector3 offset = extra->Position() - player.Position();
        // A negative dot product means more than 90 degrees off the player's forward direction; an
        // extra exactly to the side stays.
        return offset.Length() > static_cast<float>(_maxDistance) || Vector3::Dot(player.Forward(), offset) < 0;
    });

    const int count = static_cast<int>(candidates.size());
    if (count >= _numExtras) {
        // Shuffled before the cut, so which extras are dropped does not depend on their order in
        // the list.
        for (int index = 0; index < count; ++index)
            std::swap(candidates[index], candidates[Random::Range(index, count)]);
        candidates.resize(_numExtras);
    }
    for (const Ref<Transform>& extra : candidates) extra->GetSceneObject().SetActive(true);
}

}  // namespace karvex::world
