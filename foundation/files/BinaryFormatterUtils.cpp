/*
 * Checks the envelope around a stored record before its fields are read, and supplies the one
 * stateless formatter that callers share.
 */
#include "foundation/files/BinaryFormatterUtils.hpp"

namespace kq::lib {

serialization::Json BinaryFormatter::Open(const crypto::Bytes& bytes, const std::string& typeName) {
    // The flags demand that the whole input is one CBOR value and report bad input as a discarded
    // value, which becomes a SerializationException below.
    serialization::Json envelope = serialization::Json::from_cbor(bytes, true, false);
    if (envelope.is_discarded() || !envelope.is_object()) throw SerializationException("the stored data is not a serialised object");
    const auto type = envelope.find("type");
    const auto data = envelope.find("data");
    if (type == envelope.end() || !type->is_string() || data == envelope.end())
        throw SerializationException("the stored data is not a serialised object");
    // Compared before the data is handed out, so a record of another type never reaches the field
    // reader.
    if (type->get<std::string>() != typeName)
        throw SerializationException("the stored object is a " + type->get<std::string>() + ", not a " + typeName);
    return std::move(*data);
}

const BinaryFormatter& BinaryFormatterUtils::GetBinaryFormatter() {
    static const BinaryFormatter formatter;
    return formatter;
}

}  // namespace kq::lib
