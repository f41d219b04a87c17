/*
 * Draws the time-limited event's window and its stage rows, and picks which screen controller
 * serves the event. The interactor is the shared source of state: its signals, finished bundles
 * and inventory changes trigger refreshes, while per-frame updates catch what passes with time,
 * such as a stage ending. Showing the window tells the interactor, requests the content and then
 * refreshes the interface, which hands the current stage's data to the rows and the rifle view.
 * Dismissal gives the scene's shared rifle view back to the player's selected weapon. The factory
 * at the end sends seasonal events to live-event screens when the live-event state calls for it,
 * and other events to this window.
 */
#include "game/challenges/events/time_limited_event_screen.h"

#include <algorithm>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/campaign/map/missions.h"
#include "game/campaign/model/level_kinds.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/home/menus_navigation_info.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/hub/events_hub.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/seasonal/christmas/christmas_service.h"
#include "game/liveevents/seasonal/halloween/halloween_service.h"
#include "game/liveevents/seasonal/mode_screens.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/store/popups/buy_weapon_thanks.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/rifle_view_window.h"
#include "game/weapons/views/rifle_view.h"

namespace karvex::challenges {

KARVEX_COMPONENT(TimeLimitedSubEventCell);
KARVEX_COMPONENT(TimeLimitedEventScreen);

using localization::Localization;
using menus::MenusScreen;

namespace {

// Countdowns here measure against the trusted clock, not against the device's own time.
DateTime Now() {
    return core::TrustedClock::UtcNow();
}

/// Days, hours, minutes and seconds of what is left, as parts rather than totals.
std::string Countdown(TimeSpan left) {
    // For example, 93784 seconds left reads "1d 2h 3m 4s": one day is 86400, two hours 7200 and
    // three minutes 180, which leaves 4.
    return fmt::format("{}d {}h {}m {}s", left.Days(), left.Hours(), left.Minutes(), left.Seconds());
}

/// The caption, a colon and the time ("{0}: {1}"). "Starts in" is shared with texts that place the time themselves:
/// where the caption has a place for it the time goes there, since joined after it the place would show as written.
std::string Labelled(const std::string& key, TimeSpan left) {
    const std::string caption = Localization::Get(key);
    const std::string time = ui::WidgetUtils::FormatTimeSpanShorter(left);
    if (Contains(caption, "{0}")) return ReplaceAll(caption, "{0}", time);
    return Format("{0}: {1}", caption, time);
}

}  // namespace

// A stage's row.

void TimeLimitedSubEventCell::Describe(Fields& fields) {
    fields.Required("_labelDate", _labelDate);
    fields.Required("_labelWeaponName", _labelWeaponName);
    fields.Required("_labelTimeLeft", _labelTimeLeft);
    fields.Required("_objectCompleted", _objectCompleted);
    fields.Required("_objectFailed", _objectFailed);
    fields("_flare", _flare);
    fields("_getItButton", _getItButton);
    fields.Required("_textureWeapon", _textureWeapon);
    fields("_downloadStatus", _downloadStatus);
    fields.Method("OnPressedMoreInfo", &TimeLimitedSubEventCell::OnPressedMoreInfo);
}

// Runs again on every refresh of the rows, not once per cell. The cell keeps a pointer to the
// stage and reads it each frame, so the stage must stay at the same address until the next call.
void TimeLimitedSubEventCell::Setup(TimeLimitedSubEventData& subevent, bool isCurrent, DateTime startsAt,
                                    bool showStartsIn, std::function<void(weapons::WeaponData&)> pressedMoreInfo) {
    _subevent = &subevent;
    _isCurrent = isCurrent;
    _startsAt = startsAt;
    _showStartsIn = showStartsIn;
    _pressedMoreInfo = std::move(pressedMoreInfo);
    // The end is copied here, so the countdown follows a changed end only after another call,
    // whereas completion and expiry are asked of the stage each frame.
    _expiresAt = subevent.ExpiresAt();
    _weapon = subevent.PrizeWeapon();

    // An end from the configuration is shown as written; a computed one in the device's time.
    const DateTime last = _expiresAt.AddSeconds(-1);
    // One second has been taken off so that the label names the last moment the stage is open: an
    // end at 00:00:00 shows as 23:59:59 of the day before. Any kind other than local is marked as
    // UTC before it is converted.
    const DateTime shown = last.Kind() == DateTimeKind::Local ? last : last.WithKind(DateTimeKind::Utc).ToLocalTime();
    _labelDate->SetText(Localization::Format("TimeLimitedEventAvailability", shown.ToString("G")));
    _labelWeaponName->SetText(_weapon->Title());
    // The button is offered only while the prize is not owned. The window runs this setup again
    // when an inventory amount changes, which is what hides it after the prize arrives.
    _getItButton->SetActive(!_weapon->Owned());
    UpdateThumbnail();
    UpdateTimeLeft();
}

void TimeLimitedSubEventCell::OnPressedMoreInfo() {
    if (!_pressedMoreInfo) return;
    // Emptying the member first makes a second press do nothing until the next setup supplies a
    // callback. Holding it in a local also keeps the function alive if the call leads to a setup
    // that assigns the member again.
    const auto callback = std::exchange(_pressedMoreInfo, {});
    callback(*_weapon);
}

void TimeLimitedSubEventCell::OnUpdate() {
    // The cells are up with the window, a frame before its first table refresh gives them their stages.
    if (_subevent) UpdateTimeLeft();
}

void TimeLimitedSubEventCell::OnDestroy() {
    // The handler captures this cell, so it must not outlast it. The flag is set exactly while a
    // subscription is in place, so a cell that is not waiting has nothing to remove.
    if (_waitingForThumbnail && _downloadStatus) _downloadStatus->OnDownloadDone.UnsubscribeAll(this);
}

// Runs on each setup and once more when a download finishes, deciding afresh from the downloader's
// state each time.
void TimeLimitedSubEventCell::UpdateThumbnail() {
    // A weapon with no texture bundle of its own (its picture ships with the game) gets no downloader and has
    // nothing to wait for.
    const auto downloader = App::BundleDownloaderFactory().CreateWeaponTextureDownloader(*_weapon);
    if (downloader) downloader->Request();
    // The status view gets the downloader even when it is null, so a reused cell does not keep
    // showing the previous weapon's download.
    _downloadStatus->SetSelectedBundle(downloader);
    if (!downloader || downloader->IsCached()) {
        _textureWeapon->SetTexture(_weapon->Thumbnail());
        // The flare marks the current stage, and only once there is a picture to go with it.
        _flare->SetActive(_isCurrent);
        return;
    }
    _textureWeapon->SetTexture(nullptr);
    _flare->SetActive(false);
    // Several setups can happen during one download. Without the flag each of them would add
    // another handler.
    if (!_waitingForThumbnail) {
        _waitingForThumbnail = true;
        _downloadStatus->OnDownloadDone.Subscribe(this, [this] {
            // Cleared before the rerun so that, if the picture is still not cached, the rerun can
            // subscribe again.
            _waitingForThumbnail = false;
            _downloadStatus->OnDownloadDone.UnsubscribeAll(this);
            UpdateThumbnail();
        });
    }
}

void TimeLimitedSubEventCell::UpdateTimeLeft() {
    const bool complete = _subevent->IsComplete();
    const bool expired = _subevent->IsExpired();
    // Completion hides the time whatever else holds. Otherwise it shows for the current stage
    // until that expires, or for a stage announced as starting next. A later stage that is neither
    // shows no time, although its text is still set below.
    _labelTimeLeft->GetSceneObject().SetActive(((_isCurrent && !expired) || _showStartsIn) && !complete);
    _objectCompleted->SetActive(complete);
    // Completion outranks expiry: a stage that was won and has since ended shows the completed
    // mark and not the failed one.
    _objectFailed->SetActive(expired && !complete);
    if (_showStartsIn) {
        _labelTimeLeft->SetText(Labelled("StartsIn", _startsAt - Now()));
    } else {
        _labelTimeLeft->SetText(Labelled("TimeLeftHud", _expiresAt - Now()));
    }
}

// The window.

void TimeLimitedEventScreen::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("timeLeftLabel", _timeLeftLabel);
    fields.Required("requirementNotMetIcon", _requirementNotMetIcon);
    fields.Required("requirementMetIcon", _requirementMetIcon);
    fields.Required("startMissionButton", _startMissionButton);
    fields.Required("currentMissionLabel", _currentMissionLabel);
    fields("_customView", _customView);
    fields("_weaponThanks", _weaponThanks);
    fields.Required("_completed", _completed);
    fields.Required("_contentGroup", _contentGroup);
    fields("_download", _download);
    fields.Required("_labelWeaponName", _labelWeaponName);
    fields.Required("_eventTitle", _eventTitle);
    fields.Required("_missionTexture", _missionTexture);
    fields.Required("_missionBrief", _missionBrief);
    fields.Required("_labelRequirement", _labelRequirement);
    fields.Required("_groupRequirement", _groupRequirement);
    fields.Required("_subeventsTable", _subeventsTable);
    fields.Required("_singleEventObjects", _singleEventObjects);
    fields("_subeventCells", _subeventCells);
    fields.Method("OnStartMissionPressed", &TimeLimitedEventScreen::OnStartMissionPressed);
}

