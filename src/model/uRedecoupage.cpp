/*
 * Re-bars a track. Redecouper copies the beats of every measure that holds something and pours
 * them into measures of the score's lengths on a scratch copy of the score. Beats are cut at bar
 * lines, their ticks are turned back into symbolic values, cut notes are tied and the trailing
 * measures are completed. Only if every limit (MaxMesures, MaxAccords) holds is the result copied
 * into the track. The completion helpers first plan every measure with PrevoirCompletion and check
 * the plans, so a failure returns an error key in `cle` before anything is changed.
 */
#include "model/uRedecoupage.h"

#include <algorithm>

#include "model/uDurees.h"
#include "model/uPartition.h"

namespace {
using tAccord = std::unique_ptr<cAccord>;

// Longer beats are split when poured into measures, and note lengths are capped to it.
constexpr double TicksMax = 2880; // a dotted whole, the longest single duration

// Every tick comparison in this file goes through this rounding, so lengths reached by different
// computations compare equal when they differ only by a fraction.
long long R(double t) { return static_cast<long long>(Arrondi(t)); }
// Totals compared as the status bar's completeness rule does, to 5 decimals.
double Arrondi5(double x) { return Arrondi(x * 1e5) / 1e5; }

rDuree Duree(int code, bool pointe, int triolet)
{
    return {static_cast<int8_t>(code), pointe, triolet, TicksDuree(code, pointe, triolet, false)};
}

// Codes are scanned from -2 to 4, dotted before plain for each code, and the first value whose
// rounded ticks match wins.
bool ExacteDans(double ticks, int triolet, rDuree &d)
{
    for (int code = -2; code <= 4; ++code)
        for (bool pointe : {true, false}) {
            const rDuree c = Duree(code, pointe, triolet);
            if (R(c.Ticks) == R(ticks)) {
                d = c;
                return true;
            }
        }
    return false;
}

// Keeps the longest value not above `ticks` (a tie keeps the first one found); false when even the
// shortest value is longer.
bool AuPlusDans(double ticks, int triolet, rDuree &d)
{
    bool trouve = false;
    for (int code = -2; code <= 4; ++code)
        for (bool pointe : {true, false}) {
            const rDuree c = Duree(code, pointe, triolet);
            if (R(c.Ticks) <= R(ticks) && (!trouve || c.Ticks > d.Ticks)) {
                d = c;
                trouve = true;
            }
        }
    return trouve;
}

// CalculerDuree rederives Duree from the symbolic fields, so the beat's ticks become those of `d`.
void Appliquer(cAccord &a, const rDuree &d)
{
    a.CodeDuree = d.Code;
    a.Pointe = d.Pointe;
    a.Triolet = d.Triolet;
    a.CalculerDuree();
}

tAccord NouveauSilence(int nbCordes, double ticks, int triolet)
{
    const int n = std::clamp(nbCordes, 1, MaxCordes);
    tAccord a(cAccord::AvecPlaces(n));
    a->Etat = 2;
    a->Triolet = triolet;
    a->Duree = ticks;
    for (int i = 0; i < n; ++i)
        a->ViderNote(*a->InsererNoteApres(nullptr));
    return a;
}

// A beat that already says its length keeps its symbolic value (tuplets included); another
// takes the longest value that fits, and returns the ticks it could not express. A sounding
// beat too short for any value takes the shortest one rather than being lost; false for a rest
// or placeholder that short, which the caller drops.
bool RendreSymbolique(cAccord &a, double &reste)
{
    // Saved first, because CalculerDuree and Appliquer overwrite Duree and the remainder is
    // measured against the original length.
    const double t0 = a.Duree;
    reste = 0;
    rDuree d;
    if (R(TicksDuree(a.CodeDuree, a.Pointe, a.Triolet, false)) == R(t0)) {
        a.CalculerDuree();
        return true;
    }
    if (DureeExacte(t0, a.Triolet, d)) {
        Appliquer(a, d);
        return true;
    }
    if (DureeAuPlus(t0, a.Triolet, d)) {
        Appliquer(a, d);
        reste = t0 - a.Duree;
        return true;
    }
    if (a.Etat != 1)
        return false;
    // Code 4 in the beat's own tuplet; the beat may grow beyond t0 and `reste` stays 0.
    Appliquer(a, Duree(4, false, a.Triolet));
    return true;
}

// How a track measure would be completed: the trailing beats to remove and the rests to append.
struct rCompletion {
    // False when the measure is already complete and nothing is to be done.
    bool Changer = false;
    // Count of trailing placeholders and rests to drop, taken from the end.
    int Retirer = 0;
    // Codes of the undotted, non-tuplet rests to append, in order.
    std::vector<int8_t> Silences;
    // Beat count after completion; checked against MaxAccords before anything is applied.
    int NbFinal = 0;
};

rCompletion PrevoirCompletion(const cMesurePiste &mp)
{
    rCompletion c;
    const double longueur = mp.Mesure ? mp.Mesure->Longueur : 0;
    double total = 0;
    for (const cAccord *a = mp.PremierAccord; a; a = a->Suivant)
        total += a->Duree;
    const cAccord *dernier = mp.DernierAccord();
    c.NbFinal = mp.NbAccords;
    // A measure whose beats fill its length exactly and that does not end on a placeholder is left
    // alone.
    if (total == longueur && !(dernier && dernier->Etat == 0))
        return c;
    c.Changer = true;
    // Stops at the first sounding beat from the end; for example sounding, rest, rest gives
    // Retirer 2.
    for (const cAccord *a = dernier; a && (a->Etat == 0 || a->Etat == 2); a = a->Precedent)
        ++c.Retirer;
    double reste = 0;
    int k = 0;
    for (const cAccord *a = mp.PremierAccord; a && k < mp.NbAccords - c.Retirer; a = a->Suivant, ++k)
        reste += a->Duree;
    // When the kept beats overrun the measure, this is negative and no rest is added.
    double vide = longueur - reste;
    for (int code = -2; code <= 4; ++code) {
        const double t = TicksDuree(code, false, 1, false);
        // Each code is appended as many times as it fits before the next code is tried; rounding
        // to 5 decimals keeps a float residue from adding or blocking a rest.
        while (Arrondi5(vide) >= t) {
            c.Silences.push_back(static_cast<int8_t>(code));
            vide -= t;
        }
    }
    c.NbFinal = mp.NbAccords - c.Retirer + static_cast<int>(c.Silences.size());
    return c;
}

void Completer(cMesurePiste &mp, const rCompletion &c)
{
    if (!c.Changer)
        return;
    if (c.NbFinal == 0) { // nothing to keep and nothing to add: a bare placeholder
        mp.Vider();
        return;
    }
    // When every beat is trailing, the last one left goes once the rests stand after it.
    const bool toutRetirer = c.Retirer >= mp.NbAccords;
    // At least one beat stays, so the rests have a beat to be inserted after.
    for (int k = 0; k < c.Retirer && mp.NbAccords > 1; ++k)
        mp.SupprimerAccord(mp.DernierAccord());
    cAccord *apres = mp.DernierAccord();
    for (int8_t code : c.Silences) {
        cAccord *s = mp.InsererAccordApres(apres);
        if (!s)
            break; // checked beforehand
        s->CodeDuree = code;
        s->Pointe = false;
        s->Triolet = 1;
        s->CalculerDuree();
        s->Etat = 2;
        s->ViderNotes();
        apres = s;
    }
    if (toutRetirer)
        mp.SupprimerAccord(mp.PremierAccord);
    // The measure total is recomputed from the new beat list.
    mp.CalculerDuree();
}

// Measures in track order, so measure number k is at index k-1.
std::vector<cMesurePiste *> MesuresPiste(cPiste &piste)
{
    std::vector<cMesurePiste *> v;
    for (cMesurePiste *mp = piste.PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste)
        v.push_back(mp);
    return v;
}
} // namespace

