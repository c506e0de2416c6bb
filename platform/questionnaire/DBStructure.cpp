/*
 * Reads and writes a questionnaire's structure in a database file, and plans the response tables
 * that will hold its answers. CDBStructure keeps one open db::Database; each public operation
 * first needs the file open (or opens it read-write), then runs its work through Run, which turns
 * any exception into a false return with errorText_ set, and each write happens in one
 * transaction. Readers build their results aside and hand them to the questionnaire only at the
 * end, so a failure leaves it as it was. LireQuestions must come before LireModalites and
 * LireModalitesSemiOuvertes, which match their rows to the loaded questions by position.
 * VerifyResponseStructure runs a ResponsePlan over the questions, creates or completes the
 * response tables, then stores the chosen table numbers in the file and in the questions.
 */
#include "platform/questionnaire/DBStructure.h"

#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/files/FileError.h"
#include "platform/files/RegularFile.h"
#include "platform/questionnaire/Questionnaire.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <system_error>

namespace {

using db::FieldType;

// Process-wide pair returned by GetNewestFileVersion and replaced by SetNewestFileVersion; no
// check in this file reads it, since reading and creation are bounded by kOldestVersion and
// kNewestReadableVersion instead.
int gNewestMajor = 4;
int gNewestMinor = 4;

// A version number is major * 100 + minor, as LirePropriete computes it: MajorVersion 4 and
// MinorVersion 5 give 405, which lies within the accepted range 400 to 405.
constexpr int kOldestVersion = 400;
constexpr int kNewestReadableVersion = 405;
constexpr int kFirstVersionWithLanguages = 401;
// Name of the unique index built over each keyed table's key fields; OrderedTable selects it so
// that records come back in key order.
constexpr const char* kPrimaryKey = "PrimaryKey";

// The structure tables, declared once: their fields in order and the fields of their primary
// index. The "Language" table exists from version 401 on.
struct StructureTable {
    const char* name;
    std::vector<db::FieldDefinition> fields;
    // Fields of the primary index, in index order; an empty list (the "Questionnaire" table) means
    // DefinitionOf builds no index, so that table is never opened through OrderedTable.
    std::vector<const char*> key;
    // CreateDatabase creates the table only when the requested version is at least this one, so a
    // 400 file gets no "Language" table.
    int firstVersion;
};

const std::vector<StructureTable>& StructureTables() {
    // Built on the first call; the order of this list is the order in which CreateDatabase creates
    // the tables and DoSaveQuestionnaire clears them.
    static const std::vector<StructureTable> tables = {
        {"Questionnaire",
         {{"Name", FieldType::Text, 255},
          {"MajorVersion", FieldType::Integer},
          {"MinorVersion", FieldType::Integer},
          {"Language", FieldType::Long},
          {"IsLevelLink", FieldType::Boolean}},
         {},
         kOldestVersion},
        {"Language",
         {{"Position", FieldType::Integer}, {"LanguageId", FieldType::Long}, {"Name", FieldType::Text, 255}},
         {"Position"},
         kFirstVersionWithLanguages},
        {"QuestionClass",
         {{"Position", FieldType::Integer}, {"Code", FieldType::Long}, {"Name", FieldType::Text, 255}},
         {"Position"},
         kOldestVersion},
        {"Version",
         {{"Position", FieldType::Integer}, {"Code", FieldType::Long}, {"Name", FieldType::Text, 255}},
         {"Position"},
         kOldestVersion},
        {"Question",
         {{"Position", FieldType::Long},
          {"Code", FieldType::Long},
          {"Name", FieldType::Text, 255},
          {"Depth", FieldType::Integer},
          {"Kind", FieldType::Integer},
          {"ClassAttribute", FieldType::Integer},
          {"Type", FieldType::Integer},
          {"TypeFlag", FieldType::Boolean},
          {"DateKind", FieldType::Integer},
          {"QuestionClass", FieldType::Long},
          {"AnswerCount", FieldType::Integer},
          {"MultipleAnswers", FieldType::Boolean},
          {"HasNoAnswer", FieldType::Long},
          {"Ranking", FieldType::Long},
          {"LowerBound", FieldType::Double},
          {"UpperBound", FieldType::Double},
          {"ResponseTable", FieldType::Long},
          {"LevelTable", FieldType::Long},
          {"InUse", FieldType::Boolean},
          {"InUseForAnalysis", FieldType::Boolean},
          {"SemiOpen", FieldType::Boolean},
          {"LoopWithoutLevel", FieldType::Boolean},
          {"LoopSharesLevel", FieldType::Boolean},
          {"SharedLevelCode", FieldType::Long},
          {"ExpandIterations", FieldType::Boolean}},
         {"Position"},
         kOldestVersion},
        {"AnswerTable",
         {{"Question", FieldType::Long},
          {"AnswerOrder", FieldType::Integer},
          {"TableNumber", FieldType::Long}},
         {"Question", "AnswerOrder"},
         kOldestVersion},
        {"QuestionCaption",
         {{"Question", FieldType::Long},
          {"LanguageId", FieldType::Long},
          {"ShortCaption", FieldType::Memo},
          {"LongCaption", FieldType::Memo}},
         {"Question", "LanguageId"},
         kOldestVersion},
        {"Modalite",
         {{"Question", FieldType::Long},
          {"Position", FieldType::Integer},
          {"Code", FieldType::Long},
          {"Value", FieldType::Double}},
         {"Question", "Position"},
         kOldestVersion},
        {"ModaliteCaption",
         {{"Question", FieldType::Long},
          {"Modalite", FieldType::Integer},
          {"LanguageId", FieldType::Long},
          {"Caption", FieldType::Memo}},
         {"Question", "Modalite", "LanguageId"},
         kOldestVersion},
        {"SemiOpen",
         {{"Question", FieldType::Long},
          {"Position", FieldType::Integer},
          {"Id", FieldType::Long},
          {"Kind", FieldType::Integer},
          {"ModaliteCode", FieldType::Long}},
         {"Question", "Position"},
         kOldestVersion},
        {"SemiOpenCaption",
         {{"Question", FieldType::Long},
          {"SemiOpen", FieldType::Integer},
          {"LanguageId", FieldType::Long},
          {"Caption", FieldType::Memo}},
         {"Question", "SemiOpen", "LanguageId"},
         kOldestVersion},
        {"Interviewer",
         {{"Position", FieldType::Long},
          {"Code", FieldType::Long},
          {"Name", FieldType::Text, 255},
          {"Text", FieldType::Text, 255}},
         {"Position"},
         kOldestVersion},
    };
    return tables;
}

// Turns a declaration into the db definition: the fields as declared and, for a table with a key,
// one index named kPrimaryKey over the key fields in their listed order, built with the same flags
// CreateOrCompleteTable uses for response tables.
db::TableDefinition DefinitionOf(const StructureTable& table) {
    db::TableDefinition definition{table.name, table.fields, {}};
    if (!table.key.empty()) {
        db::IndexDefinition index{kPrimaryKey, {}, true, true};
        for (const char* field : table.key)
            index.fields.push_back({field, false});
        definition.indexes.push_back(std::move(index));
    }
    return definition;
}

// A recordset walking a table in primary-key order.
class OrderedTable {
public:
    // Selecting the primary index is what makes the walk ordered: "Question" comes back by
    // Position, "AnswerTable" by Question then AnswerOrder, and the readers below rely on that
    // order to number questions and items.
    OrderedTable(db::Database& database, const char* table) : records_(database, table) {
        records_.setCurrentIndex(kPrimaryKey);
    }
    // operator* gives the recordset to helpers that take a db::Recordset reference, such as
    // WholeField and ReadQuestion; operator-> serves the calls on the walk itself.
    db::Recordset& operator*() { return records_; }
    db::Recordset* operator->() { return &records_; }

private:
    db::Recordset records_;
};

// Empties a table by stepping through every record and deleting it; the save paths call it before
// writing so that a save replaces the table's rows instead of adding to them.
void DeleteEveryRecord(db::Database& database, const char* table) {
    db::Recordset records(database, table);
    while (!records.isEOF()) {
        records.deleteCurrent();
        records.moveNext();
    }
}

// Every inconsistency found in a file is raised as a DbException under the operation
// "CDBStructure"; Run catches it and keeps its cause() as the error text.
[[noreturn]] void Corrupt(const std::string& text) {
    throw db::DbException("CDBStructure", text);
}

// A whole-number field of a structure table, Null reading as 0. A fraction would be rounded and
// a number beyond the model's field cut to its 16 or 32 bits: either would read the file as
// another questionnaire than the one it holds, so the file is refused instead.
long long WholeField(const db::Recordset& records, std::string_view field,
                     long long minimum = std::numeric_limits<long long>::min(),
                     long long maximum = std::numeric_limits<long long>::max()) {
    // The stored value is checked rather than a converted one, so that the conversion cannot hide
    // a fraction. Null returns 0 before the range test, so a Null field passes even when 0 lies
    // outside the bounds. Examples: 3.5 fails the Exact test and is refused; 70000 under the int16
    // bounds is refused as above 32767.
    const db::Value stored = records.storedValue(field);
    if (stored.isNull())
        return 0;
    long long number = 0;
    if (stored.toWholeNumber(number) != db::Value::Whole::Exact || number < minimum || number > maximum)
        Corrupt("la valeur « " + stored.toText() + " » du champ « " + std::string(field) + " » de la table « " +
                records.table() + " » n'est pas un nombre entier de " + std::to_string(minimum) + " à " +
                std::to_string(maximum));
    return number;
}

// The bounds come from the target type, so the static_cast that follows can never change the
// number: AsUInt16 accepts 0 to 65535 and refuses -1 rather than turning it into 65535.
template <class Integer> Integer AsWhole(const db::Recordset& records, std::string_view field) {
    return static_cast<Integer>(WholeField(records, field, std::numeric_limits<Integer>::min(),
                                           std::numeric_limits<Integer>::max()));
}
std::int16_t AsInt16(const db::Recordset& records, std::string_view field) {
    return AsWhole<std::int16_t>(records, field);
}
std::int32_t AsInt32(const db::Recordset& records, std::string_view field) {
    return AsWhole<std::int32_t>(records, field);
}
std::uint16_t AsUInt16(const db::Recordset& records, std::string_view field) {
    return AsWhole<std::uint16_t>(records, field);
}

// The position in "Question" of each question of the questionnaire, in order; the file must hold
// exactly the questionnaire's questions.
std::map<long long, std::size_t> QuestionIndexByPosition(db::Database& database,
                                                         const CQuestionnaire& questionnaire) {
    // Maps each Position in "Question" to its rank in key order, the same order LireQuestions used
    // to build questionnaire.questions, so the rank is the index of the matching question.
    // Positions 10, 20, 30 give {10:0, 20:1, 30:2}.
    std::map<long long, std::size_t> indexes;
    OrderedTable questions(database, "Question");
    for (; !questions->isEOF(); questions->moveNext())
        indexes.emplace(WholeField(*questions, "Position"), indexes.size());
    // Without this count check an index could point past the end of questionnaire.questions when
    // the file holds more rows than the questions that were loaded.
    if (indexes.size() != questionnaire.questions.size())
        Corrupt("le questionnaire ne correspond pas aux questions du fichier (" +
                std::to_string(indexes.size()) + " questions dans le fichier, " +
                std::to_string(questionnaire.questions.size()) + " lues)");
    return indexes;
}

// Resolves the question that a row of a child table designates by its Position; a Position with no
// question refuses the file and names the table that holds the bad row.
CQuestion& QuestionAt(const CQuestionnaire& questionnaire, const std::map<long long, std::size_t>& indexes,
                      long long position, const char* table) {
    const auto found = indexes.find(position);
    if (found == indexes.end())
        Corrupt(std::string("la table « ") + table + " » désigne la question " + std::to_string(position) +
                " qui n'existe pas");
    return *questionnaire.questions[found->second];
}

// A Null caption leaves its language out of the map instead of storing an empty text, so a later
// save writes no caption for that language.
void ReadCaption(const db::Recordset& records, const char* field, std::int32_t language,
                 std::map<std::int32_t, std::string>& captions) {
    const db::Value text = records.value(field);
    if (!text.isNull())
        captions[language] = text.toText();
}

// Writes one row per language found in either map; std::set visits them in ascending order. With
// short {1:"A", 2:"B"} and long {2:"C"}, language 1 gets a row with only ShortCaption "A",
// language 2 a row with "B" and "C".
void WriteCaptions(db::Recordset& records, long long question,
                   const std::map<std::int32_t, std::string>& shortCaptions,
                   const std::map<std::int32_t, std::string>& longCaptions) {
    std::set<std::int32_t> languages;
    for (const auto& [language, text] : shortCaptions)
        languages.insert(language);
    for (const auto& [language, text] : longCaptions)
        languages.insert(language);
    for (std::int32_t language : languages) {
        records.addNew();
        records.setValue("Question", question);
        records.setValue("LanguageId", language);
        if (const auto text = shortCaptions.find(language); text != shortCaptions.end())
            records.setValue("ShortCaption", text->second);
        if (const auto text = longCaptions.find(language); text != longCaptions.end())
            records.setValue("LongCaption", text->second);
        records.update();
    }
}

// One caption row per language, keyed by the question's position, the item's position under
// itemField ("Modalite" or "SemiOpen") and the language, the three key fields of ModaliteCaption
// and SemiOpenCaption.
void WriteItemCaptions(db::Recordset& records, long long question, const char* itemField, long long item,
                       const std::map<std::int32_t, std::string>& captions) {
    for (const auto& [language, text] : captions) {
        records.addNew();
        records.setValue("Question", question);
        records.setValue(itemField, item);
        records.setValue("LanguageId", language);
        records.setValue("Caption", text);
        records.update();
    }
}

// Stores the scalar fields of one question under the given Position; ReadQuestion reads the same
// fields back. The per-order table numbers, captions, modalities and semi-open answers go to their
// own tables, written by DoSaveQuestionnaire.
void WriteQuestion(db::Recordset& records, long long position, const CQuestion& q) {
    records.addNew();
    records.setValue("Position", position);
    records.setValue("Code", q.code);
    records.setValue("Name", q.name);
    records.setValue("Depth", q.depth);
    records.setValue("Kind", q.kind);
    records.setValue("ClassAttribute", q.classAttribute);
    records.setValue("Type", q.type);
    records.setValue("TypeFlag", q.typeFlag);
    records.setValue("DateKind", q.dateKind);
    records.setValue("QuestionClass", q.questionClass);
    records.setValue("AnswerCount", q.answerCount);
    records.setValue("MultipleAnswers", q.multipleAnswers);
    records.setValue("HasNoAnswer", q.hasNoAnswer);
    records.setValue("Ranking", q.ranking);
    records.setValue("LowerBound", q.lowerBound);
    records.setValue("UpperBound", q.upperBound);
    records.setValue("ResponseTable", q.responseTable);
    records.setValue("LevelTable", q.levelTable);
    records.setValue("InUse", q.inUse);
    records.setValue("InUseForAnalysis", q.inUseForAnalysis);
    records.setValue("SemiOpen", q.semiOpen);
    records.setValue("LoopWithoutLevel", q.loopWithoutLevel);
    records.setValue("LoopSharesLevel", q.loopSharesLevel);
    records.setValue("SharedLevelCode", q.sharedLevelCode);
    records.setValue("ExpandIterations", q.expandIterations);
    records.update();
}

// Integer fields go through AsInt16, AsInt32 or AsUInt16 so that a value the model's field cannot
// hold refuses the file; text, boolean and double fields are read through value() unchecked.
// Position is not kept on the question: the caller tracks it.
std::unique_ptr<CQuestion> ReadQuestion(const db::Recordset& records) {
    auto q = std::make_unique<CQuestion>();
    q->code = AsInt32(records, "Code");
    q->name = records.value("Name").toText();
    q->depth = AsInt16(records, "Depth");
    q->kind = AsInt16(records, "Kind");
    q->classAttribute = AsInt16(records, "ClassAttribute");
    q->type = AsInt16(records, "Type");
    q->typeFlag = records.value("TypeFlag").toBool();
    q->dateKind = AsInt16(records, "DateKind");
    q->questionClass = AsInt32(records, "QuestionClass");
    q->answerCount = AsInt16(records, "AnswerCount");
    q->multipleAnswers = records.value("MultipleAnswers").toBool();
    q->hasNoAnswer = AsInt32(records, "HasNoAnswer");
    q->ranking = AsInt32(records, "Ranking");
    q->lowerBound = records.value("LowerBound").toDouble();
    q->upperBound = records.value("UpperBound").toDouble();
    q->responseTable = AsUInt16(records, "ResponseTable");
    q->levelTable = AsUInt16(records, "LevelTable");
    q->inUse = records.value("InUse").toBool();
    q->inUseForAnalysis = records.value("InUseForAnalysis").toBool();
    q->semiOpen = records.value("SemiOpen").toBool();
    q->loopWithoutLevel = records.value("LoopWithoutLevel").toBool();
    q->loopSharesLevel = records.value("LoopSharesLevel").toBool();
    q->sharedLevelCode = AsInt32(records, "SharedLevelCode");
    q->expandIterations = records.value("ExpandIterations").toBool();
    return q;
}

// ---------------------------------------------------------------------------------------------
// Where the answers go: the response tables and the table of every answer order.

// The answer fields' type by question type; order 0 (the entry duration) is always Long.
FieldType AnswerFieldType(std::int16_t questionType) {
    struct TypeOfAnswers {
        std::int16_t questionType;
        FieldType fieldType;
    };
    // Question types absent from this table fall back to Long, as does the field for order 0 in
    // PlaceAnswers whatever the type.
    static constexpr TypeOfAnswers kTypes[] = {
        {1, FieldType::Long},   {6, FieldType::Long}, {7, FieldType::Long},
        {5, FieldType::Double}, {3, FieldType::Date}, {4, FieldType::Memo},
    };
    for (const TypeOfAnswers& entry : kTypes)
        if (entry.questionType == questionType)
            return entry.fieldType;
    return FieldType::Long;
}

const std::vector<db::FieldDefinition>& InterviewFields() {
    // Per-interview fields, added only to response table 1 right after its key field; NewTable
    // appends them when it numbers a table 1.
    static const std::vector<db::FieldDefinition> fields = {
        {"CodeEnqueteur", FieldType::Long}, {"DebutInterview", FieldType::Date},
        {"FinInterview", FieldType::Date},  {"LanguageId", FieldType::Long},
        {"Completed", FieldType::Boolean},
    };
    return fields;
}

// One response table to create: it is named ResponseTableName(number) and keyed by the fields
// KeyFieldName(1) to KeyFieldName(keyCount).
struct PlannedTable {
    int number = 0;
    // One more than the depth of its level: the top level has one key, a loop level at depth 1 two
    // keys, and so on.
    int keyCount = 1;
    std::vector<db::FieldDefinition> fields; // keys and fixed fields first
};

// Where one question's answers go; both numbers default to table 1, the first table of the top
// level.
struct Placement {
    std::uint16_t responseTable = 1;
    std::uint16_t levelTable = 1;
    // Left empty when every answer order shares responseTable; otherwise one table number per
    // order, order 1 first.
    std::vector<std::uint16_t> tablePerOrder;
};

// Works out in memory, without touching the database, which table each answer field goes into.
// Tables are numbered from 1 in the order they are opened, levels are the top level and each loop
// level, and placements lines up with questionnaire.questions.
class ResponsePlan {
public:
    std::vector<PlannedTable> tables;
    std::vector<Placement> placements; // one per question, in order

