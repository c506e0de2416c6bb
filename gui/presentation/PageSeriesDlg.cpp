/*
 * Builds a page that edits one series at a time of a CPresentationGraphique held by reference. A
 * list of the series sits on the left; beside it are the selected series' colour, fill pattern,
 * point style, symbol colour and line pattern. Choosing a row copies that series into the controls
 * under the m_showing guard. Each control change goes through ModifierSerie, which reads the
 * series, changes one property on the copy, stores it back with SetSerie and emits Modifie. Combo
 * entries carry the record's codes as item data, so list order need not match the codes.
 */
#include "gui/presentation/PageSeriesDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <utility>

#include "presentation/PresentationGraphique.h"
#include "gui/presentation/ColorSwatch.h"

namespace {

// A code stored in a series and the label shown for it.
struct Named {
    int code;
    const char* name;
};

constexpr Named kFillPatterns[] = {
    {1, "Aucun"},           {2, "Solide"},           {3, "25 %"},          {4, "50 %"},
    {5, "75 %"},            {6, "Rayures horizontales"}, {7, "Rayures verticales"}, {8, "Rayures à 45%"},
    {9, "Rayures à 135%"},  {10, "Hachures diagonales"}, {11, "Hachures croisées"},
};

constexpr Named kPointStyles[] = {
    {1, "Aucun"},   {2, "Point"},  {3, "Boite"},           {4, "Triangle"},          {5, "Diamant"}, {6, "Etoile"},
    {7, "Ligne verticale"}, {8, "Ligne horizontale"}, {9, "Croix"}, {10, "Cercle"}, {11, "Carré"},
};

constexpr Named kLinePatterns[] = {
    {1, "Aucun"}, {2, "Solide"}, {3, "Long traits"}, {4, "Pointillé"}, {5, "Traits courts"},
    {6, "Traits Long court long"}, {7, "Trait point"},
};

// Fills a combo with one entry per table row, keeping the code as the item's user data and the id
// as the object name.
template <std::size_t N>
QComboBox* NamedCombo(QWidget* parent, const Named (&names)[N], const char* id)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(id));
    for (const Named& entry : names)
        combo->addItem(QString::fromUtf8(entry.name), entry.code);
    return combo;
}

// findData returns -1 for a code that is not in the table, which leaves the combo with no entry
// selected.
void SelectCode(QComboBox& combo, int code)
{
    combo.setCurrentIndex(combo.findData(code));
}

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