// Looks the interactor up on first use and keeps it. The start button's refresh and the teardown
// read the field directly instead, so neither of them triggers the lookup.
TimeLimitedEventInteractor& TimeLimitedEventScreen::Interactor() {
    if (!_interactor) _interactor = &App::TimeLimitedEventInteractor();
    return *_interactor;
}

// The mission panel is a sibling window handed out by the presenter above this one. The result is
// null when there is no such presenter, and callers must check it.
Ref<campaign::Missions> TimeLimitedEventScreen::Mission() const {
    const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
    return presenter ? presenter->WindowFactory().Get<campaign::Missions>() : nullptr;
}

void TimeLimitedEventScreen::OnCreate() {
    WindowView::OnCreate();
    TimeLimitedEventInteractor& interactor = Interactor();
    // A different event can need different bundles, so the downloader is replaced before the
    // interface is drawn from it.
    interactor.OnEventChanged.Subscribe(this, [this] {
        RequestContentDownload();
        UpdateUI();
    });
    interactor.OnLevelWon.Subscribe(this, &TimeLimitedEventScreen::UpdateUI);
    // Any finished bundle may be a row's thumbnail or part of what the start button waits for, so
    // both are refreshed without looking at the bundle's name.
    App::Bundles().BundleReady.Subscribe(this, [this](const std::string&) {
        UpdateSubeventCells();
        UpdateStartButton();
    });
    App::User().Inventory().ItemAmountChanged.Subscribe(this, [this](auto&, int, int) { UpdateSubeventCells(); });
    _subscribed = true;
}

