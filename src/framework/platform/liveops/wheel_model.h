#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/enum.h"
#include "framework/platform/liveops/live_ops_types.h"

namespace karvex {
class Fields;
}

namespace karvex::platform::liveops {

KARVEX_ENUM(WheelCategory, Free, Premium, Unspecified);
KARVEX_ENUM(WedgeType, Regular, Special, Unspecified);
KARVEX_ENUM(CurrencyType, Soft, Hard, Cash, Unspecified);
KARVEX_ENUM(TriggerType, Active, Passive, Unspecified);

struct RewardMetadata {
    std::string Id;
    int Quantity = 0;
    std::string Category;
};

struct WedgeMetadata {
    WedgeType Type = WedgeType::Unspecified;
    /// As the server sends it; the wedge is drawn on the game server, never here.
    int Weight = 0;
    std::optional<RewardMetadata> Reward;
};

struct MonetizationMetadata {
    CurrencyType Type = CurrencyType::Unspecified;
    std::string Sku;
    double Price = 0;
    double Multiplier = 0;
};

class GroupedWheelMetadata;

/// One wheel of a grouped wheel, with the spin tickets that the player holds for it. Shared with the host's screen.
class WheelMetadata {
public:
    /// The owner may be left out: the grouped wheel that takes the wheel sets itself as the owner when it picks it.
    WheelMetadata(std::string id, WheelCategory type, std::vector<WedgeMetadata> wedges,
                  std::vector<std::string> tickets = {}, std::optional<MonetizationMetadata> monetization = {},
                  const std::shared_ptr<GroupedWheelMetadata>& groupedWheel = nullptr);

    const std::string& Id() const { return _id; }
    WheelCategory Type() const { return _type; }
    const std::vector<WedgeMetadata>& Wedges() const { return _wedges; }
    const std::vector<std::string>& Tickets() const { return _tickets; }
    const std::optional<MonetizationMetadata>& Monetization() const { return _monetization; }
    /// Held weakly, as the grouped wheel holds its wheels: absent once the grouped wheel is gone.
    std::shared_ptr<GroupedWheelMetadata> GroupedWheel() const { return _groupedWheel.lock(); }
    bool IsFree() const { return _type == WheelCategory::Free; }
    bool IsPremium() const { return _type == WheelCategory::Premium; }

    bool HasTicketAvailable() const { return !_tickets.empty(); }
    /// The first ticket.
    std::optional<std::string> GetTicketToSpin() const;

    // The service's own: tickets change as spins and purchases are answered.
    /// Removes the first ticket equal to this one.
    void ConsumeTicketToSpin(const std::string& ticket);
    /// Refuses an empty ticket; duplicates are kept.
    bool AddTicket(const std::string& ticket);
    void SetGroupedWheel(const std::shared_ptr<GroupedWheelMetadata>& groupedWheel) { _groupedWheel = groupedWheel; }

private:
    std::string _id;
    WheelCategory _type;
    std::vector<WedgeMetadata> _wedges;
    std::vector<std::string> _tickets;
    std::optional<MonetizationMetadata> _monetization;
    std::weak_ptr<GroupedWheelMetadata> _groupedWheel;
};

using WheelPtr = std::shared_ptr<WheelMetadata>;

struct TriggerMetadata {
    TriggerType type = TriggerType::Unspecified;
    /// The analytics events that make the grouped wheel worth evaluating on the server.
    std::vector<std::string> triggerEvents;
};

/// One live-ops offer of up to two wheels, a free one and then a premium one. Two are equal when their ids are.
class GroupedWheelMetadata : public std::enable_shared_from_this<GroupedWheelMetadata> {
public:
    /// Stands for the constructor: it picks the free and the premium wheel and makes itself the owner of every wheel,
    /// and a wheel's link to its owner needs the grouped wheel to be shared already, which no constructor can see.
    static std::shared_ptr<GroupedWheelMetadata> Create(std::string id, std::string description, std::string gameId,
                                                        std::string name, std::string segmentId, bool isPassive,
                                                        TriggerMetadata trigger, std::vector<WheelPtr> wheels);

