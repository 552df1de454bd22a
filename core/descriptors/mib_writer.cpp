/*
 * Renders the MIB module text from the read and write lists. Both lists are cut to kMibMaxEntries.
 * NameBook then gives each entry a unique object name, mending descriptions into identifiers or
 * falling back to numbered names. mib_document and mib_object_names cut the lists the same way, so
 * the name vectors line up index for index with the entries. Lines collects the text with CR LF
 * endings, while write_header, write_buffer and mib_document emit the fixed tree, the two data
 * sides and the notifications in that order.
 */
#include "descriptors/mib_writer.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <span>

#include "app/variant.h"

namespace braidor::descriptors {
namespace {

// mended_name stops appending once a name reaches this length.
constexpr std::size_t kMaxNameLength = 64;
// Blocks use arcs 1 to 8 under each buffer node, so the value node takes arc 9.
constexpr int kBlocks = 8;

// The maker's postal address and e-mail, one line each.
constexpr std::string_view kContactLines[] = {
    "Via delle Officine, 14",
    "20900 Monza (MB)",
    "Italy",
    "E-mail: info@quorvane.com",
};

// Names that an object may not take besides those of the fixed tree: what
// the module imports, the base nodes of the SMI and its lower-case keywords.
constexpr std::string_view kReservedNames[] = {
    "enterprises", "displaystring", "timestamp",  "iso",          "org",         "dod",
    "internet",    "directory",     "mgmt",       "mib-2",        "transmission", "experimental",
    "private",     "security",      "snmpv2",     "snmpdomains",  "snmpproxys",  "snmpmodules",
    "zerodotzero", "ccitt",         "joint-iso-ccitt", "current", "deprecated",  "obsolete",
    "mandatory",   "optional",      "read-only",  "read-write",   "read-create", "write-only",
    "not-accessible", "accessible-for-notify", "not-implemented",
};

bool ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool ascii_digit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Stored names are lower-case, so looking up a lowered name finds clashes without regard to case.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), lower);
    return out;
}

// The description as a name, or empty when it gives none.
std::string mended_name(std::string_view description) {
    // Letters and ASCII digits are kept; any other byte, including each byte of a non-ASCII
    // character, is a separator that capitalises the next kept character once the name has begun.
    // For example, "Room temp #1" gives "roomTemp1": the R is lowered, the blank and the # set
    // capitalise, and upper leaves '1' unchanged. Separators before the first kept character are
    // skipped, but a leading digit gives an empty name.
    std::string name;
    bool capitalise = false;
    for (const char c : description) {
        if (!ascii_letter(c) && !ascii_digit(c)) {
            capitalise = !name.empty();
            continue;
        }
        if (name.empty()) {
            if (!ascii_letter(c)) return {};
            name += lower(c);
        } else {
            name += capitalise ? upper(c) : c;
        }
        capitalise = false;
        if (name.size() == kMaxNameLength) break;
    }
    return name;
}

class NameBook {
public:
    // Starts with the reserved SMI words, every name of the fixed tree, the sixteen block objects
    // and one trapvalN for each read entry, so no entry can take a notification's name.
    explicit NameBook(std::size_t notifications) {
        for (std::string_view name : kReservedNames) taken_.emplace(name);
        for (std::string_view name : {"identity", "quorvane", "gateway", "application", "data", "hellostring",
                                      "countin", "countout", "bufferin", "bufferinval", "bufferout",
                                      "bufferoutval", "traps", "trapsval"})
            taken_.emplace(name);
        for (int k = 1; k <= kBlocks; ++k) {
            taken_.insert("bufferinblk" + std::to_string(k));
            taken_.insert("bufferoutblk" + std::to_string(k));
        }
        for (std::size_t k = 1; k <= notifications; ++k) taken_.insert("trapval" + std::to_string(k));
    }

    // The entry's name: its mended description, else the fallback, else the
    // fallback with a counter.
    std::string take(std::string_view description, const std::string& fallback) {
        std::string name = mended_name(description);
        if (name.empty() || taken_.contains(lowered(name))) name = fallback;
        // If the fallback is taken too, for instance because an earlier entry mended to it, x2, x3
        // and so on are appended until the name is free: bufferinval1, then bufferinval1x2.
        for (int n = 2; taken_.contains(lowered(name)); ++n) name = fallback + "x" + std::to_string(n);
        // Recorded lower-cased, so no later entry on either list can reuse this name in another
        // case.
        taken_.insert(lowered(name));
        return name;
    }

private:
    std::set<std::string, std::less<>> taken_;
};

std::span<const MibEntry> bounded(const std::vector<MibEntry>& entries) {
    return std::span<const MibEntry>(entries).first(std::min(entries.size(), kMibMaxEntries));
}

std::string quoted(std::string_view text) { return "\"" + mib_quoted_text(text) + "\""; }

