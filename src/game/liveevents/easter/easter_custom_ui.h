#pragma once

#include <string_view>

#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::pvp {
class EnemyIndicator;
}

namespace karvex::liveevents {

/// The distance to the enemy, on an Easter level's own HUD.
class DistanceRadarIndicator : public Component {
public:
    void Describe(Fields& fields) override;
    const Ref<Label>& DistanceLabel() const { return _distanceLabel; }

private:
    Ref<Label> _distanceLabel;
};

/// The flash of the HUD that tells the player took damage.
class DamageIndicator : public Component {
public:
    void Describe(Fields& fields) override {}
};

/// The root of an Easter level's HUD piece: shown, with its damage indicator, only while the player aims.
class EasterUIContainer : public Component {
public:
    void Describe(Fields& fields) override;
    const Ref<DistanceRadarIndicator>& DistanceIndicator() const { return _distanceIndicator; }
    const Ref<liveevents::DamageIndicator>& DamageIndicator() const { return _damageIndicator; }

protected:
    void OnCreate() override;

private:
    void OnUpdate() override;

    Ref<DistanceRadarIndicator> _distanceIndicator;
    Ref<liveevents::DamageIndicator> _damageIndicator;
};

/// Placed in an Easter level's scene: builds the level's own HUD piece under the interface's root once that root is
/// there, and hands the level's enemy indicator its arrow and radar. No level the game ships is an Easter level yet, so
/// nothing in the game places it today; a level scene that wants the piece names it with the template
/// `@liveevents/EasterCustomHUD` and its `EnemyIndicator`.
class EasterCustomUISetter : public Component {
public:
    /// The object name of a mission's interface root, which takes the HUD piece; the menus' root is another.
    static constexpr std::string_view uiRootName = "UI Root";

    void Describe(Fields& fields) override;
    /// Shows the HUD piece again; scene events of the level call it.
    void ActivateCustomUI();
    // Read by the tests.
    const Ref<SceneObject>& CustomUI() const { return _easterUI; }

private:
    void OnStart() override;
    Routine Init();

    Ref<SceneObject> _customUITemplate;
    Ref<pvp::EnemyIndicator> _indicator;
    /// None until the interface root is there and the piece is built: a scene event before that shows nothing.
    Ref<SceneObject> _easterUI;
};

}  // namespace karvex::liveevents
