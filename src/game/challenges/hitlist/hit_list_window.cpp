/*
 * Runs the hit list's window from opening to claimed reward. A controller, plain or with the
 * battle pass, takes a downloader window and tells it which bundle to use; the downloader loads
 * the list's view, initialises it and raises Loaded, on which the controller finishes the set-up.
 * The view then follows the service's updates, while tab changes and subscription requests travel
 * up through events to the controller. Listeners have to be attached before the step that raises
 * their event: Loaded before the window is shown, the tab events before the tabs start.
 */
#include "game/challenges/hitlist/hit_list_window.h"

#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/animation/clip_player.h"
#include "engine/device/preferences.h"
#include "engine/routines/waits.h"
#include "engine/scene/application.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/services/service_locator.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/clip_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/views/time_displays.h"
#include "framework/ui/windows/window_factory.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/achievements/battlepass/screen/battle_pass_screen.h"
#include "game/achievements/battlepass/screen/hit_list_card.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/remote/remote_view.h"
#include "game/challenges/hit_list_service.h"
#include "game/challenges/hitlist/hit_list_constants.h"
#include "game/economy/rewards/apply_and_deliver_claimable_receipt.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/menu_music.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::challenges::hitlist {

using localization::Localization;

namespace Tabs {

KARVEX_COMPONENT(UITab);
KARVEX_COMPONENT(HitListTab);
KARVEX_COMPONENT(UITabButton);
KARVEX_COMPONENT(HitListTabButton);
KARVEX_COMPONENT(UITabs);
KARVEX_COMPONENT(UITabAwareView);

void HitListTab::Describe(Fields& fields) {
    UITab::Describe(fields);
    fields("TabType", TabType);
}

void UITabButton::Describe(Fields& fields) {
    Button::Describe(fields);
}

// Our buttons report a click through `Clicked` rather than a pointer-click override: the tab button listens to its own
// click, plays the press sound and tells the tabs.
void UITabButton::OnCreate() {
    Button::OnCreate();
    // The subscription is made at creation, ahead of the tabs' own in UITabs::OnStart, so a click
    // has a way through from the start. The button passes itself along, which is how UITabs finds
    // the matching entry.
    Clicked.Subscribe(this, [this] {
        // The press sound is the App's menu music; a tab pressed without a running App is silent.
        if (app::App::IsValid()) app::App::MenuMusic().PlayButtonPressClip();
        OnClick(*this);
    });
}

void HitListTabButton::Describe(Fields& fields) {
    UITabButton::Describe(fields);
    fields.Required("Active", _active);
    fields.Required("NotActive", _notActive);
    fields.Required("ActiveText", _activeText);
    fields.Required("NotActiveText", _notActiveText);
    fields("ActiveTextColor", _activeTextColor);
    fields("NotActiveTextColor", _notActiveTextColor);
}

// Swaps two complete looks of the button. Only the text of the look being shown is coloured, since
// the other is hidden; Deactivate does the same the other way round.
void HitListTabButton::Activate() {
    _active->SetActive(true);
    _activeText->SetColor(_activeTextColor);
    _notActive->SetActive(false);
}

void HitListTabButton::Deactivate() {
    _active->SetActive(false);
    _notActiveText->SetColor(_notActiveTextColor);
    _notActive->SetActive(true);
}

void UITabs::TabInfo::Describe(Fields& fields) {
    fields("Button", Button);
    fields("Container", Container);
}

void UITabs::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("StartingTab", StartingTab);
    fields("Tabs", _tabs);
    fields("OnTabActive", _onTabActive);
    fields("OnTabInactive", _onTabInactive);
}

void UITabs::CheckContent(ContentReport& report) {
    _onTabActive.Check(*this, report);
    _onTabInactive.Check(*this, report);
}

// Tells the code's listeners first and the bindings set on the asset second. A listener may
// destroy the tab, so a reference taken beforehand is tested before the bindings are handed the
// tab. RaiseInactive keeps the same order.
void UITabs::RaiseActive(UITab& tab) {
    const Ref<UITab> alive(&tab);
    OnTabActive(tab);
    if (alive) _onTabActive.Invoke(*this, alive.Get());
}

void UITabs::RaiseInactive(UITab& tab) {
    const Ref<UITab> alive(&tab);
    OnTabInactive(tab);
    if (alive) _onTabInactive.Invoke(*this, alive.Get());
}

// Common path of a click and of a selection by code. The tab being left is announced before
// anything changes, even when the same tab is chosen again. Then each entry is switched on or off
// in list order.
template <class Matches>
void UITabs::Select(Matches matches) {
    if (const TabInfo* current = CurrentTab(); current && current->Container) RaiseInactive(*current->Container);
    for (std::size_t index = 0; index < _tabs.size(); ++index) {
        // The entry is copied because activating a tab runs listeners, and the rest of this step
        // should not depend on what they do to the list.
        const TabInfo tab = _tabs[index];
        if (matches(tab)) {
            // The index is stored before the tab is activated, so a listener that asks for the
            // current tab gets the new one. Going from the third tab to the first, listeners hear
            // of the first while the third is still to be deactivated.
            _current = static_cast<int>(index);
            if (tab.Button) tab.Button->Activate();
            if (tab.Container) tab.Container->Activate();
            if (tab.Container) RaiseActive(*tab.Container);
        } else {
            if (tab.Button) tab.Button->Deactivate();
            if (tab.Container) tab.Container->Deactivate();
        }
    }
}

// Only records which tab is current: nothing is activated and no event is raised. An entry matches
// when both its button and its container are the same; null, or an entry that is not in the list,
// leaves -1.
void UITabs::SetCurrentTab(const TabInfo* tab) {
    _current = -1;
    for (std::size_t index = 0; tab && index < _tabs.size(); ++index) {
        if (_tabs[index].Button == tab->Button && _tabs[index].Container == tab->Container)
            _current = static_cast<int>(index);
    }
}

