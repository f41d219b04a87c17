/*
 * Runs the squad-wars button: fetches the war's data, answers questions about it and shows one of
 * four faces. The fetcher asks the war client at once or after the live events have arrived, and
 * its answer or failure reaches the state provider, which passes it on as AvailabilityChanged.
 * Present reads the provider once, shows the fitting face and dismisses the other three, so it has
 * to be called again to show a change. A tap travels from the view's button through its Click
 * signal to the presenter's callbacks. Views and fetchers can go before their users, so they are
 * held through references that empty, tested before use.
 */
#include "game/pvp/leagues/ui/squad_wars_button.h"

#include <algorithm>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/toasts/toast_service.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/clans/squadwars/clan_war_client.h"
#include "game/clans/squadwars/squad_wars_info.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/pvp/hub/screens/feature_availability.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(EnabledSquadWarsButtonView);
KARVEX_COMPONENT(DisabledSquadWarsButtonView);
KARVEX_COMPONENT(LoadingSquadWarsInfoButtonView);
KARVEX_COMPONENT(PlayerWithoutClanButtonView);

namespace {

// The format comes from the localized texts, such as the one for the time a war ends in, and has
// to keep a place for the time.
std::string TimeText(const std::string& format, TimeSpan remaining) {
    return Format(format, ui::WidgetUtils::FormatTimeSpan(remaining));
}

}  // namespace

// Fills the fields before starting, because the routine reads its format, label and span from
// them. Calling it again, as each SetData of a timed face does, replaces the running countdown
// with one from the new span.
void ViewTimeFormattedTextControl::SetupAndStart(SetupInfo info) {
    _routineHost = info.RoutineHost;
    _textFormat = std::move(info.TextFormat);
    _progressText = info.ProgressText;
    _remainingEventDuration = info.RemainingEventDuration;
    StartFillRateRoutine();
}

void ViewTimeFormattedTextControl::StartFillRateRoutine() {
    // Without this stop an earlier countdown would go on beside the new one, both writing to the
    // same label.
    _refreshFillImageRoutine.Stop();
    // The host is the button's scene component; gone with the button, there is nothing to count on.
    if (_routineHost) _refreshFillImageRoutine = _routineHost->StartRoutine(RefreshFillImage());
}

Routine ViewTimeFormattedTextControl::RefreshFillImage() {
    TimeSpan remaining = _remainingEventDuration;
    // The label is the button's; the routine stops with its host, but a label taken out of the button alone is
    // skipped.
    const TimeSpan step = TimeSpan::FromSeconds(1);
    // A span of 2.5 seconds writes 2.5, 1.5 and 0.5 a second apart, then leaves the loop at -0.5
    // and writes zero. A zero or negative span skips the loop and writes the zero text at once.
    while (remaining > TimeSpan()) {
        if (_progressText) _progressText->SetText(TimeText(_textFormat, remaining));
        remaining = remaining - step;
        co_await Seconds(1);
    }
    if (_progressText) _progressText->SetText(TimeText(_textFormat, TimeSpan()));
}

SquadWarsDataFetcher::SquadWarsDataFetcher(std::shared_ptr<clans::ClanWarClient> client) : _client(std::move(client)) {}

SquadWarsDataFetcher::~SquadWarsDataFetcher() {
    Dispose();
}

void SquadWarsDataFetcher::Fetch() {
    // Turns away a call only while a fetch is under way, the wait for the live events included.
    // Once an answer has come, a new call asks again even though the data counts as fetched.
    if (_isFetching) return;
    _isFetching = true;
    app::IDataFetchStatusReportWithError& liveEvents =
        App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher();
    _liveEventsDataFetcher = &liveEvents;
    // The same object seen as Tracked, to learn when it goes. Its concrete type has to derive from
    // Tracked: otherwise the cast gives null, and Invalidate and Dispose would skip the
    // unsubscription.
    _liveEventsLife = dynamic_cast<Tracked*>(&liveEvents);
    // Three cases go straight to the war: HasUnlocked is false, the live-events feature is locked,
    // or the live events are already in, when their success signal may have passed and waiting for
    // it could last for ever.
    if (!clans::SquadWarsLiveEventConfig::Get().HasUnlocked ||
        !liveevents::LiveEventsConfig::Get().IsFeatureUnlocked() || liveEvents.IsDataFetched()) {
        FetchWarInformation();
        return;
    }
    // The war follows the live events: each of their fetches fetches it again, until invalidated.
    liveEvents.FetchSucceeded.UnsubscribeAll(this);
    // The earlier subscription is dropped first, so that one success of the live events sends one
    // request, however often Fetch has subscribed.
    liveEvents.FetchSucceeded.Subscribe(this, &SquadWarsDataFetcher::FetchWarInformation);
}

