#include "game/clans/squadwars/squad_wars_slot.h"

#include <utility>

#include "base/guard.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/squadwars/clan_war_client.h"
#include "game/clans/squadwars/squad_wars_info.h"
#include "game/clans/squadwars/squad_wars_service.h"
#include "game/clans/windows/clan_screen.h"
#include "game/home/slots/slot_components.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/pvp/hub/data/pvp_info_service.h"

namespace karvex::clans {

KARVEX_COMPONENT(SquadWarsSlotView);

using localization::Localization;

namespace {

metagame::IMetagameStatus& Status() {
    return app::App::MetagameStatus();
}

std::string Clock(TimeSpan left) {
    return ToUpper(ui::WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(left < TimeSpan() ? TimeSpan() : left));
}

}  // namespace

void SquadWarsSlotView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields.Required("offlineComponentView", _offlineComponentView);
    fields.Required("loadingComponentView", _loadingComponentView);
    fields.Required("lockComponentView", _lockComponentView);
    fields.Required("imageComponentView", _imageComponentView);
    fields.Required("bannerRoot", _banner);
    fields.Required("bannerText", _bannerText);
    fields.Required("noteText", _noteText);
    fields.Required("timerText", _timerText);
    fields.Required("squadWarSlideRoot", _slideRoot);
    fields.Required("squadWarSlideFill", _slideFill);
}

void SquadWarsSlotView::Setup(std::function<bool()> isUnlocked, std::function<void()> onButtonClicked,
                              bool isMetagameConnected) {
    Button()->Setup(std::move(isUnlocked), std::move(onButtonClicked));
    Button()->SetInteractable(false);
    _offlineComponentView->Enable(!isMetagameConnected);
    _banner->SetActive(false);
    _noteText->GetSceneObject().SetActive(false);
    _timerText->GetSceneObject().SetActive(false);
    _slideRoot->SetActive(false);
}

void SquadWarsSlotView::OnConnected() {
    _offlineComponentView->Enable(false);
    _banner->SetActive(false);
    _loadingComponentView->Enable(true);
}

void SquadWarsSlotView::OnDisconnected() {
    _lockComponentView->Lock(false);
    _loadingComponentView->Enable(false);
    Button()->SetInteractable(false);
    _offlineComponentView->Enable(true);
}

void SquadWarsSlotView::OnDataFetched(const State& state) {
    _offlineComponentView->Enable(false);
    _loadingComponentView->Enable(false);
    _noteText->GetSceneObject().SetActive(false);
    _banner->SetActive(false);
    _timerText->GetSceneObject().SetActive(false);
    _slideRoot->SetActive(false);
    Button()->SetInteractable(true);
    _lockComponentView->SetRequirementText(
        ToUpper(Localization::Format("SquadWarsHowToUnlockFeature", state.trophiesCount)));
    _lockComponentView->Lock(!state.isAvailable);
    _lockComponentView->EnableRequirementText(!state.isAvailable);
    if (!state.isAvailable) return;
    if (!state.playerHasClan) {
        _banner->SetActive(true);
        _bannerText->SetKey("PvpJoinSquad");
        return;
    }
    if (!state.isDeepLinkValid || state.warTimeSpan <= TimeSpan()) {
        _noteText->GetSceneObject().SetActive(true);
        _noteText->SetKey("SquadWarsUnavailable");
        Button()->SetInteractable(false);
        return;
    }
    if (!state.isParticipating) {
        if (state.isPlayerInWar) {
            _noteText->GetSceneObject().SetActive(true);
            _noteText->SetKey("SquadWarsNotParticipating");
        } else if (state.participationTimeSpan > TimeSpan()) {
            _banner->SetActive(true);
            _bannerText->SetKey("SquadWarsJoinWar");
        }
    }
    _timerText->GetSceneObject().SetActive(true);
    SetTimerValue(state.warTimeSpan, state.participationTimeSpan, state.isPlayerInWar);
    _slideRoot->SetActive(state.isPlayerInWar && state.isParticipating);
    _slideFill->SetValue(state.warShare);
}

void SquadWarsSlotView::SetTimerValue(TimeSpan warTimeSpan, TimeSpan participationTimeSpan, bool isPlayerInWar) {
    if (participationTimeSpan <= TimeSpan()) {
        _banner->SetActive(false);
        _timerText->SetText(
            ToUpper(Localization::Format(isPlayerInWar ? "TimerLeft" : "TimerStartsIn", Clock(warTimeSpan))));
    } else {
        _timerText->SetText(ToUpper(Localization::Format("SquadWarsTimeToJoin", Clock(participationTimeSpan))));
    }
}

