/*
 * Derives what the game shows and allows for a live event from its record: its state against the
 * clock, whether the player can take part, how many prizes wait and which items boost the score.
 * Many parts of an event are optional, and the methods choose an answer for a part that is absent.
 * The per-event answers feed the list's methods, which search, sum or test across the events. Seen
 * and claimed marks are written straight into the held records, so later notification and prize
 * counts change with them.
 */
#include "game/liveevents/model/live_event.h"

#include <algorithm>

#include "base/fields.h"
#include "base/strings.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/clans/service/clans_interactor.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/metagame/profile/player_holder.h"
#include "game/metagame/records/energy_types.h"
#include "game/profile/profile.h"
#include "game/profile/profile_interfaces.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents {
namespace {

// Lets differently punctuated spellings reach the same enum name: "tug-of-war" and "tug_of_war"
// both become "tugofwar".
std::string WithoutSeparators(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char c : text) {
        if (c != '-' && c != '_') result += c;
    }
    return result;
}

// Without the game's root (the tools, or while the game shuts down) there is no player: no public id, no squad.
std::string PvpPublicId() {
    return App::IsValid() ? App::PvpManager().Player().publicId : std::string();
}

std::string MetagameClanId() {
    return App::IsValid() ? App::MetagamePlayerHolder().Player().clanId : std::string();
}

// A missing contribution record or a missing list answers false, so the player is treated as able
// to contribute until a list names them.
bool ListsPlayerAsNonContributor(const std::optional<ContributionInfo>& contribution) {
    if (!contribution || !contribution->nonContributors) return false;
    const std::string publicId = PvpPublicId();
    return std::ranges::any_of(*contribution->nonContributors,
                               [&](const NonContributorEntry& entry) { return entry.publicId == publicId; });
}

// A game made without squads or without the tournament (the tools, some tests) has neither service to ask; squads
// then count as switched off and the tournament as not shown.
bool ClansEnabled() {
    const auto* clansService = app::Holdings::Find<clans::ClansInteractor>();
    return clansService && clansService->ClansEnabled();
}

bool TournamentCanShow() {
    const auto* tournament = app::Holdings::Find<challenges::TournamentManager>();
    return tournament && tournament->CanShow();
}

// The checks run from ownership to wearing to level, so a fully upgraded item that is not equipped
// still reports NotEquipped. Item appears in no parameter, so callers have to name it explicitly.
template <class Item>
BoostedItemState StateOf(bool owned, bool equipped, bool maxed) {
    if (!owned) return BoostedItemState::NotPurchased;
    if (!equipped) return BoostedItemState::NotEquipped;
    return maxed ? BoostedItemState::EquippedAndMaxed : BoostedItemState::Equipped;
}

}  // namespace

DateTime LiveEvent::GetStartDate() const {
    return DateTime::FromUnixSeconds(startDate);
}

DateTime LiveEvent::GetEndDate() const {
    return DateTime::FromUnixSeconds(endDate);
}

DateTime LiveEvent::GetParticipationDeadline() const {
    return DateTime::FromUnixSeconds(participationDeadline);
}

// Both bounds belong to the event: at exactly the start or the end second the state is InProgress.
LiveEventState LiveEvent::GetEventState() const {
    const DateTime now = core::TrustedClock::UtcNow();
    if (now < GetStartDate()) return LiveEventState::ComingSoon;
    if (now > GetEndDate()) return LiveEventState::Ended;
    return LiveEventState::InProgress;
}

// Text that matches no type after its separators are removed becomes None instead of failing.
LiveEventType LiveEvent::GetLiveEventType() const {
    return TryParseEnum<LiveEventType>(WithoutSeparators(type), true).value_or(LiveEventType::None);
}

// Unlike the type, the layout is parsed with its separators in place; a text that does not parse
// falls back to Generic.
LiveEventLayout LiveEvent::GetLayout() const {
    return TryParseEnum<LiveEventLayout>(layout, true).value_or(LiveEventLayout::Generic);
}

app::GameMode LiveEvent::GameMode() const {
    return metagame::EnergyTypes::GetGameMode(energyType);
}

