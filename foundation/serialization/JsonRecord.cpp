#include "foundation/serialization/JsonRecord.hpp"

#include "platform/engine/Log.hpp"

namespace kq::lib::serialization {

void JsonRecord::LogReadError(const std::string& typeName, const std::string& reason) {
    // Only the type and the field path: the values may be protected records.
    engine::Log::Error("[JsonRecord] Cannot read " + typeName + ": " + reason);
}

}  // namespace kq::lib::serialization
