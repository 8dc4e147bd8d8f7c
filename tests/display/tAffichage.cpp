// Layout numbers of the score view: widths, line breaking, scrolling and the hit test.
#include <gtest/gtest.h>

#include <clocale>

#include "support/Tablature.h"
#include "display/uAffichage.h"
#include "support/Invariants.h"

namespace {

using tab::Remplir;

class AffichageTest : public ::testing::Test {
protected:
    TParamEcran param;
    cPartition p;
    // Declared after param and p, so both exist before aff is constructed. aff holds pointers to
    // them, so a change to param.CoefEspAff in a test shows at the next layout.
    cAffichage aff{&p, &param};
    void SetUp() override
    {
        p.Nouveau();
        aff.LargeurVue = 1000; // 970 between the margins
        aff.HauteurVue = 600;
        // Counts the visible tracks before the first layout. The multitrack test calls this again
        // after changing visibility, before laying out again.
        aff.CompterPistesVisibles();
    }
    void Mesures(int n, std::initializer_list<int> codes)
    {
        // Only adds measures after the last one, so an n below the current count leaves the extra
        // measures in place.
        while (p.NbMesures < n)
            p.InsererMesureApres(nullptr);
        // Fills every measure of the first track with the same duration codes. Other tracks are
        // left alone.
        for (cMesurePiste *mp = p.PremierePiste->PremiereMesurePiste; mp;
             mp = mp->SuivanteDansPiste)
            Remplir(mp, codes);
    }
};

TEST_F(AffichageTest, FourQuartersWithDefaults)
{
    Mesures(2, {0, 0, 0, 0});
    aff.ActualiserPiste();
    const cMesure *m1 = p.MesureNumero(1);
    // With unit 25 for a quarter, four quarters give a natural width of 100, and beat 4 starts at
    // 3 × 25 = 75.
    EXPECT_EQ(aff.UniteEspacement(480), 25);
    EXPECT_EQ(m1->LargeurNaturelle, 100);
    EXPECT_EQ(m1->LargeurFixe, 48) << "23 + 5 (first, no repeat) + 20 (signature)";
    EXPECT_EQ(p.MesureNumero(2)->LargeurFixe, 23);
    const cMesurePiste *mp = m1->PremiereMesurePiste;
    EXPECT_EQ(mp->Accords(1)->XRelatif, 0);
    EXPECT_EQ(mp->Accords(4)->XRelatif, 75);
}

TEST_F(AffichageTest, WholeNoteBesideSixteenths)
{
    Mesures(1, {-2, 2, 2});
    aff.ActualiserPiste();
    const cMesurePiste *mp = p.PremiereMesure->PremiereMesurePiste;
    // The sixteenths are the shortest value, with unit 15. The whole note is 16 times longer and
    // gets 15 × √16 = 60, then each sixteenth takes 15: 60, 75, 90.
    EXPECT_EQ(mp->Accords(2)->XRelatif, 60) << "15 x 16^0.5";
    EXPECT_EQ(mp->Accords(3)->XRelatif, 75);
    EXPECT_EQ(p.PremiereMesure->LargeurNaturelle, 90);
}

TEST_F(AffichageTest, FixedWidthParts)
{
    Mesures(3, {0});
    cMesure *m2 = p.MesureNumero(2);
    cMesure *m3 = p.MesureNumero(3);
    m2->RenvoiDebut = true;
    m2->RenvoiFin = 2;
    m3->ChangerSignature(3, 4);
    aff.ActualiserPiste();
    // A repeat start and a repeat end each add 10. FixeAvantTemps counts only the part before the
    // beats: 23 + 10 for the start = 33.
    EXPECT_EQ(m2->LargeurFixe, 23 + 10 + 10);
    EXPECT_EQ(cAffichage::FixeAvantTemps(*m2), 33);
    // A time signature change adds 20 to the base 23.
    EXPECT_EQ(m3->LargeurFixe, 23 + 20);
    p.PremiereMesure->RenvoiDebut = true;
    aff.ActualiserPiste();
    EXPECT_EQ(p.PremiereMesure->LargeurFixe, 23 + 10 + 20) << "a repeat replaces the 5";
}

TEST_F(AffichageTest, UnitFollowsZoom)
{
    param.CoefEspAff = 10; // k = 1.5
    const struct {
        double d;
        int unite;
    } cas[] = {{1920, 45}, {481, 45}, {480, 38}, {240, 30}, {120, 22}, {60, 18}, {15, 18}};
    for (const auto &c : cas)
        EXPECT_EQ(aff.UniteEspacement(c.d), c.unite) << c.d;
}

TEST_F(AffichageTest, MultitrackIsStrictlyProportionalWithTwoVisibleTracks)
{
    p.InsererPisteApres(nullptr);
    // Track 1 holds a half and two quarters; track 2 holds four eighths and a half. Both second
    // events must start where a half's worth of time has passed.
    Remplir(p.MesurePisteDe(1, 1), {-1, 0, 0});
    Remplir(p.MesurePisteDe(1, 2), {1, 1, 1, 1, -1});
    aff.VueMultipiste = true;
    aff.CompterPistesVisibles();
    aff.ActualiserPiste();
    // dmin 240, unit 20, exponent 1: the half is 80 wide, each eighth 20.
    EXPECT_EQ(p.MesurePisteDe(1, 1)->Accords(2)->XRelatif, 80);
    EXPECT_EQ(p.MesurePisteDe(1, 2)->Accords(5)->XRelatif, 80) << "beats line up across rows";
    EXPECT_EQ(p.PremiereMesure->LargeurNaturelle, 160);
    EXPECT_EQ(p.PisteNumero(2)->RangVisible, 2);
    EXPECT_EQ(p.PisteNumero(2)->DecalageY, aff.HauteurRangee());
    // With one visible track the configured exponent applies again.
    p.PisteNumero(2)->Visible = false;
    aff.CompterPistesVisibles();
    aff.ActualiserPiste();
    // With one visible track, a half gets 25 × √2 ≈ 35.36, rounded to 35.
    EXPECT_EQ(p.MesurePisteDe(1, 1)->Accords(2)->XRelatif,
              static_cast<int>(Arrondi(25 * std::sqrt(2.0))));
}

TEST_F(AffichageTest, LineBreakingAndStretch)
{
    Mesures(16, {0, 0, 0, 0});
    aff.ActualiserPiste();
    // Line 1: m1 (148) + 6 x 123 = 886; the 7th more would reach 970 and starts line 2.
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(p.MesureNumero(i)->Ligne, 1) << i;
    EXPECT_EQ(p.MesureNumero(8)->Ligne, 2);
    const double e1 = (970.0 - (48 + 6 * 23)) / 700.0;
    EXPECT_DOUBLE_EQ(p.MesureNumero(1)->Etirement, e1);
    // Measure 1 starts at 0, so measure 2 begins after its stretched natural width plus its fixed
    // width: 112 + 48 = 160.
    EXPECT_DOUBLE_EQ(p.MesureNumero(2)->X, 100 * e1 + 48);
    // Line 2: seven measures of 123 (the eighth would reach 984 >= 970).
    EXPECT_EQ(p.MesureNumero(14)->Ligne, 2);
    EXPECT_EQ(p.MesureNumero(15)->Ligne, 3);
    EXPECT_EQ(p.MesureNumero(15)->Y, aff.HauteurRangee() * 2);
    // The last line (two measures) is not spread.
    EXPECT_EQ(p.MesureNumero(16)->Etirement, 1.0);
    // Three lines give a scroll range of 0 to 2.
    EXPECT_EQ(aff.BarreV.Maximum, 2);
}

TEST_F(AffichageTest, LoneOverWideMeasureIsCompressed)
{
    Mesures(2, {0});
    cMesurePiste *large = p.MesurePisteDe(1, 1);
    cAccord *a = large->PremierAccord;
    for (int i = 1; i < 128; ++i)
        a = large->InsererAccordApres(a);
    for (a = large->PremierAccord; a; a = a->Suivant) {
        a->CodeDuree = 4;
        a->CalculerDuree();
    }
    large->CalculerDuree();
    aff.ActualiserPiste();
    const cMesure *m1 = p.MesureNumero(1);
    EXPECT_EQ(m1->LargeurNaturelle, 128 * 12);
    EXPECT_EQ(m1->Ligne, 1);
    EXPECT_EQ(p.MesureNumero(2)->Ligne, 2);
    EXPECT_LT(m1->Etirement, 1.0);
    EXPECT_DOUBLE_EQ(m1->Etirement, (970.0 - 48) / (128 * 12));
}

TEST_F(AffichageTest, EditRelayoutMatchesAFullRelayout)
{
    Mesures(40, {0, 0, 0, 0});
    aff.ActualiserPiste();
    // Widen measure 12 and let the cursor come from measure 30 (far apart).
    rPosition c;
    c.NumMesure = 30;
    p.PlacerCurseur(c);
    // The cursor is recorded as drawn in measure 30 and then moved to 12, so the partial relayout
    // has to account for both places.
    aff.NumMesureCurseurAffichee = p.Curseur.NumMesure;
    cMesurePiste *mp = p.MesurePisteDe(12, 1);
    Remplir(mp, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    c.NumMesure = 12;
    p.PlacerCurseur(c);
    aff.ActualiserMesure(mp);
    std::vector<std::tuple<double, int, double, int>> apres;
    for (cMesure *m = p.PremiereMesure; m; m = m->Suivante)
        apres.emplace_back(m->X, m->Y, m->Etirement, m->Ligne);
    // A new layout object over the same score and settings. Its full relayout is the reference
    // that the edited layout must match measure by measure.
    cAffichage frais(&p, &param);
    frais.LargeurVue = 1000;
    frais.ActualiserPiste();
    int i = 0;
    for (cMesure *m = p.PremiereMesure; m; m = m->Suivante, ++i)
        EXPECT_EQ(apres[i], std::make_tuple(m->X, m->Y, m->Etirement, m->Ligne)) << i + 1;
}

TEST_F(AffichageTest, AMeasureDeletedSinceTheLastDrawingIsNotRead)
{
    // The cursor was drawn in measure 30; measures 20 to 30 are cut (as Edit > Cut does) and
    // the cursor's new measure is laid out: the old one is gone and must not be read.
    Mesures(30, {0, 0, 0, 0});
    aff.ActualiserPiste();
    rPosition c;
    c.NumMesure = 30;
    p.PlacerCurseur(c);
    aff.NumMesureCurseurAffichee = p.Curseur.NumMesure;
    // Removes measures 20 to 30 one by one from the end, leaving 19, while
    // NumMesureCurseurAffichee still says 30.
    while (p.NbMesures > 19)
        ASSERT_TRUE(p.SupprimerMesure(p.DerniereMesure()));
    c.NumMesure = 5;
    p.PlacerCurseur(c);
    // The relayout starts from measure 5. The recorded measure 30 no longer exists.
    aff.ActualiserMesure(p.Curseur.MesurePiste);
    double x = 0;
    for (const cMesure *m = p.PremiereMesure; m; m = m->Suivante)
        x = std::max(x, m->X);
    EXPECT_GT(x, 0) << "the measures left are laid out";
}

TEST_F(AffichageTest, RegularSpacingInTheEditedBarOnly)
{
    Mesures(2, {-1, 1, 1});
    // Measure 1 holds a half and two eighths. In the cursor's measure each event takes the same
    // width (25). Elsewhere the eighth unit is 20 and the half gets 20 × √4 = 40.
    aff.EspacementRegulier = true;
    aff.ActualiserPiste();
    const cMesurePiste *mp1 = p.MesurePisteDe(1, 1);
    const cMesurePiste *mp2 = p.MesurePisteDe(2, 1);
    EXPECT_EQ(mp1->Accords(2)->XRelatif, 25) << "the cursor's measure: equal widths";
    EXPECT_EQ(mp1->Accords(3)->XRelatif, 50);
    EXPECT_EQ(mp2->Accords(2)->XRelatif, 40) << "other measures stay proportional: 20 x 2";
    aff.LectureEnCours = true;
    aff.ActualiserPiste();
    EXPECT_EQ(mp1->Accords(2)->XRelatif, 40) << "during playback the proportions come back";
}

TEST_F(AffichageTest, HitTest)
{
    param.CoefEspAff = 7; // quarters 30 wide: an exact middle between two beats exists
    Mesures(3, {0, 0, 0, 0});
    aff.ActualiserPiste();
    for (cMesure *m = p.PremiereMesure; m; m = m->Suivante)
        aff.PlacerTemps(*m);
    const cMesurePiste *mp = p.MesurePisteDe(2, 1);
    const int x2 = mp->Accords(2)->XAffiche;
    const int x3 = mp->Accords(3)->XAffiche;
    // Y of string s is Y0(6) plus (s − 1) line spacings. The lambda is called at once with 3.
    const int yCorde = [&](int s) {
        return aff.Y0(6) + (s - 1) * param.EspLignes;
    }(3);
    ASSERT_EQ(x3 - x2, 30);
    // The midpoint is exactly 15 from beat 2 and from beat 3, so the tie rule picks the earlier
    // beat.
    rClic c = aff.CliquerPartition((x2 + x3) / 2, yCorde);
    EXPECT_EQ(c.NumMesure, 2);
    EXPECT_EQ(c.NumTemps, 2) << "exactly between two beats: the earlier";
    EXPECT_EQ(c.NumCorde, 3);
    EXPECT_FALSE(c.Dehors);
    // Below the bottom string, inside the row: the bottom string.
    c = aff.CliquerPartition(x3, aff.HauteurRangee() - 2);
    EXPECT_EQ(c.NumCorde, 6);
    // Right of the last measure: the last beat of the track.
    c = aff.CliquerPartition(aff.LargeurVue - 2, yCorde);
    EXPECT_TRUE(c.Dehors);
    EXPECT_EQ(c.NumMesure, 3);
    EXPECT_EQ(c.NumTemps, 4);
    // Well above the top string.
    c = aff.CliquerPartition(x2, aff.Y0(6) - 2 * param.EspLignes);
    EXPECT_TRUE(c.AuDessus);
    EXPECT_EQ(c.NumCorde, 1);
}

TEST_F(AffichageTest, VerticalFollowScrollsJustEnoughOrJumps)
{
    Mesures(60, {0, 0, 0, 0});
    const int R = aff.HauteurRangee(); // 145
    // The view shows two full rows plus 10 pixels.
    aff.HauteurVue = 2 * R + 10;
    aff.GarderMesureVisible = false;
    aff.ActualiserPiste();
    ASSERT_GT(aff.BarreV.Maximum, 5);
    rPosition c;
    c.NumMesure = 36; // line 6 (7 measures a line): top 5 R
    p.PlacerCurseur(c);
    ASSERT_EQ(p.MesureNumero(36)->Ligne, 6);
    aff.SuivreCurseurVertical();
    // H = 2R + 10, so (6R − 2R − 10) / R truncates to 3, and adding 1 gives 4.
    EXPECT_EQ(aff.BarreV.Position, 4) << "trunc((5R + R - H) / R) + 1";
    aff.BarreV.Position = 0;
    aff.LectureEnCours = true;
    aff.SuivreCurseurVertical();
    EXPECT_EQ(aff.BarreV.Position, 5) << "during playback the row jumps to the top";
    aff.LectureEnCours = false;
    c.NumMesure = 1;
    p.PlacerCurseur(c);
    aff.SuivreCurseurVertical();
    EXPECT_EQ(aff.BarreV.Position, 0) << "a row above the view comes back to the top";
    aff.HauteurVue = R - 1;
    c.NumMesure = 15;
    p.PlacerCurseur(c);
    aff.SuivreCurseurVertical();
    EXPECT_EQ(aff.BarreV.Position, 2) << "a view lower than a row shows the row's top";
}

TEST_F(AffichageTest, HorizontalModePlacementAndFollow)
{
    Mesures(30, {0, 0, 0, 0});
    aff.DefilementVertical = false;
    aff.GarderMesureVisible = false;
    aff.ActualiserPiste();
    // Horizontal mode puts every measure on one line: 148 + 29 × 123 = 3715.
    EXPECT_EQ(aff.LargeurTotale, 148 + 29 * 123);
    EXPECT_EQ(p.MesureNumero(3)->X, 148 + 123);
    // The scroll range is the total width plus 25 minus the view width: 3715 + 25 − 1000 = 2740.
    EXPECT_EQ(aff.BarreH.Maximum, 148 + 29 * 123 + 25 - 1000);
    EXPECT_EQ(aff.BarreH.GrandPas, 970);
    rPosition c;
    c.NumMesure = 20;
    c.NumTemps = 1;
    p.PlacerCurseur(c);
    aff.SuivreCurseurHorizontal();
    // Beat 1 of measure 20 sits at margin 15 + measure 1's 148 + 18 × 123 + measure 20's fixed 23
    // = 2400.
    const int h = 15 + 148 + 18 * 123 + 23;
    // While editing, the beat is kept 70 from the right edge: 2400 + 70 − 1000 = 1470. During
    // playback it is kept 70 from the left: 2330.
    EXPECT_EQ(aff.BarreH.Position, h + 70 - 1000);
    aff.BarreH.Position = 0;
    aff.LectureEnCours = true;
    aff.SuivreCurseurHorizontal();
    EXPECT_EQ(aff.BarreH.Position, h - 70);
}

TEST_F(AffichageTest, StatusBar)
{
    Mesures(12, {0, 0, 0});
    rPosition c;
    c.NumMesure = 7;
    p.PlacerCurseur(c);
    const rBarreEtat b = aff.ActualiserBarreEtat();
    // Three quarters in a 4/4 measure give 3.000 of 4.000, and measure numbers are padded to three
    // digits.
    EXPECT_EQ(b.NumMesure, "007 : 012");
    EXPECT_EQ(b.Duree, "3.000 : 4.000");
    EXPECT_EQ(b.CleEtat, "Gene-MesureIncomplete");
    EXPECT_EQ(b.Couleur, 255u);
    EXPECT_EQ(aff.AjusterHauteurOrchestre(false), 20 + 54);
}

TEST_F(AffichageTest, StatusBarDurationsIgnoreTheLocale)
{
    // Under a locale with a decimal comma the program's own "3.000" format must not change.
    const std::string avant = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no French locale on this machine (scripts/install-deps.sh makes one)";
    Mesures(1, {0, 0, 0});
    const rBarreEtat b = aff.ActualiserBarreEtat();
    std::setlocale(LC_NUMERIC, avant.c_str());
    EXPECT_EQ(b.Duree, "3.000 : 4.000");
}

TEST_F(AffichageTest, NothingHappensWhileTheScoreIsDestroyed)
{
    Mesures(2, {0});
    // While this flag is set, the layout leaves every measure unplaced, so Ligne keeps its initial
    // 0. The flag is cleared before the fixture ends.
    p.EnDestruction = true;
    aff.ActualiserPiste();
    EXPECT_EQ(p.PremiereMesure->Ligne, 0);
    p.EnDestruction = false;
}

} // namespace
