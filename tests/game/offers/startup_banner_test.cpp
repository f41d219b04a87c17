#include <algorithm>
#include "backend/backend.h"
#include "backend/world.h"
#include "base/strings.h"
#include "engine/animation/clip_player.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/save/save_document.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/offer_impression.h"
#include "game/app/app.h"
#include "game/bundles/item_lookups.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/tournament_rewards.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/offers/banners/startup_banner_control.h"
#include "game/offers/banners/startup_banners.h"
#include "game/offers/banners/startup_banners_popup.h"
#include "game/offers/offers.h"
#include "game/offers/sale/weapon_sale.h"
#include "game/profile/profile.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/weapons/model/weapon_configs.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"
#include "game/weapons/screens/arsenal_categories.h"
#include "game/weapons/screens/weapon_download_status.h"
#include "game/weapons/views/weapon_store.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"

namespace karvex::offers {
namespace {

using Type = StartupBannerType;

/// The start-up banner's rotation, its decline counts and its save, without the menus.
class StartupBanners : public GameTest {
protected:
    void SetUp() override {
        CreateApp({.offline = true});
        SkipTo({.primaryMissions = 8, .specOpsMissions = 1});
    }

    void TearDown() override {
        StartupBannerConfig::DefaultFactory().Override.reset();
        weapons::WeaponHardCurrencyOverrideConfig::DefaultFactory().Override.reset();
    }

    static StartupBannerControl& Control() { return App::StartupBanner(); }

    static void Order(std::vector<int> order) {
        StartupBannerConfig config;
        config.BannerOrder = std::move(order);
        StartupBannerConfig::DefaultFactory().Override = config;
    }

    static void Decline(Type type, int times) {
        for (int i = 0; i < times; ++i) Control().DeclineBanner(type, {});
    }

