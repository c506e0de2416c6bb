// The writers of CDataAccess: answer fields and tables for generated variables, and their values.
// Each writer call is one transaction on a connection opened for writing.

#include <algorithm>
#include <exception>
#include <map>

#include "app/DataAccess.h"
#include "app/Enquete.h"
#include "app/MatriceCodes.h"
#include "app/QuestionEtendue.h"
#include "app/QuestionNiveau.h"
#include "app/StringTable.h"
#include "app/UserInterface.h"
#include "app/VecteurDouble.h"
#include "platform/db/DbException.h"
#include "platform/db/Recordset.h"
#include "platform/db/Refusal.h"
#include "platform/db/TableDefinition.h"
#include "platform/db/Transaction.h"
#include "platform/files/FileError.h"
#include "platform/questionnaire/DBStructure.h"

namespace {

// Name of the index CreateResponseTable builds over the key fields; WriteCells makes it the
// current index so it can seek interviews by key.
constexpr const char* kPrimaryKey = "PrimaryKey";
constexpr const char* kOrder = "Ordre";
// Codes written in place of a modality code: -2 for no answer, and -1 as the second missing code.
constexpr std::int32_t kNoAnswerCode = -2;
constexpr std::int32_t kSecondMissingCode = -1;
// The valueType for which CreerChampsQuestion makes Double fields; every other value gives Long
// fields.
constexpr int kDoubleValueType = 5;
// Interviews written between two reports of progress.
constexpr int kInterviewsParRapport = 4096;

// The analyst stopped a write: its transaction goes, and nothing is reported as an error.
struct WriteCancelled {};

// The table holding each answer order 1 .. count, by table.
std::map<int, std::vector<int>> OrdersByTable(const CQuestion& question, int count) {
    // Example: tables {3, 5} and tableOfOrder {0, 1, 1} with count 4 send order 1 to table 3,
    // orders 2 and 3 to table 5, and order 4, past tableOfOrder, to index 0, which is table 3
    // again. An index outside tables falls back to responseTable. The map keeps tables in
    // ascending number, which is the order WriteCells visits them.
    std::vector<int> tables;
    std::vector<int> tableOfOrder;
    question.GetTablePerResponse(tables, tableOfOrder);
    std::map<int, std::vector<int>> orders;
    for (int order = 1; order <= count; ++order) {
        const std::size_t k = static_cast<std::size_t>(order - 1);
        const int index = k < tableOfOrder.size() ? tableOfOrder[k] : 0;
        const int table = index >= 0 && static_cast<std::size_t>(index) < tables.size()
                              ? tables[static_cast<std::size_t>(index)]
                              : static_cast<int>(question.responseTable);
        orders[table].push_back(order);
    }
    return orders;
}

// The code a modality index is written as: the code of the question's modality at that index;
// an index that names no modality is written as no answer.
std::vector<std::int32_t> CodesOfIndexes(const CQuestion& question) {
    // Index i of the result is modality i. A null modality still takes its slot, as no answer, so
    // the indexes stay aligned.
    std::vector<std::int32_t> codes;
    for (int i = 0; i < question.GetNbreModalite(); ++i) {
        const CModalite* modality = question.GetModalite(i);
        codes.push_back(modality != nullptr ? modality->code : kNoAnswerCode);
    }
    return codes;
}

// Negative indexes and indexes past the last modality become no answer rather than reading outside
// the vector.
std::int32_t CodeOfIndex(const std::vector<std::int32_t>& codes, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= codes.size())
        return kNoAnswerCode;
    return codes[static_cast<std::size_t>(index)];
}

std::string SizeMismatch(const char* operation, std::size_t rows, std::size_t keys) {
    return std::string("CDataAccess::") + operation + " : " + std::to_string(rows) + " lignes pour " +
           std::to_string(keys) + " interviews";
}

} // namespace

// ---- Write jobs ----------------------------------------------------------------------------------