void UITabs::ActivateTab(UITab& selectedTab) {
    Select([&selectedTab](const TabInfo& tab) { return tab.Container.Get() == &selectedTab; });
}

void UITabs::OnTabClick(UITabButton& tabButton) {
    Select([&tabButton](const TabInfo& tab) { return tab.Button.Get() == &tabButton; });
}

// Subscribes to the buttons before activating the starting tab. StartingTab has to be set before
// this runs, as do the listeners that want to hear of the first activation; without one, no tab is
// activated here.
void UITabs::OnStart() {
    for (const TabInfo& tab : _tabs) {
        if (tab.Button) tab.Button->OnClick.Subscribe(this, &UITabs::OnTabClick);
    }
    if (StartingTab) ActivateTab(*StartingTab);
}

void UITabs::OnDestroy() {
    for (const TabInfo& tab : _tabs) {
        if (tab.Button) tab.Button->OnClick.UnsubscribeAll(this);
    }
    // Only the code's listeners hear this: the bindings set on the view asset point into the view being destroyed
    // with these tabs.
    if (const TabInfo* current = CurrentTab(); current && current->Container) OnTabInactive(*current->Container);
}

void UITabAwareView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("tabs", _tabs);
    fields.Method("EnableOrDisable", &UITabAwareView::EnableOrDisable);
}

// Shows the object while the active tab is one of those listed, so one object can serve several
// tabs: listed for daily and weekly, it stays visible between those two and hides for the battle
// pass. An empty list hides it for every tab.
void UITabAwareView::EnableOrDisable(UITab& activeTab) {
    bool shown = false;
    for (const Ref<UITab>& tab : _tabs) shown = shown || tab.Get() == &activeTab;
    GetSceneObject().SetActive(shown);
}

}  // namespace Tabs

// Premium challenges.

HitListPremiumChallengesDependencies::HitListPremiumChallengesDependencies(
    const subscriptions::SinglePlayerSubscriptionInteractor* premiumInteractor,
    const subscriptions::MultiplayerSubscriptionInteractor* premiumPlusInteractor,
    Ref<subscriptions::SubscriptionPopup> premiumSubscriptionPopup,
    Ref<subscriptions::MultiplayerSubscriptionPopup> premiumPlusSubscriptionPopup)
    : _premiumSubscriptionInteractor(premiumInteractor),
      _premiumPlusSubscriptionInteractor(premiumPlusInteractor),
      _premiumSubscriptionPopup(std::move(premiumSubscriptionPopup)),
      _premiumPlusSubscriptionPopup(std::move(premiumPlusSubscriptionPopup)) {}

// Either subscription opens premium challenges, because the multiplayer one includes the right of
// the single-player one; the reverse does not hold. A missing interactor counts as not subscribed.
bool HitListPremiumChallengesDependencies::ItsPossibleToPlayerClaimPremiumChallenge() const {
    return (_premiumSubscriptionInteractor && _premiumSubscriptionInteractor->IsSubscriber()) ||
           ItsPossibleToPlayerClaimPremiumPlusChallenge();
}

bool HitListPremiumChallengesDependencies::ItsPossibleToPlayerClaimPremiumPlusChallenge() const {
    return _premiumPlusSubscriptionInteractor && _premiumPlusSubscriptionInteractor->IsSubscriber();
}

// The premium offer is for a premium challenge and a player with neither subscription. A player
// with the multiplayer subscription fails both tests and sees no popup.
void HitListPremiumChallengesDependencies::ShowSubscriptionPopup(const Challenge& challenge) const {
    if (challenge.IsPremium() && !ItsPossibleToPlayerClaimPremiumChallenge()) {
        _premiumSubscriptionPopup->Show();
    } else if (challenge.IsPremiumOrPremiumPlusChallenge() && !ItsPossibleToPlayerClaimPremiumPlusChallenge()) {
        _premiumPlusSubscriptionPopup->Show();
    }
}

// The view.

KARVEX_COMPONENT(HitListView);

void HitListView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("HitListDailyMissionListing", _dailyListingParent);
    fields.Required("HitListQWeeklyMissionListing", _weeklyListingParent);
    fields.Required("EntryTemplate", _entryTemplate);
    fields.Required("commonSideBar", _commonSideBar);
    fields("battlePassSideBarDownloader", _battlePassSideBarDownloader);
    fields("battlePassPremiumOffer", _battlePassPremiumOffer);
    fields("dailyTab", _dailyTab);
    fields("battlePassTab", _battlePassTab);
    fields("battlePassTabButton", _battlePassTabButton);
    fields("battlePassTabLockedIcon", _battlePassTabLockedIcon);
    fields("battlePassViewContainer", _battlePassViewContainer);
    fields.Required("tabs", _tabs);
    fields("BattlePassTimer", _battlePassTimer);
    fields.Required("DailyTimer", _dailyTimer);
    fields.Required("WeeklyTimer", _weeklyTimer);
    fields.Required("dailyTabNotificationPip", _dailyTabNotificationPip);
    fields.Required("weeklyTabNotificationPip", _weeklyTabNotificationPip);
    fields("battlePassTabNotificationPip", _battlePassTabNotificationPip);
    fields("DelayBetweenHitListEntriesTween", _delayBetweenHitListEntriesTween);
    fields("DescLocalizationKey", _descLocalizationKey);
    fields.Required("DescAnimation", _descAnimation);
    fields("DescShowTime", _descShowTime);
    fields.Required("TypeWriterText", _typeWriterText);
    fields("TypeWriterDelay", _typeWriterDelay);
}

