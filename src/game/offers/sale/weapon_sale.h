#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "framework/core/save/saveable.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/offers/offer.h"
#include "game/offers/sale/weapon_promotion.h"
#include "game/offers/sync/offers_sync.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::core {
class ItemData;
}

namespace karvex::offers {

/// The periodic sale of weapons: every few hours a small set of weapons that the player cannot quite pay, each with
/// a discount, limited in number and by category, put on the weapons and confirmed by the game server.
class WeaponSale : public IOffer, public core::ISimpleSavable, public core::ISimpleLoadable {
public:
    KARVEX_ENUM(SaveTag, LastSaleGenerationTime, UsableWeaponsBefore, OffersSaver, OffersSync);

    struct OneTimeOffersConfig : remoteconfig::ClientConfig<OneTimeOffersConfig, "WeaponSale"> {
        bool Enabled = true;
        std::vector<std::int32_t> Discounts = {10, 15, 20, 25, 30};
        /// Category names or weapon ids.
        std::vector<std::string> Ignored;
        std::vector<float> DeltaRequirements = {0.1F, 0.15F, 0.2F};
        std::vector<std::int32_t> DeltaOrder = {0, 2, 1};
        bool OnlyBetterWeapons = true;
        std::int32_t LastItemIgnoreCount = 2;
        std::int32_t StartAtLevel = 4;
        float MinutesToReset = 360;
        float SessionThresholdMinutes = 10;
        float WeaponsSalesPercent = 0.3F;
        std::int32_t MaxSales = 5;
        /// By category, from the dezive rifle to the pistol.
        std::vector<std::int32_t> MaxSalesPerCategory = {2, 2, 1, 1};
        std::vector<std::int32_t> MaxSelectPerCategory = {4, 4, 2, 2};

        void Describe(Fields& fields);
    };

    using PromotionItem = offers::PromotionItem;
    using Promotion = offers::Promotion;

    explicit WeaponSale(std::unique_ptr<WeaponOffersSync> sync);
    ~WeaponSale() override;

    static const OneTimeOffersConfig& Config() { return OneTimeOffersConfig::Get(); }

    void Init() override;
    void DeInit() override;
    void OnStartSession() override;
    void OnEndSession() override;
    bool CanShowOffer() const override { return false; }

    bool IsSynced() const { return _offersSync && _offersSync->IsSynced(); }
    bool HasSale() const { return _salesCardList && !_salesCardList->empty(); }
    /// The cards now on sale. The game reads the sale only through the queries below; the tests read the drawn set
    /// itself here, which no query shows card by card.
    const std::optional<std::vector<WeaponOfferCard>>& SalesCards() const { return _salesCardList; }
    DateTime LastSaleGenerationTime() const { return _lastSaleGenerationTime; }
    DateTime NextSaleGenerationTime() const;
    TimeSpan TimeRemainingToNextSale() const;

    /// The best discount as a fraction, 0 without a sale.
    float GetBestDiscount() const;
    /// The category of the best discount; of equal ones the lowest category.
    weapons::Category GetBestSaleCategory() const;
    /// Among the cards whose weapon is available, the weapon of the best discount.
    Ref<weapons::WeaponData> GetBestDiscountWeapon() const;

    void ApplyDiscounts();
    void GenerateAndCacheNewSales();
    void SyncOffers();
    void CheckInit();
    std::vector<WeaponOfferCard> SelectCardInCategories(const std::vector<WeaponOfferCard>& cards) const;
    /// Orders by the smaller delta, largest first; differences below a thousandth are equal.
    static int CompareByDelta(const WeaponOfferCard* a, const WeaponOfferCard* b);
    static bool CheckWeaponUsability(const weapons::WeaponData& weapon);
    void PrintOffer(const std::optional<std::vector<WeaponOfferCard>>& list) const;

    core::SaveValue Save() const override;
    void Load(const core::SaveValue& value) override;

private:
    void NewSession();
    void OnMenuLoaded();
    void OnRemoteConfigChanged();
    void OnItemAmountChanged(core::ItemData& item, int oldAmount, int newAmount);
    /// Takes off the weapons the discounts of the cards that they no longer have.
    void RemoveDiscountsOf(const std::vector<WeaponOfferCard>& previous);

    /// Made on first use; the save writes through it too.
    WeaponOffersSaver& Saver() const;

    std::unique_ptr<WeaponOffersSync> _offersSync;
    mutable std::unique_ptr<WeaponOffersSaver> _offersSaver;
    /// Never filled by the sale: the server's answer replaces the whole card list rather than one cached card.
    [[maybe_unused]] std::optional<WeaponOfferCard> _cachedWeaponOffer;
    /// Zero ticks until the application first goes to the background.
    DateTime _lastSessionTime;
    DateTime _lastSaleGenerationTime;
    std::optional<std::vector<WeaponOfferCard>> _salesCardList = std::vector<WeaponOfferCard>();
    std::string _usableWeaponsBefore;
    std::shared_ptr<WeaponSale*> _self = std::make_shared<WeaponSale*>(this);
};

}  // namespace karvex::offers
