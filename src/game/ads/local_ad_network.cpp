#include "game/ads/local_ad_network.h"

#include "base/fields.h"
#include "base/log.h"
#include "engine/device/settings.h"
#include "engine/routines/waits.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"

namespace karvex::ads {
namespace {

using localization::Localization;

Global<LocalAdNetwork> shared;

}  // namespace

void LocalAdSettings::Describe(Fields& fields) {
    fields("localNetwork", localNetwork);
    fields("outcome", outcome);
    fields("seconds", seconds);
}

LocalAdSettings LocalAdSettings::Read() {
    return Settings::Read<LocalAdSettings>("ads");
}

bool LocalAdNetwork::IsSwitchedOn() {
    return LocalAdSettings::Read().localNetwork;
}

LocalAdNetwork& LocalAdNetwork::Shared() {
    return *shared;
}

// The settings are read again on each call, so the answer follows what Settings::Read returns at
// that moment. Interstitials are refused whatever the settings say.
bool LocalAdNetwork::IsReady(sdk::AdFormat format) const {
    return format == sdk::AdFormat::RewardedVideo && !_showing && IsSwitchedOn();
}

void LocalAdNetwork::Raise(sdk::AdEvent::Kind kind, const std::string& placement, std::string error) {
    sdk::AdEvent event{.kind = kind, .format = sdk::AdFormat::RewardedVideo};
    event.placement = placement;
    event.error = std::move(error);
    if (kind == sdk::AdEvent::Kind::ImpressionData) {
        // The ads analytics turn this unit name into the event type: "rewarded_video" becomes
        // "rewardedVideo".
        event.adUnit = "rewarded_video";
        event.network = "local";
        event.instanceName = "placeholder";
        event.country = "none";
    }
    if (kind == sdk::AdEvent::Kind::Rewarded || kind == sdk::AdEvent::Kind::Clicked) {
        event.rewardName = "reward";
        event.rewardAmount = 1;
    }
    Events(event);
}

void LocalAdNetwork::Show(sdk::AdFormat format, std::string_view placementName,
                          std::function<void(sdk::AdResult)> onClosed) {
    // The callback below runs after this call has returned, when the caller's view may point at
    // nothing, so the name is copied.
    const std::string placement(placementName);
    auto closed = [onClosed = std::move(onClosed)](sdk::AdResult result) {
        if (onClosed) onClosed(result);
    };
    // Refused before anything is raised: the caller gets NotAvailable, and listeners to the events
    // hear nothing.
    if (!IsReady(format)) return closed(sdk::AdResult::NotAvailable);
    const LocalAdSettings settings = LocalAdSettings::Read();
    const Ref<ui::PopupFactory> popups = FindObjectOfType<ui::PopupFactory>();
    if (settings.outcome == "failed" || !popups) {
        Raise(sdk::AdEvent::Kind::ShowFailed, placement,
              popups ? "the settings fail every video" : "nothing to draw on");
        return closed(sdk::AdResult::Failed);
    }
    const Ref<LocalAdVideo> video = popups->Get<LocalAdVideo>();
    // Set before the signal, so that a listener asking IsReady in response already gets false.
    _showing = true;
    AvailabilityChanged();
    Raise(sdk::AdEvent::Kind::ImpressionData, placement);
    Raise(sdk::AdEvent::Kind::Opened, placement);
    // An outcome other than "earned" or "failed" lands here as a video that plays but earns
    // nothing.
    video->Play(settings.seconds, settings.outcome == "earned", [this, placement, closed](bool earned) {
        // Cleared first, so that whoever handles the events or the result can already ask for
        // another video.
        _showing = false;
        if (earned) Raise(sdk::AdEvent::Kind::Rewarded, placement);
        Raise(sdk::AdEvent::Kind::Closed, placement);
        closed(earned ? sdk::AdResult::Completed : sdk::AdResult::Skipped);
        AvailabilityChanged();
    });
}

KARVEX_COMPONENT(LocalAdVideo);

void LocalAdVideo::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_countdown", _countdown);
    fields.Method("OnClose", &LocalAdVideo::OnClose);
}

void LocalAdVideo::Play(int seconds, bool earnOnEnd, std::function<void(bool)> done) {
    _done = std::move(done);
    // A negative length counts as zero: -3 gives 0, and the countdown ends without a wait.
    _secondsLeft = std::max(0, seconds);
    _earnOnEnd = earnOnEnd;
    _earned = false;
    SetCanDismiss(false);
    ShowCountdown();
    Show();
    _routine = StartRoutine(CountDown());
}

Routine LocalAdVideo::CountDown() {
    while (_secondsLeft > 0) {
        co_await RealSeconds(1);
        --_secondsLeft;
        ShowCountdown();
    }
    // Reaching zero settles the reward but leaves the popup open. With 5 seconds, a close after 3
    // finds this still false and reports a skip.
    _earned = _earnOnEnd;
    // Drawn again because the loop's last drawing at zero came before the reward was settled.
    ShowCountdown();
}

void LocalAdVideo::ShowCountdown() {
    if (_secondsLeft > 0) {
        _countdown->SetText(Localization::Format("AdVideoCountdown", _secondsLeft));
    } else {
        _countdown->SetText(Localization::Get(_earned ? "AdVideoEarned" : "AdVideoOver"));
    }
}

void LocalAdVideo::OnClose() {
    // An empty callback means that no video is running, so a second tap on the button does
    // nothing.
    if (!_done) return;
    StopRoutine(_routine);
    Finish();
}

void LocalAdVideo::Finish() {
    // Taken out before the popup is dismissed, so that the callback runs once and may start a new
    // video here without its own callback being wiped.
    auto done = std::move(_done);
    // A moved-from std::function has an unspecified value, and OnClose relies on this one being
    // empty.
    _done = {};
    SetCanDismiss(true);
    Dismiss(true);
    Log::Catching([&] { done(_earned); }, "Ending the local video");
}

}  // namespace karvex::ads
