#pragma once

#include <string>

class CContexteEtude;
class CQuestionEtendue;
class CRecodage;
class CorrespondanceModalites;
struct SelectionsSuivies;

// Stores a recode a dialog has filled and brings the survey in line with it: a new recode (id 0)
// is added to the questionnaire's recodes, receives its key, and its questions are inserted after
// the questions it is made from; a changed one is updated in place and its questions renamed and
// rebuilt from it (their answers read again). `source` is the question the recode is made from.
//
// An edit that moves the modalities of the recoded question carries the study fields, weightings
// and recodes built on it that select them by position (SuivreSelections): they are stored with
// the recode in one transaction, and the survey's copies replaced (the questions of the recodes
// built on it rebuilt after its own). `correspondance` tells where each modality
// went when the dialog knows it (the sub-totals' tree); without it the modalities are matched by
// what they stand for (CorrespondanceModalites::EntreRecodages). The definitions that followed are
// answered in `followed` when given.
//
// When a record cannot be written, false with the reason in `error`: the file and the survey stay
// as they were.
bool EnregistrerRecodage(CRecodage& recode, CContexteEtude& context, CQuestionEtendue* source, std::string& error,
                         const CorrespondanceModalites* correspondance = nullptr,
                         SelectionsSuivies* followed = nullptr);
