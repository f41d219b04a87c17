/*
 * Runs the game against a test server and checks how the pack store draws, navigates, rebuilds and
 * sells, in its tabbed form and in its single-scroll form. The fixture brings a connected player
 * to the menus; the tests then open the store, act through taps, drags or direct calls, let game
 * time pass and read the scene by object name. Time has to pass between an act and its check,
 * because fades, glides and rebuilds happen over later frames. Several tests keep a Ref from
 * before a rebuild, which turns false once its object is destroyed, to tell what was kept from
 * what was made again. PackStoreConfig's override picks the form of the store and is set before
 * the store opens. The last test lays out panels alone, without the game.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "engine/content/resources.h"
#include "engine/math/scalar.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "framework/localization/localization.h"
#include "game/achievements/loginrewards/login_rewards_service.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/home/topbar/top_bar_view_controller.h"
#include "game/metagame/handlers/store_handler.h"
#include "game/metagame/records/energy_types.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/offers/vault/dezives_vault_data.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/store/packstore/pack_store_config.h"
#include "game/store/packstore/panel.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/store_service.h"
#include "game/store/packstore/views/card_views.h"
#include "game/store/packstore/views/pack_store_views.h"
#include "game/store/packstore/views/panel_views.h"
#include "game/store/packstore/views/special_offer_views.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"
#include "support/engine/widget_fixture.h"
#include "support/game/menus_test.h"

namespace karvex::store {
namespace {

using menus::MenusScreen;

/// A connected veteran in the pack store.
class PackStoreTabs : public menus::MenusTest {
protected:
    // The connection is waited for after Home has settled, since it comes some frames later; the
    // tests then start from a player whose metagame is up.
    void SetUp() override {
        Boot(Veteran);
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Settle();
        Game().RunUntil([] { return App::MetagameStatus().IsConnected(); });
        Game().Seconds(1);
    }

    // Without a category the store chooses where it opens. The extra second lets the selected
    // tab's fade end, which SelectedTabs needs before it counts a tab.
    void OpenStore(std::optional<Category> category) {
        PresentPackStore(Shell().ViewPresenter(), category);
        Settle();
        Game().Seconds(1);
    }

    // Without KARVEX_SHOTS in the environment this does nothing, so no check may depend on a
    // picture having been written.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    // Dereferences what it finds, so it may be called only while the tabbed store is up; the
    // single-scroll tests look up PackStoreView instead.
    static PackStoreWithTabsView& View() { return *FindObjectOfType<PackStoreWithTabsView>(); }

    // An object that does not exist and one that is inactive both count as not shown, so a false
    // result does not tell which of the two it was.
    bool Shows(const std::string& name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    }

    /// The sections drawn now, by name.
    std::vector<std::string> ShownSections() {
        // The names come in the order of AllCategories, not in that of the screen, and an expected
        // list of several would have to follow it.
        std::vector<std::string> shown;
        for (const Category category : AllCategories) {
            const Ref<SceneObject> object = Game().Find("Panels Area " + std::string(EnumName(category)));
            if (object && object->ActiveInHierarchy()) shown.push_back(object->Name());
        }
        return shown;
    }

    // ShownSections and SelectedTabs look only for the categories listed here, so one left out
    // would go unnoticed by both. Categories without a section or a tab may stay in the list, as
    // the lookups skip what they do not find.
    static constexpr Category AllCategories[] = {
        Category::FixedOffers, Category::SpecialBullets, Category::DailyDeals,   Category::Packages,
        Category::LootBox,     Category::Special,        Category::SoftCurrency, Category::HardCurrency,
        Category::PvP,         Category::Shards,         Category::Tickets,      Category::Currencies};

    /// The tabs that look selected now, their fades over: those whose selected frame shows.
    std::vector<Category> SelectedTabs() {
        std::vector<Category> selected;
        for (const Category category : AllCategories) {
            const Ref<SceneObject> frame = Game().Find("Tab " + std::string(EnumName(category)) + "/Selected");
            // A frame still fading in or out stays below the threshold and is not counted, so a
            // check made too soon after a tap sees no tab selected rather than two.
            if (frame && frame->GetComponent<CanvasGroup>()->Alpha() > 0.99F) selected.push_back(category);
        }
        return selected;
    }

    // Looked up again at each call, so the position read is that of the section view standing now.
    ScrollView& Section() { return *Game().Find("Body/Sections")->GetComponent<ScrollView>(); }

    // Reads the balance the server holds, apart from the game's own in App::User(), so that a test
    // can compare the two. It takes the first player of the world to be the one playing.
    int ServerGems() {
        int gems = 0;
        Game().Server().WithWorld([&](backend::World& world) { gems = world.players.begin()->second.info.gems; });
        return gems;
    }

    /// The stand-in serves one special offer, 100 gems and the elite supply cache, sold for real money.
    void ServeCacheOffer() {
        // The content is replaced on the server first and then loaded by the game, so this has to
        // run before the store is opened for the offer to be among the first cards built.
        Game().Server().WithWorld([](backend::World& world) {
            world.SetContent("backend/special_offers.json", JsonValue::Parse(R"({"offers": [{
                "offerId": "cache-offer", "name": "Cache offer", "audienceName": "everyone",
                "productId": "com.brisvale.karvex.specialoffer5", "durationHours": 48, "availablePurchases": 1,
                "contents": {"currencies": {"gold": 0, "gems": 100, "tokens": 0},
                             "items": {"lootBoxes": [{"lootBoxID": "supply-cache-elite",
                                                      "lootBoxVisualID": "elite", "amount": 1}]}},
                "storeLayout": {"titleId": "SpecialOfferDiamondCrateTitle", "specialOfferLayout": "NewCard",
                                "mainOffer": {"itemId": "supply-cache-elite", "offerType": "LootBox"}}}]})"));
        });
        StoreService& offers = App::ServicesProvider().GetStoreService();
        offers.LoadOffers();
        // The id is checked besides the count, because a list of one could still be the one loaded
        // before. On failure ASSERT_TRUE leaves this helper, not the test that called it.
        ASSERT_TRUE(Game().RunUntil(
            [&] { return offers.GetOffers().size() == 1 && offers.GetOffers()[0].Id == "cache-offer"; }));
    }
};

// Opens on the daily deals, keeps the package cards found there, then goes to their tab and looks
// at the same card objects again: hidden and unseen before, active and seen after.
TEST_F(PackStoreTabs, DrawsOneSectionAtATimeAndItsCardsCountAsSeenOnlyOnceShown) {
    OpenStore(Category::DailyDeals);
    Shot("tabs_daily_deals.png");
    EXPECT_EQ(ShownSections(), std::vector<std::string>{"Panels Area DailyDeals"});
    EXPECT_EQ(SelectedTabs(), std::vector<Category>{Category::DailyDeals});
    // The packs are built but neither drawn nor seen yet.
    std::vector<Ref<CardView>> packs;
    // Goes through the panels of the whole store, not just those of the section drawn, which is
    // how cards of a hidden section can be collected here.
    for (const Ref<PanelView>& panel : View().Panels()) {
        for (const Ref<CardView>& card : panel->CardsInPanel()) {
            if (card->Info().Category == Category::Packages) packs.push_back(card);
            if (card->Info().Category == Category::DailyDeals) EXPECT_TRUE(card->Seen());
        }
    }
    // Without this the loops over the packs would pass on an empty list and prove nothing.
    ASSERT_FALSE(packs.empty());
    for (const Ref<CardView>& card : packs) EXPECT_FALSE(card->Seen() || card->GetSceneObject().ActiveInHierarchy());
    // Each tab is its section's own template, with the section's title, and only the selected one's icon is bright.
    int tabs = 0;
    for (const Category category : AllCategories) {
        const Ref<PackStoreTabView> tab = View().TabOf(category);
        // A category may have no tab of its own, as Currencies, which stands for its first
        // subsection. The count after the loop makes sure that enough tabs were really compared.
        if (!tab) continue;
        ++tabs;
        const std::string name = "Tab " + std::string(EnumName(category));
        EXPECT_EQ(Game().Find(name + "/Row/Title")->GetComponent<Label>()->Text(),
                  localization::Localization::Get("StoreTab" + std::string(EnumName(category))));
        const Color icon = Game().Find(name + "/Row/Icon")->GetComponent<Image>()->GetColor();
        // The red channel stands for the brightness: full for the selected tab's icon, half for
        // the others.
        EXPECT_FLOAT_EQ(icon.r, category == Category::DailyDeals ? 1.0F : 0.5F) << name;
    }
    EXPECT_GE(tabs, 4);
    // A currency pack among the daily deals carries the ribbon of a deal of the day; one in its currency's section
    // does not.
    int ribbons = 0;
    int plain = 0;
    for (const Ref<PanelView>& panel : View().Panels()) {
        for (const Ref<CardView>& card : panel->CardsInPanel()) {
            // Cards of other kinds have no such ribbon to check and are passed over.
            if (!dynamic_cast<CurrencyCardView*>(card.Get())) continue;
            const bool deal = card->Info().Category == Category::DailyDeals;
            const Ref<Transform> ribbon = card->GetTransform().Find("Subtitle");
            ASSERT_TRUE(ribbon);
            // ActiveSelf asks for the ribbon's own switch. ActiveInHierarchy would be false for
            // the cards of hidden sections whatever their ribbon says.
            EXPECT_EQ(ribbon->GetSceneObject().ActiveSelf(), deal) << card->GetSceneObject().Name();
            // Both counters are plain ints, so the conditional gives the variable itself and the
            // increment lands in the one chosen.
            ++(deal ? ribbons : plain);
        }
    }
    // Both kinds must have turned up, or one side of the comparison above was never tried.
    EXPECT_GT(ribbons, 0);
    EXPECT_GT(plain, 0);

    Tap("Tab Packages");
    Game().Seconds(0.5);
    Shot("tabs_packages.png");
    EXPECT_EQ(ShownSections(), std::vector<std::string>{"Panels Area Packages"});
    EXPECT_EQ(SelectedTabs(), std::vector<Category>{Category::Packages});
    // These are the Refs collected before the tap, so the check also shows that changing tabs
    // reveals the cards already built instead of building others.
    for (const Ref<CardView>& card : packs) EXPECT_TRUE(card->Seen() && card->GetSceneObject().ActiveInHierarchy());

    // Every section in turn, each alone on the screen.
    for (const Category category :
         {Category::FixedOffers, Category::SpecialBullets, Category::LootBox, Category::Special}) {
        // Which of these sections exist depends on what is on sale, so a missing tab is skipped,
        // not failed.
        if (!View().TabOf(category)) continue;
        Tap("Tab " + std::string(EnumName(category)));
        Game().Seconds(0.5);
        Shot("tabs_" + std::string(EnumName(category)) + ".png");
        EXPECT_EQ(ShownSections(), std::vector<std::string>{"Panels Area " + std::string(EnumName(category))});
    }
}

// The currencies lie side by side in one scrolling section, so these checks look at its normalised
// position as well as at the selected tab: 0 is the first currency and 1 the last.
TEST_F(PackStoreTabs, TheCurrenciesShareASectionThatGlidesToEachAndASwipeSelectsItsTab) {
    OpenStore(Category::Currencies);
    const std::vector<Category>& currencies = PanelInfo::Subsections();
    // The shares expected below hold for five subsections only: one at index i rests at i / (5 -
    // 1), so index 1 gives 0.25, index 2 gives 0.5 and index 4 gives 1.
    ASSERT_EQ(currencies.size(), 5U);
    EXPECT_EQ(View().CurrentCategory(), Category::SoftCurrency) << "the currencies stand for the first of them";
    EXPECT_EQ(SelectedTabs(), std::vector<Category>{Category::SoftCurrency});
    EXPECT_EQ(Section().NormalizedPosition().x, 0);
    Shot("tabs_coins.png");

    // Each tab glides the shared section to its share of the way: the third of five to the middle.
    for (const auto& [category, share] :
         {std::tuple{Category::PvP, 0.5F}, {Category::Tickets, 1.0F}, {Category::HardCurrency, 0.25F}}) {
        Tap("Tab " + std::string(EnumName(category)));
        Game().Seconds(0.5);
        // The shared section bears the name of the first currency and keeps it whichever currency
        // is selected, so the name alone does not tell where the section stands.
        EXPECT_EQ(ShownSections(), std::vector<std::string>{"Panels Area SoftCurrency"});
        EXPECT_EQ(SelectedTabs(), std::vector<Category>{category});
        EXPECT_NEAR(Section().NormalizedPosition().x, share, 0.001) << EnumName(category);
    }
    // The loop ends on the diamonds, at a quarter of the way, so the swipe that follows has the
    // rest of the section to cross.
    Shot("tabs_diamonds.png");

    // A swipe to the end selects the tickets' tab on the way, without a tap.
    Game().Drag("Body/Sections", {-2400, 0});
    // Longer than the wait after a tap, to let the section run on and come to rest after the
    // finger is lifted.
    Game().Seconds(1.5);
    EXPECT_EQ(View().CurrentCategory(), Category::Tickets);
    EXPECT_EQ(SelectedTabs(), std::vector<Category>{Category::Tickets});
    Shot("tabs_tickets.png");
}

// Presents each form of the store while the mode is PVP and compares the energy its top bar shows
// with that mode's. The screen is presented directly to get hold of its controller.
TEST_F(PackStoreTabs, BothFormsOfTheStoreShowTheMenuTopBarOfTheGameModeBeingPlayed) {
    for (const bool tabbed : {true, false}) {
        PackStoreConfig config;
        config.UseVerticalTabButtons = tabbed;
        // Has to be set before presenting: the kind of view controller checked below follows from
        // it.
        PackStoreConfig::DefaultFactory().Override = config;
        App::SetCurrentGameMode(app::GameMode::PVP);
        const std::shared_ptr<ui::ScreenViewController> screen =
            Shell().ViewPresenter().PresentScreenViewController(MenusScreen::PacksStore);
        Settle();
        // Two bools differ exactly when the cast succeeds for the tabbed store and fails for the
        // other: with tabbed true, !tabbed is false, so the cast must have given a controller.
        ASSERT_NE(dynamic_cast<PackStoreWithTabsViewController*>(screen.get()) != nullptr, !tabbed);
        const auto topBar = screen->FindController<home::TopBarViewController>();
        ASSERT_TRUE(topBar);
        EXPECT_EQ(topBar->EnergyType(), metagame::EnergyTypes::GetEnergyTypeForGameMode(app::GameMode::PVP))
            << (tabbed ? "tabbed" : "single scroll");
        // The mode is put back before the screen is dismissed, so the home screen and the next
        // round start from the default one.
        App::SetCurrentGameMode(app::GameMode::Default);
        Shell().ViewPresenter().DismissCurrentScreenViewController();
        Settle();
    }
}

// Puts a sale on one gem pack in the game's catalogue, rebuilds, and looks at the tags: the
// diamonds' tab gets one, the coins' tab does not.
TEST_F(PackStoreTabs, ACurrencysTabIsTaggedWhileTheServerHasAProgressiveSaleOnItsPacks) {
    OpenStore(Category::DailyDeals);
    EXPECT_FALSE(Shows("Tab HardCurrency/Hot"));
    EXPECT_TRUE(Shows("Tab DailyDeals/Hot")) << "the daily deals' tab keeps the dot its template has";
    EXPECT_FALSE(Shows("Tab Packages/Hot"));

    metagame::StoreCatalogue& catalogue = *metagame::StoreHandler::Items();
    // A reference into the catalogue, not a copy, so that the rebuilt store reads the modifier set
    // on it.
    metagame::StoreItem& pack = catalogue["gems"].begin()->second;
    pack.itemModifier = metagame::ItemModifier{"sale1", "progressiveSales", 2};
    auto& screen =
        dynamic_cast<PackStoreWithTabsViewController&>(*Shell().ViewPresenter().GetCurrentScreenViewController());
    screen.RefreshStore();
    // RefreshStore leaves the building to a later frame, so frames must run before the tags are
    // read.
    Game().Frames(2);
    EXPECT_TRUE(Shows("Tab HardCurrency/Hot"));
    EXPECT_FALSE(Shows("Tab SoftCurrency/Hot"));
    EXPECT_EQ(View().CurrentCategory(), Category::DailyDeals) << "a rebuild stays on its tab";
    // The catalogue was changed in place, so the sale is taken off it again.
    pack.itemModifier.reset();
}

// Takes one pack through four states, with a rebuild after each: half the amount before the sale,
// a quarter, a sale with no earlier amount, and no sale. A card taken back unchanged after its
// offer changed would still show the previous state.
TEST_F(PackStoreTabs, ASaleThatChangesWhileTheStoreIsOpenShowsOnItsCardAtTheNextRebuild) {
    OpenStore(Category::HardCurrency);
    metagame::StoreCatalogue& catalogue = *metagame::StoreHandler::Items();
    metagame::StoreItem& pack = catalogue["gems"].begin()->second;
    // A full copy, so that the modifier and the earlier amounts can be undone together at the end.
    const metagame::StoreItem kept = pack;
    // Searches afresh at each call because a rebuild may replace the card, and matches by offer
    // id, which stays the same. Hidden cards are passed over, and an empty Ref means that none was
    // found.
    const auto cardOf = [&pack] {
        for (const Ref<CurrencyCardView>& card : FindObjectsOfType<CurrencyCardView>()) {
            if (card->GetSceneObject().ActiveInHierarchy() && card->Info().Item &&
                card->Info().Item->OfferId == pack.id)
                return card;
        }
        return Ref<CurrencyCardView>();
    };
    // The amount struck through above the card's, or nothing when no old amount shows.
    const auto struckThrough = [&](const Ref<CurrencyCardView>& card) -> std::optional<std::string> {
        // An absent or hidden block gives nullopt, while a block shown without its amount gives an
        // empty string. The optional alone therefore tells whether an old amount is on show.
        const Ref<Transform> block = card->GetTransform().Find("SaleOld");
        if (!block || !block->GetSceneObject().ActiveInHierarchy()) return std::nullopt;
        const Ref<Transform> amount = block->Find("Amount");
        return amount ? amount->GetComponent<Label>()->Text() : std::string();
    };
    // Rebuilt in place, as a purchase or a fetched reward rebuilds it, with the store left open.
    auto& screen =
        dynamic_cast<PackStoreWithTabsViewController&>(*Shell().ViewPresenter().GetCurrentScreenViewController());
    const auto rebuild = [&] {
        screen.RefreshStore();
        Game().Frames(2);
    };
    ASSERT_TRUE(cardOf());
    const Ref<CurrencyCardView> first = cardOf();
    EXPECT_FALSE(struckThrough(first)) << "no sale yet";

    pack.itemModifier = metagame::ItemModifier{"sale1", "progressiveSales", 2};
    // originalItems starts as a copy of today's items and then only its gems are lowered. A pack
    // of 100 gems shows 50 struck through here, and 25 after the next change.
    pack.originalItems = pack.items;
    pack.originalItems->gems = pack.items.gems / 2;
    rebuild();
    ASSERT_TRUE(cardOf());
    // The text is copied out, as the card it came from may be gone after the next rebuild.
    const std::optional<std::string> half = struckThrough(cardOf());
    EXPECT_TRUE(half) << "with the amounts before the sale, the old amount shows";

    pack.originalItems->gems = pack.items.gems / 4;
    rebuild();
    ASSERT_TRUE(cardOf());
    const std::optional<std::string> quarter = struckThrough(cardOf());
    // Both optionals are tested before they are dereferenced, so a missing amount fails the check
    // instead of reading an empty optional.
    EXPECT_TRUE(quarter && half && *quarter != *half) << "the old amount follows the server's";

    // The modifier stays, so the pack is still on sale; only the amount to compare with is gone.
    pack.originalItems.reset();
    rebuild();
    ASSERT_TRUE(cardOf());
    EXPECT_FALSE(struckThrough(cardOf())) << "today's amount is not the one before the sale";

    pack = kept;
    rebuild();
    ASSERT_TRUE(cardOf());
    EXPECT_FALSE(struckThrough(cardOf()));
    EXPECT_GT(screen.ReusedCards(), 0) << "the cards whose offers have not changed are still taken back";
}

// Sets list positions by hand and checks the opacity of the two hints, then moves the list by
// selecting its last tab and checks that the hint follows the real position.
TEST_F(PackStoreTabs, TheHintsOfMoreTabsFadeOverTheLastTenthOfTheList) {
    OpenStore(Category::FixedOffers);
    const auto alpha = [this](const char* name) { return Game().Find(name)->GetComponent<Image>()->GetColor().a; };
    // The template's fade distance is 0.1.
    for (const auto& [position, upper, lower] : {std::tuple{1.0F, 0.0F, 1.0F},
                                                 {0.95F, 0.5F, 1.0F},
                                                 {0.5F, 1.0F, 1.0F},
                                                 {0.05F, 1.0F, 0.5F},
                                                 {0.0F, 1.0F, 0.0F}}) {
        // Position 1 is the top of the list and 0 the bottom. The upper hint's opacity is (1 -
        // position) / 0.1 and the lower's position / 0.1, each held within 0 and 1: at 0.95 the
        // upper is 0.05 / 0.1 = 0.5 and the lower, 9.5, is cut to 1.
        View().UpdateMoreTabsIndicator({0, position});
        EXPECT_NEAR(alpha("TabsArea/UpperMore"), upper, 1e-5) << position;
        EXPECT_NEAR(alpha("TabsArea/LowerMore"), lower, 1e-5) << position;
    }
    // Going to the last tab, as the tickets' counter does, brings the list down to it.
    View().SelectSubCategory(Category::Tickets);
    Game().Seconds(1);
    const ScrollView& tabs = *Game().Find("TabsArea/Tabs")->GetComponent<ScrollView>();
    // Under 0.1 the lower hint is inside its fade, so its opacity is simply the position divided
    // by 0.1, as the last check expects.
    EXPECT_LT(tabs.NormalizedPosition().y, 0.1F);
    EXPECT_TRUE(Shows("Tab Tickets"));
    EXPECT_NEAR(alpha("TabsArea/LowerMore"), tabs.NormalizedPosition().y / 0.1F, 1e-3);
}

// Opens the store without a category, where the panels beyond the first screenful wait behind the
// more-offers button. Selecting a category from there brings them in and starts a move that is
// then measured frame by frame.
TEST_F(PackStoreTabs, TheSingleScrollStoreOpensItsMoreOffersAndSpeedsUpTowardAPanel) {
    PackStoreConfig config;
    config.UseVerticalTabButtons = false;
    PackStoreConfig::DefaultFactory().Override = config;
    OpenStore(std::nullopt);
    EXPECT_TRUE(Shows("MoreOffers"));
    // The panels shown fill at most one width of the panels area.
    PackStoreView& store = *FindObjectOfType<PackStoreView>();
    float shown = 0;
    // Lengths are shares of the area's width, so the panels left active must add up to at most 1.
    // Those held back are inactive and not counted.
    for (const Ref<PanelView>& panel : store.Panels()) {
        if (panel->GetSceneObject().ActiveSelf()) shown += panel->LengthPercentage();
    }
    EXPECT_GT(shown, 0);
    EXPECT_LE(shown, 1);

    const ScrollView& scroll = *Game().Find("NewPackStoreView/Body/Scroll")->GetComponent<ScrollView>();
    // Read before the category is selected, so that the distances below count from where the move
    // began.
    const float start = scroll.Position().x;
    store.SelectSubCategory(Category::HardCurrency);
    EXPECT_FALSE(Shows("MoreOffers"));
    ASSERT_TRUE(store.IsMoving());
    // The whole row, now that every panel shows.
    WidgetSystem::UpdateNow();
    const RectTransform& area = *Game().Find("Scroll/Content/Panels Area")->GetComponent<RectTransform>();
    // Each frame's step is the frame's time, times the time since the move began, times the area's width in that
    // frame: the panels shown take their sizes from the scroll's in the frame after.
    const float frame = 1.0F / 60;
    float width = area.LocalRect().width;
    Game().Frames(1);
    // The content moves left and its x falls, so the start minus the position gives the distance
    // covered as a positive number.
    const float first = start - scroll.Position().x;
    // In the first frame the time since the start is one frame too. With a width of 3600 the step
    // is 3600 / 60 / 60 = 1 unit, and the second step, at twice the time, is 2.
    EXPECT_NEAR(first, frame * frame * width, 0.05F);
    // Read again because the second step is taken with the width of its own frame, which may
    // differ from the first.
    width = area.LocalRect().width;
    Game().Frames(1);
    EXPECT_NEAR(start - scroll.Position().x - first, 2 * frame * frame * width, 0.05F);
    // Ten seconds is the limit, so a move that did not end could not hang the test.
    Game().RunUntil([&] { return !store.IsMoving(); }, 10);
    Shot("single_scroll_diamonds.png");
    // It stops with the diamonds in the middle, or at the end of the row.
    const Ref<SceneObject> diamonds = Game().Find("Card hardcurrencypack1");
    ASSERT_TRUE(diamonds);
    EXPECT_TRUE(diamonds->ActiveInHierarchy());
    PackStoreConfig::DefaultFactory().Override.reset();
}

// Compares the card objects before and after a purchase to see which were kept, then buys from one
// that was kept, to show that it still works and is replaced in its turn.
TEST_F(PackStoreTabs, ARebuildAfterAPurchaseTakesBackEveryCardButTheOneBoughtAndThoseStillSell) {
    // The game and the server each hold a balance. Both are raised to the same amount so that the
    // purchases can be paid on either side and the balances still agree.
    App::User().SetHardCurrency(5000);
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.gems = 5000; });
    OpenStore(Category::DailyDeals);
    const auto cards = [] {
        std::vector<Ref<CardView>> all = FindObjectsOfType<CardView>();
        // Cards that stand outside a panel, as one in a popup would, are not part of the store's
        // build and would upset the count.
        std::erase_if(
            all, [](const Ref<CardView>& card) { return !card->GetTransform().GetComponentInParent<PanelView>(); });
        return all;
    };
    const std::vector<Ref<CardView>> before = cards();
    // Asks for the cards anew, so the answer is from the present build. An empty Ref means that
    // there is no deal of this type.
    const auto dealOf = [&](CardType type) {
        for (const Ref<CardView>& card : cards()) {
            if (card->Info().Category == Category::DailyDeals && card->Info().Type == type) return card;
        }
        return Ref<CardView>();
    };
    // Buys with gems and then clears away the popups that follow. Which ones come, and how many,
    // depends on the reward, so it looks eight times over twelve seconds and taps whichever button
    // is showing.
    const auto buy = [&](const Ref<CardView>& card) {
        Tap(card->GetSceneObject().Name());
        Tap("ConfirmHard");
        for (int i = 0; i < 8; ++i) {
            Game().Seconds(1.5);
            for (const char* button :
                 {"CollectRewardsPopup/GetIt", "CollectRewardsPopup/Continue", "BuyThanks/Buttons/Ok"}) {
                const Ref<SceneObject> shown = Game().Find(button);
                if (shown && shown->ActiveInHierarchy()) Tap(button);
            }
        }
    };
    const Ref<CardView> gear = dealOf(CardType::Gear);
    // Found before the first purchase on purpose: the same Ref is used afterwards to show that
    // this card outlived the rebuild.
    const Ref<CardView> weapon = dealOf(CardType::Weapon);
    ASSERT_TRUE(gear && weapon);
    // Kept as a string, since the card bought is replaced by the rebuild and could not be asked
    // afterwards.
    const std::string gearId = gear->Info().Item->UniqueId();
    buy(gear);

    auto& screen =
        dynamic_cast<PackStoreWithTabsViewController&>(*Shell().ViewPresenter().GetCurrentScreenViewController());
    const std::vector<Ref<CardView>> after = cards();
    EXPECT_EQ(after.size(), before.size()) << "no card is left behind or doubled";
    // Up to six cards may be made again. With 30 cards before, at least 24 must have been taken
    // back.
    EXPECT_GE(screen.ReusedCards(), static_cast<int>(before.size()) - 6);
    const Ref<SceneObject> bought = Game().Find("Card " + gearId);
    ASSERT_TRUE(bought);
    EXPECT_TRUE(std::ranges::find(before, bought->GetComponent<CardView>()) == before.end())
        << "the card bought is made again";
    EXPECT_TRUE(Game().Find("Card " + gearId + "/SoldOut")->ActiveInHierarchy());
    for (const Ref<CardView>& card : after) {
        // The purchase changed nothing about the diamonds and the packages, so their cards must be
        // the very same objects.
        if (card->Info().Category == Category::HardCurrency || card->Info().Category == Category::Packages)
            EXPECT_TRUE(std::ranges::find(before, card) != before.end()) << card->GetSceneObject().Name();
    }
    // A card taken back sells as before, and is made again once it is sold out.
    ASSERT_TRUE(std::ranges::find(before, weapon) != before.end() && weapon);
    const std::string weaponId = weapon->Info().Item->UniqueId();
    const int gems = App::User().HardCurrency();
    // Price and balance are read before buying, because the purchase replaces the weapon's card.
    const int price = *weapon->Info().Item->HardCurrencyCost();
    buy(weapon);
    EXPECT_EQ(App::User().HardCurrency(), gems - price);
    EXPECT_TRUE(Game().Find("Card " + weaponId + "/SoldOut")->ActiveInHierarchy());
    Shot("tabs_rebuilt_after_two_deals.png");
}

TEST_F(PackStoreTabs, EachChangeThatTheStoreListensToRebuildsItAtTheNextFrame) {
    OpenStore(Category::DailyDeals);
    // Each change is a name for the failure trace and a call that raises it. The calls capture
    // nothing of the store or its screen, so they can be raised again once the store is gone.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a special offer bought elsewhere",
         [] { App::SpecialOfferDependenciesHolder().OfferBuyer().OnOfferBought({.Id = "offer-1"}); }},
        {"the piggy bank broken", [] { App::NewPiggyBankInteractor().BrokePiggyBank(120); }},
        {"the vault broken", [] { App::DezivesVaultInteractor().BrokeVault(offers::DezivesVaultRewardToDeliver()); }},
        {"the vault full", [] { App::DezivesVaultInteractor().BecameFull(); }},
        {"the single-player subscription changed", [] { App::SinglePlayerSubscriptionInteractor().OnChanged(); }},
        {"the multiplayer subscription changed", [] { App::MultiplayerSubscriptionInteractor().OnChanged(); }},
        {"the login rewards fetched", [] { App::ServicesProvider().GetLoginRewardsService().OnRewardsFetched(); }},
    };
    for (const auto& [change, raise] : changes) {
        SCOPED_TRACE(change);
        // A rebuild makes every panel again.
        const Ref<PanelView> panel = FindObjectOfType<PanelView>();
        ASSERT_TRUE(panel);
        raise();
        // The panel still stands right after the call: the change only marks the store for
        // rebuilding, and the work waits for the frame.
        EXPECT_TRUE(panel) << "not in the callback itself";
        Game().Frames(2);
        EXPECT_FALSE(panel);
    }
    // Once the store is left they reach it no more: the driver would fail on an exception.
    Shell().ViewPresenter().PresentScreenViewController(MenusScreen::Home);
    Settle();
    for (const auto& [change, raise] : changes) raise();
    Game().Frames(2);
}

// A change that comes after presenting but before the window has shown finds no store built: the build that the showing
// starts takes it in, and each panel is made once.
TEST_F(PackStoreTabs, AChangeBeforeTheWindowShowsLeavesEachPanelToTheOneBuild) {
    // A multiset keeps repeated names, so a panel built twice would show as one entry too many,
    // where a set would hide it.
    const auto panels = [] {
        std::multiset<std::string> names;
        // Those of the sections not drawn too.
        for (const Ref<PanelView>& panel : FindObjectsOfType<PanelView>(true))
            names.insert(panel->GetSceneObject().Name());
        return names;
    };
    for (const bool tabbed : {true, false}) {
        SCOPED_TRACE(tabbed ? "tabbed" : "single scroll");
        PackStoreConfig config;
        config.UseVerticalTabButtons = tabbed;
        PackStoreConfig::DefaultFactory().Override = config;
        // An undisturbed opening gives the panels to compare with, so the test need not know their
        // number or names.
        OpenStore(std::nullopt);
        const std::multiset<std::string> once = panels();
        ASSERT_FALSE(once.empty());
        Shell().ViewPresenter().DismissCurrentScreenViewController();
        Settle();
        Game().Seconds(1);

        Shell().ViewPresenter().PresentScreenViewController(MenusScreen::PacksStore);
        // Nothing may run between presenting and raising the change: a frame there could let the
        // window show, and the case under test would be missed.
        App::SinglePlayerSubscriptionInteractor().OnChanged();
        Settle();
        Game().Seconds(1);
        EXPECT_EQ(panels(), once);
        Shell().ViewPresenter().DismissCurrentScreenViewController();
        Settle();
        Game().Seconds(1);
    }
    PackStoreConfig::DefaultFactory().Override.reset();
}

// The store opened again while it shows (the top bar's currency buttons stay on screen in it) finds its window up: the
// new screen keeps what is built, goes to the category asked for, and rebuilds on the changes it listens to.
TEST_F(PackStoreTabs, OpenedAgainWhileItShowsTheStoreKeepsItsPanelsAndStillRebuilds) {
    for (const bool tabbed : {true, false}) {
        SCOPED_TRACE(tabbed ? "tabbed" : "single scroll");
        PackStoreConfig config;
        config.UseVerticalTabButtons = tabbed;
        PackStoreConfig::DefaultFactory().Override = config;
        OpenStore(std::nullopt);
        ASSERT_TRUE(FindObjectOfType<PanelView>());
        // The first screen is not dismissed before this, which is what makes it a second opening
        // over a window already up.
        OpenStore(Category::HardCurrency);
        // Taken after the second opening, so that the panel's end below can only come from the
        // change raised, not from the opening itself.
        const Ref<PanelView> panel = FindObjectOfType<PanelView>();
        ASSERT_TRUE(panel);
        // The single-scroll store has no tabs, so there is nothing to ask of it here.
        if (tabbed) EXPECT_THAT(SelectedTabs(), testing::ElementsAre(Category::HardCurrency));
        Shot(std::string("store-opened-again-") + (tabbed ? "tabbed" : "single") + ".ppm");
        App::SinglePlayerSubscriptionInteractor().OnChanged();
        Game().Frames(2);
        EXPECT_FALSE(panel) << "the change rebuilt nothing";
        EXPECT_TRUE(FindObjectOfType<PanelView>());
        // Leaves the store before the next round, which has to begin with a first opening in its
        // own form.
        Shell().ViewPresenter().PresentScreenViewController(MenusScreen::Home);
        Settle();
        Game().Seconds(1);
    }
    PackStoreConfig::DefaultFactory().Override.reset();
}

// The tabbed store gives every special offer a panel of its own: one that ends while the store is open is taken off
// sale at once, as the single-scroll store's fixed offer spot does with its own.
TEST_F(PackStoreTabs, ASpecialOfferThatEndsWhileTheStoreIsOpenGoesAtTheNextFrame) {
    // The offer has to be served before the store opens, and it is the only one, so that exactly
    // one offer card is expected.
    ServeCacheOffer();
    OpenStore(Category::FixedOffers);
    const auto offerCards = [] {
        // Gives names, not Refs, so the result stays usable when the cards go. Entries whose panel
        // or card has been destroyed are skipped.
        std::vector<std::string> names;
        for (const Ref<PanelView>& panel : View().Panels()) {
            if (!panel) continue;
            for (const Ref<CardView>& card : panel->CardsInPanel()) {
                if (card && card->GetSceneObject().Name().starts_with("Card SpecialOffer"))
                    names.push_back(card->GetSceneObject().Name());
            }
        }
        return names;
    };
    ASSERT_EQ(offerCards().size(), 1U);
    // Its countdown is a copy of the card's timer template, made in the card's place for it, and counts to the end.
    const Ref<SceneObject> field = Game().Find(offerCards()[0] + "/TimeField");
    ASSERT_TRUE(field);
    const Ref<TimedElementView> timer = field->GetComponentInChildren<TimedElementView>();
    ASSERT_TRUE(timer);
    // The timer's parent must be the field itself, which shows that the copy was put in the card's
    // own place.
    EXPECT_EQ(timer->GetTransform().Parent().Get(), &field->GetTransform());
    Game().Frames(2);
    const Ref<Label> left = timer->GetTransform().Find("Label")->GetComponent<Label>();
    EXPECT_TRUE(timer->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(left->Text().empty());
    Shot("store_special_offer_timer.png");
    // The offer lasts 48 hours, so 49 hours take the clock an hour past its end; the frames after
    // it let the store notice and rebuild.
    Game().Clock().Advance(49 * 3600);
    Game().Frames(3);
    EXPECT_TRUE(offerCards().empty());
}

// The offer's title is one of the view's optional widgets: a view whose layout has none takes the title without it.
TEST_F(PackStoreTabs, AMultipleOffersViewWithoutATitleLabelTakesItsTitleWithoutIt) {
    const Ref<SceneObject> object =
        Instantiate(Resources::Load<SceneObject>("store/packstore/SpecialOfferMultipleView"));
    const Ref<Label> title = object->GetTransform().Find("Title")->GetComponent<Label>();
    ASSERT_TRUE(title);
    // Removes the label at once, without waiting for the end of a frame, so that SetTitle already
    // meets a view without it. The Title object itself stays, as the last lookup relies on.
    DestroyImmediate(Ref<Object>(title.Get()));
    object->GetComponent<view::SpecialOfferMultipleView>()->SetTitle("Cache offer");
    EXPECT_FALSE(object->GetTransform().Find("Title")->GetComponent<Label>());
    // The view was made outside any screen, so no screen would remove it on closing.
    DestroyImmediate(Ref<Object>(object.Get()));
}

// A special offer's card draws its items again each time its section comes back: another tab and back, or its own tab
// tapped again, where the card stayed without its items once hidden.
TEST_F(PackStoreTabs, ASpecialOffersCardDrawsItsItemsAgainWhenItsSectionComesBack) {
    OpenStore(Category::FixedOffers);
    // The items drawn in the featured cards, by the name of their card.
    const auto drawn = [&] {
        // The names are sorted, so only which items are drawn counts, not their order. A repeated
        // name stays in the list, so an item drawn twice fails the comparison just as a missing
        // one does.
        std::vector<std::string> names;
        const Ref<SceneObject> area = Game().Find("Panels Area FixedOffers");
        if (!area) return names;
        for (const Ref<view::SpecialOfferCard>& card : area->GetComponentsInChildren<view::SpecialOfferCard>()) {
            names.push_back(card->GetSceneObject().Name());
        }
        std::ranges::sort(names);
        return names;
    };
    const std::vector<std::string> first = drawn();
    // Other offers may draw more items, so only these two are required; the comparisons after this
    // are with the full list.
    ASSERT_THAT(first, testing::IsSupersetOf({"MainWeapon(Clone)", "MainLootBox(Clone)"}));
    Game().ExpectText("SUPPLY CACHE");
    for (const char* way : {"another tab and back", "its own tab again"}) {
        SCOPED_TRACE(way);
        // Made into a string because comparing two char pointers would compare addresses, not
        // text.
        if (std::string(way) == "another tab and back") {
            Tap("Tab Packages");
            Game().Seconds(0.5);
            EXPECT_EQ(ShownSections(), std::vector<std::string>{"Panels Area Packages"});
        }
        Tap("Tab FixedOffers");
        Game().Seconds(0.5);
        EXPECT_EQ(ShownSections(), std::vector<std::string>{"Panels Area FixedOffers"});
        EXPECT_EQ(drawn(), first) << "each once, as at the first showing";
        Game().ExpectText("SUPPLY CACHE");
        Game().ExpectText("OSPREY");
    }
    Shot("store_special_offers_again.png");
}

/// Panels of card views alone, without a store around them.
TEST_F(PackStoreTabs, ALootBoxInASpecialOfferOpensItsOddsWithoutAPriceOfItsOwn) {
    ServeCacheOffer();
    OpenStore(Category::FixedOffers);
    // The box is drawn as the offer's main item or as one of the smaller ones, each with its own
    // info button; whichever shows is tapped.
    const std::string info = Shows("MainLootBox/Info") ? "MainLootBox/Info" : "LootBox/Info";
    ASSERT_TRUE(Shows(info));
    Shot("store_special_offer_loot_box.png");
    Game().Tap(info);
    Game().Seconds(1);
    Shot("store_special_offer_loot_box_odds.png");
    // The box's odds, as its own card's odds show them; not the box's card with its own price and purchase.
    EXPECT_TRUE(Shows("PopupInfoView(Clone)"));
    EXPECT_FALSE(Shows("LootBoxInfoPopup(Clone)"));
    Game().ExpectText("chance of");
}

// Buys the offer and follows the reward sequence step by step: first the gems, then the box that
// the server granted with them. At the end the player's balances are compared with what the server
// wrote down for the box.
TEST_F(PackStoreTabs, ALootBoxBoughtInASpecialOfferOpensOnceAmongTheOffersRewards) {
    ServeCacheOffer();
    OpenStore(Category::FixedOffers);
    const int gems = App::User().HardCurrency();
    economy::LootBoxService& boxes = App::ServicesProvider().GetLootBoxService();
    // What the player is shown, counted as each comes on the screen.
    std::vector<std::string> shown;
    bool collectShown = false;
    bool boxShown = false;
    // Notes a popup only when it comes into view, so one that stays for many frames counts once
    // and one that comes back counts again. It returns false so that RunUntil plays out its full
    // time and a late repeat is still caught.
    const auto watch = [&] {
        const bool collect = Shows("CollectRewardsPopup/GetIt") || Shows("CollectRewardsPopup/Continue");
        const bool box = Shows("Claim");
        if (collect && !collectShown) shown.push_back("collect");
        if (box && !boxShown) shown.push_back("box");
        collectShown = collect;
        boxShown = box;
        return false;
    };
    const std::int64_t gold = App::User().SoftCurrency();
    Game().Tap("Card SpecialOfferMultiple");
    Game().RunUntil(watch, 5);
    Shot("store_special_offer_loot_box_bought.png");
    // At this point the box must not be open yet; the sequence waits for the first popup to be
    // collected.
    ASSERT_EQ(shown, std::vector<std::string>{"collect"});
    Game().ExpectText("DIAMOND CRATE");
    Game().ExpectText("+1,000 DIAMONDS");
    // The box was granted with the offer, and waits for the sequence to open it.
    EXPECT_EQ(boxes.GetClaimableFromCurrentSessionAmount(), 1);
    // The offer's 100 gems are in the balance already, before the popup is collected; the popup
    // words the same gems as 1,000 diamonds.
    EXPECT_EQ(App::User().HardCurrency(), gems + 100);

    Tap("CollectRewardsPopup/GetIt");
    Game().RunUntil(watch, 5);
    Shot("store_special_offer_loot_box_opened.png");
    ASSERT_TRUE(Shows("Claim"));
    Game().ExpectText("Rewards");
    // Opening the box uses up the claim, so nothing remains that could open it a second time.
    EXPECT_EQ(boxes.GetClaimableFromCurrentSessionAmount(), 0);
    Tap("Claim");
    Game().RunUntil(watch, 8);
    Shot("store_special_offer_loot_box_done.png");

    // The diamonds, then the box, once each; the sequence has ended and nothing is left to open.
    EXPECT_EQ(shown, (std::vector<std::string>{"collect", "box"}));
    EXPECT_FALSE(Shows("CollectRewardsPopup/GetIt") || Shows("CollectRewardsPopup/Continue") || Shows("Claim"));
    EXPECT_EQ(boxes.GetClaimableFromCurrentSessionAmount(), 0);
    // What the box gave is the player's, on the server as in the game, once.
    JsonValue receipt;
    Game().Server().WithWorld([&](backend::World& world) {
        // One box was claimed, so one receipt is expected. With several claims the loop would keep
        // the last one's.
        for (const auto& [id, claim] : world.players.begin()->second.features["claimables"].Members()) {
            receipt = claim["receipt"];
        }
    });
    ASSERT_TRUE(receipt.IsObject());
    // Gold comes from the box itself and from compensation listed with its weapons: 500 in the box
    // and 200 for a weapon would raise the balance by 700.
    std::int64_t boxGold = receipt["gold"].AsInt64();
    for (const JsonValue& weapon : receipt["weapons"].Items()) {
        boxGold += weapon["compensation"]["gold"].AsInt64();
        EXPECT_TRUE(App::User().GetGearFromId(weapon["id"].AsString())->Owned()) << weapon["id"].AsString();
    }
    EXPECT_EQ(App::User().SoftCurrency(), gold + boxGold);
    EXPECT_EQ(App::User().HardCurrency(), gems + 100 + receipt["gems"].AsInt());
    // Checked last, once the offer and the box are both in, so that it covers the two grants
    // together.
    EXPECT_EQ(App::User().HardCurrency(), ServerGems());
}

// Needs no game or server: it builds widgets from a template and measures their layout.
class PanelGrid : public WidgetTest {};

TEST_F(PanelGrid, LaysItsCardsInTheSquareRootOfTheirNumberOfLinesOrOneWhenAllAreLarge) {
    // The square root is rounded down: 8 cards give 2 lines and 9 give 3. Five large cards give 1
    // line, but two large among two small count as four cards and give 2.
    for (const auto& [small, large, lines] : {std::tuple{1, 0, 1},
                                              {3, 0, 1},
                                              {4, 0, 2},
                                              {8, 0, 2},
                                              {9, 0, 3},
                                              {15, 0, 3},
                                              {16, 0, 4},
                                              {0, 5, 1},
                                              {0, 1, 1},
                                              {2, 2, 2}}) {
        SceneObject& canvas = ShowWidgets(R"("Panel": {"base": "store/packstore/TitlelessPanel"})");
        PanelView& panel = Part<PanelView>("Panel");
        for (int i = 0; i < small + large; ++i) {
            SceneObject& card = SceneObject::Create("Card", panel.Grid());
            card.AddComponent<RectTransform>();
            Ref<CardView> view = &card.AddComponent<CardView>();
            // The first cards are small and the rest large. They carry no item, since the layout
            // asks only for their number and size.
            view->Activate(CardInfo(CardType::HardCurrency, i < small ? CardSize::Small : CardSize::Large, nullptr,
                                    Category::HardCurrency));
            // The cards must be in the panel's list before it is activated, since the number of
            // lines is worked out from them.
            panel.CardsInPanel().push_back(view);
        }
        panel.Activate(PanelInfo(PanelType::TitlelessRegular, Category::HardCurrency));
        WidgetSystem::UpdateNow();
        EXPECT_EQ(panel.GridLines(), lines) << small << " small, " << large << " large";
        // The lines share the grid's height and are filled one after the other, the first card at the top left.
        const Rect grid = panel.Grid().GetComponent<RectTransform>()->RectIn(panel.GetTransform());
        // Centres are rounded to whole units, so cards of one line count as one row despite small
        // differences in their floating-point places.
        std::set<int> rows;
        // The two start at opposite infinities, so the first card sets both; after the loop they
        // span from the highest edge to the lowest.
        float top = -Infinity;
        float bottom = Infinity;
        for (const Ref<CardView>& card : panel.CardsInPanel()) {
            const Rect rect = card->GetComponent<RectTransform>()->RectIn(panel.GetTransform());
            rows.insert(static_cast<int>(std::lround(rect.Center().y)));
            top = std::max(top, rect.Top());
            bottom = std::min(bottom, rect.y);
        }
        EXPECT_EQ(static_cast<int>(rows.size()), lines) << small << " small, " << large;
        // Each cell's height is rounded to a whole unit.
        EXPECT_NEAR(top - bottom, grid.height, 0.5 * lines) << small << " small, " << large;
        const Rect first = panel.CardsInPanel().front()->GetComponent<RectTransform>()->RectIn(panel.GetTransform());
        const Rect second = panel.CardsInPanel().back()->GetComponent<RectTransform>()->RectIn(panel.GetTransform());
        // With more cards than lines there must be a second column, and the last card lies in a
        // later one than the first. With one card the two are the same and there is nothing to
        // compare.
        if (small + large > lines) EXPECT_LT(first.x, second.x) << small << " small, " << large;
        EXPECT_NEAR(first.Top(), grid.Top(), 1) << small << " small, " << large;
        // Removed at once, so that the next round finds its own panel and not this one.
        DestroyImmediate(Ref<Object>(&canvas));
    }
}

}  // namespace
}  // namespace karvex::store