// Plain values are tried first, then the beat's own tuplet, then triplets. With triolet 1 that is
// plain then 3; with triolet 3 it is plain then 3, the last step skipped.
bool DureeExacte(double ticks, int triolet, rDuree &d)
{
    if (ExacteDans(ticks, 1, d))
        return true;
    if (triolet != 1 && ExacteDans(ticks, triolet, d))
        return true;
    return triolet != 3 && ExacteDans(ticks, 3, d);
}

// Same order as DureeExacte, with the longest-fitting rule.
bool DureeAuPlus(double ticks, int triolet, rDuree &d)
{
    if (AuPlusDans(ticks, 1, d))
        return true;
    if (triolet != 1 && AuPlusDans(ticks, triolet, d))
        return true;
    return triolet != 3 && AuPlusDans(ticks, 3, d);
}

// The limit is checked on the plan, so false leaves the measure unchanged.
bool CompleterMesure(cMesurePiste &mp)
{
    const rCompletion c = PrevoirCompletion(mp);
    if (c.NbFinal > MaxAccords)
        return false;
    Completer(mp, c);
    return true;
}

// The range is clamped to 1..measure count, and an empty range returns true. All plans are made
// before any is applied, so one over-full measure leaves the whole range unchanged.
bool CompleterMesures(cPiste &piste, int premiere, int derniere, std::string &cle)
{
    std::vector<cMesurePiste *> v = MesuresPiste(piste);
    premiere = std::max(premiere, 1);
    derniere = std::min(derniere, static_cast<int>(v.size()));
    std::vector<rCompletion> plans;
    for (int k = premiere; k <= derniere; ++k) {
        plans.push_back(PrevoirCompletion(*v[k - 1]));
        if (plans.back().NbFinal > MaxAccords) {
            cle = CleTropDeTemps;
            return false;
        }
    }
    for (int k = premiere; k <= derniere; ++k)
        Completer(*v[k - 1], plans[k - premiere]);
    return true;
}

