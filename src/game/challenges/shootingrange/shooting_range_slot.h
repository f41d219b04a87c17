#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routines/routine_handle.h"
#include "engine/widgets/sprite.h"
#include "game/challenges/shootingrange/config.h"
#include "game/challenges/shootingrange/model.h"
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
}  // namespace karvex::home

namespace karvex::shootingrange {

class BroadcastMain;
class ClientFlow;
class MetagameExecuteOnConnect;
class ShootingRangeChallengeClient;

/// The shooting range's home card: a padlock and its requirement until the range opens, then its picture with a
/// banner while a free round is waiting.
class ShootingRangeSlotView : public home::BaseSlotView {
public:
    void Describe(Fields& fields) override;

    void Setup(std::function<bool()> isUnlocked, std::function<void()> onClick);
    void OnConnected();
    void OnDisconnect();
    void OnBundleReady(const std::optional<Sprite>& image, bool isUnlocked, bool hasFreeDiamonds, int requiredCity,
                       int requiredPrimaryMission, int requiredSpecOpsMission, bool wasUnlockedRightNow,
                       const home::SlotInputs::UnlockCardAnim& unlockAnim, std::function<void()> onFinish);
    void WiggleLock();

protected:
    void OnDismiss() override;

private:
    Ref<SceneObject> _freeRoundBanner;
    Ref<home::OfflineComponentView> _offlineComponentView;
    Ref<home::LoadingComponentView> _loadingComponentView;
    Ref<home::ImageComponentView> _imageComponentView;
    Ref<home::LockComponentView> _lockComponentView;
};

/// Opens the range as its map pin does, once the player has reached it.
class ShootingRangeSlotController : public home::BaseSlotController<ShootingRangeSlotView> {
public:
    static constexpr const char* slotImageBundle = "shooting-range-images";

    ShootingRangeSlotController(const std::string& slotID, const home::SlotInputs& inputs);
    ~ShootingRangeSlotController() override;

    void Setup(home::ISlotContainer& slotContainer, const std::string& assetReferencePath, const std::string& assetName,
               SceneObject& parent) override;
    void Present() override;
    void Dismiss() override;
    bool IsUnlocked() const override;
    bool IsAllDataFetched() const override { return _isInfoFetched; }
    core::IRoutineHelper& RoutineHelper() const override { return *_routineHelper; }
    /// The card waits for no server data.
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override { return {}; }

protected:
    void OnButtonClick() override;

private:
    void OnConnected();
    void OnDisconnected();
    void OnAllDataFetched();
    void OnBundleReady();
    static Routine OpenShootingRange();

    // The flow is built over the gate, the broadcaster and the client, so they are declared before it: members are
    // made in the order of their declaration.
    std::unique_ptr<MetagameExecuteOnConnect> _metagameExecuteOnConnect;
    std::unique_ptr<BroadcastMain> _broadcastMain;
    std::unique_ptr<ShootingRangeChallengeClient> _client;
    std::unique_ptr<ClientFlow> _clientFlow;
    core::IRoutineHelper* _routineHelper;
    metagame::IMetagameStatus* _metagameStatus;
    home::SlotInputs::UnlockCardAnim _unlockAnim;
    ChallengePtr _shootingRangeChallenge;
    ShootingRangeChallengeConfig _shootingRangeChallengeConfig;
    bool _isInfoFetched = false;
    RoutineHandle _openShootingRangePopupRoutine;
};

}  // namespace karvex::shootingrange
