// Reading the code-page file beside a table.
#include "dbf/code_page_file.hpp"

#include "dbf/dos_codes.hpp"
#include "dbf/table_name.hpp"
#include "text/strings.hpp"

#include <array>
#include <utility>

namespace rt::dbf {

namespace {

// A code-page file holds one short line: anything longer is not one.
constexpr std::size_t kLongest = 64;

using C = CodePage;
// clang-format off
constexpr std::array<std::pair<int, CodePage>, 26> kNumbers = {{
    {437, C::Cp437},   {737, C::Cp737},   {850, C::Cp850},   {852, C::Cp852},
    {857, C::Cp857},   {860, C::Cp860},   {861, C::Cp861},   {862, C::Cp862},
    {863, C::Cp863},   {864, C::Cp864},   {865, C::Cp865},   {866, C::Cp866},
    {869, C::Cp869},   {874, C::Cp874},   {1250, C::Cp1250}, {1251, C::Cp1251},
    {1252, C::Cp1252}, {1253, C::Cp1253}, {1254, C::Cp1254}, {1255, C::Cp1255},
    {1256, C::Cp1256}, {1257, C::Cp1257}, {10000, C::MacRoman}, {10006, C::MacGreek},
    {10007, C::MacCyrillic}, {10029, C::MacLatin2},
}};
// clang-format on

// The words a code-page number may follow: "CP1252", "ANSI 1252",
// "WINDOWS-1252", "OEM 850", "IBM850", "DOS-850", "MS-DOS 850".
constexpr std::array<std::string_view, 8> kPrefixes = {"CP",  "ANSI", "WINDOWS", "WIN",
                                                       "OEM", "IBM",  "MS-DOS",  "DOS"};

bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// At most five digits are taken, so n stays within 99999 and cannot overflow an int. Leading zeros
// do no harm: "00850" gives 850. A number missing from kNumbers, such as 932, is Unknown.
CodePage of_number(std::string_view digits) {
    if (digits.empty() || digits.size() > 5) return CodePage::Unknown;
    int n = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return CodePage::Unknown;
        n = n * 10 + (c - '0');
    }
    for (const auto& [number, page] : kNumbers)
        if (number == n) return page;
    return CodePage::Unknown;
}

} // namespace

// Strips the wrapping, then at most one prefix and one separator, and leaves the rest to
// of_number. "windows-1252" becomes "WINDOWS-1252", then "-1252", then "1252". "UTF-8" matches no
// prefix and fails on its first letter.
CodePage code_page_named(std::string_view s) {
    // A byte-order mark before the name, and blanks and line ends around it.
    if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    const std::string name = UPPER(s);
    // A view into `name`, which therefore has to stay alive and unchanged until the return.
    std::string_view rest = name;
    // The first match wins, so WINDOWS has to stand before WIN in kPrefixes: the other way round,
    // "WINDOWS-1252" would leave "DOWS-1252".
    for (std::string_view prefix : kPrefixes) {
        if (!rest.starts_with(prefix)) continue;
        rest.remove_prefix(prefix.size());
        // One separator only: "CP--1252" leaves "-1252", which is Unknown.
        if (!rest.empty() && (rest.front() == ' ' || rest.front() == '-' || rest.front() == '_'))
            rest.remove_prefix(1);
        break;
    }
    return of_number(rest);
}

CodePage code_page_beside(FileIo& io, const std::string& table_path) {
    const std::size_t slash = table_path.rfind('/');
    const std::size_t dot = table_path.rfind('.');
    // A dot counts as the start of an extension only after the last slash: "old.data/ITENS" keeps
    // its whole path as the stem.
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? table_path.substr(0, dot)
                                 : table_path;
    std::string path = stem + ".cpg";
    const OpenMode mode{false, false};
    OpenedFile o = io.open(path, mode);
    // Only a missing file starts the search in other letter cases; any other error goes on to the
    // test below and gives Unknown.
    if (!o.ok() && o.error.code == dos::FileNotFound) {
        auto other = find_ignoring_case(io, "", path);
        if (!other) return CodePage::Cp437;
        o = io.open(*other, mode);
    }
    // The file found by the search may be gone by the time it is opened, which again counts as no
    // file.
    if (!o.ok()) return o.error.code == dos::FileNotFound ? CodePage::Cp437 : CodePage::Unknown;
    // One byte more than the longest allowed, so that a file of 65 bytes or more shows itself by
    // filling the buffer.
    std::string contents(kLongest + 1, '\0');
    std::size_t got = 0;
    // A read may bring fewer bytes than asked for, so it is repeated from the offset reached until
    // the buffer is full or a read brings nothing.
    while (got < contents.size()) {
        IoResult r = o.file->read(contents.data() + got, contents.size() - got,
                                  static_cast<std::int64_t>(got));
        if (!r.ok()) return CodePage::Unknown;
        if (r.value == 0) break;
        got += static_cast<std::size_t>(r.value);
    }
    o.file->close();
    if (got > kLongest) return CodePage::Unknown;
    // Drops the unused NULs, which space() does not strip and of_number would reject. An empty
    // file ends up as Unknown, unlike a missing one.
    contents.resize(got);
    return code_page_named(contents);
}

} // namespace rt::dbf
