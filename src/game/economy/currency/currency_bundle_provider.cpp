/*
 * Turns a currency's name into the sprites and colours that draw it, in two steps. The provider
 * first asks the server's currency configuration which table entry draws the currency, then the
 * table looks that entry up and falls back on its own default picture or colours when it has none.
 * The table is loaded on the first question and then held by the provider.
 */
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
    // The first match wins when two entries differ only by case. The result points into the
    // table's own list, so it must not outlive the table.
    const auto found = std::ranges::find_if(
        _currencyBundles, [name](const CurrencyBundle& bundle) { return EqualsIgnoreCase(bundle.name, name); });
    return found == _currencyBundles.end() ? nullptr : &*found;
}

Sprite CurrencyBundleTable::GetIconTexture(std::string_view name) const {
    const CurrencyBundle* bundle = GetCurrencyBundleByName(name);
    // The default stands in for an unlisted name only: a listed entry with an empty icon gives
    // that empty icon.
    return bundle ? bundle->icon : _defaultTexture;
}

Sprite CurrencyBundleTable::GetThumbnailTexture(std::string_view name) const {
    const CurrencyBundle* bundle = GetCurrencyBundleByName(name);
    if (!bundle) return _defaultTexture;
    return bundle->thumbnail ? bundle->thumbnail : bundle->icon;
}

GenericCurrencyColors CurrencyBundleTable::GetColors(std::string_view name) const {
    const CurrencyBundle* bundle = GetCurrencyBundleByName(name);
    return bundle ? bundle->colors : _defaultColors;
}

// The game always ships the table, so these do not ask whether it loaded; a missing one would throw on `->`.

Sprite CurrencyBundleProvider::GetIconTexture(const std::string& currencyName) const {
    return GetTable()->GetIconTexture(GetBundleName(currencyName));
}

Sprite CurrencyBundleProvider::GetThumbnailTexture(const std::string& currencyName) const {
    return GetTable()->GetThumbnailTexture(GetBundleName(currencyName));
}

GenericCurrencyColors CurrencyBundleProvider::GetColors(const std::string& currencyName) const {
    return GetTable()->GetColors(GetBundleName(currencyName));
}

Sprite CurrencyBundleProvider::GetIconSprite(const std::string& currencyName) const {
    return Sprite(GetIconTexture(currencyName));
}

Sprite CurrencyBundleProvider::GetThumbnailSprite(const std::string& currencyName) const {
    return Sprite(GetThumbnailTexture(currencyName));
}

std::string CurrencyBundleProvider::GetBundleName(const std::string& currencyName) {
    const CurrencyConfig* config = configs::CurrencyConfig::GetCurrencyConfig(currencyName);
    // The mapping is one step deep: if "a" is configured with the bundle "b", the answer is "b",
    // even when "b" has a configuration of its own.
    return config && config->spriteBundle ? *config->spriteBundle : currencyName;
}

Ref<CurrencyBundleTable> CurrencyBundleProvider::GetTable() const {
    // A failed load leaves the reference empty, so the next call tries to load again.
    if (!_cachedReference) _cachedReference = LoadAsset("CurrencyBundleTable");
    return _cachedReference;
}

Ref<CurrencyBundleTable> CurrencyBundleProvider::LoadAsset(const std::string& assetName) {
    return Resources::Load<CurrencyBundleTable>("Tables/" + assetName);
}

}  // namespace karvex::economy
