/*
 * Tests of offer popups, from the server's rule to the granted reward, and of the controllers that
 * sell the offers. The PopupOffers tests run the game against the test server: Open scripts a
 * rule, the config fetch brings the popup in, and going to the home screen shows it. The
 * OfferControllers tests leave the server out: Stored hands a popup to a ResourceManager through a
 * scripted worker, Open builds its controller on a scripted view, and Tap sends the links that a
 * page would send. Much of the work finishes on later frames, so the tests run the game for a
 * while or until a condition holds before they check.
 */
#include <filesystem>

#include "backend/backend.h"
#include "base/errors.h"
#include "base/files.h"
#include "engine/device/settings.h"
#include "engine/http/http.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/video/video_clip.h"
#include "engine/video/video_player.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/liveops/native_view_controller.h"
#include "game/liveops/popup_api.h"
#include "game/liveops/popup_offers.h"
#include "game/liveops/popup_scheduler.h"
#include "game/liveops/popup_store.h"
#include "game/liveops/popup_tool.h"
#include "game/menus/menus_screen.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/remoteconfig/eligibility_tool.h"
#include "game/remoteconfig/personal_offers_rewards_service.h"
#include "game/remoteconfig/popup_tool_offer_executor.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/iap_reward.h"
#include "game/store/store.h"
#include "popup_fakes.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::liveops {
namespace {

namespace fs = std::filesystem;

// The store's price, the redeem request and the repeated purchase are all checked against this one
// product.
constexpr const char* OfferSku = "com.brisvale.karvex.specialoffer5";

class PopupOffers : public GameTest {
protected:
    /// A veteran in the menus, with a rule that shows the sample offer popup once when the home screen opens.
    void Open() {
        Boot(Veteran);
        // Both criteria must hold. The first compares the event's screen name with Home; the
        // second wants the counter of action 9 to be 0, so the popup stops matching once the
        // action has been counted. The payload is a JSON text inside the JSON, hence the escaped
        // quotes.
        Game().Server().RunScript(JsonValue::Parse(R"([
          {"setSection": {"name": "VornRemoteActions", "value": {"enabled": true, "apiToken": "offers-token",
            "rules": {"90": {"enabled": true}}}}},
          {"setRecord": {"kind": "remoteActions", "id": "rules", "value": {
            "triggers": [{"id": 9, "event_name": "ScreenShow2", "rules": [
              {"id": 90, "criteria": [{"id": 900}, {"id": 901}], "action": {"id": 9}}]}],
            "criteria": [
              {"id": 900, "operation": ["!event.ScreenName", "$EQ", "Home"]},
              {"id": 901, "operation": ["!counter.sessions.1.actions.9", "$EQ", "0"]}],
            "actions": [{"id": 9, "type": "liveops-popup", "payload": "{\"popupId\":\"spring_offer\"}",
                         "composable": true}]}}}
        ])"));
        // The fetch has to follow the script, or the game would read a config without the rule.
        App::BackendRemoteConfig().FetchConfig();
        // Waits for the popup to be stored, not shown. A failed ASSERT leaves only this helper,
        // and the calling test would still go on.
        ASSERT_TRUE(Game().RunUntil([] { return Ready("spring_offer"); }));
    }

    static PopupTool* Tool() { return App::EligibilityToolManager().GetPopupTool(); }
    static bool Ready(const std::string& id) {
        // Polled while the game is still starting, so a missing tool or store counts as not ready
        // instead of being dereferenced.
        return Tool() && Tool()->Resources() && Tool()->Resources()->IsPopupIdOnList(id);
    }
    static std::string Visible() {
        // An empty string also stands for a tool or scheduler that does not exist yet, so a test
        // that waits for it to be empty should first have seen an id.
        return Tool() && Tool()->GetScheduler() ? Tool()->GetScheduler()->VisiblePopupId() : "";
    }

