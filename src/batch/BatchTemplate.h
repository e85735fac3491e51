#pragma once

// What a clerk starts a month file from: a template whose header names
// every condition column in the window's words, with a visit of each kind
// that the batch answers as ok, and a guide to the columns, one row each.

#include <string>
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
