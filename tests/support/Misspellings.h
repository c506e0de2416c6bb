#pragma once

#include <string_view>
#include <utility>

// Misspellings met in the texts the program showed, each with what it stands for: the checks of
// the dialogs and of the string table look for them in every text they read.
namespace misspellings {

inline constexpr std::pair<std::string_view, std::string_view> kMisspellings[] = {
    {"Completé", "Complété"},        {"completées", "complétées"},     {"Etes-vous", "Êtes-vous"},
    {"sûre de vouloir", "sûr de vouloir"}, {"Souhaitez vous", "Souhaitez-vous"}, {"indépendence", "indépendance"},
    {"intérrogé", "interrogé"},      {"Coefficicent", "Coefficient"},  {"Desiré", "Désiré"},
    {"Ambigü", "Ambigu"},            {"A propos", "À propos"},         {"A l'", "À l'"},
    {"A partir", "À partir"},        {"mots-outil.", "mots-outils."},  {"selectionn", "sélectionn"},
    {"Selection", "Sélection"},      {"croises significatifs", "croisés significatifs"},
    {"Classification hierarchique", "Classification hiérarchique"},
};

} // namespace misspellings
