/*
 * Lets a test suite run once per instruction set, with the set's kernels looked up before each
 * test and its name used in output and test names.
 */
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "search/lane_kernels.hpp"

namespace zemparoline::search {

// Tests that run once per instruction set, skipped where it does not run.
class OnEachInstructionSet : public ::testing::TestWithParam<InstructionSet> {
 protected:
  // Skipping here keeps the test body from running, so kernels() never dereferences null there.
  void SetUp() override {
    kernels_ = kernelsFor(GetParam());
    if (kernels_ == nullptr) {
      GTEST_SKIP() << "this processor or build has no " << nameOf(GetParam()) << " kernels";
    }
  }

  [[nodiscard]] const LaneKernels& kernels() const { return *kernels_; }

 private:
  const LaneKernels* kernels_ = nullptr;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the enum's namespace.
inline void PrintTo(InstructionSet set, std::ostream* out) {
  *out << nameOf(set);
}

struct InstructionSetName {
  std::string operator()(const ::testing::TestParamInfo<InstructionSet>& set) const {
    return std::string(nameOf(set.param));
  }
};

}  // namespace zemparoline::search
