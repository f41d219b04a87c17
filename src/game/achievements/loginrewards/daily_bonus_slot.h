#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/widgets/sprite.h"
#include "game/achievements/loginrewards/login_rewards_data.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/slot_table.h"

namespace karvex::home {
class ImageComponentView;
class LoadingComponentView;
class LockComponentView;
class OfflineComponentView;
class PipNotificationComponentView;
}  // namespace karvex::home

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::achievements {

class LoginRewardsService;

/// The daily-bonus card: its picture, the count of days to collect, and the padlock of the level that opens it.
class DailyBonusSlotView : public home::BaseSlotView {
public:
    void Describe(Fields& fields) override;

    void Setup(std::function<bool()> isUnlocked, std::function<void()> onButtonPressed);
    void OnConnected(bool isBundleReady);
    void OnBundlesReady(const std::optional<Sprite>& image, int pipNotificationCount, bool isUnlocked, int requiredCity,
                        int requiredPrimaryMission);
    void OnDisconnected();
    void WiggleLock();

private:
    Ref<home::OfflineComponentView> _offlineComponentView;
    Ref<home::LoadingComponentView> _loadingComponentView;
    Ref<home::ImageComponentView> _imageComponentView;
    Ref<home::PipNotificationComponentView> _pipNotificationComponentView;
    Ref<home::LockComponentView> _lockComponentView;
};

/// "daily-bonus-slot": opens the login-rewards popup, or shakes its padlock while the server names a mission to win
/// first.
class DailyBonusSlotController : public home::BaseSlotController<DailyBonusSlotView> {
public:
    static constexpr std::string_view slotImageBundleName = "daily-bonus-slot-images";

    DailyBonusSlotController(const std::string& slotID, const home::SlotInputs& inputs);
    ~DailyBonusSlotController() override;

    /// While the remote configuration "LoginRewardsConfig" is on.
    bool IsValid() const override;
    void Setup(home::ISlotContainer& slotContainer, const std::string& assetReferencePath, const std::string& assetName,
               SceneObject& parent) override;
    void Present() override;
    void Dismiss() override;
    core::IRoutineHelper& RoutineHelper() const override { return *_routineHelper; }
    /// The card waits for no server data.
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override { return {}; }

    int PipNotificationCount() const { return _pipNotificationCount; }
    bool Unlocked() const { return _isUnlocked; }

protected:
    void OnButtonClick() override;

private:
    void StartDataFetchCheck();
    void OnRewardsFetched();
    void OnBundleReady();
    void OnDisconnected();

    bool SlotAssetLoaderIsReady();

    metagame::IMetagameStatus* _metagameStatus;
    LoginRewardsService& _loginRewardsService;
    // The card runs no routine of its own; the base still asks for a helper.
    core::IRoutineHelper* _routineHelper;
    int _pipNotificationCount = 0;
    /// The login-reward tracks last read.
    std::vector<LoginReward> _tracks;
    bool _isUnlocked = true;
    int _requiredPrimaryMission = 0;
    int _requiredCity = 0;
};

}  // namespace karvex::achievements
