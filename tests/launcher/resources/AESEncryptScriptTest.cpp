// AESEncryptScript: every AES form against vectors made with `openssl enc` (tests/fixtures/paths),
// the 32-character key rule, file outputs that are complete or absent, packaged inputs through the
// activity, and failures that are logged without the key.
#include <gtest/gtest.h>

#include "tests/launcher/resources/PathsTestSupport.h"

namespace paths_test {
namespace {

const std::string kK32 = "k32-resource-key-0123456789abcde";
const std::string kK5 = "abcde";
const std::string kK40 = "k40-resource-key-0123456789abcdefghijklmnopqrstuv";

class AESEncryptScriptTest : public PathsFixture {
protected:
    void SetUp() override {
        PathsFixture::SetUp();
        if (!DefaultFiller()) GTEST_SKIP() << "fixtures use the default key filler";
    }
    // No line may hold a key text.
    void ExpectNoKeyLogged() {
        for (const auto& e : log.entries()) {
            for (const std::string& key : {kK32, kK40})
                EXPECT_EQ(e.message.find(key), std::string::npos) << e.message;
        }
    }
};

// Guards the key rule through the byte forms: 32 characters as they are, 40 cut to 32, 5 filled
// from the key filler, the empty text as the filler itself; each against openssl's output.
TEST_F(AESEncryptScriptTest, KeyRuleKnownAnswers) {
    const Bytes text = Fixture("text.txt");
    struct Case {
        const char* name;
        std::string key;
        Bytes cipher;
    };
    const Case cases[] = {
        {"40 characters are cut", kK40, Fixture("aes-k40.text.bin")},
        {"5 characters are filled", kK5, AESEncryptScript::ConvertFromBase64(FixtureText("aes-k5.text.b64"))},
        {"empty becomes the filler", "", Fixture("aes-empty.text.bin")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AESEncryptScript::EncryptBytes(text, c.key), std::optional<Bytes>(c.cipher));
        EXPECT_EQ(AESEncryptScript::DecryptBytes(c.cipher, c.key), std::optional<Bytes>(text));
    }
    const Bytes stream = Fixture("stream.bin");
    EXPECT_EQ(AESEncryptScript::EncryptBytes(stream, kK32),
              std::optional<Bytes>(Fixture("aes-k32.stream.bin")));
    EXPECT_EQ(AESEncryptScript::DecryptBytes(Fixture("aes-k32.stream.bin"), kK32),
              std::optional<Bytes>(stream));
    // Empty input still gives one padded block.
    EXPECT_EQ(AESEncryptScript::EncryptBytes(Bytes{}, kK32),
              std::optional<Bytes>(Fixture("aes-k32.empty.bin")));
    EXPECT_EQ(AESEncryptScript::CreateRijndael(kK5).key.size(), 32u);
}

// Guards the text forms: Base64 of the enciphered UTF-8 (openssl -base64 -A), the way back, and an
// empty text enciphering to one block.
TEST_F(AESEncryptScriptTest, TextFormsKnownAnswers) {
    const std::string text = FixtureText("text.txt");
    const std::string b64 = FixtureText("aes-k5.text.b64");
    EXPECT_EQ(AESEncryptScript::EncryptStrToStr(text, kK5), std::optional<std::string>(b64));
    EXPECT_EQ(AESEncryptScript::DecryptStrToStr(b64, kK5), std::optional<std::string>(text));
    EXPECT_EQ(AESEncryptScript::EncryptStrToStr("", kK32),
              std::optional<std::string>(AESEncryptScript::ConvertToBase64(Fixture("aes-k32.empty.bin"))));
    EXPECT_EQ(AESEncryptScript::BytesToString(AESEncryptScript::StringToBytes(text)), text);
    EXPECT_EQ(AESEncryptScript::BytesToString(Bytes{'a', 0xFF, 'b'}),
              "a\xEF\xBF\xBD"
              "b");
}

// Guards the file forms against the same vectors: to bytes, to Base64 text, and file to file with the
// output folder created.
TEST_F(AESEncryptScriptTest, FileFormsKnownAnswers) {
    std::string plain = Scratch("in/stream.bin");
    WriteFile(plain, Fixture("stream.bin"));
    std::string enc = Scratch("in/stream.enc");
    WriteFile(enc, Fixture("aes-k32.stream.bin"));
    EXPECT_EQ(AESEncryptScript::EncryptFileToByte(plain, kK32),
              std::optional<Bytes>(Fixture("aes-k32.stream.bin")));
    EXPECT_EQ(AESEncryptScript::DecryptFileToByte(enc, kK32), std::optional<Bytes>(Fixture("stream.bin")));
    EXPECT_EQ(AESEncryptScript::EncryptFileToStr(plain, kK32),
              std::optional<std::string>(AESEncryptScript::ConvertToBase64(Fixture("aes-k32.stream.bin"))));
    std::string text = Scratch("in/text.enc");
    WriteFile(text, Fixture("aes-k40.text.bin"));
    EXPECT_EQ(AESEncryptScript::DecryptFileToStr(text, kK40),
              std::optional<std::string>(FixtureText("text.txt")));

    std::string out = Scratch("out/deep/stream.enc");
    EXPECT_TRUE(AESEncryptScript::EncryptFileToFile(plain, out, kK32));
    EXPECT_EQ(ReadFile(out), Fixture("aes-k32.stream.bin"));
    std::string back = Scratch("out/stream.bin");
    EXPECT_TRUE(AESEncryptScript::DecryptFileToFile(out, back, kK32));
    EXPECT_EQ(ReadFile(back), Fixture("stream.bin"));
    ExpectNoKeyLogged();
}

// Guards the in-place transform (the old code deleted the input before moving the temporary file
// over it): the result lands under the input path, no ".tempEncrypt" or other temporary file stays,
// and an output over a longer old file keeps none of its bytes.
TEST_F(AESEncryptScriptTest, SamePathAndLongerOldOutput) {
    std::string file = Scratch("same/stream.bin");
    WriteFile(file, Fixture("stream.bin"));
    EXPECT_TRUE(AESEncryptScript::EncryptFileToFile(file, file, kK32));
    EXPECT_EQ(ReadFile(file), Fixture("aes-k32.stream.bin"));
    EXPECT_TRUE(AESEncryptScript::DecryptFileToFile(file, Scratch("same/../same/stream.bin"), kK32));
    EXPECT_EQ(ReadFile(file), Fixture("stream.bin"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Scratch("same")), fs::directory_iterator()), 1);