// Connects the view to its service and its listings. It is reached twice for one window, from
// DownloadRoutine and then from the controller through one of the three variants below. Once the
// first call has succeeded, the second returns at once and the receipt, parent and dependencies of
// the first stay in use.
void HitListView::Initialize(std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> receipt,
                             HitListViewDownloader& parent,
                             std::shared_ptr<HitListPremiumChallengesDependencies> dependencies) {
    if (_isInitialized) return;
    _parent = &parent;
    _applyAndDeliverClaimableReceipt = std::move(receipt);
    _hitListPremiumChallengesDependencies = std::move(dependencies);
    if (auto* single = app::Holdings::Find<subscriptions::SinglePlayerSubscriptionInteractor>())
        single->OnChanged.Subscribe(this, &HitListView::UpdateEntryViewForPremiumChallenges);
    if (auto* multi = app::Holdings::Find<subscriptions::MultiplayerSubscriptionInteractor>())
        multi->OnChanged.Subscribe(this, &HitListView::UpdateEntryViewForPremiumChallenges);
    // The listings need their template and parent before the service's present list is handed to
    // OnHitListUpdate further down, which builds entries from them.
    _dailyListing.Template = _entryTemplate;
    _dailyListing.Parent = _dailyListingParent;
    _weeklyListing.Template = _entryTemplate;
    _weeklyListing.Parent = _weeklyListingParent;
    _service = core::ServiceLocator::GetService<IHitListService>();
    if (!_service) {
        Log::Error("[HitListView:Initialize()] IHitListService not found.");
        return;
    }
    // Shows what the service already holds, since the subscription below only brings later
    // updates.
    if (const HitListResponse* list = _service->HitList()) OnHitListUpdate(list);
    _weeklyListing.OnPreDestroy.Subscribe(this, [this](HitListMissionEntryView& entry) {
        entry.OnClaimReward.UnsubscribeAll(this);
        entry.OnShowSubscriptionPopup.UnsubscribeAll(this);
    });
    _service->OnHitListUpdate.Subscribe(this, &HitListView::OnHitListUpdate);
    _isInitialized = true;
}

void HitListView::InitializeWithoutBattlePass(std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> receipt,
                                              HitListViewDownloader& parent,
                                              std::shared_ptr<HitListPremiumChallengesDependencies> dependencies) {
    Initialize(std::move(receipt), parent, std::move(dependencies));
    CheckAndPlayDescAnimation();
}

void HitListView::InitializeWithBattlePassLocked(std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> receipt,
                                                 HitListViewDownloader& parent,
                                                 std::shared_ptr<HitListPremiumChallengesDependencies> dependencies) {
    Initialize(std::move(receipt), parent, std::move(dependencies));
    // Overrides the starting tab set on the asset, so that the window does not open on the pass
    // tab that is locked two lines below. UITabs::OnStart reads the value, so it has to be in
    // place before then.
    _tabs->StartingTab = _dailyTab;
    CheckAndPlayDescAnimation();
    ShowBattlePassTabAsLocked();
    SwitchToCommonSideBar();
}

void HitListView::InitializeWithBattlePassUnlocked(std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> receipt,
                                                   HitListViewDownloader& parent,
                                                   std::shared_ptr<achievements::BattlePassData> currentBattlePass,
                                                   std::shared_ptr<HitListPremiumChallengesDependencies> dependencies) {
    _currentBattlePass = std::move(currentBattlePass);
    Initialize(std::move(receipt), parent, std::move(dependencies));
    // Attached before the tabs start, because the activation of the starting tab, here the pass
    // tab, is what makes the controller build the pass screen.
    _tabs->OnTabActive.Subscribe(this, &HitListView::PropagateOnTabActive);
    _tabs->OnTabInactive.Subscribe(this, &HitListView::PropagateOnTabInactive);
    _tabs->StartingTab = _battlePassTab;
    // The pass tab's timer is optional in the layout; without it, or without a pass, the
    // controller stays null, which OnDismiss allows for.
    if (_battlePassTimer && _currentBattlePass) {
        _battlePassTimerViewController = std::make_unique<ui::CountdownTimerViewController>(
            _battlePassTimer, _currentBattlePass->EndDate, &HitListConstants::FormatDateLocalizedNoSecondsToUpper);
        _battlePassTimerViewController->Present();
    }
    SwitchToBattlePassSideBar();
    if (_currentBattlePass) UpdateBattlePassTabNotification(*_currentBattlePass);
}

// The preference holds the local time as "yyyy-MM-dd HH:mm:ss", digits only, so it reads back the same whatever the
// player's language; a missing or unreadable one counts as 1970-01-01.
bool HitListView::ShouldSeeDescAnimation() {
    const std::string stored = Preferences::GetString(LastDayDescWasOpenedKey);
    const DateTime last = DateTime::TryParseExact(stored, "yyyy-MM-dd HH:mm:ss").value_or(DateTime(1970, 1, 1));
    const DateTime now = core::DeviceUtcNow().ToLocalTime();
    // Compares calendar days and not elapsed time: stored at 23:50 and read at 00:10 the next day,
    // the description plays again after twenty minutes, while 00:10 and 23:50 of one day count as
    // the same.
    return last.Year() != now.Year() || last.Month() != now.Month() || last.Day() != now.Day();
}

// The day is marked when the routine starts and not when it ends, so a description cut short by
// closing the window or changing the tab counts as seen.
void HitListView::CheckAndPlayDescAnimation() {
    if (!ShouldSeeDescAnimation()) return;
    _playTypeWriterRoutine = StartRoutine(PlayTypeWriter());
    Preferences::SetString(LastDayDescWasOpenedKey, core::DeviceUtcNow().ToLocalTime().ToString("yyyy-MM-dd HH:mm:ss"));
    // Written out at once, so that a game ended by the system while the box plays does not play it again that day.
    Preferences::Save();
}

