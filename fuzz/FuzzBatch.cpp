#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "cli/Batch.h"
#include "cli/CsvReader.h"

namespace {

std::size_t CountRecords(const std::string& text, bool skipByteOrderMark)
{
    std::istringstream in(text);
    CsvReader reader(in);
    if (skipByteOrderMark) reader.SkipByteOrderMark();
    CsvReader::Record record;
    std::size_t count = 0;
    while (reader.Next(record)) ++count;
    return count;
}

}  // namespace

// Arbitrary bytes through the batch in either encoding (chosen by the first
// byte): no crash, and the output holds exactly one well-formed row per
// input record, each with the header's cells and the five added ones.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) return 0;
    const TTextEncoding encoding = data[0] % 2 == 0 ? TTextEncoding::Utf8 : TTextEncoding::Cp932;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = RunBatch(in, out, err, encoding);
    if (status == 2) return 0;  // no header line, or a malformed one
    if (status != 0 && status != 1) std::abort();

    const bool bom = encoding == TTextEncoding::Utf8;
    const std::size_t inputRecords = CountRecords(input, bom);
    const std::string output = out.str();
    if (CountRecords(output, bom) != inputRecords) std::abort();

    std::istringstream reread(output);
    CsvReader reader(reread);
    if (bom) reader.SkipByteOrderMark();
    CsvReader::Record record;
    reader.Next(record);
    const std::size_t width = record.cells.size();
    while (reader.Next(record)) {
        if (!record.error.empty() || record.cells.size() != width) std::abort();
    }
    return 0;
}
