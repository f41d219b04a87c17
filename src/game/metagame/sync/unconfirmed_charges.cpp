/*
 * Stores charges and their reports as two JSON objects in the device preferences, both keyed by
 * charge id. Keep issues the id, KeepReport files a request under it, and Forget removes both.
 * Nothing is cached here: each change reads the stored text and writes the whole object back.
 */
#include "game/metagame/sync/unconfirmed_charges.h"

#include "base/fields.h"
#include "base/guid.h"
#include "base/ordered_map.h"
#include "engine/device/preferences.h"
#include "game/app/app.h"
#include "game/metagame/records/cost.h"

namespace karvex::metagame::UnconfirmedCharges {
namespace {

using Charges = OrderedMap<std::string, Cost>;

// The user id in the key gives each account on the device its own set of charges.
std::string Key() {
    return "UnconfirmedCharges" + App::UserId();
}

// Kept apart from the costs, whose saved form stays as it was.
std::string ReportsKey() {
    return "UnconfirmedReports" + App::UserId();
}

Charges Read() {
    return TryFromJsonText<Charges>(Preferences::GetString(Key(), "{}")).value_or(Charges());
}

JsonValue ReadReports() {
    const std::optional<JsonValue> reports = JsonValue::TryParse(Preferences::GetString(ReportsKey(), "{}"));
    // Valid JSON of another shape, such as a list, counts as no reports, so callers can rely on an
    // object.
    return reports && reports->IsObject() ? *reports : JsonValue::Object();
}

}  // namespace

std::optional<std::string> Keep(const Cost& cost) {
    // A price in gold alone gets no id: 500 gold with 0 gems and 0 tokens ends here.
    if (cost.gems <= 0 && cost.tokens <= 0) return std::nullopt;
    const std::string chargeId = Guid::New().ToString();
    Charges charges = Read();
    charges[chargeId] = cost;
    Preferences::SetString(Key(), ToJsonText(charges));
    return chargeId;
}

void KeepReport(const std::optional<std::string>& chargeId, std::string_view action, JsonValue request) {
    if (!chargeId) return;
    JsonValue reports = ReadReports();
    reports.Set(*chargeId, JsonValue::Object({{"action", std::string(action)}, {"request", std::move(request)}}));
    Preferences::SetString(ReportsKey(), reports.Dump());
}

void Forget(const std::optional<std::string>& chargeId) {
    if (!chargeId) return;
    Charges charges = Read();
    charges.erase(*chargeId);
    // The charge is saved before the reports are read, so the early return for a charge without a
    // report, such as a weapon's, leaves nothing undone.
    Preferences::SetString(Key(), ToJsonText(charges));
    JsonValue reports = ReadReports();
    if (!reports.Contains(*chargeId)) return;
    reports.Remove(*chargeId);
    Preferences::SetString(ReportsKey(), reports.Dump());
}

JsonValue All() {
    return ToJson(Read());
}

JsonValue Reports() {
    return ReadReports();
}

}  // namespace karvex::metagame::UnconfirmedCharges
