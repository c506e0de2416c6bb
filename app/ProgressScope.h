#pragma once

#include "app/Message.h"
#include "app/ProgressSlice.h"

class UserInterface;

// The progress of one long computation, shown through the user interface for the life of the
// scope: begun with its title when the scope is made, ended when it goes, whatever way the
// computation leaves. The computation reports through slices of it (ProgressSlice), each part
// of the work in its own share, and stops when a report answers that the analyst cancelled.
//
// The interface hears every report, as a step among kSteps; how often it repaints the windows
// is its own business. The bar never moves back: a report below one heard before (a part that
// read ahead for the next ones, say) is heard at the furthest step reached. Once cancelled, the
// scope stays cancelled: every later report answers "stop" without asking the interface again.
class ProgressScope {
public:
    static constexpr int kSteps = 1000;

    ProgressScope(UserInterface& ui, const Message& title);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    // The whole computation.
    ProgressSlice Whole() { return ProgressSlice(this, 0.0, 1.0); }
    bool Annule() const { return m_cancelled; }

private:
    friend class ProgressSlice;
    bool Report(double done);

    UserInterface& m_ui;
    double m_furthest = 0.0;
    bool m_cancelled = false;
};
