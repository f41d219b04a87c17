#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <thread>

#include "engine/scene/engine.h"
#include "framework/analytics/protobuf_zirel_parser.h"
#include "framework/platform/account/account_manager.h"
#include "framework/platform/analytics/analytics_service.h"
#include "framework/platform/core/platform_logger.h"
#include "framework/platform/core/platform_threading.h"
#include "framework/platform/orlenta_platform.h"
#include "framework/platform/store/store.h"
#include "framework/platform/store/store_analytics.h"
#include "support/framework/stand_in.h"

namespace karvex::platform::store {
namespace {

constexpr const char* UserId = "3f2a1b4c-5d6e-4f70-8a9b-0c1d2e3f4a5b";

/// Keeps the events that the store sends, as the analytics platform would read them.
class RecordingAnalytics : public IAnalytics {
public:
    struct Event {
        std::string id;
        analytics::TextParameters parameters;
        bool onMainThread = false;

        // A missing parameter reads as "(absent)", which keeps it apart from one that was sent
        // empty.
        std::string operator[](const std::string& name) const { return parameters.ValueOr(name, "(absent)"); }
    };

    // In order of arrival. The recorder belongs to the fixture and not to the platform, so a test
    // that builds several platforms has to clear this itself.
    std::vector<Event> events;

    /// Those of the store's events whose name ends so: "BuyProductFailed".
    std::vector<Event> Named(std::string_view name) const {
        std::vector<Event> named;
        for (const Event& event : events) {
            // The whole id is compared, prefix included, so an event of another module with the
            // same last part is not counted.
            if (event.id == "catalog.modules.store." + std::string(name)) named.push_back(event);
        }
        return named;
    }

    bool IsInitialized() const override { return true; }
    void AddTrackingConsentListener(const std::function<void(bool)>&) override {}
    void SendEvent(std::string_view eventId, const analytics::TextParameters& parameters, bool) override {
        // The thread is noted at the moment of arrival, because afterwards nothing in the event
        // tells where it came from.
        events.push_back({std::string(eventId), parameters, Engine::IsMainThread()});
    }
    void SendEvent(const analytics::CatalogMessage& message, bool oneTime) override {
        using Parser = analytics::ProtobufZirelParser;
        // A protobuf message is flattened into its name and a text map and handed to the overload
        // above, so both kinds of event end up in the same list and are read the same way.
        SendEvent(Parser::GetProtoName(message), Parser::ToStringMap(message), oneTime);
    }
    void SetIdentifier(std::string_view, const analytics::Value&) override {}
    void AddLogger(std::shared_ptr<IAnalyticsLogger>) override {}
    void RemoveLogger(const IAnalyticsLogger&) override {}
    void TriggerAllEventsUpload() override {}
    void Dispose() override {}
};

/// The host's side: a wallet that can turn 100 soft into 1 hard, and a dialog whose answer the test chooses.
class Wallet : public ICharger, public IContentGiver, public ICurrencyConverter, public IConversionConfirmationHook {
public:
    // AcceptThenReject calls both callbacks, to show that the second answer changes nothing. Later
    // calls neither and keeps the accept callback for the test to call.
    enum class Answer { Accept, Reject, AcceptThenReject, Later };

    // Read through operator[], which adds a missing currency with 0, so a currency the test never
    // set counts as an empty balance.
    std::map<std::string, std::int64_t> balance;
    std::vector<std::string> givenItems;
    Answer answer = Answer::Accept;
    // Makes the charge fail although HasEnoughCurrency still says yes. This takes a purchase past
    // the currency check and lets it fail at the payment itself.
    bool refusesCharges = false;
    int asked = 0;
    bool askedOnMainThread = false;
    /// What the dialog keeps while the player thinks.
    std::function<void()> pendingAccept;

