/*
 * Converts values to and from JSON through one template, JsonCodec<T>, whose specialisation is
 * picked at compile time from the kind of T. Lists, maps, optionals and records call the codec of
 * what they hold, so a nested value is a recursion that ends at a bool, number, text or
 * enumeration. An error starts without a path, and each level it passes on the way out puts its
 * own name or index in front. Lists and maps are built aside and assigned last, but records are
 * filled in place, so a caller that needs all or nothing reads into a copy, as JsonRecord does.
 */
#pragma once
// How each kind of field value is written to and read from JSON by the record layer.
// Records declare their fields with QB_JSON_RECORD; this header knows the values inside:
// numbers, bools, texts, enumerations (as integers; a value the enumeration does not declare is
// refused, see engine::IsKnownEnumValue), lists, maps, optionals, the engine's
// vectors and colours, and nested records.
#include <charconv>
#include <cstdlib>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/EnumNames.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::serialization {

using Json = nlohmann::ordered_json;

// A value of the wrong type or out of range; carries the path of the field. Never leaves
// the record layer: JsonRecord turns it into a logged error and no object.
class JsonReadError : public std::runtime_error {
public:
    JsonReadError(std::string path, const std::string& what)
        : std::runtime_error(what), path_(std::move(path)) {}
    const std::string& Path() const { return path_; }
    // Builds the path from the inside out: "x" within "[3]" gives "[3].x", and that within "items"
    // gives "items[3].x". An index follows its list's name without a dot.
    JsonReadError Within(const std::string& name) const {
        return JsonReadError(path_.empty() ? name : name + (path_[0] == '[' ? "" : ".") + path_, what());
    }

private:
    std::string path_;
};

// Declared but not defined, so a field of an unsupported type stops the build. Enable is there for
// the specialisations that select a whole family of types through enable_if.
template <class T, class Enable = void>
struct JsonCodec;

// A record: a type for which QB_JSON_RECORD declared the fields (found by argument lookup).
template <class T>
concept JsonRecordType = requires(T& record) { QbJsonTypeName(static_cast<const T*>(nullptr)); };

namespace detail {

// The path is empty because a codec does not know which field it is reading; the callers add that.
[[noreturn]] inline void Fail(const std::string& what) { throw JsonReadError("", what); }

inline const char* KindOf(const Json& j) { return j.type_name(); }

}  // namespace detail

template <>
struct JsonCodec<bool> {
    static void Write(Json& j, bool v) { j = v; }
    static void Read(const Json& j, bool& v) {
        // No conversion from numbers: 0 and 1 are refused.
        if (!j.is_boolean()) detail::Fail(std::string("expected a bool, found ") + detail::KindOf(j));
        v = j.get<bool>();
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Write(Json& j, T v) { j = v; }
    static void Read(const Json& j, T& v) {
        // This test must come first, because is_number_integer is also true for unsigned values,
        // and one above the int64 maximum would turn negative if fetched as int64_t. For an int8_t
        // field, 200 is above 127 and is refused here.
        if (j.is_number_unsigned()) {
            const auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) detail::Fail("integer out of range");
            v = static_cast<T>(u);
        } else if (j.is_number_integer()) {
            const auto s = j.get<int64_t>();
            // Parsed text arrives here only when negative, but a Json assigned from a signed C++
            // value is stored as signed even when positive, so the upper bound is needed as well.
            // For unsigned targets the sign is tested before the cast, which would otherwise make
            // -1 a huge number.
            if constexpr (std::is_unsigned_v<T>) {
                if (s < 0) detail::Fail("integer out of range");
                if (static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<T>::max()))
                    detail::Fail("integer out of range");
            } else {
                if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                    s > static_cast<int64_t>(std::numeric_limits<T>::max()))
                    detail::Fail("integer out of range");
            }
            v = static_cast<T>(s);
        } else {
            // A number written with a fraction, such as 3.0, also ends here.
            detail::Fail(std::string("expected an integer, found ") + detail::KindOf(j));
        }
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Write(Json& j, T v) {
        if constexpr (std::is_same_v<T, float>) {
            // Write the shortest text that reads back as this float ("0.1", not 0.10000000149).
            char buffer[32];
            // to_chars adds no terminator and strtod needs one. The shortest form of a float, such
            // as -1.1754944e-38, leaves plenty of room for it in the buffer.
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
            *result.ptr = '\0';
            j = std::strtod(buffer, nullptr);
        } else {
            j = v;
        }
    }
    static void Read(const Json& j, T& v) {
        // Integers are accepted too, so 3 reads as 3.0; null is not.
        if (!j.is_number()) detail::Fail(std::string("expected a number, found ") + detail::KindOf(j));
        v = static_cast<T>(j.get<double>());
    }
};

