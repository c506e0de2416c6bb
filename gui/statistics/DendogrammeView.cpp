/*
 * Paints a dendrogram document's tree and handles its commands. SetMode sizes the scroll area to
 * the tree in the chosen mode. Dessiner asks DendogrammeDessin for that mode's lines and nodes and
 * paints the lines first, then the nodes over them. The portfolio command, reached from the
 * command map or the context menu, goes through PeutEnvoyerDossier, which needs both a tree and an
 * installed CDendogrammeDoc callback.
 */
#include "gui/statistics/DendogrammeView.h"

#include "app/StringTable.h"
#include "framework/CmdUI.h"
#include "gui/statistics/DendogrammeDoc.h"
#include "statistics/DendogrammeDessin.h"
#include "tabulation/CellFormatter.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <algorithm>

namespace {

const QColor kBleu(0, 0, 127);
const QColor kRouge(200, 0, 0);
const QColor kRougeSombre(127, 0, 0);

QPoint Vers(const CDendogramme::Point& point) {
    return {point.x, point.y};
}

// The drawing's rectangles exclude their right and bottom edges, while QRect's two-corner
// constructor includes them, hence the minus one.
QRect Vers(const DendogrammeDessin::Rect& rect) {
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

// Partition nodes get a red outline and dark red texts, others black. In reduced mode only the
// ellipse is drawn. The detailed box gets a line across at the centre's height, then the group
// name (partition nodes only), the interview count on the left and the level on the right.
void DessinerNoeud(QPainter& painter, const DendogrammeDessin::Noeud& node, CDendogramme::Mode mode) {
    const QColor ink = node.partition ? kRougeSombre : Qt::black;
    painter.setPen(QPen(node.partition ? kRouge : Qt::black, 1));
    const QRect shape = Vers(node.forme);
    if (mode == CDendogramme::Mode::Reduit) {
        painter.drawEllipse(shape);
        return;
    }
    painter.drawRect(shape);
    painter.drawLine(shape.left(), node.centre.y, shape.right(), node.centre.y);
    // The pen switches from the outline's colour to the texts' colour.
    painter.setPen(ink);
    if (node.partition)
        painter.drawText(Vers(node.zoneGroupe), Qt::AlignCenter,
                         QString::fromStdString(StringTable::Format(
                             Message(StringTable::kGroupeNumero, {std::to_string(node.groupe->numeroGroupe)}))));
    // The numbers keep a pixel from the box's sides, the level from the line across it too.
    painter.drawText(Vers(node.zoneInterviews).adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::number(node.groupe->nbInterviews));
    painter.drawText(Vers(node.zoneNiveau).adjusted(0, 0, -1, 0), Qt::AlignRight | Qt::AlignVCenter,
                     QString::fromStdString(CellFormatter::NumberText(node.groupe->niveau, 1)));
}

} // namespace

// Only the portfolio command is mapped; the two mode ids serve as the context menu's action data.
const CommandEntry<CDendogrammeView> CDendogrammeView::kCommandMap[] = {
    {kEnvoyerDossier, &CDendogrammeView::OnEnvoyerDossier, &CDendogrammeView::OnUpdateEnvoyerDossier},
};

CDendogrammeView::CDendogrammeView(QWidget* parent) : CScrollView(parent) {}

// Commands the map does not handle fall through to the scroll view.
bool CDendogrammeView::HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) {
    return DispatchCommandMap(*this, kCommandMap, id, kind, ui) ||
           CScrollView::HandleOwnCommand(id, kind, ui);
}

bool CDendogrammeView::PeutEnvoyerDossier() const {
    return Arbre() != nullptr && static_cast<bool>(CDendogrammeDoc::GetAjoutDossier());
}

void CDendogrammeView::OnUpdateEnvoyerDossier(CCmdUI& ui) {
    ui.Enable(PeutEnvoyerDossier());
}

void CDendogrammeView::OnEnvoyerDossier() {
    // Rechecked so that a direct call does nothing without a tree or a callback.
    if (PeutEnvoyerDossier())
        CDendogrammeDoc::GetAjoutDossier()(*Arbre());
}

const CDendogramme* CDendogrammeView::Arbre() const {
    // Null when the view has no document or a document of another class.
    const auto* document = dynamic_cast<const CDendogrammeDoc*>(GetDocument());
    return document != nullptr ? document->GetDendogramme() : nullptr;
}

void CDendogrammeView::OnInitialUpdate() {
    SetMode(CDendogramme::Mode::Reduit);
}

void CDendogrammeView::SetMode(CDendogramme::Mode mode) {
    m_mode = mode;
    const CDendogramme* tree = Arbre();
    // Without a tree the scroll area is zero-sized.
    const CDendogramme::Point size = tree != nullptr ? tree->TailleDefilement(mode) : CDendogramme::Point{};
    SetScrollSizes(QSize(size.x, size.y));
    viewport()->update();
}

void CDendogrammeView::OnDraw(QPainter& painter) {
    Dessiner(painter);
}

void CDendogrammeView::Dessiner(QPainter& painter) const {
    const CDendogramme* tree = Arbre();
    if (tree == nullptr)
        return;
    // The drawing is recomputed at every paint from the tree and the current mode.
    const DendogrammeDessin drawing = DendogrammeDessin::Dessiner(*tree, m_mode);
    // Font, brush and pen are set between save and restore, so the painter goes back as it was
    // given.
    painter.save();
    // The desktop's serif face when Times New Roman is missing.
    QFont font(QStringLiteral("Times New Roman"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(kTaillePoliceTextes);
    painter.setFont(font);
    // Nodes are filled white, as a device context's default brush fills them, so that the lines
    // leaving a node's centre do not run through its texts.
    painter.setBrush(Qt::white);
    painter.setPen(QPen(kBleu, 1));
    // Each line is an elbow: start to bend, then bend to end. The lines are drawn before the nodes
    // so that the nodes' white fill covers them.
    for (const DendogrammeDessin::Trait& line : drawing.traits) {
        painter.drawLine(Vers(line.depart), Vers(line.coude));
        painter.drawLine(Vers(line.coude), Vers(line.arrivee));
    }
    for (const DendogrammeDessin::Noeud& node : drawing.noeuds)
        DessinerNoeud(painter, node, m_mode);
    painter.restore();
}

// The checks show the current mode, and the portfolio entry is disabled when PeutEnvoyerDossier
// fails. A dismissed menu returns null and changes nothing. Any entry chosen other than the
// portfolio one sets a mode.
void CDendogrammeView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* reduced = menu.addAction(QStringLiteral("Mode réduit"));
    QAction* detailed = menu.addAction(QStringLiteral("Mode détaillé"));
    reduced->setCheckable(true);
    detailed->setCheckable(true);
    reduced->setChecked(m_mode == CDendogramme::Mode::Reduit);
    detailed->setChecked(m_mode == CDendogramme::Mode::Detaille);
    reduced->setData(kModeReduit);
    detailed->setData(kModeDetaille);
    menu.addSeparator();
    QAction* portfolio = menu.addAction(QStringLiteral("Envoyer vers un &Dossier"));
    portfolio->setEnabled(PeutEnvoyerDossier());
    QAction* chosen = menu.exec(event->globalPos());
    if (chosen == portfolio)
        OnEnvoyerDossier();
    else if (chosen != nullptr)
        SetMode(chosen == detailed ? CDendogramme::Mode::Detaille : CDendogramme::Mode::Reduit);
}
