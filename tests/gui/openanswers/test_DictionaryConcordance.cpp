#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/IniFile.h"
#include "framework/DocumentSource.h"
#include "framework/MDIChildWnd.h"
#include "framework/MDIFrameWnd.h"
#include "framework/MultiDocTemplate.h"
#include "framework/WinApp.h"
#include "gui/openanswers/OuvConcordanceDoc.h"
#include "gui/openanswers/OuvConcordanceView.h"
#include "gui/openanswers/OuvDictionnaireDoc.h"
#include "gui/openanswers/OuvDictionnaireView.h"
#include "gui/openanswers/OuvFenetres.h"
#include "app/StringTable.h"
#include "openanswers/EnregistrerOuvertes.h"
#include "openanswers/LexicalCacheFiles.h"
#include "openanswers/OuvCorpus.h"
#include "openanswers/TableauxReponses.h"
#include "support/FixtureStudyTest.h"
#include "support/HostileFiles.h"
#include "support/QtWarnings.h"
#include "tabulation/ExecuteurTraitement.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"

namespace {

using Texts = std::vector<std::string>;

class TestApp : public CWinApp {};

// The windows over a survey of one open question, in a main frame of their two templates.
class DictionaryWindowTest : public FixtureStudyTest {
protected:
    void SetUp() override {
        SetUpWithAnswers("1,\"chat noir et chat blanc\"\n"
                         "2,\"le chat noir dort\"\n"
                         "3,\"Chien\"\n");
    }

    // The answers are CSV records: the interview's key, then its answer.
    void SetUpWithAnswers(const std::string& answers) {
        FixtureStudyTest::SetUp();
        EnregistrerOuvertes();
        const std::string description = "questionnaire \"Avis\" language=fr\n"
                                        "language 1036 fr \"Français\"\n"
                                        "question 1 AVIS open\n"
                                        "  caption fr \"Votre avis\"\n"
                                        "records\n"
                                        "Cle1,1;1\n" +
                                        answers + "end\n";
        OpenFixture(description.c_str(), "avis");
        CContexteEtude::RegisterContext(&context);
        app = std::make_unique<TestApp>();
        auto frame = std::make_unique<CMDIFrameWnd>(app.get());
        app->SetMainFrame(std::move(frame));
        auto makeFrame = [] { return std::make_unique<CMDIChildWnd>(); };
        dictionaries = &app->AddDocTemplate(
            CMultiDocTemplate::Create<COuvDictionnaireDoc, COuvDictionnaireView>(129, makeFrame));
        concordances = &app->AddDocTemplate(
            CMultiDocTemplate::Create<COuvConcordanceDoc, COuvConcordanceView>(129, makeFrame));
        OuvFenetres::SetAjoutDossier([this](const CTableau& table) { added.push_back(std::make_unique<CTableau>(table)); });
    }

    void TearDown() override {
        OuvFenetres::SetAjoutDossier(nullptr);
        OuvFenetres::SetOuvertureConcordance(nullptr);
        app.reset();
        CContexteEtude::RegisterContext(nullptr);
        FixtureStudyTest::TearDown();
    }

    COuvDictionnaireView* OpenDictionary() {
        CDocument* document = dictionaries->OpenDocumentFile(DocumentSource::FromObject(&Named("AVIS")));
        return document != nullptr ? dynamic_cast<COuvDictionnaireView*>(document->GetViews().front()) : nullptr;
    }

    // The dictionary shown, as the analyst edits its labels in it.
    COuvDictionnaireView* ShownDictionary() {
        COuvDictionnaireView* view = OpenDictionary();
        if (view != nullptr) {
            view->resize(500, 400);
            view->show();
        }
        return view;
    }

    // The concordance of a form, as the dictionary's "Co&ncordance" opens it.
    COuvConcordanceView* OpenConcordance(const std::string& form) {
        int entry = -1;
        {
            COuvCorpus corpus(context, Named("AVIS"));
            if (!corpus.Ouvrir() || !corpus.ChercherForme(form, entry))
                return nullptr;
            entry = corpus.DonnerForme(entry)->id;
        }
        const COuvConcordanceDoc::Demande request{&Named("AVIS"), entry, 1};
        CDocument* document = concordances->OpenDocumentFile(DocumentSource::FromObject(&request));
        return document != nullptr ? dynamic_cast<COuvConcordanceView*>(document->GetViews().front()) : nullptr;
    }

    // The selected items' texts in list order, and the current item's.
    static Texts Selected(const QTreeWidget& list, int column = 0) {
        Texts texts;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->isSelected())
                texts.push_back(list.topLevelItem(i)->text(column).toStdString());
        return texts;
    }
    static std::string Current(const QTreeWidget& list, int column = 0) {
        return list.currentItem() != nullptr ? list.currentItem()->text(column).toStdString() : std::string();
    }

    // "Re&lire" with the analyst's answer to its question; the question, or nothing when none was
    // asked.
    std::string Relire(COuvDictionnaireView& view, bool reply) {
        ui->asked.clear();
        ui->ScriptReplies({reply});
        view.OnRelire();
        return ui->asked.size() == 1 ? StringTable::Format(ui->asked[0]) : std::string();
    }