    /// Taps the popup's button whose text starts so.
    void Click(std::string_view start) {
        // Matches by the start of the text because the price follows it, as in "Buy for" and then
        // the store's price. The first match ends the search; without one the test fails with the
        // text that was sought.
        const Ref<SceneObject> root = Game().Find("Popup canvas");
        ASSERT_TRUE(root);
        for (Button* button : root->GetComponentsInChildren<Button>()) {
            for (Label* label : button->GetSceneObject().GetComponentsInChildren<Label>()) {
                if (label->Text().starts_with(start)) return button->Clicked();
            }
        }
        FAIL() << "no button says " << start;
    }

    JsonValue ServerPopups() {
        JsonValue state;
        // Takes the first player in the world, which suits a test with a single player. The value
        // is copied out inside the call, so the caller does not hold on to the world itself.
        Game().Server().WithWorld(
            [&](backend::World& world) { state = world.players.begin()->second.features["popups"]; });
        return state;
    }
};

TEST_F(PopupOffers, AServedOfferPopupOverHomeIsBoughtAndGrantedOnce) {
    Open();
    // The page is read before the home screen opens, since showing the popup is what replaces the
    // placeholder with a price.
    const std::string page = ReadFile(Game().DataPath() / "_popupTool" / "spring_offer" / "index.html");
    EXPECT_NE(page.find("{{offer-price-1}}"), std::string::npos) << "the price is written in when it shows";

    GotoMenus(menus::MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil([] { return Visible() == "spring_offer"; }));
    Game().Seconds(0.5);
    Game().ExpectText("Winter operations pack");
    // The expected price comes from the store, so the test checks that page and store agree
    // without fixing an amount.
    const std::string price = App::Store().GetPrice(OfferSku);
    Game().ExpectText("Buy for " + price);
    Game().ExpectText("300 diamonds and 25,000 gold");
    const Ref<SceneObject> video = Game().Find("Video");
    ASSERT_TRUE(video);
    const VideoPlayer* player = video->GetComponent<VideoPlayer>().Get();
    ASSERT_TRUE(player);
    // Frames are compared over one second. At 15 a second about 15 are due, and asking for 14
    // leaves room for where in a frame the count began.
    const int framesBefore = player->FramesShown();
    Game().Seconds(1);
    EXPECT_EQ(player->Error(), "");
    EXPECT_GE(player->FramesShown(), framesBefore + 14) << "the served video plays at its 15 frames a second";
    ASSERT_TRUE(player->Target());
    EXPECT_TRUE(player->Target()->IsRenderTarget()) << "the 400-wide clip plays into the panel's render texture";
    EXPECT_EQ(player->Target()->Width(), NativePopupRenderer::VideoWidth);
    EXPECT_EQ(player->Target()->Height(), NativePopupRenderer::VideoHeight);
    // Compares the pointers: the image must draw the very texture that the player writes to, not
    // one of the same size.
    EXPECT_EQ(video->GetComponent<Image>()->GetTexture().Get(), player->Target().Get());
    Game().Screenshot("/tmp/liveops_offer.png");

    std::optional<store::IapReward> shown;
    auto& rewards = app::Holdings::Get<PersonalOffersRewardsService>();
    const Tracked listener;
    // Subscribed before the tap so that the purchase's reward cannot be missed; the listener is
    // the key by which it is unsubscribed at the end.
    rewards.eventAction.Subscribe(&listener, [&](const store::IapReward& reward) { shown = reward; });
    // The balance before the purchase is the base for both later checks, the amount gained and the
    // repeat that must add nothing.
    const int gems = App::User().HardCurrency();
    Click("Buy for");
    ASSERT_TRUE(Game().RunUntil([] { return Visible().empty(); }, 5)) << "a bought offer closes its popup";
    // What it gave is presented as the store's packs present theirs, in the amounts that the page named.
    Game().Wait("GetIt", 10);
    // The two rewards are presented one after the other: coins first, then diamonds after a tap on
    // GetIt. After the second tap the button has to be gone, which shows that no third reward
    // follows.
    Game().Seconds(1);
    Game().ExpectText("+25,000 coins");
    Game().Screenshot("/tmp/liveops_offer_thanks.png");
    Game().Tap("GetIt");
    Game().Seconds(2);
    Game().ExpectText("+300 diamonds");
    Game().Tap("GetIt");
    Game().ExpectGone("GetIt");
    // The diamonds that the page names are those that the wallet shows: the stored amount at the display scale.
    EXPECT_EQ(App::UiHardCurrencyMultiplier().GetDisplayValue(std::int64_t{App::User().HardCurrency() - gems}), 300);
    ASSERT_TRUE(shown.has_value()) << "the purchase's reward is raised for the game to show";
    // The reward holds the stored amount. 30 stored diamonds are displayed as 300, the number that
    // the page names.
    EXPECT_EQ(shown->Gems, 30);
    // Emptied first, so that a value after ShowRewards could only come from a second raise of the
    // same reward.
    shown.reset();
    rewards.ShowRewards();
    EXPECT_FALSE(shown.has_value()) << "a shown reward is no longer pending";
    rewards.eventAction.UnsubscribeAll(&listener);

    const auto requests = Game().Server().Requests("metagame.iapHandler.redeem");
    // One purchase must make exactly one redeem request; the fields below tie it to the offer and
    // its product.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body["offerId"].AsString(), "spring_ops_pack");
    EXPECT_EQ(requests[0].body["productId"].AsString(), OfferSku);
    EXPECT_EQ(ServerPopups()["bought"], JsonValue::Array({"spring_ops_pack"}));
    const auto cta = analytics::LoggedEvents("popuptool:cta-popups-success");
    ASSERT_EQ(cta.size(), 1u);
    EXPECT_EQ(cta[0]["parameters"]["path"].AsString(), "buyoffer");

    // The same offer bought again by any road grants nothing more, and its popup is no longer served.
    bool answered = false;
    PopupToolOfferExecutor executor;
    // The answer for an offer already bought is still true, since the wait below ends only on
    // that. The proof that nothing more was granted is the balance, which stays at the earlier
    // amount plus 30.
    executor.BuyOffer("spring_ops_pack", OfferSku, {}, [&](bool bought) { answered = bought; });
    ASSERT_TRUE(Game().RunUntil([&] { return answered; }));
    EXPECT_EQ(App::User().HardCurrency(), gems + 30);
    Relaunch();
    App::BackendRemoteConfig().FetchConfig();
    // Waits for the logged failure of the download, which shows that the request was made and came
    // back without the popup. Checking Ready straight after the relaunch would pass before
    // anything had been asked.
    ASSERT_TRUE(
        Game().RunUntil([] { return !analytics::LoggedEvents("popuptool:download-requested-failed").empty(); }));
    EXPECT_FALSE(Ready("spring_offer"));
}

TEST_F(PopupOffers, ACapOnServesAndAnUnknownPlayerAreKeptByTheService) {
    Boot(Veteran);
    // Asks the service over HTTP, past the game's own popup tool, so each call is one serve. It
    // returns the ids in the order of the answer. A reply that never comes is reported by EXPECT,
    // because ASSERT cannot be used in a function that returns a value.
    const auto served = [&](const std::string& playerId) {
        std::optional<HttpResponse> reply;
        http::Get(Game().Server().Url() + "api/v1/games/5/popups?ids=spring_offer&ids=welcome&playerId=" + playerId,
                  [&](const HttpResponse& response) { reply = response; });
        EXPECT_TRUE(Game().RunUntil([&] { return reply.has_value(); }));
        const JsonValue answer = JsonValue::Parse(reply ? reply->body : "{}");
        std::vector<std::string> ids;
        for (const JsonValue& popup : answer["popups"].Items()) ids.push_back(popup["id"].AsString());
        return ids;
    };
    const std::string me = App::UserId();
    // Uses up the cap: five calls return both popups, and the sixth, below, returns only the
    // welcome popup.
    for (int serve = 0; serve < 5; ++serve)
        EXPECT_EQ(served(me), (std::vector<std::string>{"spring_offer", "welcome"})) << serve;
    EXPECT_EQ(served(me), std::vector<std::string>{"welcome"}) << "five serves at most";
    EXPECT_EQ(served("someone-else"), std::vector<std::string>{"welcome"}) << "an offer is for a known player";
    // Seven calls were made in all, but the sixth and the stranger's left the offer out and are
    // not counted.
    EXPECT_EQ(ServerPopups()["served"]["spring_offer"].AsInt(), 5);
}

TEST_F(PopupOffers, OffersAreValidWhileTheStoreCanStartAPurchase) {
    CreateApp();
    Connect();
    PopupToolOfferExecutor executor;
    std::vector<bool> answer;
    // The answer is checked on the next line with no frame run between, so the executor has to
    // call back before it returns.
    executor.ValidateOffers({"a", "b", "c"}, [&](const std::vector<bool>& valid) { answer = valid; });
    EXPECT_EQ(answer, (std::vector<bool>{true, true, true}));
    // From here the store cannot start a purchase. The answer still holds three values from the
    // first call, so finding it empty proves that the callback ran again, with an empty list
    // instead of three times false.
    Settings::Override("purchases", R"({"sandbox": false})");
    executor.ValidateOffers({"a", "b", "c"}, [&](const std::vector<bool>& valid) { answer = valid; });
    EXPECT_TRUE(answer.empty());
    bool called = false;
    executor.BuyOffer("a", "com.brisvale.karvex.unknown", {}, [&](bool) { called = true; });
    // Gives a late callback time to arrive; without the wait the check would pass even if one were
    // on its way.
    Game().Seconds(0.5);
    EXPECT_FALSE(called) << "a SKU that the store does not sell ends the request silently";
}

TEST_F(PopupOffers, TheServedVideoIsReadFrameAfterFrameAndBadBytesAreRefused) {
    CreateApp();
    std::filesystem::path root;
    Game().Server().WithWorld([&](backend::World& world) { root = world.RootFolder(); });
    const std::string bytes = ReadFile(root / "content/backend/popups/scope_sweep.webm");
    VideoClip clip(bytes);
    EXPECT_EQ(clip.Width(), 400);
    EXPECT_EQ(clip.Height(), 160);
    // 30 frames at 15 a second make the two seconds checked next.
    EXPECT_EQ(clip.FrameCount(), 30u);
    EXPECT_NEAR(clip.Duration(), 2.0, 0.002) << "the file counts in whole milliseconds";
    std::vector<double> times;
    Bitmap first;
    // Next gives an empty result after the last frame, which ends the loop. The first frame's
    // pixels are kept for the colour checks and for the comparison after Rewind.
    while (auto frame = clip.Next()) {
        if (times.empty()) first = frame->pixels;
        times.push_back(frame->time);
        ASSERT_EQ(frame->pixels.width, 400);
        ASSERT_EQ(frame->pixels.pixels.size(), 400u * 160u);
    }
    ASSERT_EQ(times.size(), 30u);
    // A frame lasts 66.7 ms, which whole milliseconds round to 67, so the tolerance of one
    // millisecond covers the rounding.
    EXPECT_NEAR(times[1] - times[0], 1.0 / 15, 1e-3);
    // Row 0 is the bottom: the skyline is dark, the sky above it light.
    EXPECT_LT(first.At(0, 2).r, 60);
    // Row 157 of 160 lies just under the top edge, so an image read upside down would fail this
    // pair of checks.
    EXPECT_GT(first.At(0, 157).b, 80);
    clip.Rewind();
    EXPECT_EQ(clip.Next()->pixels.pixels, first.pixels) << "a rewound clip starts over from its key frame";

    // Covers no bytes, bytes of another kind, and the real file cut off at 3000 and at 40 bytes.
    for (const std::string& bad :
         {std::string(), std::string("not a video at all"), bytes.substr(0, 3000), bytes.substr(0, 40)}) {
        // Opening and reading stand in one block because a cut file may be refused at either step;
        // what matters is that a FormatError comes before the clip ends as if it were whole.
        EXPECT_THROW(
            {
                VideoClip broken(bad);
                while (broken.Next()) {
                }
            },
            FormatError)
            << bad.size() << " bytes";
    }
}

/// An executor that sells from a script.
class ScriptedOffers final : public ILiveopsPopupOfferExecutor {
public:
    // The answer to ValidateOffers whatever ids are asked about, one entry an offer. It starts
    // empty, so a test that depends on it sets it before opening the popup.
    std::vector<bool> valid;
    std::vector<std::string> bought;