    bool HasEnoughCurrency(const CurrencyMap& currencies) override {
        for (const auto& [type, amount] : currencies) {
            if (balance[type] < amount) return false;
        }
        return true;
    }
    bool SpendCurrencies(const CurrencyMap& currencies) override {
        // The whole price is checked before anything is subtracted, so a charge takes all of its
        // currencies or none.
        if (refusesCharges || !HasEnoughCurrency(currencies)) return false;
        for (const auto& [type, amount] : currencies) balance[type] -= amount;
        return true;
    }
    void Give(const IReadOnlyContent& content) override {
        // The currency map may be absent and is tested first; the items are a list that may be
        // empty.
        if (content.Currencies()) {
            for (const auto& [type, amount] : *content.Currencies()) balance[type] += amount;
        }
        for (const auto& item : content.Items()) givenItems.push_back(item->ItemInfoId());
    }

    bool ExistsConversionsTo(const std::vector<std::string>& types) override {
        // Every type asked for must be "hard". A shortfall of both hard and soft therefore has no
        // conversion, even though its hard part alone would have one.
        return std::ranges::all_of(types, [](const std::string& type) { return type == "hard"; });
    }
    CurrencyMap MissingCurrencies(const CurrencyMap& expected) override {
        CurrencyMap missing;
        for (const auto& [type, amount] : expected) {
            // Only currencies that fall short are listed, with the gap and not the full price: 20
            // wanted with 5 there gives 15.
            if (balance[type] < amount) missing.insert_or_assign(type, amount - balance[type]);
        }
        return missing;
    }
    std::vector<ConversionPair> GetConversionPairs(const CurrencyMap& amounts) override {
        // One pair for each missing currency, paid in soft at a hundred to one: 20 hard gives the
        // pair 2000 soft to 20 hard.
        std::vector<ConversionPair> pairs;
        for (const auto& [type, amount] : amounts)
            pairs.push_back({Currency("soft", amount * 100), Currency(type, amount)});
        return pairs;
    }
    // The same rate as in GetConversionPairs, summed over the currencies. The two must agree, or
    // the price checked would differ from the price taken.
    CurrencyMap GetConversionCosts(const CurrencyMap& amounts) override {
        std::int64_t soft = 0;
        for (const auto& [type, amount] : amounts) soft += amount * 100;
        return {{"soft", soft}};
    }
    // Moves the balances without looking whether they suffice, so the caller has to compare the
    // conversion costs first. The completion runs before this returns.
    void ConvertCurrencies(const std::vector<ConversionPair>& pairs, std::function<void()> completion) override {
        for (const ConversionPair& pair : pairs) {
            balance[pair.Source.Type()] -= pair.Source.Amount();
            balance[pair.Target.Type()] += pair.Target.Amount();
        }
        completion();
    }
    void ConversionConfirmationHook(const std::vector<ConversionPair>&, std::function<void()> accept,
                                    std::function<void()> reject) override {
        // Counted before any answer is given, so a test can tell a player who declined from one
        // who was never asked.
        ++asked;
        askedOnMainThread = Engine::IsMainThread();
        if (answer == Answer::Reject) return reject();
        if (answer == Answer::Later) {
            // Returns without an answer. The purchase stays open until the test calls the kept
            // callback.
            pendingAccept = accept;
            return;
        }
        accept();
        if (answer == Answer::AcceptThenReject) reject();
    }
};

/// How one purchase ended.
struct Outcome {
    std::shared_ptr<const IReadOnlyContent> content;
    std::optional<Error> error;
    // Counts both callbacks together, so a purchase that reports success and failure, or the same
    // thing twice, shows up as 2.
    int answers = 0;
};

struct PlatformStore : EngineTest {
    /// Builds the platform with the store; with the wallet as every host adapter, or with none.
    Store& Build(bool withWallet = true) {
        // The same object fills all four roles, so charges, conversions and delivered content meet
        // in one balance. The options are a member: adapters set here stay set for a later build
        // in the same test.
        if (withWallet) {
            options.Charger = wallet;
            options.ContentGiver = wallet;
            options.CurrencyConverter = wallet;
            options.ConversionConfirmationHook = wallet;
        }
        // On failure the store is null and the error is set, on success the reverse. Keeping each
        // call in a list lets the tests count them as well.
        options.StoreInitialized = [this](IStore* store, const std::optional<Error>& error) {
            initializations.emplace_back(store, error);
        };
        platform = OrlentaPlatformBuilder(OrlentaPlatformOptions("karvex", PlatformEnvironment::Production))
                       .WithPlayer(UserId)
                       .WithLoggerOptions(PlatformLoggerOptions(PlatformLogLevel::Debug))
                       .WithAnalytics("app", AnalyticsOptions({}, analytics))
                       .WithStore(options)
                       .Build();
        // Dereferenced without a check, which holds because analytics is configured above; without
        // it the builder makes no store.
        return *platform->Store();
    }

