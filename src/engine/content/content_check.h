#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/registration.h"

namespace karvex {

class Component;

/// Collects what is wrong with content, each problem under the file and place being checked.
class ContentReport {
public:
    void Error(std::string_view problem);
    /// Reports the key unless it is empty or the English texts have it.
    void RequireText(std::string_view key);

    void SetPlace(std::string place) { _place = std::move(place); }
    const std::vector<std::string>& Problems() const { return _problems; }

private:
    std::string _place;
    std::vector<std::string> _problems;
};

/// Loads every resource, scene and bundle folder, and runs each `CheckContent` and each registered check.
ContentReport CheckAllContent();

namespace detail {
bool RegisterContentCheck(void (*check)(ContentReport&));
bool RegisterComponentCheck(void (*check)(Component&, ContentReport&));
}  // namespace detail

}  // namespace karvex

/// In a source file, a check across assets: `KARVEX_CONTENT_CHECK(CheckCatalogue);`.
#define KARVEX_CONTENT_CHECK(check) KARVEX_REGISTER(::karvex::detail::RegisterContentCheck(check))

/// In a source file, a check of every component of every template and scene: `KARVEX_COMPONENT_CHECK(CheckActions);`.
#define KARVEX_COMPONENT_CHECK(check) KARVEX_REGISTER(::karvex::detail::RegisterComponentCheck(check))
