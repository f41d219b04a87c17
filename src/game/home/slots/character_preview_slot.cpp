#include "game/home/slots/character_preview_slot.h"

#include <algorithm>
#include <array>
#include <limits>

#include "base/guard.h"
#include "base/log.h"
#include "base/numbers.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/home/home_screen.h"
#include "game/home/slots/slot_components.h"
#include "game/level/hud/hint_display.h"
#include "game/menus/menu_music.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/store/order.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::home {

KARVEX_COMPONENT(CharacterPreviewSlotView);

using Hint = NewHomeScreenHints::HintType;
using menus::MenusScreen;

namespace {

/// The ready deliveries of weapon parts, and the weapon each belongs to.
std::vector<Ref<weapons::WeaponData>> ReadyPartDeliveries() {
    std::vector<Ref<weapons::WeaponData>> weapons;
    for (const auto& order : App::Store().PendingOrders()) {
        if (!order || !order->IsReady()) continue;
        if (const auto* part = dynamic_cast<const weapons::UpgradablePart*>(order->Item().Get()))
            weapons.push_back(part->Weapon());
    }
    return weapons;
}

}  // namespace

void ButtonData::Describe(Fields& fields) {
    fields.Required("button", button);
    fields.Required("image", image);
    fields.Required("text", text);
    fields("hintDisplay", hintDisplay);
    fields("pipNotificationView", pipNotificationView);
}

void ButtonData::Setup(std::function<void()> onClick, core::IRoutineHelper& routineHelper,
                       ButtonFeedbackInfo feedback) {
    // Set up again, the button keeps one action and one listener: two would open the screen twice for one press.
    _onClick = std::move(onClick);
    _routineHelper = &routineHelper;
    _buttonFeedbackInfo = feedback;
    button->Clicked.UnsubscribeAll(_lockHolder.get());
    button->Clicked.Subscribe(_lockHolder.get(), [this] { OnButtonClicked(); });
}

void ButtonData::OnButtonClicked() {
    if (_clickRoutine.IsRunning() || !_routineHelper) return;
    _clickRoutine = _routineHelper->StartRoutine(ClickFeedback(_buttonFeedbackInfo));
}

Routine ButtonData::ClickFeedback(ButtonFeedbackInfo feedback) {
    // Another button of the home screen is already on its way.
    if (ButtonLocker::IsClicking()) co_return;
    const std::shared_ptr<Tracked> holder = _lockHolder;
    ButtonLocker::Lock(*holder);
    // A press that comes while the game is shutting down has no menus left to sound through.
    if (App::IsValid()) App::MenuMusic().PlayButtonPressClip();
    const Color imageColor = image->GetColor();
    const Color textColor = text->GetColor();
    constexpr float fadeDuration = ButtonFeedbackInfo::FadeDuration;
    const float finalTime = Time::Now() + fadeDuration;
    while (Time::Now() < finalTime) {
        if (!image || !text) co_return;
        const float t = std::clamp(1 - (finalTime - Time::Now()) / fadeDuration, 0.0F, 1.0F);
        image->SetColor(Color::Lerp(imageColor, feedback.DesiredColor(), t));
        text->SetColor(Color::Lerp(textColor, feedback.DesiredColor(), t));
        co_await NextFrame();
    }
    co_await Seconds(feedback.ClickDelay());
    // The screen that opens covers the card; coming back, the button looks as it did.
    if (image) image->SetColor(imageColor);
    if (text) text->SetColor(textColor);
    if (_onClick) _onClick();
    // The screen that the action opens may have dismissed the card already, which gave the lock up.
    if (ButtonLocker::Locker() == holder.get()) ButtonLocker::Release();
}

void ButtonData::Dismiss() {
    _onClick = {};
    if (_routineHelper) _routineHelper->StopRoutine(_clickRoutine);
    if (ButtonLocker::Locker() == _lockHolder.get()) ButtonLocker::Release();
    button->Clicked.UnsubscribeAll(_lockHolder.get());
}

void ButtonData::SetActive(bool state) const {
    button->GetSceneObject().SetActive(state);
}

void CharacterPreviewSlotView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields.Required("loadingComponentView", _loadingComponentView);
    fields.Required("offlineComponentView", _offlineComponentView);
    fields.Required("deziveModelView", _deziveModelView);
    fields.Required("modelPreviewImage", _modelPreviewImage);
    fields("arsenalButtonData", _arsenalButtonData);
    fields("gearButtonData", _gearButtonData);
    fields("upgradeButtonData", _upgradeButtonData);
    fields("buttonHoverEnabledColor", _buttonHoverEnabledColor);
    fields("clickDelay", _clickDelay);
}

