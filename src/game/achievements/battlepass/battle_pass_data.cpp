/*
 * Turns the server's battle-pass answer into the model the game reads, and picks the asset bundle
 * matching the current pass's theme and language. FromPayload builds the pass with its milestones
 * in the payload's order; nothing sorts them, and the progress methods rely on points rising along
 * the list. Milestones that need zero points are instant rewards and stay off the progress track,
 * though claims and pending checks cover them too. The setters change the state first and then
 * raise their signal, so listeners read the new values.
 */
#include "game/achievements/battlepass/battle_pass_data.h"

#include "game/challenges/hitlist/hit_list_constants.h"

#include <algorithm>

#include "base/fields.h"
#include "engine/content/resources.h"
#include "engine/scene/global.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/achievements/battlepass/battle_pass_service.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/remote/configs.h"

namespace karvex::achievements {

KARVEX_ASSET(BattlePassSkinBundleConfig);

namespace {

/// The battle-pass service that the themed pictures were last chosen for; empty once that service is gone.
Global<Ref<BattlePassService>> keptBattlePassService;

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

// The type and lane stay as the server wrote them; FromPayload turns them into enums and rejects
// unknown ones.
void BattlePassMilestonePayload::Describe(Fields& fields) {
    fields("index", index);
    fields("type", type);
    fields("lane", lane);
    fields("pointsToReach", pointsToReach);
    fields("claimed", claimed);
    fields("reward", reward);
}

// Both dates are Unix seconds, converted in FromPayload.
void BattlePassPayload::Describe(Fields& fields) {
    fields("id", id);
    fields("startDate", startDate);
    fields("endDate", endDate);
    fields("paidForPremium", paidForPremium);
    fields("currentExperience", currentExperience);
    fields("theme", theme);
    fields("milestones", milestones);
}

std::optional<challenges::hitlist::HitListMissionRewardEntry> MilestoneData::GetHitListRewardEntry() const {
    // A reward the server sent with nothing in it has no entry to draw.
    const auto entries = challenges::hitlist::HitListExtensions::ToRewardEntries(Reward);
    if (entries.empty()) return std::nullopt;
    // A reward that converts to several entries is represented by its first.
    return entries.front();
}

void MilestoneData::SetCollected() {
    Collected = true;
    OnCollected();
}

void MilestoneData::SetReached() {
    Reached = true;
    OnReached();
}

std::shared_ptr<BattlePassData> BattlePassData::FromPayload(const BattlePassPayload& payload) {
    // Counted before the loop, because each milestone's Number depends on the total.
    const int instantRewards =
        static_cast<int>(std::count_if(payload.milestones.begin(), payload.milestones.end(),
                                       [](const auto& each) { return each.pointsToReach == 0; }));
    auto pass = std::make_shared<BattlePassData>();
    pass->ID = payload.id;
    pass->CurrentExperience = payload.currentExperience;
    pass->StartDate = DateTime::FromUnixSeconds(payload.startDate);
    pass->EndDate = DateTime::FromUnixSeconds(payload.endDate);
    pass->PaidForPremium = payload.paidForPremium;
    pass->Theme = payload.theme;
    for (const BattlePassMilestonePayload& each : payload.milestones) {
        const auto type = TryParseEnum<MilestoneData::MilestoneType>(each.type);
        const auto lane = TryParseEnum<MilestoneData::MilestoneLane>(each.lane);
        // A milestone of a type or lane this game does not know makes the answer unusable: no pass, as for a failed
        // answer, rather than a track that would draw it wrongly.
        if (!type || !lane) return nullptr;
        auto milestone = std::make_shared<MilestoneData>();
        milestone->Collected = each.claimed;
        milestone->PointsToReach = each.pointsToReach;
        milestone->Type = *type;
        milestone->Lane = *lane;
        // MilestoneAt looks up by position in Milestones, so Index finds its own milestone as long
        // as the payload lists them in order from 0.
        milestone->Index = each.index;
        // Numbers the track from 1, given that instant rewards come first. With two of them at
        // indexes 0 and 1, the milestone at index 2 gets 2 - 2 + 1 = 1, while the instant ones get
        // -1 and 0.
        milestone->Number = each.index - instantRewards + 1;
        // Reaching the exact points counts, so an instant reward is reached even at 0 experience.
        milestone->Reached = payload.currentExperience >= each.pointsToReach;
        milestone->Reward = each.reward;
        // Premium milestones stay locked until the pass is paid for; ActivatePremium unlocks them
        // later.
        milestone->Unlocked = each.lane == "Free" || payload.paidForPremium;
        pass->Milestones.push_back(std::move(milestone));
    }
    return pass;
}

// The list is new but its milestones are shared with the pass, so a change made through it shows
// everywhere.
std::vector<std::shared_ptr<MilestoneData>> BattlePassData::GetMilestones() const {
    std::vector<std::shared_ptr<MilestoneData>> milestones;
    for (const auto& each : Milestones) {
        if (each->PointsToReach > 0) milestones.push_back(each);
    }
    return milestones;
}

std::vector<std::shared_ptr<MilestoneData>> BattlePassData::GetInstantRewards() const {
    std::vector<std::shared_ptr<MilestoneData>> rewards;
    for (const auto& each : Milestones) {
        if (each->PointsToReach == 0) rewards.push_back(each);
    }
    return rewards;
}

// The last milestone of the track, or null if the pass has nothing but instant rewards.
std::shared_ptr<MilestoneData> BattlePassData::GrandReward() const {
    const auto milestones = GetMilestones();
    return milestones.empty() ? nullptr : milestones.back();
}

int BattlePassData::TotalExperience() const {
    const auto grand = GrandReward();
    return grand ? grand->PointsToReach : 0;
}

// With milestones at 100, 200 and 400, 250 experience gives 200 and 400. At 50 the first of the
// pair is null, as nothing is reached yet; at 400 or more both are null. Exactly 100 counts as
// reached and gives 100 and 200.
std::pair<std::shared_ptr<MilestoneData>, std::shared_ptr<MilestoneData>> BattlePassData::GetLastAndNextMilestone()
    const {
    const auto milestones = GetMilestones();
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        if (CurrentExperience < milestones[i]->PointsToReach)
            return {i == 0 ? nullptr : milestones[i - 1], milestones[i]};
    }
    return {nullptr, nullptr};
}

// Each milestone takes an equal share of the bar, whatever its points. With milestones at 100, 200
// and 400 a share is 1/3: 50 experience fills half of the first, about 0.17, and 300 is halfway
// from 2/3 to 1, about 0.83.
float BattlePassData::GetProgress() const {
    const auto milestones = GetMilestones();
    const std::size_t count = milestones.size();
    // A pass without a track counts as complete, which also keeps the division below from having a
    // zero count.
    if (count == 0) return 1;
    const float step = 1.0f / static_cast<float>(count);
    const float xp = static_cast<float>(CurrentExperience);
    if (CurrentExperience < milestones[0]->PointsToReach)
        return step * Clamp01(xp / static_cast<float>(milestones[0]->PointsToReach));
    // This check and the one before it leave only experience between two milestones, so neither
    // half of the pair below is null.
    if (CurrentExperience >= milestones.back()->PointsToReach) return 1;
    const auto [last, next] = GetLastAndNextMilestone();
    // Found by pointer: the pair comes from a separately built list, but that list holds the same
    // milestone objects.
    const auto positionOf = [&](const std::shared_ptr<MilestoneData>& milestone) {
        return static_cast<float>(std::find(milestones.begin(), milestones.end(), milestone) - milestones.begin());
    };
    const float a = step * (positionOf(last) + 1);
    const float b = step * (positionOf(next) + 1);
    // The divisor is above zero, since the last milestone's points are at most the current
    // experience and the next one's are greater.
    const float t = Clamp01((xp - static_cast<float>(last->PointsToReach)) /
                            static_cast<float>(next->PointsToReach - last->PointsToReach));
    return a + (b - a) * t;
}

// Measures the current stretch alone, where GetProgress measures the whole track. With milestones
// at 100, 200 and 400, 300 experience gives 0.5, and exactly 200 gives 0 as a new stretch begins.
float BattlePassData::GetProgressWithinNextMilestone() const {
    const auto milestones = GetMilestones();
    if (milestones.empty()) return 1;
    const float xp = static_cast<float>(CurrentExperience);
    if (CurrentExperience < milestones[0]->PointsToReach)
        return Clamp01(xp / static_cast<float>(milestones[0]->PointsToReach));
    if (CurrentExperience >= milestones.back()->PointsToReach) return 1;
    const auto [last, next] = GetLastAndNextMilestone();
    return Clamp01((xp - static_cast<float>(last->PointsToReach)) /
                   static_cast<float>(next->PointsToReach - last->PointsToReach));
}

// Once the whole track is reached this goes on giving the grand reward, where
// GetLastAndNextMilestone gives null. It is null itself only for a pass without a track.
std::shared_ptr<MilestoneData> BattlePassData::GetNextMilestone() const {
    for (const auto& each : GetMilestones()) {
        if (each->PointsToReach > CurrentExperience) return each;
    }
    return GrandReward();
}

// Both ends are excluded: the pass is not running at the exact moment of its start or its end.
bool BattlePassData::IsRunning() const {
    const DateTime now = app::App::DateTime().UtcNow();
    return StartDate < now && now < EndDate;
}

// Changes the number alone; a milestone's Reached flag is changed by its own SetReached.
void BattlePassData::SetCurrentExperience(int xp) {
    CurrentExperience = xp;
    CurrentExperienceChanged();
}

void BattlePassData::ActivatePremium() {
    PaidForPremium = true;
    // Free milestones are unlocked already, so the lane need not be checked.
    for (const auto& each : Milestones) each->Unlocked = true;
    PremiumActivated();
}

// Looks through the full list, so an instant reward still to be collected counts as well.
bool BattlePassData::HasPendingRewards() const {
    return std::any_of(Milestones.begin(), Milestones.end(), [](const auto& each) { return each->PendingToCollect(); });
}

// The index comes with a claim and its answer; one that names no milestone of this pass (a pass refreshed meanwhile)
// gives none.
std::shared_ptr<MilestoneData> BattlePassData::MilestoneAt(int index) const {
    if (index < 0 || index >= static_cast<int>(Milestones.size())) return nullptr;
    return Milestones[static_cast<std::size_t>(index)];
}

void BattlePassSkinBundleConfig::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("ThemesAssetBundles", ThemesAssetBundles);
}