    // Every file of the caches' folder with its bytes (what is not a file, by its kind).
    std::map<std::string, std::string> CacheFiles() {
        std::map<std::string, std::string> files;
        for (const auto& file : std::filesystem::directory_iterator(context.DonnerRepertoireInversion())) {
            std::string& bytes = files[file.path().filename().string()];
            if (!file.is_regular_file()) {
                bytes = "kind " + std::to_string(static_cast<int>(file.symlink_status().type()));
                continue;
            }
            bytes = hostile::Bytes(file.path());
        }
        return files;
    }

    static Texts Listed(const QTreeWidget& list, int column = 0) {
        Texts texts;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            texts.push_back(list.topLevelItem(i)->text(column).toStdString());
        return texts;
    }

    static void Select(QTreeWidget& list, const Texts& texts) {
        list.clearSelection();
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            for (const std::string& text : texts)
                if (list.topLevelItem(i)->text(0).toStdString() == text)
                    list.topLevelItem(i)->setSelected(true);
    }

    // F2 on the item, the text typed and Enter, as the analyst renames a lemma.
    static void Rename(QTreeWidget& list, const std::string& from, const std::string& to) {
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(0).toStdString() == from)
                list.setCurrentItem(list.topLevelItem(i));
        QTest::keyClick(&list, Qt::Key_F2);
        auto* editor = list.viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(QString::fromStdString(to));
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the text from the event loop, and the list then takes its order.
        QApplication::processEvents();
        QApplication::processEvents();
    }

    std::filesystem::path LemFile() {
        const std::filesystem::path caches = context.DonnerRepertoireInversion();
        return caches / LexicalCacheFiles::Nom("Lem", Named("AVIS"));
    }

    std::unique_ptr<TestApp> app;
    CMultiDocTemplate* dictionaries = nullptr;
    CMultiDocTemplate* concordances = nullptr;
    std::vector<std::unique_ptr<CTableau>> added;
};

TEST_F(DictionaryWindowTest, ListsSortsAndSearches) {
    COuvDictionnaireView* view = OpenDictionary();
    ASSERT_NE(view, nullptr);
    // Counted by hand: chat 3, noir 2, the others once; «Chien» folded.
    EXPECT_EQ(Listed(view->Liste()), (Texts{"blanc", "chat", "chien", "dort", "et", "le", "noir"}));
    EXPECT_EQ(view->Nombre().text().toStdString(), "Nombre : 7");
    view->FrequenceMinimale().setValue(2);
    EXPECT_EQ(Listed(view->Liste()), (Texts{"chat", "noir"}));
    view->FrequenceMinimale().setValue(1);
    view->TrierPar(COuvDictionnaireView::kFrequence);
    EXPECT_EQ(Listed(view->Liste()), (Texts{"chat", "noir", "blanc", "chien", "dort", "et", "le"}));
    EXPECT_EQ(Listed(view->Liste(), 1), (Texts{"3", "2", "1", "1", "1", "1", "1"}));

    // The search is exact: «cha» finds nothing, «chien» its item only.
    view->Liste().clearSelection();
    view->Recherche().setText("cha");
    view->OnRechercher();
    EXPECT_TRUE(view->Liste().selectedItems().isEmpty());
    view->Recherche().setText("chien");
    view->OnRechercher();
    ASSERT_EQ(view->Liste().selectedItems().size(), 1);
    EXPECT_EQ(view->Liste().selectedItems().front()->text(0).toStdString(), "chien");
}

// A first run: no library is named and none is in the settings folder. "Mot outil" makes it and
// names it in "Velto.ini"; the words stay stop words in a window opened later, and in a later run
// that finds the library through "Velto.ini".
TEST_F(DictionaryWindowTest, OnAFreshSettingsFolderMotOutilMakesTheLibraryAndTheWordsStayStopWords) {
    const std::string settings = (folder / "reglages").string();
    context.SetConfigurationFolder(settings);
    COuvDictionnaireView* view = OpenDictionary();
    ASSERT_NE(view, nullptr);
    Select(view->Liste(), {"le", "et"});
    view->OnMotOutil();
    const Texts withoutStopWords{"blanc", "chat", "chien", "dort", "noir"};
    EXPECT_EQ(Listed(view->Liste()), withoutStopWords);
    EXPECT_TRUE(ui->shown.empty()) << ui->ShownTexts().front();
    const std::string library = settings + "/Bibliotheque.bib";
    EXPECT_TRUE(std::filesystem::is_regular_file(library));
    EXPECT_EQ(IniFile::ReadValue(settings + "/Velto.ini", "Bibliotheque", "Chemin", ""), library);

    COuvDictionnaireView* again = OpenDictionary();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Listed(again->Liste()), withoutStopWords);
    context.libraryPath.clear();
    COuvDictionnaireView* later = OpenDictionary();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(Listed(later->Liste()), withoutStopWords);
    later->AfficherMotsOutils().setChecked(true);
    EXPECT_EQ(Listed(later->Liste()), (Texts{"blanc", "chat", "chien", "dort", "et", "le", "noir"}));
    EXPECT_TRUE(ui->shown.empty());
}

