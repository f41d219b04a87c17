#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "base/files.h"
#include "base/guid.h"
#include "base/log.h"
#include "engine/device/data_folder.h"
#include "engine/device/preferences.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/thread_work.h"
#include "engine/scene/transform.h"
#include "engine/widgets/label.h"
#include "framework/core/app/player_profile.h"
#include "framework/core/time/trusted_clock.h"
#include "game/leaderboards/inbox/inbox_communicator.h"
#include "game/leaderboards/inbox/inbox_image_caches.h"
#include "game/leaderboards/inbox/inbox_screen.h"
#include "game/leaderboards/inbox/inbox_views.h"
#include "game/leaderboards/inbox/mailbox.h"
#include "game/leaderboards/inbox/message_actions.h"
#include "support/engine/engine_test.h"
#include "support/game/game_test.h"

namespace karvex::leaderboards {
namespace {

/// The mailbox against the stand-in's web port, in an App without a scene.
class Mailbox : public GameTest {
protected:
    Mailbox() { CreateApp(); }

    // Replaces the shared news and empties the list stored under the current player's id, so an
    // answer is built from the given entries alone. Because both are assigned rather than added, a
    // test may call this again to change the answer.
    void SetNews(const char* json) {
        Game().Server().WithWorld([&](backend::World& world) {
            world.records["inbox"].insert_or_assign("news", JsonValue::Parse(json));
            world.records["inbox"].insert_or_assign(core::PlayerProfile::PlayerId(), JsonValue::Array());
        });
    }

    // Counts the callbacks of one request. After a failure `last` keeps its default value, so a
    // test checks the counts before it reads the response.
    struct Outcome {
        int successes = 0;
        int failures = 0;
        GetInboxMessagesResponse last;
    };

    /// Asks and runs until an answer came, or until nothing more can come.
    Outcome Ask(bool force = false) {
        // Both callbacks write into this local by reference, which is why the function keeps the
        // game running until one of them has come. If neither comes within the limit, both counts
        // stay 0 and the caller's expectation fails.
        Outcome outcome;
        MailboxServiceHandler::Instance().GetInboxMessages(
            [&](const GetInboxMessagesResponse& response) {
                ++outcome.successes;
                outcome.last = response;
            },
            [&] { ++outcome.failures; }, force);
        Game().RunUntil([&] { return outcome.successes + outcome.failures > 0; }, 5);
        return outcome;
    }

    // Counts what really reached the server, which tells a cached answer from a fetched one.
    int NewsRequests() { return static_cast<int>(Game().Server().Requests("public/karvex/news").size()); }

    static std::vector<std::string> Ids(const NewsList& news) {
        std::vector<std::string> ids;
        for (const auto& each : news) ids.push_back(each->Id);
        return ids;
    }
};

TEST_F(Mailbox, ConvertsKnownEntriesNewestFirstAndKeepsTheAnswerFor300Seconds) {
    // Each entry stands for one rule. 12:00 at +02:00 is 10:00 UTC, so "b" matches "a" down to the
    // fraction of a second, and sorting by the written hour would wrongly put it first. "Survey"
    // is an unknown type and null is no entry at all; both are skipped without failing the rest.
    SetNews(R"([
        {"id": "old", "type": "MainNews", "releaseDate": "2020-01-01T10:00:00Z", "values": {"title": "Old"}},
        {"id": "a", "type": "MainNews", "releaseDate": "2099-01-02T10:00:00.1234567Z", "values": {"title": "A"},
         "metadata": {"action": "GoToUrl"}},
        {"id": "b", "type": "MainNews", "releaseDate": "2099-01-02T12:00:00+02:00", "values": {"title": "B"},
         "metadata": "{\"action\": \"GoToUrl\", \"value\": \"https://x.example\"}"},
        {"id": "undated", "type": "MainNews", "values": {"title": "Undated"}},
        {"id": "other", "type": "Survey", "releaseDate": "2099-01-03T00:00:00Z"},
        {"id": "claim", "type": "claim:message", "releaseDate": "2099-01-01T00:00:00Z",
         "resources": {"payload": "{\"title\": \"Only a title\"}"}},
        null
    ])");
    Outcome first = Ask();
    ASSERT_EQ(first.successes, 1);
    EXPECT_FALSE(first.last.usedCache);
    // "since" leaves out the entry of 2020; equal dates keep the service's order, and no date sorts last.
    ASSERT_EQ(Ids(first.last.news), (std::vector<std::string>{"a", "b", "claim", "undated"}));
    const NewsList& news = first.last.news;
    // The metadata of "a" names an action but has no value, and such a half action is dropped
    // while the message itself stays.
    EXPECT_FALSE(news[0]->NewsAction.has_value());
    // The metadata of "b" is a text that holds JSON, and it is read like an object.
    ASSERT_TRUE(news[1]->NewsAction.has_value());
    EXPECT_EQ(news[1]->NewsAction->Content, "https://x.example");
    EXPECT_EQ(news[2]->Category, InboxNewsCategory::Personal);
    // The payload has a title but no body, so not even the title is taken over.
    EXPECT_EQ(news[2]->Title, "");
    // A missing date becomes the smallest one, which is what puts "undated" at the end of a
    // newest-first order.
    EXPECT_EQ(news[3]->Date, DateTime::MinValue());
    EXPECT_EQ(NewsRequests(), 1);