// Null entries in `accords` are skipped. Beyond the last existing measure, the last measure's
// length is used.
bool VerserAccords(cPartition &p, cPiste &piste, std::vector<std::unique_ptr<cAccord>> accords,
                   std::string &cle)
{
    const std::vector<cMesurePiste *> existantes = MesuresPiste(piste);
    if (existantes.empty())
        return false;
    const double longueurFin = existantes.back()->Mesure->Longueur; // appended measures copy it
    auto longueur = [&](std::size_t m) {
        return m < existantes.size() ? existantes[m]->Mesure->Longueur : longueurFin;
    };
    const int nbCordes = piste.NbCordes;

    // Pour the beats into measures, cutting at bar lines.
    std::vector<std::vector<tAccord>> mesures(1);
    std::size_t i = 0;
    tAccord enAttente;
    double pos = 0;
    // A pending remainder is served before the next beat, so the pieces of a cut beat stay in
    // order.
    auto suivant = [&]() -> tAccord {
        if (enAttente)
            return std::move(enAttente);
        while (i < accords.size())
            if (tAccord a = std::move(accords[i++]))
                return a;
        return nullptr;
    };
    // Tells whether anything is still to come, so filling a measure exactly opens a new one only
    // when needed.
    auto reste = [&] {
        if (enAttente)
            return true;
        for (std::size_t k = i; k < accords.size(); ++k)
            if (accords[k])
                return true;
        return false;
    };
    // Refuses beyond MaxMesures; a new measure starts at position 0.
    auto mesureSuivante = [&] {
        if (mesures.size() >= static_cast<std::size_t>(MaxMesures))
            return false;
        mesures.emplace_back();
        pos = 0;
        return true;
    };
    while (tAccord a = suivant()) {
        const double t = a->Duree;
        const double L = longueur(mesures.size() - 1);
        std::vector<tAccord> &m = mesures.back();
        // A beat longer than TicksMax in a measure with more than TicksMax left keeps TicksMax,
        // and the rest becomes a pending rest. For example, 3840 ticks at position 0 of a
        // 3840-tick measure keeps 2880 and carries a 960 rest, which then ends the measure
        // exactly.
        if (R(t) > TicksMax && R(L) - R(pos) > TicksMax) {
            enAttente = NouveauSilence(nbCordes, t - TicksMax, a->Triolet);
            a->Duree = TicksMax;
            pos += TicksMax;
            m.push_back(std::move(a));
        } else if (R(pos + t) < R(L)) {
            pos += t;
            m.push_back(std::move(a));
        } else if (R(pos + t) == R(L)) {
            m.push_back(std::move(a));
            if (reste() && !mesureSuivante()) {
                cle = CleTropDeMesures;
                return false;
            }
        } else {
            // The beat crosses the bar line: it keeps what remains and the overflow goes on as a
            // rest. For example, L 1920, pos 1440 and t 960 keep 480 and carry 480 into the next
            // measure.
            const double dehors = static_cast<double>(R(pos + t) - R(L));
            a->Duree = static_cast<double>(R(L) - R(pos));
            enAttente = NouveauSilence(nbCordes, dehors, a->Triolet);
            m.push_back(std::move(a));
            if (!mesureSuivante()) {
                cle = CleTropDeMesures;
                return false;
            }
        }
    }

    // Symbolic durations; what a beat cannot express becomes a rest right after it.
    for (std::vector<tAccord> &m : mesures) {
        std::vector<tAccord> sortie;
        for (tAccord &a : m) {
            tAccord courant = std::move(a);
            // Each piece is converted in turn, and an unexpressed remainder above half a tick
            // becomes a new rest that goes through the same loop.
            while (courant) {
                const int triolet = courant->Triolet;
                double r = 0;
                if (!RendreSymbolique(*courant, r)) {
                    courant.reset(); // a rest shorter than any value
                    break;
                }
                sortie.push_back(std::move(courant));
                if (r > 0.5)
                    courant = NouveauSilence(nbCordes, r, triolet);
            }
        }
        // Checked for each measure before anything is written to `p` or the track.
        if (sortie.size() > static_cast<std::size_t>(MaxAccords)) {
            cle = CleTropDeTemps;
            return false;
        }
        m = std::move(sortie);
    }

    // Everything fits: write the measures back.
    while (p.NbMesures < static_cast<int>(mesures.size()))
        if (!p.InsererMesureApres(nullptr)) {
            cle = CleTropDeMesures; // cannot happen: the count was checked against the limit
            return false;
        }
    std::size_t k = 0;
    for (cMesurePiste *mp = piste.PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste, ++k) {
        // Track measures past the poured ones, or left empty, are emptied.
        if (k >= mesures.size() || mesures[k].empty()) {
            mp->Vider();
            continue;
        }
        mp->SupprimerAccords();
        // SansIndex is set while the beats are inserted and cleared before IndexerAccords runs
        // once for the measure.
        mp->SansIndex = true;
        cAccord *dernier = nullptr;
        for (const tAccord &a : mesures[k]) {
            cAccord *c = mp->InsererAccordApres(dernier);
            a->CopierVers(*c);
            dernier = c;
        }
        mp->SansIndex = false;
        mp->IndexerAccords();
        mp->CalculerDuree();
    }
    return true;
}

