#pragma once
// The only readers and writers of the game's own local files. Every path is a full file path.
// Nothing here throws: problems are logged (through LogHelper) and give false or none.
// Whole-file writes go to a temporary file in the same folder that is renamed over the target,
// so a kill in the middle of a write keeps the old file.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/files/BinaryFormatterUtils.hpp"
#include "platform/crypto/Bytes.hpp"
#include "platform/engine/Routine.hpp"
#include "platform/net/WebClient.hpp"

namespace kq::lib {

class FileHelper {
public:
    // Encrypts with CryptoHelper::EncryptText and writes the one-line file.
    static bool WriteEncryptedJsonFile(std::string_view plainTextJson, std::string_view encryptPassword,
                                       const std::string& saveFilePath);
    static std::optional<std::string> ReadEncryptedJsonFile(const std::string& saveFilePath,
                                                            std::string_view decryptPassword);
    // The prefixed-Base64 form of CryptoHelper::Base64EncodeAndSaltText in a file.
    static bool WriteSaltedBase64JsonFile(std::string_view plainTextJson, std::string_view salt,
                                          const std::string& saveFilePath);
    static std::optional<std::string> ReadSaltedBase64JsonFile(const std::string& saveFilePath, std::string_view salt);

    // The whole text; with `deleteIfReadSuccess` the file is deleted when it held text.
    static std::optional<std::string> ReadFromFile(const std::string& filenameWithPath, bool deleteIfReadSuccess);
    static bool WriteToFile(const std::string& filenameWithPath, std::string_view dataToWrite);

    // The record in its binary form (see BinaryFormatterUtils); null writes nothing.
    template <class T>
    static bool SerializeToFile(const T* binaryData, const std::string& filenameWithPath) {
        if (binaryData == nullptr) return SerializeNothing();
        const std::string typeName = serialization::JsonRecord::TypeName<T>();
        return WriteSerialized(typeName, [&] { return BinaryFormatterUtils::GetBinaryFormatter().Serialize(*binaryData); },
                               filenameWithPath);
    }

    // None when the file is missing, unreadable, or not a T; deleted after reading when asked.
    template <class T>
    static std::optional<T> DeserializeFromFile(const std::string& filenameWithPath, bool deleteIfReadSuccess) {
        const auto bytes = ReadSerialized(filenameWithPath);
        if (!bytes) return std::nullopt;
        try {
            T value = BinaryFormatterUtils::GetBinaryFormatter().Deserialize<T>(*bytes);
            if (deleteIfReadSuccess) DeleteFile(filenameWithPath);
            return value;
        } catch (const std::exception& e) {
            LogPathException(e.what(), ", filenameWithPath: ", filenameWithPath);
            return std::nullopt;
        }
    }

    // Deletes every file in the folder and every subfolder with its content; the folder stays.
    static void DeleteFilesInFolderRecursively(const std::string& path);
    // Every "/" replaced by the platform's directory separator.
    static std::string FixSlashesInFilePath(std::string_view filePath);

    // Frame-stepped fetches by web GET through the client, which must outlive the routine; a
    // routine stopped early aborts its request. Failures log a warning and call back
    // (false, none); the callbacks are optional.
    using TextCallback = std::function<void(bool success, std::optional<std::string> text)>;
    using BinaryCallback = std::function<void(bool success, std::optional<crypto::Bytes> data)>;
    // With `caching` false the address gets "?v=" and a new GUID, and the request asks every
    // cache on the way not to answer from a stored copy.
    static engine::Routine GetTextFileContentAsync(net::WebClient& client, std::string filePath, TextCallback callback,
                                                   bool caching);
    // An empty body is a failure ("data is empty").
    static engine::Routine GetBinaryFileContentAsync(net::WebClient& client, std::string filePath,
                                                     BinaryCallback callback);

    // Writes the bytes through a temporary file renamed over the target; the error text or none.
    static std::optional<std::string> WriteAllBytesReplacing(const std::string& path, const crypto::Bytes& bytes);

private:
    static bool SerializeNothing();
    static bool WriteSerialized(const std::string& typeName, const std::function<crypto::Bytes()>& serialize,
                                const std::string& filenameWithPath);
    static std::optional<crypto::Bytes> ReadSerialized(const std::string& filenameWithPath);
    static void DeleteFile(const std::string& path);
    static void LogPathException(std::string_view message, std::string_view label, const std::string& path);
};

}  // namespace kq::lib
