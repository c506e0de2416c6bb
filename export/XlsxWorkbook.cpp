/*
 * Wraps an xlsxwriter workbook. The constructor opens it for the path, and AddSheet creates the
 * XlsxSheet objects it owns. Format keeps one library format per distinct XlsxFormat look, and
 * NoteFailure stores the first error the sheets report. Close applies column widths, closes the
 * workbook under the classic locale with standard error silenced, then rereads the file to check
 * that every part is whole. After a successful library close, m_workbook is null, so the
 * destructor frees only a workbook that was never closed.
 */
#include "export/XlsxWorkbook.h"

#include <cerrno>
#include <xlsxwriter.h>

#include "app/StringTable.h"
#include "export/ClassicLocaleScope.h"
#include "export/StandardErrorSilence.h"
#include "export/XlsxErrorText.h"
#include "export/XlsxPackageCheck.h"
#include "export/XlsxSheet.h"
#include "platform/files/FileError.h"

namespace {

// Line::None, and any value not listed, draws no border.
std::uint8_t Border(XlsxFormat::Line line) {
    switch (line) {
    case XlsxFormat::Line::Thin:
        return LXW_BORDER_THIN;
    case XlsxFormat::Line::Medium:
        return LXW_BORDER_MEDIUM;
    case XlsxFormat::Line::Thick:
        return LXW_BORDER_THICK;
    case XlsxFormat::Line::Dashed:
        return LXW_BORDER_DASHED;
    case XlsxFormat::Line::MediumDashed:
        return LXW_BORDER_MEDIUM_DASHED;
    case XlsxFormat::Line::Dotted:
        return LXW_BORDER_DOTTED;
    case XlsxFormat::Line::None:
        break;
    }
    return LXW_BORDER_NONE;
}

} // namespace

XlsxWorkbook::XlsxWorkbook(const std::string& path) : m_path(path) {
    lxw_workbook_options options{};
    // Returns null when the workbook cannot be created, and Close then reports the system error.
    m_workbook = workbook_new_opt(path.c_str(), &options);
}

XlsxWorkbook::~XlsxWorkbook() {
    if (m_workbook)
        lxw_workbook_free(m_workbook);
}

XlsxSheet* XlsxWorkbook::AddSheet(const std::string& name) {
    // The name is validated first, so an invalid or duplicate name yields nullptr. The same
    // happens when the workbook could not be created.
    if (!m_workbook || workbook_validate_sheet_name(m_workbook, name.c_str()) != LXW_NO_ERROR)
        return nullptr;
    lxw_worksheet* sheet = workbook_add_worksheet(m_workbook, name.c_str());
    if (!sheet)
        return nullptr;
    // Each sheet is held by a unique_ptr, so the pointer returned stays valid as m_sheets grows.
    m_sheets.push_back(std::make_unique<XlsxSheet>(*this, sheet));
    return m_sheets.back().get();
}

// Equal looks share one library format. The map is searched first, so each distinct look adds
// exactly one format to the workbook. A colour of 0 leaves the font's default colour.
lxw_format* XlsxWorkbook::Format(const XlsxFormat& look) {
    const auto known = m_formats.find(look);
    if (known != m_formats.end())
        return known->second;
    lxw_format* format = workbook_add_format(m_workbook);
    if (!format)
        return nullptr;
    format_set_font_name(format, look.face.c_str());
    format_set_font_size(format, look.size);
    if (look.bold)
        format_set_bold(format);
    if (look.italic)
        format_set_italic(format);
    if (look.underline)
        format_set_underline(format, LXW_UNDERLINE_SINGLE);
    if (look.rgb != 0)
        format_set_font_color(format, static_cast<lxw_color_t>(look.rgb));
    if (look.grey) {
        format_set_pattern(format, LXW_PATTERN_SOLID);
        format_set_bg_color(format, 0xC0C0C0);
    }
    format_set_top(format, Border(look.edges[XlsxFormat::kTop]));
    format_set_bottom(format, Border(look.edges[XlsxFormat::kBottom]));
    format_set_left(format, Border(look.edges[XlsxFormat::kLeft]));
    format_set_right(format, Border(look.edges[XlsxFormat::kRight]));
    if (!look.numberFormat.empty())
        format_set_num_format(format, look.numberFormat.c_str());
    if (look.wrap)
        format_set_text_wrap(format);
    m_formats.emplace(look, format);
    return format;
}

// Only the first failure is kept, so Close reports the error that happened first.
void XlsxWorkbook::NoteFailure(int libraryError) {
    if (m_failure == 0)
        m_failure = libraryError;
}

// A null workbook means construction failed. The reason is the errno left by that failure, or
// ENOMEM when errno is 0.
bool XlsxWorkbook::Close(std::string& reason) {
    if (!m_workbook) {
        reason = FileError::Text(errno != 0 ? errno : ENOMEM);
        return false;
    }
    // Widths are applied even when a failure was noted. In that case Close returns without
    // closing, and the destructor frees the workbook.
    for (const auto& sheet : m_sheets)
        sheet->ApplyWidths();
    if (m_failure != 0) {
        reason = XlsxErrorText(m_failure, 0);
        return false;
    }
    lxw_error error = LXW_NO_ERROR;
    int system = 0;
    {
        // The library's English report of a failure would reach the analyst's screen; the
        // failure is told in the program's message.
        const StandardErrorSilence quiet;
        // The library prints every number of the file (cells, widths, margins, font sizes) while
        // closing, with printf: under a French locale "19.4" would be written "19,4", which
        // spreadsheets read as 19.
        const ClassicLocaleScope classicNumbers;
        // errno is reset so that a system error seen after closing belongs to the close.
        // XlsxErrorText uses it only for file-writing errors.
        errno = 0;
        error = workbook_close(m_workbook);
        system = errno;
    }
    m_workbook = nullptr; // closing frees it, whatever the result
    if (error != LXW_NO_ERROR) {
        reason = XlsxErrorText(error, system);
        return false;
    }
    std::string part;
    // Even a successful close is checked by rereading the file. The first incomplete part is named
    // in the message.
    if (!XlsxPackageCheck::Complete(m_path, part)) {
        reason = StringTable::Format(Message(StringTable::kPartieClasseurIncomplete, {part}));
        return false;
    }
    return true;
}
