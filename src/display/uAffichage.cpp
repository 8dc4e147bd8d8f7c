/*
 * Lays out a score's measures on screen and answers questions about that layout. Each measure
 * first gets a natural width that follows its chord durations and a fixed width for bars, repeats
 * and signatures (CalculerLargeurMesure). The measures are then either broken into lines stretched
 * to the view width (RepartirLignes) or laid end to end in one row (PlacerMesuresHorizontal), and
 * afterwards the scroll bars are sized and the cursor is kept in view. Horizontal scroll positions
 * are in pixels, vertical ones in rows of HauteurRangee.
 */
#include "display/uAffichage.h"
#include "model/uCodage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "model/uDurees.h"

int cAffichage::RangeesParLigne() const
{
    // Even with no visible track the multitrack view counts one row per line, so the modulo by
    // this value in CliquerPartition never divides by zero.
    return VueMultipiste ? std::max(1, NbPistesVisibles) : 1;
}

int cAffichage::UniteEspacement(double d) const
{
    // A CoefEspAff of 5 gives k = 1, and each step away from 5 scales by a tenth. For example, 7
    // gives 1.2, so a duration of 480 (base 25) yields 30 pixels, while 120 (base 15, since 120 is
    // not above 120) yields 15 at the default.
    const double k = 1.0 + (Param->CoefEspAff - 5) / 10.0;
    double base = 12;
    if (d > 480)
        base = 30;
    else if (d > 240)
        base = 25;
    else if (d > 120)
        base = 20;
    else if (d > 60)
        base = 15;
    return static_cast<int>(Arrondi(base * k));
}

cPiste *cAffichage::PisteCurseur() const { return Partition->PisteNumero(Partition->Curseur.NumPiste); }

cPiste *cAffichage::PisteVisible(int rang) const
{
    int n = 0;
    for (cPiste *t = Partition->PremierePiste; t; t = t->Suivante)
        if (t->Visible && ++n == rang)
            return t;
    return nullptr;
}

void cAffichage::CompterPistesVisibles()
{
    if (Inactif())
        return;
    NbPistesVisibles = 0;
    for (cPiste *t = Partition->PremierePiste; t; t = t->Suivante)
        NbPistesVisibles += t->Visible ? 1 : 0;
}

void cAffichage::CalculerLargeurMesure(cMesure *m)
{
    if (Inactif() || !m)
        return;
    // The exponent sets how width follows duration: 1 is proportional, 0 gives every chord the
    // same space, and values in between compress long notes.
    double e = Param->CoefPImp - 1.0;
    const int R = HauteurRangee();
    // The track measures taken into account, in track order.
    std::vector<cMesurePiste *> mps;
    if (VueMultipiste) {
        if (NbPistesVisibles > 1)
            e = 1.0; // strictly proportional, so the rows line up
        int rang = 0;
        for (cMesurePiste *mp = m->PremiereMesurePiste; mp; mp = mp->SuivanteDansMesure)
            if (mp->Piste->Visible) {
                ++rang;
                // RangVisible and DecalageY are written here as a side effect and read later by
                // scrolling and hit-testing, so widths must be computed before those run.
                mp->Piste->RangVisible = rang;
                mp->Piste->DecalageY = (rang - 1) * R;
                mps.push_back(mp);
            }
    } else if (cPiste *t = PisteCurseur()) {
        t->DecalageY = 0;
        for (cMesurePiste *mp = m->PremiereMesurePiste; mp; mp = mp->SuivanteDansMesure)
            if (mp->Piste == t)
                mps.push_back(mp);
    }
    // dmin starts at 2880 and is floored at 15, so an empty measure or a tiny duration cannot
    // produce huge ratios.
    double dmin = 2880;
    for (cMesurePiste *mp : mps)
        for (cAccord *a = mp->PremierAccord; a; a = a->Suivant)
            dmin = std::min(dmin, a->Duree);
    if (dmin < 15)
        dmin = 15;
    double unite = UniteEspacement(dmin);
    if (EspacementRegulier && m->Index == Partition->Curseur.NumMesure && !LectureEnCours) {
        e = 0;
        unite = UniteEspacement(480);
    }
    double naturelle = 0;
    for (cMesurePiste *mp : mps) {
        double s = 0;
        for (cAccord *a = mp->PremierAccord; a; a = a->Suivant) {
            a->XRelatif = static_cast<int32_t>(Arrondi(s));
            // Example with unite 20 (dmin 240), e 1 and durations 480, 240, 240: XRelatif becomes
            // 0, 40, 60 and the track's width is 80. The widest track sets LargeurNaturelle.
            s += unite * std::pow(a->Duree / dmin, e);
        }
        naturelle = std::max(naturelle, s);
    }
    m->LargeurNaturelle = naturelle;
    const cMesure *prec = m->Precedente;
    // A first measure with no repeat gets 23 + 5 + 20 = 48, while a later measure with the same
    // signature and no repeats keeps 23.
    int fixe = 23;
    if (m->RenvoiDebut)
        fixe += 10;
    else if (!prec)
        fixe += 5;
    if (m->RenvoiFin > 0)
        fixe += 10;
    if (!prec || prec->Numerateur != m->Numerateur || prec->Denominateur != m->Denominateur)
        fixe += 20;
    m->LargeurFixe = fixe;
}

