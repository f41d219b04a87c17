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

std::string TimeText(const std::string& format, TimeSpan remaining) {
    return Format(format, ui::WidgetUtils::FormatTimeSpan(remaining));
}

}  // namespace

void ViewTimeFormattedTextControl::SetupAndStart(SetupInfo info) {
    _routineHost = info.RoutineHost;
    _textFormat = std::move(info.TextFormat);
    _progressText = info.ProgressText;
    _remainingEventDuration = info.RemainingEventDuration;
    StartFillRateRoutine();
}

void ViewTimeFormattedTextControl::StartFillRateRoutine() {
    _refreshFillImageRoutine.Stop();
    if (_routineHost) _refreshFillImageRoutine = _routineHost->StartRoutine(RefreshFillImage());
}

Routine ViewTimeFormattedTextControl::RefreshFillImage() {
    TimeSpan remaining = _remainingEventDuration;
    const TimeSpan step = TimeSpan::FromSeconds(1);
    while (remaining > TimeSpan()) {
        if (_progressText) _progressText->SetText(TimeText(_textFormat, remaining));
        remaining = remaining - step;
        co_await Seconds(1);
    }
    if (_progressText) _progressText->SetText(TimeText(_textFormat, TimeSpan()));
}

SquadWarsDataFetcher::SquadWarsDataFetcher() = default;

SquadWarsDataFetcher::~SquadWarsDataFetcher() {
    Dispose();
}

void SquadWarsDataFetcher::Fetch() {
    if (_isFetching) return;
    _isFetching = true;
    if (!_client) {
        _client = std::make_shared<clans::ClanWarClient>(
            std::make_shared<clans::SquadWarsLiveEventHandler>(App::MetagameCommunication()));
    }
    app::IDataFetcher& liveEvents = App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher();
    if (!clans::SquadWarsLiveEventConfig::Get().HasUnlocked ||
        !liveevents::LiveEventsConfig::Get().IsFeatureUnlocked() || liveEvents.IsDataFetched()) {
        FetchWarInformation();
        return;
    }
    // The war follows the live events: each of their fetches fetches it again, until invalidated.
    if (_liveEventsDataFetcher && _liveEventsLife) _liveEventsDataFetcher->FetchSucceeded.UnsubscribeAll(this);
    _liveEventsDataFetcher = &liveEvents;
    _liveEventsLife = dynamic_cast<Tracked*>(&liveEvents);
    liveEvents.FetchSucceeded.Subscribe(this, &SquadWarsDataFetcher::FetchWarInformation);
}

void SquadWarsDataFetcher::FetchWarInformation() {
    _client->GetClanWarsCurrentInfo(Guard(this,
                                          [this](std::shared_ptr<clans::ISquadWarsLiveEventData> info) {
                                              _clanWarInfo = std::move(info);
                                              _isDataFetched = true;
                                              _isFetching = false;
                                              FetchSucceeded();
                                          }),
                                    Guard(this, [this](const clans::ErrorData&) {
                                        // A failure counts as fetched: the button shows that there is no war.
                                        _clanWarInfo.reset();
                                        _isDataFetched = true;
                                        _isFetching = false;
                                        FetchFailed();
                                    }));
}

void SquadWarsDataFetcher::Invalidate() {
    if (_liveEventsDataFetcher && _liveEventsLife) _liveEventsDataFetcher->FetchSucceeded.UnsubscribeAll(this);
    _liveEventsDataFetcher = nullptr;
    _isDataFetched = false;
    _isFetching = false;
    if (_client) _client->ClearData();
}

