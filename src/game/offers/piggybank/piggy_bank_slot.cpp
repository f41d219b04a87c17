#include "game/offers/piggybank/piggy_bank_slot.h"

#include "base/fields.h"
#include "base/guard.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/home/slots/slot_components.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/piggybank/new_piggy_bank_popup.h"
#include "game/store/multipliers.h"

namespace karvex::offers {

KARVEX_COMPONENT(PiggyBankSlotView);

void PiggyBankSlotView::DiamondsData::Describe(Fields& fields) {
    fields.Required("root", root);
    fields.Required("text", text);
}

void PiggyBankSlotView::Describe(Fields& fields) {
    BaseSlotView::Describe(fields);
    fields.Required("timerComponentView", _timerComponentView);
    fields.Required("imageComponentView", _imageComponentView);
    fields("diamondsData", _diamondsData);
    fields.Required("newBannerRoot", _newBannerRoot);
}

void PiggyBankSlotView::Setup(std::function<void()> onButtonPressed, std::int64_t currentAmount, bool isNewPiggyBank) {
    Button()->Setup([] { return true; }, std::move(onButtonPressed));
    _newBannerRoot->SetActive(isNewPiggyBank);
    // Grouped by the language's rule, as every amount the game shows, rather than in plain digits.
    _diamondsData.text->SetText(localization::Number(currentAmount));
}

void PiggyBankSlotView::SetTimerValue(TimeSpan timeSpan, bool isRunning) {
    _timerComponentView->SetTimerValue(timeSpan, isRunning, std::string(expiresInLocalizationKey), "TimerStartsIn",
                                       false);
    _timerComponentView->Enable(isRunning);
}

void PiggyBankSlotView::SetImage(const std::optional<Sprite>& image) {
    // Without visual data, or with no picture of that name in the bundle, the card shows none.
    _imageComponentView->SetSprite(image.value_or(Sprite()));
}

// The inputs every card shares come from the home screen; the piggy bank is this card's own and is taken from the
// application here, as the token makes the card.
PiggyBankSlotController::PiggyBankSlotController(const std::string& slotID, const home::SlotInputs& inputs)
    : BaseSlotController(inputs.presenter, inputs.analytics, "piggybank"),
      _metagameStatus(inputs.metagameStatus),
      _piggyBankInteractor(App::NewPiggyBankInteractor()),
      _routineHelper(inputs.routines) {
    _slotID = slotID;
}

PiggyBankSlotController::~PiggyBankSlotController() {
    // The piggy bank and the connection status are the application's, gone with it.
    if (!App::IsValid()) return;
    _piggyBankInteractor.BrokePiggyBank.UnsubscribeAll(this);
    _metagameStatus->Connected.UnsubscribeAll(this);
    _metagameStatus->Disconnected.UnsubscribeAll(this);
}

bool PiggyBankSlotController::IsValid() const {
    const NewPiggyBankInteractor& bank = _piggyBankInteractor;
    const bool noExpiry = bank.AmountExpireDate() == DateTime::MinValue();
    return bank.IsUnlocked() && bank.FillRatio() > 0 && bank.HasPiggyBank &&
           (noExpiry || (bank.IsFull() && !bank.IsExpired()));
}

void PiggyBankSlotController::Setup(home::ISlotContainer& slotContainer, const std::string& assetReferencePath,
                                    const std::string& assetName, SceneObject& parent) {
    SlotControllerBase::Setup(slotContainer, assetReferencePath, assetName, parent);
    const std::string bundles[] = {std::string(slotImageBundleName)};
    SlotAssetLoader()->AddBundles(bundles);
    _slotVisualData = Config().FindVisualData(_slotID);
}

void PiggyBankSlotController::Present() {
    // The card's bundle went to its loader in `Setup`; it keeps no further dependencies for the base to add here.
    const Ref<PiggyBankSlotView> view = GetView() ? GetView() : CreateView();
    if (!view) return;
    NewPiggyBankInteractor& bank = _piggyBankInteractor;
    bank.BrokePiggyBank.Subscribe(this, &PiggyBankSlotController::OnBrokePiggyBank);
    view->Setup(Guard(this, &PiggyBankSlotController::OnButtonClick),
                App::UiHardCurrencyMultiplier().GetDisplayValue(bank.CurrentAmount()), bank.IsNewPiggyBank());
    // A piggy bank that is still filling shows no timer, whatever the card was authored with.
    view->SetTimerValue(TimeSpan(), false);
    if (bank.IsFull()) StartRoutine(CountDown());
    _metagameStatus->Disconnected.Subscribe(this, &PiggyBankSlotController::OnDisconnected);
    OnConnected();
    if (!_metagameStatus->IsConnected()) OnDisconnected();
}

void PiggyBankSlotController::OnConnected() {
    _metagameStatus->Connected.Unsubscribe(this, &PiggyBankSlotController::OnConnected);
    RequestBundles(Guard(this, &PiggyBankSlotController::OnBundleReady), {});
    SetConnected(true);
}

void PiggyBankSlotController::OnDisconnected() {
    SetConnected(false);
    // Subscribed once, however often the disconnection is told before the next connection.
    _metagameStatus->Connected.Unsubscribe(this, &PiggyBankSlotController::OnConnected);
    _metagameStatus->Connected.Subscribe(this, &PiggyBankSlotController::OnConnected);
}

void PiggyBankSlotController::OnBundleReady() {
    SetConnected(true);
    _metagameStatus->Disconnected.Unsubscribe(this, &PiggyBankSlotController::OnDisconnected);
    const Ref<PiggyBankSlotView> view = GetView();
    if (!view) return;
    std::optional<Sprite> image;
    if (_slotVisualData) {
        bundles::Bundles& bundles = App::Bundles();
        if (const Ref<Texture> texture = bundles.LoadAssetSync<Texture>(_slotVisualData->GetImageName(),
                                                                        bundles.GetBundle(slotImageBundleName))) {
            image = Sprite(texture);
        }
    }
    view->SetImage(image);
}

// It runs on the application's routines, so the card's view may have gone with the menus before the slot stops it;
// the count then goes on without showing.
Routine PiggyBankSlotController::CountDown() {
    TimeSpan left = _piggyBankInteractor.AmountExpireDate() - App::DateTime().UtcNow();
    while (true) {
        const Ref<PiggyBankSlotView> view = GetView();
        if (left.TotalSeconds() > 0) {
            left -= TimeSpan::FromSeconds(1);
            if (view) view->SetTimerValue(left, true);
        } else {
            if (view) view->SetTimerValue(left, false);
            break;
        }
        co_await Seconds(1);
    }
    co_await Seconds(1);
    Dismiss();
}

void PiggyBankSlotController::OnBrokePiggyBank(int) {
    Dismiss();
}

void PiggyBankSlotController::OnButtonClick() {
    SlotControllerBase::OnButtonClick();
    ViewPresenter()->PopupFactory().GetPreloaded<NewPiggyBankPopup>()->ShowFromHomeScreenCard();
}

void PiggyBankSlotController::Dismiss() {
    StopRoutines();
    if (App::IsValid()) {
        _piggyBankInteractor.BrokePiggyBank.UnsubscribeAll(this);
        _metagameStatus->Connected.Unsubscribe(this, &PiggyBankSlotController::OnConnected);
        _metagameStatus->Disconnected.Unsubscribe(this, &PiggyBankSlotController::OnDisconnected);
    }
    if (const Ref<PiggyBankSlotView> view = GetView()) view->Dismiss();
    SlotControllerBase::Dismiss();
}

}  // namespace karvex::offers
