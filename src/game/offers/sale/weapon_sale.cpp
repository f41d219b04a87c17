/*
 * Builds a rotating set of discounted weapons priced above the player's balance, puts the
 * discounts on the weapons and lets the server's answer replace the set; it also implements the
 * date and lookup helpers of promotions. Session starts, menu loads, remote configuration changes
 * and the purchase of the last card can lead to GenerateAndCacheNewSales, which filters, ranks and
 * caps the cards. The card list is the shared state: discounts are keyed by offer id, so the old
 * list's discounts come off before it is replaced. Save and Load carry the list, its generation
 * time and the candidate signature.
 */
#include "game/offers/sale/weapon_sale.h"

#include <algorithm>
#include <cmath>

#include "base/fields.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "framework/core/save/save_utils.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/collection_utils.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {
namespace {

constexpr int CategoryCount = 4;

// Can be null, and the callers read that differently: CheckInit takes it as level 0,
// CheckWeaponUsability as no damage requirement.
Ref<campaign::LevelData> TopNormalLevel() {
    return App::User().Regions().Top()->NormalLevels().Top();
}

/// The smaller of the card's deltas.
std::optional<float> SmallerDelta(const WeaponOfferCard& card) {
    if (card.SoftDelta && card.HardDelta) return std::min(*card.SoftDelta, *card.HardDelta);
    // With neither delta the result is empty, which CompareByDelta and PrintOffer count as 0.
    return card.SoftDelta ? card.SoftDelta : card.HardDelta;
}

/// The category's index into the per-category lists, or none for a weapon of no category or for a list from the
/// remote configuration with fewer than four entries; such a card is left out rather than read past the list.
std::optional<int> CategoryIndex(const WeaponOfferCard& card, const std::vector<std::int32_t>& list) {
    // Category value 1 is index 0; value 0 becomes -1 and is turned away by the next line.
    const int index = static_cast<int>(card.Product->WeaponCategory()) - 1;
    if (index < 0 || index >= static_cast<int>(list.size())) return std::nullopt;
    return index;
}

}  // namespace

void WeaponSale::OneTimeOffersConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("Discounts", Discounts);
    fields("Ignored", Ignored);
    fields("DeltaRequirements", DeltaRequirements);
    fields("DeltaOrder", DeltaOrder);
    fields("OnlyBetterWeapons", OnlyBetterWeapons);
    fields("LastItemIgnoreCount", LastItemIgnoreCount);
    fields("StartAtLevel", StartAtLevel);
    fields("MinutesToReset", MinutesToReset);
    fields("SessionThresholdMinutes", SessionThresholdMinutes);
    // A factor on the card count, not divided by 100: 0.5 over 7 cards gives 3.5, rounded up to 4.
    fields("WeaponsSalesPercent", WeaponsSalesPercent);
    fields("MaxSales", MaxSales);
    // Applied after the shuffle, to the cards that MaxSelectPerCategory let through; that limit
    // acts first, on the sorted cards.
    fields("MaxSalesPerCategory", MaxSalesPerCategory);
    fields("MaxSelectPerCategory", MaxSelectPerCategory);
}

// Promotions

void PromotionItem::Describe(Fields& fields) {
    fields("WeaponId", WeaponId);
    fields("Discount", Discount);
}

// A const method that fills the mutable reference. A search that finds nothing leaves it null, so
// the next call searches again.
Ref<weapons::WeaponData> PromotionItem::Weapon() const {
    if (!_weaponData) {
        _weaponData = App::User().Inventory().FindUniqueId(WeaponId).As<weapons::WeaponData>();
    }
    return _weaponData;
}

void Promotion::Describe(Fields& fields) {
    fields("PromotionId", PromotionId);
    fields("PromotionTitle", PromotionTitle);
    fields("PromotionDescription", PromotionDescription);
    fields("ExpiresAt", ExpiresAt);
    fields("Items", Items);
}

// Text that does not parse gives the default date rather than an error. The result is in local
// time, so it must be compared with a local clock value, as TimeLeft and IsExpired do.
DateTime Promotion::ExpiresAtTime() const {
    return DateTime::TryParse(ExpiresAt).value_or(DateTime()).ToUniversalTime().ToLocalTime();
}

// Means something only when HasExpireDate holds, and turns negative once the date has passed.
TimeSpan Promotion::TimeLeft() const {
    return ExpiresAtTime() - core::TrustedClock::UtcNow().ToLocalTime();
}

// A promotion without a date never expires; one with a date is expired from that very instant on.
bool Promotion::IsExpired() const {
    return HasExpireDate() && core::TrustedClock::UtcNow().ToLocalTime() >= ExpiresAtTime();
}

