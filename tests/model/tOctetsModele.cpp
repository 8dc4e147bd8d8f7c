// What the model takes in memory, and the budget a reader spends from.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "model/uOctetsModele.h"
#include "model/uPartition.h"
#include "support/Invariants.h"

namespace {

// A track measure as a new score, an inserted measure or a file read leaves it: one empty beat
// and its note per string. A score of 1,024 x 256 such measures is made of little else, and
// each of them held a 129-entry beat index.
TEST(OctetsModele, EmptyTrackMeasureTakesAt600BytesAtMost)
{
    for (int cordes = 1; cordes <= MaxCordes; ++cordes) {
        SCOPED_TRACE(cordes);
        cPartition p;
        p.Nouveau();
        cPiste &t = *p.PremierePiste;
        const int ancien = t.NbCordes;
        t.NbCordes = cordes;
        t.ChangerNbCordes(ancien);
        ASSERT_NE(p.InsererMesureApres(nullptr), nullptr);
        const cMesurePiste &mp = *p.MesurePisteDe(2, 1);
        ASSERT_EQ(mp.PremierAccord->NbNotes, cordes);
        EXPECT_LE(OctetsModele(mp), 600u);
        // What the readers take from their budget for each measure of each track.
        EXPECT_EQ(OctetsModele(mp), OctetsMesurePisteVide(cordes));
    }
}

// Everything a beat owns is counted: a count that missed an attachment would let a reader
// build more than its budget says.
TEST(OctetsModele, AttachmentsAndLongTextsCount)
{
    cPartition p;
    p.Nouveau();
    cMesurePiste &mp = *p.PremiereMesure->PremiereMesurePiste;
    cAccord &a = *mp.PremierAccord;
    const std::size_t vide = OctetsModele(mp);
    struct rCas {
        const char *Nom;
        std::function<void()> Ajouter;
        std::size_t EnPlus;
    };
    const rCas cas[] = {
        {"diagram", [&] { a.Diagramme = new cDiagramme; }, sizeof(cDiagramme)},
        {"short text", [&] { (a.Texte = new cTexte)->Texte = "intro"; }, sizeof(cTexte)},
        {"beat effects", [&] { a.EffetsCrees().Vibrato = true; }, sizeof(cEffets_Accord)},
        {"mix table change", [&] { a.TableMix = new cTableMixEvent; }, sizeof(cTableMixEvent)},
        {"bend of three points",
         [&] {
             auto *b = new cEffet_Bend;
             a.Notes[2]->EffetsCrees().Bend = b;
             b->AjouterForme(0, 0);
             b->AjouterForme(30, 100);
             b->AjouterForme(60, 100);
         },
         sizeof(cEffets_Note) + sizeof(cEffet_Bend) + 3 * sizeof(cEffet_Forme)},
        {"grace note", [&] { a.Notes[3]->EffetsCrees().Appogiature = new cEffet_Appogiature; },
         sizeof(cEffets_Note) + sizeof(cEffet_Appogiature)},
    };
    std::size_t attendu = vide;
    for (const rCas &c : cas) {
        SCOPED_TRACE(c.Nom);
        c.Ajouter();
        attendu += c.EnPlus;
        EXPECT_EQ(OctetsModele(mp), attendu);
    }
    // A text past the string's own room is counted with its characters.
    a.Texte->Texte.assign(50, 'x');
    EXPECT_GT(OctetsModele(mp), attendu + 50);
    // A second beat brings the index table behind the lookup by number.
    const std::size_t un = OctetsModele(mp);
    mp.InsererAccordApres(nullptr);
    EXPECT_EQ(OctetsModele(mp), un + OctetsAccordVide(6) + 2 * sizeof(cAccord *));
}

TEST(OctetsModele, ScoreCountsItsMeasuresTracksAndMarkers)
{
    cPartition p;
    p.Nouveau();
    const std::size_t un = OctetsModele(p);
    p.InsererPisteApres(nullptr);
    const std::size_t deux = OctetsModele(p);
    EXPECT_GE(deux - un, sizeof(cPiste) + OctetsMesurePisteVide(6));
    p.InsererMesureApres(nullptr);
    EXPECT_GE(OctetsModele(p) - deux, sizeof(cMesure) + 2 * OctetsMesurePisteVide(6));
    const std::size_t avant = OctetsModele(p);
    p.AjouterMarker(p.PremiereMesure, "Chorus", 255);
    EXPECT_EQ(OctetsModele(p), avant + sizeof(cMarker));
}

TEST(BudgetLecture, TakesWhatFitsAndNothingPastIt)
{
    const std::size_t total = OctetsLectureMin + 1000 * OctetsParOctetLu;
    cBudgetLecture b(1000);
    EXPECT_EQ(b.Reste(), total);
    EXPECT_TRUE(b.Prendre(0, std::numeric_limits<std::size_t>::max())) << "nothing fits always";
    EXPECT_FALSE(b.Prendre(std::numeric_limits<std::size_t>::max(), 2))
        << "a product past the range of sizes is refused, not wrapped round";
    EXPECT_FALSE(b.Prendre(total + 1));
    EXPECT_EQ(b.Reste(), total) << "a refusal takes nothing";
    EXPECT_TRUE(b.Prendre(total / 8, 8));
    EXPECT_EQ(b.Reste(), total % 8);
    EXPECT_FALSE(b.Prendre(1, 8));
    b.Rendre(3, 8);
    EXPECT_EQ(b.Reste(), total % 8 + 24);
    b.Rendre(std::numeric_limits<std::size_t>::max(), 1);
    EXPECT_EQ(b.Reste(), total) << "nothing is given back that was not taken";
    // A size whose budget would pass the range of sizes saturates.
    EXPECT_EQ(cBudgetLecture(std::numeric_limits<std::size_t>::max()).Reste(),
              std::numeric_limits<std::size_t>::max());
}

} // namespace