// A missing or unreadable mode counts as Individual, which keeps the squad requirements from
// applying to the event.
LiveEvent::ContributionMode LiveEvent::GetContributionMode() const {
    return TryParseEnum<ContributionMode>(contributionMode, true).value_or(ContributionMode::Individual);
}

bool LiveEvent::IsSquadEvent() const {
    return GetContributionMode() == ContributionMode::Squad;
}

// Needs both the flag and at least one milestone, so a flagged but empty list counts as having
// none.
bool LiveEvent::HasMilestones() const {
    return milestones && milestones->hasMilestones && !milestones->milestones.empty();
}

bool LiveEvent::HasTugOfWar() const {
    return tugOfWar && tugOfWar->hasTugOfWar && tugOfWar->config && !tugOfWar->config->rewards.empty();
}

// Decided by the milestones themselves, not by the hub record's hasPremiumTrack flag: one
// non-empty premium reward is enough. The HasMilestones() check must come first, since it
// guarantees that milestones holds a value.
bool LiveEvent::HasPremiumTrack() const {
    if (!HasMilestones()) return false;
    return std::ranges::any_of(milestones->milestones, [](const Milestone& milestone) {
        return milestone.premiumReward && !milestone.premiumReward->IsEmpty();
    });
}

// Either source suffices: the premium flag in the event's hub record, or the player's
// subscription.
bool LiveEvent::PremiumStatus() const {
    if (eventsHub && eventsHub->premiumStatus) return true;
    // Without the game's root there is no subscription to ask about.
    return App::IsValid() && App::MultiplayerSubscriptionInteractor().IsSubscriber();
}

// Being on the non-contributor list rules the player out before the mode is looked at. The hub's
// block and the need for a squad apply to squad events only.
bool LiveEvent::PlayerCanContribute() const {
    if (ListsPlayerAsNonContributor(squadContribution)) return false;
    if (!IsSquadEvent()) return true;
    if (eventsHub && eventsHub->playerContributionBlocked) return false;
    return !MetagameClanId().empty();
}

bool LiveEvent::IsPlayerSquadContributor() const {
    return !ListsPlayerAsNonContributor(squadContribution);
}

// The first failing check decides the reason returned, so the order matters: game mode, then
// squad, then weapon. A player who is listed as a non-contributor and has no squad gets
// NotSquadContributor, not NotInASquad.
LiveEventPlayEligibility LiveEvent::GetPlayEligibility() const {
    // An absent list restricts nothing; a present empty one allows nothing.
    if (pointProcessorFilter) {
        const auto modes = pointProcessorFilter->GetValidGameModes();
        if (modes) {
            const auto has = [&](PointProcessorFilter::LiveEventGameMode mode) {
                return std::ranges::find(*modes, mode) != modes->end();
            };
            // Stays true for a list that names neither of the modes tested below, so such a list
            // blocks nothing here.
            bool available = true;
            if (has(PointProcessorFilter::LiveEventGameMode::Arena)) {
                available = App::IsValid() && App::PvpManager().IsPvpArenaEnabled() && App::PvpManager().CanShow();
            } else if (has(PointProcessorFilter::LiveEventGameMode::ZivazAru)) {
                available = TournamentCanShow();
            }
            if (!available) return LiveEventPlayEligibility::GameModeBlocked;
        }
    }
    if (IsSquadEvent()) {
        if (!IsPlayerSquadContributor()) return LiveEventPlayEligibility::NotSquadContributor;
        if (!ClansEnabled()) return LiveEventPlayEligibility::SquadLocked;
        if (MetagameClanId().empty()) return LiveEventPlayEligibility::NotInASquad;
    }
    // Without the game's root there is no selected weapon to check; a player with none selected fails the checks
    // that a list restricts, since no weapon of theirs can play.
    if (pointProcessorFilter && App::IsValid()) {
        const Ref<weapons::WeaponData> selected = App::User().SelectedWeapon();
        // Testing !selected first keeps the dereference after it from running on a null weapon;
        // the id check below does the same.
        if (pointProcessorFilter->weaponCategories &&
            (!selected || !pointProcessorFilter->HasWeaponCategory(selected->WeaponCategory()))) {
            return LiveEventPlayEligibility::InvalidWeaponCategory;
        }
        if (pointProcessorFilter->HasWeaponIdRestriction() &&
            (!selected || !pointProcessorFilter->IsWeaponAllowed(*selected))) {
            return LiveEventPlayEligibility::InvalidWeapon;
        }
    }
    return LiveEventPlayEligibility::CanPlay;
}