    explicit ResponsePlan(const CQuestionnaire& questionnaire) {
        // The top level starts with table 1, one key, which NewTable also gives the interview
        // fields.
        levels_.push_back({0, {NewTable(1)}});
        PlanItems(questionnaire);
    }

private:
    // A nesting level of answers: depth 0 is the top level, each loop level is one deeper than the
    // level enclosing it.
    struct Level {
        int depth;
        // Only the last table of a level is ever filled; earlier ones are never returned to, even
        // after a new table is opened.
        std::vector<std::size_t> tables; // indexes in `tables`, the last one being filled
    };
    // A loop still open while its items are being planned: itemDepth is the loop item's own depth,
    // level the level its items answer at.
    struct OpenLoop {
        std::int16_t itemDepth;
        std::size_t level;
    };

    // Builds the key fields first, then "Ordre" for tables below the top level, then the interview
    // fields for table 1. keyCount 2 gives Cle1, Cle2, Ordre; table 1 with keyCount 1 gives Cle1
    // followed by the five interview fields.
    std::size_t NewTable(int keyCount) {
        PlannedTable table;
        table.number = static_cast<int>(tables.size()) + 1;
        table.keyCount = keyCount;
        for (int key = 1; key <= keyCount; ++key)
            table.fields.push_back({CDBStructure::KeyFieldName(key), FieldType::Long});
        if (keyCount > 1)
            table.fields.push_back({"Ordre", FieldType::Integer});
        if (table.number == 1)
            table.fields.insert(table.fields.end(), InterviewFields().begin(), InterviewFields().end());
        tables.push_back(std::move(table));
        return tables.size() - 1;
    }

