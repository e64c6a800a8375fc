/*
 * Gives network tests a throwaway HTTPS server on the loopback address, together with the
 * certificate it serves and a way to change the environment for a scope. SelfSigned::Write must
 * succeed first, because TlsServer takes the two PEM paths from it when it is constructed. Start
 * then binds a free port and runs the accept loop on a thread of its own, and Url builds addresses
 * from that port. The handlers count requests in an atomic that the test thread can read while the
 * server runs.
 */
#pragma once

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace net_test {

inline std::filesystem::path TestFolder() {
    // Without PW_TEST_TMP the result is /tmp/engine_net. Nothing is created here;
    // SelfSigned::Write makes the folder it is given.
    const char* tmp = std::getenv("PW_TEST_TMP");
    return std::filesystem::path(tmp ? tmp : "/tmp") / "engine_net";
}

// Sets an environment variable for the scope, then puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const std::string& value) : name(name) {
        // The old value is copied before setenv runs, since the pointer from getenv may stop being
        // valid once the variable changes.
        if (const char* old = std::getenv(name)) {
            saved = old;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (saved) {
            ::setenv(name, saved->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name;
    // Empty means the variable was not set at all, which the destructor restores with unsetenv; a
    // variable set to an empty string is put back as such.
    std::optional<std::string> saved;
};

// A self-signed certificate and its key, made for this run, made out to `altName`
// ("IP:127.0.0.1", "DNS:example.invalid").
struct SelfSigned {
    std::filesystem::path certificate;
    std::filesystem::path key;

    bool Write(const std::filesystem::path& folder, const std::string& stem,
               const std::string& altName) {
        std::filesystem::create_directories(folder);
        certificate = folder / (stem + ".pem");
        key = folder / (stem + ".key");
        EVP_PKEY* pair = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        bool ok = pair && cert;
        if (ok) {
            ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
            // Valid from a minute ago until an hour from now, so the certificate can be used at
            // once.
            X509_gmtime_adj(X509_getm_notBefore(cert), -60);
            X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
            X509_set_pubkey(cert, pair);
            X509_NAME* name = X509_get_subject_name(cert);
            X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>(stem.c_str()), -1, -1,
                                       0);
            // Issuer and subject are the same name, and the key signed with below is the
            // certificate's own, which makes it self-signed.
            X509_set_issuer_name(cert, name);
            X509V3_CTX context;
            X509V3_set_ctx_nodb(&context);
            X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
            X509_EXTENSION* extension =
                X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, altName.c_str());
            // X509_add_ext stores a copy, so the extension is freed here whether or not it was
            // added.
            ok = extension && X509_add_ext(cert, extension, -1) == 1;
            X509_EXTENSION_free(extension);
            // Signing comes last because the signature covers the fields and the extension set
            // above. It returns the signature's length, hence the test for more than 0.
            ok = ok && X509_sign(cert, pair, EVP_sha256()) > 0;
        }
        if (ok) {
            FILE* out = std::fopen(certificate.c_str(), "w");
            ok = out && PEM_write_X509(out, cert) == 1;
            // The file is closed even when writing failed, and a failed close counts as a failure
            // because buffered data may be written only then.
            ok = out && std::fclose(out) == 0 && ok;
            out = std::fopen(key.c_str(), "w");
            ok = ok && out &&
                 PEM_write_PrivateKey(out, pair, nullptr, nullptr, 0, nullptr, nullptr) == 1;
            ok = out && std::fclose(out) == 0 && ok;
        }
        X509_free(cert);
        EVP_PKEY_free(pair);
        return ok;
    }
};

// An httplib TLS server on 127.0.0.1 answering "/" with "secret" and "/port" with the
// client's port (which shows whether a connection was kept). Stop waits for the connections
// clients keep open, so the clients go first.
class TlsServer {
  public:
    explicit TlsServer(const SelfSigned& pem) : server(pem.certificate.c_str(), pem.key.c_str()) {
        server.Get("/", [this](const auto&, auto& response) {
            ++served;
            response.set_content("secret", "text/plain");
        });
        server.Get("/port", [this](const httplib::Request& request, auto& response) {
            ++served;
            response.set_content(std::to_string(request.remote_port), "text/plain");
        });
    }
    ~TlsServer() { Stop(); }
    TlsServer(const TlsServer&) = delete;
    TlsServer& operator=(const TlsServer&) = delete;

    // Returns false if the certificate or key could not be loaded or no port could be bound; no
    // thread exists in either case.
    bool Start() {
        if (!server.is_valid()) {
            return false;
        }
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            return false;
        }
        thread = std::thread([this] { server.listen_after_bind(); });
        // Returns only once the server is running, since httplib's stop does nothing to a server
        // that is not yet running and the join in Stop would then hang.
        while (!server.is_running()) {
            std::this_thread::yield();
        }
        return true;
    }

    void Stop() {
        server.stop();
        // Lets Stop be called by the test and again by the destructor: after the first join the
        // thread is no longer joinable.
        if (thread.joinable()) {
            thread.join();
        }
    }

    // The path starts with "/", and the port is known only after Start. The host is the IP
    // address, so a certificate made out to "DNS:example.invalid" does not match it.
    std::string Url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port) + path;
    }

    std::atomic<int> served{0};

  private:
    httplib::SSLServer server;
    std::thread thread;
    int port = 0;
};

}  // namespace net_test