// Called by Fetch or by the live events' success signal. On the second path nothing tests
// _isFetching, so a later success of the live events asks for the war again without a new Fetch.
void SquadWarsDataFetcher::FetchWarInformation() {
    _client->GetClanWarsCurrentInfo(Guard(this,
                                          [this](std::shared_ptr<clans::ISquadWarsLiveEventData> info) {
                                              _clanWarInfo = std::move(info);
                                              _isDataFetched = true;
                                              _isFetching = false;
                                              // Raised last: a handler that reads IsDataFetched or
                                              // ClanWarInfo sees the new answer, and one that
                                              // calls Fetch is not turned away.
                                              FetchSucceeded();
                                          }),
                                    Guard(this, [this](const clans::IErrorData&) {
                                        // A failure counts as fetched: the button shows that there is no war.
                                        _clanWarInfo.reset();
                                        _isDataFetched = true;
                                        _isFetching = false;
                                        FetchFailed();
                                    }));
}

// Resets the flags but keeps the last answer in _clanWarInfo until the next one replaces it, so
// ClanWarInfo can hold a war while IsDataFetched is false.
void SquadWarsDataFetcher::Invalidate() {
    if (_liveEventsDataFetcher && _liveEventsLife) _liveEventsDataFetcher->FetchSucceeded.UnsubscribeAll(this);
    _liveEventsDataFetcher = nullptr;
    _isDataFetched = false;
    _isFetching = false;
    _client->ClearData();
}