// Plays the description box in stages, each waiting for the one before: open, type the text, hold
// it for _descShowTime seconds, close and hide.
Routine HitListView::PlayTypeWriter() {
    const Ref<ClipPlayer> animation = _descAnimation;
    // The box may go with the window while it plays: a box that is gone counts as stopped, and the rest is skipped.
    const auto stopped = [animation] { return !animation || !animation->IsPlaying(); };
    animation->GetSceneObject().SetActive(true);
    const std::string description = Localization::Get(_descLocalizationKey);
    _typeWriterText->SetText(description);
    _typeWriterFullText = description;
    _typeWriterText->SetText("");
    core::PlayForward(*animation, {});
    co_await Until(stopped);
    // Typing is a routine of its own with its own handle, which is why StopDescRoutines has two to
    // stop.
    _typeWriterRoutine = StartRoutine(TypeWriter());
    co_await _typeWriterRoutine;
    co_await Seconds(static_cast<float>(_descShowTime));
    // The box may have been destroyed during the hold, and the closing clip needs it.
    if (!animation) co_return;
    core::PlayBackward(*animation, {});
    co_await Until(stopped);
    if (animation) animation->GetSceneObject().SetActive(false);
}

// Shows one more character per step, the first at once. The steps count code points and not bytes,
// so an accented letter stored in two bytes takes one step. With a delay of 0.05 seconds, 40
// characters take about two seconds; an empty text takes no step.
Routine HitListView::TypeWriter() {
    const std::size_t length = ToUtf32(_typeWriterFullText).size();
    for (std::size_t typed = 1; typed <= length; ++typed) {
        _typeWriterText->SetText(HitListConstants::Typed(_typeWriterFullText, typed));
        co_await Seconds(_typeWriterDelay);
    }
}

void HitListView::StopDescRoutines() {
    _typeWriterRoutine.Stop();
    _playTypeWriterRoutine.Stop();
}

// Stopping the routines alone would leave the box on screen, because it is the last line of
// PlayTypeWriter that hides it.
void HitListView::StopAndHideDescAnimation() {
    StopDescRoutines();
    _descAnimation->GetSceneObject().SetActive(false);
}

// Builds both listings anew and connects their entries. The lookup by id is cleared first, as it
// refers to the entries of the previous lists, and filled again for the in-place updates of
// OnHitListUpdate.
void HitListView::RegenerateListings(const HitListResponse& response) {
    _challengeEntryViewsDictionary.clear();
    const auto wire = [this](const std::vector<Ref<HitListMissionEntryView>>& entries) {
        for (std::size_t index = 0; index < entries.size(); ++index) {
            const Ref<HitListMissionEntryView>& entry = entries[index];
            if (!entry) continue;
            // The delay grows with the position so that the entries come in one after another: at
            // 0.1 seconds the third entry waits 0.2. The count restarts for the weekly list, whose
            // first entry has no delay either.
            entry->EntryDelay = _delayBetweenHitListEntriesTween * static_cast<float>(index);
            entry->DecodeStartDelay = _delayBetweenHitListEntriesTween * static_cast<float>(index);
            entry->OnShowSubscriptionPopup.Subscribe(this, &HitListView::ShowSubscriptionPopup);
            entry->OnClaimReward.Subscribe(this, &HitListView::OnClaimReward);
            _challengeEntryViewsDictionary[entry->GetChallenge().id] = entry;
        }
    };
    wire(_dailyListing.GenerateList(response.DailyChallenges()));
    wire(_weeklyListing.GenerateList(response.WeeklyChallenges()));
}

// The first call creates and presents the countdown; later ones only move its finish, so an update
// does not put a second controller on the same view.
void HitListView::SetupTimer(std::unique_ptr<ui::CountdownTimerViewController>& controller,
                             const Ref<ui::CountdownTimerView>& view, DateTime finish) {
    if (controller) {
        controller->SetFinishTime(finish);
        return;
    }
    controller = std::make_unique<ui::CountdownTimerViewController>(
        view, finish, &HitListConstants::FormatDateLocalizedNoSecondsToUpper);
    controller->Present();
}

// Decides between rebuilding the lists and refreshing the entries in place. An empty answer is
// ignored, which leaves the last list on screen.
void HitListView::OnHitListUpdate(const HitListResponse* response) {
    if (!response) return;
    std::map<std::string, Challenge> dictionary = HitListExtensions::ToDictionary(response);
    // Equal sizes together with every new id being known mean the same set of challenges. From a
    // and b to a and c the size stays two, but c is unknown, so the lists are rebuilt; a and b
    // with new progress keep their entries. The test has to come before the stored dictionary is
    // replaced.
    bool isNew = !_lastReceivedHitLit || dictionary.size() != _challengeDictionary.size();
    for (const auto& [id, challenge] : dictionary) isNew = isNew || !_challengeDictionary.contains(id);
    _challengeDictionary = std::move(dictionary);
    _lastReceivedHitLit = *response;
    if (isNew) {
        RegenerateListings(*response);
    } else {
        for (const auto* set : {&response->DailyChallenges(), &response->WeeklyChallenges()}) {
            for (const Challenge& challenge : *set) {
                const auto entry = _challengeEntryViewsDictionary.find(challenge.id);
                // Keeps the entry view and its subscriptions and gives it the new state of its
                // challenge. The lookup by id spares matching the entries by position.
                if (entry != _challengeEntryViewsDictionary.end()) entry->second->Init(challenge);
            }
        }
    }
    if (response->hitList && response->hitList->daily)
        SetupTimer(_dailyTimerViewController, _dailyTimer, response->hitList->daily->expire_at);
    if (response->hitList && response->hitList->weekly)
        SetupTimer(_weeklyTimerViewController, _weeklyTimer, response->hitList->weekly->expire_at);
    // A set missing from the answer counts as having no reward, so its pip goes out.
    const bool dailyPending =
        response->hitList && response->hitList->daily && response->hitList->daily->HasPendingRewards();
    const bool weeklyPending =
        response->hitList && response->hitList->weekly && response->hitList->weekly->HasPendingRewards();
    _dailyTabNotificationPip->SetActive(dailyPending);
    _weeklyTabNotificationPip->SetActive(weeklyPending);
}