void CharacterPreviewSlotView::Setup(bool haveAnyDeziveRifle, bool isPvpUnlocked,
                                     DeziveModelProvider& deziveModelProvider, core::IRoutineHelper& routineHelper,
                                     std::function<void()> onArsenalClick, std::function<void()> onGearClick,
                                     std::function<void()> onUpgradeClick, NewHomeScreenHints& hints) {
    _newHomeScreenHints = &hints;
    _deziveModelProvider = &deziveModelProvider;
    _upgradeButtonData.SetActive(haveAnyDeziveRifle);
    _arsenalButtonData.SetActive(haveAnyDeziveRifle);
    _gearButtonData.SetActive(isPvpUnlocked);
    const ButtonFeedbackInfo feedback(_buttonHoverEnabledColor, _clickDelay);
    _arsenalButtonData.Setup(std::move(onArsenalClick), routineHelper, feedback);
    _gearButtonData.Setup(std::move(onGearClick), routineHelper, feedback);
    _upgradeButtonData.Setup(std::move(onUpgradeClick), routineHelper, feedback);
    hints.AddHint(Hint::Arsenal, _arsenalButtonData.hintDisplay);
    hints.AddHint(Hint::Gear, _gearButtonData.hintDisplay);
    hints.AddHint(Hint::Upgrade, _upgradeButtonData.hintDisplay);
    _buttons = {&_upgradeButtonData, &_arsenalButtonData, &_gearButtonData};
    // Started here, just after the view is made, rather than at its creation: the card may not be active yet, and a
    // routine of its own would not run, so it runs on the helper that this setup brings.
    _routineHelper = &routineHelper;
    _routineHelper->StopRoutine(_textSizes);
    _textSizes = _routineHelper->StartRoutine(SynchronizeTextSizes());
}

void CharacterPreviewSlotView::OnBundleRequested() {
    _offlineComponentView->Enable(false);
    _loadingComponentView->Enable(true);
}

void CharacterPreviewSlotView::OnBundleReady() {
    _deziveModelView->GetSceneObject().SetActive(true);
    _loadingComponentView->Enable(false);
    _offlineComponentView->Enable(false);
    // A view dismissed while its bundles were on their way has forgotten its provider: there is no model to show.
    if (!_deziveModelProvider) return;
    const bool low = App::Quality().CurrentBaseQuality() == graphics::KarvexBaseQuality::Low;
    try {
        const DeziveModelProvider::ModelHandler model =
            _deziveModelProvider->ShowDeziveModel(BoothSetupType::NewHomeScreenCharacterPreview, ViewAspectRatio(),
                                                  true, low ? LowQualityCullingMask : CullingMask);
        _deziveModelView->Setup({model.ModelRenderTexture, model.UvRect, model.TurnTableTransform});
    } catch (const Error& error) {
        // Without its booth the card keeps its buttons; the picture stays empty.
        Log::Error("[CharacterPreviewSlot] {}", error.what());
        _deziveModelView->GetSceneObject().SetActive(false);
    }
}

void CharacterPreviewSlotView::OnDisconnect(bool isBundleReady) {
    _offlineComponentView->Enable(!isBundleReady);
    _loadingComponentView->Enable(false);
    if (!isBundleReady) _deziveModelView->GetSceneObject().SetActive(false);
}

float CharacterPreviewSlotView::ViewAspectRatio() const {
    const Vector2 size = _modelPreviewImage->GetComponent<RectTransform>()->Size();
    // A picture with no height yet (not laid out) is taken as square rather than dividing by zero.
    return size.y > 0 ? size.x / size.y : 1;
}

