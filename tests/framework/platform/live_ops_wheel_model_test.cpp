/*
 * Turns JSON text into the wheel model and checks what comes out, then exercises the model and its
 * helpers on hand-built objects. The JSON path goes through Read, while the other tests build
 * wheels and groups with their constructors and Create. Groups and wheels are held by shared
 * pointers and a wheel leads back to its group, so several checks ask for the same object and not
 * merely an equal one. The tests share no state and can run in any order.
 */
#include <gmock/gmock.h>

#include "base/fields.h"
#include "framework/platform/liveops/wheel_model.h"
#include "framework/platform/liveops/wheel_module.h"

namespace karvex::platform::liveops {
namespace {

using testing::ElementsAre;

// Goes through the response type first, so one call covers both reading the fields and converting
// them to the model.
GroupedWheelList Read(std::string_view json) {
    return ToModel(FromJsonText<GroupedWheelsResponse>(json));
}

TEST(WheelModel, ReadsTheWheelsAnswerWithItsDefaultsAndSkipsNullItems) {
    // Four entries go in and one is null, so three groups come out and g3, fourth in the text,
    // lands at index 2. The unknown key in g2 must not make the read fail.
    const GroupedWheelList wheels = Read(R"({"grouped_wheels": [
        {"id": "g1", "description": "d", "game_id": "7", "name": "Spring", "segment_id": "s", "manual": true,
         "trigger": {"type": "TRIGGER_TYPE_ACTIVE", "trigger_events": ["LevelWon", "Bought"]},
         "wheels": [
            {"id": "f1", "type": "WHEEL_TYPE_FREE", "tickets": ["t1"]},
            {"id": "p1", "type": "WHEEL_TYPE_PREMIUM", "price": {"type": "CURRENCY_TYPE_CASH", "sku": "wheel.sku",
             "price_point": 1.99, "multiplier": 2}},
            {"id": "f2", "type": "WHEEL_TYPE_FREE"},
            null]},
        null,
        {"id": "g2", "unknown": 1, "wheels": [{"id": "x", "type": "wheel_type_free"}]},
        {"id": "g3", "wheels": [
            {"id": "f3", "type": "WHEEL_TYPE_FREE", "tickets": ["t3"],
             "wedges": [{"type": "WEDGE_TYPE_SPECIAL", "weight": 5, "reward": {"id": "coins", "quantity": 100,
                         "category": "soft"}}, null, {"type": "WEDGE_TYPE_REGULAR"}]}]}]})");
    ASSERT_EQ(wheels.size(), 3U);
    const GroupedWheelMetadata& first = *wheels[0];
    EXPECT_EQ(first.Name(), "Spring");
    EXPECT_EQ(first.GameId(), "7");
    // IsPassive follows the manual flag and not the trigger: this group has manual set to true and
    // still a trigger of type Active. The second group leaves the flag out and is not passive.
    EXPECT_TRUE(first.IsPassive());
    EXPECT_EQ(first.Trigger().type, TriggerType::Active);
    EXPECT_THAT(first.Trigger().triggerEvents, ElementsAre("LevelWon", "Bought"));
    // Of two free wheels the later one is the free wheel.
    EXPECT_EQ(first.FreeWheel()->Id(), "f2");
    EXPECT_EQ(first.PremiumWheel()->Monetization()->Sku, "wheel.sku");
    EXPECT_EQ(first.PremiumWheel()->Monetization()->Type, CurrencyType::Cash);
    EXPECT_DOUBLE_EQ(first.PremiumWheel()->Monetization()->Price, 1.99);
    EXPECT_EQ(first.PremiumWheel()->GroupedWheel(), wheels[0]);

    // The picked wheel f2 names no tickets. Ticket t1 belongs to f1, which lost the pick, and must
    // not be carried over.
    EXPECT_FALSE(first.FreeWheel()->HasTicketAvailable());
    EXPECT_EQ(first.FreeWheel()->GetTicketToSpin(), std::nullopt);

