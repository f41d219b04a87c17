#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/signal.h"
#include "engine/scene/global.h"
#include "framework/ui/windows/window_view.h"
#include "game/clans/squadwars/squad_wars_data.h"
#include "game/liveevents/model/live_event.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex {
class Button;
class Image;
class Label;
class ProgressBar;
class Toggle;
class Transform;
}  // namespace karvex

namespace karvex::economy {
class ApplyAndDeliverClaimableReceipt;
class ClaimableHandler;
}  // namespace karvex::economy

namespace karvex::liveevents {
class ArsenalLiveEventPresenter;
class CompositeDataFetcher;
class EventBonusView;
class EventBoostPopupViewController;
class EventInfoPopupViewController;
class LiveEventLastRewardPreviewPresenter;
class LiveEventLastRewardPreviewView;
class WarResultLabelView;
}  // namespace karvex::liveevents

namespace karvex::bundles {
class CompositeBundleDownloader;
}

namespace karvex::clans {

class SquadWarsLiveEventDataFetcher;
class SquadWarsWarResultLabelPresenter;
class SquadWarsWeaponAndGearBonusPresenter;
class TugOfWarRewardPreviewView;
class TugOfWarRewardTrackView;
class SquadWarsLiveEventWarResultDataFetcher;

/// A contributor of one side of the war.
class SquadWarsContributorItem : public Component {
public:
    void Describe(Fields& fields) override;
    void Setup(const liveevents::ContributorEntry& entry, bool highlight);

private:
    Ref<Label> _position;
    Ref<Label> _name;
    Ref<Label> _score;
};

/// The opt-in control of the preview: the toggle with a squad, the get-a-squad button without, the two clocks and the
/// out-of-time panel.
class OptInOutView : public Component {
public:
    /// The wanted value, the opposite of the shown one.
    Signal<bool> OptInOutClick;
    Signal<> GetASquadButtonClick;

    void Describe(Fields& fields) override;

    void SetInfo(const SquadWarsLiveEventData& data);
    /// Shows the value and lets the toggle be tapped again.
    void UpdateOptValue(bool value);
    void SetTimeText(const std::string& text);
    void SetOptTimerText(const std::string& text);
    void EnableOutOfTimeRoot(bool warStarted);
    bool OptValue() const { return _value; }
    bool IsToggleInteractable() const;

    void OnToggleClicked();
    void OnGetASquadClicked();

private:
    void ShowValue();

    Ref<Button> _toggle;
    Ref<Label> _toggleLabel;
    Ref<Label> _toggleStatus;
    Ref<SceneObject> _getASquad;
    Ref<SceneObject> _optRoot;
    Ref<Label> _optTimer;
    Ref<Label> _timeText;
    Ref<SceneObject> _outOfTimeRoot;
    Ref<Label> _outOfTimeLabel;
    bool _value = false;
    bool _hasSquad = false;
};

/// The squad-wars screen: the preview with the opt-in before the war or for a squad that does not take part, the war
/// with its tug of war, contributors and battle button, and the result with its rewards after the war.
class SquadWarsLiveEventView : public ui::WindowView {
public:
    Signal<> MilestonesButtonClicked;
    Signal<> BattleButtonClicked;
    Signal<> CollectButtonClicked;
    Signal<> InfoButtonClicked;

    SquadWarsLiveEventView();
    ~SquadWarsLiveEventView() override;

    void Describe(Fields& fields) override;

    void ShowLoading();
    void ShowError(const std::string& code);
    void ShowPreview(const liveevents::LiveEvent& event, const SquadWarsLiveEventData& data);
    void ShowMain(const liveevents::LiveEvent& event, const SquadWarsLiveEventData& data);
    void ShowFinished(const SquadWarsLiveEventWarResultData& result);
    void HideFinished();
    /// The clocks of the phase shown.
    void Tick(const liveevents::LiveEvent& event, DateTime now);

    OptInOutView& OptIn() const { return *_optIn; }
    TugOfWarRewardTrackView& Track() const { return *_track; }
    TugOfWarRewardPreviewView& PreviewRewards() const { return *_previewRewards; }
    liveevents::LiveEventLastRewardPreviewPresenter* LastRewardPreview() const { return _lastRewardPresenter.get(); }
    /// The bonus panel of the phase shown, made from the events hub's template the first time; empty without it.
    Ref<liveevents::EventBonusView> BonusView(bool main, const Ref<SceneObject>& bonusTemplate);
    const Ref<liveevents::WarResultLabelView>& WarResultLabel() const { return _warResultLabel; }
    float PlayerShare() const { return _share; }
    bool IsBattleButtonEnabled() const;
    bool IsFinishedShown() const;
    bool IsPreviewShown() const;
    bool IsMainShown() const;

    void OnMilestones() { MilestonesButtonClicked(); }
    void OnBattle() { BattleButtonClicked(); }
    void OnCollect() { CollectButtonClicked(); }
    void OnInfo() { InfoButtonClicked(); }

