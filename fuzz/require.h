#pragma once

#include <cstdio>
#include <cstdlib>

namespace tavrilo::fuzz {

// Stops the run with a finding when a property does not hold.
inline void Require(bool holds, const char* property) {
  if (!holds) {
    std::fprintf(stderr, "property broken: %s\n", property);
    std::abort();
  }
}

}  // namespace tavrilo::fuzz