    const GroupedWheelMetadata& second = *wheels[1];
    EXPECT_FALSE(second.IsPassive());
    // A group without a trigger object still has a Trigger to read, of type Unspecified.
    EXPECT_EQ(second.Trigger().type, TriggerType::Unspecified);
    // The type texts match exactly, so its one wheel is of no category and neither pick takes it.
    EXPECT_EQ(second.FreeWheel(), nullptr);
    EXPECT_EQ(second.PremiumWheel(), nullptr);

    const WheelMetadata& f3 = *wheels[2]->FreeWheel();
    // Of three wedge entries the middle one is null and is dropped, so the regular wedge moves up
    // to index 1.
    ASSERT_EQ(f3.Wedges().size(), 2U);
    EXPECT_EQ(f3.Wedges()[0].Type, WedgeType::Special);
    EXPECT_EQ(f3.Wedges()[0].Reward->Quantity, 100);
    EXPECT_EQ(f3.Wedges()[1].Reward->Id, "");  // no reward reads as an empty one
    EXPECT_EQ(f3.Wedges()[1].Reward->Quantity, 0);
    EXPECT_EQ(f3.GetTicketToSpin(), "t3");
}

TEST(WheelModel, TypeTextsMatchExactly) {
    EXPECT_EQ(GetWheelCategory("WHEEL_TYPE_PREMIUM"), WheelCategory::Premium);
    EXPECT_EQ(GetWheelCategory(""), WheelCategory::Unspecified);
    // One trailing space is enough to miss the match: nothing is trimmed, and a text that matches
    // nothing falls back to Unspecified instead of failing.
    EXPECT_EQ(GetWedgeType("WEDGE_TYPE_SPECIAL "), WedgeType::Unspecified);
    EXPECT_EQ(GetCurrencyType("CURRENCY_TYPE_SOFT"), CurrencyType::Soft);
    EXPECT_EQ(GetCurrencyType("CURRENCY_TYPE_HARD"), CurrencyType::Hard);
    EXPECT_EQ(GetTriggerType("TRIGGER_TYPE_PASSIVE"), TriggerType::Passive);
    // The unspecified text is last in the trigger list but first in the wheel list, so its
    // position cannot be assumed to be the same in both.
    EXPECT_EQ(TriggerResponse::TypeValues.back(), "TRIGGER_TYPE_UNSPECIFIED");
    EXPECT_EQ(WheelResponse::TypeValues.front(), "WHEEL_TYPE_UNSPECIFIED");
}

TEST(WheelModel, TicketsKeepDuplicatesAndAreSpentFirstFirst) {
    WheelMetadata wheel("w", WheelCategory::Free, {});
    EXPECT_FALSE(wheel.AddTicket(""));
    EXPECT_TRUE(wheel.AddTicket("a"));
    EXPECT_TRUE(wheel.AddTicket("b"));
    EXPECT_TRUE(wheel.AddTicket("a"));
    // Only the first match is removed: a, b, a becomes b, a. The unknown ticket after it changes
    // nothing and raises no error.
    wheel.ConsumeTicketToSpin("a");
    wheel.ConsumeTicketToSpin("unknown");
    EXPECT_THAT(wheel.Tickets(), ElementsAre("b", "a"));
}

TEST(WheelModel, UpdatingAWheelReplacesTheOneOfItsIdAndPicksAgain) {
    const auto free = std::make_shared<WheelMetadata>("f", WheelCategory::Free, std::vector<WedgeMetadata>{});
    const auto grouped = GroupedWheelMetadata::Create("g", "", "", "one", "", false, {}, {free});
    EXPECT_FALSE(grouped->UpdateWheelMetadata(nullptr));
    EXPECT_FALSE(grouped->UpdateWheelMetadata(
        std::make_shared<WheelMetadata>("other", WheelCategory::Premium, std::vector<WedgeMetadata>{})));
    EXPECT_EQ(grouped->PremiumWheel(), nullptr);
    EXPECT_EQ(grouped->FreeWheel(), free);  // nothing was added or replaced

    // A different object with the same id f, so the update can be told from the original by
    // pointer.
    const auto updated = std::make_shared<WheelMetadata>("f", WheelCategory::Free, std::vector<WedgeMetadata>{},
                                                         std::vector<std::string>{"t"});
    EXPECT_TRUE(grouped->UpdateWheelMetadata(updated));
    EXPECT_EQ(grouped->FreeWheel(), updated);
    // The wheel was built without a group, so the update itself must have set its way back to the
    // group.
    EXPECT_EQ(updated->GroupedWheel(), grouped);

    // Groups are equal by id alone: the name, the passive flag and the wheels all differ here.
    EXPECT_EQ(*grouped, *GroupedWheelMetadata::Create("g", "", "", "another name", "", true, {}, {}));
}

