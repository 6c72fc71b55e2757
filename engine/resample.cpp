#include "resample.h"

#include <cstring>

#include "vector_clones.h"

VECTOR_CLONES
void InterpolateValues(const Batch& batch, double periodIn, double* values) {
  for (int i = 0; i < batch.size; ++i) {
    double e = (batch.clockIn[i] - batch.clockOut[i]) / periodIn;  // weight of the earlier value
    values[i] = (1 - e) * batch.values[i][1] + e * batch.values[i][0];
  }
}

// Two samples at a time, four sums side by side, each summing its terms in
// FilterValue's order.
VECTOR_CLONES
void FilterBatch(const FirRow& row, const double* window, std::int64_t origin, Batch& batch) {
  auto oldest = [&](int i) { return window + (static_cast<std::int64_t>(batch.later[i]) - origin - kFirTaps); };
  int i = 0;
#if defined(__GNUC__)
  using Double2 = double __attribute__((vector_size(16)));
  using Double4 = double __attribute__((vector_size(32)));
  // Two neighbouring raw values of each of the two samples.
  auto load = [](const double* a, const double* b, Double4& both) {
    Double2 low, high;
    std::memcpy(&low, a, sizeof low);
    std::memcpy(&high, b, sizeof high);
    both = __builtin_shufflevector(low, high, 0, 1, 2, 3);
  };
  Double4 c[kFirTaps / 2];
  for (int k = 0; k < kFirTaps / 2; ++k) c[k] = Double4{row[k], row[k], row[k], row[k]};
  for (; i + 1 < batch.size; i += 2) {
    const double* a = oldest(i);
    const double* b = oldest(i + 1);
    Double4 sum = {0.0, 0.0, 0.0, 0.0};
    for (int k = 0; k < kFirTaps / 2; ++k) {
      Double4 older, newer;
      load(a + k, b + k, older);
      load(a + kFirTaps - 1 - k, b + kFirTaps - 1 - k, newer);
      sum += (older + newer) * c[k];
    }
    // The four lanes are the two samples' pairs, side by side in the batch.
    std::memcpy(reinterpret_cast<unsigned char*>(batch.values) + i * sizeof batch.values[0], &sum, sizeof sum);
  }
#endif
  for (; i < batch.size; ++i) {
    const double* a = oldest(i);
    batch.values[i][0] = FilterValue(row, a);
    batch.values[i][1] = FilterValue(row, a + 1);
  }
}

const FirRow* ChooseFilter(std::uint32_t sampleRate) {
  if (sampleRate <= 8000) return nullptr;
  if (sampleRate <= 11025) return &FirCoefficients[0];
  if (sampleRate <= 16000) return &FirCoefficients[1];
  if (sampleRate <= 22050) return &FirCoefficients[2];
  if (sampleRate <= 32000) return &FirCoefficients[3];
  return &FirCoefficients[4];
}