db::Database& CDataAccess::WritableDatabase() {
    // The connection is reopened for writing only when the one held is read-only. The old Database
    // object is destroyed, so a reference taken before this call must not be used after it.
    if (m_database->isReadOnly())
        m_database = std::make_unique<db::Database>(m_path, db::Database::Access::ReadWrite);
    return *m_database;
}

// A questionnaire that cannot be written is said so in the program's words; any other failure
// with the database's own.
bool CDataAccess::FailWrite(const db::DbException& error, const char* operation) {
    if (error.isReadOnly())
        return Fail(StringTable::Format(Message(StringTable::kQuestionnaireLectureSeule, {m_path})));
    return FailDatabase(error.cause(), operation);
}

// Runs job inside one transaction, which is committed only when job returns without throwing.
// WriteCancelled sets m_annule and gives false with no failure shown. Database errors go through
// FailWrite, and other exceptions through FailDatabase. A survey that is not open gives false at
// once, without a message.
bool CDataAccess::WriteJob(const char* operation, const std::function<void(db::Database&)>& job) {
    if (!IsOpen())
        return false;
    try {
        db::Database& database = WritableDatabase();
        db::Transaction transaction(database);
        job(database);
        transaction.commit();
        return true;
    } catch (const WriteCancelled&) {
        m_annule = true;
        return false;
    } catch (const db::DbException& error) {
        return FailWrite(error, operation);
    } catch (const std::exception& error) {
        return FailDatabase(FileError::Reason(error), operation);
    }
}

// Like WriteJob, but job can end the write by returning false. The transaction is then left
// uncommitted and false comes back with no failure reported here.
bool CDataAccess::EcrireEnUneFois(const char* operation, const std::function<bool(db::Database&)>& job) {
    if (!IsOpen())
        return false;
    try {
        db::Database& database = WritableDatabase();
        db::Transaction transaction(database);
        if (!job(database))
            return false;
        transaction.commit();
        return true;
    } catch (const WriteCancelled&) {
        m_annule = true;
        return false;
    } catch (const db::DbException& error) {
        return FailWrite(error, operation);
    } catch (const std::exception& error) {
        return FailDatabase(FileError::Reason(error), operation);
    }
}

// ---- Tables and fields -----------------------------------------------------------------------------

bool CDataAccess::CreerTableReponse(int number, int keyCount) {
    return WriteJob("CreerTableReponse",
                    [&](db::Database& database) { CreateResponseTable(database, number, keyCount); });
}

// Builds fields Cle1 .. CleN as Long, with one index over all of them. Only a table with more than
// one key gets the Ordre field: keyCount 1 gives one field, keyCount 3 gives four. It runs inside
// the caller's transaction.
void CDataAccess::CreateResponseTable(db::Database& database, int number, int keyCount) {
    db::TableDefinition table{NomTableReponse(number), {}, {}};
    db::IndexDefinition key{kPrimaryKey, {}, true, true};
    for (int position = 1; position <= keyCount; ++position) {
        table.fields.push_back({NomCle(position), db::FieldType::Long});
        key.fields.push_back({NomCle(position), false});
    }
    if (keyCount > 1)
        table.fields.push_back({kOrder, db::FieldType::Integer});
    table.indexes.push_back(std::move(key));
    database.createTable(table);
}

// The last interview-level table while it holds at most 80 fields, else a new one after the last.
int CDataAccess::ChooseInterviewTable(db::Database& database) {
    // Only the last table at depth 0 is examined: deeper tables are skipped, and the first
    // interview table found is either returned or ends the loop. When there is no interview table,
    // or the last one is full, table count + 1 is created with one key in the current transaction.
    const int count = NombreTablesReponse();
    for (int table = count; table >= 1; --table) {
        if (ProfondeurTable(table) != 0)
            continue;
        if (database.fieldCount(NomTableReponse(table)) <= CDBStructure::kMaxFieldsPerTable)
            return table;
        break;
    }
    CreateResponseTable(database, count + 1, 1);
    return count + 1;
}

