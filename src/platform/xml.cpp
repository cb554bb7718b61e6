// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/xml.h"

namespace platform {
namespace {

// Builds XML text in one growing string, and parses XML into a tree that can be walked in document
// order. The writer keeps a stack of the names still open and a flag that the last start tag still
// lacks its closing bracket; that flag is what lets attributes follow StartElement and lets an
// empty element end in the short form. The reader parses everything at construction, then each
// Read moves one step over the finished tree. A parse error leaves a text behind that makes every
// Read return false.
void AppendEscaped(std::string& out, std::string_view text, bool attribute) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                if (attribute)
                    out += "&quot;";
                else
                    out += c;
                break;
            default:
                out += c;
        }
    }
}

}  // namespace

void XmlWriter::StartDocument() {
    out_ += "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>";
}

void XmlWriter::CloseStartTag() {
    if (startTagOpen_) {
        out_ += '>';
        startTagOpen_ = false;
    }
}

void XmlWriter::StartElement(std::string_view name) {
    // The parent's start tag has to be completed first, or the child would be written inside it.
    CloseStartTag();
    out_ += '<';
    out_ += name;
    open_.emplace_back(name);
    startTagOpen_ = true;
}

// Call it straight after StartElement or another attribute: it appends at the end of the output
// and does not check that a start tag is open.
void XmlWriter::WriteAttribute(std::string_view name, std::string_view value) {
    out_ += ' ';
    out_ += name;
    out_ += "=\"";
    AppendEscaped(out_, value, true);
    out_ += '"';
}

void XmlWriter::WriteString(std::string_view text) {
    // Leaving before CloseStartTag keeps the tag pending, so an element given only empty text
    // still ends in the short form.
    if (text.empty()) return;
    CloseStartTag();
    AppendEscaped(out_, text, false);
}

void XmlWriter::EndElement() {
    // A surplus call writes nothing.
    if (open_.empty()) return;
    if (startTagOpen_) {
        out_ += " />";
        startTagOpen_ = false;
    } else {
        out_ += "</";
        out_ += open_.back();
        out_ += '>';
    }
    open_.pop_back();
}

void XmlWriter::WriteElementString(std::string_view name, std::string_view text) {
    StartElement(name);
    WriteString(text);
    EndElement();
}

void XmlWriter::EndDocument() {
    while (!open_.empty()) EndElement();
}

bool ParseXml(std::string_view text, pugi::xml_document& document, std::string& error) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' ||
                             text.front() == '\r'))
        text.remove_prefix(1);
    const unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_declaration;
    const pugi::xml_parse_result result =
        document.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) {
        // The offset counts from the first character kept above: after a byte-order mark and one
        // newline it is 4 less than the position in the caller's text.
        error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return false;
    }
    // pugixml accepts several top-level elements, so they are counted here. The declaration and
    // doctype are children of the document too and must not count.
    int roots = 0;
    for (const pugi::xml_node& node : document.children())
        if (node.type() == pugi::node_element) ++roots;
    if (roots != 1) {
        error = roots == 0 ? "no root element" : "more than one root element";
        return false;
    }
    return true;
}

XmlForwardReader::XmlForwardReader(std::string_view text) {
    // A non-empty error_ is what Failed() tests, so a failure must never leave it empty.
    if (!ParseXml(text, document_, error_) && error_.empty()) error_ = "unreadable document";
}

bool XmlForwardReader::Read() {
    if (Failed()) return false;
    pugi::xml_node next;
    if (!started_) {
        started_ = true;
        next = document_.first_child();
    } else if (!current_) {
        return false;
    } else if (type_ == NodeType::Element && current_.first_child()) {
        next = current_.first_child();
    } else if (type_ == NodeType::Element) {
        // An element without children reports its end next.
        type_ = NodeType::EndElement;
        return true;
    } else {
        // After a text or an element's end comes the next sibling, or else the end of the parent.
        // An element a holding only the text x gives Element a, Text x, EndElement a.
        pugi::xml_node node = current_;
        next = node.next_sibling();
        if (!next) {
            const pugi::xml_node parent = node.parent();
            // The root's parent is the document, which is not an element, so the walk ends after
            // the root's end.
            if (parent && parent.type() == pugi::node_element) {
                current_ = parent;
                type_ = NodeType::EndElement;
                return true;
            }
        }
    }
    current_ = next;
    if (!current_) {
        type_ = NodeType::None;
        return false;
    }
    switch (current_.type()) {
        case pugi::node_element:
            type_ = NodeType::Element;
            break;
        case pugi::node_pcdata:
        case pugi::node_cdata:
            type_ = NodeType::Text;
            break;
        case pugi::node_doctype:
            type_ = NodeType::DocumentType;
            break;
        default:
            type_ = NodeType::Other;
            break;
    }
    return true;
}

std::string_view XmlForwardReader::Name() const {
    return (type_ == NodeType::Element || type_ == NodeType::EndElement) ? current_.name() : "";
}

std::string_view XmlForwardReader::Value() const {
    return type_ == NodeType::Text ? current_.value() : "";
}

std::string XmlForwardReader::ReadElementContentAsString() {
    // Anywhere but on an element's start this returns "" and does not move.
    if (type_ != NodeType::Element) return "";
    std::string text = current_.text().get();
    type_ = NodeType::EndElement;  // the next Read moves past the element
    return text;
}

}  // namespace platform