CPageSeriesDlg::CPageSeriesDlg(CPresentationGraphique& presentation, QWidget* parent)
    : QWidget(parent), m_presentation(presentation), m_list(new QListWidget(this)), m_colour(new ColorSwatch(this)),
      m_colourButton(new QPushButton(QStringLiteral("Choisir..."), this)),
      m_fill(NamedCombo(this, kFillPatterns, "1011")), m_point(NamedCombo(this, kPointStyles, "1012")),
      m_symbolColour(new ColorSwatch(this)), m_symbolColourButton(new QPushButton(QStringLiteral("Choisir..."), this)),
      m_line(NamedCombo(this, kLinePatterns, "1013"))
{
    m_list->setObjectName(QStringLiteral("1131"));
    m_colour->setObjectName(QStringLiteral("1135"));
    m_colourButton->setObjectName(QStringLiteral("1006"));
    m_symbolColour->setObjectName(QStringLiteral("1134"));
    m_symbolColourButton->setObjectName(QStringLiteral("1007"));
    // Rows are labelled from 1, while row r edits series r counted from 0: "Série 1" is
    // GetSerie(0).
    for (int k = 1; k <= CPresentationGraphique::kSeriesCount; ++k)
        m_list->addItem(QStringLiteral("Série %1").arg(k));
    // The list is as wide as its widest label, "Série 10", plus 40 pixels.
    m_list->setMaximumWidth(m_list->fontMetrics().horizontalAdvance(QStringLiteral("Série 10")) + 40);

    auto* grid = new QGridLayout();
    // The caption's shortcut focuses the Choisir button rather than the swatch.
    grid->addWidget(Caption(QStringLiteral("&Couleur :"), m_colourButton, this), 0, 0);
    grid->addWidget(m_colour, 0, 1);
    grid->addWidget(m_colourButton, 0, 2);
    grid->addWidget(Caption(QStringLiteral("&Motif :"), m_fill, this), 1, 0);
    grid->addWidget(m_fill, 1, 1, 1, 2);
    grid->addWidget(Caption(QStringLiteral("&Symboles :"), m_point, this), 2, 0);
    grid->addWidget(m_point, 2, 1, 1, 2);
    grid->addWidget(Caption(QStringLiteral("Cou&leur symbole :"), m_symbolColourButton, this), 3, 0);
    grid->addWidget(m_symbolColour, 3, 1);
    grid->addWidget(m_symbolColourButton, 3, 2);
    grid->addWidget(Caption(QStringLiteral("Mot&if des lignes :"), m_line, this), 4, 0);
    grid->addWidget(m_line, 4, 1, 1, 2);
    // Row 5 takes the spare height, which keeps the fields at the top.
    grid->setRowStretch(5, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list);
    layout->addLayout(grid, 1);

    connect(m_list, &QListWidget::currentRowChanged, this, [this] { AfficherSerie(); });
    // The code written is the selected entry's data, not its index.
    connect(m_fill, &QComboBox::currentIndexChanged, this, [this] {
        ModifierSerie([this](CPresGraphSerie& serie) { serie.SetFillPattern(m_fill->currentData().toInt()); });
    });
    connect(m_point, &QComboBox::currentIndexChanged, this, [this] {
        ModifierSerie([this](CPresGraphSerie& serie) { serie.SetPointStyle(m_point->currentData().toInt()); });
    });
    connect(m_line, &QComboBox::currentIndexChanged, this, [this] {
        ModifierSerie([this](CPresGraphSerie& serie) { serie.SetLinePattern(m_line->currentData().toInt()); });
    });
    connect(m_colourButton, &QPushButton::clicked, this, [this] { ChoisirCouleur(false); });
    connect(m_symbolColourButton, &QPushButton::clicked, this, [this] { ChoisirCouleur(true); });
    // A swatch reports a new colour through CouleurChangee; the colour goes into the series
    // through ModifierSerie like any other change.
    connect(m_colour, &ColorSwatch::CouleurChangee, this, [this](std::uint32_t colour) {
        ModifierSerie([colour](CPresGraphSerie& serie) { serie.SetColor(colour); });
    });
    connect(m_symbolColour, &ColorSwatch::CouleurChangee, this, [this](std::uint32_t colour) {
        ModifierSerie([colour](CPresGraphSerie& serie) { serie.SetSymbolColor(colour); });
    });
    // Selected after the connections, so the first series is shown through AfficherSerie.
    m_list->setCurrentRow(0);
}

void CPageSeriesDlg::AfficherSerie()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    const CPresGraphSerie& serie = m_presentation.GetSerie(row);
    // std::exchange keeps the previous flag and restores it afterwards, so a nested call does not
    // clear the guard early. While the guard is set, whatever signals the setters below emit write
    // nothing back.
    const bool showing = std::exchange(m_showing, true);
    SelectCode(*m_fill, serie.GetFillPattern());
    SelectCode(*m_point, serie.GetPointStyle());
    SelectCode(*m_line, serie.GetLinePattern());
    m_colour->SetCouleur(serie.GetColor());
    m_symbolColour->SetCouleur(serie.GetSymbolColor());
    m_showing = showing;
}

template <typename Change>
void CPageSeriesDlg::ModifierSerie(Change&& change)
{
    // The series is taken by value, changed in the copy and written back whole. Nothing happens
    // with no row selected or while a series is being shown.
    const int row = m_list->currentRow();
    if (m_showing || row < 0)
        return;
    CPresGraphSerie serie = m_presentation.GetSerie(row);
    change(serie);
    m_presentation.SetSerie(row, serie);
    emit Modifie(this);
}

// Only opens the swatch's chooser; a colour reaches the series when the swatch emits
// CouleurChangee.
void CPageSeriesDlg::ChoisirCouleur(bool symbol)
{
    ColorSwatch& swatch = symbol ? *m_symbolColour : *m_colour;
    swatch.Choisir();
}
