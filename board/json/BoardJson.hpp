#pragma once
// Reading and writing the data fields of board records (components, configuration) as JSON.
//
// One mapping per record, written once as a function template over the direction:
//     template <class Io, class C> void MapFields(Io& io, C& c) { io.Field("radius", c.Radius); }
// JsonFieldReader reads the mapped members from a JSON object, JsonFieldWriter writes them.
// Reading follows the rules of our data files: a missing member keeps the field's value, unknown
// members are ignored, enumerations are integers, integers are 32-bit, offset and cube coordinates are
// {"x","y"} and {"x","y","z"} objects. A member of the wrong type or out of range stops the read with a
// message naming the member; nothing throws.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/registry/ClassSet.hpp"
#include "platform/engine/Math.hpp"

namespace kq::lib::rack::json {

class JsonFieldReader {
public:
    // data should be an object; anything else makes the read fail. Class names resolve through registry.
    JsonFieldReader(const nlohmann::json& data, const registry::ClassRegistry& registry);

    void Field(const char* key, std::int32_t& field);
    void Field(const char* key, bool& field);
    void Field(const char* key, float& field);
    void Field(const char* key, std::string& field);
    void Field(const char* key, engine::Vector2Int& field);
    void Field(const char* key, engine::Vector3Int& field);
    void Field(const char* key, engine::Vector2& field);
    void Field(const char* key, engine::Vector3& field);
    void Field(const char* key, std::vector<engine::Vector3Int>& field);
    // A list that is never changed after reading: a present member gives a new shared list.
    void Field(const char* key, std::shared_ptr<const std::vector<engine::Vector3Int>>& field);
    // A list of full class names, resolved through the registry.
    void Field(const char* key, registry::ClassSet& field);

    template <class E>
        requires std::is_enum_v<E>
    void Field(const char* key, E& field) {
        auto value = static_cast<std::int32_t>(field);
        Field(key, value);
        field = static_cast<E>(value);
    }

    bool Ok() const { return error_.empty(); }
    // The first failure, or empty.
    const std::string& Error() const { return error_; }

private:
    const nlohmann::json* Member(const char* key);
    bool ReadInt(const nlohmann::json& value, const std::string& path, std::int32_t& out);
    bool ReadFloat(const nlohmann::json& value, const std::string& path, float& out);
    bool ReadCube(const nlohmann::json& value, const std::string& path, engine::Vector3Int& out);
    void Fail(const std::string& path, const char* expected, const nlohmann::json& found);

    const nlohmann::json& data_;
    const registry::ClassRegistry& registry_;
    std::string error_;
};

class JsonFieldWriter {
public:
    JsonFieldWriter(nlohmann::json& data, const registry::ClassRegistry& registry);

    void Field(const char* key, std::int32_t field) { data_[key] = field; }
    void Field(const char* key, bool field) { data_[key] = field; }
    void Field(const char* key, float field) { data_[key] = field; }
    void Field(const char* key, const std::string& field) { data_[key] = field; }
    void Field(const char* key, const engine::Vector2Int& field);
    void Field(const char* key, const engine::Vector3Int& field);
    void Field(const char* key, const engine::Vector2& field);
    void Field(const char* key, const engine::Vector3& field);
    void Field(const char* key, const std::vector<engine::Vector3Int>& field);
    void Field(const char* key, const std::shared_ptr<const std::vector<engine::Vector3Int>>& field);
    void Field(const char* key, const registry::ClassSet& field);

    template <class E>
        requires std::is_enum_v<E>
    void Field(const char* key, E field) {
        Field(key, static_cast<std::int32_t>(field));
    }

private:
    nlohmann::json& data_;
    const registry::ClassRegistry& registry_;
};

}  // namespace kq::lib::rack::json
