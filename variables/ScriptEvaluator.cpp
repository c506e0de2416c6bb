/*
 * Evaluates a compiled script for one interview at a time. The constructor binds each
 * question-reference token to that question's answers once, so later evaluation only indexes into
 * them. CompilerScript walks a range of tokens, alternating between operands and operators, and
 * keeps one Accumulators per nesting level. Parentheses and the bodies of Si branches are
 * evaluated by recursion on sub-ranges, whose bounds ScriptStructure gives as matching positions.
 * Lire turns a reference into a number, an error or a list, and Resultat reduces the whole script
 * to a storable number.
 */
#include "variables/ScriptEvaluator.h"

#include "app/Enquete.h"
#include "app/MatriceCodes.h"
#include "app/QuestionEtendue.h"
#include "app/VecteurDouble.h"
#include "variables/ScriptKeywords.h"
#include "variables/ScriptOperations.h"
#include "variables/ScriptProgram.h"

#include <cmath>
#include <utility>

namespace {

using E = CElementCompile;

// The accumulators of one level.
struct Accumulators {
    // The last operand read, after any pending function has been applied to it.
    CValeurScript operand;
    CValeurScript arithmetic;
    int arithmeticOp = 0;
    CValeurScript comparison;
    int comparator = 0;
    CValeurScript logic;
    int logicalOp = 0;
    // A function code waiting for its operand, 0 when there is none; it takes the single operand
    // that follows, so a function before a parenthesis takes the whole parenthesis.
    int function = 0;

    // Arithmetic operators have no precedence among themselves and fold left to right. For 1 + 2 *
    // 3, '+' makes arithmetic 1 with '+' pending, '*' makes it Calculer(1,+,2)=3 with '*' pending,
    // and the end gives 9. Comparisons bind looser than arithmetic and logical operators loosest,
    // because each closes the tighter levels first.
    void CloseChain() {
        arithmetic = arithmeticOp != 0 ? ScriptOperations::Calculer(arithmetic, arithmeticOp, operand) : operand;
        arithmeticOp = 0;
    }
    void CloseComparison() {
        comparison = comparator != 0 ? ScriptOperations::Comparer(comparison, comparator, arithmetic)
                                     : std::move(arithmetic);
        comparator = 0;
    }
    void CloseLogic() {
        logic = logicalOp != 0 ? ScriptOperations::Combiner(logic, logicalOp, comparison) : std::move(comparison);
        logicalOp = 0;
    }
    void ApplyFunction() {
        if (function == 0)
            return;
        operand = ScriptKeywords::EvaluerFonction(function, operand);
        function = 0;
    }
};

} // namespace

ScriptEvaluator::ScriptEvaluator(const ScriptProgram& program, const CEnquete& survey, const FormulaData& data)
    : m_program(program), m_references(program.Tokens().size()) {
    const auto tokens = program.Tokens();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const CElementCompile& token = tokens[i];
        int index = -1;
        if (!token.EstReference() || token.question == nullptr || !survey.TrouverIndexQuestion(token.question, index))
            continue;
        // Answers are found by the question's index in the survey, once here and not on each
        // interview.
        m_references[i].answers = data.Trouver(index);
        m_references[i].modalities = token.question->GetNbreModalite();
    }
}

CValeurScript ScriptEvaluator::Evaluer(int interview) const { return CompilerScript(0, m_program.Size(), interview); }

double ScriptEvaluator::Resultat(int interview) const {
    const CValeurScript value = Evaluer(interview);
    // An error, a list or an infinite or NaN number all become kNonReponse, so the stored variable
    // holds only plain numbers.
    if (value.EstErreur() || value.EstListe() || !std::isfinite(value.number))
        return CValeurScript::kNonReponse;
    return value.number;
}

