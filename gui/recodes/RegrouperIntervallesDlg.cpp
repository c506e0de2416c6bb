/*
 * Edits an interval recode: the user sets the bounds in the list that RecodeListDialog provides,
 * which side each interval is closed on, open-ended classes below and above, whole numbers, and,
 * for date questions, whether values compare as date and time, date only or time of day. Init
 * builds these options from the working recode, and FillRecode writes them back with the entries
 * in list order. The date mode decides how bounds are shown and read (EntryText, ReadEntry). It
 * also decides which prepared answers feed the percentile bounds and the preview counts, so a
 * change of mode rebuilds those answers before the entries are refreshed.
 */
#include "gui/recodes/RegrouperIntervallesDlg.h"

#include "app/ContexteEtude.h"
#include "app/DecimalSeparator.h"
#include "app/QuestionEtendue.h"
#include "app/StringTable.h"
#include "platform/datetime/SerialDate.h"
#include "platform/questionnaire/StaticTools.h"
#include "recodes/DateText.h"
#include "recodes/RecodageIntervalle.h"
#include "recodes/RecodeValues.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <ctime>
#include <iomanip>
#include <sstream>

namespace {

constexpr const char* kTitle = "Regrouper en intervalles";

// The date texts a user may type, beside the locale's own formats.
const char* const kDateTimeFormats[] = {"dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "yyyy-MM-dd HH:mm:ss",
                                        "yyyy-MM-ddTHH:mm:ss"};
const char* const kDateFormats[] = {"dd/MM/yyyy", "dd/MM/yy", "yyyy-MM-dd"};
// H:mm takes a one-digit hour, so 9:05 reads as well as 09:05.
const char* const kTimeFormats[] = {"HH:mm:ss", "HH:mm", "H:mm"};

// The locale whose formats typed dates are read in: France's, whatever the decimal separator of
// the program's numbers (Qt's default locale follows that one).
QLocale TypedDates() { return QLocale(QLocale::French, QLocale::France); }

// Only whole seconds are passed on, so the milliseconds of the QTime are dropped; the result is
// FromCivil's own success or failure.
bool ToSerial(const QDate& date, const QTime& time, double& serial) {
    SerialDate::Civil civil;
    civil.date = std::chrono::year_month_day{std::chrono::year{date.year()},
                                             std::chrono::month{static_cast<unsigned>(date.month())},
                                             std::chrono::day{static_cast<unsigned>(date.day())}};
    civil.hour = time.hour();
    civil.minute = time.minute();
    civil.second = time.second();
    return SerialDate::FromCivil(civil, serial);
}

// Tries the French short, then long, time format, then the fixed patterns in order, and returns
// the first valid reading; an invalid QTime when none reads.
QTime ReadTime(const QString& text) {
    const QLocale locale = TypedDates();
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat})
        if (const QTime time = locale.toTime(text, type); time.isValid())
            return time;
    for (const char* format : kTimeFormats)
        if (const QTime time = QTime::fromString(text, QString::fromLatin1(format)); time.isValid())
            return time;
    return {};
}

// Same order of attempts as ReadTime, for a date alone.
QDate ReadDay(const QString& text) {
    const QLocale locale = TypedDates();
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat})
        if (const QDate date = locale.toDate(text, type); date.isValid())
            return date;
    for (const char* format : kDateFormats)
        if (const QDate date = QDate::fromString(text, QString::fromLatin1(format)); date.isValid())
            return date;
    return {};
}

// Same order for a date with a time: a text that both the locale and a fixed pattern can read
// takes the locale's reading.
QDateTime ReadMoment(const QString& text) {
    const QLocale locale = TypedDates();
    for (const QLocale::FormatType type : {QLocale::ShortFormat, QLocale::LongFormat})
        if (const QDateTime moment = locale.toDateTime(text, type); moment.isValid())
            return moment;
    for (const char* format : kDateTimeFormats)
        if (const QDateTime moment = QDateTime::fromString(text, QString::fromLatin1(format)); moment.isValid())
            return moment;
    return {};
}

