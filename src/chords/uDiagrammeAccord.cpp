/*
 * Converts between the fixed-size fields of a diagram record and plain values, and moves a
 * fingering between a record and a beat's notes. The name is kept as a byte buffer plus a length,
 * so reading clamps the length to the buffer and writing zero-fills the buffer before copying.
 * DoigteDepuisAccord and NotesDepuisDiagramme walk the same strings, 1 to 6, limited also by the
 * track's string count and the beat's NbNotes. They read Notes from index 1 but Cases from index
 * 0. MemeAccordUtilise decides which records the used-chord list treats as duplicates.
 */
#include "chords/uDiagrammeAccord.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "model/uAccord.h"

std::string NomDiagramme(const rDiagramme &d)
{
    // The clamp keeps a stored length larger than the buffer from reading past it.
    return std::string(d.Nom, std::min<std::size_t>(d.NomLongueur, sizeof d.Nom));
}

void ChangerNomDiagramme(rDiagramme &d, const std::string &nom)
{
    // Zero-filling first leaves no bytes of an older, longer name after the new one.
    std::memset(d.Nom, 0, sizeof d.Nom);
    // A longer name is cut to the buffer size: with a 20-byte buffer, a 25-character name keeps
    // its first 20 bytes and stores length 20.
    const std::size_t n = std::min(nom.size(), sizeof d.Nom);
    std::memcpy(d.Nom, nom.data(), n);
    d.NomLongueur = static_cast<uint8_t>(n);
}

tCases CasesDiagramme(const rDiagramme &d)
{
    tCases c{};
    std::copy(std::begin(d.Cases), std::end(d.Cases), c.begin());
    return c;
}

void ChangerCases(rDiagramme &d, const tCases &c) { std::copy(c.begin(), c.end(), d.Cases); }

void ChangerBarres(rDiagramme &d, const rBarres &b)
{
    // Both barre slots are copied whatever Nb says, so unused slots carry whatever rBarres holds.
    d.NbBarres = b.Nb;
    for (std::size_t k = 0; k < 2; ++k) {
        d.BarreCase[k] = b.Case[k];
        d.BarreDebut[k] = b.Debut[k];
        d.BarreFin[k] = b.Fin[k];
    }
}

void DoigteDepuisAccord(const cAccord &a, int nbCordes, tCases &cases, int &premiereCase)
{
    cases.fill(-1);
    premiereCase = 1;
    // String s is read from Notes[s] and written to cases[s-1]; strings past the limits stay at
    // -1.
    for (int s = 1; s <= 6 && s <= nbCordes && s <= a.NbNotes; ++s) {
        const cNote *n = a.Notes[static_cast<std::size_t>(s)];
        if (n && n->Type == 1)
            cases[static_cast<std::size_t>(s - 1)] = n->Case;
    }
    // Example: cases {0,3,9,-1,-1,-1}. The highest fret is 9 > 5, so bas becomes 3, since open
    // strings (0) are skipped when looking for the lowest fret. Fret 9 is above 3+4 and becomes
    // -1; the base fret is 3.
    if (*std::max_element(cases.begin(), cases.end()) <= 5)
        return;
    int bas = 0;
    for (int c : cases)
        if (c > 0 && (bas == 0 || c < bas))
            bas = c;
    premiereCase = bas;
    // The diagram shows five frets from the base.
    for (int &c : cases)
        if (c > bas + 4)
            c = -1;
}

bool NotesDepuisDiagramme(cAccord &a, const rDiagramme &d, int nbCordes, int nuance)
{
    // A beat whose Etat is 1 is left as it is and reported unchanged.
    if (a.Etat == 1)
        return false;
    // Nothing is cleared unless at least one string in range has a fret of 0 or more.
    bool joue = false;
    for (int s = 1; s <= 6 && s <= nbCordes && s <= a.NbNotes; ++s)
        joue = joue || d.Cases[s - 1] >= 0;
    if (!joue)
        return false;
    a.ViderNotes();
    a.LibererEffets();
    for (int s = 1; s <= 6 && s <= nbCordes && s <= a.NbNotes; ++s) {
        cNote *n = a.Notes[static_cast<std::size_t>(s)];
        const int c = d.Cases[s - 1];
        if (!n || c < 0)
            continue;
        a.ViderNote(*n);
        n->Type = 1;
        // Fret and nuance are clamped before the narrowing cast, so out-of-range values cannot
        // wrap around in uint8_t.
        n->Case = static_cast<uint8_t>(std::clamp(c, 0, 99));
        n->Nuance = static_cast<uint8_t>(std::clamp(nuance, 1, 8));
    }
    // With Etat now 1, a second call on the same beat returns false.
    a.Etat = 1;
    return true;
}

bool MemeAccordUtilise(const rDiagramme &a, const rDiagramme &b)
{
    if (NomDiagramme(a) != NomDiagramme(b) || a.Diese != b.Diese ||
        a.Fondamentale != b.Fondamentale)
        return false;
    // Roots outside 0..11 skip the definition fields, so two such records with the same name and
    // sharps are told apart only by base fret and frets.
    if (a.Fondamentale >= 0 && a.Fondamentale <= 11) {
        if (a.TypeAccord != b.TypeAccord || a.Extension != b.Extension || a.Basse != b.Basse ||
            a.DimAug != b.DimAug || a.Add != b.Add || a.Quinte != b.Quinte ||
            a.Neuvieme != b.Neuvieme || a.Onzieme != b.Onzieme ||
            !std::equal(std::begin(a.Omis), std::end(a.Omis), std::begin(b.Omis)))
            return false;
    }
    return a.PremiereCase == b.PremiereCase &&
           std::equal(std::begin(a.Cases), std::end(a.Cases), std::begin(b.Cases));
}
