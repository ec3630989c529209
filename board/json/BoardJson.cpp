#include "board/json/BoardJson.hpp"

#include <limits>

namespace kq::lib::rack::json {
namespace {

const char* TypeName(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        return "integer";
    }
    if (value.is_number_float()) {
        return "number";
    }
    return value.type_name();
}

nlohmann::json CubeJson(const engine::Vector3Int& v) { return {{"x", v.x}, {"y", v.y}, {"z", v.z}}; }

}  // namespace

JsonFieldReader::JsonFieldReader(const nlohmann::json& data, const registry::ClassRegistry& registry)
    : data_(data), registry_(registry) {
    if (!data_.is_object()) {
        error_ = std::string("expected a JSON object, found ") + TypeName(data_);
    }
}

const nlohmann::json* JsonFieldReader::Member(const char* key) {
    if (!Ok()) {
        return nullptr;
    }
    const auto it = data_.find(key);
    return it == data_.end() ? nullptr : &*it;
}

void JsonFieldReader::Fail(const std::string& path, const char* expected, const nlohmann::json& found) {
    if (Ok()) {
        error_ = "member \"" + path + "\": expected " + expected + ", found " + TypeName(found);
        if (found.is_number()) {
            error_ += " " + found.dump();
        }
    }
}

bool JsonFieldReader::ReadInt(const nlohmann::json& value, const std::string& path, std::int32_t& out) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            out = static_cast<std::int32_t>(v);
            return true;
        }
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
            out = static_cast<std::int32_t>(v);
            return true;
        }
    }
    Fail(path, "a 32-bit integer", value);
    return false;
}

bool JsonFieldReader::ReadFloat(const nlohmann::json& value, const std::string& path, float& out) {
    if (!value.is_number()) {
        Fail(path, "a number", value);
        return false;
    }
    out = value.get<float>();
    return true;
}

void JsonFieldReader::Field(const char* key, std::int32_t& field) {
    if (const nlohmann::json* value = Member(key)) {
        ReadInt(*value, key, field);
    }
}

void JsonFieldReader::Field(const char* key, bool& field) {
    if (const nlohmann::json* value = Member(key)) {
        if (value->is_boolean()) {
            field = value->get<bool>();
        } else {
            Fail(key, "true or false", *value);
        }
    }
}

void JsonFieldReader::Field(const char* key, float& field) {
    if (const nlohmann::json* value = Member(key)) {
        ReadFloat(*value, key, field);
    }
}

void JsonFieldReader::Field(const char* key, std::string& field) {
    if (const nlohmann::json* value = Member(key)) {
        if (value->is_string()) {
            field = value->get<std::string>();
        } else {
            Fail(key, "a string", *value);
        }
    }
}

void JsonFieldReader::Field(const char* key, engine::Vector2Int& field) {
    const nlohmann::json* value = Member(key);
    if (value == nullptr) {
        return;
    }
    if (!value->is_object()) {
        Fail(key, "an {\"x\",\"y\"} object", *value);
        return;
    }
    const std::string path(key);
    engine::Vector2Int read = field;
    if (value->contains("x") && !ReadInt((*value)["x"], path + ".x", read.x)) {
        return;
    }
    if (value->contains("y") && !ReadInt((*value)["y"], path + ".y", read.y)) {
        return;
    }
    field = read;
}

bool JsonFieldReader::ReadCube(const nlohmann::json& value, const std::string& path, engine::Vector3Int& out) {
    if (!value.is_object()) {
        Fail(path, "an {\"x\",\"y\",\"z\"} object", value);
        return false;
    }
    engine::Vector3Int read = out;
    if ((value.contains("x") && !ReadInt(value["x"], path + ".x", read.x)) ||
        (value.contains("y") && !ReadInt(value["y"], path + ".y", read.y)) ||
        (value.contains("z") && !ReadInt(value["z"], path + ".z", read.z))) {
        return false;
    }
    out = read;
    return true;
}

void JsonFieldReader::Field(const char* key, engine::Vector3Int& field) {
    if (const nlohmann::json* value = Member(key)) {
        ReadCube(*value, key, field);
    }
}

