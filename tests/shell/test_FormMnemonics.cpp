// The keyboard reaches the buttons of the form windows: with the focus in a form, Alt and the
// letter of one of its buttons (or labels) presses that control, even when a menu of the main
// window has the same letter, and types nothing in the field that has the focus; the letters of
// a form are its own; with the focus elsewhere the menus keep their letters. Ctrl+F4 closes the
// active window.
#include "MnemonicLetter.h"
#include "MorvaneAppTestSupport.h"
#include "framework/MDIChildWnd.h"
#include "framework/View.h"
#include "gui/statistics/MorvaneDirecteDoc.h"
#include "shell/QuestionnaireView.h"
#include "tabulation/Tableau.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using shell_test::Mnemonic;
using shell_test::MorvaneAppTest;

// A table of counts for the analyses of a table.
std::unique_ptr<CTableau> CountTable() {
    auto table = std::make_unique<CTableau>(1, 1, 4, 3, CTableauBase::kMarqueParColonne);
    table->title = "Comptes";
    for (int i = 0; i < 4; ++i) {
        const CLigne label("Ligne " + std::to_string(i + 1));
        table->SetLibelleLigne(0, i, &label);
        for (int j = 0; j < 3; ++j)
            table->SetValeur(i, j, 1 + (i * 7 + j * 3) % 11);
    }
    for (int j = 0; j < 3; ++j) {
        const CLigne label("Colonne " + std::to_string(j + 1));
        table->SetLibelleColonne(0, j, &label);
    }
    return table;
}

// The controls Alt reaches in a form as it shows now, by their letters: buttons, and labels that
// have a buddy.
std::multimap<QChar, QWidget*> LetteredControls(QWidget& form) {
    std::multimap<QChar, QWidget*> controls;
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        QString text;
        if (const auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (const auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->buddy() != nullptr)
            text = label->text();
        if (const QChar letter = Mnemonic(text); !letter.isNull())
            controls.emplace(letter, widget);
    }
    return controls;
}

// The buttons of the form named by words that Alt cannot reach: every one needs a letter (the
// arrows that move items between lists have keys of their own).
std::vector<std::string> ButtonsWithoutLetter(QWidget& form) {
    std::vector<std::string> unreached;
    for (const QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        const QString text = button->text();
        const bool worded = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
        if (button->isVisible() && worded && Mnemonic(text).isNull())
            unreached.push_back(text.toStdString());
    }
    return unreached;
}

// Where the analyst's keys go in the form: a field he types in when there is one (the letter
// must not land in it), else the first control that takes the focus and is not a button.
QWidget* FocusInForm(QWidget& form) {
    QWidget* chosen = nullptr;
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled() || (widget->focusPolicy() & Qt::TabFocus) == 0 ||
            qobject_cast<QAbstractButton*>(widget) != nullptr)
            continue;
        if (const auto* edit = qobject_cast<QLineEdit*>(widget); edit != nullptr && !edit->isReadOnly())
            return widget;
        if (chosen == nullptr)
            chosen = widget;
    }
    return chosen != nullptr ? chosen : &form;
}

// The buttons of the form do nothing when pressed: the test looks at which one the key reaches.
void Silence(QWidget& form) {
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
        QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::disconnect(button, &QAbstractButton::toggled, nullptr, nullptr);
    }
    for (QButtonGroup* group : form.findChildren<QButtonGroup*>())
        QObject::disconnect(group, nullptr, nullptr, nullptr);
}

QString Shown(const QWidget& control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control))
        return button->text();
    return qobject_cast<const QLabel*>(&control)->text();
}

