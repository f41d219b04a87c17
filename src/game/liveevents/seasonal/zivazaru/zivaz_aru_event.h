#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/logging/tag_logger.h"
#include "framework/core/services/service_list.h"
#include "game/app/services/service_listeners.h"
#include "game/liveevents/model/live_event_data.h"
#include "game/liveevents/screens/live_event_presentation.h"
#include "game/metagame/core/handler.h"

namespace karvex::challenges {
class TournamentRepetitionLevelData;
}

namespace karvex::campaign {
class Missions;
}

namespace karvex::liveevents {
class LiveEventsService;
}

namespace karvex::liveevents::zivazaru {

/// The zivaz-aru live event's game-server handler: a level of the event starts, and its result is reported. Each
/// request names its event, given by the caller (the presentation's event, the service's event being played), rather
/// than the live events' current one, so the handler needs no live-events service of its own.
class ZivazAruLiveEventHandler {
public:
    static constexpr std::string_view handlerName = "liveEventZivazAru";
    /// Shared by every instance, made once.
    static constexpr net::RouteBuilder routeBuilder{"metagame", handlerName};
    static constexpr std::string_view startLevelRoute = "startLevel";
    static constexpr std::string_view reportResultRoute = "reportResult";

    using StartLevelRequest = EventIdRequest;
    /// Nothing beyond the code and the message.
    using StartLevelResponse = metagame::BasePayloadResponse;

    struct ReportResultRequest {
        /// The level's result, as the event counts it.
        struct LevelResult {
            /// Tournament points earned and not yet reported.
            int scoreDelta = 0;
            int headshots = 0;
            int kills = 0;
            /// The level's difficulty, from 1.
            int roundType = 1;
            bool won = false;
            std::string weaponId;

            void Describe(Fields& fields);
        };

        std::string eventId;
        LevelResult result;

        void Describe(Fields& fields);
    };
    /// Nothing beyond the code and the message.
    using ReportResultResponse = metagame::BasePayloadResponse;

    explicit ZivazAruLiveEventHandler(metagame::IMetagameCommunication& communication)
        : _communication(communication) {}

    /// For the event whose go button was pressed; the callback hears the verdict and the answer's code.
    void StartLevel(const std::string& eventId,
                    std::function<void(bool success, const std::string& code)> callback = {});
    /// The callback hears the verdict and the answer's message.
    void ReportLevelResult(const std::string& eventId, int scoreDelta, int headshots, int kills, int roundType,
                           bool won, const std::string& weaponId,
                           std::function<void(bool success, const std::string& message)> callback = {});

private:
    metagame::IMetagameCommunication& _communication;
};

/// Links the zivaz-aru live event to the tournament's levels: it holds the handler and the event being played.
/// Its disposal and the scene changes need nothing: the empty steps of its bases serve for them.
class ZivazAruLiveEventService final : public core::IService, public app::IServiceSceneChangeListener {
public:
    ZivazAruLiveEventService(LiveEventsService& liveEventsService, metagame::IMetagameCommunication& communication);

    ZivazAruLiveEventHandler& GetHandler() { return _handler; }
    void SetPlayingEventId(std::string eventId) { _playingEventId = std::move(eventId); }
    /// Reports a tournament level played for the event, with the tournament's points and round.
    void ReportLevelResult(int scoreDelta, int headshots, int kills, int roundType, bool won,
                           const std::string& weaponId,
                           std::function<void(bool success, const std::string& message)> callback = {});

private:
    core::TagLogger _logger;
    Ref<LiveEventsService> _liveEventsService;
    Ref<metagame::IMetagameCommunication> _metagameCommunication;
    ZivazAruLiveEventHandler _handler;
    /// The event whose level was started, kept for the level's report: by the end of the level the live events'
    /// current event may be another (the hub's sister event, or none after a reload).
    std::string _playingEventId;
};

/// The zivaz-aru event's go button: a tournament level by the tier of the player's weapon, started for this event.
class ZivazAruLiveEventPresentation final : public Tracked, public LiveEventPresentation {
public:
    ZivazAruLiveEventPresentation(const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter,
                                  ui::WindowFactory& windowRepository, ui::IViewSpawner& viewSpawner,
                                  ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
                                  ui::PopupFactory& popupFactory);
    ~ZivazAruLiveEventPresentation() override;

    void GoButton() override;
    void TryStartZivazAruGameplay();
    Ref<challenges::TournamentRepetitionLevelData> GetTournamentRepetitionLevelData();
    /// The difficulty of a weapon's tier text: 0 up to tier 5, 1 to 7, 2 to 12, 3 to 18, 4 beyond. It takes the tier
    /// rather than reading the equipped weapon itself, so that the table holds for any tier;
    /// `GetTournamentRepetitionLevelData` hands it the selected weapon's.
    static int SelectTheZivazAruLevelBasedOnEquippedWeapon(std::string_view tier);
    void StartLevelCallBack(bool success, const std::string& responseCode);

private:
    // The event and the logger with the mode's tag are the base presentation's.
    /// The preloaded missions view, which starts the chosen level.
    Ref<campaign::Missions> _missionsView;
    Ref<ZivazAruLiveEventService> _zivazAruLiveEventService;
    Ref<challenges::TournamentRepetitionLevelData> _currentSelectedTournamentLevel;
};

}  // namespace karvex::liveevents::zivazaru