template <>
struct JsonCodec<std::string> {
    static void Write(Json& j, const std::string& v) { j = v; }
    static void Read(const Json& j, std::string& v) {
        // Null reads as the empty text, not as an error.
        if (j.is_null()) {
            v.clear();
            return;
        }
        if (!j.is_string()) detail::Fail(std::string("expected a text, found ") + detail::KindOf(j));
        v = j.get<std::string>();
    }
};

template <class T>
struct JsonCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using Underlying = std::underlying_type_t<T>;
    static void Write(Json& j, T v) { JsonCodec<Underlying>::Write(j, static_cast<Underlying>(v)); }
    static void Read(const Json& j, T& v) {
        Underlying raw{};
        // The integer codec checks the range first, so with an 8-bit unsigned underlying type 300
        // fails as out of range, while 7 passes on to the test for declared values. The field is
        // assigned only after both.
        JsonCodec<Underlying>::Read(j, raw);
        if (!engine::IsKnownEnumValue(static_cast<T>(raw))) {
            detail::Fail("unknown enumeration value " + std::to_string(raw));
        }
        v = static_cast<T>(raw);
    }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    static void Write(Json& j, const std::vector<T>& v) {
        // Set before the loop so that an empty list is written as [] and not as null.
        j = Json::array();
        for (const auto& item : v) {
            Json element;
            JsonCodec<T>::Write(element, item);
            j.push_back(std::move(element));
        }
    }
    // A list is replaced as a whole; each element starts from its default.
    static void Read(const Json& j, std::vector<T>& v) {
        // Null leaves this empty and so clears the list. On an error the field keeps its old
        // elements, as the assignment is never reached.
        std::vector<T> out;
        if (!j.is_null()) {
            if (!j.is_array()) detail::Fail(std::string("expected a list, found ") + detail::KindOf(j));
            out.reserve(j.size());
            for (size_t i = 0; i < j.size(); ++i) {
                T item{};
                try {
                    JsonCodec<T>::Read(j[i], item);
                } catch (const JsonReadError& e) {
                    throw e.Within("[" + std::to_string(i) + "]");
                }
                out.push_back(std::move(item));
            }
        }
        v = std::move(out);
    }
};

template <class T>
struct JsonCodec<std::map<std::string, T>> {
    static void Write(Json& j, const std::map<std::string, T>& v) {
        j = Json::object();
        for (const auto& [key, item] : v) JsonCodec<T>::Write(j[key], item);
    }
    static void Read(const Json& j, std::map<std::string, T>& v) {
        std::map<std::string, T> out;
        if (!j.is_null()) {
            if (!j.is_object()) detail::Fail(std::string("expected an object, found ") + detail::KindOf(j));
            for (const auto& [key, item] : j.items()) {
                try {
                    // The key creates a default element that is then read in place; if that fails,
                    // the whole new map is dropped. Entries of the old map are not merged in.
                    JsonCodec<T>::Read(item, out[key]);
                } catch (const JsonReadError& e) {
                    throw e.Within(key);
                }
            }
        }
        v = std::move(out);
    }
};

template <class T>
struct JsonCodec<std::optional<T>> {
    static void Write(Json& j, const std::optional<T>& v) {
        if (v) JsonCodec<T>::Write(j, *v);
        else j = nullptr;
    }
    static void Read(const Json& j, std::optional<T>& v) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        // Starts from the held value, so a record inside is only overwritten where the JSON names
        // a member: {a: 1, b: 2} read with {"b": 5} becomes {a: 1, b: 5}. An empty optional starts
        // from the default. The result is stored only once the read succeeds.
        T item = v.value_or(T{});
        JsonCodec<T>::Read(j, item);
        v = std::move(item);
    }
};

namespace detail {

// Reads the members named in the JSON onto the record; others keep their values.
template <class R>
struct FieldReader {
    const Json& j;
    // Called by QbJsonVisit once per declared field, with F picking the codec. The lookup goes
    // from the field to the JSON, which is why unknown members are never noticed.
    template <class F>
    void operator()(const char* name, F& field) const {
        const auto it = j.find(name);
        if (it == j.end()) return;
        try {
            JsonCodec<F>::Read(*it, field);
        } catch (const JsonReadError& e) {
            throw e.Within(name);
        }
    }
};

struct FieldWriter {
    Json& j;
    // Indexing creates the member, and ordered_json keeps members in the order they are added, so
    // the output follows the declaration order of the fields.
    template <class F>
    void operator()(const char* name, const F& field) const {
        JsonCodec<F>::Write(j[name], field);
    }
};

}  // namespace detail