void TimeLimitedEventScreen::OnDestroy() {
    WindowView::OnDestroy();
    // A window destroyed before it was ever active was never created, and subscribed to nothing.
    if (!_subscribed) return;
    if (_interactor) {
        _interactor->OnEventChanged.UnsubscribeAll(this);
        _interactor->OnLevelWon.UnsubscribeAll(this);
    }
    // The remaining signals are reached through the app, so they can be left only while it still
    // exists.
    if (!App::IsValid()) return;
    App::Bundles().BundleReady.UnsubscribeAll(this);
    // The profile is looked up before its inventory is touched, because during teardown it may
    // already be gone while the app is still valid.
    if (app::Holdings::Find<profile::Profile>()) App::User().Inventory().ItemAmountChanged.UnsubscribeAll(this);
}

// The download request comes before the refresh because it sets the downloader that the start
// button's state depends on.
void TimeLimitedEventScreen::Show() {
    WindowView::Show();
    Interactor().OnUIEntered();
    RequestContentDownload();
    UpdateUI();
}

// Caches the weapons, then selects the event's own downloader. It runs on each show and each event
// change, so it replaces the downloader chosen before.
void TimeLimitedEventScreen::RequestContentDownload() {
    const Ref<TimeLimitedEventData> event = Interactor().CurrentEvent();
    std::vector<Ref<weapons::WeaponData>> weapons = event->AllWeapons();
    weapons.push_back(campaign::Missions::MissionWeapon());
    std::vector<const weapons::WeaponData*> cached;
    // The mission weapon can be missing, as the start button's refresh allows.
    for (const Ref<weapons::WeaponData>& weapon : weapons) {
        // Weapons are compared by address, so each is cached once. With prizes A, B, A and mission
        // weapon B, two cache calls are made, one for A and one for B.
        if (!weapon || std::ranges::find(cached, weapon.Get()) != cached.end()) continue;
        cached.push_back(weapon.Get());
        weapon->Cache();
    }
    _downloader = Interactor().GetDownloader();
    _download->SetSelectedBundle(_downloader);
    UpdateStartButton();
    // A player who does not meet the requirement cannot start the mission, so the event's bundles
    // are neither fetched nor shown as downloading. The weapons above are cached either way.
    const bool needed = Interactor().IsRequirementMet() && !_downloader->IsCached();
    _download->GetSceneObject().SetActive(needed);
    if (needed) _downloader->Cache();
}

