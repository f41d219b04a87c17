#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/enum.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/device/screen.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles.h"
#include "game/economy/currency/currency_service.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/geared_character_builder.h"
#include "game/gear/geared_character_views.h"
#include "game/gear/store/boost_store.h"
#include "game/gear/store/boost_widgets.h"
#include "game/gear/store/gear_store_equip.h"
#include "game/gear/store/gear_store_main.h"
#include "game/gear/store/gear_store_viewer.h"
#include "game/gear/store/gear_store_widgets.h"
#include "game/gear/store/gear_view.h"
#include "game/gear/store/player_customization_item.h"
#include "game/gear/store/recommended_gears.h"
#include "game/gear/temporary_boost_data.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/menus/menus_screen.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/screens/hub.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/offers/vault/dezives_vault_mini_card.h"
#include "game/profile/profile.h"
#include "game/pvp/boosts/temporary_boosts_config.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/store/store.h"
#include "game/subscriptions/subscription_interactors.h"
#include "support/framework/logged_events.h"
#include "support/game/game_test.h"
#include "support/game/menus_test.h"

namespace karvex::gear {
namespace {

/// Past the spec-ops missions that open the arena, and so gear.
constexpr Progress ArenaOpen{.primaryMissions = 5, .specOpsMissions = 3};

/// Whether the boost store shows the control at that path under it, as the player sees it.
bool Shows(const GearTemporaryBoostStore& store, const std::string& path) {
    const Ref<Transform> control = store.GetTransform().Find(path);
    return control && control->GetSceneObject().ActiveSelf();
}

/// The equip button, shown and taking a tap (`true`), or shown greyed as the boost already applied (`false`).
bool ShowsEquip(const GearTemporaryBoostStore& store, bool offered) {
    // The window's own queries, checked against the control the player taps.
    const bool queried = offered ? store.IsEquipVisible() : store.IsEquippedVisible();
    EXPECT_EQ(queried,
              Shows(store, "Actions/Equip") &&
                  store.GetTransform().Find("Actions/Equip")->GetSceneObject().GetComponent<Button>()->Interactable() ==
                      offered);
    return queried;
}

class GearStore : public menus::MenusTest {
protected:
    void SetUp() override {
        Boot(ArenaOpen);
        menus::SkipMenuTutorials();
        App::GearManager().SetCurrentTutorialStep(GearTutorialSteps::finished);
    }
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS"))
            Game().Screenshot(std::string(folder) + "/" + name + ".png");
    }
    static Ref<GearStoreEquipScreen> Equip() { return FindObjectOfType<GearStoreEquipScreen>(true); }
    bool IsShown(std::string_view name) {
        const Ref<SceneObject> object = Game().Find(name);
        return object && object->ActiveInHierarchy();
    }
    // The patterns and decals, opened from the store's main screen, once their lists have had `settle` seconds.
    Ref<NewGearTemporaryBoostStoreView> OpenBoosts(float settle = 1.5f) {
        GotoMenus(menus::MenusScreen::GearStoreMain);
        Game().Wait("GearStoreMain/Side/Patterns", 30);
        Game().Tap("GearStoreMain/Side/Patterns");
        Game().Wait("NewGearTemporaryBoostStoreView/Side/Patterns", 10);
        if (settle > 0) Game().Seconds(settle);
        return FindObjectOfType<NewGearTemporaryBoostStoreView>(true);
    }
};

// The main and equip screens put the arena's currency in the top bar's free slot while they are up and the default one
// back when they go (on a screen narrow enough that the bar does not show it anyway); the equip screen carries the
// vault's mini card like the main one.
TEST_F(GearStore, ItsScreensShowTheArenasCurrencyWhileTheyAreUpAndTheVaultsCard) {
    Screen::SetSize(1200, 800);
    const economy::CurrencyService& currencies = App::ServicesProvider().GetCurrencyService();
    const auto showsArenaCurrency = [&] {
        return std::ranges::count(currencies.RelevantCurrencies(), "PvpCurrency") > 0;
    };
    GotoMenus(menus::MenusScreen::Home);
    Game().Wait("Buttons/Gear", 30);
    ASSERT_FALSE(showsArenaCurrency());
    for (const menus::MenusScreen screen : {menus::MenusScreen::GearStoreMain, menus::MenusScreen::GearStoreEquip}) {
        const auto controller = menus::MenusUiControl::Find()->ShowScreen(screen);
        Game().Seconds(0.5);
        EXPECT_TRUE(showsArenaCurrency()) << EnumName(screen);
        EXPECT_TRUE(std::ranges::any_of(controller->Windows(), [](const Ref<ui::WindowView>& window) {
            return window && window->GetComponent<offers::DezivesVaultMiniCard>();
        })) << EnumName(screen);
        menus::MenusUiControl::Find()->GoBack();
        Game().Seconds(0.5);
        EXPECT_FALSE(showsArenaCurrency()) << EnumName(screen);
    }
    // The patterns' screen carries the card too, after the older boost store and the newer one, in that order.
    const auto patterns = menus::MenusUiControl::Find()->ShowScreen(menus::MenusScreen::GearStorePatterns);
    Game().Seconds(0.5);
    const std::vector<Ref<ui::WindowView>>& windows = patterns->Windows();
    const auto at = [&](auto predicate) { return std::ranges::find_if(windows, predicate) - windows.begin(); };
    const auto older = at([](const Ref<ui::WindowView>& w) { return w && w->GetComponent<GearTemporaryBoostStore>(); });
    const auto newer =
        at([](const Ref<ui::WindowView>& w) { return w && w->GetComponent<NewGearTemporaryBoostStoreView>(); });
    const auto card =
        at([](const Ref<ui::WindowView>& w) { return w && w->GetComponent<offers::DezivesVaultMiniCard>(); });
    EXPECT_LT(older, newer);
    EXPECT_LT(newer, card);
    EXPECT_LT(card, static_cast<std::ptrdiff_t>(windows.size()));
    menus::MenusUiControl::Find()->GoBack();
}

TEST_F(GearStore, TheHomeScreensButtonOpensTheStoreAndASlotOpensItsItemsInOrder) {
    GotoMenus(menus::MenusScreen::Home);
    Game().Wait("Buttons/Gear", 30);
    Shot("gear_home");
    Game().Tap("Buttons/Gear");
    Game().Wait("GearStoreMain/Side/Slots/Content/HeadTop", 30);
    Game().Seconds(1);
    Shot("gear_main");
    // Presses on the figure's picture go to the stage's turn table.
    const Ref<CharacterTurnTable> table = GearView::OfScene().GetComponentInChildren<CharacterTurnTable>(true);
    const Ref<ui::ColliderPressDispatcher> picture =
        Game().Find("GearStoreViewer/Stage/Picture")->GetComponent<ui::ColliderPressDispatcher>();
    ASSERT_TRUE(table && picture);
    EXPECT_EQ(picture->CachedTarget().Get(), static_cast<ui::IColliderPressDispatcherTarget*>(table.Get()));
    const float rest = table->CurrentAngle();
    Game().Drag("GearStoreViewer/Stage/Picture", {-300, 0});
    EXPECT_GT(std::abs(table->CurrentAngle() - rest), 1) << "a drag turns the figure";

    Game().Tap("GearStoreMain/Side/Slots/Content/HeadTop");
    Game().Wait("GearStoreEquipScreen/Cards", 10);
    Game().Seconds(1);
    Shot("gear_equip");
    ASSERT_TRUE(Equip()->SelectedGearData());
    // The camera has moved to the head.
    EXPECT_EQ(GearView::OfScene().LastViewedSlot(), GearSlot::HeadTop);
    const std::vector<Ref<GearItemUi>> cards = Equip()->Cards();
    ASSERT_GE(cards.size(), 2U);
    for (std::size_t i = 1; i < cards.size(); ++i) {
        const GearData& before = *cards[i - 1]->Data();
        const GearData& after = *cards[i]->Data();
        EXPECT_LE(before.BaseRating(), after.BaseRating());
        if (before.BaseRating() == after.BaseRating()) {
            EXPECT_LE(before.Tier(), after.Tier());
        }
    }
}

// Arriving from the home screen, the stage's backdrop fades in with the screen, from clear to whole in two thirds of a
// second at the screen's rate; coming back from a slot's items it stands whole at once.
TEST_F(GearStore, TheStagesBackdropFadesInWithTheScreenAndStandsWhenComingBackFromASlot) {
    GotoMenus(menus::MenusScreen::Home);
    Game().Wait("Buttons/Gear", 30);
    Game().Tap("Buttons/Gear");
    ASSERT_TRUE(Game().RunUntil([this] { return IsShown("GearStoreMain"); }, 10));
    const Ref<Renderer> backdrop = Game().Find("GearStage/Background")->GetComponent<Renderer>();
    const Ref<CanvasGroup> panel = Game().Find("GearStoreMain")->GetComponent<CanvasGroup>();
    ASSERT_TRUE(backdrop && panel);
    const auto alpha = [&] { return backdrop->SharedMaterial()->MainColor().a; };
    std::vector<float> seen;
    for (int frame = 0; frame < 60; ++frame) {
        seen.push_back(alpha());
        EXPECT_FLOAT_EQ(panel->Alpha(), seen.back()) << "the screen and its backdrop fade together, frame " << frame;
        Game().Frames(1);
    }
    EXPECT_LT(seen.front(), 0.1F);
    EXPECT_TRUE(std::ranges::is_sorted(seen)) << "the fade only ever brightens";
    const auto whole = std::ranges::find(seen, 1.0F) - seen.begin();
    EXPECT_GE(whole, 36) << "about forty frames at 60 a second";
    EXPECT_LE(whole, 44);
    Shot("gear_backdrop");

    Game().Tap("GearStoreMain/Side/Slots/Content/HeadTop");
    Game().Wait("GearStoreEquipScreen/Cards", 10);
    menus::MenusUiControl::Find()->GoBack();
    ASSERT_TRUE(Game().RunUntil([this] { return IsShown("GearStoreMain"); }, 10));
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_EQ(alpha(), 1.0F) << "no fade coming back from the equip screen, frame " << frame;
        Game().Frames(1);
    }
}