bool CDataAccess::CreerChampsQuestion(std::int32_t code, int answerCount, int valueType, short& tableNumber) {
    // tableNumber is both the table asked for and, only after a committed write, the table used. A
    // failed or cancelled write leaves it as it was.
    int chosen = tableNumber;
    const bool created = WriteJob("CreerChampsQuestion", [&](db::Database& database) {
        if (chosen != 0 && ProfondeurTable(chosen) != 0)
            chosen = 0; // missing, or not at interview level
        if (chosen == 0)
            chosen = ChooseInterviewTable(database);
        const db::FieldType type = valueType == kDoubleValueType ? db::FieldType::Double : db::FieldType::Long;
        // One field is made per answer order 1 .. answerCount. With answerCount 0 no field is
        // made, yet the table is still chosen and may be created.
        for (int order = 1; order <= answerCount; ++order)
            CDBStructure::VerifyCreateField(true, database, NomTableReponse(chosen),
                                            CDBStructure::AnswerFieldName(code, order), type);
    });
    if (created)
        tableNumber = static_cast<short>(chosen);
    return created;
}

// ---- Writing values ---------------------------------------------------------------------------------

// For each table holding some of the orders 1 .. columnCount: the record of each key's interview
// (found by "Cle1", added when missing) gets the value of cell (i, order) for the i-th key.
void CDataAccess::WriteCells(const CQuestion& question, const CRecordKeys& keys, int columnCount,
                             const std::function<db::Value(int row, int order)>& cell) {
    // Uses the Database that WriteJob made writable, so this must run only inside a WriteJob job.
    db::Database& database = *m_database;
    const auto tables = OrdersByTable(question, columnCount);
    // Progress counts keys over all tables. With 10000 keys and 2 tables the total is 20000, and
    // since row restarts at 0 for each table, reports come at done 4096, 8192, 14096 and 18192.
    const double total = static_cast<double>(keys.size()) * static_cast<double>(std::max<std::size_t>(tables.size(), 1));
    double done = 0.0;
    for (const auto& [table, orders] : tables) {
        // Only interview-level tables are written. Any other table throws a DbException, which
        // ends the transaction in WriteJob and is reported through FailWrite.
        if (ProfondeurTable(table) != 0)
            throw db::DbException("write answers",
                                  db::RefusalText(db::Refusal::TableNotOfInterviews, {NomTableReponse(table)}));
        // Field 0 of the recordset is Cle1, and field k + 1 holds orders[k]; the setValue calls
        // below rely on that layout.
        std::vector<std::string> fields = {NomCle(1)};
        for (int order : orders)
            fields.push_back(CDBStructure::AnswerFieldName(question.code, order));
        db::Recordset records(database, NomTableReponse(table), fields);
        records.setCurrentIndex(kPrimaryKey);
        int row = 0;
        for (const RecordKey& key : keys) {
            // An interview is found by its first key only; an empty key is looked up as interview
            // 0.
            const std::int32_t interview = key.empty() ? 0 : key.front();
            // An existing record is edited in place and keeps its other fields. A missing
            // interview gets a new record where only Cle1 and the question's fields are set.
            if (records.seek("=", {interview})) {
                records.edit();
            } else {
                records.addNew();
                records.setValue(0, interview);
            }
            for (std::size_t k = 0; k < orders.size(); ++k)
                records.setValue(static_cast<int>(k) + 1, cell(row, orders[k]));
            records.update();
            ++row;
            done += 1.0;
            // A refused report throws WriteCancelled, which WriteJob turns into m_annule with
            // nothing committed.
            if (row % kInterviewsParRapport == 0 && !m_progression.Report(done / total))
                throw WriteCancelled();
        }
    }
}

