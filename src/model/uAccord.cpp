#include "model/uAccord.h"

#include <cstdint>
#include <new>

#include "model/uDurees.h"

#if defined(__SANITIZE_ADDRESS__)
#define PLEC_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLEC_ASAN 1
#endif
#endif
#ifdef PLEC_ASAN
#include <sanitizer/asan_interface.h>
#define PLEC_EMPOISONNER(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define PLEC_DEPOISONNER(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define PLEC_EMPOISONNER(p, n) ((void)(p), (void)(n))
#define PLEC_DEPOISONNER(p, n) ((void)(p), (void)(n))
#endif

cAccord::cAccord() { PLEC_EMPOISONNER(PlacesNotes, sizeof PlacesNotes); }

cAccord::~cAccord()
{
    Vider();
    // The memory goes back whole, to the heap or to a stack frame that knows nothing of places.
    PLEC_DEPOISONNER(PlacesNotes, sizeof PlacesNotes);
}

cNote *cAccord::NouvelleNote()
{
    for (int i = 0; i < MaxCordes; ++i)
        if (!(PlacesPrises & (1u << i))) {
            PlacesPrises = static_cast<uint8_t>(PlacesPrises | (1u << i));
            PLEC_DEPOISONNER(PlacesNotes[i], sizeof(cNote));
            return new (PlacesNotes[i]) cNote;
        }
    return nullptr;
}

void cAccord::DetruireNote(cNote *n)
{
    const auto i = static_cast<std::size_t>(reinterpret_cast<unsigned char *>(n) - PlacesNotes[0]) /
                   sizeof(cNote);
    n->~cNote();
    PlacesPrises = static_cast<uint8_t>(PlacesPrises & ~(1u << i));
    PLEC_EMPOISONNER(PlacesNotes[i], sizeof(cNote));
}

// A new note linked in after `ref` (null: as head), counted but not yet indexed.
cNote *cAccord::LierApres(cNote *ref)
{
    cNote *n = NouvelleNote();
    n->Precedente = ref;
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
    cNote *n = LierApres(ref ? ref->Precedente : nullptr);
    IndexerNotes();
    return n;
}

cNote *cAccord::InsererNoteApres(cNote *ref)
{
    if (NbNotes >= MaxCordes)
        return nullptr;
    cNote *n = LierApres(ref ? ref : DerniereNote());
    IndexerNotes();
    return n;
}

void cAccord::AjouterNotes(int n)
{
    cNote *derniere = DerniereNote();
    for (int i = 0; i < n && NbNotes < MaxCordes; ++i)
        derniere = LierApres(derniere);
    IndexerNotes();
}

void cAccord::SupprimerNote(cNote *n)
{
    // Only a note of this beat: its place is inside the beat.
    const auto adresse = reinterpret_cast<std::uintptr_t>(n);
    const auto debut = reinterpret_cast<std::uintptr_t>(PlacesNotes);
    if (!n || adresse < debut || adresse >= debut + sizeof PlacesNotes)
        return;
    if (n->Precedente)
        n->Precedente->Suivante = n->Suivante;
    else
        PremiereNote = n->Suivante;
    if (n->Suivante)
        n->Suivante->Precedente = n->Precedente;
    DetruireNote(n);
    --NbNotes;
    IndexerNotes();
}

void cAccord::SupprimerNotes()
{
    cNote *n = PremiereNote;
    while (n) {
        cNote *s = n->Suivante;
        DetruireNote(n);
        n = s;
    }
    PremiereNote = nullptr;
    NbNotes = 0;
    Notes.fill(nullptr);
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
    Notes.fill(nullptr);
    int i = 0;
    for (cNote *n = PremiereNote; n && i < MaxCordes; n = n->Suivante) {
        Notes[++i] = n;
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
