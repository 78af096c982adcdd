// RecordContains on arbitrary records against the plain search of "/n/" in "/" + record at
// character starts, and against the numbers the record scan reports (which the candidate
// pool relies on to leave drawn numbers out).

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/draw_record.h"
#include "fuzz/require.h"
#include "tests/support/reference.h"

namespace {

std::vector<std::int32_t> SortedUnique(std::vector<std::int32_t> numbers) {
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tavrilo;
  FuzzedDataProvider input(data, size);
  const auto asked = input.ConsumeIntegral<std::int32_t>();
  const std::string record = input.ConsumeRemainingBytesAsString();

  std::vector<std::int32_t> scanned;
  ForEachRecordedNumber(record, [&](std::int32_t n) { scanned.push_back(n); });
  const auto visited = SortedUnique(std::move(scanned));
  const auto recorded = reference::RecordedReference(record);
  fuzz::Require(visited == SortedUnique(recorded), "the scan visits exactly the recorded numbers");

  // Every search costs a pass over the record, so the probes are the number the input asks
  // about and up to four recorded numbers spread over the record, each with its near misses.
  std::vector<std::int32_t> probes{asked};
  const std::size_t step = recorded.size() / 4 + 1;
  for (std::size_t i = 0; i < recorded.size(); i += step) {
    const std::int64_t wide = recorded[i];
    for (const std::int64_t near : {wide, wide - 1, wide + 1, wide * 10, -wide}) {
      if (near >= INT32_MIN && near <= INT32_MAX) probes.push_back(static_cast<std::int32_t>(near));
    }
  }
  const auto starts = reference::CharacterStarts(record);
  const auto probed = SortedUnique(std::move(probes));
  for (const std::int32_t n : probed) {
    const bool contained = RecordContains(record, n);
    fuzz::Require(contained == reference::ContainsReference(record, starts, n), "RecordContains matches the plain search");
    fuzz::Require(contained == std::binary_search(visited.begin(), visited.end(), n),
                  "RecordContains agrees with the scan");
  }
  return 0;
}