    // A price made from the SKU lets a test see on the page which offer each price belongs to.
    std::string GetLocalizedPriceFromSku(const std::string& sku) override { return "$" + sku; }
    void ValidateOffers(const std::vector<std::string>&,
                        std::function<void(const std::vector<bool>&)> result) override {
        result(valid);
    }
    void BuyOffer(const std::string& offerId, const std::string&, const std::string&,
                  std::function<void(bool)> result) override {
        // The purchase is noted before the result is given, and the result is given before
        // BuyOffer returns.
        bought.push_back(offerId);
        result(true);
    }
};

/// A view that loads every page at once and remembers what the controllers asked of it.
class ScriptedView final : public IWebViewController {
public:
    AtomicSignal<const WebViewMessage&>& OnMessageReceived() override { return _onMessageReceived; }
    AtomicSignal<>& OnExternalCloseCalled() override { return _onExternalCloseCalled; }
    AtomicSignal<const std::string&>& OnPageFailedToLoad() override { return _onPageFailedToLoad; }
    AtomicSignal<>& OnPageLoaded() override { return _onPageLoaded; }
    std::vector<int> inserted;
    std::vector<std::pair<int, int>> enabled;
    bool visible = false;
    /// False: like the native view, which cannot leave one offer's button on alone.
    bool canEnable = true;

