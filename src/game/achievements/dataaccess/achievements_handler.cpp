/*
 * Sends the achievement requests to the server and turns its answers into the game's own types.
 * Each request pairs a route with a small JSON payload, in which achievement types travel as
 * numbers, and with a wrapper that passes the caller's callback a typed response or a plain
 * success flag. The response types then translate decimal keys, lists of numbers and tier names
 * into enum values and tier objects, skipping what the client does not know.
 */
#include "game/achievements/dataaccess/achievements_handler.h"

#include <charconv>

#include "base/fields.h"

namespace karvex::achievements {

namespace {

// A key that is not a decimal number, or names no type this game knows, is skipped: the rest of the answer is still
// good, and a type the client has no achievement for has nothing to update. So is a number written otherwise than in
// its plain decimal form ("05"): the status is looked up under the plain form, which would not find it.
std::optional<AchievementType> TypeOfKey(std::string_view key) {
    int number = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    // Parsing stops at the first character that is no digit, so "12a" yields 12 with end at the
    // "a" and is refused here.
    if (error != std::errc() || end != key.data() + key.size() || key.empty()) return std::nullopt;
    // "05" parses to 5, but 5 is written "5", so the key differs from its plain form and is
    // refused.
    if (key != std::to_string(number)) return std::nullopt;
    // The cast accepts numbers that belong to no member, so IsDefined has to pass before the type
    // is used.
    const auto type = static_cast<AchievementType>(number);
    // None needs its own test: its number is -1, so the key "-1" parses well and matches a member.
    if (!IsDefined(type) || type == AchievementType::None) return std::nullopt;
    return type;
}

}  // namespace

void IAchievementsHandler::PlayerAchievementStepStatus::Describe(Fields& fields) {
    fields("stepNumber", stepNumber);
    fields("progress", progress);
    fields("stepStatus", stepStatus);
}

void IAchievementsHandler::PlayerAchievementStatus::Describe(Fields& fields) {
    fields("steps", steps);
    fields("badgeClaimAvailable", badgeClaimAvailable);
    fields("badgeClaimed", badgeClaimed);
    fields("isBadgeEquipped", isBadgeEquipped);
}

AchievementTiers AchievementTiersSerialized::ToAchievementTiers() const {
    std::map<AchievementType, const AchievementRarity*> tiers;
    // The order of these four calls decides duplicates: a type listed under both copper and gold
    // ends up as Copper, because the first entry for a type stays.
    AddToDictionary(tiers, copperAchievements, AchievementRarity::Copper);
    AddToDictionary(tiers, silverAchievements, AchievementRarity::Silver);
    AddToDictionary(tiers, goldAchievements, AchievementRarity::Gold);
    AddToDictionary(tiers, diamondAchievements, AchievementRarity::Diamond);
    return AchievementTiers(std::move(tiers));
}

void AchievementTiersSerialized::AddToDictionary(std::map<AchievementType, const AchievementRarity*>& tiers,
                                                 const std::vector<int>& types, const AchievementRarity& rarity) {
    // Numbers of no known type are skipped, and a type listed in two tiers keeps the first (the lowest), so that one
    // wrong list does not spoil the others.
    for (const int number : types) {
        const auto type = static_cast<AchievementType>(number);
        // The map stores the address of the tier, so the argument has to outlive it;
        // ToAchievementTiers passes the shared tier constants, not temporaries.
        if (IsDefined(type) && type != AchievementType::None) tiers.try_emplace(type, &rarity);
    }
}

void AchievementTiersSerialized::Describe(Fields& fields) {
    fields("copperAchievements", copperAchievements);
    fields("silverAchievements", silverAchievements);
    fields("goldAchievements", goldAchievements);
    fields("diamondAchievements", diamondAchievements);
}

void IAchievementsHandler::AchievementsRewardsSerialized::Describe(Fields& fields) {
    fields("rewardsByTier", rewardsByTier);
}

std::vector<AchievementType> IAchievementsHandler::GetAchievementsResponse::Keys() const {
    std::vector<AchievementType> keys;
    for (const auto& [key, status] : achievements) {
        // Each type returned here can be passed to GetStatus and found, because TypeOfKey accepts
        // just the form that GetStatus searches for.
        if (const auto type = TypeOfKey(key)) keys.push_back(*type);
    }
    return keys;
}

const IAchievementsHandler::PlayerAchievementStatus* IAchievementsHandler::GetAchievementsResponse::GetStatus(
    AchievementType type) const {
    // The answer is keyed by decimal text, so the type with number 3 is looked up as "3". The
    // result points into this response and must not be kept longer than it.
    const auto found = achievements.find(std::to_string(static_cast<int>(type)));
    return found == achievements.end() ? nullptr : &found->second;
}

std::vector<IAchievementsHandler::PlayerAchievementStepStatus>
IAchievementsHandler::GetAchievementsResponse::GetStepsStatus(AchievementType type) const {
    const PlayerAchievementStatus* status = GetStatus(type);
    // An empty list can mean that the answer lacks this achievement or that it came without steps;
    // GetStatus tells the two apart.
    return status ? status->steps : std::vector<PlayerAchievementStepStatus>();
}

bool IAchievementsHandler::GetAchievementsResponse::BadgeClaimAvailable(AchievementType type) const {
    const PlayerAchievementStatus* status = GetStatus(type);
    // An achievement missing from the answer reads as false, the same as a plain no from the
    // server. The two badge queries below follow the same rule.
    return status && status->badgeClaimAvailable;
}

bool IAchievementsHandler::GetAchievementsResponse::BadgeClaimed(AchievementType type) const {
    const PlayerAchievementStatus* status = GetStatus(type);
    return status && status->badgeClaimed;
}

bool IAchievementsHandler::GetAchievementsResponse::IsBadgeEquipped(AchievementType type) const {
    const PlayerAchievementStatus* status = GetStatus(type);
    return status && status->isBadgeEquipped;
}

void IAchievementsHandler::GetAchievementsResponse::Describe(Fields& fields) {
    // The base class describes its own fields; without this call they would be left out of the
    // response's description. The other responses below do the same.
    BasePayloadResponse::Describe(fields);
    fields("achievements", achievements);
}

void IAchievementsHandler::CollectAchievementResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("achievementStatus", achievementStatus);
    fields("prize", prize);
}

