#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace karvex {

/// Where labels get the texts of their keys. Localization fills the slot; until then a key stands for itself.
class TextSource {
public:
    /// Answers nothing for an unknown key.
    using Resolver = std::function<std::optional<std::string>(const std::string& key)>;

    static void SetResolver(Resolver resolver);
    /// The key's text, or the key itself when it has none.
    static std::string Get(const std::string& key);
    /// Whether the resolver has a text for the key; false while none is set.
    static bool Knows(const std::string& key);

    /// Makes every label that has a key read it again.
    static void NotifyLanguageChanged();
    /// Changes whenever texts may have.
    static int Version();

    /// The keys that were shown although the resolver did not know them.
    static const std::vector<std::string>& UntranslatedKeys();
};

}  // namespace karvex
