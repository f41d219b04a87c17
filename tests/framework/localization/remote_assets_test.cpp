/*
 * Downloads localization texts from a scripted local backend and checks the status reported, the
 * file stored and the text then shown. The constructor sets the language to English and serves one
 * texts file; Offer builds the backend's answer that points to such a file, and Download scripts
 * that answer, runs the manager's download routine to its end and hands back the status. What one
 * Download stores is still there for the next in the same test, so the order of calls within a
 * test matters.
 */
#include "backend/backend.h"
#include "base/files.h"
#include "framework/localization/localization.h"
#include "framework/localization/modules/localization_manager.h"
#include "support/engine/engine_test.h"

namespace karvex::localization::modules {
namespace {

using backend::Reply;
using Status = RemoteAssetsClient::LocalizationStatus;

struct RemoteTexts : EngineTest {
    RemoteTexts() {
        Localization::Initialize(Localization::English);
        server.Script("GET /texts", Reply::Answer(R"({"LanguageName": "Newer", "vorn_i18n_version": "2.0"})"));
    }

    // The defaults describe the file scripted in the constructor: the path joins the server's URL
    // to give /texts, and "2.0" matches the version inside it. A test changes one argument to make
    // one thing wrong.
    Reply Offer(const char* language, const char* textsVersion = "2.0", const char* path = "texts") const {
        return Reply::Answer(
            JsonValue::Object({{"url", server.Url() + path},
                               {"language", language},
                               {"version", 5},
                               {"metadata", JsonValue::Object({{"vorn_i18n_version", textsVersion}})}}));
    }

    std::optional<Status> Download(const Reply& reply) {
        server.Script("GET /api/url/localization", reply);
        std::string url = server.Url();
        // Offer appends its path straight to the URL, which therefore ends in a slash; the client
        // is given it without one.
        url.pop_back();
        // Stays empty if the routine ends without calling back, which then fails the caller's
        // comparison with a status.
        std::optional<Status> status;
        const auto manager = LocalizationManager::Instance();
        const RoutineHandle download = manager->StartRoutine(
            manager->DownloadStrings({url, "karvex", 7}, [&](Status answer, const auto&) { status = answer; }, 5));
        // The downloaded file is read on a thread of its own.
        StepUntilOnTheWall([&] { return !download.IsRunning(); });
        return status;
    }

    backend::Backend server{backend::Options()};
};

TEST_F(RemoteTexts, AreMergedAtOnceAndNotFetchedTwice) {
    EXPECT_EQ(Download(Offer("en")), Status::SameLanguageDownloaded);
    EXPECT_EQ(Localization::Get("LanguageName"), "Newer");
    EXPECT_EQ(Download(Offer("en")), Status::Latest);
    // Counted over both downloads: the second offer carries the version already stored, so it ends
    // at Latest without asking for the file.
    EXPECT_EQ(server.Requests("/texts").size(), 1U);
    EXPECT_EQ(server.Requests("localization").front().query["buildNumber"].AsString(), "7");
}

TEST_F(RemoteTexts, OfAnotherLanguageAreStoredButNotMerged) {
    EXPECT_EQ(Download(Offer("fr")), Status::DifferentLanguageDownloaded);
    EXPECT_TRUE(FileExists(DataPath() / "RemoteLocalization/fr.json"));
    // The stored file also says "Newer", so this would change if French texts were merged into the
    // current English ones.
    EXPECT_EQ(Localization::Get("LanguageName"), "English");
}

TEST_F(RemoteTexts, TouchNoFileWhenAnythingIsWrong) {
    // With the language "../victim", a path built as RemoteLocalization/../victim_meta.json would
    // land on this file.
    WriteFileAtomically(DataPath() / "victim_meta.json", "not JSON, so a meta file here would be deleted");
    // Made here because is_empty throws on a path that does not exist, and no case below is
    // expected to create it.
    std::filesystem::create_directory(DataPath() / "RemoteLocalization");
    const std::pair<Reply, Status> cases[] = {
        {Reply::Answer("", 404), Status::NotFound},     {Reply::Answer("", 500), Status::ServerError},
        {Reply::Answer("<html>"), Status::ServerError}, {Offer("../victim"), Status::ServerError},
        {Offer("en", "1.0"), Status::UserCancel},       {Offer("en", "2.0", "missing"), Status::DownloadS3Error},
    };
    for (const auto& [reply, status] : cases) EXPECT_EQ(Download(reply), status) << reply.body.Dump();
    EXPECT_TRUE(is_empty(DataPath() / "RemoteLocalization"));
    EXPECT_TRUE(FileExists(DataPath() / "victim_meta.json"));
}

TEST_F(RemoteTexts, CutShortOrBrokenAreNotKeptAndAreFetchedAgain) {
    for (const char* body : {R"({"LanguageName": "Ne)", "[1, 2]", ""}) {
        server.Script("GET /broken", Reply::Answer(body));
        EXPECT_EQ(Download(Offer("en", "2.0", "broken")), Status::DownloadS3Error) << body;
    }
    EXPECT_FALSE(FileExists(DataPath() / "RemoteLocalization/en.json"));
    EXPECT_EQ(Localization::Get("LanguageName"), "English");
    // The same version as the broken files is offered again and must be fetched, so a failed
    // download may not record its version as the latest.
    EXPECT_EQ(Download(Offer("en")), Status::SameLanguageDownloaded);
    EXPECT_EQ(Localization::Get("LanguageName"), "Newer");
}

}  // namespace
}  // namespace karvex::localization::modules