// With only shoes left to buy, the slot list marks the shoes and glides down to their button, the last of a list longer
// than its view, and comes to rest at its end rather than a step from where it began.
TEST_F(GearStore, TheSlotListGlidesToTheRecommendedSlotAndRestsWithinItsEnds) {
    Screen::SetSize(1280, 720);
    RecommendedGearsConfig on;
    on.Enabled = true;
    RecommendedGearsConfig::DefaultFactory().Override = on;
    for (const Ref<GearData>& gear : App::GearManager().AllGearList()) {
        if (gear->Slot() != GearSlot::Shoes) gear->SetAmount(1);
    }
    GotoMenus(menus::MenusScreen::GearStoreMain);
    Game().Wait("GearStoreMain/Side/Patterns", 30);
    const Ref<ScrollView> scroll = Game().Find("GearStoreMain/Side/Slots")->GetComponent<ScrollView>();
    ASSERT_TRUE(scroll);
    Game().Seconds(3);
    ASSERT_GT(scroll->ContentBounds().height, scroll->GetRect().Height() + 50) << "the list must be able to scroll";
    EXPECT_TRUE(IsShown("GearStoreMain/Side/Slots/Content/Shoes/Recommended/Label"));
    EXPECT_FALSE(IsShown("GearStoreMain/Side/Slots/Content/HeadTop/Recommended/Label"));
    EXPECT_NEAR(scroll->NormalizedPosition().y, 0, 0.02) << "at the bottom, where the last button is";
    EXPECT_FALSE(scroll->IsMoving());
    Shot("gear_main_recommended_shoes");
    RecommendedGearsConfig::DefaultFactory().Override.reset();
}

TEST_F(GearStore, AWornFaceSlidesTheButtonsAwayAndAnotherFaceBringsThemBack) {
    GotoMenus(menus::MenusScreen::Home);
    Game().Wait("Buttons/Gear", 30);
    Game().Tap("Buttons/Gear");
    Game().Wait("GearStoreMain/Side/Slots/Content/Face", 30);
    Game().Tap("GearStoreMain/Side/Slots/Content/Face");
    Game().Wait("GearStoreEquipScreen/Cards", 10);
    Game().Seconds(1);
    const std::vector<Ref<GearItemUi>> cards = Equip()->Cards();
    const auto owned = std::ranges::find_if(cards, [](const Ref<GearItemUi>& card) { return card->IsOwned(); });
    ASSERT_NE(owned, cards.end());
    const auto other = std::ranges::find_if(cards, [&](const Ref<GearItemUi>& card) { return card != *owned; });
    ASSERT_NE(other, cards.end());
    // The screen opens on the face worn, without its buttons: another face shows them.
    Game().Tap((*other)->GetSceneObject().Name());
    Game().Seconds(1);
    const Ref<SceneObject> buttons = Game().Find("GearStoreEquipScreen/Actions");
    ASSERT_TRUE(buttons);

    Game().Tap((*owned)->GetSceneObject().Name());
    Game().Seconds(1);
    if (!(*owned)->IsEquipped()) {
        Game().Tap("GearStoreEquipScreen/Actions/Equip");
        Game().Seconds(1);
    }
    ASSERT_TRUE((*owned)->IsEquipped());
    EXPECT_FALSE(buttons->ActiveSelf());

    Game().Tap((*other)->GetSceneObject().Name());
    Game().Frames(2);
    // On their way in.
    ASSERT_TRUE(buttons->ActiveSelf());
    EXPECT_LT(buttons->GetComponent<CanvasGroup>()->Alpha(), 1);
    Game().Seconds(1);
    EXPECT_EQ(buttons->GetComponent<CanvasGroup>()->Alpha(), 1);
}

// Each item of a slot shows its own picture; those that every player starts with (the bare head, no armour, the plain
// shirt...) show their slot's shape, each its own, rather than one shirt for all.
TEST_F(GearStore, EveryCardOfEverySlotShowsItsItemsOwnPictureTheStartingItemsTheirSlotsShape) {
    std::map<const Texture*, GearSlot> startingPictures;
    for (const GearSlot slot : EnumValues<GearSlot>()) {
        GotoMenus(menus::MenusScreen::GearStoreMain);
        const std::string button = "GearStoreMain/Side/Slots/Content/" + EnumName(slot);
        Game().Wait("GearStoreMain/Side/Slots/Content/HeadTop", 30);
        if (!Game().Find(button)) continue;
        FindObjectOfType<GearStoreMain>()->OnGearSlotButtonPressed(slot);
        Game().Wait("GearStoreEquipScreen/Cards", 10);
        ASSERT_TRUE(Game().RunUntil(
            [] {
                const std::vector<Ref<GearItemUi>> cards = Equip()->Cards();
                return !cards.empty() && std::ranges::all_of(cards, [](const Ref<GearItemUi>& card) {
                    return card->Data()->StoreIcon();
                });
            },
            30))
            << EnumName(slot);
        Game().Frames(2);
        if (slot == GearSlot::HeadTop) Shot("gear_headwear_pictures");
        for (const Ref<GearItemUi>& card : Equip()->Cards()) {
            const Ref<Image> picture = card->GetTransform().FindDescendant("Picture")->GetComponent<Image>();
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->GetTexture(), card->Data()->StoreIcon()) << card->Data()->UniqueId();
            if (!card->Data()->IsDefault()) continue;
            const auto [place, isNew] = startingPictures.emplace(picture->GetTexture().Get(), slot);
            EXPECT_TRUE(isNew || place->second == slot)
                << EnumName(slot) << " shows the picture of " << EnumName(place->second);
        }
    }
    EXPECT_GE(startingPictures.size(), 10U);
}

TEST_F(GearStore, TheStagesFloorMirrorsTheFigureOnlyOnTiersThatAllowIt) {
    const auto floorPicture = [this] {
        const Ref<SceneObject> floor = Game().Find("GearStage/FloorMirror");
        return floor->GetComponent<Renderer>()->SharedMaterial()->GetTexture("_ReflectionTex");
    };
    for (const graphics::KarvexBaseQuality quality :
         {graphics::KarvexBaseQuality::High, graphics::KarvexBaseQuality::Low}) {
        App::Quality().SetQuality(quality, true);
        GotoMenus(menus::MenusScreen::Home);
        Game().Tap("Buttons/Gear");
        Game().Wait("GearStoreMain/Side/Slots/Content/HeadTop", 30);
        Game().Seconds(1);
        // The mirror renders as a frame is drawn.
        Game().Stats(1);
        const Ref<Texture> picture = floorPicture();
        ASSERT_TRUE(picture);
        // Switched off, the mirror shows a single white pixel, which its shader leaves out.
        EXPECT_EQ(picture->Width() > 1, quality == graphics::KarvexBaseQuality::High) << EnumName(quality);
        Shot(std::string("gear_floor_") + std::string(EnumName(quality)));
    }
}

