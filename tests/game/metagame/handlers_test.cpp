#include <google/protobuf/struct.pb.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/fields.h"
#include "base/format.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/analytics/analytics.h"
#include "game/challenges/hitlist/hit_list_handler.h"
#include "game/economy/rewards/claimable_handler.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_upgrade.h"
#include "game/gear/temporary_boost_data.h"
#include "game/metagame/core/client_getter.h"
#include "game/metagame/core/critical_routes.h"
#include "game/metagame/core/mock_communication.h"
#include "game/metagame/handlers/ads_handler.h"
#include "game/metagame/handlers/arena_challenge_handler.h"
#include "game/metagame/handlers/energy_handler.h"
#include "game/metagame/handlers/item_handler.h"
#include "game/metagame/handlers/monetization_configs_handler.h"
#include "game/metagame/handlers/player_handler.h"
#include "game/metagame/handlers/progress_handlers.h"
#include "game/metagame/handlers/purchase_handlers.h"
#include "game/metagame/handlers/special_offer_handler.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/metagame/profile/sync_handlers.h"
#include "game/metagame/records/energy_info.h"
#include "game/metagame/records/energy_types.h"
#include "game/metagame/records/rewards.h"
#include "game/offers/progressive/progressive_discount_handler.h"
#include "game/offers/vault/dezives_vault_handler.h"
#include "game/store/rewards/iap_reward.h"
#include "support/engine/engine_test.h"
#include "support/framework/stand_in.h"

namespace karvex::metagame {
namespace {

/// Keeps what each request carried and answers it with one fixed answer.
class RecordingCommunication final : public Tracked, public IMetagameCommunication {
public:
    // One recorded request. Tests mostly compare the dumped text of the payload, so the order of
    // its keys and the way its numbers are written are checked along with the values.
    struct Sent {
        std::string route;
        JsonValue payload;
        bool parallel = false;
    };

    // Notifications are dropped and never reach the list, so counts of sent hold requests only.
    void SendNotify(const std::string&, const JsonValue&) override {}
    void SendRequest(const std::string& route, const JsonValue& payload, ResponseHandler handler) override {
        Take({route, payload, false}, handler);
    }
    void SendRequestParallel(const std::string& route, const JsonValue& payload, ResponseHandler handler) override {
        Take({route, payload, true}, handler);
    }
    // No listener is kept and nothing is ever pushed through this class; the test of
    // MockMetagameCommunication covers pushes.
    Subscription RegisterPushListener(const std::string&, ResponseHandler) override { return Subscription::None; }
    void DeregisterPushListener(const std::string&, Subscription) override {}

    // The default is a plain success, so a test that looks only at requests can leave it alone. A
    // change applies to the requests sent after it.
    JsonValue answer = JsonValue::Object({{"code", "KVX-200"}, {"msg", ""}});
    std::vector<Sent> sent;

private:
    // The request is stored before the handler runs, so a handler that sends again from its
    // callback still leaves the list in sending order. The callback runs inside the send call, and
    // an empty one is skipped.
    void Take(Sent request, const ResponseHandler& handler) {
        sent.push_back(std::move(request));
        if (handler) handler(answer);
    }
};

ItemPurchase APurchase() {
    ItemPurchase purchase;
    purchase.itemId = "rifle";
    purchase.currencyType = Currency::Gem;
    purchase.cost.gems = 40;
    purchase.playerGems = 60;
    return purchase;
}

// The smallest answer with a field beyond the code and the message. A count of 0 in the results
// below shows a record that was never filled, or an answer that had no count.
struct SenderAnswer : BasePayloadResponse {
    int count = 0;

    // The base has to describe its fields as well, or the code would stay empty and every answer
    // would be judged a failure.
    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("count", count);
    }
};

struct SenderRequest {
    std::string name;

    void Describe(Fields& fields) { fields("name", name); }
};

// Each of the four forms judges an answer by its code alone; an answer that does not read is a fresh record, which
// fails. The argument-less error callback hears a failure once, and nothing else does.
TEST(HandlerSenderWire, EveryFormJudgesTheAnswerByItsCodeAndSendsOnItsOwnPath) {
    // The heard text is the verdict, the code and the count. Its first word also tells the test
    // whether the answer should succeed, so each row states its outcome once.
    struct Case {
        const char* answer;
        const char* heard;
    };
    // An answer without a code keeps what else it carries: {"count":3} gives "error  3", with two
    // spaces around the empty code. Text or null in place of an object gives "error  0", a record
    // left at its defaults. KVX-304 counts as a success here although it brings no 2xx number.
    const Case cases[] = {
        {R"({"code":"KVX-200","count":3})", "ok KVX-200 3"},
        {R"({"code":"KVX-201","count":3})", "ok KVX-201 3"},
        {R"({"code":"KVX-304","count":3})", "ok KVX-304 3"},
        {R"({"code":"KVX-000","msg":"QueueBlockedResponse","count":3})", "error KVX-000 3"},
        {R"({"code":"KVX-500"})", "error KVX-500 0"},
        {R"({"count":3})", "error  3"},
        {R"("not an answer")", "error  0"},
        {"null", "error  0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        RecordingCommunication communication;
        communication.answer = JsonValue::Parse(c.answer);
        const HandlerSender sender(communication, "testHandler");
        std::vector<std::string> heard;
        // Builds a callback that writes its verdict in front of the answer. The verdict is
        // captured by value because it is a parameter of the outer lambda and has gone by the time
        // the callback runs; the list is captured by reference so that all callbacks share it.
        const auto tell = [&heard](const char* verdict) {
            return [&heard, verdict](const SenderAnswer& answer) {
                heard.push_back(fmt::format("{} {} {}", verdict, answer.code, answer.count));
            };
        };
        const bool succeeds = std::string_view(c.heard).starts_with("ok");

        // The two names differ so that the recorded bodies at index 0 and 1 show which call
        // produced which request.
        sender.Send<SenderAnswer>(SenderRequest{"queued"}, "act", tell("ok"), tell("error"));
        sender.SendParallel<SenderAnswer>(SenderRequest{"parallel"}, "act", tell("ok"), tell("error"));
        EXPECT_EQ(heard, (std::vector<std::string>{c.heard, c.heard}));

        heard.clear();
        int failures = 0;
        // These two calls pick the error callback without arguments. A failing answer must raise
        // the counter to 2 and add no line, and a successful one must add two lines and leave the
        // counter at 0.
        sender.Send<SenderAnswer>(SenderRequest{}, "act", tell("ok"), [&] { ++failures; });
        sender.SendParallel<SenderAnswer>(SenderRequest{}, "act", tell("ok"), [&] { ++failures; });
        EXPECT_EQ(failures, succeeds ? 0 : 2);
        EXPECT_EQ(heard.size(), succeeds ? 2U : 0U);

        // Missing callbacks are skipped.
        sender.Send<SenderAnswer>(SenderRequest{}, "act", {});
        // The empty std::function<void()> spells out its type to select the form whose error
        // callback takes no arguments, while leaving it nothing to call.
        sender.SendParallel<SenderAnswer>(SenderRequest{}, "act", {}, std::function<void()>());

        // Three pairs of calls were made on a recorder that is new for each row, which gives six
        // requests. Each pair sends on the queue first and in parallel second, hence the
        // alternating flags below.
        ASSERT_EQ(communication.sent.size(), 6U);
        EXPECT_EQ(communication.sent[0].route, "metagame.testHandler.act");
        EXPECT_EQ(communication.sent[0].payload.Dump(), R"({"name":"queued"})");
        EXPECT_EQ(communication.sent[1].payload.Dump(), R"({"name":"parallel"})");
        std::vector<bool> parallel;
        for (const auto& sent : communication.sent) parallel.push_back(sent.parallel);
        EXPECT_EQ(parallel, (std::vector<bool>{false, true, false, true, false, true}));
    }
}

// Each row calls one action and compares the body as text. Renaming a key, reordering the fields
// or changing a number's type in a request record therefore breaks a row here, even if the values
// stay equal.
TEST(ItemHandlerWire, EachActionSendsItsBodyOnItsRouteAndTheCriticalOnesAreRegistered) {
    struct Case {
        std::string action;
        std::function<void(ItemHandler&)> send;
        std::string body;  // as written
        bool critical;
    };
    // The nested purchase is serialized from the same record that the actions receive. The rows
    // therefore check where the purchase sits and under which key, and leave the format of the
    // purchase itself out.
    const std::string purchase = net::JsonObjectInterfaceAdapter::FromClass(APurchase()).Dump();
    // The remaining time is a floating-point field, so the -1 passed to ClaimGearUpgrade is
    // written as -1.0. Actions without parameters are not uniform either: the subscription reward
    // actions send an empty object, while the two special bullet fetches send null.
    const std::vector<Case> cases = {
        {"purchaseWeapon", [](ItemHandler& items) { items.PurchaseWeapon(APurchase()); },
         R"({"itemPurchase":)" + purchase + "}", true},
        {"equipWeapon", [](ItemHandler& items) { items.EquipWeapon("rifle"); }, R"({"weaponId":"rifle"})", false},
        {"upgradeWeapon", [](ItemHandler& items) { items.UpgradeWeapon("rifle", APurchase()); },
         R"({"weaponId":"rifle","itemPurchase":)" + purchase + "}", true},
        // The one purchase sent under a key with a capital.
        {"claimWeaponUpgrade", [](ItemHandler& items) { items.ClaimWeaponUpgrade("rifle", APurchase(), 12.5); },
         R"({"weaponId":"rifle","remainingTimeSeconds":12.5,"ItemPurchase":)" + purchase + "}", true},
        {"claimGearUpgrade", [](ItemHandler& items) { items.ClaimGearUpgrade(APurchase(), -1); },
         R"({"itemPurchase":)" + purchase + R"(,"remainingTimeSeconds":-1.0})", true},
        // A gear upgrade names its gear and no weapon part.
        {"speedUpUpgradeDelivery",
         [](ItemHandler& items) {
             // The gear gets its id before its upgrade is passed on, because that id is what the
             // body carries. The local reference is enough to keep the asset alive, since the
             // request is recorded before the call returns.
             const Ref<gear::GearData> helmet = CreateAsset<gear::GearData>();
             helmet->SetUniqueId("helmet");
             items.SpeedUpUpgradeDelivery(helmet->Upgrade(), false);
         },
         R"({"upgradableItemID":"helmet","weaponPartID":"","offerID":""})", false},
        {"equipTemporaryBoost",
         [](ItemHandler& items) {
             const Ref<gear::DecalData> decal = CreateAsset<gear::DecalData>();
             decal->SetUniqueId("decal-7");
             items.EquipTemporaryBoost(*decal);
         },
         R"({"itemId":"decal-7"})", true},
        {"equipMod", [](ItemHandler& items) { items.EquipMod("scope", 2, 3); },
         R"({"modId":"scope","slot":2,"level":3})", true},
        {"unequipMod", [](ItemHandler& items) { items.UnequipMod("scope", 3); }, R"({"modId":"scope","level":3})",
         true},
        {"purchaseModPack", [](ItemHandler& items) { items.PurchaseModPack("large"); }, R"({"packType":"large"})",
         true},
        {"hasSubscriptionReward", [](ItemHandler& items) { items.HasSubscriptionReward(); }, "{}", false},
        {"receiveSubscriptionReward", [](ItemHandler& items) { items.ReceiveSubscriptionReward(); }, "{}", false},
        {"fetchSpecialBulletsConfig", [](ItemHandler& items) { items.FetchSpecialBulletConfig(); }, "null", false},
        {"fetchSpecialBulletsInitialInventory", [](ItemHandler& items) { items.FetchSpecialBulletsInitialInventory(); },
         "null", false},
    };
    RecordingCommunication communication;
    ItemHandler items(communication);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.action);
        // One recorder serves all rows, so it is emptied before each; the row's request is then at
        // index 0 and a second request from the same action would fail the count.
        communication.sent.clear();
        test.send(items);
        ASSERT_EQ(communication.sent.size(), 1U);
        const std::string route = "metagame.itemHandler." + test.action;
        EXPECT_EQ(communication.sent[0].route, route);
        EXPECT_EQ(communication.sent[0].payload.Dump(), test.body);
        EXPECT_FALSE(communication.sent[0].parallel);
        // The critical table is looked up by the full route text. An action that is renamed on the
        // handler but not in the table, or the other way round, shows up as a wrong flag here.
        EXPECT_EQ(CriticalRoutesTable::IsCriticalRoute(route), test.critical);
    }
}