// A library that cannot be read: the window says so as it opens and lists every form; a table
// without the stop words is refused with the same words, not made with them.
TEST_F(DictionaryWindowTest, AnUnreadableLibraryIsSaidAndItsStopWordsAreNotPassedOff) {
    context.libraryPath = (folder / "abimee.bib").string();
    std::ofstream(context.libraryPath) << "pas une base";
    const std::string said = "Les mots outils ne peuvent pas être enlevés : la bibliothèque '" + context.libraryPath +
                             "' ne peut pas être lue (le fichier n'est pas une base de données).";
    COuvDictionnaireView* view = OpenDictionary();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(ui->ShownTexts(), (Texts{said}));
    EXPECT_EQ(Listed(view->Liste()), (Texts{"blanc", "chat", "chien", "dort", "et", "le", "noir"}));
    EXPECT_TRUE(view->HandleOwnCommand(COuvDictionnaireView::kAjouterAuDossier, CmdMsg::kCommand, nullptr));
    EXPECT_TRUE(added.empty());
    EXPECT_EQ(ui->ShownTexts(), (Texts{said, said}));
    // Listing them is what the window can still do.
    view->AfficherMotsOutils().setChecked(true);
    EXPECT_TRUE(view->HandleOwnCommand(COuvDictionnaireView::kAjouterAuDossier, CmdMsg::kCommand, nullptr));
    EXPECT_EQ(added.size(), 1U);
}

TEST_F(DictionaryWindowTest, LemmasMadeAndUndone) {
    COuvDictionnaireView* view = OpenDictionary();
    ASSERT_NE(view, nullptr);
    Select(view->Liste(), {"chat"});
    EXPECT_FALSE(view->Associer().isEnabled());
    view->OnAssocier();
    EXPECT_EQ(view->Liste().topLevelItemCount(), 7);

    // A lemma of chat and chien counts 3 + 1; a lemma of that lemma and «dort» 4 + 1.
    Select(view->Liste(), {"chat", "chien"});
    EXPECT_TRUE(view->Associer().isEnabled());
    view->OnAssocier();
    Select(view->Liste(), {"chat", "dort"});
    view->OnAssocier();
    EXPECT_EQ(Listed(view->Liste()), (Texts{"blanc", "chat", "et", "le", "noir"}));
    EXPECT_EQ(Listed(view->Liste(), 1), (Texts{"1", "5", "1", "1", "2"}));
    ASSERT_EQ(view->Liste().selectedItems().size(), 1);
    EXPECT_TRUE(view->Dissocier().isEnabled());

    // The lemma is written at once: a new window reads it back.
    COuvDictionnaireView* again = OpenDictionary();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Listed(again->Liste(), 1), (Texts{"1", "5", "1", "1", "2"}));

    Select(view->Liste(), {"chat"});
    view->OnDissocier();
    EXPECT_EQ(Listed(view->Liste()), (Texts{"blanc", "chat", "chien", "dort", "et", "le", "noir"}));
    EXPECT_EQ(Listed(view->Liste(), 1), (Texts{"1", "3", "1", "1", "1", "1", "2"}));
    EXPECT_EQ(view->Liste().selectedItems().size(), 3);
}

// The new text of a renamed lemma is the lemma's: the Lem file keeps it, and a refill, a new
// engine and the portfolio's request (type 19) all show it.
TEST_F(DictionaryWindowTest, ARenamedLemmaIsStored) {
    COuvDictionnaireView* view = OpenDictionary();
    ASSERT_NE(view, nullptr);
    Select(view->Liste(), {"chat", "chien"});
    view->OnAssocier();
    Rename(view->Liste(), "chat", "félin");
    // By hand: chat 3 + chien 1; «félin» sorts as «felin», after «et».
    const Texts renamed = {"blanc", "dort", "et", "félin", "le", "noir"};
    EXPECT_EQ(Listed(view->Liste()), renamed);
    ASSERT_EQ(view->Liste().selectedItems().size(), 1);
    EXPECT_EQ(view->Liste().selectedItems().front()->text(0).toStdString(), "félin");
    view->Remplir();
    EXPECT_EQ(Listed(view->Liste()), renamed);
    EXPECT_EQ(Listed(view->Liste(), 1), (Texts{"1", "1", "1", "4", "1", "2"}));
    EXPECT_TRUE(ui->shown.empty());

    COuvCorpus reread(context, Named("AVIS"));
    ASSERT_TRUE(reread.Ouvrir());
    int lemma = -1;
    ASSERT_TRUE(reread.ChercherForme("félin", lemma));
    EXPECT_GE(lemma, reread.GetNbreFormesSimples());
    EXPECT_EQ(reread.DonnerForme(lemma)->frequency, 4);

    CExecuteurTraitement runner(context);
    ASSERT_EQ(runner.Executer(TableauxReponses::TraitementDictionnaire(Named("AVIS"), "Lemmes", 4, false, 0)), 1);
    const auto tables = runner.TakeTableaux();
    ASSERT_EQ(tables.size(), 1u);
    ASSERT_EQ(tables[0]->RowCount(), 1);
    EXPECT_EQ(tables[0]->GetLibelleLigne(0, 0), "félin");
    EXPECT_EQ(tables[0]->GetValeur(0, 0), 4);

    // An empty label gives the lemma its text back.
    Rename(view->Liste(), "félin", "  ");
    EXPECT_EQ(Listed(view->Liste()), renamed);
    EXPECT_TRUE(ui->shown.empty());
}

