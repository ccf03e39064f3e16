// The figures of practice, as the screen, the log and the record give them: speed from the keys
// and the time they took, accuracy from the keys taken and missed.
#pragma once

#include <climits>

namespace gt {

// round((keys - 1) × 60,000 / max(ms, 1,000)), half up: the first key starts the clock, so it
// is not counted; 0 for a single key or none.
inline int keys_per_minute(long long keys, long long ms) {
  if (keys <= 1) return 0;
  const long long time = ms > 1000 ? ms : 1000;
  const long long per_minute = (2 * (keys - 1) * 60'000 + time) / (2 * time);
  return per_minute > INT_MAX ? INT_MAX : static_cast<int>(per_minute);
}

// keys / (keys + misses) in tenths of a percent, half up; -1 when nothing was typed.
inline int accuracy_permille(long long keys, long long misses) {
  const long long typed = keys + misses;
  if (typed <= 0) return -1;
  return static_cast<int>((2000 * keys + typed) / (2 * typed));
}

}  // namespace gt
