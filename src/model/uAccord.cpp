/*
 * Manages a chord as a doubly linked list of notes, capped at MaxCordes, whose storage can come
 * from slots reserved directly after the chord object. AvecPlaces allocates those slots with a
 * placement operator new and marks them free in an eight-bit mask; NouvelleNote takes the lowest
 * free slot or falls back to the heap, and LibererNote returns a note the matching way. Each
 * structural change renumbers the notes 1..n into Notes and each note's Corde. The chord owns its
 * diagram, text, effects and mix-table attachments; Vider frees them with the notes, and the copy
 * methods rebuild them as new objects.
 */
#include "model/uAccord.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <new>

#include "model/uDurees.h"

// Notes are destroyed here, while the reserved slots they may occupy still exist.
cAccord::~cAccord() { Vider(); }

void *cAccord::operator new(std::size_t taille, rPlaces places)
{
    // Reserves room for NbNotes notes after the chord object; Places() is used as the start of
    // these slots.
    return ::operator new(taille + static_cast<std::size_t>(places.NbNotes) * sizeof(cNote));
}

cAccord *cAccord::AvecPlaces(int nbNotes)
{
    const int n = std::clamp(nbNotes, 0, MaxCordes);
    auto *a = new (rPlaces{n}) cAccord;
    a->NbPlaces = static_cast<uint8_t>(n);
    // One bit per slot, all free; e.g. n = 6 gives mask 63 (binary 111111).
    a->PlacesLibres = static_cast<uint8_t>((1u << n) - 1);
    return a;
}

cNote *cAccord::NouvelleNote()
{
    // With every slot taken, or none reserved, the note is heap-allocated.
    if (PlacesLibres == 0)
        return new cNote;
    // Takes the lowest free slot; e.g. mask 101100 gives k = 2 and leaves 101000.
    const int k = std::countr_zero(PlacesLibres);
    PlacesLibres = static_cast<uint8_t>(PlacesLibres & ~(1u << k));
    return new (Places() + k) cNote;
}

void cAccord::LibererNote(cNote *n)
{
    const auto debut = reinterpret_cast<std::uintptr_t>(Places());
    const auto q = reinterpret_cast<std::uintptr_t>(n);
    // An address outside the slot range came from the heap and is deleted normally.
    if (q < debut || q >= debut + NbPlaces * sizeof(cNote)) {
        delete n;
        return;
    }
    n->~cNote();
    // A slot note is destroyed in place and its bit set free again; the offset divided by
    // sizeof(cNote) gives the slot number.
    PlacesLibres = static_cast<uint8_t>(PlacesLibres | (1u << ((q - debut) / sizeof(cNote))));
}

cNote *cAccord::LierApres(cNote *ref)
{
    cNote *n = NouvelleNote();
    n->Precedente = ref;
    // The link to rewrite is the previous note's Suivante, or the list head when ref is null, so a
    // null ref inserts first.
    cNote *&lien = ref ? ref->Suivante : PremiereNote;
    n->Suivante = lien;
    if (lien)
        lien->Precedente = n;
    lien = n;
    ++NbNotes;
    return n;
}

cNote *cAccord::InsererNoteAvant(cNote *ref)
{
    if (NbNotes >= MaxCordes)
        return nullptr;
    // Linking after the predecessor places the note before ref; a null ref inserts at the head.
    cNote *n = LierApres(ref ? ref->Precedente : nullptr);
    IndexerNotes();
    return n;
}

cNote *cAccord::InsererNoteApres(cNote *ref)
{
    if (NbNotes >= MaxCordes)
        return nullptr;
    // A null ref appends after the last note, or at the head of an empty chord.
    cNote *n = LierApres(ref ? ref : DerniereNote());
    IndexerNotes();
    return n;
}

void cAccord::AjouterNotes(int n)
{
    cNote *derniere = DerniereNote();
    // Stops adding once MaxCordes is reached, and renumbers only once at the end.
    for (int i = 0; i < n && NbNotes < MaxCordes; ++i)
        derniere = LierApres(derniere);
    IndexerNotes();
}

void cAccord::SupprimerNote(cNote *n)
{
    if (!n)
        return;
    if (n->Precedente)
        n->Precedente->Suivante = n->Suivante;
    else
        PremiereNote = n->Suivante;
    if (n->Suivante)
        n->Suivante->Precedente = n->Precedente;
    LibererNote(n);
    --NbNotes;
    IndexerNotes();
}

void cAccord::SupprimerNotes()
{
    cNote *n = PremiereNote;
    while (n) {
        // The next pointer is read before the note is freed.
        cNote *s = n->Suivante;
        LibererNote(n);
        n = s;
    }
    PremiereNote = nullptr;
    NbNotes = 0;
    Notes.Vider();
}

cNote *cAccord::DerniereNote() const
{
    cNote *n = PremiereNote;
    while (n && n->Suivante)
        n = n->Suivante;
    return n;
}

