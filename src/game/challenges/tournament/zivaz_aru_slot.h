/*
 * Pairs the view of one home-screen card with the controller that drives it. The controller takes
 * part in the home screen through the overrides of its slot base class and holds plain pointers to
 * the routine helper, the metagame status and the tournament manager. The view holds references to
 * its loading, lock, offline, timer and picture components and is handed plain values such as a
 * sprite, flags, mission numbers and a time span. It answers through the callbacks given to Setup
 * and OnBundleReady.
 */
#pragma once

#include <functional>
#include <string>

#include "base/time_span.h"
#include "engine/widgets/sprite.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/slot_table.h"

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::home {
class ImageComponentView;
class LoadingComponentView;
class LockComponentView;
class OfflineComponentView;
class TimerComponentView;
}  // namespace karvex::home

namespace karvex::challenges {

class TournamentManager;

/// The zivaz-aru card of the home screen: the week's picture with its countdown, or a padlock with what unlocks it.
class ZivazAruSlotView : public home::BaseSlotView {
public:
    void Describe(Fields& fields) override;

    // The unlock state comes as a function here, so it can be asked again at any later moment,
    // while OnBundleReady gets a bool fixed when the call is made.
    void Setup(std::function<bool()> isUnlocked, std::function<void()> onButtonClicked);
    void OnConnect();
    void OnDisconnect();
    void OnBundleReady(const std::optional<Sprite>& sprite, bool isUnlocked, int minPrimaryMission,
                       int minSpecOpsMission, int region, bool wasUnlockedRightNow,
                       const home::SlotInputs::UnlockCardAnim& unlockAnim, std::function<void()> onFinish);
    void SetTimerValue(TimeSpan timeSpan, bool isRunning);
    void WiggleLock();

private:
    void OnDismiss() override;

    Ref<home::LoadingComponentView> _loadingComponentView;
    Ref<home::LockComponentView> _lockComponentView;
    Ref<home::OfflineComponentView> _offlineComponentView;
    Ref<home::TimerComponentView> _timerComponentView;
    Ref<home::ImageComponentView> _imageComponentView;
};

/// "zaru-slot": loads the week's content and leads to the tournament once it is unlocked; reloads when the week ends.
class ZivazAruSlotController : public home::BaseSlotController<ZivazAruSlotView> {
public:
    static constexpr std::string_view SlotImageBundleName = "zaru-slot-images";

    ZivazAruSlotController(const std::string& slotID, const home::SlotInputs& inputs);
    ~ZivazAruSlotController() override;

    bool IsUnlocked() const override;
    void Setup(home::ISlotContainer& slotContainer, const std::string& assetReferencePath, const std::string& assetName,
               SceneObject& parent) override;
    void Present() override;
    void Dismiss() override;
    // Dereferenced without a check, so _routineHelper must point to a helper before anyone asks
    // for it.
    core::IRoutineHelper& RoutineHelper() const override { return *_routineHelper; }
    /// The card waits for no server data.
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override { return {}; }

protected:
    void OnButtonClick() override;

private:
    void OnConnected();
    void OnDisconnected();
    void OnTournamentChanged();
    void OnBundleReady();
    void OnFinish();
    Routine UpdateTimer();
    void Unsubscribe();

    // These three are plain pointers that keep nothing alive: what they point to has to outlast
    // the controller's use of it.
    core::IRoutineHelper* _routineHelper;
    metagame::IMetagameStatus* _metagameStatus;
    TournamentManager* _tournamentManager;
    home::SlotInputs::UnlockCardAnim _unlockAnim;
};

}  // namespace karvex::challenges
