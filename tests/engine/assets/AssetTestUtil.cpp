#include "tests/engine/assets/AssetTestUtil.h"

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <random>
#include <thread>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace vessa::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    static std::atomic<int> n{0};
    path_ = fs::temp_directory_path() /
            ("vessa_assets_" + std::to_string(::getpid()) + "_" + std::to_string(n.fetch_add(1)));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void WriteFile(const fs::path& file, const std::vector<uint8_t>& bytes) {
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WriteFile(const fs::path& file, const std::string& text) {
    WriteFile(file, Bytes(text));
}

std::vector<uint8_t> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

namespace {
void Append(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    auto* p = static_cast<uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
}  // namespace

std::vector<uint8_t> MakePng(int w, int h, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    stbi_write_png_to_func(Append, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

std::vector<uint8_t> MakeJpeg(int w, int h, const std::vector<uint8_t>& rgb, int quality) {
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(Append, &out, w, h, 3, rgb.data(), quality);
    return out;
}

std::vector<uint8_t> MakeWav16(int channels, int frequency, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    uint32_t dataLen = uint32_t(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    put32(36 + dataLen);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1);
    put16(uint16_t(channels));
    put32(uint32_t(frequency));
    put32(uint32_t(frequency * channels * 2));
    put16(uint16_t(channels * 2));
    put16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put32(dataLen);
    for (int16_t s : samples) put16(uint16_t(s));
    return out;
}

std::vector<uint8_t> WordBytes(size_t size, uint32_t seed) {
    static const char* const words[] = {"local ", "function ", "return ", "end\n", "self.",
                                        "value ", "= ",        "nil ",    "if ",   "then ",
                                        "table ", "id ",       "42 ",     "{ ",    "} "};
    std::mt19937 rng(seed);
    std::vector<uint8_t> out;
    out.reserve(size + 16);
    while (out.size() < size) {
        const char* w = words[rng() % std::size(words)];
        out.insert(out.end(), w, w + std::strlen(w));
    }
    out.resize(size);
    return out;
}

LogCapture::LogCapture() {
    id_ = Logger::AddMainThreadCallback([this](const std::string& msg, const std::string&, LogType type) {
        if (type == LogType::Error || type == LogType::Exception) errors.push_back(msg);
        if (type == LogType::Warning) warnings.push_back(msg);
    });
}

LogCapture::~LogCapture() {
    Logger::RemoveCallback(id_);
}

bool LogCapture::Has(const std::string& part) const {
    for (auto* list : {&errors, &warnings})
        for (auto& m : *list)
            if (m.find(part) != std::string::npos) return true;
    return false;
}

bool AssetTest::StepUntil(const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        player.Step(1.0 / 60.0);
        std::this_thread::yield();  // let the worker run; frames themselves cost next to nothing
    }
    return done();
}

}  // namespace vessa::test