void SquadWarsDataFetcher::Dispose() {
    if (_client) _client->ClearData();
    if (_liveEventsDataFetcher && _liveEventsLife) _liveEventsDataFetcher->FetchSucceeded.UnsubscribeAll(this);
    _liveEventsDataFetcher = nullptr;
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

SquadWarsStateProvider::SquadWarsStateProvider(SquadWarsDataFetcher& fetcher)
    : _fetcherLife(&fetcher), _fetcher(&fetcher) {
    if (!_fetcher->IsDataFetched()) {
        _fetcher->FetchSucceeded.Subscribe(this, [this] { AvailabilityChanged(); });
        _fetcher->FetchFailed.Subscribe(this, [this] { AvailabilityChanged(); });
    }
}

SquadWarsStateProvider::~SquadWarsStateProvider() {
    Dispose();
}

bool SquadWarsStateProvider::PlayerHasClan() const {
    return App::IsValid() && !App::PvpManager().Player().clanId.empty();
}

bool SquadWarsStateProvider::IsDataFetched() const {
    return _fetcherLife && _fetcher->IsDataFetched();
}

bool SquadWarsStateProvider::IsPlayerInWar() const {
    if (!PlayerHasClan() || !IsDataFetched()) return false;
    const auto& info = _fetcher->ClanWarInfo();
    return info && info->HasLatestWarInfo() && info->WarInProgress();
}

float SquadWarsStateProvider::CalculateClanProgress(std::int64_t clanScore, std::int64_t opponentScore) {
    if (clanScore <= 0 && opponentScore <= 0) return 0.5F;
    const float ratio =
        static_cast<float>(clanScore) / static_cast<float>(std::max<std::int64_t>(clanScore + opponentScore, 1));
    // A negative score on either side would take the share outside the bar.
    return std::clamp(ratio, 0.0F, 1.0F);
}

float SquadWarsStateProvider::GetPlayerSquadCurrentWarWinProgressRatio() const {
    if (!IsPlayerInWar()) return 0;
    const auto& info = _fetcher->ClanWarInfo();
    return CalculateClanProgress(info->Score(), info->EnemyScore());
}

TimeSpan SquadWarsStateProvider::GetSquadWarsRemainingDuration() const {
    if (!IsPlayerInWar()) return {};
    return _fetcher->ClanWarInfo()->EndDate() - App::DateTime().UtcNow();
}

TimeSpan SquadWarsStateProvider::GetSquadWarsStartInDuration() const {
    if (!PlayerHasClan() || !_fetcherLife) return {};
    const auto& info = _fetcher->ClanWarInfo();
    if (!info || !info->HasNextWarInfo()) return {};
    return info->NextWarDate() - App::DateTime().UtcNow();
}

std::optional<liveevents::ViewDeepLink> SquadWarsStateProvider::GetDeepLink() const {
    if (!_fetcherLife || !_fetcher->ClanWarInfo()) return std::nullopt;
    return _fetcher->ClanWarInfo()->GetDeepLink();
}

void SquadWarsStateProvider::Dispose() {
    if (_fetcherLife) {
        _fetcher->FetchSucceeded.UnsubscribeAll(this);
        _fetcher->FetchFailed.UnsubscribeAll(this);
    }
    AvailabilityChanged.Clear();
}

void EnabledSquadWarsButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("button", _button);
    fields.Required("squadWarsLabel", _squadWarsLabel);
    fields.Required("timeLeftTimerLabel", _timeLeftTimerLabel);
    fields.Required("progressGradient", _progressGradient);
    fields("myClanColor", _myClanColor);
    fields("opponentClanColor", _opponentClanColor);
    fields.Method("OnClick", &EnabledSquadWarsButtonView::OnClick);
}

void EnabledSquadWarsButtonView::Show() {
    ComponentView::Show();
}

Gradient EnabledSquadWarsButtonView::ProgressGradient(Color mine, Color opponent, float progress) {
    return Gradient{{{0, mine}, {progress, mine}, {progress + 0.01F, opponent}, {1.0F, opponent}}};
}

void EnabledSquadWarsButtonView::SetData(const ViewInfo& info) {
    _progressGradient->SetGradient(
        ProgressGradient(_myClanColor, _opponentClanColor, info.PlayerCurrentWarWinProgressRatio));
    _squadWarsLabel->SetText(info.SquadWars);
    _viewTimeFormattedTextControl.SetupAndStart({this, info.TimeLeftFormat, _timeLeftTimerLabel, info.TimeLeftTimer});
    _button->SetInteractable(true);
}

void EnabledSquadWarsButtonView::DisableButton() {
    _button->SetInteractable(false);
}

void DisabledSquadWarsButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("button", _button);
    fields.Required("squadWarsLabel", _squadWarsLabel);
    fields.Required("timeLeftTimerLabel", _timeLeftTimerLabel);
    fields.Method("OnClick", &DisabledSquadWarsButtonView::OnClick);
}

void DisabledSquadWarsButtonView::Show() {
    ComponentView::Show();
}

void DisabledSquadWarsButtonView::SetData(const ViewInfo& info) {
    _squadWarsLabel->SetText(info.SquadWars);
    _viewTimeFormattedTextControl.SetupAndStart(
        {this, info.StartInMessageFormat, _timeLeftTimerLabel, info.TimeLeftTimer});
    _button->SetInteractable(true);
}

void DisabledSquadWarsButtonView::DisableButton() {
    _button->SetInteractable(false);
}

void LoadingSquadWarsInfoButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("button", _button);
    fields.Required("squadWarsLabel", _squadWarsLabel);
    fields.Required("loadingLabel", _loadingLabel);
}

void LoadingSquadWarsInfoButtonView::Show() {
    ComponentView::Show();
    _button->SetInteractable(false);
}

void LoadingSquadWarsInfoButtonView::SetData(const ViewInfo& info) {
    _squadWarsLabel->SetText(info.SquadWars);
    _loadingLabel->SetText(ToUpper(info.LoadingSquad));
}

void PlayerWithoutClanButtonView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("squadWarsLabel", _squadWarsLabel);
    fields.Required("joinSquadLabel", _joinSquadLabel);
    fields.Method("OnClick", &PlayerWithoutClanButtonView::OnClick);
}

void PlayerWithoutClanButtonView::Show() {
    ComponentView::Show();
}

