// The code page a table names in a file beside it: ITENS.cpg beside
// ITENS.dbf, one line such as "1252", "CP1252", "ANSI 1252",
// "windows-1252", "OEM 850" or "UTF-8", as writers that leave the table's
// language driver at 0x00 put it there. Only a table that declares no code
// page of its own looks for the file.
//
// What the file says is taken only where it names one code page the runtime
// holds: a code page of several bytes a letter (UTF-8, 932, ...), one without
// a table, a bare "OEM" or "ANSI" (the code page of whichever machine wrote
// it), a name not understood, and a file that is there but cannot be read
// all make the table's code page Unknown, so that no byte is written on a
// guess. No file at all leaves the table in code page 437, as one that
// declares none.
#pragma once

#include "dbf/file_io.hpp"
#include "vm/code_page.hpp"

#include <string>
#include <string_view>

namespace rt::dbf {

// The code page that the contents of a code-page file name.
CodePage code_page_named(std::string_view contents);

// The code page named in the file beside the table at `table_path` (the
// table's name with the extension .cpg, in any letter case, found as the
// table's own name is), read through `io`.
CodePage code_page_beside(FileIo& io, const std::string& table_path);

} // namespace rt::dbf
