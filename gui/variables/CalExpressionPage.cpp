/*
 * A script editor that recolours its text after a pause in typing and compiles it on demand. Each
 * change by the user marks the highlighter stale and restarts the single-shot timer. When the
 * timer fires, Recolorer lexes the whole text in colouring mode and passes the spans to the
 * highlighter, converting the lexer's code-point positions into the document's UTF-16 positions.
 * m_recoloration is raised around the page's own text and colour changes so they start no new
 * colouring.
 */
#include "gui/variables/CalExpressionPage.h"

#include "app/ContexteEtude.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "gui/requests/SelQuestionDlg.h"
#include "variables/ScriptLexer.h"
#include "variables/ScriptProgram.h"
#include "gui/variables/ScriptHighlighter.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeySequence>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>
#include <string>
#include <vector>

namespace {

// Red is in the lowest byte, green in the next and blue in the third; the top byte is ignored. For
// example, 0x000080FF gives red 255, green 128, blue 0.
QColor Couleur(std::uint32_t colorRef) {
    return QColor(static_cast<int>(colorRef & 0xFFU), static_cast<int>((colorRef >> 8) & 0xFFU),
                  static_cast<int>((colorRef >> 16) & 0xFFU));
}

// The positions, in UTF-16 units of the text, of each code point and of the end: the cutting
// counts code points, the document UTF-16 units.
std::vector<int> PositionsDesCaracteres(const QString& text) {
    // A surrogate pair takes one entry, while a lone surrogate takes its own. For "a", one
    // character outside the basic plane, then "b" (4 UTF-16 units), the result is 0, 1, 3, 4.
    std::vector<int> positions;
    positions.reserve(static_cast<std::size_t>(text.size()) + 1);
    for (int i = 0; i < text.size(); ++i) {
        positions.push_back(i);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    }
    positions.push_back(static_cast<int>(text.size()));
    return positions;
}

int PositionDe(const std::vector<int>& positions, int character) {
    // Clamps the index. Zero or less gives 0, and anything past the last entry gives the text's
    // end, so spans and errors that reach past the text stop at its end.
    if (character <= 0)
        return 0;
    if (static_cast<std::size_t>(character) >= positions.size())
        return positions.back();
    return positions[static_cast<std::size_t>(character)];
}

} // namespace

CCalExpressionPage::CCalExpressionPage(CContexteEtude& context, QWidget* parent)
    : QPlainTextEdit(parent), m_context(context) {
    setObjectName(QStringLiteral("CCalExpressionPage"));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    // Single-shot, so each start() on a running timer restarts the wait instead of adding a second
    // colouring.
    m_timer.setSingleShot(true);
    m_timer.setInterval(kDelaiColoration);
    connect(&m_timer, &QTimer::timeout, this, &CCalExpressionPage::OnTimer);
    // Made before the highlighter, so that a changed line is known stale before it is coloured.
    connect(document(), &QTextDocument::contentsChange, this, [this](int, int removed, int added) {
        // Skipped during the page's own changes and for a change with nothing removed or added.
        if (!m_recoloration && (removed != 0 || added != 0) && m_highlighter != nullptr)
            m_highlighter->Perimer();
    });
    m_highlighter = new ScriptHighlighter(document());
    connect(this, &QPlainTextEdit::textChanged, this, &CCalExpressionPage::OnChange);
}

CCalExpressionPage::~CCalExpressionPage() = default;

void CCalExpressionPage::SetText(const QString& text) {
    // Keeps both the text given and what the editor made of it, so GetText can return the given
    // text while nothing has been typed. The timer is stopped last, which cancels a colouring
    // queued by earlier typing.
    m_recoloration = true;
    setPlainText(text);
    m_set = text;
    m_setAsShown = toPlainText();
    Recolorer();
    m_recoloration = false;
    m_timer.stop();
}

QString CCalExpressionPage::GetText() const {
    QString shown = toPlainText();
    return shown == m_setAsShown ? m_set : shown;
}

void CCalExpressionPage::OnChange() {
    // Typing steadily keeps restarting the kDelaiColoration wait, so the colouring comes only
    // after a pause.
    if (m_recoloration)
        return;
    m_highlighter->Perimer();
    m_timer.start();
}