// `prec` carries over across measures, so a cut at a bar line is found too. When a rest follows a
// sounding beat whose note on string s outlasts the beat, that string's slot in the rest becomes a
// type-2 note with the leftover, and the rest becomes sounding. For example, a 960-tick note on a
// beat cut to 480 becomes 480 + 480. Because the rest is then sounding, a longer note chains over
// several rests.
void LierCoupures(cPiste &piste)
{
    cAccord *prec = nullptr;
    for (cMesurePiste *mp = piste.PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste)
        for (cAccord *a = mp->PremierAccord; a; a = a->Suivant) {
            if (a->Etat == 2 && prec && prec->Etat == 1) {
                const int n = std::min(a->NbNotes, prec->NbNotes);
                for (int s = 1; s <= n; ++s) {
                    cNote *avant = prec->Notes[s];
                    // Note slots are indexed from 1, and notes of Type 0 are skipped.
                    if (avant->Type == 0 || R(avant->DureeTicks) <= R(prec->Duree))
                        continue;
                    cNote *lie = a->Notes[s];
                    a->ViderNote(*lie);
                    lie->Type = 2;
                    lie->DureeTicks = avant->DureeTicks - prec->Duree;
                    avant->DureeTicks = prec->Duree;
                    a->Etat = 1;
                }
            }
            prec = a;
        }
}

