// The cap VSK_SIMD puts on the processor's vector instructions.
#include <gtest/gtest.h>

#include "host/cpu_features.h"

namespace {

using host::CappedFeatures;
using host::CpuFeatures;
using host::SimdLevel;

// Runs CappedFeatures over a table of found features and limit words. A limit can lower the SIMD
// level but not raise it: "avx2" on a kSsse3 processor stays at kSsse3. A null limit and the
// unknown word "fast" change nothing, while "scalar" clears clmul as well.
TEST(CpuFeatures, TheVariableOnlyEverTakesAway) {
  const CpuFeatures best{SimdLevel::kAvx2, true};
  const CpuFeatures plain{SimdLevel::kSsse3, false};
  struct Case {
    CpuFeatures found;
    const char* limit;
    SimdLevel simd;
    bool clmul;
  } cases[] = {
      {best, nullptr, SimdLevel::kAvx2, true},    {best, "avx2", SimdLevel::kAvx2, true},
      {best, "ssse3", SimdLevel::kSsse3, true},   {best, "scalar", SimdLevel::kScalar, false},
      {best, "fast", SimdLevel::kAvx2, true},     {plain, "avx2", SimdLevel::kSsse3, false},
      {plain, "scalar", SimdLevel::kScalar, false},
  };
  for (const Case& c : cases) {
    const CpuFeatures capped = CappedFeatures(c.found, c.limit);
    // Streaming a null char pointer is undefined, so the unset case needs a word of its own.
    EXPECT_EQ(capped.simd, c.simd) << (c.limit ? c.limit : "unset");
    EXPECT_EQ(capped.clmul, c.clmul) << (c.limit ? c.limit : "unset");
  }
}

}  // namespace