// Starts from 0, so a promotion with no items answers 0.
std::int32_t Promotion::MaxDiscount() const {
    std::int32_t best = 0;
    for (const PromotionItem& item : Items) best = std::max(best, item.Discount);
    return best;
}

bool Promotion::HasAvailableWeapons() const {
    return std::ranges::any_of(Items, [](const PromotionItem& item) {
        const Ref<weapons::WeaponData> weapon = item.Weapon();
        return weapon && !weapon->Owned();
    });
}

// Items whose weapon is not found are left out, so positions here need not match those in Items.
std::vector<Ref<weapons::WeaponData>> Promotion::Weapons() const {
    std::vector<Ref<weapons::WeaponData>> weapons;
    for (const PromotionItem& item : Items) {
        if (const Ref<weapons::WeaponData> weapon = item.Weapon()) weapons.push_back(weapon);
    }
    return weapons;
}

// The sale

WeaponSale::WeaponSale(std::unique_ptr<WeaponOffersSync> sync) : _offersSync(std::move(sync)) {}

// The hub tears its offers down only once it has started them; a sale dropped before that, or without it, still
// leaves no handler behind on the App's events.
WeaponSale::~WeaponSale() {
    DeInit();
}

// Each subscription here needs its counterpart in DeInit, since the events hold this object as
// their subscriber.
void WeaponSale::Init() {
    App::MenusLoaded().Subscribe(this, &WeaponSale::OnMenuLoaded);
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &WeaponSale::OnRemoteConfigChanged);
    App::User().Inventory().ItemAmountChanged.Subscribe(this, &WeaponSale::OnItemAmountChanged);
}

void WeaponSale::DeInit() {
    // The events are reached through the App and its user, so this must come before they are
    // touched.
    if (!App::IsValid()) return;
    App::MenusLoaded().UnsubscribeAll(this);
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
    App::User().Inventory().ItemAmountChanged.UnsubscribeAll(this);
}

void WeaponSale::OnEndSession() {
    _lastSessionTime = core::TrustedClock::UtcNow();
}

// Zero ticks mean that no session end was recorded. The end time is not saved, and the threshold
// must be exceeded: with 30 minutes, a break of exactly 30 starts no new session.
void WeaponSale::OnStartSession() {
    if (_lastSessionTime.Ticks() == 0 ||
        (core::TrustedClock::UtcNow() - _lastSessionTime).TotalMinutes() > Config().SessionThresholdMinutes) {
        NewSession();
    }
}

// A new session alone does not replace the set; the set must also be older than MinutesToReset.
// With 60, a set made 45 minutes ago stays.
void WeaponSale::NewSession() {
    if ((core::TrustedClock::UtcNow() - _lastSaleGenerationTime).TotalMinutes() > Config().MinutesToReset) {
        GenerateAndCacheNewSales();
    }
}

DateTime WeaponSale::NextSaleGenerationTime() const {
    return _lastSaleGenerationTime + TimeSpan::FromMinutes(Config().MinutesToReset);
}

// Negative once the time has passed: nothing here runs on a timer, and the age is tested only when
// a new session starts.
TimeSpan WeaponSale::TimeRemainingToNextSale() const {
    return NextSaleGenerationTime() - core::TrustedClock::UtcNow();
}

void WeaponSale::OnMenuLoaded() {
    CheckInit();
}

void WeaponSale::CheckInit() {
    const Ref<campaign::LevelData> top = TopNormalLevel();
    // A city with no normal mission counts as no progress at all.
    const int number = top ? top->Number() : 0;
    // Below the starting level only a player who already has a list goes on, so an existing set
    // can still be synced.
    if (number < Config().StartAtLevel && !_salesCardList) return;
    if (number >= Config().StartAtLevel && !HasSale()) {
        // Generation syncs the new set itself, hence the return before the check below.
        GenerateAndCacheNewSales();
        return;
    }
    if (HasSale() && !IsSynced()) SyncOffers();
}

// Regenerates only when the set of candidate names differs from the remembered one. Other changed
// settings, such as the discounts, take effect at the next generation.
void WeaponSale::OnRemoteConfigChanged() {
    std::vector<std::string> names;
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (weapon->CandidateForSales()) names.push_back(weapon->Name());
    }
    // Sorted so that order does not matter: B,A and A,B give the same signature.
    std::ranges::sort(names);
    std::string signature = Join(names, ",");
    if (signature == _usableWeaponsBefore) return;
    _usableWeaponsBefore = std::move(signature);
    GenerateAndCacheNewSales();
}

