/*
 * Shifts the pitches of a track by a number of semitones. A fretted track is handed as a whole,
 * from measure 1 to its last measure, to PlacerDoigts, with the shift as its offset; that routine
 * does the fingering and the counting. A drum track moves each selected note's key directly, drops
 * a note whose key would leave 0..CaseMax, and turns a chord that ActualiserEtat rejects into a
 * cleared rest. TransposerPistesFrettees runs the fretted path on each non-drum track and adds up
 * what was lost.
 */
#include "tools/uTransposition.h"

#include "model/uPartition.h"

rResultatDoigte TransposerPiste(cPiste &piste, int demitons, const FnProgression &progression)
{
    rResultatDoigte r;
    if (!piste.Percussions) {
        int nbMesures = 0;
        for (cMesurePiste *mp = piste.PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste)
            ++nbMesures;
        rOptionsDoigte o;
        o.Decalage = demitons;
        o.Progression = progression;
        return PlacerDoigts(piste, 1, nbMesures, o);
    }
    for (cMesurePiste *mp = piste.PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste)
        for (cAccord *a = mp->PremierAccord; a; a = a->Suivant) {
            if (a->Etat != 1)
                continue;
            for (cNote *n = a->PremiereNote; n; n = n->Suivante) {
                if (n->Type != 1)
                    continue;
                // A key beyond what a note keeps would make the score unreadable once saved.
                const int touche = n->Case + demitons;
                // A key of 5 shifted by -7 gives -2, so that note is emptied and counted.
                if (touche >= 0 && touche <= CaseMax) {
                    n->Case = static_cast<uint8_t>(touche);
                } else {
                    a->ViderNote(*n);
                    ++r.NotesPerdues;
                }
            }
            if (!a->ActualiserEtat()) {
                // The chord becomes a rest, with its notes and effects released, and it counts as
                // one silence.
                a->Etat = 2;
                a->ViderNotes();
                a->LibererEffets();
                ++r.Silences;
            }
        }
    return r;
}

rResultatDoigte TransposerPistesFrettees(cPartition &p, int demitons)
{
    rResultatDoigte total;
    for (cPiste *t = p.PremierePiste; t; t = t->Suivante) {
        if (t->Percussions)
            continue;
        const rResultatDoigte r = TransposerPiste(*t, demitons);
        total.NotesPerdues += r.NotesPerdues;
        total.Silences += r.Silences;
    }
    return total;
}
