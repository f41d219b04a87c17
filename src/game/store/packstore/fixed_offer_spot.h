#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "game/store/packstore/card.h"
#include "game/store/special_offer_data.h"

namespace karvex::achievements {
struct LoginReward;
}

namespace karvex::store {

class StoreService;

/// An offer that competes for the store's spot of the moment. The candidates read the offer pack binder, the piggy
/// bank, the vault, the login rewards, the battle tokens' rules and the first-purchase double from App at each call,
/// in place of keeping them, so that they follow those objects without notification.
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
    explicit SpecialOfferCandidate(const StoreService* storeService) : _storeService(storeService) {}

    bool Eligible() const override;
    /// The showable offer that ends last.
    std::optional<CardInfo> GetInfo() const override;
    std::vector<CardInfo> GetAllCardInfos() const override;

    static bool HasGearsOrWeapons(const SpecialOfferData& offer);
    static bool HasLootBox(const SpecialOfferData& offer);
    static bool HasSpecialBullet(const SpecialOfferData& offer);

private:
    const StoreService* _storeService;
};

/// The daily diamonds delivery: the login rewards' locked diamonds track, whose unlock is sold with an instant reward.
class LoginRewardsOfferCandidate final : public IFixedOfferSpotCandidate {
public:
    bool Eligible() const override { return GetEligibleLoginReward() != nullptr; }
    std::optional<CardInfo> GetInfo() const override;
    std::vector<CardInfo> GetAllCardInfos() const override;

    /// The first locked track that names its product and has an instant reward, while the login rewards are on and
    /// open to the player.
    static const achievements::LoginReward* GetEligibleLoginReward();
};

/// The piggy bank, once the player holds one that can be broken.
class PiggyBankCandidate final : public IFixedOfferSpotCandidate {
public:
    bool Eligible() const override;
    std::optional<CardInfo> GetInfo() const override;
    std::vector<CardInfo> GetAllCardInfos() const override;
};

/// The vault, once it can be opened; a piggy bank that can be broken comes first for a player who has never paid.
class DezivesVaultCandidate final : public IFixedOfferSpotCandidate {
public:
    bool Eligible() const override;
    std::optional<CardInfo> GetInfo() const override;
    std::vector<CardInfo> GetAllCardInfos() const override;

    static bool CanOpenVault();
    static bool IsPayingUser();
    static bool CanOpenPiggyBank();
};

/// A currency pack drawn from the day's fallback deals: the same one all day.
class FallbackOfferCandidate final : public IFixedOfferSpotCandidate {
public:
    explicit FallbackOfferCandidate(bool displayBattleTokensDeals)
        : _displayBattleTokensDeals(displayBattleTokensDeals) {}

    bool Eligible() const override { return true; }
    std::optional<CardInfo> GetInfo() const override;
    std::vector<CardInfo> GetAllCardInfos() const override;

private:
    bool _displayBattleTokensDeals;
};

/// For developers: every fallback deal of the run as a fixed offer card, one of them selected, so that each can be
/// looked at in the spot in turn. Made on first use, and kept with its deals and selection for the whole run.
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
    /// The selected card is kept as its index; `GetInfo` gives the card itself.
    std::optional<std::size_t> SelectedIndex() const;

    /// A candidate over those cards, the first selected; for the instance and for tests.
    explicit DebugFallbackOfferCandidate(std::vector<CardInfo> cardInfos);

private:
    std::vector<CardInfo> _cardInfos;
    std::size_t _selected = 0;
};

/// The first eligible candidate, in order of importance. The pack store module makes and orders the candidates itself,
/// with the login rewards first, so there is no factory of candidates in another order, which nothing would call.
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
