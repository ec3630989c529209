#pragma once
// Reading and writing the data fields of board components through the
// record layer's value codecs.
//
// One mapping per record, written once as a function template over the direction:
//     [](auto& io, auto& c) { io.Field("radius", c.Radius); }
// JsonFieldReader reads the mapped members from a JSON object, JsonFieldWriter writes them. The data
// keys differ from the members' names (the record layer's field macro cannot name them), and class-name
// lists resolve through the class registry, which is why board records map their fields by hand.
// Reading follows the record layer: a missing member keeps the field's value, unknown members are
// ignored, enumerations are integers, integers must fit their 32-bit fields, vectors are {"x","y"} and
// {"x","y","z"} objects. A member of the wrong type or out of range stops the read with a message naming
// the member; nothing throws to the caller.
#include <memory>
#include <string>
#include <vector>

#include "foundation/registry/ClassRegistry.hpp"
#include "foundation/registry/ClassSet.hpp"
#include "foundation/serialization/JsonCodec.hpp"

namespace kq::lib::rack::json {

using Json = serialization::Json;

class JsonFieldReader {
public:
    // data should be an object; anything else makes the read fail. Class names resolve through registry.
    JsonFieldReader(const Json& data, const registry::ClassRegistry& registry);

    template <class F>
    void Field(const char* key, F& field) {
        if (const Json* value = Member(key)) {
            try {
                serialization::JsonCodec<F>::Read(*value, field);
            } catch (const serialization::JsonReadError& e) {
                Fail(e.Within(key));
            }
        }
    }
    // A list that never changes after reading: a present member gives a new shared list.
    void Field(const char* key, std::shared_ptr<const std::vector<engine::Vector3Int>>& field);
    // A list of full class names, resolved through the registry.
    void Field(const char* key, registry::ClassSet& field);

    bool Ok() const { return error_.empty(); }
    // The first failure, or empty.
    const std::string& Error() const { return error_; }

private:
    const Json* Member(const char* key) const;
    void Fail(const serialization::JsonReadError& error);

    const Json& data_;
    const registry::ClassRegistry& registry_;
    std::string error_;
};

class JsonFieldWriter {
public:
    JsonFieldWriter(Json& data, const registry::ClassRegistry& registry);

    template <class F>
    void Field(const char* key, const F& field) {
        serialization::JsonCodec<F>::Write(data_[key], field);
    }
    void Field(const char* key, const std::shared_ptr<const std::vector<engine::Vector3Int>>& field);
    void Field(const char* key, const registry::ClassSet& field);

private:
    Json& data_;
    const registry::ClassRegistry& registry_;
};

}  // namespace kq::lib::rack::json
