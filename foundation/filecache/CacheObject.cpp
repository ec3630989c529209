/*
 * Converts a cache entry to and from its JSON form, with the image carried as PNG bytes. Reading
 * accepts absent keys but throws on a value of the wrong kind.
 */
#include "foundation/filecache/CacheObject.hpp"

namespace kq::lib::serialization {

void JsonCodec<filecache::CacheObject>::Write(Json& j, const filecache::CacheObject& v) {
    j = Json::object();
    JsonCodec<std::string>::Write(j["url"], v.url);
    JsonCodec<std::optional<std::string>>::Write(j["lastModified"], v.lastModified);
    JsonCodec<std::optional<std::string>>::Write(j["contentType"], v.contentType);
    // The test also guarantees that the texture pointer is set before it is used.
    if (v.StoresImageData()) j["dataBytes"] = Json::binary(v.data->EncodeToPNG());
}

void JsonCodec<filecache::CacheObject>::Read(const Json& j, filecache::CacheObject& v) {
    if (!j.is_object()) detail::Fail(std::string("expected an object, found ") + detail::KindOf(j));
    // Filled separately and moved to v at the end, so a throw halfway leaves v unchanged and an
    // absent key yields the default, not v's old value.
    filecache::CacheObject read;
    if (const auto it = j.find("url"); it != j.end()) JsonCodec<std::string>::Read(*it, read.url);
    if (const auto it = j.find("lastModified"); it != j.end())
        JsonCodec<std::optional<std::string>>::Read(*it, read.lastModified);
    if (const auto it = j.find("contentType"); it != j.end())
        JsonCodec<std::optional<std::string>>::Read(*it, read.contentType);
    if (const auto it = j.find("dataBytes"); it != j.end()) {
        if (!it->is_binary()) throw JsonReadError("dataBytes", std::string("expected bytes, found ") + detail::KindOf(*it));
        auto texture = std::make_shared<render::Texture2D>(1, 1);
        // A failed decode keeps the entry without its image, which makes RemoteFileRequester
        // download it again.
        if (texture->LoadImage(it->get_binary())) read.data = std::move(texture);
    }
    v = std::move(read);
}

}  // namespace kq::lib::serialization