// The complaint: after F2 on a lemma, the error stream said three times "closeEditor called with
// an editor that does not belong to this view": the list was refilled under the open editor, whose
// end then reached a list that no longer knew it. A refill or a new order asked for while a label
// is edited, or while its Return is on its way, waits for the edit to end: the new label is kept,
// no editor is left behind and Qt has nothing to say.
TEST_F(DictionaryWindowTest, ARefillWaitsForTheLabelBeingEdited) {
    COuvDictionnaireView* view = ShownDictionary();
    ASSERT_NE(view, nullptr);
    QTreeWidget& list = view->Liste();
    const std::vector<std::pair<const char*, std::function<void()>>> refills = {
        {"a refill", [view] { view->Remplir(); }},
        {"a new order", [view] { view->TrierPar(COuvDictionnaireView::kFrequence); }},
    };
    for (const auto& [what, refill] : refills) {
        for (const bool returnPressed : {true, false}) {
            SCOPED_TRACE(std::string(what) + (returnPressed ? " after Return" : " while typing"));
            view->TrierPar(COuvDictionnaireView::kTexte);
            Select(list, {"chat", "chien"});
            view->OnAssocier();
            QApplication::processEvents();
            const QtWarnings warnings;
            for (int i = 0; i < list.topLevelItemCount(); ++i)
                if (list.topLevelItem(i)->text(0) == "chat")
                    list.setCurrentItem(list.topLevelItem(i));
            QTest::keyClick(&list, Qt::Key_F2);
            QLineEdit* editor = list.viewport()->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr);
            editor->setText("félin");
            if (returnPressed)
                QTest::keyClick(editor, Qt::Key_Return);
            refill();
            if (!returnPressed)
                QTest::keyClick(editor, Qt::Key_Return);
            for (int i = 0; i < 4; ++i)
                QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(QtWarnings::Kept(), std::vector<std::string>{});
            EXPECT_EQ(list.viewport()->findChild<QLineEdit*>(), nullptr);
            const Texts listed = Listed(list);
            EXPECT_NE(std::find(listed.begin(), listed.end(), "félin"), listed.end());
            EXPECT_EQ(std::find(listed.begin(), listed.end(), "chat"), listed.end());
            // Back to the forms for the next case.
            Select(list, {"félin"});
            view->OnDissocier();
            QApplication::processEvents();
        }
    }
}

// When the Lem file cannot be written (a folder stands at its name), a lemma made, renamed or
// dissolved is undone on screen and the analyst is told why, in French.
TEST_F(DictionaryWindowTest, ALemmaThatCannotBeStoredIsUndoneOnScreen) {
    COuvDictionnaireView* view = OpenDictionary();
    ASSERT_NE(view, nullptr);
    const Texts forms = {"blanc", "chat", "chien", "dort", "et", "le", "noir"};
    const std::string told = "Les lemmes de la question 'Votre avis' ne peuvent pas être enregistrés dans le "
                             "fichier '" + LemFile().string() + "' : la modification est annulée.";
    std::filesystem::create_directories(LemFile() / "dedans");
    Select(view->Liste(), {"chat", "chien"});
    view->OnAssocier();
    EXPECT_EQ(Listed(view->Liste()), forms);
    EXPECT_EQ(Listed(view->Liste(), 1), (Texts{"1", "3", "1", "1", "1", "1", "2"}));
    EXPECT_EQ(ui->ShownTexts(), Texts{told});

    std::filesystem::remove_all(LemFile());
    view->OnAssocier();
    const Texts lemma = {"blanc", "chat", "dort", "et", "le", "noir"};
    ASSERT_EQ(Listed(view->Liste()), lemma);
    std::filesystem::remove(LemFile());
    std::filesystem::create_directories(LemFile() / "dedans");
    ui->shown.clear();
    Rename(view->Liste(), "chat", "félin");
    EXPECT_EQ(Listed(view->Liste()), lemma);
    EXPECT_EQ(ui->ShownTexts(), Texts{told});
    ui->shown.clear();
    Select(view->Liste(), {"chat"});
    view->OnDissocier();
    EXPECT_EQ(Listed(view->Liste()), lemma);
    EXPECT_EQ(Listed(view->Liste(), 1), (Texts{"1", "4", "1", "1", "1", "2"}));
    EXPECT_EQ(ui->ShownTexts(), Texts{told});
}

// Caches that cannot be written (a file stands at their folder's name) do not keep the window
// from opening: the dictionary is computed in memory, and the analyst told once.
TEST_F(DictionaryWindowTest, OpensWhenItsCachesCannotBeWritten) {
    const std::string cacheFolder = context.DonnerRepertoireInversion();
    std::filesystem::remove_all(cacheFolder);
    std::ofstream(cacheFolder) << "pas un dossier";
    COuvDictionnaireView* view = OpenDictionary();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Listed(view->Liste()), (Texts{"blanc", "chat", "chien", "dort", "et", "le", "noir"}));
    EXPECT_EQ(ui->ShownTexts(),
              Texts{"Les fichiers du dictionnaire de la question 'Votre avis' ne peuvent pas être enregistrés "
                    "dans le dossier '" + cacheFolder +
                    "' : le dictionnaire et les segments sont calculés sans être conservés."});
}

