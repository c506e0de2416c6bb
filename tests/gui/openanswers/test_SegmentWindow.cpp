#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QFocusEvent>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

#include "app/Calcul.h"
#include "app/StringTable.h"
#include "framework/DocumentSource.h"
#include "gui/openanswers/OuvCorpusDoc.h"
#include "gui/openanswers/OuvSegmentView.h"
#include "openanswers/OpenAnswersFixture.h"
#include "platform/questionnaire/ArchiveVersion.h"
#include "portfolio/ElementDossier.h"
#include "portfolio/EnregistrerClassesDossier.h"
#include "portfolio/RecalculDossier.h"
#include "tabulation/Tableau.h"
#include "tabulation/Traitement.h"

namespace {

// Segments by hand: "le chat noir" three times (length 3), "un chien" twice (2), "le chat" is
// inside the longer one at the same places and so not kept on its own; "chien noir" twice.
const std::vector<std::string> kAnswers = {"le chat noir dort", "le chat noir mange", "un chien noir",
                                           "le chat noir et un chien noir", "rien"};

// The segment window of a survey of the answers given, opened as the program opens it.
class SegmentWindowFixture : public OpenAnswersTest {
protected:
    void Open(const std::vector<std::string>& answers) {
        OpenAnswers(answers);
        CContexteEtude::RegisterContext(&context);
        ASSERT_TRUE(document.OnOpenDocument(DocumentSource::FromObject(&Named("AVIS"))));
        document.AddView(view);
        view.OnInitialUpdate();
    }
    void TearDown() override {
        document.RemoveView(view);
        CContexteEtude::RegisterContext(nullptr);
        OpenAnswersTest::TearDown();
    }
    std::vector<std::string> Column(int column) const {
        std::vector<std::string> texts;
        for (int i = 0; i < view.GetListe().topLevelItemCount(); ++i)
            texts.push_back(view.GetListe().topLevelItem(i)->text(column).toStdString());
        return texts;
    }
    COuvCorpus& Corpus() { return *document.GetCorpus(); }
    COuvCorpusDoc document;
    COuvSegmentView view;
};

class SegmentWindowTest : public SegmentWindowFixture {
protected:
    void SetUp() override {
        SegmentWindowFixture::SetUp();
        Open(kAnswers);
    }
};

TEST_F(SegmentWindowTest, ListsAndSortsTheSegments) {
    const std::vector<std::string> texts = Column(0);
    ASSERT_FALSE(texts.empty());
    // By text first: dictionary order.
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.end())) << texts.front();
    const auto at = [&](const std::string& text) { return std::find(texts.begin(), texts.end(), text) - texts.begin(); };
    ASSERT_LT(at("le chat noir"), static_cast<long>(texts.size()));
    EXPECT_EQ(Column(1)[static_cast<std::size_t>(at("le chat noir"))], "3");
    EXPECT_EQ(Column(2)[static_cast<std::size_t>(at("le chat noir"))], "3");
    // By frequency: the most frequent first.
    view.Trier(1);
    EXPECT_EQ(Column(0).front(), "le chat noir");
    // By length: the longest first, equal lengths by text.
    view.Trier(2);
    EXPECT_EQ(Column(2).front(), "3");
    const std::vector<std::string> lengths = Column(2);
    EXPECT_TRUE(std::is_sorted(lengths.rbegin(), lengths.rend()));
    // A minimum above every frequency lists nothing.
    view.GetFrequenceMinimale().setValue(4);
    view.Remplir();
    EXPECT_EQ(view.GetListe().topLevelItemCount(), 0);
}