    Store& BuildAndInitialize(bool withWallet = true) {
        Store& store = Build(withWallet);
        EXPECT_TRUE(StepUntil([&] { return store.IsInitialized(); }, 10));
        return store;
    }

    Outcome Buy(Store& store, const std::string& productId, std::optional<AnalyticsPlacement> placement = {}) {
        // Shared with both callbacks rather than kept on the stack, so an answer that comes after
        // this function gave up still has somewhere to write.
        auto outcome = std::make_shared<Outcome>();
        store.Buy(
            PurchaseParams(productId, std::move(placement)),
            [outcome](std::shared_ptr<const IReadOnlyContent> content) {
                outcome->content = std::move(content);
                ++outcome->answers;
            },
            [outcome](const Error& error) {
                outcome->error = error;
                ++outcome->answers;
            });
        EXPECT_TRUE(StepUntil([&] { return outcome->answers > 0; }, 10)) << productId;
        // A few more frames after the first answer, to give a wrong second one the chance to
        // arrive before the count is checked.
        StepFrames(3);
        EXPECT_EQ(outcome->answers, 1) << productId;
        return *outcome;
    }

    /// Makes the stand-in serve the catalogue with the crate's supply used up.
    void UseUpTheCrate() {
        // Three recorded purchases use up the crate's supply of 3. The catalogue carries the
        // remaining supply, so this has to run before the store fetches it.
        server.WithWorld([](backend::World& world) {
            world.records["platformStorePurchases"][UserId] = JsonValue::Object({{"rifle_crate", 3}});
        });
    }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::shared_ptr<Wallet> wallet = std::make_shared<Wallet>();
    StoreOptions options;
    std::vector<std::pair<IStore*, std::optional<Error>>> initializations;
    StandIn server{*this};
    // Declared last and so destroyed first: the platform is gone before the wallet, the server and
    // the list that its callback writes to through the fixture.
    std::unique_ptr<OrlentaPlatform> platform;
};

TEST_F(PlatformStore, InitializesOnceTheAccountIsAuthenticatedAndServesTheCatalogue) {
    Store& store = Build();
    EXPECT_EQ(store.GetStoreContent(), nullptr);
    EXPECT_EQ(TakeLogged("You're trying to access a Store feature but the Store is not initialized yet."), 1);
    std::optional<Error> refused;
    // The refusal comes during the call itself, as the error is checked without stepping a frame.
    store.RequestPendingOrders({}, [&](const Error& error) { refused = error; });
    EXPECT_EQ(refused, Errors::NotInitialized);
    store.Buy(PurchaseParams("coins_bundle"), {}, {});  // nothing to answer
    // Two lines, from the pending orders and the purchase. The one from GetStoreContent was
    // already taken by the count above.
    EXPECT_EQ(TakeLogged("the Store is not initialized yet."), 2);

    // Being authenticated comes first and only then does the catalogue fetch run, so there is a
    // moment in which the player is logged in but the store is still initializing.
    ASSERT_TRUE(StepUntil([&] { return platform->IsAuthenticated(); }, 10));
    EXPECT_FALSE(store.IsInitialized());
    EXPECT_EQ(store.GetStoreContent(), nullptr);
    EXPECT_EQ(TakeLogged("You're trying to access a Store feature but the Store is initializing"), 1);
    store.Initialize(options, *analytics, platform->Identification(), platform->NetworkClient());
    EXPECT_EQ(TakeLogged("Ignoring request to initialize Store because it was already requested before"), 1);

    ASSERT_TRUE(StepUntil([&] { return store.IsInitialized(); }, 10));
    EXPECT_EQ(TakeLogged("Store service was successfully initialized"), 1);
    // The ignored second request leaves no trace here: one start, one callback.
    ASSERT_EQ(initializations.size(), 1U);
    EXPECT_EQ(initializations[0].first, &store);
    EXPECT_FALSE(initializations[0].second);

    std::vector<std::string> ids;
    for (const auto& product : store.GetStoreContent()->Products()) ids.push_back(product->Id());
    EXPECT_EQ(ids, (std::vector<std::string>{"coins_bundle", "rifle_crate", "gems_small"}));
    ASSERT_EQ(analytics->Named("StoreContentUpdated").size(), 1U);
    EXPECT_EQ(analytics->Named("StoreContentUpdated")[0]["product_ids"],
              R"(["coins_bundle","rifle_crate","gems_small"])");

    // The service knows the player by the platform headers.
    const auto requests = server.Requests("GET /v1/store-content");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].headers["orlenta-platform-player-id"].AsString(), UserId);
}