TEST_F(GearStore, TheFirstPurchaseEndsTheTutorialWithOneDialogHoweverOftenTheScreenUpdates) {
    App::GearManager().SetCurrentTutorialStep(GearTutorialSteps::gearBuyHint);
    App::User().SetPVPCurrency(5000);
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.tokens = 5000; });
    const Ref<GearData> cap = App::GearManager().GetGearFromId("6ea20010");
    ASSERT_TRUE(cap);
    GotoMenus(menus::MenusScreen::GearStoreMain);
    Game().Wait("GearStoreMain/Side/Slots/Content/HeadTop", 30);
    Game().Tap("GearStoreMain/Side/Slots/Content/HeadTop");
    Game().Wait("GearStoreEquipScreen/Cards", 10);
    Game().Seconds(1);
    for (const Ref<GearItemUi>& card : Equip()->Cards()) {
        if (card->Data() == cap) Game().Tap(card->GetSceneObject().Name());
    }
    Game().Seconds(0.5);
    // Put on in the store, the cap's slot lights up on the stage for a moment.
    const auto capGlows = [] {
        const auto& models = GearView::OfScene().Builder().GearBySlot();
        const auto model = models.find(GearSlot::HeadTop);
        if (model == models.end() || !model->second) return false;
        for (const Ref<Renderer>& renderer : model->second->GetComponentsInChildren<Renderer>(true)) {
            for (const Ref<Material>& material : renderer->OwnMaterials()) {
                if (material->HasProperty(PropertyId("_AddColor")) &&
                    material->GetColor(PropertyId("_AddColor")) != Color::Clear)
                    return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(capGlows());
    Game().Tap("Prices/BuyPvp");
    Game().Seconds(0.5);
    if (const Ref<SceneObject> confirm = Game().Find("ConfirmPvp"); confirm && confirm->ActiveInHierarchy())
        Game().Tap("ConfirmPvp");
    EXPECT_TRUE(Game().RunUntil(capGlows, 10));
    ASSERT_TRUE(Game().RunUntil([&] { return cap->IsOwned(); }, 10));
    Game().Seconds(2);
    const auto dialogs = [] {
        int shown = 0;
        for (const Ref<menus::DialogPopup>& dialog : FindObjectsOfType<menus::DialogPopup>(true)) {
            if (dialog->GetSceneObject().ActiveInHierarchy()) ++shown;
        }
        return shown;
    };
    // The purchase updates the screen several times; the closing dialog comes once.
    EXPECT_EQ(dialogs(), 1);
    EXPECT_EQ(App::GearManager().CurrentTutorialStep(), GearTutorialSteps::afterGearBuypopUp);
    Shot("gear_tutorial_after_buying");
    for (const Ref<menus::DialogPopup>& dialog : FindObjectsOfType<menus::DialogPopup>(true)) {
        if (dialog->GetSceneObject().ActiveInHierarchy()) dialog->OnClose();
    }
    Game().Seconds(1);
    EXPECT_EQ(dialogs(), 0);
    EXPECT_EQ(App::GearManager().CurrentTutorialStep(), GearTutorialSteps::finished);
}

TEST_F(GearStore, BuyingAnItemPutsItOnAtOnceOnTheStageAndAtHome) {
    App::User().SetPVPCurrency(5000);
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.tokens = 5000; });
    const Ref<GearData> cap = App::GearManager().GetGearFromId("6ea20010");
    ASSERT_TRUE(cap);
    GotoMenus(menus::MenusScreen::GearStoreMain);
    Game().Wait("GearStoreMain/Side/Slots/Content/HeadTop", 30);
    Game().Tap("GearStoreMain/Side/Slots/Content/HeadTop");
    Game().Wait("GearStoreEquipScreen/Cards", 10);
    Game().Seconds(1);
    // The card of the cap, then its price in tokens.
    for (const Ref<GearItemUi>& card : Equip()->Cards()) {
        if (card->Data() == cap) Game().Tap(card->GetSceneObject().Name());
    }
    Game().Seconds(0.5);
    ASSERT_EQ(Equip()->SelectedGearData(), cap);
    Game().Tap("Prices/BuyPvp");
    Game().Seconds(0.5);
    if (const Ref<SceneObject> confirm = Game().Find("ConfirmPvp"); confirm && confirm->ActiveInHierarchy())
        Game().Tap("ConfirmPvp");
    ASSERT_TRUE(Game().RunUntil([&] { return cap->IsOwned(); }, 10));
    EXPECT_TRUE(App::GearManager().IsEquipped(*cap));
    EXPECT_EQ(App::User().PVPCurrency(), 5000 - 600);
    Game().Seconds(1.5);
    Shot("gear_bought");
    // The stage wears it, and so does the figure at home.
    EXPECT_EQ(GearView::OfScene().PreviewSet().ValueOr(GearSlot::HeadTop), cap);
    EXPECT_TRUE(GearView::OfScene().Builder().GearBySlot().contains(GearSlot::HeadTop));
    GotoMenus(menus::MenusScreen::Home);
    Game().Wait("Buttons/Gear", 30);
    Game().Seconds(2);
    Shot("gear_home_after");
    bool homeWearsIt = false;
    for (const Ref<GearedCharacterBuilder>& builder : FindObjectsOfType<GearedCharacterBuilder>(true)) {
        if (&builder->GetSceneObject() == &GearView::OfScene().Builder().GetSceneObject()) continue;
        const auto model = builder->GearBySlot().find(GearSlot::HeadTop);
        homeWearsIt = homeWearsIt || (model != builder->GearBySlot().end() && model->second);
    }
    EXPECT_TRUE(homeWearsIt);
}

TEST_F(GearStore, AnUpgradeCollectedOnTheEquipScreenIsNotThankedForAgainAtTheHub) {
    App::User().SetPVPCurrency(5000);
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.tokens = 5000; });
    const Ref<GearData> cap = App::GearManager().GetGearFromId("6ea20010");
    ASSERT_TRUE(cap);
    App::Store().Buy(cap.Get(), {}, store::Currency::PVP);
    ASSERT_TRUE(cap->Owned());
    App::Store().Buy(&cap->Upgrade(), {}, store::Currency::PVP);
    const store::Store::OrderPtr order = App::Store().GetPendingOrderForItem(&cap->Upgrade());
    ASSERT_TRUE(order);
    // The hub is built and hears of the delivery, as it does behind the gear screens.
    GotoMenus(menus::MenusScreen::Hub);
    const Ref<menus::Hub> hub = FindObjectOfType<menus::Hub>(true);
    ASSERT_TRUE(hub);

    Open(menus::MenusScreen::GearStoreMain);
    Game().Wait("GearStoreMain/Side/Slots/Content/HeadTop", 30);
    Game().Tap("GearStoreMain/Side/Slots/Content/HeadTop");
    Game().Wait("GearStoreEquipScreen/Cards", 10);
    ASSERT_TRUE(Game().RunUntil([&] { return Equip()->SelectedGearData() == cap; }, 10));
    ASSERT_TRUE(hub);
    Game().Clock().Advance(31);
    // The screen delivers what is ready of the item it shows.
    ASSERT_TRUE(Game().RunUntil([&] { return cap->Upgrade().CurrentLevel() == 1; }, 10));
    EXPECT_FALSE(App::Store().GetPendingOrderForItem(&cap->Upgrade()));
    EXPECT_FALSE(hub->ShouldShowThanks());
    Settle();
    Shot("gear_equip_upgrade");

    Open(menus::MenusScreen::Hub);
    Game().Seconds(1);
    const Ref<SceneObject> thanks = Game().Find("BuyThanks");
    EXPECT_FALSE(thanks && thanks->ActiveInHierarchy());
}

TEST_F(GearStore, ASeasonalPatternPutOnAfterItsSeasonIsStillNotSold) {
    const Ref<TemporaryBoostData> winter = App::GearManager().GetBoostById("pat04");
    ASSERT_TRUE(winter && winter->Seasonal());
    // Two, so that one is still owned, and listed, once the other is put on.
    winter->SetAmount(2);
    // Past the end of this winter's season, which the stand-in ends within three months.
    Game().Clock().Advance(TimeSpan::FromDays(100).TotalSeconds());
    ASSERT_FALSE(pvp::TemporaryBoostsConfig::Get().IsPatternInDatesToBeSeasonal("pat04", TimeSpan::Zero()));
    const Ref<NewGearTemporaryBoostStoreView> view = OpenBoosts();
    const Ref<GearTemporaryBoostStore> store = FindObjectOfType<GearTemporaryBoostStore>(true);
    ASSERT_TRUE(view && store);
    view->Patterns().SelectAndScrollToItem(winter.As<PatternData>());
    Game().Seconds(0.5);
    ASSERT_EQ(store->CurrentData(), winter);
    EXPECT_FALSE(Shows(*store, "Actions/Buy/Prices"));
    ASSERT_TRUE(ShowsEquip(*store, true));
    Game().Tap("GearTemporaryBoostStore/Actions/Equip");
    Game().Seconds(0.5);
    ASSERT_EQ(App::GearManager().CurrentAppliedPattern(), winter);
    ASSERT_EQ(store->CurrentData(), winter);
    EXPECT_FALSE(Shows(*store, "Actions/Buy/Prices"));
    Shot("gear_pattern_out_of_season");
}

TEST_F(GearStore, APatternStillRunningIsReplacedOnlyOnceThePlayerAgreesAndOneRunOutWithoutAsking) {
    GearManager& gears = App::GearManager();
    const Ref<TemporaryBoostData> woodland = gears.GetBoostById("pat01");
    const Ref<TemporaryBoostData> desert = gears.GetBoostById("pat02");
    ASSERT_TRUE(woodland && desert);
    woodland->SetAmount(2);
    desert->SetAmount(2);
    const Ref<NewGearTemporaryBoostStoreView> view = OpenBoosts();
    const Ref<GearTemporaryBoostStore> store = FindObjectOfType<GearTemporaryBoostStore>(true);
    ASSERT_TRUE(view && store);
    const auto choose = [&](const Ref<TemporaryBoostData>& boost) {
        view->Patterns().SelectAndScrollToItem(boost.As<PatternData>());
        Game().Seconds(0.5);
        ASSERT_EQ(store->CurrentData(), boost);
    };
    const auto asking = [&] {
        const Ref<SceneObject> popup = Game().Find("ConfirmPopup");
        return popup && popup->ActiveInHierarchy();
    };

    // Nothing runs yet: the first goes on at once.
    choose(woodland);
    Game().Tap("GearTemporaryBoostStore/Actions/Equip");
    Game().Seconds(0.5);
    EXPECT_FALSE(asking());
    ASSERT_EQ(gears.CurrentAppliedPattern(), woodland);
    EXPECT_TRUE(ShowsEquip(*store, false));

    // Another while the first runs: the player is asked, naming the one that would end, and "no" keeps it.
    choose(desert);
    ASSERT_TRUE(ShowsEquip(*store, true));
    Game().Tap("GearTemporaryBoostStore/Actions/Equip");
    ASSERT_TRUE(Game().RunUntil(asking, 5));
    Game().ExpectText("Replace the boost?");
    Game().ExpectText(woodland->Title() + " is still running. Applying this one ends it.");
    Shot("gear_pattern_replace_asked");
    Game().Tap("ConfirmPopup/Buttons/No");
    Game().Seconds(0.5);
    EXPECT_EQ(gears.CurrentAppliedPattern(), woodland);
    EXPECT_EQ(desert->Amount(), 2);
    EXPECT_TRUE(ShowsEquip(*store, true));
    // "Yes" puts the new one on, with one of its units used.
    Game().Tap("GearTemporaryBoostStore/Actions/Equip");
    ASSERT_TRUE(Game().RunUntil(asking, 5));
    Game().Tap("ConfirmPopup/Buttons/Yes");
    Game().Seconds(0.5);
    EXPECT_EQ(gears.CurrentAppliedPattern(), desert);
    EXPECT_EQ(desert->Amount(), 1);
    EXPECT_TRUE(ShowsEquip(*store, false));

    // Once it has run out the shown pattern is taken off, and the next goes on without a question.
    Game().Clock().Advance(TimeSpan::FromDays(2).TotalSeconds());
    Game().Seconds(0.5);
    EXPECT_FALSE(gears.CurrentAppliedPattern());
    EXPECT_TRUE(ShowsEquip(*store, true));
    choose(woodland);
    Game().Tap("GearTemporaryBoostStore/Actions/Equip");
    Game().Seconds(0.5);
    EXPECT_FALSE(asking());
    EXPECT_EQ(gears.CurrentAppliedPattern(), woodland);
}