TEST(ItemHandlerWire, AnswersReachTheCallbacksInTheirOwnOrderAndAFailureCarriesNoPayload) {
    RecordingCommunication communication;
    ItemHandler items(communication);

    // KVX-304 is a success code, so the list of mods is handed over. The answer names no weapon,
    // which must reach the callback as an absent value and not as an empty record.
    communication.answer = JsonValue::Parse(R"({"code":"KVX-304","mods":[{"modId":"scope","level":2}]})");
    std::vector<std::string> modPack;
    // The verdict comes last in this callback but first in the gear and speed-up callbacks below.
    // Code that moves between them has to follow each action's own order.
    items.PurchaseModPack("small", [&](const auto& mods, const auto& weapon, bool success) {
        modPack = {std::to_string(mods.size()), weapon ? "weapon" : "no weapon", success ? "success" : "failure"};
    });
    EXPECT_EQ(modPack, (std::vector<std::string>{"1", "no weapon", "success"}));

    communication.answer = JsonValue::Parse(R"({"code":"KVX-500","msg":"refused"})");
    std::optional<bool> upgraded;
    // The two locals start in the state opposite to the expected one. The empty optional tells
    // "never called" from false, and the filled gear record proves that the callback really
    // received an absent value on the failure.
    std::optional<PlayerGearInfo> gear = PlayerGearInfo();
    items.UpgradeGear(APurchase(), [&](bool success, const auto& info) {
        upgraded = success;
        gear = info;
    });
    EXPECT_EQ(upgraded, false);
    EXPECT_FALSE(gear.has_value());

    communication.answer = JsonValue::Parse(R"({"code":"KVX-200","newRemainingTime":120.5})");
    double remaining = 0;
    // This helmet has no id, which does not matter here: the test looks only at the seconds that
    // come back.
    const Ref<gear::GearData> helmet = CreateAsset<gear::GearData>();
    items.SpeedUpUpgradeDelivery(helmet->Upgrade(), false, [&](bool, double seconds) { remaining = seconds; });
    EXPECT_EQ(remaining, 120.5);
}

TEST(PlayerHandlerWire, EachActionSendsItsRecordAndTheCountryChangeGoesBesideTheQueue) {
    RecordingCommunication communication;
    PlayerHandler players(communication);
    // An absent charge id leaves its key out of the body instead of writing null, as the first two
    // expected lines show. The currency is written as a number, 3 for Token and 2 for Gem, so
    // renumbering the enum would change what is sent.
    players.BuyEnergy("arena", Currency::Token, std::nullopt);
    players.BuyEnergy("singlePlayer", Currency::Gem, "charge-1");
    players.ChangeCountry("PT");
    players.LevelUp(7);
    players.GetPlayerPublicProfile("ABC123");  // every callback may be left out: the answer is dropped
    players.ChangeName("Quiet");

    // Path, route and body are joined into one line per request, so a single comparison also
    // checks the order and the number of the requests.
    std::vector<std::string> sent;
    for (const auto& request : communication.sent)
        sent.push_back((request.parallel ? "parallel " : "") + request.route + " " + request.payload.Dump());
    EXPECT_EQ(sent, (std::vector<std::string>{
                        R"(metagame.playerHandler.buyEnergy {"energyType":"arena","currencyType":3})",
                        R"(metagame.playerHandler.buyEnergy {"energyType":"singlePlayer","currencyType":2,)"
                        R"("chargeId":"charge-1"})",
                        R"(parallel metagame.playerHandler.changeCountry {"code":"PT"})",
                        R"(metagame.playerHandler.levelUp {"level":7})",
                        R"(metagame.playerHandler.getPlayerPublicProfile {"publicId":"ABC123"})",
                        R"(metagame.playerHandler.changeName {"name":"Quiet"})",
                    }));
    EXPECT_TRUE(CriticalRoutesTable::IsCriticalRoute("metagame.playerHandler.buyEnergy"));
    EXPECT_FALSE(CriticalRoutesTable::IsCriticalRoute("metagame.playerHandler.changeName"));

    // The refusal code is passed on to the caller beside the verdict, which lets the caller tell a
    // name that is not allowed from another failure.
    communication.answer = JsonValue::Object({{"code", PlayerHandler::CodePlayerNameNotAllowed}});
    std::string refusal;
    players.ChangeName("Badword", [&](bool success, const std::string& code) {
        refusal = (success ? "accepted " : "refused ") + code;
    });
    EXPECT_EQ(refusal, "refused KVX-PLAYER-001");
    EXPECT_EQ(communication.sent.back().payload.Dump(), R"({"name":"Badword"})");
}

// The actions whose caller takes only the verdict read it from the answer's code; an answer that is no record of the
// server's (a list, a bare text) is a failure like a refusal.
TEST(PlayerHandlerWire, TheSingleVerdictActionsSucceedOnlyOnASuccessCode) {
    RecordingCommunication communication;
    PlayerHandler players(communication);
    const std::vector<std::pair<std::string, bool>> answers{{R"({"code":"KVX-200","msg":""})", true},
                                                            {R"({"code":"KVX-304"})", true},
                                                            {R"({"code":"KVX-500","msg":"no"})", false},
                                                            {R"({"msg":"no code"})", false},
                                                            {R"(["KVX-200"])", false},
                                                            {R"("KVX-200")", false}};
    for (const auto& [answer, expected] : answers) {
        communication.answer = JsonValue::Parse(answer);
        std::vector<bool> verdicts;
        const auto hear = [&](bool success) { verdicts.push_back(success); };
        players.BuyEnergy("singlePlayer", Currency::Gem, std::nullopt, hear);
        players.ChangeCountry("PT", hear);
        players.LevelUp(3, hear);
        // The vector has exactly three entries, so the check fails both when an action stays
        // silent and when it calls back twice. The row with the list holds a success code inside
        // it and must still fail, because the code is read from the answer's own key.
        EXPECT_EQ(verdicts, std::vector<bool>(3, expected)) << answer;
    }
}