bool CDataAccess::EcrireCodes(const CQuestion& question, const CMatriceCodes& codes, const CRecordKeys& keys,
                              std::optional<int> indexAsMinus1, std::optional<int> indexAsMinus2) {
    // Builds the index-to-code table once, then overrides at most two indexes: indexAsMinus1 is
    // written -1 and indexAsMinus2 -2. If both name the same index, -1 wins. Example: five
    // modalities with indexAsMinus1 3 write index 3 as -1 and every other index as its code.
    std::vector<std::int32_t> codeOfIndex = CodesOfIndexes(question);
    for (std::size_t i = 0; i < codeOfIndex.size(); ++i) {
        if (indexAsMinus1 && static_cast<int>(i) == *indexAsMinus1)
            codeOfIndex[i] = kSecondMissingCode;
        else if (indexAsMinus2 && static_cast<int>(i) == *indexAsMinus2)
            codeOfIndex[i] = kNoAnswerCode;
    }
    return WriteCodes(question, codes, keys, codeOfIndex, "EcrireCodes");
}

bool CDataAccess::WriteCodes(const CQuestion& question, const CMatriceCodes& codes, const CRecordKeys& keys,
                             const std::vector<std::int32_t>& codeOfIndex, const char* operation) {
    // Checked before any transaction opens, so a mismatch writes nothing.
    if (static_cast<std::size_t>(codes.GetNbLignes()) != keys.size())
        return Fail(SizeMismatch(operation, static_cast<std::size_t>(codes.GetNbLignes()), keys.size()));
    // Matrix column order - 1 holds answer order. A cell that is -2 or empty stays no answer; any
    // other index is looked up in codeOfIndex, and out-of-range indexes give -2.
    const auto written = [&](int row, int order) -> db::Value {
        const int index = codes.GetAt(row, order - 1);
        if (index == kNoAnswerCode || index == CMatriceCodes::kEmptyCell)
            return kNoAnswerCode;
        return CodeOfIndex(codeOfIndex, index);
    };
    return WriteJob(operation, [&](db::Database&) { WriteCells(question, keys, codes.GetNbColonnes(), written); });
}

bool CDataAccess::EcrireValeurs(const CQuestion& question, const CVecteurDouble& values,
                                const CRecordKeys& keys) {
    // Each value goes to the single answer field of order 1, one per key, in key order.
    if (static_cast<std::size_t>(values.GetSize()) != keys.size())
        return Fail(SizeMismatch("EcrireValeurs", static_cast<std::size_t>(values.GetSize()), keys.size()));
    return WriteJob("EcrireValeurs", [&](db::Database&) {
        WriteCells(question, keys, 1, [&](int row, int) { return db::Value(values.GetAt(row)); });
    });
}

bool CDataAccess::EcrireTextes(const CQuestion& question, const std::vector<std::string>& texts,
                               const CRecordKeys& keys) {
    if (texts.size() != keys.size())
        return Fail(SizeMismatch("EcrireTextes", texts.size(), keys.size()));
    return WriteJob("EcrireTextes", [&](db::Database&) {
        WriteCells(question, keys, 1, [&](int row, int) { return db::Value(texts[static_cast<std::size_t>(row)]); });
    });
}

// keys points into the level-0 object that LoadLevel gives. On failure the level's error text is
// shown only when showFailure is set.
bool CDataAccess::InterviewKeys(const CRecordKeys*& keys, bool showFailure) {
    CQuestionNiveau* interviews = nullptr;
    if (!LoadLevel(0, interviews)) {
        if (showFailure)
            GetUserInterface().ShowMessage(Message::Text(m_levelErrorText), UserInterface::Icon::Error);
        return false;
    }
    keys = &interviews->GetEnregistrements();
    return true;
}