// Goes further than Invalidate by dropping the fetcher's own listeners too, so whoever still wants
// its answers has to subscribe again.
void SquadWarsDataFetcher::Dispose() {
    _client->ClearData();
    if (_liveEventsDataFetcher && _liveEventsLife) _liveEventsDataFetcher->FetchSucceeded.UnsubscribeAll(this);
    _liveEventsDataFetcher = nullptr;
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

SquadWarsStateProvider::SquadWarsStateProvider(SquadWarsDataFetcher& fetcher)
    : _fetcherLife(&fetcher), _squadWarsDataFetcher(&fetcher) {
    // Listens only while an answer is still to come. With the data already in, the questions can
    // be answered at once, and this provider raises no AvailabilityChanged for later fetches.
    if (!_squadWarsDataFetcher->IsDataFetched()) {
        _squadWarsDataFetcher->FetchSucceeded.UnsubscribeAll(this);
        _squadWarsDataFetcher->FetchFailed.UnsubscribeAll(this);
        _squadWarsDataFetcher->FetchSucceeded.Subscribe(this, &SquadWarsStateProvider::OnAvailabilityChanged);
        _squadWarsDataFetcher->FetchFailed.Subscribe(this, &SquadWarsStateProvider::OnAvailabilityChanged);
    }
}

// Success and failure both end here, since either one ends the loading state.
void SquadWarsStateProvider::OnAvailabilityChanged() {
    AvailabilityChanged();
}

SquadWarsStateProvider::~SquadWarsStateProvider() {
    Dispose();
}

bool SquadWarsStateProvider::PlayerHasClan() const {
    return !App::PvpManager().Player().clanId.empty();
}

// The life reference is tested before the raw pointer is followed; once the fetcher is gone the
// pointer still holds its old address.
bool SquadWarsStateProvider::IsDataFetched() const {
    return _fetcherLife && _squadWarsDataFetcher->IsDataFetched();
}

// Also the guard for the score share and the remaining time: when this is true the war info is not
// null, so they follow it without a test of their own.
bool SquadWarsStateProvider::IsPlayerInWar() const {
    if (!PlayerHasClan() || !IsDataFetched()) return false;
    const auto& info = _squadWarsDataFetcher->ClanWarInfo();
    return info && info->HasLatestWarInfo() && info->WarInProgress();
}

// A score of 300 against 100 gives 300 / 400 = 0.75. With nothing scored by either side the bar
// stands even at 0.5 instead of empty.
float SquadWarsStateProvider::CalculateClanProgress(std::int64_t clanScore, std::int64_t opponentScore) {
    if (clanScore <= 0 && opponentScore <= 0) return 0.5F;
    // The divisor is held to at least 1 for scores that cancel out: 5 against -5 adds up to 0, so
    // the ratio becomes 5 / 1 and is cut to 1 below.
    const float ratio =
        static_cast<float>(clanScore) / static_cast<float>(std::max<std::int64_t>(clanScore + opponentScore, 1));
    // A negative score on either side would take the share outside the bar.
    return std::clamp(ratio, 0.0F, 1.0F);
}

float SquadWarsStateProvider::GetPlayerSquadCurrentWarWinProgressRatio() const {
    // Without a war the share is 0, not the even 0.5 of a war without scores. Present asks for it
    // only during a war.
    if (!IsPlayerInWar()) return 0;
    const auto& info = _squadWarsDataFetcher->ClanWarInfo();
    return CalculateClanProgress(info->Score(), info->EnemyScore());
}

TimeSpan SquadWarsStateProvider::GetSquadWarsRemainingDuration() const {
    if (!IsPlayerInWar()) return {};
    // Negative once the end date has passed; the countdown writes such a span as zero.
    return _squadWarsDataFetcher->ClanWarInfo()->EndDate() - App::DateTime().UtcNow();
}

TimeSpan SquadWarsStateProvider::GetSquadWarsStartInDuration() const {
    // Does not ask IsDataFetched: the null test below covers the time before a first answer and
    // after a failure.
    if (!PlayerHasClan() || !_fetcherLife) return {};
    const auto& info = _squadWarsDataFetcher->ClanWarInfo();
    if (!info || !info->HasNextWarInfo()) return {};
    return info->NextWarDate() - App::DateTime().UtcNow();
}

// An empty result matters to Present: the war's face is still shown, but its button is turned off.
std::optional<liveevents::ViewDeepLink> SquadWarsStateProvider::GetDeepLink() const {
    if (!_fetcherLife || !_squadWarsDataFetcher->ClanWarInfo()) return std::nullopt;
    return _squadWarsDataFetcher->ClanWarInfo()->GetDeepLink();
}

// Runs from the presenter's Dispose and again from the destructor; the second run finds nothing
// left to drop. The fetcher is touched only while it lives, but the provider's own listeners go in
// either case.
void SquadWarsStateProvider::Dispose() {
    if (_fetcherLife) {
        _squadWarsDataFetcher->FetchSucceeded.UnsubscribeAll(this);
        _squadWarsDataFetcher->FetchFailed.UnsubscribeAll(this);
    }
    AvailabilityChanged.Clear();
}

void EnabledSquadWarsButtonView::SquadWarProgressViewInfo::Update() const {
    // SetProgress only stores the share; the bar changes when this runs, which is why SetData
    // chains the two.
    CustomRotatedGradient->SetGradient(ProgressGradient(MyClanColor, OpponentClanColor, progress));
}

void EnabledSquadWarsButtonView::SquadWarProgressViewInfo::Describe(Fields& fields) {
    fields("MyClanColor", MyClanColor);
    fields("OpponentClanColor", OpponentClanColor);
    fields.Required("CustomRotatedGradient", CustomRotatedGradient);
    fields("progress", progress);
}

void EnabledSquadWarsButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("squadWarsLabel", _squadWarsLabel);
    fields.Required("timeLeftTimerLabel", _timeLeftTimerLabel);
    fields.Required("button", _button);
    fields.Required("squadWarProgressViewInfo", _squadWarProgressViewInfo);
}

