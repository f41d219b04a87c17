#pragma once

#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "framework/remoteconfig/typed_config.h"

namespace karvex::profilehub {

/// "Blacklist": words and names that the remote configuration adds to the shipped list.
struct BlacklistConfig : remoteconfig::ClientConfig<BlacklistConfig, "Blacklist"> {
    std::vector<std::string> AdditionalWords;
    std::vector<std::string> AdditionalNames;

    void Describe(Fields& fields) {
        fields("AdditionalWords", AdditionalWords);
        fields("AdditionalNames", AdditionalNames);
    }
};

/// Masks forbidden words in a text, also when they are written with look-alike characters, spaced out or broken up
/// with punctuation, or in another case. Each entry becomes one case-insensitive pattern.
class BlacklistChecker {
public:
    /// The first and last position of one match, both included.
    struct Range {
        int Begin = 0;
        int End = 0;
        auto operator<=>(const Range&) const = default;
    };

    static constexpr std::string_view separators = R"(\s!\.*$_\-|+~,()\[\]{})";

    BlacklistChecker();

    /// Appends the patterns of the entries not seen before. An entry that is no valid pattern is skipped.
    void Init(const std::vector<std::string>& blacklist);
    /// Each character that a pattern matches becomes the next character of the replacement, in turn.
    std::string ReplaceText(const std::string& text, const std::string& replacement) const;

    std::string BuildRegex(const std::string& words) const;
    std::string BuildRegexFromWords(const std::string& entry) const;
    std::string BuildRegexFromWord(const std::u32string& singleWord) const;
    std::size_t PatternCount() const { return _regexList.size(); }

private:
    std::map<char32_t, std::u32string> _letterGroups;
    std::vector<std::wregex> _regexList;
};

/// The application's one shared checker (squad names), filled once at start-up.
class BlacklistCheckerManager {
public:
    static BlacklistCheckerManager& Instance();

    BlacklistChecker& NameBlacklistChecker() { return _checker; }
    /// Fills the checker from the shipped list and the configuration, the first time it is called in the process.
    void Load();

private:
    BlacklistChecker _checker;
    bool _loaded = false;
};

struct BlacklistFactory {
    /// The shipped text resource "NameBlacklist", a line an entry, then the configuration's names and words.
    static void FetchNameBlackList(const std::function<void(const std::vector<std::string>&)>& callback);
};

}  // namespace karvex::profilehub
