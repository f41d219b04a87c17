// The profile's section of the save.

#include <algorithm>
#include <span>

#include "framework/core/save/save_utils.h"
#include "framework/core/save/unread_parts.h"
#include "framework/core/time/trusted_clock.h"
#include "game/campaign/model/region_data.h"
#include "game/campaign/model/save_records.h"
#include "game/profile/profile.h"
#include "game/profile/profile_data.h"
#include "game/profile/xp_level_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profile {

namespace {

namespace SaveUtils = core::SaveUtils;
using core::TrustedClock;

using SaveTag = Profile::SaveTag;

/// A saved flag or counter, reached through the profile's property.
template <class T>
struct Mark {
    SaveTag key;
    T (Profile::*get)() const;
    void (Profile::*set)(T);
};

constexpr Mark<int> Counters[] = {
    {SaveTag::NumberOfOutOfEnergy, &Profile::NumberOfOutOfEnergy, &Profile::SetNumberOfOutOfEnergy},
    {SaveTag::NumberOfEnergyRefills, &Profile::NumberOfEnergyRefills, &Profile::SetNumberOfEnergyRefills},
    {SaveTag::NumberOfGiftedSC, &Profile::NumberOfGiftedSC, &Profile::SetNumberOfGiftedSC},
    {SaveTag::NumberOfGiftedPowerUps, &Profile::NumberOfGiftedPowerUps, &Profile::SetNumberOfGiftedPowerUps},
    {SaveTag::NumberOfConsecutiveLosses, &Profile::NumberOfConsecutiveLosses, &Profile::SetNumberOfConsecutiveLosses},
};

constexpr Mark<bool> Flags[] = {
    {SaveTag::PendingUpgradeGift, &Profile::PengingUpgradeGift, &Profile::SetPengingUpgradeGift},
    {SaveTag::PendingFrustrationGift, &Profile::PendingFrustrationGift, &Profile::SetPendingFrustrationGift},
    {SaveTag::BetterWeaponNeededNotify, &Profile::BetterWeaponNeededNotify, &Profile::SetBetterWeaponNeededNotify},
    {SaveTag::ArsenalNotify, &Profile::ArsenalNotify, &Profile::SetArsenalNotify},
    {SaveTag::StarterPackNotify, &Profile::StarterPackNotify, &Profile::SetStarterPackNotify},
    {SaveTag::MultiKillNotify, &Profile::MultiKillNotify, &Profile::SetMultiKillNotify},
    {SaveTag::DailyMissionNotify, &Profile::DailyNotify, &Profile::SetDailyNotify},
    {SaveTag::SpecOpsNotify, &Profile::SpecOpsNotify, &Profile::SetSpecOpsNotify},
    {SaveTag::HasReceivedFacebookGems, &Profile::HasReceivedFacebookGems, &Profile::SetHasReceivedFacebookGems},
    {SaveTag::HasSeenWantedTutorialPopup, &Profile::HasSeenWantedTutorialPopup,
     &Profile::SetHasSeenWantedTutorialPopup},
    {SaveTag::HasSeenSilencerTutorial, &Profile::HasSeenSilencerTutorial, &Profile::SetHasSeenSilencerTutorial},
    {SaveTag::HasSeenSilencerReminder, &Profile::HasSeenSilencerReminder, &Profile::SetHasSeenSilencerReminder},
    {SaveTag::HasSeenSilencerReminder2, &Profile::HasSeenSilencerReminder2, &Profile::SetHasSeenSilencerReminder2},
    {SaveTag::HasSeenModsTutorial, &Profile::HasSeenModsTutorial, &Profile::SetHasSeenModsTutorial},
    {SaveTag::HasSeenPvPLockedTutorial, &Profile::HasSeenPvPLockedDialog, &Profile::SetHasSeenPvPLockedDialog},
    {SaveTag::HasSeenDezivesNestTutorial, &Profile::HasSeenDezivesNestTutorial,
     &Profile::SetHasSeenDezivesNestTutorial},
};

}  // namespace

