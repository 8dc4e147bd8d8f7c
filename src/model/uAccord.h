// A beat: one note per string of its track and its optional attachments.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "model/uConstantes.h"
#include "model/uDiagramme.h"
#include "model/uEffets_Accord.h"
#include "model/uNote.h"
#include "model/uTableMixageEvent.h"
#include "model/uTexte.h"

// The notes of a beat by string number, 1-based; null outside the beat's strings. Seven slots
// only: the unused slot 0 of a 1-based array would cost every beat a pointer.
class cIndexNotes {
public:
    template <class I> cNote *operator[](I corde) const
    {
        const auto i = static_cast<long long>(corde) - 1;
        return i >= 0 && i < MaxCordes ? Cordes[static_cast<std::size_t>(i)] : nullptr;
    }
    void Vider() { Cordes.fill(nullptr); }
    void Poser(int corde, cNote *n) { Cordes[static_cast<std::size_t>(corde - 1)] = n; }

private:
    std::array<cNote *, MaxCordes> Cordes{};
};

// No virtual destructor, and the small fields side by side: a score holds a beat in each of its
// track measures, an empty one included. Nothing derives from it.
//
// A beat made by AvecPlaces carries room for its notes right after it, in the same allocation:
// the notes it is given then cost no allocation of their own (an allocation's header and
// rounding are a sixth of a note). A note made past that room, or in a beat made otherwise, is
// allocated alone; the beat frees each note the way it was made.
class cAccord final {
public:
    uint8_t Etat = 0;     // 0 empty placeholder, 1 normal, 2 rest
    int8_t CodeDuree = 0; // duration code
    bool Pointe = false;
    // Rhythm drawing scratch, never saved.
    int8_t NbLiens = 0;         // beams joining this beat to the next
    int8_t CoteCrochet = 0;     // partial beams 1 left of the stem, 2 right
    bool CrochetTuplet = false; // part of a complete tuplet group
    int16_t RangTuplet = 0;     // position inside its tuplet run
    int16_t TailleTuplet = 0;   // size of its complete tuplet group
    // The room for notes after the beat: how many it holds, and which of them are free (bit k
    // for place k).
    uint8_t NbPlaces = 0;
    uint8_t PlacesLibres = 0;
    int32_t Triolet = 1;
    int32_t NbNotes = 0;
    int32_t Index = 0;
    // Layout, never saved.
    int32_t XRelatif = 0; // position inside the measure before stretching
    int32_t XAffiche = 0; // x in the view as last drawn
    double Duree = 0;     // ticks
    cDiagramme *Diagramme = nullptr;
    cTexte *Texte = nullptr;
    cEffets_Accord *Effets = nullptr;
    cTableMixEvent *TableMix = nullptr;
    cIndexNotes Notes; // 1-based
    cNote *PremiereNote = nullptr;
    cAccord *Precedent = nullptr;
    cAccord *Suivant = nullptr;

    cAccord() = default;
    cAccord(const cAccord &) = delete;
    cAccord &operator=(const cAccord &) = delete;
    ~cAccord();

    // A new beat with room for `nbNotes` notes (at most 7) after it; freed by delete.
    static cAccord *AvecPlaces(int nbNotes);
    static void *operator new(std::size_t taille) { return ::operator new(taille); }
    static void operator delete(void *p) { ::operator delete(p); }

    // New note of type 0 before/after `ref` (null: as head / at the end); null past 7 strings.
    cNote *InsererNoteAvant(cNote *ref);
    cNote *InsererNoteApres(cNote *ref);
    // n new notes of type 0 at the end (no more than 7 in all), indexed once: a beat's strings
    // are filled in one go.
    void AjouterNotes(int n);
    void SupprimerNote(cNote *n);
    void SupprimerNotes();
    void IndexerNotes();
    cNote *DerniereNote() const;

    void CalculerDuree(bool sansTriolet = false);
    void PropagerDuree();
    void DureeDepuisTicks(double ticks);

    // A note back to nothing: type 0, the beat's duration, not ghost, dynamic 6, no effects.
    void ViderNote(cNote &n) const;
    void ViderNotes();
    // Frees the attachments and the notes.
    void Vider();
    void LibererEffets();
    void LibererAttachements();
    cEffets_Accord &EffetsCrees();
    void LibererEffetsVides();

    // Normal beat without any sounding (normal or dead) note.
    bool SansSon() const;
    // A normal note with a bend or a slide.
    bool APitch() const;
    // Normal (1) when any note has a type other than 0; returns whether it is.
    bool ActualiserEtat();

    static void CopierNote(const cNote &src, cNote &dst);
    void CopierAttachements(const cAccord &src);
    // Deep copy of state, durations, notes and attachments into `cible`.
    void CopierVers(cAccord &cible) const;

private:
    // A new note linked in after `ref` (null: as head), counted but not yet indexed.
    cNote *LierApres(cNote *ref);
    // A new note in a free place, else alone; and its end, the way it was made.
    cNote *NouvelleNote();
    void LibererNote(cNote *n);

    struct rPlaces {
        int NbNotes;
    };
    static void *operator new(std::size_t taille, rPlaces places);
    static void operator delete(void *p, rPlaces) { ::operator delete(p); }
    cNote *Places() { return reinterpret_cast<cNote *>(this + 1); }
};
static_assert(sizeof(cAccord) % alignof(cNote) == 0, "the notes' room follows the beat");