// Without a current milestone the answer is 1, a full bar. That also holds for an event without
// milestones, where the method for the last milestone answers 0.
float LiveEvent::GetProgressPercentageToTheNextMilestone() const {
    const Milestone* current = milestones ? milestones->GetCurrentMilestone(progress) : nullptr;
    return current ? MilestoneInfo::GetMilestoneProgress(progress, *current) : 1;
}

float LiveEvent::GetProgressPercentageToTheLastMilestone() const {
    // Without a milestone there is no last threshold: no progress towards it.
    if (!milestones || milestones->milestones.empty()) return 0;
    // Takes the final element as the last threshold, which holds only while the milestones are
    // kept in ascending order.
    return MilestoneInfo::GetMilestoneProgress(progress, milestones->milestones.back());
}

// Each part is counted only after its own presence check, so leftover data behind a cleared flag
// adds nothing. Two milestone prizes, an unclaimed leaderboard result and three tug-of-war steps
// give 2 + 1 + 3 = 6.
int LiveEvent::GetNumberOfUnclaimedPrizes() const {
    int count = 0;
    if (HasMilestones()) count += GetNumberOfUnclaimedMilestonePrizes();
    if (HasLeaderboard() && leaderboard->result && !leaderboard->result->claimed) ++count;
    if (HasTugOfWar()) count += GetNumberOfUnclaimedTugOfWarPrizes();
    return count;
}

int LiveEvent::GetNumberOfUnclaimedMilestonePrizes() const {
    // The event screens ask it for their milestone tab's badge also of an event the server sent without milestones.
    if (!milestones) return 0;
    const bool elitePass = IsElitePassActive();
    int count = 0;
    for (const Milestone& milestone : milestones->milestones) {
        // Stopping at the first threshold out of reach needs ascending milestones. With thresholds
        // 100, 200 and 300 and a progress of 250, the first two are examined and the third ends
        // the loop.
        if (milestone.pointsToReach > progress) break;
        if (!milestone.claimed && MilestoneExtensions::IsClaimableIdValid(&milestone) && milestone.reward &&
            !milestone.reward->IsEmpty()) {
            ++count;
        }
        // The premium reward is counted apart from the normal one, so a single milestone can add 2
        // while the elite pass is active. Without the pass, premium rewards are left out even when
        // their milestone is reached.
        if (elitePass && !milestone.premiumClaimed && MilestoneExtensions::IsPremiumClaimableIdValid(&milestone) &&
            milestone.premiumReward && !milestone.premiumReward->IsEmpty()) {
            ++count;
        }
    }
    return count;
}

int LiveEvent::GetNumberOfUnclaimedLeaderboardPrizes() const {
    // An event sent without a leaderboard has no prize of one to count.
    return leaderboard && leaderboard->result && !leaderboard->result->claimed ? 1 : 0;
}

// Counts settled steps from the result, not the rewards listed in the configuration, so it is 0
// until a result with rewards arrives.
int LiveEvent::GetNumberOfUnclaimedTugOfWarPrizes() const {
    if (!tugOfWar || !tugOfWar->result || !tugOfWar->result->rewards) return 0;
    return static_cast<int>(std::ranges::count_if(*tugOfWar->result->rewards,
                                                  [](const LeaderboardResult& result) { return !result.claimed; }));
}

// Prizes take the place of the "new event" mark and are not added to it: a running, unseen event
// with three prizes gives 3, not 4. With no prizes, the mark counts 1 until the event is seen.
int LiveEvent::GetNumberOfEventNotifications() const {
    const int unclaimed = GetNumberOfUnclaimedPrizes();
    if (unclaimed > 0) return unclaimed;
    return IsEventRunning() && !HasBeenSeen() ? 1 : 0;
}

