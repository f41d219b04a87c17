#pragma once

#include <functional>
#include <string>

#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/slot_table.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::campaign {
class RegionData;
}

namespace karvex::level {
class HintDisplay;
}

namespace karvex::home {

class ImageComponentView;
class LoadingComponentView;
class OfflineComponentView;

/// The city's name, completion bar, percentage and caption on the campaign card.
struct CityProgressionData {
    Ref<Label> cityName;
    Ref<Label> cityProgressionText;
    Ref<Label> cityCompletedText;
    Ref<Image> progressionImage;

    void Describe(Fields& fields);
    const Ref<Label>& CityName() const { return cityName; }
    const Ref<Image>& ProgressionImage() const { return progressionImage; }
    /// In whole per cent.
    void SetProgression(double value) const;
};

/// The campaign card: the player's current city, which can be pressed once its content is on the device.
class CampaignSlotView : public BaseSlotView {
public:
    void Describe(Fields& fields) override;

    void Setup(campaign::RegionData& regionData, std::function<void()> onClick);
    void DisplayLoading(bool isMetagameConnected);
    void OnBundleFailed();
    void OnBundleReady();
    const Ref<level::HintDisplay>& GoMissionHint() const { return _goMissionHint; }

private:
    /// The card's picture, as the card's template has it.
    Ref<ImageComponentView> _imageComponentView;
    Ref<OfflineComponentView> _offlineComponentView;
    Ref<LoadingComponentView> _loadingComponentView;
    CityProgressionData _cityProgressionData;
    /// The card's hint marker, handed to the home screen's registry, which holds plain markers and tells the tutorials
    /// that the card's is in. The card's template gives the menus' kind, which shows while the tutorials hold the
    /// missions' hint up by its id.
    Ref<level::HintDisplay> _goMissionHint;
    Ref<campaign::RegionData> _regionData;
};

/// Leads to the missions of the player's current city, or straight into the next tutorial mission while the tutorial
/// still keeps the menus closed.
class CampaignSlotController : public BaseSlotController<CampaignSlotView> {
public:
    /// The slot table hands every card the same inputs (presenter, home window, routine helper, connection state and
    /// analytics). The city is the profile's top region when the home screen builds its cards, which is when the
    /// table makes this controller.
    CampaignSlotController(const std::string& slotID, const SlotInputs& inputs);
    ~CampaignSlotController() override;

    void Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath, const std::string& assetName,
               SceneObject& parent) override;
    void Present() override;
    void Dismiss() override;
    core::IRoutineHelper& RoutineHelper() const override { return _routineHelper; }
    /// The card waits for no server data.
    std::vector<app::IDataFetchStatusReport*> DataFetchers() const override { return {}; }

protected:
    void OnButtonClick() override;

private:
    void OnConnected();
    void OnRegionReady();
    void StopRegionDataLoad();
    void Unsubscribe();

    Ref<campaign::RegionData> _regionData;
    core::IRoutineHelper& _routineHelper;
    metagame::IMetagameStatus& _metagameStatus;
    Ref<NewHomeScreenView> _newHomeScreenView;
};

}  // namespace karvex::home