void CCalExpressionPage::OnTimer() {
    // The flag keeps change signals raised while colouring from restarting the wait.
    m_recoloration = true;
    Recolorer();
    m_recoloration = false;
    m_timer.stop();
}

void CCalExpressionPage::Recolorer() {
    const QString text = toPlainText();
    ScriptLexing lexing;
    LexerScript(text.toStdString(), ScriptLexer::kColorer, m_context, lexing);
    // Both ends of each span are converted, so a span that covers characters outside the basic
    // plane is longer in UTF-16 units than in the lexer's count.
    const std::vector<int> positions = PositionsDesCaracteres(text);
    std::vector<ScriptHighlighter::Span> spans;
    spans.reserve(lexing.spans.size());
    for (const ScriptColourSpan& span : lexing.spans) {
        const int start = PositionDe(positions, span.position);
        const int end = PositionDe(positions, span.position + span.length);
        spans.push_back({start, end - start, Couleur(span.colour)});
    }
    m_highlighter->Colorer(std::move(spans));
    emit Recoloree();
}

void CCalExpressionPage::Selectionner(int first, int count) {
    const std::vector<int> positions = PositionsDesCaracteres(toPlainText());
    // Anchors at the first character, then extends to the end with KeepAnchor. On plain ASCII,
    // first 2 and count 3 select units 2 to 5.
    QTextCursor cursor = textCursor();
    cursor.setPosition(PositionDe(positions, first));
    cursor.setPosition(PositionDe(positions, first + count), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

bool CCalExpressionPage::CompilerTexte() {
    // The compiled program is not kept; only success or the error is used.
    ScriptProgram program;
    ScriptError error;
    if (ScriptProgram::Compiler(toPlainText().toStdString(), m_context, program, error))
        return true;
    // The position is read as one-based, with 0 meaning no place. Position 5 with length 2 selects
    // characters 4 and 5, counted from 0.
    if (error.position > 0)
        Selectionner(error.position - 1, error.length);
    m_context.GetUserInterface().ShowMessage(error.WithPosition(), UserInterface::Icon::Warning);
    return false;
}

void CCalExpressionPage::OnCompiler() {
    if (CompilerTexte())
        m_context.GetUserInterface().ShowMessage(Message(StringTable::kScriptPasErreur),
                                                 UserInterface::Icon::Information);
}

void CCalExpressionPage::OnInsererQuestion() {
    CSelQuestionDlg dialog(CSelQuestionDlg::kHorsChapitres, this);
    // A cancelled dialog or a null question inserts nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.GetQuestion() == nullptr)
        return;
    InsererReference(*dialog.GetQuestion());
}

void CCalExpressionPage::InsererReference(const CQuestionEtendue& question) {
    textCursor().insertText(QStringLiteral("??") + QString::fromStdString(question.name) + QStringLiteral("??"));
}

void CCalExpressionPage::contextMenuEvent(QContextMenuEvent* event) {
    // The menu is built anew on each right click. exec blocks until an entry runs its slot on this
    // editor or the menu closes.
    QMenu menu(this);
    QAction* cut = menu.addAction(QStringLiteral("Co&uper"), this, &QPlainTextEdit::cut);
    cut->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    QAction* copyAction = menu.addAction(QStringLiteral("&Copier"), this, &QPlainTextEdit::copy);
    copyAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    QAction* paste = menu.addAction(QStringLiteral("C&oller"), this, &QPlainTextEdit::paste);
    paste->setShortcut(QKeySequence(QStringLiteral("Ctrl+V")));
    menu.addSeparator();
    QAction* insert = menu.addAction(QStringLiteral("&Insérer une question..."), this,
                                     &CCalExpressionPage::OnInsererQuestion);
    insert->setData(ID_INSERER_QUESTION);
    QAction* compile = menu.addAction(QStringLiteral("Co&mpiler"), this, &CCalExpressionPage::OnCompiler);
    compile->setData(ID_COMPILER);
    menu.exec(event->globalPos());
}