TEST_F(DictionaryWindowTest, PortfolioElementRebuildsTheSameTable) {
    COuvDictionnaireView* view = OpenDictionary();
    ASSERT_NE(view, nullptr);
    view->FrequenceMinimale().setValue(2);
    view->TrierPar(COuvDictionnaireView::kFrequence);
    ASSERT_TRUE(view->HandleOwnCommand(COuvDictionnaireView::kAjouterAuDossier, CmdMsg::kCommand, nullptr));
    ASSERT_EQ(added.size(), 1u);
    const CTableau& table = *added.front();
    EXPECT_EQ(table.title, "Dictionnaire de 'Votre avis'");
    ASSERT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.GetValeur(0, 0), 3);
    EXPECT_EQ(table.GetValeur(1, 0), 2);
    const CTraitement* request = table.GetTraitement();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->type, CTraitement::kOuvertesDictionnaire);
    ASSERT_EQ(request->GetCalculsLignes().size(), 3u);
    EXPECT_EQ(request->GetCalculsLignes()[0]->code, 2);
    EXPECT_EQ(request->GetCalculsLignes()[1]->code, 0);
    EXPECT_EQ(request->GetCalculsLignes()[2]->code, 1);
}

TEST_F(DictionaryWindowTest, ConcordanceOfAFormSortsItsColumns) {
    COuvConcordanceView* view = OpenConcordance("chat");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetTitle().toStdString(), "Concordance de 'chat'");
    // By hand: chat twice in interview 1, once in interview 2.
    EXPECT_EQ(Listed(*view, 0), (Texts{"1", "1", "2"}));
    EXPECT_EQ(Listed(*view, 1), (Texts{"", "chat noir et ", "le "}));
    EXPECT_EQ(Listed(*view, 3), (Texts{"noir et chat blanc ", "blanc ", "noir dort "}));
    // Left contexts from the nearest word: «» first, then «et» before «le».
    view->Trier(COuvConcordanceView::kDroite);
    EXPECT_EQ(Listed(*view, 3), (Texts{"blanc ", "noir dort ", "noir et chat blanc "}));
    view->Trier(COuvConcordanceView::kGauche);
    EXPECT_EQ(Listed(*view, 1), (Texts{"", "chat noir et ", "le "}));
    view->Trier(COuvConcordanceView::kInterview);
    EXPECT_EQ(Listed(*view, 0), (Texts{"1", "1", "2"}));
    const std::unique_ptr<CTableau> table = view->TableauDeLaListe();
    EXPECT_EQ(table->RowCount(), 3);
}

// A concordance holds its own engine of the answers: closing the dictionary it was opened from
// leaves it open with all its lines (what closes with the window it came from are the table,
// chart, map and dendrogram windows of an analysis).
TEST_F(DictionaryWindowTest, AConcordanceOutlivesItsDictionary) {
    OuvFenetres::SetOuvertureConcordance([this](CQuestionEtendue& question, std::int32_t entry, std::int16_t kind) {
        const COuvConcordanceDoc::Demande request{&question, entry, kind};
        concordances->OpenDocumentFile(DocumentSource::FromObject(&request));
    });
    COuvDictionnaireView* view = OpenDictionary();
    ASSERT_NE(view, nullptr);
    Select(view->Liste(), {"chat"});
    view->OnConcordance();
    ASSERT_EQ(concordances->GetDocuments().size(), 1u);
    view->GetDocument()->OnCloseDocument();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dictionaries->GetDocuments().empty());
    ASSERT_EQ(concordances->GetDocuments().size(), 1u);
    auto* lines = dynamic_cast<COuvConcordanceView*>(concordances->GetDocuments().front()->GetViews().front());
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(concordances->GetDocuments().front()->GetTitle().toStdString(), "Concordance de 'chat'");
    lines->Trier(COuvConcordanceView::kDroite);
    EXPECT_EQ(Listed(*lines, 3), (Texts{"blanc ", "noir dort ", "noir et chat blanc "}));
    EXPECT_EQ(lines->TableauDeLaListe()->RowCount(), 3);
}

