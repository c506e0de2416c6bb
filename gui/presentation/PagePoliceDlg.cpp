/*
 * Implements a font page: a face box listing the system's font families, a size box of common
 * sizes, a colour box, four style check boxes and a sample, all filled from the referenced
 * CPoliceAna. Every control's handler writes its value straight into that font and, through
 * Changed, repaints the sample and emits Modifie. Afficher sets m_loading while it fills the
 * controls, so their signals write nothing back; it must run after BuildControls, which creates
 * the widgets it fills. Size text is parsed by LireTaille and shown by FormaterTaille.
 */
#include "gui/presentation/PagePoliceDlg.h"

#include "app/DecimalSeparator.h"
#include "framework/ComboCouleur.h"
#include "presentation/PoliceAna.h"
#include "gui/presentation/ExemplePolice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <string>

namespace {

using P = CPagePoliceDlg;

// One style check box: its control id, its label, and the font's getter and setter. Building,
// filling and writing back all loop over kFlagControls.
struct FlagControl {
    int id;
    const char* text;
    bool (CPoliceAna::*get)() const;
    void (CPoliceAna::*set)(bool);
};

// clang-format off
constexpr std::array<FlagControl, 4> kFlagControls{{
    {P::kGras,      "&Gras",      &CPoliceAna::GetGras,      &CPoliceAna::SetGras},
    {P::kItalique,  "&Italique",  &CPoliceAna::GetItalique,  &CPoliceAna::SetItalique},
    {P::kSouligne,  "&Souligné",  &CPoliceAna::GetSouligne,  &CPoliceAna::SetSouligne},
    {P::kOmbre,     "Om&bré",     &CPoliceAna::GetOmbre,     &CPoliceAna::SetOmbre},
}};
// clang-format on

constexpr std::array<int, 16> kSizes{8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Only space and tab count as blanks around a size; any other whitespace makes the text
// unreadable.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

CPagePoliceDlg::CPagePoliceDlg(CPoliceAna& police, QWidget* parent) : QWidget(parent), m_police(police)
{
    BuildControls();
    Afficher();
}

void CPagePoliceDlg::BuildControls()
{
    m_face = new QComboBox(this);
    // Each control is named with its id in decimal, so the id can be read back from the widget.
    m_face->setObjectName(QString::number(kPolice));
    // A face the system lacks stays written in the box, and in the font, as it came.
    m_face->setEditable(true);
    // NoInsert keeps typed text out of the list, so a face typed and confirmed does not become a
    // new item.
    m_face->setInsertPolicy(QComboBox::NoInsert);
    m_face->addItems(QFontDatabase::families());
    // Sized for about 18 characters rather than for the longest family name.
    m_face->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_face->setMinimumContentsLength(18);

    m_size = new QComboBox(this);
    m_size->setObjectName(QString::number(kTaille));
    m_size->setEditable(true);
    m_size->setInsertPolicy(QComboBox::NoInsert);
    for (int size : kSizes)
        m_size->addItem(QString::number(size));
    m_size->setMinimumContentsLength(5);

    m_colour = new CComboCouleur(this);
    m_colour->setObjectName(QString::number(kCouleur));

    auto* grid = new QGridLayout;
    const auto addRow = [&](int row, const char* text, QWidget* field) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row, 1);
    };
    addRow(0, "&Police :", m_face);
    addRow(1, "&Taille :", m_size);
    addRow(2, "&Couleur :", m_colour);

    auto* flags = new QGridLayout;
    for (std::size_t i = 0; i < kFlagCount; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kFlagControls[i].text), this);
        box->setObjectName(QString::number(kFlagControls[i].id));
        // Two rows: Gras and Italique fill the first column, Souligné and Ombré the second.
        flags->addWidget(box, static_cast<int>(i % 2), static_cast<int>(i / 2));
        // The index is captured, not the box; OnFlag finds the setter by it in kFlagControls.
        connect(box, &QCheckBox::toggled, this, [this, i](bool checked) { OnFlag(i, checked); });
        m_flags[i] = box;
    }

    m_sample = new CExemplePolice(m_police, this);
    m_sample->setObjectName(QString::number(kExemple));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(flags);
    layout->addWidget(m_sample, 1);

    // Connected after the lists are filled, so adding the families and sizes, which selects their
    // first entries, calls no handler.
    connect(m_face, &QComboBox::currentTextChanged, this, &CPagePoliceDlg::OnFace);
    connect(m_size, &QComboBox::currentTextChanged, this, &CPagePoliceDlg::OnSize);
    connect(m_colour, &QComboBox::currentIndexChanged, this, &CPagePoliceDlg::OnColour);
}

