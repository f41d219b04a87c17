#include "game/profilehub/names/blacklist.h"

#include <algorithm>
#include <cwctype>
#include <locale>
#include <set>
#include <stdexcept>

#include "base/log.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/scene/global.h"

namespace karvex::profilehub {

namespace {

std::wstring ToWide(const std::u32string& text) {
    return std::wstring(text.begin(), text.end());
}

const std::locale& PatternLocale();

// By the same letter rules as the patterns, so that an entry's accented capital is lowered as the culture would.
char32_t LowerCase(char32_t letter) {
    return static_cast<char32_t>(std::tolower(static_cast<wchar_t>(letter), PatternLocale()));
}

// The patterns' idea of a letter, of white space and of case. The default locale knows only the ASCII letters, so an
// accented letter would end a word (a name going on past a forbidden word in one would be masked): a Unicode one
// classifies every letter. Without one on the device the ASCII rules stay.
const std::locale& PatternLocale() {
    static const std::locale locale = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            try {
                return std::locale(name);
            } catch (const std::runtime_error&) {
            }
        }
        return std::locale::classic();
    }();
    return locale;
}

}  // namespace

BlacklistChecker::BlacklistChecker() {
    _letterGroups = {{U'a', U"@4"},       {U'c', U"\u00e7k\u010d"}, {U'e', U"3&\u025b"},
                     {U'i', U"1!\u00a1"}, {U's', U"5$z"},           {U't', U"+"},
                     {U'o', U"0"}};
}

// Letter by letter, a character beyond the basic plane being one letter here (see ReplaceText).
std::string BlacklistChecker::BuildRegexFromWord(const std::u32string& singleWord) const {
    std::u32string pattern;
    for (const char32_t unit : singleWord) {
        const char32_t letter = LowerCase(unit);
        const auto group = _letterGroups.find(letter);
        pattern += U'[';
        pattern += letter;
        if (group != _letterGroups.end()) pattern += group->second;
        pattern += U']';
        pattern += U'[';
        pattern += ToUtf32(separators);
        pattern += U"]*";
    }
    pattern += U"\\b";
    return ToUtf8(pattern);
}

std::string BlacklistChecker::BuildRegexFromWords(const std::string& entry) const {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t space = entry.find(' ', start);
        parts.push_back(entry.substr(start, space == std::string::npos ? std::string::npos : space - start));
        if (space == std::string::npos) break;
        start = space + 1;
    }
    if (parts.size() == 1) return BuildRegexFromWord(ToUtf32(entry));
    std::string pattern;
    for (const std::string& part : parts) pattern += ".*" + BuildRegexFromWord(ToUtf32(part));
    return pattern;
}

std::string BlacklistChecker::BuildRegex(const std::string& words) const {
    return "(" + BuildRegexFromWords(words) + ")";
}

void BlacklistChecker::Init(const std::vector<std::string>& blacklist) {
    std::set<std::string> seen;
    for (const std::string& entry : blacklist) {
        if (!seen.insert(entry).second) continue;
        std::wregex pattern;
        try {
            pattern.imbue(PatternLocale());
            pattern.assign(ToWide(ToUtf32(BuildRegex(entry))), std::regex::ECMAScript | std::regex::icase);
        } catch (const std::regex_error& error) {
            // Entries go into the patterns as they stand; one that makes no pattern is left out.
            Log::Warning("Blacklist entry skipped, it is no valid pattern: {}", error.what());
            continue;
        }
        _regexList.push_back(std::move(pattern));
    }
}

std::string BlacklistChecker::ReplaceText(const std::string& text, const std::string& replacement) const {
    // An empty replacement has no character to take turns with; the text is left as it is rather than divided by zero.
    if (_regexList.empty() || replacement.empty()) return text;
    // Positions, ranges and the turns of the replacement count characters (code points), where a runtime whose strings
    // are UTF-16 counts code units. The two agree on every character of the basic plane; a character beyond it (an
    // emoji) is one masked character here, where counting units would give it two replacement characters and shift
    // the turns of a longer replacement. Whether a name is accepted, masked or not, is the same either way.
    const std::u32string units = ToUtf32(text);
    const std::wstring wide = ToWide(units);
    std::vector<Range> ranges;
    for (const std::wregex& pattern : _regexList) {
        for (auto match = std::wsregex_iterator(wide.begin(), wide.end(), pattern); match != std::wsregex_iterator();
             ++match) {
            const int begin = static_cast<int>(match->position(0));
            ranges.push_back({begin, begin + static_cast<int>(match->length(0)) - 1});
        }
    }
    if (ranges.empty()) return text;
    std::ranges::sort(ranges);
    const std::u32string masks = ToUtf32(replacement);
    std::u32string result;
    std::size_t replaced = 0;
    for (int position = 0; position < static_cast<int>(units.size()); ++position) {
        const bool masked = std::ranges::any_of(
            ranges, [position](const Range& range) { return range.Begin <= position && position <= range.End; });
        result += masked ? masks[replaced++ % masks.size()] : units[static_cast<std::size_t>(position)];
    }
    return ToUtf8(result);
}

BlacklistCheckerManager& BlacklistCheckerManager::Instance() {
    static Global<BlacklistCheckerManager> instance;
    return *instance;
}

void BlacklistCheckerManager::Load() {
    // A restart configures the application's dependencies again, and the checker outlives it: as a second Init
    // appends, every restart would add each entry's pattern once more, and every squad name would be checked against
    // the list that many times. The checker is filled at the process's first start only.
    if (_loaded) return;
    _loaded = true;
    BlacklistFactory::FetchNameBlackList([this](const std::vector<std::string>& entries) { _checker.Init(entries); });
}

void BlacklistFactory::FetchNameBlackList(const std::function<void(const std::vector<std::string>&)>& callback) {
    if (!callback) return;
    std::vector<std::string> entries;
    const Ref<TextAsset> resource =
        Resources::Exists("NameBlacklist") ? Resources::Load<TextAsset>("NameBlacklist") : Ref<TextAsset>();
    if (!resource) {
        Log::Error("NameBlacklist.txt missing from Resources folder");
    } else {
        const std::string& text = resource->Text();
        std::size_t start = 0;
        while (true) {
            const std::size_t end = text.find('\n', start);
            entries.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    const BlacklistConfig& config = BlacklistConfig::Get();
    entries.insert(entries.end(), config.AdditionalNames.begin(), config.AdditionalNames.end());
    entries.insert(entries.end(), config.AdditionalWords.begin(), config.AdditionalWords.end());
    callback(entries);
}

}  // namespace karvex::profilehub