void LiveEvent::MarkEventAsSeenOnHub() {
    // Every fetched event carries a hub record; one built by hand (the tools, a test) gets an empty one here rather
    // than the mark being lost.
    if (!eventsHub) eventsHub.emplace();
    eventsHub->hasBeenSeen = true;
}

// Marks every step at once; there is no claim of a single step here. The unclaimed tug-of-war
// count drops to 0 afterwards.
void LiveEvent::MarkTugOfWarRewardAsClaimed() {
    if (!tugOfWar || !tugOfWar->result || !tugOfWar->result->rewards) return;
    for (LeaderboardResult& reward : *tugOfWar->result->rewards) reward.claimed = true;
}

// True while an ended event still waits for its outcome. A player below the unlock threshold has
// nothing to wait for. Past that check, the last two lines amount to
// !leaderboard->IsResultFilled(): no position yet means waiting, and a position that earns a
// reward waits until the result is there.
bool LiveEvent::HasEndedAndNotUpdated() const {
    if (!HasLeaderboard() || !HasEventEnded()) return false;
    if (progress < leaderboard->PointsToUnlock()) return false;
    if (leaderboard->playerPosition < 1) return true;
    return leaderboard->GetRewardPerPosition(leaderboard->playerPosition) != nullptr && !leaderboard->result;
}

// The report is held back until the ranking is settled, and is due only for an event the player
// has seen and scored in. This only reads hasReportedEnd, so the answer stays true on repeated
// calls until that mark is set.
bool LiveEvent::HasToReportEnd() const {
    return HasEventEnded() && HasBeenSeen() && !HasEndedAndNotUpdated() && !(eventsHub && eventsHub->hasReportedEnd) &&
           progress > 0;
}

// Names follow the order background, header, side, and two images from one bundle give that name
// twice. The card image is left out, as GetEventCardBundlesNames() returns it.
std::vector<std::string> LiveEvent::GetEventHubBundlesNames() const {
    std::vector<std::string> names;
    if (!eventsHub) return names;
    for (const auto* image :
         {&eventsHub->backgroundImage, &eventsHub->headerBannerImage, &eventsHub->sideBannerImage}) {
        if (*image) names.push_back((*image)->bundleName);
    }
    return names;
}

std::vector<std::string> LiveEvent::GetEventCardBundlesNames() const {
    if (eventsHub && eventsHub->cardImage) return {eventsHub->cardImage->bundleName};
    return {};
}

