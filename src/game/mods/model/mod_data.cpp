/*
 * Turns a mod's level into stats, starts and stops its actions, and times out the temporary ones.
 * The level, XP, expiry time and routine handles live in the ModItem, while the two executing
 * flags and the duration fields live in the mod itself, so entries that point to one mod share
 * them. A ModItem calls UpdateAllModStats, which hands its level to CalcSpecificModStats. For a
 * timed mod, control runs from initExpireTimer through StartExpirationTimer and its routine to
 * CheckExpired, which asks the ModManager to unequip the entry.
 */
#include "game/mods/model/mod_data.h"

#include <cmath>
#include <functional>

#include "base/errors.h"
#include "base/format.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "engine/content/content_check.h"
#include "engine/routines/waits.h"
#include "engine/scene/component.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/app/holdings.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/model/mod_manager.h"

namespace karvex::mods {

using localization::Localization;

void ModData::Describe(Fields& fields) {
    fields("_titleKey", _titleKey);
    fields("_descriptionKey", _descriptionKey);
    fields("_analyticsKey", _analyticsKey);
    fields("_uniqueId", _uniqueId);
    fields("_maxModLevel", _maxModLevel);
    fields("_maxModAmount", _maxModAmount);
    fields("_dropRate", _dropRate);
    fields("_iconName", _iconName);
}

void ModData::CheckContent(ContentReport& report) {
    report.RequireText(_titleKey);
    report.RequireText(_descriptionKey);
}

// The executing flags are run state and are not described as fields, so they are cleared on load
// as well as on unload.
void ModData::OnLoaded() {
    _isExecutingInLevel = false;
    _isExecutingInApp = false;
}

void ModData::OnUnloaded() {
    _isExecutingInLevel = false;
    _isExecutingInApp = false;
}

std::string ModData::Title() const {
    return ToUpper(Localization::Get(_titleKey));
}

std::string ModData::Description() const {
    return Localization::Get(_descriptionKey);
}

// For a baseStat of 4 the curves give, in order, 5, 7, 8 and 150.
float ModData::CalcStat(float baseStat, ModStatCurve curve) const {
    switch (curve) {
        case ModStatCurve::XPlusOne: return baseStat + 1;
        case ModStatCurve::TriangleBase1: return 1 + (baseStat - 1) * baseStat * 0.5F;
        case ModStatCurve::PowerOf2: return std::pow(2.0F, baseStat - 1);
        case ModStatCurve::DefaultDurationCurve: return 30 + 30 * baseStat;
    }
    throw ArgumentError("CalculateModStat: ProgressType not found!");
}

// Rounds before the cast, which alone would cut the fraction off: 2.9 becomes 3, while a tie such
// as 2.5 goes to the even 2.
int ModData::CalcStat(int baseStat, ModStatCurve curve) const {
    return static_cast<int>(RoundHalfEven(CalcStat(static_cast<float>(baseStat), curve)));
}

// With one decimal, 1.25 is scaled to 12.5, rounds to the even 12 and comes back as 1.2.
float ModData::RoundStat(float stat, int decimals) {
    const float scale = std::pow(10.0F, static_cast<float>(decimals));
    return RoundHalfEven(stat * scale) / scale;
}

// Carries the running power along instead of calling pow: coefficients {1, 2, 3} at baseStat 2 add
// 1, 4 and 12 to give 17. An empty list gives 0.
float ModData::CalcStat(float baseStat, std::initializer_list<float> coeficients) const {
    float sum = 0;
    float power = 1;
    for (const float coeficient : coeficients) {
        sum += coeficient * power;
        power *= baseStat;
    }
    return sum;
}

void ModData::ExecuteInAppAction(ModItem& modItem, ModManager& modManagerObj) {
    if (!UsesInAppAction() && !IsExecutingInApp()) return;
    _isExecutingInApp = true;
    // The handle is kept in the entry because StopInAppAction needs it, both to find the routine
    // and to know that there is one.
    modItem.AppRoutine() = modManagerObj.StartRoutine(ModInAppAction());
}

void ModData::StopInAppAction(ModItem& modItem, ModManager& modManagerObj) {
    if (!UsesInAppAction() || !modItem.AppRoutine()) return;
    _isExecutingInApp = false;
    FinalizeInAppAction();
    modManagerObj.StopRoutine(modItem.AppRoutine());
    // An empty handle makes a repeated stop return at the first check, so the action is not
    // finalized twice.
    modItem.AppRoutine() = {};
}

// The flag belongs to the mod, so a second entry of the same mod starts no second routine while
// the first is acting.
void ModData::ExecuteInLevel(Component& modControlObj) {
    if (_isExecutingInLevel) return;
    _isExecutingInLevel = true;
    modControlObj.StartRoutine(ModInLevelAction());
}

void ModData::StopInLevel() {
    if (!_isExecutingInLevel) return;
    Log::Info("{} has stopped in level!", Title());
    // Cleared before finalizing, so code reached from FinalizeInLevelAction already sees the mod
    // as stopped, and a nested StopInLevel returns at once.
    _isExecutingInLevel = false;
    FinalizeInLevelAction();
}

void ModData::ShowGameUIFeedback(bool flashMod) {
    if (ShowModUIFeedback.HasSubscribers()) ShowModUIFeedback(*this, flashMod);
}

void ModData::DismissGameUIFeedback(bool flashMod) {
    if (DismissModUIFeedback.HasSubscribers()) DismissModUIFeedback(*this, flashMod);
}

// Built from the same id that Equals compares, so equal mods hash alike.
std::size_t ModData::Hash() const {
    return std::hash<std::string>()(_uniqueId);
}

void TemporaryModData::Describe(Fields& fields) {
    ModData::Describe(fields);
    fields("_durationSeconds", _durationSeconds);
    fields("_durationMinutes", _durationMinutes);
    fields("_durationHours", _durationHours);
}

std::string TemporaryModData::ModTypeString() const {
    return Localization::Get("TemporaryModType");
}

void TemporaryModData::UpdateAllModStats(ModItem& modItem) {
    CalcSpecificModStats(modItem.CurrentLevel());
}

std::string TemporaryModData::DurationString() const {
    // Whole minutes are carried out of the seconds, then hours out of the minutes: 1 h 75 min 90 s
    // makes 76 minutes and is shown as 2, 16 and 30. Hours are not wrapped into days.
    const int minutes = _durationMinutes + _durationSeconds / 60;
    return Format(ToUpper(Localization::Get("ModDuration")), _durationHours + minutes / 60, minutes % 60,
                  _durationSeconds % 60);
}

void TemporaryModData::initExpireTimer(const ModItemPtr& modItem, ModManager& modManagerObj,
                                       bool bypassItemHandlerUnequip) {
    if (modItem->ExpireTimeDirty()) {
        // Comes before the durations are read, so a duration that CalcSpecificModStats sets for
        // this entry's level counts towards the new expiry time.
        UpdateAllModStats(*modItem);
        modItem->SetExpireTime(core::TrustedClock::UtcNow() +
                               TimeSpan(_durationHours, _durationMinutes, _durationSeconds));
        // From here on the expiry time stands: a later call restarts the routine but does not
        // extend the time. An entry loaded with a valid saved time arrives with the mark already
        // cleared.
        modItem->SetExpireTimeDirty(false);
        modItem->SetUpEventListeners();
    }
    StartExpirationTimer(modItem, modManagerObj, bypassItemHandlerUnequip);
}

Routine TemporaryModData::StartExpirationTimerRoutine(std::weak_ptr<ModItem> modItem, bool bypassItemHandlerUnequip) {
    while (true) {
        const ModItemPtr item = modItem.lock();
        // The entry may have gone while the timer waited a frame.
        if (!item) co_return;
        // Exactly zero counts as over, in step with CheckExpired, which turns back only a time
        // above zero.
        if (item->RemaningTime() <= TimeSpan::Zero()) {
            if (auto* temporary = item->ModInfo().As<TemporaryModData>())
                temporary->CheckExpired(item, bypassItemHandlerUnequip);
            co_return;
        }
        co_await NextFrame();
    }
}

void TemporaryModData::StartExpirationTimer(const ModItemPtr& modItem, ModManager& modManagerObj,
                                            bool bypassItemHandlerUnequip) {
    // One routine an entry: a second one would charge the same expiry twice.
    modManagerObj.StopRoutine(modItem->ExpiryRoutine());
    // A copy put back in its slot with the time it had (from the save, or from the server) listens for the loads too:
    // the routine ends when the time runs out during a mission, and without them the copy would stay in its slot,
    // still acting, until the game was started again.
    modItem->SetUpEventListeners();
    // The stored handle is what lets the next call stop this routine before it starts another.
    modItem->ExpiryRoutine() =
        modManagerObj.StartRoutine(StartExpirationTimerRoutine(modItem, bypassItemHandlerUnequip));
}

// Reached from the routine and from the load listeners, so it tests the time again itself. While
// the mod is acting in a level it changes nothing and leaves the listeners in place, so a later
// load can finish the expiry.
void TemporaryModData::CheckExpired(const ModItemPtr& modItem, bool bypassItemHandlerUnequip) {
    if (modItem->RemaningTime() > TimeSpan::Zero() || IsExecutingInLevel()) return;
    modItem->CleanEventListeners();
    if (ModManager* manager = app::Holdings::Find<ModManager>()) manager->UnequipMod(modItem, bypassItemHandlerUnequip);
}

std::string UpgradableModData::ModTypeString() const {
    return Localization::Get("UpgradableModType");
}

// The XP step doubles with each level: 1 at level 1, 2 at level 2, 16 at level 5.
// ModItem::SetCurrentXp compares against this threshold right after calling here, so it must be
// set on each refresh.
void UpgradableModData::UpdateAllModStats(ModItem& modItem) {
    const int xp = CalcStat(modItem.CurrentLevel(), ModStatCurve::PowerOf2);
    modItem.SetXpToNextLvl(xp);
    modItem.SetAwardXp(xp);
    CalcSpecificModStats(modItem.CurrentLevel());
}

}  // namespace karvex::mods
