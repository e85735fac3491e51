#pragma once

// What a clerk starts a month file from: a template whose header names
// every condition column in the window's words, with a visit of each kind
// that the batch answers as ok, and a guide to the columns, one row each.

#include <string>
#include <string_view>
#include <vector>

#include "batch/TextEncoding.h"

// The template's bytes: UTF-8 with a byte-order mark (so that a spreadsheet
// on Japanese Windows opens it right), or CP932; CR LF line ends.
std::string BatchTemplate(TTextEncoding encoding);

struct ColumnGuideRow {
    std::string english;
    std::string japanese;
    std::string values;   // what a cell may hold, in Japanese
    std::string example;  // a cell the batch reads
};
std::vector<ColumnGuideRow> ColumnGuide();

// The guide as a Markdown table, as the README and the Windows read-me show it.
std::string ColumnGuideMarkdown();

// The names a month file's files take, the same wherever they are made:
// the template's (UTF-8, or Shift_JIS), and the result of coding
// `fileName`, 「元の名前_コード付き.csv」 (a workbook's with its own kind,
// .xlsx or .xlsm), the `n`th free one 「… (2).csv」 and so on.
std::string TemplateFileName(TTextEncoding encoding);
std::string ResultFileName(std::string_view fileName, bool workbook, int n = 1);
