// The chat's pieces that need no broker: the message's wire form, the filter, the broker's address, the silenced
// players' save, the unread badge and the room's text limit.
#include <gmock/gmock.h>

#include "framework/core/save/save_document.h"
#include "framework/localization/arabic_shaper.h"
#include "game/chat/chat.h"
#include "game/chat/chat_handler.h"
#include "game/chat/chat_message.h"
#include "game/chat/ui/chat_badge.h"
#include "game/chat/ui/chat_item_view.h"
#include "support/engine/engine_test.h"

namespace karvex::chat {
namespace {

using testing::ElementsAre;

TEST(ChatMessageFormat, ReadsEachFormOfTheDateAndWritesItBackInUtc) {
    struct Case {
        const char* text;
        std::int64_t unixSeconds;
    };
    // All three texts name one instant: 12:20:30 at +02:00 is 10:20:30 UTC, which is 1772360430.
    // The first also carries seven fraction digits, which must parse but do not show in whole
    // seconds.
    for (const Case& date : {Case{"2026-03-01T10:20:30.1234567Z", 1772360430}, Case{"2026-03-01T10:20:30Z", 1772360430},
                             Case{"2026-03-01T12:20:30+02:00", 1772360430}}) {
        // Doubled braces are fmt's escape for literal ones; only the inner {} takes the date.
        const auto message = ChatMessage::Parse(fmt::format(R"({{"id": "a", "timestamp": "{}"}})", date.text));
        ASSERT_TRUE(message) << date.text;
        EXPECT_EQ(message->timestamp.ToUnixSeconds(), date.unixSeconds) << date.text;
    }
    // A date that cannot be read does not cost the message: it still parses, and its timestamp
    // falls back to DateTime::MinValue().
    const auto unreadable = ChatMessage::Parse(R"({"id": "a", "timestamp": "yesterday"})");
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->timestamp, DateTime::MinValue());