void HitListView::OnClaimReward(const Challenge& challenge, HitListMissionEntryView&) {
    // An entry can be pressed in a state that has nothing to collect; only a completed and
    // unclaimed challenge goes on to the server.
    if (!challenge.IsCompleted() || challenge.claimed) return;
    // A view initialised without the premium dependencies cannot tell who subscribes: the claim goes to the server,
    // which refuses one the player may not make.
    const bool blocked = (challenge.IsPremium() && _hitListPremiumChallengesDependencies &&
                          !_hitListPremiumChallengesDependencies->ItsPossibleToPlayerClaimPremiumChallenge()) ||
                         (challenge.IsPremiumPlus() && _hitListPremiumChallengesDependencies &&
                          !_hitListPremiumChallengesDependencies->ItsPossibleToPlayerClaimPremiumPlusChallenge());
    if (blocked) {
        // Raises the same event as the entry's own subscription button. It passes from the view to
        // the downloader and on to the controller, whose dependencies choose the popup.
        OnShowSubscriptionPopup(challenge);
        return;
    }
    // On the application's helper, so that the claim ends even when the window closes meanwhile; there is none
    // without a running App.
    if (app::App::IsValid()) app::App::RoutineHelper().StartRoutine(Claim(challenge, _applyAndDeliverClaimableReceipt));
}

// Works from its arguments and from services it looks up, not from the view, which may be
// destroyed before the answer comes. That is why the challenge is taken by value and the receipt
// handler is shared.
Routine HitListView::Claim(Challenge challenge, std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> receipt) {
    const Ref<IHitListService> service = core::ServiceLocator::GetService<IHitListService>();
    if (!service) co_return;
    std::optional<ApplyClaimResponse> answer;
    // The answer is copied out of the callback, to be used after the wait. An empty response
    // leaves it unset, and then nothing is logged or granted.
    co_await service->RequestClaimReward(challenge, [&answer](const ApplyClaimResponse* response) {
        if (response) answer = *response;
    });
    if (!answer || !service) co_return;
    // The receipt is logged as the server sent it, before the multiplier changes the copy that is
    // granted.
    service->LogCollectRewardEconomyTransaction(challenge, answer->receipt);
    economy::ClaimableReceipt granted = answer->receipt;
    // The multiplier is the App's; without it the gold is granted as received.
    if (app::App::IsValid()) {
        const float multiplier = app::App::IapSoftCurrencyMultiplier().GetMultiplier();
        // Rounds halves to the even neighbour: with a multiplier of 1.5, 15 gold gives 22.5 and
        // becomes 22, while 25 gives 37.5 and becomes 38.
        granted.gold = RoundToInt64(RoundHalfEven(multiplier * static_cast<float>(granted.gold)));
    }
    receipt->ApplyAndPresentReward(granted);
}

void HitListView::ShowSubscriptionPopup(const Challenge& challenge) {
    OnShowSubscriptionPopup(challenge);
}

// Runs when either subscription changes, so that entries already on screen switch between claiming
// and the premium offer without waiting for a new list.
void HitListView::UpdateEntryViewForPremiumChallenges() {
    for (const auto& [id, entry] : _challengeEntryViewsDictionary) entry->SetupClaimAndPremiumButtonAndTexts();
}

void HitListView::ShowBattlePassTabAsLocked() {
    // The button and the lock icon are optional in the layout, and each is handled without the
    // other.
    if (_battlePassTabButton) _battlePassTabButton->SetInteractable(false);
    if (_battlePassTabLockedIcon) _battlePassTabLockedIcon->SetActive(true);
}

void HitListView::SwitchToCommonSideBar() {
    _commonSideBar->SetActive(true);
}

void HitListView::SwitchToBattlePassSideBar() {
    _commonSideBar->SetActive(false);
}

void HitListView::UpdateBattlePassTabNotification(const achievements::BattlePassData& pass) {
    if (_battlePassTabNotificationPip) _battlePassTabNotificationPip->SetActive(pass.HasPendingRewards());
}

void HitListView::PropagateOnTabActive(Tabs::UITab& tab) {
    // The listeners of TabActivated need the tab's type, so a tab of another class is refused
    // here. The inactive counterpart passes null on instead and leaves the test to its receiver.
    auto* hitListTab = dynamic_cast<Tabs::HitListTab*>(&tab);
    if (!hitListTab) throw InvalidOperationError("a tab of the hit list's window must be a HitListTab");
    // The description box belongs to the hit list's tabs, so it is taken away before the pass
    // screen is put up by the listeners of TabActivated.
    if (hitListTab->TabType == Tabs::HitListTabType::BattlePass) StopAndHideDescAnimation();
    TabActivated(*hitListTab);
}

void HitListView::PropagateOnTabInactive(Tabs::UITab& tab) {
    TabDeactivated(dynamic_cast<Tabs::HitListTab*>(&tab));
}

void HitListView::OnDismiss() {
    ComponentView::OnDismiss();
    for (auto* controller :
         {&_battlePassTimerViewController, &_dailyTimerViewController, &_weeklyTimerViewController}) {
        // A timer is null when the list or the pass never gave it an end time.
        if (*controller) (*controller)->Dismiss();
    }
}

