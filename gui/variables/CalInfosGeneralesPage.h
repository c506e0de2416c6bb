#pragma once

#include <cstdint>
#include <string>

#include "gui/variables/PanneauVariable.h"

class CContexteEtude;
class QButtonGroup;
class QRadioButton;

// "À partir des infos générales": a variable made from one field of the interview records
// (interviewer, start or end time, interview number or code, language, completion). The radios
// stand for the information numbers the definition stores. A definition reopened keeps its text
// while its radio stays chosen; one of a number no radio stands for shows none chosen and is
// kept as it is until the analyst chooses one.
class CCalInfosGeneralesPage : public CPanneauVariable {
    Q_OBJECT

public:
    enum { IDD = 289 };
    static constexpr int kNombreInfos = 7;

    explicit CCalInfosGeneralesPage(CContexteEtude& context, QWidget* parent = nullptr);

    void Charger(const CQuestionCalculee& definition) override;
    bool Verifier() override;
    void DonnerParties(PartiesVariable& parts) const override;

    // The radio of position 0 .. 6 from the top.
    QRadioButton& Bouton(int position) const;
    // The information number of the radio chosen; -1 when none is.
    std::int32_t Info() const;

private:
    QButtonGroup* m_group;
    // The definition loaded, and the number it reads as (-1 for none).
    std::string m_loaded;
    std::int32_t m_loadedInfo = -1;
};
