#pragma once
// Writes XML the way the save format's object serializer does: the UTF-8
// declaration, then elements without any whitespace between them, empty
// elements as "<name />" and nil values as "<name xsi:nil=\"true\" />".
#include <string>
#include <string_view>
#include <vector>

namespace eng {

inline constexpr std::string_view kXmlSchemaNamespace = "http://www.w3.org/2001/XMLSchema";
inline constexpr std::string_view kXmlSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

class XmlWriter {
public:
    struct Options {
        bool byteOrderMark = true;  // the serializer's text starts with U+FEFF
    };
    XmlWriter() : XmlWriter(Options{}) {}
    explicit XmlWriter(Options options);

    // Starts an element; attributes may follow until content or a child.
    void open(std::string_view name);
    void attribute(std::string_view name, std::string_view value);
    void text(std::string_view content);
    void close();

    // <name>content</name>
    void element(std::string_view name, std::string_view content);
    // <name xsi:nil="true" />
    void nilElement(std::string_view name);
    // The root of a document, with the serializer's schema declarations.
    void openRoot(std::string_view name);

    // The document so far; every element must be closed.
    const std::string& str() const { return out_; }
    std::string take() { return std::move(out_); }

private:
    void finishStartTag();
    void escape(std::string_view content, bool inAttribute);

    std::string out_;
    std::vector<std::string> open_;
    bool startTagPending_ = false;
};

}  // namespace eng