    static void OverrideSomeWeaponsPrice() {
        weapons::WeaponHardCurrencyOverrideConfig config;
        config.AvailableKeys = {"Kestrel"};
        weapons::WeaponHardCurrencyOverrideConfig::DefaultFactory().Override = config;
    }
};

TEST_F(StartupBanners, ATypeIsLeftOnlyIfTheOrderListsItAndItIsNeitherOffNorUsedUp) {
    // Only the types in the order count: a declined currency banner and a type that is never on leave nothing, though
    // the weapon banner, which the order does not list, could be shown.
    Order({0, 3});
    Decline(Type::Currency, 3);
    EXPECT_FALSE(Control().HasBannerLeft());

    // With the default order, a lone usable old-weapon banner is found though it is the order's sixth entry.
    StartupBannerConfig::DefaultFactory().Override.reset();
    for (const Type type : {Type::Weapon, Type::Region, Type::ZivazAru, Type::Event}) Decline(type, 3);
    EXPECT_FALSE(Control().HasBannerLeft());
    OverrideSomeWeaponsPrice();
    EXPECT_TRUE(Control().HasBannerLeft());
    EXPECT_EQ(Control().BannerTypeToShow(), Type::BlastFromThePast);
}

TEST_F(StartupBanners, TheRotationSkipsWhatIsOffOrDeclinedAndMovesOnWithEachShow) {
    Order({0, 1, 3, 2});
    EXPECT_EQ(Control().BannerTypeToShow(), Type::Currency);
    Control().BannerShown(Type::Currency, {});
    EXPECT_EQ(Control().BannerTypeToShow(), Type::Weapon);
    Control().BannerShown(Type::Weapon, {});
    // The monthly banner is never on: the walk passes it and stops at the region banner.
    EXPECT_EQ(Control().BannerTypeToShow(), Type::Region);
    Control().BannerShown(Type::Region, {});
    Decline(Type::Currency, 2);
    EXPECT_EQ(Control().BannerTypeToShow(), Type::Currency);
    Decline(Type::Currency, 1);
    EXPECT_EQ(Control().BannerTypeToShow(), Type::Weapon);
    EXPECT_EQ(Control().DeclineCount(Type::Currency), 3);
}

TEST_F(StartupBanners, AShowWaitsForTheNextUtcMidnight) {
    const DateTime now = core::TrustedClock::UtcNow();
    Control().BannerShown(Type::Region, {});
    EXPECT_EQ(Control().NextBannerDate(), now.Date() + TimeSpan::FromDays(1));
    EXPECT_FALSE(Control().CanShowBanner());
}

TEST_F(StartupBanners, AConsumedRegionBannerStaysAwayOnlyUntilTheCampaignGainsARegion) {
    Order({2});
    Control().ConsumeBanner(Type::Region);
    EXPECT_FALSE(Control().HasBannerLeft());

    // The versions are kept by name and survive the save; a later version starts again from the unversioned count.
    core::SaveDocument document;
    const core::SaveValue saved = Control().Save(document);
    const core::SaveObject& section = saved.AsObject();
    // The region banner's version, set as the game starts, follows the campaign's last region; the others have none.
    const int version = Control().BannerVersionOf(Type::Region);
    EXPECT_EQ(version, App::User().Regions().LastRegion()->Number() + 1);
    EXPECT_EQ(Control().BannerVersionOf(Type::Weapon), 0);
    EXPECT_EQ(section["DeclineCountsVersion"].AsObject()["Region"].AsObject()[std::to_string(version)].AsInt(), 3);

    core::SaveObject moved = section;
    moved.Set("DeclineCountsVersion",
              core::SaveObject()
                  .Set("Region", core::SaveObject().Set(std::to_string(version - 1), 3).Set("x1", 5))
                  .Set("NoSuchBanner", core::SaveObject().Set("0", 3)));
    Control().Load(moved, document);
    EXPECT_TRUE(Control().HasBannerLeft());
    EXPECT_EQ(Control().DeclineCount(Type::Region), 0);
}

TEST_F(StartupBanners, TheSaveKeepsTheIndexTheDateAndTheCounts) {
    Control().BannerShown(Type::Currency, {});
    Decline(Type::Weapon, 2);
    core::SaveDocument document;
    core::SaveObject section = Control().Save(document).AsObject();
    // Unversioned counts come from older saves, entry by type number.
    section.Set("DeclineCounts", core::SaveArray::Of(std::vector<int>{1, 0, 0, 0, 0, 3, 2}));

    Relaunch();
    EXPECT_EQ(Control().BannerShowIndex(), 1);
    EXPECT_EQ(Control().NextBannerDate(), core::TrustedClock::UtcNow().Date() + TimeSpan::FromDays(1));
    EXPECT_EQ(Control().DeclineCount(Type::Weapon), 2);
    EXPECT_EQ(Control().DeclineCount(Type::Currency), 0);
    Control().Load(section, document);
    EXPECT_EQ(Control().DeclineCount(Type::Weapon), 2);
    EXPECT_EQ(Control().DeclineCount(Type::Currency), 1);
    EXPECT_EQ(Control().DeclineCount(Type::BlastFromThePast), 2);

    // A damaged section changes nothing it cannot read.
    Control().Load(core::SaveObject().Set("DeclineCounts", "three").Set("DeclineCountsVersion", 4), document);
    EXPECT_EQ(Control().DeclineCount(Type::Currency), 1);
}

/// The banner in the menus, on the second session's entry.
class StartupBannerPopup : public GameTest {
protected:
    /// The first session never has a banner; the second one's entry does.
    void BootSecondSession(std::vector<int> order, std::function<void()> prepare = {}) {
        Boot({.primaryMissions = 8, .specOpsMissions = 1}, {.prepare = [order, prepare] {
                 if (prepare) prepare();
                 StartupBannerConfig config;
                 config.BannerOrder = order;
                 StartupBannerConfig::DefaultFactory().Override = config;
             }});
        profile::Profile& user = App::User();
        user.SetMultiKillNotify(true);
        user.SetDailyNotify(true);
        user.SetSpecOpsNotify(true);
        EXPECT_FALSE(App::StartupBanner().CanShowBanner());
        App::ForceSaveGame();
        Relaunch();
    }

    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }
};

TEST_F(StartupBannerPopup, TheCurrencyBannerSellsItsDoublePackOnceAndThenWaitsForTomorrow) {
    BootSecondSession({0, 2});
    Game().Wait("Body/Currency/Buttons/Accept");
    Game().Seconds(1);
    // The first city's pack: 110 diamonds, shown ten times as large, against half of that.
    Game().ExpectText("1,100");
    Game().ExpectText("550");
    EXPECT_EQ(Game().Find("Body/Currency/Buttons/Accept/Label")->GetComponent<Label>()->Text(), "Buy");
    Game().Screenshot(testing::TempDir() + "startup_banner_currency.png");
    // The showing is reported as a popup offer of the double pack, and the purchase is tied to it.
    const std::string sku = bundles::BundleId::Id() + ".startupbannerpack1";
    const std::vector<JsonValue> impressions = analytics::LoggedEvents("OfferImpression");
    ASSERT_EQ(impressions.size(), 1U);
    EXPECT_EQ(impressions[0]["parameters"]["offer_name"].AsString(), "Unique Opportunity");
    EXPECT_EQ(impressions[0]["parameters"]["product_id"].AsString(), sku);
    EXPECT_EQ(impressions[0]["parameters"]["impression_kind"].AsString(), "Popup");
    EXPECT_EQ(impressions[0]["parameters"]["trigger"].AsString(), "screenshow");
    // The banner's own report names the pack, not the shop's product.
    const Ref<CurrencyBanner> banner = FindObjectOfType<CurrencyBanner>();
    ASSERT_TRUE(banner && banner->Pack());
    const std::vector<JsonValue> shown = analytics::LoggedEvents("PopupPromo_Show");
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_EQ(shown[0]["parameters"]["item_id"].AsString(), banner->Pack()->Name());
    EXPECT_FALSE(analytics::SaveOfferImpressionOnGlobalCache::Find(sku));
    const int gems = App::User().HardCurrency();
    Game().Tap("Body/Currency/Buttons/Accept");
    const analytics::OfferImpressionData* sighting = analytics::SaveOfferImpressionOnGlobalCache::Find(sku);
    ASSERT_TRUE(sighting);
    EXPECT_EQ(sighting->offerName, "Unique Opportunity");
    EXPECT_EQ(sighting->saleMultiplier, 2.0);
    Game().Wait("BuyThanks");
    Game().ExpectText("1,100 diamonds are yours.");
    EXPECT_EQ(App::User().HardCurrency(), gems + 110);
    EXPECT_EQ(ServerGems(), gems + 110);
    Game().Seconds(1);
    EXPECT_FALSE(Game().Find("Body/Currency/Buttons/Accept"));
    EXPECT_EQ(App::StartupBanner().CurrentBanner(), StartupBannerType::Region);

    // One a day: the next entry shows none.
    Relaunch();
    Game().Seconds(3);
    EXPECT_FALSE(Game().Find("StartupBannersPopup"));
    EXPECT_EQ(App::User().HardCurrency(), gems + 110);
}

TEST_F(StartupBannerPopup, TheRegionBannerLeadsToItsCityAndIsNotOfferedAgain) {
    BootSecondSession({2});
    Game().Wait("Body/Region/Buttons/Accept");
    Game().Seconds(1);
    Game().ExpectText("Port Sorrel");  // the campaign's last city
    Game().Screenshot(testing::TempDir() + "startup_banner_region.png");
    Game().Tap("Body/Region/Buttons/Accept");
    Game().Seconds(2);
    EXPECT_EQ(App::StartupBanner().DeclineCount(StartupBannerType::Region), 3);
    EXPECT_FALSE(App::StartupBanner().HasBannerLeft());
    EXPECT_EQ(App::User().Regions().Selected()->Number(), 1);
}

TEST_F(StartupBannerPopup, ABannerWithNothingToShowClosesAtOnceAndCountsNoShow) {
    BootSecondSession({1}, [] {
        WeaponSale::OneTimeOffersConfig sale;
        sale.Ignored = {"DeziveRifle", "AssaultRifle", "Shotgun", "Pistol"};  // no weapon on sale
        WeaponSale::OneTimeOffersConfig::DefaultFactory().Override = sale;
    });
    Game().Seconds(3);
    EXPECT_FALSE(Game().Find("Body/Weapon/Buttons/Accept"));
    EXPECT_EQ(App::StartupBanner().BannerShowIndex(), 0);
}

TEST_F(StartupBannerPopup, TheWeaponBannerShowsTheBestSaleAndOpensTheArsenal) {
    BootSecondSession({1});
    Game().Wait("Body/Weapon/Buttons/Accept");
    const Ref<weapons::WeaponData> weapon = App::Offers().WeaponSale().GetBestDiscountWeapon();
    ASSERT_TRUE(weapon);
    // The banner's download status follows the weapon until its content is there.
    const Ref<SceneObject> download = Game().Find("Body/Weapon/Showcase/Download");
    ASSERT_TRUE(download);
    const Ref<weapons::WeaponDownloadStatus> status = download->GetComponent<weapons::WeaponDownloadStatus>();
    ASSERT_TRUE(status);
    EXPECT_EQ(status->SelectedWeapon(), weapon);
    Game().RunUntil([&] { return weapon->IsReady(); }, 20);
    Game().Seconds(2);
    Game().ExpectText(weapon->Title() + " " + weapon->WeaponCategoryText());
    // The model stands in the banner's slot, before the banner's camera, which films it into the banner's picture.
    const std::vector<Ref<weapons::WeaponStore>> models = FindObjectsOfType<weapons::WeaponStore>();
    const auto model = std::ranges::find_if(models, [&](const Ref<weapons::WeaponStore>& each) {
        const Ref<Transform> slot = each->GetTransform().Parent();
        return each->Data() == weapon && slot && slot->GetSceneObject().Name() == "Slot";
    });
    ASSERT_NE(model, models.end());
    Transform& stage = *(*model)->GetTransform().Parent()->Parent();
    const Ref<Camera> camera = stage.Find("Camera")->GetSceneObject().GetComponent<Camera>();
    EXPECT_TRUE(camera->GetSceneObject().ActiveInHierarchy());
    EXPECT_EQ(Game().Find("Body/Weapon/Showcase/Model")->GetComponent<Image>()->GetTexture().Get(),
              camera->targetTexture.Get());
    // While the game is paused the swing goes on in real time, from where it is.
    ClipState& swing = *stage.GetSceneObject().GetComponent<ClipPlayer>()->State("OneTimeOfferAnim");
    swing.time = 0;
    Time::SetTimeScale(0);
    Game().Seconds(0.5);
    Time::SetTimeScale(1);
    EXPECT_NEAR(swing.time, 0.5, 0.05);
    Game().Seconds(1);
    Game().Screenshot(testing::TempDir() + "startup_banner_weapon.png");
    Game().Tap("Body/Weapon/Buttons/Accept");
    Game().Seconds(2);
    EXPECT_EQ(menus::MenusUiControl::Find()->CurrentScreenType(), menus::MenusScreen::ArsenalCategories);

    // The badge of the sale's category alone is shown; with the sales then kept out of the arsenal, the badges are
    // left as they were.
    const Ref<weapons::ArsenalCategories> categories = FindObjectOfType<weapons::ArsenalCategories>();
    ASSERT_TRUE(categories);
    const auto badges = [&] {
        std::vector<bool> shown;
        for (const auto& button : categories->GetComponentsInChildren<weapons::ArsenalCategoryButton>(true))
            shown.push_back(button->GetTransform().Find("Discount")->GetSceneObject().ActiveSelf());
        return shown;
    };
    const std::vector<bool> before = badges();
    EXPECT_EQ(std::ranges::count(before, true), 1);
    categories->Init([] {}, false, true);
    categories->UpdateUI();
    EXPECT_EQ(badges(), before);

    // Pressing a category opens the arsenal on it; leaving without the banner's weapon declines its offer, once.
    const std::size_t declined = analytics::LoggedEvents("OfferDeclined").size();
    const std::size_t accepted = analytics::LoggedEvents("OfferAccepted").size();
    Game().Tap("Body/Categories/Rifles");
    Game().Seconds(2);
    EXPECT_EQ(menus::MenusUiControl::Find()->CurrentScreenType(), menus::MenusScreen::Arsenal);
    EXPECT_EQ(FindObjectOfType<weapons::Arsenal>()->SelectedCategory(), weapons::Category::DeziveRifle);
    EXPECT_EQ(analytics::LoggedEvents("OfferDeclined").size(), declined + 1);
    EXPECT_EQ(analytics::LoggedEvents("OfferAccepted").size(), accepted);
    categories->LogOfferResultIfComingFromStartupBanner();
    EXPECT_EQ(analytics::LoggedEvents("OfferDeclined").size(), declined + 1);
}

TEST_F(StartupBannerPopup, TheEventBannerShowsTheEventsFinalPrizeAndOpensTheArsenalOnTheEventsWeapons) {
    BootSecondSession({5});
    ASSERT_TRUE(Game().RunUntil([] { return App::TimeLimitedEventInteractor().Enabled(); }, 20));
    ASSERT_TRUE(Game().RunUntil([] { return core::TrustedClock::Get().Validated(); }, 10));

    // The first of the event's two stages is running; the banner promotes the event's final prize, that of its last
    // stage, and not the running stage's.
    using EventConfig = challenges::TimeLimitedEventInteractor::Config;
    const auto end = [](int days) {
        return core::TrustedClock::UtcNow().AddDays(days).ToString("yyyy-MM-dd HH:mm:ss");
    };
    EventConfig config;
    config.Enabled = true;
    config.Events = {{.Type = "SaltMarsh", .SubEvents = {{end(1)}, {end(8)}}}};
    EventConfig::DefaultFactory().Override = config;
    const struct Reset {
        ~Reset() { EventConfig::DefaultFactory().Override.reset(); }
    } reset;
    remoteconfig::RemoteConfig::Changed()();
    const Ref<challenges::TimeLimitedEventData> event = App::TimeLimitedEventInteractor().CurrentEvent();
    ASSERT_TRUE(event);
    ASSERT_EQ(event->Subevents().size(), 2u);
    const Ref<weapons::WeaponData> prize = event->Subevents().back().PrizeWeapon();
    ASSERT_TRUE(prize);
    ASSERT_NE(event->PrizeWeapon(), prize) << "the first stage should be the running one";
    FindObjectOfType<ui::PopupFactory>()->GetPreloaded<StartupBannersPopup>()->Show(StartupBannerType::Event);
    Game().Wait("Body/Event/Buttons/Accept");
    Game().Seconds(2);
    Game().ExpectText(event->ScreenTitle());
    Game().Screenshot(testing::TempDir() + "startup_banner_event.png");
    const std::vector<JsonValue> shown = analytics::LoggedEvents("PopupPromo_Show");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()["parameters"]["weapon"].AsString(), prize->Name());
    EXPECT_EQ(shown.back()["parameters"]["event_name"].AsString(), event->Name());