// Redraws everything from the interactor's present state, so it can be called after any change.
// The prize weapon and the end date stored here are what later code uses until the next call.
void TimeLimitedEventScreen::UpdateUI() {
    TimeLimitedEventInteractor& interactor = Interactor();
    const Ref<TimeLimitedEventData> event = interactor.CurrentEvent();
    // While the placeholder is current there is no stage, and so no prize: each use of it checks.
    _weapon = interactor.Weapon();
    _expireDate = interactor.CurrentSubEventExpiresAt();
    // This query also gives the prize, so it must stay on the left of the condition and run before
    // the weapon's amount is read below. It is true only for the call that gave the prize, so
    // repeated refreshes start the thanks once.
    if (interactor.HasFirstTimeFinished() && _weapon) StartRoutine(ShowWeaponThanks(_weapon));

    _missionTexture->SetTexture(event->LevelTexture());
    _eventTitle->SetText(event->ScreenTitle());
    _missionBrief->SetText(event->LevelBrief());

    const bool single = interactor.IsSingleEvent();
    _singleEventObjects->SetActive(single);
    _subeventsTable->SetActive(!single);
    // For a single event with a prize, an amount of 0 shows the content and an amount of 1 shows
    // the completed mark instead. With no prize weapon neither is shown.
    _contentGroup->SetActive(single && _weapon && _weapon->Amount() == 0);
    _completed->SetActive(_weapon && _weapon->Amount() > 0);
    _labelWeaponName->SetText(_weapon ? _weapon->Title() : std::string());
    _currentMissionLabel->SetText(fmt::format("{}/{}", interactor.CurrentMission(), interactor.MissionsCount()));

    UpdateSubeventCells();
    UpdateStartButton();
    UpdateRequirement();

    weapons::RifleView& viewer = weapons::RifleView::OfScene();
    // An event with several stages shows its prizes as rows, so the viewer is emptied. Only a
    // single event places its prize in the viewer, with this window's custom view.
    if (!single) {
        viewer.ShowWeapon(nullptr);
    } else {
        viewer.SetCustomView(_customView, false);
        viewer.ShowWeapon(_weapon, true);
    }
}

// The weapon is taken by value because the routine is suspended for a second, during which a
// refresh may put another stage's prize in the member.
Routine TimeLimitedEventScreen::ShowWeaponThanks(Ref<weapons::WeaponData> weapon) {
    co_await Seconds(1);
    _weaponThanks->Show(*weapon, weapon->Title());
}

void TimeLimitedEventScreen::UpdateRequirement() {
    const Ref<TimeLimitedEventData> event = Interactor().CurrentEvent();
    const bool met = Interactor().IsRequirementMet();
    _requirementNotMetIcon->SetActive(!met);
    _requirementMetIcon->SetActive(met);
    const int tier = event->TierRequirement();
    _labelRequirement->SetText(Localization::Format("TimeLimitedEventRequirementDescription", tier));
    // Tier 1 is the lowest requirement and is not worth announcing: the group stays hidden for 1
    // and shows from 2 upwards.
    _groupRequirement->SetActive(tier > 1);
}

// Called every frame as well as from signals, so it returns quietly whenever something it needs is
// not there yet.
void TimeLimitedEventScreen::UpdateStartButton() {
    if (!_interactor || !_startMissionButton || !App::IsValid()) return;
    const Ref<TimeLimitedEventData> event = _interactor->CurrentEvent();
    const Ref<weapons::WeaponData> weapon = campaign::Missions::MissionWeapon();
    if (!event || !weapon || !Mission()) return;
    const bool contentCached = _downloader && _downloader->IsCached();
    const bool ready = contentCached && weapon->IsCached() && !_interactor->IsExpired();
    // A player below the requirement can still press, since the press then explains what is
    // needed. With the requirement met, the button needs the event's bundles and the mission
    // weapon cached and the event not expired.
    _startMissionButton->SetInteractable(ready || !_interactor->IsRequirementMet());
}

void TimeLimitedEventScreen::OnStartMissionPressed() {
    const Ref<campaign::Missions> missions = Mission();
    const Ref<TimeLimitedEventData> event = Interactor().CurrentEvent();
    // As for the start button's refresh, a screen without its mission panel has nothing to start.
    if (!missions) return;
    const Ref<weapons::WeaponData> best = App::User().BestWeaponOwned();
    // A player who owns no weapon has no tier at all.
    if (!best || best->MaxTier() < event->TierRequirement()) {
        missions->ShowEventRequiredPopup(event->TierRequirement());
        return;
    }
    missions->TryStartMission();
    // Makes the menus open on this event's screen next. The popup path returns earlier and leaves
    // the navigation as it was.
    App::MenusNavigationInfo().SetNextScreenToShow(MenusScreen::TimeLimitedEvent);
}

