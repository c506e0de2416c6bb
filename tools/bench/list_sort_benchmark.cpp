// Times the two long lists of the open answers as the analyst sorts them, on the open question
// AVIS of two surveys: the dictionary window of the first (its forms listed from the caches, then
// sorted by "Effectif" and by "Libellé", as a click on the heading does) and the concordance
// window of a form of the second, "service" unless another is named (its places listed, then
// sorted by the left context, the right context and the interview, as a click on their headings
// does). A window's opening (its document read, its list filled, sized and shown) is timed apart
// from its closing (its lines freed). Each sort starts from the order another column gave, and
// the list is shown and laid out again before the clock stops. Best of three runs each; prints
// "name value" lines for list_sort_benchmark.sh, which times qesrun on the same answers beside
// them.
// Usage: list_sort_benchmark DICTIONARY.qes CONCORDANCE.qes [FORM]
#include <QApplication>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "framework/DocumentSource.h"
#include "gui/openanswers/OuvConcordanceDoc.h"
#include "gui/openanswers/OuvConcordanceView.h"
#include "gui/openanswers/OuvDictionnaireDoc.h"
#include "gui/openanswers/OuvDictionnaireView.h"
#include "openanswers/OuvCorpus.h"
#include "tools/bench/BenchSession.h"
#include "tools/bench/BenchWindow.h"

namespace {

constexpr int kRuns = 3;

using Dictionary = bench::Window<COuvDictionnaireDoc, COuvDictionnaireView>;
using Concordance = bench::Window<COuvConcordanceDoc, COuvConcordanceView>;

// The shortest of the runs of `step`, each after `prepare` (not timed).
double BestAfter(const std::function<void()>& prepare, const std::function<void()>& step) {
    double best = std::numeric_limits<double>::max();
    for (int run = 0; run < kRuns; ++run) {
        prepare();
        QApplication::processEvents();
        const bench::Clock::time_point start = bench::Clock::now();
        step();
        QApplication::processEvents();
        best = std::min(best, bench::SecondsSince(start));
    }
    return best;
}

// The shortest opening and the shortest closing of windows on the source, reported under the
// name; false when one does not open.
template <class Window> bool TimeOpenings(const char* name, const DocumentSource& source) {
    double opened = std::numeric_limits<double>::max();
    double closed = opened;
    for (int run = 0; run < kRuns; ++run) {
        bench::Clock::time_point start = bench::Clock::now();
        auto window = std::make_unique<Window>(source);
        if (!window->opened)
            return false;
        opened = std::min(opened, bench::SecondsSince(start));
        start = bench::Clock::now();
        window.reset();
        QApplication::processEvents();
        closed = std::min(closed, bench::SecondsSince(start));
    }
    bench::Report((std::string(name) + "_open").c_str(), opened);
    bench::Report((std::string(name) + "_close").c_str(), closed);
    return true;
}

bool TimeDictionary(CContexteEtude& /*context*/, CQuestionEtendue& question) {
    // The first opening writes the caches when they are missing; the timed ones read them.
    if (!Dictionary(DocumentSource::FromObject(&question)).opened ||
        !TimeOpenings<Dictionary>("dictionary", DocumentSource::FromObject(&question)))
        return false;
    Dictionary window(DocumentSource::FromObject(&question));
    if (!window.opened)
        return false;
    COuvDictionnaireView& view = window.view;
    const double byCount = BestAfter([&] { view.TrierPar(COuvDictionnaireView::kTexte); },
                                     [&] { view.TrierPar(COuvDictionnaireView::kFrequence); });
    const double byText = BestAfter([&] { view.TrierPar(COuvDictionnaireView::kFrequence); },
                                    [&] { view.TrierPar(COuvDictionnaireView::kTexte); });
    bench::Report("dictionary_sort_frequency", byCount);
    bench::Report("dictionary_sort_text", byText);
    std::printf("forms %d\n", view.Liste().topLevelItemCount());
    return true;
}

bool TimeConcordance(CContexteEtude& context, CQuestionEtendue& question, const char* text) {
    int entry = -1;
    {
        COuvCorpus corpus(context, question);
        if (!corpus.Ouvrir() || !corpus.ChercherForme(text, entry)) {
            std::fprintf(stderr, "no form '%s' in AVIS\n", text);
            return false;
        }
        entry = corpus.DonnerForme(entry)->id;
    }
    const COuvConcordanceDoc::Demande request{&question, entry, COuvCorpus::kConcordanceForme};
    if (!TimeOpenings<Concordance>("concordance", DocumentSource::FromObject(&request)))
        return false;
    Concordance window(DocumentSource::FromObject(&request));
    if (!window.opened)
        return false;
    COuvConcordanceView& view = window.view;
    const auto sort = [&view](int column) { return [&view, column] { view.Trier(column); }; };
    const double byLeft = BestAfter(sort(COuvConcordanceView::kDroite), sort(COuvConcordanceView::kGauche));
    const double byRight = BestAfter(sort(COuvConcordanceView::kInterview), sort(COuvConcordanceView::kDroite));
    const double byInterview = BestAfter(sort(COuvConcordanceView::kGauche), sort(COuvConcordanceView::kInterview));
    bench::Report("concordance_sort_left", byLeft);
    bench::Report("concordance_sort_right", byRight);
    bench::Report("concordance_sort_interview", byInterview);
    std::printf("form %s\n", window.document.GetTexte().c_str());
    std::printf("lines %d\n", view.topLevelItemCount());
    return true;
}

// The work on the open question AVIS of a survey, opened for it alone.
bool WithQuestion(const char* path, const std::function<bool(CContexteEtude&, CQuestionEtendue&)>& work) {
    CContexteEtude context;
    if (!bench::OpenSurvey(context, path, "list_sort_benchmark"))
        return false;
    CQuestionEtendue* question = context.TrouverQuestionParNom("AVIS");
    if (question == nullptr)
        std::fprintf(stderr, "%s has no open question AVIS\n", path);
    const bool done = question != nullptr && work(context, *question);
    CContexteEtude::RegisterContext(nullptr);
    return done;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: list_sort_benchmark DICTIONARY.qes CONCORDANCE.qes [FORM]\n");
        return 2;
    }
    QApplication application(argc, argv);
    const char* form = argc == 4 ? argv[3] : "service";
    const auto concordance = [form](CContexteEtude& context, CQuestionEtendue& question) {
        return TimeConcordance(context, question, form);
    };
    if (!WithQuestion(argv[1], TimeDictionary) || !WithQuestion(argv[2], concordance)) {
        std::fprintf(stderr, "a window did not open\n");
        return 1;
    }
    std::printf("peak %.1f\n", bench::PeakMegabytes());
    return 0;
}