// The portfolio keeps the request; the engine rebuilds the same inventory from it.
TEST_F(SegmentWindowTest, PortfolioElementSavedAndReopenedEqual) {
    view.Trier(1);
    const std::unique_ptr<CTableau> table = view.ConstruireElementDossier();
    ASSERT_TRUE(table);
    const CTraitement* request = table->GetTraitement();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->type, CTraitement::kOuvertesSegments);
    ASSERT_EQ(request->GetCalculsLignes().size(), 2u);
    EXPECT_EQ(request->GetCalculsLignes()[0]->code, 2); // minimum frequency
    EXPECT_EQ(request->GetCalculsLignes()[1]->code, 1); // sort column
    EXPECT_EQ(table->title, "Inventaire des segments répétés de 'Votre avis'");

    EnregistrerClassesDossier();
    // Stored and read back as the portfolio's file does, at the program's archive version.
    const int kVersion = CElementDossier::GetVersionCourante();
    CElementDossier element(*table);
    CArchiveVersion out(kVersion);
    element.Serialize(out);
    CArchiveVersion in(out.TakeBytes(), kVersion);
    CElementDossier reopened;
    reopened.Serialize(in);
    EXPECT_TRUE(in.IsAtEnd());
    // A portfolio keeps the request, not the numbers: reopening computes the table again.
    RecalculDossier recompute(context);
    ASSERT_TRUE(recompute.RecalculerElement(reopened));
    const CTableau* back = reopened.GetTableau();
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->RowCount(), table->RowCount());
    for (int i = 0; i < table->RowCount(); ++i) {
        EXPECT_EQ(back->GetLibelleLigne(0, i), table->GetLibelleLigne(0, i));
        EXPECT_EQ(back->GetValeur(i, 0), table->GetValeur(i, 0));
    }
    ASSERT_NE(back->GetTraitement(), nullptr);
    EXPECT_EQ(back->GetTraitement()->GetCalculsLignes()[1]->code, 1);
}

// ---- A large survey ----

// About 20,000 segments: each answer holds its own pair of words twice ("a12 b12, a12 b12"), one
// answer in four three times, which adds the four-word run of the pair (so "a12 b12" has 3 places
// and "a12 b12 a12 b12" 2).
std::vector<std::string> ManyPairs(int answers) {
    std::vector<std::string> texts;
    for (int i = 0; i < answers; ++i) {
        const std::string pair = "a" + std::to_string(i) + " b" + std::to_string(i);
        texts.push_back(pair + ", " + pair + (i % 4 == 0 ? ", " + pair : std::string()));
    }
    return texts;
}

class LargeSegmentWindowTest : public SegmentWindowFixture {
protected:
    static constexpr int kAnswerCount = 16000;
    void SetUp() override {
        SegmentWindowFixture::SetUp();
        Open(ManyPairs(kAnswerCount));
    }
    // How many times rows went into the list while `fill` ran.
    int Insertions(const std::function<void()>& fill) {
        int insertions = 0;
        const QMetaObject::Connection counting = QObject::connect(
            view.GetListe().model(), &QAbstractItemModel::rowsInserted, [&insertions] { ++insertions; });
        fill();
        QObject::disconnect(counting);
        return insertions;
    }
};

// Every row holds the index of the segment it shows, given when the row was made: no row looks its
// segment up by text (which made a fill cost the square of the rows), and the rows go into the
// list in one insertion whatever their number, when the window opens as on every sort.
TEST_F(LargeSegmentWindowTest, EveryRowCarriesItsSegmentAndTheRowsGoInAtOnce) {
    const QTreeWidget& list = view.GetListe();
    const int expected = kAnswerCount + kAnswerCount / 4;
    ASSERT_EQ(Corpus().GetNbreSegments(), expected);
    ASSERT_EQ(list.topLevelItemCount(), expected);
    for (const int column : {1, 2, 0}) {
        EXPECT_EQ(Insertions([&] { view.Trier(column); }), 1) << column;
        std::vector<bool> shown(static_cast<std::size_t>(expected), false);
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list.topLevelItem(row);
            const int index = item->data(0, Qt::UserRole).toInt();
            ASSERT_GE(index, 0);
            ASSERT_LT(index, expected);
            const CSegment& segment = *Corpus().DonnerSegment(index);
            ASSERT_EQ(item->text(0).toStdString(), segment.text) << row;
            ASSERT_EQ(item->text(1).toInt(), segment.frequency) << row;
            ASSERT_EQ(item->text(2).toInt(), segment.GetLongueur()) << row;
            shown[static_cast<std::size_t>(index)] = true;
        }
        EXPECT_EQ(std::count(shown.begin(), shown.end(), true), expected) << column;
    }
    // By frequency: the 4,000 pairs said three times first, then every two-place segment, each
    // group by text (plain lower-case letters and digits: the byte order).
    view.Trier(1);
    const std::vector<std::string> texts = Column(0);
    const std::vector<std::string> counts = Column(1);
    const auto threes = std::count(counts.begin(), counts.end(), "3");
    EXPECT_EQ(threes, kAnswerCount / 4);
    EXPECT_TRUE(std::all_of(counts.begin(), counts.begin() + threes, [](const std::string& c) { return c == "3"; }));
    EXPECT_TRUE(std::is_sorted(texts.begin(), texts.begin() + threes));
    EXPECT_TRUE(std::is_sorted(texts.begin() + threes, texts.end()));
    EXPECT_EQ(texts.front(), "a0 b0");
}

