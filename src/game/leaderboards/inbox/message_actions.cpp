/*
 * Turns a news entry's action name into an executable action and opens web addresses. The factory
 * asks the resolver for a maker, which is looked up in a fixed table under a full name built from
 * the entry's short one; a miss yields the action that does nothing. Executing the address action
 * passes the content through `CreateHttpUri`, and what that accepts goes to the opener, which uses
 * an override if one is set and the device otherwise.
 */
#include "game/leaderboards/inbox/message_actions.h"

#include <map>

#include "base/strings.h"
#include "engine/device/device.h"
#include "engine/http/url.h"
#include "engine/scene/global.h"
#include "framework/core/app/player_profile.h"

namespace karvex::leaderboards {
namespace {

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// expanded again. `from` must not be empty: an empty pattern is found at every position and the
// loop would not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

const std::map<std::string, MessageActionTypeResolver::Maker, std::less<>>& Registered() {
    static const std::map<std::string, MessageActionTypeResolver::Maker, std::less<>> actions = {
        {"Game.Inbox.MessageActions.GoToUrlMessageAction",
         [](std::shared_ptr<NewsData> news) { return std::make_unique<GoToUrlMessageAction>(std::move(news)); }},
        {"Game.Inbox.MessageActions.DoNothingMessageAction",
         [](std::shared_ptr<NewsData> news) { return std::make_unique<DoNothingMessageAction>(std::move(news)); }},
    };
    return actions;
}

}  // namespace

// Handed out by reference so that a caller can assign it; while it is empty, `Open` uses the
// device.
std::function<void(const std::string&)>& InboxUrlOpener::Override() {
    static Global<std::function<void(const std::string&)>> opener;
    return *opener;
}

void InboxUrlOpener::Open(const std::string& url) {
    if (const auto& opener = Override()) {
        opener(url);
        return;
    }
    Device::OpenUrl(url);
}

std::optional<std::string> GoToUrlMessageAction::CreateHttpUri(const std::string& url) {
    const std::optional<Url> plain = Url::Parse(url);
    if (!plain) return std::nullopt;
    const std::string scheme = ToLower(plain->scheme);
    if (scheme == "https") {
        const std::string filled = ReplaceAll(url, PlayerIdPlaceholder, core::PlayerProfile::PlayerId());
        // Filling in the id changed the text that was parsed, so the result has to pass as an
        // https address again.
        const std::optional<Url> address = Url::Parse(filled);
        if (!address || ToLower(address->scheme) != "https") return std::nullopt;
        return filled;
    }
    if (scheme != "http") return std::nullopt;
    // The id stays out of plain http: the mailbox hands a player's personal messages to whoever names that id, so it is
    // not sent where anyone on the way can read it. The placeholder goes, and nothing takes its place.
    return ReplaceAll(url, PlayerIdPlaceholder, "");
}

void GoToUrlMessageAction::Execute() {
    if (!_newsData || !_newsData->NewsAction) return;
    const NewsAction& action = *_newsData->NewsAction;
    if (action.Name.empty() || action.Content.empty()) return;
    // Opened as checked: the address layer keeps no normal form of its own to write back.
    if (const std::optional<std::string> address = CreateHttpUri(action.Content)) InboxUrlOpener::Open(*address);
}

std::optional<MessageActionTypeResolver::Maker> MessageActionTypeResolver::GetMessageActionType(
    const std::shared_ptr<NewsData>& news) {
    if (!news || !news->NewsAction || news->NewsAction->Name.empty()) return std::nullopt;
    // The name "GoToUrl" becomes "Game.Inbox.MessageActions.GoToUrlMessageAction"; "gotourl" finds
    // nothing, as the lookup is case-sensitive.
    const std::string fullName =
        std::string(inboxMessageActionsNamespace) + news->NewsAction->Name + std::string(inboxMessageActionsTypeSuffix);
    const auto found = Registered().find(fullName);
    if (found == Registered().end()) return std::nullopt;
    return found->second;
}

std::unique_ptr<IMessageAction> MessageActionFactory::CreateInstance(const std::shared_ptr<NewsData>& news) {
    if (const auto maker = MessageActionTypeResolver::GetMessageActionType(news)) return (*maker)(news);
    return std::make_unique<DoNothingMessageAction>(news);
}

}  // namespace karvex::leaderboards
