#pragma once

#include "framework/CommandMap.h"
#include "framework/View.h"

#include <QWidget>
#include <cstdint>
#include <memory>

class CTableauView;
class IndependenceTest;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

// The independence test window: the chi-square of the cross table of the document's two
// questions over the modalities chosen on each side ("Lignes", "&Colonnes"), its degrees of
// freedom, the verdict sentence in its colour (green when independence is likely rejected
// wrongly, red when it is likely rejected rightly) and the five planes of the test, one per tab.
//
// The plane of the tab chosen is shown in a table window of its own, embedded below the tabs:
// its numbers read as in every table window, and the table commands (print, preview, the three
// exports, the cell sizes, "Ajouter au Dossier") act on it while the test window is active.
class CTstIndependanceView : public QWidget, public CView {
    Q_OBJECT

public:
    enum Controle {
        kKhiDeux = 1005,
        kDegresLibertes = 1077,
        kLignes = 1151,
        kColonnes = 1152,
        kOnglets = 1168,
        kVerdict = 1170,
        kTableau = 100,
    };

    explicit CTstIndependanceView(QWidget* parent = nullptr);
    ~CTstIndependanceView() override;

    void OnInitialUpdate() override;

    // "Lignes" or "&Colonnes": the modalities of the side chosen again, then the test again.
    void OnModalites(int side);
    // Shows the plane of the tab in the table.
    void AfficherOnglet(int onglet);

    const IndependenceTest* GetTest() const { return m_test.get(); }
    QLineEdit& GetKhiDeux() const { return *m_chiSquare; }
    QLineEdit& GetDegresLibertes() const { return *m_degrees; }
    QLabel& GetVerdict() const { return *m_verdict; }
    QTabBar& GetOnglets() const { return *m_tabs; }
    CTableauView& GetTableau() const { return *m_table; }
    QPushButton& GetBouton(int side) const;

    // The embedded table's commands first, then the window's own, then its document's.
    bool OnCmdMsg(unsigned id, CmdMsg kind, CCmdUI* ui) override;

protected:
    bool HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) override;

private:
    void Calculer();
    void AfficherResultats();
    // "Ajouter au Dossier": a copy of the plane shown, keeping the request of the cross list that
    // computes it again when there is one.
    void OnAjouterAuDossier();
    void OnUpdateAjouterAuDossier(CCmdUI& ui);

    static const CommandEntry<CTstIndependanceView> kCommandMap[];

    QLineEdit* m_chiSquare;
    QLineEdit* m_degrees;
    QLabel* m_verdict;
    QPushButton* m_rowsButton;
    QPushButton* m_columnsButton;
    QTabBar* m_tabs;
    CTableauView* m_table;
    std::unique_ptr<IndependenceTest> m_test;
};
