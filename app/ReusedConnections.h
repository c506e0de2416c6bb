#pragma once

class CEnquete;

// While alive, the readers of the survey's questionnaire file share their connections: one a
// reader is done with serves the next (see CommittedState::BeginReuse), so that a request split
// in thousands of parts does not open the file, and parse its schema, thousands of times. It
// takes effect inside a OneStateScope, which holds the one state they all read. Scopes nest;
// the outermost closes the connections kept.
class ReusedConnections {
public:
    explicit ReusedConnections(CEnquete& survey);
    ~ReusedConnections();
    ReusedConnections(const ReusedConnections&) = delete;
    ReusedConnections& operator=(const ReusedConnections&) = delete;

private:
    CEnquete& m_survey;
};
