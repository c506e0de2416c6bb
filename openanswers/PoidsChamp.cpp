/*
 * Fetches a study field's interview weights at a level from a table engine and copies them out,
 * then hands the engine's vector back.
 */
#include "openanswers/PoidsChamp.h"

#include <span>
#include <string>

#include "app/VecteurPoids.h"
#include "tabulation/MoteurTableau.h"

namespace PoidsChamp {

bool Donner(CContexteEtude& survey, std::int32_t studyField, int level, std::vector<double>& weights,
            Message& error) {
    CMoteurTableau engine(survey);
    CVecteurPoids* vector = nullptr;
    std::string text;
    if (!engine.DonnerPoidsInterviews(level, studyField, -1, vector, text)) {
        error = Message::Text(text);
        return false;
    }
    // The values are copied before LibererPoids releases the vector.
    const std::span<const double> values = vector->Valeurs();
    weights.assign(values.begin(), values.end());
    engine.LibererPoids(level, studyField, -1, vector);
    return true;
}

} // namespace PoidsChamp
