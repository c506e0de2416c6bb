// Times the repeated-segment window on the open question AVIS of a synthetic survey (qesbuild
// synthetic --open), as the analyst uses it: the window opened with no lexical cache (the
// dictionary, the corpus and the segments computed and written, then the list filled and the
// window shown), opened again from the caches, its list sorted by "Effectif" (a click on the
// header) and by "Libellé", and refilled (Enter in "Fréquence minimale :"). Best of three runs
// each; prints "name value" lines for segment_window_benchmark.sh, which times qesrun on the same
// inventory beside them.
// Usage: segment_window_benchmark FILE.qes
#include <QApplication>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "framework/DocumentSource.h"
#include "gui/openanswers/OuvCorpusDoc.h"
#include "gui/openanswers/OuvSegmentView.h"
#include "openanswers/LexicalCacheFiles.h"
#include "openanswers/OuvCorpus.h"
#include "tools/bench/BenchSession.h"
#include "tools/bench/BenchWindow.h"

namespace {

constexpr int kRuns = 3;

void RemoveCaches(const CContexteEtude& context, const CQuestionEtendue& question) {
    for (const char* prefix : {"Dic", "Crp", "Lem", "Sgm"}) {
        std::error_code ignored;
        std::filesystem::remove(std::filesystem::path(context.DonnerRepertoireInversion()) /
                                    LexicalCacheFiles::Nom(prefix, question),
                                ignored);
    }
}

using Window = bench::Window<COuvCorpusDoc, COuvSegmentView>;

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: segment_window_benchmark FILE.qes\n");
        return 2;
    }
    QApplication application(argc, argv);
    CContexteEtude context;
    if (!bench::OpenSurvey(context, argv[1], "segment_window_benchmark"))
        return 1;
    CQuestionEtendue* question = context.TrouverQuestionParNom("AVIS");
    if (question == nullptr) {
        std::fprintf(stderr, "%s has no AVIS: write it with qesbuild synthetic --open\n", argv[1]);
        return 1;
    }
    const DocumentSource source = DocumentSource::FromObject(question);
    const double computed = bench::Best(kRuns, [&] {
        RemoveCaches(context, *question);
        return Window(source).opened;
    });
    const double cached = bench::Best(kRuns, [&] { return Window(source).opened; });
    Window window(source);
    if (!window.opened)
        return 1;
    const auto shown = [&] {
        QApplication::processEvents();
        return window.view.GetListe().topLevelItemCount() > 0;
    };
    const double byFrequency = bench::Best(kRuns, [&] {
        window.view.Trier(1);
        return shown();
    });
    const double byText = bench::Best(kRuns, [&] {
        window.view.Trier(0);
        return shown();
    });
    const double refill = bench::Best(kRuns, [&] {
        window.view.Remplir();
        return shown();
    });
    if (computed < 0 || cached < 0 || byFrequency < 0 || byText < 0 || refill < 0) {
        std::fprintf(stderr, "a step failed\n");
        return 1;
    }
    bench::Report("open_computed", computed);
    bench::Report("open_cached", cached);
    bench::Report("sort_frequency", byFrequency);
    bench::Report("sort_text", byText);
    bench::Report("refill", refill);
    std::printf("answers %d\n", context.DonnerNbreInterviews());
    std::printf("segments %d\n", window.view.GetListe().topLevelItemCount());
    std::printf("peak %.1f\n", bench::PeakMegabytes());
    return 0;
}