void cAffichage::RepartirLignes(int a, const cMesure *p)
{
    if (Inactif() || !Partition->PremiereMesure)
        return;
    const double W = LargeurVue - Param->MargeGaucheLignes - Param->MargeDroiteLignes;
    const int r = RangeesParLigne();
    const int R = HauteurRangee();
    cMesure *debut = Partition->PremiereMesure;
    if (a > 1) {
        cMesure *x = debut;
        while (x && x->Ligne < a)
            x = x->Suivante;
        if (x)
            debut = x;
        else
            a = 1;
    }
    if (debut == Partition->PremiereMesure)
        a = 1;
    int ligne = a;
    int y = R * (a - 1) * r;
    bool pPlacee = false;
    for (cMesure *cur = debut; cur;) {
        double N = 0, F = 0;
        int nb = 0;
        cMesure *x = cur;
        cMesure *dernier = nullptr;
        while (x) {
            N += x->LargeurNaturelle;
            F += x->LargeurFixe;
            ++nb;
            dernier = x;
            x = x->Suivante;
            if (N + F >= W)
                break;
        }
        // A single measure wider than W stays alone on its line instead of being pushed on, so
        // each pass advances by at least one measure.
        if (nb > 1 && N + F >= W) {
            // The measure that filled the line starts the next one.
            N -= dernier->LargeurNaturelle;
            F -= dernier->LargeurFixe;
            --nb;
            x = dernier;
        }
        // Example: W 800, fixed widths 100 and natural widths 560 give a stretch of 700 / 560 =
        // 1.25. A line with no natural width keeps 1.
        double etirement = N > 0 ? (W - F) / N : 1.0;
        if (!x && etirement > 1)
            etirement = 1; // the last line is not spread over the width
        double X = 0;
        bool derniereChangee = false;
        cMesure *m = cur;
        for (int i = 0; i < nb; ++i, m = m->Suivante) {
            const bool change = m->X != X || m->Y != y || m->Etirement != etirement;
            m->X = X;
            m->Y = y;
            m->Etirement = etirement;
            m->Ligne = ligne;
            // The flag is only raised here, never cleared, so measures already waiting to be
            // redrawn stay marked.
            m->ARedessiner = m->ARedessiner || change;
            derniereChangee = change;
            if (m == p)
                pPlacee = true;
            X += m->LargeurNaturelle * etirement + m->LargeurFixe;
        }
        if (p && pPlacee && !derniereChangee)
            break; // the following lines cannot have moved
        cur = x;
        ++ligne;
        y += R * r;
    }
}

