#pragma once

#include "recodes/EnregistrerRecodage.h"

// Stores a recode a dialog has filled as EnregistrerRecodage does (same arguments, same answer).
// Once an edit that changes the recode's record has landed, the computed questions that read its
// questions (or those of the recodes built on it), and those built on them, are built again from
// their definitions (CConstructionVariable::RecalculerEnChaine): they read the recode's new
// answers. Each one that cannot be built again is named to the user and keeps its answers.
bool EnregistrerRecodageEtVariables(CRecodage& recode, CContexteEtude& context, CQuestionEtendue* source,
                                    std::string& error, const CorrespondanceModalites* correspondance = nullptr,
                                    SelectionsSuivies* followed = nullptr);