void WeaponSale::OnItemAmountChanged(core::ItemData& item, int oldAmount, int newAmount) {
    // Only a weapon going from none to one counts as bought; other amount changes leave the cards
    // alone.
    if (!HasSale() || !dynamic_cast<weapons::WeaponData*>(&item) || newAmount != 1 || oldAmount != 0) return;
    const auto bought = std::ranges::find_if(
        *_salesCardList, [&item](const WeaponOfferCard& card) { return card.Product->UniqueId() == item.UniqueId(); });
    if (bought == _salesCardList->end()) return;
    _salesCardList->erase(bought);
    App::SaveGame();
    if (_salesCardList->empty()) GenerateAndCacheNewSales();
}

bool WeaponSale::CheckWeaponUsability(const weapons::WeaponData& weapon) {
    if (!Config().OnlyBetterWeapons) return true;
    const Ref<campaign::LevelData> top = TopNormalLevel();
    // A campaign with no normal mission played yet asks nothing of a weapon, so every candidate is usable.
    return !top || weapon.BaseParams().Damage() >= top->WeaponRequirements().Damage();
}

// Makes at most one card a weapon, sorts the cards by delta, thins them by category, shuffles,
// applies the caps and then swaps the set in. When disabled it returns before changing anything,
// so the present cards and discounts stay.
void WeaponSale::GenerateAndCacheNewSales() {
    const OneTimeOffersConfig& config = Config();
    if (!config.Enabled) return;
    std::vector<WeaponOfferCard> cards;
    int carded = 0;
    // A copy, because the caps are counted down as cards are taken.
    std::vector<std::int32_t> caps = config.MaxSalesPerCategory;
    const auto soft = static_cast<float>(App::User().SoftCurrency());
    const auto hard = static_cast<float>(App::User().HardCurrency());

    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (!weapon->CandidateForSales() || !CheckWeaponUsability(*weapon)) continue;
        const auto& ignored = config.Ignored;
        // An entry in Ignored may be either a category's name or a weapon's unique id.
        if (std::ranges::find(ignored, std::string(EnumName(weapon->WeaponCategory()))) != ignored.end() ||
            std::ranges::find(ignored, weapon->UniqueId()) != ignored.end()) {
            continue;
        }
        const std::optional<int> hardPrice = weapon->HardCurrencyCost();
        const std::optional<std::int64_t> softPrice = weapon->SoftCurrencyCost();
        if (!hardPrice && !softPrice) continue;
        std::vector<std::int32_t> discounts = config.Discounts;
        // The shuffle makes the choice random: the first discount that still leaves the weapon out
        // of reach gets the card, and the rest are not tried.
        core::KarvexUtils::Randomize(discounts);
        for (const std::int32_t discount : discounts) {
            WeaponOfferCard card = WeaponOfferCard::NewOffer(weapon, discount);
            const float share = 1 - static_cast<float>(discount) / 100;
            // The delta is the missing part relative to the balance: a price of 1000 at 20% off is
            // 800, and with a balance of 500 that gives (800 - 500) / 500 = 0.6.
            if (softPrice) card.SoftDelta = (share * static_cast<float>(*softPrice) - soft) / soft;
            if (hardPrice) card.HardDelta = (share * static_cast<float>(*hardPrice) - hard) / hard;
            // Written as not greater than 0 so that a NaN counts as payable too: a price
            // discounted to 0 over a balance of 0 is 0 / 0.
            const auto payable = [](const std::optional<float>& delta) { return delta && !(*delta > 0); };
            // Being able to pay in one currency is enough to reject the discount. With a balance
            // of 500, a price of 1000 at 50% off has delta 0 and is passed over.
            if (payable(card.SoftDelta) || payable(card.HardDelta)) continue;
            cards.push_back(std::move(card));
            ++carded;
            break;
        }
    }

    int left = std::min(config.MaxSales, SaturatingCast<int>(std::ceil(config.WeaponsSalesPercent * carded)));
    // Insertion keeps equal cards in their order whatever the comparison makes of differences below a thousandth: the
    // comparison is no strict ordering (0.2509 equals 0.2502, which equals 0.2495, which does not equal 0.2509), and
    // the library's sort is undefined for such a comparison.
    for (std::size_t i = 1; i < cards.size(); ++i) {
        for (std::size_t j = i; j > 0 && CompareByDelta(&cards[j], &cards[j - 1]) < 0; --j) {
            std::swap(cards[j], cards[j - 1]);
        }
    }
    std::vector<WeaponOfferCard> selected = SelectCardInCategories(cards);
    // The selection comes back grouped by category; without the shuffle the first categories would
    // use up the overall limit.
    core::KarvexUtils::Randomize(selected);

    std::vector<WeaponOfferCard> result;
    // The count is tested after each card taken, so a size of 0 or less sets no limit: the category caps alone apply.
    for (WeaponOfferCard& card : selected) {
        const std::optional<int> index = CategoryIndex(card, caps);
        if (!index || caps[*index] < 1) continue;
        --caps[*index];
        result.push_back(std::move(card));
        if (--left == 0) break;
    }

    // The new set replaces the old one on the weapons too: an earlier, larger sale discount left in a weapon's bag
    // would stay elected and sell it below the set now shown.
    if (_salesCardList) RemoveDiscountsOf(*_salesCardList);
    _salesCardList = std::move(result);
    // Set even when the result is empty, so the wait for the next set restarts either way.
    _lastSaleGenerationTime = core::TrustedClock::UtcNow();
    // Each new set goes to the debug log, which is what the card list's printout is for.
    PrintOffer(_salesCardList);
    ApplyDiscounts();
    // Comes last because it sends the list just stored; the local discounts already apply while
    // the answer is awaited.
    SyncOffers();
}

