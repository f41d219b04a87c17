#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/routines/routine_handle.h"
#include "engine/widgets/controls/button.h"
#include "framework/ui/views/base_view_controller.h"
#include "framework/ui/views/component_view.h"
#include "framework/ui/views/time_displays.h"
#include "framework/ui/windows/window_view.h"
#include "game/bundles/remote/asset_bundle_asset_helper.h"
#include "game/challenges/hitlist/hit_list_entries.h"
#include "game/menus/screens/menu_screen_view_controller.h"

namespace karvex {
class ClipPlayer;
class Image;
class Label;
}  // namespace karvex
namespace karvex::achievements {
class BattlePassData;
class BattlePassService;
}  // namespace karvex::achievements
namespace karvex::bundles {
class RemoteView;
}
namespace karvex::economy {
class ApplyAndDeliverClaimableReceipt;
}
namespace karvex::subscriptions {
class MultiplayerSubscriptionInteractor;
class MultiplayerSubscriptionPopup;
class SinglePlayerSubscriptionInteractor;
class SubscriptionPopup;
}  // namespace karvex::subscriptions
namespace karvex::challenges {
class IHitListService;
}

namespace karvex::challenges::hitlist {

namespace Tabs {

KARVEX_ENUM(HitListTabType, BattlePass = 0, Daily = 1, Weekly = 2);

/// A tab's content: shown while its tab is current.
class UITab : public Component {
public:
    virtual void Activate() { GetSceneObject().SetActive(true); }
    virtual void Deactivate() { GetSceneObject().SetActive(false); }
};

class HitListTab : public UITab {
public:
    void Describe(Fields& fields) override;

    HitListTabType TabType = HitListTabType::Daily;
};

/// A tab's button.
class UITabButton : public Button {
public:
    Signal<UITabButton&> OnClick;

    void Describe(Fields& fields) override;
    virtual void Activate() {}
    virtual void Deactivate() {}

protected:
    void OnCreate() override;
};

/// A tab button with an active and an inactive look.
class HitListTabButton : public UITabButton {
public:
    void Describe(Fields& fields) override;
    void Activate() override;
    void Deactivate() override;

private:
    Ref<SceneObject> _active;
    Ref<SceneObject> _notActive;
    Ref<Label> _activeText;
    Ref<Label> _notActiveText;
    Color _activeTextColor = Color::White;
    Color _notActiveTextColor = Color::White;
};

/// What a tab's change tells: the tab that was shown or hidden.
using UITabEvent = Signal<UITab&>;

/// The window's tabs: one current at a time, the old one told before the new one.
class UITabs : public Component {
public:
    struct TabInfo {
        Ref<UITabButton> Button;
        Ref<UITab> Container;

        void Describe(Fields& fields);
    };

    UITabEvent OnTabActive;
    UITabEvent OnTabInactive;

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    void ActivateTab(UITab& selectedTab);
    void OnTabClick(UITabButton& tabButton);
    const TabInfo* CurrentTab() const { return _current >= 0 ? &_tabs[static_cast<std::size_t>(_current)] : nullptr; }
    /// Takes `tab` as the current one without showing or hiding anything; null, or a tab not in the list, leaves none.
    void SetCurrentTab(const TabInfo* tab);

    Ref<UITab> StartingTab;

private:
    void OnStart() override;
    void OnDestroy() override;
    template <class Matches>
    void Select(Matches matches);

    void RaiseActive(UITab& tab);
    void RaiseInactive(UITab& tab);