// Two segments shown with the same text keep their own rows: the list never finds a segment by
// its text.
TEST_F(LargeSegmentWindowTest, TwoSegmentsOfOneTextKeepTheirOwnRows) {
    Corpus().DonnerSegment(1)->text = Corpus().DonnerSegment(0)->text;
    view.Remplir();
    std::vector<int> indexes;
    for (int row = 0; row < view.GetListe().topLevelItemCount(); ++row)
        if (view.GetListe().topLevelItem(row)->text(0).toStdString() == Corpus().DonnerSegment(0)->text)
            indexes.push_back(view.GetListe().topLevelItem(row)->data(0, Qt::UserRole).toInt());
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes, (std::vector<int>{0, 1}));
}

// The minimum frequency refills on Enter; the box losing the focus (the analyst going to another
// window) leaves the list as it is.
TEST_F(SegmentWindowTest, OnlyEnterInTheMinimumFrequencyRefills) {
    const int before = view.GetListe().topLevelItemCount();
    ASSERT_GT(before, 1);
    SpinEdit& minimum = view.GetFrequenceMinimale();
    minimum.setFocus();
    minimum.selectAll();
    QTest::keyClicks(&minimum, QStringLiteral("3"));
    QFocusEvent leaving(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(&minimum, &leaving);
    EXPECT_EQ(minimum.value(), 3);
    EXPECT_EQ(view.GetListe().topLevelItemCount(), before);
    QTest::keyClick(&minimum, Qt::Key_Return);
    // "le chat noir", three places, is the one segment of three places or more.
    EXPECT_EQ(Column(0), (std::vector<std::string>{"le chat noir"}));
}

// ---- Stopping the computation of the segments ----

// A long answer: one word said 600 times gives the segments of every length up to 599, whose
// computation grows with the square of the answer's length.
std::vector<std::string> WithALongAnswer() {
    std::string longAnswer = "encore";
    for (int i = 1; i < 600; ++i)
        longAnswer += " encore";
    return {"le chat noir dort", "le chat noir mange", longAnswer, "un chien noir"};
}

class StoppedSegmentsTest : public SegmentWindowFixture {
protected:
    void SetUp() override {
        SegmentWindowFixture::SetUp();
        Open(WithALongAnswer());
    }
};

TEST_F(StoppedSegmentsTest, AnnulerDuringTheLongAnswerLeavesTheWindowAsItWas) {
    const std::vector<std::string> texts = Column(0);
    const std::vector<std::string> counts = Column(1);
    ASSERT_EQ(texts.size(), 599u); // "le chat noir" and the 598 runs of 2 to 599 "encore"
    const std::vector<std::uint8_t> file = FileBytes("Sgm");
    ASSERT_FALSE(file.empty());
    view.Trier(1);
    const std::vector<std::string> sorted = Column(0);
    // The analyst stops at the first report, which comes while the long answer is searched.
    ui->cancelAtStep = 1;
    ui->progressTitles.clear();
    ui->shown.clear();
    view.OnRelire();
    ASSERT_EQ(ui->progressTitles, std::vector<Message>{Message(StringTable::kRecalculSegments)});
    EXPECT_GE(ui->lastProgress, 1);
    EXPECT_TRUE(ui->shown.empty());
    EXPECT_EQ(Column(0), sorted);
    EXPECT_EQ(Corpus().GetNbreSegments(), 599);
    EXPECT_EQ(FileBytes("Sgm"), file);
    // Let through, the same computation gives the same segments again.
    ui->cancelAtStep = 0;
    view.OnRelire();
    EXPECT_EQ(Column(0), sorted);
    EXPECT_EQ(FileBytes("Sgm"), file);
}

} // namespace
