#include "game/economy/currency/currency_bundle_provider.h"

#include <algorithm>

#include "base/fields.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "game/economy/currency/currency_config.h"

namespace karvex::economy {

KARVEX_ASSET(CurrencyBundleTable);

void GenericCurrencyColors::Describe(Fields& fields) {
    fields("primaryColor", primaryColor);
    fields("secondaryColor", secondaryColor);
}

void CurrencyBundle::Describe(Fields& fields) {
    fields.Required("name", name);
    fields("icon", icon);
    fields("thumbnail", thumbnail);
    fields("colors", colors);
}

void CurrencyBundleTable::Describe(Fields& fields) {
    fields("currencyBundles", _currencyBundles);
    fields("defaultTexture", _defaultTexture);
    fields("defaultColors", _defaultColors);
}

const CurrencyBundle* CurrencyBundleTable::GetCurrencyBundleByName(std::string_view name) const {
    const auto found = std::ranges::find_if(
        _currencyBundles, [name](const CurrencyBundle& bundle) { return EqualsIgnoreCase(bundle.name, name); });
    return found == _currencyBundles.end() ? nullptr : &*found;
}

Sprite CurrencyBundleTable::GetIconSprite(std::string_view name) const {
    const CurrencyBundle* bundle = GetCurrencyBundleByName(name);
    return bundle ? bundle->icon : _defaultTexture;
}

Sprite CurrencyBundleTable::GetThumbnailSprite(std::string_view name) const {
    const CurrencyBundle* bundle = GetCurrencyBundleByName(name);
    return bundle && bundle->thumbnail ? bundle->thumbnail : GetIconSprite(name);
}

GenericCurrencyColors CurrencyBundleTable::GetColors(std::string_view name) const {
    const CurrencyBundle* bundle = GetCurrencyBundleByName(name);
    return bundle ? bundle->colors : _defaultColors;
}

Sprite CurrencyBundleProvider::GetIconSprite(const std::string& currencyName) {
    return GetTable()->GetIconSprite(GetBundleName(currencyName));
}

Sprite CurrencyBundleProvider::GetThumbnailSprite(const std::string& currencyName) {
    return GetTable()->GetThumbnailSprite(GetBundleName(currencyName));
}

GenericCurrencyColors CurrencyBundleProvider::GetColors(const std::string& currencyName) {
    return GetTable()->GetColors(GetBundleName(currencyName));
}

std::string CurrencyBundleProvider::GetBundleName(const std::string& currencyName) {
    const CurrencyConfig* config = CurrencyConfig::GetCurrencyConfig(currencyName);
    return config ? config->spriteBundle.value_or(currencyName) : currencyName;
}

Ref<CurrencyBundleTable> CurrencyBundleProvider::GetTable() {
    return Resources::Load<CurrencyBundleTable>("Tables/CurrencyBundleTable");
}

}  // namespace karvex::economy
