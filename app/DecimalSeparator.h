#pragma once

#include <string>

// The decimal separator of every number the program shows a person: table cells and title blocks,
// charts, maps, the dendrogram, the analysis and open-answer windows, the dialogs' edits and
// lists, print and preview, the RTF and text documents it writes, the weighting report. It is one
// decision for the whole program, taken once at start-up from the locale the process took from
// the system (LC_NUMERIC as the environment gives it): "," where that locale writes a decimal
// comma (French), "." everywhere else (C, English). No window, page or document chooses on its
// own, and no thousands separator is ever added.
//
// Until the decision is taken numbers are shown with ".", and the command-line tools never take
// it: what they print is read by other programs, the same bytes under every locale. Numbers
// written for a program (stored texts, the database, caches, portfolios, request files, the
// workbook's cells) never pass through here.
class DecimalSeparator {
public:
    // Takes the separator of the process's numeric locale as it stands. The program calls it once
    // at start-up, after the process took the system's locale and before any number is shown.
    static void TakeFromLocale();

    // ',' or '.': the separator numbers are shown with on the calling thread.
    static char Shown();

    // A number written with "." (as std::to_chars and the "C" locale write it), with the shown
    // separator in place of its point. Exponents and signs are kept.
    static std::string Show(std::string number);

    // A number as printf's "%.<precision>g" writes it, with the shown separator.
    static std::string ShowG(double value, int precision = 6);
    // A number as printf's "%.<decimals>f" writes it, with the shown separator.
    static std::string ShowFixed(double value, int decimals);

    // For its life, the numbers shown on the thread that holds it keep ".", whatever the
    // decision: a document another program reads (the workbook) is written through the same
    // formatters as the windows. Other threads are not touched; scopes nest.
    class PointScope {
    public:
        PointScope();
        ~PointScope();
        PointScope(const PointScope&) = delete;
        PointScope& operator=(const PointScope&) = delete;

    private:
        bool m_previous;
    };
};