// Negative puts a first, and the larger delta goes first: 0.9 against 0.4 gives (0.4 - 0.9) * 1000
// = -500. Differences below a thousandth truncate to 0 and count as equal.
int WeaponSale::CompareByDelta(const WeaponOfferCard* a, const WeaponOfferCard* b) {
    if (!a && b) return -1;
    if (a && !b) return 1;
    if (!a) return 0;
    const float smallerA = SmallerDelta(*a).value_or(0);
    const float smallerB = SmallerDelta(*b).value_or(0);
    // A delta over a balance of nothing is infinite, which no int can hold: the difference saturates rather than
    // overflow the conversion, and an infinite delta sorts first.
    return SaturatingCast<int>((smallerB - smallerA) * 1000);
}

// Takes cards in the order given until a category's limit is used up, so the caller must sort
// first for the largest deltas to survive.
std::vector<WeaponOfferCard> WeaponSale::SelectCardInCategories(const std::vector<WeaponOfferCard>& cards) const {
    std::vector<std::vector<WeaponOfferCard>> byCategory(CategoryCount);
    std::vector<std::int32_t> limits = Config().MaxSelectPerCategory;
    for (const WeaponOfferCard& card : cards) {
        const std::optional<int> index = CategoryIndex(card, limits);
        if (!index || limits[*index] < 1) continue;
        --limits[*index];
        byCategory[*index].push_back(card);
    }
    std::vector<WeaponOfferCard> selected;
    for (auto& list : byCategory) std::ranges::move(list, std::back_inserter(selected));
    return selected;
}

void WeaponSale::RemoveDiscountsOf(const std::vector<WeaponOfferCard>& previous) {
    // Finds the discount by offer id, so it needs the very list whose discounts were applied,
    // before that list is overwritten.
    for (const WeaponOfferCard& card : previous) card.Product->RemoveOfferDiscount(card.OfferId);
}

void WeaponSale::ApplyDiscounts() {
    if (!HasSale()) return;
    for (const WeaponOfferCard& card : *_salesCardList) card.Product->SetDiscount(card.Discount(), card.OfferId);
}

// Reads the card list without a check, so a list must exist before the call. The callback holds
// only a weak pointer and so does not keep the sale alive.
void WeaponSale::SyncOffers() {
    _offersSync->SyncOffers(
        *_salesCardList, OfferTypes::WeaponSale,
        [self = std::weak_ptr(_self)](bool success, const std::vector<ServerOfferCard>& offers) {
            // The answer can come after the hub has dropped the sale, as the application closes.
            const auto alive = self.lock();
            // On failure the local cards and their discounts stay as they are.
            if (!alive || !success) return;
            WeaponSale& sale = **alive;
            // The list as it stands when the answer arrives, not when the request left, so a card
            // bought in between does not come back.
            const std::vector<WeaponOfferCard> previous = sale._salesCardList.value_or(std::vector<WeaponOfferCard>());
            std::vector<WeaponOfferCard> mapped;
            for (const ServerOfferCard& offer : offers) {
                const auto local = std::ranges::find_if(previous, [&offer](const WeaponOfferCard& card) {
                    return card.Product->UniqueId() == offer.productId;
                });
                // Only products on both sides survive: local A, B, C against an answer of B, C, D
                // leaves B and C, with the server's terms.
                if (local != previous.end()) mapped.emplace_back(local->Product, offer);
            }
            // The server's cards carry its own offer ids: the local cards' discounts go before its are put on.
            sale.RemoveDiscountsOf(previous);
            sale._salesCardList = std::move(mapped);
            sale.ApplyDiscounts();
        });
}

