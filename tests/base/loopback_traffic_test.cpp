#include <gtest/gtest.h>

#include "base/loopback_traffic.h"

namespace karvex::loopback_traffic {
namespace {

constexpr Link Game{50001, 3250};

/// Closes both ends at the end of a test, so that no count is left to the next.
struct Connection {
    explicit Connection(Link link) : link(link) {}
    ~Connection() {
        Close(link, End::Client);
        Close(link, End::Server);
    }
    Link link;
};

TEST(LoopbackTraffic, OwedUntilEachEndHasTakenWhatTheOtherSent) {
    const Connection connection(Game);
    Open(Game, End::Client);
    Sent(Game, End::Client, 40);
    // Its server is not known to be in this process yet, and a server elsewhere is never waited for.
    EXPECT_FALSE(IsOwed(Game));
    Open(Game, End::Server);
    EXPECT_TRUE(IsOwed(Game));
    Taken(Game, End::Server, 25);
    EXPECT_TRUE(IsOwed(Game));
    Taken(Game, End::Server, 15);
    EXPECT_FALSE(IsOwed(Game));

    Sent(Game, End::Server, 30);
    EXPECT_TRUE(IsOwed(Game));
    Taken(Game, End::Client, 30);
    EXPECT_FALSE(IsOwed(Game));
    // Another connection between the same two ports' peers counts apart.
    EXPECT_FALSE(IsOwed({50002, 3250}));
}

TEST(LoopbackTraffic, NothingIsOwedOnceAnEndHasClosedAndTheCountsGoWithBothEnds) {
    const std::size_t before = Count();
    for (const End closing : {End::Client, End::Server}) {
        const Connection connection(Game);
        Open(Game, End::Client);
        Open(Game, End::Server);
        Sent(Game, End::Client, 10);
        ASSERT_TRUE(IsOwed(Game));
        Close(Game, closing);
        EXPECT_FALSE(IsOwed(Game));
        // What the end that closed still says counts nothing, and cannot make it owed again.
        Sent(Game, closing, 5);
        EXPECT_FALSE(IsOwed(Game));
        EXPECT_EQ(Count(), before + 1);
    }
    EXPECT_EQ(Count(), before);
    // An end that never opened keeps nothing.
    Sent(Game, End::Client, 10);
    Taken(Game, End::Server, 10);
    EXPECT_EQ(Count(), before);
}

// A server of this process takes a connection to a port where it listens by itself, so until it has, the connection is
// owed; what a server sent before it closed still reaches its client, and is owed until the client has it.
TEST(LoopbackTraffic, AConnectionIsOwedUntilAListeningServerTakesItAndWhatAClosedServerSentUntilItArrives) {
    {
        const Connection connection(Game);
        Open(Game, End::Client);
        Sent(Game, End::Client, 1);
        EXPECT_FALSE(IsOwed(Game));
        Listen(Game.serverPort);
        EXPECT_TRUE(IsOwed(Game));
        Open(Game, End::Server);
        EXPECT_TRUE(IsOwed(Game));
        Taken(Game, End::Server, 1);
        EXPECT_FALSE(IsOwed(Game));
        Sent(Game, End::Server, 1);
        Close(Game, End::Server);
        EXPECT_TRUE(IsOwed(Game));
        Taken(Game, End::Client, 1);
        EXPECT_FALSE(IsOwed(Game));
    }
    // A connection that the server took and closed before its client counted it looks untaken to the client, which
    // reads the close by itself.
    Open(Game, End::Server);
    Close(Game, End::Server);
    {
        const Connection connection(Game);
        Open(Game, End::Client);
        EXPECT_TRUE(IsOwed(Game));
        Close(Game, End::Client);
        EXPECT_FALSE(IsOwed(Game));
    }
    // Nor is a connection waited for once no server of this process listens there.
    StopListening(Game.serverPort);
    const Connection connection(Game);
    Open(Game, End::Client);
    EXPECT_FALSE(IsOwed(Game));
}

// A server is of this process once it has taken the connection, or while one listens on its port; a connection that
// owes nothing, as one whose server holds its answer back, is still served here.
TEST(LoopbackTraffic, AServerIsOfThisProcessOnceItTookTheConnectionOrWhileOneListensOnItsPort) {
    const Connection connection(Game);
    Open(Game, End::Client);
    Sent(Game, End::Client, 1);
    EXPECT_FALSE(IsServedInThisProcess(Game)) << "a peer elsewhere";
    Listen(Game.serverPort);
    EXPECT_TRUE(IsServedInThisProcess(Game));
    Open(Game, End::Server);
    Taken(Game, End::Server, 1);
    StopListening(Game.serverPort);
    EXPECT_FALSE(IsOwed(Game));
    EXPECT_TRUE(IsServedInThisProcess(Game)) << "it took the connection";
    EXPECT_FALSE(IsServedInThisProcess({50002, 3250}));
}

}  // namespace
}  // namespace karvex::loopback_traffic