    // 10 seconds lie inside the window of 300, so the answer comes from the cache.
    Game().Clock().Advance(10);
    Outcome cached = Ask();
    EXPECT_TRUE(cached.last.usedCache);
    // Compares the pointers, not the contents: the cache hands out the same message objects
    // instead of converting them again.
    EXPECT_EQ(cached.last.news[0], news[0]);
    // Inside the window with no success callback nothing at all happens.
    int failures = 0;
    MailboxServiceHandler::Instance().GetInboxMessages({}, [&] { ++failures; }, false);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(NewsRequests(), 1);

    // 10 + 291 = 301 seconds since the first answer, just past the window, so a second request
    // goes out.
    Game().Clock().Advance(291);
    EXPECT_FALSE(Ask().last.usedCache);
    EXPECT_EQ(NewsRequests(), 2);
}

TEST_F(Mailbox, PersonalMessagesTakeTextsAndActionOnlyFromACompletePayloadText) {
    // A null action means that the message must come out without one. Empty texts mean that the
    // payload was rejected as a whole.
    struct Case {
        const char* resources;
        const char* title;
        const char* text;
        const char* action;
    };
    // Title and body must both be texts: a body of 5 also costs the message its title. An action
    // without a value costs only the action, and the texts remain.
    const Case cases[] = {
        {R"({"payload": "{\"title\": \"T\", \"body\": \"B\", \"metadata\": {\"action\": \"GoToUrl\", \"value\": \"https://x.example\"}}"})",
         "T", "B", "GoToUrl"},
        // The resources may come as the text of their JSON too.
        {R"("{\"payload\": \"{\\\"title\\\": \\\"T\\\", \\\"body\\\": \\\"B\\\"}\"}")", "T", "B", nullptr},
        {R"({"payload": "{\"title\": \"T\", \"body\": \"B\", \"metadata\": {\"action\": \"GoToUrl\"}}"})", "T", "B",
         nullptr},
        {R"({"payload": "{\"title\": \"T\", \"body\": 5}"})", "", "", nullptr},
        // A payload that is an object, not a text holding one, is not read.
        {R"({"payload": {"title": "T", "body": "B"}})", "", "", nullptr},
    };
    // The converter is called directly, with no request and no cache between, and one instance
    // serves all the cases.
    ClaimMessageConverter converter;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.resources);
        MailboxServiceNews entry;
        entry.id = "claim";
        entry.type = "claim:message";
        // For the second case this yields a text value rather than an object, so the converter has
        // to parse once more to reach the payload.
        entry.resources = JsonValue::Parse(each.resources);
        const std::shared_ptr<NewsData> news = converter.Convert(entry);
        // Even an unreadable payload gives a message, with empty texts, and not a null pointer.
        ASSERT_TRUE(news);
        EXPECT_EQ(news->Category, InboxNewsCategory::Personal);
        EXPECT_EQ(news->Title, each.title);
        EXPECT_EQ(news->Description, each.text);
        if (each.action) {
            ASSERT_TRUE(news->NewsAction.has_value());
            EXPECT_EQ(news->NewsAction->Name, each.action);
            EXPECT_EQ(news->NewsAction->Content, "https://x.example");
        } else {
            EXPECT_FALSE(news->NewsAction.has_value());
        }
    }
}

