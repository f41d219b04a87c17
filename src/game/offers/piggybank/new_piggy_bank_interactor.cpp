#include "game/offers/piggybank/new_piggy_bank_interactor.h"

#include <algorithm>

#include "base/fields.h"
#include "base/log.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/remoteconfig/ab_test.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/level/controller/level_controller.h"
#include "game/offers/piggybank/new_piggy_bank_store_item_data.h"
#include "game/offers/piggybank/piggy_bank_syncer.h"
#include "game/profile/profile.h"
#include "game/remoteconfig/apple_test.h"
#include "game/store/feedback/limited_time_offer_feedback.h"
#include "game/store/store.h"

namespace karvex::offers {
namespace {

constexpr int DefaultMaxAmount = 250;
constexpr int DefaultIncreaseAmount = 25;
constexpr int DefaultIapCost = 3;

int Entry(const std::vector<int>& list, int position, int fallback) {
    if (list.empty()) return fallback;
    return list[std::clamp(position, 0, static_cast<int>(list.size()) - 1)];
}

}  // namespace

KARVEX_COMPONENT(NewPiggyBankInteractor);

NewPiggyBankConfig::NewPiggyBankConfig() : IsEnabled(!core::RuntimeInfo::IsKorea()) {}

void NewPiggyBankConfig::Describe(Fields& fields) {
    fields("IsEnabled", IsEnabled);
    fields("MinimumLevel", MinimumLevel);
    fields("ShouldShowProgressBar", ShouldShowProgressBar);
    fields("ShouldShowFullAnimation", ShouldShowFullAnimation);
    fields("ShowPiggyBankCount", ShowPiggyBankCount);
    fields("RewardPerLevelList", RewardPerLevelList);
    fields("MaxAmountToBreakList", MaxAmountToBreakList);
    fields("IapCostToBreakList", IapCostToBreakList);
}

int NewPiggyBankConfig::GetIapCost(int position) {
    if (App::AppleTest().Enabled()) return 100;
    return Entry(Get().IapCostToBreakList, position, DefaultIapCost);
}

std::string NewPiggyBankConfig::GetTestGroup() {
    for (const remoteconfig::Test& test : remoteconfig::ABTest::GetTests()) {
        if (test.name.find("NewPiggyBank") != std::string::npos) return test.group;
    }
    return "Control_v4";
}

NewPiggyBank::NewPiggyBank(int amount) {
    SetCurrentAmount(amount);
}

void NewPiggyBank::SetCurrentAmount(int amount) {
    // The capacity is the App's interactor's; a bank read while App shuts down (or before it is up) has none to hold
    // it to and keeps the amount as given.
    const int held = App::IsValid() ? std::clamp(amount, 0, App::NewPiggyBankInteractor().MaxAmount()) : amount;
    const int old = std::exchange(_currentAmount, held);
    if (old != held) CurrentAmountChanged(old, held);
}

NewPiggyBankInteractor::NewPiggyBankInteractor() = default;
NewPiggyBankInteractor::~NewPiggyBankInteractor() = default;

void NewPiggyBankInteractor::Describe(Fields& fields) {
    fields("storeDataList", _storeDataList);
}

// The values

int NewPiggyBankInteractor::CurrentAmount() const {
    return _piggyBank ? _piggyBank->CurrentAmount() : 0;
}

void NewPiggyBankInteractor::SetCurrentAmount(int amount) {
    // Before its start (or a loaded save) the component has no bank yet; a write then makes the empty one that start
    // would, watched as start would watch it, rather than writing through a bank that is not there.
    if (!_piggyBank) NewBank(0);
    _piggyBank->SetCurrentAmount(amount);
}

int NewPiggyBankInteractor::MaxAmount() const {
    // A capacity of nothing or less in the configuration counts as 1: the fill ratio divides by it, and a bank of no
    // size would be full, and sold, with nothing in it.
    return std::max(1, Entry(NewPiggyBankConfig::Get().MaxAmountToBreakList, TimesBroken, DefaultMaxAmount));
}

int NewPiggyBankInteractor::IncreaseAmount() const {
    return Entry(NewPiggyBankConfig::Get().RewardPerLevelList, TimesBroken, DefaultIncreaseAmount);
}

int NewPiggyBankInteractor::TotalTimesCanBeBroken() const {
    return static_cast<int>(NewPiggyBankConfig::Get().MaxAmountToBreakList.size());
}

float NewPiggyBankInteractor::FillRatio() const {
    return std::clamp(static_cast<float>(CurrentAmount()) / static_cast<float>(MaxAmount()), 0.0F, 1.0F);
}

bool NewPiggyBankInteractor::IsExpired() const {
    return _amountExpireDate <= core::TrustedClock::UtcNow();
}

bool NewPiggyBankInteractor::PastTutorialPhase() const {
    campaign::RegionData& first = App::User().Regions()[0];
    const Ref<campaign::LevelData> top = first.NormalLevels().Top();
    if (top && top->Number() > NewPiggyBankConfig::Get().MinimumLevel) return true;
    const campaign::LevelList& specOps = first.SpecialLevels();
    // A first city with fewer than two spec-ops missions has no second one that could be completed.
    return specOps.Count() > 1 && specOps[1].IsCompleted();
}

bool NewPiggyBankInteractor::ShouldShowOnLevel() const {
    if (!IsLevelLoaded()) return false;
    const Ref<campaign::LevelData> level = _levelController->Data();
    return level &&
           (level->LevelType() == campaign::LevelType::Normal || level->LevelType() == campaign::LevelType::Special);
}

bool NewPiggyBankInteractor::IsLevelLoaded() const {
    return static_cast<bool>(_levelController);
}

bool NewPiggyBankInteractor::CanGetNewPiggyBank() const {
    return TimesBroken < TotalTimesCanBeBroken() && IsEnabled() && PastTutorialPhase() && !HasPiggyBank;
}

int NewPiggyBankInteractor::CostTier() const {
    const int cost = NewPiggyBankConfig::GetIapCost(TimesBroken);
    return IsDefined(static_cast<PiggyBankCostTier>(cost)) ? cost : DefaultIapCost;
}

NewPiggyBankStoreItemData* NewPiggyBankInteractor::CurrentStoreData() const {
    for (const Ref<NewPiggyBankStoreItemData>& data : _storeDataList) {
        if (data && static_cast<int>(data->CostTier()) == CostTier()) return data.Get();
    }
    return _storeDataList.empty() ? nullptr : _storeDataList.front().Get();
}

void NewPiggyBankInteractor::SetAmountExpireDate(DateTime date) {
    _amountExpireDate = date;
    AmountExpirationChanged(date);
}

offers::PiggyBankSyncer& NewPiggyBankInteractor::PiggyBankSyncer() {
    if (!_cachedSyncer) {
        _cachedSyncer =
            std::make_unique<offers::PiggyBankSyncer>(App::MetagameCommunication(), *this, App::MetagameStatus());
    }
    return *_cachedSyncer;
}

// The life of the component

void NewPiggyBankInteractor::OnCreate() {
    for (const Ref<NewPiggyBankStoreItemData>& data : _storeDataList) {
        if (data) App::Store().Register(*data);
    }
    level::LevelController::LevelControllerInstantiated().Subscribe(
        this, &NewPiggyBankInteractor::OnLevelControllerInstantiated);
}

void NewPiggyBankInteractor::OnStart() {
    App::Store().IapProductTransactionSuccess.Subscribe(this, &NewPiggyBankInteractor::OnIapProductTransactionSuccess);
    if (_wasLoaded) return;
    TimesBroken = 0;
    NewBank(0);
    HasShownInitialPopup = HasShownMiddlePopup = HasShownFullPopup = false;
}

void NewPiggyBankInteractor::OnDestroy() {
    if (_piggyBank) _piggyBank->CurrentAmountChanged.UnsubscribeAll(this);
    level::LevelController::LevelControllerInstantiated().UnsubscribeAll(this);
    if (_levelController) {
        _levelController->OnWin.UnsubscribeAll(this);
        _levelController->OnFail.UnsubscribeAll(this);
    }
    if (App::IsValid()) App::Store().IapProductTransactionSuccess.UnsubscribeAll(this);
    _levelController = nullptr;
}

void NewPiggyBankInteractor::NewBank(int amount) {
    if (_piggyBank) _piggyBank->CurrentAmountChanged.UnsubscribeAll(this);
    _piggyBank = std::make_unique<NewPiggyBank>(amount);
    _piggyBank->CurrentAmountChanged.Subscribe(this, &NewPiggyBankInteractor::OnAmountChanged);
}

// Filling

void NewPiggyBankInteractor::OnLevelControllerInstantiated(level::LevelController& controller) {
    _levelController = &controller;
    if (!ShouldShowOnLevel()) return;
    controller.OnWin.Subscribe(this, &NewPiggyBankInteractor::OnWin);
    controller.OnFail.Subscribe(this, &NewPiggyBankInteractor::OnFail);
}

void NewPiggyBankInteractor::OnFail(const std::string&) {
    if (_levelController) {
        _levelController->OnWin.UnsubscribeAll(this);
        _levelController->OnFail.UnsubscribeAll(this);
    }
}

void NewPiggyBankInteractor::OnWin() {
    bool gotNew = false;
    bool justBecameFull = false;
    if (HasPiggyBank) {
        const bool wasBelow = CurrentAmount() < MaxAmount();
        DepositPiggyBank();
        justBecameFull = wasBelow && IsFull();
    } else if (!CanGetNewPiggyBank()) {
        OnFail({});
        return;
    } else {
        HasPiggyBank = true;
        DepositPiggyBank();
        gotNew = true;
    }
    // A level started on its own, outside the campaign's flow, leaves App without a current level: its win is reported
    // with no number or name rather than not at all.
    const Ref<campaign::LevelData> level = App::CurrentLevel();
    Analytics().OnLevelWin(gotNew, justBecameFull, CurrentAmount(), MaxAmount(), TimesBroken,
                           level ? level->Number() : 0, level ? level->Name() : std::string());
    OnFail({});
}

void NewPiggyBankInteractor::DepositPiggyBank() {
    if (!IsEnabled() || !PastTutorialPhase() || !HasPiggyBank) return;
    if (CurrentAmount() < MaxAmount()) {
        SetCurrentAmount(CurrentAmount() + IncreaseAmount());
    } else {
        DepositAlreadyFull(IncreaseAmount());
    }
}

void NewPiggyBankInteractor::OnAmountChanged(int oldAmount, int newAmount) {
    if (IsFull()) {
        SetAmountExpireDate(core::TrustedClock::UtcNow() + TimeSpan::FromDays(1));
        // App holds the feedback from its creation to its end: only a bank written as App shuts down finds none.
        // The bank words its two warnings as its own, not as the badges' "LimitedTimeOfferFeedback not found.": this
        // one when adding, "App.LimitedTimeOfferFeedback not found" when removing.
        if (App::IsValid()) {
            App::LimitedTimeOfferFeedback().AddOffer(store::LimitedTimeOfferFeedback::OfferStoreType::Packages,
                                                     store::LimitedTimeOfferFeedback::OfferType::PiggyBank,
                                                     _amountExpireDate);
        } else {
            Log::Warning("LimitedTimeOfferFeedback is null");
        }
    }
    if (newAmount < 1) SetAmountExpireDate(DateTime::MinValue());
    StoredAmountChanged(oldAmount, newAmount);
}

// Breaking

void NewPiggyBankInteractor::OnIapProductTransactionSuccess(const store::Store::IapProductSuccessResult& result) {
    for (const Ref<NewPiggyBankStoreItemData>& data : _storeDataList) {
        if (data && data->UniqueId() == result.Buyable.UniqueId()) {
            BreakPiggyBank();
            return;
        }
    }
}

void NewPiggyBankInteractor::BreakPiggyBank() {
    if (!HasPiggyBank || CurrentAmount() < CanBreakAmount()) return;
    const int amount = CurrentAmount();
    const int maxAmount = MaxAmount();
    const bool wasLastChance = IsLastChance();
    HasPiggyBank = false;
    ++TimesBroken;
    _previousAmount = amount;
    RemovePiggyBankOffer();
    ResetCurrentPiggyBank();
    Analytics().LogPiggyBankBroke(amount, maxAmount, TimesBroken, wasLastChance);
    BrokePiggyBank(amount);
    App::SaveGame();
}

void NewPiggyBankInteractor::UseLastChance() {
    if (!HasPiggyBank || !IsLastChance()) return;
    HasPiggyBank = false;
    RemovePiggyBankOffer();
    ResetCurrentPiggyBank();
    UsedLastChance();
    App::SaveGame();
}

void NewPiggyBankInteractor::ResetCurrentPiggyBank() {
    SetCurrentAmount(0);
    ShouldShowSecondPopup = true;
    HasShownInitialPopup = HasShownMiddlePopup = HasShownFullPopup = false;
}

void NewPiggyBankInteractor::RemovePiggyBankOffer() {
    // As when adding: only a shutting-down App leaves no feedback to remove it from.
    if (App::IsValid()) {
        App::LimitedTimeOfferFeedback().RemoveOffer(store::LimitedTimeOfferFeedback::OfferStoreType::Packages,
                                                    store::LimitedTimeOfferFeedback::OfferType::PiggyBank);
    } else {
        Log::Warning("App.LimitedTimeOfferFeedback not found");
    }
}

// The popup's bookkeeping

void NewPiggyBankInteractor::OnShowPopup(const std::string& location) {
    const bool changed = !HasShownInitialPopup || HasShownMiddlePopup != CanBreak() || HasShownFullPopup != IsFull();
    HasShownInitialPopup = true;
    HasShownMiddlePopup = CanBreak();
    HasShownFullPopup = IsFull();
    if (changed) App::SaveGame();
    Analytics().OnPopupOpen(location, CurrentAmount(), MaxAmount(), TimesBroken);
}

void NewPiggyBankInteractor::OnPopupClose(const std::string& location) {
    Analytics().OnPopupClosed(location, CurrentAmount(), MaxAmount(), TimesBroken, IsLastChance());
}

void NewPiggyBankInteractor::OnMiniCardClicked(const std::string& location) {
    Analytics().OnMiniCardClicked(location, CurrentAmount(), MaxAmount(), TimesBroken);
}

void NewPiggyBankInteractor::OnOpenPressed(const std::string& location) {
    Analytics().OpenPressed(CurrentAmount(), MaxAmount(), TimesBroken, IsLastChance(), location);
}

PiggyBankAnalytics& NewPiggyBankInteractor::Analytics() {
    if (!_analytics) _analytics = std::make_unique<PiggyBankAnalytics>(analytics::Analytics::ToolsAnalytics());
    return *_analytics;
}

// The save

core::SaveValue NewPiggyBankInteractor::Save(const core::SaveDocument&) {
    core::SaveObject save;
    save.Set(SaveTag::TimesBroken, TimesBroken);
    save.Set(SaveTag::ShouldShowSecondPopup, ShouldShowSecondPopup);
    if (_piggyBank)
        save.Set(SaveTag::PiggyBank, core::SaveObject().Set(NewPiggyBank::SaveTag::CurrentAmount, CurrentAmount()));
    const DateTime& date = _amountExpireDate;
    save.Set(SaveTag::AmountExpireDate, core::SaveObject()
                                            .Set(ExpireDate::Year, date.Year())
                                            .Set(ExpireDate::Month, date.Month())
                                            .Set(ExpireDate::Day, date.Day())
                                            .Set(ExpireDate::Hour, date.Hour())
                                            .Set(ExpireDate::Minute, date.Minute())
                                            .Set(ExpireDate::Second, date.Second()));
    save.Set(SaveTag::HasShownInitialPopup, HasShownInitialPopup);
    save.Set(SaveTag::HasShownMiddlePopup, HasShownMiddlePopup);
    save.Set(SaveTag::HasShownFullPopup, HasShownFullPopup);
    save.Set(SaveTag::HasPiggyBank, HasPiggyBank);
    return save;
}

void NewPiggyBankInteractor::Load(const core::SaveValue& value, const core::SaveDocument&) {
    _wasLoaded = false;
    if (!value.IsObject() || !value.AsObject().Has(SaveTag::PiggyBank)) return;
    const core::SaveObject& save = value.AsObject();
    // A negative count from a damaged save would hand out more banks than the configuration allows.
    if (save.Has(SaveTag::TimesBroken)) TimesBroken = std::max(0, save[SaveTag::TimesBroken].AsInt());
    // The new bank is listened to only once it is loaded: loading raises no change of the amount.
    if (_piggyBank) _piggyBank->CurrentAmountChanged.UnsubscribeAll(this);
    _piggyBank = std::make_unique<NewPiggyBank>(0);
    // The expiry belongs to the bank loaded with it: an empty one has none, even over a bank that was held before
    // (a save loaded again while the game runs), whose expiry would otherwise stay on an empty bank.
    _amountExpireDate = DateTime::MinValue();
    const core::SaveValue& bank = save[SaveTag::PiggyBank];
    if (bank.IsObject()) _piggyBank->SetCurrentAmount(bank.AsObject()[NewPiggyBank::SaveTag::CurrentAmount].AsInt());
    if (CurrentAmount() >= 1 && save[SaveTag::AmountExpireDate].IsObject()) {
        const core::SaveObject& date = save[SaveTag::AmountExpireDate].AsObject();
        SetAmountExpireDate(DateTime(date[ExpireDate::Year].AsInt(), date[ExpireDate::Month].AsInt(),
                                     date[ExpireDate::Day].AsInt(), date[ExpireDate::Hour].AsInt(),
                                     date[ExpireDate::Minute].AsInt(), date[ExpireDate::Second].AsInt(),
                                     DateTimeKind::Utc));
    }
    ShouldShowSecondPopup = save.Get(SaveTag::ShouldShowSecondPopup, true).AsBool();
    for (auto [tag, flag] :
         {std::pair(SaveTag::HasShownInitialPopup, &HasShownInitialPopup),
          std::pair(SaveTag::HasShownMiddlePopup, &HasShownMiddlePopup),
          std::pair(SaveTag::HasShownFullPopup, &HasShownFullPopup), std::pair(SaveTag::HasPiggyBank, &HasPiggyBank)}) {
        if (save.Has(tag)) *flag = save[tag].AsBool();
    }
    _piggyBank->CurrentAmountChanged.Subscribe(this, &NewPiggyBankInteractor::OnAmountChanged);
    _wasLoaded = true;
}

}  // namespace karvex::offers
