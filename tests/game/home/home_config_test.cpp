/*
 * Checks the rules that turn the home screen's configuration into containers of cards, without
 * booting the game. A container list is matched against tokens, each of which knows how to make
 * one card, and the containers that pass come out holding fresh cards; a remote payload is first
 * converted to a configuration and falls back to the built-in one when a part is unusable. Other
 * tests cover the lookups of names, card sizes and picture offsets, and how records are compared.
 * The last one follows containers through setup, showing and leaving, using small fakes that stand
 * in for real cards and containers.
 */
#include <gtest/gtest.h>

#include "base/json.h"
#include "game/home/config/home_screen_remote_config.h"
#include "game/home/config/slot_image_table_offset.h"
#include "game/home/slots/slot_container.h"
#include "game/home/topbar/hamburger_menu.h"

namespace karvex::home {
namespace {

/// A card that only counts what happens to it.
class CountingSlot : public ISlotController {
public:
    // The id also serves as asset name and asset path, so one string identifies the card wherever
    // a test reads it.
    explicit CountingSlot(std::string id) : _id(std::move(id)) {}

    void Setup(ISlotContainer&, const std::string&, const std::string&, SceneObject&) override {}
    void Present() override {}
    void Dismiss() override {}
    const std::string& SlotID() const override { return _id; }
    // No loader: the tests here create these cards and read their ids, but load nothing for them.
    ISlotAssetLoader* SlotAssetLoader() override { return nullptr; }
    const std::string& AssetName() const override { return _id; }
    const std::string& AssetReferencePath() const override { return _id; }
    // Returned by reference, so the empty list has to be a member that lives as long as the card.
    const std::vector<std::string>& BundleDependencies() const override { return _none; }
    bool IsValid() const override { return true; }
    bool IsUnlocked() const override { return true; }
    Ref<SceneObject> Parent() const override { return nullptr; }

private:
    std::string _id;
    std::vector<std::string> _none;
};

SlotRCValidator::Tokens TokensFor(std::initializer_list<const char*> ids) {
    SlotRCValidator::Tokens tokens;
    for (const char* id : ids) {
        // The maker captures the pointer and not the text, so the ids must outlive the tokens, as
        // string literals do. An id given twice keeps its last token.
        tokens.insert_or_assign(id, SlotControllerToken(id, [id] { return std::make_shared<CountingSlot>(id); }));
    }
    return tokens;
}

// Flattens each container to one line, such as "big-container: pvp-slot", so that a whole result,
// order included, compares in a single expectation. A container without cards would read
// "big-container:".
std::vector<std::string> Names(const std::vector<SlotRCValidator::ClientSlotContainerData>& containers) {
    std::vector<std::string> names;
    for (const auto& container : containers) {
        std::string name = container.ContainerName() + ":";
        for (const auto& slot : container.SlotControllers()) name += " " + slot->SlotID();
        names.push_back(name);
    }
    return names;
}

TEST(HomeScreenConfig, TheBuiltInScreenHasElevenContainersOfThirteenCardsWithoutTheSubscription) {
    const HomeScreenRemoteConfig config;
    // All fourteen known cards have a token here, the subscription included. Its absence from the
    // result therefore comes from the built-in configuration, not from a missing token: 14 - 1 =
    // 13 cards.
    const auto all =
        TokensFor({"character-preview-slot", "campaign-slot", "events-slot", "hit-list-slot", "squad-wars-slot",
                   "pvp-slot", "daily-deal-slot", "shooting-range-slot", "piggybank-slot", "zaru-slot",
                   "special-offer-slot", "packs-slot", "subscription-slot", "daily-bonus-slot"});
    const auto containers = SlotRCValidator::GenerateSlotContainersData(config.SlotContainersData, all);
    ASSERT_EQ(containers.size(), 11U);
    int cards = 0;
    for (const auto& container : containers) cards += static_cast<int>(container.SlotControllers().size());
    EXPECT_EQ(cards, 13);
    // Searches the flattened names and prints the container concerned when the card turns up.
    for (const auto& name : Names(containers)) EXPECT_EQ(name.find("subscription"), std::string::npos) << name;
    EXPECT_EQ(config.FindVisualData("zaru-slot")->GetImageName(), "zivaz-aru-image");
    EXPECT_EQ(config.BackgroundData.backgrounds, (std::vector<std::string>{"Home Background", "bg-test"}));
    EXPECT_EQ(config.BackgroundData.selectedBackgroundIndex, 0);
}

TEST(HomeScreenConfig, AContainerNamingACardThatThisBuildLacksIsLeftOutWhole) {
    // Only the campaign card exists, as in this build: every other container goes, the pairs with it.
    std::vector<SlotContainerData> data = {{"big-container", {"pvp-slot"}},
                                           {"small-med-container", {"campaign-slot", "mystery-slot"}},
                                           {"big-container", {"campaign-slot"}},
                                           {"big-container", {}}};
    // Tokens exist for the campaign and PvP cards. Of the four containers the first and third
    // pass, in their given order. The second goes because of "mystery-slot", taking its valid
    // campaign card along, and the fourth goes because it names no card.
    const auto containers = SlotRCValidator::GenerateSlotContainersData(data, TokensFor({"campaign-slot", "pvp-slot"}));
    EXPECT_EQ(Names(containers), (std::vector<std::string>{"big-container: pvp-slot", "big-container: campaign-slot"}));
    EXPECT_TRUE(SlotRCValidator::GenerateSlotContainersData({}, TokensFor({"campaign-slot"})).empty());
}

TEST(HomeScreenConfig, APayloadWithAMissingOrMistypedPartIsTheBuiltInScreen) {
    const HomeScreenRemoteConfig builtIn;
    // Each payload is paired with the number of containers expected from it. The first is complete
    // and keeps its single container although its other lists are empty: an empty part counts as
    // present. The second lacks three parts, the third has parts of the wrong type, and the last
    // is not an object at all.
    const struct {
        const char* json;
        std::size_t containers;
    } cases[] = {
        {R"({"slotContainersData": [{"slotContainer": "big-container", "slotIDs": ["campaign-slot"]}],
             "slotVisualData": [], "slotAssetData": [], "backgroundData": {"backgrounds": [], "selectedBackgroundIndex": 0}})",
         1},
        {R"({"slotContainersData": [{"slotContainer": "big-container", "slotIDs": ["campaign-slot"]}]})",
         builtIn.SlotContainersData.size()},
        {R"({"slotContainersData": 7, "slotVisualData": "x", "slotAssetData": null, "backgroundData": []})",
         builtIn.SlotContainersData.size()},
        {R"([1, 2, 3])", builtIn.SlotContainersData.size()},
    };
    for (const auto& entry : cases) {
        // Reading a mistyped payload must not throw; the fallback is decided later, in Convert().
        const auto payload = FromJson<HomeScreenPayload>(JsonValue::Parse(entry.json));
        EXPECT_EQ(payload.Convert().SlotContainersData.size(), entry.containers) << entry.json;
    }
}

