#pragma once
// The JSON serialiser of plain records. A record lists its fields once, beside its type:
//
//     struct LevelEntry { std::string id; int stars = 0; BubbleColor color = BubbleColor::None; };
//     QB_JSON_RECORD(LevelEntry, id, stars, color)
//
// (at namespace scope, in the record's namespace). Fields are written in that order under
// their own names, enumerations as integers. Reading ignores unknown members and overwrites
// only the members present; a missing member keeps its value. A value of the wrong type or
// out of range, or text that is not JSON, gives a logged error and no object: nothing here
// throws to the caller.
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>

#include "foundation/serialization/JsonCodec.hpp"

#define QB_JSON_RECORD_VISIT_FIELD(field) visitor(#field, record.field);

#define QB_JSON_RECORD(Type, ...)                                                                \
    [[maybe_unused]] inline constexpr const char* QbJsonTypeName(const Type*) { return #Type; } \
    template <class QbVisitor>                                                                   \
    void QbJsonVisit(Type& record, QbVisitor&& visitor) {                                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QB_JSON_RECORD_VISIT_FIELD, __VA_ARGS__))       \
    }                                                                                            \
    template <class QbVisitor>                                                                   \
    void QbJsonVisit(const Type& record, QbVisitor&& visitor) {                                  \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(QB_JSON_RECORD_VISIT_FIELD, __VA_ARGS__))       \
    }

namespace kq::lib::serialization {

class JsonRecord {
public:
    // The record's declared name (other value types: the compiler's type name).
    template <class T>
    static std::string TypeName() {
        if constexpr (JsonRecordType<T>) return QbJsonTypeName(static_cast<const T*>(nullptr));
        else return typeid(T).name();
    }

    template <class T>
    static Json ToJsonValue(const T& value) {
        Json j;
        JsonCodec<T>::Write(j, value);
        return j;
    }

    // Compact JSON text (indent >= 0 for a pretty one). Invalid UTF-8 in texts is replaced.
    template <class T>
    static std::string ToJson(const T& value, int indent = -1) {
        return ToJsonValue(value).dump(indent, ' ', false, Json::error_handler_t::replace);
    }

    // A new object from its default, with the JSON's members read onto it.
    template <class T>
    static std::optional<T> FromJsonValue(const Json& j) {
        T value{};
        if (!FromJsonValueOverwrite(j, value)) return std::nullopt;
        return value;
    }

    template <class T>
    static std::optional<T> FromJson(std::string_view text) {
        const auto j = Parse<T>(text);
        if (!j) return std::nullopt;
        return FromJsonValue<T>(*j);
    }

    // Reads onto an existing object. On failure the object is left as it was. Where a record is
    // read from the top of a text, the text must hold an object (a nested null reads as defaults).
    template <class T>
    static bool FromJsonValueOverwrite(const Json& j, T& target) {
        if constexpr (JsonRecordType<T>) {
            if (!j.is_object()) {
                LogReadError(TypeName<T>(), std::string("expected an object, found ") + j.type_name());
                return false;
            }
        }
        T copy = target;
        try {
            JsonCodec<T>::Read(j, copy);
        } catch (const JsonReadError& e) {
            LogReadError(TypeName<T>(), e.Path().empty() ? e.what() : e.Path() + ": " + e.what());
            return false;
        }
        target = std::move(copy);
        return true;
    }

    template <class T>
    static bool FromJsonOverwrite(std::string_view text, T& target) {
        const auto j = Parse<T>(text);
        return j && FromJsonValueOverwrite(*j, target);
    }

    // A copy made through the JSON form: only the serialised fields are carried over.
    template <class T>
    static T DeepCopy(const T& value) {
        T copy{};
        JsonCodec<T>::Read(ToJsonValue(value), copy);  // our own output always reads back
        return copy;
    }

    // Parses text; a syntax error logs and gives none.
    template <class T>
    static std::optional<Json> Parse(std::string_view text) {
        Json j = Json::parse(text.begin(), text.end(), nullptr, false);
        if (j.is_discarded()) {
            LogReadError(TypeName<T>(), "the text is not valid JSON");
            return std::nullopt;
        }
        return j;
    }

    static void LogReadError(const std::string& typeName, const std::string& reason);
};

}  // namespace kq::lib::serialization
