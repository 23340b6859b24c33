// Certificates made at test time with OpenSSL: a throw-away CA and a server certificate it signs
// for 127.0.0.1, ::1 and localhost (EC P-256, valid from an hour ago for a day). Nothing is read
// from or committed to disk except the CA's PEM, which WriteCaPem writes for clients to trust.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace vessa::test {

struct TestCertificates {
    struct KeyFree {
        void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    };
    struct CertFree {
        void operator()(X509* c) const { X509_free(c); }
    };

    std::unique_ptr<EVP_PKEY, KeyFree> caKey, serverKey;
    std::unique_ptr<X509, CertFree> ca, server;

    // Null members on failure.
    static TestCertificates Make();
    bool ok() const { return ca && server && caKey && serverKey; }
    bool WriteCaPem(const std::string& path) const;
};

}  // namespace vessa::test
