/*
 * Gives the store's value types their parsing, comparison, hashing and text forms, and defines the
 * shared error constants. Parsing a timestamp splits the zone from the clock time, reads each
 * separately and keeps both. The hashes build on one another, a conversion pair combining those of
 * its two currencies. Errors hold their metadata as a JSON object from construction on, which
 * their text form relies on.
 */
#include "framework/platform/store/store_entities.h"

#include <functional>

#include "base/format.h"
#include "base/strings.h"
#include "framework/platform/store/store_errors.h"

namespace karvex::platform::store {
namespace {

/// "+02:00", "-0530" or "+02"; empty for anything else.
std::optional<TimeSpan> OffsetOf(std::string_view zone) {
    // The shortest zone is a sign and two digits, so "+2" is refused.
    if (zone.size() < 3 || (zone[0] != '+' && zone[0] != '-')) return std::nullopt;
    std::string digits;
    for (const char c : zone.substr(1)) {
        // Colons are dropped before the digits are counted, so "+02:00" and "+0200" both become
        // 0200.
        if (c == ':') continue;
        if (c < '0' || c > '9') return std::nullopt;
        digits += c;
    }
    if (digits.size() != 2 && digits.size() != 4) return std::nullopt;
    // Only digits reach this point, two or four of them, so the conversions cannot throw.
    const int hours = std::stoi(digits.substr(0, 2));
    const int minutes = digits.size() == 4 ? std::stoi(digits.substr(2)) : 0;
    if (hours > 14 || minutes > 59) return std::nullopt;
    const TimeSpan offset(hours, minutes, 0);
    // The sign applies to hours and minutes together: "-0530" is minus 330 minutes.
    return zone[0] == '-' ? -offset : offset;
}

}  // namespace

std::optional<DateTimeOffset> DateTimeOffset::TryParse(std::string_view text) {
    const std::string trimmed = Trim(text);
    std::string_view clock = trimmed;
    std::optional<TimeSpan> offset;
    if (clock.ends_with('Z') || clock.ends_with('z')) {
        clock.remove_suffix(1);
        offset = TimeSpan::Zero();
    } else if (const auto time = clock.find_first_of("Tt "); time != std::string_view::npos) {
        // A sign counts as a zone only after the date and time separator. In "2024-05-01T10:00"
        // the last hyphen is at index 7, before the T at 10, so it belongs to the date; in
        // "2024-05-01T10:00-05:00" it is at 16 and starts the offset.
        if (const auto sign = clock.find_last_of("+-"); sign != std::string_view::npos && sign > time) {
            offset = OffsetOf(clock.substr(sign));
            clock = clock.substr(0, sign);
        }
    }
    // A time without a zone is taken as UTC.
    if (!offset && clock.size() == trimmed.size()) offset = TimeSpan::Zero();
    // The offset is still missing only when a zone was cut off and refused. "+15:00" shortens the
    // clock text, so the default above does not apply and the whole text fails instead of passing
    // as UTC.
    if (!offset) return std::nullopt;
    const std::optional<DateTime> parsed = DateTime::TryParse(clock);
    if (!parsed) return std::nullopt;
    // The clock time stays as written, not shifted to UTC, with its offset beside it.
    return DateTimeOffset{DateTime(parsed->Ticks()), *offset};
}

// Compares the written form, not the instant: 12:00 at +02:00 and 10:00 at +00:00 are unequal.
bool DateTimeOffset::operator==(const DateTimeOffset& other) const {
    return ClockTime.Ticks() == other.ClockTime.Ticks() && Offset.Ticks() == other.Offset.Ticks();
}

// An absent list and an empty one both give none; otherwise the first section stands for the
// product.
std::optional<std::string> Product::SectionId() const {
    if (!sectionIds || sectionIds->empty()) return std::nullopt;
    return sectionIds->front();
}

std::size_t Currency::Hash() const {
    return std::hash<std::int64_t>{}(_amount) ^ (33 * std::hash<std::string>{}(_type));
}

std::string Currency::ToString() const {
    return Format("Currency {{ Type: {0}, Amount: {1} }}", _type, _amount);
}

// The factor on one side makes the order count, so a pair and its reverse generally hash
// differently.
std::size_t ConversionPair::Hash() const {
    return Target.Hash() ^ (33 * Source.Hash());
}

// Ten gold for five gems reads "10(gold) -> 5(gems)".
std::string ConversionPair::ToString() const {
    return Format("{0}({1}) -> {2}({3})", Source.Amount(), Source.Type(), Target.Amount(), Target.Type());
}

Error::Error(std::string code, std::string message, JsonValue metadata)
    : _code(std::move(code)), _message(std::move(message)), _metadata(std::move(metadata)) {
    // Anything but an object becomes an empty one, so ToString can walk the members unchecked.
    if (!_metadata.IsObject()) _metadata = JsonValue::Object();
}

// A text here cannot be absent, as the service's missing message can: an empty message stands for that one, and is
// left out of the hash as a missing one is.
std::size_t Error::Hash() const {
    // Metadata stays out of the hash, so errors that differ only there share one.
    const std::size_t code = 397 * std::hash<std::string>{}(_code);
    return _message.empty() ? code : code ^ std::hash<std::string>{}(_message);
}

std::string Error::ToString() const {
    std::string text = "Store error: [" + _code + "] " + _message;
    for (const auto& [key, value] : _metadata.Members()) text += Format("\n- {0}: {1}", key, value.ToText());
    return text;
}

// These are built during static initialization, so a static initializer in another source file
// cannot count on them being ready.
const Error Errors::NotInitialized{"NotInitialized", "Store is not initialized yet"};
const Error Errors::InsufficientCurrencies{"InsufficientCurrencies",
                                           "Player has insufficient currencies to complete the purchase"};
const Error Errors::CurrencyConversionFailed{"CurrencyConversionFailed", "Currency conversion has failed"};
const Error Errors::CurrencyConversionDeclined{"CurrencyConversionDeclined", "Currency conversion was declined"};
const Error Errors::ProductNotFound{"ProductNotFound", "Product was not found"};
const Error Errors::ProductSupplyLimitReached{"ProductSupplyLimitReached",
                                              "Product reached its supply limit and can not be purchased again"};

}  // namespace karvex::platform::store