TEST(PurchaseHandlersWire, TheirBodiesGoOnTheirPathsAndAFailureNeverReadsAsAnAnswer) {
    RecordingCommunication communication;
    NotEnoughCurrencyHandler currencyOptions(communication);
    RefundSystemHandler refunds(communication);
    FirstIapDoubleHandler firstIap(communication);
    EnergyHandler energies(communication);
    std::vector<std::string> heard;

    // A success that leaves the choice to the game is no answer to show.
    communication.answer = JsonValue::Parse(R"({"code":"KVX-200","useFallback":true,"options":[{"uniqueId":"p"}]})");
    // The answer does carry one option, so ignoring useFallback would show up as "options 1" in
    // place of "no options".
    currencyOptions.GetOptions(
        "Hard", 1200, [&](const auto& options, bool) { heard.push_back("options " + std::to_string(options.size())); },
        [&] { heard.push_back("no options"); });

    // The failing answer still contains a block status that says the player is not blocked. The
    // callback must receive no status at all, or a failed request would read as a confirmed "not
    // blocked".
    communication.answer = JsonValue::Parse(R"({"code":"KVX-500","blockStatus":{"isPlayerBlocked":false}})");
    refunds.GetPlayerBlockStatus([&](const auto& status) { heard.push_back(status ? "status" : "no status"); });
    // The same failing answer must reach the second callback and not arrive as "not eligible",
    // which would be a real answer from the server.
    firstIap.CheckEligibility([&](bool eligible) { heard.push_back(eligible ? "eligible" : "not eligible"); },
                              [&] { heard.push_back("eligibility failed"); });

    // Null energies in a successful answer read as an empty collection, so the verdict stays true
    // and the size is 0.
    communication.answer = JsonValue::Parse(R"({"code":"KVX-200","energies":null})");
    energies.GetEnergies([&](bool success, const EnergyInfos& infos) {
        heard.push_back((success ? "energies " : "no energies ") + std::to_string(infos.size()));
    });
    EXPECT_EQ(heard, (std::vector<std::string>{"no options", "no status", "eligibility failed", "energies 0"}));

    std::vector<std::string> sent;
    for (const auto& request : communication.sent)
        sent.push_back((request.parallel ? "parallel " : "") + request.route + " " + request.payload.Dump());
    EXPECT_EQ(sent, (std::vector<std::string>{
                        R"(parallel metagame.notEnoughCurrencyHandler.getOptions )"
                        R"({"CurrencyType":"Hard","CurrencyAmountNeeded":1200})",
                        "metagame.refundSystemHandler.getBlockStatus {}",
                        "parallel metagame.firstIapDoubleHandler.checkEligibility {}",
                        "metagame.energyHandler.getEnergies {}",
                    }));

    // Every callback may be left out: the request still goes and the answer is dropped.
    communication.sent.clear();
    currencyOptions.GetOptions("Soft", 5);
    refunds.GetPlayerBlockStatus();
    firstIap.CheckEligibility();
    energies.GetEnergies();
    // The list was cleared before these four calls, so the count shows that each request is sent
    // even when nobody waits for its answer.
    EXPECT_EQ(communication.sent.size(), 4U);
}

// A missing code and a null document both give KVX-000, the code of the client's own failures. A
// code that is present but not text gives an empty string instead, which the table below sorts
// under GENERIC_ERROR.
TEST(AnswerStatus, ACodeOrMessageThatIsMissingReadsAsTheFixedOneAndEachCodeHasItsKind) {
    EXPECT_EQ(MetagameUtils::ExtractResponseCode(JsonValue::Object({{"msg", "x"}})), "KVX-000");
    EXPECT_EQ(MetagameUtils::ExtractResponseCode(JsonValue()), "KVX-000");
    EXPECT_EQ(MetagameUtils::ExtractResponseCode(JsonValue::Object({{"code", 200}})), "") << "a code that is no text";
    EXPECT_EQ(MetagameUtils::ExtractResponseMessage(JsonValue::Object({{"code", "KVX-200"}})), "Empty message");
    EXPECT_EQ(MetagameUtils::ExtractResponseMessage(JsonValue::Object({{"msg", "refused"}})), "refused");

    // Three codes are successes, and only 404 and 500 have a failure kind of their own. Anything
    // else, such as KVX-401 or an empty code, falls to GENERIC_ERROR, so a new code is a failure
    // until it is given a kind.
    const std::pair<const char*, ServerResponseMsg> cases[] = {
        {"KVX-200", ServerResponseMsg::SUCCESS},
        {"KVX-201", ServerResponseMsg::SUCCESS},
        {"KVX-304", ServerResponseMsg::SUCCESS},
        {"KVX-404", ServerResponseMsg::NOT_FOUND},
        {"KVX-500", ServerResponseMsg::INTERNAL_SERVER_ERROR},
        {"KVX-401", ServerResponseMsg::GENERIC_ERROR},
        {"", ServerResponseMsg::GENERIC_ERROR},
    };
    for (const auto& [code, kind] : cases)
        EXPECT_EQ(MetagameUtils::ServerResponseMsgFromStatusCode(code), kind) << code;
}

TEST(MetagameSerializers, WriteJsonOnlyForParametersAndReadOnlyWhatIsServedAsJson) {
    const MetagameRequestSerializer requests;
    const MetagameResponseSerializer responses;
    // Null and an empty object are both treated as no parameters, so the request keeps an empty
    // body and gets no Content-Type. The same request goes through twice, which checks that
    // neither value leaves a trace on it.
    HttpRequest empty;
    requests.Serialize(empty, JsonValue());
    requests.Serialize(empty, JsonValue::Object());
    EXPECT_TRUE(empty.body.empty());
    EXPECT_FALSE(empty.headers.Find("Content-Type"));

    HttpRequest filled;
    requests.Serialize(filled, JsonValue::Object({{"userId", "a-b"}}));
    EXPECT_EQ(filled.headers.Find("Content-Type").value_or(""), "application/json; charset=UTF-8");
    EXPECT_EQ(JsonValue::Parse(filled.body)["userId"].AsString(), "a-b");

    // A null content type stands for a response without that header. The first row shows that a
    // charset after the media type is accepted, and the second that a valid JSON body is ignored
    // when it is served as plain text.
    const struct {
        const char* contentType;
        const char* body;
        bool read;
    } answers[] = {
        {"application/json; charset=utf-8", R"({"code":"KVX-200"})", true},
        {"text/plain", R"({"code":"KVX-200"})", false},
        {"application/json", "", false},
        {"application/json", "{not json", false},
        {nullptr, R"({"code":"KVX-200"})", false},
    };
    for (const auto& answer : answers) {
        HttpResponse response;
        if (answer.contentType) response.headers.Set("Content-Type", answer.contentType);
        response.body = answer.body;
        const JsonValue read = responses.Serialize(response);
        // An answer that was not read still returns a value whose code can be asked and reads as
        // empty text. The caller can therefore look up a key first and decide afterwards.
        EXPECT_EQ(read["code"].AsString(), answer.read ? "KVX-200" : "") << answer.body;
    }
}

// The REST half of the sender needs a running engine: its answers arrive only while the engine is
// stepped, unlike those of the recorder.
class ClientRequestSender : public EngineTest {};

TEST_F(ClientRequestSender, TellsAnswersByTheirCodeAndFillsWhatARestFailureLeavesOut) {
    StandIn server(*this);
    RecordingCommunication communication;
    RequestSender sender(
        std::make_unique<net::RestClient>(server.Url(), std::nullopt, std::make_shared<MetagameRequestSerializer>(),
                                          std::make_shared<MetagameResponseSerializer>()),
        communication);
    std::vector<std::string> heard;
    const auto onSuccess = [&](const JsonValue& payload) { heard.push_back("ok " + payload["code"].AsString()); };
    const auto onError = [&](const net::ErrorResponse& error) {
        heard.push_back("error " + error.Code + " " + error.Msg);
    };

    communication.answer = JsonValue::Object({{"code", "KVX-304"}});
    // The third argument chooses the path: true sends beside the queue, false on it. The answer
    // changes between the two calls, so the first must come out as a success and the second as an
    // error with its own code and message.
    sender.Send("metagame.prizeHandler.get", JsonValue::Object(), true, onSuccess, onError);
    communication.answer = JsonValue::Object({{"code", "KVX-500"}, {"msg", "down"}});
    sender.Send("metagame.prizeHandler.get", JsonValue::Object(), false, onSuccess, onError);
    ASSERT_EQ(communication.sent.size(), 2U);
    EXPECT_TRUE(communication.sent[0].parallel);
    EXPECT_FALSE(communication.sent[1].parallel);

    // The body is valid JSON but has no code, so it is a failure although the REST call worked.
    // The code becomes KVX-000 and the message stays empty, which is why that expected line ends
    // in a space.
    server.Script("GET /plain", backend::Reply::Answer("{}"));
    sender.Get("plain", JsonValue::Object(), onSuccess, onError);
    // Two lines are already there from the calls answered at once, so the REST answer is the
    // third. Waiting for it also keeps the server reachable until the first REST call is done.
    ASSERT_TRUE(StepUntil([&] { return heard.size() == 3; }));
    server.SetReachable(false);
    sender.Post("player/create", JsonValue::Object(), onSuccess, onError);
    ASSERT_TRUE(StepUntil([&] { return heard.size() == 4; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"ok KVX-304", "error KVX-500 down", "error KVX-000 ",
                                               "error KVX-000 HTTP/1.1 503"}))
        << "a body that is no answer of the server reads as the client's own failure, with the REST error as message";
}

