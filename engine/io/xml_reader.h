#pragma once
// Reading documents of the save format's object serializer with pugixml.
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace eng {

// Parses a whole document; one leading byte-order mark is allowed. None, with
// the parser's reason and offset in *error, when the text is not well-formed
// or has no root element.
std::unique_ptr<pugi::xml_document> parseXmlDocument(std::string_view text, std::string* error = nullptr);

// Whether the element carries xsi:nil="true" (or "1"), with the prefix bound
// to the XML Schema instance namespace anywhere up the tree.
bool isNil(const pugi::xml_node& element);

}  // namespace eng