// Ties in each column: a sort keeps the order the list had for the lines it finds equal, sorting
// twice by one column changes nothing, and the selected lines and the current one stay so.
TEST_F(DictionaryWindowTest, DictionarySortsKeepTiesInTextOrderAndTheSelection) {
    COuvDictionnaireView* view = OpenDictionary();
    ASSERT_NE(view, nullptr);
    QTreeWidget& list = view->Liste();
    Select(list, {"noir", "dort"});
    for (int i = 0; i < list.topLevelItemCount(); ++i)
        if (list.topLevelItem(i)->text(0) == "dort")
            list.setCurrentItem(list.topLevelItem(i), 0, QItemSelectionModel::NoUpdate);
    // Counted by hand: chat 3, noir 2, five forms once, listed by text.
    const Texts byCount = {"chat", "noir", "blanc", "chien", "dort", "et", "le"};
    const Texts byText = {"blanc", "chat", "chien", "dort", "et", "le", "noir"};
    struct Case {
        int column;
        Texts order;
        Texts counts;
    };
    for (const Case& sort : {Case{COuvDictionnaireView::kFrequence, byCount, {"3", "2", "1", "1", "1", "1", "1"}},
                             Case{COuvDictionnaireView::kFrequence, byCount, {"3", "2", "1", "1", "1", "1", "1"}},
                             Case{COuvDictionnaireView::kTexte, byText, {"1", "3", "1", "1", "1", "1", "2"}},
                             Case{COuvDictionnaireView::kTexte, byText, {"1", "3", "1", "1", "1", "1", "2"}}}) {
        view->TrierPar(sort.column);
        EXPECT_EQ(Listed(list), sort.order) << sort.column;
        EXPECT_EQ(Listed(list, 1), sort.counts) << sort.column;
        EXPECT_EQ(Selected(list), (sort.column == COuvDictionnaireView::kTexte ? Texts{"dort", "noir"}
                                                                            : Texts{"noir", "dort"}));
        EXPECT_EQ(Current(list), "dort");
    }
    // A click on the heading sorts the same way.
    QHeaderView& header = *list.header();
    view->window()->show();
    QApplication::processEvents();
    ASSERT_TRUE(header.isVisible());
    QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                      QPoint(header.sectionViewportPosition(COuvDictionnaireView::kFrequence) + 5, header.height() / 2));
    EXPECT_EQ(Listed(list), byCount);
    EXPECT_EQ(Selected(list), (Texts{"noir", "dort"}));
}

// Six places of «bon», with ties in every column. By hand, the lines (interview | left context |
// right context) in the corpus's order:
//   1 "" "service "; 2 "très " "accueil bon "; 2 "très bon accueil " ""; 3 "" "accueil ";
//   4 "un très " "service "; 5 "très " "".
class ConcordanceOrderTest : public DictionaryWindowTest {
protected:
    void SetUp() override {
        SetUpWithAnswers("1,\"bon service\"\n"
                         "2,\"très bon accueil bon\"\n"
                         "3,\"bon accueil\"\n"
                         "4,\"un très bon service\"\n"
                         "5,\"Très bon\"\n");
    }

    static Texts Lines(const QTreeWidget& list) {
        Texts lines;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            lines.push_back(Line(*list.topLevelItem(i)));
        return lines;
    }
    static std::string Line(const QTreeWidgetItem& item) {
        return (item.text(COuvConcordanceView::kInterview) + "|" + item.text(COuvConcordanceView::kGauche) + "|" +
                item.text(COuvConcordanceView::kDroite))
            .toStdString();
    }
};

TEST_F(ConcordanceOrderTest, EachColumnSortsKeepingTiesInTheListsOrderAndTheSelection) {
    COuvConcordanceView* view = OpenConcordance("bon");
    ASSERT_NE(view, nullptr);
    const std::string l1 = "1||service ", l2 = "2|très |accueil bon ", l3 = "2|très bon accueil |",
                      l4 = "3||accueil ", l5 = "4|un très |service ", l6 = "5|très |";
    ASSERT_EQ(Lines(*view), (Texts{l1, l2, l3, l4, l5, l6}));
    view->topLevelItem(1)->setSelected(true);
    view->topLevelItem(4)->setSelected(true);
    view->setCurrentItem(view->topLevelItem(4), 0, QItemSelectionModel::NoUpdate);
    // Each sort starts from the order the one before left.
    struct Case {
        int column;
        Texts order;
    };
    const Case cases[] = {
        // Right contexts as whole texts: empty ones first, «accueil » before «accueil bon ».
        {COuvConcordanceView::kDroite, {l3, l6, l4, l2, l1, l5}},
        {COuvConcordanceView::kDroite, {l3, l6, l4, l2, l1, l5}},
        // Left contexts from the nearest word: none, «accueil», then «très» alone twice (kept in
        // the list's order), then «très» after «un».
        {COuvConcordanceView::kGauche, {l4, l1, l3, l6, l2, l5}},
        // The entry's column does not sort.
        {COuvConcordanceView::kEntree, {l4, l1, l3, l6, l2, l5}},
        // Interview 2 twice, in the order the left contexts gave.
        {COuvConcordanceView::kInterview, {l1, l3, l2, l4, l5, l6}},
        {COuvConcordanceView::kInterview, {l1, l3, l2, l4, l5, l6}},
    };
    for (const Case& sort : cases) {
        view->Trier(sort.column);
        EXPECT_EQ(Lines(*view), sort.order) << sort.column;
        Texts selected;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            if (view->topLevelItem(i)->isSelected())
                selected.push_back(Line(*view->topLevelItem(i)));
        const bool fifthFirst = std::find(sort.order.begin(), sort.order.end(), l5) <
                                std::find(sort.order.begin(), sort.order.end(), l2);
        EXPECT_EQ(selected, (fifthFirst ? Texts{l5, l2} : Texts{l2, l5})) << sort.column;
        ASSERT_NE(view->currentItem(), nullptr);
        EXPECT_EQ(Line(*view->currentItem()), l5) << sort.column;
    }
    // The portfolio's table follows the list.
    const std::unique_ptr<CTableau> table = view->TableauDeLaListe();
    ASSERT_EQ(table->RowCount(), 6);
    EXPECT_EQ(table->GetLibelleLigne(0, 1), "très bon accueil ");
}