void JsonFieldReader::Field(const char* key, engine::Vector2& field) {
    const nlohmann::json* value = Member(key);
    if (value == nullptr) {
        return;
    }
    if (!value->is_object()) {
        Fail(key, "an {\"x\",\"y\"} object", *value);
        return;
    }
    const std::string path(key);
    engine::Vector2 read = field;
    if ((value->contains("x") && !ReadFloat((*value)["x"], path + ".x", read.x)) ||
        (value->contains("y") && !ReadFloat((*value)["y"], path + ".y", read.y))) {
        return;
    }
    field = read;
}

void JsonFieldReader::Field(const char* key, engine::Vector3& field) {
    const nlohmann::json* value = Member(key);
    if (value == nullptr) {
        return;
    }
    if (!value->is_object()) {
        Fail(key, "an {\"x\",\"y\",\"z\"} object", *value);
        return;
    }
    const std::string path(key);
    engine::Vector3 read = field;
    if ((value->contains("x") && !ReadFloat((*value)["x"], path + ".x", read.x)) ||
        (value->contains("y") && !ReadFloat((*value)["y"], path + ".y", read.y)) ||
        (value->contains("z") && !ReadFloat((*value)["z"], path + ".z", read.z))) {
        return;
    }
    field = read;
}

void JsonFieldReader::Field(const char* key, std::vector<engine::Vector3Int>& field) {
    const nlohmann::json* value = Member(key);
    if (value == nullptr) {
        return;
    }
    if (!value->is_array()) {
        Fail(key, "an array", *value);
        return;
    }
    std::vector<engine::Vector3Int> read;
    read.reserve(value->size());
    for (std::size_t i = 0; i < value->size(); ++i) {
        engine::Vector3Int cube{};
        if (!ReadCube((*value)[i], std::string(key) + "[" + std::to_string(i) + "]", cube)) {
            return;
        }
        read.push_back(cube);
    }
    field = std::move(read);
}

void JsonFieldReader::Field(const char* key, std::shared_ptr<const std::vector<engine::Vector3Int>>& field) {
    if (Member(key) == nullptr) {
        return;
    }
    std::vector<engine::Vector3Int> read;
    Field(key, read);
    if (Ok()) {
        field = std::make_shared<const std::vector<engine::Vector3Int>>(std::move(read));
    }
}

void JsonFieldReader::Field(const char* key, registry::ClassSet& field) {
    const nlohmann::json* value = Member(key);
    if (value == nullptr) {
        return;
    }
    if (!value->is_array()) {
        Fail(key, "an array of class names", *value);
        return;
    }
    std::vector<std::string> names;
    names.reserve(value->size());
    for (std::size_t i = 0; i < value->size(); ++i) {
        const nlohmann::json& name = (*value)[i];
        if (!name.is_string()) {
            Fail(std::string(key) + "[" + std::to_string(i) + "]", "a class name", name);
            return;
        }
        names.push_back(name.get<std::string>());
    }
    field = registry::ClassSet::FromNames(registry_, names);
}

JsonFieldWriter::JsonFieldWriter(nlohmann::json& data, const registry::ClassRegistry& registry)
    : data_(data), registry_(registry) {
    if (!data_.is_object()) {
        data_ = nlohmann::json::object();
    }
}

void JsonFieldWriter::Field(const char* key, const engine::Vector2Int& field) {
    data_[key] = {{"x", field.x}, {"y", field.y}};
}

void JsonFieldWriter::Field(const char* key, const engine::Vector3Int& field) { data_[key] = CubeJson(field); }

void JsonFieldWriter::Field(const char* key, const engine::Vector2& field) {
    data_[key] = {{"x", field.x}, {"y", field.y}};
}

void JsonFieldWriter::Field(const char* key, const engine::Vector3& field) {
    data_[key] = {{"x", field.x}, {"y", field.y}, {"z", field.z}};
}

void JsonFieldWriter::Field(const char* key, const std::vector<engine::Vector3Int>& field) {
    nlohmann::json list = nlohmann::json::array();
    for (const engine::Vector3Int& cube : field) {
        list.push_back(CubeJson(cube));
    }
    data_[key] = std::move(list);
}

void JsonFieldWriter::Field(const char* key, const std::shared_ptr<const std::vector<engine::Vector3Int>>& field) {
    Field(key, field ? *field : std::vector<engine::Vector3Int>{});
}

void JsonFieldWriter::Field(const char* key, const registry::ClassSet& field) {
    data_[key] = field.ToNames(registry_);
}

}  // namespace kq::lib::rack::json
