// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/xml.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(XmlWriter, writesExactBytes_bomDeclarationOneLineAndEmptyElementsWithASpace) {
    platform::XmlWriter w;
    w.StartDocument();
    w.StartElement("game");
    w.WriteElementString("ChosenGame", "2");
    // Ended with nothing written inside, which gives the short form with a space before the slash.
    w.StartElement("History");
    w.EndElement();
    w.StartElement("Board");
    // An attribute goes into the start tag, so it has to be written before the element's text.
    w.WriteAttribute("ID", "0");
    w.WriteString("57");
    w.EndElement();
    // In element text the angle brackets and the ampersand are escaped, while double quotes stay
    // as they are.
    w.WriteElementString("Note", "a<b & \"c\">");
    // The game element is still open at this point; EndDocument closes it.
    w.EndDocument();
    EXPECT_EQ(w.Text(),
              "\xEF\xBB\xBF<?xml version=\"1.0\" "
              "encoding=\"utf-8\"?><game><ChosenGame>2</ChosenGame><History />"
              "<Board ID=\"0\">57</Board><Note>a&lt;b &amp; \"c\"&gt;</Note></game>");
}

TEST(XmlReader, parsesWithBomAndLeadingSpace_reportsBrokenText) {
    pugi::xml_document doc;
    std::string error;
    ASSERT_TRUE(
        platform::ParseXml("\xEF\xBB\xBF  \n<game><ChosenGame>-1</ChosenGame></game>", doc, error))
        << error;
    EXPECT_STREQ(doc.document_element().child("ChosenGame").text().get(), "-1");
    // Blank text, an unclosed or mismatched tag, bare words and two root elements all have to fail
    // with a message.
    for (const char* bad : {"", "   ", "<game>", "<game></gam>", "not xml", "<a/><b/>"}) {
        error.clear();
        EXPECT_FALSE(platform::ParseXml(bad, doc, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(XmlReader, forwardWalk_visitsNodesInDocumentOrder_andShowsADocumentType) {
    // The XML declaration leaves no entry in the expected list, but the document type does, ahead
    // of the root element.
    platform::XmlForwardReader reader(
        "<?xml version=\"1.0\"?><!DOCTYPE "
        "x><Settings><Volume>True</Volume><Empty/><B>x</B></Settings>");
    ASSERT_FALSE(reader.Failed()) << reader.Error();
    using T = platform::XmlForwardReader::NodeType;
    std::vector<std::string> seen;
    while (reader.Read()) {
        switch (reader.Type()) {
            case T::Element:
                seen.push_back("<" + std::string(reader.Name()));
                break;
            case T::EndElement:
                seen.push_back("/" + std::string(reader.Name()));
                break;
            case T::Text:
                seen.push_back(std::string(reader.Value()));
                break;
            case T::DocumentType:
                seen.push_back("!doctype");
                break;
            default:
                break;
        }
    }
    // The empty element yields a start and an end like any other, so code that counts depth needs
    // no special case for it.
    EXPECT_EQ(seen, (std::vector<std::string>{"!doctype", "<Settings", "<Volume", "True", "/Volume",
                                              "<Empty", "/Empty", "<B", "x", "/B", "/Settings"}));

    // Reading an element's content moves the reader forward. It must not go past the start of the
    // next element, or the loop's own Read would skip B and "two" would be missing. The root is
    // left out by name because it holds elements, not text.
    platform::XmlForwardReader content("<S><A>one</A><B>two</B></S>");
    std::vector<std::string> values;
    while (content.Read())
        if (content.Type() == T::Element && content.Name() != "S")
            values.push_back(content.ReadElementContentAsString());
    EXPECT_EQ(values, (std::vector<std::string>{"one", "two"}));

    // The failure is known right after construction. Read then simply returns false, so a loop
    // ends as it would at the end of a good text, and only Failed tells the two apart.
    platform::XmlForwardReader broken("<S><A>");
    EXPECT_TRUE(broken.Failed());
    EXPECT_FALSE(broken.Read());
}
