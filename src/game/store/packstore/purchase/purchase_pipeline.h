/*
 * Ties each kind of card purchase to a routine that builds a chain of steps and starts it. A
 * caller takes a pipeline from the factory by type, then runs it with a context and a result
 * callback. The context must be of the kind that the routine casts it to, or the routine throws
 * InvalidCastError before any step starts. The routines copy the item and the event hub out of the
 * context into their steps, so a chain that is still waiting doesn't depend on the context.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/store/buy_result.h"
#include "game/store/currency.h"
#include "game/store/packstore/pack_store_types.h"

namespace karvex::store {

// Forward declarations are enough here: the contexts hold these types through shared_ptr, which
// accepts an incomplete type.
class IBuyable;
class PurchaseEventHub;
class SpecialOfferPackBuyable;
class StoreItemPackBuyable;

/// What one purchase step hands the next.
struct PurchaseComponentResult {
    // False by default, so a result built without either helper below counts as a failure with no
    // reason.
    bool Success = false;
    std::optional<std::string> FailReason;

    // Also the input that starts a chain: its first step is called with a success, as if a step
    // before it had gone well.
    static PurchaseComponentResult Succeeded() { return {true, std::nullopt}; }
    static PurchaseComponentResult Failed(std::string reason) { return {false, std::move(reason)}; }
};

/// One fixed chain of purchase steps, chosen by the kind of card.
class PurchasePipeline {
public:
    /// The kinds of chain, one for each kind of card purchase.
    KARVEX_ENUM(Type, PackStoreCurrency = 0, PackStoreCurrencyPayWithNoIAP = 1, PackStoreWeapon = 2,
                PackStoreDailyDealsStandard = 3, PackStoreDailyDealsSimpleBuy = 4, PackStoreDailyDealsModPack = 5,
                PackStoreModPack = 6, PackStorePack = 7, DezivesVault = 8, SpecialOffer = 9, PackStorePremium = 10,
                PackStorePremiumPlus = 11, PackStorePiggyBank = 12, PackStoreTemporaryBoost = 13,
                PackStoreLoginRewards = 14, LootBoxSimpleBuy = 15, PackSpecialBullets = 16);
    using ResultCallback = std::function<void(const PurchaseComponentResult&)>;

    /// What a chain needs to know; each routine expects its own kind.
    struct Context {
        // Makes the type polymorphic, which the routines' dynamic_cast to their own context needs.
        virtual ~Context() = default;
    };

    struct StandardContext : Context {
        StandardContext() = default;
        StandardContext(std::shared_ptr<IBuyable> items, int quantity, Currency currencyType,
                        std::shared_ptr<PurchaseEventHub> eventHub)
            : Items(std::move(items)), Quantity(quantity), CurrencyType(currencyType), EventHub(std::move(eventHub)) {}

        // Some routines need more than an IBuyable: the currency pack paid without real money must
        // be a StoreItemPackBuyable, and a mod box a StoreModPackData, or they throw.
        std::shared_ptr<IBuyable> Items;
        int Quantity = 0;
        Currency CurrencyType = Currency::Iap;
        std::shared_ptr<PurchaseEventHub> EventHub;
    };

    struct PackStoreContext : Context {
        // Typed as the concrete pack because the steps read its Contents again after the server's
        // step, to show what was granted.
        std::shared_ptr<StoreItemPackBuyable> Item;
        int Quantity = 0;
        Currency CurrencyType = Currency::Iap;
        std::shared_ptr<PurchaseEventHub> EventHub;
    };

    struct StoreIapContext : Context {
        StoreIapContext(std::shared_ptr<IBuyable> item, PurchaseProcessor processor, int quantity,
                        std::shared_ptr<PurchaseEventHub> eventHub, std::string offerId)
            : Item(std::move(item)),
              PurchaseContext(processor),
              Quantity(quantity),
              EventHub(std::move(eventHub)),
              OfferId(std::move(offerId)) {}

        std::shared_ptr<IBuyable> Item;
        PurchaseProcessor PurchaseContext = PurchaseProcessor::Default;
        // Not set by the constructor: it stays -1 unless the caller assigns it before Run, and
        // goes as it is to the subscription bundle step.
        std::int64_t CorrectAmountOfCurrencies = -1;
        int Quantity = 0;
        std::shared_ptr<PurchaseEventHub> EventHub;
        std::string OfferId;
        bool ShowSubscriptionBundle = false;
    };

    struct SpecialOfferContext : Context {
        SpecialOfferContext(std::shared_ptr<PurchaseEventHub> eventHub,
                            std::shared_ptr<SpecialOfferPackBuyable> specialOfferPack, std::string placement)
            : SpecialOfferPack(std::move(specialOfferPack)),
              EventHub(std::move(eventHub)),
              Placement(std::move(placement)) {}

        // The pointer can't be changed after construction; the pack it points to still can.
        const std::shared_ptr<SpecialOfferPackBuyable> SpecialOfferPack;
        std::shared_ptr<PurchaseEventHub> EventHub;
        std::string Placement;
    };

    /// The login rewards' daily diamonds delivery.
    struct LoginRewardsSpecialOfferContext : Context {
        LoginRewardsSpecialOfferContext(std::shared_ptr<PurchaseEventHub> eventHub,
                                        std::shared_ptr<StoreItemPackBuyable> itemPackBuyable)
            : ItemPackBuyable(std::move(itemPackBuyable)), EventHub(std::move(eventHub)) {}

        // When this is null or has no PremadePack, the routine returns without calling the result
        // callback.
        std::shared_ptr<StoreItemPackBuyable> ItemPackBuyable;
        std::shared_ptr<PurchaseEventHub> EventHub;
    };

    using Routine = std::function<void(std::shared_ptr<Context>, ResultCallback)>;

    explicit PurchasePipeline(Routine runPipeline) : _run(std::move(runPipeline)) {}

    /// Returns at the chain's first wait; the purchase goes on through callbacks.
    void Run(std::shared_ptr<Context> context, ResultCallback resultCallback) const {
        // The callback may be empty, and not every ending reaches it: the subscription routines
        // ignore it, and a cancelled piggy bank payment ends silently.
        _run(std::move(context), std::move(resultCallback));
    }

    /// Hands out a new pipeline of each type.
    class PurchasePipelineFactory {
    public:
        // Binds each type to its routine; a type added to the enum without an entry here makes
        // Create throw.
        PurchasePipelineFactory();
        /// Throws ArgumentError for a value that names no type.
        std::shared_ptr<PurchasePipeline> Create(Type type) const;

    private:
        using Creator = std::function<std::shared_ptr<PurchasePipeline>()>;
        std::map<Type, Creator> _pipelineDictionary;
    };

private:
    Routine _run;
};

using PurchasePipelineFactory = PurchasePipeline::PurchasePipelineFactory;

}  // namespace karvex::store