TEST_F(PlatformStore, AFailedFetchReportsTheServicesAnswerAndKeepsWhatWasThere) {
    server.Script("GET /v1/store-content", backend::Reply::Answer("overloaded", 500).Times(1));
    Store& store = Build();
    ASSERT_TRUE(StepUntil([&] { return !initializations.empty(); }, 10));
    EXPECT_EQ(initializations[0].first, nullptr);
    const Error error = *initializations[0].second;
    EXPECT_EQ(error.Code(), "ResponseError");
    EXPECT_EQ(error.Metadata()["statusCode"].AsInt(), 500);
    EXPECT_EQ(error.Metadata()["response"].AsString(), "overloaded");
    EXPECT_EQ(TakeLogged("Failed to initialize the Store service because the Store content could not be fetched: "
                         "Store error: [ResponseError]"),
              1);
    EXPECT_FALSE(store.IsInitialized());

    // Not initialized, so a later attempt may start again.
    store.Initialize(options, *analytics, platform->Identification(), platform->NetworkClient());
    ASSERT_TRUE(StepUntil([&] { return store.IsInitialized(); }, 10));
    // Kept to compare by pointer later: after a failed fetch the store must still hold this very
    // object, not an equal copy.
    const auto before = store.GetStoreContent();

    // The status is 200 but the catalogue inside lacks its members. The store reports this as a
    // ResponseError too, so the status in the metadata doesn't tell success from failure.
    server.Script("GET /v1/store-content",
                  backend::Reply::Answer(JsonValue::Object({{"storeContent", JsonValue::Object()}})).Times(1));
    std::optional<Error> unreadable;
    store.RequestStoreContent({}, [&](const Error& failure) { unreadable = failure; });
    ASSERT_TRUE(StepUntil([&] { return unreadable.has_value(); }, 10));
    EXPECT_EQ(unreadable->Code(), "ResponseError");
    EXPECT_EQ(unreadable->Metadata()["statusCode"].AsInt(), 200);
    EXPECT_EQ(store.GetStoreContent(), before);
    // The single event belongs to the successful start; the unreadable answer sent none.
    EXPECT_EQ(analytics->Named("StoreContentUpdated").size(), 1U);
}

