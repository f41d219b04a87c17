#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/widgets/sprite.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/slot_table.h"

namespace karvex {
class Label;
}

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::home {
class ImageComponentView;
class LoadingComponentView;
class LockComponentView;
class OfflineComponentView;
}  // namespace karvex::home

namespace karvex::pvp {

class MultiplayerManager;

/// The PvP card of the home screen: a padlock and the requirement while the arena is locked, else the trophies.
class PvpSlotView : public home::BaseSlotView {
public:
    struct TrophyData {
        Ref<SceneObject> trophyRoot;
        Ref<Label> trophyText;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    void Setup(std::function<bool()> isUnlocked, std::function<void()> onButtonClicked, bool isMetagameConnected);
    void OnConnected();
    void OnDataFetched(bool isFeatureEnabled, int requiredCity, int requiredPrimaryMission, int requiredSpecOpsMission);
    void OnDisconnected();
    void OnBundlesReady(const std::optional<Sprite>& image, int trophiesCount, bool wasUnlockedRightNow,
                        const home::SlotInputs::UnlockCardAnim& unlockAnim, std::function<void()> onFinish);
    void WiggleLock();
    virtual void EnableTrophyRoot(bool state);
    virtual void SetTrophyText(const std::string& text);

private:
    Ref<home::OfflineComponentView> _offlineComponentView;
    Ref<home::LoadingComponentView> _loadingComponentView;
    Ref<home::LockComponentView> _lockComponentView;
    Ref<home::ImageComponentView> _imageComponentView;
    TrophyData _trophyData;
    bool _isFeatureEnabled = false;
    /// Between a disconnection and the next connection: an unlock animation that ends meanwhile unlocks nothing.
    bool _isOffline = false;
};

/// Leads to the PvP hub once the arena is unlocked; waits for the league progress to show the trophies.
class PvpSlotController : public home::BaseSlotController<PvpSlotView> {
public:
    /// The content bundle that holds the card's pictures.
    static constexpr std::string_view slotImagesBundle = "pvp-slot-images";

    PvpSlotController(const std::string& slotID, const home::SlotInputs& inputs);
    ~PvpSlotController() override;

    void Setup(home::ISlotContainer& slotContainer, const std::string& assetReferencePath, const std::string& assetName,
               SceneObject& parent) override;
    void Present() override;
    void Dismiss() override;
    core::IRoutineHelper& RoutineHelper() const override { return *_routineHelper; }
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override;

protected:
    void OnButtonClick() override;

private:
    void OnConnected();
    void OnDisconnected();
    void OnAllDataFetched();
    void OnBundlesReady();
    core::IRoutineHelper* _routineHelper;
    metagame::IMetagameStatus* _metagameStatus;
    MultiplayerManager* _multiplayerManager;
    /// The league progress only.
    std::vector<app::IDataFetchStatusReport*> _dataFetchers;
    home::SlotInputs::UnlockCardAnim _unlockAnim;
};

}  // namespace karvex::pvp
