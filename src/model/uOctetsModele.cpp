/*
 * Estimates the bytes a score model takes by walking it and adding object sizes, heap text and
 * vector capacities; allocator headers are not counted. It also sizes an empty beat and track
 * measure for a string count. cBudgetLecture grants an allowance in proportion to the bytes read:
 * Prendre takes from it and refuses what it cannot cover, Rendre gives back.
 */
#include "model/uOctetsModele.h"

#include <algorithm>
#include <limits>

#include "model/uPartition.h"

namespace {
std::size_t OctetsBend(const cEffet_Bend &b)
{
    std::size_t o = sizeof(cEffet_Bend);
    for (const cEffet_Forme *f = b.PremiereForme; f; f = f->Suivante)
        o += sizeof(cEffet_Forme);
    return o;
}
} // namespace

std::size_t OctetsTexte(const std::string &s)
{
    // A short text lives inside the string object; a longer one on the heap, with its end byte.
    static const std::size_t interne = std::string().capacity();
    // E.g. a text within the inline capacity counts 0; one with capacity 30 counts 31.
    return s.capacity() > interne ? s.capacity() + 1 : 0;
}

std::size_t OctetsModele(const cNote &n)
{
    std::size_t o = sizeof(cNote);
    if (const cEffets_Note *e = n.Effets) {
        o += sizeof(cEffets_Note);
        if (e->Bend)
            o += OctetsBend(*e->Bend);
        if (e->Appogiature)
            o += sizeof(cEffet_Appogiature);
    }
    return o;
}

std::size_t OctetsModele(const cAccord &a)
{
    std::size_t o = sizeof(cAccord);
    for (const cNote *n = a.PremiereNote; n; n = n->Suivante)
        o += OctetsModele(*n);
    if (a.Diagramme)
        o += sizeof(cDiagramme);
    if (a.Texte)
        o += sizeof(cTexte) + OctetsTexte(a.Texte->Texte);
    if (a.Effets)
        o += sizeof(cEffets_Accord);
    if (a.TableMix)
        o += sizeof(cTableMixEvent);
    return o;
}

std::size_t OctetsModele(const cMesurePiste &mp)
{
    std::size_t o = sizeof(cMesurePiste);
    // The table is counted only when built, at one pointer per beat.
    if (mp.Table)
        o += static_cast<std::size_t>(mp.NbAccords) * sizeof(cAccord *);
    for (const cAccord *a = mp.PremierAccord; a; a = a->Suivant)
        o += OctetsModele(*a);
    return o;
}

std::size_t OctetsModele(const cPartition &p)
{
    std::size_t o = sizeof(cPartition) + OctetsTexte(p.Chemin) + OctetsTexte(p.NomFichier);
    if (const cInformations *i = p.Informations) {
        o += sizeof(cInformations);
        for (const std::string *s : {&i->Titre, &i->SousTitre, &i->Artiste, &i->Album,
                                     &i->Auteur, &i->Droits, &i->Tab, &i->Instructions})
            o += OctetsTexte(*s);
        // The vector's storage holds one string object per slot of capacity.
        o += i->Notice.capacity() * sizeof(std::string);
        for (const std::string &l : i->Notice)
            o += OctetsTexte(l);
    }
    o += p.Mesures.capacity() * sizeof(cMesure *) + p.Pistes.capacity() * sizeof(cPiste *);
    for (const cMesure *m = p.PremiereMesure; m; m = m->Suivante) {
        o += sizeof(cMesure);
        if (m->Marker)
            o += sizeof(cMarker) + OctetsTexte(m->Marker->Nom);
        for (const cMesurePiste *mp = m->PremiereMesurePiste; mp; mp = mp->SuivanteDansMesure)
            o += OctetsModele(*mp);
    }
    for (const cPiste *t = p.PremierePiste; t; t = t->Suivante)
        o += sizeof(cPiste) + OctetsTexte(t->Nom);
    return o;
}

std::size_t OctetsAccordVide(int nbCordes)
{
    // The count is clamped to 0..7; 6 strings give the beat plus the room for 6 notes after it, as
    // AvecPlaces allocates it.
    return sizeof(cAccord) + static_cast<std::size_t>(std::clamp(nbCordes, 0, MaxCordes)) *
                                 sizeof(cNote);
}

std::size_t OctetsMesurePisteVide(int nbCordes)
{
    return sizeof(cMesurePiste) + OctetsAccordVide(nbCordes);
}

cBudgetLecture::cBudgetLecture(std::size_t octetsLus)
    : Disponible(octetsLus > (std::numeric_limits<std::size_t>::max() - OctetsLectureMin) /
                                 OctetsParOctetLu
                     ? std::numeric_limits<std::size_t>::max()
                     : OctetsLectureMin + octetsLus * OctetsParOctetLu),
      Total(Disponible)
{
}

bool cBudgetLecture::Prendre(std::size_t nb, std::size_t taille)
{
    // Compares by division, so nb * taille cannot overflow; a size of 0 is always granted.
    if (taille != 0 && nb > Disponible / taille)
        return false;
    Disponible -= nb * taille;
    return true;
}

void cBudgetLecture::Rendre(std::size_t nb, std::size_t taille)
{
    // Gives back at most what has been taken, Total - Disponible, so Disponible never passes
    // Total.
    const std::size_t octets =
        taille != 0 && nb > (Total - Disponible) / taille ? Total - Disponible : nb * taille;
    Disponible += octets;
}