float WeaponSale::GetBestDiscount() const {
    float best = 0;
    if (!HasSale()) return best;
    for (const WeaponOfferCard& card : *_salesCardList) best = std::max(best, card.Discount());
    return best;
}

weapons::Category WeaponSale::GetBestSaleCategory() const {
    if (!HasSale()) return weapons::Category::None;
    std::int32_t best = 0;
    int category = 0;
    for (const WeaponOfferCard& card : *_salesCardList) {
        const int own = static_cast<int>(card.Product->WeaponCategory());
        if (card.DiscountInt > best) {
            best = card.DiscountInt;
            category = own;
        } else if (card.DiscountInt == best) {
            // Equal discounts go to the lower category value. 0 stands for nothing chosen yet and
            // needs its own case, or the minimum would stay 0.
            category = category == 0 ? own : std::min(category, own);
        }
    }
    return static_cast<weapons::Category>(category);
}

// Unlike GetBestSaleCategory this skips weapons that are not available, so the two can point to
// different categories.
Ref<weapons::WeaponData> WeaponSale::GetBestDiscountWeapon() const {
    if (!HasSale()) return nullptr;
    std::int32_t best = 0;
    Ref<weapons::WeaponData> chosen;
    for (const WeaponOfferCard& card : *_salesCardList) {
        if (!card.Product->Available()) continue;
        // The test for no choice yet lets a card with a discount of 0 be chosen; after that, ties
        // go to the lower category value.
        if (card.DiscountInt > best ||
            (card.DiscountInt == best && (!chosen || static_cast<int>(card.Product->WeaponCategory()) <
                                                         static_cast<int>(chosen->WeaponCategory())))) {
            best = card.DiscountInt;
            chosen = card.Product;
        }
    }
    return chosen;
}

void WeaponSale::PrintOffer(const std::optional<std::vector<WeaponOfferCard>>& list) const {
    std::string text = "Offer list:";
    if (!list) {
        text += "\nNo Offer";
    } else {
        for (const WeaponOfferCard& card : *list) {
            text += fmt::format("\ncard: {} -{}% Delta:{}", card.Product->Title(), card.DiscountInt,
                                SmallerDelta(card).value_or(0));
        }
    }
    Log::Debug(text);
}

// The save

WeaponOffersSaver& WeaponSale::Saver() const {
    // Created on first use, from const Save as well as from Load, and then shared by both.
    if (!_offersSaver) _offersSaver = std::make_unique<WeaponOffersSaver>();
    return *_offersSaver;
}

core::SaveValue WeaponSale::Save() const {
    core::SaveObject save;
    if (_salesCardList) {
        Saver().Offers = _salesCardList;
        save.Set(SaveTag::OffersSaver, Saver().Save());
    }
    // An unset time is left out of the save; Load falls back to the same default date.
    if (_lastSaleGenerationTime != DateTime()) {
        save.Set(SaveTag::LastSaleGenerationTime, core::SaveUtils::SaveDateTime(_lastSaleGenerationTime));
    }
    save.Set(SaveTag::UsableWeaponsBefore, _usableWeaponsBefore);
    save.Set(SaveTag::OffersSync, _offersSync->Save());
    return save;
}

void WeaponSale::Load(const core::SaveValue& value) {
    if (!value.IsObject()) return;
    const core::SaveObject& save = value.AsObject();
    _lastSaleGenerationTime = core::SaveUtils::LoadDateTime(save[SaveTag::LastSaleGenerationTime], DateTime());
    if (save.Has(SaveTag::OffersSaver)) {
        Saver().Load(save[SaveTag::OffersSaver]);
        _salesCardList = Saver().Offers;
    }
    _offersSync->Load(save[SaveTag::OffersSync]);
    if (save.Has(SaveTag::UsableWeaponsBefore)) _usableWeaponsBefore = save[SaveTag::UsableWeaponsBefore].AsString();
    // An emptied list is loaded as no list, so CheckInit's early return below the starting level
    // applies to it.
    if (_salesCardList && _salesCardList->empty()) _salesCardList.reset();
    // Must follow the restoring of the list: the discounts are put back on the weapons from the
    // loaded cards.
    ApplyDiscounts();
}

}  // namespace karvex::offers