TEST_F(PlatformStore, AStoreWhoseStartFailedStartsAgainAtTheNextLogin) {
    server.Script("GET /v1/store-content", backend::Reply::Answer("overloaded", 500).Times(1));
    Store& store = Build();
    ASSERT_TRUE(StepUntil([&] { return !initializations.empty(); }, 10));
    EXPECT_EQ(TakeLogged("Failed to initialize the Store service"), 1);
    EXPECT_FALSE(store.IsInitialized());

    // A later login, as a provider login or a recovered account makes.
    platform->Account().Authenticate({}, {});
    ASSERT_TRUE(StepUntil([&] { return store.IsInitialized(); }, 10));
    // One callback for the failed start and one for the successful one, so a host has to expect
    // more than one call.
    ASSERT_EQ(initializations.size(), 2U);
    EXPECT_EQ(initializations[1].first, &store);
    EXPECT_TRUE(platform->IsAuthenticated());

    // Once the store is initialized, a further login leaves it be.
    platform->Account().Authenticate({}, {});
    // Waiting for the login and then a few frames gives a mistaken new fetch time to go out. The
    // count of 2 below is the failed fetch and the repeated one.
    ASSERT_TRUE(StepUntil([&] { return platform->Account().Status() == AuthenticationStatus::Authenticated; }, 10));
    StepFrames(3);
    EXPECT_EQ(TakeLogged("Ignoring request to initialize Store because it was already requested before"), 1);
    EXPECT_EQ(server.Requests("GET /v1/store-content").size(), 2U);
    EXPECT_EQ(initializations.size(), 2U);
}

TEST_F(PlatformStore, PendingOrdersArriveFlatInTheServicesOrder) {
    server.WithWorld([](backend::World& world) {
        world.records["platformStoreOrders"][UserId] = *JsonValue::TryParse(R"([
            {"id": "o1", "productId": "rifle_crate", "claimed": true, "metagameOrder": {"route": "x"}},
            {"id": "o2", "productId": "coins_bundle", "claimed": false},
            {"id": "o3", "productId": "coins_bundle", "claimed": false, "metagameOrder": {}}])");
    });
    Store& store = BuildAndInitialize();
    // Before the first request the list is there but empty. Nothing is fetched until
    // RequestPendingOrders is called.
    EXPECT_TRUE(store.GetPendingOrders()->empty());
    std::vector<std::shared_ptr<const IReadOnlyOrder>> orders;
    store.RequestPendingOrders([&](auto answer) { orders = std::move(answer); }, {});
    ASSERT_TRUE(StepUntil([&] { return !orders.empty(); }, 10));
    EXPECT_EQ(TakeLogged("Requesting PendingOrders from server."), 1);
    // Order o2 has no metagameOrder and is left out; o3 has an empty one and stays.
    ASSERT_EQ(orders.size(), 2U);
    EXPECT_EQ(orders[0]->Id(), "o1");
    EXPECT_TRUE(orders[0]->IsClaimed());
    EXPECT_EQ(orders[1]->Id(), "o3");
    // The answer goes to the caller and is also kept by the store, so later reads need no new
    // request.
    EXPECT_EQ(store.GetPendingOrders()->size(), 2U);
}

