// A request kept in a portfolio or a stored request file counts the modality the analyst picked,
// wherever it stands when read: a recode edited since (a class inserted before it), another wave
// listing the same codes in another order. A modality no longer there refuses the table, naming
// the question and the modality, and an older stream is read by position as it always was.
#include "PortfolioTestSupport.h"
#include "app/StringTable.h"
#include "platform/questionnaire/ArchiveVersion.h"
#include "portfolio/PortfolioArchive.h"
#include "portfolio/RecalculDossier.h"
#include "recodes/EnregistrerRecodage.h"
#include "recodes/EnregistrerRecodages.h"
#include "recodes/ModaliteGroupe.h"
#include "recodes/RecodageIntervalle.h"
#include "recodes/RecodageModalite.h"
#include "tools/qesrun/RequestArchive.h"

#include <functional>
#include <optional>

namespace {

using portfolio_test::Pointers;
using portfolio_test::PortfolioTest;
using Elements = std::vector<std::unique_ptr<CElementDossier>>;
using portfolio_test::Bytes;
using portfolio_test::ReadFile;
using portfolio_test::WriteFile;

// Ten interviews.
//
//   interview  AGE  SEXE  REGION
//   1          20   1     1 Paris
//   2          30   1     2 Nord
//   3          40   1     3 Sud-Est
//   4          45   2     1
//   5          55   1     2
//   6          70   2     3
//   7          38   1     1
//   8          24   2     2
//   9          60   1     1
//   10         49   2     3
//
// By hand: Paris 1, 4, 7, 9 (4), Nord 2, 5, 8 (3), Sud-Est 3, 6, 10 (3). AGE in the classes of
// the bounds 18, 35, 50, 65, 100: 18-35 {1, 2, 8} (3), 35-50 {3, 4, 7, 10} (4), 50-65 {5, 9} (2),
// 65-100 {6} (1); with 25 inserted, 18-25 {1, 8} (2) and 25-35 {2} (1).
constexpr const char* kTenInterviews = "1,20,1,1\n2,30,1,2\n3,40,1,3\n4,45,2,1\n5,55,1,2\n"
                                       "6,70,2,3\n7,38,1,1\n8,24,2,2\n9,60,1,1\n10,49,2,3\n";

// A wave: AGE, SEXE and REGION with its modalities listed in that order, then its records.
std::string Wave(const std::string& regions, const std::string& records) {
    return R"(
questionnaire "Vague" language=fr
language 1036 fr "Français"
question 1 AGE numeric
question 2 SEXE closed
  modality 1 fr "Homme"
  modality 2 fr "Femme"
question 3 REGION closed
)" + regions + R"(records
Cle1,1;1,2;1,3;1
)" + records + "end\n";
}

const std::string kWave1 = Wave("  modality 1 fr \"Paris\"\n  modality 2 fr \"Nord\"\n  modality 3 fr \"Sud-Est\"\n",
                                kTenInterviews);
// The second wave: the same answers, REGION listing its codes in another order.
const std::string kWave2 = Wave("  modality 3 fr \"Sud-Est\"\n  modality 1 fr \"Paris\"\n  modality 2 fr \"Nord\"\n",
                                kTenInterviews);
// A third wave that no longer offers Paris.
const std::string kWave3 = Wave("  modality 2 fr \"Nord\"\n  modality 3 fr \"Sud-Est\"\n", "1,20,1,2\n2,30,1,2\n");

constexpr const char* kGroups = "type regroupement\nlignes REGIONS\ncalculs 0\ntitre Paris et province\n";
constexpr const char* kParisOnly = "type tri-simple\nlignes REGION 1 total\ncalculs 0\ntitre Paris seulement\n";
// "De 35 à 50" is the second class: code 2 of AGEI.
constexpr const char* kAge35To49 = "type tri-simple\nlignes AGEI 2 total\ncalculs 0\ntitre 35-49 ans\n";

// The row labels of a table and the value of its first column on each.
struct Row {
    std::string label;
    double value;
};

std::vector<Row> Rows(const CTableauBase& table) {
    std::vector<Row> rows;
    for (std::int32_t r = 0; r < table.RowCount(); ++r)
        rows.push_back({table.DonnerLibelleLigne(r), table.GetValeur(r, 0)});
    return rows;
}

class StoredModalitiesTest : public PortfolioTest {
protected:
    void SetUp() override {
        PortfolioTest::SetUp();
        EnregistrerRecodages();
    }

