/*
 * Runs the gear store's first screen, from the fade-in to the hand-over to the equip screen.
 * OnCreate makes the long-lived subscriptions and the recommendation provider; each OnEnable then
 * starts the fade, the delayed slot request and the wait for the gear's content, after which the
 * figure is dressed. A slot, pressed or scheduled, ends in ShowGearSlot, which frames the stage,
 * dismisses this window and sets up the equip screen. The two flags _isOnView and _hasShowedAnim
 * live across closings so that moving between the store's own screens does not replay the fade,
 * while _isAfterScheduleFire is rearmed on every disable.
 */
#include "game/gear/store/gear_store_main.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/screen.h"
#include "engine/math/scalar.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/routines/waits.h"
#include "engine/scene/time.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "framework/ui/controls/scroll_helpers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundle_downloader.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/bundle_download_status_view.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/powerscore/power_score_config.h"
#include "game/gear/powerscore/power_score_views.h"
#include "game/gear/store/gear_store_equip.h"
#include "game/gear/store/gear_store_viewer.h"
#include "game/gear/store/gear_store_widgets.h"
#include "game/gear/store/gear_view.h"
#include "game/gear/store/recommended_gears.h"
#include "game/gear/temporary_boost_data.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/store/popups/buy_thanks.h"

namespace karvex::gear {

KARVEX_COMPONENT(GearSlotButton);
KARVEX_COMPONENT(GearStoreMain);

using localization::Localization;
using menus::MenusScreen;
using Steps = GearTutorialSteps;

namespace {

// Width over height below which a screen counts as narrow: 1024 by 768 gives 1.33 and falls under
// it, 1920 by 1080 gives 1.78 and does not.
constexpr float IpadAspect = 1.4F;
constexpr std::string_view StageBackgroundPath = "Background";

// The result is dereferenced unchecked, so the view must already hang under a presenter when this
// is called.
ui::ScreenViewPresenter& Presenter(const Component& view) {
    return *view.GetComponentInParent<ui::ScreenViewPresenter>(true);
}

}  // namespace

void GearSlotButton::Describe(Fields& fields) {
    fields("_slot", _slot);
    fields.Required("_buttonLabel", _buttonLabel);
    fields.Required("_recommendedLabel", _recommendedLabel);
    fields("_ipadFontSize", _ipadFontSize);
    fields.Required("_recommendedTag", _recommendedTag);
    fields.Method("OnPressedButton", &GearSlotButton::OnPressedButton);
}

void GearSlotButton::OnCreate() {
    _buttonLabel->SetText(ToUpper(Localization::Get(App::GearManager().GearSlotToLocalizationKey(_slot))));
    _recommendedLabel->SetText(ToUpper(Localization::Get(RecommendedKey)));
    // Both sides are cast so that 1024 by 768 gives 1.33 and not an integer 1, and the height is
    // held at 1 or more so that a screen reporting zero does not divide by it.
    const float aspect = static_cast<float>(Screen::Width()) / static_cast<float>(std::max(Screen::Height(), 1));
    // A button without its narrow-screen size keeps its own rather than shrinking to nothing.
    if (aspect < IpadAspect && _ipadFontSize > 0) _buttonLabel->SetFontSize(static_cast<float>(_ipadFontSize));
}

void GearSlotButton::UpdateRecommendedLabel(bool isRecommended) {
    _recommendedLabel->GetSceneObject().SetActive(isRecommended);
    _recommendedTag->SetActive(isRecommended);
}

void GearStoreMain::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields("_rate", _rate);
    // Not required, since OnCreate looks for a backdrop on the stage when this is empty and the
    // fade passes over it when neither exists.
    fields("_storeBackground", _storeBackground);
    fields.Required("_patternsButton", _patternsButton);
    fields("_gearSlotButtonList", _gearSlotButtonList);
    fields.Required("_gearSlotButtonScrollView", _gearSlotButtonScrollView);
    fields.Required("_snapScrollView", _snapScrollView);
    fields.Required("_bundleDownloadStatus", _bundleDownloadStatus);
    fields("_fadeObjects", _fadeObjects);
    fields("_tutorialObjects", _tutorialObjects);
    fields("genderSelectionGos", _genderSelectionGos);
    fields.Required("_textureButtonTemporaryBoostBg", _textureButtonTemporaryBoostBg);
    // The key is a plain string whose spelling differs from the member's, as does
    // "genderSelectionGos" above, so renaming the member leaves the key as it is.
    fields.Required("_textureBUttonTemporaryBoostIcon", _textureButtonTemporaryBoostIcon);
    fields.Required("_totalGearPowerScoreView", _totalGearPowerScoreView);
    fields("_gearPackData", _gearPackData);
}

