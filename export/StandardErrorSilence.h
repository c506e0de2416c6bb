#pragma once

// While it lives, what the process writes on its standard error goes nowhere.
//
// The workbook library prints its failures on the standard error in English ("[ERROR]
// workbook_close(): Zip ZIP_ERRNO error...") before it returns them, and offers no way to keep
// quiet; the program gives the failure itself, in French, in its own message, and a tool's
// standard error is where the analyst reads those messages. The stream is a resource of the whole
// process: whatever another thread writes there meanwhile is lost too, so only the library's
// calls that print are wrapped, and one silence at a time is kept (a second one waits).
class StandardErrorSilence {
public:
    StandardErrorSilence();
    ~StandardErrorSilence();
    StandardErrorSilence(const StandardErrorSilence&) = delete;
    StandardErrorSilence& operator=(const StandardErrorSilence&) = delete;

private:
    int m_saved = -1;
};
