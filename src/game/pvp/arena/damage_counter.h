#pragma once

#include <string>

#include "engine/math/vector.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace karvex {
class CanvasGroup;
class Label;
}  // namespace karvex

namespace karvex::pvp {

class ArenaPlayer;

/// A damage number that rises from where a shot landed and fades away.
class DamageCounterView final : public Component {
public:
    void Describe(Fields& fields) override;
    void Show(int damage);

private:
    Routine RiseAndFade();

    Ref<Label> _label;
    Ref<CanvasGroup> _group;
    /// In canvas units, over the whole of `_seconds`.
    float _rise = 70;
    float _seconds = 0.9F;
};

/// Shows the damage of the local player's hits over their target: a special bullet whose effect triggered shows its
/// own counter when it has one.
class DamageCounterPresenter final : public Component {
public:
    void Describe(Fields& fields) override;

    /// The bullet's own counter when its effect triggered and it has one, else the standard one.
    Ref<SceneObject> CounterFor(const std::string& bulletId, bool bulletProc) const;
    /// Nothing for another player's shots. `at` is where the shot landed, in the world.
    void SpawnDamageView(const ArenaPlayer& shooter, Vector3 at, int damage, const std::string& bulletId,
                         bool bulletProc);

private:
    Ref<SceneObject> _standardCounter;
};

}  // namespace karvex::pvp
