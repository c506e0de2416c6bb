/*
 * Edits a discrete-value recode: the list from RecodeListDialog holds the values, a box says
 * whether answers go to the nearest value, and a button fills the list with the distinct answers.
 * Init loads the box and the list from the working recode, FillRecode writes them back, and
 * Preview counts the sorted answers against the recode it is given.
 */
#include "gui/recodes/RegrouperValeursDlg.h"

#include "app/ContexteEtude.h"
#include "app/DecimalSeparator.h"
#include "app/StringTable.h"
#include "platform/questionnaire/StaticTools.h"
#include "recodes/RecodageDiscrete.h"
#include "recodes/RecodeValues.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalBlocker>

CRegrouperValeursDlg::CRegrouperValeursDlg(CContexteEtude& context, CQuestionEtendue& question,
                                           CQuestionEtendue* edited, QWidget* parent)
    : RecodeListDialog(context, question, edited, FreshRecode<CRecodageDiscrete>(context, edited),
                       QStringLiteral("Regrouper en valeurs discrètes"), parent) {
    Init();
}

void CRegrouperValeursDlg::Init() {
    m_nearest = new QCheckBox(QStringLiteral("Regrouper à la valeur la plus proche"), this);
    m_find = new QPushButton(QStringLiteral("&Trouver les valeurs..."), this);
    m_find->setAutoDefault(false);
    auto* options = new QHBoxLayout;
    options->addWidget(m_nearest);
    options->addStretch(1);
    options->addWidget(m_find);
    Build(options);

    const auto& recode = static_cast<const CRecodageDiscrete&>(WorkingRecode());
    // The nearest-value box shows the recode's GetEstEntier flag, and FillRecode writes it back
    // through SetEstEntier.
    m_nearest->setChecked(recode.GetEstEntier());
    std::vector<double> values;
    for (int i = 0; i < recode.DonnerNombreValeurs(); ++i)
        values.push_back(recode.DonnerValeur(i));
    connect(m_nearest, &QCheckBox::toggled, this, [this] { OptionChanged(); });
    connect(m_find, &QPushButton::clicked, this, &CRegrouperValeursDlg::FindValues);
    OpenEntries(values);
}

void CRegrouperValeursDlg::FindValues() {
    {
        // Unchecked without a signal, so OptionChanged does not run before the distinct answers
        // replace the list; each distinct answer then becomes its own value.
        const QSignalBlocker quiet(m_nearest);
        m_nearest->setChecked(false);
    }
    SetEntries(RecodeValues::Distinct(SortedAnswers()));
}

QString CRegrouperValeursDlg::EntryText(double value) const {
    // Nine significant digits, where the interval dialog shows fifteen.
    return QString::fromStdString(DecimalSeparator::ShowG(value, 9));
}

bool CRegrouperValeursDlg::ReadEntry(const QString& text, double& value) const {
    QString typed = text;
    // A decimal comma is read as a point: 3,75 becomes 3.75.
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    if (CStaticTools::EstDouble(typed.toStdString(), value))
        return true;
    Warn(Message(StringTable::kEntrerUnNombre));
    return false;
}

void CRegrouperValeursDlg::FillRecode(CRecodage& recode) const {
    auto& discrete = static_cast<CRecodageDiscrete&>(recode);
    discrete.SetEstEntier(m_nearest->isChecked());
    // Cleared first, so the entries replace the stored values in list order.
    discrete.ViderValeurs();
    for (const double value : Entries())
        discrete.AjouterValeur(value);
}

void CRegrouperValeursDlg::Preview(const CRecodage& recode, std::vector<std::string>& captions,
                                   std::vector<long>& counts) const {
    std::vector<double> values;
    // The values are read from the recode given, not from the list, and that recode's
    // nearest-value flag is passed to the count.
    for (int i = 0; i < recode.DonnerNombreValeurs(); ++i)
        values.push_back(static_cast<const CRecodageDiscrete&>(recode).DonnerValeur(i));
    captions = RecodeValues::DiscreteCaptions(values, recode.GetUnite());
    counts = RecodeValues::DiscreteCounts(SortedAnswers(), values, recode.GetEstEntier());
}
