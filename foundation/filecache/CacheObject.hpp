#pragma once
// One cached response of the image cache: its address (the key), its "Last-Modified" and
// "Content-Type" headers, and the decoded image. The stored form keeps the image, re-encoded
// as PNG under "dataBytes", only for the content type "image/png"; any other entry comes back
// from the file without image data.
#include <memory>
#include <optional>
#include <string>

#include "foundation/serialization/JsonCodec.hpp"
#include "platform/render/Texture2D.hpp"

namespace kq::lib::filecache {

struct CacheObject {
    static constexpr std::string_view PNG_CONTENT_TYPE = "image/png";

    std::string url;
    std::optional<std::string> lastModified;
    std::optional<std::string> contentType;
    std::shared_ptr<render::Texture2D> data;

    // True when the stored form carries the image.
    bool StoresImageData() const { return data && contentType && *contentType == PNG_CONTENT_TYPE; }
};

}  // namespace kq::lib::filecache

namespace kq::lib::serialization {

// The stored form: "url", "lastModified", "contentType" and, for PNG entries, "dataBytes".
template <>
struct JsonCodec<filecache::CacheObject> {
    static void Write(Json& j, const filecache::CacheObject& v);
    // "dataBytes" is decoded into a new texture; bytes that are no image leave `data` none.
    static void Read(const Json& j, filecache::CacheObject& v);
};

}  // namespace kq::lib::serialization
