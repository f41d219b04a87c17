/*
 * Holds the id under which the module finds its English texts, read through a static method.
 */
#pragma once

#include <string>

#include "framework/core/app/module_data.h"

namespace karvex::localization::modules {

/// The module's configuration.
class LocalizationData : public core::ModuleData {
public:
    static std::string EnglishLangId();

    void Describe(Fields& fields) override;

private:
    // Used when no asset loads.
    std::string _englishLangId = "en";
};

}  // namespace karvex::localization::modules
