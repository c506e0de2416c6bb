/*
 * Maps each slice's own 0-to-1 progress onto its span of the whole scope and cuts spans into
 * parts; a slice with no scope answers as if never cancelled.
 */
#include "app/ProgressSlice.h"

#include <algorithm>

#include "app/ProgressScope.h"

bool ProgressSlice::Report(double done) const {
    if (m_scope == nullptr)
        return true;
    // In span 0.2-0.6, done 0.5 reports 0.4 to the scope.
    return m_scope->Report(m_from + (m_to - m_from) * std::clamp(done, 0.0, 1.0));
}

bool ProgressSlice::Stopped() const {
    return m_scope != nullptr && m_scope->Annule();
}

bool ProgressSlice::ReportEvery(long long done, long long count, long long every) const {
    // With every 50, done 0, 50 and 100 report; the others answer true.
    if (every > 0 && done % every != 0)
        return true;
    return Report(count > 0 ? static_cast<double>(done) / static_cast<double>(count) : 0.0);
}

ProgressSlice ProgressSlice::Part(double from, double to) const {
    const double width = m_to - m_from;
    return ProgressSlice(m_scope, m_from + width * std::clamp(from, 0.0, 1.0), m_from + width * std::clamp(to, 0.0, 1.0));
}

ProgressSlice ProgressSlice::Piece(long long index, long long count) const {
    if (count <= 0)
        return *this;
    return Part(static_cast<double>(index) / static_cast<double>(count),
                static_cast<double>(index + 1) / static_cast<double>(count));
}