core::SaveValue Profile::Save(const core::SaveDocument& document) {
    core::SaveObject save;
    save.Set(SaveTag::Regions, _repository.Save());
    save.Set(SaveTag::Inventory, _inventory.Save(document));
    if (_selectedWeapon) save.Set(SaveTag::SelectedWeapon, _selectedWeapon->UniqueId());
    save.Set(SaveTag::TimeToReceiveGifts, SaveUtils::SaveDateTime(_timeToReceiveGifts));
    save.Set(SaveTag::TotalPlayingTime, SaveUtils::SaveTimeSpan(_totalPlayingTime));
    save.Set(SaveTag::XPLevel, _xpLevel);
    save.Set(SaveTag::XP, _xp);
    save.Set(SaveTag::CreationDateTime, SaveUtils::SaveDateTime(_creationDateTime));
    if (_regionUnlockNotify) save.Set(SaveTag::RegionUnlockNotify, _regionUnlockNotify->UniqueId());
    // The section's members in the format's order: the headshot count follows the notices, and the losses count
    // sits among the tutorial flags, after the first five of them.
    const auto setCounters = [&](std::span<const Mark<int>> marks) {
        for (const auto& [key, get, set] : marks) save.Set(key, (this->*get)());
    };
    const auto setFlags = [&](std::span<const Mark<bool>> marks) {
        for (const auto& [key, get, set] : marks) save.Set(key, (this->*get)());
    };
    setCounters(std::span(Counters).first(4));
    save.Set(SaveTag::PendingSCGift, _pendingSCGift);
    setFlags(std::span(Flags).first(8));
    save.Set(SaveTag::NumberOfHeadshots, _numberOfHeadShots);
    setFlags(std::span(Flags).subspan(8, 5));
    setCounters(std::span(Counters).subspan(4));
    setFlags(std::span(Flags).subspan(13));
    return save;
}

void Profile::Load(const core::SaveValue& value, const core::SaveDocument& document) {
    // A save without the profile, or with a damaged one, leaves a new player's profile.
    if (!value.IsObject()) return;
    const core::SaveObject& save = value.AsObject();
    // The campaign progress and the inventory are read apart: progress that cannot be read would otherwise cost the
    // player every item and currency, which are read after it, and the next save would write the loss over them.
    core::UnreadParts::Load("campaign progress", [&] { _repository.Load(save[SaveTag::Regions]); });
    core::UnreadParts::Load("inventory", [&] { _inventory.Load(save[SaveTag::Inventory], document); });
    // A weapon that this version does not know (one of another version, or one since removed) leaves none selected;
    // the mission then arms the player with the first weapon, and its end sends the player to the arsenal.
    if (save.Has(SaveTag::SelectedWeapon)) _selectedWeapon = GetGearFromId(save[SaveTag::SelectedWeapon].AsString());
    if (save.Has(SaveTag::TimeToReceiveGifts)) {
        _timeToReceiveGifts =
            SaveUtils::LoadDateTime(save[SaveTag::TimeToReceiveGifts], TrustedClock::UtcNow().AddYears(10));
    }
    _totalPlayingTime = SaveUtils::LoadTimeSpan(save[SaveTag::TotalPlayingTime]);
    _xpLevel = save[SaveTag::XPLevel].AsInt();
    _xp = save[SaveTag::XP].AsInt();
    if (save.Has(SaveTag::CreationDateTime)) {
        _creationDateTime = SaveUtils::LoadDateTime(save[SaveTag::CreationDateTime], TrustedClock::UtcNow());
    }
    const core::SaveValue& unlocked = save[SaveTag::RegionUnlockNotify];
    _regionUnlockNotify = unlocked.IsString() ? _regions[unlocked.AsString()] : nullptr;
    for (const auto& [key, get, set] : Counters) (this->*set)(save[key].AsInt());
    _pendingSCGift = save[SaveTag::PendingSCGift].AsLong();
    for (const auto& [key, get, set] : Flags) (this->*set)(save[key].AsBool());
    _numberOfHeadShots = save[SaveTag::NumberOfHeadshots].AsInt();
    CheckLoad();
}

void Profile::CheckLoad() {
    // A section that names no weapon keeps the selection as it was: a player who has not chosen yet is sent to the
    // arsenal by the end of the next mission.
    if (_selectedWeapon && _selectedWeapon->Amount() == 0) _selectedWeapon = FirstSelectableWeapon();
    _xpLevel = std::clamp(_xpLevel, 1, _data->MaxXPLevel());
    // A damaged save's negative experience is raised to none: experience never falls, so it would swallow rewards.
    _xp = std::max(std::min(_xp, XPToNextLevel() - 1), 0);
}

}  // namespace karvex::profile
