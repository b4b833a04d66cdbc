/*
 * Turns content objects into file bytes and back. Saving runs SerializeObject() and then
 * CreateXML(), which encrypts, encodes as Base64 and writes; loading runs ReadXML(), which undoes
 * those steps, and then DeserializeObject(). EnableEncrypt picks plain or encrypted files on both
 * paths, so it has to match how the file was written. Failures come back as values with a reason
 * rather than being logged here.
 */
#include "game/data/xml_saver.h"

#include <algorithm>
#include <pugixml.hpp>

#include "engine/io/aes.h"
#include "engine/io/base64.h"
#include "engine/io/xml_reader.h"
#include "engine/io/xml_writer.h"

namespace rv {
namespace {

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

constexpr std::string_view kBadKey = "the encryption key is not 32 single-byte characters";

}  // namespace

// Bytes from 0x80 up are refused because in UTF-8 they belong to multi-byte characters, so 32
// bytes would not be 32 characters.
bool XmlSaver::IsValidKey(std::string_view key) {
    return eng::isAes256Key(key) && std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string XmlSaver::SerializeObject(const GameSerializableData& pObject) const {
    eng::XmlWriter writer;
    pObject.WriteXml(writer);
    return writer.take();
}

// `ty` supplies the expected root name and an empty object to fill, and is not changed itself. A
// failed read discards the half-filled object, so the caller gets a complete one or null.
std::unique_ptr<GameSerializableData> XmlSaver::DeserializeObject(std::string_view pXmlizedString, const GameSerializableData& ty,
                                                                  std::string* error) const {
    std::string reason;
    const auto document = eng::parseXmlDocument(pXmlizedString, &reason);
    if (!document) {
        setError(error, "malformed XML (" + reason + ")");
        return nullptr;
    }
    const pugi::xml_node root = document->document_element();
    if (root.name() != ty.XmlTypeName()) {
        setError(error, "the document holds <" + std::string(root.name()) + ">, not <" + std::string(ty.XmlTypeName()) + ">");
        return nullptr;
    }
    auto object = ty.CreateEmpty();
    if (!object->ReadXml(root, reason)) {
        setError(error, "bad value: " + reason);
        return nullptr;
    }
    return object;
}

eng::WriteOutcome XmlSaver::CreateXML(const std::filesystem::path& fileName, std::string_view thisData, std::string_view key) const {
    std::string content(thisData);
    if (EnableEncrypt) {
        auto encrypted = Encrypt(thisData, key);
        // Returns before any file access, so a bad key leaves the existing save as it is.
        if (!encrypted) return eng::WriteOutcome{false, std::string(kBadKey)};
        content = std::move(*encrypted);
    }
    return eng::writeFileAtomically(fileName, content, writeFault);
}

std::optional<std::string> XmlSaver::LoadXML(const std::filesystem::path& fileName, std::string_view key, std::string* error) const {
    LoadResult result = ReadXML(fileName, key);
    if (!result.text) setError(error, std::move(result.error));
    return std::move(result.text);
}

XmlSaver::LoadResult XmlSaver::ReadXML(const std::filesystem::path& fileName, std::string_view key) const {
    LoadResult result;
    eng::ReadOutcome read = eng::readWholeFile(fileName, readFault);
    if (!read.ok()) {
        result.error = std::move(read.error);
        result.missing = read.missing();
        // A missing file and a failed read are kept apart because the caller may create the first
        // but must not write over the second.
        result.readFailed = !result.missing;
        return result;
    }
    if (!EnableEncrypt) {
        result.text = std::move(read.content);
        return result;
    }
    // When this fails, text is empty and error is set but neither flag is touched, which tells the
    // caller that the file was read whole yet could not be decoded.
    result.text = Decrypt(read.content, key, &result.error);
    return result;
}

bool XmlSaver::hasFile(const std::filesystem::path& fileName) const { return eng::fileExists(fileName); }

std::optional<std::string> XmlSaver::Encrypt(std::string_view toE, std::string_view key) const {
    if (!IsValidKey(key)) return std::nullopt;
    const auto cipher = eng::encryptAes256Ecb(StringToUTF8ByteArray(toE), key);
    if (!cipher) return std::nullopt;
    return eng::encodeBase64(*cipher);
}

std::optional<std::string> XmlSaver::Decrypt(std::string_view toD, std::string_view key, std::string* error) const {
    if (!IsValidKey(key)) {
        setError(error, std::string(kBadKey));
        return std::nullopt;
    }
    // Undoes Encrypt() in reverse order: Base64 first, then the cipher, each with its own message.
    const auto cipher = eng::decodeBase64(toD);
    if (!cipher) {
        setError(error, "not valid Base64 (damaged or truncated)");
        return std::nullopt;
    }
    const auto plain = eng::decryptAes256Ecb(*cipher, key);
    if (!plain) {
        setError(error, "cannot be decrypted (damaged data or another key)");
        return std::nullopt;
    }
    return UTF8ByteArrayToString(*plain);
}

std::vector<std::uint8_t> XmlSaver::StringToUTF8ByteArray(std::string_view pXmlString) {
    return {pXmlString.begin(), pXmlString.end()};
}

std::string XmlSaver::UTF8ByteArrayToString(std::span<const std::uint8_t> characters) {
    return {characters.begin(), characters.end()};
}

}  // namespace rv
