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
class ScriptedPeer {
public:
    enum class Then { HangUp, StaySilent };

    ScriptedPeer(std::string bytes, Then then, const TestCertificate* tls = nullptr);
    ~ScriptedPeer();

    int Port() const { return _port; }

private:
    int _listener;
    int _port = 0;
    std::jthread _thread;
};

}  // namespace karvex::net
