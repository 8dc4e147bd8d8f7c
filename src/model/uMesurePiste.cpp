/*
 * Keeps one track measure's chain of beats: inserting, removing, numbering, timing and copying
 * them. Each insert or removal relinks the chain, updates NbAccords and renumbers through
 * IndexerAccords; an insert then resets the new beat through ReinitialiserAccord, which takes the
 * duration of the beat before it. While SansIndex is set, numbering is skipped and Table stays
 * dropped, so Accords walks the chain; CopierVers sets it for the whole copy and indexes once at
 * the end.
 */
#include "model/uMesurePiste.h"

#include "model/uPartition.h"

#include <algorithm>

cAccord *cMesurePiste::NouvelAccord() const
{
    // A beat with room for one note per string of the track, or for 6 notes when the track measure
    // has none.
    return cAccord::AvecPlaces(Piste ? Piste->NbCordes : 6);
}

cAccord *cMesurePiste::InsererAccordAvant(cAccord *ref)
{
    // At the limit nothing is allocated and the chain is unchanged.
    if (NbAccords >= MaxAccords)
        return nullptr;
    cAccord *a = NouvelAccord();
    // A null ref means before the current head; with no head the beat becomes the head.
    if (!ref)
        ref = PremierAccord;
    if (!ref) {
        PremierAccord = a;
    } else {
        a->Suivant = ref;
        a->Precedent = ref->Precedent;
        if (ref->Precedent)
            ref->Precedent->Suivant = a;
        else
            PremierAccord = a;
        ref->Precedent = a;
    }
    ++NbAccords;
    IndexerAccords();
    // The beat is linked first so that ReinitialiserAccord can take its duration from
    // a->Precedent, or from the last beat of the previous track measure when a is the head.
    ReinitialiserAccord(*a, Piste ? Piste->NbCordes : 6);
    return a;
}

cAccord *cMesurePiste::InsererAccordApres(cAccord *ref)
{
    if (NbAccords >= MaxAccords)
        return nullptr;
    if (!ref)
        ref = DernierAccord();
    // With an empty chain, inserting at the end is inserting at the head.
    if (!ref)
        return InsererAccordAvant(nullptr);
    cAccord *a = NouvelAccord();
    a->Precedent = ref;
    a->Suivant = ref->Suivant;
    if (ref->Suivant)
        ref->Suivant->Precedent = a;
    ref->Suivant = a;
    ++NbAccords;
    IndexerAccords();
    ReinitialiserAccord(*a, Piste ? Piste->NbCordes : 6);
    return a;
}

bool cMesurePiste::SupprimerAccord(cAccord *a)
{
    // Refuses a null beat and the only beat, keeping at least one beat in every track measure.
    if (!a || NbAccords <= 1)
        return false;
    if (a->Precedent)
        a->Precedent->Suivant = a->Suivant;
    else
        PremierAccord = a->Suivant;
    if (a->Suivant)
        a->Suivant->Precedent = a->Precedent;
    delete a;
    --NbAccords;
    IndexerAccords();
    return true;
}

void cMesurePiste::SupprimerAccords()
{
    cAccord *a = PremierAccord;
    while (a) {
        cAccord *s = a->Suivant;
        delete a;
        a = s;
    }
    PremierAccord = nullptr;
    NbAccords = 0;
    // The table would point at freed beats; DureeTotale 0 matches the now empty chain.
    Table.reset();
    DureeTotale = 0;
}

void cMesurePiste::Vider()
{
    SupprimerAccords();
    // The chain is empty here, so this adds a single reset beat.
    InsererAccordApres(nullptr);
    CalculerDuree();
}

cAccord *cMesurePiste::AccordSansTable(int i) const
{
    // A lone beat needs no table, and bulk work has none.
    if (i < 1 || i > NbAccords)
        return nullptr;
    cAccord *a = PremierAccord;
    // Walks from the head: beat i costs i - 1 steps.
    for (int k = 1; a && k < i; ++k)
        a = a->Suivant;
    return a;
}

cAccord *cMesurePiste::DernierAccord() const
{
    if (Table)
        return Table[static_cast<std::size_t>(NbAccords - 1)];
    cAccord *a = PremierAccord;
    while (a && a->Suivant)
        a = a->Suivant;
    return a;
}

