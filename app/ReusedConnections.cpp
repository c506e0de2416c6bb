/*
 * Ties the survey committed state's BeginReuse to construction and its EndReuse to destruction, so
 * each object opens and closes exactly one reuse scope.
 */
#include "app/ReusedConnections.h"

#include "app/CommittedState.h"
#include "app/Enquete.h"

ReusedConnections::ReusedConnections(CEnquete& survey) : m_survey(survey) {
    m_survey.GetCommittedState().BeginReuse();
}

ReusedConnections::~ReusedConnections() {
    m_survey.GetCommittedState().EndReuse();
}
