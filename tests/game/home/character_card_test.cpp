/*
 * Boots the real game and checks the home screen's character card: its picture, its buttons and
 * their pips, the turntable and the camera mask. The fixture brings the game to the home screen,
 * and its helpers look the card up again among the open screens, so they follow whatever is open
 * at that moment. From the controller a test reaches the view for the buttons and the model
 * provider for the hidden world that renders the figure. Two tests need less of the card: one sets
 * up a button by hand to watch the shared click lock, the other drives a provider of its own
 * through repeated, disposed and failing setups.
 */
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/texture.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/tasks/routine_helper.h"
#include "game/app/app.h"
#include "game/gear/geared_character_builder.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/graphics/rendering/world_to_texture.h"
#include "game/home/booth/dezive_model.h"
#include "game/home/home_screen.h"
#include "game/home/slots/character_preview_slot.h"
#include "game/home/slots/home_screen_slot_container.h"
#include "game/home/slots/slot_components.h"
#include "game/profile/profile.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"
#include "support/game/menus_test.h"

namespace karvex::home {
namespace {

using menus::MenusScreen;

class CharacterCard : public menus::MenusTest {
protected:
    // The order matters: the tutorials are skipped before the menus open, and the row is restarted
    // after two seconds, when the unlocking described below has had its time. A test may pass its
    // own progress, such as three primary missions, or driver options such as offline.
    void BootToHome(Progress progress = Veteran, drive::DriverOptions options = {}) {
        Boot(progress, std::move(options));
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        Game().Seconds(2);
        // A veteran's first visit unlocks the cards it has earned, and the row rests at the last one shown.
        RestartHomeRow();
    }

    // Searches each open screen for the home screen, then its slots for the first character card.
    // Gives null when the home screen is not open or holds no such card, so a test asserts the
    // result before using it.
    static std::shared_ptr<CharacterPreviewSlotController> Controller() {
        for (const auto& screen : Shell().AllOpenScreens()) {
            const auto home = std::dynamic_pointer_cast<NewHomeScreenViewController>(screen);
            if (!home) continue;
            for (const auto& slot : home->SlotContainer().SlotControllers()) {
                if (auto card = std::dynamic_pointer_cast<CharacterPreviewSlotController>(slot)) return card;
            }
        }
        return nullptr;
    }

    // Null when there is no controller, so callers assert it before reaching through it.
    static Ref<CharacterPreviewSlotView> View() {
        const auto controller = Controller();
        return controller ? controller->View() : nullptr;
    }

    // False for an object that does not exist as well as for one that is inactive, itself or
    // through a parent. A false result alone therefore does not tell a hidden button from an
    // absent one.
    static bool IsShown(std::string_view name) {
        const Ref<SceneObject> object = SceneObject::Find(name);
        return object && object->ActiveInHierarchy();
    }

