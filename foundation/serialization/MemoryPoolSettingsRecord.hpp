#pragma once
// The JSON form of the container's pool settings: {"InitialSize", "MaxSize", "ExpandMethod"}, the
// expand method as its integer; a missing member keeps its default.
#include "foundation/serialization/JsonRecord.hpp"
#include "platform/di/MemoryPoolSettings.hpp"

namespace di {

QB_JSON_RECORD(MemoryPoolSettings, InitialSize, MaxSize, ExpandMethod)

}  // namespace di
