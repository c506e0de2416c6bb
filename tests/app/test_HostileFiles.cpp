// What can stand where the survey reads and writes its own files: links, pipes and foreign files
// at the names of the inverted files, their stamp and their fingerprint, at the questionnaire's,
// the setting file's and the library's. Nothing is written through them, and nothing waits on a
// pipe: each reading below runs under a watchdog.
#include "ContextTestSupport.h"
#include "InversionTestSupport.h"
#include "app/Bibliotheque.h"
#include "app/DataAccess.h"
#include "app/IniFile.h"
#include "app/Inversion.h"
#include "app/MatriceCodes.h"
#include "support/HostileFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using inversion_test::FixtureSurvey;

class HostileSurveyFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fixture.Open());
        ASSERT_TRUE(survey().CreerRepertoireInversion());
        hostile::Write(Victim(), hostile::kVictimBytes);
    }

    survey_test::TestSurvey& survey() { return fixture.survey; }
    std::string Victim() const { return fixture.folder.Sub("victime.txt"); }
    CInversion::Issue Invert() { return CInversion(survey(), fixture.ui).InverserBase(); }

    // SEXE's answers as the program reads them, through the inverted files when it may.
    std::vector<int> Sexe() {
        CQuestionEtendue& sexe = *survey().TrouverQuestionParNom("SEXE");
        survey().OublierDonneesQuestion(sexe);
        CDataAccess access(survey(), true);
        CMatriceCodes* codes = nullptr;
        EXPECT_TRUE(access.LireReponsesFermees(sexe, codes)) << access.GetErrorText();
        std::vector<int> cells;
        for (int row = 0; codes != nullptr && row < codes->GetNbLignes(); ++row)
            cells.push_back(codes->GetAt(row, 0));
        if (codes != nullptr)
            access.MemoriserReponsesFermees(sexe, codes);
        survey().OublierDonneesQuestion(sexe);
        return cells;
    }

    FixtureSurvey fixture{inversion_test::kLoops, "boucles"};
};

// The inverted files, their stamp and their fingerprint are files of the program's own: a link or
// a pipe at their names is replaced by the file, never written through; nothing planted at the
// stamp's temporary names is touched.
TEST_F(HostileSurveyFilesTest, InvertingReplacesWhatStandsAtItsNamesAndWritesThroughNothing) {
    fs::create_symlink(Victim(), fixture.InvertedFile("Velto.dat"));
    fs::create_symlink(Victim(), fixture.InvertedFile("Empreintes.dat"));
    fs::create_symlink(Victim(), fixture.InvertedFile("Mod1.1"));
    fs::create_symlink(fixture.folder.Sub("absent"), fixture.InvertedFile("Num2.1"));
    ASSERT_EQ(::mkfifo(fixture.InvertedFile("Mod4.3").c_str(), 0600), 0);
    fs::create_directory(fixture.folder.Sub("ailleurs"));
    {
        const hostile::PlantedTemporaryNames planted(fixture.InvertedFile("Velto.dat"), fixture.folder.Sub("ailleurs"));
        EXPECT_EQ(Invert(), CInversion::Issue::Done) << survey().GetLastError();
        planted.Check();
        planted.Remove();
    }
    for (const char* name : {"Velto.dat", "Empreintes.dat", "Mod1.1", "Num2.1", "Mod4.3"})
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(fixture.InvertedFile(name)))) << name;
    EXPECT_EQ(hostile::Bytes(Victim()), hostile::kVictimBytes);
    EXPECT_FALSE(fs::exists(fixture.folder.Sub("absent")));
    ASSERT_TRUE(fixture.Open());
    EXPECT_TRUE(survey().invertedFilesValid);
    EXPECT_EQ(Sexe(), (std::vector<int>{0, 1, 3, 0}));
}

// A pipe at the name of an inverted file, of the stamp or of the fingerprint is no file of ours:
// refused at once, the answers then come from the tables.
TEST_F(HostileSurveyFilesTest, APipeAtTheNameOfAnInvertedFileIsRefusedAtOnce) {
    ASSERT_EQ(Invert(), CInversion::Issue::Done) << survey().GetLastError();
    for (const char* name : {"Mod1.1", "Empreintes.dat", "Velto.dat"}) {
        SCOPED_TRACE(name);
        const std::string pipe = fixture.InvertedFile(name);
        const std::string kept = pipe + ".garde";
        fs::rename(pipe, kept);
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        std::vector<int> read;
        EXPECT_TRUE(hostile::EndsPromptly(pipe, [&] {
            ASSERT_TRUE(fixture.Open());
            read = Sexe();
        }));
        EXPECT_EQ(read, (std::vector<int>{0, 1, 3, 0}));
        if (std::string(name) != "Mod1.1") {
            EXPECT_FALSE(survey().invertedFilesValid);
        }
        fs::remove(pipe);
        fs::rename(kept, pipe);
    }
}

// The questionnaire, the setting file and the library given as pipes (or devices, or folders) are
// refused at once; the questionnaire and the library say so in French, naming the file.
TEST_F(HostileSurveyFilesTest, APipeGivenAsQuestionnaireSettingsOrLibraryIsRefusedAtOnce) {
    const std::string pipe = fixture.folder.Sub("tube");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    FixtureSurvey onPipe(pipe);
    bool opened = true;
    EXPECT_TRUE(hostile::EndsPromptly(pipe, [&] { opened = onPipe.survey.Ouvrir(); }));
    EXPECT_FALSE(opened);
    EXPECT_NE(onPipe.survey.GetLastError().find(pipe), std::string::npos) << onPipe.survey.GetLastError();

    std::string value;
    EXPECT_TRUE(hostile::EndsPromptly(pipe, [&] { value = IniFile::ReadValue(pipe, "Bibliotheque", "Chemin", "défaut"); }));
    EXPECT_EQ(value, "défaut");

    for (const std::string& library : {pipe, std::string("/dev/zero"), fixture.folder.Sub("")}) {
        SCOPED_TRACE(library);
        context_test::TestContext test;
        test.context.libraryPath = library;
        CBibliotheque stopWords(test.context);
        bool open = true;
        EXPECT_TRUE(hostile::EndsPromptly(pipe, [&] { open = stopWords.Open(); }));
        EXPECT_FALSE(open);
        EXPECT_EQ(stopWords.GetLastError().rfind("le fichier « " + library + " » ne peut pas être ouvert : ", 0), 0u)
            << stopWords.GetLastError();
    }
}

} // namespace