Ref<BattlePassSkinBundleConfig> BattlePassSkinBundleConfig::Instance() {
    // Loaded on the first call; the content cache keeps the asset, so later calls find the same one.
    return Resources::Load<BattlePassSkinBundleConfig>("BattlePassSkinBundleConfig");
}

// The service is kept between calls and taken anew once it is gone or disposed. The return type is
// qualified because this method's name hides the class within BattlePassSkinBundleConfig.
achievements::BattlePassService* BattlePassSkinBundleConfig::BattlePassService() {
    Ref<achievements::BattlePassService>& kept = keptBattlePassService.Get();
    if (!kept || kept->IsDisposed()) {
        // Without the game's root (the tools, or as the game shuts down) there is no service to take.
        if (!app::App::IsValid()) return nullptr;
        kept = Ref(&app::App::ServicesProvider().GetBattlePassService());
    }
    // Checked again, as a service just taken from the provider may already be disposed; callers
    // then get null.
    return kept->IsDisposed() ? nullptr : kept.Get();
}

// Null stands both for no service and for a service without a pass.
std::shared_ptr<BattlePassData> BattlePassSkinBundleConfig::CurrentBattlePass() {
    achievements::BattlePassService* service = BattlePassService();
    return service ? service->CurrentBattlePass() : nullptr;
}

