#pragma once

class ProgressScope;

// A share of a long computation's progress, handed down to the part of the work that fills it:
// the part reports how much of its own share it has done, from 0 to 1, and learns whether the
// analyst asked to stop. A part cut in pieces hands each piece a share of its own.
//
// A slice made by default has no progress behind it: its reports go nowhere and always answer
// "go on", so that an engine run by a tool or a test needs no progress at all.
//
// A part reports between pieces of work small enough that the window stays painted (a block of
// rows, one question read, one pair tested), never inside its innermost loops.
class ProgressSlice {
public:
    ProgressSlice() = default;

    // False when the computation must stop: the analyst cancelled, now or earlier.
    bool Report(double done) const;
    // Whether the analyst cancelled; a slice with no progress behind it never is.
    bool Stopped() const;
    // For a loop over `count` items: reports `done` of them at every `every`-th item (the first
    // included) and answers "go on" between, so that the loop reports without a clock.
    bool ReportEvery(long long done, long long count, long long every) const;

    // The share from `from` to `to` (each 0 to 1) of this one.
    ProgressSlice Part(double from, double to) const;
    // Piece `index` of `count` equal pieces of this share.
    ProgressSlice Piece(long long index, long long count) const;

private:
    friend class ProgressScope;
    ProgressSlice(ProgressScope* scope, double from, double to) : m_scope(scope), m_from(from), m_to(to) {}

    ProgressScope* m_scope = nullptr;
    double m_from = 0.0;
    double m_to = 1.0;
};