    Game().Tap("Body/Event/Buttons/Accept");
    Game().Seconds(2);
    EXPECT_EQ(menus::MenusUiControl::Find()->CurrentScreenType(), menus::MenusScreen::Arsenal);
    const Ref<weapons::Arsenal> arsenal = FindObjectOfType<weapons::Arsenal>();
    ASSERT_TRUE(arsenal);
    EXPECT_EQ(arsenal->SelectedWeapon(), prize);
    EXPECT_NE(std::ranges::find(arsenal->WeaponShowList(), prize), arsenal->WeaponShowList().end());
}

/// The blast-from-the-past banner brings back the dearest of the player's own weapons whose price is overridden: a key
/// of a weapon the player lacks, however dear, or of no weapon at all, is passed over, and an owned weapon without a
/// diamond price comes last. Its accept opens the arsenal on the special weapons.
TEST_F(StartupBannerPopup, TheBlastFromThePastBannerBringsBackTheDearestOwnedWeaponAndOpensTheSpecialWeapons) {
    BootSecondSession({6});
    const auto weapon = [](const char* id) {
        const Ref<weapons::WeaponData> found = App::User().Inventory().FindUniqueId(id).As<weapons::WeaponData>();
        EXPECT_TRUE(found) << id;
        return found;
    };
    const Ref<weapons::WeaponData> coinsOnly = weapon("Kestrel");
    const Ref<weapons::WeaponData> cheaper = weapon("Goshawk");
    const Ref<weapons::WeaponData> dearest = weapon("Osprey");
    const Ref<weapons::WeaponData> lacked = weapon("Condor");
    ASSERT_TRUE(coinsOnly->Owned() && !coinsOnly->HardCurrencyCost());
    ASSERT_LT(cheaper->HardCurrencyCost().value_or(0), dearest->HardCurrencyCost().value_or(0));
    ASSERT_GT(lacked->HardCurrencyCost().value_or(0), dearest->HardCurrencyCost().value_or(0));
    ASSERT_FALSE(lacked->Owned());
    cheaper->SetAmount(1);
    dearest->SetAmount(1);

    weapons::WeaponHardCurrencyOverrideConfig config;
    config.AvailableKeys = {"Kestrel", "Condor", "Goshawk", "NoSuchWeapon", "Osprey"};
    weapons::WeaponHardCurrencyOverrideConfig::DefaultFactory().Override = config;
    const struct Reset {
        ~Reset() { weapons::WeaponHardCurrencyOverrideConfig::DefaultFactory().Override.reset(); }
    } reset;
    ASSERT_TRUE(BlastFromThePastBanner::CanShow());
    FindObjectOfType<ui::PopupFactory>()->GetPreloaded<StartupBannersPopup>()->Show(
        StartupBannerType::BlastFromThePast);
    Game().Wait("Body/BlastFromThePast/Buttons/Accept");
    Game().Seconds(2);
    Game().ExpectText(dearest->Title() + " " + dearest->WeaponCategoryText());
    const std::vector<JsonValue> shown = analytics::LoggedEvents("PopupPromo_Show");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()["parameters"]["weapon"].AsString(), dearest->Name());

    Game().Tap("Body/BlastFromThePast/Buttons/Accept");
    Game().Seconds(2);
    EXPECT_EQ(menus::MenusUiControl::Find()->CurrentScreenType(), menus::MenusScreen::Arsenal);
    const Ref<weapons::Arsenal> arsenal = FindObjectOfType<weapons::Arsenal>();
    ASSERT_TRUE(arsenal);
    EXPECT_TRUE(arsenal->ShowSpecial());
    EXPECT_FALSE(Game().Find("Body/BlastFromThePast/Buttons/Accept")) << "the banner has closed";
}

