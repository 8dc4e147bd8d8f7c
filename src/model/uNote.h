// The note of one string in one beat.
#pragma once

#include <cstdint>

#include "model/uEffets_Note.h"

// No virtual destructor and packed flags: a score holds one note per string of every beat, a
// placeholder beat included, so the size of a note is most of the size of an empty score.
// Nothing derives from it.
class cNote final {
public:
    uint8_t Type = 0;             // 0 none, 1 normal, 2 tied, 3 dead
    bool DureePropre : 1 = false; // duration independent of the beat
    bool Pointe : 1 = false;
    bool Sugeree : 1 = false;     // ghost note
    int8_t CodeDuree = 0;         // duration code, -2 whole .. 4 sixty-fourth
    int8_t Triolet = 1;           // tuplet code
    uint8_t Nuance = 6;           // dynamic 1..8
    uint8_t Case = 0;             // fret (drums: percussion key)
    uint8_t Corde = 0;            // = slot in the beat, 1..7
    cEffets_Note *Effets = nullptr;
    double DureeTicks = 0;
    cNote *Precedente = nullptr;
    cNote *Suivante = nullptr;

    cNote() = default;
    cNote(const cNote &) = delete;
    cNote &operator=(const cNote &) = delete;
    ~cNote() { delete Effets; }

    void CalculerDuree();
    void DureeDepuisTicks(double ticks);
    // The effect set, created when missing.
    cEffets_Note &EffetsCrees();
    void LibererEffets();
    // Frees the effect set when nothing in it is left.
    void LibererEffetsVides();
    bool ALetRing() const { return Effets && Effets->LetRing; }
};
