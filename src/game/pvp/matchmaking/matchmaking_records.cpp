/*
 * Turns the JSON of the matchmaking pushes and answers into plain records. Reading is lenient: a
 * value that is missing or of the wrong kind becomes a default or is left out.
 */
#include "game/pvp/matchmaking/matchmaking_records.h"

#include <cmath>

namespace karvex::pvp {

MatchFoundPush::MatchFoundPush(const JsonValue& push) {
    // Anything but an object leaves `Args` the empty object, so every later lookup finds nothing.
    if (push.IsObject()) Args = push;
    const JsonValue host = Args["host"];
    if (host.IsString()) {
        GameServerUrl = host.AsString();
    } else if (host.IsNull()) {
        GameServerUrl = std::string();
    }
}

double MatchFoundPush::Number(std::string_view key) const {
    const std::optional<double> value = Args[key].TryDouble();
    if (value) return *value;
    // Numbers sent as texts are read the same way.
    const std::optional<std::string> text = Args[key].TryString();
    if (!text) return 0;
    try {
        // Reads a leading number, so "12.5s" gives 12.5. Text without a number and a value out of
        // range both throw, and give 0.
        return std::stod(*text);
    } catch (const std::exception&) {
        return 0;
    }
}

int MatchFoundPush::RoundedNumber(std::string_view key) const {
    const double value = Number(key);
    // Halves round away from zero: 2.5 gives 3. `stod` also accepts "inf" and "nan", which
    // `lround` cannot round.
    return std::isfinite(value) ? static_cast<int>(std::lround(value)) : 0;
}

WaitingForMatchResponse WaitingForMatchResponse::FromJson(const JsonValue& answer) {
    return {answer["timeout"].AsDouble(), answer["estimatedTimeout"].AsFloat(), answer["respawnCost"].AsInt(),
            answer["currencyMultiplier"].AsFloat()};
}

MatchWaiting MatchWaiting::FromJson(const JsonValue& push) {
    return {push["expectedTimeout"].AsInt()};
}

AvailableSpecialBullets AvailableSpecialBullets::FromJson(const JsonValue& push) {
    AvailableSpecialBullets bullets;
    for (const JsonMember& member : push["specialBullets"].Members()) {
        // An amount that is no integer skips its own entry only.
        if (const std::optional<int> amount = member.value.TryInt()) bullets.specialBullets[member.key] = *amount;
    }
    return bullets;
}

std::string MatchmakingRoutesBuilder::BuildMatchMakingMessage(std::string_view msg) const {
    return prefix + "." + std::string(msg);
}

}  // namespace karvex::pvp