template <JsonRecordType T>
struct JsonCodec<T> {
    static void Write(Json& j, const T& v) {
        j = Json::object();
        QbJsonVisit(v, detail::FieldWriter{j});
    }
    // Null reads as a default record; an object overwrites only the members it names.
    static void Read(const Json& j, T& v) {
        // This is how a null nested in a record or a list resets it; JsonRecord refuses a null for
        // a record at the top before it gets here.
        if (j.is_null()) {
            v = T{};
            return;
        }
        if (!j.is_object()) detail::Fail(std::string("expected an object, found ") + detail::KindOf(j));
        QbJsonVisit(v, detail::FieldReader<T>{j});
    }
};

namespace detail {

// The engine's small value types, written as objects of their components.
template <class T, class C, size_t N>
struct ComponentsCodec {
    // The two arrays run in parallel: names[i] is the JSON member for the component members[i], so
    // both must list the components in the same order.
    static void Write(Json& j, const T& v, const char* const (&names)[N], C T::*const (&members)[N]) {
        j = Json::object();
        for (size_t i = 0; i < N; ++i) JsonCodec<C>::Write(j[names[i]], v.*members[i]);
    }
    static void Read(const Json& j, T& v, const char* const (&names)[N], C T::*const (&members)[N]) {
        if (j.is_null()) {
            v = T{};
            return;
        }
        if (!j.is_object()) Fail(std::string("expected an object, found ") + KindOf(j));
        for (size_t i = 0; i < N; ++i) {
            const auto it = j.find(names[i]);
            // An absent component keeps its value: (1, 2, 3) read with {"y": 5} becomes (1, 5, 3).
            if (it == j.end()) continue;
            try {
                JsonCodec<C>::Read(*it, v.*members[i]);
            } catch (const JsonReadError& e) {
                throw e.Within(names[i]);
            }
        }
    }
};

}  // namespace detail

#define QB_JSON_COMPONENTS_CODEC(Type, C, N, NAMES, MEMBERS)                                               \
    template <>                                                                                             \
    struct JsonCodec<Type> {                                                                                \
        static constexpr const char* names[N] = NAMES;                                                      \
        static constexpr C Type::*members[N] = MEMBERS;                                                     \
        static void Write(Json& j, const Type& v) { detail::ComponentsCodec<Type, C, N>::Write(j, v, names, members); } \
        static void Read(const Json& j, Type& v) { detail::ComponentsCodec<Type, C, N>::Read(j, v, names, members); }   \
    };

// Its parentheses shield the commas, so a whole list passes as one macro argument and then expands
// to a braced initialiser.
#define QB_JSON_LIST(...) {__VA_ARGS__}
// The component type decides what is accepted: 1.5 reads into a Vector2 but is refused for a
// Vector2Int, whose components go through the integer codec.
QB_JSON_COMPONENTS_CODEC(engine::Vector2, float, 2, QB_JSON_LIST("x", "y"),
                         QB_JSON_LIST(&engine::Vector2::x, &engine::Vector2::y))
QB_JSON_COMPONENTS_CODEC(engine::Vector3, float, 3, QB_JSON_LIST("x", "y", "z"),
                         QB_JSON_LIST(&engine::Vector3::x, &engine::Vector3::y, &engine::Vector3::z))
QB_JSON_COMPONENTS_CODEC(engine::Vector2Int, int, 2, QB_JSON_LIST("x", "y"),
                         QB_JSON_LIST(&engine::Vector2Int::x, &engine::Vector2Int::y))
QB_JSON_COMPONENTS_CODEC(engine::Vector3Int, int, 3, QB_JSON_LIST("x", "y", "z"),
                         QB_JSON_LIST(&engine::Vector3Int::x, &engine::Vector3Int::y, &engine::Vector3Int::z))
QB_JSON_COMPONENTS_CODEC(engine::Color, float, 4, QB_JSON_LIST("r", "g", "b", "a"),
                         QB_JSON_LIST(&engine::Color::r, &engine::Color::g, &engine::Color::b, &engine::Color::a))
#undef QB_JSON_LIST
#undef QB_JSON_COMPONENTS_CODEC

}  // namespace kq::lib::serialization
