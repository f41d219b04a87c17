#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "framework/net/socket/certificate_check.h"

namespace karvex::net {

/// A TCP connection, with or without TLS, that never blocks: its owner polls it and takes what has arrived.
class TcpStream {
public:
    enum class State { Connecting, Open, Closed };
    /// Decides alone whether the server is the right one, whoever signed its certificate.
    using CertificateCheck = net::CertificateCheck;

    /// Starts connecting. With a PEM file of trusted authorities it speaks TLS, and verifies the chain and the host
    /// name.
    TcpStream(const std::string& host, std::uint16_t port, const std::optional<std::string>& trustedCertificates);
    /// Speaks TLS, and trusts the server exactly when the check accepts its certificate.
    TcpStream(const std::string& host, std::uint16_t port, CertificateCheck check);
    ~TcpStream();

    /// Does whatever can be done without waiting, and answers whether there was anything.
    bool Poll();
    /// Bytes given before the stream is open leave as soon as it is.
    void Send(std::string_view bytes);
    std::string TakeReceived();
    /// The same into a text of the caller's, which is emptied first; their room is swapped, so that a connection that
    /// keeps receiving allocates nothing.
    void TakeReceived(std::string& into);

    State CurrentState() const;
    /// Whether the server, when it runs in this process, has yet to act on all that was sent, or this stream to take
    /// in all that it sent back (`loopback_traffic`). Never for a server elsewhere.
    bool IsLoopbackOwed() const;
    /// Why the stream closed.
    const std::string& CloseReason() const;

private:
    class Transport;
    std::unique_ptr<Transport> _transport;
};

}  // namespace karvex::net