TEST_F(GearStore, ThePatternsAndDecalsListTheSeasonFirstAndTheDetailsCompareWhatTheChoiceWouldChange) {
    App::User().SetHardCurrency(500);
    Game().Server().WithWorld([](backend::World& world) { world.players.begin()->second.info.gems = 500; });
    const Ref<NewGearTemporaryBoostStoreView> view = OpenBoosts();
    ASSERT_TRUE(view && view->IsInitialised());
    // The winter pattern is in its season, and comes first; each boost is listed once however often bundles come.
    const auto& patterns = view->Patterns().ItemInstances();
    ASSERT_EQ(patterns.size(), App::GearManager().AllPatterns().size());
    EXPECT_EQ(patterns.front()->Data()->UniqueId(), "pat04");
    EXPECT_NE(patterns.front()->End(), DateTime::MaxValue());
    // Its season is this winter's, which the stand-in moves on every year, and so ends within three months.
    EXPECT_GT(patterns.front()->End(), core::TrustedClock::UtcNow());
    EXPECT_LT(patterns.front()->End(), core::TrustedClock::UtcNow() + TimeSpan::FromDays(90));
    App::Bundles().BundleReady(std::string(GearManager::SkinsBundleName.front()));
    EXPECT_EQ(view->Patterns().ItemInstances().size(), patterns.size());
    // Each list makes the entries of its own kind, seasonal or not.
    for (const Ref<PatternListItem>& item : patterns) EXPECT_TRUE(item.As<PatternListItem>());
    ASSERT_FALSE(view->Decals().ItemInstances().empty());
    for (const Ref<DecalListItem>& item : view->Decals().ItemInstances()) EXPECT_TRUE(item.As<DecalListItem>());
    Shot("gear_patterns");
    // A change of language reaches each entry's own texts, which no key of the template holds.
    {
        const Ref<Transform> offer = patterns.front()->GetTransform().Find("Texts/Season/Offer");
        ASSERT_TRUE(offer);
        const Ref<Label> label = offer->GetComponent<Label>();
        EXPECT_EQ(label->Text(), "Limited time");
        localization::Localization::SetLanguage(localization::Localization::French);
        EXPECT_TRUE(Game().RunUntil([&] { return label->Text() == "Durée limitée"; }, 10));
        localization::Localization::SetLanguage(localization::Localization::English);
        EXPECT_TRUE(Game().RunUntil([&] { return label->Text() == "Limited time"; }, 10));
    }
    // Shown again after being hidden, the winter pattern's highlight starts afresh and slides across its icon.
    {
        const Ref<SeasonalTemporaryBoostEffect> effect =
            patterns.front()->GetComponentInChildren<SeasonalTemporaryBoostEffect>(true);
        ASSERT_TRUE(effect);
        patterns.front()->GetSceneObject().SetActive(false);
        Game().Seconds(0.5);
        patterns.front()->GetSceneObject().SetActive(true);
        const Ref<Transform> bright = effect->GetTransform().Find("Bright");
        ASSERT_TRUE(bright);
        std::vector<float> xs;
        for (int step = 0; step < 12; ++step) {
            Game().Seconds(0.25);
            xs.push_back(bright->GetComponent<RectTransform>()->AnchoredPosition().x);
        }
        EXPECT_NE(std::ranges::min(xs), std::ranges::max(xs));
        EXPECT_TRUE(effect->IsRunning());
    }
    // The first boost, chosen before its store's window was made, can be bought at once.
    {
        const Ref<GearTemporaryBoostStore> store = FindObjectOfType<GearTemporaryBoostStore>(true);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->CurrentData()->UniqueId(), "pat04");
        EXPECT_TRUE(Shows(*store, "Actions/Buy/Prices"));
        const Ref<SceneObject> buy = Game().Find("GearTemporaryBoostStore/Actions/Buy/Prices/BuyHard");
        EXPECT_TRUE(buy && buy->ActiveInHierarchy());
        // Its season's price leaves coins out: it is not given away for them.
        EXPECT_FALSE(store->CurrentData()->SoftCurrencyCost());
        const Ref<SceneObject> soft = Game().Find("GearTemporaryBoostStore/Actions/Buy/Prices/BuySoft");
        EXPECT_FALSE(soft && soft->ActiveInHierarchy());
    }

    // A decal that adds damage: the details show the gain over no decal.
    view->ToDecalsTab();
    Game().Seconds(0.5);
    const Ref<TemporaryBoostData> skull = App::GearManager().GetBoostById("dec01");
    ASSERT_TRUE(skull);
    view->Decals().SelectAndScrollToItem(skull.As<DecalData>());
    Game().Seconds(0.5);
    EXPECT_EQ(view->SelectedBoost(), skull);
    EXPECT_TRUE(view->Info().Stats().Damage().IsDeltaVisible());
    EXPECT_FALSE(view->Info().Stats().Defense().IsDeltaVisible());
    Shot("gear_decal_details");

    // Bought and applied, it shows as applied and its damage counts.
    const Ref<GearTemporaryBoostStore> store = FindObjectOfType<GearTemporaryBoostStore>(true);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->CurrentData(), skull);
    ASSERT_TRUE(Shows(*store, "Actions/Buy/Prices"));
    // Not owned yet: the none-owned mark stands where the equip button will; the player's patent allows it, and one
    // more can be taken.
    EXPECT_TRUE(Shows(*store, "Actions/Empty"));
    EXPECT_TRUE(store->IsEmptyVisible());
    EXPECT_FALSE(ShowsEquip(*store, true));
    EXPECT_FALSE(Shows(*store, "Actions/Rank"));
    EXPECT_FALSE(store->IsPatentRequiredVisible());
    EXPECT_FALSE(Shows(*store, "Actions/MaxedOut"));
    EXPECT_FALSE(store->IsMaxedOutVisible());
    EXPECT_TRUE(store->IsBuyPanelVisible());
    Game().Tap("GearTemporaryBoostStore/Actions/Buy/Prices/BuyHard");
    Game().Seconds(0.5);
    if (const Ref<SceneObject> confirm = Game().Find("ConfirmHard"); confirm && confirm->ActiveInHierarchy())
        Game().Tap("ConfirmHard");
    ASSERT_TRUE(Game().RunUntil([&] { return skull->Amount() > 0; }, 10));
    Game().Seconds(1);
    Shot("gear_decal_bought");
    // The purchase is reported once, with what was paid in the currency used.
    {
        const std::vector<JsonValue> bought = analytics::LoggedEvents("TemporaryBoostStorePurchaseSuccess");
        ASSERT_EQ(bought.size(), 1U);
        const JsonValue& parameters = bought.front()["parameters"];
        EXPECT_EQ(parameters["type"].AsString(), "DecalData");
        EXPECT_EQ(parameters["currency"].AsString(), "Hard");
        EXPECT_EQ(parameters["amount"].AsString(), "1");
        EXPECT_EQ(parameters["hardCurrencyCost"].AsString(), std::to_string(*skull->HardCurrencyCost()));
        EXPECT_FALSE(parameters.Contains("softCurrencyCost"));
    }
    ASSERT_TRUE(ShowsEquip(*store, true));
    EXPECT_FALSE(Shows(*store, "Actions/Empty"));
    Game().Tap("GearTemporaryBoostStore/Actions/Equip");

    Game().Seconds(0.5);
    EXPECT_EQ(App::GearManager().CurrentAppliedDecal(), skull);
    EXPECT_TRUE(ShowsEquip(*store, false));
    EXPECT_TRUE(view->Info().IsEquippedBadgeVisible());
    EXPECT_TRUE(view->Info().Stats().Damage().IsCurrentValueHighlighted());
    Shot("gear_decal_applied");
    // The game server is told, and keeps the decal applied for the player.
    ASSERT_TRUE(Game().RunUntil(
        [this] {
            bool applied = false;
            Game().Server().WithWorld([&](backend::World& world) {
                for (const JsonValue& boost : world.players.begin()->second.temporaryBoosts.Items())
                    applied = applied || boost["boostId"].AsString() == "dec01";
            });
            return applied;
        },
        10));
}

