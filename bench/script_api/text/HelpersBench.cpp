// Costs of the text helpers that scripts call in loops: UTF-16 positions on long texts, regular
// expressions (compiled on every call), and the URL and HTML encoders.
#include <benchmark/benchmark.h>

#include <string>

#include "script_api/text/StringHelper.h"
#include "script_api/text/WebText.h"

namespace {

using namespace Game::Vek;

std::string MixedText(std::size_t repeats) {
    std::string text;
    for (std::size_t i = 0; i < repeats; ++i) text += "abc \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x8E\xAE, ";
    return text + "needle";
}

void BM_StringHelperIndexOf(benchmark::State& state) {
    const std::string text = MixedText(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(StringHelper::IndexOf(text, "needle"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_StringHelperIndexOf)->Arg(16)->Arg(1024);

void BM_StringHelperSubString(benchmark::State& state) {
    const std::string text = MixedText(64);
    for (auto _ : state) benchmark::DoNotOptimize(StringHelper::SubString(text, 100, 50));
}
BENCHMARK(BM_StringHelperSubString);

void BM_RegexReplace(benchmark::State& state) {
    const std::string text = MixedText(16);
    for (auto _ : state) benchmark::DoNotOptimize(StringHelper::RegexReplace(text, "(?<w>[a-z]+)", "<${w}>"));
}
BENCHMARK(BM_RegexReplace);

void BM_UrlEncode(benchmark::State& state) {
    const std::string text = MixedText(64);
    for (auto _ : state) benchmark::DoNotOptimize(WebText::UrlEncode(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_UrlEncode);

void BM_HtmlDecode(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 64; ++i) text += "Tom &amp; Jerry &eacute;&#233;&#x1F3AE; ";
    for (auto _ : state) benchmark::DoNotOptimize(WebText::HtmlDecode(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_HtmlDecode);

}  // namespace