void cMesurePiste::IndexerAccords()
{
    // A table exists only while it matches the chain: bulk work drops it, and the call that
    // ends the bulk work builds it again.
    Table.reset();
    // Index fields keep their old values and the table stays dropped until bulk work ends.
    if (SansIndex)
        return;
    int i = 0;
    // Capped at MaxAccords so a looping chain ends.
    for (cAccord *a = PremierAccord; a && i < MaxAccords; a = a->Suivant)
        a->Index = ++i;
    // No table for a lone beat, which is PremierAccord, nor when the chain length disagrees with
    // NbAccords; Accords then walks the chain.
    if (i < 2 || i != NbAccords)
        return;
    Table.reset(new cAccord *[static_cast<std::size_t>(i)]);
    i = 0;
    for (cAccord *a = PremierAccord; a && i < MaxAccords; a = a->Suivant)
        Table[static_cast<std::size_t>(i++)] = a;
}

void cMesurePiste::CalculerDuree()
{
    double t = 0;
    for (cAccord *a = PremierAccord; a; a = a->Suivant)
        t += a->Duree;
    DureeTotale = t;
}

bool cMesurePiste::ContientNotes() const
{
    // An empty first beat is taken to mean an empty measure; otherwise only a normal beat (Etat 1)
    // counts, a rest does not.
    if (!PremierAccord || PremierAccord->Etat == 0)
        return false;
    for (cAccord *a = PremierAccord; a; a = a->Suivant)
        if (a->Etat == 1)
            return true;
    return false;
}

double cMesurePiste::TempsDepuisDebutMesure(const cAccord *cible) const
{
    double t = 0;
    // Stops at cible; a beat not in the chain gives the whole measure's duration.
    for (cAccord *a = PremierAccord; a && a != cible; a = a->Suivant)
        t += a->Duree;
    return t;
}

void cMesurePiste::ReinitialiserAccord(cAccord &a, int nbCordes) const
{
    a.Vider();
    a.Etat = 0;
    const cAccord *modele = a.Precedent;
    if (!modele && PrecedenteDansPiste)
        modele = PrecedenteDansPiste->DernierAccord();
    if (modele) {
        a.CodeDuree = modele->CodeDuree;
        a.Pointe = modele->Pointe;
        a.Triolet = modele->Triolet;
    } else {
        a.CodeDuree = 0;
        a.Pointe = false;
        a.Triolet = 1;
    }
    a.CalculerDuree();
    // AjouterNotes accepts no more than 7 notes in all.
    if (nbCordes > MaxCordes)
        nbCordes = MaxCordes;
    a.AjouterNotes(nbCordes);
    // Runs after CalculerDuree, since ViderNote gives each note the beat's duration just computed.
    for (cNote *n = a.PremiereNote; n; n = n->Suivante)
        a.ViderNote(*n);
}

void cMesurePiste::CopierVers(cMesurePiste &cible) const
{
    cible.SupprimerAccords();
    // The target keeps its track's string count: that count holds for the track's other
    // measures too. Beats from a track with another count are fitted to it.
    const int nbCordes = cible.Piste ? std::clamp(cible.Piste->NbCordes, 1, MaxCordes) : 0;
    const bool sansIndex = cible.SansIndex;
    // Without this each insert would renumber the chain and rebuild the table, once per copied
    // beat.
    cible.SansIndex = true;
    cAccord *dernier = nullptr;
    for (cAccord *a = PremierAccord; a; a = a->Suivant) {
        cAccord *c = cible.InsererAccordApres(dernier);
        // At the beat limit the remaining beats are dropped.
        if (!c)
            break;
        a->CopierVers(*c);
        // E.g. a 6-string beat copied into a 4-string track loses notes 5 and 6; into a 7-string
        // track it gains one empty note.
        if (nbCordes > 0 && c->NbNotes != nbCordes) {
            while (c->NbNotes < nbCordes)
                c->ViderNote(*c->InsererNoteApres(nullptr));
            while (c->NbNotes > nbCordes)
                c->SupprimerNote(c->DerniereNote());
            // When no note with a type other than 0 is left, a normal beat becomes a rest without
            // effects.
            if (c->Etat == 1 && !c->ActualiserEtat()) {
                c->LibererEffets();
                c->Etat = 2;
            }
        }
        dernier = c;
    }
    // Restores the caller's flag: a caller already in bulk work keeps its indexing suspended,
    // since IndexerAccords then returns early.
    cible.SansIndex = sansIndex;
    cible.IndexerAccords();
    cible.CalculerDuree();
}