    // The event is raised inside the call, so listeners must be subscribed before Load.
    void Load(const std::string&, const std::shared_ptr<IPopupData>&) override { OnPageLoaded()(); }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool IsVisible() const override { return visible; }
    bool IsInitialized() const override { return true; }
    bool IsLoading() const override { return false; }
    bool InsertOfferAction(int offerIndex) override {
        // Offers are numbered from 1 here, while EnableOffer below receives positions from 0.
        inserted.push_back(offerIndex);
        return true;
    }
    void Dispose() override { visible = false; }
    bool EnableOffer(int offerIndex, int numberOffers) override {
        // The refusal comes from the real native controller, not an imitation, so the test follows
        // what that view does. Such a call is not added to the enabled list.
        if (!canEnable)
            return NativeViewController(nullptr, NativePopupRenderer::Fonts(), 900)
                .EnableOffer(offerIndex, numberOffers);
        enabled.emplace_back(offerIndex, numberOffers);
        return true;
    }
    std::string Name() const override { return "ScriptedView"; }

private:
    AtomicSignal<const WebViewMessage&> _onMessageReceived;
    AtomicSignal<> _onExternalCloseCalled;
    AtomicSignal<const std::string&> _onPageFailedToLoad;
    AtomicSignal<> _onPageLoaded;
};

// Refuses each request with a 404 before the call returns, so the popups in these tests come only
// through Stored.
class NoPopupService final : public IApiClient {
public:
    void GetPopupsById(const std::vector<std::string>&, const std::string&, Success, Failure onError) override {
        onError({404, "none", ""});
    }
    void Resume() override {}
};

/// Three offers, each with a picture of its own for the same placeholder.
class OfferControllers : public GameTest {
protected:
    void SetUp() override {
        CreateApp();
        auto scripted = std::make_unique<ScriptedWorker>();
        // The address is taken before the worker moves into the ResourceManager. It serves to
        // raise the worker's events and holds only as long as the manager keeps the worker.
        _worker = scripted.get();
        _resources =
            std::make_unique<ResourceManager>(nullptr, std::function<std::string()>(), Game().DataPath() / "offers",
                                              std::make_shared<NoPopupService>(), nullptr, std::move(scripted), false);
    }
    // The worker belongs to the manager, so _worker must not be used after this.
    void TearDown() override { _resources.reset(); }

