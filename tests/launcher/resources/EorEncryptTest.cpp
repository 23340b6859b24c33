// Resource::EorEncrypt: mode switches from the game-setting object, the XOR forms against vectors made
// outside this code (tests/fixtures/paths), chunked decoding, per-resource decoding and the XOR file
// decode.
#include <gtest/gtest.h>

#include <random>

#include "tests/launcher/resources/PathsTestSupport.h"

namespace paths_test {
namespace {

using Resource::EorEncrypt;
using Resource::ResourcePath;
using json = nlohmann::ordered_json;

class EorEncryptTest : public PathsFixture {
protected:
    void SetUp() override {
        PathsFixture::SetUp();
        EorEncrypt::Instance().InitMd5Key("paths-xor-key");
    }
    EorEncrypt& cipher = EorEncrypt::Instance();
};

// Guards the XOR key (the MD5 text's ASCII bytes, not the raw digest) and the whole-array form,
// against the vector made with openssl's digest and a plain XOR.
TEST_F(EorEncryptTest, WholeArrayXorKnownAnswer) {
    Bytes data = Fixture("stream.bin");
    Bytes expected = Fixture("xor.stream.bin");
    ASSERT_EQ(data.size(), 5000u);
    EXPECT_EQ(cipher.EorBytes(data).data(), data.data());  // in place, the same array back
    EXPECT_EQ(data, expected);
    cipher.EorBytes(data);
    EXPECT_EQ(data, Fixture("stream.bin"));  // its own inverse
}

// Guards the range form's index rules: byteLen is an end index and keyStart offsets the key from
// byteStart, against an independently made vector.
TEST_F(EorEncryptTest, RangeXorKnownAnswer) {
    Bytes full = Fixture("stream.bin");
    Bytes data(full.begin(), full.begin() + 300);
    cipher.EorBytes(data, 17, 250, 9);
    EXPECT_EQ(data, Fixture("xor-range.stream300.bin"));
}

// Guards the download decoder's use of the range form: chunks of any sizes, each passed with its
// length as end index and the bytes before it as key start, give the whole-array result.
TEST_F(EorEncryptTest, ChunkedRangeXorEqualsWholeArrayXor) {
    const Bytes expected = Fixture("xor.stream.bin");
    std::mt19937 rng(7);
    const std::vector<std::vector<size_t>> fixedSplits = {{1, 31, 32, 33}, {2048, 2048}, {4999}, {5000}};
    for (int round = 0; round < 24; ++round) {
        Bytes stream = Fixture("stream.bin");
        std::vector<size_t> sizes;
        if (round < static_cast<int>(fixedSplits.size())) {
            sizes = fixedSplits[round];
        } else {
            for (size_t left = stream.size(); left > 0;) {
                size_t n = std::min<size_t>(left, std::uniform_int_distribution<size_t>(1, 700)(rng));
                sizes.push_back(n);
                left -= n;
            }
        }
        size_t offset = 0;
        for (size_t n : sizes) {
            if (offset >= stream.size()) break;
            n = std::min(n, stream.size() - offset);
            Bytes chunk(stream.begin() + offset, stream.begin() + offset + n);
            cipher.EorBytes(chunk, 0, static_cast<int64_t>(chunk.size()), static_cast<int64_t>(offset));
            std::copy(chunk.begin(), chunk.end(), stream.begin() + offset);
            offset += n;
        }
        if (offset < stream.size()) {  // the remainder of a fixed split
            Game::Crypto::MutableByteView rest(stream.data() + offset, stream.size() - offset);
            cipher.EorBytes(rest, 0, static_cast<int64_t>(rest.size()), static_cast<int64_t>(offset));
        }
        EXPECT_EQ(stream, expected) << "round " << round;
    }
}

// Guards the calls that have nothing to do: they change nothing and never index outside the array
// or the key (negative starts, empty ranges, starts past the end, no key, no data).
TEST_F(EorEncryptTest, RangeXorEdgeCases) {
    const Bytes original = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* name;
        int64_t start, end, keyStart;
        bool changes;
    };
    const Case cases[] = {
        {"start equal to end", 3, 3, 0, false},
        {"start past end", 5, 2, 0, false},
        {"start at array end", 8, 20, 0, false},
        {"negative start", -4, 6, 0, false},
        {"negative key start", 0, 6, -1, false},
        {"end beyond the array stops at its end", 6, 1000, 0, true},
        {"huge key start", 0, 8, INT64_MAX - 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes data = original;
        cipher.EorBytes(data, c.start, c.end, c.keyStart);
        EXPECT_EQ(data != original, c.changes);
        if (c.changes && c.start == 6) {
            EXPECT_EQ(Bytes(data.begin(), data.begin() + 6), Bytes(original.begin(), original.begin() + 6));
        }
    }
    Bytes empty;
    cipher.EorBytes(empty, 0, 10, 0);
    cipher.EorBytes(empty);
    EXPECT_TRUE(empty.empty());

    cipher.InitMd5Key(std::nullopt);  // no key: nothing changes, XOR mode off
    EXPECT_FALSE(cipher.IsXorEncrypt());
    Bytes data = original;
    cipher.EorBytes(data);
    cipher.EorBytes(data, 0, 8, 0);
    EXPECT_EQ(data, original);
}

// Guards the AES switches read from "AES_Hash_Config": exact, case-sensitive "true" flags, the XOR
// key on top of AES only for exactly "xor" with a key that is not "null", and the mode tests.
TEST_F(EorEncryptTest, SetAesFileHashSwitches) {
    struct Case {
        const char* name;
        json config;
        bool useEncrypt, xorMode, aesEncrypt, merge, nameHash;
    };
    const Case cases[] = {
        {"defaults", json::object(), false, false, false, false, false},
        {"encrypted bytes", {{"encryptBytes", "true"}}, true, false, true, false, false},
        {"flags are case-sensitive",
         {{"encryptBytes", "True"}, {"encryptMerge", "TRUE"}},
         false,
         false,
         false,
         false,
         false},
        {"merge and names",
         {{"encryptMerge", "true"}, {"encryptNames", "true"}},
         false,
         false,
         false,
         true,
         true},
        {"xor on top of aes",
         {{"encryptBytes", "true"}, {"encryptMethod", "xor"}, {"encryptXorKey", "paths-xor-key"}},
         true,
         true,
         false,
         false,
         false},
        {"method differs in case",
         {{"encryptBytes", "true"}, {"encryptMethod", "XOR"}, {"encryptXorKey", "k"}},
         true,
         false,
         true,
         false,
         false},
        {"xor key null",
         {{"encryptBytes", "true"}, {"encryptMethod", "xor"}, {"encryptXorKey", "null"}},
         true,
         false,
         true,
         false,
         false},
        {"xor needs encrypted bytes",
         {{"encryptMethod", "xor"}, {"encryptXorKey", "k"}},
         false,
         false,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cipher.ResetEncrypt();
        cipher.SetAesFileHash(json{{"AES_Hash_Config", c.config}, {"resHashMap", json::object()}});
        EXPECT_EQ(cipher.isUseEncrypt(), c.useEncrypt);
        EXPECT_EQ(cipher.IsXorEncrypt(), c.xorMode);
        EXPECT_EQ(cipher.IsAesEncrypt(), c.aesEncrypt);
        EXPECT_EQ(cipher.IsAesFileMerge(), c.merge);
        EXPECT_EQ(cipher.IsAesFileNameHash(), c.nameHash);
        EXPECT_EQ(ResourcePath::isEncrypt(), c.useEncrypt);
        EXPECT_EQ(ResourcePath::isAesEncrypt(), c.aesEncrypt);
    }
    // The XOR key on top of AES is the same key as InitMd5Key makes.
    cipher.ResetEncrypt();
    cipher.SetAesFileHash(
        json{{"AES_Hash_Config",
              {{"encryptBytes", "true"}, {"encryptMethod", "xor"}, {"encryptXorKey", "paths-xor-key"}}}});
    Bytes data = Fixture("stream.bin");
    cipher.EorBytes(data);
    EXPECT_EQ(data, Fixture("xor.stream.bin"));
}

// Guards the hand-over to the paths (name map, merge names) and that a reset keeps the name map for
// resource key texts while every mode test turns false.
TEST_F(EorEncryptTest, NameMapAndMergeNamesReachThePaths) {
    ResourcePath::mergeBundleFolderName = "Android";
    cipher.SetAesFileHash(json{{"AES_Hash_Config",
                                {{"encryptNames", "true"},
                                 {"encryptMerge", "true"},
                                 {"mergeBundleFolderName", "B"},
                                 {"mergeSettingFolderName", "null"},
                                 {"mergeOtherFolderName", "O"}}},
                               {"resHashMap", {{"lua/luacore", "a1b2c3d4"}, {"n", 5}}}});
    EXPECT_EQ(ResourcePath::GetAesHashName("lua/luacore"), "a1b2c3d4");
    EXPECT_EQ(cipher.GetResHashKey("lua/luacore", ".assetbundle"), "a1b2c3d4");
    EXPECT_EQ(cipher.GetResHashKey("n", std::nullopt), "5");
    EXPECT_EQ(cipher.GetResHashKey("ui/none", std::nullopt), "ui/none");
    EXPECT_EQ(ResourcePath::mergeBundleFolderName, "B");
    EXPECT_EQ(ResourcePath::mergeOtherFolderName, "O");

    cipher.ResetEncrypt();
    EXPECT_FALSE(cipher.isUseEncrypt() || cipher.IsXorEncrypt() || cipher.IsAesEncrypt() ||
                 cipher.IsAesFileMerge() || cipher.IsAesFileNameHash());
    EXPECT_FALSE(cipher.hasMd5Key());
    EXPECT_EQ(cipher.GetResHashKey("lua/luacore", std::nullopt), "a1b2c3d4");
}

// Guards the failures that end the game-setting read: no "AES_Hash_Config" object, or name hashing
// without a top-level "resHashMap". A JSON null map is no failure and sets no map.
TEST_F(EorEncryptTest, MissingSettingObjectsThrow) {
    EXPECT_THROW(cipher.SetAesFileHash(json{{"Hash_Config", json::object()}}), std::runtime_error);
    EXPECT_THROW(cipher.SetAesFileHash(json::array()), std::runtime_error);
    EXPECT_THROW(cipher.SetAesFileHash(json{{"AES_Hash_Config", {{"encryptNames", "true"}}}}),
                 std::runtime_error);
    EXPECT_NO_THROW(cipher.SetAesFileHash(
        json{{"AES_Hash_Config", {{"encryptNames", "true"}}}, {"resHashMap", nullptr}}));
    EXPECT_EQ(ResourcePath::GetAesHashName("lua/luacore"), "lua/luacore");
}

// Guards DecodeBytes in each mode: XOR wins, AES decrypts with the resource key text from the name
// map (openssl vector), a wrong key gives none with an error line that holds no key, no mode passes
// the bytes through.
TEST_F(EorEncryptTest, DecodeBytesPerMode) {
    if (!DefaultFiller()) GTEST_SKIP() << "fixtures use the default key filler";
    EXPECT_EQ(cipher.DecodeBytes(Fixture("xor.stream.bin"), "lua/luacore", std::nullopt),
              std::optional<Bytes>(Fixture("stream.bin")));

    cipher.ResetEncrypt();
    cipher.SetAesFileHash(json{{"AES_Hash_Config", {{"encryptBytes", "true"}, {"encryptNames", "true"}}},
                               {"resHashMap", {{"lua/luacore", "a1b2c3d4"}}}});
    EXPECT_EQ(cipher.DecodeBytes(Fixture("aes-res.stream.bin"), "lua/luacore", ".assetbundle"),
              std::optional<Bytes>(Fixture("stream.bin")));
    EXPECT_FALSE(cipher.DecodeBytes(Fixture("aes-res.stream.bin"), "ui/other", std::nullopt).has_value());
    EXPECT_TRUE(log.Has(vessa::LogType::Error, "DecryptBytes Error:\n"));
    for (const auto& e : log.entries()) EXPECT_EQ(e.message.find("ui/other"), std::string::npos);

    cipher.ResetEncrypt();
    EXPECT_EQ(cipher.DecodeBytes(Bytes{1, 2, 3}, "x", std::nullopt), std::optional<Bytes>(Bytes{1, 2, 3}));
}

// Guards the XOR file decode: the vector over several 2048-byte chunks, the same file as input and
// output (the input used to be deleted before it was read), and a missing input doing nothing.
TEST_F(EorEncryptTest, DecodeFileToFile) {
    std::string in = Scratch("enc/luacore.assetbundle");
    std::string out = Scratch("dec/luacore.assetbundle");
    WriteFile(in, Fixture("xor.stream.bin"));
    fs::create_directories(fs::path(out).parent_path());
    WriteFile(out, Bytes(9000, 0xAA));  // a longer old copy: nothing of it may remain
    cipher.DecodeEorBytesFileToFile(in, out);
    EXPECT_EQ(ReadFile(out), Fixture("stream.bin"));
    EXPECT_EQ(ReadFile(in), Fixture("xor.stream.bin"));

    cipher.DecodeEorBytesFileToFile(in, in);
    EXPECT_EQ(ReadFile(in), Fixture("stream.bin"));
    EXPECT_EQ(std::distance(fs::directory_iterator(fs::path(in).parent_path()), fs::directory_iterator()), 1);

    cipher.DecodeEorBytesFileToFile(Scratch("enc/missing"), out);
    EXPECT_EQ(ReadFile(out), Fixture("stream.bin"));
    EXPECT_EQ(log.Count(vessa::LogType::Error, "DecodeEorBytesFile error"), 0u);
}

// Guards against a failed decode leaving a file behind: an output folder that does not exist fails
// with an error line naming both paths, and nothing (not even a temporary file) is created.
TEST_F(EorEncryptTest, FailedDecodeLeavesNoOutput) {
    std::string in = Scratch("enc/a.bin");
    WriteFile(in, Fixture("xor.stream.bin"));
    std::string out = Scratch("missing/a.bin");
    cipher.DecodeEorBytesFileToFile(in, out);
    EXPECT_FALSE(fs::exists(fs::path(out).parent_path()));
    EXPECT_EQ(log.Count(vessa::LogType::Error, "DecodeEorBytesFile error: " + in + " " + out + " "), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(Scratch("")), fs::directory_iterator()), 1);  // enc/ only
    EXPECT_EQ(ReadFile(in), Fixture("xor.stream.bin"));
}

}  // namespace
}  // namespace paths_test
