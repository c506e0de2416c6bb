// Times, on the open question AVIS of a synthetic survey (qesbuild synthetic --open) explained by
// Q1, what the analyst waits for in the open-answer windows: the repeated segments searched and
// written, as the segment window reads them again, then the recalculation of the specific
// segments (the segments read from their cache) and of the characteristic answers, long and
// short, each in its window as the program opens it. Best of three runs each; prints "name value" lines for
// lexical_recalculation_benchmark.sh.
//
// With --tables FILE, writes the result tables of the specific forms, the specific segments and
// the characteristic answers (50 rows a category) as qesrun prints tables, then every value to
// the last digit a double holds: two builds are compared byte for byte on that file.
// Usage: lexical_recalculation_benchmark FILE.qes [--tables FILE]
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "framework/DocumentSource.h"
#include "gui/openanswers/OuvCaracteristiqueView.h"
#include "gui/openanswers/OuvCorpusDoc.h"
#include "gui/openanswers/OuvSpeSegmentView.h"
#include "gui/openanswers/ResultatsLexicaux.h"
#include "openanswers/OuvCorpus.h"
#include "tabulation/Tableau.h"
#include "tools/bench/BenchSession.h"
#include "tools/qesrun/TablePrinter.h"

namespace {

constexpr int kRuns = 3;
constexpr int kRowsWritten = 50;

// A category window on the document, with its question to explain chosen.
template <class View> struct Window {
    CDocument& document;
    int categories;
    View view;

    Window(CDocument& owner, CQuestionEtendue& explained) : document(owner), categories(explained.GetNbreModalite()) {
        document.AddView(view);
        view.OnInitialUpdate();
        view.SetQuestionExpliquee(&explained);
    }
    ~Window() { document.RemoveView(view); }
    // The window's recalculation: one result table per category of the question to explain.
    bool Recalculer() {
        view.OnRecalculer();
        return view.GetNombreElements() == categories;
    }
};

void WriteExact(const bench::Tables& tables, std::ostream& out) {
    char number[32];
    for (const auto& table : tables) {
        out << table->title << '\n';
        for (int row = 0; row < table->RowCount(); ++row) {
            out << qesrun::TablePrinter::Escape(table->GetLibelleLigne(0, row));
            for (int column = 0; column < table->ColumnCount(); ++column) {
                std::snprintf(number, sizeof number, "%.17g", table->GetValeur(row, column));
                out << '\t' << number;
            }
            out << '\n';
        }
    }
}

// The tables of every result, as qesrun prints them, then their values to the last digit.
bool WriteTables(COuvCorpus& corpus, CQuestionEtendue& explained, const char* path) {
    std::ofstream out(path, std::ios::binary);
    bench::Tables all;
    const auto take = [&](std::optional<ResultatsLexicaux::Tableaux> tables) {
        if (!tables)
            return false;
        for (auto& table : *tables)
            all.push_back(std::move(table));
        return true;
    };
    if (!take(ResultatsLexicaux::FormesSpecifiques(corpus, explained, false, kRowsWritten, 2)) ||
        !take(ResultatsLexicaux::SegmentsSpecifiques(corpus, explained, kRowsWritten, 2)) ||
        !take(ResultatsLexicaux::Caracteristiques(corpus, explained, false, 0, kRowsWritten)) ||
        !take(ResultatsLexicaux::Caracteristiques(corpus, explained, false, 1, kRowsWritten)))
        return false;
    qesrun::TablePrinter::PrintAll(all, out);
    out << "\n";
    WriteExact(all, out);
    return static_cast<bool>(out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--tables") == 0)) {
        std::fprintf(stderr, "usage: lexical_recalculation_benchmark FILE.qes [--tables FILE]\n");
        return 2;
    }
    QApplication application(argc, argv);
    CContexteEtude context;
    if (!bench::OpenSurvey(context, argv[1], "lexical_recalculation_benchmark"))
        return 1;
    CQuestionEtendue* question = context.TrouverQuestionParNom("AVIS");
    CQuestionEtendue* explained = context.TrouverQuestionParNom("Q1");
    if (question == nullptr || explained == nullptr) {
        std::fprintf(stderr, "%s has no AVIS or no Q1: write it with qesbuild synthetic --open\n", argv[1]);
        return 1;
    }
    COuvCorpusDoc document;
    if (!document.OnOpenDocument(DocumentSource::FromObject(question)))
        return 1;
    COuvCorpus& corpus = *document.GetCorpus();
    const double search = bench::Best(kRuns, [&] { return corpus.RecalculerSegments(); });

    Window<COuvSpeSegmentView> segments(document, *explained);
    const double specific = bench::Best(kRuns, [&] { return segments.Recalculer(); });

    Window<COuvCaracteristiqueView> answers(document, *explained);
    const double longAnswers = bench::Best(kRuns, [&] { return answers.Recalculer(); });
    answers.view.GetMethode().button(1)->setChecked(true);
    const double shortAnswers = bench::Best(kRuns, [&] { return answers.Recalculer(); });

    if (search < 0 || specific < 0 || longAnswers < 0 || shortAnswers < 0) {
        std::fprintf(stderr, "a step failed\n");
        return 1;
    }
    if (argc == 4 && !WriteTables(corpus, *explained, argv[3])) {
        std::fprintf(stderr, "cannot write the tables to %s\n", argv[3]);
        return 1;
    }
    bench::Report("search", search);
    bench::Report("specific", specific);
    bench::Report("long", longAnswers);
    bench::Report("short", shortAnswers);
    std::printf("answers %d\n", context.DonnerNbreInterviews());
    std::printf("tokens %zu\n", corpus.DonnerCorpus().size() - static_cast<std::size_t>(context.DonnerNbreInterviews()));
    std::printf("forms %d\n", corpus.GetNbreFormesSimples());
    std::printf("segments %d\n", corpus.GetNbreSegments());
    std::printf("categories %d\n", explained->GetNbreModalite());
    std::printf("peak %.1f\n", bench::PeakMegabytes());
    return 0;
}
