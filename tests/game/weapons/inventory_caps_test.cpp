/*
 * Checks how caps from the inventory configuration end up as the maximum quantities of
 * consumables. A test changes the configuration held by its getter and then calls the sync, which
 * writes the limits onto the profile's items; until that call the items keep their old ones. Caps
 * may come as maps or as paired lists of names and numbers, and the later tests cover the
 * conversion between the two and the comparison of whole configurations.
 */
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/strings.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/store/items/consumable_item_data.h"
#include "game/weapons/model/inventory_config.h"
#include "support/game/game_test.h"

namespace karvex::weapons {
namespace {

class InventoryCaps : public GameTest {
protected:
    // Offline is enough, since the caps come from the test's getter or from parsed text, not from
    // a server.
    void SetUp() override { CreateApp({.offline = true}); }

    /// Hands out the configuration the test has set, or none.
    struct Getter final : IInventoryConfigGetter {
        // GetConfig hands out a pointer into this optional, so the pointer is good until the
        // configuration is reset or replaced.
        std::optional<InventoryConfig> config;
        const IInventoryConfig* GetConfig() const override { return config ? &*config : nullptr; }
    };

    // Matches the item's category text against the enum's name in lower case. The items keep the
    // profile's order, so an index names the same item throughout a test.
    static std::vector<Ref<store::IConsumableItem>> Of(store::ItemCategory category) {
        std::vector<Ref<store::IConsumableItem>> found;
        for (const Ref<store::IConsumableItem>& item : App::User().AllConsumables()) {
            if (item->ItemCategoryString() == ToLower(EnumName(category))) found.push_back(item);
        }
        return found;
    }

    // Returns -2 for an item of another type, a number that differs from the caps these tests set,
    // -1 included.
    static std::int64_t Max(const Ref<store::IConsumableItem>& item) {
        const auto* data = dynamic_cast<const store::ConsumableItemData*>(item.Get());
        return data ? data->LongMaxQuantity() : -2;
    }
};

TEST_F(InventoryCaps, AnItemsOwnCapBeatsItsCategorysAndEveryOtherConsumableIsUnlimited) {
    const std::vector<Ref<store::IConsumableItem>> patterns = Of(store::ItemCategory::Pattern);
    const std::vector<Ref<store::IConsumableItem>> decals = Of(store::ItemCategory::Decal);
    // Both lists are indexed at 0 and 1 below, so fewer than two items must stop the test.
    ASSERT_GE(patterns.size(), 2U);
    ASSERT_GE(decals.size(), 2U);
    const auto getter = std::make_shared<Getter>();
    getter->config.emplace();
    getter->config->caps.emplace();
    // With these maps patterns[0] takes its category's 10 and patterns[1] its own 3. A category
    // cap of 0 is a real limit and not a missing one: decals[1] ends at 0.
    getter->config->caps->categories = OrderedMap<std::string, int>{{"pattern", 10}, {"decal", 0}};
    // An own cap of -1 also beats the category. It lifts decals[0] from the category's 0 to the
    // default maximum.
    getter->config->caps->consumables =
        OrderedMap<std::string, int>{{patterns[1]->UniqueId(), 3}, {decals[0]->UniqueId(), -1}};
    InventoryRCSync sync(getter);
    sync.OnBackendRemoteConfigChange();
    EXPECT_EQ(Max(patterns[0]), 10);
    EXPECT_EQ(Max(patterns[1]), 3);
    EXPECT_EQ(Max(decals[0]), store::ConsumableItemData::DefaultMaxQuantity);
    EXPECT_EQ(Max(decals[1]), 0);
    // Special bullets are named in neither map, so they keep the default maximum.
    for (const Ref<store::IConsumableItem>& bullet : Of(store::ItemCategory::SpecialBullet))
        EXPECT_EQ(Max(bullet), store::ConsumableItemData::DefaultMaxQuantity) << bullet->UniqueId();

    // Lists of unequal lengths give no map, and then no cap at all.
    InventoryConfig::CapConfig lists;
    // Two names against one cap cannot be paired, so there is no category map. The consumables'
    // lists have one entry each and do become a map.
    lists.categoriesNames = std::vector<std::string>{"decal", "pattern"};
    lists.categoriesCaps = std::vector<int>{5};
    lists.consumablesIds = std::vector<std::string>{patterns[0]->UniqueId()};
    lists.consumablesCaps = std::vector<int>{7};
    EXPECT_FALSE(lists.GetCategories());
    ASSERT_TRUE(lists.GetConsumables());
    EXPECT_EQ(lists.GetConsumables()->at(patterns[0]->UniqueId()), 7);
    getter->config->caps = lists;
    sync.OnBackendRemoteConfigChange();
    // The valid pair gives this item a cap of 7, yet it gets the default, so one unusable pair of
    // lists puts both kinds of cap out of force. The earlier limits of 10 and 0 are overwritten as
    // well.
    EXPECT_EQ(Max(patterns[0]), store::ConsumableItemData::DefaultMaxQuantity);
    EXPECT_EQ(Max(decals[1]), store::ConsumableItemData::DefaultMaxQuantity);

    // Without a configuration nothing changes.
    getter->config->caps->categories = OrderedMap<std::string, int>{{"pattern", 4}};
    getter->config->caps->consumables = OrderedMap<std::string, int>{};
    sync.OnBackendRemoteConfigChange();
    EXPECT_EQ(Max(patterns[0]), 4);
    // The getter now returns null. The sync then leaves the limits alone and does not put the
    // default back, so the 4 stays.
    getter->config.reset();
    sync.OnBackendRemoteConfigChange();
    EXPECT_EQ(Max(patterns[0]), 4);
}

TEST_F(InventoryCaps, TheServersSectionMayCarryItsCapsAsListsWhichBecomeMapsOnFirstUse) {
    const std::vector<Ref<store::IConsumableItem>> patterns = Of(store::ItemCategory::Pattern);
    ASSERT_FALSE(patterns.empty());
    const InventoryConfig config = FromJson<InventoryConfigPayload>(JsonValue::Parse(R"({"caps": {
        "categoriesNames": ["pattern", "decal"], "categoriesCaps": [6, 2],
        "consumablesIds": ["unknown"], "consumablesCaps": [1]}})"))
                                       .Convert();
    ASSERT_TRUE(config.caps);
    // Has to be checked before the next call, which fills the map in although the configuration is
    // const.
    EXPECT_FALSE(config.caps->categories);
    // The one listed consumable is "unknown", so this pattern falls back to its category's 6.
    EXPECT_EQ(config.GetCapForConsumable(*patterns[0]), 6);
    ASSERT_TRUE(config.caps->categories);
    EXPECT_EQ(config.caps->categories->at("decal"), 2);