Routine CharacterPreviewSlotView::SynchronizeTextSizes() {
    const Ref<CharacterPreviewSlotView> self(this);
    const auto& buttons = _buttons;
    // A hidden button's label is never laid out and has no fitted size: only the shown ones are measured.
    const auto isShown = [](const ButtonData* data) {
        return data->text && data->button && data->button->GetSceneObject().ActiveSelf();
    };
    // The labels fit only once the row has given them their widths.
    for (bool laidOut = false; !laidOut;) {
        co_await NextFrame();
        if (!self) co_return;
        laidOut = true;
        for (const ButtonData* data : buttons) {
            if (!isShown(data)) continue;
            const Ref<RectTransform> rect = data->text->GetComponent<RectTransform>();
            laidOut = laidOut && rect && rect->Width() > 0;
        }
    }
    float smallest = std::numeric_limits<float>::max();
    for (const ButtonData* data : buttons) {
        if (isShown(data)) smallest = std::min(smallest, data->text->FittedFontSize());
    }
    if (smallest == std::numeric_limits<float>::max()) co_return;
    // The fitted size is already in the card's own units, so there is no canvas scale to divide by.
    const float size = RoundHalfEven(smallest);
    for (const ButtonData* data : buttons) {
        data->text->SetFontSize(size);
        // Shrinking is the toolkit's best fit; it goes off, so that the three labels keep one size.
        data->text->SetOverflow(TextOverflow::Ellipsis);
    }
}

void CharacterPreviewSlotView::OnDismiss() {
    if (_routineHelper) _routineHelper->StopRoutine(_textSizes);
    _deziveModelView->Dismiss();
    _arsenalButtonData.Dismiss();
    _gearButtonData.Dismiss();
    _upgradeButtonData.Dismiss();
    if (_newHomeScreenHints) {
        _newHomeScreenHints->RemoveHint(Hint::Arsenal);
        _newHomeScreenHints->RemoveHint(Hint::Gear);
        _newHomeScreenHints->RemoveHint(Hint::Upgrade);
    }
    _newHomeScreenHints = nullptr;
    _deziveModelProvider = nullptr;
    BaseSlotView::OnDismiss();
}

// The inputs every card shares come from the home screen; the PvP manager is this card's own and is taken from the
// application here, as the token makes the card.
CharacterPreviewSlotController::CharacterPreviewSlotController(const std::string& slotID, const SlotInputs& inputs)
    : BaseSlotController(inputs.presenter, inputs.analytics, "characterpreview"),
      _metagameStatus(inputs.metagameStatus),
      _routineHelper(*inputs.routines),
      _newHomeScreenView(inputs.view),
      _multiplayerManager(&App::PvpManager()) {
    _slotID = slotID;
}

CharacterPreviewSlotController::~CharacterPreviewSlotController() {
    // A card dropped without its dismissal leaves no handler on the connection.
    Unsubscribe();
}

void CharacterPreviewSlotController::Setup(ISlotContainer& slotContainer, const std::string& assetReferencePath,
                                           const std::string& assetName, SceneObject& parent) {
    SlotControllerBase::Setup(slotContainer, assetReferencePath, assetName, parent);
    // The models of what the player wears, and the booth too: the booth is loaded at once when the model is first
    // shown, so it must be on the device by then. Bundles that this build does not know are not waited for, and each
    // is named once, however many of the worn items share it.
    bundles::BundleSet needed = App::Bundles().GetEquippedGearBundles();
    needed.push_back(App::Bundles().GetBundle(DeziveBoothAssetLoader::BundleName));
    std::vector<std::string> names;
    for (const bundles::IBundle* bundle : needed) {
        if (bundle && std::ranges::find(names, bundle->GetName()) == names.end()) names.push_back(bundle->GetName());
    }
    SlotAssetLoader()->AddBundles(names);
}

void CharacterPreviewSlotController::Present() {
    // The card's bundles went to its loader in `Setup`; it keeps no further dependencies for the base to add here.
    _deziveModelProvider = std::make_unique<DeziveModelProvider>(std::make_unique<HomeScreenDeziveBoothAssetLoader>());
    const Ref<CharacterPreviewSlotView> view = GetView() ? GetView() : CreateView();
    // Without the home window there are no hints to register the buttons' markers with; the card stays empty.
    if (!view || !_newHomeScreenView) return;
    view->Setup(static_cast<bool>(App::User().SelectedWeapon()), _multiplayerManager->CanShow(), *_deziveModelProvider,
                _routineHelper, Guard(this, &CharacterPreviewSlotController::OnArsenalClick),
                Guard(this, &CharacterPreviewSlotController::OnGearClick),
                Guard(this, &CharacterPreviewSlotController::OnUpgradeClick), _newHomeScreenView->NewHomeScreenHints());
    _metagameStatus->Disconnected.Subscribe(this, &CharacterPreviewSlotController::OnDisconnected);
    ISlotAssetLoader* loader = SlotAssetLoader();
    if (loader && loader->IsReady()) {
        OnBundlesReady();
    } else if ((loader && loader->IsCached()) || _metagameStatus->IsConnected()) {
        RequestBundles();
    } else {
        OnDisconnected();
    }
    UpdatePipNotifications();
    analytics::Analytics::Screens::LogScreenShow(EnumName(MenusScreen::Hub));
}