// Collects the bonus of the selected weapon and of the worn gear, then one entry for each weapon
// and gear item that the event's multiplier groups list. Entries keep the managers' order. From is
// the bonus now, To the bonus after one more upgrade, and Max the bonus of all upgrades together.
BoostOverview LiveEvent::GetBoostOverview(const profile::IWeaponManager& weaponManager,
                                          const gear::IGearManager& gearManager) const {
    BoostOverview overview;
    // An event sent without points rules gives no bonus: the overview is empty, at 0 percent.
    if (!pointsBaseConfig) return overview;
    const PointsBaseConfig& config = *pointsBaseConfig;
    const Ref<weapons::WeaponData> selected = weaponManager.SelectedWeapon();
    // A profile with no weapon selected yet (a fresh one, before its first pick) has no weapon bonus to show.
    if (selected)
        overview.currentWeaponBonus =
            static_cast<float>(PointsBaseConfig::FormatBonusPoints(config.GetEventWeaponTotalUpgradeBonus(*selected)));
    for (const Ref<weapons::WeaponData>& weapon : weaponManager.AllWeapons()) {
        if (!weapon->Available()) continue;
        // An item may stand in several groups; any_of adds it once however many groups name it.
        const bool listed = std::ranges::any_of(config.weaponUpgradesBaseMultipliers, [&](const auto& group) {
            return std::ranges::find(group.weaponIDs, weapon->UniqueId()) != group.weaponIDs.end();
        });
        if (!listed) continue;
        const float total = config.GetEventWeaponTotalUpgradeBonus(*weapon);
        const float delta = config.GetUpgradeBonusDeltaForWeapon(*weapon);
        BoostedItemOverview<weapons::WeaponData> item;
        item.FromPercent = static_cast<float>(PointsBaseConfig::FormatBonusPoints(total));
        // A maxed weapon has no next upgrade, so To repeats From and shows no gain.
        item.ToPercent = weapon->IsMaxedOut() ? item.FromPercent
                                              : static_cast<float>(PointsBaseConfig::FormatBonusPoints(total + delta));
        // Multiplies the step of one upgrade by the number of upgrades and turns the fraction into
        // percent: a delta of 0.02 over 25 upgrades gives 0.02 * 25 * 100 = 50.
        item.MaxPercent = delta * static_cast<float>(weapon->TotalMaxUpgrades()) * 100;
        // Owned means an amount above zero. With no weapon selected the comparison matches no
        // weapon, so owned ones report NotEquipped.
        item.ItemState =
            StateOf<weapons::WeaponData>(weapon->LongAmount() > 0, selected == weapon, weapon->IsMaxedOut());
        item.IsMaxedOut = weapon->IsMaxedOut();
        item.Item = weapon;
        overview.weapons.push_back(std::move(item));
    }
    overview.currentGearBonus = static_cast<float>(config.GetFormattedEventGearUpgradeBonus());
    const gear::GearSet equipped = gearManager.EquippedGear();
    for (const Ref<gear::GearData>& gear : gearManager.AllGearList()) {
        const bool listed = std::ranges::any_of(config.gearUpgradesBaseMultipliers, [&](const auto& group) {
            return std::ranges::find(group.gearIDs, gear->UniqueId()) != group.gearIDs.end();
        });
        if (!listed) continue;
        // A slot of the equipped set can be empty, so entry.second is tested before its id is
        // read. Gear is matched by id, where the weapons above are matched by reference.
        const bool worn = std::ranges::any_of(
            equipped, [&](const auto& entry) { return entry.second && entry.second->UniqueId() == gear->UniqueId(); });
        const float bonus = config.GetEventSingleGearUpgradeBonus(*gear);
        const float delta = config.GetUpgradeBonusDeltaForGear(*gear);
        BoostedItemOverview<gear::GearData> item;
        item.FromPercent = static_cast<float>(PointsBaseConfig::FormatBonusPoints(bonus));
        item.ToPercent = static_cast<float>(PointsBaseConfig::FormatBonusPoints(bonus + delta));
        // The same sum as for weapons, with levels as steps: a delta of 0.03 over 10 levels gives
        // 30.
        item.MaxPercent = delta * static_cast<float>(gear->Upgrade().MaxLevel()) * 100;
        item.ItemState = StateOf<gear::GearData>(gear->LongAmount() > 0, worn, gear->IsUpgradeMaxedOut());
        item.IsMaxedOut = gear->IsUpgradeMaxedOut();
        item.Item = gear;
        overview.gears.push_back(std::move(item));
    }
    return overview;
}

void LiveEvent::Describe(Fields& fields) {
    fields("id", id);
    fields("type", type);
    fields("localizationKey", localizationKey);
    fields("progress", progress);
    fields("layout", layout);
    fields("analyticsData", analyticsData);
    fields("tier", tier);
    fields("highScore", highScore);
    fields("startDate", startDate);
    fields("endDate", endDate);
    fields("energyType", energyType);
    fields("contributionMode", contributionMode);
    fields("participationDeadline", participationDeadline);
    fields("pointProcessors", pointProcessors).OmitNull();
    fields("pointsBaseConfig", pointsBaseConfig).OmitNull();
    fields("pointProcessorFilter", pointProcessorFilter).OmitNull();
    fields("milestones", milestones).OmitNull();
    fields("tugOfWar", tugOfWar).OmitNull();
    fields("leaderboard", leaderboard).OmitNull();
    fields("squadContribution", squadContribution).OmitNull();
    fields("enemySquadContribution", enemySquadContribution).OmitNull();
    fields("eventsHub", eventsHub).OmitNull();
    fields("notificationConfig", notificationConfig).OmitNull();
}