class FormMnemonicsTest : public MorvaneAppTest {
protected:
    void SetUp() override {
        MorvaneAppTest::SetUp();
        ASSERT_TRUE(Start(DemoPath()));
        Frame().show();
        Frame().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame()));
    }

    // The form of the document, its window made the active one.
    QWidget* FormOf(CDocument* document) {
        if (document == nullptr || document->GetViews().empty())
            return nullptr;
        auto* form = dynamic_cast<QWidget*>(document->GetViews().front());
        if (form == nullptr)
            return nullptr;
        for (QWidget* parent = form->parentWidget(); parent != nullptr; parent = parent->parentWidget())
            if (auto* frame = qobject_cast<QMdiSubWindow*>(parent)) {
                Frame().GetMdiArea().setActiveSubWindow(frame);
                break;
            }
        QApplication::processEvents();
        return form;
    }

    // Alt and the letter, pressed where the focus is; a menu that opened is closed and told.
    QString PressAlt(QChar letter) {
        QWidget* focus = QApplication::focusWidget();
        EXPECT_NE(focus, nullptr);
        QTest::keyClick(focus != nullptr ? focus : &Frame(), static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
        QString opened;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            opened = menu->title();
            menu->close();
            // The pop-up took the activation with it.
            Frame().activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        }
        return opened;
    }

    std::unique_ptr<CTableau> m_table = CountTable();
};

TEST_F(FormMnemonicsTest, AltAndALetterPressTheFormsOwnControls) {
    using Opening = std::function<CDocument*(CMorvaneApp&, CQuestionEtendue&)>;
    const CTableau& table = *m_table;
    const std::vector<std::pair<const char*, Opening>> forms = {
        {"Typologie", [](CMorvaneApp& app, CQuestionEtendue&) { return app.OuvrirTypologie(false); }},
        {"Typologie numérique", [](CMorvaneApp& app, CQuestionEtendue&) { return app.OuvrirTypologie(true); }},
        {"Classification", [](CMorvaneApp& app, CQuestionEtendue&) { return app.OuvrirClassification(false); }},
        {"Classification numérique",
         [](CMorvaneApp& app, CQuestionEtendue&) { return app.OuvrirClassification(true); }},
        {"A. C. P.", [](CMorvaneApp& app, CQuestionEtendue&) { return app.OuvrirMorvaneFactorielle(true); }},
        {"AFC Disjonctive", [](CMorvaneApp& app, CQuestionEtendue&) { return app.OuvrirMorvaneFactorielle(false); }},
        {"AFC d'un tableau",
         [&table](CMorvaneApp& app, CQuestionEtendue&) {
             return app.OuvrirMorvaneDirecte(CMorvaneDirecteDoc::kAfc, &table);
         }},
        {"Régression linéaire multiple", [](CMorvaneApp& app, CQuestionEtendue&) { return app.OuvrirRlm(); }},
        {"Tableaux croisés significatifs", [](CMorvaneApp& app, CQuestionEtendue&) { return app.OnTrisSignificatifs(); }},
        {"Test d'indépendance",
         [this](CMorvaneApp& app, CQuestionEtendue&) {
             return app.OuvrirTstIndependance(&QuestionNamed("SATISF"), &QuestionNamed("SEXE"));
         }},
        {"Dictionnaire", [](CMorvaneApp& app, CQuestionEtendue& open) { return app.OuvrirOuvDictionnaire(open); }},
        {"Segments répétés", [](CMorvaneApp& app, CQuestionEtendue& open) { return app.OuvrirOuvSegment(open); }},
        {"Formes spécifiques",
         [](CMorvaneApp& app, CQuestionEtendue& open) { return app.OuvrirOuvFormeSpecifique(open); }},
        {"Segments spécifiques", [](CMorvaneApp& app, CQuestionEtendue& open) { return app.OuvrirOuvSpeSegment(open); }},
        {"Réponses caractéristiques",
         [](CMorvaneApp& app, CQuestionEtendue& open) { return app.OuvrirOuvCaracteristique(open); }},
        {"Correspondances des réponses ouvertes",
         [](CMorvaneApp& app, CQuestionEtendue& open) { return app.OuvrirOuvCorrespondance(open); }},
        {"Typologie des réponses ouvertes",
         [](CMorvaneApp& app, CQuestionEtendue& open) { return app.OuvrirOuvTypologie(open); }},
    };
    std::size_t pressed = 0;
    for (const auto& [name, open] : forms) {
        SCOPED_TRACE(name);
        QWidget* form = FormOf(open(*m_app, QuestionNamed("SERVICE")));
        ASSERT_NE(form, nullptr);
        Silence(*form);
        const std::multimap<QChar, QWidget*> controls = LetteredControls(*form);
        EXPECT_FALSE(controls.empty());
        EXPECT_EQ(ButtonsWithoutLetter(*form), std::vector<std::string>{});
        for (auto at = controls.begin(); at != controls.end(); at = controls.upper_bound(at->first)) {
            const QChar letter = at->first;
            SCOPED_TRACE(QString(letter).toStdString() + " " + Shown(*at->second).toStdString());
            EXPECT_EQ(controls.count(letter), 1u) << "a letter of its own";
            QWidget* focus = FocusInForm(*form);
            focus->setFocus();
            const auto* field = qobject_cast<QLineEdit*>(focus);
            const QString typed = field != nullptr ? field->text() : QString();
            auto* label = qobject_cast<QLabel*>(at->second);
            auto* button = qobject_cast<QAbstractButton*>(label != nullptr ? label->buddy() : at->second);
            std::unique_ptr<QSignalSpy> clicks;
            if (button != nullptr)
                clicks = std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked);
            EXPECT_EQ(PressAlt(letter), QString()) << "no menu opens";
            if (field != nullptr) {
                EXPECT_EQ(field->text(), typed) << "nothing typed";
            }
            if (button != nullptr && button->isEnabled()) {
                EXPECT_TRUE(QTest::qWaitFor([&clicks] { return clicks->count() == 1; }, 5000));
                ++pressed;
            } else if (label != nullptr) {
                EXPECT_EQ(QApplication::focusWidget(), label->buddy());
            }
        }
        Frame().GetMdiArea().closeActiveSubWindow();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GT(pressed, 20u);
}

