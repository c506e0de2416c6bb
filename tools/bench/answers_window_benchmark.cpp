// Times the listing of the open answers AVIS of a synthetic survey (qesbuild synthetic --open) as
// the analyst opens it with "Ouverte/Visualiser les réponses": under one progress, the answers
// read and put in a table by the request runner and the table laid out by its window before it
// shows; then the window sized and shown, until the program is back in its event loop with the
// window painted. The progress is heard by a user interface that shows nothing, where the
// program's repaints its windows every few hundredths of a second. Then a change of the window's
// width, the window scrolled to its last row, and beside them the dictionary window of the same
// question opened from its caches. Best of three runs each; prints "name value" lines for
// answers_window_benchmark.sh.
// Usage: answers_window_benchmark FILE.qes
#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include "app/ContexteEtude.h"
#include "app/ProgressScope.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "framework/DocumentSource.h"
#include "gui/openanswers/OuvDictionnaireDoc.h"
#include "gui/openanswers/OuvDictionnaireView.h"
#include "gui/tabulation/TableauDoc.h"
#include "gui/tabulation/TableauView.h"
#include "openanswers/EnregistrerOuvertes.h"
#include "openanswers/TableauxReponses.h"
#include "tabulation/Tableau.h"
#include "tools/bench/BenchSession.h"
#include "tools/bench/BenchWindow.h"

namespace {

constexpr int kRuns = 3;
// The window's two widths: the resize goes from one to the other.
constexpr int kWidth = 800;
constexpr int kOtherWidth = 1000;
constexpr int kHeight = 600;
// The share of the progress that computing the listing takes; laying its window out the rest.
constexpr double kComputedShare = 0.4;

using AnswersWindow = bench::Window<CTableauDoc, CTableauView>;
using Dictionary = bench::Window<COuvDictionnaireDoc, COuvDictionnaireView>;

// Until the program would wait for the analyst: the paints, and what a paint queues after it.
void BackInTheEventLoop() {
    for (int round = 0; round < 3; ++round) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// The answers listing as the command makes it: the request run, then its table's window opened,
// each in its share of one progress. The window owns the table.
std::unique_ptr<AnswersWindow> OpenAnswers(CContexteEtude& context, CQuestionEtendue& question) {
    ProgressScope progress(context.GetUserInterface(),
                           Message(StringTable::kVisualisationReponses, {question.GetCaption()}));
    bench::Tables tables = bench::Execute(context, TableauxReponses::TraitementReponses(question),
                                          progress.Whole().Part(0.0, kComputedShare));
    if (tables.size() != 1)
        return nullptr;
    std::unique_ptr<CTableau> table = std::move(tables.front());
    table->deleteWithWindow = 1;
    CTableauDoc::Ouverture opening{table.get(), progress.Whole().Part(kComputedShare, 1.0)};
    auto window = std::make_unique<AnswersWindow>(DocumentSource::FromObject(&opening));
    if (!window->opened)
        return nullptr;
    table.release();
    BackInTheEventLoop();
    return window;
}

// The shortest of the runs of `open`, each timed until the program is back in its event loop;
// the window it opens is closed once the clock has stopped, as the command is over when its
// window shows. Negative when a window does not open.
template <class Open> double BestOpening(const Open& open) {
    double best = -1.0;
    for (int run = 0; run < kRuns; ++run) {
        const bench::Clock::time_point start = bench::Clock::now();
        const auto window = open();
        const double elapsed = bench::SecondsSince(start);
        if (window == nullptr)
            return -1.0;
        best = best < 0 ? elapsed : std::min(best, elapsed);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: answers_window_benchmark FILE.qes\n");
        return 2;
    }
    QApplication application(argc, argv);
    CContexteEtude context;
    if (!bench::OpenSurvey(context, argv[1], "answers_window_benchmark"))
        return 1;
    EnregistrerOuvertes();
    CQuestionEtendue* question = context.TrouverQuestionParNom("AVIS");
    if (question == nullptr) {
        std::fprintf(stderr, "%s has no AVIS: write it with qesbuild synthetic --open\n", argv[1]);
        return 1;
    }

    const double opened = BestOpening([&] { return OpenAnswers(context, *question); });
    std::unique_ptr<AnswersWindow> window = OpenAnswers(context, *question);
    if (opened < 0 || window == nullptr) {
        std::fprintf(stderr, "the answers listing did not open\n");
        return 1;
    }
    CTableauView& view = window->view;
    int width = kWidth;
    const double resized = bench::Best(kRuns, [&] {
        width = width == kWidth ? kOtherWidth : kWidth;
        view.resize(width, kHeight);
        BackInTheEventLoop();
        return !view.IsLayoutDirty();
    });
    const double scrolled = bench::Best(kRuns, [&] {
        view.verticalScrollBar()->setValue(0);
        BackInTheEventLoop();
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
        BackInTheEventLoop();
        return !view.IsLayoutDirty();
    });
    const std::int32_t rows = view.GetTableau().DonnerNbLignes();
    window.reset();

    const DocumentSource source = DocumentSource::FromObject(question);
    // The first opening writes the lexical caches when they are missing; the timed ones read them.
    if (!Dictionary(source).opened) {
        std::fprintf(stderr, "the dictionary did not open\n");
        return 1;
    }
    const double dictionary = BestOpening([&] {
        auto opening = std::make_unique<Dictionary>(source);
        BackInTheEventLoop();
        return opening->opened ? std::move(opening) : nullptr;
    });

    bench::Report("answers_open", opened);
    bench::Report("answers_resize", resized);
    bench::Report("answers_scroll_end", scrolled);
    bench::Report("dictionary_open", dictionary);
    std::printf("interviews %d\n", context.DonnerNbreInterviews());
    std::printf("rows %d\n", rows);
    std::printf("peak %.1f\n", bench::PeakMegabytes());
    return 0;
}
