/*
 * Builds an XML document by appending to one string, with a stack of open element names beside it.
 * An opened start tag stays unfinished so that attributes can follow; the first text or child ends
 * it, and closing picks the short or long form from that same pending flag. Opens and closes must
 * pair up.
 */
#include "engine/io/xml_writer.h"

#include "engine/io/text.h"

namespace eng {

XmlWriter::XmlWriter(Options options) {
    if (options.byteOrderMark) out_ += kUtf8ByteOrderMark;
    out_ += R"(<?xml version="1.0" encoding="utf-8"?>)";
}

void XmlWriter::open(std::string_view name) {
    finishStartTag();
    out_ += '<';
    out_ += name;
    open_.emplace_back(name);
    startTagPending_ = true;
}

// Valid only straight after open or another attribute, while the start tag is unfinished; nothing
// here checks that.
void XmlWriter::attribute(std::string_view name, std::string_view value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    escape(value, true);
    out_ += '"';
}

void XmlWriter::text(std::string_view content) {
    finishStartTag();
    escape(content, false);
}

// With no element open this does nothing, so back and pop_back never run on an empty stack.
void XmlWriter::close() {
    if (open_.empty()) return;
    if (startTagPending_) {
        out_ += " />";
        startTagPending_ = false;
    } else {
        out_ += "</";
        out_ += open_.back();
        out_ += '>';
    }
    open_.pop_back();
}

void XmlWriter::element(std::string_view name, std::string_view content) {
    open(name);
    text(content);
    close();
}

void XmlWriter::nilElement(std::string_view name) {
    open(name);
    attribute("xsi:nil", "true");
    close();
}

void XmlWriter::openRoot(std::string_view name) {
    open(name);
    attribute("xmlns:xsd", kXmlSchemaNamespace);
    attribute("xmlns:xsi", kXmlSchemaInstanceNamespace);
}

void XmlWriter::finishStartTag() {
    if (!startTagPending_) return;
    out_ += '>';
    startTagPending_ = false;
}

void XmlWriter::escape(std::string_view content, bool inAttribute) {
    for (char c : content) {
        switch (c) {
            case '&': out_ += "&amp;"; break;
            case '<': out_ += "&lt;"; break;
            case '>': out_ += "&gt;"; break;
            // Attribute values stand between double quotes, so a bare quote would end them early;
            // in text it is harmless.
            case '"':
                if (inAttribute) out_ += "&quot;";
                else out_ += c;
                break;
            default: out_ += c;
        }
    }
}

}  // namespace eng
