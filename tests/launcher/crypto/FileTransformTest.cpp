#include "launcher/crypto/FileTransform.h"

#include <gtest/gtest.h>

#include "launcher/crypto/AesStream.h"
#include "launcher/crypto/Xor.h"
#include "launcher/crypto/XorStream.h"
#include "tests/launcher/crypto/CryptoTestSupport.h"

namespace Game::Crypto {
namespace {

namespace fs = std::filesystem;
using Testing::Fixture;
using Testing::FixturePath;
using Testing::ReadFile;
using Testing::ScratchDir;
using Testing::WriteFile;

constexpr std::string_view kKey = "k32-0123456789abcdefghijklmnopqr";

AesStream Aes256Ecb(CipherDirection direction) {
    return *AesStream::Create(direction, AesMode::Ecb, AsBytes(kKey));
}

// Copies its input through and fails on the given Update() call, after output was already produced.
class FailingTransform final : public StreamTransform {
public:
    explicit FailingTransform(int failOnCall) : failOnCall_(failOnCall) {}
    bool Update(ByteView in, Bytes& out) override {
        if (++calls_ == failOnCall_) {
            error_ = "injected failure";
            return false;
        }
        out.insert(out.end(), in.begin(), in.end());
        return true;
    }
    bool Finish(Bytes&) override { return true; }
    const std::string& LastError() const override { return error_; }

private:
    int failOnCall_;
    int calls_ = 0;
    std::string error_;
};

// Guards the AES file forms: small reads (block boundaries inside chunks) give the openssl vector, and
// decrypting gives the plain text back.
TEST(FileTransform, AesFileToFileMatchesOpenssl) {
    ScratchDir dir;
    FileTransformOptions options;
    options.chunkBytes = 7;
    AesStream encrypt = Aes256Ecb(CipherDirection::Encrypt);
    std::string error;
    ASSERT_TRUE(
        FileTransform::FileToFile(FixturePath("plain.txt"), dir / "enc.bin", encrypt, &error, options))
        << error;
    EXPECT_EQ(ReadFile(dir / "enc.bin"), Fixture("aes-256-ecb.plain.bin"));
    AesStream decrypt = Aes256Ecb(CipherDirection::Decrypt);
    ASSERT_TRUE(FileTransform::FileToFile(dir / "enc.bin", dir / "dec.txt", decrypt, &error, options))
        << error;
    EXPECT_EQ(ReadFile(dir / "dec.txt"), Fixture("plain.txt"));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"dec.txt", "enc.bin"}));
}

// Guards the XOR file form (DecodeEorBytesFileToFile): the key continues across read chunks.
TEST(FileTransform, XorFileToFileEqualsWholeArray) {
    ScratchDir dir;
    const Bytes data = Testing::RandomBytes(10007, 21);
    const Bytes key = Testing::Fixture("xor-key.txt");
    WriteFile(dir / "in.bin", data);
    FileTransformOptions options;
    options.chunkBytes = 2048;
    XorStream stream(key);
    ASSERT_TRUE(FileTransform::FileToFile(dir / "in.bin", dir / "out.bin", stream, nullptr, options));
    Bytes expected = data;
    Xor::Apply(expected, key);
    EXPECT_EQ(ReadFile(dir / "out.bin"), expected);
}

// Guards in-place transforms: the same path, another spelling of it and a symbolic link to it all
// replace the input with the result and leave no temporary file.
TEST(FileTransform, SamePathTransformsInPlace) {
    ScratchDir dir;
    fs::create_directories(dir / "sub");
    const fs::path file = dir / "sub" / "data.bin";
    fs::create_symlink(file, dir / "link.bin");
    const std::vector<fs::path> outputs = {file, dir / "sub" / ".." / "sub" / "data.bin", dir / "link.bin"};
    for (const fs::path& output : outputs) {
        SCOPED_TRACE(output.string());
        WriteFile(file, Fixture("plain.txt"));
        AesStream encrypt = Aes256Ecb(CipherDirection::Encrypt);
        std::string error;
        ASSERT_TRUE(FileTransform::FileToFile(file, output, encrypt, &error)) << error;
        EXPECT_EQ(ReadFile(file), Fixture("aes-256-ecb.plain.bin"));
        EXPECT_TRUE(fs::is_symlink(dir / "link.bin"));
        EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link.bin", "sub"}));
        EXPECT_EQ(fs::directory_iterator(dir / "sub")->path().filename(), "data.bin");
    }
    EXPECT_TRUE(FileTransform::IsSameFile(file, dir / "link.bin"));
    EXPECT_FALSE(FileTransform::IsSameFile(file, dir / "missing.bin"));
}

