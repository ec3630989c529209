/*
 * Reads and writes whole files for saved text, protected text and serialised records, reporting
 * failure through the return value and the log. The writers all end in WriteAllBytesReplacing,
 * which builds a temporary file and renames it over the target, so a failed write leaves the old
 * file in place. The two protected forms share one write and one read routine and differ only in
 * the CryptoHelper function passed in. The readers get their content through ReadWholeFile and so
 * share one size limit setting.
 */
#include "foundation/files/FileHelper.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "foundation/files/CryptoHelper.hpp"
#include "foundation/files/FileRead.hpp"
#include "foundation/log/LogHelper.hpp"
#include "platform/engine/Log.hpp"

namespace kq::lib {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kRed = "red";

// When the result is none, the reason is in error; callers decide whether to throw it on or log
// their own text.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string& error) {
    return ReadFileText(path, FileReadLimits::kLargeJson, error);
}

// The shape shared by the two protected-text file forms: encode, refuse an empty result, write.
bool WriteProtected(const std::function<std::string()>& encode, std::string_view emptyMessage,
                    const std::string& saveFilePath) {
    // Encoding runs inside the try block, so a cipher error is logged and returned as false just
    // like a disk error.
    try {
        const std::string text = encode();
        // Refused before the disk is touched, so an existing save file is not replaced by an empty
        // one.
        if (text.empty()) {
            LogHelper::LogMessage(emptyMessage, kRed);
            return false;
        }
        // Thrown only to reach the handler below, which adds the path and logs both kinds of
        // failure alike.
        if (auto error = FileHelper::WriteAllBytesReplacing(saveFilePath, crypto::ToBytes(text))) throw std::runtime_error(*error);
        return true;
    } catch (const std::exception& e) {
        // The text itself is what the file protects: only the message and the path are logged.
        LogHelper::LogMessage("exceptionMessage: " + std::string(e.what()) + ", saveFilePath: " + saveFilePath,
                              LogHelper::COLOR_WHITE);
        return false;
    }
}

// A missing file, an empty file, a read error and a decoding exception all give none, each with a
// log line. The caller cannot tell them apart from the result.
std::optional<std::string> ReadProtected(const std::string& saveFilePath, std::string_view emptyMessage,
                                         const std::function<std::optional<std::string>(const std::string&)>& decode) {
    try {
        // This form of exists can throw, for example when a parent folder may not be searched; the
        // handler below covers that.
        if (!fs::exists(saveFilePath)) {
            LogHelper::Log("JSON Save File not Found!", "filename: " + saveFilePath, kRed);
            return std::nullopt;
        }
        std::string error;
        const auto content = ReadWholeFile(saveFilePath, error);
        if (!content) throw std::runtime_error(error);
        if (content->empty()) {
            LogHelper::Log(emptyMessage, saveFilePath, kRed);
            return std::nullopt;
        }
        // A decoder that returns none, as for a missing salt prefix, is passed on without a log
        // line; one that throws is logged.
        return decode(*content);
    } catch (const std::exception& e) {
        LogHelper::LogMessage("exceptionMessage: " + std::string(e.what()) + ", saveFilePath: " + saveFilePath,
                              LogHelper::COLOR_WHITE);
        return std::nullopt;
    }
}

}  // namespace

// Returns none on success and the error text on failure, so a filled result means the write
// failed. Empty input is allowed and produces an empty file.
std::optional<std::string> FileHelper::WriteAllBytesReplacing(const std::string& path, const crypto::Bytes& bytes) {
    const fs::path target(path);
    // A bare file name has no parent path, so the current folder stands in.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The temporary file must be in the target's folder, because rename works only within one file
    // system. For "/data/save.json" the pattern is "/data/.save.json.tmp-XXXXXX".
    std::string temp = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    // mkstemp replaces the six X characters inside temp itself, so from here on temp holds the
    // real name for the rename and the clean-up.
    const int fd = mkstemp(temp.data());
    if (fd < 0) return "Could not create a file in " + folder.string() + ": " + std::strerror(errno);
    size_t written = 0;
    // write may accept fewer bytes than asked. If 4096 of 10000 are taken, the next round starts
    // at offset 4096 with 5904 left.
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        // A signal that interrupts the call before anything is written is no failure; the same
        // range is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The text is built before close and unlink, since either may overwrite errno.
            const std::string error = std::string("Could not write ") + path + ": " + std::strerror(errno);
            close(fd);
            unlink(temp.c_str());
            return error;
        }
        written += static_cast<size_t>(n);
    }
    // A replaced file keeps the usual permissions, not mkstemp's 0600.
    fchmod(fd, 0644);
    if (fsync(fd) != 0 || close(fd) != 0) {
        unlink(temp.c_str());
        return std::string("Could not write ") + path + ": " + std::strerror(errno);
    }
    // Reached only after the data is synced and the file closed. The rename swaps the name in one
    // step, so a reader finds either the old content or the complete new one.
    if (rename(temp.c_str(), path.c_str()) != 0) {
        const std::string error = std::string("Could not replace ") + path + ": " + std::strerror(errno);
        unlink(temp.c_str());
        return error;
    }
    return std::nullopt;
}

