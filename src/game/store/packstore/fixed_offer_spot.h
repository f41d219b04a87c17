#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/store/packstore/card.h"
#include "game/store/special_offer_data.h"

namespace karvex::achievements {
struct LoginReward;
class LoginRewardsService;
}  // namespace karvex::achievements

namespace karvex::offers {
class BattleTokensInteractor;
class DezivesVaultInteractor;
class FirstIapDoubleClient;
class NewPiggyBankInteractor;
class SpecialOfferPackBinder;
}  // namespace karvex::offers

namespace karvex::store {

class StoreItemPackData;
class StoreService;

/// An offer that competes for the store's spot of the moment. The candidates keep no state of their own: each call
/// reads the objects they were given as they stand then.
class IFixedOfferSpotCandidate {
public:
    virtual ~IFixedOfferSpotCandidate() = default;
    virtual bool Eligible() const = 0;
    virtual std::optional<CardInfo> GetInfo() const = 0;
    virtual std::vector<CardInfo> GetAllCardInfos() const = 0;
};

/// The server's special offers: only those switched on and not ended.
class SpecialOfferCandidate final : public IFixedOfferSpotCandidate {
public:
    /// The store service is the game services' one, taken now.
    explicit SpecialOfferCandidate(offers::SpecialOfferPackBinder& offerPackBinder);

    bool Eligible() const override;
    /// The showable offer that ends last.
    std::optional<CardInfo> GetInfo() const override;
    std::vector<CardInfo> GetAllCardInfos() const override;

    /// Gears or weapons among its contents, or a main offer that names an item.
    static bool HasGearsOrWeapons(const SpecialOfferData& offer);
    static bool HasLootBox(const SpecialOfferData& offer);
    static bool HasSpecialBullet(const SpecialOfferData& offer);

private:
    /// The shipped pack that sells the offer's product, bound to the offer.
    Ref<StoreItemPackData> PackFor(const SpecialOfferData& offer) const;

    offers::SpecialOfferPackBinder* _offerPackBinder;
    const StoreService* _storeService;
};

/// The daily diamonds delivery: the login rewards' locked diamonds track, whose unlock is sold with an instant reward.
class LoginRewardsOfferCandidate final : public IFixedOfferSpotCandidate {
public:
    LoginRewardsOfferCandidate(achievements::LoginRewardsService& loginRewardsService,
                               offers::SpecialOfferPackBinder& specialOfferPackBinder)
        : _loginRewardsService(&loginRewardsService), _specialOfferPackBinder(&specialOfferPackBinder) {}

    bool Eligible() const override { return GetEligibleLoginReward() != nullptr; }
    std::optional<CardInfo> GetInfo() const override;
    std::vector<CardInfo> GetAllCardInfos() const override;

    /// The first locked track that names its product and has an instant reward, while the login rewards are on and
    /// open to the player.
    const achievements::LoginReward* GetEligibleLoginReward() const;

private:
    achievements::LoginRewardsService* _loginRewardsService;
    offers::SpecialOfferPackBinder* _specialOfferPackBinder;
};

/// The piggy bank, once the player holds one that can be broken.
class PiggyBankCandidate final : public IFixedOfferSpotCandidate {
public:
    explicit PiggyBankCandidate(offers::NewPiggyBankInteractor& piggyBank) : _piggyBank(&piggyBank) {}

    bool Eligible() const override;
    std::optional<CardInfo> GetInfo() const override;
    std::vector<CardInfo> GetAllCardInfos() const override;

private:
    offers::NewPiggyBankInteractor* _piggyBank;
};

/// The vault, once it can be opened; a piggy bank that can be broken comes first for a player who has never paid.
class DezivesVaultCandidate final : public IFixedOfferSpotCandidate {
public:
    DezivesVaultCandidate(offers::DezivesVaultInteractor& dezivesVault, offers::NewPiggyBankInteractor& piggyBank)
        : _dezivesVault(&dezivesVault), _piggyBank(&piggyBank) {}

    bool Eligible() const override;
    std::optional<CardInfo> GetInfo() const override;
    std::vector<CardInfo> GetAllCardInfos() const override;

    bool CanOpenVault() const;
    static bool IsPayingUser();
    bool CanOpenPiggyBank() const;

private:
    offers::DezivesVaultInteractor* _dezivesVault;
    offers::NewPiggyBankInteractor* _piggyBank;
};

/// A currency pack drawn from the day's fallback deals: the same one all day.
class FallbackOfferCandidate final : public IFixedOfferSpotCandidate {
public:
    FallbackOfferCandidate(offers::BattleTokensInteractor& battleTokensInteractor,
                           offers::FirstIapDoubleClient& firstIapDoubleClient)
        : _battleTokensInteractor(&battleTokensInteractor), _firstIapDoubleClient(&firstIapDoubleClient) {}

    bool Eligible() const override { return true; }
    std::optional<CardInfo> GetInfo() const override;
    std::vector<CardInfo> GetAllCardInfos() const override;

