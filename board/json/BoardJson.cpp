/*
 * Supplies the special cases of field mapping: the reader's error state, and the list and
 * class-set overloads, which convert and hand over to the template Field. The reader's first error
 * sticks: after it Member finds nothing, so later Field calls leave their targets alone. Both
 * classes hold references to the JSON and the registry, which must outlive them.
 */
#include "board/json/BoardJson.hpp"

namespace kq::lib::rack::json {

JsonFieldReader::JsonFieldReader(const Json& data, const registry::ClassRegistry& registry)
    : data_(data), registry_(registry) {
    if (!data_.is_object()) {
        error_ = std::string("expected a JSON object, found ") + data_.type_name();
    }
}

const Json* JsonFieldReader::Member(const char* key) const {
    if (!Ok()) {
        return nullptr;
    }
    const auto it = data_.find(key);
    return it == data_.end() ? nullptr : &*it;
}

void JsonFieldReader::Fail(const serialization::JsonReadError& error) {
    if (Ok()) {
        error_ = "member \"" + error.Path() + "\": " + error.what();
    }
}

void JsonFieldReader::Field(const char* key, std::shared_ptr<const std::vector<engine::Vector3Int>>& field) {
    // Checked first so that a missing member keeps the field's current pointer instead of getting
    // an empty list.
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
    if (Member(key) == nullptr) {
        return;
    }
    std::vector<std::string> names;
    Field(key, names);
    if (Ok()) {
        field = registry::ClassSet::FromNames(registry_, names);
    }
}

JsonFieldWriter::JsonFieldWriter(Json& data, const registry::ClassRegistry& registry)
    : data_(data), registry_(registry) {
    // Anything but an object is replaced and its content lost; an object keeps the members already
    // there.
    if (!data_.is_object()) {
        data_ = Json::object();
    }
}

void JsonFieldWriter::Field(const char* key, const std::shared_ptr<const std::vector<engine::Vector3Int>>& field) {
    // A null list is written as an empty one, so it reads back as a non-null empty list.
    Field(key, field ? *field : std::vector<engine::Vector3Int>{});
}

void JsonFieldWriter::Field(const char* key, const registry::ClassSet& field) {
    Field(key, field.ToNames(registry_));
}

}  // namespace kq::lib::rack::json
