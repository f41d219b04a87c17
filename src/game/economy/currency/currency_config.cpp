#include "game/economy/currency/currency_config.h"

#include <utility>

#include "base/fields.h"
#include "engine/device/preferences.h"
#include "engine/scene/global.h"

namespace karvex::economy {
namespace {

constexpr std::string_view PreferenceKey = "CurrencyConfig";

struct Registry {
    std::optional<CurrencyConfig::Map> configs;
};

Global<Registry> registry;

}  // namespace

void CurrencyValue::Describe(Fields& fields) {
    fields("value", value);
}

void CurrencyConfig::Describe(Fields& fields) {
    fields("spriteBundle", spriteBundle);
}

void CurrencyConfig::LoadCachedData() {
    if (registry->configs) return;
    registry->configs =
        TryFromJsonText<CurrencyConfig::Map>(Preferences::GetString(PreferenceKey)).value_or(CurrencyConfig::Map());
}

const CurrencyConfig::Map& CurrencyConfig::Instance() {
    LoadCachedData();
    return *registry->configs;
}

const CurrencyConfig* CurrencyConfig::GetCurrencyConfig(std::string_view name) {
    return Instance().Find(name);
}

std::string CurrencyConfig::ToJson() {
    return ToJsonText(Instance());
}

void CurrencyConfig::SaveConfig(Map configs) {
    registry->configs = std::move(configs);
    Preferences::SetString(PreferenceKey, ToJson());
    Preferences::Save();
}

}  // namespace karvex::economy
