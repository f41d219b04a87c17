/*
 * Passes keys to one replaceable resolver and counts a version up whenever the resolver or the
 * language changes.
 */
#include "engine/widgets/text_source.h"

#include <algorithm>

#include "engine/scene/global.h"
#include "engine/widgets/widget_system.h"

namespace karvex {
namespace {

struct TextSourceState {
    TextSource::Resolver resolver;
    std::vector<std::string> untranslated;
    int version = 1;
};

Global<TextSourceState> state;

}  // namespace

void TextSource::SetResolver(Resolver resolver) {
    state->resolver = std::move(resolver);
    // New texts can have other sizes, so a new resolver counts as a change of language and asks
    // for a layout.
    NotifyLanguageChanged();
}

std::string TextSource::Get(const std::string& key) {
    if (!state->resolver) return key;
    if (auto text = state->resolver(key)) return std::move(*text);
    // Each unknown key is kept once, in the order of first use. Without a resolver nothing is
    // recorded.
    if (std::ranges::find(state->untranslated, key) == state->untranslated.end()) state->untranslated.push_back(key);
    return key;
}

bool TextSource::Knows(const std::string& key) {
    return state->resolver && state->resolver(key).has_value();
}

void TextSource::NotifyLanguageChanged() {
    ++state->version;
    WidgetSystem::Invalidate(WidgetChange::Layout);
}

int TextSource::Version() {
    return state->version;
}

const std::vector<std::string>& TextSource::UntranslatedKeys() {
    return state->untranslated;
}

}  // namespace karvex
