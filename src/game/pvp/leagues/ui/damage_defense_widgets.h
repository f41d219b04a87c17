#pragma once

#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "framework/ui/views/component_view.h"
#include "game/pvp/hub/data/player_loadout_providers.h"
#include "game/pvp/leagues/data/league_providers.h"

namespace karvex {
class Button;
class Canvas;
class CanvasGroup;
class Image;
class Label;
}  // namespace karvex
namespace karvex::profile {
class Profile;
}
namespace karvex::weapons {
class Params;
}

namespace karvex::pvp {

class IWeaponDamageView {
public:
    struct ViewInfo {
        std::string WeaponDamage;
        bool BonusEnabled = false;
    };
    virtual ~IWeaponDamageView() = default;
    virtual void SetupData(const ViewInfo& info) = 0;
};

class IDefensePointsView {
public:
    struct ViewInfo {
        std::string DefensePoints;
        bool BonusEnabled = false;
    };
    virtual ~IDefensePointsView() = default;
    virtual void SetupData(const ViewInfo& info) = 0;
};

class IDamageAndDefenseBreakdownPopover {
public:
    struct ViewInfo {
        int BaseDamage = 0;
        int BonusDamage = 0;
        int BaseDefense = 0;
        int BonusDefense = 0;
    };
    virtual ~IDamageAndDefenseBreakdownPopover() = default;
    virtual void SetupData(const ViewInfo& info) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual Tween FadeIn() = 0;
    virtual Tween FadeOut() = 0;
    virtual void FadeInThenOut(float duration) = 0;
};

/// The weapon's damage with the pattern's and decal's bonus, and a marker lit while there is one.
class WeaponDamageView : public ui::ComponentView, public IWeaponDamageView {
public:
    void Describe(Fields& fields) override;
    void SetupData(const ViewInfo& info) override;

private:
    Ref<Label> _weaponDamageText;
    Ref<Image> _bonusEnabledImage;
};

/// The gear's total defense with the pattern's and decal's bonus, and a marker lit while there is one.
class DefensePointsView : public ui::ComponentView, public IDefensePointsView {
public:
    void Describe(Fields& fields) override;
    void SetupData(const ViewInfo& info) override;

private:
    Ref<Label> _defensePointsText;
    Ref<Image> _bonusEnabledImage;
};

/// Both numbers broken into base and bonus: it fades in, stays a while and fades out by itself, or at once when tapped.
class DamageAndDefenseBreakdownPopover : public Component, public IDamageAndDefenseBreakdownPopover {
public:
    void Describe(Fields& fields) override;
    void SetupData(const ViewInfo& info) override;
    void Show() override;
    void Hide() override;
    Tween FadeIn() override;
    Tween FadeOut() override;
    void FadeInThenOut(float duration) override;
    void ForceFadeOut();
    /// Its canvas is on: shown or fading.
    bool IsVisible() const;

private:
    void OnCreate() override;
    void OnEnable() override;
    void SetCanvasEnabled(bool enabled);
    Routine FadeInThenOutRoutine(float duration);

    Ref<SceneObject> _canvas;
    Ref<CanvasGroup> _canvasGroup;
    Ref<Button> _fadeOutButton;
    bool _hideOnEnabled = false;
    float _fadeDuration = 0.3F;
    float _appearDuration = 2;
    Ref<Label> _baseDamageText;
    Ref<Label> _bonusDamageText;
    Ref<Label> _baseDefenseText;
    Ref<Label> _bonusDefenseText;
    RoutineHandle _routine;
    Tween _fade;
};

class WeaponDamagePresenter {
public:
    WeaponDamagePresenter(IWeaponDamageView& weaponDamageView, const IPlayerWeaponProvider& playerWeaponProvider,
                          const IPlayerPatternProvider& playerPatternProvider,
                          const IPlayerDecalProvider& playerDecalProvider)
        : _weaponDamageView(weaponDamageView),
          _playerWeaponProvider(playerWeaponProvider),
          _playerPatternProvider(playerPatternProvider),
          _playerDecalProvider(playerDecalProvider) {}
    void Present();

private:
    IWeaponDamageView& _weaponDamageView;
    const IPlayerWeaponProvider& _playerWeaponProvider;
    const IPlayerPatternProvider& _playerPatternProvider;
    const IPlayerDecalProvider& _playerDecalProvider;
};

class DefensePointsPresenter {
public:
    DefensePointsPresenter(IDefensePointsView& defensePointsView, const IPlayerGearProvider& playerGearProvider,
                           const IPlayerDecalProvider& playerDecalProvider,
                           const IPlayerPatternProvider& playerPatternProvider)
        : _defensePointsView(defensePointsView),
          _playerGearProvider(playerGearProvider),
          _playerDecalProvider(playerDecalProvider),
          _playerPatternProvider(playerPatternProvider) {}
    void Present();

private:
    IDefensePointsView& _defensePointsView;
    const IPlayerGearProvider& _playerGearProvider;
    const IPlayerDecalProvider& _playerDecalProvider;
    const IPlayerPatternProvider& _playerPatternProvider;
};

/// Opens the breakdown from its button.
class DamageAndDefenseBreakdownPresenter : public Tracked {
public:
    DamageAndDefenseBreakdownPresenter(Button& presentButton, IDamageAndDefenseBreakdownPopover& popover,
                                       const IPlayerWeaponProvider& playerWeaponProvider,
                                       const IPlayerPatternProvider& playerPatternProvider,
                                       const IPlayerGearProvider& playerGearProvider,
                                       const IPlayerDecalProvider& playerDecalProvider);
    ~DamageAndDefenseBreakdownPresenter() override;

    void SetupButtonClick();
    void RemoveButtonClick();
    void Dispose();
    void Present();

private:
    /// The tab's button, there when the tab wires it; a presenter disposed after the tab's view finds it gone and has
    /// nothing to let go of.
    Ref<Button> _presentButton;
    IDamageAndDefenseBreakdownPopover& _popover;
    const IPlayerWeaponProvider& _playerWeaponProvider;
    const IPlayerPatternProvider& _playerPatternProvider;
    const IPlayerGearProvider& _playerGearProvider;
    const IPlayerDecalProvider& _playerDecalProvider;
};

/// The bonus that the applied pattern and decal add to a base, rounded down as the widgets show it; the two boosts
/// are summed in the order given.
int DamageBonus(const PlayerTemporaryBoost& first, const PlayerTemporaryBoost& second, int baseDamage);
int DefenseBonus(const PlayerTemporaryBoost& first, const PlayerTemporaryBoost& second, int baseDefense);

}  // namespace karvex::pvp
