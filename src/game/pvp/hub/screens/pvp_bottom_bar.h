#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/screens/pvp_hub_view.h"

namespace karvex::pvp {

/// One button of the bottom bar: a tab of the hub, or the weapon's way out; a gated one tells its unlock condition
/// instead while its feature is locked.
class TabButtonPresenter : public Tracked {
public:
    TabButtonPresenter(hub::SelectableTabButtonView& view, std::optional<PvpViewOption> option, std::string labelKey,
                       IFeatureAvailabilityChecker* checker);
    ~TabButtonPresenter() override;

    std::function<void()> OnClick;
    std::function<void()> OnLockedClick;

    void PresentButton();
    /// Marks it selected exactly when the option is its own.
    void UpdateButtonSelection(PvpViewOption option);
    void BlockButton();
    void UnlockButton();
    /// Pressable only when the option is its own.
    void UpdateButtonInteractability(PvpViewOption option);
    void Dispose();

private:
    void Clicked();

    Ref<hub::SelectableTabButtonView> _view;
    std::optional<PvpViewOption> _option;
    std::string _labelKey;
    IFeatureAvailabilityChecker* _checker;
    bool _isSelected = false;
};

/// The hub's bottom bar: the arena status, weapon, gears, weekly competition and arena challenge buttons, with the
/// selection marks, the locked buttons' unlock toasts and the blocking of the whole bar.
class PvpBottomBarComposer : public Tracked {
public:
    struct CompositionInfo {
        PvpHubView* View = nullptr;
        std::function<void()> ArsenalScreenChanger;
        IFeatureAvailabilityChecker* GearsFeatureAvailabilityChecker = nullptr;
        IFeatureAvailabilityChecker* WeeklyCompetitionFeatureAvailabilityChecker = nullptr;
        IFeatureAvailabilityChecker* ArenaChallengeFeatureAvailabilityChecker = nullptr;
        FeatureLockedInteraction* GearsFeatureLockedTrigger = nullptr;
        FeatureLockedInteraction* WeeklyCompetitionFeatureLockedTrigger = nullptr;
        FeatureLockedInteraction* ArenaChallengeFeatureLockedTrigger = nullptr;
        /// Shows a line of text.
        std::function<void(const std::string&)> Toast;
    };

    explicit PvpBottomBarComposer(const CompositionInfo& info);
    ~PvpBottomBarComposer() override;

    /// The hub sets it: a tab's press asks for its view option.
    std::function<void(PvpViewOption)> ButtonClicked;

    void StartFeature();
    /// Once the league data is in: the gated buttons show whether they are open.
    void PresentLoadedState();
    void UpdateButtonSelection(PvpViewOption option);
    void BlockAllButtons();
    void UnlockAllButtons();
    void BlockAllButtonsButOne(PvpViewOption activeButtonOption);
    void DisposeFeature();

private:
    void LockedClick(IFeatureAvailabilityChecker* checker, FeatureLockedInteraction* trigger);
    std::vector<TabButtonPresenter*> OptionTabs() const;

    CompositionInfo _info;
    std::unique_ptr<TabButtonPresenter> _arenaStatusButtonPresenter;
    std::unique_ptr<TabButtonPresenter> _weaponButtonViewPresenter;
    std::unique_ptr<TabButtonPresenter> _gearButtonViewPresenter;
    std::unique_ptr<TabButtonPresenter> _weeklyCompetitionButtonPresenter;
    std::unique_ptr<TabButtonPresenter> _arenaChallengeButtonPresenter;
};

}  // namespace karvex::pvp
