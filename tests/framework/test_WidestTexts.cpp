#include "framework/TextWidths.h"
#include "framework/WidestTexts.h"

#include <QHeaderView>
#include <QStringList>
#include <QTextLayout>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <cmath>
#include <string>
#include <vector>

namespace {

// A flat list as the open-answer windows make them, which can say what the view's own measure of
// every row gives: the reference the widths found from a few rows are held to.
class MeasuredList : public QTreeWidget {
public:
    MeasuredList() {
        setRootIsDecorated(false);
        setUniformRowHeights(true);
        setColumnCount(2);
        header()->setResizeContentsPrecision(-1);
    }
    int MeasuredByTheView(int column) const { return QTreeWidget::sizeHintForColumn(column); }
};

struct Case {
    const char* name;
    QStringList texts;
};

QStringList Repeated(const QString& text, int count, int widestAt, const QString& widest) {
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(i == widestAt ? widest : text);
    return texts;
}

// Kerned pairs, overhanging last letters, French letters, blanks at either end, narrow letters
// many against wide letters few, digits, and texts the estimate leaves to the view: tabs, line
// breaks, joined or reordered scripts, combining marks, letters beyond the first plane.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"kerned pairs", {"AVAVAVAVAV", "WAWAWAWAWA", "To Ta Te Yo", "LT AV WY", "Vous y verrez", "ToToToToTo"}},
        {"overhanging last letters", {"ff", "fV", "Wf", "fff", "VVV", "f."}},
        {"French", {"cœur de l'été ", "Œuvre à côté ", "ça déçoit énormément ", "« très » bien ", "Où ?"}},
        {"blanks at the ends", {"mot ", " mot", "mot   ", "   ", " deux mots "}},
        {"narrow against wide", {"iiiiiiiiiiiiiiiiiiiiiiiiiiiiii", "WWWWWWWWWWW", "mmmmmmmmmmmm", "lllllllllllllllllllllll"}},
        {"digits", {"1", "111111", "999999", "100000", "888888", "47", "200000"}},
        {"tabs and line breaks", {"a\tb", "deux\nlignes qui sont longues", "un\ttab\tpuis\tun\tautre", "court"}},
        {"other scripts", {QString::fromUtf8("مرحبا بالعالم"), QString::fromUtf8("שלום עולם"), QString::fromUtf8("漢字の文"), "abc"}},
        {"combining marks and other planes",
         {QString::fromUtf8("e\u0301te\u0301 e\u0301te\u0301"), QString::fromUtf8("😀😀😀"), "ete ete"}},
        {"empty", {"", ""}},
        {"one text on every row but one", Repeated("service", 3000, 1200, "services")},
        {"the widest far down", Repeated("abc def", 3000, 2500, "Wm Wm Wm Wm")},
    };
    return cases;
}

QList<QTreeWidgetItem*> Items(const QStringList& texts) {
    QList<QTreeWidgetItem*> items;
    for (int row = 0; row < texts.size(); ++row) {
        auto* item = new QTreeWidgetItem;
        item->setText(0, texts[row]);
        // A number, as a value the delegate writes itself.
        item->setData(1, Qt::DisplayRole, row % 2 == 0 ? QVariant(row * 1111) : QVariant(row + 0.25));
        items.append(item);
    }
    return items;
}

// The width a list's text layout gives the text: what the view lays out.
qreal LaidOut(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    const qreal width = line.naturalTextWidth();
    layout.endLayout();
    return width;
}

// Each column as wide as the view's own measure of every row says, whether the texts are read
// from the list or given as its rows are made.
TEST(WidestTexts, AreTheWidthsTheViewMeasuresOnEveryRow) {
    for (const Case& sample : Cases()) {
        SCOPED_TRACE(sample.name);
        MeasuredList list;
        QList<QTreeWidgetItem*> items = Items(sample.texts);
        WidestTexts given(list);
        for (int row = 0; row < items.size(); ++row)
            given.Add(0, row, items[row]->text(0));
        list.addTopLevelItems(items);
        const int measured = list.MeasuredByTheView(0);
        EXPECT_EQ(WidestTexts::OfColumn(list, 0), measured);
        EXPECT_EQ(given.Widest(0), measured);
        EXPECT_EQ(WidestTexts::OfColumn(list, 1), list.MeasuredByTheView(1));
    }
}

TEST(WidestTexts, OfAListWithoutRowsIsNothing) {
    MeasuredList list;
    EXPECT_EQ(WidestTexts::OfColumn(list, 0), 0);
    EXPECT_EQ(WidestTexts(list).Widest(0), 0);
}

// The estimates stay within their error of the laid-out widths over French words in every
// order, kerned pairs and overhanging letters; the texts they cannot estimate get none.
TEST(TextWidths, EstimatesStayWithinTheirErrorOrAreNotGiven) {
    const MeasuredList list;
    list.ensurePolished();
    TextWidths widths(list.font());
    const QStringList words = {"Très",  "satisfait", "du",    "service", "cœur",   "l'été",  "Œuvre", "à",
                               "côté",  "AVANT",     "Voilà", "fiable",  "offert", "Yoyo",   "T.",    "«",
                               "»",     "ça",        "déçu",  "W",       "f",      "1234",   "-",     "VA",
                               "l’été", "–",         "…",     "“oui”",   "20 €",   "48,6 %"};
    for (qsizetype first = 0; first < words.size(); ++first) {
        QString text;
        for (qsizetype i = 0; i < 10; ++i)
            text += words[(first + i * 7) % words.size()] + (i % 3 == 2 ? "" : " ");
        for (const QString& sample : {text, text.trimmed(), words[first], words[first] + words[first]}) {
            const std::optional<qreal> estimate = widths.Estimate(sample);
            ASSERT_TRUE(estimate.has_value()) << sample.toStdString();
            EXPECT_LE(std::abs(*estimate - LaidOut(sample, list.font())), TextWidths::kError) << sample.toStdString();
        }
    }
    for (const char* refused : {"a\tb", "a\nb", "e\u0301", "مرحبا", "漢字", "😀", "a\u200Bb", "a\u202Eb"})
        EXPECT_FALSE(widths.Estimate(QString::fromUtf8(refused)).has_value()) << refused;
}

} // namespace
