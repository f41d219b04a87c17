/*
 * Counts level loads until a weapon offer is due, then picks the weapon and hands it out.
 * OnLevelLoaded raises `_canShowOffer` when the count reaches its target; CacheWeaponOffer then
 * sends the best card through the sync, and the confirmation fills `_cachedWeaponOffer`.
 * CurrentWeaponOffer takes that card, lowers the flag, records the weapon and moves on to the next
 * target. A per-session count limits the shows and returns to 0 after a long enough absence.
 */
#include "game/offers/ingame/weapon_in_game_offer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/fields.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {
namespace {

bool Contains(const auto& list, const auto& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void WeaponInGameOffer::OneTimeOffersConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("Ignored", Ignored);
    fields("LastItemIgnoreCount", LastItemIgnoreCount);
    fields("LevelNumberToStartCount", LevelNumberToStartCount);
    fields("PlayCountStart", PlayCountStart);
    fields("MaxOffersPerSession", MaxOffersPerSession);
    fields("MaxPlayCounts", MaxPlayCounts);
    fields("SessionThresholdMinutes", SessionThresholdMinutes);
    fields("MaxOffersToReset", MaxOffersToReset);
}

WeaponInGameOffer::WeaponInGameOffer(std::unique_ptr<WeaponOffersSync> sync) : _offersSync(std::move(sync)) {}

WeaponInGameOffer::~WeaponInGameOffer() {
    DeInit();
}

void WeaponInGameOffer::Init() {
    App::LevelLoaded().Subscribe(this, &WeaponInGameOffer::OnLevelLoaded);
}

void WeaponInGameOffer::DeInit() {
    // The destructor comes here too, possibly after the application object is gone, so the event
    // is touched only while the application is valid.
    if (App::IsValid()) App::LevelLoaded().UnsubscribeAll(this);
}

bool WeaponInGameOffer::CanShowOffer() const {
    // With a limit of 5, a sixth offer waits: the flag stays raised until NewSession sets the
    // count back to 0.
    return _canShowOffer && _offerShowCount < Config().MaxOffersPerSession;
}

int WeaponInGameOffer::MaxPlayCount() const {
    const auto& counts = Config().MaxPlayCounts;
    // A configuration without targets has none to reach: the offer never becomes ready.
    if (counts.empty()) return std::numeric_limits<int>::max();
    // Load takes the index from the save as it is, so it is bounded here: with {10, 10, 10, 15},
    // index 3 gives 15 and so does a saved 7.
    return counts[std::clamp(_currentMaxPlayCountIndex, 0, static_cast<int>(counts.size()) - 1)];
}

void WeaponInGameOffer::SetPlayCount(int count) {
    // Any negative count becomes -1, the mark for "nothing counted yet" that Save leaves out;
    // other counts stop at the current target.
    _playCount = count < 0 ? -1 : std::min(count, MaxPlayCount());
}

void WeaponInGameOffer::SetCurrentPlayCountIndex(int index) {
    // An empty list would give -1 here, and std::clamp needs an upper bound that is not below the
    // lower one.
    const int last = std::max(0, static_cast<int>(Config().MaxPlayCounts.size()) - 1);
    _currentMaxPlayCountIndex = std::clamp(index, 0, last);
}

void WeaponInGameOffer::OnLevelLoaded(const std::string&, int) {
    const OneTimeOffersConfig& config = Config();
    // Loads are not counted while an offer waits to be taken.
    if (!config.Enabled || _canShowOffer) return;
    const campaign::LevelList& levels = App::User().Regions()[0].NormalLevels();
    // A first city shorter than the configured mission has nothing to complete: nothing is counted.
    if (config.LevelNumberToStartCount < 0 || config.LevelNumberToStartCount >= levels.Count() ||
        !levels[config.LevelNumberToStartCount].IsCompleted()) {
        return;
    }
    // PlayCountStart applies only to the first round; later ones start from the 0 set below. From
    // 0 with a target of 10, the tenth counted load raises the flag.
    if (_playCount == -1) _playCount = config.PlayCountStart;
    if (++_playCount >= MaxPlayCount()) {
        _canShowOffer = true;
        _playCount = 0;
    }
}

void WeaponInGameOffer::OnEndSession() {
    _lastSessionTime = core::TrustedClock::UtcNow();
}

void WeaponInGameOffer::OnStartSession() {
    // Zero ticks mean that no session has ended yet in this run. With a threshold of 5, a return
    // after 4 minutes continues the session and its show count.
    if (_lastSessionTime.Ticks() == 0 ||
        (core::TrustedClock::UtcNow() - _lastSessionTime).TotalMinutes() > Config().SessionThresholdMinutes) {
        NewSession();
    }
}

void WeaponInGameOffer::NewSession() {
    _offerShowCount = 0;
}

void WeaponInGameOffer::CacheWeaponOffer() {
    if (!Config().Enabled || !CanShowOffer()) return;
    const auto soft = static_cast<float>(App::User().SoftCurrency());
    const auto hard = static_cast<float>(App::User().HardCurrency());
    const std::optional<WeaponOfferCard> card = GetWeaponOffer(soft, hard);
    if (!card) return;
    if (!card->Product->IsReady() && !bundles::Bundles::IsConnectionAvailable()) return;
    // The cached card changes only in this callback, so an earlier confirmed card stays in place
    // while the new one is under way.
    _offersSync->SyncOffer(*card, OfferTypes::WeaponInGameOFferKey, _self,
                           [this](WeaponOfferCard confirmed) { _cachedWeaponOffer = std::move(confirmed); });
}

Ref<weapons::WeaponData> WeaponInGameOffer::CurrentWeaponOffer() {
    if (!Config().Enabled || !CanShowOffer()) return nullptr;
    // Lowered before the card is looked at: a call that finds no usable card also ends the round,
    // and level loads count again from 0. The target and the history then stay as they were.
    _canShowOffer = false;
    if (!_cachedWeaponOffer) return nullptr;
    // The card is kept until another is confirmed, so it can name a weapon bought since it was cached: the fail
    // screen would then ask the player to go and buy a weapon already owned. Such a card is dropped instead.
    if (_cachedWeaponOffer->Product->Owned() || !_cachedWeaponOffer->Product->CandidateForSales()) {
        _cachedWeaponOffer.reset();
        return nullptr;
    }
    _currentOffer = _cachedWeaponOffer->Product;
    UpdateHistory(*_currentOffer);
    // The index stops at the last target, so with {10, 10, 10, 15} every round after the third
    // needs 15.
    SetCurrentPlayCountIndex(_currentMaxPlayCountIndex + 1);
    ++_offerShowCount;
    // Saved last, after the flag, the history and the target index have changed.
    App::SaveGame();
    return _currentOffer;
}

bool WeaponInGameOffer::CheckWeaponUsability(const weapons::WeaponData& weapon) {
    const Ref<campaign::LevelData> top = App::User().Regions().Top()->NormalLevels().Top();
    // A city without normal missions asks nothing of a weapon, so every weapon passes.
    if (!top) return true;
    // The damage is compared at the weapon's base parameters, and an equal value passes; the
    // second condition looks at its maxed ones.
    return weapon.BaseParams().Damage() >= top->WeaponRequirements().Damage() &&
           !top->HasRecommendedWeaponParams(weapon.MaxedParams());
}

std::optional<WeaponOfferCard> WeaponInGameOffer::GetWeaponOffer(float softAmount, float hardAmount) const {
    const OneTimeOffersConfig& config = Config();
    std::optional<WeaponOfferCard> best;
    float bestKey = std::numeric_limits<float>::infinity();
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        // A weapon is passed over if it was offered recently, fails the usability check, is not
        // for sale, or is ignored by category name or by id.
        if (Contains(_lastOfferedItemIDs, weapon->UniqueId()) || !CheckWeaponUsability(*weapon) ||
            !weapon->CandidateForSales() || Contains(config.Ignored, std::string(EnumName(weapon->WeaponCategory()))) ||
            Contains(config.Ignored, weapon->UniqueId())) {
            continue;
        }
        WeaponOfferCard card = WeaponOfferCard::NewOffer(weapon, 0);
        if (const auto price = weapon->SoftCurrencyCost()) {
            // The gap is relative to what the player holds: with 1000 held, a price of 1500 gives
            // 0.5 and one of 800 gives -0.2. Weapons already affordable therefore come first, the
            // cheapest of them in front.
            card.SoftDelta = (static_cast<float>(*price) - softAmount) / softAmount;
        }
        if (const auto price = weapon->HardCurrencyCost()) {
            card.HardDelta = (static_cast<float>(*price) - hardAmount) / hardAmount;
        }
        // A card without deltas comes first; a delta that is not a number (nothing over nothing) counts for none.
        float key = -std::numeric_limits<float>::infinity();
        // The currency that is closer decides: deltas of 0.5 and 0.2 give a key of 0.2.
        if (card.SoftDelta || card.HardDelta) {
            key = std::numeric_limits<float>::infinity();
            for (const auto& delta : {card.SoftDelta, card.HardDelta}) {
                if (delta && !std::isnan(*delta)) key = std::min(key, *delta);
            }
        }
        // The test for an empty `best` lets a first card through even with an infinite key, as
        // when the player holds nothing. On equal keys the weapon earlier in the list stays.
        if (!best || key < bestKey) {
            best = std::move(card);
            bestKey = key;
        }
    }
    return best;
}

