#pragma once
// Reading a server function's result (the text of its FunctionResult) into a record, for input
// from outside: a text that is not a JSON object, a value of the wrong type or out of range, or an
// encoded member that cannot be decoded gives no record and the reason, never an exception.
// Logging is the sender's: it knows the call and words its own warning.
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::qb::playfab {

template <class T>
struct FunctionResultRead {
    std::optional<T> Record;
    std::string Error;  // why there is no record; empty when there is one

    explicit operator bool() const { return Record.has_value(); }
};

// Records with members to decode after reading declare `bool AfterRead(std::string& error)`.
template <class T>
concept HasAfterRead = requires(T& record, std::string& error) {
    { record.AfterRead(error) } -> std::same_as<bool>;
};

template <class T>
FunctionResultRead<T> ReadFunctionResult(std::string_view text) {
    namespace ser = lib::serialization;
    FunctionResultRead<T> out;
    const std::string typeName = ser::JsonRecord::TypeName<T>();
    const ser::Json json = ser::Json::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) {
        out.Error = typeName + ": the text is not valid JSON";
        return out;
    }
    if (!json.is_object()) {
        out.Error = typeName + ": expected an object, found " + json.type_name();
        return out;
    }
    T record{};
    try {
        ser::JsonCodec<T>::Read(json, record);
        if constexpr (HasAfterRead<T>) {
            std::string error;
            if (!record.AfterRead(error)) {
                out.Error = typeName + ": " + error;
                return out;
            }
        }
    } catch (const ser::JsonReadError& e) {
        out.Error = typeName + ": " + (e.Path().empty() ? std::string(e.what()) : e.Path() + ": " + e.what());
        return out;
    } catch (const std::exception& e) {
        out.Error = typeName + ": " + e.what();
        return out;
    }
    out.Record = std::move(record);
    return out;
}

// Decodes an `...Encoded` member: an empty text leaves the target absent; anything else must read
// as the record.
template <class T>
bool DecodeEncodedMember(const std::string& text, const char* member, std::optional<T>& target, std::string& error) {
    target.reset();
    if (text.empty()) return true;
    auto read = ReadFunctionResult<T>(text);
    if (!read) {
        error = std::string(member) + ": " + read.Error;
        return false;
    }
    target = std::move(read.Record);
    return true;
}

}  // namespace kq::qb::playfab