void TimeLimitedEventScreen::OnUpdate() {
    TimeLimitedEventInteractor& interactor = Interactor();
    const Ref<TimeLimitedEventData> event = interactor.CurrentEvent();
    // The event's picture may not be available when the window is first drawn, so it is asked for
    // again each frame until there is one.
    if (!_missionTexture->GetTexture()) _missionTexture->SetTexture(event->LevelTexture());
    if (!interactor.IsSingleEvent()) {
        TimeLimitedSubEventData* current = event->CurrentSubEvent();
        const bool expired = interactor.IsExpired();
        // No signal is relied on for a stage running out, so the stage and the expiry are compared
        // with the last frame's. The full refresh therefore runs on a change and not every frame.
        if (current != _currentSubevent || expired != _isExpired) {
            _currentSubevent = current;
            _isExpired = expired;
            if (!expired) {
                // The selected level has to follow the stage, or a start after the change would
                // use the previous stage's level. An expired event leaves the selection alone.
                if (const Ref<campaign::RepetitionLevelData> level = interactor.Level())
                    App::SetSelectedLevel(level.Get());
            }
            UpdateUI();
        }
    }
    UpdateCountdown();
    UpdateStartButton();
}

void TimeLimitedEventScreen::UpdateCountdown() {
    const DateTime now = Now();
    // The end itself counts as expired: with equal ticks the expired text shows, and one tick
    // earlier the countdown still does.
    if (_expireDate.Ticks() > now.Ticks()) {
        _timeLeftLabel->SetText(Countdown(TimeSpan(_expireDate.Ticks() - now.Ticks())));
    } else {
        _timeLeftLabel->SetText(ExpiredText);
    }
}

// The rifle view belongs to the scene and is shared with other screens, so the weapon, camera and
// custom view that this window may have changed are put back here.
void TimeLimitedEventScreen::OnWillDismiss() {
    WindowView::OnWillDismiss();
    Interactor().OnUIExited();
    weapons::RifleView& viewer = weapons::RifleView::OfScene();
    viewer.ShowWeapon(App::User().SelectedWeapon(), true);
    viewer.SwitchToMainCamera();
    viewer.SetCustomView(nullptr, false);
}

void TimeLimitedEventScreen::UpdateSubeventCells() {
    const Ref<TimeLimitedEventData> event = Interactor().CurrentEvent();
    // Taken by reference, not copied: the cells keep pointers to these elements, and the current
    // stage is recognised below by its address.
    std::vector<TimeLimitedSubEventData>& subevents = event->Subevents();
    const TimeLimitedSubEventData* current = event->CurrentSubEvent();
    for (std::size_t i = 0; i < _subeventCells.size(); ++i) {
        const Ref<TimeLimitedSubEventCell>& cell = _subeventCells[i];
        // The layout has a fixed number of rows. With four cells and three stages, the fourth cell
        // is switched off, and it is switched on again if a later event needs it.
        if (i >= subevents.size()) {
            cell->GetSceneObject().SetActive(false);
            continue;
        }
        cell->GetSceneObject().SetActive(true);
        const TimeLimitedSubEventData* previous = i > 0 ? &subevents[i - 1] : nullptr;
        // A stage starts when the one before it ends. The first has no predecessor and gets the
        // minimum date, which is not displayed because its start is not announced.
        const DateTime startsAt = previous ? previous->ExpiresAt() : DateTime::MinValue();
        // If stage 1 is complete but still current, row 2 shows when it starts. Once stage 2
        // becomes current, row 2 shows its time left instead.
        const bool showStartsIn = previous && previous->IsComplete() && previous == current;
        cell->Setup(subevents[i], &subevents[i] == current, startsAt, showStartsIn,
                    Guard(this, [this](weapons::WeaponData& weapon) { OnPressedMoreInfo(weapon); }));
    }
}

void TimeLimitedEventScreen::OnPressedMoreInfo(weapons::WeaponData& weapon) {
    const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
    const Ref<TimeLimitedEventData> event = Interactor().CurrentEvent();
    const Ref<weapons::Arsenal> arsenal = presenter->WindowFactory().Get<weapons::Arsenal>();
    if (arsenal) {
        // The selection and the list of the event's prizes are set before the arsenal is
        // presented, so that it opens on the pressed weapon.
        arsenal->SetSelectedWeapon(&weapon);
        arsenal->SetWeaponShowList(event->AllWeapons());
    }
    presenter->PresentScreenViewController(MenusScreen::Arsenal);
}