TEST_F(PlatformStore, WithoutHostAdaptersAPurchaseOnlyTellsTheServiceAndTakesItsContent) {
    Store& store = BuildAndInitialize(false);
    const Outcome crate = Buy(store, "rifle_crate");
    ASSERT_TRUE(crate.content) << crate.error->ToString();
    EXPECT_EQ(crate.content->Items()[0]->ItemInfoId(), "weapon_crate");
    EXPECT_EQ(TakeLogged("NullCharger: spending currency hard (amount: 50)"), 1);
    EXPECT_EQ(TakeLogged("NullCharger: spending currency soft (amount: 500)"), 1);
    EXPECT_EQ(TakeLogged("NullContentGiver: delivering content to player... (dummy)"), 1);
    EXPECT_EQ(TakeLogged("NullContentGiver: Giving item weapon_crate"), 1);
    EXPECT_EQ(TakeLogged("Buying product rifle_crate using currencies."), 1);
    // The store lowers its own copy from 3 to 2 without fetching the catalogue again.
    EXPECT_EQ(store.Cache()->GetProduct("rifle_crate")->Supply(), 2);
    const auto posts = server.Requests("POST /v1/products/buy");
    ASSERT_EQ(posts.size(), 1U);
    EXPECT_EQ(posts[0].body["productId"].AsString(), "rifle_crate");
    // The service counted it too, so a new catalogue says the same.
    bool refetched = false;
    store.RequestStoreContent([&](auto) { refetched = true; }, {});
    ASSERT_TRUE(StepUntil([&] { return refetched; }, 10));
    EXPECT_EQ(store.Cache()->GetProduct("rifle_crate")->Supply(), 2);

    // What reaches the buyer is what the service granted, not the catalogue's content.
    server.Script(
        "POST /v1/products/buy",
        backend::Reply::Answer(*JsonValue::TryParse(R"({"content": {"currencies": {"soft": 1500}, "items": []}})")));
    // The catalogue promises 1000 soft and the scripted answer grants 1500, so the two sources can
    // be told apart.
    const Outcome coins = Buy(store, "coins_bundle", AnalyticsPlacement::StoreListing);
    ASSERT_TRUE(coins.content);
    EXPECT_EQ(coins.content->Currencies()->at("soft"), 1500);

    // The events of each purchase, in order, share an id that the other purchase does not.
    ASSERT_EQ(analytics->Named("BuyProductAttempted").size(), 2U);
    // One event for the start and one for the new fetch above.
    EXPECT_EQ(analytics->Named("StoreContentUpdated").size(), 2U);
    const auto succeeded = analytics->Named("BuyProductSucceeded");
    const auto info = analytics->Named("PurchaseInfo");
    ASSERT_EQ(succeeded.size(), 2U);
    ASSERT_EQ(info.size(), 2U);
    const std::string first = analytics->Named("BuyProductAttempted")[0]["purchase_id"];
    // The length of a GUID written with its hyphens: 32 digits and 4 separators.
    EXPECT_EQ(first.size(), 36U);
    EXPECT_EQ(succeeded[0]["purchase_id"], first);
    EXPECT_EQ(info[0]["purchase_id"], first);
    EXPECT_NE(succeeded[1]["purchase_id"], first);
    EXPECT_EQ(succeeded[0]["order_id"], "not_implemented");
    // Neither a placement nor a conversion took part in the first purchase, and such parameters
    // are left out instead of being sent empty.
    EXPECT_EQ(succeeded[0]["placement"], "(absent)");
    EXPECT_EQ(succeeded[0]["converted_currencies"], "(absent)");
    EXPECT_EQ(succeeded[1]["placement"], "StoreListing");
    EXPECT_EQ(info[0]["currency_cost"], R"({"currency_type":"hard","amount":50})");
    // The custom fields are JSON text inside JSON, hence the escaped quotes.
    EXPECT_EQ(info[0]["content"],
              R"({"items":[{"item_id":"weapon_crate","amount":1,"custom_fields":"{\"tier\":2}"}]})");
    // The event reports the catalogue's 1000 soft, while the buyer's callback above received the
    // 1500 that the service granted.
    EXPECT_EQ(info[1]["content"], R"({"currencies":[{"currency_type":"soft","amount":1000}]})");
    EXPECT_TRUE(analytics->Named("BuyProductFailed").empty());
    for (const auto& event : analytics->events) EXPECT_TRUE(event.onMainThread) << event.id;
}