    std::string small = Scratch("same/text.txt");
    WriteFile(small, Fixture("text.txt"));
    std::string out = Scratch("same/out.bin");
    WriteFile(out, Bytes(20000, 0x55));
    EXPECT_TRUE(AESEncryptScript::EncryptFileToFile(small, out, kK40));
    EXPECT_EQ(ReadFile(out), Fixture("aes-k40.text.bin"));
}

// Guards the failures: none or false with one error line naming the operation and paths but never
// the key, no output left behind (an old output that would pass for the result is removed, the input
// never), and the two operations whose failures reach the caller.
TEST_F(AESEncryptScriptTest, FailuresAreLoggedAndLeaveNoOutput) {
    std::string enc = Scratch("f/stream.enc");
    WriteFile(enc, Fixture("aes-k32.stream.bin"));
    std::string out = Scratch("f/stream.out");
    WriteFile(out, Bytes{9, 9, 9});

    EXPECT_FALSE(AESEncryptScript::DecryptFileToFile(enc, out, kK40));  // wrong key: bad padding
    EXPECT_FALSE(fs::exists(out));
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "DecryptFileToFile:" + enc + "\n" + out + "\n"));
    EXPECT_FALSE(AESEncryptScript::DecryptFileToFile(enc, enc, kK40));
    EXPECT_EQ(ReadFile(enc), Fixture("aes-k32.stream.bin"));
    EXPECT_EQ(std::distance(fs::directory_iterator(Scratch("f")), fs::directory_iterator()), 1);

    EXPECT_FALSE(AESEncryptScript::DecryptBytes(Bytes{1, 2, 3}, kK32).has_value());
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "DecryptBytes Error:\n"));
    EXPECT_FALSE(AESEncryptScript::DecryptStrToStr("not base64!", kK32).has_value());
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "Decrypt:\n"));
    EXPECT_FALSE(AESEncryptScript::EncryptFileToByte(Scratch("f/missing"), kK32).has_value());
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "EncryptFileToByte:" + Scratch("f/missing") + "\n"));
    EXPECT_FALSE(AESEncryptScript::EncryptFileToStr(Scratch("f/missing"), kK32).has_value());
    EXPECT_FALSE(AESEncryptScript::EncryptBytes(Bytes{1}, std::nullopt).has_value());
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "EncryptBytes Error:\nthe key text is missing"));
    EXPECT_FALSE(
        AESEncryptScript::EncryptStrToStr("x", std::string("\xE4\xB8\xAD")).has_value());  // not ASCII
    ExpectNoKeyLogged();

    EXPECT_THROW(AESEncryptScript::CreateRijndael(std::nullopt), std::invalid_argument);
    EXPECT_THROW(AESEncryptScript::ConvertFromBase64("Zg="), std::invalid_argument);
    EXPECT_EQ(AESEncryptScript::ConvertFromBase64(" Zm9v\nYmFy "), AESEncryptScript::StringToBytes("foobar"));
}

// Guards packaged inputs on Android: the file forms read them through the activity (a plain open of
// the packaged path fails), and the Base64 picture helpers round-trip.
TEST_F(AESEncryptScriptTest, PackagedInputsGoThroughTheActivity) {
    Bytes encrypted = Fixture("aes-k32.stream.bin");
    device.AddPackagedFile("PlatformAll/stream.enc", std::string(encrypted.begin(), encrypted.end()));
    device.AddPackagedFile("PlatformAll/picture.png", "\x89PNG picture bytes");
    ASSERT_TRUE(Mount());
    std::string packaged = PackagedRoot() + "PlatformAll/stream.enc";
    EXPECT_EQ(AESEncryptScript::DecryptFileToByte(packaged, kK32),
              std::optional<Bytes>(Fixture("stream.bin")));
    std::string out = Scratch("dec/stream.bin");
    EXPECT_TRUE(AESEncryptScript::DecryptFileToFile(packaged, out, kK32));
    EXPECT_EQ(ReadFile(out), Fixture("stream.bin"));
    EXPECT_FALSE(AESEncryptScript::DecryptFileToFile(PackagedRoot() + "PlatformAll/none.enc", out, kK32));
    EXPECT_FALSE(fs::exists(out));

    std::string b64 = Scratch("pic/picture.b64");
    fs::create_directories(fs::path(b64).parent_path());
    EXPECT_TRUE(AESEncryptScript::WritePngToBase64(PackagedRoot() + "PlatformAll/picture.png", b64));
    EXPECT_EQ(ReadText(b64), AESEncryptScript::ConvertToBase64(std::string_view("\x89PNG picture bytes")));
    EXPECT_EQ(AESEncryptScript::ReadPngFromBase64(b64),
              std::optional<Bytes>(AESEncryptScript::StringToBytes("\x89PNG picture bytes")));
    EXPECT_FALSE(AESEncryptScript::WritePngToBase64(PackagedRoot() + "PlatformAll/none.png", b64));
}

}  // namespace
}  // namespace paths_test