    std::vector<TabInfo> _tabs;
    int _current = -1;
    // What the window's content asks to be told, with the tab: its pieces that show only on some tabs.
    Handlers _onTabActive;
    Handlers _onTabInactive;
};

/// A part of the window that shows only on some tabs.
class UITabAwareView : public Component {
public:
    void Describe(Fields& fields) override;
    void EnableOrDisable(UITab& activeTab);

private:
    std::vector<Ref<UITab>> _tabs;
};

}  // namespace Tabs

/// What the window needs to decide who may collect a premium challenge, and to offer the subscription it needs.
class HitListPremiumChallengesDependencies {
public:
    /// An interactor that is missing counts as a player without that subscription.
    HitListPremiumChallengesDependencies(const subscriptions::SinglePlayerSubscriptionInteractor* premiumInteractor,
                                         const subscriptions::MultiplayerSubscriptionInteractor* premiumPlusInteractor,
                                         Ref<subscriptions::SubscriptionPopup> premiumSubscriptionPopup,
                                         Ref<subscriptions::MultiplayerSubscriptionPopup> premiumPlusSubscriptionPopup);

    const subscriptions::SinglePlayerSubscriptionInteractor* PremiumSubscriptionInteractor() const {
        return _premiumSubscriptionInteractor;
    }
    const subscriptions::MultiplayerSubscriptionInteractor* PremiumPlusSubscriptionInteractor() const {
        return _premiumPlusSubscriptionInteractor;
    }

    bool ItsPossibleToPlayerClaimPremiumChallenge() const;
    bool ItsPossibleToPlayerClaimPremiumPlusChallenge() const;
    void ShowSubscriptionPopup(const Challenge& challenge) const;

private:
    const subscriptions::SinglePlayerSubscriptionInteractor* _premiumSubscriptionInteractor;
    const subscriptions::MultiplayerSubscriptionInteractor* _premiumPlusSubscriptionInteractor;
    Ref<subscriptions::SubscriptionPopup> _premiumSubscriptionPopup;
    Ref<subscriptions::MultiplayerSubscriptionPopup> _premiumPlusSubscriptionPopup;
};

class HitListViewDownloader;

/// The hit list's window as downloaded: the daily and weekly challenges, their countdowns and marks, the description
/// box, and, with the battle pass, its tab and the side card.
class HitListView : public ui::ComponentView {
public:
    Signal<Tabs::HitListTab&> TabActivated;
    Signal<Tabs::HitListTab*> TabDeactivated;
    Signal<const Challenge&> OnShowSubscriptionPopup;

    static constexpr std::string_view LastDayDescWasOpenedKey = "lastDayDescWasOpened";

    void Describe(Fields& fields) override;

    void Initialize(std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> applyAndDeliverClaimableReceipt,
                    HitListViewDownloader& parent,
                    std::shared_ptr<HitListPremiumChallengesDependencies> hitListPremiumChallengesDependencies);
    void InitializeWithoutBattlePass(std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> receipt,
                                     HitListViewDownloader& parent,
                                     std::shared_ptr<HitListPremiumChallengesDependencies> dependencies);
    void InitializeWithBattlePassLocked(std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> receipt,
                                        HitListViewDownloader& parent,
                                        std::shared_ptr<HitListPremiumChallengesDependencies> dependencies);
    void InitializeWithBattlePassUnlocked(std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> receipt,
                                          HitListViewDownloader& parent,
                                          std::shared_ptr<achievements::BattlePassData> currentBattlePass,
                                          std::shared_ptr<HitListPremiumChallengesDependencies> dependencies);

    void CheckAndPlayDescAnimation();
    static bool ShouldSeeDescAnimation();
    void StopAndHideDescAnimation();
    void StopDescRoutines();

    void OnHitListUpdate(const HitListResponse* response);
    void OnClaimReward(const Challenge& challenge, HitListMissionEntryView& entryView);
    void ShowSubscriptionPopup(const Challenge& challenge);
    void UpdateEntryViewForPremiumChallenges();
    void ShowBattlePassTabAsLocked();
    void UpdateBattlePassTabNotification(const achievements::BattlePassData& pass);
    void PropagateOnTabActive(Tabs::UITab& tab);
    void PropagateOnTabInactive(Tabs::UITab& tab);