    // AGEI, the classes of AGE between the bounds; an id other than 0 edits the recode of that id.
    std::int32_t StoreAgeClasses(const std::vector<double>& bounds, std::int32_t id = 0) {
        CRecodageIntervalle recode(&context);
        for (double bound : bounds)
            recode.AjouterValeur(bound);
        recode.sourceQuestionCode = Named("AGE").code;
        recode.label = "AGEI";
        recode.id = id;
        std::string error;
        EXPECT_TRUE(EnregistrerRecodage(recode, context, &Named("AGE"), error)) << error;
        if (id != 0) {
            // The questions the recode makes are made again as the questionnaire is opened.
            context.FermerEtude();
            EXPECT_TRUE(context.OuvrirEtude()) << context.GetLastError();
            // "De 35 à 50" is now the third class, code 3.
            EXPECT_EQ(Named("AGEI").GetModaliteEtendue(2)->GetShortCaption().rfind("De 35 à 50", 0), 0u);
        }
        return recode.id;
    }

    // The table saved in a portfolio file, read back on the survey open then and computed again;
    // the report of that computation.
    RecalculDossier SavedThenReopened(const std::string& request, const std::function<void()>& between,
                                      Elements& read) {
        Elements elements;
        elements.push_back(TableElement(request));
        Message error;
        EXPECT_TRUE(PortfolioArchive::Enregistrer(FilePath("vague.dos"), Pointers(elements), error));
        const Bytes saved = ReadFile(FilePath("vague.dos"));
        between();
        // Another wave opens in a folder of its own: the file goes with the analyst.
        const std::string path = FilePath("vague.dos");
        WriteFile(path, saved);
        int version = 0;
        EXPECT_TRUE(PortfolioArchive::Charger(path, read, version, error)) << StringTable::Format(error);
        RecalculDossier report(context);
        for (const auto& element : read)
            report.RecalculerElement(*element);
        return report;
    }

    // REGIONS, the groups "Paris" (code 1) and "Province" (codes 2 and 3) of REGION.
    void StoreRegionGroups() {
        CRecodageModalite recode(&context);
        recode.label = "REGIONS";
        recode.sourceQuestionCode = Named("REGION").code;
        const std::pair<const char*, std::vector<std::int32_t>> groups[] = {{"Paris", {1}}, {"Province", {2, 3}}};
        for (const auto& [caption, codes] : groups) {
            auto node = std::make_unique<CModaliteGroupe>(&context, 0, caption, 0);
            node->SetLocalisedShortCaption(context.currentLanguage, caption);
            recode.AjouterNoeud(std::move(node));
            for (const std::int32_t code : codes) {
                const CQuestionEtendue& region = Named("REGION");
                const CModaliteEtendue& modality = *region.GetModaliteEtendue(region.TrouverModalite(code));
                auto member = std::make_unique<CModaliteGroupe>(&context, modality);
                member->level = 1;
                recode.AjouterNoeud(std::move(member));
            }
        }
        recode.Reinitialiser();
        std::string error;
        EXPECT_TRUE(EnregistrerRecodage(recode, context, nullptr, error)) << error;
    }

    void Reopen(const char* description) {
        context.FermerEtude();
        Open(description);
    }
};

// The complaint: "35-49 ans" on "De 35 à 50" (4 interviews), saved, the bound 25 inserted into
// AGEI, reopened: it showed "De 25 à 35" and 1. It counts its class again.
TEST_F(StoredModalitiesTest, AClassFollowedAfterABoundIsInsertedBeforeIt) {
    Open(kWave1.c_str());
    const std::int32_t id = StoreAgeClasses({18, 35, 50, 65, 100});
    Elements read;
    const RecalculDossier report =
        SavedThenReopened(kAge35To49, [&] { StoreAgeClasses({18, 25, 35, 50, 65, 100}, id); }, read);
    EXPECT_TRUE(report.AucunEchec()) << StringTable::Format(report.DonnerMessage());
    ASSERT_EQ(read.size(), 1u);
    ASSERT_FALSE(read[0]->EstNonCalcule());
    const std::vector<Row> rows = Rows(*read[0]->GetTableau());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].label.rfind("De 35 à 50", 0), 0u) << rows[0].label;
    EXPECT_EQ(rows[0].value, 4.0);
    // The base counts those the lines hold.
    EXPECT_EQ(read[0]->GetTableau()->base, 4.0);
}