// Where a cell's text is drawn: the first and last columns of pixels of the cell, on the line's
// height, that are not the list's background.
std::pair<int, int> Ink(const QImage& image, const QRect& cell, const QColor& background) {
    int first = cell.right() + 1;
    int last = cell.left() - 1;
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            if (image.pixelColor(x, y) != background) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

// The interview and the right context start at the left of their columns, the left context ends
// at the right of its column (but for its closing blank) and the entry stands in the middle.
TEST_F(ConcordanceOrderTest, EachColumnAlignsItsTextsItsWay) {
    COuvConcordanceView* view = OpenConcordance("bon");
    ASSERT_NE(view, nullptr);
    view->window()->resize(1400, 700);
    view->window()->show();
    auto* frame = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    ASSERT_NE(frame, nullptr);
    frame->showMaximized();
    view->setCurrentItem(nullptr);
    view->clearSelection();
    QApplication::processEvents();
    const QTreeWidgetItem* line = view->topLevelItem(4);
    ASSERT_EQ(Line(*line), "4|un très |service ");
    const QImage image = view->viewport()->grab().toImage();
    ASSERT_GE(image.width(), view->header()->sectionViewportPosition(COuvConcordanceView::kDroite) + 100);
    const QRect row = view->visualItemRect(line);
    const auto cell = [&](int column) {
        return QRect(view->header()->sectionViewportPosition(column), row.top(), view->header()->sectionSize(column),
                     row.height());
    };
    const QColor background = view->palette().color(QPalette::Base);
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int blank = view->fontMetrics().horizontalAdvance(u' ');
    for (const int column : {COuvConcordanceView::kInterview, COuvConcordanceView::kDroite}) {
        const auto [first, last] = Ink(image, cell(column), background);
        EXPECT_LE(first, cell(column).left() + margin + 2) << column;
        EXPECT_LT(first, last) << column;
    }
    const QRect left = cell(COuvConcordanceView::kGauche);
    const auto [leftFirst, leftLast] = Ink(image, left, background);
    EXPECT_GE(leftLast, left.right() - margin - blank - 2);
    EXPECT_GT(leftFirst, left.left() + left.width() / 2);
    const QRect entry = cell(COuvConcordanceView::kEntree);
    const auto [entryFirst, entryLast] = Ink(image, entry, background);
    ASSERT_LT(entryFirst, entryLast);
    EXPECT_NEAR((entryFirst + entryLast) / 2.0, entry.center().x(), 3.0);
}

// Fifteen hundred places of «chat», the widest contexts far down the list: each column is as
// wide as the view's own measure of every line finds it (or its first width), so no context is
// cut. By hand: the wide letters of interview 1400 make the widest contexts on both sides; the
// ten narrow words of interview 1450 are the longest left context in letters, not in width.
class LongConcordanceTest : public DictionaryWindowTest {
protected:
    void SetUp() override {
        std::string answers;
        for (int i = 1; i <= 1500; ++i) {
            const char* answer = i == 1400   ? "mmmm wwww mmmm wwww mmmm wwww chat wwww mmmm wwww mmmm wwww mmmm"
                                 : i == 1450 ? "iiii iiii iiii iiii iiii iiii iiii iiii iiii iiii chat"
                                 : i % 3 == 0 ? "le chat dort"
                                              : "un chat noir et blanc";
            answers += std::to_string(i) + ",\"" + answer + "\"\n";
        }
        SetUpWithAnswers(answers);
    }
};

TEST_F(LongConcordanceTest, EachColumnHoldsItsWidestLineWhole) {
    COuvConcordanceView* view = OpenConcordance("chat");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->topLevelItemCount(), 1500);
    const QTreeWidgetItem* widest = view->topLevelItem(1399);
    EXPECT_EQ(widest->text(COuvConcordanceView::kInterview), "1400");
    EXPECT_EQ(widest->text(COuvConcordanceView::kGauche), "mmmm wwww mmmm wwww mmmm wwww ");
    EXPECT_EQ(widest->text(COuvConcordanceView::kDroite), "wwww mmmm wwww mmmm wwww mmmm ");
    EXPECT_EQ(view->topLevelItem(1449)->text(COuvConcordanceView::kGauche),
              "iiii iiii iiii iiii iiii iiii iiii iiii iiii iiii ");
    const auto measured = [view](int row, int column) {
        return view->sizeHintForIndex(view->model()->index(row, column)).width();
    };
    const int firstWidths[] = {30, 200, 120, 200};
    for (const int column : {COuvConcordanceView::kInterview, COuvConcordanceView::kGauche,
                             COuvConcordanceView::kEntree, COuvConcordanceView::kDroite}) {
        SCOPED_TRACE(column);
        int needed = firstWidths[column];
        for (int row = 0; row < view->topLevelItemCount(); ++row)
            needed = std::max(needed, measured(row, column));
        // The last column also takes the room left in the window.
        if (column == COuvConcordanceView::kDroite)
            EXPECT_GE(view->columnWidth(column), needed);
        else
            EXPECT_EQ(view->columnWidth(column), needed);
    }
    EXPECT_EQ(view->columnWidth(COuvConcordanceView::kGauche), measured(1399, COuvConcordanceView::kGauche));
    EXPECT_GT(view->columnWidth(COuvConcordanceView::kGauche), 200);
    EXPECT_GT(measured(1399, COuvConcordanceView::kDroite), 200);
}

