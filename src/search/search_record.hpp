#pragma once

#include <cstdint>

namespace zemparoline::search {

// An engine's search record, one for the whole run, with the integers of the search (found,
// target, current, bestDistance, closest) Int wide. The row is 16 bits in every engine.
template <typename Int>
struct SearchRecord {
  Int found = 0;
  Int target = 0;
  Int current = 0;
  Int bestDistance = 0;
  Int closest = 0;
  std::int16_t firstStepRow = 0;
  float startTime = 0.0F;
};

// The records of the two engines: SearchState of the narrow one, WideSearchState of the wide.
using NarrowRecord = SearchRecord<std::int16_t>;
using WideRecord = SearchRecord<std::int32_t>;

}  // namespace zemparoline::search
