// The save file as it lies on disk: Base64 text of the AES-encrypted XML. The
// first bytes choose whether the rest is taken as the file itself or as XML
// that is first encrypted under the test key, so the fuzzer reaches the XML
// parser through the cipher layer as well as the Base64 and padding checks.
#include "fuzz_support.h"
#include "game/data/game_data_manager.h"
#include "game/data/user_serialized_data.h"
#include "game/data/xml_saver.h"

RV_FUZZ_SILENT_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const rv::XmlSaver saver;
    const std::string_view key = rv::kDefaultSaveKey;
    const bool encryptFirst = (data[0] & 1) != 0;
    const std::string_view rest = fuzz::asText(data + 1, size - 1);

    std::string fileText;
    if (encryptFirst) {
        auto encrypted = saver.Encrypt(rest, key);
        if (!encrypted) return 0;
        fileText = *encrypted;
    } else {
        fileText = std::string(rest);
    }
    std::string error;
    auto plain = saver.Decrypt(fileText, key, &error);
    if (!plain) return 0;
    (void)saver.DeserializeObject<rv::UserSerializedData>(*plain, &error);
    return 0;
}