void cAffichage::PlacerMesuresHorizontal()
{
    if (Inactif())
        return;
    double X = 0;
    for (cMesure *m = Partition->PremiereMesure; m; m = m->Suivante) {
        m->X = X;
        m->Y = 0;
        m->Ligne = 1;
        X += m->LargeurNaturelle + m->LargeurFixe;
    }
    LargeurTotale = X;
    AjusterBarresHorizontales();
}

void cAffichage::AjusterBarresVerticales()
{
    if (Inactif())
        return;
    const cMesure *d = Partition->DerniereMesure();
    BarreV.GrandPas = 1;
    // Maximum is counted in rows: 3 rows per line and 4 lines give 11, which lets the last row
    // reach the top of the view.
    BarreV.Maximum = std::max(0, RangeesParLigne() * (d ? d->Ligne : 0) - 1);
    BarreV.Active = BarreV.Maximum > 0;
    BarreV.Placer(BarreV.Position);
}

void cAffichage::AjusterBarresHorizontales()
{
    if (Inactif())
        return;
    BarreH.GrandPas = LargeurVue - 30;
    // The bar can scroll until a point 25 pixels past the last measure reaches the view's right
    // edge.
    BarreH.Maximum = std::max(0, static_cast<int>(Arrondi(LargeurTotale + 25)) - LargeurVue);
    BarreH.Active = BarreH.Maximum > 0;
    BarreH.Placer(BarreH.Position);
    BarreV.GrandPas = 1;
    BarreV.Maximum = std::max(0, RangeesParLigne() - 1);
    BarreV.Active = BarreV.Maximum > 0;
    BarreV.Placer(BarreV.Position);
}

void cAffichage::ActualiserMesure(cMesurePiste *mp)
{
    if (Inactif() || !mp)
        return;
    cMesure *m = mp->Mesure;
    cMesure *ancienne = Partition->MesureNumero(NumMesureCurseurAffichee); // null when gone
    if (!DefilementVertical) {
        // In one-row mode a single width change shifts every measure after it, so all measures are
        // placed again.
        CalculerLargeurMesure(m);
        if (ancienne && ancienne != m)
            CalculerLargeurMesure(ancienne);
        PlacerMesuresHorizontal();
        if (GarderMesureVisible)
            SuivreCurseurHorizontal();
        return;
    }
    if (ancienne && ancienne != m)
        CalculerLargeurMesure(ancienne);
    CalculerLargeurMesure(m);
    // Restarting one line above the lower of the two changed measures matters because a measure
    // that shrank may now fit at the end of the preceding line.
    cMesure *basse = (ancienne && ancienne->Ligne < m->Ligne) ? ancienne : m;
    cMesure *haute = (basse == m && ancienne) ? ancienne : m;
    const int a = std::max(1, basse->Ligne - 1);
    // Breaking stops only once both changed measures are placed, however far apart they are.
    RepartirLignes(a, haute);
    m->ARedessiner = true;
    if (ancienne)
        ancienne->ARedessiner = true;
    AjusterBarresVerticales();
    if (GarderMesureVisible)
        SuivreCurseurVertical();
}

void cAffichage::ActualiserPiste()
{
    if (Inactif())
        return;
    // A track change can alter every measure's width, so all widths are recomputed and the whole
    // score is laid out again.
    for (cMesure *m = Partition->PremiereMesure; m; m = m->Suivante)
        CalculerLargeurMesure(m);
    if (DefilementVertical) {
        RepartirLignes(1, nullptr);
        AjusterBarresVerticales();
        if (GarderMesureVisible)
            SuivreCurseurVertical();
    } else {
        PlacerMesuresHorizontal();
        if (GarderMesureVisible)
            SuivreCurseurHorizontal();
    }
}