TEST(HomeScreenConfig, AnotherRecordOfEqualContentCountsAsChanged) {
    const HomeScreenRemoteConfig first;
    const HomeScreenRemoteConfig second;
    // Two default records hold the same content, yet they differ: the comparison goes by the
    // object and not by its values. Whoever calls it must expect "different" for a reloaded but
    // unchanged configuration.
    EXPECT_TRUE(first.IsDifferent(&second));
    EXPECT_FALSE(first.IsDifferent(&first));
}

TEST(HomeScreenConfig, AnotherHamburgerMenuRecordOfEqualContentCountsAsChanged) {
    const HamburgerMenuRemoteConfig first;
    const HamburgerMenuRemoteConfig second;
    EXPECT_TRUE(first.IsDifferent(&second));
    EXPECT_FALSE(first.IsDifferent(&first));
    // Having no earlier record counts as a change too, and so does a record of another type, as
    // below.
    EXPECT_TRUE(first.IsDifferent(nullptr));
    const HomeScreenRemoteConfig homeScreen;
    EXPECT_TRUE(first.IsDifferent(&homeScreen));
}

TEST(HomeScreenConfig, IndexesOutsideTheirListsNameNothing) {
    HomeScreenRemoteConfig config;
    // Two names allow the indexes 0 and 1, so 3 lies past the end; -1 lies before the start of the
    // other list.
    config.CardAssetData = {{"pvp-slot", {"A", "B"}, 3}, {"campaign-slot", {"CampaignSlot"}, -1}};
    EXPECT_EQ(config.GetAssetName("pvp-slot"), "");
    EXPECT_EQ(config.GetAssetName("campaign-slot"), "");
    // A card without any entry gets the same empty name as one with a bad index, so the caller
    // cannot tell the two apart.
    EXPECT_EQ(config.GetAssetName("unknown-slot"), "");
    // With an empty list even index 0 is outside.
    EXPECT_EQ((SlotVisualData{"pvp-slot", {}, 0}).GetImageName(), "");
}