bool CDataAccess::EcrireReponses(CQuestionEtendue& question, const CObjetDonnees& container) {
    const auto* matrix = dynamic_cast<const CMatriceCodes*>(&container);
    const auto* values = dynamic_cast<const CVecteurDouble*>(&container);
    // Only a code matrix for a closed question, or a value vector for a free numeric or date
    // question, is written. Any other pairing returns true without touching the database.
    const bool closed = matrix != nullptr && question.EstFermee();
    const bool numeric = values != nullptr && (question.EstNumeriqueLibre() || question.EstDate());
    if (!closed && !numeric)
        return true; // nothing of this kind is written
    const CRecordKeys* keys = nullptr;
    if (!InterviewKeys(keys, true))
        return false;
    if (numeric)
        return EcrireValeurs(question, *values, *keys);
    const int count = question.GetNbreModalite();
    std::optional<int> asMinus1;
    std::optional<int> asMinus2;
    // With hasNoAnswer set, the next-to-last modality is written as -1; with an Autre modality,
    // the last is written as -2. Example: six modalities with both give index 4 as -1 and index 5
    // as -2.
    if (question.hasNoAnswer != 0 && count >= 2)
        asMinus1 = count - 2;
    if (question.AModaliteAutre() && count >= 1)
        asMinus2 = count - 1;
    return EcrireCodes(question, *matrix, *keys, asMinus1, asMinus2);
}

// Counted keys come first and level 0's left-out interviews follow them, so a row below
// counted.size() still names the caller's interview. Without a survey or a level 0, counted is
// returned alone.
CRecordKeys CDataAccess::WithLeftOutInterviews(const CRecordKeys& counted) {
    CRecordKeys every = counted;
    CEnquete* survey = GetEnquete();
    const CQuestionNiveau* interviews = survey != nullptr ? survey->DonnerNiveau(0) : nullptr;
    if (interviews == nullptr)
        return every;
    CRecordKeys leftOut;
    ReadKeys(*interviews, leftOut, KeysKept::LeftOut);
    every.Append(leftOut);
    return every;
}

bool CDataAccess::EcrireValeursNumeriques(const CQuestion& question, const std::vector<double>& block) {
    const CRecordKeys* keys = nullptr;
    if (!InterviewKeys(keys, false))
        return false;
    // block covers only the counted interviews; WithLeftOutInterviews adds the left-out ones
    // inside the transaction.
    if (block.size() != keys->size())
        return Fail(SizeMismatch("EcrireValeursNumeriques", block.size(), keys->size()));
    return WriteJob("EcrireValeursNumeriques", [&](db::Database&) {
        const CRecordKeys every = WithLeftOutInterviews(*keys);
        WriteCells(question, every, 1, [&](int row, int) {
            const auto index = static_cast<std::size_t>(row);
            // Rows past block are the left-out interviews and are written as
            // CVecteurDouble::kNoAnswer.
            return db::Value(index < block.size() ? block[index] : CVecteurDouble::kNoAnswer);
        });
    });
}

bool CDataAccess::EcrireReponsesFermees(const CQuestion& question, const std::vector<std::int16_t>& block) {
    const CRecordKeys* keys = nullptr;
    if (!InterviewKeys(keys, false))
        return false;
    // block is row-major with answers cells per interview; an answerCount of 0 still gives one
    // cell per row.
    const int answers = std::max<int>(question.answerCount, 1);
    if (block.size() != keys->size() * static_cast<std::size_t>(answers))
        return Fail(SizeMismatch("EcrireReponsesFermees", block.size() / static_cast<std::size_t>(answers),
                                 keys->size()));
    const std::vector<std::int32_t> modalityCodes = CodesOfIndexes(question);
    const int modalityCount = question.GetNbreModalite();
    const auto counted = static_cast<int>(keys->size());
    const auto written = [&](int row, int order) -> db::Value {
        // Rows from counted onward are left-out interviews and are written as no answer.
        if (row >= counted)
            return kNoAnswerCode;
        // Example: with answers 3, row 2 and order 2 read cell 2 × 3 + 1 = 7.
        const int cell = block[static_cast<std::size_t>(row) * static_cast<std::size_t>(answers) +
                               static_cast<std::size_t>(order - 1)];
        if (cell == kNoAnswerCode || cell == CMatriceCodes::kEmptyCell)
            return kNoAnswerCode;
        // The index one past the last modality is written as -1.
        if (cell == modalityCount)
            return kSecondMissingCode;
        return CodeOfIndex(modalityCodes, cell);
    };
    return WriteJob("EcrireReponsesFermees", [&](db::Database&) {
        WriteCells(question, WithLeftOutInterviews(*keys), answers, written);
    });
}