    const Ref<bundles::RemoteView>& BattlePassSideBarDownloader() const { return _battlePassSideBarDownloader; }
    /// The premium lane's offer, beside the pass while its tab is open.
    void ShowBattlePassPremiumOffer(bool show);
    const Ref<Transform>& BattlePassViewContainer() const { return _battlePassViewContainer; }

protected:
    void OnDismiss() override;

private:
    void SwitchToCommonSideBar();
    void SwitchToBattlePassSideBar();
    void OnDestroy() override;
    void RegenerateListings(const HitListResponse& response);
    void SetupTimer(std::unique_ptr<ui::CountdownTimerViewController>& controller,
                    const Ref<ui::CountdownTimerView>& view, DateTime finish);
    Routine PlayTypeWriter();
    Routine TypeWriter();
    static Routine Claim(Challenge challenge, std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> receipt);

    /// The two listings are the view's own (`_dailyListing`, `_weeklyListing`): the view asset names where each puts
    /// its entries and the one entry both are made from.
    Ref<Transform> _dailyListingParent;
    Ref<Transform> _weeklyListingParent;
    Ref<HitListMissionEntryView> _entryTemplate;
    Ref<SceneObject> _commonSideBar;
    /// The plain window's layout has no battle pass: its card's place, offer, tab, tab button, lock, container, timer
    /// and mark are set only on the window with the pass, so each use of them checks.
    Ref<bundles::RemoteView> _battlePassSideBarDownloader;
    /// The pass's premium lane is sold nowhere else: its offer stands in the side bar while the pass's tab is open.
    Ref<SceneObject> _battlePassPremiumOffer;
    Ref<Tabs::HitListTab> _dailyTab;
    Ref<Tabs::HitListTab> _battlePassTab;
    Ref<Tabs::UITabButton> _battlePassTabButton;
    Ref<SceneObject> _battlePassTabLockedIcon;
    Ref<Transform> _battlePassViewContainer;
    Ref<Tabs::UITabs> _tabs;
    Ref<ui::CountdownTimerView> _battlePassTimer;
    Ref<ui::CountdownTimerView> _dailyTimer;
    Ref<ui::CountdownTimerView> _weeklyTimer;
    Ref<SceneObject> _dailyTabNotificationPip;
    Ref<SceneObject> _weeklyTabNotificationPip;
    Ref<SceneObject> _battlePassTabNotificationPip;
    float _delayBetweenHitListEntriesTween = 0.1F;
    std::string _descLocalizationKey = "HitListInfoBox";
    /// Its default clip opens the box played forwards and closes it played backwards.
    Ref<ClipPlayer> _descAnimation;
    int _descShowTime = 5;
    Ref<Label> _typeWriterText;
    float _typeWriterDelay = 0.0125F;

    HitListMissionListing _dailyListing;
    HitListMissionListing _weeklyListing;
    std::string _typeWriterFullText;
    RoutineHandle _typeWriterRoutine;
    RoutineHandle _playTypeWriterRoutine;
    std::shared_ptr<HitListPremiumChallengesDependencies> _hitListPremiumChallengesDependencies;
    bool _isInitialized = false;
    std::shared_ptr<achievements::BattlePassData> _currentBattlePass;
    /// The last list shown.
    std::optional<HitListResponse> _lastReceivedHitLit;
    std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> _applyAndDeliverClaimableReceipt;
    Ref<HitListViewDownloader> _parent;
    std::map<std::string, Challenge> _challengeDictionary;
    std::map<std::string, Ref<HitListMissionEntryView>> _challengeEntryViewsDictionary;
    /// Null until the timer is made, in place of a do-nothing controller: dismissing passes over a null one.
    std::unique_ptr<ui::CountdownTimerViewController> _battlePassTimerViewController;
    std::unique_ptr<ui::CountdownTimerViewController> _dailyTimerViewController;
    std::unique_ptr<ui::CountdownTimerViewController> _weeklyTimerViewController;
    Ref<IHitListService> _service;
};

/// The window of the hit-list screen: it waits for the service, downloads the view of the plain window or of the one
/// with the battle pass, and shows a loading or an offline state meanwhile. It is a window rather than a bare
/// component view, as the menus' screen controllers keep, show and dismiss their screens as windows. Nor does it
/// destroy itself as it is dismissed: its controller destroys it (in its OnDismiss), since the controller keeps it in
/// its list of windows and must take it out first, which the window cannot do for it. The next opening still gets a
/// new window and a new download.
class HitListViewDownloader : public ui::WindowView {
public:
    static constexpr std::string_view TemplateName = "[Screen] Hit List View";

