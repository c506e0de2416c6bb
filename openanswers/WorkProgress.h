#pragma once

#include <cstdint>

#include "app/Message.h"

class UserInterface;

// The progress of a long computation shown to the analyst, who may stop it. The computation says
// how far through its total it has come (Reach) and counts the work it does on the way (Count);
// the user interface hears of it once every kUnitsPerReport units of work, whatever the size of
// the steps, so that the program stays painted and the analyst's Annuler is heard even inside
// one step of unbounded work, while asking costs nothing worth measuring. Counting answers false
// once the analyst has asked to stop. The dialog opens with the object and closes with it; with
// no interface, nothing is shown and nothing stops.
class WorkProgress {
public:
    static constexpr std::uint64_t kUnitsPerReport = std::uint64_t{1} << 16;

    WorkProgress(UserInterface* ui, const Message& title, std::uint64_t total);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // The part of the total reached, shown at the next report.
    void Reach(std::uint64_t reached) { m_reached = reached; }
    // Counts units of work; false once the analyst has asked to stop.
    bool Count(std::uint64_t units = 1) {
        m_units += units;
        if (m_units >= m_nextReport)
            Report();
        return !m_cancelled;
    }
    bool Cancelled() const { return m_cancelled; }

private:
    void Report();

    UserInterface* m_ui;
    std::uint64_t m_total;
    // The total is shown in steps of this many units, so that it fits the interface's int.
    std::uint64_t m_scale = 1;
    std::uint64_t m_reached = 0;
    std::uint64_t m_units = 0;
    std::uint64_t m_nextReport = kUnitsPerReport;
    bool m_cancelled = false;
};
