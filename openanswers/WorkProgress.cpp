/*
 * Opens and closes the interface's progress dialog with the object, scales the total to its int
 * range and latches the analyst's stop.
 */
#include "openanswers/WorkProgress.h"

#include <algorithm>
#include <limits>

#include "app/UserInterface.h"

namespace {
constexpr std::uint64_t kMostSteps = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
} // namespace

WorkProgress::WorkProgress(UserInterface* ui, const Message& title, std::uint64_t total)
    : m_ui(ui), m_total(total), m_scale(total / kMostSteps + 1) {
    if (m_ui != nullptr)
        m_ui->BeginProgress(title, static_cast<int>(m_total / m_scale));
}

WorkProgress::~WorkProgress() {
    if (m_ui != nullptr)
        m_ui->EndProgress();
}

void WorkProgress::Report() {
    // Set before the early return, so even a headless or stopped run waits kUnitsPerReport units
    // between calls.
    m_nextReport = m_units + kUnitsPerReport;
    if (m_ui == nullptr || m_cancelled)
        return;
    // Clamped to the total, so a step never passes the dialog's maximum.
    const std::uint64_t step = std::min(m_reached, m_total) / m_scale;
    if (!m_ui->ReportProgress(static_cast<int>(step)))
        m_cancelled = true;
}
