#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/CacheDonnees.h"
#include "app/Enquete.h"
#include "app/UserInterface.h"

// A user who watches a long computation: every progress report is heard with what a probe of the
// test saw at that moment (has a question been read yet?), messages are kept, and "Annuler" is
// pressed at the report the test chooses.
class ProgressWatch final : public UserInterface {
public:
    struct Report {
        int step = 0;
        bool probed = false; // what the probe answered when the report was heard
    };

    // Asked at each report; false when none is given.
    std::function<bool()> probe;
    // Asked at each report, the report already recorded: true presses "Annuler".
    std::function<bool(const std::vector<Report>&)> cancelWhen;

    void ShowMessage(const Message& message, Icon) override { shown.push_back(message); }
    bool AskYesNo(const Message& question) override {
        shown.push_back(question);
        return false;
    }
    void BeginWait() override {}
    void EndWait() override {}
    void BeginProgress(const Message&, int stepCount) override {
        ++begun;
        steps = stepCount;
        cancelled = false;
    }
    bool ReportProgress(int step) override {
        reports.push_back({step, probe ? probe() : false});
        if (cancelWhen && cancelWhen(reports))
            cancelled = true;
        return !cancelled;
    }
    void EndProgress() override { ++ended; }

    // The reports heard while the probe answered false.
    int ReportsNotProbed() const {
        int count = 0;
        for (const Report& report : reports)
            count += report.probed ? 0 : 1;
        return count;
    }

    std::vector<Report> reports;
    std::vector<Message> shown;
    // "Annuler" was pressed in the progress under way.
    int steps = 0;
    int begun = 0;
    int ended = 0;
    bool cancelled = false;
};

// Whether the survey's closed-answer cache holds the answers of one of the questions: they have
// been read. Looking does not change what the cache keeps.
inline bool AnyClosedAnswersKept(CEnquete& survey, const std::vector<CQuestionEtendue*>& questions) {
    CCacheDonnees* cache = survey.GetClosedAnswerCache();
    for (CQuestionEtendue* question : questions) {
        CObjetDonnees* kept = nullptr;
        if (cache != nullptr && cache->Chercher(question, kept)) {
            cache->Liberer(question, kept);
            return true;
        }
    }
    return false;
}

// The description of a survey of `interviews` interviews and `questions` closed questions Q1,
// Q2 ... of three modalities each (answers spread by a fixed rule, so that no pair is
// independent), and a numeric question N: large enough that reading one question walks many
// thousands of records.
inline std::string ManyInterviewsDescription(int interviews, int questions) {
    std::string text = "questionnaire \"Grand\" language=fr\nlanguage 1036 fr \"Français\"\n";
    std::string header = "Cle1";
    for (int q = 1; q <= questions; ++q) {
        const std::string name = "Q" + std::to_string(q);
        text += "question " + std::to_string(q) + " " + name + " closed\n  caption fr \"Question " +
                std::to_string(q) + "\"\n";
        for (int m = 1; m <= 3; ++m)
            text += "  modality " + std::to_string(m) + " fr \"" + name + "-" + std::to_string(m) + "\"\n";
        header += "," + std::to_string(q) + ";1";
    }
    const int numeric = questions + 1;
    text += "question " + std::to_string(numeric) + " N numeric\n";
    header += "," + std::to_string(numeric) + ";1";
    text += "records\n" + header + "\n";
    for (int i = 1; i <= interviews; ++i) {
        std::string line = std::to_string(i);
        for (int q = 1; q <= questions; ++q)
            line += "," + std::to_string((i / q + i % 7) % 3 + 1);
        line += "," + std::to_string(i % 100);
        text += line + "\n";
    }
    return text + "end\n";
}

// Every `silentEvery`-th interview of ManyOpinionsDescription gives no opinion.
inline constexpr int kSilentEvery = 7;

// The description of a survey of `interviews` interviews with a closed question Q1 of three
// modalities and an open question AVIS, the opinion of interview i being "avis numéro i" (none
// for every kSilentEvery-th): large enough that listing the opinions walks many thousands of
// records.
inline std::string ManyOpinionsDescription(int interviews) {
    std::string text = "questionnaire \"Avis\" language=fr\nlanguage 1036 fr \"Français\"\n"
                       "question 1 Q1 closed\n  caption fr \"Satisfaction\"\n"
                       "  modality 1 fr \"Peu\"\n  modality 2 fr \"Assez\"\n  modality 3 fr \"Très\"\n"
                       "question 2 AVIS open\n  caption fr \"Avis\"\n"
                       "records\nCle1,1;1,2;1\n";
    for (int i = 1; i <= interviews; ++i) {
        const std::string opinion = i % kSilentEvery == 0 ? "\"\"" : "avis numéro " + std::to_string(i);
        text += std::to_string(i) + "," + std::to_string(i % 3 + 1) + "," + opinion + "\n";
    }
    return text + "end\n";
}
