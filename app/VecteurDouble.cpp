/*
 * Implements a vector of doubles whose underlying std::vector size is the capacity, while m_nombre
 * counts the meaningful elements. Copies take only the counted values, so a copy's capacity equals
 * the source's count. Ajouter grows the block by doubling, and SetSize cuts the block to the exact
 * size. SetTailleAEcraser takes a fresh, unfilled block for callers that overwrite every value.
 */
#include "app/VecteurDouble.h"

#include <algorithm>
#include <cassert>

CVecteurDouble::CVecteurDouble(int n) : m_nombre(std::max(n, 0)), m_valeurs(static_cast<std::size_t>(m_nombre), 0.0)
{
}

CVecteurDouble::CVecteurDouble(const CVecteurDouble& source)
    : CObjetDonnees(source),
      m_nombre(source.m_nombre),
      m_valeurs(source.m_valeurs.begin(), source.m_valeurs.begin() + source.m_nombre)
{
}

CVecteurDouble& CVecteurDouble::operator=(const CVecteurDouble& source)
{
    if (this != &source) {
        // Only the counted values are copied, so this vector's capacity ends equal to the source's
        // count, whatever room the source had beyond it.
        m_valeurs.assign(source.m_valeurs.begin(), source.m_valeurs.begin() + source.m_nombre);
        m_nombre = source.m_nombre;
    }
    return *this;
}

void CVecteurDouble::SetAt(int i, double valeur)
{
    assert(i >= 0 && i < m_nombre);
    m_valeurs[static_cast<std::size_t>(i)] = valeur;
}

void CVecteurDouble::Remplir(double valeur)
{
    std::fill(m_valeurs.begin(), m_valeurs.begin() + m_nombre, valeur);
}

int CVecteurDouble::Ajouter()
{
    // Full vector: an empty one gets 64 slots, otherwise the room doubles (64 full becomes 128),
    // keeping a run of appends linear; new slots are zero until written.
    if (m_nombre == GetCapacity())
        m_valeurs.resize(m_valeurs.empty() ? kFirstCapacity : m_valeurs.size() * 2, 0.0);
    m_valeurs[static_cast<std::size_t>(m_nombre)] = kNotAsked;
    return m_nombre++;
}

void CVecteurDouble::SetSize(int n)
{
    n = std::max(n, 0);
    if (n == m_nombre)
        return;
    m_valeurs.resize(static_cast<std::size_t>(n), 0.0);
    // Gives back the room of a vector that shrank; GetCapacity reads the size, which is already n.
    m_valeurs.shrink_to_fit();
    m_nombre = n;
}

void CVecteurDouble::SetTailleAEcraser(int n)
{
    n = std::max(n, 0);
    // A block already of size n is kept with its old values; otherwise the swap frees the old
    // block first, so the resize copies nothing.
    if (static_cast<std::size_t>(n) != m_valeurs.size()) {
        // A block of the right size, not written here: the caller writes every value.
        decltype(m_valeurs)().swap(m_valeurs);
        m_valeurs.resize(static_cast<std::size_t>(n));
    }
    m_nombre = n;
}

void CVecteurDouble::Compacter()
{
}

void CVecteurDouble::Additionner(const CVecteurDouble& autre)
{
    // Only the shorter count is summed (counts 5 and 3 add the first 3); the rest of this vector
    // is left as it was.
    const int commun = std::min(m_nombre, autre.m_nombre);
    for (int i = 0; i < commun; ++i)
        m_valeurs[static_cast<std::size_t>(i)] += autre.m_valeurs[static_cast<std::size_t>(i)];
}