    /// The day's draw of fallback deals, the same all day.
    static StoreDealGroup RetrieveFallbackDeals();
    static std::vector<std::shared_ptr<StoreItemPackBuyable>> ConvertDealGroupToItemPacks(StoreDealGroup& group);
    /// No bonus on the packs while the first purchase counts double.
    void OverrideDiscountWhenFirstIapDouble(const std::vector<std::shared_ptr<StoreItemPackBuyable>>& packs) const;
    static std::vector<CardInfo> GenerateCardInfosFromItemPacks(
        const std::vector<std::shared_ptr<StoreItemPackBuyable>>& packs);

private:
    offers::BattleTokensInteractor* _battleTokensInteractor;
    offers::FirstIapDoubleClient* _firstIapDoubleClient;
};

/// For developers: every fallback deal of the run as a fixed offer card, one of them selected, so that each can be
/// looked at in the spot in turn. Made on first use, and kept with its deals and selection for the whole run. Nothing
/// in the game places it in the spot: this build has no developer menu that would switch the spot over to it.
class DebugFallbackOfferCandidate final : public IFixedOfferSpotCandidate {
public:
    static DebugFallbackOfferCandidate& Instance();

    bool Eligible() const override { return true; }
    std::optional<CardInfo> GetInfo() const override;
    std::vector<CardInfo> GetAllCardInfos() const override;
    /// One card back or forward, staying at the first or the last.
    void SelectPreviousInfo();
    void SelectNextInfo();

    const std::vector<CardInfo>& CardInfos() const { return _cardInfos; }

private:
    /// A card for each fallback deal drawn now, the first selected.
    DebugFallbackOfferCandidate();
    /// Selects the card `offset` places from the selected one, kept within the list.
    void MoveSelection(int offset);

    std::optional<CardInfo> _selectedInfo;
    std::vector<CardInfo> _cardInfos;
};

/// Fresh candidates in a standing order: special offer, vault, piggy bank, fallback. Nothing of ours asks it for
/// them: the pack store module wires its own order, with the login rewards first.
class FixedOfferSpotCandidateFactory {
public:
    FixedOfferSpotCandidateFactory(offers::SpecialOfferPackBinder& offerBinder,
                                   offers::DezivesVaultInteractor& vaultInteractor,
                                   offers::NewPiggyBankInteractor& piggyBankInteractor,
                                   offers::BattleTokensInteractor& battleTokensInteractor,
                                   offers::FirstIapDoubleClient& firstIapDoubleClient)
        : _offerBinder(&offerBinder),
          _vaultInteractor(&vaultInteractor),
          _piggyBankInteractor(&piggyBankInteractor),
          _battleTokensInteractor(&battleTokensInteractor),
          _firstIapDoubleClient(&firstIapDoubleClient) {}

    std::vector<std::shared_ptr<IFixedOfferSpotCandidate>> GetOrderedCandidates() const;

private:
    offers::SpecialOfferPackBinder* _offerBinder;
    offers::DezivesVaultInteractor* _vaultInteractor;
    offers::NewPiggyBankInteractor* _piggyBankInteractor;
    offers::BattleTokensInteractor* _battleTokensInteractor;
    offers::FirstIapDoubleClient* _firstIapDoubleClient;
};

/// The first eligible candidate, in order of importance.
class FixedOfferCardProvider {
public:
    explicit FixedOfferCardProvider(std::vector<std::shared_ptr<IFixedOfferSpotCandidate>> candidates)
        : _candidatesInOrderOfImportance(std::move(candidates)) {}

    std::optional<CardInfo> GetEligibleCardInfo() const;

private:
    std::vector<std::shared_ptr<IFixedOfferSpotCandidate>> _candidatesInOrderOfImportance;
};

/// Every card of the eligible candidates, then every special offer, or else the fallback: the tabbed store's top.
class MultipleSpecialOffersCardProvider final : public IFixedOfferSpotCandidate {
public:
    MultipleSpecialOffersCardProvider(std::vector<std::shared_ptr<IFixedOfferSpotCandidate>> candidates,
                                      std::shared_ptr<IFixedOfferSpotCandidate> specialOffers,
                                      std::shared_ptr<IFixedOfferSpotCandidate> fallbackOffers)
        : _candidatesInOrderOfImportance(std::move(candidates)),
          _specialOffers(std::move(specialOffers)),
          _fallbackOffers(std::move(fallbackOffers)) {}

    bool Eligible() const override { return true; }
    std::optional<CardInfo> GetInfo() const override { return std::nullopt; }
    std::vector<CardInfo> GetAllCardInfos() const override;

private:
    std::vector<std::shared_ptr<IFixedOfferSpotCandidate>> _candidatesInOrderOfImportance;
    std::shared_ptr<IFixedOfferSpotCandidate> _specialOffers;
    std::shared_ptr<IFixedOfferSpotCandidate> _fallbackOffers;
};

}  // namespace karvex::store