// Looked up afresh on each call and returned as a reference, so the factory must be able to supply
// the screen whenever this window asks, from OnCreate onwards.
GearStoreEquipScreen& GearStoreMain::EquipWindow() const {
    return *Presenter(*this).WindowFactory().Get<GearStoreEquipScreen>();
}

Ref<store::BuyThanks> GearStoreMain::BuyThanksPopup() const {
    // The thank-you popup that the buy panel shows is the popup factory's, made from a template of its own, which the
    // equip screen's template cannot point at: with the screen's popup list left empty, the factory's is the one.
    if (const Ref<store::BuyThanks> own = EquipWindow().PopupList().BuyThanksPopup()) return own;
    // This may come back empty, so callers test the result before they subscribe or unsubscribe.
    return Presenter(*this).PopupFactory().GetPreloaded<store::BuyThanks>();
}

GearStoreViewer& GearStoreMain::Viewer() const {
    return *Presenter(*this).WindowFactory().Get<GearStoreViewer>();
}

// Either callback may be empty, and its button then does nothing. Both are replaced on each call,
// so calling Init without arguments clears callbacks set earlier.
void GearStoreMain::Init(std::function<void()> onPatternsButtonPressed,
                         std::function<void()> onPowerScoreButtonPressed) {
    _patternsButtonPressed = std::move(onPatternsButtonPressed);
    _powerScoreButtonPressed = std::move(onPowerScoreButtonPressed);
}

void GearStoreMain::OnPatternsButtonPressed() {
    if (_patternsButtonPressed) _patternsButtonPressed();
}

void GearStoreMain::OnGearPowerScorePressed() {
    if (_powerScoreButtonPressed) _powerScoreButtonPressed();
}

void GearStoreMain::OnCreate() {
    WindowView::OnCreate();
    _panel = GetComponent<CanvasGroup>();
    // The signal is not tied to this window being open, so a configuration change is applied even
    // while it is closed; OnDestroy removes the handler.
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &GearStoreMain::UpdateGenderSelection);
    std::vector<Ref<GearData>> candidates;
    // Gear hidden from the store is kept from the provider. The filter runs once, at creation, so
    // an item whose HideInStore changes later stays in or out as it was.
    for (const Ref<GearData>& gear : App::GearManager().AllGearList()) {
        if (!gear->HideInStore()) candidates.push_back(gear);
    }
    // ShowGearSlot and ShowRecommendedGearSlot dereference the provider without a check, so it has
    // to exist before a slot can be pressed or a scheduled one opened.
    _recommendedGearsProvider = std::make_unique<RecommendedGearsProvider>(std::move(candidates));
    for (const Ref<GearSlotButton>& button : _gearSlotButtonList) {
        // Removing this window's handler first keeps a single one per button; with two, one press
        // would open the slot twice.
        button->GearSlotButtonPressed.UnsubscribeAll(this);
        button->GearSlotButtonPressed.Subscribe(this, &GearStoreMain::OnGearSlotButtonPressed);
    }
    GearStoreEquipScreen& equip = EquipWindow();
    equip.WillDismiss.UnsubscribeAll(this);
    equip.WillDismiss.Subscribe(this, [this](ui::WindowView&) { OnEquipWindowWillDismiss(); });
    _bundleDownloadStatus->SetSelectedBundle(App::GearManager().Downloader());
    App::Bundles().BundleReady.Subscribe(this, &GearStoreMain::OnBundleReady);
    GearView& stage = GearView::OfScene();
    // The backdrop that fades in is the stage's: the stage is a template of its own, made once for the scene, which
    // the window's template cannot point at.
    if (!_storeBackground) {
        if (const Ref<Transform> backdrop = stage.GetTransform().Find(StageBackgroundPath))
            _storeBackground = backdrop->GetComponent<MeshRenderer>();
    }
    // The framings wait for the gear's content; the figure's dressing shows them again.
    stage.Model().GetSceneObject().SetActive(false);
    if (const Ref<menus::MenusUiControl> menus = menus::MenusUiControl::Find())
        menus->ScreenChanged.Subscribe(this, [this](MenusScreen screen) { OnScreenChanged(static_cast<int>(screen)); });
    _patternsButton->Clicked.Subscribe(this, &GearStoreMain::OnPatternsButtonPressed);
    // Paired with the Dispose call in OnDestroy; in between, the view is only shown and dismissed
    // as the window opens and closes.
    _totalGearPowerScoreView->Setup(App::ServicesProvider().GetPowerScoreService(),
                                    Guard(this, &GearStoreMain::OnGearPowerScorePressed));
}