void CPagePoliceDlg::Afficher()
{
    m_loading = true;
    const QString face = QString::fromStdString(m_police.GetNom());
    // findText gives -1 for a face not in the list, which clears the selection. setEditText then
    // writes the name anyway.
    m_face->setCurrentIndex(m_face->findText(face, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_face->setEditText(face);
    // The same for the size: 12 selects the list's 12, while 13 selects nothing and is written as
    // text only.
    m_size->setCurrentIndex(m_size->findText(FormaterTaille(m_police.GetTaille()), Qt::MatchExactly));
    m_size->setEditText(FormaterTaille(m_police.GetTaille()));
    m_colour->Initialiser(m_police.GetCouleur());
    for (std::size_t i = 0; i < kFlagCount; ++i)
        m_flags[i]->setChecked((m_police.*kFlagControls[i].get)());
    m_loading = false;
    // One repaint after all the controls are set, since the handlers that would repaint were
    // muted.
    m_sample->update();
}

std::optional<double> CPagePoliceDlg::LireTaille(const QString& text)
{
    std::string size = text.toStdString();
    std::size_t start = 0;
    // Leading blanks are skipped by hand because std::from_chars accepts none.
    while (start < size.size() && IsBlank(size[start]))
        ++start;
    // A comma becomes a point before parsing, since from_chars reads only '.'. Every comma
    // changes, so "1,2,3" becomes "1.2.3", parses as 1.2, and is then refused by the trailing
    // check.
    for (char& c : size)
        if (c == ',')
            c = '.';
    double value = 0;
    const char* end = size.data() + size.size();
    const auto [rest, error] = std::from_chars(size.data() + start, end, value);
    // start == size.size() covers an empty or all-blank text.
    if (error != std::errc() || start == size.size())
        return std::nullopt;
    // Anything but blanks after the number refuses the size: "12 pt" gives none, while " 12,5 "
    // gives 12.5.
    for (const char* c = rest; c != end; ++c)
        if (!IsBlank(*c))
            return std::nullopt;
    // Written as !(value > 0) so that NaN, which from_chars reads from "nan", fails like 0 and
    // negative sizes; an infinity exceeds the largest size.
    if (!(value > 0) || value > kTailleMaximum)
        return std::nullopt;
    return value;
}

QString CPagePoliceDlg::FormaterTaille(double taille)
{
    // The 1e9 bound keeps the cast to long long in range; whole sizes print without decimals.
    if (taille == std::trunc(taille) && std::abs(taille) < 1e9)
        return QString::number(static_cast<long long>(taille));
    return QString::fromStdString(DecimalSeparator::ShowFixed(taille, 1));
}

QCheckBox* CPagePoliceDlg::GetCheckBox(int id) const
{
    // A linear search of the four style ids; the id of any other control gives null.
    for (std::size_t i = 0; i < kFlagCount; ++i)
        if (kFlagControls[i].id == id)
            return m_flags[i];
    return nullptr;
}

void CPagePoliceDlg::OnFace(const QString& face)
{
    // An emptied box names no face: the font keeps the one it has.
    if (m_loading || face.isEmpty())
        return;
    m_police.SetNom(face.toStdString());
    Changed();
}

void CPagePoliceDlg::OnSize(const QString& text)
{
    // Text that LireTaille refuses, such as a size still being typed, changes nothing: the font
    // keeps its last accepted size.
    if (m_loading)
        return;
    const std::optional<double> size = LireTaille(text);
    if (!size)
        return;
    m_police.SetTaille(*size);
    Changed();
}

void CPagePoliceDlg::OnColour()
{
    if (m_loading)
        return;
    m_police.SetCouleur(m_colour->GetCouleur());
    Changed();
}

void CPagePoliceDlg::OnFlag(std::size_t index, bool checked)
{
    if (m_loading)
        return;
    (m_police.*kFlagControls[index].set)(checked);
    Changed();
}

// The shared end of every handler: the sample repaints from the font, then the dialog is told.
void CPagePoliceDlg::Changed()
{
    m_sample->update();
    emit Modifie();
}
