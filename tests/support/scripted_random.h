#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/random.h"

namespace tavrilo::testing {

// A random source that hands out a fixed list of words in order, so a test can say exactly
// which word a routine must throw away and which one decides. Running out of words throws.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<std::uint64_t> words) : words_(std::move(words)) {}

  std::uint64_t Next() override {
    if (taken_ == words_.size()) throw std::out_of_range("scripted random words used up");
    return words_[taken_++];
  }
  void Seed(std::uint32_t /*seed*/) override {}

  // How many words have been handed out.
  std::size_t Taken() const { return taken_; }

 private:
  std::vector<std::uint64_t> words_;
  std::size_t taken_ = 0;
};

}  // namespace tavrilo::testing
