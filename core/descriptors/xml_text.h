#pragma once
// Text inserted into hand-built XML lines: escaped so that any value gives a
// well-formed document, and, for a document whose bytes must read the same
// in ISO-8859-1 and UTF-8, kept to ASCII through character references.

#include <string>
#include <string_view>

namespace braidor::descriptors {

enum class XmlCharacters {
    utf8,   // characters above 0x7F stay UTF-8
    ascii,  // characters above 0x7F become &#x..; references
};

// Escapes &, <, >, " and the line controls (tab, line feed, carriage return,
// as references so that attribute values keep them); drops the other control
// characters, which XML 1.0 cannot hold; reads invalid UTF-8 bytes as U+FFFD.
std::string escape_xml(std::string_view text, XmlCharacters characters);

}  // namespace braidor::descriptors