CValeurScript ScriptEvaluator::CompilerScript(int first, int end, int interview) const {
    const auto tokens = m_program.Tokens();
    const ScriptStructure& structure = m_program.Structure();
    Accumulators level;
    // An operand is expected first and after each operator, and an operator after each operand; a
    // token of the wrong kind for the state makes the whole range an error.
    bool expectOperand = true;
    int i = first;
    while (i < end) {
        const CElementCompile& token = tokens[static_cast<std::size_t>(i)];
        if (expectOperand) {
            switch (token.kind) {
            case E::kParentheseOuvrante: {
                // Fin gives the matching closing parenthesis; the inner range is evaluated as its
                // own level and counts as one operand.
                const int close = structure.Fin(i);
                if (close < 0 || close >= end)
                    return CValeurScript::Erreur();
                level.operand = CompilerScript(i + 1, close, interview);
                i = close + 1;
                break;
            }
            case E::kNombre:
                level.operand = CValeurScript::Nombre(token.value);
                ++i;
                break;
            case E::kFonction:
                level.function = token.Code();
                ++i;
                // expectOperand is left unchanged: the function waits for the operand that follows
                // and is applied by ApplyFunction.
                continue;
            case E::kQuestionNumerique:
            case E::kQuestionFermee:
            case E::kQuestionFermeeMultiple:
                level.operand = Lire(i, interview);
                ++i;
                break;
            case E::kSi: {
                const int finsi = structure.Fin(i);
                if (finsi < 0 || finsi >= end)
                    return CValeurScript::Erreur();
                // Si writes the value of the branch that holds into the operand; the walk resumes
                // after FinSi.
                Si(i, interview, level.operand);
                i = finsi + 1;
                break;
            }
            default:
                return CValeurScript::Erreur();
            }
            level.ApplyFunction();
            expectOperand = false;
            continue;
        }
        // Each operator closes what it ends with the pending operator, then becomes pending.
        switch (token.kind) {
        case E::kArithmetique:
            level.CloseChain();
            level.arithmeticOp = token.Code();
            break;
        case E::kComparateur:
            level.CloseChain();
            level.CloseComparison();
            level.comparator = token.Code();
            break;
        case E::kLogique:
            level.CloseChain();
            level.CloseComparison();
            level.CloseLogic();
            level.logicalOp = token.Code();
            break;
        default:
            return CValeurScript::Erreur();
        }
        expectOperand = true;
        ++i;
    }
    // Closing in this order folds the pending arithmetic into the comparison and that into the
    // logic, so the range's value ends in logic even when there was no operator.
    level.CloseChain();
    level.CloseComparison();
    level.CloseLogic();
    return std::move(level.logic);
}

// Walks the branch headers from Si to FinSi. A Si or SinonSi header has its condition between
// itself and its Alors, and its body runs from after Alors to the next header, which Fin of the
// Alors gives; a Sinon's body runs to Fin of the Sinon. Only the first branch that holds is
// evaluated. A structure position outside the Si ends the walk with the operand untouched.
void ScriptEvaluator::Si(int si, int interview, CValeurScript& operand) const {
    const auto tokens = m_program.Tokens();
    const ScriptStructure& structure = m_program.Structure();
    const int finsi = structure.Fin(si);
    int header = si;
    while (header >= 0 && header < finsi) {
        const CElementCompile& token = tokens[static_cast<std::size_t>(header)];
        int bodyFirst = 0;
        bool holds = true;
        if (token.kind == E::kSinon) {
            bodyFirst = header + 1;
        } else {
            const int alors = structure.Alors(header);
            if (alors < 0 || alors >= finsi)
                return;
            // Only the number is looked at: a missing value counts as true.
            holds = CompilerScript(header + 1, alors, interview).number != 0.0;
            bodyFirst = alors + 1;
        }
        const int bodyEnd = structure.Fin(bodyFirst - 1);
        if (bodyEnd < 0 || bodyEnd > finsi)
            return;
        if (holds) {
            operand = CompilerScript(bodyFirst, bodyEnd, interview);
            return;
        }
        // The end of one body is the header of the next branch; when it reaches FinSi the loop
        // stops.
        header = bodyEnd;
    }
}

CValeurScript ScriptEvaluator::Lire(int token, int interview) const {
    const CElementCompile& reference = m_program.Tokens()[static_cast<std::size_t>(token)];
    const Reference& read = m_references[static_cast<std::size_t>(token)];
    const FormulaData::Answers* answers = read.answers;
    if (reference.kind == E::kQuestionNumerique) {
        if (answers == nullptr || answers->values == nullptr || interview >= answers->values->GetSize())
            return CValeurScript::Nombre(CValeurScript::kNonReponse);
        return CValeurScript::Nombre(answers->values->GetAt(interview));
    }
    const CMatriceCodes* codes = answers != nullptr ? answers->codes : nullptr;
    const bool hasRow = codes != nullptr && interview < codes->GetNbLignes() && codes->GetNbColonnes() > 0;
    // Empty slots, the not-asked modality and codes outside the modalities are no answers.
    const auto answered = [&](int code) { return answers->EstReponse(code) && code < read.modalities; };
    if (reference.kind == E::kQuestionFermee) {
        // The first answer slot as the modality's position counted from 1. An interview that was
        // not asked has no position: its value is the error value, as in the formulas of study
        // fields, which the script stores as NR.
        if (!hasRow)
            return CValeurScript::Nombre(CValeurScript::kNonReponse);
        const int code = codes->GetAt(interview, 0);
        // With 5 modalities, a first slot holding code 2 gives 3; code 7 lies outside the
        // modalities and gives the error value.
        return answered(code) ? CValeurScript::Nombre(code + 1.0) : CValeurScript::Erreur();
    }
    // A multiple question gives the list of its answered positions in slot order: a row whose
    // answered codes are 2 then 0 gives {3, 1}; an interview without a row gives an empty list.
    std::vector<double> elements;
    if (hasRow) {
        for (int slot = 0; slot < codes->GetNbColonnes(); ++slot) {
            const int code = codes->GetAt(interview, slot);
            if (answered(code))
                elements.push_back(code + 1.0);
        }
    }
    return CValeurScript::Liste(std::move(elements));
}