void SquadWarsSlotView::WiggleLock() {
    _lockComponentView->WiggleLock();
}

std::string SquadWarsSlotView::ShownText() const {
    std::vector<std::string> shown;
    for (const Ref<Label>& label : {_bannerText, _noteText, _timerText}) {
        if (label->GetSceneObject().ActiveInHierarchy()) shown.push_back(label->Text());
    }
    return Join(shown, " | ");
}

SquadWarsSlotController::SquadWarsSlotController(const std::string& slotID, const home::SlotInputs& inputs)
    : BaseSlotController(inputs.presenter, inputs.analytics, "squadwars"),
      _routineHelper(inputs.routines),
      _clanWarClient(std::make_shared<ClanWarClient>(
          std::make_shared<SquadWarsLiveEventHandler>(app::App::MetagameCommunication()))) {
    _slotID = slotID;
    SetUnlocked(false);
}

SquadWarsSlotController::~SquadWarsSlotController() {
    if (!app::App::IsValid()) return;
    StopRoutines();
    Status().Connected.UnsubscribeAll(this);
    Status().Disconnected.UnsubscribeAll(this);
}

std::vector<app::IDataFetcher*> SquadWarsSlotController::DataFetchers() const {
    return {&app::App::ServicesProvider().GetPvpInfoService().GetLeagueProgressDataFetcher(),
            &app::App::ServicesProvider().GetLiveEventsService().GetLiveEventsDataFetcher()};
}

bool SquadWarsSlotController::SquadFeatureAvailable() const {
    const auto& progress =
        app::App::ServicesProvider().GetPvpInfoService().GetLeagueProgressDataFetcher().GetLeagueProgress();
    if (progress) {
        for (const auto& feature : progress->featureUnlockedRewards) {
            if (feature.featureType == pvp::UnlockableFeature::FeatureType::Squad) return feature.hasCollected;
        }
    }
    return app::App::ClansInteractor().ClansEnabled();
}

int SquadWarsSlotController::NecessaryTrophies() const {
    const auto& progress =
        app::App::ServicesProvider().GetPvpInfoService().GetLeagueProgressDataFetcher().GetLeagueProgress();
    if (progress) {
        for (const auto& feature : progress->featureUnlockedRewards) {
            if (feature.featureType == pvp::UnlockableFeature::FeatureType::Squad) return feature.pointsToUnlock;
        }
    }
    return 0;
}

void SquadWarsSlotController::Present() {
    SlotControllerBase::Present();
    SetUnlocked(false);
    const Ref<SquadWarsSlotView> view = GetView() ? GetView() : CreateView();
    if (!view) return;
    view->Setup(Guard(this, [this] { return IsUnlocked(); }), Guard(this, &SquadWarsSlotController::OnButtonClick),
                Status().IsConnected());
    Status().Disconnected.Subscribe(this, &SquadWarsSlotController::OnDisconnected);
    if (Status().IsConnected()) {
        OnConnected();
    } else {
        Status().Connected.Subscribe(this, &SquadWarsSlotController::OnConnected);
        SetConnected(false);
    }
}

void SquadWarsSlotController::Dismiss() {
    StopRoutines();
    SlotControllerBase::Dismiss();
    if (!app::App::IsValid()) return;
    Status().Connected.UnsubscribeAll(this);
    Status().Disconnected.UnsubscribeAll(this);
}

void SquadWarsSlotController::OnConnected() {
    SetConnected(true);
    Status().Connected.Unsubscribe(this, &SquadWarsSlotController::OnConnected);
    if (const Ref<SquadWarsSlotView> view = GetView()) view->OnConnected();
    StartDataFetchCheck(Guard(this, &SquadWarsSlotController::OnAllDataFetched));
}

void SquadWarsSlotController::OnDisconnected() {
    StopRoutines();
    if (const Ref<SquadWarsSlotView> view = GetView()) view->OnDisconnected();
    Status().Connected.Subscribe(this, &SquadWarsSlotController::OnConnected);
}