// A region saved on the first wave and read on the second, which lists Sud-Est first: "Paris
// seulement" showed Sud-Est. It counts Paris (4), on the second wave as on the first.
TEST_F(StoredModalitiesTest, ACodeListedElsewhereOnAnotherWaveIsStillTheOneCounted) {
    Open(kWave1.c_str());
    Elements read;
    const RecalculDossier report = SavedThenReopened(kParisOnly, [&] { Reopen(kWave2.c_str()); }, read);
    ASSERT_EQ(context.TrouverQuestionParNom("REGION")->GetCodeModalite(0), 3); // the other order
    EXPECT_TRUE(report.AucunEchec()) << StringTable::Format(report.DonnerMessage());
    ASSERT_EQ(read.size(), 1u);
    const std::vector<Row> rows = Rows(*read[0]->GetTableau());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].label, "Paris");
    EXPECT_EQ(rows[0].value, 4.0);
}

// On a wave without Paris the table is not computed, never counted on another region: the one
// message names the question and the modality, and the request stays in the portfolio.
TEST_F(StoredModalitiesTest, AModalityNoLongerThereRefusesTheTableNamingIt) {
    Open(kWave1.c_str());
    Elements read;
    const RecalculDossier report = SavedThenReopened(kParisOnly, [&] { Reopen(kWave3.c_str()); }, read);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0]->EstNonCalcule());
    EXPECT_EQ(read[0]->type, CElementDossier::kTableau);
    ASSERT_FALSE(report.AucunEchec());
    const std::string text = StringTable::Format(report.DonnerMessage());
    EXPECT_NE(text.find("Paris seulement : la question 'REGION' n'a plus la modalité 'Paris'"), std::string::npos)
        << text;
}

// A grouping of REGION ("Paris" alone, "Province" of Nord and Sud-Est) read on the second wave:
// each group holds the regions it held, Paris 4 and Province 6 (Nord 3 + Sud-Est 3), where the
// places alone gave Paris the 3 of Sud-Est.
TEST_F(StoredModalitiesTest, TheGroupsOfAGroupingKeepTheirRegionsOnAnotherWave) {
    Open(kWave1.c_str());
    StoreRegionGroups();
    Elements read;
    const RecalculDossier report = SavedThenReopened(kGroups, [&] {
        Reopen(kWave2.c_str());
        StoreRegionGroups();
    }, read);
    EXPECT_TRUE(report.AucunEchec()) << StringTable::Format(report.DonnerMessage());
    ASSERT_EQ(read.size(), 1u);
    const std::vector<Row> rows = Rows(*read[0]->GetTableau());
    const auto valueOf = [&rows](const std::string& label) {
        for (const Row& row : rows)
            if (row.label == label)
                return row.value;
        return -1.0;
    };
    EXPECT_EQ(valueOf("Paris"), 4.0);
    EXPECT_EQ(valueOf("Province"), 6.0);
}

// Through qesrun's stored request file: the same request stored, the recode edited, the file read
// again counts "De 35 à 50". A file of the version before (no marker) is read by position as it
// always was: where nothing moved, the same class.
TEST_F(StoredModalitiesTest, AStoredRequestFileNamesItsModalitiesAndAnOlderOneIsReadByPlace) {
    Open(kWave1.c_str());
    const std::int32_t id = StoreAgeClasses({18, 35, 50, 65, 100});
    const std::unique_ptr<CTableau> table = Compute(kAge35To49);
    ASSERT_NE(table, nullptr);
    const auto write = [this](const std::string& name, const Bytes& bytes) {
        WriteFile(FilePath(name), bytes);
        return FilePath(name);
    };
    CArchiveVersion older(qesrun::RequestArchive::kVersionSansMarqueur);
    table->GetTraitement()->Serialize(older);
    const std::string olderFile = write("avant.arc", older.GetBytes());
    const std::string file = write("demande.arc", qesrun::RequestArchive::Stocker(*table->GetTraitement()));
    const auto firstLine = [](const qesrun::RequestArchive::Result& loaded) -> std::optional<std::int32_t> {
        if (loaded.request == nullptr || loaded.request->GetModalitesAxe(CTraitement::kLignes).empty())
            return std::nullopt;
        return loaded.request->GetModalitesAxe(CTraitement::kLignes).front()->code;
    };
    EXPECT_EQ(firstLine(qesrun::RequestArchive::Load(olderFile)), 2); // the second class, read by place

    StoreAgeClasses({18, 25, 35, 50, 65, 100}, id);
    const qesrun::RequestArchive::Result loaded = qesrun::RequestArchive::Load(file);
    ASSERT_TRUE(loaded.errors.empty()) << loaded.errors.front();
    EXPECT_EQ(firstLine(loaded), 3);
}

} // namespace
