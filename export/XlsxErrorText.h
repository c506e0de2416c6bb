#pragma once

#include <string>

// The workbook library's errors in French: its own texts (lxw_strerror) are English and would end
// up inside the analyst's messages. `libraryError` is an lxw_error; `systemError` the system's
// error met at the same time (0 when none), which says more when the library failed writing.
std::string XlsxErrorText(int libraryError, int systemError);
