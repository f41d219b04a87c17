#pragma once

#include <functional>
#include <string>

#include "base/ref.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"

namespace karvex::pvp {

class IFeatureAvailabilityChecker;
class IOnboardingStep;
namespace hub {
class SelectableTabButtonView;
}

/// One button of the bottom bar: its label, its press, and whether it can be pressed.
class TabButtonPresenter : public Tracked {
public:
    ~TabButtonPresenter() override;

    virtual void PresentButton() = 0;
    void BlockButton();
    void UnlockButton();
    virtual void Dispose();

protected:
    TabButtonPresenter(hub::SelectableTabButtonView& view, std::function<void()> onClick);
    virtual void OnClick();
    void SetUp(std::string label, bool isSelected, bool isUnlocked);

    /// The button goes with the hub's scene, which may end before its presenter.
    Ref<hub::SelectableTabButtonView> _view;
    std::function<void()> _onClick;
};

/// A button that stands for a tab of the hub: marked while its tab shows; a gated one, while its feature is locked,
/// tells how to open it instead of opening it.
class SelectableTabButtonPresenter : public TabButtonPresenter {
public:
    /// Marks it selected exactly when the option is its own.
    void UpdateButtonSelection(PvpViewOption option);
    /// Pressable only when the option is its own.
    void UpdateButtonInteractability(PvpViewOption option);
    void Dispose() override;

protected:
    SelectableTabButtonPresenter(hub::SelectableTabButtonView& view, PvpViewOption buttonViewOption,
                                 IFeatureAvailabilityChecker* featureAvailabilityChecker, std::function<void()> onClick,
                                 std::function<void()> onLockedClick);
    void OnClick() override;
    bool IsUnlocked() const;

    PvpViewOption _buttonViewOption;
    /// None for the arena status, which is always open, and none once disposed.
    IFeatureAvailabilityChecker* _featureAvailabilityChecker;
    std::function<void()> _onLockedClick;
    bool _isSelected = false;
};

/// The arena status: always open.
class ArenaStatusTabButtonPresenter final : public SelectableTabButtonPresenter {
public:
    ArenaStatusTabButtonPresenter(hub::SelectableTabButtonView& view, std::function<void()> onClick);
    void PresentButton() override;
};

/// The weapon: leaves the hub for the rifles, and is never the tab shown.
class WeaponTabButtonViewPresenter final : public TabButtonPresenter {
public:
    WeaponTabButtonViewPresenter(hub::SelectableTabButtonView& view, std::function<void()> onClick);
    void PresentButton() override;
};

/// The gears: opens at the trophies of its league reward, and points its onboarding at itself.
class GearTabButtonViewPresenter final : public SelectableTabButtonPresenter {
public:
    GearTabButtonViewPresenter(hub::SelectableTabButtonView& view,
                               IFeatureAvailabilityChecker* featureAvailabilityChecker,
                               IOnboardingStep& gearButtonOnboarding, std::function<void()> onClick,
                               std::function<void()> onLockedClick);
    void PresentButton() override;
    void Dispose() override;

private:
    void OnClick() override;

    /// Cleared at `Dispose`: a late press or repaint then has no step to drive.
    IOnboardingStep* _gearButtonOnboarding;
};

/// The weekly competition: opens once its unlock is collected.
class WeeklyCompetitionTabButtonPresenter final : public SelectableTabButtonPresenter {
public:
    WeeklyCompetitionTabButtonPresenter(hub::SelectableTabButtonView& view,
                                        IFeatureAvailabilityChecker* featureAvailabilityChecker,
                                        std::function<void()> onClick, std::function<void()> onLockedClick);
    void PresentButton() override;
};

/// The arena challenge: opens once its unlock is collected.
class ArenaChallengeTabButtonPresenter final : public SelectableTabButtonPresenter {
public:
    ArenaChallengeTabButtonPresenter(hub::SelectableTabButtonView& view,
                                     IFeatureAvailabilityChecker* featureAvailabilityChecker,
                                     std::function<void()> onClick, std::function<void()> onLockedClick);
    void PresentButton() override;
};

}  // namespace karvex::pvp