void SquadWarsSlotController::OnAllDataFetched() {
    StopRoutines();
    _clanWarClient->ClearData();
    _clanWarClient->GetClanWarsCurrentInfo(
        Guard(this,
              [this](std::shared_ptr<ISquadWarsLiveEventData> info) {
                  _clanWarInfo = std::move(info);
                  const auto link = _clanWarInfo->GetDeepLink();
                  auto* service = app::Holdings::Find<SquadWarsLiveEventService>();
                  const std::string eventId = link ? link->GetArg("eventId") : std::string();
                  if (!service || eventId.empty()) {
                      OnWarData(nullptr);
                      return;
                  }
                  SquadWarsLiveEventDataFetcher& fetcher = service->GetDataFetcher(eventId);
                  if (fetcher.IsDataFetched()) {
                      OnWarData(fetcher.GetData());
                      return;
                  }
                  fetcher.FetchSucceeded.UnsubscribeAll(this);
                  fetcher.FetchFailed.UnsubscribeAll(this);
                  fetcher.FetchSucceeded.Subscribe(this, [this, &fetcher] { OnWarData(fetcher.GetData()); });
                  fetcher.FetchFailed.Subscribe(this, [this] { OnDisconnected(); });
                  fetcher.Fetch();
              }),
        Guard(this, [this](const ErrorData&) { OnDisconnected(); }));
}

void SquadWarsSlotController::OnWarData(const std::shared_ptr<SquadWarsLiveEventData>& data) {
    SetUnlocked(SquadFeatureAvailable());
    const auto* info = dynamic_cast<const SquadWarsLiveEventInfo*>(_clanWarInfo.get());
    SquadWarsSlotView::State state;
    state.isAvailable = IsUnlocked();
    state.playerHasClan = state.isAvailable && app::App::ClansInteractor().ClanPlayer().HasMembershipInClan();
    state.trophiesCount = NecessaryTrophies();
    const DateTime now = core::TrustedClock::UtcNow();
    DateTime deadline = now;
    if (info) {
        state.isParticipating = data && data->participating;
        state.isPlayerInWar = state.isAvailable && info->WarInProgress() && state.isParticipating;
        const auto& event = state.isPlayerInWar || !info->NextEvent() ? info->LiveEvent() : info->NextEvent();
        if (event) {
            deadline = event->GetParticipationDeadline();
            state.warTimeSpan = event->GetEndDate() - now;
            state.isPlayerInWar = state.isPlayerInWar && now > event->GetStartDate();
        }
        state.isDeepLinkValid = info->GetDeepLink().has_value();
        state.warShare = ClanWarProgressCalculator::Calculate(info->Score(), info->EnemyScore());
        if (data && !state.isPlayerInWar) state.isParticipating = data->optInStatus;
    }
    state.participationTimeSpan = state.isPlayerInWar ? TimeSpan() : deadline - now;
    _state = state;
    if (const Ref<SquadWarsSlotView> view = GetView()) view->OnDataFetched(state);
    if (_state.warTimeSpan > TimeSpan()) StartRoutine(UpdateTimers());
}

Routine SquadWarsSlotController::UpdateTimers() {
    const TimeSpan tick(0, 0, 1);
    while (_state.warTimeSpan > TimeSpan()) {
        _state.warTimeSpan = _state.warTimeSpan - tick;
        _state.participationTimeSpan = _state.participationTimeSpan - tick;
        if (const Ref<SquadWarsSlotView> view = GetView())
            view->SetTimerValue(_state.warTimeSpan, _state.participationTimeSpan, _state.isPlayerInWar);
        co_await Seconds(1);
    }
    co_await Seconds(1);
    OnConnected();
}

void SquadWarsSlotController::OnButtonClick() {
    SlotControllerBase::OnButtonClick();
    const Ref<ui::ScreenViewPresenter>& presenter = ViewPresenter();
    if (!IsUnlocked()) {
        if (const Ref<SquadWarsSlotView> view = GetView()) view->WiggleLock();
        return;
    }
    if (!presenter) return;
    if (!_state.playerHasClan) {
        if (auto screen =
                presenter->PresentScreenViewController<ClanScreenViewController>(menus::MenusScreen::ClanScreen))
            screen->InitializeWithoutSquad(ClanTabs::FindSquad);
        return;
    }
    if (_clanWarInfo) {
        if (const auto link = _clanWarInfo->GetDeepLink()) link->Process(*presenter);
    }
}

}  // namespace karvex::clans
