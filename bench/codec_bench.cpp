// Speed of the GB18030 codec on a full results box (100,000 bytes) of three kinds of text.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "codec/gb18030.h"

namespace {

constexpr std::size_t kBoxBytes = 100000;

// Draw results, Chinese text, and a mix with four-byte characters, each cut to a full box.
std::u16string Text(int kind) {
  static const std::u16string pieces[] = {u"1234/", u"抽号结果已抽取", u"7/抽\u00A0😀𠀀/"};
  std::u16string text;
  while (tavrilo::EncodeGb18030(text).size() < kBoxBytes) text += pieces[kind];
  return text;
}

void BM_Gb18030Encode(benchmark::State& state) {
  const std::u16string text = Text(static_cast<int>(state.range(0)));
  for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(tavrilo::EncodeGb18030(text));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(tavrilo::EncodeGb18030(text).size()));
}

void BM_Gb18030Decode(benchmark::State& state) {
  const std::string bytes = tavrilo::EncodeGb18030(Text(static_cast<int>(state.range(0))));
  for ([[maybe_unused]] auto _ : state) benchmark::DoNotOptimize(tavrilo::DecodeGb18030(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

BENCHMARK(BM_Gb18030Encode)->ArgName("digits_chinese_mixed")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Gb18030Decode)->ArgName("digits_chinese_mixed")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

}  // namespace
