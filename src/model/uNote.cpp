/*
 * Gives a note its own duration in ticks, turns ticks back into a duration code, and creates or
 * frees its effect set on demand.
 */
#include "model/uNote.h"

#include "model/uDurees.h"

void cNote::CalculerDuree() { DureeTicks = TicksDuree(CodeDuree, Pointe, Triolet, false); }

void cNote::DureeDepuisTicks(double ticks)
{
    // DureeSymbolique writes into a local, copied to the bit field; the tuplet goes back to 1.
    bool pointe = false; // a bit field has no address
    DureeSymbolique(ticks, CodeDuree, pointe);
    Pointe = pointe;
    Triolet = 1;
}

cEffets_Note &cNote::EffetsCrees()
{
    if (!Effets)
        Effets = new cEffets_Note;
    return *Effets;
}

void cNote::LibererEffets()
{
    delete Effets;
    Effets = nullptr;
}

void cNote::LibererEffetsVides()
{
    if (Effets && Effets->EstVide())
        LibererEffets();
}
