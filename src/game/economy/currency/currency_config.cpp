/*
 * Holds the server's currency configurations in one process-wide registry that is mirrored in the
 * preferences as JSON. Reads go through `Instance`, which fills the registry first, so the
 * optional map can be dereferenced without a check.
 */
#include "game/economy/currency/currency_config.h"

#include <utility>

#include "base/fields.h"
#include "engine/device/preferences.h"
#include "engine/scene/global.h"

namespace karvex::economy {
namespace {

constexpr std::string_view PreferenceKey = "CurrencyConfig";

Global<configs::CurrencyConfig> registry;

}  // namespace

void CurrencyValue::Describe(Fields& fields) {
    fields("value", value);
}

void CurrencyConfig::Describe(Fields& fields) {
    fields("spriteBundle", spriteBundle);
}

namespace configs {

void CurrencyConfig::LoadCachedData() {
    // An empty map counts as held too, so missing or unreadable text is parsed once, not on each
    // read.
    if (registry->_configs) return;
    registry->_configs = TryFromJsonText<Map>(Preferences::GetString(PreferenceKey)).value_or(Map());
}

const CurrencyConfig& CurrencyConfig::Instance() {
    LoadCachedData();
    return *registry;
}

const economy::CurrencyConfig* CurrencyConfig::GetCurrencyConfig(std::string_view name) {
    return Instance()._configs->Find(name);
}

std::string CurrencyConfig::ToJson() {
    return ToJsonText(*Instance()._configs);
}

int CurrencyConfig::Count() {
    return static_cast<int>(Instance()._configs->size());
}

void CurrencyConfig::SaveConfig(Map configs) {
    // Must come before `ToJson`, which serialises what the registry holds.
    registry->_configs = std::move(configs);
    Preferences::SetString(PreferenceKey, ToJson());
    Preferences::Save();
}

}  // namespace configs

}  // namespace karvex::economy
