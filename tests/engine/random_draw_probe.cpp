// Draws one number from 1 to 2147483647 through the process's own random source, seeded as
// the window's creation handler seeds it, and prints it. Tests start it many times, in a row
// and side by side, to show that separate processes never repeat each other's draws.
#include <cstdio>

#include "engine/random.h"
#include "engine/tick_count.h"

int main() {
  using namespace tavrilo;
  const auto first = static_cast<double>(RandomBetween(123456, 976345));
  const auto second = static_cast<double>(RandomBetween(123456, 976345));
  const double sum = static_cast<double>(static_cast<std::int32_t>(TickCount())) + first + second;
  SeedRandom(static_cast<std::uint32_t>(static_cast<std::int64_t>(sum)));
  std::printf("%lld\n", static_cast<long long>(RandomBetween(1, 2147483647)));
  return 0;
}