    Signal<HitListView&> Loaded;
    Signal<const Challenge&> OnShowSubscriptionPopup;

    void Describe(Fields& fields) override;

    void Initialize(std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> applyAndDeliverClaimableReceipt,
                    std::shared_ptr<HitListPremiumChallengesDependencies> hitListPremiumChallengesDependencies);
    void InitializeWithBattlePass(
        std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> applyAndDeliverClaimableReceipt,
        std::shared_ptr<HitListPremiumChallengesDependencies> hitListPremiumChallengesDependencies);
    void ShowSubscriptionPopup(const Challenge& challenge);
    void OnHitListIsReadyChange(bool isReady);
    void Dispose();

    bool IsDownloadCompleted() const { return _isDownloadCompleted; }

private:
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;
    void StartDownload();
    Routine DownloadRoutine();

    Ref<SceneObject> _loadingParent;
    Ref<SceneObject> _offlineParent;
    bundles::AssetBundleAssetHelper _assetBundleAssetHelper;
    bundles::AssetBundleAssetHelper _assetBundleAssetHelperWithBattlePass;
    /// Chosen by the controller as soon as it takes the window from the factory, before the window first runs.
    bundles::AssetBundleAssetHelper* _assetBundleAssetHelperToUse = nullptr;
    std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> _applyAndDeliverClaimableReceipt;
    std::shared_ptr<HitListPremiumChallengesDependencies> _hitListPremiumChallengesDependencies;
    RoutineHandle _downloadRoutine;
    bool _isDownloadCompleted = false;
    bool _isWaitingTobeReady = false;
};

/// The hit-list screen (`HitList`): the downloaded window under the menus' top bar.
class HitListViewController : public menus::MenuScreenViewController {
public:
    explicit HitListViewController(const ui::ScreenViewControllerInput& input);

    /// Presents the screen on the scene's presenter.
    static void OpenWindow();
    /// The controller that the screen table makes: with the battle pass when its service is on.
    static std::shared_ptr<ui::ScreenViewController> Create(const ui::ScreenViewControllerInput& input);

    void OnPresent() override;
    void OnDismiss() override;
    virtual void InitializeView();
    void ShowSubscriptionPopup(const Challenge& challenge);
    void ViewOnLoaded(HitListView& view);

protected:
    Ref<HitListViewDownloader> _view;
    std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> _applyAndDeliverClaimableReceipt;
    std::shared_ptr<HitListPremiumChallengesDependencies> _hitListPremiumChallengesDependencies;
};

/// The same screen with the battle pass as its first tab and its card beside the hit-list tabs.
class HitListWithBattlePassViewController final : public HitListViewController {
public:
    HitListWithBattlePassViewController(const ui::ScreenViewControllerInput& input,
                                        achievements::BattlePassService* battlePassService,
                                        Ref<IHitListService> hitListService);

    void InitializeView() override;
    /// Subscribed by this screen's own `InitializeView`, in place of the plain screen's.
    void ViewOnLoaded(HitListView& view);
    void HitListViewOnTabActivated(Tabs::HitListTab& tab);
    void HitListViewOnTabDeactivated(Tabs::HitListTab* tab);
    void CurrentBattlePassOnCollectedMilestone();
    void OnDismiss() override;

private:
    achievements::BattlePassService& _battlePassService;
    Ref<IHitListService> _hitListService;
    std::unique_ptr<ui::IViewController> _battlePassViewController;
    std::unique_ptr<ui::IViewController> _hitListCardViewController;
    Ref<HitListView> _hitListView;
};

}  // namespace karvex::challenges::hitlist