TEST_F(PlatformStore, AShortfallIsConvertedOnlyWhenThePlayerAcceptsAndCanPayForIt) {
    // An empty error means that the purchase succeeds, and a null text that no log line is looked
    // for.
    struct Case {
        Wallet::Answer answer;
        std::int64_t soft;
        std::optional<Error> error;
        const char* logged;
    };
    for (const Case& c : {
             Case{Wallet::Answer::Accept, 5000, std::nullopt, nullptr},
             Case{Wallet::Answer::AcceptThenReject, 5000, std::nullopt, nullptr},
             Case{Wallet::Answer::Reject, 5000, Errors::CurrencyConversionDeclined, "Currency conversion was declined"},
             Case{Wallet::Answer::Accept, 1000, Errors::CurrencyConversionFailed, "Currency conversion has failed"},
         }) {
        // Analytics, initializations and wallet belong to the fixture and outlive a platform, so
        // they are put back by hand for each case. Otherwise events of an earlier case would be
        // counted again.
        OrlentaPlatform::ResetState();
        analytics->events.clear();
        initializations.clear();
        Store& store = BuildAndInitialize();
        // The bundle costs 20 hard and none is there, so the whole price has to be converted, for
        // 2000 soft.
        wallet->balance = {{"soft", c.soft}, {"hard", 0}};
        wallet->answer = c.answer;
        wallet->asked = 0;

        const Outcome outcome = Buy(store, "coins_bundle");
        // Asked once even with 1000 soft, which can't pay the 2000. Whether the player can afford
        // the conversion is decided after the answer.
        EXPECT_EQ(wallet->asked, 1);
        EXPECT_TRUE(wallet->askedOnMainThread);
        EXPECT_EQ(outcome.error, c.error);
        if (c.logged) EXPECT_EQ(TakeLogged(c.logged), 1);
        // A failed check or conversion ends before the purchase, so it reports no failed purchase.
        EXPECT_TRUE(analytics->Named("BuyProductFailed").empty());
        // From 5000 soft, 4000 remain. The case that accepts and then rejects ends the same way,
        // so the late rejection neither undoes nor repeats the conversion.
        if (!c.error) {
            // 2000 soft became the 20 hard of the price; the bundle gave 1000 soft.
            EXPECT_EQ(wallet->balance["soft"], c.soft - 2000 + 1000);
            EXPECT_EQ(wallet->balance["hard"], 0);
            EXPECT_EQ(analytics->Named("BuyProductSucceeded").at(0)["converted_currencies"], "true");
        }
    }

    // The player may take a while: the purchase waits for the answer, however many frames pass.
    wallet->balance = {{"soft", 5000}, {"hard", 0}};
    wallet->answer = Wallet::Answer::Later;
    std::shared_ptr<const IReadOnlyContent> bought;
    // Called directly because the Buy helper waits for an answer, and none comes until the test
    // accepts.
    platform->Store()->Buy(
        PurchaseParams("coins_bundle"), [&](auto content) { bought = std::move(content); },
        [](const Error& error) { ADD_FAILURE() << error.ToString(); });
    StepFrames(20);
    ASSERT_TRUE(wallet->pendingAccept);
    EXPECT_FALSE(bought);
    // The dialog's answer resumes the purchase, which then still needs frames to finish. The test
    // has to wait for that, as the callback writes to a local variable.
    wallet->pendingAccept();
    EXPECT_TRUE(StepUntil([&] { return bought != nullptr; }, 10));
    wallet->answer = Wallet::Answer::Accept;

    // The crate also costs soft, to which nothing converts: the player is not even asked.
    wallet->balance = {{"soft", 0}, {"hard", 0}};
    wallet->asked = 0;
    // The shortfall is 50 hard and 500 soft. As soft is among the missing types the wallet offers
    // no conversion, and the purchase fails before the dialog.
    EXPECT_EQ(Buy(*platform->Store(), "rifle_crate").error, Errors::CurrencyConversionFailed);
    EXPECT_EQ(wallet->asked, 0);
}