    /// As the worker tells the store of a popup: with the placeholder table of its pictures, one file a position.
    std::shared_ptr<IPopupData> Stored(std::shared_ptr<IPopupData> popup) {
        // No download runs here, so the folder for the page has to be made by hand.
        fs::create_directories(*_resources->GetPopupFolderPath(popup->Id()));
        // The three pictures share the key "pack", so the table has one entry, {{pack}}, with
        // a.png, b.png and c.png in that order. The place in the list is the place of the offer
        // the picture belongs to.
        Transformation table;
        for (const auto& image : *popup->Images())
            table["{{" + image->ImageKey() + "}}"].push_back(ImageFileName(*image));
        _worker->OnResourceDownloaded()({popup->Id(), popup, table, 0});
        return popup;
    }

    static PopupJsonData Record(const std::string& category) {
        PopupJsonData record;
        record.id = "deals";
        record.category = category;
        record.html =
            "<img src=\"{{pack}}\"><a id=\"trigger-offer-1\">{{offer-price-1}}</a>"
            "<a id=\"trigger-offer-2\">{{offer-price-2}}</a><a id=\"trigger-offer-3\">{{offer-price-3}}</a>";
        record.image = ImageData{"a.png", "", "pack"};
        // The order matches the offers below: the second offer, b, goes with b.png.
        record.images = std::vector<ImageData>{{"a.png", "", "pack"}, {"b.png", "", "pack"}, {"c.png", "", "pack"}};
        record.offers = {{"a", "sku.a"}, {"b", "sku.b"}, {"c", "sku.c"}};
        return record;
    }