void IAchievementsHandler::EquipBadgeResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("previouslyEquippedBadge", previouslyEquippedBadge);
}

void IAchievementsHandler::FeatureFlagResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("enabled", enabled);
}

RewardsByTier IAchievementsHandler::AchievementsTiersAndRewardsResponse::GetRewardsByTier() const {
    RewardsByTier rewards;
    // A key that names no tier exactly is skipped: the other tiers' rewards are still good.
    for (const auto& [key, list] : achievementsRewards.rewardsByTier) {
        // The map's key is a reference to the shared tier object, not a copy of it.
        if (const AchievementRarity* rarity = AchievementRarity::FromString(key))
            rewards.try_emplace(std::cref(*rarity), list);
    }
    return rewards;
}

void IAchievementsHandler::AchievementsTiersAndRewardsResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("achievementTiers", achievementTiers);
    fields("achievementsRewards", achievementsRewards);
}

const AchievementRarity* AchievementTiers::GetTierForAchievement(AchievementType type) const {
    const auto found = _tierByType.find(type);
    // Null means that no tier is known for the type. Unlike AchievementData::Rarity, this does not
    // fall back to Copper, so the caller has to handle null.
    return found == _tierByType.end() ? nullptr : found->second;
}

// Keeps the address of the caller's communication object, which therefore has to outlive this
// handler.
AchievementsHandler::AchievementsHandler(metagame::IMetagameCommunication& communication)
    : _socketHandler(&communication) {}

JsonValue AchievementsHandler::AchievementListPayload(const std::vector<AchievementType>& achievements) {
    JsonValue types = JsonValue::Array();
    // Types with the numbers 3 and 7 give {"achievementTypes": [3, 7]}; an empty list gives an
    // empty array.
    for (const AchievementType type : achievements) types.Append(static_cast<int>(type));
    return JsonValue::Object({{"achievementTypes", types}});
}

JsonValue AchievementsHandler::AchievementTypePayload(AchievementType type) {
    return JsonValue::Object({{"achievementType", static_cast<int>(type)}});
}

JsonValue AchievementsHandler::AchievementStepIdPayload(AchievementType achievement, int step) {
    // The type goes under "achievement" here, but under "achievementType" in the payload for
    // badges, so the two builders are not interchangeable.
    return JsonValue::Object({{"achievement", static_cast<int>(achievement)}, {"step", step}});
}

