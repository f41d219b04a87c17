#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/remoteconfig/typed_config.h"

#include "game/home/slots/slot_container.h"

namespace karvex::home {

struct SlotContainerData {
    /// The container's type, which is also the name of its template.
    std::string slotContainer;
    /// In card order.
    std::vector<std::string> slotIDs;

    void Describe(Fields& fields);
};

struct SlotVisualData {
    std::string slotID;
    std::vector<std::string> cardMainImages;
    std::int32_t selectedMainImageIndex = 0;

    void Describe(Fields& fields);
    /// Empty when the index is outside the list.
    std::string GetImageName() const;
};

struct SlotAssetData {
    std::string slotID;
    std::vector<std::string> viewAssets;
    std::int32_t selectedViewAssetIndex = 0;

    void Describe(Fields& fields);
};

struct BackgroundData {
    std::vector<std::string> backgrounds;
    std::int32_t selectedBackgroundIndex = 0;

    void Describe(Fields& fields);
};

struct HomeScreenRemoteConfig;

/// The home screen's section as the game server sends it: all four parts, or else the built-in home screen whole.
struct HomeScreenPayload : remoteconfig::BaseRemoteConfigPayload<HomeScreenRemoteConfig> {
    std::optional<std::vector<SlotContainerData>> slotContainersData;
    std::optional<std::vector<SlotVisualData>> slotVisualData;
    std::optional<std::vector<SlotAssetData>> slotAssetData;
    std::optional<BackgroundData> backgroundData;

    void Describe(Fields& fields);
    HomeScreenRemoteConfig Convert() const override;
};

/// What the home screen shows, from the game server's configuration: the containers in screen order, the pictures and
/// views of the cards, and the background. Without a section of its own it is the built-in home screen.
/// Each delivery replaces the record whole. The record describes no values of its own, so any other record counts as
/// changed, even one of equal content: its parts are other objects than this one's.
struct HomeScreenRemoteConfig : remoteconfig::BackendConfig<HomeScreenRemoteConfig, "HomeScreenRemoteConfig"> {
    using Payload = HomeScreenPayload;

    std::vector<SlotContainerData> SlotContainersData;
    std::vector<SlotVisualData> SlotVisualData;
    std::vector<SlotAssetData> CardAssetData;
    BackgroundData BackgroundData;

    /// The built-in home screen.
    HomeScreenRemoteConfig();

    const home::SlotVisualData* FindVisualData(std::string_view slotID) const;
    /// The chosen view of the slot, or empty.
    std::string GetAssetName(std::string_view slotID) const;
};

/// Turns the configured containers into containers of new slot controllers. A container that names a slot which this
/// build cannot make is left out whole, so that no card stands alone in a space meant for two.
struct SlotRCValidator {
    using Tokens = std::map<std::string, SlotControllerToken, std::less<>>;

    /// One container of the home screen with the controllers of its slots.
    class ClientSlotContainerData {
    public:
        explicit ClientSlotContainerData(std::string containerName) : _containerName(std::move(containerName)) {}

        const std::string& ContainerName() const { return _containerName; }
        const std::vector<std::shared_ptr<ISlotController>>& SlotControllers() const { return _slotControllers; }
        void AddElement(std::shared_ptr<ISlotController> controller) {
            _slotControllers.push_back(std::move(controller));
        }
        void ClearList() { _slotControllers.clear(); }

    private:
        std::string _containerName;
        std::vector<std::shared_ptr<ISlotController>> _slotControllers;
    };

    static std::vector<ClientSlotContainerData> GenerateSlotContainersData(
        const std::vector<SlotContainerData>& slotContainersData, const Tokens& slotControllerTokens);
};

/// The card sizes of the home screen, as its configuration gives them.
struct HomeScreenUtils {
    static const SlotContainerData* FindContainerData(const HomeScreenRemoteConfig& config, std::string_view slotID);
    /// "big", "med" or "small" from the container's type; empty when the slot is not in it.
    static std::string GetSlotSize(const SlotContainerData* slotContainerData, std::string_view slotID);
};

}  // namespace karvex::home
