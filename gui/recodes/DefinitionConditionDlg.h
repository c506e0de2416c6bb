#pragma once

#include "app/ChampCondition.h"
#include "framework/UtilArbre.h"

#include <QDialog>

class CConditionModaliteDlg;
class CConditionNumeriqueDlg;
class CContexteEtude;
class QLabel;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// "Définition d'une condition": the survey's questions as a tree (after a first item "Aucune"),
// and beside it the page of the question chosen: a closed question's modalities and kinds, or a
// free numeric question's kinds and bounds. Choosing another question of the same kind keeps the
// kind (as its page allows) and the bounds, one of the other kind starts with the first kind of
// its page ("x = a" for a number), and either starts with no modality chosen; an item that is
// neither empties the condition; coming back to the question the dialog was opened with finds the
// condition as it was opened. OK refuses a closed question's condition with no modality chosen.
// Opened on a stored condition, the dialog shows it as it is, and OK without a change gives it
// back unchanged: a kind its page does not offer for the question stays until the analyst
// chooses, and a question this survey no longer has stays referred to while "Aucune" is shown,
// with the code of the question gone.
// The dialog widens for a page that needs more room than it has (long captions of modalities)
// and comes back to its opening width when the next page needs less. It edits its own copy of
// the condition, which the caller takes after OK.
class CDefinitionConditionDlg : public QDialog {
    Q_OBJECT

public:
    enum { IDD = 173 };
    // The item data of "Aucune"; an item of a question holds its index in the survey.
    static constexpr int kAucune = -1;
    static constexpr int kImageAucune = 9;

    CDefinitionConditionDlg(CContexteEtude& context, const CChampCondition& condition,
                            QWidget* parent = nullptr);
    ~CDefinitionConditionDlg() override;

    const CChampCondition& GetCondition() const { return m_condition; }

    QTreeWidget& GetTree() const { return *m_tree; }
    // What the page of no question says: the question gone, or nothing.
    QLabel& QuestionSupprimee() const { return *m_gone; }
    CConditionNumeriqueDlg& PageNumerique() const { return *m_numeric; }
    CConditionModaliteDlg& PageModalite() const { return *m_modality; }
    // The page shown: the numeric page, the modality page, or none (null).
    QWidget* PageAffichee() const;
    // Makes the item of the question (none: "Aucune") the tree's current item, as a click does.
    void SelectionnerQuestion(const CQuestionEtendue* question);

    // With no question, only "Aucune" is accepted; with a numeric question, its bounds must read;
    // with a closed one, a modality must be chosen.
    void accept() override;

private:
    void Remplir();
    void OnSelection();
    void TakeQuestion(CQuestionEtendue* question);
    // Whether the condition still has the question and the kind it was opened with.
    bool AsOpened() const;
    void FitWidthToPage();

    CContexteEtude& m_context;
    const CChampCondition m_opened;
    CChampCondition m_condition;
    CUtilArbre m_icons;
    QTreeWidget* m_tree;
    QStackedWidget* m_pages;
    QWidget* m_none;
    QLabel* m_gone; // on the page of no question: the question gone, when the condition names one
    CConditionNumeriqueDlg* m_numeric;
    CConditionModaliteDlg* m_modality;
    int m_openingWidth = 0; // 0 until the dialog has its size
};