namespace {
// Keeps a row whose top is `a` (pixels, rows of R) in a view of height H scrolled by rows.
int SuivreRangee(int position, int a, int R, int H, bool sauter)
{
    const auto rangee = [&](double v) { return static_cast<int>(Arrondi(v / R)); };
    if (H < R)
        return rangee(a);
    // Example: R 100, H 300, row top 500, position 0. The row's bottom (600) lies below the view,
    // so position becomes trunc(300 / 100) + 1 = 4, showing 400 to 700; with sauter it becomes 5
    // instead, putting the row at the top.
    if (H < a + R - position * R)
        position = sauter ? rangee(a) : static_cast<int>(Tronque(double(a + R - H) / R)) + 1;
    if (a - position * R < 0)
        position = rangee(a);
    return position;
}
} // namespace

void cAffichage::SuivreCurseurVertical()
{
    if (Inactif() || BarreV.Maximum <= 0)
        return;
    cMesure *m = Partition->MesureNumero(Partition->Curseur.NumMesure);
    cPiste *t = PisteCurseur();
    if (!m || !t)
        return;
    const int R = HauteurRangee();
    const int a = m->Y + (VueMultipiste ? (t->RangVisible - 1) * R : 0);
    int pos = BarreV.Position;
    if (LectureEnCours && TypeScrolling == 2 && a - pos * R > 0)
        pos = static_cast<int>(Arrondi(double(a) / R));
    pos = SuivreRangee(pos, a, R, HauteurVue, LectureEnCours);
    BarreV.Placer(pos);
}

int cAffichage::XTemps(const cMesure &m, const cAccord &a) const
{
    // Stretch applies only to the line-broken layout; in one row, measures keep their natural
    // widths and the horizontal scroll offset is subtracted instead.
    const double etirement = DefilementVertical ? m.Etirement : 1.0;
    const int h = Param->MargeGaucheLignes + static_cast<int>(Arrondi(m.X)) + FixeAvantTemps(m) +
                  static_cast<int>(Arrondi(a.XRelatif * etirement));
    return DefilementVertical ? h : h - BarreH.Position;
}

void cAffichage::PlacerTemps(const cMesure &m) const
{
    for (cMesurePiste *mp = m.PremiereMesurePiste; mp; mp = mp->SuivanteDansMesure)
        for (cAccord *a = mp->PremierAccord; a; a = a->Suivant)
            a->XAffiche = XTemps(m, *a);
}

void cAffichage::SuivreCurseurHorizontal()
{
    if (Inactif())
        return;
    cMesure *m = Partition->MesureNumero(Partition->Curseur.NumMesure);
    cAccord *b = Partition->Curseur.Accord;
    cPiste *t = PisteCurseur();
    if (!m || !b || !t)
        return;
    const int P = BarreH.Position;
    const int Wv = LargeurVue;
    // The beat is kept at least f pixels from either edge, with f being half the view width capped
    // at 70. For example, with a view of 600, scroll 0 and a beat at 560 (past 530), the bar moves
    // to 560 + 70 − 600 = 30, or during playback to 490.
    const int f = std::min(static_cast<int>(Arrondi(Wv / 2.0)), 70);
    const double h = Param->MargeGaucheLignes + m->X + FixeAvantTemps(*m) +
                     Arrondi(b->XRelatif * m->Etirement);
    const int hn = static_cast<int>(Arrondi(h));
    int pos = P;
    if (h > P + Wv - f)
        pos = LectureEnCours ? hn - f : hn + f - Wv;
    if (h < P + f)
        pos = hn - f;
    BarreH.Placer(pos);
    if (VueMultipiste && BarreV.Maximum > 0)
        BarreV.Placer(SuivreRangee(BarreV.Position, t->DecalageY, HauteurRangee(), HauteurVue,
                                   false));
}

