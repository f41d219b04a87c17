/*
 * Turns a mod's level into stat factors and applies them to a weapon's parameters.
 * CalcSpecificModStats has to run before ApplyMod or GetModDescription, since both read the
 * factors it stores, which start at zero. ApplyMod changes the parameters it is given and returns
 * the same object, so a second call on that object compounds the effect.
 */
#include "game/mods/effects/stat_mods.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "engine/routines/waits.h"
#include "framework/localization/localization.h"
#include "game/weapons/model/params.h"

namespace karvex::mods {

KARVEX_ASSET(ARStabilizerMod);
KARVEX_ASSET(EvenMoreBulletsMod);
KARVEX_ASSET(RapidFireMod);
KARVEX_ASSET(IncreaseZoom);
KARVEX_ASSET(MoreBulletsMod);
KARVEX_ASSET(ExtraDamageMod);

using localization::Localization;

void ARStabilizerMod::CalcSpecificModStats(int modLevel) {
    SetDurationMinutes(CalcStat(modLevel, ModStatCurve::DefaultDurationCurve));
    // The clamp keeps 1 - _spreadMult between 0 and 1, so the mod can neither widen the spread nor
    // turn it negative. A factor of 0.25 takes a spread of 2 to 1.5.
    _spreadMult = std::clamp(RoundStat(CalcStat(static_cast<float>(modLevel), {0.27F, 0.0265F}), 2), 0.0F, 1.0F);
}

weapons::Params& ARStabilizerMod::ApplyMod(weapons::Params& param) {
    param.SetSpread(param.Spread() * (1 - _spreadMult));
    return param;
}

std::string ARStabilizerMod::GetModDescription() {
    return Localization::Format(DescriptionKey(), _spreadMult * 100);
}

void EvenMoreBulletsMod::CalcSpecificModStats(int modLevel) {
    SetDurationMinutes(CalcStat(modLevel, ModStatCurve::DefaultDurationCurve));
    _multiplier = RoundStat(CalcStat(static_cast<float>(modLevel), {0.8F, 0.21F}), 1);
}

weapons::Params& EvenMoreBulletsMod::ApplyMod(weapons::Params& param) {
    // Halves round to the even number: with a multiplier of 1.5, a clip of 5 gives 12.5 and
    // becomes 12.
    param.SetClipSize(static_cast<int>(RoundHalfEven(static_cast<float>(param.ClipSize()) * (1 + _multiplier))));
    return param;
}

std::string EvenMoreBulletsMod::GetModDescription() {
    return Localization::Format(DescriptionKey(), _multiplier * 100);
}

void RapidFireMod::CalcSpecificModStats(int modLevel) {
    SetDurationMinutes(CalcStat(modLevel, ModStatCurve::DefaultDurationCurve));
    _fireRateMult = CalcStat(static_cast<float>(modLevel), {0.0F, 0.2F});
    _reloadTimeMult = CalcStat(static_cast<float>(modLevel), {0.0F, -0.045F});
}

weapons::Params& RapidFireMod::ApplyMod(weapons::Params& param) {
    param.SetFireRate(param.FireRate() * (1 + _fireRateMult));
    const float incoming = param.ReloadTime();
    const float reload = incoming * (1 + _reloadTimeMult);
    // The reload never drops below 1 through this mod, and the min keeps a positive factor from
    // lengthening it. With a factor of -0.25, 2.0 becomes 1.5, while 1.2 would become 0.9 and is
    // held at 1.0.
    param.SetReloadTime(reload < 1 ? 1.0F : std::min(reload, incoming));
    return param;
}

std::string RapidFireMod::GetModDescription() {
    // The reload factor is negative when it shortens the time, so the text gets its size without
    // the sign.
    return Localization::Format(DescriptionKey(), _fireRateMult * 100, std::abs(_reloadTimeMult * 100));
}

void IncreaseZoom::CalcSpecificModStats(int modLevel) {
    _zoomMult = CalcStat(static_cast<float>(modLevel), {0.0F, 0.15F});
}

weapons::Params& IncreaseZoom::ApplyMod(weapons::Params& param) {
    param.SetMaxZoom(param.MaxZoom() * (1 + _zoomMult));
    return param;
}

std::string IncreaseZoom::GetModDescription() {
    return Localization::Format(DescriptionKey(), _zoomMult * 100);
}

void MoreBulletsMod::CalcSpecificModStats(int modLevel) {
    _clipIncrease = modLevel;
}

weapons::Params& MoreBulletsMod::ApplyMod(weapons::Params& param) {
    // A flat addition, so its order against a multiplying mod matters: 10 rounds plus 3, then
    // times 1.5, round to 20, but the other way round they make 18.
    param.SetClipSize(param.ClipSize() + _clipIncrease);
    return param;
}

std::string MoreBulletsMod::GetModDescription() {
    return Localization::Format(DescriptionKey(), _clipIncrease);
}

void ExtraDamageMod::CalcSpecificModStats(int modLevel) {
    SetDurationMinutes(CalcStat(modLevel, ModStatCurve::DefaultDurationCurve));
}

std::string ExtraDamageMod::GetModDescription() {
    return Localization::Format(DescriptionKey());
}

Routine ExtraDamageMod::ModInAppAction() {
    co_await NextFrame();
}

Routine ExtraDamageMod::ModInLevelAction() {
    co_await NextFrame();
}

}  // namespace karvex::mods
