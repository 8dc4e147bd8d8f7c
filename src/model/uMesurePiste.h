// One track's content for one measure: a chain of beats, linked along its track and across
// its measure.
#pragma once

#include <memory>

#include "model/uAccord.h"

class cMesure;
class cPiste;

// No virtual destructor and no fixed index table: a score holds one per measure and track, and
// most of them hold a single beat (an empty score of 1,024 x 256 is little else). Nothing
// derives from it.
class cMesurePiste final {
public:
    int32_t NbAccords = 0;
    bool SansIndex = false; // suspends IndexerAccords during bulk work
    cAccord *PremierAccord = nullptr;
    double DureeTotale = 0;
    cMesurePiste *PrecedenteDansPiste = nullptr;
    cMesurePiste *SuivanteDansPiste = nullptr;
    cMesurePiste *PrecedenteDansMesure = nullptr;
    cMesurePiste *SuivanteDansMesure = nullptr;
    cMesure *Mesure = nullptr;
    cPiste *Piste = nullptr;

    cMesurePiste() = default;
    cMesurePiste(const cMesurePiste &) = delete;
    cMesurePiste &operator=(const cMesurePiste &) = delete;
    ~cMesurePiste() { SupprimerAccords(); }

    // Beat i (1-based), null outside 1..NbAccords (the index table of the beats).
    cAccord *Accords(int i) const
    {
        if (Table && i >= 1 && i <= NbAccords)
            return Table[static_cast<std::size_t>(i - 1)];
        return AccordSansTable(i);
    }

    // A new empty beat (reset to the track's string count) before/after `ref`; null: as head /
    // at the end. Returns null, changing nothing, at the beat limit.
    cAccord *InsererAccordAvant(cAccord *ref);
    cAccord *InsererAccordApres(cAccord *ref);
    // Refuses to remove the only beat: a track measure always holds one.
    bool SupprimerAccord(cAccord *a);
    // Removes every beat (the caller puts one back).
    void SupprimerAccords();
    // Back to a single empty beat.
    void Vider();
    cAccord *DernierAccord() const;
    // Numbers the beats and rebuilds the table behind Accords.
    void IndexerAccords();
    void CalculerDuree();
    bool ContientNotes() const;
    // Sum of the durations of the beats before `a`.
    double TempsDepuisDebutMesure(const cAccord *a) const;
    // Empties a beat and gives it `nbCordes` notes and the duration of the previous beat of the
    // track (quarter when there is none).
    void ReinitialiserAccord(cAccord &a, int nbCordes) const;
    // Deep copy of the beats into `cible`, fitted to the string count of the target's track.
    void CopierVers(cMesurePiste &cible) const;

private:
    friend std::size_t OctetsModele(const cMesurePiste &mp);

    cAccord *NouvelAccord() const;
    cAccord *AccordSansTable(int i) const;

    // Beats 1..NbAccords by number, from IndexerAccords; only for two beats or more, since a
    // lone beat is PremierAccord.
    std::unique_ptr<cAccord *[]> Table;
};