// A date text in the form the list shows it (the user's locale for dates); false for another.
bool ReadShownDate(const QString& text, std::int16_t mode, double& serial) {
    // The patterns are the user locale's time, date, and date-then-time forms.
    const char* pattern = mode == CRecodageIntervalle::kTimeOnly   ? "%X"
                          : mode == CRecodageIntervalle::kDateOnly ? "%x"
                                                                   : "%x %X";
    std::istringstream in(text.toStdString());
    in.imbue(DateText::UserLocale());
    std::tm parts{};
    in >> std::get_time(&parts, pattern);
    if (in.fail())
        return false;
    in >> std::ws;
    // Trailing spaces are skipped, but any other text after the date refuses it here, so the other
    // readers in ReadDate get their turn.
    if (!in.eof())
        return false;
    if (mode == CRecodageIntervalle::kTimeOnly) {
        // A time of day is a fraction of a day with no date part: 12:00:00 gives 43200 / 86400 =
        // 0.5.
        serial = (parts.tm_hour * 3600 + parts.tm_min * 60 + parts.tm_sec) / 86400.0;
        return true;
    }
    // std::tm counts years from 1900 and months from 0, hence the offsets back to calendar
    // numbers.
    return ToSerial(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                    QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), serial);
}

// A typed date, date and time or time of day as the serial the answers hold: as the list shows
// dates, or as the interface's locale writes them; false when the text is none.
bool ReadDate(const QString& text, std::int16_t mode, double& serial) {
    // Text in the list's own form is read that way before the French formats are tried.
    if (ReadShownDate(text, mode, serial))
        return true;
    if (mode == CRecodageIntervalle::kTimeOnly) {
        const QTime time = ReadTime(text);
        if (!time.isValid())
            return false;
        // Again a fraction of a day: 06:00 gives 21600000 / 86400000 = 0.25.
        serial = time.msecsSinceStartOfDay() / 86400000.0;
        return true;
    }
    // Date-and-time mode accepts a full moment first and falls back to a date alone; date-only
    // mode skips the moment reading.
    if (mode != CRecodageIntervalle::kDateOnly) {
        if (const QDateTime moment = ReadMoment(text); moment.isValid())
            return ToSerial(moment.date(), moment.time(), serial);
    }
    // A date alone is that day at midnight.
    const QDate date = ReadDay(text);
    return date.isValid() && ToSerial(date, QTime(0, 0), serial);
}

} // namespace

CRegrouperIntervallesDlg::CRegrouperIntervallesDlg(CContexteEtude& context, CQuestionEtendue& question,
                                                   CQuestionEtendue* edited, QWidget* parent)
    : RecodeListDialog(context, question, edited, FreshRecode<CRecodageIntervalle>(context, edited),
                       QString::fromUtf8(kTitle), parent) {
    // Init is told whether no recode was edited (edited is null), the only case where the date
    // kind is taken from the question.
    Init(edited == nullptr, question);
}