void GearStoreMain::OnDestroy() {
    // The screen-change, slot-button and will-dismiss handlers are held with this window as their owner, and their
    // signals drop them when it dies.
    _totalGearPowerScoreView->Dispose();
    // The application may be gone before this window is, and its bundle service must not be
    // reached for then.
    if (!App::IsValid()) return;
    App::Bundles().BundleReady.UnsubscribeAll(this);
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

void GearStoreMain::OnEnable() {
    WindowView::OnEnable();
    _bundleDownloadStatus->OnDownloadDone.Subscribe(this, &GearStoreMain::OnDownloadDone);
    // Subscribed for as long as the window is enabled and dropped in OnDisable, unlike the
    // handlers made in OnCreate. The popup may be missing, and the store then opens without this
    // handler.
    if (const Ref<store::BuyThanks> thanks = BuyThanksPopup()) {
        thanks->Dismissed.UnsubscribeAll(this);
        thanks->Dismissed.Subscribe(this, [this](ui::WindowView&) { OnBuyThanksDismissed(); });
    }
    UpdateGenderSelection();
    StartRoutine(ShowGearView());
    StartRoutine(ShowScheduledSlot());
    InitializeGearStore();
}

// ShowGearSlot leaves the stage framed on one part of the body, so the view is reset each time
// this window comes back.
void GearStoreMain::OnLateEnable() {
    GearView& stage = GearView::OfScene();
    stage.GetSceneObject().SetActive(true);
    stage.ResetView();
    UpdateTutorialSteps();
    if (PowerScoreConfig::Get().enabled) {
        _totalGearPowerScoreView->Show();
    } else {
        // The view is on in the window's template; with the scores off it must not stand there reading "Loading".
        _totalGearPowerScoreView->Dismiss();
    }
    WindowView::OnLateEnable();
}

void GearStoreMain::OnDisable() {
    _bundleDownloadStatus->OnDownloadDone.UnsubscribeAll(this);
    // The card preview's handler on the equip screen is the gear viewer's, which removes it itself when it hides: the
    // equip screen that follows this window needs it. The window is also disabled as the application goes, when the
    // popups and the stage may have gone before it.
    if (App::IsValid()) {
        if (const Ref<store::BuyThanks> thanks = BuyThanksPopup()) thanks->Dismissed.UnsubscribeAll(this);
        // Searched for directly because GearView::OfScene returns a reference and cannot report
        // that the stage is absent.
        if (const Ref<GearView> stage = FindObjectOfType<GearView>(true)) stage->ResetGlowOnAllSlots();
    }
    // Rearms the delay: a slot scheduled while the window is closed is stored, and opened by
    // ShowScheduledSlot after the next enable.
    _isAfterScheduleFire = false;
    _totalGearPowerScoreView->Dismiss();
    WindowView::OnDisable();
}

// Caches the gear on every enable, but fades the window in only when _hasShowedAnim has been
// cleared since the last fade. _rate is the fade's speed in full fades per second: 1 takes about a
// second, 2 about half of one. It must be above zero, as the loop ends only when alpha reaches 1.
Routine GearStoreMain::ShowGearView() {
    App::GearManager().Cache();
    if (_hasShowedAnim) co_return;
    _isOnView = true;
    _hasShowedAnim = true;
    for (const Ref<SceneObject>& fade : _fadeObjects) fade->SetActive(true);
    for (float t = 0, alpha = 0; alpha < 1;) {
        t += Time::DeltaTime() * _rate;
        // The clamp makes the last step land on exactly 1: at 0.99 with a step of 0.02, t becomes
        // 1.01, alpha becomes 1, and the loop ends after that frame fully opaque.
        alpha = std::clamp(t, 0.0F, 1.0F);
        if (_storeBackground) _storeBackground->SharedMaterial()->SetMainColor(Color(1, 1, 1, alpha));
        _panel->SetAlpha(alpha);
        co_await NextFrame();
    }
    co_await NextFrame();
}

// Decides whether the next opening fades in. The patterns and equip screens count as being in the
// store, so returning from them finds the fade already played; a screen outside the store clears
// both flags.
void GearStoreMain::OnScreenChanged(int screen) {
    const auto shown = static_cast<MenusScreen>(screen);
    // The main screen keeps the state it finds. Coming from the equip screen, _isOnView is true
    // and stays so; coming from outside it is false, unless ShowGearView has already set it for
    // this opening, and then the running fade is not marked as unplayed.
    const bool onView = shown == MenusScreen::GearStorePatterns || shown == MenusScreen::GearStoreEquip ||
                        (shown == MenusScreen::GearStoreMain && _isOnView);
    _isOnView = onView;
    _hasShowedAnim = onView;
}

// Reached from OnEnable, from a finished download and from the bundle's ready signal, so it may
// run several times in one opening. Each run must therefore tolerate the earlier ones: the model
// wait is restarted and the character is set up only once.
void GearStoreMain::InitializeGearStore() {
    GearManager& gears = App::GearManager();
    gears.Request();
    EquipWindow().UpdateUi();
    // One wait at a time: a second "ready" while the first still waits would dress the figure twice.
    _showModel.Stop();
    _showModel = StartRoutine(ShowModelDelayed());
    CheckAndInitCharacter();
}

void GearStoreMain::OnDownloadDone() {
    // A finished download is acted on only if the gear's bundle is now in the cache; otherwise
    // nothing is set up again.
    if (App::GearManager().IsBundleCached()) InitializeGearStore();
}

void GearStoreMain::OnBundleReady(const std::string& bundleName) {
    // The signal carries the name of whichever bundle is ready, hence the comparison. It also
    // arrives while the window is closed; nothing is lost by ignoring it then, as the next
    // OnEnable runs the same initialisation.
    if (bundleName == GearManager::BundleName && IsActiveAndEnabled()) InitializeGearStore();
}

Routine GearStoreMain::ShowModelDelayed() {
    // With no downloader there is nothing to wait for, and the figure is dressed straight away.
    const auto downloader = App::GearManager().Downloader();
    while (downloader && !downloader->IsReady()) co_await NextFrame();
    _bundleDownloadStatus->GetSceneObject().SetActive(false);
    GearView& stage = GearView::OfScene();
    // Slots and glow are cleared before the viewer shows the gear, so that what it puts on is not
    // wiped by the reset.
    stage.ResetAllSlots();
    stage.ResetGlowOnAllSlots();
    Viewer().Show();
    stage.GetSceneObject().SetActive(true);
    stage.Model().GetSceneObject().SetActive(true);
    co_await SetupPatternAndDecalStoreButton();
}

void GearStoreMain::CheckAndInitCharacter() {
    // The exchange sets the flag and tests its old value in one step.
    // SetCharacterInitialized(false) makes the next InitializeGearStore update the character type
    // again.
    if (std::exchange(_isCharacterInitialized, true)) return;
    Viewer().UpdateCharacterType();
}

// Half a second after each enable, opens the stored slot, if there is one, and from then on lets
// ScheduleShowSlot act at once. A request made 0.2 seconds after opening is held until 0.5; one
// made at 0.8 is served immediately.
Routine GearStoreMain::ShowScheduledSlot() {
    co_await Seconds(0.5F);
    // Both exchanges empty what they read, so a request is served once and the window does not
    // hold on to its item afterwards.
    if (std::exchange(_scheduledShowSlot, false)) ShowGearSlot(_scheduledSlot, std::exchange(_scheduledData, {}));
    _isAfterScheduleFire = true;
    ShowRecommendedGearSlot();
}

void GearStoreMain::ScheduleShowSlot(GearSlot gearSlot, const Ref<GearData>& gearData) {
    if (_isAfterScheduleFire) {
        ShowGearSlot(gearSlot, gearData);
        return;
    }
    // There is room for one request: a second one made before the delay ends replaces the first,
    // slot and item together.
    _scheduledSlot = gearSlot;
    _scheduledData = gearData;
    _scheduledShowSlot = true;
}

// Frames the stage for any slot given, but opens the equip screen only for a slot that has a
// button here. For the others the window stays open with just the framing changed.
void GearStoreMain::ShowGearSlot(GearSlot gearSlot, const Ref<GearData>& selectGearData) {
    GearView::OfScene().SetView(gearSlot);
    const bool hasButton = std::ranges::any_of(
        _gearSlotButtonList, [gearSlot](const Ref<GearSlotButton>& button) { return button->Slot() == gearSlot; });
    if (!hasButton) return;
    Dismiss();
    if (const Ref<menus::MenusUiControl> menus = menus::MenusUiControl::Find())
        menus->ShowScreen(MenusScreen::GearStoreEquip);
    // A press on a slot button gives no item, so selectGearData is null on that path; a scheduled
    // request may carry one.
    EquipWindow().InitUi(gearSlot, _recommendedGearsProvider->GetRecommendedGearData(), selectGearData);
}

// With no recommendation it returns early and leaves the labels and the scroll position as they
// are.
void GearStoreMain::ShowRecommendedGearSlot() {
    const Ref<GearData> recommended = _recommendedGearsProvider->GetRecommendedGearData();
    if (!recommended) return;
    Ref<GearSlotButton> first;
    // The loop runs through to the end even after a match, because the buttons of other slots must
    // have their label switched off too.
    for (const Ref<GearSlotButton>& button : _gearSlotButtonList) {
        const bool isRecommended = button->Slot() == recommended->Slot();
        button->UpdateRecommendedLabel(isRecommended);
        if (isRecommended && !first) first = button;
    }
    if (first) _snapScrollView->Snap(first->GetTransform());
    // Started even when no button matched and nothing was snapped, so the list is still brought
    // back within its ends.
    StartRoutine(ResetScroll(false));
}

// For about two seconds keeps the slot list from resting past its ends, then halts a glide that is
// still under way. With instant set it starts without the one-frame wait and jumps into bounds
// instead of springing.
Routine GearStoreMain::ResetScroll(bool instant) {
    if (!instant) co_await NextFrame();
    ScrollView& scroll = *_gearSlotButtonScrollView;
    // Only a list past its ends is moved: setting the position of one within them would also stop the snap's glide.
    const auto keepInBounds = [&scroll, instant] {
        const Vector2 limited = scroll.Limited(scroll.Position());
        if (limited == scroll.Position()) return;
        if (instant) {
            scroll.SetPosition(limited);
        } else {
            scroll.SpringTo(limited);
        }
    };
    // Counted in unscaled time, so a slowed or paused game clock does not stretch the watch. At 60
    // frames per second it makes about 120 checks.
    for (float elapsed = 0; elapsed < TimeToWaitToScroll; elapsed += Time::UnscaledDeltaTime()) {
        keepInBounds();
        co_await NextFrame();
    }
    // The snap glides by the scroll view's spring, which moves it without a velocity of its own.
    if (!scroll.IsDragging() && scroll.IsMoving() && scroll.Velocity() == Vector2::Zero) scroll.StopMovement();
    // Halting the glide can leave the list wherever it had got to, so the bounds are checked one
    // last time.
    keepInBounds();
}

// Puts sample art on the button: the first pattern as background and a decal as icon. It waits for
// the manifest and then for the gear's bundle, since the textures are asked for right after.
Routine GearStoreMain::SetupPatternAndDecalStoreButton() {
    while (!App::Bundles().ManifestReady()) co_await NextFrame();
    while (!App::GearManager().IsBundleReady()) co_await NextFrame();
    GearManager& gears = App::GearManager();
    // The list may be empty, and calling front on an empty one is undefined.
    if (!gears.AllPatterns().empty()) {
        if (const Ref<Texture> texture = gears.AllPatterns().front()->GetTexture())
            _textureButtonTemporaryBoostBg->SetTexture(texture);
    }
    for (const Ref<DecalData>& decal : gears.AllDecals()) {
        const Ref<Texture> texture = decal->GetTexture();
        // Takes the first decal that has a texture and whose name contains "Respawn", matched by
        // case. A matching name without a texture is passed over for the next, and if none
        // qualifies the icon keeps the picture it had.
        if (!texture || decal->TextureName().find("Respawn") == std::string::npos) continue;
        _textureButtonTemporaryBoostIcon->SetTexture(texture);
        break;
    }
}

// Brings the tutorial up to date for this screen. The current step is read anew for each test, so
// a step changed during the call is acted on in the same call.
void GearStoreMain::UpdateTutorialSteps() {
    if (_tutorialObjects.empty()) Log::Error("missing tutorial info");
    // Everything is hidden first, so highlights from an earlier visit do not linger once the step
    // has moved on.
    for (const Ref<SceneObject>& object : _tutorialObjects) object->SetActive(false);
    GearManager& gears = App::GearManager();
    // A player who has not begun, or has only seen the menu hint, is moved to the popup step here
    // and then falls into the next test, getting the popup on this very visit.
    if (gears.CurrentTutorialStep() == Steps::notStarted || gears.CurrentTutorialStep() == Steps::menuHint)
        gears.SetCurrentTutorialStep(Steps::gearScreenPopUp);
    if (gears.CurrentTutorialStep() == Steps::gearScreenPopUp) {
        if (const Ref<menus::TutorialPopups> tutorials = menus::TutorialPopups::Instance())
            tutorials->ShowGearsIntroTutorial(this);
    }
    if (gears.CurrentTutorialStep() == Steps::gearTypeSelect) {
        for (const Ref<SceneObject>& object : _tutorialObjects) object->SetActive(true);
    }
}

// Runs on every enable and on every configuration change, so a switch made while the store is open
// takes effect without reopening it.
void GearStoreMain::UpdateGenderSelection() {
    const bool enabled = GearStoreConfig::Get().GenderSelectionEnabled;
    for (const Ref<SceneObject>& object : _genderSelectionGos) object->SetActive(enabled);
}

// The equip screen previews its cards on the figure, so the slots are reset as it closes to keep a
// previewed item from staying on.
void GearStoreMain::OnEquipWindowWillDismiss() {
    GearView::OfScene().ResetAllSlots();
}

void GearStoreMain::OnBuyThanksDismissed() {
    if (!App::IsValid()) return;
    // Nothing may be selected on the equip screen, and the figure is then left as it is; otherwise
    // the selected item is drawn again once the thank-you popup has gone.
    if (const Ref<GearData> selected = EquipWindow().SelectedGearData())
        Viewer().UpdateGearView(selected->Slot(), selected, true);
}

}  // namespace karvex::gear