/// An id that names a decal's season as well as a pattern's counts down to the end of the one that runs now.
TEST_F(GearStore, ASeasonalEntryCountsDownToTheSeasonThatRunsNow) {
    const Ref<NewGearTemporaryBoostStoreView> view = OpenBoosts();
    ASSERT_TRUE(view && view->IsInitialised());
    const Ref<PatternListItem> winter = view->Patterns().ItemInstances().front();
    ASSERT_EQ(winter->Data()->UniqueId(), "pat04");
    const DateTime seasonEnd = winter->End();

    pvp::TemporaryBoostsConfig config = pvp::TemporaryBoostsConfig::Get();
    const DateTime now = core::TrustedClock::UtcNow();
    pvp::SeasonalTemporaryBoost over;
    over.id = "pat04";
    over.startDate = now - TimeSpan::FromDays(60);
    over.endDate = now - TimeSpan::FromDays(30);
    config.SeasonalDecals.insert(config.SeasonalDecals.begin(), over);
    pvp::TemporaryBoostsConfig::DefaultFactory().Override = config;
    winter->OnLocalize();
    EXPECT_EQ(winter->End(), seasonEnd) << "the decal's season that is over gives no end";
    pvp::TemporaryBoostsConfig::DefaultFactory().Override.reset();
}

// An entry whose season ends while the player holds none of it leaves the list, and the selection keeps to its boost
// or, when it was the one that went, moves to the first entry.
TEST_F(GearStore, ASeasonThatEndsTakesItsEntryOutAndTheSelectionStaysOnItsBoost) {
    const Ref<NewGearTemporaryBoostStoreView> view = OpenBoosts();
    ASSERT_TRUE(view && view->IsInitialised());
    PatternsMenuView& list = view->Patterns();
    const Ref<PatternListItem> winter = list.ItemInstances().front();
    const Ref<PatternData> season = winter->Data();
    ASSERT_EQ(season->UniqueId(), "pat04");
    ASSERT_EQ(season->Amount(), 0);
    const std::size_t count = list.ItemInstances().size();
    ASSERT_GE(count, 3U);

    // Selected below it, the selection stays on its own boost as the entries above it move up.
    const Ref<TemporaryBoostData> third = list.ItemInstances()[2]->Data();
    ASSERT_TRUE(list.SelectItem(2));
    const double secondsLeft = (winter->End() - core::TrustedClock::UtcNow()).TotalSeconds();
    Game().Clock().Advance(secondsLeft + 60);
    Game().Frames(2);
    ASSERT_EQ(list.ItemInstances().size(), count - 1);
    EXPECT_FALSE(winter);
    EXPECT_EQ(list.FindIndex(season.Get()), -1);
    EXPECT_EQ(list.SelectedItem(), third);
    EXPECT_EQ(list.SelectedIndex(), 1);
}

TEST_F(GearStore, ASeasonThatEndsOnTheSelectedEntrySelectsTheFirst) {
    const Ref<NewGearTemporaryBoostStoreView> view = OpenBoosts();
    ASSERT_TRUE(view && view->IsInitialised());
    PatternsMenuView& list = view->Patterns();
    const Ref<PatternListItem> winter = list.ItemInstances().front();
    const Ref<PatternData> season = winter->Data();
    ASSERT_EQ(season->UniqueId(), "pat04");
    ASSERT_TRUE(list.SelectItem(0));
    const double secondsLeft = (winter->End() - core::TrustedClock::UtcNow()).TotalSeconds();
    Game().Clock().Advance(secondsLeft + 60);
    Game().Frames(2);
    EXPECT_EQ(list.FindIndex(season.Get()), -1);
    EXPECT_EQ(list.SelectedIndex(), 0);
    EXPECT_EQ(list.SelectedItem(), list.ItemInstances().front()->Data());
}

// A seasonal boost that comes into the list later takes its place among the seasonal entries by the time its season
// has left: ahead of those that end sooner, after those that end later, and ahead of every other entry; the content's
// children keep the list's order.
TEST_F(GearStore, ASeasonalBoostThatComesLaterTakesItsPlaceAmongTheSeasonalEntriesByTheTimeLeft) {
    App::GearManager().SetCurrentAppliedPattern(nullptr);
    const Ref<PatternData> longer = App::GearManager().GetBoostById("pat01").As<PatternData>();
    const Ref<PatternData> shorter = App::GearManager().GetBoostById("pat02").As<PatternData>();
    ASSERT_TRUE(longer && shorter);
    // Seasonal without a season and held by nobody, they are left out when the list fills.
    for (const Ref<PatternData>& pattern : {longer, shorter}) {
        pattern->SetAmount(0);
        pattern->SetSeasonal(true);
    }
    const Ref<NewGearTemporaryBoostStoreView> view = OpenBoosts();
    ASSERT_TRUE(view && view->IsInitialised());
    PatternsMenuView& list = view->Patterns();
    ASSERT_EQ(list.FindIndex(longer.Get()), -1);
    ASSERT_EQ(list.FindIndex(shorter.Get()), -1);
    ASSERT_EQ(list.ItemInstances().front()->Data()->UniqueId(), "pat04");

    // Their seasons open now, one ending after the winter's (within three months) and one an hour from now.
    pvp::TemporaryBoostsConfig config = pvp::TemporaryBoostsConfig::Get();
    const DateTime now = core::TrustedClock::UtcNow();
    const auto season = [&](const std::string& id, TimeSpan left) {
        pvp::SeasonalTemporaryBoost entry;
        entry.id = id;
        entry.startDate = now - TimeSpan::FromDays(1);
        entry.endDate = now + left;
        return entry;
    };
    config.SeasonalPatterns.push_back(season("pat01", TimeSpan::FromDays(200)));
    config.SeasonalPatterns.push_back(season("pat02", TimeSpan::FromHours(1)));
    pvp::TemporaryBoostsConfig::DefaultFactory().Override = config;
    const auto order = [&list] {
        std::vector<std::string> ids;
        for (const Ref<PatternListItem>& item : list.ItemInstances()) ids.push_back(item->Data()->UniqueId());
        return ids;
    };
    shorter->SetAmount(1);
    longer->SetAmount(1);
    const std::vector<std::string> ids = order();
    ASSERT_GE(ids.size(), 4U);
    EXPECT_EQ(std::vector<std::string>(ids.begin(), ids.begin() + 3),
              (std::vector<std::string>{"pat01", "pat04", "pat02"}));
    for (int index = 0; index < std::ssize(ids); ++index) {
        EXPECT_EQ(list.ItemInstances()[index]->GetTransform().SiblingIndex(), index) << ids[index];
    }
    pvp::TemporaryBoostsConfig::DefaultFactory().Override.reset();
}

// An entry writes the boost's name and bonus in capitals, and its duration as the time format gives it.
TEST_F(GearStore, ABoostEntryShowsItsNameInCapitalsAndItsDurationAsWritten) {
    const Ref<NewGearTemporaryBoostStoreView> view = OpenBoosts();
    ASSERT_TRUE(view && view->IsInitialised());
    const Ref<PatternListItem> winter = view->Patterns().ItemInstances().front();
    ASSERT_EQ(winter->Data()->UniqueId(), "pat04");
    const Ref<Transform> duration = winter->GetTransform().Find("Texts/Duration");
    ASSERT_TRUE(duration);
    // A day's use.
    EXPECT_EQ(duration->GetComponent<Label>()->Text(), "1d");
    const std::string name = localization::Localization::Get(winter->Data()->Title());
    ASSERT_NE(ToUpper(name), name);
    EXPECT_EQ(winter->GetTransform().Find("Texts/Name")->GetComponent<Label>()->Text(), ToUpper(name));
}

// Each bonus above 1, in the order damage, fire rate, defence, respawn, every one with a plus sign.
TEST_F(GearStore, ASeasonalBoostsOneLineDescriptionNamesEachBonusAboveOne) {
    const auto describe = [](const char* json) {
        const Ref<PatternData> pattern = CreateAsset<PatternData>();
        ReadJson(JsonValue::Parse(json), *pattern);
        return PatternsMenuView::GetSeasonalItemDescription(*pattern);
    };
    using pvp::PvpRevampLocalization;
    EXPECT_EQ(describe(R"({"_skinParams": {"spawnSpeedBonusMult": 1.5, "damageBonusMult": 1.2}})"),
              "+20% " + PvpRevampLocalization::PatternDamageBonus() + " / +50% " +
                  PvpRevampLocalization::DecalRespawnBonus());
    EXPECT_EQ(describe(R"({"_skinParams": {"gearRatingBonusMult": 1.0, "fireRateBonusMult": 1.1}})"),
              "+10% " + PvpRevampLocalization::PatternFireRateBonus());
    EXPECT_EQ(describe(R"({"_skinParams": {"gearRatingBonusMult": 1.3}})"),
              "+30% " + PvpRevampLocalization::DecalDefenseBonus());
    EXPECT_EQ(describe(R"({"_skinParams": {}})"), "");
}

