#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/core/save/saveable.h"
#include "game/offers/offer.h"
#include "game/offers/onetime/fixed_weapon_offers.h"
#include "game/offers/sync/offers_sync.h"

namespace karvex::offers {

/// What the one-time offers of every mode read from the one configuration key that they share; each mode has its own
/// defaults.
struct OneTimeOfferSchemeConfig {
    bool Enabled = true;
    std::vector<std::int32_t> Discounts;
    std::vector<std::int32_t> DiscountsWithMoney;
    /// Category names or weapon ids.
    std::vector<std::string> Ignored;
    std::vector<std::string> IgnoredWithMoney;
    std::vector<float> DeltaRequirements = {0.1F, 0.15F, 0.2F};
    std::vector<std::int32_t> DeltaOrder = {0, 2, 1};
    std::int32_t LastItemIgnoreCount = 2;
    std::int32_t LastDiscountIgnoreCount = 1;
    std::int32_t LevelNumberToStartCount = 4;
    std::int32_t MinPlayCountToShow = 4;
    std::int32_t MaxOffersPerSession = 1;
    std::vector<std::int32_t> PlayCountRequirements;
    float SessionThresholdMinutes = 10;
    float WithMoneyOfferChance = 0;

    void DescribeScheme(Fields& fields);
};

/// A weapon at a discount once enough levels of a mode were played: the play counts against a list of requirements,
/// the sessions, the target shortfall that cycles with each show, the weapon and discount chosen against it, and the
/// history that keeps the last ones from coming back. Each mode says what it counts and which weapons qualify.
class OneTimeOfferScheme : public IOffer, public core::ISimpleSavable, public core::ISimpleLoadable {
public:
    /// Keys of the saved section, shared by the offers of every mode (so `OneTimeOffer::SaveTag` too); "CanShowOffer"
    /// and "LastSessionTime" keep their places and are not written.
    KARVEX_ENUM(SaveTag, FixedOffer, LastOfferedItems, LastOfferedDiscounts, CurrentDeltaRequirement, PlayCount,
                CanShowOffer, CurrentMaxPlayCount, LastSessionTime);

    using CardFilter = std::function<bool(const WeaponOfferCard&)>;

    OneTimeOfferScheme(std::unique_ptr<WeaponOffersSync> sync, std::string_view offerType, std::string_view logTag);
    ~OneTimeOfferScheme() override;

    void Init() override;
    void DeInit() override;
    void OnStartSession() override;
    void OnEndSession() override;

    int CurrentPlayCountRequirement() const;
    int PlayCount() const { return _playCount; }
    /// Capped at the current requirement.
    void SetPlayCount(int count);
    int TotalShowedOfferCount() const { return _totalShowedOfferCount; }
    void SetTotalShowedOfferCount(int count);
    int SessionOfferShowCount() const { return _sessionOfferShowCount; }
    /// For the tests, which stage a session that has already shown offers.
    void SetSessionOfferShowCount(int count) { _sessionOfferShowCount = count; }
    /// The target shortfall of the next offer; none when the list is empty, which makes no offer. A saved index beyond
    /// a list that the configuration has since shortened wraps around it rather than reading past its end.
    std::optional<float> DeltaReq() const;

    /// The weapon of the card being shown or last shown.
    Ref<weapons::WeaponData> CurrentOffer() const;
    void ClearOffer() { _currentOffer.reset(); }
    /// The weapon to show now, if any; reading it records the show.
    Ref<weapons::WeaponData> WeaponOneTimeOffer();

    std::optional<WeaponOfferCard> GetWeaponOffer(float softAmount, int hardAmount,
                                                  const std::vector<std::string>& ignoreList, float delta,
                                                  const std::vector<std::int32_t>& discounts,
                                                  const CardFilter& cardFilter) const;
    void GenerateCards(std::vector<WeaponOfferCard>& cards, float softAmount, int hardAmount,
                       weapons::WeaponData& weapon, const std::vector<std::int32_t>& discounts,
                       const CardFilter& cardFilter) const;
    static std::optional<WeaponOfferCard> GetBestDeltaCard(const std::vector<WeaponOfferCard>& cards, float deltaReq);
    /// Drop a card that the player can pay, and one that the player cannot.
    static bool FilterWeaponsThatUserCantBuy(const WeaponOfferCard& card);
    static bool FilterWeaponsThatUserCanBuy(const WeaponOfferCard& card);
    virtual bool ShouldNotShow(const weapons::WeaponData& weapon) const = 0;

    const FixedWeaponOffers& FixedOffers() const { return _fixedOffers; }
    const std::vector<std::int32_t>& LastOfferedDiscounts() const { return _lastOfferedDiscounts; }
    /// The last card that the server confirmed; not saved.
    virtual const std::optional<WeaponOfferCard>& CachedOffer() const = 0;

    core::SaveValue Save() const override;
    void Load(const core::SaveValue& value) override;

protected:
    virtual const OneTimeOfferSchemeConfig& Scheme() const = 0;
    virtual void OnLevelLoaded(const std::string& levelName, int levelNumber) = 0;
    /// Where the mode keeps the card that the server confirmed.
    virtual std::optional<WeaponOfferCard>& CachedCard() = 0;
    /// The weapons that the offer walks, in order.
    virtual std::vector<Ref<weapons::WeaponData>> Candidates() const;

    /// The card to offer against the player's soft and hard currency now, if any.
    virtual std::optional<WeaponOfferCard> GenerateOffer();
    /// The regular draw, or by chance the affordable one when both give a card.
    std::optional<WeaponOfferCard> GenerateRegularOrAffordable(std::int64_t soft, int hard) const;
    /// Has the server confirm the card, and keeps the server's version in `target`.
    void SyncCard(WeaponOffersSync& sync, std::string_view offerType, const WeaponOfferCard& card,
                  std::function<void(OneTimeOfferScheme&, WeaponOfferCard)> keep);
    void SyncCard(const WeaponOfferCard& card);
    /// Makes a kept card current and records its show, unless its weapon is owned or no longer sold.
    Ref<weapons::WeaponData> ShowCard(std::optional<WeaponOfferCard>& card, bool needsContent);
    void NewSession();
    void SaveAndReset();
    void UpdateHistory(const WeaponOfferCard& card);
    static bool IsShowable(const weapons::WeaponData& weapon);
    static Ref<weapons::WeaponData> GetWeaponByID(std::string_view id);

    std::unique_ptr<WeaponOffersSync> _offersSync;
    std::string _offerType;
    std::vector<std::string> _lastOfferedItemIDs;
    std::vector<std::int32_t> _lastOfferedDiscounts;
    int _currentDeltaRequirement = 0;
    int _playCount = 0;
    std::optional<WeaponOfferCard> _currentOffer;
    int _totalShowedOfferCount = 0;
    std::optional<DateTime> _lastSessionTime;
    int _sessionOfferShowCount = 0;
    FixedWeaponOffers _fixedOffers;
    core::TagLogger _logger;
    /// Whether a new session that lowers the play count saves the game at once.
    bool _saveOnNewSession = true;

private:
    /// Answers that come after the offer is gone are dropped.
    std::shared_ptr<OneTimeOfferScheme*> _self = std::make_shared<OneTimeOfferScheme*>(this);
};

}  // namespace karvex::offers