// A note whose ticks differ from its beat gets its own symbolic value and DureePropre; any other
// note takes the beat's value. Note lengths are first capped to TicksMax.
void AjusterDureesNotes(cPiste &piste)
{
    for (cMesurePiste *mp = piste.PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste) {
        for (cAccord *a = mp->PremierAccord; a; a = a->Suivant) {
            double reste = 0;
            RendreSymbolique(*a, reste); // already symbolic: only recomputes
            for (cNote *n = a->PremiereNote; n; n = n->Suivante) {
                if (n->Type != 0 && n->DureeTicks > TicksMax)
                    n->DureeTicks = TicksMax;
                if (n->Type != 0 && R(n->DureeTicks) != R(a->Duree)) {
                    rDuree d;
                    if (DureeExacte(n->DureeTicks, n->Triolet, d)) {
                        n->CodeDuree = d.Code;
                        n->Pointe = d.Pointe;
                        n->Triolet = static_cast<int8_t>(d.Triolet);
                    } else {
                        n->DureeDepuisTicks(n->DureeTicks);
                    }
                    n->CalculerDuree();
                    // Compared after CalculerDuree, since the symbolic value may have brought the
                    // note back to the beat's length.
                    if (n->DureeTicks != a->Duree) {
                        n->DureePropre = true;
                        continue;
                    }
                }
                n->DureePropre = false;
                n->CodeDuree = a->CodeDuree;
                n->Pointe = a->Pointe;
                n->Triolet = static_cast<int8_t>(a->Triolet);
                n->DureeTicks = a->Duree;
            }
        }
        mp->CalculerDuree();
    }
}

// Walks back from the last measure, taking each empty or placeholder-led measure and the first one
// that holds something. Every plan is checked before any is applied.
bool CompleterFin(cPiste &piste, std::string &cle)
{
    std::vector<cMesurePiste *> v = MesuresPiste(piste);
    std::vector<cMesurePiste *> choisies;
    for (auto it = v.rbegin(); it != v.rend(); ++it) {
        choisies.push_back(*it);
        if ((*it)->PremierAccord && (*it)->PremierAccord->Etat != 0)
            break;
    }
    std::vector<rCompletion> plans;
    for (cMesurePiste *mp : choisies) {
        plans.push_back(PrevoirCompletion(*mp));
        if (plans.back().NbFinal > MaxAccords) {
            cle = CleTropDeTemps;
            return false;
        }
    }
    for (std::size_t k = 0; k < choisies.size(); ++k)
        Completer(*choisies[k], plans[k]);
    return true;
}

bool Redecouper(cPartition &p, cPiste &piste, std::string &cle)
{
    // Gather every beat of the measures that hold something, outside the model: the list is
    // not bounded by a measure's beat limit.
    std::vector<tAccord> accords;
    for (cMesurePiste *mp = piste.PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste) {
        // Measures that are empty or start with a placeholder contribute nothing.
        if (!mp->PremierAccord || mp->PremierAccord->Etat == 0)
            continue;
        for (cAccord *a = mp->PremierAccord; a; a = a->Suivant) {
            tAccord c(cAccord::AvecPlaces(a->NbNotes));
            a->CopierVers(*c);
            accords.push_back(std::move(c));
        }
    }

    // The work is done on a copy holding the same measure headers and one track of the same
    // strings, so that a result that does not fit leaves the score untouched.
    cPartition copie;
    copie.Nouveau();
    cPiste &t = *copie.PremierePiste;
    t.NbCordes = piste.NbCordes;
    t.Accordage = piste.Accordage;
    t.Percussions = piste.Percussions;
    copie.PremiereMesure->PremiereMesurePiste->Vider();
    copie.EnChargement = true;
    for (int k = 1; k < p.NbMesures; ++k)
        copie.InsererMesureApres(nullptr);
    copie.EnChargement = false;
    copie.IndexerMesures();
    // Only the headers (time signature and length) are copied, so the pour cuts at the same bar
    // lines.
    for (cMesure *m = p.PremiereMesure, *c = copie.PremiereMesure; m && c;
         m = m->Suivante, c = c->Suivante) {
        c->Numerateur = m->Numerateur;
        c->Denominateur = m->Denominateur;
        c->Longueur = m->Longueur;
    }
    if (!VerserAccords(copie, t, std::move(accords), cle))
        return false;
    // Ties come before AjusterDureesNotes, which turns the tick lengths they set into symbolic
    // values.
    LierCoupures(t);
    AjusterDureesNotes(t);
    if (!CompleterFin(t, cle))
        return false;

    // The pour may have added measures; the score grows to match before the copy back.
    while (p.NbMesures < copie.NbMesures)
        if (!p.InsererMesureApres(nullptr)) {
            cle = CleTropDeMesures;
            return false;
        }
    cMesurePiste *source = t.PremiereMesurePiste;
    for (cMesurePiste *mp = piste.PremiereMesurePiste; mp && source;
         mp = mp->SuivanteDansPiste, source = source->SuivanteDansPiste)
        source->CopierVers(*mp);
    return true;
}