TEST(MockCommunication, AnswersEveryRequestAndListenerAtOnceWithItsFixedAnswer) {
    // One document has to serve every question below. The energies are there for the first
    // request, and the eligibility check takes its verdict from the code and passes over the
    // energies.
    MockMetagameCommunication mock(JsonValue::Parse(R"({"code":"KVX-200","energies":{"arena":{}}})"));
    std::vector<std::string> heard;
    EnergyHandler(mock).GetEnergies([&](bool success, const EnergyInfos& infos) {
        heard.push_back((success ? "queued " : "queued failed ") + std::to_string(infos.size()));
    });
    FirstIapDoubleHandler(mock).CheckEligibility([&](bool) { heard.push_back("parallel"); },
                                                 [&] { heard.push_back("parallel failed"); });
    // The mock calls the listener during the registration itself, without waiting for a push.
    // Whatever a listener uses must therefore be ready before it is registered.
    mock.RegisterPushListener("metagame.refundSystem.playerBlockStatus",
                              [&](const JsonValue& push) { heard.push_back("pushed " + push["code"].AsString()); });
    // The notification adds no line: the expected list has three entries, one each for the queued
    // request, the parallel one and the listener.
    mock.SendNotify("metagame.any.thing", JsonValue::Object());
    EXPECT_EQ(heard, (std::vector<std::string>{"queued 1", "parallel", "pushed KVX-200"}));
}

TEST(ArenaChallengeHandlerWire, EachActionGoesOnItsPathEvenWithNoOneToHearTheAnswer) {
    RecordingCommunication communication;
    ArenaChallengeHandler handler(communication);
    handler.GetMetadata();
    handler.GetProgress();
    handler.StartChallenge();
    handler.CollectPrizes();
    handler.BuyAndUseContinue();
    handler.GetPlayerMatchAmount();
    handler.LosePrizes();

    // The flag is the parallel path. Only the metadata and the progress go beside the queue; the
    // other actions use it, and so does getPlayerMatchAmount although it is also a read.
    const std::vector<std::pair<std::string, bool>> expected = {
        {"metagame.arenaChallengeHandler.getMetadata", true},
        {"metagame.arenaChallengeHandler.getPlayerProgress", true},
        {"metagame.arenaChallengeHandler.startChallenge", false},
        {"metagame.arenaChallengeHandler.collectPrizes", false},
        {"metagame.arenaChallengeHandler.buyAndUseContinue", false},
        {"metagame.arenaChallengeHandler.getPlayerMatchAmount", false},
        {"metagame.arenaChallengeHandler.losePrizes", false},
    };
    // The count is asserted first because the loop indexes both lists by the same position. An
    // additional request from any action would also stop the test here.
    ASSERT_EQ(communication.sent.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(communication.sent[i].route, expected[i].first);
        EXPECT_EQ(communication.sent[i].parallel, expected[i].second) << expected[i].first;
        EXPECT_EQ(communication.sent[i].payload, JsonValue::Object()) << expected[i].first;
    }
}

TEST(HitListHandlerWire, EachRequestGoesOnTheQueueEvenWithNoOneToHearTheAnswer) {
    RecordingCommunication communication;
    challenges::hitlist::HitListHandler handler(communication);
    challenges::hitlist::Challenge challenge;
    // The claim is identified by this id alone, and the request leaves on the route of the
    // claimable handler and not on that of the hit list. A change to that route therefore affects
    // both handlers.
    challenge.claimableId = "claim-7";
    handler.RequestHitList();
    handler.RequestDoHeartBeat();
    handler.RequestClaimReward(challenge);

    ASSERT_EQ(communication.sent.size(), 3U);
    EXPECT_EQ(communication.sent[0].route, "metagame.hitListHandler.getHitList");
    EXPECT_EQ(communication.sent[1].route, "metagame.hitListHandler.doHeartBeat");
    EXPECT_EQ(communication.sent[2].route, "metagame.claimableHandler.applyClaim");
    EXPECT_EQ(communication.sent[2].payload["claimableId"].AsString(), "claim-7");
    for (const auto& sent : communication.sent) EXPECT_FALSE(sent.parallel) << sent.route;
}

TEST(ClaimableHandlerWire, AClaimSendsOnlyItsIdAndSucceedsOnTheSuccessCodesAlone) {
    struct Case {
        const char* answer;
        bool success;
        bool receipt;
    };
    // The verdict and the receipt are separate: KVX-304 succeeds without a receipt, and a caller
    // must not take success as proof that there is one. An empty object has no code and fails.
    const Case cases[] = {
        {R"({"code":"KVX-200","receipt":{"gold":5}})", true, true},
        {R"({"code":"KVX-304"})", true, false},
        {R"({"code":"KVX-400","msg":"taken"})", false, false},
        {R"({})", false, false},
    };
    for (const Case& c : cases) {
        RecordingCommunication communication;
        communication.answer = JsonValue::Parse(c.answer);
        // An optional that starts empty tells a callback that was never called from one that
        // reported false.
        std::optional<bool> heard;
        bool withReceipt = false;
        // A temporary handler is enough here because the recorder answers inside the call, while
        // the handler still exists.
        economy::ClaimableHandler(communication)
            .ApplyClaim("box-9", [&](bool success, const economy::ClaimableHandler::ApplyClaimResponse& response) {
                heard = success;
                withReceipt = response.receipt.has_value();
            });
        ASSERT_EQ(communication.sent.size(), 1U) << c.answer;
        EXPECT_EQ(communication.sent[0].route, "metagame.claimableHandler.applyClaim");
        EXPECT_EQ(communication.sent[0].payload, JsonValue::Object({{"claimableId", "box-9"}}));
        EXPECT_FALSE(communication.sent[0].parallel);
        EXPECT_EQ(heard, std::optional(c.success)) << c.answer;
        EXPECT_EQ(withReceipt, c.receipt) << c.answer;
    }
}

TEST(AdsHandlerWire, AFailedReportCallsOnlyItsErrorOnceAndOnlyTheFourGiftReportsAreCritical) {
    RecordingCommunication communication;
    AdsHandler ads(communication);
    std::vector<std::string> heard;
    // The answer carries canWatchNext as true together with a failing code. The code decides, so
    // neither success callback may run and each error callback runs once.
    communication.answer = JsonValue::Parse(R"({"code":"KVX-500","canWatchNext":true})");
    ads.WatchedFreeDiamondVideo(
        "B", true, [&](const WatchedVideoResponseData&) { heard.push_back("watched"); },
        [&] { heard.push_back("watch failed"); });
    ads.CanWatchVideo(
        "B", false, [&](const CanWatchVideoResponseData&) { heard.push_back("can watch"); },
        [&] { heard.push_back("can watch failed"); });
    // With KVX-304 the data is handed over, including the lifetime limit. The flag canWatchNext is
    // false, so the line reads "watched last for life".
    communication.answer =
        JsonValue::Parse(R"({"code":"KVX-304","canWatchNext":false,"hasReachedLifeTimeLimit":true})");
    ads.WatchedDoubleSoftRewardVideo(
        "B", true,
        [&](const WatchedVideoResponseData& data) {
            heard.push_back(std::string("watched ") + (data.CanWatchNext ? "next" : "last") +
                            (data.HasReachedLifeTimeLimit ? " for life" : ""));
        },
        [&] { heard.push_back("watch failed"); });
    EXPECT_EQ(heard, (std::vector<std::string>{"watch failed", "can watch failed", "watched last for life"}));

    ASSERT_EQ(communication.sent.size(), 3U);
    EXPECT_EQ(communication.sent[0].route, "metagame.adsHandler.watchedFreeDiamondVideo");
    // The test group and the paying flag travel inside a nested object and not at the top level of
    // the body.
    EXPECT_EQ(communication.sent[0].payload.Dump(), R"({"testGroupInfo":{"group":"B","paying":true}})");
    EXPECT_TRUE(communication.sent[1].parallel);
    EXPECT_EQ(communication.sent[1].route, "metagame.adsHandler.canWatchVideo");
    EXPECT_TRUE(CriticalRoutesTable::IsCriticalRoute("metagame.adsHandler.watchedFreeDiamondVideo"));
    EXPECT_TRUE(CriticalRoutesTable::IsCriticalRoute("metagame.adsHandler.watchedDiamondGiftOnPvpEnergyPopup"));
    EXPECT_FALSE(CriticalRoutesTable::IsCriticalRoute("metagame.adsHandler.watchedDoubleSoftRewardVideo"));
}

/// Writes each event as "name key=value ..." into a list that the test also writes to.
class RecordingAnalytics final : public analytics::IAnalytics {
public:
    // Only a reference is kept, so the list must outlive this object. Sharing the list with the
    // test's callbacks is what makes the order of events and callbacks visible.
    explicit RecordingAnalytics(std::vector<std::string>& heard) : _heard(heard) {}