TEST(WheelModel, ListHelpersSplitInOrderAndFindGroupedWheelsByTheirId) {
    const auto wheel = [](std::string id, bool passive) {
        return GroupedWheelMetadata::Create(std::move(id), "", "", "", "", passive, {}, {});
    };
    const GroupedWheelList list{wheel("a", true), wheel("b", false), wheel("c", true), wheel("b", true)};
    // The first list takes the items for which the function answers true, the second the rest, and
    // both keep the input order.
    const auto [passive, triggered] =
        Algorithm::SeparateBy<GroupedWheelPtr>([](const GroupedWheelPtr& each) { return each->IsPassive(); }, list);
    ASSERT_EQ(passive.size(), 3U);
    EXPECT_EQ(passive[0], list[0]);
    EXPECT_EQ(passive[1], list[2]);
    EXPECT_EQ(passive[2], list[3]);
    ASSERT_EQ(triggered.size(), 1U);
    EXPECT_EQ(triggered[0], list[1]);

    // Another object with the same id is found, at the first place that id holds.
    EXPECT_EQ(Algorithm::IndexOf(list, wheel("b", true)), 1);
    EXPECT_EQ(Algorithm::IndexOf(list, wheel("z", true)), -1);
    // The sought group differs in its passive flag, yet its id places it at index 2. A list
    // wrapped in an optional is accepted as well.
    EXPECT_EQ(Algorithm::IndexOf(std::optional<GroupedWheelList>(list), wheel("c", false)), 2);
    EXPECT_FALSE(Algorithm::Equals(list[0], GroupedWheelPtr()));
    EXPECT_TRUE(Algorithm::Equals(std::string("x"), std::string("x")));

    // Answers true only if the call throws an ArgumentError whose whole text is the parameter's
    // name. Another exception type is not caught here and fails the test.
    const auto throwsNaming = [](auto call, std::string_view name) {
        try {
            call();
        } catch (const ArgumentError& error) {
            return error.what() == name;
        }
        return false;
    };
    EXPECT_TRUE(throwsNaming([&] { Algorithm::SeparateBy<GroupedWheelPtr>({}, list); }, "includeFunc"));
    EXPECT_TRUE(throwsNaming([&] { Algorithm::IndexOf(std::optional<GroupedWheelList>(), list[0]); }, "list"));
}

TEST(WheelModel, ErrorTypesHaveTheirTexts) {
    // The cases go by number and are cast to both error types, so one row checks two texts. From 5
    // on both give their general text, and a spin error of 1 gives it already.
    const struct {
        int type;
        std::string spin;
        std::string purchase;
    } cases[] = {
        {0, "invalid_id", "cancelled"},
        {1, "error", "store-not-available"},
        {2, "no_ticket_available", "product-not-found"},
        {3, "invalid_ticket", "payment-failed"},
        {4, "no_visible_wheel", "validation-failed"},
        {5, "error", "undefined-error"},
        {6, "error", "undefined-error"},
        {7, "error", "undefined-error"},
    };
    for (const auto& test : cases) {
        EXPECT_EQ((WheelSpinError{static_cast<WheelSpinErrorType>(test.type), ""}.GetErrorTypeString()), test.spin);
        EXPECT_EQ((WheelPurchaseError{static_cast<WheelPurchaseErrorType>(test.type), ""}.GetErrorTypeString()),
                  test.purchase);
    }
}

}  // namespace
}  // namespace karvex::platform::liveops
