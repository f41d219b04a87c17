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
    _spreadMult = std::clamp(RoundStat(CalcStat(static_cast<float>(modLevel), {0.27F, 0.0265F}), 2), 0.0F, 1.0F);
}

void ARStabilizerMod::ApplyMod(weapons::Params& params) {
    params.SetSpread(params.Spread() * (1 - _spreadMult));
}

std::string ARStabilizerMod::GetModDescription() {
    return Localization::Format(DescriptionKey(), _spreadMult * 100);
}

void EvenMoreBulletsMod::CalcSpecificModStats(int modLevel) {
    SetDurationMinutes(CalcStat(modLevel, ModStatCurve::DefaultDurationCurve));
    _multiplier = RoundStat(CalcStat(static_cast<float>(modLevel), {0.8F, 0.21F}), 1);
}

void EvenMoreBulletsMod::ApplyMod(weapons::Params& params) {
    params.SetClipSize(static_cast<int>(RoundHalfEven(static_cast<float>(params.ClipSize()) * (1 + _multiplier))));
}

std::string EvenMoreBulletsMod::GetModDescription() {
    return Localization::Format(DescriptionKey(), _multiplier * 100);
}

void RapidFireMod::CalcSpecificModStats(int modLevel) {
    SetDurationMinutes(CalcStat(modLevel, ModStatCurve::DefaultDurationCurve));
    _fireRateMult = CalcStat(static_cast<float>(modLevel), {0.0F, 0.2F});
    _reloadTimeMult = CalcStat(static_cast<float>(modLevel), {0.0F, -0.045F});
}

void RapidFireMod::ApplyMod(weapons::Params& params) {
    params.SetFireRate(params.FireRate() * (1 + _fireRateMult));
    const float incoming = params.ReloadTime();
    const float reload = incoming * (1 + _reloadTimeMult);
    params.SetReloadTime(reload < 1 ? 1.0F : std::min(reload, incoming));
}

std::string RapidFireMod::GetModDescription() {
    return Localization::Format(DescriptionKey(), _fireRateMult * 100, std::abs(_reloadTimeMult * 100));
}

void IncreaseZoom::CalcSpecificModStats(int modLevel) {
    _zoomMult = CalcStat(static_cast<float>(modLevel), {0.0F, 0.15F});
}

void IncreaseZoom::ApplyMod(weapons::Params& params) {
    params.SetMaxZoom(params.MaxZoom() * (1 + _zoomMult));
}

std::string IncreaseZoom::GetModDescription() {
    return Localization::Format(DescriptionKey(), _zoomMult * 100);
}

void MoreBulletsMod::CalcSpecificModStats(int modLevel) {
    _clipIncrease = modLevel;
}

void MoreBulletsMod::ApplyMod(weapons::Params& params) {
    params.SetClipSize(params.ClipSize() + _clipIncrease);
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