void WeaponInGameOffer::UpdateHistory(const weapons::WeaponData& weapon) {
    // Newest first, so the oldest id drops off the end: with a limit of 2, {b, a} becomes {c, b}
    // after c is offered. A limit of 0 removes the new id at once.
    _lastOfferedItemIDs.insert(_lastOfferedItemIDs.begin(), weapon.UniqueId());
    if (static_cast<int>(_lastOfferedItemIDs.size()) > Config().LastItemIgnoreCount) _lastOfferedItemIDs.pop_back();
}

core::SaveValue WeaponInGameOffer::Save() const {
    core::SaveObject save;
    save.Set(SaveTag::LastOfferedItems, core::SaveArray::Of(_lastOfferedItemIDs));
    save.Set(SaveTag::CurrentMaxPlayCount, _currentMaxPlayCountIndex);
    // Load leaves the count alone when this entry is absent, so a fresh object keeps its -1 and
    // still begins at PlayCountStart. The show count, the session time and the cached card are not
    // saved.
    if (_playCount != -1) save.Set(SaveTag::PlayCount, _playCount);
    save.Set(SaveTag::CanShowOffer, _canShowOffer);
    return save;
}

void WeaponInGameOffer::Load(const core::SaveValue& value) {
    if (!value.IsObject()) return;
    const core::SaveObject& save = value.AsObject();
    // Emptied first, so that loading replaces the history instead of adding to it.
    _lastOfferedItemIDs.clear();
    if (const core::SaveValue& items = save[SaveTag::LastOfferedItems]; items.IsArray()) {
        for (const core::SaveValue& item : items.AsArray()) _lastOfferedItemIDs.push_back(item.AsString());
    }
    _currentMaxPlayCountIndex = save[SaveTag::CurrentMaxPlayCount].AsInt();
    _canShowOffer = save[SaveTag::CanShowOffer].AsBool();
    if (save.Has(SaveTag::PlayCount)) _playCount = save[SaveTag::PlayCount].AsInt();
}

}  // namespace karvex::offers
