/*
 * Turns the wheel service's answer into the model that the game works with, and keeps that model's
 * tickets and links up to date. The Describe methods tie JSON keys to response fields, and the
 * ToModel overloads then convert from the outer list down to the single reward, mapping type
 * strings to enums on the way. GroupedWheelMetadata::Create finishes each group by picking its
 * free and premium wheels and linking its wheels back to it.
 */
#include "framework/platform/liveops/wheel_model.h"

#include <algorithm>

#include "base/fields.h"

namespace karvex::platform::liveops {

// A wheel converted by ToModel is given no group here; PickWheels links it once the group exists.
WheelMetadata::WheelMetadata(std::string id, WheelCategory type, std::vector<WedgeMetadata> wedges,
                             std::vector<std::string> tickets, std::optional<MonetizationMetadata> monetization,
                             const std::shared_ptr<GroupedWheelMetadata>& groupedWheel)
    : _id(std::move(id)),
      _type(type),
      _wedges(std::move(wedges)),
      _tickets(std::move(tickets)),
      _monetization(std::move(monetization)),
      _groupedWheel(groupedWheel) {}

// Reads the oldest ticket without removing it, so repeated calls return the same one until
// ConsumeTicketToSpin takes it out.
std::optional<std::string> WheelMetadata::GetTicketToSpin() const {
    if (_tickets.empty()) return std::nullopt;
    return _tickets.front();
}

// Removes the first match alone: consuming "a" from a, b, a leaves b, a. A ticket that is not held
// changes nothing.
void WheelMetadata::ConsumeTicketToSpin(const std::string& ticket) {
    if (const auto found = std::ranges::find(_tickets, ticket); found != _tickets.end()) _tickets.erase(found);
}

// Appends, so tickets are offered in the order they came. An empty ticket is refused, but a
// duplicate is accepted and counts as one more.
bool WheelMetadata::AddTicket(const std::string& ticket) {
    if (ticket.empty()) return false;
    _tickets.push_back(ticket);
    return true;
}

GroupedWheelPtr GroupedWheelMetadata::Create(std::string id, std::string description, std::string gameId,
                                             std::string name, std::string segmentId, bool isPassive,
                                             TriggerMetadata trigger, std::vector<WheelPtr> wheels) {
    // The group must belong to a shared_ptr before PickWheels runs, because shared_from_this
    // throws on an object without one.
    GroupedWheelPtr grouped(new GroupedWheelMetadata());
    grouped->_id = std::move(id);
    grouped->_description = std::move(description);
    grouped->_gameId = std::move(gameId);
    grouped->_name = std::move(name);
    grouped->_segmentId = std::move(segmentId);
    grouped->_isPassive = isPassive;
    grouped->_trigger = std::move(trigger);
    // A host may build a grouped wheel from a list with holes, as the answer may hold null wheels; the picks and the
    // owner links have nothing to do with a hole.
    std::erase(wheels, nullptr);
    grouped->_wheels = std::move(wheels);
    // Has to follow the assignment of the wheels, since it works on the stored list.
    grouped->PickWheels();
    return grouped;
}

// Swaps in the wheel with the same id at the same position, so the order and number of wheels
// stay. An unknown id returns false and the wheel is not added.
bool GroupedWheelMetadata::UpdateWheelMetadata(const WheelPtr& wheel) {
    if (!wheel) return false;
    const auto found = std::ranges::find(_wheels, wheel->Id(), &WheelMetadata::Id);
    const bool replaced = found != _wheels.end();
    if (replaced) *found = wheel;
    // Picks again so that, when a free wheel is replaced by another free one, the pick does not
    // stay on the old object; it also links the new wheel to this group.
    PickWheels();
    return replaced;
}

// The last wheel of a category wins: with free wheels A and then B, B is picked. A wheel that is
// neither free nor premium still gets its link to the group. Entries are used without a null
// check, which relies on Create erasing nulls and UpdateWheelMetadata refusing them.
void GroupedWheelMetadata::PickWheels() {
    for (const WheelPtr& wheel : _wheels) {
        if (wheel->IsFree()) _freeWheel = wheel;
        if (wheel->IsPremium()) _premiumWheel = wheel;
        wheel->SetGroupedWheel(shared_from_this());
    }
}

// Types without a case of their own share the text "error".
std::string WheelSpinError::GetErrorTypeString() const {
    switch (ErrorType) {
        case WheelSpinErrorType::InvalidWheelId: return "invalid_id";
        case WheelSpinErrorType::NoTicketAvailable: return "no_ticket_available";
        case WheelSpinErrorType::InvalidTicket: return "invalid_ticket";
        case WheelSpinErrorType::NoVisibleWheel: return "no_visible_wheel";
        default: return "error";
    }
}

// These texts use hyphens where the spin errors use underscores, so code that compares them must
// match each set exactly.
std::string WheelPurchaseError::GetErrorTypeString() const {
    switch (ErrorType) {
        case WheelPurchaseErrorType::Cancelled: return "cancelled";
        case WheelPurchaseErrorType::StoreNotAvailable: return "store-not-available";
        case WheelPurchaseErrorType::ProductNotFound: return "product-not-found";
        case WheelPurchaseErrorType::PaymentFailed: return "payment-failed";
        case WheelPurchaseErrorType::ValidationFailed: return "validation-failed";
        default: return "undefined-error";
    }
}

void RewardResponse::Describe(Fields& fields) {
    fields("id", Id);
    fields("quantity", Quantity);
    fields("category", Category);
}

void WedgeResponse::Describe(Fields& fields) {
    fields("type", Type);
    fields("weight", Weight);
    fields("reward", Reward);
}

// The keys are the service's spelling and differ from the members: "price_point" fills PricePoint.
// Renaming a member is harmless, but changing a key breaks the exchange.
void MonetizationResponse::Describe(Fields& fields) {
    fields("type", Type);
    fields("sku", Sku);
    fields("price_point", PricePoint);
    fields("multiplier", Multiplier);
}

void WheelResponse::Describe(Fields& fields) {
    fields("id", Id);
    fields("type", Type);
    fields("wedges", Wedges);
    fields("price", Price);
    fields("tickets", Tickets);
}

void TriggerResponse::Describe(Fields& fields) {
    fields("type", Type);
    fields("trigger_events", TriggerEvents);
}

void GroupedWheelResponse::Describe(Fields& fields) {
    fields("id", Id);
    fields("description", Description);
    fields("game_id", GameId);
    fields("name", Name);
    fields("wheels", Wheels);
    fields("segment_id", SegmentId);
    fields("trigger", Trigger);
    fields("manual", Manual);
}

void GroupedWheelsResponse::Describe(Fields& fields) {
    fields("grouped_wheels", GroupedWheels);
}

// The comparison is exact and case-sensitive. A type that this code does not know becomes
// Unspecified instead of failing, so one new value does not spoil the whole answer; the three
// lookups below do the same.
WheelCategory GetWheelCategory(std::string_view type) {
    if (type == WheelResponse::TypeFree) return WheelCategory::Free;
    if (type == WheelResponse::TypePremium) return WheelCategory::Premium;
    return WheelCategory::Unspecified;
}

WedgeType GetWedgeType(std::string_view type) {
    if (type == WedgeResponse::TypeRegular) return WedgeType::Regular;
    if (type == WedgeResponse::TypeSpecial) return WedgeType::Special;
    return WedgeType::Unspecified;
}

CurrencyType GetCurrencyType(std::string_view type) {
    if (type == MonetizationResponse::TypeHard) return CurrencyType::Hard;
    if (type == MonetizationResponse::TypeSoft) return CurrencyType::Soft;
    if (type == MonetizationResponse::TypeCash) return CurrencyType::Cash;
    return CurrencyType::Unspecified;
}

TriggerType GetTriggerType(std::string_view type) {
    if (type == TriggerResponse::TypeActive) return TriggerType::Active;
    if (type == TriggerResponse::TypePassive) return TriggerType::Passive;
    return TriggerType::Unspecified;
}

// The values are matched by position, so their order here must follow the target type's.
RewardMetadata ToModel(const RewardResponse& reward) {
    return {reward.Id, reward.Quantity, reward.Category};
}

WedgeMetadata ToModel(const WedgeResponse& wedge) {
    return {GetWedgeType(wedge.Type), wedge.Weight, ToModel(wedge.Reward)};
}

MonetizationMetadata ToModel(const MonetizationResponse& price) {
    return {GetCurrencyType(price.Type), price.Sku, price.PricePoint, price.Multiplier};
}

// Tickets go in before the price, following the constructor and not the order of the response's
// fields. Each call makes a new wheel with its own ticket list, so spending a ticket leaves the
// response untouched.
WheelPtr ToModel(const WheelResponse& wheel) {
    return std::make_shared<WheelMetadata>(wheel.Id, GetWheelCategory(wheel.Type), ToModel(wheel.Wedges), wheel.Tickets,
                                           ToModel(wheel.Price));
}

TriggerMetadata ToModel(const TriggerResponse& trigger) {
    return {GetTriggerType(trigger.Type), trigger.TriggerEvents};
}

// Goes through Create and not a plain construction, so the converted wheels are also picked and
// linked.
GroupedWheelPtr ToModel(const GroupedWheelResponse& groupedWheel) {
    return GroupedWheelMetadata::Create(groupedWheel.Id, groupedWheel.Description, groupedWheel.GameId,
                                        groupedWheel.Name, groupedWheel.SegmentId, groupedWheel.Manual,
                                        ToModel(groupedWheel.Trigger), ToModel(groupedWheel.Wheels));
}

// Unwraps the outer object and converts the list in it.
GroupedWheelList ToModel(const GroupedWheelsResponse& response) {
    return ToModel(response.GroupedWheels);
}

}  // namespace karvex::platform::liveops