// The screen.

TimeLimitedEventScreenViewController::TimeLimitedEventScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(MenusScreen::TimeLimitedEvent, input) {
    // The event's screen shows its prize rifle in the scene's rifle view, which draws only while its window is up.
    AddWindow<weapons::RifleViewWindow>();
    // The window factory hands out each preloaded window by its type, so no getter of its own names this one.
    AddWindow<TimeLimitedEventScreen>();
    AddTopBar();
}

namespace {

/// The seasonal mode's own proxy while the live events are not there yet; then its screen on its running event, or
/// the events hub when none runs.
std::shared_ptr<ui::ScreenViewController> LiveEventScreen(const ui::ScreenViewControllerInput& input,
                                                          liveevents::LiveEventType type) {
    // Any type other than Halloween takes the Christmas branches below, so a further season would
    // need its own case in each choice.
    const bool halloween = type == liveevents::LiveEventType::Halloween;
    if (TimeLimitedEventScreenViewControllerFactory::ShouldEnterLiveEventProxy()) {
        if (halloween) {
            return std::make_shared<liveevents::halloween::HalloweenLiveEventProxyTimeLimitedEventScreenViewController>(
                input);
        }
        return std::make_shared<liveevents::christmas::ChristmasLiveEventProxyTimeLimitedEventScreenViewController>(
            input);
    }
    const std::string eventId = halloween
                                    ? App::ServicesProvider().GetHalloweenLiveEventService().GetFirstAvailableEventId()
                                    : App::ServicesProvider().GetChristmasLiveEventService().GetFirstAvailableEventId();
    if (eventId.empty()) return std::make_shared<liveevents::EventsHubScreenViewController>(input);
    std::shared_ptr<ui::ScreenViewController> screen;
    if (halloween) {
        screen = std::make_shared<liveevents::halloween::HalloweenLiveEventScreenViewController>(input);
    } else {
        screen = std::make_shared<liveevents::christmas::ChristmasLiveEventScreenViewController>(input);
    }
    // The event screens learn which event to show from this argument, so it is set before the
    // controller is handed out.
    screen->SetArgs({{"eventId", eventId}});
    return screen;
}

}  // namespace

Ref<TimeLimitedEventData> TimeLimitedEventScreenViewControllerFactory::GetTimeLimitedEventData() {
    // The interactor is looked up first so that asking before it exists gives null. The two
    // seasonal checks below then answer false.
    return app::Holdings::Find<TimeLimitedEventInteractor>() ? App::TimeLimitedEventInteractor().CurrentEvent()
                                                             : nullptr;
}

bool TimeLimitedEventScreenViewControllerFactory::IsHalloween() {
    const Ref<TimeLimitedEventData> event = GetTimeLimitedEventData();
    return event && event->IsHalloween();
}

bool TimeLimitedEventScreenViewControllerFactory::IsChristmas() {
    const Ref<TimeLimitedEventData> event = GetTimeLimitedEventData();
    return event && event->IsChristmas();
}

bool TimeLimitedEventScreenViewControllerFactory::ShouldEnterLiveEventProxy() {
    // The orchestrator's own state, not the list: with the live events locked no list ever comes, and during a refetch
    // the old one is still there.
    return !liveevents::LiveEventsConfig::WasEverSet() ||
           !App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher().IsDataFetched();
}

// A seasonal event with no fetched data gets the proxy even when the feature is locked. Once the
// data is there, an unlocked feature leads to the live event or the hub, and a locked one falls
// through to the ordinary event screen, as does an event of neither season.
std::shared_ptr<ui::ScreenViewController>
TimeLimitedEventScreenViewControllerFactory::CreateTimeLimitedEventScreenViewController(
    const ui::ScreenViewControllerInput& input) {
    const bool unlocked = liveevents::LiveEventsConfig::Get().IsFeatureUnlocked();
    if (IsHalloween() && (ShouldEnterLiveEventProxy() || unlocked)) {
        return LiveEventScreen(input, liveevents::LiveEventType::Halloween);
    }
    if (IsChristmas() && (ShouldEnterLiveEventProxy() || unlocked)) {
        return LiveEventScreen(input, liveevents::LiveEventType::Xmas);
    }
    return std::make_shared<TimeLimitedEventScreenViewController>(input);
}

}  // namespace karvex::challenges
