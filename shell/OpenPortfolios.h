#pragma once

#include "app/OpenDocuments.h"

class CDocTemplate;

// The program's answer to the core's question of which portfolios it holds open: the documents
// of the portfolio template, read at the moment of asking, so that one opened, saved under
// another name or closed since is seen as it is now.
class OpenPortfolios : public OpenDocuments {
public:
    explicit OpenPortfolios(const CDocTemplate& portfolios) : m_portfolios(portfolios) {}

    std::vector<std::string> CheminsDossiers() const override;

private:
    const CDocTemplate& m_portfolios;
};
