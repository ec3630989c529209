#pragma once
// Arrays as JSON: the array is the only field of a wrapper record, {"array":[...]}, each
// element written by the record layer (enumerations as integers).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/serialization/JsonRecord.hpp"

namespace kq::lib {

class JsonUtilityHelper {
public:
    static constexpr const char* ArrayField = "array";

    template <class T>
    static std::string ArrayToJson(const std::vector<T>& array) {
        serialization::Json wrapper = serialization::Json::object();
        wrapper[ArrayField] = serialization::JsonRecord::ToJsonValue(array);
        return wrapper.dump(-1, ' ', false, serialization::Json::error_handler_t::replace);
    }

    // The array, or none (with a logged error) for text that is not such a wrapper or holds
    // an element of the wrong kind.
    template <class T>
    static std::optional<std::vector<T>> ArrayFromJson(std::string_view json) {
        const auto parsed = serialization::JsonRecord::Parse<std::vector<T>>(json);
        if (!parsed) return std::nullopt;
        const auto member = parsed->is_object() ? parsed->find(ArrayField) : parsed->end();
        if (!parsed->is_object() || member == parsed->end() || !member->is_array()) {
            serialization::JsonRecord::LogReadError("SerializedArray", "the text is not an {\"array\":[...]} wrapper");
            return std::nullopt;
        }
        return serialization::JsonRecord::FromJsonValue<std::vector<T>>(*member);
    }
};

}  // namespace kq::lib