// Returns the first event with this id, or null. The pointer leads into the events vector, so it
// must not be kept across a change of the list.
LiveEvent* LiveEvents::GetEvent(std::string_view id) {
    const auto found = std::ranges::find(events, id, &LiveEvent::id);
    return found == events.end() ? nullptr : &*found;
}

const LiveEvent* LiveEvents::GetEvent(std::string_view id) const {
    const auto found = std::ranges::find(events, id, &LiveEvent::id);
    return found == events.end() ? nullptr : &*found;
}

// Gives -1 for an unknown id, so callers have to test the index before using it.
int LiveEvents::GetEventIndex(std::string_view id) const {
    const auto found = std::ranges::find(events, id, &LiveEvent::id);
    return found == events.end() ? -1 : static_cast<int>(found - events.begin());
}

bool LiveEvents::HasAnyEventEndedAndNotUpdated() const {
    return std::ranges::any_of(events, &LiveEvent::HasEndedAndNotUpdated);
}

bool LiveEvents::HasAnySquadEvent() const {
    return std::ranges::any_of(events, &LiveEvent::IsSquadEvent);
}

bool LiveEvents::HasAnyEventHasUnclaimedPrizes() const {
    return std::ranges::any_of(events, [](const LiveEvent& event) { return event.GetNumberOfUnclaimedPrizes() > 0; });
}

// Adds up each event's own count, so an event with three prizes and another that is merely unseen
// and running give 3 + 1 = 4.
int LiveEvents::GetNumberOfEventNotifications() const {
    int count = 0;
    for (const LiveEvent& event : events) count += event.GetNumberOfEventNotifications();
    return count;
}

std::vector<std::string> LiveEvents::GetEventCardsBundlesNames() const {
    std::vector<std::string> names;
    for (const LiveEvent& event : events) {
        // The returned vector is a temporary that lives until this loop ends, so its strings can
        // be moved out instead of copied.
        for (std::string& name : event.GetEventCardBundlesNames()) names.push_back(std::move(name));
    }
    return names;
}

// An event without a filter does not count here, even though a missing filter restricts no mode.
bool LiveEvents::AnyEventUsesSinglePlayerData() const {
    return std::ranges::any_of(events, [](const LiveEvent& event) {
        return event.pointProcessorFilter &&
               event.pointProcessorFilter->HasGameMode(PointProcessorFilter::LiveEventGameMode::SinglePlayer);
    });
}

// An individual event is its own answer, even when it is not running. For a squad event, the first
// running individual event with exactly the same type text is returned, or null when there is
// none. The result can therefore point to current itself and lives only as long as that object
// does.
const LiveEvent* LiveEvents::FindIndividualEventOrDefault(const LiveEvent& current) const {
    if (!current.IsSquadEvent()) return &current;
    for (const LiveEvent& event : events) {
        if (event.type == current.type && !event.IsSquadEvent() && event.IsEventRunning()) return &event;
    }
    return nullptr;
}

// The counterpart for squad events, with one more condition: a candidate from the list must also
// accept this player's contribution. A squad event passed in comes back unchecked, so a caller
// cannot conclude from a non-null result that the player can contribute.
const LiveEvent* LiveEvents::FindClanEventOrDefault(const LiveEvent& current) const {
    if (current.IsSquadEvent()) return &current;
    for (const LiveEvent& event : events) {
        if (event.type == current.type && event.IsSquadEvent() && event.IsEventRunning() &&
            event.PlayerCanContribute()) {
            return &event;
        }
    }
    return nullptr;
}

// Callers pass listed ids; an id the list no longer holds (a fetch replaced it meanwhile) marks nothing, here and
// for the tug-of-war claims below.
void LiveEvents::MarkEventAsSeenOnHub(std::string_view id) {
    if (LiveEvent* event = GetEvent(id)) event->MarkEventAsSeenOnHub();
}

void LiveEvents::MarkTugOfWarRewardAsClaimed(std::string_view id) {
    if (LiveEvent* event = GetEvent(id)) event->MarkTugOfWarRewardAsClaimed();
}

void LiveEvents::Describe(Fields& fields) {
    fields("events", events);
}

}  // namespace karvex::liveevents