TEST_F(GearStore, TheBoostDetailsCompareTheChoiceWithTheAppliedBoostOfItsOwnKind) {
    const Ref<NewGearTemporaryBoostStoreView> view = OpenBoosts(1);
    ASSERT_TRUE(view && view->IsInitialised());
    BoostInfoView& info = view->Info();
    const auto boost = [](const char* id) { return id ? App::GearManager().GetBoostById(id) : nullptr; };
    // pat01 adds damage, pat02 fire rate; dec01 damage, dec02 respawn speed, dec04 (seasonal) damage and fire rate.
    struct Case {
        const char* pattern;
        const char* decal;
        const char* selected;
        const char* fireRate;
        const char* fireRateDelta;
        const char* respawn;
        const char* respawnDelta;
        bool damageHighlighted;
        bool damageDelta;
        bool respawnDeltaNegative;
    };
    const Case cases[] = {
        {nullptr, nullptr, "pat02", "+0%", "+5%", "-0%", "", false, false, false},
        {"pat02", "dec04", "pat02", "+10%", "", "-0%", "", true, false, false},
        {nullptr, "dec02", "dec01", "+0%", "", "-20%", "+20%", false, true, true},
        {"pat02", "dec02", "pat01", "+5%", "-5%", "-20%", "", false, true, false},
        {nullptr, "dec01", "dec04", "+0%", "+5%", "-0%", "", true, false, false},
        {nullptr, nullptr, "dec02", "+0%", "", "-0%", "-20%", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Format("{0} {1} {2}", c.pattern ? c.pattern : "-", c.decal ? c.decal : "-", c.selected));
        const Ref<TemporaryBoostData> selected = boost(c.selected);
        ASSERT_TRUE(selected);
        info.UpdateValues(boost(c.pattern), boost(c.decal), selected);
        StatsListView& stats = info.Stats();
        EXPECT_TRUE(info.GetSceneObject().ActiveSelf());
        EXPECT_EQ(info.BoostNameShown(), ToUpper(selected->Title()));
        EXPECT_EQ(stats.FireRate().CurrentValueShown(), c.fireRate);
        EXPECT_EQ(info.IsFireRateValueHighlighted(), std::string(c.fireRate) != "+0%");
        EXPECT_EQ(info.IsFireRateDeltaVisible(), *c.fireRateDelta != 0);
        if (*c.fireRateDelta) EXPECT_EQ(stats.FireRate().DeltaShown(), c.fireRateDelta);
        EXPECT_EQ(stats.Respawn().CurrentValueShown(), c.respawn);
        EXPECT_EQ(info.IsRespawnValueHighlighted(), std::string(c.respawn) != "-0%");
        EXPECT_EQ(info.IsRespawnDeltaVisible(), *c.respawnDelta != 0);
        if (*c.respawnDelta) {
            EXPECT_EQ(stats.Respawn().DeltaShown(), c.respawnDelta);
            EXPECT_EQ(stats.Respawn().DeltaIconShown().Name(),
                      c.respawnDeltaNegative ? "arrow-down-bold" : "arrow-up-bold");
        }
        EXPECT_EQ(info.IsDamageValueHighlighted(), c.damageHighlighted);
        EXPECT_EQ(info.IsDamageDeltaVisible(), c.damageDelta);
        EXPECT_FALSE(info.IsDefenseValueHighlighted());
        EXPECT_FALSE(info.IsDefenseDeltaVisible());
        // A change's number carries no sign of its own: its picture tells the way.
        if (info.IsDamageDeltaVisible()) EXPECT_NE(stats.Damage().DeltaShown().front(), '+');
    }
    EXPECT_EQ(info.Stats().Damage().CurrentValueShown().find('.'), std::string::npos);
    Shot("gear_boost_compare");

    // With nothing selected the panel hides, and the rows still follow what is applied.
    info.UpdateValues(boost("pat02"), nullptr, nullptr);
    EXPECT_FALSE(info.GetSceneObject().ActiveSelf());
    EXPECT_EQ(info.Stats().FireRate().CurrentValueShown(), "+5%");
    EXPECT_FALSE(info.IsFireRateDeltaVisible());

    // A change of language reaches the shown boost's texts and the rows' labels while the panel stays open (French
    // sets its colon after a no-break space); a percentage keeps its sign right after the number, in French too.
    {
        const Ref<TemporaryBoostData> selected = boost("pat02");
        info.UpdateValues(nullptr, nullptr, selected);
        const std::string english = info.BoostNameShown();
        const Ref<Transform> row = info.Stats().Damage().GetTransform().Find("Label");
        ASSERT_TRUE(row);
        const Ref<Label> label = row->GetComponent<Label>();
        EXPECT_EQ(label->Text(), "Damage: ");
        // The store window's buy title follows the language too.
        const Ref<SceneObject> buy = Game().Find("GearTemporaryBoostStore/Actions/Buy/Title");
        ASSERT_TRUE(buy);
        const Ref<Label> buyTitle = buy->GetComponent<Label>();
        EXPECT_EQ(buyTitle->Text(), "BUY 1");
        localization::Localization::SetLanguage(localization::Localization::French);
        EXPECT_TRUE(Game().RunUntil([&] { return label->Text() == "Dégâts\xC2\xA0: "; }, 10)) << label->Text();
        EXPECT_TRUE(Game().RunUntil([&] { return buyTitle->Text() == "ACHETER 1"; }, 10)) << buyTitle->Text();
        info.UpdateValues(boost("pat02"), nullptr, boost("pat01"));
        EXPECT_EQ(info.Stats().FireRate().CurrentValueShown(), "+5%");
        EXPECT_EQ(info.Stats().FireRate().DeltaShown(), "-5%");
        info.UpdateValues(nullptr, nullptr, selected);
        EXPECT_EQ(info.BoostNameShown(), ToUpper(selected->Title()));
        EXPECT_NE(info.BoostNameShown(), english);
        localization::Localization::SetLanguage(localization::Localization::English);
        EXPECT_TRUE(Game().RunUntil([&] { return label->Text() == "Damage: "; }, 10)) << label->Text();
        EXPECT_EQ(info.BoostNameShown(), english);
    }
}

// The change is the difference of the two bonuses, written without decimals: 10.6% against 0.4% is a change of
// 10%, not the 11% that rounding each bonus first would give.
TEST_F(GearStore, ARatesChangeIsTheDifferenceOfTheBonusesWrittenWhole) {
    const Ref<NewGearTemporaryBoostStoreView> view = OpenBoosts(1);
    ASSERT_TRUE(view && view->IsInitialised());
    const auto pattern = [](const char* json) {
        const Ref<PatternData> made = CreateAsset<PatternData>();
        ReadJson(JsonValue::Parse(json), *made);
        return Ref<TemporaryBoostData>(made.Get());
    };
    const Ref<TemporaryBoostData> applied =
        pattern(R"({"_skinParams": {"fireRateBonusMult": 1.004, "spawnSpeedBonusMult": 1.004}})");
    const Ref<TemporaryBoostData> selected =
        pattern(R"({"_skinParams": {"fireRateBonusMult": 1.106, "spawnSpeedBonusMult": 1.106}})");
    const Ref<TemporaryBoostData> same =
        pattern(R"({"_skinParams": {"fireRateBonusMult": 1.004, "spawnSpeedBonusMult": 1.004}})");
    StatsListView& stats = view->Info().Stats();
    stats.UpdateFireRateStats(applied, nullptr, selected);
    stats.UpdateRespawnStats(nullptr, applied, selected);
    EXPECT_EQ(stats.FireRate().CurrentValueShown(), "+0%");
    EXPECT_EQ(stats.FireRate().DeltaShown(), "+10%");
    EXPECT_EQ(stats.Respawn().CurrentValueShown(), "-0%");
    EXPECT_EQ(stats.Respawn().DeltaShown(), "-10%");
    // Against an equal bonus there is no change to show.
    stats.UpdateFireRateStats(applied, nullptr, same);
    stats.UpdateRespawnStats(nullptr, applied, same);
    EXPECT_FALSE(stats.FireRate().IsDeltaVisible());
    EXPECT_FALSE(stats.Respawn().IsDeltaVisible());
}

TEST_F(GearStore, TheWeaponScreensPowerScoreLeavesTheWeaponsNameInSight) {
    GotoMenus(menus::MenusScreen::Home);
    for (const menus::MenusScreen screen : {menus::MenusScreen::Arsenal, menus::MenusScreen::Upgrades}) {
        Open(screen);
        Ref<SceneObject> badge;
        Game().RunUntil(
            [&] {
                badge = Game().Find("PowerScore");
                return badge && badge->ActiveInHierarchy();
            },
            10);
        ASSERT_TRUE(badge && badge->ActiveInHierarchy()) << EnumName(screen);
        const Ref<SceneObject> name = Game().Find("Sheet/WeaponName");
        ASSERT_TRUE(name && name->ActiveInHierarchy()) << EnumName(screen);
        Game().Seconds(1);
        Shot(std::string("power_score_") + std::string(EnumName(screen)));
        const Rect badgeRect = badge->GetComponent<RectTransform>()->ScreenRect();
        const Rect nameRect = name->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_FALSE(badgeRect.Overlaps(nameRect)) << EnumName(screen);
    }
}