    // The parameters are written in the order in which they are iterated, and one without text
    // leaves nothing after its equals sign. The last flag is not recorded.
    void LogEvent(std::string_view eventId, const analytics::Parameters& parameters, bool) override {
        std::string line(eventId);
        for (const auto& [key, value] : parameters) line += " " + key + "=" + value.Text().value_or("");
        _heard.push_back(line);
    }
    // The remaining calls are ignored, so an event logged as a catalogue message does not show up
    // in the list.
    void LogEvent(const analytics::CatalogMessage&, bool) override {}
    void SetUserProperties(const analytics::Parameters&) override {}
    void SetUserProperty(std::string_view, const analytics::Value&) override {}

private:
    std::vector<std::string>& _heard;
};

/// Records what the game reports to its tools analytics for as long as it lives. The reporter is kept until an engine
/// ends, and a test without one has no end to drop it: this drops it itself, or the next test would report into a list
/// that has gone.
struct RecordedToolsAnalytics {
    explicit RecordedToolsAnalytics(std::vector<std::string>& heard) {
        analytics::Analytics::SetToolsAnalytics(std::make_shared<RecordingAnalytics>(heard));
    }
    ~RecordedToolsAnalytics() { analytics::Analytics::SetToolsAnalytics(nullptr); }
    // Copying is ruled out because the destructor acts on a global: when one copy ended, it would
    // remove the reporter while the other was still meant to record.
    RecordedToolsAnalytics(const RecordedToolsAnalytics&) = delete;
    RecordedToolsAnalytics& operator=(const RecordedToolsAnalytics&) = delete;
};

TEST(AdsHandlerWire, AnAllowedWatchIsLoggedBeforeTheCallerHearsItAndARefusedOneIsNotLogged) {
    std::vector<std::string> heard;
    // Declared after the list and therefore destroyed before it, so the reporter is gone before
    // the list it writes to.
    const RecordedToolsAnalytics recorded(heard);
    RecordingCommunication communication;
    AdsHandler ads(communication);
    // The same question is asked twice, and only the answer set before each call differs. Both
    // callbacks write to the list that the analytics also write to.
    const auto ask = [&] {
        ads.CanWatchVideo(
            "A", false,
            [&](const CanWatchVideoResponseData& data) {
                heard.push_back(std::string("can watch ") + (data.CanWatch ? "yes" : "no") +
                                (data.HasReachedLifeTimeLimit ? " for life" : ""));
            },
            [&] { heard.push_back("failed"); });
    };
    // What counts is the answer's code and not canWatch. This answer says that watching is
    // possible but carries no success code, so it gives a single "failed" line and no event. The
    // next one says no but succeeds, so it is logged first and told to the caller afterwards.
    communication.answer = JsonValue::Parse(R"({"code":"KVX-429","canWatch":true})");
    ask();
    communication.answer = JsonValue::Parse(R"({"code":"KVX-200","canWatch":false,"hasReachedLifeTimeLimit":true})");
    ask();
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "failed",
                         "RewardedVideoCanWatch canWatch=False hasReachedLifeTimeLimit=True",
                         "can watch no for life",
                     }));
}

TEST(AdOffersHandlerWire, EachFetchSendsAnEmptyBodyOnTheQueueAndHandsOverTheRecordEvenOnAFailure) {
    RecordingCommunication communication;
    AdOffersHandler offers(communication);
    // The ratio of 0.25 must reach the callback although the code is a failure. Callers of these
    // fetches therefore have to look at the verdict before they use the record.
    communication.answer = JsonValue::Parse(R"({"code":"KVX-500","videoShowRatio":0.25,"primary":{"Enabled":true}})");
    std::vector<std::string> heard;
    offers.GetVideoBonusProbability([&](bool success, const VideoBonusProbabilityResponse& answer) {
        heard.push_back(Format("bonus {0} {1}", success, answer.videoShowRatio));
    });
    communication.answer = JsonValue::Parse(R"({"code":"KVX-200","primary":{"Enabled":true,
        "ProbabilityArray":[0.5,1],"ShouldSpendEnergyOnWatch":true,"IntroduceFeatureAfterMission":3}})");
    // The action and its route have different names: this call is sent as getSkipMissionAdConfig.
    // The answer has no repetition block, and the record then reads it as not enabled, the last
    // False in the expected line.
    offers.CheckSkipMissionVideoAvailable([&](bool success, const SkipMissionAdResponse& answer) {
        heard.push_back(Format("skip {0} {1} {2} {3} {4}", success, answer.primary.Enabled,
                               answer.primary.ProbabilityArray.size(), answer.primary.IntroduceFeatureAfterMission,
                               answer.repetition.Enabled));
    });
    // The empty braces are the callback. The request still goes out, as the third expected route
    // shows, and its answer is dropped.
    offers.FinishLevelRewardProbability({});
    EXPECT_EQ(heard, (std::vector<std::string>{"bonus False 0.25", "skip True True 2 3 False"}));
    std::vector<std::string> sent;
    for (const auto& request : communication.sent) {
        sent.push_back((request.parallel ? "parallel " : "") + request.route + " " + request.payload.Dump());
    }
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "metagame.adOffersHandler.getVideoBonusProbability {}",
                        "metagame.adOffersHandler.getSkipMissionAdConfig {}",
                        "metagame.adOffersHandler.getFinishLevelRewardProbability {}",
                    }));
}

TEST(ProgressHandlersWire, EachActionGoesOnItsRouteWithItsBodyAndAFailureStillReachesTheCaller) {
    RecordingCommunication communication;
    std::vector<std::string> heard;
    // One failing answer serves the next three requests and shows three ways of telling a failure:
    // the prize comes with its record still filled, the daily prize goes to a separate error
    // callback, and the level start gives a bare false.
    communication.answer = JsonValue::Parse(R"({"code":"KVX-500","id":"p1","gems":4})");
    PrizeHandler(communication).Retrieve("clan-arena", [&](bool success, const TournamentRewardResource& prize) {
        heard.push_back(Format("prize {0} {1} {2}", success, prize.Id, prize.Reward.gems));
    });
    ProgressiveDailyPrizeHandler(communication)
        .GetOptions([&](const auto&) { heard.push_back("daily prize"); }, [&] { heard.push_back("no daily prize"); });
    ZivazAruHandler zivazAru(communication);
    zivazAru.StartLevel([&](bool success) { heard.push_back(Format("started {0}", success)); });
    communication.answer = JsonValue::Parse(R"({"code":"KVX-200"})");
    // The six values are positional and end up inside a nested result object: 120 as scoreDelta, 2
    // as headshots, 3 as kills and 1 as roundType. Swapping two of the integers would compile, and
    // the body checked below is what would reveal it. The answer has no rewards, so the second
    // callback argument is absent on a success.
    zivazAru.ReportLevelResult(120, 2, 3, 1, true, "rifle", [&](bool success, const std::optional<LevelRewards>& won) {
        heard.push_back(Format("reported {0} {1}", success, won.has_value()));
    });
    // The headshot notice below uses the route prefix of this handler, missionReporterHandler,
    // although it is sent by a class of its own.
    MissionReportHandler(communication).ReportMissionResult("daily", true, {});
    NotifyHeadshotHandler(communication).NotifyHeadshot("weekly", [&](bool success) {
        heard.push_back(Format("headshot {0}", success));
    });
    EXPECT_EQ(heard, (std::vector<std::string>{"prize False p1 4", "no daily prize", "started False",
                                               "reported True False", "headshot True"}));

    std::vector<std::string> sent;
    for (const auto& request : communication.sent) {
        sent.push_back((request.parallel ? "parallel " : "") + request.route + " " + request.payload.Dump());
    }
    EXPECT_EQ(sent,
              (std::vector<std::string>{
                  R"(metagame.prizeHandler.retrieve {"type":"clan-arena"})",
                  "parallel metagame.progressiveDailyPrizeHandler.getCurrentData {}",
                  "metagame.zivazAruHandler.startLevel {}",
                  R"(metagame.zivazAruHandler.reportLevelResult {"result":{"scoreDelta":120,"headshots":2,)"
                  R"("kills":3,"roundType":1,"won":true,"weaponId":"rifle"}})",
                  R"(metagame.missionReporterHandler.reportMissionResult {"missionType":"daily","wasSuccessful":true})",
                  R"(metagame.missionReporterHandler.notifyHeadshot {"missionType":"weekly"})",
              }));
    // The bodies are the handlers' own request records.
    EXPECT_EQ(
        communication.sent[3].payload.Dump(),
        net::JsonObjectInterfaceAdapter::FromClass(ZivazAruHandler::ReportResultRequest{{120, 2, 3, 1, true, "rifle"}})
            .Dump());
    // The request record is filled by position, so this comparison also holds the order of its
    // members to the order of the handler's arguments.
    EXPECT_EQ(communication.sent[4].payload.Dump(), net::JsonObjectInterfaceAdapter::FromClass(
                                                        MissionReportHandler::ReportMissionResultRequest{"daily", true})
                                                        .Dump());
    EXPECT_EQ(communication.sent[5].payload.Dump(),
              net::JsonObjectInterfaceAdapter::FromClass(NotifyHeadshotHandler::NotifyHeadshotHandlerRequest{"weekly"})
                  .Dump());
    // The gold of 5000000000 lies above 4294967295, the largest unsigned 32-bit value. It comes
    // back whole only if the field and the reader both use a wider type.
    const auto prize = net::JsonObjectInterfaceAdapter::ToClass<PrizeHandler::RetrieveResponse>(
        JsonValue::Parse(R"({"code":"KVX-200","tournament":"t1","rank":3,"gold":5000000000})"));
    EXPECT_EQ(Format("{0} {1} {2}", prize.tournament, prize.rank, prize.gold), "t1 3 5000000000");
    // Within one handler the start of a level is critical and the report of its result is not; the
    // table works by action and not by handler.
    EXPECT_TRUE(CriticalRoutesTable::IsCriticalRoute("metagame.zivazAruHandler.startLevel"));
    EXPECT_FALSE(CriticalRoutesTable::IsCriticalRoute("metagame.zivazAruHandler.reportLevelResult"));
}

