#pragma once

#include <functional>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "framework/ui/views/component_view.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
}  // namespace karvex

namespace karvex::pvp {

class ILeagueProgressAsyncData;

/// Whether a feature of the hub is open yet, and how many trophies it needs. Thresholds are the server's.
class IFeatureAvailabilityChecker {
public:
    virtual ~IFeatureAvailabilityChecker() = default;
    Signal<> AvailabilityChanged;
    virtual bool IsAvailable() const = 0;
    /// 0 without league data.
    virtual int GetNecessaryTrophies() const = 0;
    virtual void Dispose() = 0;
};

/// A feature that its unlock reward opens, once collected.
class FeatureAvailabilityCheckerChecker final : public IFeatureAvailabilityChecker, public Tracked {
public:
    FeatureAvailabilityCheckerChecker(UnlockableFeature::FeatureType featureType, ILeagueProgressAsyncData& progress);
    /// Disposes the checker: the hub does not dispose its own checkers, which stop listening as they go.
    ~FeatureAvailabilityCheckerChecker() override;

    bool IsAvailable() const override;
    int GetNecessaryTrophies() const override;
    void Dispose() override;

private:
    const UnlockableFeature* Entry() const;

    UnlockableFeature::FeatureType _featureType;
    /// The data service's fetcher, which may go before the hub's checkers; its progress is none until fetched.
    Ref<ILeagueProgressAsyncData> _leagueProgressAsyncData;
};

/// The gears: open once the best trophies ever reach the first promotion series (Steel IV). Never raises
/// `AvailabilityChanged`, as nothing tells it of a new best: a button painted locked shows the change at its next
/// presentation. The same holds for the patterns and decals below.
class GearsAvailabilityChecker final : public IFeatureAvailabilityChecker {
public:
    explicit GearsAvailabilityChecker(const ILeagueProgressAsyncData& progress) : _leagueProgressAsyncData(progress) {}
    bool IsAvailable() const override;
    int GetNecessaryTrophies() const override;
    /// Holds no subscription: nothing to let go of.
    void Dispose() override {}

private:
    const ILeagueProgressAsyncData& _leagueProgressAsyncData;
};

/// Patterns and decals: as the gears, and past the first match of that series while it runs.
class PatternAndDecalAvailabilityChecker final : public IFeatureAvailabilityChecker {
public:
    explicit PatternAndDecalAvailabilityChecker(const ILeagueProgressAsyncData& progress)
        : _leagueProgressAsyncData(progress) {}
    bool IsAvailable() const override;
    int GetNecessaryTrophies() const override;
    /// Holds no subscription: nothing to let go of.
    void Dispose() override {}

private:
    const ILeagueProgressAsyncData& _leagueProgressAsyncData;
};

/// Raised by the bottom bar when the player presses a locked feature.
class IFeatureLockedInteractionTrigger {
public:
    virtual ~IFeatureLockedInteractionTrigger() = default;
    virtual void TrigInteraction() = 0;
};

/// Heard by the arena status, which brings the feature's unlock into view.
class IFeatureLockedInteractionListener {
public:
    virtual ~IFeatureLockedInteractionListener() = default;
    Signal<> Interacted;
};

/// Raised by the arena status once a feature's unlock has been claimed and its popup closed.
class IFeatureUnlockedTrigger {
public:
    virtual ~IFeatureUnlockedTrigger() = default;
    virtual void Unlocks() = 0;
};

/// Heard by the bottom bar, which opens the feature's button.
class IFeatureUnlockedListener {
public:
    virtual ~IFeatureUnlockedListener() = default;
    Signal<> Unlocked;
};

/// The player pressed a locked feature.
class FeatureLockedInteraction final : public IFeatureLockedInteractionTrigger,
                                       public IFeatureLockedInteractionListener {
public:
    void TrigInteraction() override { Interacted(); }
};

/// The player has just unlocked a feature.
class FeatureUnlockedObserver final : public IFeatureUnlockedTrigger, public IFeatureUnlockedListener {
public:
    void Unlocks() override { Unlocked(); }
};

/// Runs its actions only while its tab is active: a tab's deferred work waits for the tab to show.
class FeatureActivationChecker {
public:
    void SetFeatureState(bool isActive) { _isFeatureActive = isActive; }
    void TryTriggerActions() const;

private:
    bool _isFeatureActive = false;

public:
    Signal<> Actions;
};

namespace hub {

/// A button of the hub's bottom bar: its label, white while its feature is open and in the locked colour while not;
/// its base image in the selected or the default colour; and its orange line while its tab shows. The
/// gear store has a tab button of this name too; in content this one is "hub::SelectableTabButtonView".
class SelectableTabButtonView : public ui::ComponentView {
public:
    struct SetupInfo {
        std::string ButtonText;
        bool IsSelected = false;
        bool IsUnlocked = true;
    };

    void Describe(Fields& fields) override;
    void SetUp(const SetupInfo& info);
    void UpdateSelectedState(bool isSelected);
    void UpdateButtonInteraction(bool isEnabled);
    /// Where the onboarding puts its arrow and its text beside the button.
    const Ref<RectTransform>& TooltipArrowReference() const { return _tooltipArrowReference; }
    const Ref<RectTransform>& TooltipReference() const { return _tooltipReference; }

protected:
    /// Hears its button's click and raises `Click`.
    void OnCreate() override;

private:
    void OnClick() { Click(); }

    Color _defaultButtonColor = Color::Gray;
    Color _selectedButtonColor = Color::White;
    Color _lockedButtonColor = Color::Gray;
    Ref<Button> _button;
    Ref<Image> _buttonBaseImage;
    Ref<Label> _uiText;
    Ref<SceneObject> _orangeLine;
    Ref<RectTransform> _tooltipArrowReference;
    Ref<RectTransform> _tooltipReference;

public:
    Signal<> Click;

private:
    /// The trophies the scene writes beside the button; nothing reads them.
    int _unlockedAt = 0;
};

/// A glow over one of the bottom bar's buttons; the hub leaves it as the scene sets it.
class ButtonHighlightView : public Component {
public:
    void Describe(Fields& fields) override;
    void Activate(bool enable);

private:
    Ref<SceneObject> _highlight;
};

}  // namespace hub

}  // namespace karvex::pvp