void CRegrouperIntervallesDlg::Init(bool fresh, const CQuestionEtendue& question) {
    // The base holds the working recode as a CRecodage; the cast relies on the constructor having
    // given the base a CRecodageIntervalle.
    auto& recode = static_cast<CRecodageIntervalle&>(WorkingRecode());
    // A new recode of a date question compares dates as the question holds them.
    if (fresh)
        recode.SetDateType(question.EstDate() ? question.dateKind : CRecodageIntervalle::kPlainNumbers);

    m_closedLeft = new QRadioButton(QStringLiteral("[ a, b ["), this);
    m_closedRight = new QRadioButton(QStringLiteral("] a, b ]"), this);
    m_below = new QCheckBox(QStringLiteral("Moins de"), this);
    m_above = new QCheckBox(QStringLiteral("Plus de"), this);
    m_integers = new QCheckBox(QStringLiteral("Nombres entiers"), this);
    m_dateModes = {new QRadioButton(QStringLiteral("Date/heure"), this),
                   new QRadioButton(QStringLiteral("Date seulement"), this),
                   new QRadioButton(QStringLiteral("Heure seulement"), this)};
    m_percentiles = new QPushButton(QStringLiteral("&Pourcentiles..."), this);
    // Kept from becoming the dialog's default button, so Return does not open the percentile
    // prompt.
    m_percentiles->setAutoDefault(false);

    // Two separate groups keep the side buttons and the date-mode buttons exclusive, each group on
    // its own.
    auto* sides = new QButtonGroup(this);
    sides->addButton(m_closedLeft);
    sides->addButton(m_closedRight);
    auto* modes = new QButtonGroup(this);
    for (QRadioButton* button : m_dateModes)
        modes->addButton(button);

    auto* options = new QGridLayout;
    options->addWidget(m_closedLeft, 0, 0);
    options->addWidget(m_closedRight, 1, 0);
    options->addWidget(m_below, 0, 1);
    options->addWidget(m_above, 1, 1);
    options->addWidget(m_integers, 0, 2);
    // The date modes fill rows 0 to 2 of column 3; the empty column 5 takes the spare width and
    // keeps the options packed to the left.
    for (int i = 0; i < 3; ++i)
        options->addWidget(m_dateModes[static_cast<std::size_t>(i)], i, 3);
    options->addWidget(m_percentiles, 0, 4);
    options->setColumnStretch(5, 1);
    Build(options);

    // Read after the fresh case has set the date type, so that a new recode of a date question
    // shows the date modes.
    m_dateQuestion = recode.GetDateType() != CRecodageIntervalle::kPlainNumbers;
    const bool dateQuestion = m_dateQuestion;
    (recode.GetSousType() != 0 ? m_closedRight : m_closedLeft)->setChecked(true);
    m_below->setChecked(recode.GetEstMoins());
    m_above->setChecked(recode.GetEstPlus());
    m_integers->setChecked(recode.GetEstEntier());
    // Whole numbers apply only to plain numbers and the date modes only to date questions, so each
    // is hidden in the other case.
    m_integers->setVisible(!dateQuestion);
    for (std::size_t i = 0; i < m_dateModes.size(); ++i) {
        m_dateModes[i]->setVisible(dateQuestion);
        // A button's index stands for its date mode, the same mapping that DateMode reads back.
        m_dateModes[i]->setChecked(static_cast<int>(i) == recode.GetDateType());
    }
    // The answers are prepared for the current mode before the percentile button is enabled,
    // because that test counts them.
    SetSortedAnswers(RecodeValues::ForDateMode(PreparedAnswers(), DateMode()));
    m_percentiles->setEnabled(RecodeValues::PercentilesPossible(SortedAnswers().size()));

    // Signals are connected only after the initial states are set, so setting up the widgets fires
    // no OptionChanged.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(m_closedLeft), static_cast<QAbstractButton*>(m_closedRight),
                                    static_cast<QAbstractButton*>(m_below), static_cast<QAbstractButton*>(m_above),
                                    static_cast<QAbstractButton*>(m_integers)})
        connect(button, &QAbstractButton::toggled, this, [this] { OptionChanged(); });
    for (QRadioButton* button : m_dateModes)
        connect(button, &QRadioButton::toggled, this, [this](bool on) {
            // A mode switch toggles two buttons, one off and one on; reacting only to the one
            // turned on rebuilds the answers once.
            if (on)
                OnDateMode();
        });
    connect(m_percentiles, &QPushButton::clicked, this, &CRegrouperIntervallesDlg::AskPercentiles);

    std::vector<double> bounds;
    // The recode's stored bounds fill the list in their stored order.
    for (int i = 0; i < recode.DonnerNombreBornes(); ++i)
        bounds.push_back(recode.DonnerValeur(i));
    OpenEntries(bounds);
}

// The checked button's index is the mode, but only for a date question; otherwise, or when no
// button is checked, bounds are plain numbers.
std::int16_t CRegrouperIntervallesDlg::DateMode() const {
    for (std::size_t i = 0; i < m_dateModes.size(); ++i)
        if (m_dateQuestion && m_dateModes[i]->isChecked())
            return static_cast<std::int16_t>(i);
    return CRecodageIntervalle::kPlainNumbers;
}

void CRegrouperIntervallesDlg::OnDateMode() {
    // The answers are converted again for the new mode before RefreshEntries runs, so the entries
    // and the later counts use the same mode.
    SetSortedAnswers(RecodeValues::ForDateMode(PreparedAnswers(), DateMode()));
    RefreshEntries();
}

