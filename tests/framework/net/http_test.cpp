/*
 * Runs http::Get against a ScriptedPeer that sends fixed bytes over a real loopback connection.
 * Each test points a transfer at the peer's port, steps the engine until the outcome is known and
 * then examines the response. Between them they cover telling outcomes apart, progress and
 * aborting, and the choice of trusted certificates.
 */
#include "engine/http/http.h"

#include <fmt/core.h>

#include "base/files.h"
#include "framework/net/scripted_peer.h"
#include "support/engine/engine_test.h"

namespace karvex::net {
namespace {

using Then = ScriptedPeer::Then;

class Http : public EngineTest {
protected:
    HttpResponse Fetch(const std::string& url) {
        int calls = 0;
        const auto transfer = http::Get(url, [&](const HttpResponse&) { ++calls; }, 5);
        EXPECT_EQ(calls, 0) << "never before returning";
        StepUntil([&] { return transfer->IsDone(); });
        // One more step is taken after the transfer is done, and by then the callback must have
        // run exactly once.
        Step();
        EXPECT_EQ(calls, 1);
        return transfer->Response();
    }

    static std::string UrlOf(const ScriptedPeer& peer, const char* scheme = "http") {
        return fmt::format("{}://localhost:{}/", scheme, peer.Port());
    }
};

TEST_F(Http, TellsOutcomesApart) {
    // The third reply promises 9 bytes and delivers 3: a network error in spite of its status 200,
    // with the partial body kept.
    const std::tuple<const char*, Then, HttpOutcome, const char*> cases[] = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nX-Kind: a\r\n\r\nhi", Then::HangUp, HttpOutcome::Success, "hi"},
        {"HTTP/1.1 503 No\r\nContent-Length: 4\r\nX-Kind: a\r\n\r\nbusy", Then::HangUp, HttpOutcome::HttpError, "busy"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 9\r\nX-Kind: a\r\n\r\ncut", Then::HangUp, HttpOutcome::NetworkError,
         "cut"},
        {"", Then::StaySilent, HttpOutcome::TimedOut, ""},
    };
    for (const auto& [bytes, then, outcome, body] : cases) {
        const ScriptedPeer peer(bytes, then);
        const HttpResponse response = Fetch(UrlOf(peer));
        EXPECT_EQ(response.outcome, outcome) << bytes;
        EXPECT_EQ(response.body, body);
        // X-Kind is found under a lower-case name. The silent peer sends no headers, hence the
        // look at the first character.
        EXPECT_EQ(response.headers.Find("x-kind").has_value(), *bytes != '\0');
    }
    EXPECT_EQ(Fetch("file:///etc/hostname").outcome, HttpOutcome::NetworkError);
    EXPECT_EQ(Fetch("no address").outcome, HttpOutcome::NetworkError);
}

TEST_F(Http, ReportsProgressAndCanBeAborted) {
    const ScriptedPeer peer("HTTP/1.1 200 OK\r\nContent-Length: 8\r\n\r\nab", Then::StaySilent);
    const auto transfer = http::Get(UrlOf(peer));
    // Two of the eight promised bytes arrive and no more follow, so progress rests at 2 / 8 =
    // 0.25.
    ASSERT_TRUE(StepUntil([&] { return transfer->DownloadedBytes() == 2; }));
    EXPECT_FLOAT_EQ(transfer->Progress(), 0.25F);
    transfer->Abort();
    Step();
    EXPECT_TRUE(transfer->IsDone());
    EXPECT_EQ(transfer->Response().outcome, HttpOutcome::Aborted);
}

TEST_F(Http, VerifiesTls) {
    const TestCertificate genuine("localhost");
    // Same host name, different key: accepting by name alone would show in the second round.
    const TestCertificate impostor("localhost");
    WriteFileAtomically(DataPath() / "trusted.pem", genuine.Pem());
    http::SetTrustedCertificates(DataPath() / "trusted.pem");
    for (const TestCertificate* shown : {&genuine, &impostor}) {
        // A 204 has no body, so the request can finish although the peer keeps the connection
        // open.
        const ScriptedPeer peer("HTTP/1.1 204 Fine\r\nConnection: close\r\n\r\n", Then::StaySilent, shown);
        EXPECT_EQ(Fetch(UrlOf(peer, "https")).IsSuccess(), shown == &genuine);
    }
}

}  // namespace
}  // namespace karvex::net
