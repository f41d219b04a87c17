/*
 * Loads the module's configuration asset and answers the English language id from it.
 */
#include "framework/localization/modules/localization_data.h"

namespace karvex::localization::modules {

KARVEX_ASSET(LocalizationData);

std::string LocalizationData::EnglishLangId() {
    const Ref<LocalizationData> data = Load<LocalizationData>();
    // Without an asset, a temporary object supplies the member's default.
    return data ? data->_englishLangId : LocalizationData()._englishLangId;
}

void LocalizationData::Describe(Fields& fields) {
    fields("englishLangId", _englishLangId);
}

}  // namespace karvex::localization::modules
