/*
 * Writes the rows of one level into the response tables of an open questionnaire database. The
 * constructor picks the level's first table, which is table 1 or the levelTable of the kind-2
 * question with the given code. It collects every table that the level's kind-1 questions answer
 * into, opens one recordset per table with its key field indexes, and maps each column name to a
 * table and a field. CheckAnswer tests a code against the answer's question before insertion.
 * Insert then adds one record to every table: the keys are copied into each record, and every
 * other value goes only to its own table.
 */
#include "tools/qesbuild/RecordWriter.h"

#include "app/StringTable.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "platform/questionnaire/DBStructure.h"
#include "platform/questionnaire/Questionnaire.h"
#include "tools/qesbuild/FixtureError.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <stdexcept>

namespace qesbuild {

namespace {

// Special answer codes accepted by CheckAnswer besides the modality codes, under the conditions
// given there.
constexpr long long kNoAnswerCode = -1;
constexpr long long kNotAskedCode = -2;
constexpr long long kOtherCode = -3;
// Fields allowed only at the first level, without being keys or answers.
constexpr const char* kInterviewFields[] = {"CodeEnqueteur", "DebutInterview", "FinInterview", "LanguageId",
                                            "Completed"};

// "code;order" read back; none when the name is not of that form.
std::optional<std::pair<std::int32_t, int>> AnswerField(const std::string& name) {
    // "12;3" gives (12, 3), while "12;", ";3", "12;3x" and "12" give none; a signed code such as
    // "-5;1" is read as well.
    const auto semicolon = name.find(';');
    if (semicolon == std::string::npos)
        return std::nullopt;
    std::int32_t code = 0;
    int order = 0;
    const char* begin = name.data();
    const char* middle = begin + semicolon;
    const char* end = begin + name.size();
    const auto codeRead = std::from_chars(begin, middle, code);
    const auto orderRead = std::from_chars(middle + 1, end, order);
    // Each part must be consumed whole, so trailing characters or empty parts reject the name.
    if (codeRead.ec != std::errc() || codeRead.ptr != middle || orderRead.ec != std::errc() ||
        orderRead.ptr != end || semicolon == 0 || middle + 1 == end)
        return std::nullopt;
    return std::make_pair(code, order);
}

// Counts consecutive key fields from 1: if keys 1 and 2 exist and key 3 does not, the count is 2,
// even if a key 4 exists.
int KeyCountOf(const db::Database& database, int table) {
    int count = 0;
    while (
        database.fieldExists(CDBStructure::ResponseTableName(table), CDBStructure::KeyFieldName(count + 1)))
        ++count;
    return count;
}

} // namespace

RecordWriter::RecordWriter(db::Database& database, const CQuestionnaire& questionnaire,
                           std::optional<std::int32_t> loopCode, const std::vector<std::string>& columns) {
    // The level: its first table, and every table its questions' answers lie in.
    int levelTable = 1;
    if (loopCode) {
        const auto loop = std::find_if(questionnaire.questions.begin(), questionnaire.questions.end(),
                                       [&](const auto& q) { return q->kind == 2 && q->code == *loopCode; });
        if (loop == questionnaire.questions.end())
            throw std::invalid_argument(
                FixtureMessage(StringTable::kFixtureBoucleInconnue, {std::to_string(*loopCode)}));
        if ((*loop)->loopWithoutLevel)
            throw std::invalid_argument(
                FixtureMessage(StringTable::kFixtureBoucleSansNiveau, {std::to_string(*loopCode)}));
        levelTable = (*loop)->levelTable;
    }
    // A set, so each table is opened once, in ascending number order, and the level table is
    // always included.
    std::set<int> numbers{levelTable};
    for (const auto& question : questionnaire.questions) {
        if (question->kind != 1 || question->levelTable != levelTable)
            continue;
        numbers.insert(question->responseTable);
        numbers.insert(question->tablePerOrder.begin(), question->tablePerOrder.end());
    }
    // The key count comes from the level table, but each recordset looks up its own key field
    // indexes by name.
    keyCount_ = KeyCountOf(database, levelTable);
    for (int number : numbers) {
        Table table;
        table.number = number;
        table.records = std::make_unique<db::Recordset>(database, CDBStructure::ResponseTableName(number));
        for (int key = 1; key <= keyCount_; ++key)
            table.keyFields.push_back(table.records->fieldIndex(CDBStructure::KeyFieldName(key)));
        tables_.push_back(std::move(table));
    }
    // Every number reached below is either levelTable or one collected into numbers above, so the
    // search always finds it.
    const auto tableIndex = [&](int number) {
        return static_cast<std::size_t>(
            std::find_if(tables_.begin(), tables_.end(), [&](const Table& t) { return t.number == number; }) -
            tables_.begin());
    };

    for (const std::string& name : columns) {
        Column column;
        column.name = name;
        int number = levelTable;
        bool found = false;
        for (int key = 1; key <= keyCount_ && !found; ++key) {
            if (name == CDBStructure::KeyFieldName(key)) {
                column.keyPosition = key;
                found = true;
            }
        }
        // "Ordre" is accepted only when the level has more than one key, and it stays in the level
        // table.
        if (!found && name == "Ordre" && keyCount_ > 1)
            found = true;
        if (!found && levelTable == 1)
            found = std::find(std::begin(kInterviewFields), std::end(kInterviewFields), name) !=
                    std::end(kInterviewFields);
        if (!found) {
            const auto answer = AnswerField(name);
            if (!answer)
                throw std::invalid_argument(FixtureMessage(StringTable::kFixtureChampInconnu, {name}));
            const auto question =
                std::find_if(questionnaire.questions.begin(), questionnaire.questions.end(),
                             [&](const auto& q) { return q->kind == 1 && q->code == answer->first; });
            if (question == questionnaire.questions.end())
                throw std::invalid_argument(FixtureMessage(StringTable::kFixtureChampSansQuestion,
                                                           {name, std::to_string(answer->first)}));
            const CQuestion& q = **question;
            if (q.levelTable != levelTable)
                throw std::invalid_argument(
                    FixtureMessage(StringTable::kFixtureChampAutreNiveau, {name, q.name}));
            // Order 0 addresses the question's responseTable. Orders 1 to answerCount use
            // tablePerOrder when it has that entry: "12;2" goes to tablePerOrder[1] if there are
            // two or more entries, and to responseTable otherwise.
            if (answer->second < 0 || answer->second > q.answerCount)
                throw std::invalid_argument(FixtureMessage(StringTable::kFixtureChampOrdre,
                                                           {name, q.name, std::to_string(q.answerCount)}));
            const auto order = static_cast<std::size_t>(answer->second);
            // Only answers with order 1 or more of a question with modalities get their codes
            // checked by CheckAnswer.
            if (order >= 1 && q.EstAModalite())
                column.closed = &q;
            number =
                order >= 1 && order <= q.tablePerOrder.size() ? q.tablePerOrder[order - 1] : q.responseTable;
        }
        column.table = tableIndex(number);
        db::Recordset& records = *tables_[column.table].records;
        // The field index and its type come from the recordset of the table chosen for this
        // column.
        column.field = records.fieldIndex(name);
        column.type = records.fields()[static_cast<std::size_t>(column.field)].type;
        columns_.push_back(std::move(column));
    }
    // Every key of the level must be a column, whatever the order of columns; a missing one
    // rejects the whole header.
    for (int key = 1; key <= keyCount_; ++key) {
        const bool given = std::any_of(columns_.begin(), columns_.end(),
                                       [&](const Column& c) { return c.keyPosition == key; });
        if (!given)
            throw std::invalid_argument(
                FixtureMessage(StringTable::kFixtureCleManquante, {CDBStructure::KeyFieldName(key)}));
    }
}

RecordWriter::~RecordWriter() = default;

void RecordWriter::CheckAnswer(std::size_t column, const db::Value& value) const {
    const CQuestion* question = columns_[column].closed;
    // Columns that are not closed answers, and empty cells, pass without a check.
    if (question == nullptr || value.isNull())
        return;
    const long long code = value.toInteger();
    // Accepted codes are: -2 always, -1 when the question has a no-answer, -3 when it is
    // semi-open, any modality code, and, for a semi-open question, the negated id of each
    // semi-open answer (id 4 allows -4).
    bool counted = code == kNotAskedCode || (code == kNoAnswerCode && question->hasNoAnswer != 0) ||
                   (code == kOtherCode && question->semiOpen);
    for (const auto& modality : question->modalities)
        counted = counted || modality->code == code;
    for (const CSemiOpen& semiOpen : question->semiOpens)
        counted = counted || (question->semiOpen && -static_cast<long long>(semiOpen.id) == code);
    if (!counted)
        throw std::invalid_argument(
            FixtureMessage(StringTable::kFixtureCodeSansModalite, {std::to_string(code), question->name}));
}

void RecordWriter::Insert(const std::vector<db::Value>& row) {
    // Thrown as DbException so that WriteFixture reports it at the row's line, like other
    // insertion faults.
    if (row.size() != columns_.size())
        throw db::DbException("RecordWriter::Insert",
                              FixtureMessage(StringTable::kFixtureValeursChamps,
                                             {std::to_string(row.size()), std::to_string(columns_.size())}));
    // One record per table for every row, so a table with no column of its own still gets a record
    // holding only the keys.
    for (std::size_t t = 0; t < tables_.size(); ++t) {
        Table& table = tables_[t];
        table.records->addNew();
        for (std::size_t c = 0; c < columns_.size(); ++c) {
            const Column& column = columns_[c];
            if (column.keyPosition > 0) {
                // A missing key stops the row, since every table's record needs all keys.
                if (row[c].isNull())
                    throw db::DbException("RecordWriter::Insert",
                                          FixtureMessage(StringTable::kFixtureCleVide, {column.name}));
                table.records->setValue(table.keyFields[static_cast<std::size_t>(column.keyPosition - 1)],
                                        row[c]);
            } else if (column.table == t) {
                table.records->setValue(column.field, row[c]);
            }
        }
        // Each table's record is written as soon as it is filled, inside the writer's transaction.
        table.records->update();
    }
}

} // namespace qesbuild