TEST(DezivesVaultHandlerWire, SendsTheOpeningsAsTheTierAndGivesAnEmptyListWhenTheAnswerHasNoWeapons) {
    RecordingCommunication communication;
    offers::DezivesVaultHandler vault(communication);
    // The answer has no weapon list and no gems. They must read as an empty list and as 0, which
    // gives "True 0 5000000000 0 7"; the gold again needs more than 32 bits.
    communication.answer = JsonValue::Parse(R"({"code":"KVX-200","currencyReward":{"gold":5000000000,"tokens":7}})");
    std::vector<std::string> heard;
    vault.BreakVault(
        [&](bool success, const std::vector<std::string>& weapons, const std::optional<CurrencyReward>& reward) {
            // A failed ASSERT_TRUE leaves only this lambda, not the test. It guards the reward
            // accesses below, and the comparison of the list then fails as well because the line
            // is absent.
            ASSERT_TRUE(reward);
            heard.push_back(
                Format("{0} {1} {2} {3} {4}", success, weapons.size(), reward->gold, reward->gems, reward->tokens));
        },
        3, 0.5F, "B", true);
    // An answer without currencies hands none over, rather than a reward of zeros.
    communication.answer = JsonValue::Parse(R"({"code":"KVX-500","weaponIds":["rifle"]})");
    // This answer has a failing code but does list a weapon, and the weapon is still handed over.
    // The verdict and the content are independent here, so a caller must check the verdict itself.
    vault.BreakVault(
        [&](bool success, const std::vector<std::string>& weapons, const std::optional<CurrencyReward>& reward) {
            heard.push_back(Format("{0} {1} {2}", success, weapons.empty() ? "" : weapons[0], reward.has_value()));
        },
        0, 0, "", false);
    EXPECT_EQ(heard, (std::vector<std::string>{"True 0 5000000000 0 7", "False rifle False"}));
    ASSERT_EQ(communication.sent.size(), 2U);
    EXPECT_FALSE(communication.sent[0].parallel);
    EXPECT_EQ(communication.sent[0].route, "metagame.dezivesVaultHandler.breakDezivesVault");
    // The body keeps the order of the call's arguments after the callback: 3 as currentTier, 0.5
    // as fillAmount, "B" as testGroup and the flag last.
    EXPECT_EQ(communication.sent[0].payload.Dump(),
              R"({"currentTier":3,"fillAmount":0.5,"testGroup":"B","plus7Dezive":true})");
}

TEST(ProgressiveDiscountHandlerWire, AMismatchIsValidWithTheServersStepAndARewardNeedsItsItems) {
    RecordingCommunication communication;
    offers::ProgressiveDiscountHandler discount(communication);
    std::vector<std::string> heard;
    // Sets the answer and then sends the same question, so that the lines differ only through what
    // the server replied.
    const auto validate = [&](const char* answer) {
        communication.answer = JsonValue::Parse(answer);
        discount.ValidateDiscountProgress("gems.pack.2", 3, [&](bool valid, const std::string& product, int level) {
            heard.push_back(Format("{0} {1} {2}", valid, product, level));
        });
    };
    // The server's ladder differs: its own pack and step come back, and the client takes them.
    validate(R"({"code":"KVX-PPD-001","originalProductID":"gems.pack.5","level":0})");
    // Here the server confirms the very pack and step that were sent, whereas the reply before it
    // replaced gems.pack.2 at step 3 with gems.pack.5 at step 0. Both are valid, so a caller has
    // to take the returned values and not its own.
    validate(R"({"code":"KVX-200","originalProductID":"gems.pack.2","level":3})");
    // A plain failure brings neither product nor step. The callback receives an empty name and 0,
    // hence the two spaces in "False  0". That 0 is also a real step in the first answer, so only
    // the verdict tells them apart.
    validate(R"({"code":"KVX-500"})");
    // Without a callback the answer is only dropped.
    discount.ValidateDiscountProgress("gems.pack.2", 3);
    const auto claim = [&](const char* answer) {
        communication.answer = JsonValue::Parse(answer);
        discount.BuyDiscountReward([&](bool success, const std::optional<store::IapReward>& reward) {
            heard.push_back(Format("{0} {1}", success, reward ? std::to_string(reward->Gems) : "none"));
        });
    };
    // A reward needs both a success code and its items. The first claim has both and gives 40
    // gems; the second lacks the items and the third lacks the code, and both end as "False none".
    claim(R"({"code":"KVX-200","iapItems":{"gems":40}})");
    claim(R"({"code":"KVX-200"})");
    claim(R"({"code":"KVX-500","iapItems":{"gems":40}})");
    communication.answer = JsonValue::Parse(R"({"code":"KVX-500"})");
    discount.CancelDiscountProgress([&](bool success) { heard.push_back(Format("cancelled {0}", success)); });
    discount.CancelDiscountProgress();
    // Seven lines for nine requests: the validation and the cancellation that were sent without a
    // callback add nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"True gems.pack.5 0", "True gems.pack.2 3", "False  0", "True 40",
                                               "False none", "False none", "cancelled False"}));

    std::vector<std::string> sent;
    for (const auto& request : communication.sent)
        sent.push_back((request.parallel ? "parallel " : "") + request.route + " " + request.payload.Dump());
    EXPECT_EQ(
        sent[0],
        R"(metagame.postPurchaseDiscountHandler.validateDiscountProgress {"originalProductID":"gems.pack.2","level":3})");
    // Four validations come first, three with a callback and one without, so index 4 is the first
    // claim.
    EXPECT_EQ(sent[4], "metagame.postPurchaseDiscountHandler.buyDiscountReward {}");
    EXPECT_EQ(sent.back(), "metagame.postPurchaseDiscountHandler.cancelDiscountProgress {}");
    // The validation is critical while the purchase of the reward on the same handler is not.
    EXPECT_TRUE(CriticalRoutesTable::IsCriticalRoute("metagame.postPurchaseDiscountHandler.validateDiscountProgress"));
    EXPECT_FALSE(CriticalRoutesTable::IsCriticalRoute("metagame.postPurchaseDiscountHandler.buyDiscountReward"));
}

