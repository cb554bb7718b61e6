// SPDX-License-Identifier: GPL-3.0-or-later
// platform/xml: writing XML element by element with exact bytes, and reading it back as a
// tree (pugixml) or forward, node by node.
#pragma once

#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Writes a document without indentation or line breaks: a UTF-8 byte-order mark, the
// declaration <?xml version="1.0" encoding="utf-8"?>, then the elements; an element without
// content is written as <X />.
class XmlWriter {
  public:
    void StartDocument();
    void StartElement(std::string_view name);
    void WriteAttribute(std::string_view name, std::string_view value);
    void WriteString(std::string_view text);
    void EndElement();
    // StartElement, WriteString, EndElement.
    void WriteElementString(std::string_view name, std::string_view text);
    // Closes every element still open.
    void EndDocument();
    const std::string& Text() const { return out_; }

  private:
    void CloseStartTag();
    std::string out_;
    std::vector<std::string> open_;
    bool startTagOpen_ = false;
};

// Parses text as a document; a leading byte-order mark and white space are skipped.
// On failure returns false with the parser's description and offset in error.
bool ParseXml(std::string_view text, pugi::xml_document& document, std::string& error);

// Walks a parsed document forward in document order, like a pull reader.
class XmlForwardReader {
  public:
    enum class NodeType { None, Element, Text, EndElement, DocumentType, Other };

    // Parses text; Failed() and Error() tell whether that worked.
    explicit XmlForwardReader(std::string_view text);
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

    // Moves to the next node; false at the end of the document.
    bool Read();
    NodeType Type() const { return type_; }
    // The element name for Element and EndElement.
    std::string_view Name() const;
    // The text of a Text node.
    std::string_view Value() const;
    // On an element: the text it contains (its first text child), and moves past its end.
    std::string ReadElementContentAsString();

  private:
    pugi::xml_document document_;
    std::string error_;
    pugi::xml_node current_;
    NodeType type_ = NodeType::None;
    bool started_ = false;
};

}  // namespace platform