void CharacterPreviewSlotController::RequestBundles() {
    _metagameStatus->Connected.Unsubscribe(this, &CharacterPreviewSlotController::RequestBundles);
    const Ref<CharacterPreviewSlotView> view = GetView();
    if (!view) return;
    view->OnBundleRequested();
    SlotControllerBase::RequestBundles(Guard(this, &CharacterPreviewSlotController::OnBundlesReady),
                                       Guard(this, [this](const std::string&) { OnDisconnected(); }));
    SetConnected(true);
}

void CharacterPreviewSlotController::OnBundlesReady() {
    SetConnected(true);
    // From here on a lost connection leaves the card as it is.
    _metagameStatus->Disconnected.Unsubscribe(this, &CharacterPreviewSlotController::OnDisconnected);
    if (const Ref<CharacterPreviewSlotView> view = GetView()) view->OnBundleReady();
}

void CharacterPreviewSlotController::OnDisconnected() {
    SetConnected(false);
    StopRoutines();
    ISlotAssetLoader* loader = SlotAssetLoader();
    if (const Ref<CharacterPreviewSlotView> view = GetView()) view->OnDisconnect(loader && loader->IsReady());
    if (_metagameStatus->IsConnected()) {
        RequestBundles();
    } else {
        // Subscribed once, however often the disconnection is told before the next connection.
        _metagameStatus->Connected.Unsubscribe(this, &CharacterPreviewSlotController::RequestBundles);
        _metagameStatus->Connected.Subscribe(this, &CharacterPreviewSlotController::RequestBundles);
    }
}

void CharacterPreviewSlotController::OnArsenalClick() {
    ViewPresenter()->PresentScreenViewController(MenusScreen::ArsenalCategories);
}

void CharacterPreviewSlotController::OnGearClick() {
    ViewPresenter()->PresentScreenViewController(MenusScreen::GearStoreMain);
}

void CharacterPreviewSlotController::OnUpgradeClick() {
    ViewPresenter()->PresentScreenViewController(MenusScreen::Upgrades);
}

void CharacterPreviewSlotController::UpdatePipNotifications() {
    UpdateUpgradesPipNotifications();
    UpdateArsenalPipNotifications();
}

void CharacterPreviewSlotController::UpdateUpgradesPipNotifications() {
    const Ref<weapons::WeaponData> selected = App::User().SelectedWeapon();
    if (!selected) return;
    const auto deliveries = ReadyPartDeliveries();
    const auto count = std::ranges::count(deliveries, selected);
    const Ref<CharacterPreviewSlotView> view = GetView();
    if (!view || !view->UpgradeButtonData().pipNotificationView) return;
    PipNotificationComponentView& pip = *view->UpgradeButtonData().pipNotificationView;
    pip.Setup(Guard(this, [this] { return IsUnlocked() && IsValid(); }));
    pip.Enable(count > 0);
    pip.SetNotification(std::to_string(count));
}

void CharacterPreviewSlotController::UpdateArsenalPipNotifications() {
    const Ref<CharacterPreviewSlotView> view = GetView();
    if (!view || !view->ArsenalButtonData().pipNotificationView) return;
    PipNotificationComponentView& pip = *view->ArsenalButtonData().pipNotificationView;
    pip.Setup(Guard(this, [this] { return IsUnlocked() && IsValid(); }));
    pip.Enable(!ReadyPartDeliveries().empty());
    pip.SetNotification({});
}

void CharacterPreviewSlotController::Unsubscribe() {
    // The connection status is the application's, gone with it.
    if (!App::IsValid()) return;
    _metagameStatus->Connected.Unsubscribe(this, &CharacterPreviewSlotController::RequestBundles);
    _metagameStatus->Disconnected.Unsubscribe(this, &CharacterPreviewSlotController::OnDisconnected);
}

void CharacterPreviewSlotController::Dismiss() {
    if (_deziveModelProvider) _deziveModelProvider->Dispose();
    StopRoutines();
    Unsubscribe();
    if (const Ref<CharacterPreviewSlotView> view = GetView()) view->Dismiss();
    // Forgotten once the view has let go of it: the view points at it until its own dismissal.
    _deziveModelProvider.reset();
    SlotControllerBase::Dismiss();
}

}  // namespace karvex::home
