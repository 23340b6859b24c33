// vessa-signmodule: turns a game-code shared library into a signed module image, the form the
// client accepts from a code bundle (docs/modules-code.md).
//
//   vessa-signmodule --key <ed25519-private.pem> --in <library.so> --out <image>
//   vessa-signmodule --key <ed25519-private.pem> --print-public-key
//
// Exit status: 0 done, 1 failed, 2 wrong usage.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "app/signmodule/ModuleSigner.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: vessa-signmodule --key <private.pem> --in <library.so> --out <image>\n"
                 "       vessa-signmodule --key <private.pem> --print-public-key\n");
    return 2;
}

int Fail(const std::string& why) {
    std::fprintf(stderr, "vessa-signmodule: %s\n", why.c_str());
    return 1;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// Written beside the target and renamed into place, so a failed run never leaves half an image.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::string key, in, out;
    bool printPublic = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--print-public-key") {
            printPublic = true;
        } else if ((a == "--key" || a == "--in" || a == "--out") && i + 1 < argc) {
            (a == "--key" ? key : a == "--in" ? in : out) = argv[++i];
        } else {
            return Usage();
        }
    }
    if (key.empty() || (printPublic ? !in.empty() || !out.empty() : in.empty() || out.empty()))
        return Usage();

    std::string error;
    auto signer = vessa::tools::ModuleSigner::FromPemFile(key, &error);
    if (!signer) return Fail(error);
    if (printPublic) {
        std::printf("%s\n", signer->PublicKeyHex().c_str());
        return 0;
    }
    std::vector<uint8_t> library;
    if (!ReadFile(in, library)) return Fail("cannot read " + in);
    std::vector<uint8_t> image = signer->SignImage(library, &error);
    if (image.empty()) return Fail(error + ": " + in);
    if (!WriteFileAtomically(out, image)) return Fail("cannot write " + out);
    return 0;
}
