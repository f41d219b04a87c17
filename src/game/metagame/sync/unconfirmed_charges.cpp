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

std::string Key() {
    return "UnconfirmedCharges" + App::UserId();
}

Charges Read() {
    return TryFromJsonText<Charges>(Preferences::GetString(Key(), "{}")).value_or(Charges());
}

}  // namespace

std::optional<std::string> Keep(const Cost& cost) {
    if (cost.gems <= 0 && cost.tokens <= 0) return std::nullopt;
    const std::string chargeId = Guid::New().ToString();
    Charges charges = Read();
    charges[chargeId] = cost;
    Preferences::SetString(Key(), ToJsonText(charges));
    return chargeId;
}

void Forget(const std::optional<std::string>& chargeId) {
    if (!chargeId) return;
    Charges charges = Read();
    charges.erase(*chargeId);
    Preferences::SetString(Key(), ToJsonText(charges));
}

JsonValue All() {
    return ToJson(Read());
}

}  // namespace karvex::metagame::UnconfirmedCharges
