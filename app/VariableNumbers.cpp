#include "app/VariableNumbers.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/TblCalcule.h"
#include "app/TblChamp.h"
#include "app/TblCompteur.h"
#include "app/TblProfil.h"
#include "app/TblProfilNumerique.h"
#include "app/TblRecode.h"
#include "app/TblRedressement.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/questionnaire/StaticTools.h"

namespace {

// The record of "MFW Compteur" that keeps the highest variable number.
constexpr const char* kVariableCounter = "Variable";
constexpr const char* kPrimaryKey = "PrimaryKey";
constexpr std::string_view kResponseTablePrefix = "VEL Reponse";
// The chapter the computed questions stand under has the question code -100000: the numbers of
// variables stay below 100000, and a larger one (which no questionnaire reaches by making
// variables) names none.
constexpr long long kNumberLimit = 100000;

// How a stored field mentions a variable.
enum class Mention {
    Number,       // the variable's own number
    QuestionCode, // a question code: the variable numbered n is the question -n
    Texts,        // a text holding question references "code@keys@recode" (lists, weightings, ...)
};

struct MentioningField {
    const ProgramTableLayout& (*layout)();
    const char* field;
    Mention mention;
};

constexpr MentioningField kMentioningFields[] = {
    {&CTblCalcule::Layout, "CodeVariable", Mention::Number},
    {&CTblCalcule::Layout, "CodeQuestion1", Mention::QuestionCode},
    {&CTblCalcule::Layout, "CodeQuestion2", Mention::QuestionCode},
    {&CTblCalcule::Layout, "Expression", Mention::Texts},
    {&CTblChamp::Layout, "CodeQuestion1", Mention::QuestionCode},
    {&CTblChamp::Layout, "CodeQuestion2", Mention::QuestionCode},
    {&CTblChamp::Layout, "CodeQuestion3", Mention::QuestionCode},
    {&CTblChamp::Layout, "CodeQuestion4", Mention::QuestionCode},
    {&CTblRecode::Layout, "CodeQuestion", Mention::QuestionCode},
    {&CTblRedressement::Layout, "Valeurs", Mention::Texts},
    {&CTblProfil::Layout, "ModalitesActives", Mention::Texts},
    {&CTblProfil::Layout, "ModalitesIllustratives", Mention::Texts},
    {&CTblProfilNumerique::Layout, "QuestionsActives", Mention::Texts},
    {&CTblProfilNumerique::Layout, "QuestionsIllustratives", Mention::Texts},
};

// The variable a stored number names; 0 for none.
std::int32_t VariableNumber(long long number) {
    return number > 0 && number < kNumberLimit ? static_cast<std::int32_t>(number) : 0;
}

// The variable a question code names; 0 for a question of the questionnaire.
std::int32_t NumberOfQuestionCode(long long code) {
    return code < 0 ? VariableNumber(-std::max(code, -kNumberLimit)) : 0;
}

// The variables named by the question references of a stored text. The program's texts separate
// their items with '|', '#' or '~' and start a reference to a question with "code@keys@recode"
// (or "code@recode" in older lists); anything else in them is passed over.
std::int32_t HighestInTexts(std::string_view text) {
    std::int32_t highest = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find_first_of("|#~", start), text.size());
        std::vector<std::string> parts;
        CStaticTools::LireChaineSeparateurString(text.substr(start, end - start), '@', parts);
        std::int32_t code = 0;
        std::int32_t recode = 0;
        if (parts.size() >= 2 && CStaticTools::EstLong(parts[0], code) &&
            CStaticTools::EstLong(parts[parts.size() == 2 ? 1 : 2], recode))
            highest = std::max(highest, NumberOfQuestionCode(code));
        start = end + 1;
    }
    return highest;
}

// The whole number a stored value holds; 0 for anything else (a damaged value names nothing).
long long WholeNumber(const db::Value& value) {
    long long number = 0;
    return value.toWholeNumber(number) == db::Value::Whole::Exact ? number : 0;
}

std::int32_t HighestInField(db::Database& database, const MentioningField& mentioning) {
    const std::string& table = mentioning.layout().name;
    if (!database.tableExists(table) || !database.fieldExists(table, mentioning.field))
        return 0;
    db::Recordset records(database, table, {mentioning.field});
    std::int32_t highest = 0;
    for (records.moveFirst(); !records.isEOF(); records.moveNext()) {
        const db::Value value = records.value(0);
        switch (mentioning.mention) {
        case Mention::Number: highest = std::max(highest, VariableNumber(WholeNumber(value))); break;
        case Mention::QuestionCode: highest = std::max(highest, NumberOfQuestionCode(WholeNumber(value))); break;
        case Mention::Texts: highest = std::max(highest, HighestInTexts(value.toText())); break;
        }
    }
    return highest;
}

// Answer fields are named "code;order"; those of a variable stay in the response tables after
// it is deleted.
std::int32_t HighestInAnswerFields(db::Database& database) {
    std::int32_t highest = 0;
    for (const std::string& table : database.tables()) {
        if (table.compare(0, kResponseTablePrefix.size(), kResponseTablePrefix) != 0)
            continue;
        for (const db::FieldInfo& field : database.fields(table)) {
            const std::size_t semicolon = field.name.find(';');
            std::int32_t code = 0;
            std::int32_t order = 0;
            if (semicolon != std::string::npos &&
                CStaticTools::EstLong(std::string_view(field.name).substr(0, semicolon), code) &&
                CStaticTools::EstLong(std::string_view(field.name).substr(semicolon + 1), order))
                highest = std::max(highest, NumberOfQuestionCode(code));
        }
    }
    return highest;
}

// The number kept in "MFW Compteur"; 0 when none is.
std::int32_t Kept(db::Database& database) {
    if (!CTblCompteur::ExisteTable(database))
        return 0;
    CTblCompteur counter(database);
    counter.Open();
    counter.SetCurrentIndex(kPrimaryKey);
    return counter.Seek("=", {db::Value(kVariableCounter)}) ? VariableNumber(counter.m_Valeur) : 0;
}

} // namespace

namespace VariableNumbers {

std::int32_t PlusHautDonne(db::Database& database) {
    std::int32_t highest = std::max(Kept(database), HighestInAnswerFields(database));
    for (const MentioningField& mentioning : kMentioningFields)
        highest = std::max(highest, HighestInField(database, mentioning));
    return highest;
}

void Retenir(db::Database& database, std::int32_t number) {
    if (!CTblCompteur::ExisteTable(database))
        database.createTable(CTblCompteur::Layout().Definition());
    CTblCompteur counter(database);
    counter.Open();
    counter.SetCurrentIndex(kPrimaryKey);
    if (counter.Seek("=", {db::Value(kVariableCounter)})) {
        if (counter.m_Valeur >= number)
            return;
        counter.Edit();
    } else {
        counter.AddNew();
        counter.m_Nom = kVariableCounter;
    }
    counter.m_Valeur = number;
    counter.Update();
}

} // namespace VariableNumbers
