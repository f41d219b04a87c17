#include "framework/net/socket/tcp_stream.h"

#include "base/loopback_traffic.h"
#include "engine/scene/thread_work.h"

#include <array>
#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ssl.hpp>
#include <asio/write.hpp>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace karvex::net {
namespace {

using asio::ip::tcp;
using Endpoints = std::vector<tcp::endpoint>;

/// Bounds the time that one poll can take when the peer floods the stream.
constexpr int MaxStepsPerPoll = 64;

/// The look-up runs on a thread of its own that nobody joins, so that giving up on it never waits for a name server.
std::future<Endpoints> ResolveInBackground(const std::string& host, std::uint16_t port) {
    std::packaged_task<Endpoints()> lookUp([host, port, counted = std::make_shared<ThreadWork>()] {
        asio::io_context context;
        asio::error_code ignored;
        const auto found = tcp::resolver(context).resolve(host, std::to_string(port), ignored);
        return Endpoints(found.begin(), found.end());
    });
    auto endpoints = lookUp.get_future();
    std::thread(std::move(lookUp)).detach();
    return endpoints;
}

/// The certificate in DER; none when it cannot be written.
std::optional<std::string> Der(X509* certificate) {
    unsigned char* der = nullptr;
    const int length = i2d_X509(certificate, &der);
    if (length <= 0) {
        return std::nullopt;
    }
    std::string bytes(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return bytes;
}

}  // namespace

/// Handlers only ever run inside `Poll`, and those still queued are discarded with the context.
class TcpStream::Transport {
public:
    Transport(const std::string& host, std::uint16_t port, const std::optional<std::string>& trustedCertificates,
              CertificateCheck check) {
        asio::error_code notAnAddress;
        const auto address = asio::ip::make_address(host, notAnAddress);
        if (trustedCertificates) {
            PrepareTls(host, *trustedCertificates, static_cast<bool>(notAnAddress));
        } else if (check) {
            PreparePinnedTls(host, std::move(check), static_cast<bool>(notAnAddress));
        }
        if (state == State::Closed) {
            return;
        }
        if (notAnAddress) {
            _resolving = ResolveInBackground(host, port);
        } else {
            Connect({tcp::endpoint(address, port)});
        }
    }

    ~Transport() { Forget(); }

    bool Poll() {
        const bool resolved =
            _resolving.valid() && _resolving.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (resolved) {
            Connect(_resolving.get());
        }
        _context.restart();
        int steps = 0;
        while (steps < MaxStepsPerPoll && _context.poll_one() > 0) {
            ++steps;
        }
        return resolved || steps > 0;
    }

    void Send(std::string_view bytes) {
        _unsent += bytes;
        if (_link) loopback_traffic::Sent(*_link, loopback_traffic::End::Client, bytes.size());
        Write();
    }

    /// Whether a server of this process has yet to act on what was sent, or this end to take what it sent back.
    bool IsLoopbackOwed() const { return _link && loopback_traffic::IsOwed(*_link); }

    State state = State::Connecting;
    std::string closeReason;
    std::string received;

private:
    /// Wraps the next step so that an error closes the stream instead.
    template <class Step>
    auto Then(Step step) {
        return [this, step](const asio::error_code& error, auto... results) {
            if (error) {
                Close(error.message());
            } else if (state != State::Closed) {
                step(results...);
            }
        };
    }

    void PrepareTls(const std::string& host, const std::string& trustedCertificates, bool isHostName) {
        asio::ssl::context settings(asio::ssl::context::tls_client);
        SSL_CTX_set_min_proto_version(settings.native_handle(), TLS1_2_VERSION);
        asio::error_code error;
        settings.load_verify_file(trustedCertificates, error);
        if (error) {
            return Close("cannot read the trusted certificates in " + trustedCertificates);
        }
        _tls.emplace(_socket, settings);
        _tls->set_verify_mode(asio::ssl::verify_peer);
        _tls->set_verify_callback(asio::ssl::host_name_verification(host));
        if (isHostName) {
            SSL_set_tlsext_host_name(_tls->native_handle(), host.c_str());
        }
    }