TEST_F(PlatformStore, PurchasesFailForTheSupplyTheWalletOrTheServiceAndKeepWhatWasCharged) {
    UseUpTheCrate();
    Store& store = BuildAndInitialize();
    EXPECT_EQ(store.Cache()->GetProduct("rifle_crate")->Supply(), 0);

    // Out of supply: without the currencies the check finds it; with them the purchase does, and reports it.
    wallet->balance = {{"soft", 0}, {"hard", 0}};
    // The empty wallet would also fail for want of a conversion, as the crate costs soft. That the
    // supply error comes back shows that the supply is looked at first.
    EXPECT_EQ(Buy(store, "rifle_crate").error, Errors::ProductSupplyLimitReached);
    EXPECT_TRUE(analytics->Named("BuyProductFailed").empty());
    // Exactly the crate's price, so the currency check passes and the purchase itself meets the
    // empty supply.
    wallet->balance = {{"soft", 500}, {"hard", 50}};
    EXPECT_EQ(Buy(store, "rifle_crate").error, Errors::ProductSupplyLimitReached);
    ASSERT_EQ(analytics->Named("BuyProductFailed").size(), 1U);
    EXPECT_EQ(analytics->Named("BuyProductFailed")[0]["reason"], Errors::ProductSupplyLimitReached.Message());

    wallet->refusesCharges = true;
    // The 50 hard cover the price of 20, so no conversion is offered and the refused charge is
    // what ends the purchase.
    EXPECT_EQ(Buy(store, "coins_bundle").error, Errors::InsufficientCurrencies);
    EXPECT_EQ(analytics->Named("BuyProductFailed").size(), 2U);
    wallet->refusesCharges = false;

    server.Script("POST /v1/products/buy", backend::Reply::Answer("unavailable", 503));
    const Outcome refused = Buy(store, "coins_bundle");
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->Code(), "ResponseError");
    EXPECT_EQ(refused.error->Metadata()["statusCode"].AsInt(), 503);
    // The steps before the service's answer stand: 50 hard less 20 is 30, 500 soft plus the
    // bundle's 1000 is 1500. These sums also show that the two refused purchases above took
    // nothing.
    EXPECT_EQ(wallet->balance["hard"], 30);
    EXPECT_EQ(wallet->balance["soft"], 1500);
    // The bundle names no supply and starts from 0; the failed purchase has lowered it all the
    // same.
    EXPECT_EQ(store.Cache()->GetProduct("coins_bundle")->Supply(), -1);
    // One each for the supply, the refused charge and the service's 503.
    EXPECT_EQ(analytics->Named("BuyProductFailed").size(), 3U);

    // An unknown product sends nothing at all; one sold for real money is refused, not left waiting.
    const auto sent = analytics->events.size();
    // Fails before BuyProductAttempted is sent, so not even the attempt is recorded.
    EXPECT_EQ(Buy(store, "missing").error, Errors::ProductNotFound);
    EXPECT_EQ(analytics->events.size(), sent);
    const Outcome gems = Buy(store, "gems_small");
    ASSERT_TRUE(gems.error);
    EXPECT_EQ(gems.error->Code(), "PurchaseNotSupported");
}

TEST_F(PlatformStore, EventsBuiltOnAnotherThreadReachAnalyticsOnTheMainThread) {
    PlatformThreading threading;
    AnalyticsSender sender(*analytics, threading);
    // Joined at once, so the event has been built by the time the list is checked, and the test
    // never reads the list while the other thread runs.
    std::thread([&] {
        sender.BuyProductFailed("crate", "id", AnalyticsPlacement::Other("popup"), std::nullopt);
    }).join();
    // Still empty: the sender has queued the event for the main thread, and the next frame
    // delivers it.
    EXPECT_TRUE(analytics->events.empty());
    StepFrames(1);
    ASSERT_EQ(analytics->events.size(), 1U);
    EXPECT_TRUE(analytics->events[0].onMainThread);
    // A placement made with Other sends its own text as it stands, and a missing reason is left
    // out.
    EXPECT_EQ(analytics->events[0]["placement"], "popup");
    EXPECT_EQ(analytics->events[0]["reason"], "(absent)");
}

TEST_F(PlatformStore, TheBuilderMakesNoStoreWithoutAnalytics) {
    const auto built = OrlentaPlatformBuilder(OrlentaPlatformOptions("karvex", PlatformEnvironment::Production))
                           .WithPlayer(UserId)
                           .WithStore({})
                           .Build();
    // Asking for a store without analytics is no error for the builder: the platform is still
    // built, its store is null and a log line says why.
    EXPECT_EQ(built->Store(), nullptr);
    StepFrames(2);
    EXPECT_EQ(TakeLogged("StoreOptions was set but not all dependencies are initialized."), 1);
}

}  // namespace
}  // namespace karvex::platform::store
