/*
 * Lists the paths of the portfolio template's documents as they are at the moment of asking,
 * leaving out any portfolio not yet saved under a name.
 */
#include "shell/OpenPortfolios.h"

#include "framework/DocTemplate.h"
#include "framework/Document.h"

std::vector<std::string> OpenPortfolios::CheminsDossiers() const {
    std::vector<std::string> paths;
    for (const CDocument* portfolio : m_portfolios.GetDocuments())
        if (!portfolio->GetPathName().empty())
            paths.push_back(portfolio->GetPathName());
    return paths;
}