    /// Called each frame while the screen is up, to move its clocks.
    std::function<void()> onFrame;

private:
    void OnUpdate() override;
    void FillSquad(const liveevents::WarSquad& squad, bool player, const Ref<Label>& name, const Ref<Image>& badge,
                   const Ref<Label>& score, const Ref<Transform>& list,
                   std::vector<Ref<SquadWarsContributorItem>>& rows);

    Ref<Label> _title;
    Ref<SceneObject> _loading;
    Ref<Label> _errorCode;
    Ref<SceneObject> _preview;
    Ref<OptInOutView> _optIn;
    Ref<TugOfWarRewardPreviewView> _previewRewards;
    Ref<liveevents::LiveEventLastRewardPreviewView> _lastRewardPreview;
    std::unique_ptr<liveevents::LiveEventLastRewardPreviewPresenter> _lastRewardPresenter;
    Ref<SceneObject> _main;
    Ref<Label> _playerName;
    Ref<Image> _playerBadge;
    Ref<Label> _playerScore;
    Ref<Label> _enemyName;
    Ref<Image> _enemyBadge;
    Ref<Label> _enemyScore;
    Ref<TugOfWarRewardTrackView> _track;
    Ref<Transform> _playerContributors;
    Ref<Transform> _enemyContributors;
    Ref<SquadWarsContributorItem> _contributorTemplate;
    Ref<Button> _battleButton;
    Ref<Label> _battleTime;
    Ref<Label> _unclaimed;
    Ref<liveevents::WarResultLabelView> _warResultLabel;
    std::unique_ptr<SquadWarsWarResultLabelPresenter> _warResultLabelPresenter;
    Ref<Transform> _previewBonusSlot;
    Ref<Transform> _mainBonusSlot;
    Ref<liveevents::EventBonusView> _previewBonus;
    Ref<liveevents::EventBonusView> _mainBonus;
    Ref<SceneObject> _finished;
    Ref<Label> _trophies;
    Ref<Label> _finishedStatus;
    Ref<Label> _finishedRewards;
    std::vector<Ref<SquadWarsContributorItem>> _playerRows;
    std::vector<Ref<SquadWarsContributorItem>> _enemyRows;
    float _share = 0.5f;
};

/// The screen of one squad-wars event (`MenusScreen::ClanWarsLiveEventMain`), opened with the argument "eventId".
class SquadWarsLiveEventPreviewScreenViewController : public menus::MenuScreenViewController {
public:
    explicit SquadWarsLiveEventPreviewScreenViewController(const ui::ScreenViewControllerInput& input);
    ~SquadWarsLiveEventPreviewScreenViewController() override;

    /// The event shown; it stays after the screen closes.
    static const std::string& EventId() { return *_eventId; }
    static void Setup(const std::string& eventId) { *_eventId = eventId; }

    void OnPresent() override;
    void OnDismiss() override;
    const Ref<SquadWarsLiveEventView>& View() const { return _view; }
    liveevents::EventBoostPopupViewController* BoostPopup() const { return _eventBoostPopupViewController.get(); }
    SquadWarsWeaponAndGearBonusPresenter* Bonus() const { return _bonusPresenter.get(); }
    static bool WasSeeingBoostPopup(bool main) { return main ? mainWasSeeingBoostPopup : previewWasSeeingBoostPopup; }
    /// As at the game's start: no boost popup to open again.
    static void ForgetBoostPopup() { previewWasSeeingBoostPopup = mainWasSeeingBoostPopup = false; }

    /// What the screen tells its toast of a refused sign-up.
    void OnOptInOutClick(bool value);

private:
    void ReadArgs();
    void OnLoaded();
    void PresentEvent();
    void OnWarResult();
    void CollectRewards();
    /// The bonus panel of the phase shown, once the events hub's content is there, and the boost popup open before.
    void PresentBonus(bool main);
    void DismissBonus();
    void Tick();
    const liveevents::LiveEvent* Event() const;

    static inline constinit Global<std::string> _eventId;
    /// Whether the boost popup was open when the player left the preview, or the war; it opens again on return.
    static inline bool previewWasSeeingBoostPopup = false;
    static inline bool mainWasSeeingBoostPopup = false;

    Ref<SquadWarsLiveEventView> _view;
    std::unique_ptr<liveevents::CompositeDataFetcher> _loader;
    SquadWarsLiveEventDataFetcher* _dataFetcher = nullptr;
    SquadWarsLiveEventWarResultDataFetcher* _warResultFetcher = nullptr;
    std::unique_ptr<economy::ClaimableHandler> _claims;
    std::unique_ptr<economy::ApplyAndDeliverClaimableReceipt> _deliver;
    std::unique_ptr<liveevents::ArsenalLiveEventPresenter> _arsenalLiveEventPresenter;
    std::unique_ptr<liveevents::EventBoostPopupViewController> _eventBoostPopupViewController;
    std::unique_ptr<liveevents::EventInfoPopupViewController> _eventInfoPopupViewController;
    std::unique_ptr<SquadWarsWeaponAndGearBonusPresenter> _bonusPresenter;
    std::shared_ptr<bundles::CompositeBundleDownloader> _hubContent;
    bool _collecting = false;
    bool _ticking = false;
    bool _showsMain = false;
};

}  // namespace karvex::clans
