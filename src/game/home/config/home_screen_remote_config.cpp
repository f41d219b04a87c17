/*
 * Supplies what the home screen shows, from built-in tables or from a server payload, and answers
 * lookups on it by slot ID. A config starts out with the built-in content, and Convert replaces
 * that content only from a complete payload. SlotRCValidator turns container records into
 * controllers through a map of tokens, while HomeScreenUtils reads a card's size out of its
 * container's type name. The lists are joined by slot ID alone, so an ID has to be spelled the
 * same in each of them.
 */
#include "game/home/config/home_screen_remote_config.h"

#include <algorithm>

#include <fmt/core.h>
#include "base/strings.h"

#include "engine/sdk/reporting.h"

namespace karvex::home {

namespace {

// Indexes arrive as signed numbers and are checked here before use: with three entries 0 to 2
// pass, -1 and 3 fail, and an empty list refuses every index.
template <class Vector>
bool Holds(const Vector& list, std::int32_t index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size();
}

}  // namespace

void SlotContainerData::Describe(Fields& fields) {
    fields("slotContainer", slotContainer);
    fields("slotIDs", slotIDs);
}

void SlotVisualData::Describe(Fields& fields) {
    fields("slotID", slotID);
    fields("cardMainImages", cardMainImages);
    fields("selectedMainImageIndex", selectedMainImageIndex);
}

std::string SlotVisualData::GetImageName() const {
    return Holds(cardMainImages, selectedMainImageIndex) ? cardMainImages[selectedMainImageIndex] : std::string();
}

void SlotAssetData::Describe(Fields& fields) {
    fields("slotID", slotID);
    fields("viewAssets", viewAssets);
    fields("selectedViewAssetIndex", selectedViewAssetIndex);
}

void BackgroundData::Describe(Fields& fields) {
    fields("backgrounds", backgrounds);
    fields("selectedBackgroundIndex", selectedBackgroundIndex);
}

HomeScreenRemoteConfig::HomeScreenRemoteConfig() {
    // A type may repeat, since each row stands for a container of its own. The order of the IDs
    // within a row matters too: it decides which size in the type's name a card gets.
    SlotContainersData = {
        {"character-container", {"character-preview-slot"}},
        {"big-container", {"campaign-slot"}},
        {"big-container", {"events-slot"}},
        {"small-med-container", {"packs-slot", "squad-wars-slot"}},
        {"big-container", {"pvp-slot"}},
        {"small-med-container", {"daily-deal-slot", "shooting-range-slot"}},
        {"med-container", {"piggybank-slot"}},
        {"med-container", {"zaru-slot"}},
        {"big-container", {"special-offer-slot"}},
        {"big-container", {"hit-list-slot"}},
        {"big-container", {"daily-bonus-slot"}},
    };
    // Rows are found by ID, so their order is free. A slot without a row, such as campaign-slot,
    // gets null from FindVisualData. The zaru-slot row selects index 1, so its picture is
    // zivaz-aru-image.
    SlotVisualData = {
        {"packs-slot", {"pack-slot-sprite", "lunar-ox"}, 0},
        {"daily-deal-slot", {"token-deal", "coin-deal", "diamond-deal"}, 0},
        {"squad-wars-slot", {"vs-blue", "vs-red-blue"}, 0},
        {"pvp-slot", {"bg-pvp", "Christmas-1"}, 0},
        {"shooting-range-slot", {"shooting-range-image", "ArenaVersus-2"}, 0},
        {"piggybank-slot", {"PorcoFinal", "Christmas-2"}, 0},
        {"zaru-slot", {"ZombieNightmare-1", "zivaz-aru-image"}, 1},
        {"subscription-slot",
         {"subscription-default-slot-sprite", "subscription-plus-slot-sprite", "subscription-slot-sprite"},
         0},
        {"daily-bonus-slot", {"daily-bonus"}, 0},
    };
    // Every slot named in the containers above has a row here; without one, GetAssetName would
    // return an empty name for it.
    CardAssetData = {
        {"character-preview-slot", {"CharacterPreviewSlot"}, 0},
        {"campaign-slot", {"CampaignSlot"}, 0},
        {"events-slot", {"EventsSlot"}, 0},
        {"packs-slot", {"PacksSlot"}, 0},
        {"squad-wars-slot", {"SquadWarsSlot"}, 0},
        {"pvp-slot", {"PvPSlot"}, 0},
        {"daily-deal-slot", {"DailyDealSlot"}, 0},
        {"shooting-range-slot", {"ShootingRangeSlot"}, 0},
        {"piggybank-slot", {"PiggyBankSlot"}, 0},
        {"zaru-slot", {"ZivazAruSlot"}, 0},
        {"special-offer-slot", {"SpecialOfferSlot"}, 0},
        {"hit-list-slot", {"HitListSlot"}, 0},
        {"subscription-slot", {"SubscriptionSlot"}, 0},
        {"daily-bonus-slot", {"DailyBonusSlot"}, 0},
    };
    BackgroundData = {{"Home Background", "bg-test"}, 0};
}

void HomeScreenPayload::Describe(Fields& fields) {
    fields("slotContainersData", slotContainersData);
    fields("slotVisualData", slotVisualData);
    fields("slotAssetData", slotAssetData);
    fields("backgroundData", backgroundData);
}

HomeScreenRemoteConfig HomeScreenPayload::Convert() const {
    HomeScreenRemoteConfig config;
    // The config already holds the built-in content at this point, so the early return never mixes
    // sent lists with built-in ones. Only absence counts: a list that was sent empty is taken as
    // it is.
    if (!slotContainersData || !slotVisualData || !slotAssetData || !backgroundData) return config;
    config.SlotContainersData = *slotContainersData;
    config.SlotVisualData = *slotVisualData;
    config.CardAssetData = *slotAssetData;
    config.BackgroundData = *backgroundData;
    return config;
}

const SlotVisualData* HomeScreenRemoteConfig::FindVisualData(std::string_view slotID) const {
    // The member SlotVisualData hides the struct of that name, but a name before :: is looked up
    // only among types and namespaces, so the projection still means the struct. The returned
    // pointer aims into this config's vector and holds only while that vector is unchanged.
    const auto found = std::ranges::find(SlotVisualData, slotID, &SlotVisualData::slotID);
    return found == SlotVisualData.end() ? nullptr : &*found;
}

std::string HomeScreenRemoteConfig::GetAssetName(std::string_view slotID) const {
    const auto found = std::ranges::find(CardAssetData, slotID, &SlotAssetData::slotID);
    if (found == CardAssetData.end() || !Holds(found->viewAssets, found->selectedViewAssetIndex)) return {};
    return found->viewAssets[found->selectedViewAssetIndex];
}

std::vector<SlotRCValidator::ClientSlotContainerData> SlotRCValidator::GenerateSlotContainersData(
    const std::vector<SlotContainerData>& slotContainersData, const Tokens& slotControllerTokens) {
    std::vector<ClientSlotContainerData> result;
    for (const SlotContainerData& record : slotContainersData) {
        ClientSlotContainerData entry(record.slotContainer);
        for (const std::string& slotID : record.slotIDs) {
            const auto token = slotControllerTokens.find(slotID);
            if (token == slotControllerTokens.end()) {
                // Clearing drops the controllers already made for this container, and the empty
                // entry then fails the test after the loop. If the second of three IDs has no
                // token, the first controller is released and the third is never looked up.
                entry.ClearList();
                break;
            }
            // A token made without a function gives no controller, and no empty place is kept for it.
            if (auto controller = token->second.CreateNewSlotController()) entry.AddElement(std::move(controller));
        }
        // This also leaves out a container that lists no slots, or whose tokens gave no
        // controllers.
        if (!entry.SlotControllers().empty()) result.push_back(std::move(entry));
    }
    return result;
}

const SlotContainerData* HomeScreenUtils::FindContainerData(const HomeScreenRemoteConfig& config,
                                                            std::string_view slotID) {
    // If several containers name the slot, the first one in the list decides.
    const auto found = std::ranges::find_if(config.SlotContainersData, [slotID](const SlotContainerData& data) {
        return std::ranges::find(data.slotIDs, slotID) != data.slotIDs.end();
    });
    return found == config.SlotContainersData.end() ? nullptr : &*found;
}

std::string HomeScreenUtils::GetSlotSize(const SlotContainerData* slotContainerData, std::string_view slotID) {
    if (!slotContainerData) {
        sdk::Get<sdk::CrashReporter>().AddBreadcrumb(
            fmt::format("[NewHomeScreen] SlotContainerData {} is empty", slotID));
        return {};
    }
    // Answered before the type's name is taken apart, because character-container would yield
    // "character", which is not a size.
    if (slotID == "character-preview-slot") return "big";
    const auto& ids = slotContainerData->slotIDs;
    const auto position = std::ranges::find(ids, slotID);
    if (position == ids.end()) return {};
    std::string sizes = slotContainerData->slotContainer;
    // For example, small-med-container becomes "small-med-", whose first two parts are small and
    // med. In the built-in row squad-wars-slot comes second, so index 1 gives it med.
    for (std::size_t at = sizes.find("container"); at != std::string::npos; at = sizes.find("container"))
        sizes.erase(at, std::string_view("container").size());
    const std::vector<std::string> parts = Split(sizes, '-');
    const auto index = static_cast<std::size_t>(position - ids.begin());
    // A slot beyond the sizes that its type names has none.
    return index < parts.size() ? parts[index] : std::string();
}

}  // namespace karvex::home