    const std::string& Id() const { return _id; }
    const std::string& Description() const { return _description; }
    const std::string& GameId() const { return _gameId; }
    const std::string& Name() const { return _name; }
    /// Shown when the host asks for it, rather than when the server pushes it.
    bool IsPassive() const { return _isPassive; }
    const WheelPtr& FreeWheel() const { return _freeWheel; }
    const WheelPtr& PremiumWheel() const { return _premiumWheel; }
    const std::string& SegmentId() const { return _segmentId; }
    const TriggerMetadata& Trigger() const { return _trigger; }
    /// Replaces the first wheel of that id; false, with the wheels picked again all the same, when none has it.
    bool UpdateWheelMetadata(const WheelPtr& wheel);

    bool operator==(const GroupedWheelMetadata& other) const { return _id == other._id; }

private:
    GroupedWheelMetadata() = default;
    /// Picks stay when no wheel of their category is met.
    void PickWheels();

    std::string _id;
    std::string _description;
    std::string _gameId;
    std::string _name;
    bool _isPassive = false;
    WheelPtr _freeWheel;
    WheelPtr _premiumWheel;
    std::string _segmentId;
    TriggerMetadata _trigger;
    std::vector<WheelPtr> _wheels;
};

using GroupedWheelPtr = std::shared_ptr<GroupedWheelMetadata>;
using GroupedWheelList = std::vector<GroupedWheelPtr>;

KARVEX_ENUM(WheelSpinErrorType, InvalidWheelId, Other, NoTicketAvailable, InvalidTicket, NoVisibleWheel);

struct WheelSpinError {
    WheelSpinErrorType ErrorType = WheelSpinErrorType::Other;
    std::string ErrorMessage;

    /// "invalid_id", "error", "no_ticket_available", "invalid_ticket", "no_visible_wheel"; "error" for any other.
    std::string GetErrorTypeString() const;
};

/// The first five are the host's purchase failures, passed through unchanged.
KARVEX_ENUM(WheelPurchaseErrorType, Cancelled, StoreNotAvailable, ProductNotFound, PaymentFailed, ValidationFailed,
            UndefinedError, NoVisibleWheel);

struct WheelPurchaseError {
    WheelPurchaseErrorType ErrorType = WheelPurchaseErrorType::UndefinedError;
    std::string ErrorMessage;

    /// Lower case and hyphenated for the host's failures; "undefined-error" for every other value.
    std::string GetErrorTypeString() const;
};

struct WheelSpinData {
    /// As the game server returns it after the spin, with wheels and tickets brought up to date; may be absent.
    GroupedWheelPtr GroupedWheelMetadata;
};

using PassiveWheelsUpdated = std::function<void(const GroupedWheelList&)>;

// Holders of a host's wheel callbacks; the service itself makes none.
struct WheelSpinSuccessCallback {
    std::function<void()> Callback;
};
struct WheelSpinErrorCallback {
    std::function<void(const std::string&)> Callback;
    std::string ErrorMessage;
};
struct WheelPremiumPurchaseSuccessCallback {
    std::function<void()> Callback;
};

// The wheels answer, as the wheel service sends it.

struct RewardResponse {
    std::string Id;
    int Quantity = 0;
    std::string Category;

    void Describe(Fields& fields);
};

struct WedgeResponse {
    static constexpr std::string_view TypeUnspecified = "WEDGE_TYPE_UNSPECIFIED";
    static constexpr std::string_view TypeRegular = "WEDGE_TYPE_REGULAR";
    static constexpr std::string_view TypeSpecial = "WEDGE_TYPE_SPECIAL";
    static constexpr std::array TypeValues = {TypeUnspecified, TypeRegular, TypeSpecial};

    std::string Type;
    int Weight = 0;
    RewardResponse Reward;