TEST_F(GearStore, ABoostSlotTellsWhichOfItsTapsWasMadeAndNoneWhenItIsFilled) {
    const Ref<gear::UIPlayerCustomizationItem> slot =
        Instantiate(Resources::Load<SceneObject>("gear/PlayerCustomizationItem"))
            ->GetComponent<gear::UIPlayerCustomizationItem>();
    ASSERT_TRUE(slot);
    int offers = 0;
    int locks = 0;
    slot->SetDelegates([&] { ++offers; }, [&] { ++locks; });
    // Setting the actions again replaces them; an empty one is left out.
    slot->SetDelegates([&] { ++offers; }, {});
    slot->SetEmpty();
    slot->OnClick();
    slot->SetLocked();
    slot->OnClick();
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(locks, 0);
    slot->SetDelegates({}, [&] { ++locks; });
    slot->OnClick();
    EXPECT_EQ(locks, 1);
    slot->SetNotEmpty(nullptr, Color::White);
    slot->OnClick();
    EXPECT_EQ(offers + locks, 2);
    const Transform& root = slot->GetTransform();
    EXPECT_TRUE(root.Find("Filled")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(root.Find("Empty")->GetSceneObject().ActiveSelf());
    slot->DisableItems();
    EXPECT_FALSE(root.Find("Filled")->GetSceneObject().ActiveSelf());

    // Calls configured on the object run on their own tap as well, and setting the actions leaves them in place.
    ASSERT_TRUE(slot->SetField("_onClickItem", JsonValue::Parse(R"j("Filled.SetActive(true)")j")));
    ASSERT_TRUE(slot->SetField("_onClickLockedItem", JsonValue::Parse(R"j("Empty.SetActive(true)")j")));
    slot->SetDelegates({}, {});
    slot->SetLocked();
    slot->OnClick();
    EXPECT_TRUE(root.Find("Empty")->GetSceneObject().ActiveSelf());
    EXPECT_FALSE(root.Find("Filled")->GetSceneObject().ActiveSelf());
    slot->SetEmpty();
    slot->OnClick();
    EXPECT_TRUE(root.Find("Filled")->GetSceneObject().ActiveSelf());
    EXPECT_EQ(offers + locks, 2);
}

TEST_F(GearStore, ABoostListLongerThanItsViewGlidesTheChosenBoostIntoViewAndBackWithinItsEnds) {
    const Ref<NewGearTemporaryBoostStoreView> view = OpenBoosts();
    ASSERT_TRUE(view && view->IsInitialised());
    PatternsMenuView& list = view->Patterns();
    const auto& patterns = list.ItemInstances();
    ASSERT_GE(patterns.size(), 3U);
    const Ref<ScrollView> scroll = list.GetComponentInChildren<ScrollView>(true);
    ASSERT_TRUE(scroll);
    // A view that holds fewer entries than the list has.
    const Ref<RectTransform> viewport = scroll->GetComponent<RectTransform>();
    const Ref<RectTransform> entry = patterns.back()->GetComponent<RectTransform>();
    viewport->SetIgnoresLayout(true);
    viewport->SetHeight(entry->Height() * 1.5F);
    Game().Seconds(0.5);
    const Vector2 anchored = scroll->Content().AnchoredPosition();
    const auto inView = [&](const PatternListItem& item) {
        const Rect shown = item.GetComponent<RectTransform>()->RectIn(scroll->GetTransform());
        const Rect frame = viewport->LocalRect();
        return shown.Top() <= frame.Top() + 1 && shown.Bottom() >= frame.Bottom() - 1;
    };

    // Chosen from the code, the list glides to it: to the end of the list for the last entry, to its top for the first.
    ASSERT_FALSE(inView(*patterns.back()));
    list.SelectAndScrollToItem(patterns.back()->Data());
    Game().Seconds(1);
    EXPECT_TRUE(inView(*patterns.back()));
    EXPECT_GT(scroll->Position().y, 0);
    EXPECT_EQ(scroll->Content().AnchoredPosition(), anchored);
    list.SelectAndScrollToItem(patterns.front()->Data());
    Game().Seconds(1);
    EXPECT_TRUE(inView(*patterns.front()));
    EXPECT_NEAR(scroll->Position().y, 0, 1);

    // Tapped, an entry half out of view is brought just into it.
    const Rect second = patterns[1]->GetComponent<RectTransform>()->RectIn(scroll->GetTransform());
    ASSERT_LT(second.Bottom(), viewport->LocalRect().Bottom());
    patterns[1]->GetButton().Click();
    Game().Seconds(1);
    EXPECT_EQ(list.SelectedIndex(), 1);
    EXPECT_TRUE(inView(*patterns[1]));
    EXPECT_NEAR(patterns[1]->GetComponent<RectTransform>()->RectIn(scroll->GetTransform()).Bottom(),
                viewport->LocalRect().Bottom(), 1);
    EXPECT_EQ(scroll->Content().AnchoredPosition(), anchored);
}

TEST_F(GearStore, AWinterJacketHidesTheLegsHolstersAndAnyOtherTorsoShowsThem) {
    GearView& view = GearView::OfScene();
    // Legs whose model has a holster mesh beside the trousers.
    SceneObject& legsModel = SceneObject::Create("Legs");
    Ref<SkinnedMeshRenderer> holster, trousers;
    for (const char* name : {"legs_holster", "legs_trousers"}) {
        SceneObject& part = SceneObject::Create(name, legsModel.GetTransform());
        auto& skin = part.AddComponent<SkinnedMeshRenderer>();
        const Ref<Mesh> mesh = Instantiate(Ref(&Mesh::Of(Shape::Quad)));
        mesh->SetName(name);
        skin.SetMesh(mesh);
    }
    view.Builder().AddGear(GearSlot::Legs, &legsModel, {});
    for (const Ref<SkinnedMeshRenderer>& skin :
         view.Builder().GearBySlot().at(GearSlot::Legs)->GetComponentsInChildren<SkinnedMeshRenderer>(true))
        (skin->GetMesh()->Name() == "legs_holster" ? holster : trousers) = skin;
    ASSERT_TRUE(holster && trousers);

    const Ref<GearData> jacket = CreateAsset<GearData>();
    ReadJson(JsonValue::Parse(R"({"_slot": "Torso", "_tier": 1, "_currencyType": "None", "_title": "Winter Parka"})"),
             *jacket);
    view.EquipGear(jacket);
    view.ToggleHolsterVisibilityBasedOnWinterJacket();
    EXPECT_FALSE(holster->Enabled());
    EXPECT_TRUE(trousers->Enabled());

    jacket->SetTitle("Field Shirt");
    view.ToggleHolsterVisibilityBasedOnWinterJacket();
    EXPECT_TRUE(holster->Enabled());
    EXPECT_TRUE(trousers->Enabled());

    // Re-dressing after a change applies the same rule.
    jacket->SetTitle("Winter Parka");
    view.OnGearChanged();
    EXPECT_FALSE(holster->Enabled());
}

TEST_F(GearStore, ABonusLineTooWideForItsFrameRestsAtItsStartBeforeItSlides) {
    OpenBoosts();
    const Ref<MovingTextEffect> shown = FindObjectOfType<MovingTextEffect>();
    ASSERT_TRUE(shown);
    // A fresh line, given a text far wider than its frame before its first frame.
    SceneObject& line = *Instantiate(Ref(&shown->GetSceneObject()), shown->GetTransform().Parent());
    const Ref<Label> label = line.GetTransform().Find("Label")->GetComponent<Label>();
    label->SetText("+12% bonus to every reward of every match played while this pattern is worn");
    const Ref<RectTransform> rect = label->GetComponent<RectTransform>();
    const float start = rect->AnchoredPosition().x;
    Game().Seconds(0.6);
    EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, start);
    Game().Seconds(1.2);
    EXPECT_LT(rect->AnchoredPosition().x, start - 5);
}

// Once an item's availability has changed, the equip screen makes all its cards anew on every build, not only on the
// first one after the change.
TEST_F(GearStore, AfterAnAvailabilityChangeEveryBuildMakesTheCardsAnew) {
    GotoMenus(menus::MenusScreen::GearStoreMain);
    Game().Wait("GearStoreMain/Side/Slots/Content/HeadTop", 30);
    Game().Tap("GearStoreMain/Side/Slots/Content/HeadTop");
    Game().Wait("GearStoreEquipScreen/Cards", 10);
    ASSERT_TRUE(Game().RunUntil([&] { return Equip()->Cards().size() >= 2; }, 10));
    const auto allGone = [](const std::vector<Ref<GearItemUi>>& cards) {
        return std::ranges::none_of(cards, [](const Ref<GearItemUi>& card) { return static_cast<bool>(card); });
    };
    const std::vector<Ref<GearItemUi>> first = Equip()->Cards();
    Equip()->Cards().front()->Data()->OnAvailabilityChanged();
    ASSERT_TRUE(Game().RunUntil([&] { return allGone(first); }, 10)) << "the rebuild after the change";
    ASSERT_GE(Equip()->Cards().size(), 2U);
    const std::vector<Ref<GearItemUi>> second = Equip()->Cards();
    Equip()->InitUi(GearSlot::HeadTop, nullptr, nullptr);
    EXPECT_TRUE(allGone(second)) << "a later build";
    EXPECT_EQ(Equip()->Cards().size(), second.size());
    EXPECT_TRUE(Equip()->SelectedGearData());
}

// A card tells its item each time it is given one, its tag reads as the text says, and a screen update marks the
// selected card again after the card was hidden and shown (which takes its selection away).
TEST_F(GearStore, ACardTellsItsItemAndAnUpdateMarksTheSelectedCardAgain) {
    GotoMenus(menus::MenusScreen::GearStoreMain);
    Game().Wait("GearStoreMain/Side/Slots/Content/HeadTop", 30);
    Game().Tap("GearStoreMain/Side/Slots/Content/HeadTop");
    Game().Wait("GearStoreEquipScreen/Cards", 10);
    ASSERT_TRUE(Game().RunUntil([&] { return Equip()->Cards().size() >= 2; }, 10));
    const std::vector<Ref<GearItemUi>> cards = Equip()->Cards();

    const auto owned = std::ranges::find_if(cards, [](const Ref<GearItemUi>& card) { return card->IsOwned(); });
    ASSERT_NE(owned, cards.end());
    const Ref<Transform> tag = (*owned)->GetTransform().Find("Tag/Label");
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->GetComponent<Label>()->Text(), localization::Localization::Get("Owned"));

    std::map<const GearData*, int> told;
    for (const Ref<GearItemUi>& card : cards) {
        card->OnGearSet.Subscribe(card.Get(), [&told](GearData& gear) { ++told[&gear]; });
    }
    Equip()->InitUi(GearSlot::HeadTop, nullptr, Equip()->SelectedGearData());
    for (const Ref<GearItemUi>& card : cards) EXPECT_EQ(told[card->Data().Get()], 1) << card->Data()->Name();

    const Ref<GearData> selected = Equip()->SelectedGearData();
    ASSERT_TRUE(selected);
    const auto card = std::ranges::find(cards, selected, &GearItemUi::Data);
    ASSERT_NE(card, cards.end());
    ASSERT_TRUE((*card)->IsSelected());
    (*card)->GetSceneObject().SetActive(false);
    (*card)->GetSceneObject().SetActive(true);
    ASSERT_FALSE((*card)->IsSelected());
    Equip()->UpdateUi();
    EXPECT_TRUE((*card)->IsSelected());
}