    // Reads the page as it is on disk at the moment of the call, so after Open it has the prices
    // and the picture filled in.
    std::string Page() { return ReadFile(*_resources->GetPopupHtmlPath("deals")); }
    ResourceManager& Resources() { return *_resources; }

    /// Loads and shows the popup's controller.
    std::shared_ptr<PopupController> Open(const std::shared_ptr<IPopupData>& popup) {
        // The popup keeps its controller: opening it again uses the same one until ResetController
        // is called.
        auto controller =
            std::dynamic_pointer_cast<PopupController>(popup->CreateController(view, Resources(), true, &offers));
        // Subscribed before Load, because the view reports the page loaded inside that call. The
        // lambda holds a plain pointer, as a shared one kept in the controller's own signal would
        // keep the controller alive.
        controller->OnLoad().Subscribe(controller.get(), [shown = controller.get()] { shown->Show(); });
        controller->OnHide().Subscribe(controller.get(), [this] { ++hidden; });
        controller->OnError().Subscribe(controller.get(),
                                        [this](const std::string& error) { errors.push_back(error); });
        controller->Load();
        // Lets the work that is put off to later frames finish before the test looks at the view.
        Game().Seconds(0.3);
        return controller;
    }

    void Tap(int offer) {
        // Offer numbers in the link start at 1. The two frames give the purchase and the closing
        // time to take effect.
        view.OnMessageReceived()(WebViewMessage::FromLink("popuptool://buyoffer?offerIndex=" + std::to_string(offer)));
        Game().Frames(2);
    }