TEST(SpecialOfferHandlerWire, ASeenOfferGoesBesideTheQueueAndOnlyValidCompleteOffersAreRead) {
    RecordingCommunication communication;
    store::SpecialOfferData seen;
    // The id and the eligibility tag are taken from the offer, while the location is given by the
    // caller. No other field of the offer appears in the body.
    seen.Id = "spring";
    seen.EligibilityToolTag = "payers";
    SpecialOfferHandler(communication).SeeOffer(seen, "store");
    ASSERT_EQ(communication.sent.size(), 1U);
    EXPECT_TRUE(communication.sent[0].parallel);
    EXPECT_EQ(communication.sent[0].route, "metagame.specialOfferHandler.seeOffer");
    EXPECT_EQ(communication.sent[0].payload.Dump(),
              R"({"offerId":"spring","eligibilityToolTag":"payers","location":"store"})");

    // Four offers go in and two come out. The stale one is marked invalid, and the bare one is
    // valid but has neither contents nor a layout. An offer with empty contents and an empty main
    // offer, like the login one, is complete enough to be kept.
    const auto answer = net::JsonObjectInterfaceAdapter::ToClass<GetAllSpecialOffersResponse>(JsonValue::Parse(R"({
        "code": "KVX-200",
        "offers": [
            {"isValid": true, "offerId": "world", "productId": "sku.world", "isWorldOffer": true, "source": 3,
             "expireAt": 1900000000, "eligibilityToolTag": "tag", "recommendationId": "rec",
             "contents": {"currencies": {"gems": 120}},
             "storeLayout": {"titleId": "T", "title": {"en": "Spring"}, "mockPrice": 9, "mockProductId": "sku.mock",
                             "showFewLeft": true, "specialOfferLayout": "newcard",
                             "mainOffer": {"itemId": "gems", "offerType": "genericcurrencies"}}},
            {"isValid": false, "offerId": "stale", "contents": {}, "storeLayout": {"mainOffer": {}}},
            {"isValid": true, "offerId": "bare"},
            {"isValid": true, "offerId": "login", "source": 4, "contents": {}, "storeLayout": {"mainOffer": {}}}
        ]})"));
    const std::vector<store::SpecialOfferData> offers =
        SpecialOfferHandler::GetSpecialOfferDataFromAllSpecialOffersRequestResponse(answer);
    // The size is asserted because the lines below index both entries. They keep the order of the
    // answer, world before login.
    ASSERT_EQ(offers.size(), 2U);
    const store::SpecialOfferData& world = offers[0];
    EXPECT_EQ(world.Id, "world");
    EXPECT_EQ(world.Type, store::SpecialOfferType::WorldOffer);
    // The source is a number in the answer: 3 comes out as None here, while the login offer's 4
    // comes out as LoginRewards. A number without an entry of its own therefore does not remove
    // the offer.
    EXPECT_EQ(world.Source, store::OfferSource::None);
    EXPECT_TRUE(world.IsEnabled);
    EXPECT_EQ(world.EligibilityToolTag, "tag");
    EXPECT_EQ(world.RecommendationId, "rec");
    EXPECT_EQ(world.Contents.gems, 120);
    // The real product comes from the offer itself. The layout's mockProductId, sku.mock, must not
    // take its place, although the mock price beside it is carried over.
    EXPECT_EQ(world.Pricing.ProductId(), "sku.world");
    EXPECT_EQ(world.Pricing.MockPrice, 9);
    EXPECT_EQ(world.Layout.ExpiresAt, 1900000000);
    // The answer gives no number of purchases, so the single one is set by the conversion. The
    // flag on the next line also changes its name on the way, from showFewLeft to
    // ShowHighDemandTag.
    EXPECT_EQ(world.Layout.AvailablePurchases, 1);
    EXPECT_TRUE(world.Layout.ShowHighDemandTag);
    // The layout and the main offer's type arrive in lower case and are still matched to NewCard
    // and GenericCurrencies, so the comparison with the enum names ignores case.
    EXPECT_EQ(world.Layout.SpecialOfferLayout, store::SpecialOfferLayout::NewCard);
    EXPECT_EQ(world.Layout.MainOffer.offerType, store::MainSpecialOfferType::GenericCurrencies);
    EXPECT_EQ(offers[1].Id, "login");
    EXPECT_EQ(offers[1].Type, store::SpecialOfferType::SpecialOffer);
    EXPECT_EQ(offers[1].Source, store::OfferSource::LoginRewards);
}

TEST(SpecialOfferRecords, APayloadKeysItsCacheByAllItsFactsAndACacheExpiresTwentySecondsOnOnceDone) {
    const GetSpecialOfferPayload payload{.avgTkt = 3, .gems = 50, .installDate = 1700000000, .modelName = "phone"};
    // Equal payloads must hash alike, or a lookup could miss an entry that is there. After the
    // change only inequality is checked and not the hash, because two different payloads may share
    // one.
    GetSpecialOfferPayload other = payload;
    EXPECT_EQ(other, payload);
    EXPECT_EQ(other.Hash(), payload.Hash());
    other.modelName = "";
    EXPECT_NE(other, payload);
    // Fields that were never set are written as well, as 0 or as empty text, so the body has the
    // same keys for each payload.
    EXPECT_EQ(payload.ToJson().Dump(),
              R"({"eligibilityToolTag":"","modelName":"phone","avgTkt":3,"dslp":0,"playingTime":0,)"
              R"("installDate":1700000000,"gems":50,"topRegion":0})");

    // With the timestamp at 1000 the entry still holds at 1019 and has expired at 1020, so the
    // limit of 20 seconds is inclusive. Expiry alone is not enough for ExpiredAndDone: the status
    // must also be Finished, which keeps an entry whose fetch is still running.
    AllSpecialOffersDataCache cache{.timestamp = DateTime::FromUnixSeconds(1000)};
    EXPECT_FALSE(cache.Expired(DateTime::FromUnixSeconds(1019)));
    EXPECT_TRUE(cache.Expired(DateTime::FromUnixSeconds(1020)));
    EXPECT_FALSE(cache.ExpiredAndDone(DateTime::FromUnixSeconds(1020)));
    cache.status = static_cast<int>(CacheStatus::Finished);
    EXPECT_TRUE(cache.ExpiredAndDone(DateTime::FromUnixSeconds(1020)));
}

TEST(EnergyConfigRecord, OnlyTheTwoSubscriptionNamesBoostAnEnergy) {
    using enum subscriptions::SubscriptionType;
    EnergyConfig config;
    EXPECT_TRUE(config.GetSubscriptionPlans().empty());
    // The result is a set, so the repeated "premium" counts once, and "vip" is left out without an
    // error. The next assignment must change the result, which means that the plans cannot be
    // remembered from an earlier call.
    config.subscriptionPlans = {"premium", "Premium", "vip", "premiumPlus", "premium"};
    EXPECT_EQ(config.GetSubscriptionPlans(), (std::set{Premium, PremiumPlus}));
    config.subscriptionPlans = {"premiumPlus"};
    EXPECT_EQ(config.GetSubscriptionPlans(), (std::set{PremiumPlus}));
}

TEST(MonetizationConfigRecord, ASegmentNumbersItsCriteriaFromOneAndNamesTheirOperatorsInWords) {
    // The first criterion has a known operator and the second an unknown one. The sign "<="
    // becomes LessOrEqual, while "~" becomes empty text and its criterion stays in the structure.
    const Segment segment{"big-spenders", {{"dslp", "<=", "7"}, {"pu", "~", "true"}}};
    const google::protobuf::Struct written = segment.GetStruct();

    EXPECT_EQ(written.fields().at("id").string_value(), "big-spenders");
    const auto& criteria = written.fields().at("criteria").struct_value().fields();
    // The criteria are an object with numbered keys and not a list, so their order lives in the
    // names criterion1 and criterion2. The size is asserted before they are looked up, because
    // at() on a protobuf map fails a check when the key is absent.
    ASSERT_EQ(criteria.size(), 2U);
    const auto& first = criteria.at("criterion1").struct_value().fields();
    EXPECT_EQ(first.at("field").string_value(), "dslp");
    EXPECT_EQ(first.at("operator").string_value(), "LessOrEqual");
    // The value stays text even where it looks like a number.
    EXPECT_EQ(first.at("value").string_value(), "7");
    EXPECT_EQ(criteria.at("criterion2").struct_value().fields().at("operator").string_value(), "");
}

// The answers keep the server's snake-case keys; a fetch without the player's figures leaves them absent.
TEST(MonetizationConfigRecord, TheAnswerReadsThePlayersFiguresUnderTheirOwnKeysAndOnlyWhenSent) {
    const auto answer = net::JsonObjectInterfaceAdapter::ToClass<GetMonetizationConfigsResponse>(JsonValue::Parse(
        R"({"code":"KVX-200","monetizationConfigs":{"playerProperties":{"country_locale":"fr-FR","pu_iap":true,)"
        R"("formula_30_percent_max_ticket_plus_70_percent_avg_ticket":2.5},"segments":[{"id":"s1"}]}})"));
    ASSERT_TRUE(answer.monetizationConfigs.playerProperties);
    EXPECT_EQ(answer.monetizationConfigs.playerProperties->country_locale, "fr-FR");
    EXPECT_TRUE(answer.monetizationConfigs.playerProperties->pu_iap);
    // The value 2.5 has an exact binary form, so comparing floats for equality is sound here.
    EXPECT_EQ(answer.monetizationConfigs.playerProperties->formula_30_percent_max_ticket_plus_70_percent_avg_ticket,
              2.5F);
    // The segments are optional, and an absent list differs from an empty one. The assertion
    // guards the access to the first entry below.
    ASSERT_TRUE(answer.monetizationConfigs.segments);
    EXPECT_EQ(answer.monetizationConfigs.segments->front().id, "s1");

    // The answer is a success whose configuration object is empty. Both parts must then be absent,
    // so that a caller cannot mistake default figures for the player's own.
    const auto bare = net::JsonObjectInterfaceAdapter::ToClass<GetMonetizationConfigsResponse>(
        JsonValue::Parse(R"({"code":"KVX-200","monetizationConfigs":{}})"));
    EXPECT_FALSE(bare.monetizationConfigs.playerProperties);
    EXPECT_FALSE(bare.monetizationConfigs.segments);
}

TEST(ProfileRecords, BoostsAreFoundInAnyCaseAndAModExpiresOnlyWithADateInThePast) {
    PlayerProfile profile;
    EXPECT_EQ(profile.Decal(), nullptr);
    EXPECT_EQ(profile.Pattern(), nullptr);
    // The pattern stands first and both types are written in odd case, so a lookup by position or
    // by exact text would return the wrong boost or none.
    profile.temporaryBoosts = {{.boostId = "p", .type = "PATTERN"}, {.boostId = "d", .type = "dEcAl"}};
    ASSERT_NE(profile.Decal(), nullptr);
    EXPECT_EQ(profile.Decal()->boostId, "d");
    EXPECT_EQ(profile.Pattern()->boostId, "p");

    // The clock is read once and both dates are set around that reading. One second before it is
    // certainly past, and 60 seconds after it leave the test enough time to finish.
    const std::int64_t now = core::TrustedClock::UtcNow().ToUnixSeconds();
    // A zero date means no expiry and not a date in 1970, so such a mod never expires. Slot 0 is a
    // real slot and counts as equipped; a record whose slot was never set does not, as the last
    // check shows.
    const PlayerModInfo endless{.equippedSlot = 0, .expireDateUnix = 0};
    EXPECT_FALSE(endless.HasExpirationDate());
    EXPECT_FALSE(endless.Expired());
    EXPECT_TRUE(endless.IsEquipped());
    EXPECT_TRUE(PlayerModInfo{.expireDateUnix = now - 1}.Expired());
    EXPECT_FALSE(PlayerModInfo{.expireDateUnix = now + 60}.Expired());
    EXPECT_FALSE(PlayerModInfo{}.IsEquipped());
}