TEST_F(Mailbox, BadAnswersAndPlayerIdsFailWithoutMovingTheCache) {
    // A "MainNews" entry without "values" fails the whole answer, unlike an entry of an unknown
    // type, which is only skipped.
    SetNews(R"([{"id": "no-values", "type": "MainNews"}])");
    int logged = 0;
    // Counts only errors that begin with this text, so unrelated log lines cannot change the
    // result. The listener lives to the end of the test and hears the second failure too.
    const LogListener listener([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error && message.starts_with("Failed to get inbox messages: ")) ++logged;
    });
    Outcome broken = Ask();
    EXPECT_EQ(broken.failures, 1);
    EXPECT_EQ(logged, 1);

    // The scripted answer serves one request; later ones get the planted news again. This Ask is
    // not forced, so its failure also shows that the broken answer before it was not cached.
    Game().Server().Script("GET /public/karvex/news", backend::Reply::Answer("not json").Times(1));
    EXPECT_EQ(Ask().failures, 1);
    EXPECT_EQ(logged, 2);

    // An id with white space around it goes trimmed; one that is no GUID is never sent.
    const std::string id = core::PlayerProfile::PlayerId();
    core::PlayerProfile::SetPlayerId("  " + id + "  ");
    SetNews("[]");
    // Still not forced: after two failures there is nothing cached, and the request reaches the
    // server.
    EXPECT_EQ(Ask().successes, 1);
    EXPECT_EQ(Game().Server().Requests("public/karvex/news").back().query["player"].AsString(), id);
    // So does the parenthesised form of a GUID, as it stands.
    const std::string enclosed = "(" + Guid::Parse(id).ToString() + ")";
    core::PlayerProfile::SetPlayerId(enclosed);
    // Forced, because the success just before filled the cache and an ordinary call would be
    // answered without sending the new id.
    EXPECT_EQ(Ask(true).successes, 1);
    EXPECT_EQ(Game().Server().Requests("public/karvex/news").back().query["player"].AsString(), enclosed);
    const int sent = NewsRequests();
    core::PlayerProfile::SetPlayerId("not-a-guid");
    // The failure callback still comes, although the id is rejected before a request is made; the
    // unchanged count below proves the latter.
    EXPECT_EQ(Ask(true).failures, 1);
    EXPECT_EQ(NewsRequests(), sent);
    // The id is set through a static call, so the test puts the original one back.
    core::PlayerProfile::SetPlayerId(id);
}

TEST_F(Mailbox, AskSinceAWeekBeforeANewAccountAndAMonthForAnOldOne) {
    SetNews("[]");
    // Forces a request each time, since a cached answer would leave the previous "since" as the
    // last one recorded. The value is read back as Unix seconds.
    const auto since = [&] {
        Ask(true);
        return std::stoll(Game().Server().Requests("public/karvex/news").back().query["since"].AsString());
    };
    const std::int64_t created = App::User().CreationDateTime().ToUnixSeconds();
    Game().Clock().Advance(2 * 86400);
    // Two days into the account's life the range starts 7 days before its creation, which is later
    // than 30 days before now. The tolerance is 2 seconds.
    EXPECT_NEAR(static_cast<double>(since()), static_cast<double>(created - 7 * 86400), 2);
    Game().Clock().Advance(365 * 86400);
    // After a further 365 days the creation date no longer counts and the range starts 30 days
    // before now. The time is taken before the request, and the tolerance covers what passes in
    // between.
    const std::int64_t now = App::DateTime().UtcNow().ToUnixSeconds();
    EXPECT_NEAR(static_cast<double>(since()), static_cast<double>(now - 30 * 86400), 2);
}

