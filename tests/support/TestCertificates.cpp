#include "tests/support/TestCertificates.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace vessa::test {

namespace {

EVP_PKEY* NewKey() {
    return EVP_EC_gen("P-256");
}

bool AddExt(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

X509* NewCert(EVP_PKEY* key, long serial, const char* cn) {
    X509* c = X509_new();
    if (!c) return nullptr;
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 86400);
    X509_set_pubkey(c, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(c), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(cn), -1, -1, 0);
    return c;
}

}  // namespace

TestCertificates TestCertificates::Make() {
    TestCertificates t;
    t.caKey.reset(NewKey());
    t.serverKey.reset(NewKey());
    if (!t.caKey || !t.serverKey) return t;

    X509* ca = NewCert(t.caKey.get(), 1, "Vessa Test CA");
    if (!ca) return t;
    X509_set_issuer_name(ca, X509_get_subject_name(ca));
    bool ok = AddExt(ca, ca, NID_basic_constraints, "critical,CA:TRUE") &&
              AddExt(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign") &&
              AddExt(ca, ca, NID_subject_key_identifier, "hash") &&
              X509_sign(ca, t.caKey.get(), EVP_sha256()) > 0;
    if (!ok) {
        X509_free(ca);
        return t;
    }

    X509* server = NewCert(t.serverKey.get(), 2, "127.0.0.1");
    if (!server) {
        X509_free(ca);
        return t;
    }
    X509_set_issuer_name(server, X509_get_subject_name(ca));
    ok = AddExt(server, ca, NID_basic_constraints, "critical,CA:FALSE") &&
         AddExt(server, ca, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
         AddExt(server, ca, NID_ext_key_usage, "serverAuth") &&
         AddExt(server, ca, NID_subject_alt_name, "IP:127.0.0.1,IP:::1,DNS:localhost") &&
         AddExt(server, ca, NID_authority_key_identifier, "keyid:always") &&
         X509_sign(server, t.caKey.get(), EVP_sha256()) > 0;
    if (!ok) {
        X509_free(ca);
        X509_free(server);
        return t;
    }
    t.ca.reset(ca);
    t.server.reset(server);
    return t;
}

bool TestCertificates::WriteCaPem(const std::string& path) const {
    if (!ca) return false;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = PEM_write_X509(f, ca.get()) == 1;
    return std::fclose(f) == 0 && ok;
}

}  // namespace vessa::test
