#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/widgets/sprite.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/slot_table.h"

namespace karvex::metagame {
class IMetagameStatus;
}

namespace karvex::store {
class DailyDeals;
}

namespace karvex::home {

class ImageComponentView;
class LoadingComponentView;
class OfflineComponentView;
class PipNotificationComponentView;

/// The packs card: a picture that leads to the pack store's packages.
class PacksSlotView : public BaseSlotView {
public:
    void Describe(Fields& fields) override;

    void Setup(std::function<void()> onButtonPressed);
    void OnConnected(bool isBundleReady);
    void OnBundlesReady(const std::optional<Sprite>& image);
    void OnDisconnected();

private:
    Ref<ImageComponentView> _imageComponentView;
    Ref<OfflineComponentView> _offlineComponentView;
    Ref<LoadingComponentView> _loadingComponentView;
};

/// Opens the pack store on its packages tab.
class PacksSlotController : public BaseSlotController<PacksSlotView> {
public:
    static constexpr std::string_view slotImageBundleName = "pack-slot-images";

    PacksSlotController(const std::string& slotID, const SlotInputs& inputs);
    ~PacksSlotController() override;

    void Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath, const std::string& assetName,
               SceneObject& parent) override;
    void Present() override;
    void Dismiss() override;
    core::IRoutineHelper& RoutineHelper() const override { return *_routineHelper; }
    /// The card waits for no server data.
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override { return {}; }

protected:
    void OnButtonClick() override;

private:
    void OnConnected();
    void OnBundleReady();
    void OnDisconnected();

    metagame::IMetagameStatus* _metagameStatus;
    // The card runs no routine of its own; the base still asks for a helper.
    core::IRoutineHelper* _routineHelper;
};

/// The daily-deal card: a picture with a badge counting today's free deals not yet taken.
class DailyDealSlotView : public BaseSlotView {
public:
    void Describe(Fields& fields) override;

    void Setup(std::function<void()> onButtonPressed);
    void OnConnected(bool isBundleReady);
    void OnBundlesReady(const std::optional<Sprite>& image, int pipNotificationCount);
    void OnDisconnected();

private:
    Ref<OfflineComponentView> _offlineComponentView;
    Ref<LoadingComponentView> _loadingComponentView;
    Ref<ImageComponentView> _imageComponentView;
    Ref<PipNotificationComponentView> _pipNotificationComponentView;
};

/// Opens the pack store on its daily deals, after asking for today's deals to count the free ones.
class DailyDealSlotController : public BaseSlotController<DailyDealSlotView> {
public:
    static constexpr std::string_view slotImageBundleName = "daily-deal-slot-images";

    /// The deals are made from the application's status, repository and connection.
    DailyDealSlotController(const std::string& slotID, const SlotInputs& inputs);
    DailyDealSlotController(const std::string& slotID, const SlotInputs& inputs,
                            std::shared_ptr<store::DailyDeals> dailyDeals);
    ~DailyDealSlotController() override;

    void Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath, const std::string& assetName,
               SceneObject& parent) override;
    void Present() override;
    void Dismiss() override;
    core::IRoutineHelper& RoutineHelper() const override { return *_routineHelper; }
    /// The card waits for no server data.
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override { return {}; }
    bool IsAllDataFetched() const override { return _isDailyDealFetched; }

    int PipNotificationCount() const { return _pipNotificationCount; }

protected:
    void OnButtonClick() override;

private:
    void OnDailyDealsFetched(bool success);
    void StartDataFetchCheck();
    void OnAllDataFetched();
    void OnBundleReady();
    void OnDisconnected();

    std::shared_ptr<store::DailyDeals> _dailyDeals;
    metagame::IMetagameStatus* _metagameStatus;
    core::IRoutineHelper* _routineHelper;
    int _pipNotificationCount = 0;
    bool _isDailyDealFetched = false;
};

}  // namespace karvex::home