TEST(ProfileRecords, TheProfileFetchAsksByTheUserIdAlone) {
    // The text is compared whole, so any further field that the payload began to send would show
    // up here.
    EXPECT_EQ(PlayerSyncHandler::PlayerProfileSyncPayload{.userId = "6f1c-2a"}.ToJson().Dump(),
              R"({"userId":"6f1c-2a"})");
}

TEST(ProfileRecords, AFilteredCostKeepsOnlyThePaidCurrency) {
    // All four kinds of cost are filled, so each row also proves that the other three are cleared.
    // None is the exception and returns the cost unchanged, without filtering anything.
    const Cost cost{.gold = 100, .gems = 5, .tokens = 3, .currency = {.name = "tickets", .cost = 2}};
    const struct {
        Currency paid;
        Cost filtered;
    } cases[] = {
        {Currency::Gold, {.gold = 100}},  {Currency::Gem, {.gems = 5}},
        {Currency::Token, {.tokens = 3}}, {Currency::GenericCurrency, {.currency = {.name = "tickets", .cost = 2}}},
        {Currency::None, cost},
    };
    for (const auto& [paid, filtered] : cases)
        EXPECT_EQ((CostFilter{cost, paid}.FilteredCost()), filtered) << EnumName(paid);
    // The patent is kept as a plain number and becomes an enum only in the accessor: 17 gives
    // GoldenSkull. Inserting an enum value before it would shift that meaning.
    EXPECT_EQ(BuyRequirements{.requiredPatent = 17}.RequiredPatentEnum(), pvp::Patent::GoldenSkull);
}

using TitledBundle = EngineTest;

TEST_F(TitledBundle, IsTitledByItsFirstThingWithTokensBeforeGems) {
    using localization::Localization;
    // The two names must differ, otherwise the expectations below could not tell which currency
    // gave the title.
    ASSERT_NE(Localization::Get("PvPCurrencyName"), Localization::Get("HardCurrencyName"));
    // An amount of 0 is passed over, and the tokens win although there are more gems. With a
    // single gold piece, as on the next line, gold comes before both. The amounts do not matter,
    // only which of them are above zero.
    EXPECT_EQ((IAPItems{.gold = 0, .gems = 10, .tokens = 5}.GetTitle()), Localization::Get("PvPCurrencyName"));
    EXPECT_EQ((IAPItems{.gold = 1, .gems = 10, .tokens = 5}.GetTitle()), Localization::Get("SoftCurrencyName"));
    EXPECT_EQ((IAPItems{.gems = 10}.GetTitle()), Localization::Get("HardCurrencyName"));
    // A bundle without currencies has an empty title, so whoever shows it has to cope with no
    // text.
    EXPECT_EQ(IAPItems{}.GetTitle(), "");
    EXPECT_EQ((CurrencyReward{.gold = 1, .gems = 2, .tokens = 3}.ToString()), "Gold: 1; Gems: 2; Tokens: 3");
}

TEST(ProfileRecords, EnergyTypesNameTheirModesAndTellOnlyARealChange) {
    EXPECT_EQ(EnergyTypes::GetEnergyTypeForGameMode(GameMode::ZivazAru), "zivazAru");
    EXPECT_EQ(EnergyTypes::GetEnergyTypeForGameMode(GameMode::PVP), "arena");
    // A mode without an energy of its own falls back to singlePlayer. The opposite direction has a
    // fallback too: "halloween" leads to Default, so the two lookups are not inverses of each
    // other.
    EXPECT_EQ(EnergyTypes::GetEnergyTypeForGameMode(GameMode::Undefined), "singlePlayer");
    EXPECT_EQ(EnergyTypes::GetGameMode("halloween"), GameMode::Default);
    EXPECT_EQ(EnergyTypes::GetGameMode("arena"), GameMode::PVP);

    // The current type is shared by the whole process, so it is remembered here and set back
    // before the test ends. The expected changes also need it to be something other than Christmas
    // at the start.
    const std::string before = EnergyTypes::CurrentEnergyType();
    std::vector<std::string> changes;
    Tracked listener;
    EnergyTypes::OnEnergyTypeChanged().Subscribe(
        &listener, [&](const std::string& from, const std::string& to) { changes.push_back(from + ">" + to); });
    // Setting the type that is already current must stay silent, so three calls give only two
    // changes. Each change carries the old type first and the new one second.
    EnergyTypes::SetCurrentEnergyType(before);
    EnergyTypes::SetCurrentEnergyType(EnergyTypes::Christmas);
    EnergyTypes::SetCurrentEnergyType(before);
    // The event lives longer than this test, while the handler refers to a local list, so the
    // handler is removed before the list goes.
    EnergyTypes::OnEnergyTypeChanged().UnsubscribeAll(&listener);
    EXPECT_EQ(changes, (std::vector<std::string>{before + ">christmas", "christmas>" + before}));
}

/// Holds the catalogue's refreshes, as the initializer does in the game.
class RefreshHost final : public Component {};
KARVEX_COMPONENT(RefreshHost);

using CatalogueRefresh = EngineTest;

TEST_F(CatalogueRefresh, FailuresAreRetriedSoonerThenTheCatalogueIsKeptAndRefreshedEveryHalfHour) {
    RecordingCommunication communication;
    communication.answer = JsonValue::Parse(R"({"code":"KVX-000","msg":"offline"})");
    StoreHandler store(communication);
    // The first fetch goes out within this call and fails at once, because the recorder answers
    // immediately. The component passed in carries the later refreshes, so they depend on the
    // engine being stepped.
    store.GetItems(Add<RefreshHost>());
    const auto fetches = [&] { return communication.sent.size(); };
    EXPECT_EQ(fetches(), 1U);
    // The catalogue is read through static functions and stays null until a fetch has succeeded.
    // Callers must expect null from both of them.
    EXPECT_EQ(StoreHandler::Items(), nullptr);
    EXPECT_EQ(StoreHandler::GetItemOrDefault("pack"), nullptr);

    // Waits of 1, 2 and 4 seconds after the three failures.
    StepSeconds(0.9F);
    EXPECT_EQ(fetches(), 1U);
    // The steps stop just short of each wait and then pass it: 0.9 seconds bring no request, and
    // 1.1 in all bring the second. The same is done around 2 seconds with 1.8 and 2.1, and around
    // 4 with 3.6 and 4.1.
    StepSeconds(0.2F);
    EXPECT_EQ(fetches(), 2U);
    StepSeconds(1.8F);
    EXPECT_EQ(fetches(), 2U);
    StepSeconds(0.3F);
    EXPECT_EQ(fetches(), 3U);
    // The answer changes before the fourth fetch is due, so that fetch is the first to succeed.
    // The id "pack" appears under gold and under gems, and the entry read first is the one that is
    // kept.
    communication.answer =
        JsonValue::Parse(R"({"code":"KVX-200","items":{"gold":{"item0":{"id":"pack","name":"first"}},)"
                         R"("gems":{"item0":{"id":"pack","name":"second"}}}})");
    StepSeconds(3.6F);
    EXPECT_EQ(fetches(), 3U);
    StepSeconds(0.5F);
    // From here on a catalogue is expected, and the assertions stop the test before the name is
    // read through a null pointer.
    ASSERT_EQ(fetches(), 4U);
    ASSERT_NE(StoreHandler::GetItemOrDefault("pack"), nullptr);
    EXPECT_EQ(StoreHandler::GetItemOrDefault("pack")->name, "first");

    // A failure keeps the catalogue, and the delay starts again from one second.
    communication.answer = JsonValue::Parse(R"({"code":"KVX-000","msg":"offline"})");
    StepSeconds(1799, 0.25F);
    EXPECT_EQ(fetches(), 4U);
    // The 1799 seconds before this stay below the half hour of 1800, and these 1.2 pass it. Both
    // use a coarser step of a quarter second, which keeps the number of steps for half an hour
    // small.
    StepSeconds(1.2F, 0.25F);
    EXPECT_EQ(fetches(), 5U);
    EXPECT_NE(StoreHandler::GetItemOrDefault("pack"), nullptr);
    StepSeconds(0.3F);
    EXPECT_EQ(fetches(), 5U);
    // The sixth request comes within about a second of the fifth. Had the delay gone on growing
    // from the earlier 4 seconds, the count would still be five here.
    StepSeconds(0.4F);
    EXPECT_EQ(fetches(), 6U);
}

}  // namespace
}  // namespace karvex::metagame
