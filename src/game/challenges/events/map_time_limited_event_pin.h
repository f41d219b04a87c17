#pragma once

#include "base/date_time.h"
#include "base/ref.h"
#include "engine/routines/routine.h"
#include "engine/scene/component.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex
namespace karvex::liveevents {
struct LiveEvent;
}

namespace karvex::challenges {

/// The events pin on a city's page: the title, the countdown to the end of the running live event or to the start of
/// the next, and now and then a hint that prizes wait or that an event is ending. Its button opens the events hub.
class MapTimeLimitedEventPin : public Component {
public:
    static constexpr const char* localizationKeyEventComingSoon = "CityComingSoon";
    static constexpr const char* localizationKeyLiveEventsName = "LiveEventEvents";
    static constexpr const char* localizationKeyHintCollectRewards = "LiveEventNotificationPrizeToClaimTitle";
    static constexpr const char* localizationKeyHintEventEnding = "LiveEventNotificationEventEndingContent";
    static constexpr const char* playerPrefsKeyLastTimePinHintShowed = "LiveEventsPinHintShowed";
    static constexpr float pinHeight = 172;
    static constexpr float pinPositionY = -3;

    void Describe(Fields& fields) override;

    static bool CanShow();
    void UpdatePinState();
    /// The pin's touch area; the map wires its press to the events hub, since a pin knows no menu screens.
    const Ref<Button>& PinButton() const { return _button; }

    static const liveevents::LiveEvent* GetActiveEventOrClosestEvent();
    static bool HasActiveOrClosestLiveEvent() { return GetActiveEventOrClosestEvent() != nullptr; }
    static DateTime GetRightEventDateBasedOnEventState(const liveevents::LiveEvent& liveEvent);
    static bool ShouldShowPinHint();
    static DateTime GetLastTimeThePinHintWasShowed();
    static void SaveLastTimeThePinHintWasShowed();
    static int GetHoursToShowNextPinHint();
    void UpdateHint(const std::string& localizedText);
    void UpdateUi();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    Routine Countdown();
    void ChooseHint();

    Ref<Label> _labelTimeLeft;
    Ref<SceneObject> _hint;
    Ref<Image> _texturePin;
    Ref<Label> _labelTitle;
    Ref<Label> _labelHint;
    Ref<Button> _button;

    RoutineHandle _countdown;
    bool _listening = false;
};

}  // namespace karvex::challenges