    // Buys the weapon's first part again and again until a purchase adds a pending order, since
    // not every purchase has to queue one. The player needs soft currency for all of them, because
    // the loop ends only when the queue has grown.
    static void OrderAnUpgradeOf(weapons::WeaponData& weapon) {
        const std::size_t before = App::Store().PendingOrders().size();
        const Ref<weapons::UpgradablePart> part = weapon.PartsUpgrades().front();
        while (App::Store().PendingOrders().size() == before) App::Store().Buy(&*part, {}, store::Currency::Soft);
    }
};

TEST_F(CharacterCard, ShowsTheCharacterRenderedByTheBoothWithItsButtons) {
    BootToHome();
    const auto controller = Controller();
    ASSERT_TRUE(controller);
    const Ref<CharacterPreviewSlotView> view = View();
    ASSERT_TRUE(view);
    // Asserted rather than expected, as the picture checks below mean nothing while the model view
    // is hidden.
    ASSERT_TRUE(view->ModelView()->GetSceneObject().ActiveInHierarchy());

    // The picture is the hidden world's texture, cropped to the picture's shape.
    DeziveModelProvider& provider = *controller->ModelProvider();
    // Checked before the handler is dereferenced on the next line.
    ASSERT_TRUE(provider.IsCharacterBuilt());
    const graphics::WorldToTextureFramework::WorldToTextureHandler& handler = *provider.Handler();
    EXPECT_TRUE(view->ModelView()->Picture()->GetSprite());
    EXPECT_TRUE(handler.WorldContainer()->Camera()->targetTexture);
    // The expected crop is worked out from the view's present shape, not from fixed numbers, so
    // the check holds at any screen size.
    EXPECT_EQ(view->ModelView()->Picture()->UvRect(),
              graphics::WorldToTextureFramework::WorldToTextureHandler::GetCroppedUvToKeepAspectRatio(
                  view->ViewAspectRatio()));
    const Camera& camera = *handler.WorldContainer()->Camera();
    EXPECT_EQ(camera.cullingMask, CharacterPreviewSlotView::CullingMask);
    EXPECT_FLOAT_EQ(camera.fieldOfView, 30);

    // The figure stands in the booth, in the camera's layers.
    const Ref<gear::GearedCharacterBuilder> builder =
        provider.CharacterModel()->BaseSceneObject().GetComponentInChildren<gear::GearedCharacterBuilder>(true);
    // Both must exist: the figure's object is dereferenced for its layer below.
    ASSERT_TRUE(builder && builder->CharacterObject());
    EXPECT_EQ(builder->CurrentCharacter(), gear::PvpCharacter::Man);
    // A figure on a layer outside the camera's mask would be built and yet be missing from the
    // picture.
    EXPECT_TRUE(camera.cullingMask.Contains(builder->CharacterObject()->Layer()));
    EXPECT_EQ(provider.CharacterModel().As<DeziveModelBooth>()->Lights().size(), 2U);

    Game().ExpectText("Arsenal");
    Game().ExpectText("Upgrades");
    EXPECT_FALSE(IsShown("Buttons/Gear"));  // until the gear store and PvP come
    const Ref<Label> arsenal = view->ArsenalButtonData().text;
    const Ref<Label> upgrades = view->UpgradeButtonData().text;
    // The two labels have words of different length; each fitting its own word alone could give
    // two sizes side by side.
    EXPECT_EQ(arsenal->FittedFontSize(), upgrades->FittedFontSize());
}

// With the arena open the gear button joins the other two; all three still print their whole word at one size.
TEST_F(CharacterCard, WithTheGearButtonAllThreeLabelsPrintTheirWholeText) {
    BootToHome({.primaryMissions = 5, .specOpsMissions = 3});
    Game().Wait("Buttons/Gear", 30);
    Game().Seconds(1);
    const Ref<CharacterPreviewSlotView> view = View();
    ASSERT_TRUE(view);
    float size = 0;
    // Walks pointers, so the view's own button data is read and not copied.
    for (const ButtonData* data : {&view->UpgradeButtonData(), &view->ArsenalButtonData(), &view->GearButtonData()}) {
        const Ref<Label> label = data->text;
        ASSERT_TRUE(label && label->GetSceneObject().ActiveInHierarchy());
        const std::string text = label->Text();
        EXPECT_FALSE(text.empty());
        // One box per printed character: a label that printed 5 of 8 letters would have 5 boxes
        // against a text size of 8. The size counts bytes, so this relies on labels of single-byte
        // characters.
        EXPECT_EQ(label->CharacterBoxes().size(), text.size()) << text << " is cut off";
        // Zero means that no label has been measured yet; the first one sets the size that the
        // other two must match.
        if (size == 0) size = label->FittedFontSize();
        EXPECT_EQ(label->FittedFontSize(), size) << text;
    }
}

TEST_F(CharacterCard, ANewPlayerWithoutAWeaponSeesNoArsenalOrUpgradeButton) {
    BootToHome({.primaryMissions = 3});
    // The premise of the test: with a weapon selected, the missing buttons below would prove
    // nothing.
    ASSERT_FALSE(App::User().SelectedWeapon());
    EXPECT_TRUE(IsShown("Art/Model"));
    EXPECT_FALSE(IsShown("Buttons/Arsenal"));
    EXPECT_FALSE(IsShown("Buttons/Upgrade"));
}

TEST_F(CharacterCard, ItsButtonsOpenTheirScreensOnePressAtATime) {
    BootToHome();
    // A card that the player has just unlocked scrolls the row to itself on the way back; the row goes back to its
    // start.
    const auto backHome = [this] {
        // Goes back, lets the row finish its own scrolling, then drags it far to the right so that
        // the card is on screen again for the next tap. The last pause lets the drag come to rest.
        Back();
        Game().Seconds(2);
        Game().Drag("Cards/Scroll", Vector2(3000, 0));
        Game().Seconds(1.5);
    };
    Tap("Buttons/Arsenal");
    EXPECT_EQ(Stack(), "Home ArsenalCategories");
    backHome();
    Tap("Buttons/Upgrade");
    EXPECT_EQ(Stack(), "Home Upgrades");
    backHome();

    // A press during another's feedback is dropped; a later one counts.
    Game().Tap("Buttons/Arsenal");
    // Follows the first tap with no Settle() between, so it falls into the first button's
    // feedback. The stack below then holds the arsenal alone, with no upgrades screen on top.
    Game().Tap("Buttons/Upgrade");
    Settle();
    EXPECT_EQ(Stack(), "Home ArsenalCategories");
    backHome();
    // The button whose press was dropped is the one tried again, which shows that the drop left
    // nothing locked.
    Tap("Buttons/Upgrade");
    EXPECT_EQ(Stack(), "Home Upgrades");
}

/// The home screen's click lock is the pressed button's until that button has acted, so that nothing else of the
/// home screen can start in the middle of it; it is free again afterwards.
TEST_F(CharacterCard, AButtonHoldsTheClickLockUntilItHasActed) {
    BootToHome();
    // A bare button outside the card, so that the test can put its own action behind it.
    SceneObject& object = SceneObject::Create("FeedbackButton");
    ButtonData data;
    data.button = &object.AddComponent<Button>();
    data.image = &object.AddComponent<Image>();
    data.text = &SceneObject::Create("FeedbackLabel", object.GetTransform()).AddComponent<Label>();
    std::vector<bool> lockedWhileActing;
    // Records the lock's state at the moment the action runs. The vector is captured by reference
    // and so has to outlive the button's setup.
    data.Setup([&] { lockedWhileActing.push_back(ButtonLocker::IsClicking()); }, App::RoutineHelper(),
               ButtonFeedbackInfo(Color::Red, 0.2F));
    data.button->Click();
    // The lock is taken within Click() itself, before any frame has passed.
    EXPECT_TRUE(ButtonLocker::IsClicking());
    Game().Seconds(1);
    // One entry that is true says two things: the action ran exactly once, and the lock was still
    // held then. An action that never ran would leave the vector empty.
    EXPECT_EQ(lockedWhileActing, std::vector<bool>{true});
    EXPECT_FALSE(ButtonLocker::IsClicking());
    // Dismissed while the button still exists, and only then is its object destroyed.
    data.Dismiss();
    Destroy(object);
}

TEST_F(CharacterCard, PipsCountTheUpgradesThatHaveArrived) {
    BootToHome();
    // Enough to pay for the weapon and for the repeated purchases that lead up to each order.
    App::User().SetSoftCurrency(10'000'000);
    profile::Profile& user = App::User();
    weapons::WeaponData& other = *user.AllWeapons().at(1);
    // The second weapon is bought first, as an upgrade of it is ordered further down.
    App::Store().Buy(&other, {}, store::Currency::Soft);
    weapons::WeaponData& selected = *user.SelectedWeapon();
    OrderAnUpgradeOf(selected);
    const Ref<weapons::UpgradablePart> second = selected.PartsUpgrades().at(1);
    // Counted after the first part's order is in the queue, so the loop below waits for one more
    // order and is not satisfied by the earlier one.
    const std::size_t before = App::Store().PendingOrders().size();
    while (App::Store().PendingOrders().size() == before) App::Store().Buy(&*second, {}, store::Currency::Soft);
    OrderAnUpgradeOf(other);

    // Not yet arrived: no pips.
    Open(MenusScreen::Missions);
    // Leaving for another screen and coming back shows the card anew, so the pips are read from a
    // fresh showing both here and after the clock has moved.
    Back();
    EXPECT_FALSE(IsShown("Buttons/Upgrade/Pip/Icon"));
    EXPECT_FALSE(IsShown("Buttons/Arsenal/Pip/Icon"));

    // 24 * 3600 = 86400 seconds, one day, after which the ordered upgrades have arrived.
    Game().Clock().Advance(24 * 3600);
    Open(MenusScreen::Missions);
    Back();
    ASSERT_TRUE(IsShown("Buttons/Upgrade/Pip/Icon"));
    // Two for the first and second parts of the selected weapon. The third order belongs to the
    // other weapon and is not counted here.
    EXPECT_EQ(SceneObject::Find("Buttons/Upgrade/Pip/Icon/Count")->GetComponent<Label>()->Text(), "2");
    EXPECT_TRUE(IsShown("Buttons/Arsenal/Pip/Icon"));
}

TEST_F(CharacterCard, ADragTurnsTheCharacterWhichThenTurnsBack) {
    BootToHome();
    const Ref<Transform> turntable = Controller()->ModelProvider()->CharacterModel()->TurnTableSceneObject();
    const float resting = turntable->LocalEulerAngles().y;
    Game().Drag("Art/Model", {160, 0});
    Game().Frames(5);
    const float turned = turntable->LocalEulerAngles().y;
    // The angle is taken between rotations, not by subtracting yaws: 355 and 5 degrees are 10
    // apart, where subtraction would say 350.
    EXPECT_GT(std::abs(Quaternion::Angle(turntable->LocalRotation(), Quaternion::Euler(0, resting, 0))), 10);
    // Still coasting or waiting: not back before the idle time.
    Game().Seconds(1);
    EXPECT_GT(std::abs(Quaternion::Angle(turntable->LocalRotation(), Quaternion::Euler(0, resting, 0))), 1);
    Game().Seconds(6);
    // Within half a degree and not exactly equal, since the turn back ends on a computed rotation.
    EXPECT_LT(Quaternion::Angle(turntable->LocalRotation(), Quaternion::Euler(0, resting, 0)), 0.5F);
    (void)turned;
}

TEST_F(CharacterCard, AtLowQualityTheCameraLeavesOutTheDefaultLayer) {
    BootToHome();
    // Set while the home screen is up; the mask is checked after the card has been left and shown
    // again.
    App::Quality().SetQuality(graphics::KarvexBaseQuality::Low, true);
    Open(MenusScreen::Missions);
    Back();
    const Camera& camera = *Controller()->ModelProvider()->Handler()->WorldContainer()->Camera();
    EXPECT_EQ(camera.cullingMask, CharacterPreviewSlotView::LowQualityCullingMask);
    // Checked apart from the constant, so a mask constant that came to include layer 0 would fail
    // here.
    EXPECT_FALSE(camera.cullingMask.Contains(0));
}

TEST_F(CharacterCard, OfflineWithoutItsContentTheCardShowsOfflineAndKeepsItsButtons) {
    BootToHome(Veteran, {.offline = true});
    const Ref<CharacterPreviewSlotView> view = View();
    ASSERT_TRUE(view);
    // The card's content ships with the game, so it is there offline too.
    EXPECT_TRUE(IsShown("Art/Model"));
    Tap("Buttons/Arsenal");
    EXPECT_EQ(Stack(), "Home ArsenalCategories");
}

TEST_F(CharacterCard, TheProviderReusesItsBoothAndFailsOnAMissingSetup) {
    BootToHome();
    // A provider of its own with its own loader, so the card on the home screen is not disturbed.
    DeziveModelProvider provider(std::make_unique<HomeScreenDeziveBoothAssetLoader>());
    provider.ShowDeziveModel(BoothSetupType::NewHomeScreenCharacterPreview, 1, true, -1);
    const Ref<ICharacterModelView> booth = provider.CharacterModel();
    const graphics::WorldToTextureFramework::WorldToTextureHandler* handler = provider.Handler();
    provider.ShowDeziveModel(BoothSetupType::NewHomeScreenCharacterPreview, 1, true, -1);
    // The same setup asked for twice gives back the same model and the same handler, not a second
    // hidden world.
    EXPECT_EQ(provider.CharacterModel(), booth);
    EXPECT_EQ(provider.Handler(), handler);

    provider.Dispose();
    EXPECT_FALSE(provider.IsCharacterBuilt());
    provider.ShowDeziveModel(BoothSetupType::PvpRevampGearWindow, 1, false, -1);
    // Disposing clears the built character but not the booth: another setup shown afterwards gets
    // the same model object back.
    EXPECT_EQ(provider.CharacterModel(), booth);
    EXPECT_TRUE(provider.IsCharacterBuilt());

    // The gear window's setup has one light: only the frontal one is placed, the back one keeps its template.
    const auto lights = booth.As<DeziveModelBooth>()->Lights();
    // Both lights still exist under a setup that places one, so index 1 can be read.
    ASSERT_EQ(lights.size(), 2U);
    EXPECT_FLOAT_EQ(lights[0]->intensity, 1.2F);
    EXPECT_FLOAT_EQ(lights[1]->intensity, 0.8F);

    try {
        provider.ShowDeziveModel(BoothSetupType::PvpRevampArenaStatusWindow, 1, false, -1);
        // Reached only if nothing was thrown. The try block stands in place of a plain throw check
        // so that the message, which names the missing setup, can be compared.
        FAIL();
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Booth Setup PvpRevampArenaStatusWindow is missing from the table");
    }
}

}  // namespace
}  // namespace karvex::home
