/*
 * Builds the French text of each refusal. kFormats pairs every Refusal with a format whose "{}"
 * marks take the given names in order. RefusalText is the only reader of the table. Four formats
 * take no name (TableWithoutField, AutoNumberAfterTable, ZeroByteInName, NumberTooLarge), and
 * NoFieldNumber takes a table name and then a number given as text.
 */
#include "platform/db/Refusal.h"

#include <algorithm>
#include <iterator>

namespace db {

namespace {

struct RefusalFormat {
    Refusal refusal;
    std::string_view format; // each "{}" takes the next name
};

constexpr RefusalFormat kFormats[] = {
    {Refusal::NoTable, "la table « {} » n'existe pas"},
    {Refusal::NoField, "le champ « {} » n'existe pas dans la table « {} »"},
    {Refusal::NoIndex, "l'index « {} » n'existe pas dans la table « {} »"},
    {Refusal::NoFieldNumber, "la table « {} » n'a pas de champ numéro {}"},
    {Refusal::NoCurrentRecord, "aucun enregistrement courant dans la table « {} »"},
    {Refusal::NoCurrentIndex, "aucun index choisi pour la table « {} »"},
    {Refusal::KeyNotOfIndex, "la clé ne correspond pas à l'index « {} »"},
    {Refusal::NotEditing, "aucun enregistrement n'est en cours d'ajout ou de modification dans la table « {} »"},
    {Refusal::AutoNumberUnchanged, "le champ NuméroAuto « {} » ne peut pas être modifié"},
    {Refusal::ValueDoesNotFit, "la valeur {} ne tient pas dans le champ {} « {} »"},
    {Refusal::FieldWithoutType, "le champ « {} » n'a pas de type"},
    {Refusal::InvalidIndexName, "le nom d'index « {} » n'est pas valide"},
    {Refusal::IndexWithoutField, "l'index « {} » n'a aucun champ"},
    {Refusal::TableWithoutField, "une table doit avoir au moins un champ"},
    {Refusal::AutoNumberAfterTable, "un champ NuméroAuto ne peut être créé qu'avec sa table"},
    {Refusal::ZeroByteInName, "un nom contient un octet nul"},
    {Refusal::UnsupportedComparison, "la comparaison « {} » n'est pas prise en charge"},
    {Refusal::NotANumber, "le texte « {} » n'est pas un nombre"},
    {Refusal::NumberTooLarge, "le nombre est trop grand pour un nombre entier"},
    {Refusal::TableNotOpen, "la table « {} » n'est pas ouverte"},
    {Refusal::TableNotOfInterviews, "la table « {} » n'est pas au niveau des interviews"},
};

} // namespace

std::string RefusalText(Refusal refusal, std::initializer_list<std::string_view> names) {
    const auto* found = std::find_if(std::begin(kFormats), std::end(kFormats),
                                     [refusal](const RefusalFormat& entry) { return entry.refusal == refusal; });
    // The format is found by a linear search. A refusal missing from the table gives an empty
    // text.
    const std::string_view format = found != std::end(kFormats) ? found->format : std::string_view();
    std::string text;
    const auto* name = names.begin();
    // Each "{}" takes the next name, and ++i skips its closing brace. Names beyond the marks are
    // dropped, and a mark with no name left becomes empty. NoField with {"age", "people"} gives
    // the field first, then the table.
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format.substr(i, 2) == "{}") {
            if (name != names.end())
                text += *name++;
            ++i;
        } else {
            text += format[i];
        }
    }
    return text;
}

} // namespace db