TEST(HomeScreenConfig, ACardsSizeComesFromItsPlaceInItsContainersType) {
    // In this container type the first place is small and the second medium, whichever cards stand
    // there.
    const SlotContainerData smallMed{"small-med-container", {"packs-slot", "squad-wars-slot"}};
    const SlotContainerData big{"big-container", {"pvp-slot", "extra-slot"}};
    const SlotContainerData character{"character-container", {"character-preview-slot"}};
    EXPECT_EQ(HomeScreenUtils::GetSlotSize(&smallMed, "packs-slot"), "small");
    EXPECT_EQ(HomeScreenUtils::GetSlotSize(&smallMed, "squad-wars-slot"), "med");
    EXPECT_EQ(HomeScreenUtils::GetSlotSize(&big, "pvp-slot"), "big");
    // This type has one place only, so a second card has no size and gets an empty string.
    EXPECT_EQ(HomeScreenUtils::GetSlotSize(&big, "extra-slot"), "");
    EXPECT_EQ(HomeScreenUtils::GetSlotSize(&character, "character-preview-slot"), "big");
    // A card that is not in the container gets the empty string as well.
    EXPECT_EQ(HomeScreenUtils::GetSlotSize(&big, "campaign-slot"), "");
}

TEST(HomeScreenConfig, APictureSitsByTheNearestCardSize) {
    using Size = SlotImageTableOffset::SizeType;
    // The heights need not match a card size exactly, and one far above the largest still counts
    // as big.
    EXPECT_EQ(SlotImageTableOffset::HeightToSizeType(210), Size::small);
    EXPECT_EQ(SlotImageTableOffset::HeightToSizeType(360), Size::med);
    EXPECT_EQ(SlotImageTableOffset::HeightToSizeType(10000), Size::big);

    SlotImageTableOffset table;
    // The same picture has two entries, and the second lists the big size twice. Both cases are
    // deliberate input for the lookups below.
    table.offsetTable = {{"bg-pvp", {{12, Size::small}}}, {"bg-pvp", {{-30, Size::big}, {-40, Size::big}}}};
    EXPECT_EQ(table.GetVerticalOffset("bg-pvp", 150), 12);
    // The first entry has no big offset, so the search has to go on to the second, where the
    // earlier of the two big offsets wins: -30, not -40.
    EXPECT_EQ(table.GetVerticalOffset("bg-pvp", 440), -30);
    // Height 280 is nearest to the medium size, for which neither entry has an offset. The result
    // is 0 and not the offset of a neighbouring size.
    EXPECT_EQ(table.GetVerticalOffset("bg-pvp", 280), 0);
    EXPECT_EQ(table.GetVerticalOffset("lunar-ox", 440), 0);
}

/// A container that leaves when told, and says so.
class LeavingContainer : public ISlotContainer {
public:
    void Present() override { ++presents; }
    void Dismiss() override {
        ++dismisses;
        // Raised from inside Dismiss(), so a listener hears of it both when the container leaves
        // by itself and when the coordinator sends it away, in the middle of that call.
        _onDismiss(*this);
    }
    void Setup(std::vector<std::shared_ptr<ISlotController>>) override {}
    void NotifyDismiss(ISlotController&) override {}
    void Enable(bool) override {}
    // Hands out the container's own signal by reference; a copy would never be raised.
    Signal<ISlotContainer&>& OnDismiss() override { return _onDismiss; }
    const std::vector<std::shared_ptr<ISlotController>>& SlotControllers() const override { return _none; }

    int presents = 0;
    int dismisses = 0;

private:
    Signal<ISlotContainer&> _onDismiss;
    std::vector<std::shared_ptr<ISlotController>> _none;
};

TEST(SlotContainers, AContainerThatLeftIsNeitherPresentedNorDismissedAgain) {
    SlotContainer coordinator;
    // Showing and dismissing before any setup must do nothing and must not throw.
    coordinator.Present();
    coordinator.Dismiss();
    LeavingContainer first;
    LeavingContainer second;
    ISlotContainer* const containers[] = {&first, &second};
    coordinator.Setup(containers);
    // Setup is accepted once. A second call is refused while containers are held, even with one
    // that is already among them.
    EXPECT_THROW(coordinator.Setup(std::span(containers, 1)), ArgumentError);
    coordinator.Present();
    // The first container leaves by itself, and the coordinator can learn of it only through the
    // signal. The counts then run: both shown once, the second shown again, the second dismissed,
    // and the last Dismiss() finds nobody left.
    first.Dismiss();
    coordinator.Present();
    coordinator.Dismiss();
    coordinator.Dismiss();
    EXPECT_EQ(first.presents, 1);
    EXPECT_EQ(first.dismisses, 1);
    EXPECT_EQ(second.presents, 2);
    EXPECT_EQ(second.dismisses, 1);

    const SlotControllerToken empty("x", {});
    const SlotControllerToken maker("pvp-slot", [] { return std::make_shared<CountingSlot>("pvp-slot"); });
    // A token without a maker gives null instead of calling an empty function.
    EXPECT_EQ(empty.CreateNewSlotController(), nullptr);
    // Each call makes a new card; both are alive during the comparison, so different pointers do
    // mean different objects.
    EXPECT_NE(maker.CreateNewSlotController(), maker.CreateNewSlotController());
}

}  // namespace
}  // namespace karvex::home
