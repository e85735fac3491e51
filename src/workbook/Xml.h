#pragma once

// A part's XML read as it streams in, over expat: elements by their
// namespace and local name, each with where its tag stands in the part's
// bytes, and text. A part with a DTD is refused before any entity could be
// declared, let alone expanded: no package part has one. A handler may stop
// the reading for a while (Suspend) and the caller go on with it later.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace workbook {

// The namespaces of a workbook's own elements: SpreadsheetML (transitional
// and strict) and the package's relationships.
enum class Space { Other, Sheet, Relationships, PackageRelationships };

struct XmlName {
    Space space = Space::Other;
    std::string_view local;
    bool Is(Space s, std::string_view name) const { return space == s && local == name; }
};

class XmlReader {
public:
    class Handler {
    public:
        // `tag` is where the tag stands in the part: its first byte, and its
        // size (a tag that closes itself at once is all in the start's).
        virtual void Start(const XmlName& name, const char** attributes, std::uint64_t at, std::uint64_t size) = 0;
        virtual void End(const XmlName& name, std::uint64_t at, std::uint64_t size) = 0;
        virtual void Text(std::string_view text) = 0;

    protected:
        virtual ~Handler() = default;
    };

    // `namespaces` off reads names as they are written, a prefix set aside,
    // every element taken for SpreadsheetML's: quicker, for a sheet's own
    // part, whose elements are all SpreadsheetML's and whose attributes
    // that matter have no namespace.
    explicit XmlReader(Handler& handler, bool namespaces = true);
    ~XmlReader();
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    enum class Status { Ok, Suspended, Failed };
    // The next bytes of the part (they must stay put while it is
    // suspended in them); `last` with its end.
    Status Feed(const char* data, std::size_t size, bool last);
    // Goes on where a handler suspended it.
    Status Resume();
    // From a handler: stops after this event.
    void Suspend();

    // Why it failed: a DTD, or the XML's error and its line.
    bool HadDoctype() const { return doctype_; }
    std::string Problem() const;
    std::uint64_t Line() const;

    // An attribute's value among `attributes`, by its local name with no
    // namespace (r, t, s) or in the relationships' (id); none when absent.
    static const char* Attribute(const char** attributes, std::string_view name, Space space = Space::Other);

private:
    struct Parser;
    std::unique_ptr<Parser> parser_;
    bool doctype_ = false;
    bool namespaces_ = true;
};

// Text as XML character data, and as an attribute's value.
void AppendEscaped(std::string& out, std::string_view text);

// An attribute's whole number (a row's r, a cell's s); 0 when there is none.
std::uint32_t NumberOf(const char* text);

}  // namespace workbook