    ChatMessage message{.id = "b", .message = "hi", .type = 1};
    // The half second shows how the fraction is written: 500 ms becomes ".5", without padding
    // zeros, and the text ends in Z.
    message.timestamp = DateTime::FromUnixSeconds(1772360430).AddMilliseconds(500);
    const JsonValue written = JsonValue::Parse(message.ToJsonText());
    EXPECT_EQ(written["timestamp"].AsString(), "2026-03-01T10:20:30.5Z");
    EXPECT_TRUE(written["player"].IsNull());
    EXPECT_TRUE(written["clan"].IsNull());
}

TEST(ChatMessageFormat, WhatIsNoChatMessageIsNoneAndAMessageWithoutAuthorHasNoPublicId) {
    // The id decides: it must be a non-empty string inside a JSON object, so an array, a missing
    // id, the number 7 and "" all give no message.
    for (const char* text : {"", "not json", "[1]", R"({"message": "no id"})", R"({"id": 7})", R"({"id": ""})"}) {
        EXPECT_FALSE(ChatMessage::Parse(text)) << text;
    }
    // A null blockedReason reads as an empty string, and with no player in the JSON the public id
    // is empty and the league 0 instead of the calls failing.
    const auto anonymous = ChatMessage::Parse(R"({"id": "x", "message": "hello", "type": 12, "blockedReason": null})");
    ASSERT_TRUE(anonymous);
    EXPECT_EQ(anonymous->blockedReason, "");
    EXPECT_EQ(anonymous->GetPublicIdIfPlayerExists(), "");
    EXPECT_EQ(anonymous->League(), 0);
    EXPECT_EQ(anonymous->Type(), ChatMessage::ChatMessageType::MemberLeft);
}

TEST(ChatMessageFilter, TakesOutNumbersIdsAndAddressesAndLeavesTheRest) {
    struct Case {
        const char* text;
        const char* filtered;
    };
    // Each piece taken out leaves one space in its place, beside the two that were around it,
    // hence three spaces in "call me   now". The ten digits go although spaces split them, while
    // the five of "12345" stay. A full stop followed by a space does not make an address.
    for (const Case& line : {
             Case{"call me 0612 345 678 now", "call me   now"},
             Case{"only 12345 here", "only 12345 here"},
             Case{"id abcdefab-cdef-abcd-efab-cdefabcdefab ok", "id   ok"},
             Case{"mail me at sniper@karvex.example please", "mail me at   please"},
             Case{"see www.karvex.example/page now", "see   now"},
             Case{"A sentence. Another one.", "A sentence. Another one."},
         }) {
        EXPECT_EQ(ChatMessageFilter::FilterText(line.text), line.filtered) << line.text;
    }
}

TEST(ChatHostInfo, ReadsHostAndPortFromTheAddress) {
    struct Case {
        const char* url;
        const char* host;
        int port;
    };
    // The host ends at the first colon and the port starts after the last, so "a:b:8883" gives "a"
    // and 8883. A port that is missing, empty or not a number reads as 0.
    for (const Case& address :
         {Case{"127.0.0.1:1883", "127.0.0.1", 1883}, Case{"broker", "broker", 0}, Case{"a:b:8883", "a", 8883},
          Case{"broker:port", "broker", 0}, Case{"broker:", "broker", 0}}) {
        const ChatHostInfo info{.chatURL = address.url};
        EXPECT_EQ(info.ChatHost(), address.host) << address.url;
        EXPECT_EQ(info.ChatPort(), address.port) << address.url;
    }
    EXPECT_FALSE(ChatHostInfo().IsValid());
}

TEST(ChatRoomText, IsTrimmedAndCutToTheLimitWithoutSplittingACharacter) {
    // Trimming comes before counting: the seven characters given here fit a limit of 3 once the
    // outer spaces are gone.
    EXPECT_EQ(Chat::CutToLimit("  abc  ", 3), "abc");
    EXPECT_EQ(Chat::CutToLimit("abcd", 3), "abc");
    // Three units: "a" and a character of two.
    EXPECT_EQ(Chat::CutToLimit("a\xF0\x9F\x8E\xAF"
                               "b",
                               3),
              "a\xF0\x9F\x8E\xAF");
    // A limit of 2 falls inside the two-unit character, so all of it is dropped and the result is
    // one unit short of the limit. The literal is split before "b" because b is a hex digit and
    // would otherwise be read as part of the \xAF escape.
    EXPECT_EQ(Chat::CutToLimit("a\xF0\x9F\x8E\xAF"
                               "b",
                               2),
              "a");
}

TEST(WrittenTextForDisplay, ShapesArabicLineByLineAndLeavesOtherAndShapedTextAsItIs) {
    const std::string hello = "\u0645\u0631\u062d\u0628\u0627";
    const std::string friends = "\u064a\u0627 \u0623\u0635\u062f\u0642\u0627\u0621";
    const struct {
        std::string written;
        std::string shown;
    } cases[] = {
        {"Meet at the docks", "Meet at the docks"},
        {hello, localization::ShapeArabic(hello)},
        {hello + "\n" + friends, localization::ShapeArabic(hello) + "\n" + localization::ShapeArabic(friends)},
        // Shaped already, as the moderation's text in Arabic comes from the language files: shaping it again would
        // turn it back to front.
        {localization::ShapeArabic(friends), localization::ShapeArabic(friends)},
        {"", ""},
    };
    for (const auto& [written, shown] : cases)
        EXPECT_EQ(localization::WrittenTextForDisplay(written), shown) << written;
    // Guards the cases above: if shaping returned its input unchanged, they would pass without
    // proving anything.
    EXPECT_NE(localization::WrittenTextForDisplay(hello), hello);
}

class ChatLocalStores : public EngineTest {};

TEST_F(ChatLocalStores, ASilenceThatHasEndedIsDroppedAtTheNextLoadAndAnUnreadableSectionKeepsTheList) {
    ChatSilencedPlayersClient silenced;
    // The lengths are in hours. Silencing "one" a second time adds no second entry, and it keeps
    // its place before "two".
    silenced.SilencePlayer("one", 1);
    silenced.SilencePlayer("two", 48);
    silenced.SilencePlayer("one", 2);
    const core::SaveDocument document;
    const core::SaveValue saved = silenced.Save(document);
    EXPECT_THAT(silenced.GetSilencedPlayers(), ElementsAre("one", "two"));

    // The save was made before the clock moves, so it still holds both players. Three hours later
    // the silence of "one" has run out and that of "two" has 45 hours left; Load is what drops the
    // ended one.
    Clock().SetUtcTicks(Clock().UtcTicks() + TimeSpan::FromHours(3).Ticks());
    ChatSilencedPlayersClient later;
    later.Load(saved, document);
    EXPECT_THAT(later.GetSilencedPlayers(), ElementsAre("two"));
    // A plain number is not a list of players, so Load leaves what the object already held rather
    // than clearing it.
    later.Load(core::SaveValue(5), document);
    EXPECT_THAT(later.GetSilencedPlayers(), ElementsAre("two"));
}

TEST_F(ChatLocalStores, TheBadgeCountsWithItsDigitsAndOverflows) {
    // Zero still takes one digit, and the minus sign of -100 is not counted.
    EXPECT_EQ(ChatNotificationCounterView::CountDigits(0), 1);
    EXPECT_EQ(ChatNotificationCounterView::CountDigits(99), 2);
    EXPECT_EQ(ChatNotificationCounterView::CountDigits(100), 3);
    EXPECT_EQ(ChatNotificationCounterView::CountDigits(-100), 3);
}

}  // namespace
}  // namespace karvex::chat
