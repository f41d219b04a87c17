#include "game/liveevents/seasonal/zivazaru/zivaz_aru_event.h"

#include <charconv>

#include "base/fields.h"
#include "base/guard.h"
#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/map/missions.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/liveevents/live_events_analytics.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents::zivazaru {

// The handler

void ZivazAruLiveEventHandler::ReportResultRequest::LevelResult::Describe(Fields& fields) {
    fields("scoreDelta", scoreDelta);
    fields("headshots", headshots);
    fields("kills", kills);
    fields("roundType", roundType);
    fields("won", won);
    fields("weaponId", weaponId);
}

void ZivazAruLiveEventHandler::ReportResultRequest::Describe(Fields& fields) {
    fields("eventId", eventId);
    fields("result", result);
}

void ZivazAruLiveEventHandler::StartLevel(const std::string& eventId,
                                          std::function<void(bool success, const std::string& code)> callback) {
    _communication.SendRequest(
        routeBuilder.RouteForAction(startLevelRoute),
        net::JsonObjectInterfaceAdapter::FromClass(StartLevelRequest{.eventId = eventId}),
        metagame::TypedAnswer<StartLevelResponse>(
            [callback = std::move(callback)](bool success, const StartLevelResponse& response) {
                if (!callback) return;
                // A failure without a code of its own is still one.
                callback(success, success || !response.code.empty() ? response.code : std::string("KVX-000"));
            }));
}

void ZivazAruLiveEventHandler::ReportLevelResult(
    const std::string& eventId, int scoreDelta, int headshots, int kills, int roundType, bool won,
    const std::string& weaponId, std::function<void(bool success, const std::string& message)> callback) {
    const ReportResultRequest request{.eventId = eventId,
                                      .result = {.scoreDelta = scoreDelta,
                                                 .headshots = headshots,
                                                 .kills = kills,
                                                 .roundType = roundType,
                                                 .won = won,
                                                 .weaponId = weaponId}};
    _communication.SendRequest(
        routeBuilder.RouteForAction(reportResultRoute), net::JsonObjectInterfaceAdapter::FromClass(request),
        metagame::TypedAnswer<ReportResultResponse>(
            [callback = std::move(callback)](bool success, const ReportResultResponse& response) {
                if (callback) callback(success, response.msg);
            }));
}

// The service

ZivazAruLiveEventService::ZivazAruLiveEventService(LiveEventsService& liveEventsService,
                                                   metagame::IMetagameCommunication& communication)
    : _logger({"zivaz-aru-live-event", "live-events"}),
      _liveEventsService(&liveEventsService),
      _metagameCommunication(&communication),
      _handler(communication) {}

void ZivazAruLiveEventService::ReportLevelResult(
    int scoreDelta, int headshots, int kills, int roundType, bool won, const std::string& weaponId,
    std::function<void(bool success, const std::string& message)> callback) {
    // A tournament level marked as the event's with no event started for it (the flag outlived a restart) has
    // nowhere to report: the caller hears a failure, as from an unanswered request.
    if (_playingEventId.empty()) {
        _logger.LogError("A zivaz-aru level ended with no event to report it to");
        if (callback) callback(false, {});
        return;
    }
    _handler.ReportLevelResult(_playingEventId, scoreDelta, headshots, kills, roundType, won, weaponId,
                               std::move(callback));
}

// The presentation

ZivazAruLiveEventPresentation::ZivazAruLiveEventPresentation(
    const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter, ui::WindowFactory& windowRepository,
    ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
    ui::PopupFactory& popupFactory)
    : Tracked(),
      LiveEventPresentation(liveEvent, std::move(viewPresenter), windowRepository, viewSpawner, popupViewSpawner,
                            logger.WithTags({"zivaz-aru"}), popupFactory),
      _missionsView(windowRepository.Get<campaign::Missions>()),
      _zivazAruLiveEventService(&App::ServicesProvider().GetZivazAruLiveEventService()) {}

ZivazAruLiveEventPresentation::~ZivazAruLiveEventPresentation() = default;

void ZivazAruLiveEventPresentation::GoButton() {
    App::MenuMusic().PlayButtonPressClip();
    TryStartZivazAruGameplay();
}

int ZivazAruLiveEventPresentation::SelectTheZivazAruLevelBasedOnEquippedWeapon(std::string_view tier) {
    int value = 0;
    const auto [end, error] = std::from_chars(tier.data(), tier.data() + tier.size(), value);
    if (error != std::errc() || end != tier.data() + tier.size()) value = 0;
    if (value <= 5) return 0;
    if (value <= 7) return 1;
    if (value <= 12) return 2;
    if (value <= 18) return 3;
    return 4;
}

Ref<challenges::TournamentRepetitionLevelData> ZivazAruLiveEventPresentation::GetTournamentRepetitionLevelData() {
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    const int index = SelectTheZivazAruLevelBasedOnEquippedWeapon(weapon ? weapon->Tier() : std::string_view());
    challenges::TournamentManager& manager = App::TournamentManager();
    // A week whose tournament lacks that difficulty (or its level) has no level to offer: nothing starts, and the
    // tournament's own difficulty stays as it was.
    if (!manager.GetDifficultyData(index)) return nullptr;
    manager.SetDifficultyLevel(index);
    const std::vector<Ref<challenges::TournamentRepetitionLevelData>> levels = manager.Levels();
    return index < static_cast<int>(levels.size()) ? levels[static_cast<std::size_t>(index)] : nullptr;
}

void ZivazAruLiveEventPresentation::TryStartZivazAruGameplay() {
    // Asked for again after the Go button's: the menus play a clip once a frame, so one press still sounds once.
    App::MenuMusic().PlayButtonPressClip();
    LiveEventsAnalytics::LogClickStartMission(_liveEventId);
    // The event is looked up afresh (reloads replace it); one that has left the list has no level to start.
    const LiveEvent* event = Event();
    if (!event) return;
    if (!IsWeaponCategoryValid()) {
        ShowInvalidWeaponCategoryPopup();
        return;
    }
    _currentSelectedTournamentLevel = GetTournamentRepetitionLevelData();
    // Without a level nothing starts. Asked before the energy, as the level's cost is what the energy is checked
    // against.
    if (!_currentSelectedTournamentLevel) return;
    if (!HasEnergy(event->energyType, _currentSelectedTournamentLevel->EnergyCost())) {
        ShowBuyEnergyPopup(event->energyType);
        return;
    }
    LiveEventsAnalytics::LogStartLevel(*event);
    SpawnLoadingAndErrorPopup()->ShowLoading(false);
    // The event whose go was pressed: the hub's current event may be another one, reached through its sister.
    _zivazAruLiveEventService->GetHandler().StartLevel(
        _liveEventId,
        Guard(this, [this](bool success, const std::string& code) { StartLevelCallBack(success, code); }));
}

void ZivazAruLiveEventPresentation::StartLevelCallBack(bool success, const std::string& responseCode) {
    challenges::TournamentManager& manager = App::TournamentManager();
    if (!success) {
        SpawnLoadingAndErrorPopup()->ShowError(responseCode);
        manager.SetIsLiveEvent(false);
        return;
    }
    _zivazAruLiveEventService->SetPlayingEventId(_liveEventId);
    manager.IncrementPlayCount();
    SetLiveEventMenusToShowAfterGameplay();
    const Ref<campaign::LevelData> selected = App::SelectedLevel();
    if (!selected || !selected->IsTournament()) App::SetSelectedLevel(_currentSelectedTournamentLevel);
    manager.SetIsLiveEvent(true);
    _missionsView->StartMission();
}

}  // namespace karvex::liveevents::zivazaru