bool FileHelper::WriteEncryptedJsonFile(std::string_view plainTextJson, std::string_view encryptPassword,
                                        const std::string& saveFilePath) {
    // The lambda captures by reference, which holds because WriteProtected calls it before
    // returning.
    return WriteProtected([&] { return CryptoHelper::EncryptText(plainTextJson, encryptPassword); },
                          "Cipher Text is Empty, nothing written to file!", saveFilePath);
}

std::optional<std::string> FileHelper::ReadEncryptedJsonFile(const std::string& saveFilePath,
                                                             std::string_view decryptPassword) {
    // A wrong password or damaged text normally shows up as an exception from DecryptText, which
    // ReadProtected logs and turns into none.
    return ReadProtected(saveFilePath, "No Base64 encoded string found in save file!", [&](const std::string& content) {
        return std::optional<std::string>(CryptoHelper::DecryptText(content, decryptPassword));
    });
}

bool FileHelper::WriteSaltedBase64JsonFile(std::string_view plainTextJson, std::string_view salt,
                                           const std::string& saveFilePath) {
    return WriteProtected([&] { return CryptoHelper::Base64EncodeAndSaltText(plainTextJson, salt); },
                          "base64 salted Text is Empty, nothing written to file!", saveFilePath);
}

// Content without the expected salt gives none silently, unlike a missing or empty file.
std::optional<std::string> FileHelper::ReadSaltedBase64JsonFile(const std::string& saveFilePath, std::string_view salt) {
    return ReadProtected(saveFilePath, "No salted Base64 encoded string found in save file!",
                         [&](const std::string& content) { return CryptoHelper::Base64DecodeAndUnsaltText(content, salt); });
}

// An empty file is a successful read here and returns an empty text, where the protected readers
// return none.
std::optional<std::string> FileHelper::ReadFromFile(const std::string& filenameWithPath, bool deleteIfReadSuccess) {
    if (filenameWithPath.empty()) {
        LogHelper::LogMessage("[FileHelper.ReadFromFile] Invalid file name! File name cannot be empty! ", kRed);
        return std::nullopt;
    }
    std::error_code ec;
    // A folder or other special file at this path is also treated as not found.
    if (!fs::is_regular_file(filenameWithPath, ec)) {
        LogHelper::Log("[FileHelper.ReadFromFile] File not Found! ", filenameWithPath, kRed);
        return std::nullopt;
    }
    try {
        std::string error;
        auto text = ReadWholeFile(filenameWithPath, error);
        if (!text) throw std::runtime_error(error);
        // Deletion waits until the text is in memory and skips empty files. If it fails, that is
        // logged and the text is still returned.
        if (deleteIfReadSuccess && !text->empty()) DeleteFile(filenameWithPath);
        return text;
    } catch (const std::exception& e) {
        LogPathException(e.what(), ", filenameWithPath: ", filenameWithPath);
        return std::nullopt;
    }
}

bool FileHelper::WriteToFile(const std::string& filenameWithPath, std::string_view dataToWrite) {
    if (filenameWithPath.empty()) {
        LogHelper::LogMessage("[FileHelper.WriteToFile] Invalid file name! File name cannot be empty! ", kRed);
        return false;
    }
    // Empty data is refused, so this function cannot be used to clear a file; the existing content
    // stays.
    if (dataToWrite.empty()) {
        LogHelper::LogMessage("[FileHelper.WriteToFile] Invalid file contents! ", LogHelper::COLOR_ORANGE);
        return false;
    }
    if (auto error = WriteAllBytesReplacing(filenameWithPath, crypto::ToBytes(dataToWrite))) {
        LogPathException(*error, ", filenameWithPath: ", filenameWithPath);
        return false;
    }
    return true;
}

