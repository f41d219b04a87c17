/*
 * Runs a small server for a single connection, plain or TLS, on a thread of its own, and makes the
 * certificates it can show. The constructor binds and listens before it starts the thread, so a
 * client may connect as soon as the object exists. The thread accepts, waits to hear something,
 * writes its bytes and then hangs up or stays silent until told to stop. The destructor ends the
 * thread first and closes the listening socket last.
 */
#include "framework/net/scripted_peer.h"

#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include "base/loopback_traffic.h"

namespace karvex::net {
namespace {

// Polls a millisecond at a time so that a stop request is soon noticed. True means there is
// something to accept or read, which includes the end of the stream.
bool AwaitBytes(int socket, const std::stop_token& stop) {
    pollfd watched{socket, POLLIN};
    while (!stop.stop_requested()) {
        if (poll(&watched, 1, 1) > 0) return true;
    }
    return false;
}

/// Counts the bytes of a connection as its server's, when the peer is seen as a server of this process.
struct Ledger {
    // Empty for a peer whose traffic is not counted; both methods then do nothing.
    std::optional<loopback_traffic::Link> link;

    void Taken(long bytes) const {
        if (link && bytes > 0) loopback_traffic::Taken(*link, loopback_traffic::End::Server, bytes);
    }
    void Sent(std::size_t bytes) const {
        if (link) loopback_traffic::Sent(*link, loopback_traffic::End::Server, bytes);
    }
};

void Converse(BIO* stream, const std::string& bytes, const Ledger& ledger) {
    char heard[4096];
    // Over TLS this first read also carries out the handshake, so a client that refuses the
    // certificate makes it fail and nothing is sent.
    const int read = BIO_read(stream, heard, sizeof heard);
    if (read <= 0) return;
    ledger.Taken(read);
    // Counted before the write, or the client could take in bytes that do not yet count as sent.
    ledger.Sent(bytes.size());
    BIO_write(stream, bytes.data(), static_cast<int>(bytes.size()));
}

/// Stops sending, and drops what comes until the client closes: nothing is left unread to reset the connection.
void HangUp(int connection, const std::stop_token& stop, const Ledger& ledger) {
    shutdown(connection, SHUT_WR);
    char dropped[4096];
    while (AwaitBytes(connection, stop)) {
        const ssize_t count = recv(connection, dropped, sizeof dropped, 0);
        if (count <= 0) return;
        ledger.Taken(count);
    }
}

BIO* WrapInTls(BIO* stream, const TestCertificate& identity) {
    const std::shared_ptr<SSL_CTX> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    SSL_CTX_use_certificate(context.get(), identity.certificate.get());
    SSL_CTX_use_PrivateKey(context.get(), identity.key.get());
    // The 0 picks the server's side. The new layer holds its own reference to the context, so the
    // local one may go. Once joined to the stream, both are freed by a single BIO_free_all.
    return BIO_push(BIO_new_ssl(context.get(), 0), stream);
}

}  // namespace

TestCertificate::TestCertificate(const std::string& hostName)
    : key(EVP_EC_gen("P-256"), EVP_PKEY_free), certificate(X509_new(), X509_free) {
    X509* made = certificate.get();
    X509_NAME* name = X509_get_subject_name(made);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(hostName.c_str()), -1,
                               -1, 0);
    // Subject and issuer are the same and the key signs its own certificate, so a client can trust
    // it directly by its PEM.
    X509_set_issuer_name(made, name);
    X509_gmtime_adj(X509_getm_notBefore(made), -3600);
    X509_gmtime_adj(X509_getm_notAfter(made), 3600);
    X509_set_pubkey(made, key.get());
    // Comes last because the signature covers everything set above.
    X509_sign(made, key.get(), EVP_sha256());
}

std::string TestCertificate::Pem() const {
    const std::shared_ptr<BIO> memory(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(memory.get(), certificate.get());
    char* text = nullptr;
    const long length = BIO_get_mem_data(memory.get(), &text);
    // The text belongs to the memory BIO, so it is copied out before that is freed.
    return {text, static_cast<std::size_t>(length)};
}

ScriptedPeer::ScriptedPeer(std::string bytes, Then then, const TestCertificate* tls, Seen seen)
    : _listener(socket(AF_INET, SOCK_STREAM, 0)) {
    // Writing to a connection that the client has closed would otherwise end the whole test
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    // The port is left at zero, so the system picks a free one; getsockname reads it back below.
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    bind(_listener, reinterpret_cast<sockaddr*>(&address), size);
    listen(_listener, 1);
    getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size);
    _port = ntohs(address.sin_port);
    // Only a plain stream that hangs up is counted: a silent peer is one that a client gives up on.
    _counted = seen == Seen::AsAStreamOfThisProcess && then == Then::HangUp && !tls;
    if (_counted) loopback_traffic::Listen(_port);

    // The thread gets copies of all it needs except the certificate, which is passed by pointer
    // and so has to live as long as the peer.
    _thread = std::jthread(
        [listener = _listener, port = _port, counted = _counted, bytes, then, tls](const std::stop_token& stop) {
            if (!AwaitBytes(listener, stop)) return;
            sockaddr_in client{};
            socklen_t clientSize = sizeof client;
            const int connection = accept(listener, reinterpret_cast<sockaddr*>(&client), &clientSize);
            Ledger ledger;
            if (counted) {
                ledger.link = loopback_traffic::Link{ntohs(client.sin_port), static_cast<std::uint16_t>(port)};
                loopback_traffic::Open(*ledger.link, loopback_traffic::End::Server);
            }
            BIO* stream = BIO_new_socket(connection, BIO_CLOSE);
            if (tls) stream = WrapInTls(stream, *tls);
            Converse(stream, bytes, ledger);
            if (then == Then::HangUp) HangUp(connection, stop, ledger);
            while (then == Then::StaySilent && !stop.stop_requested()) usleep(1000);
            if (ledger.link) loopback_traffic::Close(*ledger.link, loopback_traffic::End::Server);
            BIO_free_all(stream);
        });
}

ScriptedPeer::~ScriptedPeer() {
    // Assigning an empty thread requests a stop and joins. Left to the member's own destructor,
    // the join would come only after the listener had been closed.
    _thread = {};
    if (_counted) loopback_traffic::StopListening(_port);
    close(_listener);
}

}  // namespace karvex::net