    std::uint16_t FirstTableNumber(std::size_t level) const {
        // A level's first table is the one that stands for the level in levelTable and as a
        // question's default responseTable, even when its answers overflow into later tables.
        return static_cast<std::uint16_t>(tables[levels_[level].tables.front()].number);
    }

    // The table of the level with room for `count` more fields.
    PlannedTable& TableWithRoom(std::size_t level, int count) {
        // When the last table's fields plus count would exceed kMaxFieldsPerTable, a new table
        // with depth + 1 keys is opened for the level, so a group asked for together is never
        // split across two tables.
        Level& current = levels_[level];
        if (static_cast<int>(tables[current.tables.back()].fields.size()) + count >
            CDBStructure::kMaxFieldsPerTable)
            current.tables.push_back(NewTable(current.depth + 1));
        return tables[current.tables.back()];
    }

    // Returns the level a loop's items answer at. A loop sharing the level of another loop code
    // already met reuses that level; else a loop whose own code was met reuses its own; else a new
    // level one deeper than the enclosing one is opened. A top-level loop gets depth 1 and a table
    // with two keys.
    std::size_t LevelOfLoop(const CQuestion& loop, std::size_t enclosing) {
        if (loop.loopSharesLevel && loop.sharedLevelCode != 0) {
            if (const auto shared = loopLevels_.find(loop.sharedLevelCode); shared != loopLevels_.end())
                return shared->second;
        }
        if (const auto same = loopLevels_.find(loop.code); same != loopLevels_.end())
            return same->second;
        const int depth = levels_[enclosing].depth + 1;
        levels_.push_back({depth, {NewTable(depth + 1)}});
        loopLevels_.emplace(loop.code, levels_.size() - 1);
        return levels_.size() - 1;
    }

