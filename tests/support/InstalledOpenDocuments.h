#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/OpenDocuments.h"

// The portfolios a test holds "open", as the program's windows would tell the core: installed for
// as long as the object lives.
class InstalledOpenDocuments final : public OpenDocuments {
public:
    explicit InstalledOpenDocuments(std::vector<std::string> portfolios) : m_portfolios(std::move(portfolios)) {
        Install(this);
    }
    ~InstalledOpenDocuments() override {
        if (Installed() == this)
            Install(nullptr);
    }
    InstalledOpenDocuments(const InstalledOpenDocuments&) = delete;
    InstalledOpenDocuments& operator=(const InstalledOpenDocuments&) = delete;

    std::vector<std::string> CheminsDossiers() const override { return m_portfolios; }

private:
    std::vector<std::string> m_portfolios;
};