/// The zivaz-aru banner promotes the weapon that wins the tournament's first place, its name and bare category in
/// capitals, and its accept opens the tournament.
TEST_F(StartupBannerPopup, TheZivazAruBannerPromotesTheFirstPlacesWeaponAndOpensTheTournament) {
    BootSecondSession({4});
    Game().Wait("Body/ZivazAru/Buttons/Accept", 30);
    const Ref<challenges::TournamentReward> reward = App::TournamentManager().RewardRepository().RewardForPosition(0);
    ASSERT_TRUE(reward && reward->Weapon());
    const Ref<weapons::WeaponData> weapon = reward->Weapon();
    Game().Seconds(1);
    Game().ExpectText(ToUpper(weapon->Title() + " " + weapon->PureWeaponCategoryText()));
    const std::vector<JsonValue> shown = analytics::LoggedEvents("PopupPromo_Show");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back()["parameters"]["weapon"].AsString(), weapon->Name());

    Game().Tap("Body/ZivazAru/Buttons/Accept");
    Game().Seconds(2);
    EXPECT_EQ(menus::MenusUiControl::Find()->CurrentScreenType(), menus::MenusScreen::Tournament);
    EXPECT_FALSE(Game().Find("Body/ZivazAru/Buttons/Accept")) << "the banner has closed";
}

}  // namespace
}  // namespace karvex::offers