void EnabledSquadWarsButtonView::OnCreate() {
    ComponentView::OnCreate();
    _button->Clicked.Subscribe(this, [this] { Click(); });
}

// Shown only while its object exists, which it always does here: see the player-without-squad view's Show.
void EnabledSquadWarsButtonView::Show() {
    ComponentView::Show();
}

Gradient EnabledSquadWarsButtonView::ProgressGradient(Color mine, Color opponent, float progress) {
    // Our gradient's keys carry colour and alpha together; the bar is opaque over its whole length.
    mine.a = 1;
    opponent.a = 1;
    // For a share of 0.75 the keys are our colour at 0 and 0.75 and the enemy's at 0.76 and 1. Two
    // keys of one colour keep each stretch flat, and the change is squeezed into the hundredth
    // between them.
    return Gradient{{{0, mine}, {progress, mine}, {progress + 0.01F, opponent}, {1.0F, opponent}}};
}

void EnabledSquadWarsButtonView::SetData(const ViewInfo& info) {
    _squadWarProgressViewInfo.SetProgress(info.PlayerCurrentWarWinProgressRatio).Update();
    _squadWarsLabel->SetText(info.SquadWars);
    // SetupInfo is filled by position: host, format, label, span. The view itself is the host, so
    // the countdown runs on this component.
    _viewTimeFormattedTextControl.SetupAndStart({this, info.TimeLeftFormat, _timeLeftTimerLabel, info.TimeLeftTimer});
    // Undoes the DisableButton of an earlier tap, so a face presented again can be tapped.
    _button->SetInteractable(true);
}

void EnabledSquadWarsButtonView::DisableButton() {
    _button->SetInteractable(false);
}

bool EnabledSquadWarsButtonView::IsButtonInteractable() const {
    return _button->Interactable();
}

void DisabledSquadWarsButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("squadWarsLabel", _squadWarsLabel);
    fields.Required("timeLeftTimerLabel", _timeLeftTimerLabel);
    fields.Required("button", _button);
}

void DisabledSquadWarsButtonView::OnCreate() {
    ComponentView::OnCreate();
    _button->Clicked.Subscribe(this, [this] { Click(); });
}

// Shown only while its object exists, which it always does here: see the player-without-squad view's Show.
void DisabledSquadWarsButtonView::Show() {
    ComponentView::Show();
}

void DisabledSquadWarsButtonView::SetData(const ViewInfo& info) {
    _squadWarsLabel->SetText(info.SquadWars);
    _viewTimeFormattedTextControl.SetupAndStart(
        {this, info.StartInMessageFormat, _timeLeftTimerLabel, info.TimeLeftTimer});
    // The face between wars takes taps in spite of its name: the presenter answers them with
    // InactiveWarButtonClicked.
    _button->SetInteractable(true);
}

void DisabledSquadWarsButtonView::DisableButton() {
    _button->SetInteractable(false);
}

bool DisabledSquadWarsButtonView::IsButtonInteractable() const {
    return _button->Interactable();
}

void LoadingSquadWarsInfoButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("squadWarsLabel", _squadWarsLabel);
    fields.Required("loadingLabel", _loadingLabel);
    fields.Required("button", _button);
}

void LoadingSquadWarsInfoButtonView::OnCreate() {
    ComponentView::OnCreate();
    // Loading leads nowhere: its button never takes a tap.
    _button->SetInteractable(false);
}

// Shown only while its object exists, which it always does here: see the player-without-squad view's Show.
void LoadingSquadWarsInfoButtonView::Show() {
    ComponentView::Show();
}

void LoadingSquadWarsInfoButtonView::SetData(const ViewInfo& info) {
    _squadWarsLabel->SetText(info.SquadWars);
    _loadingLabel->SetText(ToUpper(info.LoadingSquad));
}

void PlayerWithoutClanButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("button", _button);
    fields.Required("squadWarsLabel", _squadWarsLabel);
    fields.Required("joinSquadLabel", _joinSquadLabel);
}

void PlayerWithoutClanButtonView::OnCreate() {
    ComponentView::OnCreate();
    _button->Clicked.Subscribe(this, [this] {
        if (Click.HasSubscribers()) Click();
    });
}

