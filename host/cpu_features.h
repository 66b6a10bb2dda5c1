// The vector instructions this processor offers the codecs, found once at
// run time, less those the environment variable VSK_SIMD holds back.
#pragma once

namespace host {

// Each level includes the ones below it. VSK_SIMD=scalar, =ssse3 or =avx2
// caps what is used (tests run every path this way); unset, or any other
// value, leaves the processor's best.
enum class SimdLevel { kScalar, kSsse3, kAvx2 };

struct CpuFeatures {
  SimdLevel simd = SimdLevel::kScalar;
  bool clmul = false;  // carry-less multiply (PCLMULQDQ), never below the SSSE3 level
};

const CpuFeatures& Cpu();

// What a cap named by `limit` (VSK_SIMD's value, or null) leaves of `found`.
CpuFeatures CappedFeatures(CpuFeatures found, const char* limit);

}  // namespace host
