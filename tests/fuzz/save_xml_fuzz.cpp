// The save file's plain XML layer: whatever the text, reading it either gives
// content that writes back and reads again to the same content, or an error.
#include "fuzz_support.h"
#include "game/data/user_serialized_data.h"
#include "game/data/xml_saver.h"

#include <cstdlib>

RV_FUZZ_SILENT_INIT

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const rv::XmlSaver saver;
    std::string error;
    auto content = saver.DeserializeObject<rv::UserSerializedData>(fuzz::asText(data, size), &error);
    if (!content) return 0;
    const std::string written = saver.SerializeObject(*content);
    auto again = saver.DeserializeObject<rv::UserSerializedData>(written, &error);
    if (!again || !(*again == *content)) std::abort();  // a round trip must be lossless
    return 0;
}