void AchievementsHandler::CollectStepRewards(AchievementType achievement, int step,
                                             std::function<void(const CollectAchievementResponse&)> callbackOk,
                                             std::function<void()>) {
    // The lambda takes over the callback, so the answer may arrive after this method has returned.
    // The other requests hand their callbacks over in the same way.
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction(collectStepRewards),
        net::JsonObjectInterfaceAdapter::FromClass(AchievementStepIdPayload(achievement, step)),
        metagame::TypedAnswer<CollectAchievementResponse>(
            [callbackOk = std::move(callbackOk)](bool success, const CollectAchievementResponse& answer) {
                if (success && callbackOk) callbackOk(answer);
            }));
}

void AchievementsHandler::CollectBadge(AchievementType type, std::function<void(bool)> complete) {
    // The caller learns just whether the request succeeded; no typed response is read for this
    // route.
    _socketHandler->SendRequest(_routesBuilder.RouteForAction(collectBadge), AchievementTypePayload(type),
                                metagame::SuccessAnswer(std::move(complete)));
}

void AchievementsHandler::EquipBadge(AchievementType type, std::function<void(AchievementType)> complete) {
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction(equipBadge),
        net::JsonObjectInterfaceAdapter::FromClass(AchievementTypePayload(type)),
        metagame::TypedAnswer<EquipBadgeResponse>(
            [complete = std::move(complete)](bool success, const EquipBadgeResponse& answer) {
                // A missing or -1 previous badge reaches the caller as None, which is -1.
                if (!success || !complete) return;
                // None tells the caller that the badge was equipped and replaced no other. A
                // failed request makes no call at all, so None cannot be mistaken for a failure.
                complete(answer.HadPreviousBadge() ? answer.GetPreviouslyEquippedBadge() : AchievementType::None);
            }));
}

void AchievementsHandler::UnequipBadge(AchievementType type, std::function<void(bool)> complete) {
    // Reports a plain success flag, whereas EquipBadge also has a replaced badge to hand back.
    _socketHandler->SendRequest(_routesBuilder.RouteForAction(unequipBadge), AchievementTypePayload(type),
                                metagame::SuccessAnswer(std::move(complete)));
}

void AchievementsHandler::GetAchievements(const std::vector<AchievementType>& achievementsToGet,
                                          std::function<void(const GetAchievementsResponse&)> success,
                                          std::function<void()> fail) {
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction(update),
        net::JsonObjectInterfaceAdapter::FromClass(AchievementListPayload(achievementsToGet)),
        metagame::TypedAnswer<GetAchievementsResponse>(
            [success = std::move(success), fail = std::move(fail)](bool ok, const GetAchievementsResponse& answer) {
                // One answer runs at most one of the two callbacks. Each is tested first because
                // calling an empty std::function throws, so a caller may leave out either.
                if (ok) {
                    if (success) success(answer);
                } else if (fail) {
                    fail();
                }
            }));
}

void AchievementsHandler::GetAchievementsTiersAndRewards(
    std::function<void(const AchievementsTiersAndRewardsResponse&)> success, std::function<void()> fail) {
    // One request brings both the tiers and their rewards; the caller unpacks them with
    // ToAchievementTiers and GetRewardsByTier. The callbacks follow the same rule as in
    // GetAchievements.
    _socketHandler->SendRequest(_routesBuilder.RouteForAction(achievementsRewardsAndTiers),
                                net::JsonObjectInterfaceAdapter::FromClass(metagame::EmptyRequest()),
                                metagame::TypedAnswer<AchievementsTiersAndRewardsResponse>(
                                    [success = std::move(success), fail = std::move(fail)](
                                        bool ok, const AchievementsTiersAndRewardsResponse& answer) {
                                        if (ok) {
                                            if (success) success(answer);
                                        } else if (fail) {
                                            fail();
                                        }
                                    }));
}

void AchievementsHandler::CheckFeatureFlag(std::function<void(bool)> result) {
    _socketHandler->SendRequest(_routesBuilder.RouteForAction(checkFeatureFlag),
                                net::JsonObjectInterfaceAdapter::FromClass(metagame::EmptyRequest()),
                                metagame::TypedAnswer<FeatureFlagResponse>(
                                    [result = std::move(result)](bool success, const FeatureFlagResponse& answer) {
                                        // A failed request reports false, just like a flag that is
                                        // switched off, so the caller gets one answer for both
                                        // cases. Testing success first keeps the response of a
                                        // failed request from being read.
                                        if (result) result(success && answer.enabled);
                                    }));
}

}  // namespace karvex::achievements
