/*
 * Wraps expat so that a part's XML reaches a Handler as start, end and text events. The
 * constructor registers static callbacks with Parser as their user data; they turn expat's names
 * into XmlName and pass on byte positions. Feed, Resume and Suspend share expat's state, and a
 * handler's Suspend shows up as the status of the Feed or Resume call it runs in. A DTD stops the
 * parser for good. The remaining functions find attributes, escape text and read numbers.
 */
#include "workbook/Xml.h"

#include <expat.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace workbook {

namespace {

// Expat puts this between a namespace's URI and the local name. XML 1.0 does not allow the
// character in a document, so it cannot be part of either.
constexpr char Separator = '\x01';

Space SpaceOf(std::string_view uri)
{
    if (uri == "http://schemas.openxmlformats.org/spreadsheetml/2006/main" ||
        uri == "http://purl.oclc.org/ooxml/spreadsheetml/main")
        return Space::Sheet;
    if (uri == "http://schemas.openxmlformats.org/officeDocument/2006/relationships" ||
        uri == "http://purl.oclc.org/ooxml/officeDocument/relationships")
        return Space::Relationships;
    if (uri == "http://schemas.openxmlformats.org/package/2006/relationships") return Space::PackageRelationships;
    return Space::Other;
}

// Splits at the separator: a SpreadsheetML URI, the separator and "row" give Space::Sheet and
// "row". A name without one has no namespace and is Other. The local name is a view into expat's
// string, so a handler that needs it after the callback must copy it.
XmlName NameOf(const char* expanded)
{
    const std::string_view name(expanded);
    const std::size_t cut = name.find(Separator);
    if (cut == std::string_view::npos) return {Space::Other, name};
    return {SpaceOf(name.substr(0, cut)), name.substr(cut + 1)};
}

// A sheet's element as written: "row" or "x:row".
XmlName PlainNameOf(const char* written)
{
    const std::string_view name(written);
    const std::size_t colon = name.find(':');
    return {Space::Sheet, colon == std::string_view::npos ? name : name.substr(colon + 1)};
}

}  // namespace

// What the callbacks get as user data. It owns the expat parser but only borrows the handler,
// which must outlive the reader.
struct XmlReader::Parser {
    XML_Parser expat = nullptr;
    Handler* handler = nullptr;
    XmlReader* owner = nullptr;
    bool namespaces = true;
    ~Parser()
    {
        if (expat != nullptr) XML_ParserFree(expat);
    }

    // Counted from the first byte of the part, not of the piece last fed, so positions hold across
    // Feed calls.
    static std::uint64_t At(XML_Parser p) { return static_cast<std::uint64_t>(XML_GetCurrentByteIndex(p)); }
    static std::uint64_t Count(XML_Parser p) { return static_cast<std::uint64_t>(XML_GetCurrentByteCount(p)); }

    static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
    {
        auto* self = static_cast<Parser*>(data);
        self->handler->Start(self->namespaces ? NameOf(name) : PlainNameOf(name), attributes, At(self->expat),
                             Count(self->expat));
    }
    static void XMLCALL OnEnd(void* data, const XML_Char* name)
    {
        auto* self = static_cast<Parser*>(data);
        self->handler->End(self->namespaces ? NameOf(name) : PlainNameOf(name), At(self->expat), Count(self->expat));
    }
    static void XMLCALL OnText(void* data, const XML_Char* text, int size)
    {
        // Expat may deliver one run of text in several calls, as at a line break or the end of a
        // fed piece, so a handler has to join them.
        static_cast<Parser*>(data)->handler->Text(std::string_view(text, static_cast<std::size_t>(size)));
    }
    // No part of a package has a DTD; one could declare entities that
    // expand a few bytes into gigabytes. It is refused at once.
    static void XMLCALL OnDoctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        auto* self = static_cast<Parser*>(data);
        // Set before stopping, so that Problem can name the DTD where expat would only report an
        // aborted parse.
        self->owner->doctype_ = true;
        // XML_FALSE makes the stop final: the running parse call returns an error, which Feed
        // reports as Failed, and it cannot be resumed.
        XML_StopParser(self->expat, XML_FALSE);
    }
    static void XMLCALL OnEntity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                                 const XML_Char*, const XML_Char*)
    {
        OnDoctype(data, nullptr, nullptr, nullptr, 0);
    }
};

