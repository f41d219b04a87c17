/*
 * Counts the worn gear and upgrade levels that the event modes show, names the fields of the
 * records exchanged with the server, and carries a mode's requests and answers between its proxy
 * and handler. A proxy call queues its callback in a shared list and sends the request with a weak
 * pointer to that list. The answer goes through `Answer`, which empties the list and then runs
 * what was in it. `Dispose` swaps in new lists, so an answer to an earlier request finds its own
 * list gone. High scores bypass the handler and live in the local preferences.
 */
#include "game/liveevents/model/live_event_data.h"

#include <algorithm>

#include "base/fields.h"
#include "base/format.h"
#include "base/numbers.h"
#include "engine/device/preferences.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/gear_types.h"
#include "game/profile/profile.h"
#include "game/weapons/model/upgrades_levels.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents {

// Without the game's root (the tools, or as the game shuts down) there is no gear worn and no weapon selected, and a
// player may have no weapon selected: nothing to count.
int CountWornGear(const std::vector<std::string>& uniqueIds) {
    if (!App::IsValid()) return 0;
    const gear::GearSet equipped = App::GearManager().EquippedGear();
    int count = 0;
    for (const std::string& uniqueId : uniqueIds) {
        // A slot's entry may be null, so it is tested before its id is read. The loop runs over
        // the ids asked for, not the slots: an id listed twice and worn once counts as 2.
        const bool worn = std::ranges::any_of(
            equipped, [&](const auto& entry) { return entry.second && entry.second->UniqueId() == uniqueId; });
        if (worn) ++count;
    }
    return count;
}

int SelectedWeaponMaxUpgrades() {
    const Ref<weapons::WeaponData> weapon = App::IsValid() ? App::User().SelectedWeapon() : nullptr;
    if (!weapon) return 0;
    int total = 0;
    for (const char* part : {"Clip", "Muzzle", "Ammo", "Scope", "Body", "Grip"}) {
        total += weapon->Upgrades().GetMaxLevel(part);
    }
    return total;
}

// The fraction as a whole percent: 0.25 gives 25.
int LiveEventData::GetFormattedSpecialGearDamageBonus() const {
    return RoundToInt(specialGearDamageBonus * 100.0f);
}

int LiveEventData::GetGearTotalUpgradesCount() const {
    int total = 0;
    for (const auto& [slot, item] : App::GearManager().EquippedGear()) {
        // Only worn items in a rated slot that are not the default ones add their highest level;
        // the null test must come first.
        if (item && gear::HasRating(item->Slot()) && !item->IsDefault()) total += item->Upgrade().MaxLevel();
    }
    return total;
}

int LiveEventData::GetGearCurrentUpgradesCount() const {
    int total = 0;
    for (const auto& [slot, item] : App::GearManager().EquippedGear()) {
        if (item) total += item->Upgrade().CurrentLevel();
    }
    return total;
}

void LiveEventData::Describe(Fields& fields) {
    fields("energyCost", energyCost);
    fields("matchCount", matchCount);
    fields("winStreakTierMultipliers", winStreakTierMultipliers);
    fields("winStreak", winStreak);
    fields("winStreakTierBucket", winStreakTierBucket);
    fields("winStreakProgressionConfig", winStreakProgressionConfig);
    fields("winStreakCostIndex", winStreakCostIndex);
    fields("specialGearParts", specialGearParts);
    fields("specialGearDamageBonus", specialGearDamageBonus);
}

void EventIdRequest::Describe(Fields& fields) {
    fields("eventId", eventId);
}

void LiveEventReportGameplayData::Describe(Fields& fields) {
    fields("damageTaken", damageTaken);
    fields("hasDied", hasDied);
    fields("weaponId", weaponId);
}

// The caller's locked pointer keeps the list alive while the callbacks run, even if one of them
// disposes of the proxy. With two reports pending, the first answer serves both callbacks and the
// second finds an empty list.
void LocalSingleplayerGameplayEventProxyHandler::Answer(const std::shared_ptr<Pending>& pending, bool success,
                                                        const metagame::BasePayloadResponse& response) {
    // Every callback gathered so far hears this first answer; the list is emptied before they run.
    std::vector<ErrorCallback> callbacks = std::move(pending->callbacks);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly. A callback that
    // sends a new request then queues into an empty list, without disturbing the loop below.
    pending->callbacks.clear();
    // A failure without a code of its own still reaches the callers as one: an empty code would read as success.
    const std::string errorCode = success ? std::string() : (response.code.empty() ? "KVX-000" : response.code);
    for (const ErrorCallback& callback : callbacks) {
        if (callback) callback(errorCode);
    }
}

void LocalSingleplayerGameplayEventProxyHandler::ReportGameplayData(const JsonValue& reportData,
                                                                    ErrorCallback callback) {
    // Queued before sending, so that an answer arriving during the call itself still finds its
    // callback.
    _reportGameplayDataCallback->callbacks.push_back(std::move(callback));
    std::weak_ptr<Pending> pending = _reportGameplayDataCallback;
    _handler.ReportGameplayData(eventId, reportData,
                                [pending](bool success, const metagame::BasePayloadResponse& response) {
                                    if (const auto alive = pending.lock()) Answer(alive, success, response);
                                });
}

void LocalSingleplayerGameplayEventProxyHandler::KeepWinStreak(ErrorCallback callback) {
    // A list separate from the reports', so an answer about one action never completes the other.
    _keepWinStreakCallback->callbacks.push_back(std::move(callback));
    std::weak_ptr<Pending> pending = _keepWinStreakCallback;
    _handler.KeepWinStreak(eventId, [pending](bool success, const metagame::BasePayloadResponse& response) {
        if (const auto alive = pending.lock()) Answer(alive, success, response);
    });
}

void LocalSingleplayerGameplayEventProxyHandler::SetHighScore(int highScore) const {
    // Stores the value as given, even when it is lower than the one kept. `GetHighScore` builds
    // the same key, so the two must change together.
    Preferences::SetInt(Format(highScoreKey, eventId), highScore);
}

int LocalSingleplayerGameplayEventProxyHandler::GetHighScore() const {
    return Preferences::GetInt(Format(highScoreKey, eventId), 0);
}

// The lists are replaced, not cleared: a cleared list would still be reachable by an old answer,
// which could then complete a callback queued after the disposal. The proxy can go on sending
// requests afterwards.
void LocalSingleplayerGameplayEventProxyHandler::Dispose() {
    _reportGameplayDataCallback = std::make_shared<Pending>();
    _keepWinStreakCallback = std::make_shared<Pending>();
}

}  // namespace karvex::liveevents
