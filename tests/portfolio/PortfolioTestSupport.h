/*
 * Shared fixture and helpers for the portfolio tests: PortfolioTest opens a scripted survey in its
 * fixture folder and registers it as the current study context, Compute parses a request text
 * against that context, runs it and returns its first table, and TableElement wraps that table in
 * a portfolio element. Open must run before Compute or TableElement, since parsing and execution
 * both use the opened context. The free helpers read a cell by its labels, move raw bytes to and
 * from files, and turn owned elements into the borrowed pointer lists that archive and export
 * calls take.
 */
#pragma once

#include "portfolio/ElementDossier.h"
#include "portfolio/EnregistrerClassesDossier.h"
#include "support/FixtureStudyTest.h"
#include "tabulation/ExecuteurTraitement.h"
#include "tabulation/Tableau.h"
#include "tools/qesrun/RequestText.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace portfolio_test {

// Six interviews: sex by region, counted by hand. Homme: Nord 1 (1), Sud 1 (2), no region 1 (6);
// Femme: Nord 2 (3, 5), Sud 1 (4). REGION offers the non-response; SEXE does not.
constexpr const char* kSurvey = R"(
questionnaire "Dossier" language=fr
language 1036 fr "Français"
question 1 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 2 REGION closed noanswer
  modality 1 fr "Nord"
  modality 2 fr "Sud"
records
Cle1,1;1,2;1
1,1,1
2,1,2
3,2,1
4,2,2
5,2,1
6,1,
end
)";

// The same interviews without the question REGION.
constexpr const char* kSurveyWithoutRegion = R"(
questionnaire "Dossier" language=fr
language 1036 fr "Français"
question 1 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
records
Cle1,1;1
1,1
2,1
3,2
4,2
5,2
6,1
end
)";

constexpr const char* kCrossRequest =
    "type tri-croise\nlignes SEXE\ncolonnes REGION\ncalculs 0\ntitre Sexe par région\n";
constexpr const char* kFlatRequest = "type tri-simple\nlignes SEXE total\ncalculs 0\ntitre Sexe\n";

class PortfolioTest : public FixtureStudyTest {
protected:
    // The base fixture is set up first, so the registration call always runs on a ready fixture
    // and every test starts with it done.
    void SetUp() override {
        FixtureStudyTest::SetUp();
        EnregistrerClassesDossier();
    }
    void TearDown() override {
        // The registered context is cleared before the base teardown, so no registered pointer to
        // this fixture's context outlives it.
        CContexteEtude::RegisterContext(nullptr);
        FixtureStudyTest::TearDown();
    }

    // Defaults to kSurvey and opens it in the folder name "dossier"; registering the context
    // afterwards lets code that reaches the study through CContexteEtude find this survey.
    void Open(const char* description = kSurvey) {
        OpenFixture(description, "dossier");
        CContexteEtude::RegisterContext(&context);
    }

    // The first table the request gives on the open survey.
    std::unique_ptr<CTableau> Compute(const std::string& text) {
        qesrun::RequestText::Result parsed = qesrun::RequestText::Parse(text, context);
        // A parse failure records a non-fatal failure with the parser's message and returns null
        // rather than aborting, so callers must check the result.
        EXPECT_NE(parsed.request, nullptr) << parsed.error;
        if (parsed.request == nullptr)
            return nullptr;
        CExecuteurTraitement executor(context);
        executor.Executer(std::move(parsed.request));
        std::vector<std::unique_ptr<CTableau>> tables = executor.TakeTableaux();
        EXPECT_FALSE(tables.empty()) << text;
        // A request may give several tables; only the first is kept and the others are freed with
        // the vector.
        return tables.empty() ? nullptr : std::move(tables.front());
    }

    std::unique_ptr<CElementDossier> TableElement(const std::string& text) {
        std::unique_ptr<CTableau> table = Compute(text);
        // A null table gives a null element, which the callers' ASSERT_NE then catches.
        return table != nullptr ? std::make_unique<CElementDossier>(*table) : nullptr;
    }

    std::string FilePath(const std::string& name) const { return (folder / name).string(); }
};

// The value of the stored cell whose row and column labels are those; NaN when there is none.
inline double Cell(const CTableauBase& table, const std::string& row, const std::string& column) {
    // Scans every stored cell in row-major order and returns the first whose labels both match;
    // NaN compares unequal to any number, so an EXPECT_EQ against a missing cell fails.
    for (std::int32_t r = 0; r < table.RowCount(); ++r)
        for (std::int32_t c = 0; c < table.ColumnCount(); ++c)
            if (table.DonnerLibelleLigne(r) == row && table.DonnerLibelleColonne(c) == column)
                return table.GetValeur(r, c);
    return std::nan("");
}

using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadFile(const std::string& path) {
    // A file that cannot be opened yields an empty vector, because the iterator range over the
    // failed stream is empty.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    // Truncation makes the file hold exactly these bytes, whatever it held before.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Order and null entries are kept; the pointers borrow from the given vector and are valid only
// while it holds its elements.
inline std::vector<const CElementDossier*>
Pointers(const std::vector<std::unique_ptr<CElementDossier>>& elements) {
    std::vector<const CElementDossier*> pointers;
    for (const auto& element : elements)
        pointers.push_back(element.get());
    return pointers;
}

} // namespace portfolio_test