class Lines {
public:
    void line(std::string_view text) {
        out_ += text;
        out_ += "\r\n";
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

void write_header(Lines& out) {
    for (std::string_view text : {"GATEWAY DEFINITIONS ::= BEGIN", "IMPORTS",
                                  "       MODULE-IDENTITY,OBJECT-TYPE,NOTIFICATION-TYPE", "         FROM SNMPv2-SMI",
                                  "         DisplayString, TimeStamp", "         FROM SNMPv2-TC", "         enterprises",
                                  "         FROM RFC1155-SMI;", ""})
        out.line(text);
    out.line("identity MODULE-IDENTITY");
    out.line("    LAST-UPDATED \"201701310000Z\"");
    out.line("    ORGANIZATION " + quoted(app::kMakerWebAddress));
    out.line("    CONTACT-INFO");
    // The contact block is one quoted string over several lines: the first line opens the
    // quotation, later lines start with a blank, and the last line closes it.
    const std::size_t last = std::size(kContactLines) - 1;
    for (std::size_t i = 0; i <= last; ++i)
        out.line(std::string("\t") + (i == 0 ? "\"" : " ") + std::string(kContactLines[i]) + (i == last ? "\"" : ""));
    out.line("    DESCRIPTION\t \"MIB objects for agent module \"");
    out.line("    REVISION     \"201701310000Z\"");
    out.line("    DESCRIPTION");
    out.line("\t\"Corrected notification \"");
    out.line("    REVISION     \"200202060000Z\"");
    out.line("    DESCRIPTION");
    out.line("\t\"First draft\"");
    out.line("    ::= { quorvane 2 }");
    // Every node below hangs from this enterprise node, and the module identity above sits at its
    // arc 2.
    out.line("quorvane          OBJECT IDENTIFIER ::= { enterprises " + std::to_string(kMibEnterpriseNumber) + " }");
    out.line("gateway OBJECT IDENTIFIER::= { quorvane 1 }");
    out.line("application OBJECT IDENTIFIER::= { gateway 1 }");
    out.line("data OBJECT IDENTIFIER::= { application 1 }");
    // The fixed scalars take arcs 1 to 3 of data; write_buffer places the two data sides at arcs 4
    // and 5.
    out.line("hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" "
             "::= { data 1}");
    out.line("countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" "
             "::= { data 2}");
    out.line("countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write STATUS current  DESCRIPTION \"\" "
             "::= { data 3}");
}

std::string syntax(const MibEntry& entry) { return entry.integer ? "SYNTAX INTEGER" : "SYNTAX OCTET STRING"; }

// One side of the data area: its node, eight blocks, and the node of the
// configured values with one object per entry.
void write_buffer(Lines& out, std::string_view node, int arc, std::string_view access,
                  std::span<const MibEntry> entries, const std::vector<std::string>& names) {
    // names must have at least as many elements as entries; mib_document passes both as cut by
    // bounded, so they match. Value objects are numbered from 1 under the val node, so the third
    // read entry sits at { bufferinval 3 }.
    const std::string n(node);
    out.line(n + " OBJECT IDENTIFIER::= { data " + std::to_string(arc) + " }");
    for (int k = 1; k <= kBlocks; ++k) {
        const std::string number = std::to_string(k);
        out.line(n + "blk" + number + " OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS " + std::string(access) +
                 " STATUS current DESCRIPTION \"data block n." + number + "\" ::= { " + n + " " + number + " }");
    }
    out.line(" " + n + "val OBJECT IDENTIFIER::= { " + n + " 9 }");
    for (std::size_t k = 0; k < entries.size(); ++k)
        out.line(names[k] + " OBJECT-TYPE " + syntax(entries[k]) + " MAX-ACCESS " + std::string(access) +
                 " STATUS current DESCRIPTION " + quoted(entries[k].description) + " ::= { " + n + "val " +
                 std::to_string(k + 1) + " }");
}

}  // namespace

std::string mib_quoted_text(std::string_view description) {
    std::string text;
    for (const char c : description) {
        const auto byte = static_cast<unsigned char>(c);
        // A lead byte of 0xC0 or above writes one '?' and the continuation bytes after it are
        // dropped, so C3 A9 becomes a single '?'.
        if (byte >= 0x80 && byte < 0xC0) continue;  // the rest of a character already replaced
        // A double quote would end the quoted string, so it becomes a single quote; control bytes
        // and DEL become blanks.
        if (byte >= 0x80) text += '?';
        else if (c == '"') text += '\'';
        else if (byte < 0x20 || byte == 0x7F) text += ' ';
        else text += c;
    }
    return text;
}

MibNames mib_object_names(const MibLists& lists) {
    const auto read = bounded(lists.read);
    const auto write = bounded(lists.write);
    // The read count is passed in so that the trapval names are reserved before any entry is
    // named.
    NameBook book(read.size());
    MibNames names;
    for (std::size_t k = 0; k < read.size(); ++k)
        names.read.push_back(book.take(read[k].description, "bufferinval" + std::to_string(k + 1)));
    // Read entries are named first, so when the two lists clash it is the write entry that gets a
    // fallback.
    for (std::size_t k = 0; k < write.size(); ++k)
        names.write.push_back(book.take(write[k].description, "bufferoutval" + std::to_string(k + 1)));
    return names;
}

std::string mib_document(const MibLists& lists) {
    const auto read = bounded(lists.read);
    const auto write = bounded(lists.write);
    const MibNames names = mib_object_names(lists);
    Lines out;
    write_header(out);
    write_buffer(out, "bufferin", 4, "read-only", read, names.read);
    write_buffer(out, "bufferout", 5, "read-write", write, names.write);
    out.line("traps OBJECT IDENTIFIER::= { application 2 }");
    out.line(" trapsval OBJECT IDENTIFIER::= { traps 1 }");
    // Each notification carries the value of its read object.
    for (std::size_t k = 0; k < read.size(); ++k) {
        // Notification k sits at { trapsval k } and names the read object with the same index, so
        // names.read must line up with read.
        const std::string number = std::to_string(k + 1);
        out.line("trapval" + number + " NOTIFICATION-TYPE OBJECTS { " + names.read[k] +
                 " } STATUS current DESCRIPTION " + quoted(read[k].description) + " ::= { trapsval " + number + " }");
    }
    out.line("END");
    return out.take();
}

}  // namespace braidor::descriptors
