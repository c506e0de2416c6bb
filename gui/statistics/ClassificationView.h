#pragma once

#include "gui/statistics/GroupAnalysisView.h"

#include <memory>

class CMoteurClassification;

// The ascending hierarchical classification of the interviews: of their closed answers
// (analysis type 2) or of their numeric ones (type 3). "&Recalculer" merges the interviews, or
// the groups of a first typology of them, asks where to cut the tree and how much of it to draw,
// and lists the dendrogram and the description of every group of the cut.
//
// The reading of the answers and the merges show their progress; a run the analyst cancels
// leaves the previous results as they were. A run that fails, or whose cut is refused, leaves
// the window empty.
class CClassificationView : public GroupAnalysisView {
    Q_OBJECT

public:
    enum { IDD = 219 };
    enum ControleClassification { kRecalculer = 1120, kGenerer = 1010 };
    static constexpr int kInterviewsMinimum = 3;

    explicit CClassificationView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void OnOptions() override;
    void OnRecalculer() override;

    void SetOptions(int radio, bool typologie, int groupes, int graine);
    bool GetTypologie() const { return m_typologie; }
    int GetGroupesDepart() const { return m_groupesDepart; }
    int GetGraine() const { return m_graine; }
    // The cut of the last run: groups of the partition and clusters drawn.
    int GetNbGroupes() const { return m_nbGroupes; }
    int GetNbGroupesAffiches() const { return m_nbAffiches; }

private:
    void Vider();
    bool Verifier() const;
    // The data table of the run and the engine run on it; null when the run failed (told to the
    // analyst, the window emptied) or was cancelled (the window as it was).
    std::unique_ptr<CMoteurClassification> Classer(CContexteEtude& context);
    // The dendrogram of the cut chosen and the description of its groups.
    void AjouterResultats(const CMoteurClassification& engine);

    bool m_typologie = false;
    int m_groupesDepart = 10;
    int m_graine = 0;
    int m_nbGroupes = 0;
    int m_nbAffiches = 0;
};
