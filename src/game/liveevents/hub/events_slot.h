#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/time_span.h"
#include "engine/content/asset.h"
#include "engine/widgets/sprite.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/slot_table.h"
#include "game/liveevents/config/live_events_config.h"
#include "game/liveevents/model/live_event.h"

namespace karvex::app {
class IDataFetchStatusReportWithError;
}

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::home {
class ImageComponentView;
class LoadingComponentView;
class LockComponentView;
class OfflineComponentView;
class PipNotificationComponentView;
class TabComponentView;
class TimerComponentView;
}  // namespace karvex::home

namespace karvex::liveevents {

class LiveEventsService;

/// The pictures of the events card, by kind of event; in the bundle "event-slot-image-data".
class EventSlotImagesData : public Asset {
public:
    struct EventData {
        LiveEventType liveEventType = LiveEventType::None;
        std::vector<Ref<Texture>> sprites;

        void Describe(Fields& fields);
        LiveEventType LiveLiveEventType() const { return liveEventType; }
        const std::vector<Ref<Texture>>& Sprites() const { return sprites; }
    };

    void Describe(Fields& fields) override;

    /// The first picture of the first entry of that kind.
    std::optional<Sprite> GetEventImage(LiveEventType liveEventType) const;

    std::vector<EventData> eventsData;
};

/// The live-events card: its pictures, tabs, countdown, pip and lock.
class EventsSlotView : public home::BaseSlotView {
public:
    void Describe(Fields& fields) override;

    void Setup(std::function<bool()> isUnlocked, bool isMetagameConnected, std::function<void()> onButtonClicked);
    void OnDataFetchStarted();
    void OnDataFetchFinished(bool isUnlocked, const LiveEventsCampaignRequirements& requirements);
    void OnBundlesReady(int eventsDataCount, int notificationCount, bool wasUnlockedRightNow,
                        const home::SlotInputs::UnlockCardAnim& unlockAnim, std::function<void()> onFinish);
    void SelectTab(int imageIndex, const std::optional<Sprite>& sprite);
    void SetTimerValue(TimeSpan eventTimeSpan, bool isRunning);
    void WiggleLock();
    void OnDisconnect();

private:
    Ref<home::TabComponentView> _tabComponentView;
    Ref<home::OfflineComponentView> _offlineComponentView;
    Ref<home::LoadingComponentView> _loadingComponentView;
    Ref<home::LockComponentView> _lockComponentView;
    Ref<home::ImageComponentView> _imageComponentView;
    Ref<home::TimerComponentView> _timerComponentView;
    Ref<home::PipNotificationComponentView> _pipNotificationComponentView;
    /// Between a disconnection and the next data check: an unlock animation that ends meanwhile shows nothing.
    bool _isOffline = false;
};

/// Shows up to three running events in turn, each with its countdown, or else the next one to start; leads to the
/// events hub.
class EventsSlotController : public home::BaseSlotController<EventsSlotView> {
public:
    static constexpr int MaxEvents = 3;
    static constexpr float SwitchSeconds = 5;
    static constexpr std::string_view ImagesBundle = "event-slot-image-data";
    static constexpr std::string_view ImagesAsset = "EventSlotImages";

    /// One event as the card lists it: its picture, the event as it was when listed, and the time left to its end, or
    /// to its start when it is only announced.
    class EventData {
    public:
        EventData(std::optional<Sprite> eventSprite, liveevents::LiveEvent liveEvent, TimeSpan eventTimeSpan)
            : _eventSprite(std::move(eventSprite)), _liveEvent(std::move(liveEvent)), _eventTimeSpan(eventTimeSpan) {}

        const std::optional<Sprite>& EventSprite() const { return _eventSprite; }
        const liveevents::LiveEvent& LiveEvent() const { return _liveEvent; }
        TimeSpan EventTimeSpan() const { return _eventTimeSpan; }
        void SubtractTime(TimeSpan span) { _eventTimeSpan = _eventTimeSpan - span; }

    private:
        std::optional<Sprite> _eventSprite;
        // A copy: the service replaces its list of events at each fetch, which the card outlives.
        liveevents::LiveEvent _liveEvent;
        TimeSpan _eventTimeSpan;
    };

    EventsSlotController(const std::string& slotID, const home::SlotInputs& inputs);
    ~EventsSlotController() override;

    void Present() override;
    void Dismiss() override;
    core::IRoutineHelper& RoutineHelper() const override { return *_routineHelper; }
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override;
    std::vector<EventData> GetEventsData(const EventSlotImagesData& images);
    // Read by the tests.
    const std::vector<EventData>& ShownEvents() const { return _eventDatas; }
    /// The event the card shows now; none before the first selection. Kept as its index in the list rather than apart:
    /// the list is rebuilt at each reload, and an entry held apart would miss the countdown's ticks.
    const EventData* SelectedEventData() const;
    int NotificationCount() const { return _notificationCount; }

protected:
    void OnButtonClick() override;

private:
    void StartDataFetchCheck();
    void OnAllDataFetched();
    void OnBundlesReady();
    void IncrementEventTabSelection();
    void UpdateTimerText();
    void OnDisconnected();
    Routine UpdateTimers();
    Routine SwitchEventTabsBasedInTimer();
    LiveEventsService* _liveEventsService;
    core::IRoutineHelper* _routineHelper;
    metagame::IMetagameStatus* _metagameStatus;
    /// The live events' fetcher only.
    std::vector<app::IDataFetchStatusReportWithError*> _dataFetchers;
    home::SlotInputs::UnlockCardAnim _unlockAnim;
    int _tabSelectionIndex = -1;
    std::vector<EventData> _eventDatas;
    int _notificationCount = 0;
};

}  // namespace karvex::liveevents