    const InventoryConfig unsent = FromJson<InventoryConfigPayload>(JsonValue::Object()).Convert();
    EXPECT_FALSE(unsent.caps);
    // A payload without a caps section converts to a configuration that limits nothing.
    EXPECT_EQ(unsent.GetCapForConsumable(*patterns[0]), InventoryConfig::NoLimit);
    EXPECT_FALSE(unsent.IsDifferent(&unsent));
}

// Equal caps compare equal whichever form carried them; another cap, another key or another record is a difference.
TEST(InventoryCapsComparison, EqualCapsAreTheSameInEitherFormAndAnythingElseDiffers) {
    // Wraps the given caps in the section's outer object and converts it, so each case takes the
    // same way in as a server's payload.
    const auto config = [](std::string_view caps) {
        return FromJson<InventoryConfigPayload>(JsonValue::Parse(std::string(R"({"caps": )") + std::string(caps) + "}"))
            .Convert();
    };
    const InventoryConfig maps = config(R"({"categories": {"pattern": 10}, "consumables": {"d1": 3}})");
    struct Case {
        const char* caps;
        bool different;
    };
    // The cases change one thing at a time: the form, a number, a key, a missing entry. The case
    // with one name and two caps differs because such lists give no map, although its first pair
    // matches.
    for (const Case& given : {
             Case{R"({"categories": {"pattern": 10}, "consumables": {"d1": 3}})", false},
             Case{R"({"categoriesNames": ["pattern"], "categoriesCaps": [10],
                      "consumablesIds": ["d1"], "consumablesCaps": [3]})",
                  false},
             Case{R"({"categories": {"pattern": 11}, "consumables": {"d1": 3}})", true},
             Case{R"({"categories": {"decal": 10}, "consumables": {"d1": 3}})", true},
             Case{R"({"categories": {"pattern": 10}, "consumables": {}})", true},
             Case{R"({"categoriesNames": ["pattern"], "categoriesCaps": [10, 4],
                      "consumablesIds": ["d1"], "consumablesCaps": [3]})",
                  true},
             Case{"{}", true},
         }) {
        const InventoryConfig other = config(given.caps);
        EXPECT_EQ(maps.IsDifferent(&other), given.different) << given.caps;
        // Compared from both sides, as the answer must not depend on which configuration is asked.
        EXPECT_EQ(other.IsDifferent(&maps), given.different) << given.caps;
    }
    EXPECT_TRUE(maps.IsDifferent(nullptr));
    // The caps are compared in the order in which they came: the same caps listed otherwise are another record.
    const InventoryConfig patternFirst = config(R"({"categories": {"pattern": 10, "decal": 5}, "consumables": {}})");
    // Mixes the forms, with the categories as lists and the consumables as a map. Its pairs equal
    // those of patternFirst, but decal comes first.
    const InventoryConfig decalFirst = config(R"({"categoriesNames": ["decal", "pattern"], "categoriesCaps": [5, 10],
                                                  "consumables": {}})");
    // Lists in the same order as the map's entries give an equal record, so it is the order and
    // not the form that made the difference.
    const InventoryConfig patternFirstAsLists = config(
        R"({"categoriesNames": ["pattern", "decal"], "categoriesCaps": [10, 5], "consumablesIds": [],
            "consumablesCaps": []})");
    EXPECT_TRUE(patternFirst.IsDifferent(&decalFirst));
    EXPECT_FALSE(patternFirst.IsDifferent(&patternFirstAsLists));
    const InventoryConfig none = config("{}");
    // Caps that are missing on both sides count as equal.
    EXPECT_FALSE(none.IsDifferent(&none));
}

}  // namespace
}  // namespace karvex::weapons
