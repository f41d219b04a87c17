#pragma once

#include <openssl/types.h>

#include <memory>
#include <string>
#include <thread>

namespace karvex::net {

/// A self-signed certificate for one host name, with a new key.
class TestCertificate {
public:
    explicit TestCertificate(const std::string& hostName);

    std::string Pem() const;

    std::shared_ptr<EVP_PKEY> key;
    std::shared_ptr<X509> certificate;
};

/// Takes one connection on loopback and answers the first thing it hears with fixed bytes. Then it hangs up, or stays
/// silent.
///
/// It hangs up as a well-behaved server does: it stops sending, reads and drops whatever comes until the client has
/// closed too, and only then closes. A peer that closed with unread bytes would reset the connection, and the reset
/// throws away what it had sent and the client had yet to read, however little the client was late.
class ScriptedPeer {
public:
    enum class Then { HangUp, StaySilent };
    /// How a test that steps time and settles between frames sees a peer that hangs up. As one elsewhere, it is given
    /// up on after a moment of silence, as the peer's thread may be on a loaded machine. As the server of a stream of
    /// bytes in this process, which a game-server socket's client counts with, it is waited for until its client has
    /// taken in all that it sent. (A web client counts requests, not bytes, so it is seen from elsewhere.)
    enum class Seen { FromElsewhere, AsAStreamOfThisProcess };

    ScriptedPeer(std::string bytes, Then then, const TestCertificate* tls = nullptr, Seen seen = Seen::FromElsewhere);
    ~ScriptedPeer();

    int Port() const { return _port; }

private:
    int _listener;
    int _port = 0;
    bool _counted = false;
    std::jthread _thread;
};

}  // namespace karvex::net