TEST_F(Mailbox, ImagesAreFetchedAtTheAddressAsGivenAndOnlyOverHttp) {
    std::vector<std::string> results;
    // Runs each fetch to its end before returning, so the results stand in the order of the calls
    // and can be checked by index.
    const auto fetch = [&](const std::string& address) {
        bool done = false;
        MailboxServiceHandler::Instance().GetMessageImage(
            address,
            [&](const std::string& bytes) {
                results.push_back("bytes " + std::to_string(bytes.size()));
                done = true;
            },
            [&] {
                results.push_back("failed");
                done = true;
            });
        Game().RunUntil([&] { return done; }, 5);
    };
    // The stand-in's address carries its port; a query goes along too.
    const std::string base = MailboxServiceHandler::MailboxUrl();
    fetch(base + "inbox/images/banner_arena.png?v=2");
    fetch(base + "inbox/images/none.png");
    // An address of another scheme and a text that is no address both end in the failure callback,
    // so a caller is never left waiting for them.
    fetch("ftp://127.0.0.1/banner.png");
    fetch("not an address");
    ASSERT_EQ(results.size(), 4U);
    EXPECT_TRUE(results[0].starts_with("bytes ")) << results[0];
    EXPECT_NE(results[0], "bytes 0");
    EXPECT_EQ(results[1], "failed");
    EXPECT_EQ(results[2], "failed");
    EXPECT_EQ(results[3], "failed");
    const auto asked = Game().Server().Requests("inbox/images");
    ASSERT_FALSE(asked.empty());
    // The first recorded image request belongs to the first fetch, and its "v" shows that the
    // query was sent along.
    EXPECT_EQ(asked.front().query["v"].AsString(), "2");
}

TEST_F(Mailbox, TheCommunicatorHandsOutEachCategoryNewestFirst) {
    std::string entries = "[";
    // Builds n0 to n24, dated from the 1st to the 25th of January: index 8 gives "09" and index 9
    // gives "10". The empty "values" has to be there, as an entry without it fails the answer.
    for (int index = 0; index < 25; ++index) {
        entries += R"({"id": "n)" + std::to_string(index) + R"(", "type": "MainNews", "releaseDate": "2099-01-)" +
                   (index < 9 ? "0" : "") + std::to_string(index + 1) + R"(T00:00:00Z", "values": {}},)";
    }
    entries += R"({"id": "p", "type": "claim:message", "releaseDate": "2099-02-01T00:00:00Z"}])";
    SetNews(entries.c_str());
    // Marked before the fetch, so that the message already carries its Read flag when it is handed
    // out.
    InboxReadingState::Instance().Read("n24");

    InboxCommunicator communicator(MailboxServiceHandler::Instance());
    // The screen's loading logic waits on it as on any other server fetch.
    app::IDataFetchStatusReport& report = communicator;
    int succeeded = 0;
    report.FetchSucceeded.Subscribe([&] { ++succeeded; });
    communicator.Fetch();
    ASSERT_TRUE(Game().RunUntil([&] { return report.IsDataFetched(); }, 5));
    const NewsList& news = communicator.GetNews(InboxNewsCategory::News);
    // 25 news came but a category list holds 20, which leaves n24 down to n5.
    ASSERT_EQ(news.size(), 20U);
    EXPECT_EQ(news.front()->Id, "n24");
    EXPECT_TRUE(news.front()->Read);
    // The same list object comes back on a second call, so a caller may keep the reference between
    // calls.
    EXPECT_EQ(&communicator.GetNews(InboxNewsCategory::News), &news);
    // "p" is dated February, after all the news, and so leads the list of all categories.
    EXPECT_EQ(communicator.GetNews(InboxNewsCategory::AllCategories).front()->Id, "p");
    EXPECT_TRUE(communicator.AreThereAnyMessageInCategory(InboxNewsCategory::Personal));
    EXPECT_EQ(communicator.GetNews("p")->Category, InboxNewsCategory::Personal);
    // An empty id finds nothing and gives null instead of some first message.
    EXPECT_EQ(communicator.GetNews(""), nullptr);
    // A cached answer while the communicator has messages changes nothing.
    communicator.Fetch();
    EXPECT_EQ(succeeded, 1);

    // 25 news and 1 personal message make 26, less n24, which is read: 25. GetNews() without a
    // category therefore is not cut to 20, or the count would be lower.
    EXPECT_EQ(
        InboxReadingState::Instance().CountUnreadMessages(communicator.GetNews(), InboxNewsCategory::AllCategories),
        25);
}