XmlReader::XmlReader(Handler& handler, bool namespaces)
    : parser_(std::make_unique<Parser>())
    , namespaces_(namespaces)
{
    parser_->namespaces = namespaces;
    parser_->expat = namespaces ? XML_ParserCreateNS(nullptr, Separator) : XML_ParserCreate(nullptr);
    parser_->handler = &handler;
    parser_->owner = this;
    // The callbacks cast this pointer back to Parser. It stays good because the Parser lives on
    // the heap for as long as the reader does.
    XML_SetUserData(parser_->expat, parser_.get());
    XML_SetElementHandler(parser_->expat, Parser::OnStart, Parser::OnEnd);
    XML_SetCharacterDataHandler(parser_->expat, Parser::OnText);
    XML_SetStartDoctypeDeclHandler(parser_->expat, Parser::OnDoctype);
    XML_SetEntityDeclHandler(parser_->expat, Parser::OnEntity);
}

XmlReader::~XmlReader() = default;

namespace {

XmlReader::Status StatusOf(XML_Status status)
{
    switch (status) {
    case XML_STATUS_OK:
        return XmlReader::Status::Ok;
    case XML_STATUS_SUSPENDED:
        return XmlReader::Status::Suspended;
    default:
        return XmlReader::Status::Failed;
    }
}

}  // namespace

XmlReader::Status XmlReader::Feed(const char* data, std::size_t size, bool last)
{
    // Parts are bounded far below what an int counts; fed in pieces anyway.
    while (size > INT_MAX / 2) {
        // Each piece here goes in as not the last; only the final call carries the caller's flag.
        // With a 32-bit int, 3,000,000,000 bytes go as two pieces of 1,073,741,823 and a rest of
        // 852,516,354.
        const Status s = StatusOf(XML_Parse(parser_->expat, data, INT_MAX / 2, XML_FALSE));
        if (s != Status::Ok) return s;
        data += INT_MAX / 2;
        size -= INT_MAX / 2;
    }
    return StatusOf(XML_Parse(parser_->expat, data, static_cast<int>(size), last ? XML_TRUE : XML_FALSE));
}

// Continues in the bytes of the interrupted Feed and may itself come back Suspended if a handler
// stops it again.
XmlReader::Status XmlReader::Resume() { return StatusOf(XML_ResumeParser(parser_->expat)); }

// XML_TRUE keeps the parser resumable. For a tag that closes itself, expat may still deliver the
// end event after a stop in its start.
void XmlReader::Suspend() { XML_StopParser(parser_->expat, XML_TRUE); }

std::string XmlReader::Problem() const
{
    if (doctype_) return "DTD";
    const char* said = XML_ErrorString(XML_GetErrorCode(parser_->expat));
    return said != nullptr ? said : "";
}

std::uint64_t XmlReader::Line() const { return static_cast<std::uint64_t>(XML_GetCurrentLineNumber(parser_->expat)); }

const char* XmlReader::Attribute(const char** attributes, std::string_view name, Space space)
{
    for (const char** a = attributes; a[0] != nullptr; a += 2) {
        const XmlName n = NameOf(a[0]);
        // An attribute of an unknown namespace also comes out of NameOf as Other, so the separator
        // is looked for to tell it from one with no namespace at all. A search for a plain "id"
        // thus passes over the relationships' id.
        const bool plain = std::strchr(a[0], Separator) == nullptr;
        if (n.local == name && (space == Space::Other ? plain : n.space == space)) return a[1];
    }
    return nullptr;
}

// Appends to out without clearing it. For example, a<b & "c" becomes a&lt;b &amp; &quot;c&quot;;
// the quotes are escaped so that the result also fits inside an attribute.
void AppendEscaped(std::string& out, std::string_view text)
{
    for (const char c : text) {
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
            out += "&quot;";
            break;
        case '\r':
            break;  // a line break is one LF in a cell
        default:
            // XML 1.0 has no place for the other control characters.
            out += (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') ? '?' : c;
        }
    }
}

}  // namespace workbook

namespace workbook {

// Reads digits up to the first other character, so "12x" gives 12 and "x" gives 0. A missing
// attribute comes in as null and gives 0 too, so callers cannot tell it from a written 0.
std::uint32_t NumberOf(const char* text)
{
    if (text == nullptr) return 0;
    const unsigned long value = std::strtoul(text, nullptr, 10);
    return value > 0xFFFFFFFFul ? 0 : static_cast<std::uint32_t>(value);
}

}  // namespace workbook
