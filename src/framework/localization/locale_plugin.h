#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/device/device.h"

namespace karvex::localization {

/// The device's language, refined by the platform's locale where the engine's answer is too coarse.
class LocalePlugin {
public:
    static std::string Locale();
    static SystemLanguage GetSystemLanguage();
    /// Simplified or traditional by the locale's script; plain Chinese when it names none.
    static SystemLanguage GetChineseLanguage();
};

/// Guesses where the player is.
class UserLocationGetter {
public:
    /// The possible countries, each worked out only as the iteration reaches it, so that every iteration sees the
    /// region and the language of its own moment. It reads the getter, which must outlive it.
    class Countries {
    public:
        class Iterator {
        public:
            using iterator_concept = std::forward_iterator_tag;
            using iterator_category = std::forward_iterator_tag;
            using value_type = std::string;
            using difference_type = std::ptrdiff_t;
            using reference = const std::string&;
            using pointer = const std::string*;

            /// The end.
            Iterator() = default;
            explicit Iterator(const UserLocationGetter& getter);

            const std::string& operator*() const { return _current; }
            const std::string* operator->() const { return &_current; }
            Iterator& operator++();
            Iterator operator++(int) {
                Iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const Iterator& other) const {
                return _getter == other._getter && (!_getter || _position == other._position);
            }

        private:
            /// Null at the end.
            const UserLocationGetter* _getter = nullptr;
            int _position = 0;
            std::string _current;
        };

        explicit Countries(const UserLocationGetter& getter) : _getter(&getter) {}
        Iterator begin() const { return Iterator(*_getter); }
        Iterator end() const { return {}; }

    private:
        const UserLocationGetter* _getter;
    };

    /// The device's region, even when empty, then the country that the current language points to, if any.
    Countries PossibleCountries() const { return Countries(*this); }
    std::optional<std::string> CountryUsingLanguage(std::string_view language) const;

private:
    /// Fragments of a language's name, and the country each points to, tried in this order.
    std::vector<std::pair<std::string, std::string>> _languageToCountry = {{"Chinese", "CN"}, {"Korean", "KR"}};
};

}  // namespace karvex::localization