// Shown only while its object exists: a component goes with its object here, and its presenter reaches it through a
// reference that reads as empty once it is gone, so whenever this runs the object is there.
void PlayerWithoutClanButtonView::Show() {
    ComponentView::Show();
}

// The second text is either the invitation to join or the trophies needed, chosen by Present. This
// face has no DisableButton, so its button is left as it is and OnWithoutClanClicked decides what
// a tap means.
void PlayerWithoutClanButtonView::SetData(const ViewInfo& info) {
    _squadWarsLabel->SetText(info.SquadWars);
    _joinSquadLabel->SetText(info.JoinSquad);
}

SquadWarsButtonPresenter::SquadWarsButtonPresenter(IEnabledSquadWarsButtonView& enabled,
                                                   IDisabledSquadWarsButtonView& disabled,
                                                   IPlayerWithoutClanButtonView& withoutClan,
                                                   ILoadingSquadWarsInfoButtonView& loading,
                                                   std::unique_ptr<ISquadWarsStateProvider> state,
                                                   const IFeatureAvailabilityChecker& squadFeatureAvailabilityChecker)
    : _squadFeatureAvailabilityChecker(squadFeatureAvailabilityChecker),
      _enabledSquadWarsButtonView(&enabled),
      _disabledSquadWarsButtonView(&disabled),
      _loadingSquadWarsInfoButtonView(&loading),
      _playerWithoutClanButtonView(&withoutClan),
      _squadWarsStateProvider(std::move(state)) {
    // Each presenter subscribes the clicks anew, so that a tab shown again has working buttons.
    enabled.Click.UnsubscribeAll(this);
    disabled.Click.UnsubscribeAll(this);
    withoutClan.Click.UnsubscribeAll(this);
    // The signal belongs to the view, so the view is there while the handler runs and needs no
    // test. The button goes off before the callback, so that a second tap cannot follow the same
    // link twice; the next SetData turns it on again.
    enabled.Click.Subscribe(this, [this] {
        _enabledSquadWarsButtonView->DisableButton();
        if (ActiveWarButtonClicked) ActiveWarButtonClicked();
    });
    disabled.Click.Subscribe(this, [this] {
        _disabledSquadWarsButtonView->DisableButton();
        if (InactiveWarButtonClicked) InactiveWarButtonClicked();
    });
    withoutClan.Click.Subscribe(this, &SquadWarsButtonPresenter::OnWithoutClanClicked);
}

SquadWarsButtonPresenter::~SquadWarsButtonPresenter() {
    Dispose();
}

// Locked squads and a missing squad share one face, so a tap is told apart here by the same
// availability check that chose the face's text in Present.
void SquadWarsButtonPresenter::OnWithoutClanClicked() {
    if (_squadFeatureAvailabilityChecker.IsAvailable()) {
        if (PlayerWithoutClanButtonClicked) PlayerWithoutClanButtonClicked();
        return;
    }
    // Without a listener for locked squads the toast is left out too, not just the callback.
    if (!SquadUnavailableButtonClicked) return;
    App::ServicesProvider().GetToastService().Toast(
        PvpRevampLocalization::UnlockAt(_squadFeatureAvailabilityChecker.GetNecessaryTrophies()));
    SquadUnavailableButtonClicked();
}