    /// Only the check decides, when the library reaches the server's own certificate: it is told the rest of what the
    /// server sent and what the library's verification has found wrong so far, but the library's verdict does not
    /// count by itself. The library asks from the top of the chain down, the server's own certificate last, and again
    /// for each fault it finds there; every time the check is asked anew, with the faults found until then. A stream
    /// makes one handshake, so the faults are never those of another.
    void PreparePinnedTls(const std::string& host, CertificateCheck check, bool isHostName) {
        asio::ssl::context settings(asio::ssl::context::tls_client);
        SSL_CTX_set_min_proto_version(settings.native_handle(), TLS1_2_VERSION);
        _tls.emplace(_socket, settings);
        _tls->set_verify_mode(asio::ssl::verify_peer);
        auto faults = std::make_shared<std::string>();
        _tls->set_verify_callback(
            [host, check = std::move(check), faults](bool trusted, asio::ssl::verify_context& context) {
                X509_STORE_CTX* store = context.native_handle();
                if (!trusted) {
                    *faults += X509_verify_cert_error_string(X509_STORE_CTX_get_error(store));
                    *faults += '\n';
                }
                if (X509_STORE_CTX_get_error_depth(store) > 0) {
                    return true;
                }
                X509* certificate = X509_STORE_CTX_get_current_cert(store);
                const std::optional<std::string> own = certificate ? Der(certificate) : std::nullopt;
                if (!own) {
                    return false;
                }
                std::vector<std::string> chain;
                if (STACK_OF(X509)* sent = X509_STORE_CTX_get0_untrusted(store)) {
                    for (int index = 0; index < sk_X509_num(sent); ++index) {
                        X509* other = sk_X509_value(sent, index);
                        if (X509_cmp(other, certificate) == 0) {
                            continue;
                        }
                        if (std::optional<std::string> der = Der(other)) {
                            chain.push_back(std::move(*der));
                        }
                    }
                }
                return check(host, *own, chain, *faults);
            });
        if (isHostName) {
            SSL_set_tlsext_host_name(_tls->native_handle(), host.c_str());
        }
    }

    void Connect(const Endpoints& endpoints) {
        if (endpoints.empty()) {
            return Close("host not found");
        }
        asio::async_connect(_socket, endpoints, Then([this](const tcp::endpoint&) { OnConnected(); }));
    }

    void OnConnected() {
        asio::error_code ignored;
        _socket.set_option(tcp::no_delay(true), ignored);
        if (_tls) {
            _tls->async_handshake(asio::ssl::stream_base::client, Then([this] { Open(); }));
        } else {
            Open();
        }
    }

    void Open() {
        state = State::Open;
        CountLoopbackTraffic();
        Read();
        Write();
    }

    void Read() {
        const auto onRead = Then([this](std::size_t count) {
            received.append(_chunk.data(), count);
            if (_link) loopback_traffic::Taken(*_link, loopback_traffic::End::Client, count);
            Read();
        });
        if (_tls) {
            _tls->async_read_some(asio::buffer(_chunk), onRead);
        } else {
            _socket.async_read_some(asio::buffer(_chunk), onRead);
        }
    }

    void Write() {
        if (state != State::Open || _unsent.empty() || !_sending.empty()) {
            return;
        }
        std::swap(_sending, _unsent);
        const auto onWritten = Then([this](std::size_t) {
            _sending.clear();
            Write();
        });
        if (_tls) {
            asio::async_write(*_tls, asio::buffer(_sending), onWritten);
        } else {
            asio::async_write(_socket, asio::buffer(_sending), onWritten);
        }
    }

    void Close(std::string reason) {
        if (std::exchange(state, State::Closed) != State::Closed) {
            closeReason = std::move(reason);
            Forget();
            asio::error_code ignored;
            _socket.close(ignored);
        }
    }

    /// A plain connection on the loopback address counts its bytes, so that a host that steps time can wait for a
    /// server of its own to catch up; what was given before the stream opened counts as sent now.
    void CountLoopbackTraffic() {
        if (_tls) return;
        asio::error_code error;
        const tcp::endpoint local = _socket.local_endpoint(error);
        const tcp::endpoint remote = error ? tcp::endpoint() : _socket.remote_endpoint(error);
        if (error || !remote.address().is_loopback()) return;
        _link = loopback_traffic::Link{local.port(), remote.port()};
        loopback_traffic::Open(*_link, loopback_traffic::End::Client);
        loopback_traffic::Sent(*_link, loopback_traffic::End::Client, _unsent.size());
    }

    void Forget() {
        if (_link) loopback_traffic::Close(*std::exchange(_link, std::nullopt), loopback_traffic::End::Client);
    }

    asio::io_context _context{1};
    tcp::socket _socket{_context};
    std::optional<asio::ssl::stream<tcp::socket&>> _tls;
    std::future<Endpoints> _resolving;
    std::array<char, 16384> _chunk{};
    std::string _unsent;
    std::string _sending;
    std::optional<loopback_traffic::Link> _link;
};

TcpStream::TcpStream(const std::string& host, std::uint16_t port, const std::optional<std::string>& trustedCertificates)
    : _transport(std::make_unique<Transport>(host, port, trustedCertificates, nullptr)) {}

TcpStream::TcpStream(const std::string& host, std::uint16_t port, CertificateCheck check)
    : _transport(std::make_unique<Transport>(host, port, std::nullopt, std::move(check))) {}

TcpStream::~TcpStream() = default;

bool TcpStream::Poll() {
    return _transport->Poll();
}

void TcpStream::Send(std::string_view bytes) {
    _transport->Send(bytes);
}

std::string TcpStream::TakeReceived() {
    return std::exchange(_transport->received, {});
}

void TcpStream::TakeReceived(std::string& into) {
    into.clear();
    into.swap(_transport->received);
}

TcpStream::State TcpStream::CurrentState() const {
    return _transport->state;
}

bool TcpStream::IsLoopbackOwed() const {
    return _transport->IsLoopbackOwed();
}

const std::string& TcpStream::CloseReason() const {
    return _transport->closeReason;
}

}  // namespace karvex::net