    void Describe(Fields& fields);
};

struct MonetizationResponse {
    static constexpr std::string_view TypeUnspecified = "CURRENCY_TYPE_UNSPECIFIED";
    static constexpr std::string_view TypeSoft = "CURRENCY_TYPE_SOFT";
    static constexpr std::string_view TypeHard = "CURRENCY_TYPE_HARD";
    static constexpr std::string_view TypeCash = "CURRENCY_TYPE_CASH";
    static constexpr std::array TypeValues = {TypeUnspecified, TypeSoft, TypeHard, TypeCash};

    std::string Type;
    std::string Sku;
    double PricePoint = 0;
    double Multiplier = 0;

    void Describe(Fields& fields);
};

struct WheelResponse {
    static constexpr std::string_view TypeUnspecified = "WHEEL_TYPE_UNSPECIFIED";
    static constexpr std::string_view TypeFree = "WHEEL_TYPE_FREE";
    static constexpr std::string_view TypePremium = "WHEEL_TYPE_PREMIUM";
    static constexpr std::array TypeValues = {TypeUnspecified, TypeFree, TypePremium};

    std::string Id;
    std::string Type;
    /// A null item is skipped.
    std::vector<std::optional<WedgeResponse>> Wedges;
    MonetizationResponse Price;
    std::vector<std::string> Tickets;

    void Describe(Fields& fields);
};

struct TriggerResponse {
    static constexpr std::string_view TypeActive = "TRIGGER_TYPE_ACTIVE";
    static constexpr std::string_view TypePassive = "TRIGGER_TYPE_PASSIVE";
    static constexpr std::string_view TypeUnspecified = "TRIGGER_TYPE_UNSPECIFIED";
    static constexpr std::array TypeValues = {TypeActive, TypePassive, TypeUnspecified};

    std::string Type;
    std::vector<std::string> TriggerEvents;

    void Describe(Fields& fields);
};

struct GroupedWheelResponse {
    std::string Id;
    std::string Description;
    std::string GameId;
    std::string Name;
    std::vector<std::optional<WheelResponse>> Wheels;
    std::string SegmentId;
    TriggerResponse Trigger;
    /// True for a passive grouped wheel.
    bool Manual = false;

    void Describe(Fields& fields);
};

struct GroupedWheelsResponse {
    std::vector<std::optional<GroupedWheelResponse>> GroupedWheels;

    void Describe(Fields& fields);
};

struct OnSuccessData {
    std::string TraceId;
    GroupedWheelsResponse Response;
};

struct OnErrorData {
    std::string TraceId;
    liveops::Error Error;
};

// Reading the answer into the model. Type texts compare exactly; any other text is the unspecified value. These wheel
// extensions are free functions of the namespace, overloaded per wire record and per array of records: C++ has no
// extension methods, which a static class would stand in for.
WheelCategory GetWheelCategory(std::string_view type);
WedgeType GetWedgeType(std::string_view type);
CurrencyType GetCurrencyType(std::string_view type);
TriggerType GetTriggerType(std::string_view type);

RewardMetadata ToModel(const RewardResponse& reward);
WedgeMetadata ToModel(const WedgeResponse& wedge);
MonetizationMetadata ToModel(const MonetizationResponse& price);
WheelPtr ToModel(const WheelResponse& wheel);
TriggerMetadata ToModel(const TriggerResponse& trigger);
GroupedWheelPtr ToModel(const GroupedWheelResponse& groupedWheel);
GroupedWheelList ToModel(const GroupedWheelsResponse& response);

/// An array of wire records, each read in order; an absent element is skipped.
template <class Response>
auto ToModel(const std::vector<std::optional<Response>>& responses) {
    std::vector<decltype(ToModel(std::declval<const Response&>()))> models;
    for (const auto& response : responses) {
        if (response) models.push_back(ToModel(*response));
    }
    return models;
}

}  // namespace karvex::platform::liveops