class InboxOnTheDevice : public EngineTest {};

TEST_F(InboxOnTheDevice, TheBadgeShowsItsDotOnlyForUnreadMessagesAndCapsItsDigits) {
    // The label lies below the dot, so switching the dot off hides the number with it.
    auto& counter = Spawn<InboxNotificationCounterView>(R"({
        "InboxNotificationCounterView": {"label": "Dot/Label", "dotNotificationObject": "Dot"},
        "children": {"Dot": {"children": {"Label": {"Label": {}}}}}})");
    // At 0 the text is still written, though the dot hides it. 99 is the last number shown in
    // digits, and 150 becomes "99+".
    const struct {
        int count;
        bool dot;
        const char* text;
    } cases[] = {{0, false, "0"}, {7, true, "7"}, {99, true, "99"}, {150, true, "99+"}};
    for (const auto& each : cases) {
        counter.UpdateLabel(each.count);
        SceneObject* dot = &counter.GetSceneObject().GetTransform().Find("Dot")->GetSceneObject();
        EXPECT_EQ(dot->ActiveSelf(), each.dot) << each.count;
        // The search includes inactive objects, as the label's parent is switched off for a count
        // of 0.
        EXPECT_EQ(dot->GetComponentInChildren<Label>(true)->Text(), each.text) << each.count;
    }
}

TEST_F(InboxOnTheDevice, TheReadListKeepsFiftyOneIdsAndIgnoresWhatIsNotAList) {
    // The stored text is valid JSON but an object, and its key "not" must not be taken for a read
    // id.
    Preferences::SetString("InboxRead", "{\"not\": \"a list\"}");
    InboxReadingState& state = InboxReadingState::Instance();
    EXPECT_FALSE(state.IsRead("not"));
    // Parses the preference afresh on each call, so the checks see what was written and not what
    // the state holds in memory.
    const auto stored = [] { return JsonValue::Parse(Preferences::GetString("InboxRead")); };
    // m0 to m50 are 51 ids, exactly the limit. The next one, "new", pushes out the oldest, m0, and
    // the size stays the same.
    for (int index = 0; index < 51; ++index) state.Read("m" + std::to_string(index));
    EXPECT_EQ(stored().Items().size(), 51U);
    state.Read("new");
    EXPECT_EQ(stored().Items().size(), 51U);
    EXPECT_EQ(stored().Items().front().AsString(), "m1");
    EXPECT_EQ(stored().Items().back().AsString(), "new");
    EXPECT_FALSE(state.IsRead("m0"));
    EXPECT_TRUE(state.IsRead("m1"));
    const std::string before = Preferences::GetString("InboxRead");
    // An id already in the list is neither added twice nor moved to the end, so the stored text
    // stays identical.
    state.Read("m5");
    EXPECT_EQ(Preferences::GetString("InboxRead"), before);
}

