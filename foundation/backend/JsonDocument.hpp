#pragma once
// Record fields that hold any JSON document as it stands (a server function's argument, a player
// event's body) and records without fields, which travel as the empty object "{}".
#include <type_traits>

#include "foundation/serialization/JsonCodec.hpp"

namespace kq::lib::backend {

struct JsonDocument {
    serialization::Json Value;  // null when absent

    bool operator==(const JsonDocument&) const = default;
};

// Base of the records that carry no field.
struct EmptyRecord {
    bool operator==(const EmptyRecord&) const = default;
};

}  // namespace kq::lib::backend

namespace kq::lib::serialization {

template <>
struct JsonCodec<backend::JsonDocument> {
    static void Write(Json& j, const backend::JsonDocument& v) { j = v.Value; }
    static void Read(const Json& j, backend::JsonDocument& v) { v.Value = j; }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_base_of_v<backend::EmptyRecord, T> && !JsonRecordType<T>>> {
    static void Write(Json& j, const T&) { j = Json::object(); }
    static void Read(const Json& j, T&) {
        if (!j.is_null() && !j.is_object()) detail::Fail(std::string("expected an object, found ") + detail::KindOf(j));
    }
};

}  // namespace kq::lib::serialization
