#pragma once

#include "framework/CommandMap.h"
#include "framework/ScrollView.h"
#include "statistics/Dendogramme.h"

class CDendogrammeDoc;
class QContextMenuEvent;

// Draws the document's tree in its reduced mode (small circles, the initial one) or its detailed
// mode (boxes naming the groups, with their number of interviews and level); the right button
// offers the two modes and sends a copy of the tree to the portfolio ("Envoyer vers un Dossier",
// also the "Mapping" menu's command while the window is active). The scroll area is the whole
// drawing, however large: every node of a tree of thousands of groups can be scrolled to.
class CDendogrammeView : public CScrollView {
    Q_OBJECT

public:
    enum Commande : unsigned { kModeReduit = 32853, kModeDetaille = 32854, kEnvoyerDossier = 32969 };
    // The texts' size: 7 points at the 96 dots per inch the drawing's pixels are given at, so
    // that they keep to their boxes whatever the screen's resolution.
    static constexpr int kTaillePoliceTextes = 9;

    explicit CDendogrammeView(QWidget* parent = nullptr);

    void OnInitialUpdate() override;
    void SetMode(CDendogramme::Mode mode);
    CDendogramme::Mode GetMode() const { return m_mode; }

    // The tree drawn over a painter whose origin is the drawing's.
    void Dessiner(QPainter& painter) const;

    // "Envoyer vers un Dossier": a copy of the tree joins the portfolio.
    void OnEnvoyerDossier();

protected:
    bool HandleOwnCommand(unsigned id, CmdMsg kind, CCmdUI* ui) override;
    void OnDraw(QPainter& painter) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    const CDendogramme* Arbre() const;
    bool PeutEnvoyerDossier() const;
    void OnUpdateEnvoyerDossier(CCmdUI& ui);

    static const CommandEntry<CDendogrammeView> kCommandMap[];

    CDendogramme::Mode m_mode = CDendogramme::Mode::Reduit;
};