TEST_F(InboxOnTheDevice, TheBannerCacheKeepsTheNewestFourAndWritesOnlyWhatChanged) {
    const auto path = DataFolder::Path() / InboxBannerImagesCache::fileName;
    {
        InboxBannerImagesCache cache;
        for (int index = 0; index < 5; ++index) {
            // Moves the clock before each image, so that no two entries share a time and "newest"
            // is clear.
            Clock().Advance(1);
            cache.Persist("image" + std::to_string(index), std::string("\x89PNG\x00\xff", 6));
        }
        // The id is already stored, so the new bytes are ignored; the check below still finds the
        // first ones.
        cache.Persist("image4", "other bytes");
        EXPECT_FALSE(cache.Get("image0").has_value());
        for (int index = 1; index < 4; ++index) EXPECT_TRUE(cache.Get("image" + std::to_string(index))) << index;
        // The length 6 is given because the bytes contain a zero, at which a plain C string would
        // end.
        EXPECT_EQ(cache.Get("image4"), std::string("\x89PNG\x00\xff", 6));
        cache.Save();
    }
    // Save writes on another thread, so the test waits in real time until no work is running and
    // the file exists.
    ASSERT_TRUE(StepUntilOnTheWall([&] { return ThreadWork::Running() == 0 && std::filesystem::exists(path); }));
    const JsonValue file = JsonValue::Parse(ReadFile(path));
    ASSERT_EQ(file.Size(), 4U);
    EXPECT_EQ(file.Items().back()["Id"].AsString(), "image4");
    // The sixth byte, 0xff, is stored as the number 255 and not as a negative one. The newest
    // image stands last in the file.
    EXPECT_EQ(file.Items().back()["image"].Items()[5].AsInt(), 255);

    // A cache that only reads writes nothing; one whose file does not parse drops it.
    const auto written = std::filesystem::last_write_time(path);
    {
        InboxBannerImagesCache reader;
        EXPECT_TRUE(reader.Get("image1").has_value());
        // Reading changed nothing, so this Save must leave the file and its time of writing alone.
        reader.Save();
    }
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
    WriteFileAtomically(path, "not json");
    InboxCardImagesCache cards;
    InboxBannerImagesCache broken;
    // The broken file counts as an empty cache, and it is gone from the disk after this first
    // read.
    EXPECT_FALSE(broken.Get("image1").has_value());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(InboxOnTheDevice, ACacheOfMegabytesIsReadAwayFromTheFramesBeforeItsFirstEntryIsShown) {
    const auto path = DataFolder::Path() / InboxCardImagesCache::fileName;
    {
        InboxCardImagesCache writer;
        for (int index = 0; index < 4; ++index)
            writer.Persist("card" + std::to_string(index), std::string(200'000, 'x'));
        // Four cards of 200,000 bytes are 800,000 numbers. An 'x' is written as 120 and a comma,
        // four characters, which gives about 3.2 million and passes the size check below.
        writer.Save();
    }
    ASSERT_TRUE(StepUntilOnTheWall([&] { return ThreadWork::Running() == 0 && std::filesystem::exists(path); }));
    ASSERT_GT(std::filesystem::file_size(path), 3'000'000U);

    InboxCardImagesCache cache;
    std::vector<std::string> heard;
    // Callbacks registered before the end of loading wait in order. Get already works inside the
    // first one, which shows that the entries are in place before anybody is told.
    cache.WhenLoaded([&] { heard.push_back(cache.Get("card0").value_or("none").substr(0, 3)); });
    cache.WhenLoaded([&] { heard.push_back("second"); });
    EXPECT_FALSE(cache.IsLoaded()) << "the file is not parsed inside the call";
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(StepUntilOnTheWall([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"xxx", "second"}));
    EXPECT_TRUE(cache.Get("card3").has_value());
    // Once the cache is loaded the callback runs inside the call, so no step is needed before the
    // check.
    cache.WhenLoaded([&] { heard.push_back("at once"); });
    EXPECT_EQ(heard.back(), "at once");

    // One that does not parse starts empty and is dropped, as a file read at once is.
    WriteFileAtomically(path, "[{\"Id\": 3}]");
    // The file is valid JSON, but its entry has a number for an id and no image. Loading still
    // ends and calls back, so a waiting view is not left hanging.
    InboxCardImagesCache broken;
    bool ready = false;
    broken.WhenLoaded([&] { ready = true; });
    ASSERT_TRUE(StepUntilOnTheWall([&] { return ready; }));
    EXPECT_FALSE(broken.Get("card0").has_value());
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(InboxOnTheDevice, APortraitIsDecodedIntoItsTextureAtOnceAndNoPictureGivesNone) {
    Bitmap picture{.width = 3, .height = 2, .pixels = std::vector<Color32>(6, Color32{200, 40, 40, 255})};
    // No width means that no sprite may come back, for bytes that are no picture as well as for
    // none at all.
    const struct {
        std::string bytes;
        std::optional<int> width;
    } cases[] = {{picture.EncodePng(), 3}, {"not a picture", std::nullopt}, {"", std::nullopt}};
    for (const auto& each : cases) {
        const std::optional<Sprite> sprite =
            InboxMessageHelper::GetCharacterPortrait(InboxMessageHelper::TryCreateTexture(), each.bytes);
        ASSERT_EQ(sprite.has_value(), each.width.has_value()) << each.bytes.substr(0, 12);
        if (each.width) {
            // Resolved without a step in between, so the texture has to be filled by the time the
            // call returns.
            const SpritePicture shown = sprite->Resolve();
            ASSERT_TRUE(shown.texture);
            EXPECT_EQ(shown.texture->Width(), *each.width);
            EXPECT_EQ(shown.texture->Height(), 2);
            // 200 / 255 is about 0.784; the tolerance of 0.01 is wider than one colour step of 1 /
            // 255.
            EXPECT_NEAR(shown.texture->GetPixel(1, 1).r, 200 / 255.0F, 0.01);
        }
    }
}

TEST_F(InboxOnTheDevice, OnlyHttpsLinksCarryThePlayerId) {
    core::PlayerProfile::SetPlayerId("0f8fad5b-d9cb-469f-a165-70867728950e");
    // An http link still opens, but its placeholder is replaced by nothing. An empty optional
    // stands for a link that is not opened at all.
    const struct {
        const char* link;
        std::optional<std::string> opened;
    } cases[] = {
        {"https://a.example/p?id=${PLAYERID}", "https://a.example/p?id=0f8fad5b-d9cb-469f-a165-70867728950e"},
        {"http://a.example/p?id=${PLAYERID}", "http://a.example/p?id="},
        {"mailto:someone@a.example", std::nullopt},
        {"market://details?id=1", std::nullopt},
        {"not an address", std::nullopt},
    };
    for (const auto& each : cases) EXPECT_EQ(GoToUrlMessageAction::CreateHttpUri(each.link), each.opened) << each.link;

    std::vector<std::string> opened;
    // Records addresses instead of opening them. The function refers to the local list, so the
    // override has to be cleared before the test ends.
    InboxUrlOpener::Override() = [&](const std::string& url) { opened.push_back(url); };
    MessageActionFactory factory;
    const auto message = [](std::string name, std::string content) {
        auto news = std::make_shared<NewsData>();
        news->NewsAction = NewsAction{std::move(name), std::move(content)};
        return news;
    };
    factory.CreateInstance(message("GoToUrl", "https://a.example/x"))->Execute();
    // Action names are compared with their case, so "gotourl" opens nothing.
    factory.CreateInstance(message("gotourl", "https://a.example/y"))->Execute();
    factory.CreateInstance(message("DoNothing", "https://a.example/z"))->Execute();
    factory.CreateInstance(std::make_shared<NewsData>())->Execute();
    // The factory returns an action that can be executed even for a message without an action and
    // for no message at all, so callers need no null check.
    factory.CreateInstance(nullptr)->Execute();
    EXPECT_EQ(opened, std::vector<std::string>{"https://a.example/x"});
    InboxUrlOpener::Override() = {};
}

TEST_F(InboxOnTheDevice, ATabsCounterHidesBelowOneAndCapsAtNinetyNine) {
    auto& counter = Spawn<InboxCategoryCounterView>(R"({
        "InboxCategoryCounterView": {"text": "Text"}, "children": {"Text": {"Label": {}}}})");
    const Label& text = *counter.GetSceneObject().GetComponentInChildren<Label>(true);
    // The order matters: at 0 the counter hides and keeps the "9" of the case before, and 45 has
    // to bring it back.
    const struct {
        int count;
        bool shown;
        const char* text;
    } cases[] = {{9, true, "9"}, {0, false, "9"}, {45, true, "45"}, {100, true, "99+"}, {250, true, "99+"}};
    for (const auto& each : cases) {
        counter.SetUnreadQty(each.count);
        EXPECT_EQ(counter.GetSceneObject().ActiveSelf(), each.shown) << each.count;
        EXPECT_EQ(text.Text(), each.text) << each.count;
    }
}

TEST_F(InboxOnTheDevice, AListShowsAtMostTheConfiguredCardsAndOneSelectionAtATime) {
    // The template is inactive and outside the container, so it is not counted among the cards
    // found later.
    auto& list = Spawn<InboxMessageStashView>(R"({
        "InboxMessageStashView": {"messageCardTemplate": "Template", "messageCardContainer": "Content"},
        "children": {"Content": {}, "Template": {"active": false, "base": "leaderboards/inbox/InboxMessageCard"}}})");
    std::vector<std::string> heard;
    // Subscribed before SetCards, because setting the cards already selects the first one and
    // announces it.
    list.MessageCardClicked.Subscribe(
        [&](const IInboxMessageStashView::CardClickedInfo& info) { heard.push_back(info.MessageId); });
    std::vector<InboxMessageCardView::ViewInfo> infos(30);
    for (std::size_t index = 0; index < infos.size(); ++index) infos[index].Id = "m" + std::to_string(index);
    list.SetCards(infos);
    const auto cards = FindObjectsOfType<InboxMessageCardView>();
    // Of the 30 messages only m0 to m19 get a card, which is why m25 serves below as an id without
    // one.
    EXPECT_EQ(cards.size(), 20U);
    const auto card = [&](const std::string& id) {
        // Dereferences the search result directly, so it may be asked only for ids that have a
        // card.
        return *std::ranges::find_if(cards, [&](const auto& each) { return each->GetId() == id; });
    };
    EXPECT_EQ(list.GetSelectedMessageId(), "m0");
    EXPECT_EQ(heard, std::vector<std::string>{"m0"});

    list.SelectMessage("m0");
    EXPECT_EQ(heard.size(), 1U) << "the selected card again changes nothing";
    EXPECT_FALSE(card("m0")->Info().IsMessageRead);
    // Unlike SelectMessage with the selected id, this moves the selection: m3 is announced twice,
    // and m0 becomes read because it is left, not because it was shown.
    list.TriggerCardClicked("m3");
    EXPECT_EQ(heard, (std::vector<std::string>{"m0", "m3", "m3"})) << "a new card is told twice";
    EXPECT_TRUE(card("m0")->Info().IsMessageRead) << "the card leaving the selection is read";
    EXPECT_EQ(list.GetSelectedMessageId(), "m3");

    // A card that is gone keeps the selection on it until another card takes it.
    Destroy(card("m3")->GetSceneObject());
    // The destruction takes effect with the step, after which the list no longer has the card it
    // holds as selected.
    Step();
    list.SelectMessage("m25");
    EXPECT_EQ(list.GetSelectedMessageId(), "m3");
    list.SelectMessage("m4");
    EXPECT_EQ(list.GetSelectedMessageId(), "m4");
}

TEST_F(InboxOnTheDevice, TheLinkIsTheFirstTaggedSpanAndTheShineSweeps) {
    // Each visible character has four vertices, and spaces have none. "Tap" is 3 characters, so
    // the link starts at 3 * 4 = 12, and the 7 letters of "the link" run to 36. The tags
    // themselves count for nothing.
    EXPECT_EQ(InboxMessageContentView::FindRichTextCharsVertsIndex("Tap <color=#ff0000>the link</color> now"),
              (std::vector<int>{12, 16, 20, 24, 28, 32, 36}));
    EXPECT_EQ(InboxMessageContentView::FindRichTextCharsVertsIndex("word <b>abc defg</b> last"),
              (std::vector<int>{16, 20, 24, 28, 32, 36, 40}));
    EXPECT_TRUE(InboxMessageContentView::FindRichTextCharsVertsIndex("no tags at all").empty());
    // A negative position stays at the start, -2. From there it moves linearly: -2 + 0.25 * 4 =
    // -1.
    EXPECT_FLOAT_EQ(TextureShineUVScroll::ShineX(-3.5f, -2, 2, false), -2);
    EXPECT_FLOAT_EQ(TextureShineUVScroll::ShineX(0.25f, -2, 2, false), -1);
}

}  // namespace
}  // namespace karvex::leaderboards
