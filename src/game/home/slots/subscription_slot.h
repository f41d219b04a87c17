/*
 * Declares the subscription card in two halves: a view that holds the widgets and a controller
 * that holds the services and drives it. The controller derives from `BaseSlotController`
 * instantiated with the view type, and the base's calls arrive through its overrides. Connection,
 * bundle, text and timer changes each have their own entry point on the view, so one part of the
 * card can change without a new `Setup`. The pip count and the pending claim are state of the
 * controller.
 */
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/time_span.h"
#include "engine/widgets/sprite.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/slot_table.h"

namespace karvex {
class Label;
}
namespace karvex::metagame {
class IMetagameStatus;
}
namespace karvex::subscriptions {
// Names alone are enough for the pointers and references below; a file that calls through them has
// to include the full types.
class MultiplayerSubscriptionInteractor;
class SinglePlayerSubscriptionInteractor;
struct SubscriptionCheckinResponse;
class SubscriptionPerksLootBoxApplyClaim;
class SubscriptionService;
}  // namespace karvex::subscriptions

namespace karvex::home {

class ImageComponentView;
class LoadingComponentView;
class OfflineComponentView;
class PipNotificationComponentView;
class TimerComponentView;

/// The subscription card: the player's subscription, a pip for a waiting perks box and a countdown to the next.
class SubscriptionSlotView : public BaseSlotView {
public:
    void Describe(Fields& fields) override;

    // The callables are taken by value so that they can be kept after the call; whatever they
    // capture by pointer or reference must live as long as they may be called.
    void Setup(std::function<bool()> isUnlocked, std::function<bool()> isPipNotificationUnlocked,
               std::function<void()> onClick, const std::string& localizedText);
    void OnConnect(bool isBundleReady);
    // The sprite may be absent. The count is a copy, so a later change in the controller reaches
    // the view only through another call.
    void OnBundleReady(const std::optional<Sprite>& sprite, int pipNotificationCount);
    void UpdateLocalization(const std::string& localizedText);
    void SetTimerValue(TimeSpan timeSpan, bool isRunning);
    void OnDisconnect();

protected:
    /// The card goes with its dismissal.
    void OnDismiss() override;

private:
    // A `Ref` turns empty once its object is destroyed, so test it wherever a call can arrive
    // late.
    Ref<LoadingComponentView> _loadingComponentView;
    Ref<OfflineComponentView> _offlineComponentView;
    Ref<ImageComponentView> _imageComponentView;
    Ref<PipNotificationComponentView> _pipNotificationComponentView;
    Ref<TimerComponentView> _timerComponentView;
    Ref<Label> _cardText;
    /// The unlock test handed over by `Setup`.
    std::function<bool()> _isUnlocked;
};

/// Shows the player's subscription; a tap claims a waiting perks box or opens the perks screen. Only with the new
/// perks.
class SubscriptionSlotController : public BaseSlotController<SubscriptionSlotView> {
public:
    static constexpr std::string_view SlotImagesBundle = "subscription-slot-images";
    static constexpr std::string_view AcquisitionBundle = "subscription-acquisition-popup-visual-assets";

    SubscriptionSlotController(const std::string& slotID, const SlotInputs& inputs);
    // Defined out of line because `_claim` points to a type that is incomplete here, and its
    // deleter needs the full one.
    ~SubscriptionSlotController() override;

    void Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath, const std::string& assetName,
               SceneObject& parent) override;
    void Present() override;
    void Dismiss() override;
    bool IsValid() const override;
    bool IsUnlocked() const override;
    core::IRoutineHelper& RoutineHelper() const override { return *_routineHelper; }
    /// The card waits for no server data.
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override { return {}; }

    metagame::IMetagameStatus& MetagameStatus() const { return *_metagameStatus; }
    // Inside the class the bare name finds this method, so the type has to be written with
    // `subscriptions::`; the same goes for the two interactors.
    subscriptions::SubscriptionService& SubscriptionService() const { return *_subscriptionService; }
    subscriptions::SinglePlayerSubscriptionInteractor& SinglePlayerSubscriptionInteractor() const {
        return *_singlePlayerSubscriptionInteractor;
    }
    subscriptions::MultiplayerSubscriptionInteractor& MultiplayerSubscriptionInteractor() const {
        return *_multiplayerSubscriptionInteractor;
    }
    /// The service's last check-in; none before the first.
    const std::optional<subscriptions::SubscriptionCheckinResponse>& CheckinResponse() const;

    int PipNotificationCount() const { return _pipNotificationCount; }
    std::string GetLocalizedTextForCurrentSubscriberStatus() const;
    std::string GetAssetNameForCurrentSubscriberStatus() const;

protected:
    void OnButtonClick() override;

private:
    void OnConnected();
    void OnDisconnected();
    void OnFetchSucceeded();
    void OnBundleReady();
    Routine UpdateTimer();
    bool SlotAssetLoaderIsReady() const;

    // These five pointers have no initialisers and the accessors dereference them unchecked, so
    // the constructor must set each one.
    metagame::IMetagameStatus* _metagameStatus;
    core::IRoutineHelper* _routineHelper;
    subscriptions::SubscriptionService* _subscriptionService;
    subscriptions::SinglePlayerSubscriptionInteractor* _singlePlayerSubscriptionInteractor;
    subscriptions::MultiplayerSubscriptionInteractor* _multiplayerSubscriptionInteractor;
    // Owned here: assigning another claim destroys the one before it, and the last goes with the
    // controller.
    std::unique_ptr<subscriptions::SubscriptionPerksLootBoxApplyClaim> _claim;
    int _pipNotificationCount = 0;
};

}  // namespace karvex::home