// The info block writes the selected item's defence points as the game writes every quantity, grouped once they pass
// 999, and a dash pair for an item without a rating.
TEST_F(GearStore, TheInfoBlockGroupsTheDefencePointsAndDashesNone) {
    GotoMenus(menus::MenusScreen::GearStoreMain);
    Game().Wait("GearStoreMain/Side/Slots/Content/HeadTop", 30);
    Game().Tap("GearStoreMain/Side/Slots/Content/HeadTop");
    Game().Wait("GearStoreEquipScreen/Cards", 10);
    const Ref<GearInfoUi> info = Equip()->GetComponentInChildren<GearInfoUi>(true);
    ASSERT_TRUE(info);
    const Ref<GearData> gear = Equip()->SelectedGearData();
    ASSERT_TRUE(gear);
    const int authored = gear->BaseRating();
    const int level = gear->Upgrade().CurrentLevel();
    gear->Upgrade().SetCurrentLevel(0);
    const struct {
        int baseRating;
        std::string shown;
    } cases[] = {{1234, "1,234"}, {987, "987"}, {0, "--"}};
    for (const auto& [baseRating, shown] : cases) {
        gear->SetBaseRating(baseRating);
        info->UpdateGearInfo(*gear);
        EXPECT_EQ(info->GetTransform().Find("Rating")->GetComponent<Label>()->Text(),
                  ToUpper(localization::Localization::Format("GearInfoDefensePoints", shown)))
            << baseRating;
    }
    gear->SetBaseRating(authored);
    gear->Upgrade().SetCurrentLevel(level);
}

// The patterns' window follows the amount of the boost it shows, whatever changed it: a unit that arrives from
// elsewhere turns the none-owned mark into the equip button.
TEST_F(GearStore, TheShownBoostsControlsFollowItsAmount) {
    const Ref<TemporaryBoostData> pattern = App::GearManager().GetBoostById("pat01");
    ASSERT_TRUE(pattern);
    pattern->SetAmount(0);
    App::GearManager().SetCurrentAppliedPattern(nullptr);
    const Ref<NewGearTemporaryBoostStoreView> view = OpenBoosts(0);
    const Ref<GearTemporaryBoostStore> store = FindObjectOfType<GearTemporaryBoostStore>(true);
    ASSERT_TRUE(view && store);
    // The screen's own opening of the patterns' tab is over before this test chooses.
    ASSERT_TRUE(Game().RunUntil([&] { return view->IsInitialised() && view->Patterns().SelectedItem(); }, 30));
    Settle();
    view->Patterns().SelectAndScrollToItem(pattern.As<PatternData>());
    ASSERT_TRUE(Game().RunUntil([&] { return store->CurrentData() == pattern; }, 10));
    EXPECT_TRUE(Shows(*store, "Actions/Empty"));
    EXPECT_FALSE(ShowsEquip(*store, true));
    pattern->SetAmount(1);
    EXPECT_FALSE(Shows(*store, "Actions/Empty"));
    EXPECT_TRUE(ShowsEquip(*store, true));
    Settle();
    Shot("gear_boost_amount");
}

// Opening a tab clears the other list before it chooses, so that the screen hears that nothing of the other kind is
// chosen first; choosing no boost changes nothing. An amount change reaches the boost's entry, which stays when
// the amount drops to none, and the applied boosts are the entries marked.
TEST_F(GearStore, ABoostTabClearsTheOtherListBeforeItChoosesAndItsEntriesFollowAmountsAndTheAppliedBoosts) {
    App::GearManager().SetCurrentAppliedPattern(nullptr);
    App::GearManager().SetCurrentAppliedDecal(nullptr);
    const Ref<NewGearTemporaryBoostStoreView> view = OpenBoosts();
    ASSERT_TRUE(view && view->IsInitialised());
    std::vector<std::string> heard;
    Tracked listener;
    view->PatternChanged.Subscribe(&listener, [&heard](const Ref<PatternData>& pattern) {
        heard.push_back("pattern " + (pattern ? pattern->UniqueId() : std::string("none")));
    });
    view->DecalChanged.Subscribe(&listener, [&heard](const Ref<DecalData>& decal) {
        heard.push_back("decal " + (decal ? decal->UniqueId() : std::string("none")));
    });

    view->WaitSetCurrentSelectedTabFromType(TemporaryBoostType::Pattern, nullptr);
    Game().Frames(3);
    const std::string first = view->Patterns().ItemInstances().front()->Data()->UniqueId();
    EXPECT_EQ(heard, (std::vector<std::string>{"decal none", "pattern " + first}));

    const Ref<TemporaryBoostData> skull = App::GearManager().GetBoostById("dec01");
    ASSERT_TRUE(skull);
    heard.clear();
    view->SelectBoost(skull);
    Game().Frames(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"pattern none", "decal dec01"}));
    EXPECT_EQ(view->SelectedBoost(), skull);
    heard.clear();
    view->SelectBoost(nullptr);
    Game().Frames(3);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(view->SelectedBoost(), skull);

    const auto entryOf = [&view](const Ref<TemporaryBoostData>& boost) -> Ref<DecalListItem> {
        const int index = view->Decals().FindIndex(boost.As<DecalData>());
        return index < 0 ? nullptr : view->Decals().ItemInstances()[index];
    };
    skull->SetAmount(3);
    ASSERT_TRUE(view->SelectedBoostListItem());
    EXPECT_EQ(view->SelectedBoostListItem()->DisplayedAmountAvailableText(), skull->ShortAmountAndCapDescription());
    skull->SetAmount(0);
    ASSERT_TRUE(entryOf(skull));
    EXPECT_EQ(entryOf(skull)->DisplayedAmountAvailableText(), skull->ShortAmountAndCapDescription());

    const auto marked = [&view] {
        std::vector<std::string> ids;
        for (const Ref<DecalListItem>& item : view->Decals().ItemInstances()) {
            const Ref<Transform> mark = item->GetTransform().Find("Picture/Equipped");
            if (mark && mark->GetSceneObject().ActiveSelf()) ids.push_back(item->Data()->UniqueId());
        }
        return ids;
    };
    view->SetEquippedBoosts(nullptr, skull.As<DecalData>());
    EXPECT_EQ(marked(), std::vector<std::string>{"dec01"});
    view->SetEquippedBoosts(nullptr, nullptr);
    EXPECT_TRUE(marked().empty());
}

// A boost's picture comes from the bundle that its list asks with; the skins bundle holds them all.
TEST_F(GearStore, ABoostsPictureComesFromTheBundleItIsAskedFrom) {
    const Ref<TemporaryBoostData> pattern = App::GearManager().GetBoostById("pat01");
    ASSERT_TRUE(pattern);
    OpenBoosts();
    bundles::IBundle* skins = App::Bundles().GetBundle(GearManager::SkinsBundleName.front());
    bundles::IBundle* gears = App::Bundles().GetBundle(GearManager::BundleName);
    ASSERT_TRUE(skins && gears);
    ASSERT_TRUE(Game().RunUntil([&] { return static_cast<bool>(pattern->GetTextureFromBundle(skins)); }, 30));
    EXPECT_EQ(pattern->GetTextureFromBundle(skins), pattern->GetTexture());
    EXPECT_EQ(pattern->GetTextureFromBundle(nullptr), pattern->GetTexture()) << "without a bundle, the skins bundle";
    EXPECT_FALSE(pattern->GetTextureFromBundle(gears)) << "the gear's own bundle has no boost pictures";
}

// Leaving the equip screen and opening it again leaves it one handler on each of the events it listens to.
TEST_F(GearStore, TheEquipScreenOpenedTwiceListensOnceToEachEvent) {
    GearManager& gears = App::GearManager();
    const auto counts = [&] {
        return std::vector<std::size_t>{gears.OwnedGearChanged.SubscriberCount(),
                                        gears.EquippedGearChanged.SubscriberCount(),
                                        App::MultiplayerSubscriptionInteractor().OnChanged.SubscriberCount(),
                                        App::Store().OrderUpdated.SubscriberCount()};
    };
    GotoMenus(menus::MenusScreen::GearStoreMain);
    const auto openHead = [&] {
        Game().Wait("GearStoreMain/Side/Slots/Content/HeadTop", 30);
        Game().Tap("GearStoreMain/Side/Slots/Content/HeadTop");
        Game().Wait("GearStoreEquipScreen/Cards", 10);
        ASSERT_TRUE(Game().RunUntil([&] { return Equip()->Cards().size() >= 2; }, 10));
    };
    openHead();
    const std::vector<std::size_t> first = counts();
    menus::MenusUiControl::Find()->GoBack();
    openHead();
    EXPECT_EQ(counts(), first);
}

}  // namespace
}  // namespace karvex::gear