void HitListView::OnDestroy() {
    // The service and the interactors can outlive the view and would go on calling it, so each
    // subscription made in Initialize is taken back. The interactors are looked up again, as
    // either may be gone by now.
    if (_isInitialized) {
        if (_service) _service->OnHitListUpdate.UnsubscribeAll(this);
        if (auto* single = app::Holdings::Find<subscriptions::SinglePlayerSubscriptionInteractor>())
            single->OnChanged.UnsubscribeAll(this);
        if (auto* multi = app::Holdings::Find<subscriptions::MultiplayerSubscriptionInteractor>())
            multi->OnChanged.UnsubscribeAll(this);
    }
    StopDescRoutines();
}

// The window.

KARVEX_COMPONENT(HitListViewDownloader);

void HitListViewDownloader::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("LoadingParent", _loadingParent);
    fields.Required("OfflineParent", _offlineParent);
    fields("AssetBundleAssetHelper", _assetBundleAssetHelper);
    fields("AssetBundleAssetHelperWithBattlePass", _assetBundleAssetHelperWithBattlePass);
}

// Besides keeping the receipt and the dependencies for the view to come, this chooses the bundle.
// The variant below differs only in that choice. One of the two has to be called before the window
// is shown.
void HitListViewDownloader::Initialize(std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> receipt,
                                       std::shared_ptr<HitListPremiumChallengesDependencies> dependencies) {
    _applyAndDeliverClaimableReceipt = std::move(receipt);
    _hitListPremiumChallengesDependencies = std::move(dependencies);
    _assetBundleAssetHelperToUse = &_assetBundleAssetHelper;
}

void HitListViewDownloader::InitializeWithBattlePass(
    std::shared_ptr<economy::ApplyAndDeliverClaimableReceipt> receipt,
    std::shared_ptr<HitListPremiumChallengesDependencies> dependencies) {
    _applyAndDeliverClaimableReceipt = std::move(receipt);
    _hitListPremiumChallengesDependencies = std::move(dependencies);
    _assetBundleAssetHelperToUse = &_assetBundleAssetHelperWithBattlePass;
}

void HitListViewDownloader::ShowSubscriptionPopup(const Challenge& challenge) {
    OnShowSubscriptionPopup(challenge);
}

// Reached from activation, from start and from the service becoming ready, so a call during a
// download or after a completed one does nothing. A failed download leaves the completed flag
// unset, so a later call can try again.
void HitListViewDownloader::StartDownload() {
    // The controller chooses the view before it shows the window; until then nothing is downloaded.
    if (!_assetBundleAssetHelperToUse || _isDownloadCompleted || _downloadRoutine.IsRunning()) return;
    _downloadRoutine = StartRoutine(DownloadRoutine());
}

void HitListViewDownloader::OnEnable() {
    WindowView::OnEnable();
    StartDownload();
}

void HitListViewDownloader::OnStart() {
    // A download that activation started is left to run, showing its loading state: the window then shows the list
    // that the service holds, the last one when it has been disconnected since.
    if (_downloadRoutine.IsRunning()) return;
    _loadingParent->SetActive(false);
    _offlineParent->SetActive(false);
    _assetBundleAssetHelper.ShowProgressBars(false);
    const Ref<IHitListService> service = core::ServiceLocator::GetService<IHitListService>();
    // Without the service there is no list to show, so the window stays offline and loads nothing.
    if (!service) {
        _offlineParent->SetActive(true);
        return;
    }
    if (!service->IsReady()) {
        _isWaitingTobeReady = true;
        service->OnIsReadyChange.Subscribe(this, &HitListViewDownloader::OnHitListIsReadyChange);
        // The service announces readiness only when it switches on, usually before its first list has come: a window
        // opened in between would wait for the next switch-on. A list that arrives also makes it ready.
        service->OnHitListUpdate.Subscribe(this, [this](const HitListResponse* list) {
            if (list) OnHitListIsReadyChange(true);
        });
        return;
    }
    StartDownload();
}

// Both events that can end the wait come here. Only a switch to ready counts; it starts the
// download and drops both subscriptions, so later lists no longer reach the window by this way.
void HitListViewDownloader::OnHitListIsReadyChange(bool isReady) {
    if (!isReady) return;
    _isWaitingTobeReady = false;
    StartDownload();
    if (const Ref<IHitListService> service = core::ServiceLocator::GetService<IHitListService>()) {
        service->OnIsReadyChange.UnsubscribeAll(this);
        service->OnHitListUpdate.UnsubscribeAll(this);
    }
}

// Hiding the window ends a download in progress; OnEnable starts it again, as it is not marked
// completed.
void HitListViewDownloader::OnDisable() {
    WindowView::OnDisable();
    _downloadRoutine.Stop();
}

void HitListViewDownloader::OnDestroy() {
    Dispose();
}

void HitListViewDownloader::Dispose() {
    Log::Catching([this] {
        // A window destroyed before its controller chose a view has loaded nothing to release.
        if (_assetBundleAssetHelperToUse) _assetBundleAssetHelperToUse->Release();
        _downloadRoutine.Stop();
        // The subscriptions to the service exist only while the window waits for readiness;
        // OnHitListIsReadyChange has removed them otherwise.
        if (_isWaitingTobeReady) {
            if (const Ref<IHitListService> service = core::ServiceLocator::GetService<IHitListService>()) {
                service->OnIsReadyChange.UnsubscribeAll(this);
                service->OnHitListUpdate.UnsubscribeAll(this);
            }
        }
    });
}