// Guards failure handling: a bad-padding decrypt or a transform failing mid-file leaves no partial or
// temporary file, keeps an existing output by default and removes it only when asked (never the input).
TEST(FileTransform, FailureLeavesNoPartialOutput) {
    ScratchDir dir;
    WriteFile(dir / "bad.bin", Fixture("aes-256-ecb.badpad-zero.bin"));
    AesStream decrypt = Aes256Ecb(CipherDirection::Decrypt);
    std::string error;
    EXPECT_FALSE(FileTransform::FileToFile(dir / "bad.bin", dir / "out.bin", decrypt, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"bad.bin"}));

    const Bytes big = Testing::RandomBytes(100000, 22);
    WriteFile(dir / "big.bin", big);
    WriteFile(dir / "out.bin", AsBytes("previous"));
    FileTransformOptions options;
    options.chunkBytes = 1000;
    FailingTransform failing(3);
    EXPECT_FALSE(FileTransform::FileToFile(dir / "big.bin", dir / "out.bin", failing, &error, options));
    EXPECT_EQ(error, "injected failure");
    EXPECT_EQ(ToText(ReadFile(dir / "out.bin")), "previous");
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"bad.bin", "big.bin", "out.bin"}));

    options.removeOldOutputOnFailure = true;
    FailingTransform failingAgain(3);
    EXPECT_FALSE(FileTransform::FileToFile(dir / "big.bin", dir / "out.bin", failingAgain, nullptr, options));
    EXPECT_FALSE(fs::exists(dir / "out.bin"));
    FailingTransform failingInPlace(2);
    EXPECT_FALSE(
        FileTransform::FileToFile(dir / "big.bin", dir / "big.bin", failingInPlace, nullptr, options));
    EXPECT_EQ(ReadFile(dir / "big.bin"), big);
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"bad.bin", "big.bin"}));
}

// Guards bad paths: a missing input, a folder as input and a missing output folder fail without
// creating anything; createOutputFolder makes the folder.
TEST(FileTransform, BadPathsFailCleanly) {
    ScratchDir dir;
    XorStream stream(AsBytes("key"));
    std::string error;
    EXPECT_FALSE(FileTransform::FileToFile(dir / "missing.bin", dir / "out.bin", stream, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(FileTransform::FileToFile(dir.path(), dir / "out.bin", stream));
    EXPECT_TRUE(dir.Entries().empty());

    WriteFile(dir / "in.bin", AsBytes("abc"));
    EXPECT_FALSE(FileTransform::FileToFile(dir / "in.bin", dir / "a" / "b" / "out.bin", stream));
    EXPECT_FALSE(FileTransform::FileToFile(dir / "in.bin", dir.path(), stream));
    FileTransformOptions options;
    options.createOutputFolder = true;
    EXPECT_TRUE(
        FileTransform::FileToFile(dir / "in.bin", dir / "a" / "b" / "out.bin", stream, &error, options))
        << error;
    EXPECT_EQ(ReadFile(dir / "a" / "b" / "out.bin").size(), 3u);
}

// Guards rewriting a longer file: nothing of the old content remains behind the new one.
TEST(FileTransform, ShorterOutputReplacesLongerFile) {
    ScratchDir dir;
    WriteFile(dir / "out.bin", Testing::RandomBytes(5000, 23));
    AesStream encrypt = Aes256Ecb(CipherDirection::Encrypt);
    ASSERT_TRUE(FileTransform::FileToFile(FixturePath("plain.txt"), dir / "out.bin", encrypt));
    EXPECT_EQ(ReadFile(dir / "out.bin"), Fixture("aes-256-ecb.plain.bin"));
}

// Guards the memory forms used for packaged inputs (read whole) and for file-to-bytes decrypts.
TEST(FileTransform, MemoryForms) {
    ScratchDir dir;
    AesStream encrypt = Aes256Ecb(CipherDirection::Encrypt);
    ASSERT_TRUE(FileTransform::BytesToFile(Fixture("plain.txt"), dir / "enc.bin", encrypt));
    EXPECT_EQ(ReadFile(dir / "enc.bin"), Fixture("aes-256-ecb.plain.bin"));

    AesStream decrypt = Aes256Ecb(CipherDirection::Decrypt);
    EXPECT_EQ(FileTransform::FileToBytes(dir / "enc.bin", decrypt), Fixture("plain.txt"));
    AesStream decryptBad = Aes256Ecb(CipherDirection::Decrypt);
    EXPECT_FALSE(FileTransform::FileToBytes(FixturePath("aes-256-ecb.badpad-mixed.bin"), decryptBad));
    AesStream decryptBadBytes = Aes256Ecb(CipherDirection::Decrypt);
    EXPECT_FALSE(
        FileTransform::BytesToFile(Fixture("aes-256-ecb.badpad-mixed.bin"), dir / "x.bin", decryptBadBytes));
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"enc.bin"}));
}

}  // namespace
}  // namespace Game::Crypto