void CRegrouperIntervallesDlg::AskPercentiles() {
    const int n = static_cast<int>(SortedAnswers().size());
    // The same test that enabled the button is made again, because a change of date mode can
    // change the answers without updating the button.
    if (!RecodeValues::PercentilesPossible(static_cast<std::size_t>(n)))
        return;
    QInputDialog prompt(this);
    prompt.setWindowTitle(QStringLiteral("Pourcentiles"));
    prompt.setInputMode(QInputDialog::IntInput);
    prompt.setLabelText(QString::fromStdString(StringTable::Text(StringTable::kNombreIntervallesDesire)));
    // Asks for between 2 and n - 1 intervals: with 10 answers the prompt accepts 2 to 9, starting
    // at 2.
    prompt.setIntRange(2, n - 1);
    prompt.setIntValue(2);
    if (prompt.exec() != QDialog::Accepted)
        return;
    {
        // The options are set without signals, so OptionChanged does not run for each one before
        // the new bounds are in place; percentile bounds get open classes at both ends and
        // intervals closed on the left.
        const QSignalBlocker quietBelow(m_below);
        const QSignalBlocker quietAbove(m_above);
        const QSignalBlocker quietLeft(m_closedLeft);
        const QSignalBlocker quietRight(m_closedRight);
        m_below->setChecked(true);
        m_above->setChecked(true);
        m_closedLeft->setChecked(true);
        m_closedRight->setChecked(false);
    }
    SetEntries(RecodeValues::PercentileBounds(SortedAnswers(), prompt.intValue()));
}

QString CRegrouperIntervallesDlg::EntryText(double value) const {
    const std::int16_t mode = DateMode();
    // In a date mode a bound is formatted as a date, date and time, or time of day, by that mode.
    if (mode != CRecodageIntervalle::kPlainNumbers)
        return QString::fromStdString(DateText::Format(value, mode));
    // A bound shows to its last digit, as it is stored.
    return QString::fromStdString(DecimalSeparator::ShowG(value, 15));
}

bool CRegrouperIntervallesDlg::ReadEntry(const QString& text, double& value) const {
    const std::int16_t mode = DateMode();
    if (mode != CRecodageIntervalle::kPlainNumbers) {
        // A text that neither date reading accepts raises the invalid-date warning and returns
        // false.
        if (ReadDate(text, mode, value))
            return true;
        Warn(Message(StringTable::kDateNonValide));
        return false;
    }
    QString typed = text;
    // A decimal comma is read as a point: 2,5 becomes 2.5 before EstDouble parses it.
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    if (CStaticTools::EstDouble(typed.toStdString(), value))
        return true;
    Warn(Message(StringTable::kEntrerUnNombre));
    return false;
}

void CRegrouperIntervallesDlg::FillRecode(CRecodage& recode) const {
    auto& intervals = static_cast<CRecodageIntervalle&>(recode);
    // Sub-type 1 means closed on the right, 0 closed on the left.
    intervals.SetSousType(m_closedRight->isChecked() ? 1 : 0);
    // A date question never stores whole numbers, whatever its hidden box says.
    intervals.SetEstEntier(!m_dateQuestion && m_integers->isChecked());
    intervals.SetEstPlus(m_above->isChecked());
    intervals.SetEstMoins(m_below->isChecked());
    intervals.SetDateType(DateMode());
    // The stored bounds are cleared first, so the list's entries replace them in list order rather
    // than being added to them.
    intervals.ViderValeurs();
    for (const double bound : Entries())
        intervals.AjouterValeur(bound);
}

void CRegrouperIntervallesDlg::Preview(const CRecodage& recode, std::vector<std::string>& captions,
                                       std::vector<long>& counts) const {
    const auto& intervals = static_cast<const CRecodageIntervalle&>(recode);
    // Captions and counts come from the recode being previewed, not from the widgets; the counts
    // use the answers as prepared for the current date mode.
    captions = RecodeValues::IntervalCaptions(intervals);
    counts = RecodeValues::IntervalCounts(SortedAnswers(), intervals);
}
