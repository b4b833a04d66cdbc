/*
 * Checks that the XML writer produces one exact layout and that the reader takes such output back
 * unchanged. The writer tests build a document through paired open and close calls and compare
 * str(). The reader tests pass text to parseXmlDocument, which gives an empty result and an error
 * text on failure, and walk the tree it returns.
 */
#include <gtest/gtest.h>

#include "engine/io/xml_reader.h"
#include "engine/io/xml_writer.h"

namespace {

TEST(XmlWriter, WritesTheSerializerLayout) {
    eng::XmlWriter writer(eng::XmlWriter::Options{.byteOrderMark = false});
    writer.openRoot("Root");
    writer.open("_list");
    writer.close();
    writer.nilElement("_position");
    writer.element("_name", "a<b & \"c\">");
    writer.open("Item");
    // An attribute is added right after open, before any child. Double quotes are escaped here,
    // while the element text above keeps them as they are.
    writer.attribute("note", "say \"hi\" & <bye>");
    writer.element("x", "1");
    writer.close();
    writer.close();
    EXPECT_EQ(writer.str(),
              R"(<?xml version="1.0" encoding="utf-8"?><Root xmlns:xsd="http://www.w3.org/2001/XMLSchema" )"
              R"(xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"><_list /><_position xsi:nil="true" />)"
              R"(<_name>a&lt;b &amp; "c"&gt;</_name><Item note="say &quot;hi&quot; &amp; &lt;bye&gt;"><x>1</x></Item></Root>)");
}

TEST(XmlWriter, StartsWithAByteOrderMarkByDefault) {
    eng::XmlWriter writer;
    // Three mark bytes plus the six characters that begin the declaration make nine.
    EXPECT_EQ(writer.str().substr(0, 9), "\xEF\xBB\xBF<?xml ");
}

TEST(XmlReader, ParsesWithOrWithoutByteOrderMarkAndEscapesRoundTrip) {
    eng::XmlWriter writer;
    writer.openRoot("Root");
    writer.element("t", "a<b & \"c\">");
    writer.close();
    for (const std::string& text : {writer.str(), writer.str().substr(3)}) {
        const auto document = eng::parseXmlDocument(text);
        ASSERT_TRUE(document);
        EXPECT_STREQ(document->document_element().name(), "Root");
        EXPECT_STREQ(document->document_element().child("t").text().get(), "a<b & \"c\">");
    }
}

TEST(XmlReader, MalformedTextIsNoneWithAReason) {
    // A single leading byte order mark is accepted, but two are an error, as is text or a second
    // element beside the root.
    for (const char* text : {"", "\xEF\xBB\xBF", "<a><b></a>", "<a>", "<?xml version=\"1.0\"?>", "not xml", "<a></a", "\xEF\xBB\xBF\xEF\xBB\xBF<a/>",
                             "junk<a/>", "<a/>junk", "<a/><b/>", "\x01\x02<?xml version=\"1.0\"?><a/>"}) {
        std::string error;
        EXPECT_FALSE(eng::parseXmlDocument(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(XmlReader, NilNeedsTheSchemaInstanceNamespace) {
    // The namespace bound to a prefix decides, not its spelling: i is bound to the same one as
    // xsi, so b is nil, while o is bound to another. The attribute on f has no prefix and
    // therefore no namespace.
    const auto document = eng::parseXmlDocument(
        R"(<r xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:i="http://www.w3.org/2001/XMLSchema-instance" xmlns:o="urn:other">)"
        R"(<a xsi:nil="true" /><b i:nil="1" /><c o:nil="true" /><d xsi:nil="false" /><e /><f nil="true" /></r>)");
    ASSERT_TRUE(document);
    const auto root = document->document_element();
    EXPECT_TRUE(eng::isNil(root.child("a")));
    EXPECT_TRUE(eng::isNil(root.child("b")));
    EXPECT_FALSE(eng::isNil(root.child("c")));
    EXPECT_FALSE(eng::isNil(root.child("d")));
    EXPECT_FALSE(eng::isNil(root.child("e")));
    EXPECT_FALSE(eng::isNil(root.child("f")));
}

}  // namespace
