#include "game/weapons/materials/materials_screen.h"

#include <algorithm>

#include "base/format.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/render/camera.h"
#include "engine/routines/waits.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/bundles/views/loading_widget.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/home/rifle_view_transparency.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/screens/weapon_screens.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/weapons/materials/materials_parts_transparency.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/model/weapon_repository.h"
#include "game/weapons/screens/rifle_view_window.h"
#include "game/weapons/screens/weapon_download_status.h"
#include "game/weapons/views/rifle_view.h"
#include "game/weapons/views/weapon_store.h"

namespace karvex::weapons {

KARVEX_COMPONENT(WeaponMaterialsViewWireframe);

using localization::Localization;

namespace {

// The shared loading widgets go with the menus' scene, which an answer may outlive.
void StartLoading(const Ref<bundles::LoadingWidget>& widget, const Ref<RectTransform>& over, bool background) {
    if (widget) widget->StartLoading(over, background);
}

void StopLoading(const Ref<bundles::LoadingWidget>& widget) {
    if (widget) widget->StopLoading();
}

}  // namespace

void WeaponMaterialsViewWireframe::Describe(Fields& fields) {
    WindowView::Describe(fields);
    fields.Required("materialsScrollViewContainer", _materialsScrollViewContainer);
    fields.Required("weaponParametersViewContainer", _weaponParametersViewContainer);
    fields.Required("weaponNameAndTierView", _weaponNameAndTierView);
    fields.Required("overallRarityView", _overallRarityView);
    fields.Required("buyWeaponButton", _buyWeaponButton);
    fields("wireframe", _wireframe);
}

void WeaponMaterialsViewWireframe::Setup(MaterialsScrollViewController& materialsScrollViewController,
                                         WeaponParametersViewController& weaponParametersViewController,
                                         OverallRarityViewController& overallRarityViewController) {
    _materialsScrollViewController = &materialsScrollViewController;
    _weaponParametersViewController = &weaponParametersViewController;
    _overallRarityViewController = &overallRarityViewController;
}

Ref<Transform> WeaponMaterialsViewWireframe::MaterialsScrollViewContainerTransform() const {
    return &_materialsScrollViewContainer->GetTransform();
}

Ref<Transform> WeaponMaterialsViewWireframe::WeaponParametersViewContainer() const {
    return &_weaponParametersViewContainer->GetTransform();
}

const Ref<RectTransform>& WeaponMaterialsViewWireframe::GetWireframeUIContainer() {
    if (!_wireframe) _wireframe = GetComponent<RectTransform>();
    return _wireframe;
}

void WeaponMaterialsViewWireframe::OnLateEnable() {
    WindowView::OnLateEnable();
    if (_materialsScrollViewController && _materialsScrollViewController->View())
        _materialsScrollViewController->View()->Show();
    if (_weaponParametersViewController) _weaponParametersViewController->Show();
    if (_overallRarityViewController) _overallRarityViewController->OnPresent();
    _buyWeaponButton->Show();
}

void WeaponMaterialsViewWireframe::OnWillDismiss() {
    WindowView::OnWillDismiss();
    // The windows may have gone with the menus before this one is dismissed.
    if (_materialsScrollViewController && _materialsScrollViewController->View())
        _materialsScrollViewController->View()->Dismiss();
    if (_weaponParametersViewController) _weaponParametersViewController->Dismiss();
    if (_overallRarityViewController) _overallRarityViewController->OnDismiss();
    if (_buyWeaponButton) _buyWeaponButton->Dismiss();
}

WeaponMaterialsScreenViewController::WeaponMaterialsScreenViewController(const ui::ScreenViewControllerInput& input)
    : MenuScreenViewController(menus::MenusScreen::WeaponMaterials, input), _viewPresenter(input.ViewPresenter) {
    _currentWeaponId = GetValidSelectedWeapon();
    ui::WindowFactory& windows = *input.WindowRepository();
    _rifleView = windows.Get<RifleViewWindow>();
    // The halos are tied to the viewer each time the screen shows (see `OnPresent`).
    _halosView = windows.Get<RaritiesHalosView>();
    _raritiesHalosViewController = std::make_unique<RaritiesHalosViewController>(_halosView);
    _equipUpgradeButton = windows.Get<EquipUpgradeButton>();
    _wireframe = windows.Get<WeaponMaterialsViewWireframe>();
    _weaponParametersViewController = WeaponParametersViewControllerFactory::Build(
        *windows.CreateWindow<WeaponParametersView>(_wireframe->WeaponParametersViewContainer()));
    _assembleButton = windows.Get<AssembleButton>();
    _buyWeaponButton = _wireframe->BuyWeapon();
    _materialsScrollViewController = std::make_unique<MaterialsScrollViewController>(
        windows.GetOrCreateChildWindow<MaterialsScrollView>(_wireframe->MaterialsScrollViewContainerTransform()),
        WeaponRepositoryFactory::GetAllWeapons());
    _presenter = input.ViewPresenter;
    _popupFactory = input.PopupRepository();
    _overallRarityViewController = std::make_unique<OverallRarityViewController>(
        WeaponRepositoryFactory::GetAllWeapons(), _popupFactory.Get(), _wireframe->OverallRarity(), _localization);
    _weaponNameAndTierController =
        std::make_unique<WeaponNameAndTierViewController>(*_wireframe->WeaponNameAndTier(), _localization);
    *loadingWidgetGeneral = RefreshWidget(windows, *loadingWidgetGeneral, _wireframe->GetWireframeUIContainer());
    *loadingWidgetAssembleButton = RefreshWidget(windows, *loadingWidgetAssembleButton, _assembleButton->Container());
    *loadingWidgetModifiers = RefreshWidget(windows, *loadingWidgetModifiers, _wireframe->GetWireframeUIContainer());
    home::RifleViewTransparency::SetAllOpaque();
    AddWindowView(_halosView);
    AddWindowView(_rifleView);
    AddWindowView(_assembleButton);
    AddWindow<WeaponDownloadStatusWindow>();
    AddWindowView(_equipUpgradeButton);
    AddWindowView(_wireframe);
    // The PvP hub's top bar, rather than one of the game mode current when the screen is built: the screen opens only
    // from the hub, and a top bar sets the game mode when it is shown, so one built in the campaign's mode would take
    // the hub out of PvP.
    AddTopBar(app::GameMode::PVP);
    _wireframe->Setup(*_materialsScrollViewController, *_weaponParametersViewController, *_overallRarityViewController);
}

Ref<bundles::LoadingWidget> WeaponMaterialsScreenViewController::RefreshWidget(
    ui::WindowFactory& windowFactory, const Ref<bundles::LoadingWidget>& oldWidget, const Ref<RectTransform>& parent) {
    if (oldWidget) return oldWidget;
    return windowFactory.CreateWindow<bundles::LoadingWidget>(&parent->GetTransform());
}

Ref<WeaponData> WeaponMaterialsScreenViewController::CurrentWeapon() const {
    return WeaponRepositoryFactory::GetAllWeapons().GetById(_currentWeaponId);
}

std::vector<Ref<WeaponData>> WeaponMaterialsScreenViewController::AvailableDezives() const {
    return WeaponRepositoryFactory::GetAllWeapons().GetAllAvailableDezivesOrderedByTier();
}

std::string WeaponMaterialsScreenViewController::GetValidSelectedWeapon() const {
    const std::vector<Ref<WeaponData>> list = AvailableDezives();
    const Ref<WeaponData> selected = App::User().SelectedWeapon();
    if (selected && std::ranges::find(list, selected) != list.end()) return selected->UniqueId();
    const Ref<WeaponData> best = WeaponData::GetHighestDamageOwnedWeaponOrFirst(list);
    return best ? best->UniqueId() : std::string();
}

void WeaponMaterialsScreenViewController::OnPresent() {
    MenuScreenViewController::OnPresent();
    UpdateParametersView();
    Tracked* owner = _lifeline.get();
    _assembleButton->OnClick.Subscribe(owner, [this] { OnAssembleClick(); });
    _materialsScrollViewController->AnyWeaponClicked().Subscribe(
        owner, [this](const std::string& id) { OnAnyWeaponClicked(id); });
    _equipUpgradeButton->onEquipClick.Subscribe(owner, [this] { OnEquipWeaponClicked(); });
    _equipUpgradeButton->onUpgradeClick.Subscribe(owner, [this] { OnUpgradeWeaponClicked(); });
    _buyWeaponButton->OnClick.Subscribe(owner, [this] { OnBuyWeaponClicked(); });
    App::User().SelectedWeaponChanged.Subscribe(
        owner, [this](const Ref<WeaponData>& oldWeapon, const Ref<WeaponData>& newWeapon) {
            SelectedWeaponChanged(oldWeapon, newWeapon);
        });
    // The halos are tied to the viewer each time the screen shows: the viewer and its picture are the scene's one,
    // which the other weapon screens move and resize between visits.
    RifleView& rifleView = RifleView::OfScene();
    const Ref<Image> picture = _rifleView->Picture();
    _halosView->Setup(std::make_shared<RifleViewPartsPosition>(rifleView), &rifleView.MainCamera(),
                      _halosView->GetComponent<RectTransform>(),
                      picture ? picture->GetComponent<RectTransform>() : nullptr);
    SetupScreenElements();
    // A weapon shown at first that can be assembled gets its price and its button as one chosen later does: else a
    // complete weapon shown at first could be assembled only after picking another one and coming back to it.
    GetAssemblyCostIfAssemblable();
}

void WeaponMaterialsScreenViewController::OnDismiss() {
    MenuScreenViewController::OnDismiss();
    // A screen dismissed as the game shuts down finds the profile and the routines gone already.
    if (App::IsValid()) {
        AssureTransparencyRoutineIsNotRunning();
        // The halos' wait too: it would otherwise go on looking, each frame, for the content of a weapon that this
        // hidden screen no longer shows, and draw its halos when it comes.
        App::RoutineHelper().StopRoutine(_showHalosRoutine);
    }
    Tracked* owner = _lifeline.get();
    _assembleButton->OnClick.UnsubscribeAll(owner);
    _materialsScrollViewController->AnyWeaponClicked().UnsubscribeAll(owner);
    _equipUpgradeButton->onEquipClick.UnsubscribeAll(owner);
    _equipUpgradeButton->onUpgradeClick.UnsubscribeAll(owner);
    _buyWeaponButton->OnClick.UnsubscribeAll(owner);
    if (App::IsValid()) App::User().SelectedWeaponChanged.UnsubscribeAll(owner);
    // The fading is the weapon model's and the shaders': other screens show the same model whole.
    const Ref<RifleView> rifleView = FindObjectOfType<RifleView>(true);
    if (rifleView) {
        rifleView->SetTransparentBackgroundActive(false);
        if (const Ref<WeaponStore> model = rifleView->StoreWeapon()) MaterialsPartsTransparency(*model).Clear();
    }
    home::RifleViewTransparency::SetAllOpaque();
}

// The screen follows the profile's choice, whichever weapon it was showing.
void WeaponMaterialsScreenViewController::SelectedWeaponChanged(const Ref<WeaponData>& /*oldWeapon*/,
                                                                const Ref<WeaponData>& /*newWeapon*/) {
    TriggerWeaponChange(GetValidSelectedWeapon());
}

void WeaponMaterialsScreenViewController::SetupScreenElements() {
    // Hidden before the materials are asked for, not after: an answer from the cache comes at once, and sets the
    // button for the weapon shown.
    _assembleButton->Hide();
    StartLoading(*loadingWidgetGeneral, _wireframe->GetWireframeUIContainer(), true);
    const std::weak_ptr<Tracked> alive = _lifeline;
    MaterialUseCasesFactory::Get().GetMaterialsForWeapons(
        WeaponIdsExtractor(AvailableDezives()).ExtractIds(),
        [this, alive](const WeaponsMaterialsResponse& response) {
            if (!alive.expired()) OnMaterialsBulkFetchSuccessfully(response);
        },
        [this, alive](const std::vector<std::string>& weaponIds) {
            if (!alive.expired()) OnMaterialsBulkFetchFail(weaponIds);
        });
    SetupEquipButton();
    if (const Ref<WeaponData> weapon = CurrentWeapon()) _rifleView->Show(weapon);
    RifleView::OfScene().SetTransparentBackgroundActive(true);
    _raritiesHalosViewController->ShowHalos(false);
}

void WeaponMaterialsScreenViewController::OnMaterialsBulkFetchSuccessfully(const WeaponsMaterialsResponse& response) {
    _materialsScrollViewController->Show(response.weaponsMaterials, _currentWeaponId);
    const auto current = std::ranges::find(response.weaponsMaterials, _currentWeaponId, &WeaponMaterials::WeaponId);
    // A weapon the answer leaves out is taken as one with no material yet.
    const WeaponMaterials materials =
        current == response.weaponsMaterials.end() ? WeaponMaterials(_currentWeaponId) : *current;
    _overallRarityViewController->Show(materials);
    SetWeaponTransparency(materials);
    // With the price asked at presentation, the weapon shown at first gets its assemble button here.
    SetupAssembleButton(materials);
    SetupBuyWeaponButton(materials);
    StopLoading(*loadingWidgetGeneral);
    GetModifiers(materials);
}

void WeaponMaterialsScreenViewController::OnMaterialsFetchSuccessfully(const WeaponMaterialsResponse& response) {
    const WeaponMaterials& materials = response.weaponMaterials;
    SetupAssembleButton(materials);
    SetupBuyWeaponButton(materials);
    _overallRarityViewController->Show(materials);
    SetWeaponTransparency(materials);
    GetModifiers(materials);
}

void WeaponMaterialsScreenViewController::OnMaterialsFetchFailed() {
    StopAssembleLoading();
}

void WeaponMaterialsScreenViewController::GetModifiers(const WeaponMaterials& weaponMaterials) {
    // Through the weapon, which keeps its numbers with the materials, rather than through a modifiers chain of the
    // screen's own: the parameters panel and the halos' bonuses both read those kept numbers, and on a first visit
    // would otherwise show the upgrades alone and a bonus of +0 for every part. The panel is drawn again once they
    // are kept. The weapon asks the shared use cases for the modifiers, so the screen builds no chain of its own.
    const Ref<WeaponData> current = CurrentWeapon();
    if (!current) return;
    const std::weak_ptr<Tracked> alive = _lifeline;
    const std::string id = _currentWeaponId;
    current->CacheUpgradedParams(
        [this, alive, id, weaponMaterials](const Params&) {
            if (alive.expired() || id != _currentWeaponId) return;
            UpdateParametersView();
            ShowHalos(weaponMaterials);
        },
        [this, alive, id] {
            if (alive.expired() || id != _currentWeaponId) return;
            _raritiesHalosViewController->ResetHalosRarities();
        });
}

void WeaponMaterialsScreenViewController::OnMaterialsBulkFetchFail(const std::vector<std::string>&) {
    StopLoading(*loadingWidgetGeneral);
    if (_viewPresenter) _viewPresenter->DismissCurrentScreenViewController();
    ShowNoConnectionPopup({});
}

void WeaponMaterialsScreenViewController::OnAnyWeaponClicked(const std::string& weaponId) {
    if (weaponId != _currentWeaponId) TriggerWeaponChange(weaponId);
}

void WeaponMaterialsScreenViewController::UpdateParametersView() {
    const Ref<WeaponData> weapon = CurrentWeapon();
    if (!weapon) return;
    StartLoading(*loadingWidgetModifiers, _wireframe->WeaponParametersViewUIContainer(), false);
    _weaponNameAndTierController->UpdateView(*weapon, weapon->Tier());
    // The weapon's upgrades alone until the server's materials have come, and theirs from then on.
    WeaponParametersViewControllerFactory::GetDisplayInfoForMaterials(
        *weapon, [this](const std::shared_ptr<IParameterDisplayInfo>& info) { OnUpdateParametersViewSuccess(*info); },
        [this] { OnUpdateParametersViewFailed(); });
}

void WeaponMaterialsScreenViewController::OnUpdateParametersViewSuccess(const IParameterDisplayInfo& displayInfo) {
    _weaponParametersViewController->UpdateView(displayInfo);
    StopLoading(*loadingWidgetModifiers);
}

void WeaponMaterialsScreenViewController::OnUpdateParametersViewFailed() {
    StopLoading(*loadingWidgetModifiers);
}

namespace {

// A free routine, with the screen's lifeline: it may outlive the screen by a frame, and then ends without touching it.
Routine ShowHalosRoutine(std::weak_ptr<Tracked> alive, Ref<WeaponData> currentWeaponData, WeaponMaterials materials,
                         RaritiesHalosViewController* halos) {
    if (!currentWeaponData || materials.WeaponId() != currentWeaponData->UniqueId()) co_return;
    while (!currentWeaponData->IsReady()) {
        co_await NextFrame();
        if (alive.expired() || !currentWeaponData) co_return;
    }
    if (!alive.expired()) halos->Show(materials, *currentWeaponData);
}

void AddTransparencyToNotOwnedParts(const WeaponMaterials& materials) {
    if (const Ref<WeaponStore> model = RifleView::OfScene().StoreWeapon())
        MaterialsPartsTransparency(*model).Set(materials);
}

Routine SetTransparencyRoutine(std::weak_ptr<Tracked> alive, std::function<Ref<WeaponData>()> currentWeapon,
                               WeaponMaterials materials) {
    const Ref<WeaponData> weapon = currentWeapon();
    if (!weapon || materials.WeaponId() != weapon->UniqueId()) co_return;
    RifleView::OfScene().ShowWeapon(weapon);
    while (true) {
        if (alive.expired()) co_return;
        const Ref<WeaponData> current = currentWeapon();
        if (current && current->IsReady()) break;
        co_await NextFrame();
    }
    // The model is mounted the frame after its content is ready.
    for (int i = 0; i < 2 && !RifleView::OfScene().StoreWeapon(); ++i) co_await NextFrame();
    if (alive.expired()) co_return;
    AddTransparencyToNotOwnedParts(materials);
}

}  // namespace

void WeaponMaterialsScreenViewController::ShowHalos(const WeaponMaterials& weaponMaterials) {
    App::RoutineHelper().StopRoutine(_showHalosRoutine);
    _showHalosRoutine = App::RoutineHelper().StartRoutine(
        ShowHalosRoutine(_lifeline, CurrentWeapon(), weaponMaterials, _raritiesHalosViewController.get()));
}

void WeaponMaterialsScreenViewController::SetWeaponTransparency(const WeaponMaterials& weaponMaterials) {
    AssureTransparencyRoutineIsNotRunning();
    _setWeaponTransparencyRoutine = App::RoutineHelper().StartRoutine(
        SetTransparencyRoutine(_lifeline, [this] { return CurrentWeapon(); }, weaponMaterials));
}

void WeaponMaterialsScreenViewController::AssureTransparencyRoutineIsNotRunning() {
    App::RoutineHelper().StopRoutine(_setWeaponTransparencyRoutine);
}

bool WeaponMaterialsScreenViewController::IsCurrentWeaponEquipped() const {
    const Ref<WeaponData> selected = App::User().SelectedWeapon();
    return selected && selected->UniqueId() == _currentWeaponId;
}

void WeaponMaterialsScreenViewController::SetupEquipButton() {
    const Ref<WeaponData> weapon = CurrentWeapon();
    // Until the opening missions are done no weapon can be put on: an equip button offered then would do nothing.
    const bool equipped = IsCurrentWeaponEquipped();
    const bool usable = weapon && weapon->Owned() && (equipped || App::User().CanSelectWeapon(weapon));
    _equipUpgradeButton->UpdateView(usable, equipped);
}

void WeaponMaterialsScreenViewController::SetupAssembleButton(const WeaponMaterials& weaponMaterials) {
    const Ref<WeaponData> weapon = WeaponRepositoryFactory::GetAllWeapons().GetById(weaponMaterials.WeaponId());
    const bool available = weapon && !weapon->Owned() && weaponMaterials.HasPartsForAllMaterials() &&
                           !weapon->IsSubscriberOnly() && _assemblyForSale;
    _configuredButton = true;
    if (_hasAssemblePrice) StopAssembleLoading();
    _assembleButton->SetAvailable(available);
}

void WeaponMaterialsScreenViewController::GetAssemblyCostIfAssemblable() {
    const Ref<WeaponData> weapon = CurrentWeapon();
    if (!weapon || weapon->Owned() || weapon->IsSubscriberOnly()) return;
    _hasAssemblePrice = false;
    _assemblyForSale = true;
    StartLoading(*loadingWidgetAssembleButton, _assembleButton->ButtonContainer(), false);
    // An answer that comes after the screen has gone, or after the player has moved to another weapon, is dropped: it
    // would set the price and the button of the weapon now shown.
    const std::weak_ptr<Tracked> alive = _lifeline;
    const std::string id = weapon->UniqueId();
    MaterialUseCasesFactory::Get().GetAssemblyCost(
        id,
        [this, alive, id](const metagame::Cost& cost) {
            if (!alive.expired() && id == _currentWeaponId) OnGetAssemblyCostSuccessfully(cost);
        },
        [this, alive, id] {
            if (!alive.expired() && id == _currentWeaponId) OnGetAssemblyCostFailed();
        });
}

void WeaponMaterialsScreenViewController::OnGetAssemblyCostFailed() {
    StopAssembleLoading();
}

void WeaponMaterialsScreenViewController::TryStopAssembleLoading() {
    if (_hasAssemblePrice && _configuredButton) StopAssembleLoading();
}

void WeaponMaterialsScreenViewController::StopAssembleLoading() {
    StopLoading(*loadingWidgetAssembleButton);
}

void WeaponMaterialsScreenViewController::OnGetAssemblyCostSuccessfully(const metagame::Cost& cost) {
    _hasAssemblePrice = true;
    // The price is grouped as the current language writes whole numbers ("1,200"), as every number on the game's
    // screens is, rather than written as bare digits.
    if (cost.gems >= 1) {
        _assembleButton->Setup(localization::Number(App::UiHardCurrencyMultiplier().GetDisplayValue(cost.gems)),
                               store::Currency::Hard);
    } else if (cost.tokens >= 1) {
        _assembleButton->Setup(localization::Number(cost.tokens), store::Currency::PVP);
    } else {
        // A price in coins alone: the assembly is sold for gems, else tokens, and never for coins, so the button
        // would promise a purchase that cannot be made. It is not offered at all.
        _assemblyForSale = false;
        _assembleButton->SetAvailable(false);
    }
    TryStopAssembleLoading();
}

void WeaponMaterialsScreenViewController::SetupBuyWeaponButton(const WeaponMaterials& weaponMaterials) {
    const Ref<WeaponData> weapon = WeaponRepositoryFactory::GetAllWeapons().GetById(weaponMaterials.WeaponId());
    _buyWeaponButton->SetAvailable(weapon && !weapon->Owned() &&
                                   (!weaponMaterials.HasPartsForAllMaterials() || weapon->IsSubscriberOnly()));
}

void WeaponMaterialsScreenViewController::OnEquipWeaponClicked() {
    // Asks whether the weapon put on is owned, rather than the one that it replaces, so that a weapon the player lacks
    // is never selected; the button is offered for owned weapons alone, so both agree whenever it can be tapped.
    const Ref<WeaponData> weapon = CurrentWeapon();
    if (weapon && weapon->Owned() && App::User().CanSelectWeapon(weapon)) App::User().SetSelectedWeapon(weapon);
    SetupEquipButton();
}

void WeaponMaterialsScreenViewController::OnUpgradeWeaponClicked() {
    Present(menus::MenusScreen::Upgrades);
}

void WeaponMaterialsScreenViewController::OnBuyWeaponClicked() {
    const Ref<WeaponData> weapon = CurrentWeapon();
    const Ref<ui::ScreenViewPresenter>& presenter = _presenter;
    const auto arsenal =
        presenter ? presenter->GetScreenViewController<menus::ArsenalScreenViewController>(menus::MenusScreen::Arsenal)
                  : nullptr;
    // Without the arsenal's controller at hand (a screen stack made without it), the arsenal opens on its own choice.
    if (!arsenal || !weapon) {
        Present(menus::MenusScreen::Arsenal);
        return;
    }
    arsenal->SelectWeapon(*weapon);
    presenter->PresentScreenViewController(arsenal);
}

void WeaponMaterialsScreenViewController::TriggerWeaponChange(const std::string& weaponId) {
    _currentWeaponId = weaponId;
    UpdateParametersView();
    SetupEquipButton();
    _raritiesHalosViewController->ShowHalos(false);
    App::RoutineHelper().StopRoutine(_showHalosRoutine);
    AssureTransparencyRoutineIsNotRunning();
    GetAssemblyCostIfAssemblable();
    // As for the price: a late answer for a weapon the player has left would set the buttons of the one now shown.
    const std::weak_ptr<Tracked> alive = _lifeline;
    MaterialUseCasesFactory::Get().GetMaterialsForWeapon(
        weaponId,
        [this, alive, weaponId](const WeaponMaterialsResponse& response) {
            if (!alive.expired() && weaponId == _currentWeaponId) OnMaterialsFetchSuccessfully(response);
        },
        [this, alive, weaponId] {
            if (!alive.expired() && weaponId == _currentWeaponId) OnMaterialsFetchFailed();
        });
    _materialsScrollViewController->SetSelectedWeapon(weaponId);
}

void WeaponMaterialsScreenViewController::OnAssembleClick() {
    const std::weak_ptr<Tracked> alive = _lifeline;
    MaterialUseCasesFactory::Get().AssembleWeapon({_currentWeaponId, _popupFactory},
                                                  [this, alive] {
                                                      if (!alive.expired()) OnAssemblySucceeded();
                                                  },
                                                  {});
}

void WeaponMaterialsScreenViewController::OnAssemblySucceeded() {
    SetupScreenElements();
    TriggerWeaponChange(_currentWeaponId);
}

void WeaponMaterialsScreenViewController::ShowNoConnectionPopup(std::function<void()> onClosed) {
    if (!_popupFactory) return;
    // The dialog is given the keys and looks their texts up itself.
    _popupFactory->GetPreloaded<menus::DialogPopup>()
        ->SetInfo("ErrorConnectionTitle", "ErrorConnectionText", std::move(onClosed))
        .Show();
}

}  // namespace karvex::weapons
