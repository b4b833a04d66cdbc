#pragma once
// Turns save content into the object serializer's XML text and back, and
// stores that text in a file: by default AES-encrypted and Base64-encoded.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/file.h"
#include "game/data/game_serializable_data.h"

namespace rv {

class XmlSaver {
public:
    bool EnableEncrypt = true;

    // For tests: makes chosen steps of the file write or read fail.
    eng::WriteFaultInjector writeFault;
    eng::ReadFaultInjector readFault;

    // What reading a save file gave: the text, or why not. Only content that
    // was read whole and then failed to decode is damaged; any other failure
    // says nothing about the file.
    struct LoadResult {
        std::optional<std::string> text;
        std::string error;
        bool missing = false;  // there is no file
        bool readFailed = false;  // the system could not read it (no access, an I/O error, ...)
    };

    // A usable key is exactly 32 single-byte (ASCII) characters, so that its
    // UTF-8 bytes are a 256-bit AES key.
    static bool IsValidKey(std::string_view key);

    // The document of `pObject` as its own type, beginning with a byte-order
    // mark as the serializer's in-memory text does.
    std::string SerializeObject(const GameSerializableData& pObject) const;
    // An object of the same type as `ty` read from the text, or none with the
    // reason in *error (malformed XML, another root type, a bad value).
    std::unique_ptr<GameSerializableData> DeserializeObject(std::string_view pXmlizedString, const GameSerializableData& ty,
                                                            std::string* error = nullptr) const;
    template <class T>
    std::unique_ptr<T> DeserializeObject(std::string_view pXmlizedString, std::string* error = nullptr) const {
        auto object = DeserializeObject(pXmlizedString, T{}, error);
        return std::unique_ptr<T>(static_cast<T*>(object.release()));
    }

    // Encrypts the text when EnableEncrypt, then replaces the file atomically.
    // The old file survives any failure.
    eng::WriteOutcome CreateXML(const std::filesystem::path& fileName, std::string_view thisData, std::string_view key) const;
    // The file's text, decrypted when EnableEncrypt; none with the reason.
    std::optional<std::string> LoadXML(const std::filesystem::path& fileName, std::string_view key, std::string* error = nullptr) const;
    LoadResult ReadXML(const std::filesystem::path& fileName, std::string_view key) const;
    bool hasFile(const std::filesystem::path& fileName) const;

    // AES-256-ECB with PKCS#7 of the text's UTF-8 bytes, as one line of Base64.
    std::optional<std::string> Encrypt(std::string_view toE, std::string_view key) const;
    std::optional<std::string> Decrypt(std::string_view toD, std::string_view key, std::string* error = nullptr) const;

    static std::vector<std::uint8_t> StringToUTF8ByteArray(std::string_view pXmlString);
    static std::string UTF8ByteArrayToString(std::span<const std::uint8_t> characters);
};

}  // namespace rv
