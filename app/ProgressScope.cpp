/*
 * Keeps the interface's progress bar open for the scope's lifetime and turns each reported share
 * into one of kSteps steps.
 */
#include "app/ProgressScope.h"

#include <algorithm>
#include <cmath>

#include "app/UserInterface.h"

ProgressScope::ProgressScope(UserInterface& ui, const Message& title) : m_ui(ui) {
    m_ui.BeginProgress(title, kSteps);
}

ProgressScope::~ProgressScope() {
    m_ui.EndProgress();
}

bool ProgressScope::Report(double done) {
    if (m_cancelled)
        return false;
    const double share = std::isfinite(done) ? std::clamp(done, 0.0, 1.0) : 0.0;
    m_furthest = std::max(m_furthest, share);
    // A share of 0.4567 gives step 456, because the cast truncates.
    if (!m_ui.ReportProgress(static_cast<int>(m_furthest * kSteps)))
        m_cancelled = true;
    return !m_cancelled;
}