    void PlaceAnswers(const CQuestion& question, std::size_t level, Placement& placement) {
        // Answer field names are built from the code alone, so two questions with one code would
        // write to the same fields; the plan refuses that instead.
        if (!answerCodes_.insert(question.code).second)
            Corrupt("deux questions portent le code " + std::to_string(question.code) +
                    " : leurs réponses iraient dans les mêmes champs");
        const FieldType type = AnswerFieldType(question.type);
        // Asking for two slots keeps the order-0 field and the first answer in one table, which is
        // responseTable.
        PlannedTable& first = TableWithRoom(level, question.answerCount >= 1 ? 2 : 1);
        first.fields.push_back({CDBStructure::AnswerFieldName(question.code, 0), FieldType::Long});
        placement.responseTable = static_cast<std::uint16_t>(first.number);
        std::vector<std::uint16_t> perOrder;
        if (question.answerCount >= 1) {
            // Example: code 12 with answerCount 3 gives "12;0" (Long) and "12;1" here, then "12;2"
            // and "12;3" each in the last table with room at the level.
            first.fields.push_back({CDBStructure::AnswerFieldName(question.code, 1), type});
            perOrder.push_back(placement.responseTable);
        }
        for (int order = 2; order <= question.answerCount; ++order) {
            PlannedTable& table = TableWithRoom(level, 1);
            table.fields.push_back({CDBStructure::AnswerFieldName(question.code, order), type});
            perOrder.push_back(static_cast<std::uint16_t>(table.number));
        }
        // The per-order list is kept only when at least one order lies outside responseTable;
        // otherwise readers fall back to responseTable, as LireQuestions fills missing orders with
        // it.
        const bool spread = std::any_of(perOrder.begin(), perOrder.end(), [&](std::uint16_t table) {
            return table != placement.responseTable;
        });
        if (spread)
            placement.tablePerOrder = std::move(perOrder);
    }

    // Walks the items in order and follows loops by depth: a loop stays open for items deeper than
    // itself. Loop items (kind 2) set levelTable to their loop's level and open it for what
    // follows; kind 1 items whose type is not 8 get answer fields; every other item keeps its
    // level's first table for both numbers.
    void PlanItems(const CQuestionnaire& questionnaire) {
        std::vector<OpenLoop> loops;
        for (const auto& item : questionnaire.questions) {
            // Closes every loop at the item's depth or deeper: a loop at depth 1 followed by an
            // item at depth 1 leaves that item outside the loop.
            while (!loops.empty() && loops.back().itemDepth >= item->depth)
                loops.pop_back();
            const std::size_t level = loops.empty() ? 0 : loops.back().level;
            Placement placement;
            placement.responseTable = placement.levelTable = FirstTableNumber(level);
            if (item->kind == 2) {
                // A loop without a level keeps its items at the enclosing level, though it is
                // still pushed so that depth tracking stays right.
                const std::size_t loopLevel = item->loopWithoutLevel ? level : LevelOfLoop(*item, level);
                placement.levelTable = FirstTableNumber(loopLevel);
                loops.push_back({item->depth, loopLevel});
            } else if (item->kind == 1 && item->type != 8) {
                PlaceAnswers(*item, level, placement);
            }
            placements.push_back(std::move(placement));
        }
    }

