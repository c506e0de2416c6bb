#pragma once

#include "app/DataAccess.h"
#include "app/ProgressSlice.h"

// Lends a data access the progress share of the reads made while the scope lives, then takes it
// back: a read of many thousands of records moves the bar as it walks them and stops at once when
// the analyst cancels, and no later read of that access reports into a share that is over.
class ReadingProgress {
public:
    ReadingProgress(CDataAccess& access, ProgressSlice share) : m_access(access) { m_access.SetProgression(share); }
    ~ReadingProgress() { m_access.SetProgression(ProgressSlice()); }
    ReadingProgress(const ReadingProgress&) = delete;
    ReadingProgress& operator=(const ReadingProgress&) = delete;

private:
    CDataAccess& m_access;
};