// Each branch below shows one face and dismisses the other three, so it does not matter which was
// up before.
void SquadWarsButtonPresenter::Present() {
    // A face whose scene object is gone has let go of its reference; with one missing there is no face to pick.
    if (!_enabledSquadWarsButtonView || !_disabledSquadWarsButtonView || !_loadingSquadWarsInfoButtonView ||
        !_playerWithoutClanButtonView)
        return;
    IEnabledSquadWarsButtonView& enabled = *_enabledSquadWarsButtonView;
    IDisabledSquadWarsButtonView& disabled = *_disabledSquadWarsButtonView;
    ILoadingSquadWarsInfoButtonView& loading = *_loadingSquadWarsInfoButtonView;
    IPlayerWithoutClanButtonView& withoutClan = *_playerWithoutClanButtonView;
    const ISquadWarsStateProvider& state = *_squadWarsStateProvider;
    const bool squadAvailable = _squadFeatureAvailabilityChecker.IsAvailable();
    const bool hasClan = state.PlayerHasClan();
    const bool inWar = state.IsPlayerInWar();
    const bool fetched = state.IsDataFetched();
    const std::string title = PvpRevampLocalization::SquadWars();
    // The order of the tests matters. This one comes before the loading test, so that a player
    // with no squad is not kept on the loading face; the loading test comes before the war test,
    // because IsPlayerInWar is also false before the data is in and would pass for a pause between
    // wars.
    if (!squadAvailable || !hasClan) {
        enabled.Dismiss();
        disabled.Dismiss();
        loading.Dismiss();
        withoutClan.Show();
        // The lock outranks the missing squad: while squads are locked the face names the trophies
        // needed, whether or not the player has a squad.
        withoutClan.SetData({title, !squadAvailable ? PvpRevampLocalization::UnlockAt(
                                                          _squadFeatureAvailabilityChecker.GetNecessaryTrophies())
                                                    : PvpRevampLocalization::JoinSquad()});
        return;
    }
    if (!fetched) {
        enabled.Dismiss();
        disabled.Dismiss();
        loading.Show();
        loading.SetData({title, PvpRevampLocalization::Loading()});
        withoutClan.Dismiss();
        return;
    }
    if (inWar) {
        enabled.Show();
        enabled.SetData({title, state.GetPlayerSquadCurrentWarWinProgressRatio(), PvpRevampLocalization::EndsInFormat(),
                         state.GetSquadWarsRemainingDuration()});
        // With no link a tap would open nothing. This has to follow SetData, which turns the
        // button on.
        if (!state.GetDeepLink()) enabled.DisableButton();
        disabled.Dismiss();
        loading.Dismiss();
        withoutClan.Dismiss();
        return;
    }
    // A failed fetch ends here as well: it leaves no war info, so the time to the next war is
    // zero, there is no deep link, and the face shows the zero text with its button off.
    enabled.Dismiss();
    loading.Dismiss();
    disabled.Show();
    disabled.SetData({title, PvpRevampLocalization::StartsInFormat(), state.GetSquadWarsStartInDuration()});
    if (!state.GetDeepLink()) disabled.DisableButton();
    withoutClan.Dismiss();
}

std::optional<liveevents::ViewDeepLink> SquadWarsButtonPresenter::GetDeepLink() const {
    return _squadWarsStateProvider->GetDeepLink();
}

// Drops only this presenter's click handlers, and only on faces still there. The state provider is
// disposed but not released, so GetDeepLink and the destructor's second Dispose still have an
// object to call.
void SquadWarsButtonPresenter::Dispose() {
    if (_enabledSquadWarsButtonView) _enabledSquadWarsButtonView->Click.UnsubscribeAll(this);
    if (_disabledSquadWarsButtonView) _disabledSquadWarsButtonView->Click.UnsubscribeAll(this);
    if (_playerWithoutClanButtonView) _playerWithoutClanButtonView->Click.UnsubscribeAll(this);
    _squadWarsStateProvider->Dispose();
}

SquadWarsScreenChanger::SquadWarsScreenChanger(ui::ScreenViewPresenter& screenViewPresenter)
    : _screenViewPresenter(&screenViewPresenter) {}

// The menu presenter goes with the menus' scene; a link followed after it has gone has no screen to open.
void SquadWarsScreenChanger::ShowSquadWarsProgressScreen(const std::optional<liveevents::ViewDeepLink>& deepLink) {
    if (deepLink && _screenViewPresenter) deepLink->Process(*_screenViewPresenter);
}

// Takes the same steps as ShowSquadWarsProgressScreen: the deep link, not the method called,
// decides which screen opens.
void SquadWarsScreenChanger::ShowOptInScreen(const std::optional<liveevents::ViewDeepLink>& deepLink) {
    if (deepLink && _screenViewPresenter) deepLink->Process(*_screenViewPresenter);
}

}  // namespace karvex::pvp