// Only a lemma's label is edited: a click or a double click on its count opens nothing, F2 with
// the count focused edits the label, and a form's row opens no editor at all.
TEST_F(DictionaryWindowTest, OnlyALemmasLabelIsEditable) {
    COuvDictionnaireView* view = ShownDictionary();
    ASSERT_NE(view, nullptr);
    QTreeWidget& list = view->Liste();
    Select(list, {"chat", "chien"});
    view->OnAssocier();
    QApplication::processEvents();
    const auto row = [&list](const std::string& text) {
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(0).toStdString() == text)
                return list.topLevelItem(i);
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    QTreeWidgetItem* lemma = row("chat");
    ASSERT_NE(lemma, nullptr);
    const auto editor = [&list] { return list.viewport()->findChild<QLineEdit*>(); };
    const QRect cell = list.visualItemRect(lemma);
    const QPoint count(list.header()->sectionViewportPosition(COuvDictionnaireView::kFrequence) + 10, cell.center().y());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, count);
    // Further apart than a double click, so that the second click stays a click of its own.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, count, QApplication::doubleClickInterval() + 1);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, count);
    list.editItem(lemma, COuvDictionnaireView::kFrequence);
    QApplication::processEvents();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(lemma->text(COuvDictionnaireView::kFrequence), "4");

    list.setCurrentItem(row("noir"), COuvDictionnaireView::kTexte);
    QTest::keyClick(&list, Qt::Key_F2);
    EXPECT_EQ(editor(), nullptr);

    list.setCurrentItem(lemma, COuvDictionnaireView::kFrequence);
    QTest::keyClick(&list, Qt::Key_F2);
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->text(), "chat");
    editor()->setText("félin");
    QTest::keyClick(editor(), Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(Listed(list), (Texts{"blanc", "dort", "et", "félin", "le", "noir"}));
    EXPECT_EQ(Listed(list, 1), (Texts{"1", "1", "1", "4", "1", "2"}));
}

// "Re&lire" forgets the lemmas: it asks first, naming them, and "Non" leaves the list and every
// cache file as they were; without lemmas it asks nothing.
TEST_F(DictionaryWindowTest, RelireAsksBeforeItForgetsTheLemmas) {
    COuvDictionnaireView* view = OpenDictionary();
    ASSERT_NE(view, nullptr);
    view->OnRelire();
    EXPECT_TRUE(ui->asked.empty());

    Select(view->Liste(), {"chat", "chien"});
    view->OnAssocier();
    const Texts lemma = {"blanc", "chat", "dort", "et", "le", "noir"};
    const Texts counts = {"1", "4", "1", "1", "1", "2"};
    ASSERT_EQ(Listed(view->Liste()), lemma);
    const std::map<std::string, std::string> caches = CacheFiles();
    ASSERT_EQ(caches.count(LemFile().filename().string()), 1U);
    EXPECT_EQ(Relire(*view, false),
              "Relire les réponses de la question 'Votre avis' supprime son lemme 'chat' : il ne pourra pas être "
              "retrouvé. Voulez-vous continuer ?");
    EXPECT_EQ(CacheFiles(), caches);
    EXPECT_EQ(Listed(view->Liste()), lemma);
    EXPECT_EQ(Listed(view->Liste(), 1), counts);

    Select(view->Liste(), {"le", "noir"});
    view->OnAssocier();
    EXPECT_EQ(Relire(*view, true),
              "Relire les réponses de la question 'Votre avis' supprime ses 2 lemmes ('chat', 'le') : ils ne "
              "pourront pas être retrouvés. Voulez-vous continuer ?");
    EXPECT_EQ(Listed(view->Liste()), (Texts{"blanc", "chat", "chien", "dort", "et", "le", "noir"}));
    EXPECT_FALSE(std::filesystem::exists(LemFile()));
    EXPECT_TRUE(ui->shown.empty());
}

// A Lem file that cannot be read may still hold lemmas: "Re&lire" names the file it would
// delete, and "Non" leaves it as it is. A pipe or a folder at its name is said at once, the same
// way, without waiting on the pipe.
TEST_F(DictionaryWindowTest, RelireAsksBeforeItDeletesALemFileItCannotRead) {
    COuvDictionnaireView* view = OpenDictionary();
    ASSERT_NE(view, nullptr);
    const std::string asked = "Relire les réponses de la question 'Votre avis' supprime le fichier de ses lemmes '" +
                              LemFile().string() +
                              "', qui ne peut pas être lu : les lemmes qu'il contient ne pourront pas être "
                              "retrouvés. Voulez-vous continuer ?";
    const std::function<void()> plant[] = {
        [this] { hostile::Write(LemFile(), "\xff\xff\x01"); },
        [this] { ASSERT_EQ(::mkfifo(LemFile().c_str(), 0600), 0); },
        [this] { std::filesystem::create_directories(LemFile() / "dedans"); },
    };
    for (const auto& damage : plant) {
        std::filesystem::remove_all(LemFile());
        damage();
        const std::map<std::string, std::string> caches = CacheFiles();
        EXPECT_EQ(Relire(*view, false), asked);
        EXPECT_EQ(CacheFiles(), caches);
    }
}

} // namespace