// Loads the chosen view and hands it over. On failure the offline state replaces the loading one
// and the completed flag stays unset.
Routine HitListViewDownloader::DownloadRoutine() {
    bundles::AssetBundleAssetHelper& helper = *_assetBundleAssetHelperToUse;
    _loadingParent->SetActive(true);
    _offlineParent->SetActive(false);
    helper.ShowProgressBars(true);
    const Ref<SceneObject> loaded = co_await helper.Load();
    if (!loaded) {
        _loadingParent->SetActive(false);
        helper.ShowProgressBars(false);
        _offlineParent->SetActive(true);
        Log::Error("[HitListViewDownloader:Start] Unable to download or load bundle asset.");
        co_return;
    }
    const Ref<HitListView> view = loaded->GetComponent<HitListView>();
    if (!view) co_return;
    // The view gets its service and first list here, before it is shown. What depends on the
    // battle pass, such as the starting tab, is left to the controller's handler of Loaded.
    view->Initialize(_applyAndDeliverClaimableReceipt, *this, _hitListPremiumChallengesDependencies);
    view->OnShowSubscriptionPopup.Subscribe(this, &HitListViewDownloader::ShowSubscriptionPopup);
    _loadingParent->SetActive(false);
    _offlineParent->SetActive(false);
    helper.ShowProgressBars(false);
    // Set before the view is shown and Loaded is raised, so that a call of StartDownload made by a
    // listener does not load the view again.
    _isDownloadCompleted = true;
    // The view comes out of its bundle as a hidden window of its own; it is shown here, inside this one, before the
    // controller is told it has arrived.
    view->Show();
    Loaded(*view);
}

// The controllers.

namespace {

// Either interactor may be absent, which the dependencies treat as not subscribed.
std::shared_ptr<HitListPremiumChallengesDependencies> MakeDependencies(ui::PopupFactory& popups) {
    return std::make_shared<HitListPremiumChallengesDependencies>(
        app::Holdings::Find<subscriptions::SinglePlayerSubscriptionInteractor>(),
        app::Holdings::Find<subscriptions::MultiplayerSubscriptionInteractor>(),
        popups.GetPreloaded<subscriptions::SubscriptionPopup>(),
        popups.GetPreloaded<subscriptions::MultiplayerSubscriptionPopup>());
}

}  // namespace

// The receipt handler is shared because the window, the view and a claim still running each keep
// it, and a claim may end after this screen has gone.
HitListViewController::HitListViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::HitList, input),
      _applyAndDeliverClaimableReceipt(std::make_shared<economy::ApplyAndDeliverClaimableReceipt>(
          economy::CollectRewardsPopupPlayer::Of(*input.PopupRepository()), store::ProfileRewardApplier())),
      _hitListPremiumChallengesDependencies(MakeDependencies(*input.PopupRepository())) {
    AddTopBar();
}

void HitListViewController::OpenWindow() {
    if (const Ref<ui::ScreenViewPresenter> presenter = FindObjectOfType<ui::ScreenViewPresenter>())
        presenter->PresentScreenViewController(menus::MenusScreen::HitList);
}

// Whether the feature is enabled decides the controller here; whether a pass is running is only
// asked once the view has loaded. The battle pass controller needs the hit list service and throws
// without it, while the plain one leaves a missing service to the window's offline state.
std::shared_ptr<ui::ScreenViewController> HitListViewController::Create(const ui::ScreenViewControllerInput& input) {
    auto& battlePass = app::App::ServicesProvider().GetBattlePassService();
    if (battlePass.IsEnabled()) {
        return std::make_shared<HitListWithBattlePassViewController>(
            input, &battlePass, core::ServiceLocator::GetService<IHitListService>());
    }
    return std::make_shared<HitListViewController>(input);
}

void HitListViewController::OnPresent() {
    // The window is taken, and told which view to download, before the screen's own presenting shows its windows: a
    // window shown before that choice would have nothing to download. Closing destroys the window, so a screen that is
    // shown again (coming back to it from one opened over it) takes a new one from the factory, which downloads its
    // view again.
    // The window factory's one getter by class stands for a getter of the hit list's window.
    if (!_view) _view = AddWindow<HitListViewDownloader>();
    if (!_view) throw MissingReferenceError("hit list view is null");
    // Overridden by the battle pass controller, which is how the choice of bundle and of the
    // Loaded handler changes while this order of steps stays the same.
    InitializeView();
    MenuScreenViewController::OnPresent();
}

void HitListViewController::InitializeView() {
    _view->Loaded.Subscribe(this, &HitListViewController::ViewOnLoaded);
    _view->Initialize(_applyAndDeliverClaimableReceipt, _hitListPremiumChallengesDependencies);
    _view->OnShowSubscriptionPopup.Subscribe(this, &HitListViewController::ShowSubscriptionPopup);
}

void HitListViewController::ViewOnLoaded(HitListView& view) {
    // The download has already run the common initialisation with the same objects, so what this
    // normally adds is the daily description.
    view.InitializeWithoutBattlePass(_applyAndDeliverClaimableReceipt, *_view, _hitListPremiumChallengesDependencies);
}

void HitListViewController::ShowSubscriptionPopup(const Challenge& challenge) {
    _hitListPremiumChallengesDependencies->ShowSubscriptionPopup(challenge);
}

// The base dismissal runs while the window still exists; the window is removed and destroyed after
// it. Setting _view to null is what makes the next OnPresent ask for a new one.
void HitListViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    if (_view) {
        // Taken off before the window goes: a window kept while the game quits would otherwise still call a
        // controller that is being torn down.
        _view->Loaded.UnsubscribeAll(this);
        _view->OnShowSubscriptionPopup.UnsubscribeAll(this);
        // The next opening makes a new window, and downloads again.
        if (app::App::IsValid() && !Application::IsQuitting()) {
            RemoveWindowView(_view);
            Destroy(_view->GetSceneObject());
            _view = nullptr;
        }
    }
}

// Both services are required, so a null one is refused at construction and the methods below use
// them without a test. The do-nothing controllers allow Present and Dismiss before a pass screen
// or a card has been made.
HitListWithBattlePassViewController::HitListWithBattlePassViewController(
    const ui::ScreenViewControllerInput& input, achievements::BattlePassService* battlePassService,
    Ref<IHitListService> hitListService)
    : HitListViewController(input),
      _battlePassService(battlePassService ? *battlePassService : throw ArgumentError("battlePassService")),
      _hitListService(hitListService ? std::move(hitListService) : throw ArgumentError("hitListService")),
      _battlePassViewController(std::make_unique<ui::DummyViewController>()),
      _hitListCardViewController(std::make_unique<ui::DummyViewController>()) {}

