// Feature detection through the compiler's CPU model, once per process.
#include "host/cpu_features.h"

#include <cstdlib>
#include <string_view>

namespace host {
namespace {

CpuFeatures Detect() {
  CpuFeatures found;
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("ssse3")) found.simd = SimdLevel::kSsse3;
  // The check includes the operating system's saving of the wide registers.
  if (found.simd == SimdLevel::kSsse3 && __builtin_cpu_supports("avx2")) found.simd = SimdLevel::kAvx2;
  found.clmul = found.simd != SimdLevel::kScalar && __builtin_cpu_supports("pclmul");
#endif
  return found;
}

}  // namespace

CpuFeatures CappedFeatures(CpuFeatures found, const char* limit) {
  if (limit == nullptr) return found;
  const std::string_view cap = limit;
  SimdLevel most = found.simd;
  if (cap == "scalar") most = SimdLevel::kScalar;
  else if (cap == "ssse3") most = SimdLevel::kSsse3;
  if (found.simd > most) found.simd = most;
  if (found.simd == SimdLevel::kScalar) found.clmul = false;
  return found;
}

const CpuFeatures& Cpu() {
  static const CpuFeatures features = CappedFeatures(Detect(), std::getenv("VSK_SIMD"));
  return features;
}

}  // namespace host
