#pragma once
// Small text helpers shared by the readers and writers of this module.
#include <string_view>

namespace eng {

// The UTF-8 encoding of U+FEFF, which writers put before a document.
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The text without one leading UTF-8 byte-order mark, if it has one.
constexpr std::string_view stripByteOrderMark(std::string_view text) {
    if (text.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) text.remove_prefix(kUtf8ByteOrderMark.size());
    return text;
}

}  // namespace eng
