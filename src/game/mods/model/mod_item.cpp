#include "game/mods/model/mod_item.h"

#include <algorithm>
#include <functional>

#include "base/log.h"
#include "base/numbers.h"
#include "framework/core/save/save_document.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"

namespace karvex::mods {

namespace {

// None while the application is being put together or taken down, when entries are still made and let go.
ModManager* Manager() {
    return app::Holdings::Find<ModManager>();
}

int ReadInt(const core::SaveObject& save, ModItem::SaveTag tag, int fallback) {
    if (!save.Has(tag) || !save[tag].IsNumber()) return fallback;
    return SaturatingCast<int>(save[tag].AsDouble());
}

std::optional<DateTime> ReadExpireTime(const core::SaveValue& value) {
    if (!value.IsObject()) return std::nullopt;
    const core::SaveObject& parts = value.AsObject();
    int numbers[6] = {};
    for (int i = 0; i < 6; ++i) {
        const auto tag = static_cast<ModItem::ExpireInfo>(i);
        if (!parts.Has(tag) || !parts[tag].IsNumber()) return std::nullopt;
        numbers[i] = SaturatingCast<int>(parts[tag].AsDouble());
    }
    try {
        return DateTime(numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5], DateTimeKind::Utc);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

ModItem::ModItem(Ref<ModData> modInfo, int startLevel, int currentXp, int startAmount, double expireDateUnix)
    : _modInfo(std::move(modInfo)) {
    _currentXp = std::max(currentXp, 0);
    _currentLevel = startLevel < 2 ? 1 : startLevel;
    _amount = startAmount >= 1 && _modInfo->ModType() == ModType::Temporary ? startAmount : 1;
    if (expireDateUnix > 0) _expireTime = core::KarvexUtils::FromUnix(expireDateUnix);
}

ModItem::~ModItem() = default;

ModItemPtr ModItem::Create(Ref<ModData> modInfo, int startLevel, int currentXp, int startAmount,
                           double expireDateUnix) {
    auto item = std::make_shared<ModItem>(std::move(modInfo), startLevel, currentXp, startAmount, expireDateUnix);
    item->Init();
    return item;
}

ModItemPtr ModItem::FromSave(const core::SaveValue& saveObj, const core::SaveDocument& document) {
    auto item = std::make_shared<ModItem>();
    if (!item->Load(saveObj, document)) return nullptr;
    item->Init();
    return item;
}

mods::ModType ModItem::ModType() const {
    return _modInfo->ModType();
}

void ModItem::SetAmount(int amount) {
    const int old = _amount;
    _amount = std::clamp(amount, 0, _modInfo->MaxAmount());
    if (ModAmountChanged.HasSubscribers()) ModAmountChanged(*this, old, _amount);
    if (_amount < 1) Clean();
}

void ModItem::SetCurrentLevel(int level) {
    const int old = _currentLevel;
    const int maxLevel = _modInfo->MaxLevel();
    // A mod authored with a top level below 1 still has its first level: the clamp needs a range that is not empty.
    _currentLevel = std::clamp(level, 1, std::max(maxLevel, 1));
    _modInfo->UpdateAllModStats(*this);
    if (_currentLevel == maxLevel) _currentXp = 0;
    if (ModLevelChanged.HasSubscribers()) ModLevelChanged(*this, old, _currentLevel);
}

void ModItem::SetCurrentXp(int xp) {
    const int old = _currentXp;
    if (_currentLevel == _modInfo->MaxLevel() || IsTemporary()) {
        _currentXp = 0;
        return;
    }
    _currentXp = xp;
    _modInfo->UpdateAllModStats(*this);
    if (_currentXp >= _xpToNextLvl) {
        _currentXp -= _xpToNextLvl;
        SetCurrentLevel(_currentLevel + 1);
    }
    if (ModCurrentXpChanged.HasSubscribers()) ModCurrentXpChanged(*this, old, _currentXp);
}

TimeSpan ModItem::TotalDuration() const {
    return IsTemporary() ? _totalDuration : TimeSpan::MaxValue();
}

TimeSpan ModItem::RemaningTime() const {
    return _expireTime - core::TrustedClock::UtcNow();
}

void ModItem::SetCustomDuration(TimeSpan duration) {
    _customDuration = duration;
    _expireTime = core::TrustedClock::UtcNow() + duration;
}

std::string ModItem::ModDesciption() {
    _modInfo->UpdateAllModStats(*this);
    return _modInfo->GetModDescription();
}

void ModItem::Init() {
    Stop();
    if (const ModManager* manager = Manager(); manager && manager->IsEquipped(*this))
        _modInfo->UpdateAllModStats(*this);
    if (!IsTemporary()) {
        _amount = 1;
        return;
    }
    _modInfo->UpdateAllModStats(*this);
    if (const auto* temporary = _modInfo.As<TemporaryModData>()) {
        _totalDuration =
            TimeSpan(temporary->DurationHours(), temporary->DurationMinutes(), temporary->DurationSeconds());
    }
}

void ModItem::UpdateStats() {
    _modInfo->UpdateAllModStats(*this);
}

void ModItem::Execute(Component& modControlObj) {
    if (_modInfo->IsExecutingInLevel()) return;
    _modInfo->UpdateAllModStats(*this);
    Log::Info("{} started executing in level!", _modInfo->Title());
    _modInfo->ExecuteInLevel(modControlObj);
    if (ModStartedExecution.HasSubscribers()) ModStartedExecution(*this);
}

void ModItem::Stop() {
    if (!_modInfo->IsExecutingInLevel() && !_modInfo->IsExecutingInApp()) return;
    if (_modInfo->IsExecutingInLevel()) _modInfo->StopInLevel();
    if (_modInfo->IsExecutingInApp()) {
        if (ModManager* manager = Manager()) _modInfo->StopInAppAction(*this, *manager);
    }
    if (ModStoppedExecution.HasSubscribers()) ModStoppedExecution(*this);
}

void ModItem::Clean() {
    // Unequipping a timed entry takes a copy, which comes back here through the amount: without the mark the entry
    // would be unequipped, reported to the server and destroyed a second time.
    if (_cleaned) return;
    _cleaned = true;
    const ModItemPtr self = weak_from_this().lock();
    if (ModManager* manager = Manager()) {
        if (self && manager->IsEquipped(*this)) manager->UnequipMod(self, false);
        manager->ForgetOwned(*this);
    }
    if (IsTemporary()) CleanEventListeners();
    if (ModDestroyed.HasSubscribers()) ModDestroyed(*this);
}

void ModItem::SetUpEventListeners() {
    // A renewed expiry sets them up and then starts the routine, which sets them up as well: with one subscription
    // per call, a load would run the expiry check twice and the second unequip would use up a second copy.
    CleanEventListeners();
    app::App::MenusLoaded().Subscribe(this, [this] { MustCheckExpiration(); });
    app::App::LevelLoaded().Subscribe(this, [this](const std::string&, int) { MustCheckExpiration(); });
    _listening = true;
}

void ModItem::CleanEventListeners() {
    // An entry that never listened leaves the application alone: entries are cleaned also while it is torn down.
    if (!_listening) return;
    app::App::MenusLoaded().UnsubscribeAll(this);
    app::App::LevelLoaded().UnsubscribeAll(this);
    _listening = false;
}

void ModItem::MustCheckExpiration() {
    ModManager* manager = Manager();
    if (!IsTemporary() || !manager || !manager->IsEquipped(*this)) return;
    if (const ModItemPtr self = weak_from_this().lock()) _modInfo.As<TemporaryModData>()->CheckExpired(self, false);
}

bool ModItem::Equals(const ModItem& other) const {
    return _modInfo->Equals(*other._modInfo) && _currentLevel == other._currentLevel;
}

std::size_t ModItem::Hash() const {
    const std::size_t hash = _modInfo->Hash();
    return IsTemporary() ? hash + static_cast<std::size_t>(_currentLevel) : hash;
}

core::SaveValue ModItem::Save(const core::SaveDocument& /*document*/) const {
    core::SaveObject save;
    save.Set(SaveTag::ModID, _modInfo->UniqueId());
    save.Set(SaveTag::CurrentLevel, _currentLevel);
    save.Set(SaveTag::Amount, _amount);
    save.Set(SaveTag::ModName, _modInfo->Title());
    if (!IsTemporary()) {
        save.Set(SaveTag::CurrentXp, _currentXp);
        const float percent =
            _xpToNextLvl == 0 ? 0.0F : static_cast<float>(_currentXp) / static_cast<float>(_xpToNextLvl) * 100.0F;
        save.Set(SaveTag::CurrentXpPercent, static_cast<double>(percent));
    } else if (const ModManager* manager = Manager(); manager && manager->IsEquipped(*this) && HasExpireTime()) {
        // A copy in a slot whose time has not been set is saved as one still to start, not as one run out long ago,
        // which the next launch would use up at once.
        core::SaveObject expire;
        expire.Set(ExpireInfo::Year, _expireTime.Year());
        expire.Set(ExpireInfo::Month, _expireTime.Month());
        expire.Set(ExpireInfo::Day, _expireTime.Day());
        expire.Set(ExpireInfo::Hour, _expireTime.Hour());
        expire.Set(ExpireInfo::Minute, _expireTime.Minute());
        expire.Set(ExpireInfo::Second, _expireTime.Second());
        save.Set(SaveTag::ExpireTime, expire);
    }
    return save;
}

bool ModItem::Load(const core::SaveValue& saveValue, const core::SaveDocument& /*document*/) {
    if (!saveValue.IsObject()) return false;
    const core::SaveObject& save = saveValue.AsObject();
    const std::string id =
        save.Has(SaveTag::ModID) && save[SaveTag::ModID].IsString() ? save[SaveTag::ModID].AsString() : std::string();
    const ModManager* manager = Manager();
    if (manager) _modInfo = manager->GetModFromId(id);
    if (!_modInfo) {
        Log::Warning("A saved mod names no known mod: {}", id);
        return false;
    }
    // The save is outside input: what lies outside a mod's range is brought back into it.
    _currentLevel =
        std::clamp(ReadInt(save, SaveTag::CurrentLevel, _currentLevel), 1, std::max(_modInfo->MaxLevel(), 1));
    _amount = std::clamp(ReadInt(save, SaveTag::Amount, _amount), 1, std::max(_modInfo->MaxAmount(), 1));
    _currentXp = std::max(ReadInt(save, SaveTag::CurrentXp, _currentXp), 0);
    if (save.Has(SaveTag::ExpireTime)) {
        // An expiry whose parts are missing or make no date is taken as none: the copy's time starts afresh when it is
        // equipped, rather than the copy being used up at once.
        if (const std::optional<DateTime> time = ReadExpireTime(save[SaveTag::ExpireTime])) {
            _expireTime = *time;
            _expireTimeDirty = false;
        }
    }
    return true;
}

}  // namespace karvex::mods