void cAccord::IndexerNotes()
{
    Notes.Vider();
    int i = 0;
    // Numbering starts at 1, so the first note is string 1.
    for (cNote *n = PremiereNote; n && i < MaxCordes; n = n->Suivante) {
        Notes.Poser(++i, n);
        n->Corde = static_cast<uint8_t>(i);
    }
}

void cAccord::CalculerDuree(bool sansTriolet)
{
    Duree = TicksDuree(CodeDuree, Pointe, Triolet, sansTriolet);
}

void cAccord::PropagerDuree()
{
    for (cNote *n = PremiereNote; n; n = n->Suivante) {
        // Notes with their own duration keep it.
        if (n->DureePropre)
            continue;
        n->CodeDuree = CodeDuree;
        n->Pointe = Pointe;
        n->Triolet = static_cast<int8_t>(Triolet);
        n->DureeTicks = Duree;
    }
}

void cAccord::DureeDepuisTicks(double ticks)
{
    DureeSymbolique(ticks, CodeDuree, Pointe);
    // The triplet setting is reset, since only the code and the dot are derived from the ticks.
    Triolet = 1;
}

void cAccord::ViderNote(cNote &n) const
{
    n.Type = 0;
    n.DureePropre = false;
    n.CodeDuree = CodeDuree;
    n.Pointe = Pointe;
    n.Triolet = static_cast<int8_t>(Triolet);
    n.DureeTicks = Duree;
    n.Sugeree = false;
    n.Nuance = 6;
    n.Case = 0;
    // The note takes the chord's current duration, not a stored default.
    n.LibererEffets();
}

void cAccord::ViderNotes()
{
    for (cNote *n = PremiereNote; n; n = n->Suivante)
        ViderNote(*n);
}

void cAccord::LibererEffets()
{
    delete Effets;
    Effets = nullptr;
}

void cAccord::LibererAttachements()
{
    delete Diagramme;
    Diagramme = nullptr;
    delete Texte;
    Texte = nullptr;
    LibererEffets();
    delete TableMix;
    TableMix = nullptr;
}

void cAccord::Vider()
{
    LibererAttachements();
    SupprimerNotes();
}

cEffets_Accord &cAccord::EffetsCrees()
{
    if (!Effets)
        Effets = new cEffets_Accord;
    return *Effets;
}

void cAccord::LibererEffetsVides()
{
    if (Effets && Effets->EstVide())
        LibererEffets();
}

bool cAccord::SansSon() const
{
    // Only a chord whose Etat is 1 can be silent; it is silent when no note has type 1 or 3.
    if (Etat != 1)
        return false;
    for (cNote *n = PremiereNote; n; n = n->Suivante)
        if (n->Type == 1 || n->Type == 3)
            return false;
    return true;
}

bool cAccord::APitch() const
{
    if (Etat != 1)
        return false;
    for (cNote *n = PremiereNote; n; n = n->Suivante)
        if (n->Type == 1 && n->Effets && (n->Effets->Bend || n->Effets->Slide))
            return true;
    return false;
}

// Sets Etat to 1 when any note has a nonzero type and returns true; otherwise Etat is left
// unchanged.
bool cAccord::ActualiserEtat()
{
    for (cNote *n = PremiereNote; n; n = n->Suivante)
        if (n->Type != 0) {
            Etat = 1;
            return true;
        }
    return false;
}

void cAccord::CopierNote(const cNote &src, cNote &dst)
{
    dst.Type = src.Type;
    dst.DureePropre = src.DureePropre;
    dst.CodeDuree = src.CodeDuree;
    dst.Pointe = src.Pointe;
    dst.Triolet = src.Triolet;
    dst.Sugeree = src.Sugeree;
    dst.Nuance = src.Nuance;
    dst.Case = src.Case;
    dst.DureeTicks = src.DureeTicks;
    dst.LibererEffets();
    // Effects are rebuilt as a new object rather than shared.
    if (src.Effets) {
        dst.Effets = new cEffets_Note;
        src.Effets->CopierVers(*dst.Effets);
    }
}

void cAccord::CopierAttachements(const cAccord &src)
{
    LibererAttachements();
    if (src.Diagramme) {
        Diagramme = new cDiagramme;
        src.Diagramme->CopierVers(*Diagramme);
    }
    if (src.Texte) {
        Texte = new cTexte;
        Texte->Texte = src.Texte->Texte;
    }
    if (src.Effets) {
        Effets = new cEffets_Accord;
        src.Effets->CopierVers(*Effets);
    }
    if (src.TableMix) {
        TableMix = new cTableMixEvent;
        src.TableMix->CopierVers(*TableMix);
    }
}

void cAccord::CopierVers(cAccord &c) const
{
    c.Vider();
    c.Etat = Etat;
    c.CodeDuree = CodeDuree;
    c.Pointe = Pointe;
    c.Triolet = Triolet;
    c.Duree = Duree;
    for (cNote *n = PremiereNote; n; n = n->Suivante)
        CopierNote(*n, *c.InsererNoteApres(nullptr));
    c.CopierAttachements(*this);
}
