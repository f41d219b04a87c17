/*
 * Runs the cycle behind a one-time weapon offer: count played levels, choose a discounted weapon
 * priced slightly beyond the player's means, have the server confirm it, show it and start over. A
 * derived class counts levels in OnLevelLoaded; GenerateOffer scores weapon and discount pairs by
 * how far the price exceeds the balance, and SyncCard stores the server's answer in CachedCard.
 * WeaponOneTimeOffer then shows that card, and SaveAndReset records it, which selects the next
 * play count requirement and target shortfall. Save and Load keep the counters and history between
 * runs, but not the session state or the card.
 */
#include "game/offers/onetime/one_time_offer_scheme.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/fields.h"
#include "engine/math/random.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {
namespace {

bool Contains(const auto& list, const auto& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void OneTimeOfferSchemeConfig::DescribeScheme(Fields& fields) {
    fields("Enabled", Enabled);
    fields("Discounts", Discounts);
    fields("DiscountsWithMoney", DiscountsWithMoney);
    fields("Ignored", Ignored);
    fields("IgnoredWithMoney", IgnoredWithMoney);
    fields("DeltaRequirements", DeltaRequirements);
    fields("DeltaOrder", DeltaOrder);
    fields("LastItemIgnoreCount", LastItemIgnoreCount);
    fields("LastDiscountIgnoreCount", LastDiscountIgnoreCount);
    fields("LevelNumberToStartCount", LevelNumberToStartCount);
    fields("MinPlayCountToShow", MinPlayCountToShow);
    fields("MaxOffersPerSession", MaxOffersPerSession);
    fields("PlayCountRequirements", PlayCountRequirements);
    fields("SessionThresholdMinutes", SessionThresholdMinutes);
    fields("WithMoneyOfferChance", WithMoneyOfferChance);
}

OneTimeOfferScheme::OneTimeOfferScheme(std::unique_ptr<WeaponOffersSync> sync, std::string_view offerType,
                                       std::string_view logTag)
    : _offersSync(std::move(sync)), _offerType(offerType), _logger({logTag}) {}

OneTimeOfferScheme::~OneTimeOfferScheme() {
    // The subscription points at this object, so it has to end before the object does. At shutdown
    // the App may already be gone, hence the check.
    if (App::IsValid()) App::LevelLoaded().UnsubscribeAll(this);
}

void OneTimeOfferScheme::Init() {
    App::LevelLoaded().Subscribe(this, &OneTimeOfferScheme::OnLevelLoaded);
}

void OneTimeOfferScheme::DeInit() {
    if (App::IsValid()) App::LevelLoaded().UnsubscribeAll(this);
}

// Counting and sessions

int OneTimeOfferScheme::CurrentPlayCountRequirement() const {
    const std::vector<std::int32_t>& requirements = Scheme().PlayCountRequirements;
    // A configuration without requirements asks for no levels.
    if (requirements.empty()) return 0;
    // Each show moves one entry on, and the last entry then repeats: with {0, 7, 10, 15, 20, 25},
    // two shows give 10 and five or more give 25. The clamp also covers a loaded count that lies
    // outside a list changed since the save.
    return requirements[std::clamp(_totalShowedOfferCount, 0, static_cast<int>(requirements.size()) - 1)];
}

void OneTimeOfferScheme::SetPlayCount(int count) {
    _playCount = std::min(count, CurrentPlayCountRequirement());
}

void OneTimeOfferScheme::SetTotalShowedOfferCount(int count) {
    // An empty list would give -1 here, and std::clamp is undefined when its upper bound is below
    // its lower one, so the bound stays at 0 or more.
    const int last = std::max(0, static_cast<int>(Scheme().PlayCountRequirements.size()) - 1);
    _totalShowedOfferCount = std::clamp(count, 0, last);
}

std::optional<float> OneTimeOfferScheme::DeltaReq() const {
    // A remote list with no requirement at all has none to take turns with: no regular card is drawn.
    const std::vector<float>& requirements = Scheme().DeltaRequirements;
    if (requirements.empty()) return std::nullopt;
    const int count = static_cast<int>(requirements.size());
    // C++ remainders keep the sign of the dividend, so the count is added before the second one:
    // with three requirements, index 4 gives 1 and index -1 gives 2.
    return requirements[((_currentDeltaRequirement % count) + count) % count];
}

void OneTimeOfferScheme::OnEndSession() {
    _lastSessionTime = core::TrustedClock::UtcNow();
}

void OneTimeOfferScheme::OnStartSession() {
    // The end time is not saved, so the first start after a launch opens a new session. Later,
    // only a pause longer than the threshold does; one of exactly 10 minutes continues the old
    // session by default.
    if (!_lastSessionTime ||
        (core::TrustedClock::UtcNow() - *_lastSessionTime).TotalMinutes() > Scheme().SessionThresholdMinutes) {
        NewSession();
    }
}

void OneTimeOfferScheme::NewSession() {
    // Leaves at least MinPlayCountToShow levels to play in the new session, as far as the
    // requirement allows. With a requirement of 10 and a minimum of 4, a count of 10 falls to 6
    // and a count of 5 stays. With a requirement of 0 the difference is -4, and the count becomes
    // 0.
    const int kept = CurrentPlayCountRequirement() - Scheme().MinPlayCountToShow;
    if (_playCount > kept) {
        _playCount = std::max(0, kept);
        if (_saveOnNewSession) App::SaveGame();
    }
    _sessionOfferShowCount = 0;
}

// Choosing a card

std::optional<WeaponOfferCard> OneTimeOfferScheme::GenerateOffer() {
    return GenerateRegularOrAffordable(App::User().SoftCurrency(), App::User().HardCurrency());
}

std::optional<WeaponOfferCard> OneTimeOfferScheme::GenerateRegularOrAffordable(std::int64_t soft, int hard) const {
    const std::optional<float> delta = DeltaReq();
    if (!delta) return std::nullopt;
    const OneTimeOfferSchemeConfig& config = Scheme();
    const auto softAmount = static_cast<float>(soft);
    auto regular =
        GetWeaponOffer(softAmount, hard, config.Ignored, *delta, config.Discounts, &FilterWeaponsThatUserCantBuy);
    // The filter leaves cards whose known shortfalls are below 0, so a target of 0 picks the one
    // that uses up most of the player's balance.
    auto affordable = GetWeaponOffer(softAmount, hard, config.IgnoredWithMoney, 0, config.DiscountsWithMoney,
                                     &FilterWeaponsThatUserCanBuy);
    // An affordable card can replace a regular one but not stand in for a missing one: without a
    // regular card there is no offer.
    if (!regular || !affordable) return regular;
    return Random::Value() < config.WithMoneyOfferChance ? affordable : regular;
}

std::vector<Ref<weapons::WeaponData>> OneTimeOfferScheme::Candidates() const {
    return App::User().Inventory().OfType<weapons::WeaponData>();
}

std::optional<WeaponOfferCard> OneTimeOfferScheme::GetWeaponOffer(float softAmount, int hardAmount,
                                                                  const std::vector<std::string>& ignoreList,
                                                                  float delta,
                                                                  const std::vector<std::int32_t>& discounts,
                                                                  const CardFilter& cardFilter) const {
    std::vector<WeaponOfferCard> cards;
    for (const Ref<weapons::WeaponData>& weapon : Candidates()) {
        if (ShouldNotShow(*weapon)) continue;
        if (Contains(ignoreList, std::string(EnumName(weapon->WeaponCategory()))) ||
            Contains(ignoreList, weapon->UniqueId())) {
            continue;
        }
        if (!weapon->HardCurrencyCost() && !weapon->SoftCurrencyCost()) continue;
        GenerateCards(cards, softAmount, hardAmount, *weapon, discounts, cardFilter);
    }
    return GetBestDeltaCard(cards, delta);
}

void OneTimeOfferScheme::GenerateCards(std::vector<WeaponOfferCard>& cards, float softAmount, int hardAmount,
                                       weapons::WeaponData& weapon, const std::vector<std::int32_t>& discounts,
                                       const CardFilter& cardFilter) const {
    for (const std::int32_t discount : discounts) {
        if (Contains(_lastOfferedDiscounts, discount)) continue;
        WeaponOfferCard card = WeaponOfferCard::NewOffer(&weapon, discount);
        const float share = 1 - static_cast<float>(discount) / 100;
        // The shortfall is relative to the balance, so an empty balance would divide by zero; that
        // currency then gets no delta and takes no part in the choice.
        if (softAmount != 0) {
            if (const auto price = weapon.SoftCurrencyCost()) {
                // The discounted price's excess over the balance, as a share of the balance. A
                // price of 1000 at 60% off is 400; with 350 in hand the delta is 50 / 350, about
                // 0.14. Below 0 the player can already pay.
                card.SoftDelta = (share * static_cast<float>(*price) - softAmount) / softAmount;
            }
        }
        if (hardAmount != 0) {
            if (const auto price = weapon.HardCurrencyCost()) {
                const auto hard = static_cast<float>(hardAmount);
                card.HardDelta = (share * static_cast<float>(*price) - hard) / hard;
            }
        }
        // A filter that returns true rejects the card.
        if (!cardFilter(card)) cards.push_back(std::move(card));
    }
}

std::optional<WeaponOfferCard> OneTimeOfferScheme::GetBestDeltaCard(const std::vector<WeaponOfferCard>& cards,
                                                                    float deltaReq) {
    if (cards.empty()) return std::nullopt;
    // The first card is the fallback when no card has a delta, as happens when both balances are
    // 0.
    const WeaponOfferCard* best = &cards.front();
    float bestValue = std::numeric_limits<float>::max();
    for (const WeaponOfferCard& card : cards) {
        // Soft and hard deltas compete on one scale, and the strict comparison lets the earlier
        // candidate win a tie. For a target of 0.15, deltas of 0.1, 0.4 and 0.18 lie 0.05, 0.25
        // and 0.03 away, so 0.18 wins.
        if (card.SoftDelta && std::abs(*card.SoftDelta - deltaReq) < std::abs(bestValue - deltaReq)) {
            bestValue = *card.SoftDelta;
            best = &card;
        }
        if (card.HardDelta && std::abs(*card.HardDelta - deltaReq) < std::abs(bestValue - deltaReq)) {
            bestValue = *card.HardDelta;
            best = &card;
        }
    }
    return *best;
}

// One payable currency is enough to drop the card. A delta of exactly 0, a price equal to the
// balance, is not below 0 and stays.
bool OneTimeOfferScheme::FilterWeaponsThatUserCantBuy(const WeaponOfferCard& card) {
    return (card.HardDelta && *card.HardDelta < 0) || (card.SoftDelta && *card.SoftDelta < 0);
}

bool OneTimeOfferScheme::FilterWeaponsThatUserCanBuy(const WeaponOfferCard& card) {
    return (card.HardDelta && *card.HardDelta >= 0) || (card.SoftDelta && *card.SoftDelta >= 0);
}

bool OneTimeOfferScheme::IsShowable(const weapons::WeaponData& weapon) {
    return weapon.IsReady() || bundles::Bundles::IsConnectionAvailable();
}

Ref<weapons::WeaponData> OneTimeOfferScheme::GetWeaponByID(std::string_view id) {
    return App::User().Inventory().FindUniqueId(id).As<weapons::WeaponData>();
}

// The server

void OneTimeOfferScheme::SyncCard(const WeaponOfferCard& card) {
    SyncCard(*_offersSync, _offerType, card,
             [](OneTimeOfferScheme& offer, WeaponOfferCard confirmed) { offer.CachedCard() = std::move(confirmed); });
}

void OneTimeOfferScheme::SyncCard(WeaponOffersSync& sync, std::string_view offerType, const WeaponOfferCard& card,
                                  std::function<void(OneTimeOfferScheme&, WeaponOfferCard)> keep) {
    // The answer may arrive after this object is gone. The closure holds a plain pointer, so it
    // relies on the sync checking _self before calling it.
    sync.SyncOffer(card, offerType, _self,
                   [this, keep = std::move(keep)](WeaponOfferCard confirmed) { keep(*this, std::move(confirmed)); });
}

// Showing

Ref<weapons::WeaponData> OneTimeOfferScheme::CurrentOffer() const {
    return _currentOffer ? _currentOffer->Product : nullptr;
}

Ref<weapons::WeaponData> OneTimeOfferScheme::WeaponOneTimeOffer() {
    if (!Scheme().Enabled || !CanShowOffer()) return nullptr;
    return ShowCard(CachedCard(), true);
}

Ref<weapons::WeaponData> OneTimeOfferScheme::ShowCard(std::optional<WeaponOfferCard>& card, bool needsContent) {
    // A card is kept until the server confirms another: by then its weapon may have been bought or withdrawn.
    if (card && (card->Product->Owned() || !card->Product->CandidateForSales())) card.reset();
    // The card becomes current even if its content turns out to be unavailable below; in that case
    // no counter, history or save changes.
    _currentOffer = card;
    if (!_currentOffer) return nullptr;
    if (needsContent && !IsShowable(*_currentOffer->Product)) return nullptr;
    SaveAndReset();
    return _currentOffer->Product;
}

// Needs _currentOffer to be set. The play count restarts for the next requirement, while the total
// stops at the last list index. Saving comes last so that it covers the new history, the counters
// and the weapon's discount together.
void OneTimeOfferScheme::SaveAndReset() {
    UpdateHistory(*_currentOffer);
    _fixedOffers.OnDidShow();
    SetTotalShowedOfferCount(_totalShowedOfferCount + 1);
    _playCount = 0;
    ++_sessionOfferShowCount;
    _currentOffer->Product->SetDiscount(_currentOffer->Discount(), _currentOffer->OfferId);
    App::SaveGame();
}

void OneTimeOfferScheme::UpdateHistory(const WeaponOfferCard& card) {
    const OneTimeOfferSchemeConfig& config = Scheme();
    // Newest entries go in front and the oldest drops off the back. With an item limit of 2,
    // showing C after [A, B] leaves [C, A], so B may be offered again. A limit of 0 removes the
    // new entry at once and blocks nothing.
    _lastOfferedDiscounts.insert(_lastOfferedDiscounts.begin(), card.DiscountInt);
    if (static_cast<int>(_lastOfferedDiscounts.size()) > config.LastDiscountIgnoreCount)
        _lastOfferedDiscounts.pop_back();
    _lastOfferedItemIDs.insert(_lastOfferedItemIDs.begin(), card.Product->UniqueId());
    if (static_cast<int>(_lastOfferedItemIDs.size()) > config.LastItemIgnoreCount) _lastOfferedItemIDs.pop_back();
    const int count = static_cast<int>(config.DeltaRequirements.size());
    // A remote list without requirements has nothing to cycle through, and a remainder by 0 is undefined.
    _currentDeltaRequirement = count == 0 ? 0 : (_currentDeltaRequirement + 1) % count;
}

// The save

core::SaveValue OneTimeOfferScheme::Save() const {
    core::SaveObject save;
    save.Set(SaveTag::FixedOffer, _fixedOffers.Save());
    save.Set(SaveTag::LastOfferedItems, core::SaveArray::Of(_lastOfferedItemIDs));
    save.Set(SaveTag::LastOfferedDiscounts, core::SaveArray::Of(_lastOfferedDiscounts));
    save.Set(SaveTag::CurrentDeltaRequirement, _currentDeltaRequirement);
    // This key holds the number of shows, not a play count; Load reads it back the same way, so
    // both must change together.
    save.Set(SaveTag::CurrentMaxPlayCount, _totalShowedOfferCount);
    if (_playCount != -1) save.Set(SaveTag::PlayCount, _playCount);
    return save;
}

void OneTimeOfferScheme::Load(const core::SaveValue& value) {
    if (!value.IsObject()) return;
    const core::SaveObject& save = value.AsObject();
    _fixedOffers.Load(save[SaveTag::FixedOffer]);
    // Both lists are emptied before filling, so that loading twice does not append to what is
    // already there.
    _lastOfferedItemIDs.clear();
    if (const core::SaveValue& items = save[SaveTag::LastOfferedItems]; items.IsArray()) {
        for (const core::SaveValue& item : items.AsArray()) _lastOfferedItemIDs.push_back(item.AsString());
    }
    _lastOfferedDiscounts.clear();
    if (const core::SaveValue& discounts = save[SaveTag::LastOfferedDiscounts]; discounts.IsArray()) {
        for (const core::SaveValue& discount : discounts.AsArray()) _lastOfferedDiscounts.push_back(discount.AsInt());
    }
    _currentDeltaRequirement = save[SaveTag::CurrentDeltaRequirement].AsInt();
    // Stored unchecked, like the requirement index above: CurrentPlayCountRequirement and DeltaReq
    // bring them into range when they are used.
    _totalShowedOfferCount = save[SaveTag::CurrentMaxPlayCount].AsInt();
    if (save.Has(SaveTag::PlayCount)) _playCount = save[SaveTag::PlayCount].AsInt();
}

}  // namespace karvex::offers