    ScriptedView view;
    ScriptedOffers offers;
    int hidden = 0;
    std::vector<std::string> errors;

private:
    ScriptedWorker* _worker = nullptr;
    std::unique_ptr<ResourceManager> _resources;
};

TEST_F(OfferControllers, APersonalOfferSellsItsFirstOfferOnlyAndClosesWhenBought) {
    const auto popup = Stored(PopupExtensions::CreatePopupDataObject(Record(PopupCategories::PersonalOffer)));
    // The category of the record decides the type of popup that is created.
    ASSERT_TRUE(dynamic_cast<PersonalOfferPopupData*>(popup.get()));
    const auto controller = Open(popup);
    ASSERT_TRUE(view.visible);
    // The three prices are written although only the first offer is on sale, and the picture is
    // the first in the table.
    EXPECT_EQ(Page(),
              "<img src=\"a.png\"><a id=\"trigger-offer-1\">$sku.a</a><a id=\"trigger-offer-2\">$sku.b</a>"
              "<a id=\"trigger-offer-3\">$sku.c</a>\n");
    // Only the first offer gets a buy action, so a tap on another is ignored and the popup stays
    // up.
    EXPECT_EQ(view.inserted, std::vector<int>{1});
    Tap(2);
    EXPECT_TRUE(offers.bought.empty()) << "its other offers are not on sale";
    EXPECT_TRUE(view.visible);
    Tap(1);
    EXPECT_EQ(offers.bought, std::vector<std::string>{"a"});
    EXPECT_FALSE(view.visible);
    EXPECT_EQ(hidden, 1);
}

TEST_F(OfferControllers, TheTimeOnShowIsTakenAtTheFirstLinkAndKeptForTheClose) {
    const auto popup = Stored(PopupExtensions::CreatePopupDataObject(Record(PopupCategories::PersonalOffer)));
    const auto controller = Open(popup);
    ASSERT_TRUE(view.visible);
    Game().Seconds(0.5);
    // This link sells nothing but is the first one, and so it fixes the time on show.
    Tap(2);
    ASSERT_TRUE(view.visible) << "an offer it does not sell leaves the popup up";
    Game().Seconds(2);
    view.OnMessageReceived()(WebViewMessage::FromLink("popuptool://close"));
    Game().Frames(2);
    const std::vector<JsonValue> dismissed = analytics::LoggedEvents("popuptool:popup-dismissed");
    ASSERT_EQ(dismissed.size(), 1u);
    EXPECT_EQ(dismissed[0]["parameters"]["reason"].AsString(), "dismissed-by-close-button");
    const std::string duration = dismissed[0]["parameters"]["impression_duration"].AsString();
    ASSERT_TRUE(duration.ends_with(".000")) << duration;
    // Reading stops at the point, so "800.000" gives 800. Open runs 0.3 seconds and the test 0.5
    // more, about 800 ms in all; with the later two seconds counted it would be about 2800 and
    // over the limit.
    const int milliseconds = std::stoi(duration);
    EXPECT_GE(milliseconds, 500) << duration;
    EXPECT_LT(milliseconds, 1500) << duration << ": the two seconds after the first link are not counted";
}

TEST_F(OfferControllers, ADecoyOfferSellsEachOfItsOffers) {
    const auto popup = Stored(PopupExtensions::CreatePopupDataObject(Record(PopupCategories::DecoyOffer)));
    ASSERT_TRUE(dynamic_cast<DecoyOfferPopupData*>(popup.get()));
    const auto controller = Open(popup);
    EXPECT_EQ(view.inserted, (std::vector<int>{1, 2, 3}));
    // One number below the first offer, one that is no number, one past the third offer, and a
    // link without the number. None may buy anything or close the popup.
    for (const char* link : {"popuptool://buyoffer?offerIndex=0", "popuptool://buyoffer?offerIndex=x",
                             "popuptool://buyoffer?offerIndex=4", "popuptool://buyoffer"}) {
        view.OnMessageReceived()(WebViewMessage::FromLink(link));
        EXPECT_TRUE(view.visible) << link << ": a broken button leaves the popup up";
    }
    EXPECT_TRUE(offers.bought.empty());
    // The third offer can be bought without the two before it, and one purchase closes the popup.
    Tap(3);
    EXPECT_EQ(offers.bought, std::vector<std::string>{"c"});
    EXPECT_FALSE(view.visible);
}

TEST_F(OfferControllers, RollingOffersOpenOneAfterAnotherFromTheFirstLeft) {
    EXPECT_FALSE(PopupExtensions::CreatePopupDataObject(Record(PopupCategories::RollingOffer)))
        << "switched off in this build";
    // The general creation gives null for this category, so the popup is built by its own factory.
    const auto popup = Stored(RollingOffersPopupDataFactory().CreatePopupData(Record(PopupCategories::RollingOffer)));
    int halted = 0;
    // Creates the controller ahead of Open to subscribe to an event that only this type has. Open
    // then receives the same controller, which is why the count has reached 1 after it. The popup
    // keeps it alive, so the plain pointer stays good.
    auto* rolling =
        dynamic_cast<RollingOffersPopupController*>(popup->CreateController(view, Resources(), true, &offers).get());
    ASSERT_TRUE(rolling);
    rolling->OnProcessHalted().Subscribe(rolling, [&] { ++halted; });
    // The first offer is no longer valid, so selling starts at b. Its position, 1 of 3, is what
    // EnableOffer receives, while the tap that buys it sends number 2.
    offers.valid = {false, true, true};
    const auto controller = Open(popup);
    EXPECT_EQ(halted, 1);
    EXPECT_NE(Page().find("src=\"b.png\""), std::string::npos) << "the first offer left shows its picture";
    EXPECT_EQ(view.enabled, (std::vector<std::pair<int, int>>{{1, 3}}));
    Tap(2);
    // Buying b switches on the next offer, at position 2, and the popup stays open for it.
    EXPECT_EQ(view.enabled.back(), std::make_pair(2, 3));
    EXPECT_TRUE(view.visible);
    Tap(3);
    EXPECT_EQ(offers.bought, (std::vector<std::string>{"b", "c"}));
    EXPECT_FALSE(view.visible) << "the last offer bought closes it";

    // Without the reset Open would use the finished controller again. The new one asks for the
    // valid offers afresh and, with none left, reports an error instead of showing.
    popup->ResetController();
    offers.valid = {false, false, false};
    Open(popup);
    EXPECT_EQ(errors, std::vector<std::string>{"rolling-offer-already-completed"});
    EXPECT_FALSE(view.visible);

    // A view that cannot switch one offer on alone would sell them out of order: the popup does not show.
    controller->Dispose();
    popup->ResetController();
    errors.clear();
    offers.valid = {true, true, true};
    // Set before the popup opens, so switching on the first offer already fails, and the failure
    // arrives as the controller's single error.
    view.canEnable = false;
    Open(popup);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find("EnableOffer is not implemented"), std::string::npos) << errors[0];
    EXPECT_FALSE(view.visible);

    // Switched off after the page showed: the bought offer is kept and the popup closes.
    popup->ResetController();
    errors.clear();
    view.canEnable = true;
    Open(popup);
    ASSERT_TRUE(view.visible);
    // The first offer was switched on when the page showed, so only the step to the second, after
    // the purchase of a, meets the refusal.
    view.canEnable = false;
    // The earlier closes in this test were counted too, so the count starts again to show that
    // this one hides the popup exactly once.
    hidden = 0;
    Tap(1);
    EXPECT_EQ(offers.bought.back(), "a");
    EXPECT_FALSE(view.visible);
    EXPECT_EQ(hidden, 1);
    // Unlike the refusal before the page showed, this one is not reported as an error, since the
    // purchase itself went through.
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace karvex::liveops