// Stands in place of the base version and does not call it, as that would choose the other bundle
// and attach the plain handler as well.
void HitListWithBattlePassViewController::InitializeView() {
    _view->Loaded.Subscribe(this, &HitListWithBattlePassViewController::ViewOnLoaded);
    _view->InitializeWithBattlePass(_applyAndDeliverClaimableReceipt, _hitListPremiumChallengesDependencies);
    _view->OnShowSubscriptionPopup.Subscribe(this, &HitListViewController::ShowSubscriptionPopup);
}

// The loaded view comes as a reference, which cannot be missing, so there is no absent view to refuse here.
void HitListWithBattlePassViewController::ViewOnLoaded(HitListView& view) {
    _hitListView = &view;
    // The new dependencies replace the screen's own rather than standing beside them: the subscription offers that
    // come up from the view then read the same ones.
    _hitListPremiumChallengesDependencies = MakeDependencies(*Input().PopupRepository());
    const std::shared_ptr<achievements::BattlePassData>& pass = _battlePassService.CurrentBattlePass();
    // A pass that exists but is not running is treated like none: the tab is locked, the window
    // starts on the daily tab, and the tab events are not followed, as there is no pass screen or
    // card to switch.
    if (pass && pass->IsRunning()) {
        view.InitializeWithBattlePassUnlocked(_applyAndDeliverClaimableReceipt, *_view, pass,
                                              _hitListPremiumChallengesDependencies);
        // A layout without the card's place keeps the do-nothing controller: there is no card to show.
        if (const Ref<bundles::RemoteView> sideBar = view.BattlePassSideBarDownloader())
            _hitListCardViewController = std::make_unique<achievements::HitListCardRemoteViewController>(sideBar, pass);
        // Attached in the same call that sets the starting tab, since the pass screen is built in
        // answer to its activation and would be missing if that came first.
        view.TabActivated.Subscribe(this, &HitListWithBattlePassViewController::HitListViewOnTabActivated);
        view.TabDeactivated.Subscribe(this, &HitListWithBattlePassViewController::HitListViewOnTabDeactivated);
    } else {
        view.InitializeWithBattlePassLocked(_applyAndDeliverClaimableReceipt, *_view,
                                            _hitListPremiumChallengesDependencies);
    }
}

// The pass's premium lane is sold from the side bar beside the pass: without this offer nothing in the game opened
// the lane, and its milestones stayed locked whatever the player did. It shows while the pass's tab is open and hides
// on the hit-list tabs, where the card takes the side bar.
void HitListView::ShowBattlePassPremiumOffer(bool show) {
    if (_battlePassPremiumOffer) _battlePassPremiumOffer->SetActive(show);
}

// Exchanges what stands beside the list: the pass tab gets the pass screen and the premium offer,
// the other two get the card. Going from weekly to the pass, the deactivation of weekly does
// nothing, then this builds the pass screen and dismisses the card.
void HitListWithBattlePassViewController::HitListViewOnTabActivated(Tabs::HitListTab& tab) {
    switch (tab.TabType) {
        case Tabs::HitListTabType::BattlePass: {
            // The window factory's getter of views by template stands for a getter of the battle-pass screen's view.
            const Ref<bundles::RemoteView> remoteView =
                Input().WindowRepository()->GetOrCreateView<bundles::RemoteView>(
                    std::string(achievements::BattlePassScreenRemoteViewController::TemplateName),
                    _hitListView->BattlePassViewContainer(), false);
            // A new controller is made for each opening of the tab, while the view is asked for by
            // template and container and may be one made earlier. The callback lets a milestone
            // collected on the pass screen refresh the pip on the tab.
            _battlePassViewController = std::make_unique<achievements::BattlePassScreenRemoteViewController>(
                remoteView, _hitListService, Input(), &_battlePassService,
                Guard(this, &HitListWithBattlePassViewController::CurrentBattlePassOnCollectedMilestone));
            _battlePassViewController->Present();
            _hitListCardViewController->Dismiss();
            _hitListView->ShowBattlePassPremiumOffer(true);
            break;
        }
        case Tabs::HitListTabType::Daily:
        case Tabs::HitListTabType::Weekly:
            _hitListView->ShowBattlePassPremiumOffer(false);
            _hitListCardViewController->Present();
            break;
    }
}

// Runs before the activation of the next tab, because UITabs::Select announces the tab being left
// first. Choosing the pass tab again therefore dismisses the old pass controller before a new one
// takes its place. A null tab is one that is not a HitListTab.
void HitListWithBattlePassViewController::HitListViewOnTabDeactivated(Tabs::HitListTab* tab) {
    if (tab && tab->TabType == Tabs::HitListTabType::BattlePass) _battlePassViewController->Dismiss();
}

// Collecting a milestone may have used up the last waiting reward, so the pip is worked out again
// from the current pass, if there still is one.
void HitListWithBattlePassViewController::CurrentBattlePassOnCollectedMilestone() {
    if (_hitListView && _battlePassService.CurrentBattlePass())
        _hitListView->UpdateBattlePassTabNotification(*_battlePassService.CurrentBattlePass());
}

// The window's Loaded is left and the card dismissed before the screen's own dismissal, not after: that dismissal
// destroys the window, and the card with it.
void HitListWithBattlePassViewController::OnDismiss() {
    if (_view) _view->Loaded.UnsubscribeAll(this);
    _hitListCardViewController->Dismiss();
    HitListViewController::OnDismiss();
}

}  // namespace karvex::challenges::hitlist
