#include "framework/net/scripted_peer.h"

#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>

namespace karvex::net {
namespace {

bool AwaitBytes(int socket, const std::stop_token& stop) {
    pollfd watched{socket, POLLIN};
    while (!stop.stop_requested()) {
        if (poll(&watched, 1, 1) > 0) return true;
    }
    return false;
}

void Converse(BIO* stream, const std::string& bytes) {
    char heard[4096];
    if (BIO_read(stream, heard, sizeof heard) > 0) BIO_write(stream, bytes.data(), static_cast<int>(bytes.size()));
}

BIO* WrapInTls(BIO* stream, const TestCertificate& identity) {
    const std::shared_ptr<SSL_CTX> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    SSL_CTX_use_certificate(context.get(), identity.certificate.get());
    SSL_CTX_use_PrivateKey(context.get(), identity.key.get());
    return BIO_push(BIO_new_ssl(context.get(), 0), stream);
}

}  // namespace

TestCertificate::TestCertificate(const std::string& hostName)
    : key(EVP_EC_gen("P-256"), EVP_PKEY_free), certificate(X509_new(), X509_free) {
    X509* made = certificate.get();
    X509_NAME* name = X509_get_subject_name(made);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(hostName.c_str()), -1,
                               -1, 0);
    X509_set_issuer_name(made, name);
    X509_gmtime_adj(X509_getm_notBefore(made), -3600);
    X509_gmtime_adj(X509_getm_notAfter(made), 3600);
    X509_set_pubkey(made, key.get());
    X509_sign(made, key.get(), EVP_sha256());
}

std::string TestCertificate::Pem() const {
    const std::shared_ptr<BIO> memory(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(memory.get(), certificate.get());
    char* text = nullptr;
    const long length = BIO_get_mem_data(memory.get(), &text);
    return {text, static_cast<std::size_t>(length)};
}

ScriptedPeer::ScriptedPeer(std::string bytes, Then then, const TestCertificate* tls)
    : _listener(socket(AF_INET, SOCK_STREAM, 0)) {
    std::signal(SIGPIPE, SIG_IGN);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    bind(_listener, reinterpret_cast<sockaddr*>(&address), size);
    listen(_listener, 1);
    getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &size);
    _port = ntohs(address.sin_port);

    _thread = std::jthread([listener = _listener, bytes, then, tls](const std::stop_token& stop) {
        if (!AwaitBytes(listener, stop)) return;
        BIO* stream = BIO_new_socket(accept(listener, nullptr, nullptr), BIO_CLOSE);
        if (tls) stream = WrapInTls(stream, *tls);
        Converse(stream, bytes);
        while (then == Then::StaySilent && !stop.stop_requested()) usleep(1000);
        BIO_free_all(stream);
    });
}

ScriptedPeer::~ScriptedPeer() {
    _thread = {};
    close(_listener);
}

}  // namespace karvex::net
