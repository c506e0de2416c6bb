/*
 * Builds a page that edits the general display options of a mapping presentation held by
 * reference. It has four check boxes (Cadre, Axes, Grille, Coordonnées), background and foreground
 * colour buttons each with a swatch, and a font panel for the coordinates' legend. Each control
 * writes straight into the working CPresentationMapping when it changes, then emits changed, so
 * the owner sees every edit as it happens. The controls are read from the presentation only in the
 * constructor.
 */
#include "gui/presentation/PageMappingGeneralDlg.h"

#include "presentation/PresentationMapping.h"
#include "gui/presentation/DessinSymbole.h"
#include "gui/presentation/PanneauPolice.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One check box: its label, with & before its shortcut letter, and the getter and setter of the
// flag it shows. They are member pointers so that one loop builds all four boxes.
struct Case {
    const char* texte;
    bool (CPresentationMapping::*get)() const;
    void (CPresentationMapping::*set)(bool);
};

constexpr Case kCases[] = {
    {"Cad&re", &CPresentationMapping::GetEstCadre, &CPresentationMapping::SetEstCadre},
    {"A&xes", &CPresentationMapping::GetEstAxe, &CPresentationMapping::SetEstAxe},
    {"Gri&lle", &CPresentationMapping::GetEstGrille, &CPresentationMapping::SetEstGrille},
    {"Coordo&nnées", &CPresentationMapping::GetEstCoordonnee, &CPresentationMapping::SetEstCoordonnee},
};

// A 40×20 patch that shows a colour through its Window palette role; auto-fill makes the widget
// paint that role as its background.
QWidget* Echantillon(QWidget* parent) {
    auto* swatch = new QWidget(parent);
    swatch->setFixedSize(40, 20);
    swatch->setAutoFillBackground(true);
    return swatch;
}

void Peindre(QWidget& swatch, std::uint32_t colour) {
    QPalette palette = swatch.palette();
    palette.setColor(QPalette::Window, DessinSymbole::Couleur(colour));
    swatch.setPalette(palette);
}

// Packs a QColor into the stored form: red in the low byte, green in the next, blue above, with
// alpha dropped. Red 255, green 128, blue 0 gives 0x0080FF.
std::uint32_t VersCouleur(const QColor& colour) {
    return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

} // namespace

CPageMappingGeneralDlg::CPageMappingGeneralDlg(CPresentationMapping& working, QWidget* parent)
    : QWidget(parent), m_working(working) {
    auto* layout = new QVBoxLayout(this);
    auto* checks = new QGridLayout();
    // Pointers to the members, so the loop can store each box in its own field, in kCases order.
    QCheckBox** boxes[] = {&m_cadre, &m_axes, &m_grille, &m_coordonnees};
    int index = 0;
    for (const Case& entry : kCases) {
        auto* box = new QCheckBox(QString::fromUtf8(entry.texte), this);
        // The box is checked before the connection is made, so its first state neither writes back
        // into the presentation nor emits changed.
        box->setChecked((m_working.*entry.get)());
        connect(box, &QCheckBox::toggled, this, [this, set = entry.set](bool on) {
            (m_working.*set)(on);
            emit changed();
        });
        *boxes[index] = box;
        // Two boxes per row: indexes 0 to 3 land at (0,0), (0,1), (1,0) and (1,1).
        checks->addWidget(box, index / 2, index % 2);
        ++index;
    }
    layout->addLayout(checks);

    auto* colours = new QGridLayout();
    m_fond = new QPushButton(QStringLiteral("&Fond :"), this);
    m_avant = new QPushButton(QStringLiteral("A&vant-plan :"), this);
    m_swatchFond = Echantillon(this);
    m_swatchAvant = Echantillon(this);
    Peindre(*m_swatchFond, m_working.GetCouleurFond());
    Peindre(*m_swatchAvant, m_working.GetCouleurAvant());
    colours->addWidget(m_fond, 0, 0);
    colours->addWidget(m_swatchFond, 0, 1);
    colours->addWidget(m_avant, 1, 0);
    colours->addWidget(m_swatchAvant, 1, 1);
    // The empty third column takes the spare width, which keeps the buttons and swatches at their
    // natural size on the left.
    colours->setColumnStretch(2, 1);
    layout->addLayout(colours);
    connect(m_fond, &QPushButton::clicked, this, [this] { ChoisirCouleur(true); });
    connect(m_avant, &QPushButton::clicked, this, [this] { ChoisirCouleur(false); });

    // The panel starts from the legend font; on each change its whole font is read back and
    // stored.
    m_police = new PanneauPolice(QStringLiteral("&Police coordonnées :"), m_working.GetLegendFont(), this);
    connect(m_police, &PanneauPolice::changed, this, [this] {
        m_working.SetLegendFont(m_police->GetPolice());
        emit changed();
    });
    layout->addWidget(m_police);
    layout->addStretch();
}

// Opens the colour dialog on the current background colour (fond true) or foreground colour. A
// cancelled dialog returns an invalid colour and leaves the presentation and the swatch untouched.
void CPageMappingGeneralDlg::ChoisirCouleur(bool fond) {
    const std::uint32_t current = fond ? m_working.GetCouleurFond() : m_working.GetCouleurAvant();
    const QColor chosen = QColorDialog::getColor(DessinSymbole::Couleur(current), this);
    if (!chosen.isValid())
        return;
    if (fond) {
        m_working.SetCouleurFond(VersCouleur(chosen));
        // The swatch is repainted from the value read back from the presentation, so it shows what
        // is stored.
        Peindre(*m_swatchFond, m_working.GetCouleurFond());
    } else {
        m_working.SetCouleurAvant(VersCouleur(chosen));
        Peindre(*m_swatchAvant, m_working.GetCouleurAvant());
    }
    emit changed();
}
