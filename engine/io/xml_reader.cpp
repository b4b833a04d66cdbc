#include "engine/io/xml_reader.h"

#include "engine/io/text.h"
#include "engine/io/xml_writer.h"

namespace eng {
namespace {

std::string_view trim(std::string_view text) {
    constexpr std::string_view space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The namespace the prefix stands for at this element, "" when unbound.
std::string_view namespaceOf(const pugi::xml_node& element, std::string_view prefix) {
    const std::string declaration = "xmlns:" + std::string(prefix);
    for (pugi::xml_node node = element; node; node = node.parent()) {
        if (const auto attribute = node.attribute(declaration.c_str())) return attribute.value();
    }
    return {};
}

}  // namespace

std::unique_ptr<pugi::xml_document> parseXmlDocument(std::string_view text, std::string* error) {
    text = stripByteOrderMark(text);
    // pugixml would skip a second mark too; to other readers it is a stray
    // character before the declaration.
    if (text.starts_with(kUtf8ByteOrderMark)) {
        if (error) *error = "more than one byte-order mark";
        return nullptr;
    }
    // Only whitespace may stand around the document's markup (pugixml would
    // skip control characters there).
    const std::string_view markup = trim(text);
    if (markup.empty() || markup.front() != '<' || markup.back() != '>') {
        if (error) *error = markup.empty() ? "no root element" : "text outside the markup";
        return nullptr;
    }
    auto document = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result =
        document->load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (!result) {
        if (error) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return nullptr;
    }
    // pugixml is lenient about the document level; a conforming reader is not.
    int elements = 0;
    for (const pugi::xml_node& node : document->children()) {
        if (node.type() == pugi::node_element) ++elements;
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            if (error) *error = "text outside the root element";
            return nullptr;
        }
    }
    if (elements != 1) {
        if (error) *error = elements == 0 ? "no root element" : "more than one root element";
        return nullptr;
    }
    return document;
}

bool isNil(const pugi::xml_node& element) {
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        const std::string_view name = attribute.name();
        const auto colon = name.find(':');
        if (colon == std::string_view::npos || name.substr(colon + 1) != "nil") continue;
        const std::string_view prefix = name.substr(0, colon);
        const std::string_view uri = namespaceOf(element, prefix);
        // An undeclared "xsi" can only mean the usual one.
        if (uri != kXmlSchemaInstanceNamespace && !(uri.empty() && prefix == "xsi")) continue;
        const std::string_view value = trim(attribute.value());
        return value == "true" || value == "1";
    }
    return false;
}

}  // namespace eng