void PlayerWithoutClanButtonView::SetData(const ViewInfo& info) {
    _squadWarsLabel->SetText(info.SquadWars);
    _joinSquadLabel->SetText(info.JoinSquad);
}

SquadWarsButtonPresenter::SquadWarsButtonPresenter(EnabledSquadWarsButtonView& enabled,
                                                   DisabledSquadWarsButtonView& disabled,
                                                   PlayerWithoutClanButtonView& withoutClan,
                                                   LoadingSquadWarsInfoButtonView& loading,
                                                   std::unique_ptr<ISquadWarsStateProvider> state,
                                                   const IFeatureAvailabilityChecker& squadFeature)
    : _enabled(&enabled),
      _disabled(&disabled),
      _withoutClan(&withoutClan),
      _loading(&loading),
      _state(std::move(state)),
      _squadFeature(squadFeature) {
    // Each presenter subscribes the clicks anew, so that a tab shown again has working buttons.
    _enabled->Click.UnsubscribeAll(this);
    _disabled->Click.UnsubscribeAll(this);
    _withoutClan->Click.UnsubscribeAll(this);
    _enabled->Click.Subscribe(this, [this] {
        _enabled->DisableButton();
        if (ActiveWarButtonClicked) ActiveWarButtonClicked();
    });
    _disabled->Click.Subscribe(this, [this] {
        _disabled->DisableButton();
        if (InactiveWarButtonClicked) InactiveWarButtonClicked();
    });
    _withoutClan->Click.Subscribe(this, &SquadWarsButtonPresenter::OnWithoutClanClicked);
}

SquadWarsButtonPresenter::~SquadWarsButtonPresenter() {
    Dispose();
}

void SquadWarsButtonPresenter::OnWithoutClanClicked() {
    if (_squadFeature.IsAvailable()) {
        if (PlayerWithoutClanButtonClicked) PlayerWithoutClanButtonClicked();
        return;
    }
    if (!SquadUnavailableButtonClicked) return;
    if (Toast) Toast(PvpRevampLocalization::UnlockAt(_squadFeature.GetNecessaryTrophies()));
    SquadUnavailableButtonClicked();
}

void SquadWarsButtonPresenter::Present() {
    if (!_state) return;
    const bool squadAvailable = _squadFeature.IsAvailable();
    const bool hasClan = _state->PlayerHasClan();
    const bool inWar = _state->IsPlayerInWar();
    const bool fetched = _state->IsDataFetched();
    const std::string title = PvpRevampLocalization::SquadWars();
    if (!squadAvailable || !hasClan) {
        _enabled->Dismiss();
        _disabled->Dismiss();
        _loading->Dismiss();
        _withoutClan->Show();
        _withoutClan->SetData({title, !squadAvailable
                                          ? PvpRevampLocalization::UnlockAt(_squadFeature.GetNecessaryTrophies())
                                          : PvpRevampLocalization::JoinSquad()});
        return;
    }
    if (!fetched) {
        _enabled->Dismiss();
        _disabled->Dismiss();
        _loading->Show();
        _loading->SetData({title, PvpRevampLocalization::Loading()});
        _withoutClan->Dismiss();
        return;
    }
    if (inWar) {
        _enabled->Show();
        _enabled->SetData({title, _state->GetPlayerSquadCurrentWarWinProgressRatio(),
                           PvpRevampLocalization::EndsInFormat(), _state->GetSquadWarsRemainingDuration()});
        if (!_state->GetDeepLink()) _enabled->DisableButton();
        _disabled->Dismiss();
        _loading->Dismiss();
        _withoutClan->Dismiss();
        return;
    }
    _enabled->Dismiss();
    _loading->Dismiss();
    _disabled->Show();
    _disabled->SetData({title, PvpRevampLocalization::StartsInFormat(), _state->GetSquadWarsStartInDuration()});
    if (!_state->GetDeepLink()) _disabled->DisableButton();
    _withoutClan->Dismiss();
}

std::optional<liveevents::ViewDeepLink> SquadWarsButtonPresenter::GetDeepLink() const {
    return _state ? _state->GetDeepLink() : std::nullopt;
}

void SquadWarsButtonPresenter::Dispose() {
    if (_enabled) _enabled->Click.UnsubscribeAll(this);
    if (_disabled) _disabled->Click.UnsubscribeAll(this);
    if (_withoutClan) _withoutClan->Click.UnsubscribeAll(this);
    if (_state) _state->Dispose();
}

SquadWarsScreenChanger::SquadWarsScreenChanger(ui::ScreenViewPresenter& presenter) : _presenter(&presenter) {}

void SquadWarsScreenChanger::ShowSquadWarsProgressScreen(const std::optional<liveevents::ViewDeepLink>& deepLink) {
    if (deepLink && _presenter) deepLink->Process(*_presenter);
}

void SquadWarsScreenChanger::ShowOptInScreen(const std::optional<liveevents::ViewDeepLink>& deepLink) {
    if (deepLink && _presenter) deepLink->Process(*_presenter);
}

}  // namespace karvex::pvp
