// The score's chains, limits, resets and copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "model/uPartition.h"
#include "support/Invariants.h"

namespace {

// Records every window callback the score makes: the four refresh calls each add one to a counter,
// and each save-state report appends its flag in order. It also supplies the default information
// and the default track names.
class FauxUI : public iInterfacePartition {
public:
    int affichage = 0, canaux = 0, mixer = 0, titre = 0;
    // One entry per EtatEnregistrer call, in call order, so a test can check both how many
    // transitions were reported and which ones.
    std::vector<bool> enregistrer;
    // Returned by address from InformationsParDefaut, so this object must live as long as the
    // score reads its defaults.
    cInformations defaut;
    void ActualiserAffichage() override { ++affichage; }
    void EtatEnregistrer(bool actif) override { enregistrer.push_back(actif); }
    void ActualiserCanaux() override { ++canaux; }
    void ActualiserMixer() override { ++mixer; }
    void ActualiserTitre() override { ++titre; }
    const cInformations *InformationsParDefaut() override { return &defaut; }
    // Builds the name from the number, so a rebuilt or new track n is expected to be called "Piste
    // n".
    std::string NomPisteParDefaut(int n) override { return "Piste " + std::to_string(n); }
};

// Nouveau must replace the score's state and take only some fields from the window's defaults.
// Title and subtitle are set here to show they are not copied.
TEST(Nouveau, NewScoreState)
{
    FauxUI ui;
    ui.defaut.Titre = "default title";
    ui.defaut.SousTitre = "default subtitle";
    ui.defaut.Auteur = "Moi";
    ui.defaut.TripletFeel = true;
    ui.defaut.AjouterNotice("line");
    cPartition p;
    p.Interface = &ui;
    // A path set beforehand lets the test prove that Nouveau clears it.
    p.Chemin = "/tmp/x.pl3";
    p.Nouveau();
    EXPECT_TRUE(ScoreCoherent(p));
    EXPECT_TRUE(p.Modifie);
    EXPECT_TRUE(p.Vierge);
    EXPECT_TRUE(p.Chemin.empty());
    // Title and subtitle come back empty even though the defaults carry both. Author, triplet feel
    // and the single notice line are taken from the defaults.
    EXPECT_EQ(p.Informations->Titre, "");
    EXPECT_EQ(p.Informations->SousTitre, "");
    EXPECT_EQ(p.Informations->Auteur, "Moi");
    EXPECT_TRUE(p.Informations->TripletFeel);
    EXPECT_EQ(p.Informations->Notice.size(), 1u);
    EXPECT_EQ(p.Tempo, 120);
    EXPECT_EQ(p.Tonalite, 0);
    // Ports 1..4 and channels 1..16 are indexed from 1. Channel 10 is the only one expected to
    // hold instrument -1; every other channel holds 24.
    for (int port = 1; port <= 4; ++port)
        for (int c = 1; c <= 16; ++c) {
            EXPECT_EQ(p.Canaux[port][c].Instrument, c == 10 ? -1 : 24);
            EXPECT_EQ(p.Canaux[port][c].Volume, 13);
            EXPECT_EQ(p.Canaux[port][c].Balance, 8);
        }
    ASSERT_EQ(p.NbPistes, 1);
    ASSERT_EQ(p.NbMesures, 1);
    const cPiste *t = p.PremierePiste;
    EXPECT_EQ(t->Nom, "Piste 1");
    EXPECT_EQ(t->Port, 1);
    EXPECT_EQ(t->Canal, 1);
    EXPECT_EQ(t->CanalEffets, 2);
    EXPECT_EQ(t->NbCordes, 6);
    // Tuning is stored from string 1 at index 0 (key 64) to string 6 at index 5 (key 40). Index 6
    // holds -1 because the new track has six strings.
    EXPECT_EQ(t->Accordage[0], 64);
    EXPECT_EQ(t->Accordage[5], 40);
    EXPECT_EQ(t->Accordage[6], -1);
    const cMesure *m = p.PremiereMesure;
    EXPECT_EQ(m->Numerateur, 4);
    EXPECT_EQ(m->Denominateur, 4);
    // A lone beat with duration code 0 lasts 480, so 4/4 gives 4 × 480 = 1920.
    EXPECT_EQ(m->Longueur, 1920);
    const cAccord *a = m->PremiereMesurePiste->PremierAccord;
    EXPECT_EQ(a->Etat, 0);
    EXPECT_EQ(a->CodeDuree, 0);
    EXPECT_EQ(a->Duree, 480);
    EXPECT_EQ(p.Curseur.NumMesure, 1);
    EXPECT_EQ(p.Curseur.Accord, a);
    // Notes are indexed from 1, so the cursor rests on string 1 of the only beat.
    EXPECT_EQ(p.Curseur.Note, a->Notes[1]);
    EXPECT_FALSE(p.SelectionActive);
    // Nouveau reports the save state once, as true, and asks for each of the four refreshes
    // exactly once.
    EXPECT_EQ(ui.enregistrer, std::vector<bool>{true});
    EXPECT_EQ(ui.affichage, 1);
    EXPECT_EQ(ui.canaux, 1);
    EXPECT_EQ(ui.mixer, 1);
    EXPECT_EQ(ui.titre, 1);
}

// Nouveau on a score with six tracks, six measures and a marker must drop back to one track, one
// measure and no marker, and the score must still pass the coherence check.
TEST(Nouveau, RunsAgainOnAFullScore)
{
    cPartition p;
    p.Nouveau();
    for (int i = 0; i < 5; ++i) {
        p.InsererPisteApres(nullptr);
        p.InsererMesureApres(nullptr);
    }
    p.AjouterMarker(p.MesureNumero(3), "Verse", 255);
    p.Nouveau();
    EXPECT_TRUE(ScoreCoherent(p));
    EXPECT_EQ(p.NbPistes, 1);
    EXPECT_EQ(p.NbMesures, 1);
    EXPECT_EQ(p.NbMarkers, 0);
}

TEST(Modifie, MarquerModifieAndEnregistre)
{
    FauxUI ui;
    cPartition p;
    p.Interface = &ui;
    p.Nouveau();
    // Clears the report left by Nouveau so that only the calls below are seen.
    ui.enregistrer.clear();
    p.MarquerModifie(); // pristine -> modified, not pristine
    EXPECT_TRUE(p.Modifie);
    EXPECT_FALSE(p.Vierge);
    p.MarquerModifie(); // already modified: nothing
    // A single true in the record shows that the second call sent no report.
    EXPECT_EQ(ui.enregistrer, std::vector<bool>{true});
    // MarquerEnregistre clears Modifie and reports false. The next MarquerModifie reports true
    // again.
    p.MarquerEnregistre();
    EXPECT_FALSE(p.Modifie);
    EXPECT_EQ(ui.enregistrer.back(), false);
    p.MarquerModifie();
    EXPECT_TRUE(p.Modifie);
    EXPECT_EQ(ui.enregistrer.back(), true);
}

// Puts a recognisable fret in beat 1 string 1 of every track measure: 10 * track + measure.
void Marquer(cPartition &p)
{
    // Track and measure numbers count from 1 as the chains are walked. For example, track 2 in
    // measure 1 gets fret 21.
    int t = 0;
    for (cPiste *x = p.PremierePiste; x; x = x->Suivante) {
        ++t;
        int m = 0;
        // Follows one track through its measures by SuivanteDansPiste, so m is the measure number
        // within that track.
        for (cMesurePiste *mp = x->PremiereMesurePiste; mp; mp = mp->SuivanteDansPiste) {
            ++m;
            mp->PremierAccord->Notes[1]->Case = static_cast<uint8_t>(10 * t + m);
        }
    }
}

// The argument order is measure, then track, which is the reverse of the 10 * track + measure
// mark. For example, Fret(p, 2, 1) reads measure 2 of track 1 and expects 12.
int Fret(const cPartition &p, int m, int t)
{
    return p.MesurePisteDe(m, t)->PremierAccord->Notes[1]->Case;
}

TEST(Chaines, InsertMeasuresAndTracksEverywhere)
{
    cPartition p;
    p.Nouveau();
    p.InsererPisteApres(nullptr);
    p.InsererMesureApres(nullptr);
    Marquer(p); // m1: 11 21, m2: 12 22
    // After a head insertion the old measure 1 is number 2. Inserting after MesureNumero(2)
    // therefore puts the new measure between the two old ones.
    cMesure *m = p.InsererMesureAvant(p.MesureNumero(1)); // new head
    EXPECT_EQ(p.PremiereMesure, m);
    p.InsererMesureApres(p.MesureNumero(2)); // between
    // Tracks behave the same way. After the new head track, PisteNumero(2) is the old track 1, so
    // the next track lands between the two old tracks.
    cPiste *t = p.InsererPisteAvant(p.PisteNumero(1)); // new head track
    EXPECT_EQ(p.PremierePiste, t);
    p.InsererPisteApres(p.PisteNumero(2)); // between
    EXPECT_TRUE(ScoreCoherent(p));
    ASSERT_EQ(p.NbMesures, 4);
    ASSERT_EQ(p.NbPistes, 4);
    // Old content moved with its measure and track.
    EXPECT_EQ(Fret(p, 2, 2), 11);
    EXPECT_EQ(Fret(p, 4, 2), 12);
    EXPECT_EQ(Fret(p, 2, 4), 21);
    EXPECT_EQ(Fret(p, 4, 4), 22);
    // Inserted measures and tracks start with fret 0.
    EXPECT_EQ(Fret(p, 1, 1), 0);
    EXPECT_EQ(Fret(p, 3, 3), 0);
    // Deleting them again restores the layout.
    EXPECT_TRUE(p.SupprimerPiste(p.PisteNumero(1)));
    EXPECT_TRUE(p.SupprimerPiste(p.PisteNumero(2)));
    EXPECT_TRUE(p.SupprimerMesure(p.MesureNumero(1)));
    EXPECT_TRUE(p.SupprimerMesure(p.MesureNumero(2)));
    EXPECT_TRUE(ScoreCoherent(p));
    EXPECT_EQ(Fret(p, 1, 1), 11);
    EXPECT_EQ(Fret(p, 2, 1), 12);
    EXPECT_EQ(Fret(p, 1, 2), 21);
    EXPECT_EQ(Fret(p, 2, 2), 22);
    // The last measure and the last track are never deleted by the model.
    EXPECT_TRUE(p.SupprimerMesure(p.DerniereMesure()));
    EXPECT_FALSE(p.SupprimerMesure(p.DerniereMesure()));
    EXPECT_TRUE(p.SupprimerPiste(p.DernierePiste()));
    EXPECT_FALSE(p.SupprimerPiste(p.DernierePiste()));
    EXPECT_TRUE(ScoreCoherent(p));
}

TEST(Chaines, NewMeasureTakesThePreviousSignature)
{
    cPartition p;
    p.Nouveau();
    // 6/8 is six eighths of 240 each, so the new measure is expected to be 1440 long.
    p.PremiereMesure->ChangerSignature(6, 8);
    cMesure *m = p.InsererMesureApres(nullptr);
    EXPECT_EQ(m->Numerateur, 6);
    EXPECT_EQ(m->Denominateur, 8);
    EXPECT_EQ(m->Longueur, 1440);
    // A head measure has no measure before it to copy from, so it keeps the default 4/4.
    cMesure *head = p.InsererMesureAvant(p.PremiereMesure);
    EXPECT_EQ(head->Numerateur, 4);
}

TEST(Chaines, BulkLoadingDefersIndexing)
{
    cPartition p;
    p.Nouveau();
    // While EnChargement is set, insertions skip indexing. Lookups still work by walking the
    // chain.
    p.EnChargement = true;
    for (int i = 0; i < 9; ++i)
        p.InsererMesureApres(nullptr);
    // One measure from Nouveau plus nine inserted makes the last one number 10.
    EXPECT_EQ(p.MesureNumero(10), p.DerniereMesure()) << "lookups walk the chain meanwhile";
    p.EnChargement = false;
    // Both measures and tracks must be indexed once the flag is cleared; the coherence check runs
    // only after that.
    p.IndexerMesures();
    p.IndexerPistes();
    EXPECT_TRUE(ScoreCoherent(p));
}

TEST(Limites, InsertionsPastALimitAreRefused)
{
    cPartition p;
    p.Nouveau();
    // Bulk mode keeps the fill to MaxMesures fast. A refusal returns nullptr at both ends of the
    // chain.
    p.EnChargement = true;
    while (p.NbMesures < MaxMesures)
        ASSERT_NE(p.InsererMesureApres(nullptr), nullptr);
    EXPECT_EQ(p.InsererMesureApres(nullptr), nullptr);
    EXPECT_EQ(p.InsererMesureAvant(p.PremiereMesure), nullptr);
    p.EnChargement = false;
    p.IndexerMesures();
    p.IndexerPistes();
    EXPECT_EQ(p.NbMesures, MaxMesures);
    EXPECT_TRUE(ScoreCoherent(p));

    cPartition q;
    q.Nouveau();
    // Tracks are filled without bulk mode, so each insertion is indexed as it happens.
    while (q.NbPistes < MaxPistes)
        ASSERT_NE(q.InsererPisteApres(nullptr), nullptr);
    EXPECT_EQ(q.InsererPisteAvant(q.PremierePiste), nullptr);
    EXPECT_EQ(q.NbPistes, MaxPistes);
    EXPECT_TRUE(ScoreCoherent(q));

    cMesurePiste *mp = q.PremiereMesure->PremiereMesurePiste;
    // Beats are limited per track measure, and refusals return nullptr whether inserting after or
    // before.
    while (mp->NbAccords < MaxAccords)
        ASSERT_NE(mp->InsererAccordApres(nullptr), nullptr);
    EXPECT_EQ(mp->InsererAccordAvant(mp->PremierAccord), nullptr);
    EXPECT_EQ(mp->NbAccords, MaxAccords);

    cAccord *a = mp->PremierAccord;
    // The first beat already holds six notes, so this loop adds notes only up to MaxCordes.
    while (a->NbNotes < MaxCordes)
        ASSERT_NE(a->InsererNoteApres(nullptr), nullptr);
    EXPECT_EQ(a->InsererNoteAvant(a->PremiereNote), nullptr);
    EXPECT_EQ(a->NbNotes, MaxCordes);
}

TEST(Accords, InsertDeleteAndIndex)
{
    cPartition p;
    p.Nouveau();
    p.InsererMesureApres(nullptr);
    cMesurePiste *mp1 = p.MesurePisteDe(1, 1);
    cAccord *a1 = mp1->PremierAccord;
    // A dotted beat with code 1 and triplet 3 is set up so the next test lines can check that
    // these three settings are inherited.
    a1->CodeDuree = 1;
    a1->Pointe = true;
    a1->Triolet = 3;
    a1->CalculerDuree();
    cAccord *a2 = mp1->InsererAccordApres(a1);
    EXPECT_EQ(a2->CodeDuree, 1) << "a new beat takes the previous beat's duration";
    EXPECT_TRUE(a2->Pointe);
    EXPECT_EQ(a2->Triolet, 3);
    EXPECT_EQ(a2->Duree, a1->Duree);
    EXPECT_EQ(a2->Etat, 0);
    EXPECT_EQ(a2->NbNotes, 6);
    cAccord *a0 = mp1->InsererAccordAvant(a1);
    EXPECT_EQ(mp1->PremierAccord, a0) << "no predecessor: the new beat is the head";
    EXPECT_EQ(a0->CodeDuree, 0) << "the head of measure 1 has no previous beat: quarter";
    mp1->CalculerDuree();
    // The first beat of measure 2 starts from the last beat of measure 1.
    cMesurePiste *mp2 = p.MesurePisteDe(2, 1);
    // Resetting the first beat of measure 2 takes its duration code from the last beat of measure
    // 1, which is a2 with code 1.
    mp2->ReinitialiserAccord(*mp2->PremierAccord, 6);
    EXPECT_EQ(mp2->PremierAccord->CodeDuree, 1);
    mp2->CalculerDuree();
    EXPECT_EQ(mp1->Accords(1), a0);
    EXPECT_EQ(mp1->Accords(3), a2);
    // Beats before a2 are a0 (a quarter, 480) and a1, so its start time is their sum.
    EXPECT_EQ(mp1->TempsDepuisDebutMesure(a2), 480 + a1->Duree);
    EXPECT_TRUE(mp1->SupprimerAccord(a1));
    EXPECT_TRUE(mp1->SupprimerAccord(a0));
    // Only a2 is left, and deleting the last beat of a track measure is refused.
    EXPECT_FALSE(mp1->SupprimerAccord(a2)) << "a track measure keeps one beat";
    mp1->CalculerDuree();
    EXPECT_TRUE(ScoreCoherent(p));
}

// Deleting and inserting notes in any order keeps the list, the index and the string numbers
// in step, and frees what a deleted note carried (the leak check in the sanitizer run says so),
// whether the notes stand in the beat's own room or were allocated alone.
void SupprimerEtInsererNotes(cAccord &a)
{
    // Every string gets fret 10 × string and an effects block, so a deleted note must free its
    // effects.
    a.AjouterNotes(MaxCordes);
    for (int s = 1; s <= MaxCordes; ++s) {
        a.Notes[s]->Case = static_cast<uint8_t>(10 * s);
        a.Notes[s]->EffetsCrees().LetRing = true;
    }
    // Trace with frets 10..70: deleting string 2 leaves 10 30 40 50 60 70, so Notes[5] is 60.
    // Deleting it and then Notes[1] leaves 30 40 50 70, which is four notes.
    a.SupprimerNote(a.Notes[2]);
    a.SupprimerNote(a.Notes[5]); // was string 6
    a.SupprimerNote(a.Notes[1]);
    ASSERT_EQ(a.NbNotes, 4);
    // The three insertions yield new 30 new 40 50 70 new, which the expected table below lists
    // with 0 for each new note.
    cNote *tete = a.InsererNoteAvant(a.PremiereNote);
    cNote *milieu = a.InsererNoteApres(a.Notes[2]);
    cNote *fin = a.InsererNoteApres(nullptr);
    ASSERT_TRUE(tete && milieu && fin);
    EXPECT_EQ(a.InsererNoteApres(nullptr), nullptr) << "seven notes at most";
    const int attendues[MaxCordes] = {0, 30, 0, 40, 50, 70, 0};
    int s = 1;
    for (cNote *n = a.PremiereNote; n; n = n->Suivante, ++s) {
        ASSERT_LE(s, MaxCordes);
        // Each position in the list must match the index and carry string number s, so the
        // insertions renumber the whole beat.
        EXPECT_EQ(a.Notes[s], n);
        EXPECT_EQ(n->Corde, s);
        EXPECT_EQ(n->Case, attendues[s - 1]) << "string " << s;
        // Inserted notes have no effects block; the kept notes still have theirs.
        EXPECT_EQ(n->Effets == nullptr, attendues[s - 1] == 0) << "string " << s;
    }
    EXPECT_EQ(s, MaxCordes + 1);
    // After SupprimerNotes the count is zero and the first slot is null, and AjouterNotes refills
    // the beat from string 1.
    a.SupprimerNotes();
    EXPECT_EQ(a.NbNotes, 0);
    EXPECT_EQ(a.Notes[1], nullptr);
    // A beat emptied takes its notes again.
    a.AjouterNotes(MaxCordes);
    EXPECT_EQ(a.NbNotes, MaxCordes);
    EXPECT_EQ(a.Notes[MaxCordes]->Corde, MaxCordes);
}

TEST(Accords, NotesDeletedAndInsertedAgainKeepTheirOrder)
{
    {
        SCOPED_TRACE("a beat of its own, every note allocated alone");
        cAccord a;
        SupprimerEtInsererNotes(a);
    }
    // Runs the same routine on beats whose room holds 0, 4 or MaxCordes notes. The owning pointer
    // deletes each beat at the end of its pass.
    for (int places : {0, 4, MaxCordes}) {
        SCOPED_TRACE(places);
        std::unique_ptr<cAccord> a(cAccord::AvecPlaces(places));
        SupprimerEtInsererNotes(*a);
    }
}

// A note freed from the beat's room leaves its place to the next note made; notes past the
// room are allocated alone, and the room is never used twice at once.
TEST(Accords, RoomOfTheBeatIsUsedAgain)
{
    // A room of three places, filled exactly by the three notes added next.
    std::unique_ptr<cAccord> a(cAccord::AvecPlaces(3));
    a->AjouterNotes(3);
    const auto adresse = [](const cNote *n) { return reinterpret_cast<std::uintptr_t>(n); };
    const std::uintptr_t deuxieme = adresse(a->Notes[2]);
    // Notes 1 and 3 are two cNote sizes apart, so the first three notes sit in one contiguous
    // block.
    EXPECT_EQ(adresse(a->Notes[3]) - adresse(a->Notes[1]), 2 * sizeof(cNote))
        << "the first notes stand side by side after the beat";
    a->SupprimerNote(a->Notes[2]);
    // Once note 2 is freed, the room has exactly one free place. The next note is expected at that
    // address.
    const cNote *seule = a->InsererNoteApres(nullptr); // room full but for the freed place
    EXPECT_EQ(adresse(seule), deuxieme);
    // The room is full again, so the fourth note must come from a separate allocation and differ
    // from all three others.
    const cNote *quatrieme = a->InsererNoteApres(nullptr);
    for (int s = 1; s <= 3; ++s)
        EXPECT_NE(adresse(quatrieme), adresse(a->Notes[s]));
    EXPECT_EQ(a->NbNotes, 4);
    // Both insertions went to the end of the list, so the last one is string 4.
    EXPECT_EQ(a->Notes[4], quatrieme);
}

// Beat i of a track measure by number, with or without the table behind the lookup: a lone
// beat has none, several have one, bulk work drops it until the indexing after it.
TEST(MesurePiste, BeatsByNumberFollowTheChain)
{
    cPartition p;
    p.Nouveau();
    cMesurePiste &mp = *p.PremiereMesure->PremiereMesurePiste;
    // Checks Accords(i) against the chain for every i. Index 0 and NbAccords + 1 must both give
    // nullptr, and DernierAccord must equal the last beat.
    const auto verifier = [&mp](const char *etat) {
        SCOPED_TRACE(etat);
        EXPECT_EQ(mp.Accords(0), nullptr);
        int i = 1;
        for (const cAccord *a = mp.PremierAccord; a; a = a->Suivant, ++i)
            EXPECT_EQ(mp.Accords(i), a) << i;
        EXPECT_EQ(i, mp.NbAccords + 1);
        EXPECT_EQ(mp.Accords(i), nullptr);
        EXPECT_EQ(mp.DernierAccord(), mp.Accords(mp.NbAccords));
    };
    verifier("one beat");
    // Inserting before deux puts the new beat second, giving three beats.
    cAccord *deux = mp.InsererAccordApres(nullptr);
    mp.InsererAccordAvant(deux);
    verifier("three beats");
    // While SansIndex is set, insertions skip the table, and lookups by number must still follow
    // the chain.
    mp.SansIndex = true;
    cAccord *dernier = mp.InsererAccordApres(nullptr);
    mp.InsererAccordAvant(mp.PremierAccord);
    verifier("bulk work");
    mp.SansIndex = false;
    mp.IndexerAccords();
    verifier("indexed again");
    // The beat appended in bulk mode becomes the fifth once the table is rebuilt, counting from 1.
    EXPECT_EQ(dernier->Index, 5);
    // Each deletion of beat 2 shifts the rest down, so four deletions leave only the first beat.
    mp.SupprimerAccord(mp.Accords(2));
    mp.SupprimerAccord(mp.Accords(2));
    mp.SupprimerAccord(mp.Accords(2));
    mp.SupprimerAccord(mp.Accords(2));
    verifier("one beat again");
    EXPECT_TRUE(ScoreCoherent(p));
}

TEST(Accords, ContientNotesSansSonAPitch)
{
    cPartition p;
    p.Nouveau();
    cMesurePiste *mp = p.PremiereMesure->PremiereMesurePiste;
    cAccord *a = mp->PremierAccord;
    cAccord *b = mp->InsererAccordApres(a);
    EXPECT_FALSE(mp->ContientNotes());
    // The second beat gets state 1 and one note of type 1, while the first beat stays at state 0.
    b->Etat = 1;
    b->Notes[2]->Type = 1;
    // With the first beat at state 0, ContientNotes is false even though the second beat has a
    // note. Setting the first beat's state to 2 makes it true.
    EXPECT_FALSE(mp->ContientNotes()) << "first beat empty";
    a->Etat = 2;
    EXPECT_TRUE(mp->ContientNotes());
    EXPECT_FALSE(b->SansSon());
    b->Notes[2]->Type = 2; // only a tied note
    EXPECT_TRUE(b->SansSon());
    EXPECT_FALSE(a->SansSon()) << "a rest is not a normal beat";
    EXPECT_FALSE(b->APitch());
    b->Notes[3]->Type = 1;
    // A slide counts as pitch on a type 1 note. After the slide is cleared, a bend alone does too.
    b->Notes[3]->EffetsCrees().Slide = true;
    EXPECT_TRUE(b->APitch());
    b->Notes[3]->Effets->Slide = false;
    b->Notes[3]->Effets->Bend = new cEffet_Bend;
    EXPECT_TRUE(b->APitch());
    b->Notes[3]->Type = 3;
    EXPECT_FALSE(b->APitch()) << "only normal notes carry pitch";
}

// A beat with every attachment and rich notes, for copies.
void Garnir(cAccord &a)
{
    // Fills the beat's state, duration and triplet, then recomputes and propagates the duration
    // before adding the attachments.
    a.Etat = 1;
    a.CodeDuree = 2;
    a.Triolet = 5;
    a.CalculerDuree();
    a.PropagerDuree();
    // Every attachment pointer and note effect is filled so a copy can be checked for fresh
    // objects and equal values.
    a.Diagramme = new cDiagramme;
    a.Diagramme->ChangerNom("Am7");
    a.Diagramme->Cases[0] = 3;
    a.Texte = new cTexte;
    a.Texte->Texte = "intro";
    a.EffetsCrees().BrushUp = 4;
    a.TableMix = new cTableMixEvent;
    a.TableMix->Volume = 9;
    a.TableMix->TransVolume = 2;
    cNote &n = *a.Notes[2];
    n.Type = 1;
    n.Case = 7;
    n.Sugeree = true;
    n.Nuance = 3;
    auto &e = n.EffetsCrees();
    e.Bend = new cEffet_Bend;
    e.Bend->Type = 2;
    e.Bend->Valeur = 100;
    // Three bend points at 0, 30 and 60; the middle one carries the third argument, 2, which the
    // copy test reads back as Vibrato.
    e.Bend->AjouterForme(0, 0);
    e.Bend->AjouterForme(30, 100, 2);
    e.Bend->AjouterForme(60, 0);
    e.Appogiature = new cEffet_Appogiature;
    e.Appogiature->Case = 5;
    e.Appogiature->Transition = 3;
}

TEST(Copies, CopierVersIsDeep)
{
    cPartition p;
    p.Nouveau();
    p.InsererMesureApres(nullptr);
    cMesurePiste *src = p.MesurePisteDe(1, 1);
    Garnir(*src->PremierAccord);
    // A second beat is appended and the total recomputed before copying, so the two totals can be
    // compared.
    src->InsererAccordApres(nullptr);
    src->CalculerDuree();
    cMesurePiste *dst = p.MesurePisteDe(2, 1);
    src->CopierVers(*dst);
    EXPECT_TRUE(ScoreCoherent(p));
    ASSERT_EQ(dst->NbAccords, 2);
    EXPECT_EQ(dst->DureeTotale, src->DureeTotale);
    cAccord *a = dst->PremierAccord;
    cAccord *o = src->PremierAccord;
    EXPECT_EQ(a->Triolet, 5);
    EXPECT_EQ(a->Duree, o->Duree);
    ASSERT_NE(a->Diagramme, nullptr);
    // A deep copy has distinct pointers for the diagram and the note effects, with equal contents.
    EXPECT_NE(a->Diagramme, o->Diagramme);
    EXPECT_EQ(a->Diagramme->NomTexte(), "Am7");
    EXPECT_EQ(a->Diagramme->Cases[0], 3);
    EXPECT_EQ(a->Texte->Texte, "intro");
    EXPECT_EQ(a->Effets->BrushUp, 4);
    EXPECT_EQ(a->TableMix->Volume, 9);
    EXPECT_EQ(a->TableMix->TransVolume, 2);
    const cNote &n = *a->Notes[2];
    EXPECT_EQ(n.Case, 7);
    EXPECT_TRUE(n.Sugeree);
    EXPECT_EQ(n.Nuance, 3);
    ASSERT_NE(n.Effets, nullptr);
    EXPECT_NE(n.Effets, o->Notes[2]->Effets);
    EXPECT_EQ(n.Effets->Bend->NbFormes(), 3);
    EXPECT_EQ(n.Effets->Bend->PremiereForme->Suivante->Vibrato, 2);
    EXPECT_EQ(n.Effets->Appogiature->Transition, 3);
    // Changing the copy leaves the original alone.
    n.Effets->Bend->PremiereForme->Hauteur = 50;
    EXPECT_EQ(o->Notes[2]->Effets->Bend->PremiereForme->Hauteur, 0);
}

TEST(Reinitialiser, MeasureAndTrack)
{
    FauxUI ui;
    cPartition p;
    p.Interface = &ui;
    p.Nouveau();
    p.InsererMesureApres(nullptr);
    p.InsererPisteApres(nullptr);
    cMesure *m1 = p.MesureNumero(1);
    cMesure *m2 = p.MesureNumero(2);
    m1->ChangerSignature(3, 4);
    m2->RenvoiDebut = true;
    m2->RenvoiFin = 2;
    m2->Repetition = 1;
    p.AjouterMarker(m2, "Solo", 0xFF);
    Garnir(*p.MesurePisteDe(2, 1)->PremierAccord);
    // The reset measure takes measure 1's 3/4 (3 × 480 = 1440). It loses its repeat marks and its
    // marker, and keeps one plain beat per track.
    p.ReinitialiserMesure(m2);
    EXPECT_EQ(m2->Numerateur, 3) << "the previous measure's signature";
    EXPECT_EQ(m2->Longueur, 1440);
    EXPECT_FALSE(m2->RenvoiDebut);
    EXPECT_EQ(m2->RenvoiFin, 0);
    EXPECT_EQ(m2->Repetition, 0);
    EXPECT_EQ(m2->Marker, nullptr);
    EXPECT_EQ(p.NbMarkers, 0);
    EXPECT_EQ(p.MesurePisteDe(2, 1)->NbAccords, 1);
    EXPECT_EQ(p.MesurePisteDe(2, 1)->PremierAccord->Diagramme, nullptr);
    EXPECT_TRUE(ScoreCoherent(p));

    cPiste *t = p.PisteNumero(2);
    t->Nom = "Bass";
    t->NbCordes = 4;
    t->ChangerNbCordes(6);
    t->Port = 3;
    t->Canal = 5;
    t->Solo = true;
    t->Visible = false;
    t->DouzeCordes = true;
    Garnir(*p.MesurePisteDe(1, 2)->PremierAccord);
    // With true, name, string count and port survive the reset, while solo and visibility return
    // to their defaults and the beats are cleared.
    p.ReinitialiserPiste(t, true);
    EXPECT_EQ(t->Nom, "Bass");
    EXPECT_EQ(t->NbCordes, 4);
    EXPECT_EQ(t->Port, 3);
    EXPECT_FALSE(t->Solo);
    EXPECT_TRUE(t->Visible);
    EXPECT_EQ(p.MesurePisteDe(1, 2)->PremierAccord->Etat, 0);
    EXPECT_TRUE(ScoreCoherent(p));
    // With false, the track is rebuilt: the name comes from NomPisteParDefaut(2), and port,
    // channel, colour and twelve-string return to their defaults.
    p.ReinitialiserPiste(t, false);
    EXPECT_EQ(t->Nom, "Piste 2");
    EXPECT_EQ(t->NbCordes, 6);
    EXPECT_EQ(t->Port, 1);
    EXPECT_EQ(t->Canal, 0);
    EXPECT_EQ(t->Couleur, 255);
    EXPECT_FALSE(t->DouzeCordes);
    EXPECT_TRUE(ScoreCoherent(p)) << "beats rebuilt with the restored string count";
}

TEST(Markers, ChainFollowsMeasureOrder)
{
    cPartition p;
    p.Nouveau();
    for (int i = 0; i < 5; ++i)
        p.InsererMesureApres(nullptr);
    // Markers are added out of measure order; the chain must still list them by measure.
    p.AjouterMarker(p.MesureNumero(4), "C", 1);
    p.AjouterMarker(p.MesureNumero(1), "A", 2);
    p.AjouterMarker(p.MesureNumero(2), "B", 3);
    p.AjouterMarker(p.MesureNumero(6), "D", 4);
    // Gives five names on four measures, so the count stays 4.
    p.AjouterMarker(p.MesureNumero(2), "B2", 5); // renames, no second marker
    EXPECT_TRUE(ScoreCoherent(p));
    std::string noms;
    for (cMarker *k = p.PremierMarker; k; k = k->Suivant)
        noms += k->Nom + " ";
    EXPECT_EQ(noms, "A B2 C D ");
    EXPECT_EQ(p.NbMarkers, 4);
    // A 150-character name is kept as its first 100 characters.
    p.AjouterMarker(p.MesureNumero(3), std::string(150, 'x'), 0);
    EXPECT_EQ(p.MesureNumero(3)->Marker->Nom.size(), 100u);
    // Five markers, minus the one on the deleted measure and the one removed from measure 1, leave
    // three.
    p.SupprimerMesure(p.MesureNumero(4)); // frees its marker
    p.SupprimerMarker(p.MesureNumero(1));
    EXPECT_TRUE(ScoreCoherent(p));
    EXPECT_EQ(p.NbMarkers, 3);
    // A marker chain broken by hand is rebuilt from the measures.
    p.PremierMarker = nullptr;
    p.ReconstruireMarkers();
    EXPECT_TRUE(ScoreCoherent(p));
    p.SupprimerMarkers();
    EXPECT_EQ(p.NbMarkers, 0);
    EXPECT_TRUE(ScoreCoherent(p));
}

TEST(Repetitions, FirstNumberOfAnAlternateEnding)
{
    // Each case: per measure (open, close, ending), and the first number expected for each
    // measure that carries an ending.
    struct M {
        // open, close and ending are written into RenvoiDebut, RenvoiFin and Repetition.
        bool open;
        int close, ending;
        int premier; // expected, for measures with an ending
    };
    const std::vector<std::vector<M>> cas = {
        // |: a | [1 b :| [2 c |   -> 1, 2
        {{true, 0, 0, 0}, {false, 1, 1, 1}, {false, 0, 2, 2}},
        // |: a | [1-2 b :| [3 c |  -> 1, 3
        {{true, 0, 0, 0}, {false, 2, 2, 1}, {false, 0, 3, 3}},
        // |: a | [1 b | c :| [2 d  -> the walk from d starts at c (its close is ignored),
        //   passes b's ending: 2
        {{true, 0, 0, 0}, {false, 0, 1, 1}, {false, 1, 0, 0}, {false, 0, 2, 2}},
        // a :| b | [1 c : a close other than the start stops the walk: 1
        {{false, 1, 0, 0}, {false, 0, 0, 0}, {false, 0, 1, 1}},
        // the walk stops at a repeat open, even one carrying an ending: 1
        {{true, 0, 3, 1}, {false, 0, 4, 1}},
        // no previous ending at all: 1
        {{false, 0, 0, 0}, {false, 0, 0, 0}, {false, 0, 5, 1}},
    };
    // Each case builds a fresh score with one measure per entry.
    for (std::size_t k = 0; k < cas.size(); ++k) {
        cPartition p;
        p.Nouveau();
        for (std::size_t i = 1; i < cas[k].size(); ++i)
            p.InsererMesureApres(nullptr);
        for (std::size_t i = 0; i < cas[k].size(); ++i) {
            cMesure *m = p.MesureNumero(static_cast<int>(i) + 1);
            m->RenvoiDebut = cas[k][i].open;
            // Casts to the int8_t type of the measure fields.
            m->RenvoiFin = static_cast<int8_t>(cas[k][i].close);
            m->Repetition = static_cast<int8_t>(cas[k][i].ending);
        }
        // Only measures with a nonzero ending are checked; the premier of the others is unused.
        for (std::size_t i = 0; i < cas[k].size(); ++i)
            if (cas[k][i].ending) {
                EXPECT_EQ(p.MesureNumero(static_cast<int>(i) + 1)->PremierNumeroRepetition(),
                          cas[k][i].premier)
                    << "case " << k << " measure " << i + 1;
            }
    }
}

TEST(Curseur, PlacerAndPositionClampIntoTheScore)
{
    cPartition p;
    p.Nouveau();
    p.InsererMesureApres(nullptr);
    p.InsererPisteApres(nullptr);
    // Measure 2 of track 2 gets a second beat, so beat 2 exists there.
    cMesurePiste *mp = p.MesurePisteDe(2, 2);
    mp->InsererAccordApres(nullptr);
    rPosition pos;
    pos.NumMesure = 2;
    pos.NumPiste = 2;
    pos.NumTemps = 2;
    pos.NumCorde = 6;
    p.PlacerCurseur(pos);
    EXPECT_EQ(p.Curseur.MesurePiste, mp);
    EXPECT_EQ(p.Curseur.Accord, mp->Accords(2));
    EXPECT_EQ(p.Curseur.Note, mp->Accords(2)->Notes[6]);
    pos.NumMesure = 99;
    pos.NumTemps = 99;
    pos.NumCorde = 9;
    // Out-of-range numbers are clamped: measure 99 becomes 2, the last; beat 99 becomes 2, the
    // last in that measure; string 9 becomes 6.
    p.PlacerCurseur(pos);
    EXPECT_EQ(p.Curseur.NumMesure, 2);
    EXPECT_EQ(p.Curseur.NumTemps, 2);
    EXPECT_EQ(p.Curseur.NumCorde, 6);
    // After the cursor's beat is deleted, PositionCurseur resolves a valid position again.
    mp->SupprimerAccord(mp->Accords(2));
    rPosition r;
    p.PositionCurseur(r);
    EXPECT_EQ(r.NumTemps, 1);
    EXPECT_EQ(r.Accord, mp->PremierAccord);
}

TEST(Selection, EndWalksAcrossMeasuresAndStopsAtTheLast)
{
    cPartition p;
    p.Nouveau();
    p.InsererMesureApres(nullptr);
    cMesurePiste *m1 = p.MesurePisteDe(1, 1);
    cMesurePiste *m2 = p.MesurePisteDe(2, 1);
    // The new beats inherit the quarter, so measure 1 has four beats of 480 and beat 3 starts at 2
    // × 480 = 960.
    for (int i = 0; i < 3; ++i)
        m1->InsererAccordApres(nullptr);
    m2->InsererAccordApres(nullptr);
    m1->CalculerDuree();
    rPosition a;
    a.NumMesure = 1;
    a.NumTemps = 3;
    // Counting four beats from 1.3 crosses into measure 2 and ends on 2.2.
    p.Selectionner(a, 4); // beats 1.3 1.4 2.1 2.2
    EXPECT_TRUE(p.SelectionActive);
    EXPECT_EQ(p.SelTempsDebut, 960);
    EXPECT_EQ(p.SelFinMesurePiste, m2);
    EXPECT_EQ(p.SelFinNumMesure, 2);
    EXPECT_EQ(p.SelFinNumTemps, 2);
    EXPECT_EQ(p.SelFinAccord, m2->Accords(2));
    // A count of 50 runs past the score and is clamped to the last beat of the last measure.
    p.Selectionner(a, 50); // past the end: stops at the last beat of the last measure
    EXPECT_EQ(p.SelFinNumMesure, 2);
    EXPECT_EQ(p.SelFinNumTemps, 2);
    p.EffacerSelection();
    EXPECT_FALSE(p.SelectionActive);
}

TEST(Informations, CopyAndNoticeCut)
{
    cInformations a, b;
    a.Titre = "T";
    a.Droits = "(c)";
    a.AjouterNotice(std::string(300, 'n'));
    a.TripletFeel = true;
    // The 300-character notice line arrives as 255 characters; the other fields are copied as they
    // are.
    a.CopierVers(b);
    EXPECT_EQ(b.Titre, "T");
    EXPECT_EQ(b.Droits, "(c)");
    ASSERT_EQ(b.Notice.size(), 1u);
    EXPECT_EQ(b.Notice[0].size(), 255u);
    EXPECT_TRUE(b.TripletFeel);
}

TEST(Diagramme, DefaultsAndName)
{
    cDiagramme d;
    EXPECT_TRUE(d.Diese);
    // A new diagram has sharps, root 12, first fret 1, every fret at -1, every string omitted and
    // no barre.
    EXPECT_EQ(d.Fondamentale, 12);
    EXPECT_EQ(d.PremiereCase, 1);
    for (int c : d.Cases)
        EXPECT_EQ(c, -1);
    for (bool o : d.Omis)
        EXPECT_TRUE(o);
    EXPECT_EQ(d.NbBarres, 0);
    // ChangerNom keeps at most 20 characters and records that length.
    d.ChangerNom("A very long chord name indeed");
    EXPECT_EQ(d.NomTexte(), "A very long chord na");
    EXPECT_EQ(d.NomLongueur, 20);
    // A shorter name zeroes the rest of the buffer, so nothing of the previous name is left after
    // its end.
    d.ChangerNom("E");
    EXPECT_EQ(d.NomTexte(), "E");
    EXPECT_EQ(d.Nom[1], 0) << "the unused tail is zero";
}

} // namespace
