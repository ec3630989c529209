#pragma once
// The binary form of records for the generic file helpers and the image cache: CBOR of the
// record's JSON form together with the record's type name. Reading checks the type name and
// every field; no type is ever chosen from the file's content.
#include <stdexcept>
#include <string>

#include "foundation/serialization/JsonRecord.hpp"
#include "platform/crypto/Bytes.hpp"

namespace kq::lib {

// The stored bytes are not a record of the asked type.
class SerializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class BinaryFormatter {
public:
    template <class T>
    crypto::Bytes Serialize(const T& value) const {
        serialization::Json envelope = serialization::Json::object();
        envelope["type"] = serialization::JsonRecord::TypeName<T>();
        envelope["data"] = serialization::JsonRecord::ToJsonValue(value);
        return serialization::Json::to_cbor(envelope);
    }

    // Throws SerializationException when the bytes are not CBOR, name another type, or hold
    // a field of the wrong kind.
    template <class T>
    T Deserialize(const crypto::Bytes& bytes) const {
        const serialization::Json data = Open(bytes, serialization::JsonRecord::TypeName<T>());
        auto value = serialization::JsonRecord::FromJsonValue<T>(data);
        if (!value) throw SerializationException("the stored " + serialization::JsonRecord::TypeName<T>() + " has invalid fields");
        return std::move(*value);
    }

private:
    // The "data" member of a well-formed envelope of `typeName`.
    static serialization::Json Open(const crypto::Bytes& bytes, const std::string& typeName);
};

class BinaryFormatterUtils {
public:
    // The shared serialiser, created on first use.
    static const BinaryFormatter& GetBinaryFormatter();
};

}  // namespace kq::lib