rClic cAffichage::CliquerPartition(int x, int y) const
{
    rClic c;
    if (Inactif())
        return c;
    const int R = HauteurRangee();
    const int r = RangeesParLigne();
    cPiste *t = nullptr;
    if (VueMultipiste) {
        // Track rows repeat every r rows, so the absolute row modulo r picks the visible track.
        // For example, r 3, position 4, y 150 and R 100 give (4 + 1 + 1) % 3 = 0, which becomes
        // track 3.
        int n = (BarreV.Position + static_cast<int>(Tronque(double(y) / R)) + 1) % r;
        if (n <= 0)
            n += r;
        t = PisteVisible(n);
    }
    if (!t)
        t = PisteCurseur();
    if (!t)
        return c;
    c.NumPiste = t->Index;
    const double xr = x + (DefilementVertical ? 0 : BarreH.Position) - Param->MargeGaucheLignes;
    const int yr = y + BarreV.Position * R;
    cMesurePiste *cible = nullptr;
    int num = 0;
    for (cMesurePiste *mp = t->PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste) {
        ++num;
        const cMesure &m = *mp->Mesure;
        const double et = DefilementVertical ? m.Etirement : 1.0;
        const double droite = m.X + Arrondi(m.LargeurNaturelle * et + m.LargeurFixe);
        const int haut = m.Y + t->DecalageY;
        if (m.X <= xr && xr <= droite && haut <= yr && yr <= haut + R) {
            cible = mp;
            break;
        }
    }
    cAccord *choisi = nullptr;
    int numTemps = 0;
    if (cible) {
        c.NumMesure = num;
        int meilleure = 5000;
        int i = 0;
        for (cAccord *a = cible->PremierAccord; a; a = a->Suivant) {
            ++i;
            // The nearest beat is chosen by XAffiche, so PlacerTemps must have run for the current
            // scroll. On equal distances the earlier beat wins.
            const int d = std::abs(a->XAffiche - x);
            if (d < meilleure) {
                meilleure = d;
                choisi = a;
                numTemps = i;
            }
        }
    }
    // A click outside every measure, or in a measure with no chords, falls back to the last beat
    // of the track's last measure and is flagged Dehors.
    if (!choisi) {
        c.Dehors = true;
        cible = t->PremiereMesurePiste;
        c.NumMesure = 1;
        while (cible->SuivanteDansPiste) {
            cible = cible->SuivanteDansPiste;
            ++c.NumMesure;
        }
        choisi = cible->DernierAccord();
        numTemps = cible->NbAccords;
    }
    c.NumTemps = numTemps;
    const double v =
        Arrondi(double(yr - cible->Mesure->Y - t->DecalageY - Y0(t->NbCordes)) / Param->EspLignes);
    c.AuDessus = v < -1 && !LectureEnCours;
    // v counts string spacings from the first string line and becomes a 1-based string number
    // clamped to the track's strings. A value below −1 marks the click as above the strings,
    // except during playback.
    c.NumCorde = std::clamp(static_cast<int>(v) + 1, 1, std::max(1, t->NbCordes));
    return c;
}

rBarreEtat cAffichage::ActualiserBarreEtat() const
{
    rBarreEtat b;
    if (Inactif())
        return b;
    char tampon[64];
    // For example, a cursor at measure 7 of 42 shows "007 : 042".
    std::snprintf(tampon, sizeof tampon, "%03d : %03d", Partition->Curseur.NumMesure,
                  Partition->NbMesures);
    b.NumMesure = tampon;
    const cMesurePiste *mp = Partition->Curseur.MesurePiste;
    if (!mp)
        return b;
    const rEtatDuree e = EtatDureeMesure(*mp);
    b.Duree = FormaterDecimal(e.Total, 3) + " : " + FormaterDecimal(e.Longueur, 3);
    b.CleEtat = e.Etat == eEtatDuree::Complete     ? "Gene-MesureComplete"
                : e.Etat == eEtatDuree::Incomplete ? "Gene-MesureIncomplete"
                                                   : "Gene-MesureDepassee";
    b.Couleur = e.Couleur();
    return b;
}

int cAffichage::AjusterHauteurOrchestre(bool tout) const
{
    int n = Partition ? Partition->NbPistes : 0;
    if (!tout)
        n = std::min(n, 12);
    // Each track adds twenty pixels on top of 54, so 3 tracks give 114. Unless tout is set, at
    // most 12 tracks count, capping the height at 294.
    return n * 20 + 54;
}