bool FileHelper::SerializeNothing() {
    engine::Log::Info("<b><color=fuchsia>Nothing Saved, binary data is null.</color></b>");
    return false;
}

// The bytes come from a callback, which keeps this body independent of the record type and brings
// exceptions from serialising under the same handler.
bool FileHelper::WriteSerialized(const std::string& typeName, const std::function<crypto::Bytes()>& serialize,
                                 const std::string& filenameWithPath) {
    try {
        engine::Log::Info("<b><color=lime>Serializing object of type: <color=white>" + typeName +
                          "</color> to file: </color><color=white>" + filenameWithPath + "</color></b>");
        // Completed before the file is touched, so a record that fails to serialise leaves the
        // earlier file as it was.
        const crypto::Bytes bytes = serialize();
        if (auto error = WriteAllBytesReplacing(filenameWithPath, bytes)) {
            // Two entries are logged: this one names the file, the next carries the system's
            // reason.
            engine::Log::Error("[FileHelper.SerializeToFile] FileStream is NULL, Unable to Open File: " + filenameWithPath);
            LogPathException(*error, ", filenameWithPath: ", filenameWithPath);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        LogPathException(e.what(), ", filenameWithPath: ", filenameWithPath);
        return false;
    }
}

// An empty path or a missing file gives none quietly, while a file that exists but cannot be read
// is logged as an error. The bytes are returned unchecked; their envelope is for the formatter to
// verify.
std::optional<crypto::Bytes> FileHelper::ReadSerialized(const std::string& filenameWithPath) {
    std::error_code ec;
    if (filenameWithPath.empty() || !fs::exists(filenameWithPath, ec)) return std::nullopt;
    std::string error;
    const auto content = ReadWholeFile(filenameWithPath, error);
    if (!content) {
        engine::Log::Error("[FileHelper.DeserializeFromFile] FileStream is NULL, but .dat file exists: " + filenameWithPath);
        return std::nullopt;
    }
    return crypto::ToBytes(*content);
}

void FileHelper::DeleteFile(const std::string& path) {
    std::error_code ec;
    // Removing a path that does not exist sets no error, so deleting twice is silent.
    fs::remove(path, ec);
    if (ec) LogPathException(ec.message(), ", filenameWithPath: ", path);
}

// The label carries its own separator and field name, letting file and folder operations share one
// message format.
void FileHelper::LogPathException(std::string_view message, std::string_view label, const std::string& path) {
    LogHelper::LogMessage("exceptionMessage: " + std::string(message) + std::string(label) + path, LogHelper::COLOR_WHITE);
}

// Empties the folder but keeps the folder itself.
void FileHelper::DeleteFilesInFolderRecursively(const std::string& path) {
    std::error_code ec;
    if (!fs::is_directory(path, ec)) {
        LogPathException("Could not find a part of the path", ", path: ", path);
        return;
    }
    for (const auto& entry : fs::directory_iterator(path, ec)) {
        // A new error code per entry keeps one failed removal from being reported again for the
        // next; the loop carries on after a failure.
        std::error_code removeError;
        // is_directory follows links, so the second test is needed: a link to a folder is removed
        // as a link and the folder it points to keeps its content.
        if (entry.is_directory(removeError) && !entry.is_symlink(removeError)) fs::remove_all(entry.path(), removeError);
        else fs::remove(entry.path(), removeError);
        if (removeError) LogPathException(removeError.message(), ", path: ", entry.path().string());
    }
    if (ec) LogPathException(ec.message(), ", path: ", path);
}

// Where the preferred separator is already '/', the text comes back unchanged; on Windows "a/b"
// becomes "a\b". Existing backslashes are left alone.
std::string FileHelper::FixSlashesInFilePath(std::string_view filePath) {
    std::string fixed(filePath);
    for (char& c : fixed) {
        if (c == '/') c = static_cast<char>(fs::path::preferred_separator);
    }
    return fixed;
}

}  // namespace kq::lib