    // Index 0 is the top level; loop levels follow in the order they are opened.
    std::vector<Level> levels_;
    // Loop code to level index, so that a loop met again, or sharing another's level by
    // sharedLevelCode, lands in the same level.
    std::map<std::int32_t, std::size_t> loopLevels_;
    // Codes already given answer fields, used to refuse duplicates.
    std::set<std::int32_t> answerCodes_;
};

void CreateOrCompleteTable(db::Database& database, const PlannedTable& table) {
    // A missing table is created whole with its primary index over the key fields. For an existing
    // table each planned field is added only when missing; passing false to VerifyCreateField
    // leaves a field of another type as it is, and fields are never removed.
    const std::string name = CDBStructure::ResponseTableName(table.number);
    if (!database.tableExists(name)) {
        db::IndexDefinition key{kPrimaryKey, {}, true, true};
        for (int position = 1; position <= table.keyCount; ++position)
            key.fields.push_back({CDBStructure::KeyFieldName(position), false});
        database.createTable({name, table.fields, {key}});
        return;
    }
    for (const db::FieldDefinition& field : table.fields)
        CDBStructure::VerifyCreateField(false, database, name, field.name, field.type, field.textSize);
}

// Stores the table numbers of the plan into "Question" and "AnswerTable".
void StorePlacements(db::Database& database, const ResponsePlan& plan) {
    // Matches the i-th row of "Question" in Position order to the i-th placement, that is to the
    // i-th question; rows already holding the planned numbers are left unedited.
    OrderedTable questions(database, "Question");
    std::vector<long long> positions;
    for (std::size_t i = 0; !questions->isEOF(); questions->moveNext(), ++i) {
        // Checked before indexing placements, so a file holding more questions than the
        // questionnaire is refused rather than read past the end of the plan.
        if (i >= plan.placements.size())
            Corrupt("le fichier contient plus de questions que le questionnaire : enregistrez-le d'abord");
        positions.push_back(questions->value("Position").toInteger());
        const Placement& placement = plan.placements[i];
        if (questions->value("ResponseTable").toInteger() == placement.responseTable &&
            questions->value("LevelTable").toInteger() == placement.levelTable)
            continue;
        questions->edit();
        questions->setValue("ResponseTable", placement.responseTable);
        questions->setValue("LevelTable", placement.levelTable);
        questions->update();
    }
    if (positions.size() != plan.placements.size())
        Corrupt("le fichier contient moins de questions que le questionnaire : enregistrez-le d'abord");

    // "AnswerTable" is rebuilt from nothing, so an order that no longer leaves its question's
    // response table loses its row.
    DeleteEveryRecord(database, "AnswerTable");
    db::Recordset answerTables(database, "AnswerTable");
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const auto& perOrder = plan.placements[i].tablePerOrder;
        for (std::size_t order = 1; order <= perOrder.size(); ++order) {
            answerTables.addNew();
            answerTables.setValue("Question", positions[i]);
            answerTables.setValue("AnswerOrder", static_cast<long long>(order));
            answerTables.setValue("TableNumber", perOrder[order - 1]);
            answerTables.update();
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------

CDBStructure::CDBStructure(std::string path) : path_(std::move(path)) {}

CDBStructure::~CDBStructure() = default;

// Example: 3 gives "VEL Reponse3".
std::string CDBStructure::ResponseTableName(int number) {
    return "VEL Reponse" + std::to_string(number);
}

// Example: 2 gives "Cle2".
std::string CDBStructure::KeyFieldName(int position) {
    return "Cle" + std::to_string(position);
}

// The code, a semicolon and the answer order: code 12, order 3 gives "12;3"; a negative code -5
// gives "-5;3".
std::string CDBStructure::AnswerFieldName(std::int32_t code, int order) {
    return std::to_string(code) + ";" + std::to_string(order);
}

void CDBStructure::GetNewestFileVersion(int& major, int& minor) {
    major = gNewestMajor;
    minor = gNewestMinor;
}

void CDBStructure::SetNewestFileVersion(int major, int minor) {
    gNewestMajor = major;
    gNewestMinor = minor;
}

// Keeps the message for the caller and returns false, so a failing path can end with return
// Fail(...).
bool CDBStructure::Fail(const std::string& text) {
    errorText_ = text;
    return false;
}

// Success clears errorText_, so the text only describes the last call that failed. Catches
// DbException first (a busy file gets its own message), then bad_alloc, then any other
// std::exception, described by FileError::Reason; exceptions not derived from std::exception pass
// through.
template <class Job> bool CDBStructure::Run(Job&& job) {
    try {
        job();
        errorText_.clear();
        return true;
    } catch (const db::DbException& error) {
        if (error.isBusy())
            return Fail("Le questionnaire '" + path_ +
                        "' est utilisé par un autre programme, qui ne l'a pas libéré après quelques secondes : "
                        "réessayez plus tard.");
        return Fail(error.cause());
    } catch (const std::bad_alloc&) {
        return Fail("Mémoire insuffisante");
    } catch (const std::exception& error) {
        return Fail(FileError::Reason(error));
    }
}

bool CDBStructure::RequireOpen() {
    // Readers never open the file themselves: Open must have been called first.
    if (database_)
        return true;
    return Fail("Le fichier « " + path_ + " » n'est pas ouvert.");
}

// With no file open the file is opened read-write; a database already open read-only is refused
// rather than reopened.
bool CDBStructure::RequireWritable() {
    if (!database_)
        return Open(false);
    if (database_->isReadOnly())
        return Fail("Le fichier « " + path_ + " » est ouvert en lecture seule.");
    return true;
}

void CDBStructure::DiscardCreatedFile() {
    // Only a file that CreateDatabase made since the last Close is removed; the database is closed
    // first so that the file can be deleted, and an error while removing is ignored. Write
    // operations call it after a failure so that a newly created file is not left half-built.
    if (!createdHere_)
        return;
    database_.reset();
    createdHere_ = false;
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
}

db::Database& CDBStructure::GetDatabase() {
    // Throws where the other members return false, for callers that use the database directly.
    if (!database_)
        throw db::DbException("CDBStructure::GetDatabase", "Le fichier « " + path_ + " » n'est pas ouvert.");
    return *database_;
}

bool CDBStructure::Open(bool readOnly) {
    // Closing first means a failed Open leaves no file open and createdHere_ cleared.
    Close();
    // A pipe would make SQLite wait for ever: only a regular file is opened.
    if (const int error = RegularFile::Check(path_); error != 0)
        return Fail(error == ENOENT ? "Le fichier « " + path_ + " » n'existe pas."
                                    : "« " + path_ + " » n'est pas un fichier.");
    return Run([&] {
        auto database = OpenDatabase(readOnly);
        if (!database->tableExists("Questionnaire") || !database->tableExists("Question"))
            Corrupt("Le fichier « " + path_ +
                    " » n'est pas un fichier de questionnaire : les tables « Questionnaire » et « Question » "
                    "sont absentes.");
        // Assigned only after both tables are found, so a file that is not a questionnaire is left
        // closed.
        database_ = std::move(database);
    });
}

// A questionnaire that cannot be written (a write-protected file, a read-only folder or medium)
// is said so in the program's words when a write needs it.
std::unique_ptr<db::Database> CDBStructure::OpenDatabase(bool readOnly) const {
    // Read-only opens pass any error through unchanged; only a read-write open translates a
    // read-only refusal into the program's message, keeping the original operation and code, and
    // rethrows every other error as it was.
    if (readOnly)
        return std::make_unique<db::Database>(path_, db::Database::Access::ReadOnly);
    try {
        return std::make_unique<db::Database>(path_, db::Database::Access::ReadWrite);
    } catch (const db::DbException& error) {
        if (!error.isReadOnly())
            throw;
        throw db::DbException(error.operation(),
                              "Le questionnaire '" + path_ + "' est en lecture seule : il ne peut pas être modifié.",
                              error.code());
    }
}

void CDBStructure::Close() {
    // Also clears createdHere_, so a file created earlier can no longer be removed by
    // DiscardCreatedFile.
    database_.reset();
    createdHere_ = false;
}

bool CDBStructure::LirePropriete(CQuestionnaire& questionnaire) {
    if (!RequireOpen())
        return false;
    // Reads only the first row of "Questionnaire". MajorVersion 4 and MinorVersion 3 give 403; a
    // version outside 400 to 405 refuses the file before anything is read into the questionnaire.
    // Classes and versions are read into local vectors first, so a failure leaves the
    // questionnaire untouched.
    return Run([&] {
        db::Recordset properties(*database_, "Questionnaire");
        if (properties.isEOF())
            Corrupt("La table « Questionnaire » est vide.");
        const int major = AsInt16(properties, "MajorVersion");
        const int minor = AsInt16(properties, "MinorVersion");
        const int version = major * 100 + minor;
        if (version < kOldestVersion || version > kNewestReadableVersion)
            Corrupt("La version " + std::to_string(version) + " du fichier n'est pas prise en charge (" +
                    std::to_string(kOldestVersion) + " à " + std::to_string(kNewestReadableVersion) + ").");
        std::vector<CQuestionClass> classes;
        for (OrderedTable records(*database_, "QuestionClass"); !records->isEOF(); records->moveNext())
            classes.push_back({AsInt32(*records, "Code"), records->value("Name").toText()});
        std::vector<CVersion> versions;
        for (OrderedTable records(*database_, "Version"); !records->isEOF(); records->moveNext())
            versions.push_back({AsInt32(*records, "Code"), records->value("Name").toText()});

        questionnaire.name = properties.value("Name").toText();
        questionnaire.majorVersion = major;
        questionnaire.minorVersion = minor;
        questionnaire.language = AsInt32(properties, "Language");
        questionnaire.questionClasses = std::move(classes);
        questionnaire.versions = std::move(versions);
    });
}

bool CDBStructure::ReadLanguages(CQuestionnaire& questionnaire) {
    if (!RequireOpen())
        return false;
    return Run([&] {
        // A file without the table is reported as an error rather than as an empty list of
        // languages.
        if (!database_->tableExists("Language"))
            Corrupt("La table « Language » est absente (fichier antérieur à la version 401).");
        std::vector<CLanguage> languages;
        for (OrderedTable records(*database_, "Language"); !records->isEOF(); records->moveNext())
            languages.emplace_back(AsInt32(*records, "LanguageId"), records->value("Name").toText());
        questionnaire.languages = std::move(languages);
    });
}

bool CDBStructure::LireQuestions(CQuestionnaire& questionnaire, bool withCaptions) {
    if (!RequireOpen())
        return false;
    // A repeated Position refuses the file, since rows of the other tables designate questions by
    // Position. Questions are ranked in key order and handed over only at the end, captions
    // included when asked.
    return Run([&] {
        std::vector<std::unique_ptr<CQuestion>> questions;
        std::map<long long, std::size_t> indexes;
        for (OrderedTable records(*database_, "Question"); !records->isEOF(); records->moveNext()) {
            if (!indexes.emplace(WholeField(*records, "Position"), questions.size()).second)
                Corrupt("la table « Question » donne deux fois la même position");
            questions.push_back(ReadQuestion(*records));
        }
        // A temporary questionnaire, so that QuestionAt can find questions by position before they
        // are handed over.
        CQuestionnaire read; // lets the helpers find the questions by position
        read.questions = std::move(questions);
        for (OrderedTable records(*database_, "AnswerTable"); !records->isEOF(); records->moveNext()) {
            CQuestion& question = QuestionAt(read, indexes, WholeField(*records, "Question"), "AnswerTable");
            const long long order = WholeField(*records, "AnswerOrder");
            // An order outside 1 to the question's answerCount refuses the file, which also bounds
            // the resize below by answerCount.
            if (order < 1 || order > question.answerCount)
                Corrupt("la table « AnswerTable » donne l'ordre " + std::to_string(order) +
                        " à la question " + std::to_string(question.code));
            // Grows the list to the order and fills new slots with responseTable. With answerCount
            // 3, responseTable 1 and a single row for order 3 in table 2, the list becomes [1, 1,
            // 2].
            question.tablePerOrder.resize(
                std::max<std::size_t>(question.tablePerOrder.size(), static_cast<std::size_t>(order)),
                question.responseTable);
            question.tablePerOrder[static_cast<std::size_t>(order - 1)] =
                AsUInt16(*records, "TableNumber");
        }
        if (withCaptions) {
            for (OrderedTable records(*database_, "QuestionCaption"); !records->isEOF();
                 records->moveNext()) {
                CQuestion& question =
                    QuestionAt(read, indexes, WholeField(*records, "Question"), "QuestionCaption");
                const std::int32_t language = AsInt32(*records, "LanguageId");
                ReadCaption(*records, "ShortCaption", language, question.shortCaptions);
                ReadCaption(*records, "LongCaption", language, question.longCaptions);
            }
        }
        questionnaire.questions = std::move(read.questions);
    });
}

bool CDBStructure::LireModalites(CQuestionnaire& questionnaire, bool withCaptions) {
    if (!RequireOpen())
        return false;
    return Run([&] {
        // Needs the questions of this same file already loaded: the count must match and each
        // row's question position maps to an index in questionnaire.questions.
        const auto indexes = QuestionIndexByPosition(*database_, questionnaire);
        // Read everything aside first, so that a failure leaves the questions as they were.
        std::vector<std::vector<std::unique_ptr<CModalite>>> modalities(questionnaire.questions.size());
        // Raw pointers stay valid while the lists grow, since each CModalite is owned by a
        // unique_ptr and does not move; a repeated (question, position) pair keeps the last
        // modality for the caption lookup.
        std::map<std::pair<long long, long long>, CModalite*> byPosition;
        for (OrderedTable records(*database_, "Modalite"); !records->isEOF(); records->moveNext()) {
            const long long question = WholeField(*records, "Question");
            // Called only for its check, so that the at() on the next line cannot throw for an
            // unknown position.
            QuestionAt(questionnaire, indexes, question, "Modalite");
            auto& list = modalities[indexes.at(question)];
            auto modality = std::make_unique<CModalite>(AsInt32(*records, "Code"),
                                                        records->value("Value").toDouble());
            byPosition[{question, WholeField(*records, "Position")}] = modality.get();
            list.push_back(std::move(modality));
        }
        if (withCaptions) {
            for (OrderedTable records(*database_, "ModaliteCaption"); !records->isEOF();
                 records->moveNext()) {
                const auto found =
                    byPosition.find({WholeField(*records, "Question"), WholeField(*records, "Modalite")});
                if (found == byPosition.end())
                    Corrupt("la table « ModaliteCaption » désigne une modalité qui n'existe pas");
                // Modality captions are kept in shortCaptions, the map that DoSaveQuestionnaire
                // writes back to "ModaliteCaption".
                ReadCaption(*records, "Caption", AsInt32(*records, "LanguageId"),
                            found->second->shortCaptions);
            }
        }
        for (std::size_t i = 0; i < modalities.size(); ++i)
            questionnaire.questions[i]->modalities = std::move(modalities[i]);
    });
}

bool CDBStructure::LireModalitesSemiOuvertes(CQuestionnaire& questionnaire) {
    if (!RequireOpen())
        return false;
    return Run([&] {
        const auto indexes = QuestionIndexByPosition(*database_, questionnaire);
        std::vector<std::vector<CSemiOpen>> semiOpens(questionnaire.questions.size());
        // Holds (question index, item index) instead of pointers, since CSemiOpen is kept by value
        // in vectors that still grow and would move it.
        std::map<std::pair<long long, long long>, std::pair<std::size_t, std::size_t>> byPosition;
        for (OrderedTable records(*database_, "SemiOpen"); !records->isEOF(); records->moveNext()) {
            const long long question = WholeField(*records, "Question");
            QuestionAt(questionnaire, indexes, question, "SemiOpen");
            const std::size_t index = indexes.at(question);
            CSemiOpen semiOpen;
            semiOpen.id = AsInt32(*records, "Id");
            semiOpen.kind = AsInt16(*records, "Kind");
            semiOpen.modalityCode = AsInt32(*records, "ModaliteCode");
            byPosition[{question, WholeField(*records, "Position")}] = {
                index, semiOpens[index].size()};
            semiOpens[index].push_back(std::move(semiOpen));
        }
        for (OrderedTable records(*database_, "SemiOpenCaption"); !records->isEOF(); records->moveNext()) {
            const auto found =
                byPosition.find({WholeField(*records, "Question"), WholeField(*records, "SemiOpen")});
            if (found == byPosition.end())
                Corrupt("la table « SemiOpenCaption » désigne une réponse semi-ouverte qui n'existe pas");
            CSemiOpen& semiOpen = semiOpens[found->second.first][found->second.second];
            ReadCaption(*records, "Caption", AsInt32(*records, "LanguageId"), semiOpen.shortCaptions);
        }
        for (std::size_t i = 0; i < semiOpens.size(); ++i)
            questionnaire.questions[i]->semiOpens = std::move(semiOpens[i]);
    });
}

bool CDBStructure::GetAgentList(std::vector<std::int32_t>& codes, std::vector<std::string>& names,
                                std::vector<std::string>& texts) {
    if (!RequireOpen())
        return false;
    // A file without an "Interviewer" table gives three empty lists; the lists line up, one entry
    // per row in Position order, and replace the caller's only once all rows are read.
    return Run([&] {
        std::vector<std::int32_t> readCodes;
        std::vector<std::string> readNames;
        std::vector<std::string> readTexts;
        if (database_->tableExists("Interviewer")) {
            for (OrderedTable records(*database_, "Interviewer"); !records->isEOF(); records->moveNext()) {
                readCodes.push_back(AsInt32(*records, "Code"));
                readNames.push_back(records->value("Name").toText());
                readTexts.push_back(records->value("Text").toText());
            }
        }
        codes = std::move(readCodes);
        names = std::move(readNames);
        texts = std::move(readTexts);
    });
}

bool CDBStructure::CreateDatabase(int version) {
    Close();
    // The version is checked and an existing path refused before anything is written, so these
    // failures never delete a file.
    if (version < kOldestVersion || version > kNewestReadableVersion)
        return Fail("La version " + std::to_string(version) + " ne peut pas être créée (" +
                    std::to_string(kOldestVersion) + " à " + std::to_string(kNewestReadableVersion) + ").");
    std::error_code error;
    if (std::filesystem::exists(path_, error))
        return Fail("Le fichier « " + path_ + " » existe déjà.");
    const bool created = Run([&] {
        // createdHere_ is set right after creation, so that any later failure in this call lets
        // DiscardCreatedFile remove the file.
        database_ = std::make_unique<db::Database>(path_, db::Database::Access::ReadWrite,
                                                   db::Database::Creation::CreateIfMissing);
        createdHere_ = true;
        db::Transaction transaction(*database_);
        for (const StructureTable& table : StructureTables())
            if (version >= table.firstVersion)
                database_->createTable(DefinitionOf(table));
        db::Recordset properties(*database_, "Questionnaire");
        properties.addNew();
        properties.setValue("Name", std::string());
        // Split back into two fields: 405 gives MajorVersion 4 and MinorVersion 5, the pair
        // LirePropriete recombines.
        properties.setValue("MajorVersion", version / 100);
        properties.setValue("MinorVersion", version % 100);
        properties.setValue("Language", 1036);
        properties.setValue("IsLevelLink", false);
        properties.update();
        transaction.commit();
    });
    if (!created)
        DiscardCreatedFile();
    return created;
}

bool CDBStructure::DoSaveQuestionnaire(CQuestionnaire* questionnaire) {
    // A missing questionnaire is refused before the file is opened.
    if (questionnaire == nullptr)
        return Fail("Aucun questionnaire à enregistrer.");
    if (!RequireWritable())
        return false;
    const CQuestionnaire& q = *questionnaire;
    const bool saved = Run([&] {
        db::Database& database = *database_;
        db::Transaction transaction(database);
        // Checked before clearing: only a file that already has a "Language" table gets language
        // rows.
        const bool withLanguages = database.tableExists("Language");
        // Every structure table except "Questionnaire", whose single row is edited below, and
        // "Interviewer", written only by SaveAgentList, is emptied and rewritten, all inside one
        // transaction.
        for (const StructureTable& table : StructureTables())
            if (std::string_view(table.name) != "Questionnaire" &&
                std::string_view(table.name) != "Interviewer" && database.tableExists(table.name))
                DeleteEveryRecord(database, table.name);

        db::Recordset properties(database, "Questionnaire");
        if (properties.isEOF())
            Corrupt("La table « Questionnaire » est vide.");
        properties.edit();
        properties.setValue("Name", q.name);
        properties.setValue("Language", q.language);
        properties.update();

        if (withLanguages) {
            db::Recordset languages(database, "Language");
            for (std::size_t i = 0; i < q.languages.size(); ++i) {
                languages.addNew();
                languages.setValue("Position", static_cast<long long>(i));
                languages.setValue("LanguageId", q.languages[i].id);
                languages.setValue("Name", q.languages[i].name);
                languages.update();
            }
        }
        db::Recordset classes(database, "QuestionClass");
        for (std::size_t i = 0; i < q.questionClasses.size(); ++i) {
            classes.addNew();
            classes.setValue("Position", static_cast<long long>(i));
            classes.setValue("Code", q.questionClasses[i].code);
            classes.setValue("Name", q.questionClasses[i].name);
            classes.update();
        }
        db::Recordset versions(database, "Version");
        for (std::size_t i = 0; i < q.versions.size(); ++i) {
            versions.addNew();
            versions.setValue("Position", static_cast<long long>(i));
            versions.setValue("Code", q.versions[i].code);
            versions.setValue("Name", q.versions[i].name);
            versions.update();
        }

        db::Recordset questions(database, "Question");
        db::Recordset answerTables(database, "AnswerTable");
        db::Recordset captions(database, "QuestionCaption");
        db::Recordset modalities(database, "Modalite");
        db::Recordset modalityCaptions(database, "ModaliteCaption");
        db::Recordset semiOpens(database, "SemiOpen");
        db::Recordset semiOpenCaptions(database, "SemiOpenCaption");
        for (std::size_t i = 0; i < q.questions.size(); ++i) {
            const CQuestion& question = *q.questions[i];
            // Positions are renumbered at each save as vector indexes 0 to n-1; every child row
            // uses the same number to point to its question.
            const auto position = static_cast<long long>(i);
            WriteQuestion(questions, position, question);
            // An empty tablePerOrder writes no row, leaving each order in responseTable.
            for (std::size_t order = 1; order <= question.tablePerOrder.size(); ++order) {
                answerTables.addNew();
                answerTables.setValue("Question", position);
                answerTables.setValue("AnswerOrder", static_cast<long long>(order));
                answerTables.setValue("TableNumber", question.tablePerOrder[order - 1]);
                answerTables.update();
            }
            WriteCaptions(captions, position, question.shortCaptions, question.longCaptions);
            for (std::size_t m = 0; m < question.modalities.size(); ++m) {
                const CModalite& modality = *question.modalities[m];
                modalities.addNew();
                modalities.setValue("Question", position);
                modalities.setValue("Position", static_cast<long long>(m));
                modalities.setValue("Code", modality.code);
                modalities.setValue("Value", modality.value);
                modalities.update();
                WriteItemCaptions(modalityCaptions, position, "Modalite", static_cast<long long>(m),
                                  modality.shortCaptions);
            }
            for (std::size_t s = 0; s < question.semiOpens.size(); ++s) {
                const CSemiOpen& semiOpen = question.semiOpens[s];
                semiOpens.addNew();
                semiOpens.setValue("Question", position);
                semiOpens.setValue("Position", static_cast<long long>(s));
                semiOpens.setValue("Id", semiOpen.id);
                semiOpens.setValue("Kind", semiOpen.kind);
                semiOpens.setValue("ModaliteCode", semiOpen.modalityCode);
                semiOpens.update();
                WriteItemCaptions(semiOpenCaptions, position, "SemiOpen", static_cast<long long>(s),
                                  semiOpen.shortCaptions);
            }
        }
        transaction.commit();
    });
    if (!saved)
        DiscardCreatedFile();
    return saved;
}

bool CDBStructure::VerifyResponseStructure(CQuestionnaire& questionnaire) {
    if (!RequireWritable())
        return false;
    std::optional<ResponsePlan> plan;
    const bool verified = Run([&] {
        // Building the plan inside Run lets a duplicate answer code be reported through errorText_
        // like any other failure.
        plan.emplace(questionnaire);
        db::Transaction transaction(*database_);
        for (const PlannedTable& table : plan->tables)
            CreateOrCompleteTable(*database_, table);
        StorePlacements(*database_, *plan);
        transaction.commit();
    });
    if (!verified) {
        DiscardCreatedFile();
        return false;
    }
    // The questions take their table numbers only after the transaction commits, so a failure
    // leaves the file and the questionnaire in agreement.
    for (std::size_t i = 0; i < questionnaire.questions.size(); ++i) {
        CQuestion& question = *questionnaire.questions[i];
        Placement& placement = plan->placements[i];
        question.responseTable = placement.responseTable;
        question.levelTable = placement.levelTable;
        question.tablePerOrder = std::move(placement.tablePerOrder);
    }
    return true;
}

bool CDBStructure::SaveAgentList(const std::vector<std::int32_t>& codes,
                                 const std::vector<std::string>& names,
                                 const std::vector<std::string>& texts) {
    // The three lists are parallel: one interviewer per index, so unequal lengths are refused
    // before the file is opened.
    if (codes.size() != names.size() || codes.size() != texts.size())
        return Fail("Les listes d'enquêteurs n'ont pas la même longueur.");
    if (!RequireWritable())
        return false;
    const bool saved = Run([&] {
        db::Transaction transaction(*database_);
        if (!database_->tableExists("Interviewer")) {
            // The table is created from its one declaration in StructureTables, within the same
            // transaction as the rows.
            for (const StructureTable& table : StructureTables())
                if (std::string_view(table.name) == "Interviewer")
                    database_->createTable(DefinitionOf(table));
        }
        DeleteEveryRecord(*database_, "Interviewer");
        db::Recordset interviewers(*database_, "Interviewer");
        for (std::size_t i = 0; i < codes.size(); ++i) {
            interviewers.addNew();
            interviewers.setValue("Position", static_cast<long long>(i));
            interviewers.setValue("Code", codes[i]);
            interviewers.setValue("Name", names[i]);
            interviewers.setValue("Text", texts[i]);
            interviewers.update();
        }
        transaction.commit();
    });
    if (!saved)
        DiscardCreatedFile();
    return saved;
}

bool CDBStructure::VerifyCreateField(bool replaceWrongType, db::Database& database, std::string_view table,
                                     std::string_view field, db::FieldType type, int size) {
    // Returns true only when the field is added. An existing field of the requested type is kept;
    // one of another type is kept when replaceWrongType is false, else dropped and added again
    // with the requested type.
    const std::optional<db::FieldInfo> existing = database.field(table, field);
    if (existing) {
        // A Text size of 0 is compared as 255: an existing Text field of size 255 matches a
        // request with size 0 or 255, and one of size 100 matches neither.
        const bool sameType = existing->type == type &&
                              (type != FieldType::Text || existing->textSize == (size == 0 ? 255 : size));
        if (sameType || !replaceWrongType)
            return false;
        database.dropField(table, field);
    }
    database.addField(table, {std::string(field), type, type == FieldType::Text ? size : 0});
    return true;
}
