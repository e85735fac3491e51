#pragma once

// What the batch needs of a workbook before its sheet: the sheets by name
// and part, the days its dates count from, each cell style's number format
// and the shared strings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/CellText.h"
#include "workbook/Package.h"
#include "workbook/Xml.h"

namespace workbook {

// What can be wrong with a workbook, in its package or its XML.
struct WorkbookError {
    enum class Kind {
        None,
        Package,        // package: what
        Xml,            // part, line, detail: expat's words
        Doctype,        // part: it has a DTD (an XML bomb, or no workbook's)
        NoWorkbook,     // the package holds no workbook part
        NoSheet,        // the workbook has no worksheet
    };
    Kind kind = Kind::None;
    PackageError package;
    std::string part;
    std::uint64_t line = 0;
    std::string detail;
};

// What a reader that failed on `part` says of it: a DTD, or the XML's fault.
WorkbookError XmlError(const XmlReader& xml, std::string_view part);

struct SheetInfo {
    std::string name;
    std::string part;  // e.g. xl/worksheets/sheet1.xml
    bool hidden = false;
};

struct WorkbookInfo {
    std::vector<SheetInfo> sheets;  // the worksheets, in the workbook's order
    DateSystem dates = DateSystem::From1900;
    std::vector<NumberFormat> styles;  // by cell style (a cell's s)
    std::vector<std::string> strings;  // the shared strings, rich text as its plain text
};

// Streams a part through `handler`; false and `error` set when the part
// cannot be read or is no XML a workbook may hold.
bool ParsePart(PackageReader& reader, std::string_view part, XmlReader::Handler& handler, WorkbookError& error);

std::optional<WorkbookInfo> ReadWorkbook(PackageReader& reader, WorkbookError& error);

// Where a relationship's target lies in the package, from the part that
// names it: "worksheets/sheet1.xml" from xl/workbook.xml is
// xl/worksheets/sheet1.xml; "/xl/styles.xml" is xl/styles.xml.
std::string ResolvedTarget(std::string_view fromPart, std::string_view target);

}  // namespace workbook
