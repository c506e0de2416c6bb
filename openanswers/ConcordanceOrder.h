#pragma once

#include <string>
#include <string_view>

// The orders of the concordance's context columns. Left contexts compare word by word from the
// word nearest the entry outwards (at most ten words): a missing word comes before any other,
// two missing words are equal, other words compare by the dictionary order. Right contexts
// compare as whole texts by the dictionary order.
class ConcordanceOrder {
public:
    static int ComparerGauche(std::string_view a, std::string_view b);
    static int ComparerDroite(std::string_view a, std::string_view b);
    // Keys whose bytes order as the two comparisons order the contexts: a hundred thousand lines
    // sort by their keys without cutting and folding each context at every comparison.
    static std::string CleGauche(std::string_view text);
    static std::string CleDroite(std::string_view text);
};