// The forms take only their own letters, and only while the focus is in them: in the
// questionnaire tree Alt+S opens "Te&st" and Alt+O "&Outils", whatever form is open beside it.
TEST_F(FormMnemonicsTest, ElsewhereTheMenusKeepTheirLetters) {
    QWidget* form = FormOf(m_app->OuvrirTypologie(false));
    ASSERT_NE(form, nullptr);
    Silence(*form);
    FocusInForm(*form)->setFocus();
    EXPECT_EQ(PressAlt(QLatin1Char('T')), QStringLiteral("&Tris")) << "no control of the form has T";
    CQuestionnaireView* tree = Frame().GetQuestionnaireView();
    ASSERT_NE(tree, nullptr);
    FormOf(tree->GetDocument());
    tree->setFocus();
    EXPECT_EQ(PressAlt(QLatin1Char('S')), QStringLiteral("Te&st"));
    EXPECT_EQ(PressAlt(QLatin1Char('O')), QStringLiteral("&Outils"));
}

// Ctrl+F4 closes the window that has the focus, a table as a form; the others stay. The keys
// the desktop gives the windows' own menus differ (some bind Ctrl+F4 there, others nothing): here
// the menus keep none, as on the desktops that bind none.
TEST_F(FormMnemonicsTest, CtrlF4ClosesTheActiveWindow) {
    ASSERT_TRUE(CMainFrame::LancerTraitement(Request("type tri-simple\nlignes SEXE\n")));
    QApplication::processEvents();
    for (QMdiSubWindow* window : Frame().GetMdiArea().subWindowList())
        for (QAction* action : window->systemMenu()->actions())
            action->setShortcuts({});
    const int before = WindowCount();
    ASSERT_EQ(TableDocuments().size(), 1u);
    QWidget* table = FormOf(TableDocuments().front());
    ASSERT_NE(table, nullptr);
    table->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowCount(), before - 1);
    EXPECT_TRUE(TableDocuments().empty());

    QWidget* form = FormOf(m_app->OuvrirRlm());
    ASSERT_NE(form, nullptr);
    for (QAction* action : qobject_cast<QMdiSubWindow*>(Frame().GetMdiArea().activeSubWindow())->systemMenu()->actions())
        action->setShortcuts({});
    FocusInForm(*form)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier);
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowCount(), before - 1);
    EXPECT_NE(Frame().GetQuestionnaireView(), nullptr);
}

} // namespace
