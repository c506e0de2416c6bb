#pragma once

#include <string>
#include <vector>

// The documents the program holds open under a file of their own, besides the questionnaire,
// which the context knows: the portfolios of its windows. The core cannot see the windows; the
// program installs what answers for them at start-up and removes it before it goes. Programs
// without windows install nothing: they hold no portfolio open.
class OpenDocuments {
public:
    virtual ~OpenDocuments() = default;

    // The files of the open portfolios, as they were opened or last saved; a portfolio not yet
    // saved has none.
    virtual std::vector<std::string> CheminsDossiers() const = 0;

    // Not owned; null for none.
    static void Install(const OpenDocuments* documents);
    static const OpenDocuments* Installed();

protected:
    OpenDocuments() = default;
    OpenDocuments(const OpenDocuments&) = default;
    OpenDocuments& operator=(const OpenDocuments&) = default;
};