Ref<bundles::AssetBundleConfig> BattlePassSkinBundleConfig::GetSelectedBundleForAsset(const std::string& assetName) {
    const auto pass = CurrentBattlePass();
    const Ref<BattlePassSkinBundleConfig> config = Instance();
    // No pass at this moment, or a game whose resources lack the themes' list: the default pictures.
    if (!pass || !config) return {};
    return config->SelectBundle(
        pass->Theme, std::string(localization::Localization::LanguageId(localization::Localization::Language())),
        assetName);
}

// Prefers the localized bundle, but only if it lists the asset. For theme "Winter", language "en"
// and asset "Banner", the bundle "Winter-en" is chosen if its names include "Winter-en-Banner";
// otherwise "Winter" is. The result is empty if the bundle fallen back on is not in the list.
Ref<bundles::AssetBundleConfig> BattlePassSkinBundleConfig::SelectBundle(const std::string& theme,
                                                                         const std::string& language,
                                                                         const std::string& assetName) const {
    Ref<bundles::AssetBundleConfig> base;
    Ref<bundles::AssetBundleConfig> localized;
    const std::string localizedName = theme + "-" + language;
    for (const auto& bundle : ThemesAssetBundles) {
        // The first bundle of a given name wins; a later duplicate is ignored.
        if (!base && bundle->BundleName == theme) base = bundle;
        if (!localized && bundle->BundleName == localizedName) localized = bundle;
    }
    if (!localized) return base;
    const std::string wanted = localizedName + "-" + assetName;
    const auto& names = localized->AssetsNames;
    return std::find(names.begin(), names.end(), wanted) != names.end() ? localized : base;
}

}  // namespace karvex::achievements
