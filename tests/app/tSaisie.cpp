// Typing at the edit cursor: frets built digit by digit, the moves with their placeholder beat,
// note and beat edits, durations and the on/off effects with their exclusions.
#include <gtest/gtest.h>

#include <string>

#include "app/uSaisie.h"
#include "model/uPartition.h"
#include "support/Invariants.h"

namespace {

// Track kinds a test can ask for: Guitare leaves the track as Nouveau made it, Batterie only sets
// Percussions, and Banjo retunes it to five strings.
enum class eGenrePiste { Guitare, Batterie, Banjo };

struct Saisie : ::testing::Test {
    cPartition p;
    void SetUp() override { p.Nouveau(); }
    cPiste &Piste() { return *p.PisteNumero(p.Curseur.NumPiste); }
    // For Banjo the new count, the fifth-string flag and the tuning are set first; only then is
    // ChangerNbCordes told the old count, so it can adjust the track from the former size to the
    // new one. Slots 6 and 7 of the tuning hold -1 because the banjo has no such strings.
    void Genre(eGenrePiste g)
    {
        cPiste &t = Piste();
        if (g == eGenrePiste::Batterie) {
            t.Percussions = true;
        } else if (g == eGenrePiste::Banjo) {
            const int avant = t.NbCordes;
            t.NbCordes = 5;
            t.Banjo5 = true;
            t.Accordage = {62, 59, 55, 50, 67, -1, -1};
            t.ChangerNbCordes(avant);
        }
    }
    // Only measure, beat and string are set; every other field of the position keeps its default,
    // and PlacerCurseur does the actual placement.
    void Aller(int mesure, int temps, int corde)
    {
        rPosition c;
        c.NumMesure = mesure;
        c.NumTemps = temps;
        c.NumCorde = corde;
        p.PlacerCurseur(c);
    }
    // Reads measure m of track 1, whatever track the cursor is on, while Piste() follows the
    // cursor's track; the two agree only while the cursor stays on track 1.
    cMesurePiste &Mp(int m = 1) { return *p.MesurePisteDe(m, 1); }
    // Beats and strings are both counted from 1: Accords(1) is the first beat and Notes[1] is
    // string 1, so no index is shifted here.
    cNote &Note(int m, int t, int s) { return *Mp(m).Accords(t)->Notes[s]; }
    cAccord &Accord(int m, int t) { return *Mp(m).Accords(t); }
    // Feeds each character to TaperChiffre as the digit c - '0', so only '0' to '9' make sense
    // here; the 6 is the dynamic a newly made note takes, as the test on default dynamics shows
    // with 3.
    void Taper(const std::string &chiffres)
    {
        for (char c : chiffres)
            TaperChiffre(p, c - '0', 6);
    }
    // Beats of measure 1 with the fret of string 1 (0 when none), as "5 7 -" (- for empty).
    void Remplir(std::initializer_list<int> frets)
    {
        cMesurePiste &mp = Mp();
        cAccord *a = mp.PremierAccord;
        bool premier = true;
        for (int f : frets) {
            if (!premier)
                a = mp.InsererAccordApres(nullptr);
            premier = false;
            if (f >= 0) {
                a->Etat = 1;
                a->Notes[1]->Type = 1;
                a->Notes[1]->Case = static_cast<uint8_t>(f);
            }
        }
        // The beats were added straight into the measure, so DureeTotale is recounted once they
        // are all in, before any test reads it.
        mp.CalculerDuree();
    }
};

// ---------------------------------------------------------------- typing

struct rCasFrappe {
    const char *Nom;
    eGenrePiste Genre;
    int Corde;
    const char *Chiffres;
    int Fret;
    // When true, AttenteChiffre should still be set after the digits, so a next digit would join
    // the same fret.
    bool Attente; // a second digit may still follow
};
// Lets gtest print a case by its name in failure messages instead of dumping the struct's bytes.
void PrintTo(const rCasFrappe &c, std::ostream *os) { *os << c.Nom; }

struct Frappe : Saisie, ::testing::WithParamInterface<rCasFrappe> {};

// Types the digits on beat 1 of measure 1 and checks the result: a fretted note, a normal beat,
// and whether a further digit is still awaited.
TEST_P(Frappe, BuildsTheFret)
{
    const rCasFrappe &c = GetParam();
    Genre(c.Genre);
    Aller(1, 1, c.Corde);
    Taper(c.Chiffres);
    const cNote &n = Note(1, 1, c.Corde);
    EXPECT_EQ(n.Type, 1);
    EXPECT_EQ(n.Case, c.Fret);
    EXPECT_EQ(p.AttenteChiffre, c.Attente);
    EXPECT_EQ(Accord(1, 1).Etat, 1);
    EXPECT_TRUE(ScoreCoherent(p));
}

// The table's rules, as traced by its cases: on guitar a pending 1, 2 or 3 joins the next digit up
// to 30 ("30" gives 30, but "35" gives 5); a first digit of 4 or more is final at once; and a
// third digit starts a new fret. Drums take any two digits up to 99. On the banjo's fifth string
// the typed value maps onto frets counted from 5 ("2" gives 7, "4" gives 9), while the banjo's
// other strings behave like guitar strings.
INSTANTIATE_TEST_SUITE_P(
    Cases, Frappe,
    ::testing::Values(
        rCasFrappe{"OneThenTwoIsTwelve", eGenrePiste::Guitare, 1, "12", 12, false},
        rCasFrappe{"ThreeThenFiveIsFive", eGenrePiste::Guitare, 1, "35", 5, false},
        rCasFrappe{"ThreeThenZeroIsThirty", eGenrePiste::Guitare, 1, "30", 30, false},
        rCasFrappe{"FourIsFinalAtOnce", eGenrePiste::Guitare, 1, "4", 4, false},
        rCasFrappe{"FourThenTwoIsTwo", eGenrePiste::Guitare, 1, "42", 2, true},
        rCasFrappe{"OneWaitsForASecondDigit", eGenrePiste::Guitare, 1, "1", 1, true},
        rCasFrappe{"ThreeDigitsStartAgain", eGenrePiste::Guitare, 1, "125", 5, false},
        rCasFrappe{"ZeroIsFinal", eGenrePiste::Guitare, 1, "0", 0, false},
        rCasFrappe{"DrumsFourThenTwoIsFortyTwo", eGenrePiste::Batterie, 1, "42", 42, false},
        rCasFrappe{"DrumsAnyDigitWaits", eGenrePiste::Batterie, 1, "9", 9, true},
        rCasFrappe{"DrumsNinetyNine", eGenrePiste::Batterie, 1, "99", 99, false},
        rCasFrappe{"BanjoFifthStringTwoIsSeven", eGenrePiste::Banjo, 5, "2", 7, true},
        rCasFrappe{"BanjoFifthStringOneTwoIsTwelve", eGenrePiste::Banjo, 5, "12", 12, false},
        rCasFrappe{"BanjoFifthStringFourIsNineAtOnce", eGenrePiste::Banjo, 5, "4", 9, false},
        rCasFrappe{"BanjoFifthStringSixIsSix", eGenrePiste::Banjo, 5, "6", 6, false},
        rCasFrappe{"BanjoFifthStringOneZeroIsTen", eGenrePiste::Banjo, 5, "10", 10, false},
        rCasFrappe{"BanjoFifthStringPastThirtyKeepsTheDigit", eGenrePiste::Banjo, 5, "35", 10,
                   false},
        rCasFrappe{"BanjoOtherStringIsPlain", eGenrePiste::Banjo, 4, "2", 2, true}),
    [](const auto &i) { return std::string(i.param.Nom); });

// Typing 5 makes a new note with the given dynamic 3. Typing 7 on that existing note keeps the
// dynamic set by hand, so the third argument only applies to new notes.
TEST_F(Saisie, ANewNoteTakesTheDefaultDynamicAndATypedOneKeepsItsOwn)
{
    TaperChiffre(p, 5, 3);
    EXPECT_EQ(Note(1, 1, 1).Nuance, 3);
    Note(1, 1, 1).Nuance = 7;
    TaperChiffre(p, 7, 3);
    EXPECT_EQ(Note(1, 1, 1).Nuance, 7);
}

// Silence turns beat 1 into a rest (Etat 2); a digit typed there brings it back to a normal beat
// and sets the fret on the cursor string.
TEST_F(Saisie, TypingOnARestMakesItNormal)
{
    Remplir({5, 5});
    Aller(1, 1, 3);
    ASSERT_TRUE(Silence(p));
    EXPECT_EQ(Accord(1, 1).Etat, 2);
    Taper("7");
    EXPECT_EQ(Accord(1, 1).Etat, 1);
    EXPECT_EQ(Note(1, 1, 3).Case, 7);
}

// The sounding pitch is tuning + capo + fret and must stay within 127. With a pending 1, the digit
// 8 would make fret 18 and 110 + 2 + 18 = 130, so it is refused: the fret stays 1 and the pending
// digit is dropped. The next "15" starts afresh and reaches 127 exactly. On a string tuned 127, a
// first digit of 2 gives 131 and PoserCase with 1 gives 130, so both are refused.
TEST_F(Saisie, AFretPastTheMidiRangeIsRefused)
{
    Piste().Accordage[0] = 110;
    Piste().Capo = 2;
    Taper("1");
    ASSERT_EQ(Note(1, 1, 1).Case, 1);
    EXPECT_FALSE(TaperChiffre(p, 8, 6)) << "110 + 2 + 18 = 130";
    EXPECT_EQ(Note(1, 1, 1).Case, 1);
    EXPECT_FALSE(p.AttenteChiffre);
    Taper("15"); // 127 exactly is fine
    EXPECT_EQ(Note(1, 1, 1).Case, 15);

    Piste().Accordage[1] = 127;
    Aller(1, 1, 2);
    EXPECT_FALSE(TaperChiffre(p, 2, 6));
    EXPECT_EQ(Note(1, 1, 2).Type, 0) << "a refused first digit leaves the note as it was";
    EXPECT_FALSE(PoserCase(p, 1, 6));
}

// PoserCase sets the whole fret at once and leaves nothing pending, so the next digit replaces it
// instead of joining it. This call refuses 30.
TEST_F(Saisie, TheFretMenuSetsAValueWithoutWaiting)
{
    ASSERT_TRUE(PoserCase(p, 2, 6));
    EXPECT_EQ(Note(1, 1, 1).Case, 2);
    EXPECT_FALSE(p.AttenteChiffre);
    Taper("4");
    EXPECT_EQ(Note(1, 1, 1).Case, 4) << "the next digit starts a new fret";
    EXPECT_FALSE(PoserCase(p, 30, 6));
}

// ---------------------------------------------------------------- moves

TEST_F(Saisie, StringMovesWrapAround)
{
    // A new score has six strings; Haut from string 1 wraps to 6 and Bas from 6 wraps to 1, while
    // Derniere and Premiere jump to the ends.
    DeplacerCorde(p, eMouvementCorde::Haut);
    EXPECT_EQ(p.Curseur.NumCorde, 6) << "up from string 1";
    DeplacerCorde(p, eMouvementCorde::Bas);
    EXPECT_EQ(p.Curseur.NumCorde, 1) << "down from the last string";
    DeplacerCorde(p, eMouvementCorde::Derniere);
    EXPECT_EQ(p.Curseur.NumCorde, 6);
    DeplacerCorde(p, eMouvementCorde::Premiere);
    EXPECT_EQ(p.Curseur.NumCorde, 1);
}

// Leaving the empty trailing beat to the left removes it, so the result is Modifie rather than a
// plain move, and the cursor lands on the new last beat.
TEST_F(Saisie, LeftOnATrailingPlaceholderDeletesIt)
{
    Remplir({5, 7, -1});
    Aller(1, 3, 2);
    EXPECT_EQ(DeplacerTemps(p, eMouvementTemps::Precedent), eResultatMouvement::Modifie);
    EXPECT_EQ(Mp().NbAccords, 2);
    EXPECT_EQ(p.Curseur.NumTemps, 2);
    EXPECT_EQ(p.Curseur.NumCorde, 2) << "the string is kept";
    EXPECT_TRUE(ScoreCoherent(p));
}

// A new measure holds only a placeholder beat; moving left out of it crosses into measure 1 but
// keeps that beat, since removing it would leave measure 2 with no beats.
TEST_F(Saisie, APlaceholderThatIsTheFirstBeatStays)
{
    p.InsererMesureApres(nullptr);
    Aller(2, 1, 1);
    DeplacerTemps(p, eMouvementTemps::Precedent);
    EXPECT_EQ(Mp(2).NbAccords, 1);
    EXPECT_EQ(p.Curseur.NumMesure, 1);
}

// Neither Suivant nor Dernier creates a beat past an empty one, so the measure keeps its single
// beat.
TEST_F(Saisie, RightOnAnEmptyBeatDoesNothing)
{
    EXPECT_EQ(DeplacerTemps(p, eMouvementTemps::Suivant), eResultatMouvement::Rien);
    EXPECT_EQ(DeplacerTemps(p, eMouvementTemps::Dernier), eResultatMouvement::Rien);
    EXPECT_EQ(Mp().NbAccords, 1);
}

// Four quarters of 480 ticks fill 4/4, so stepping right off the last beat of the last measure
// appends measure 2. The cursor goes to its first beat and keeps string 3.
TEST_F(Saisie, RightPastAFullLastMeasureAppendsAMeasure)
{
    Remplir({1, 2, 3, 4}); // four quarters in 4/4
    Aller(1, 4, 3);
    EXPECT_EQ(DeplacerTemps(p, eMouvementTemps::Suivant), eResultatMouvement::MesureAjoutee);
    EXPECT_EQ(p.NbMesures, 2);
    EXPECT_EQ(p.Curseur.NumMesure, 2);
    EXPECT_EQ(p.Curseur.NumTemps, 1);
    EXPECT_EQ(p.Curseur.NumCorde, 3);
    EXPECT_TRUE(ScoreCoherent(p));
}

// The beat's own duration is recounted before the measure's, since the measure sums its beats: 480
// + 240 = 720, short of a full 4/4. The new placeholder copies the previous beat's code 1, and the
// total becomes 480 + 240 + 240.
TEST_F(Saisie, RightPastAMeasureThatIsNotFullAppendsABeatOfTheSameLength)
{
    Remplir({1, 2});
    Accord(1, 2).CodeDuree = 1;
    Accord(1, 2).CalculerDuree();
    Mp().CalculerDuree();
    Aller(1, 2, 1);
    EXPECT_EQ(DeplacerTemps(p, eMouvementTemps::Suivant), eResultatMouvement::Modifie);
    ASSERT_EQ(Mp().NbAccords, 3);
    EXPECT_EQ(Accord(1, 3).Etat, 0);
    EXPECT_EQ(Accord(1, 3).CodeDuree, 1);
    EXPECT_EQ(Mp().DureeTotale, 480 + 240 + 240);
    EXPECT_EQ(p.Curseur.NumTemps, 3);
}

// Five quarters already overfill 4/4, yet the move still adds a beat to this measure and no new
// measure.
TEST_F(Saisie, RightPastAnOverfullMeasureAppendsABeat)
{
    Remplir({1, 2, 3, 4, 5});
    Aller(1, 5, 1);
    EXPECT_EQ(DeplacerTemps(p, eMouvementTemps::Suivant), eResultatMouvement::Modifie);
    EXPECT_EQ(Mp().NbAccords, 6);
    EXPECT_EQ(p.NbMesures, 1);
}

// Left from the first beat of measure 2 lands on the last beat of measure 1. On the score's very
// first beat it still reports Deplace and the cursor stays put.
TEST_F(Saisie, LeftCrossesIntoThePreviousMeasureAndStopsAtTheStart)
{
    Remplir({1, 2, 3, 4});
    p.InsererMesureApres(nullptr);
    Aller(2, 1, 1);
    DeplacerTemps(p, eMouvementTemps::Precedent);
    EXPECT_EQ(p.Curseur.NumMesure, 1);
    EXPECT_EQ(p.Curseur.NumTemps, 4);
    Aller(1, 1, 1);
    EXPECT_EQ(DeplacerTemps(p, eMouvementTemps::Precedent), eResultatMouvement::Deplace);
    EXPECT_EQ(p.Curseur.NumTemps, 1);
}

// Without this reset, typing 2 on beat 2 would continue the pending 1 of beat 1 and give 12.
TEST_F(Saisie, MovesForgetThePendingDigit)
{
    Remplir({1, 2});
    Taper("1");
    ASSERT_TRUE(p.AttenteChiffre);
    DeplacerTemps(p, eMouvementTemps::Suivant);
    EXPECT_FALSE(p.AttenteChiffre);
    Taper("2");
    EXPECT_EQ(Note(1, 2, 1).Case, 2) << "a digit on another beat starts a new fret";
    EXPECT_EQ(Note(1, 1, 1).Case, 1);
}

// ---------------------------------------------------------------- note and beat edits

TEST_F(Saisie, DeleteClearsTheNoteAndTheBeatFollowsWhatIsLeft)
{
    // What a beat becomes after a delete depends on what is left: it stays normal while another
    // string holds a note; it becomes a rest if it is empty and another beat follows it; and it
    // becomes the empty placeholder if it is empty and last. Deleting on a rest removes the beat
    // itself, leaving one beat.
    Remplir({5, 7});
    Note(1, 1, 2).Type = 1;
    Aller(1, 1, 1);
    EXPECT_TRUE(EffacerNote(p));
    EXPECT_EQ(Note(1, 1, 1).Type, 0);
    EXPECT_EQ(Accord(1, 1).Etat, 1) << "string 2 still holds a note";
    Aller(1, 1, 2);
    EffacerNote(p);
    EXPECT_EQ(Accord(1, 1).Etat, 2) << "another beat follows: a rest";
    Aller(1, 2, 1);
    EffacerNote(p);
    EXPECT_EQ(Accord(1, 2).Etat, 0) << "the last beat becomes the empty placeholder";
    Aller(1, 1, 1);
    EffacerNote(p);
    EXPECT_EQ(Mp().NbAccords, 1) << "delete on a rest deletes the beat";
    EXPECT_TRUE(ScoreCoherent(p));
}

// NoteMorte sets Type 3. Lier sets Type 2, frees the note's effects, clears Sugeree and sets the
// dynamic to 6 in place of the 3 set here. A second Lier unties by clearing the note, and its
// now-empty beat becomes a rest because a beat follows. Silence frees the beat's effects and
// empties its notes.
TEST_F(Saisie, DeadTiedAndRest)
{
    Remplir({5, 7});
    Note(1, 1, 1).EffetsCrees().Slide = true;
    Aller(1, 2, 3);
    ASSERT_TRUE(NoteMorte(p));
    EXPECT_EQ(Note(1, 2, 3).Type, 3);
    Aller(1, 1, 1);
    Note(1, 1, 1).Sugeree = true;
    Note(1, 1, 1).Nuance = 3;
    ASSERT_TRUE(Lier(p));
    const cNote &n = Note(1, 1, 1);
    EXPECT_EQ(n.Type, 2);
    EXPECT_EQ(n.Effets, nullptr);
    EXPECT_FALSE(n.Sugeree);
    EXPECT_EQ(n.Nuance, 6);
    ASSERT_TRUE(Lier(p));
    EXPECT_EQ(Note(1, 1, 1).Type, 0) << "untying clears the note";
    EXPECT_EQ(Accord(1, 1).Etat, 2);
    Aller(1, 2, 1);
    Accord(1, 2).EffetsCrees().Vibrato = true;
    ASSERT_TRUE(Silence(p));
    EXPECT_EQ(Accord(1, 2).Etat, 2);
    EXPECT_EQ(Accord(1, 2).Effets, nullptr);
    EXPECT_EQ(Note(1, 2, 1).Type, 0);
    EXPECT_TRUE(ScoreCoherent(p));
}

// With false only the cursor note changes and string 2 keeps 6. With true all six strings take the
// value, even strings with no note. Without a note on the cursor string, the single-note form
// returns false.
TEST_F(Saisie, DynamicsOfTheNoteOrOfTheWholeBeat)
{
    Remplir({5});
    Note(1, 1, 2).Type = 1;
    EXPECT_TRUE(Nuance(p, 2, false));
    EXPECT_EQ(Note(1, 1, 1).Nuance, 2);
    EXPECT_EQ(Note(1, 1, 2).Nuance, 6);
    EXPECT_TRUE(Nuance(p, 8, true));
    for (int s = 1; s <= 6; ++s)
        EXPECT_EQ(Note(1, 1, s).Nuance, 8) << "string " << s << ", with or without a note";
    Aller(1, 1, 3);
    EXPECT_FALSE(Nuance(p, 4, false)) << "no note on the cursor string";
}

struct rCasDeplacement {
    const char *Nom;
    eGenrePiste Genre;
    int Corde, Fret;
    bool Haut;
    // String number of a second note, put there at fret 9 before the move, that DeplacerNote must
    // pass over.
    int Occupee; // a string already holding a note, 0 none
    // Where the note should end up and its fret there. A string of 0 means the move is refused and
    // nothing changes.
    int CordeAttendue, FretAttendu; // 0: nothing moves
};
void PrintTo(const rCasDeplacement &c, std::ostream *os) { *os << c.Nom; }
struct Deplacement : Saisie, ::testing::WithParamInterface<rCasDeplacement> {};

// The moved note carries a LetRing effect, so the test checks that its effects travel with it and
// that its old string is left empty. When the move is refused, the fret and the cursor string stay
// as they were.
TEST_P(Deplacement, MovesTheNote)
{
    const rCasDeplacement &c = GetParam();
    Genre(c.Genre);
    Aller(1, 1, c.Corde);
    Accord(1, 1).Etat = 1;
    Note(1, 1, c.Corde).Type = 1;
    Note(1, 1, c.Corde).Case = static_cast<uint8_t>(c.Fret);
    Note(1, 1, c.Corde).EffetsCrees().LetRing = true;
    if (c.Occupee) {
        Note(1, 1, c.Occupee).Type = 1;
        Note(1, 1, c.Occupee).Case = 9;
    }
    const bool bouge = DeplacerNote(p, c.Haut);
    EXPECT_EQ(bouge, c.CordeAttendue != 0);
    if (bouge) {
        EXPECT_EQ(p.Curseur.NumCorde, c.CordeAttendue);
        const cNote &n = Note(1, 1, c.CordeAttendue);
        EXPECT_EQ(n.Type, 1);
        EXPECT_EQ(n.Case, c.FretAttendu);
        ASSERT_NE(n.Effets, nullptr) << "the effects go with the note";
        EXPECT_TRUE(n.Effets->LetRing);
        EXPECT_EQ(Note(1, 1, c.Corde).Type, 0);
    } else {
        EXPECT_EQ(Note(1, 1, c.Corde).Case, c.Fret);
        EXPECT_EQ(p.Curseur.NumCorde, c.Corde);
    }
    EXPECT_TRUE(ScoreCoherent(p));
}

// A move keeps the pitch, so the fret shifts by the interval between the strings. From the B
// string to the G string, fret 3 becomes 7; from the B string up, fret 3 would be -2. Fret 28 on
// string 5 would pass 30 on string 6. Banjo fret 17 on string 4 gives 50 + 17 = 67, which reads as
// 5 on the fifth string, while fret 12 (62) lies below that string. Drum key 42 becomes 47, but 98
// would become 103.
INSTANTIATE_TEST_SUITE_P(
    Cases, Deplacement,
    ::testing::Values(
        // B3 string to G3 string: fret 3 (D4) is fret 7 there
        rCasDeplacement{"DownFromBToG", eGenrePiste::Guitare, 2, 3, false, 0, 3, 7},
        rCasDeplacement{"UpFromGToB", eGenrePiste::Guitare, 3, 7, true, 0, 2, 3},
        rCasDeplacement{"ANegativeFretIsRefused", eGenrePiste::Guitare, 2, 3, true, 0, 0, 0},
        rCasDeplacement{"PastThirtyIsRefused", eGenrePiste::Guitare, 5, 28, false, 0, 0, 0},
        // D4 from the B string over an occupied G string to the D string
        rCasDeplacement{"AnOccupiedStringIsPassedOver", eGenrePiste::Guitare, 2, 3, false, 3,
                        4, 12},
        rCasDeplacement{"RunningOffTheStrings", eGenrePiste::Guitare, 6, 3, false, 0, 0, 0},
        // banjo: 5th string is G4 (67) with frets counted from 5
        rCasDeplacement{"BanjoOntoTheFifthString", eGenrePiste::Banjo, 4, 17, false, 0, 5, 5},
        rCasDeplacement{"BanjoBelowFiveOnTheFifthIsRefused", eGenrePiste::Banjo, 4, 12, false, 0,
                        0, 0},
        // drums follow the string pitches too, and are never refused for the fret range
        rCasDeplacement{"DrumKeysShiftWithTheStrings", eGenrePiste::Batterie, 1, 42, false, 0, 2,
                        47},
        rCasDeplacement{"DrumKeysStayKeys", eGenrePiste::Batterie, 1, 98, false, 0, 0, 0}),
    [](const auto &i) { return std::string(i.param.Nom); });

// ---------------------------------------------------------------- durations

TEST_F(Saisie, BeatDurationsPropagateAndRecountTheMeasure)
{
    // DureeNote gives string 1 an eighth (240 ticks) of its own. DureeAccord(-1) takes the beat
    // from 480 to 960; string 2 follows the beat while string 1 keeps 240, so the measure holds
    // 960 + 480. Dotting makes 1440, and tuplet code 3 turns it back into 1440 × 2/3 = 960. Code 4
    // is still accepted but leaves Triolet at 1.
    Remplir({5, 7});
    Note(1, 1, 2).Type = 1;
    ASSERT_TRUE(DureeNote(p, 1)); // string 1 plays an eighth of its own
    EXPECT_TRUE(Note(1, 1, 1).DureePropre);
    ASSERT_TRUE(DureeAccord(p, -1));
    EXPECT_EQ(Accord(1, 1).Duree, 960);
    EXPECT_EQ(Note(1, 1, 2).DureeTicks, 960) << "a note without its own duration follows";
    EXPECT_EQ(Note(1, 1, 1).DureeTicks, 240) << "a note with its own duration keeps it";
    EXPECT_EQ(Mp().DureeTotale, 960 + 480);
    ASSERT_TRUE(BasculerPointeAccord(p));
    EXPECT_EQ(Mp().DureeTotale, 1440 + 480);
    ASSERT_TRUE(TrioletAccord(p, 3));
    EXPECT_DOUBLE_EQ(Accord(1, 1).Duree, 960);
    ASSERT_TRUE(TrioletAccord(p, 4)) << "an unknown tuplet code";
    EXPECT_EQ(Accord(1, 1).Triolet, 1);
    EXPECT_TRUE(ScoreCoherent(p));
}

// Setting a note back to the beat's own quarter drops DureePropre. Dotting the quarter gives 480 ×
// 1.5 = 720. Under a beat tuplet of 5, toggling the note's tuplet gives the note 1 and its own
// duration, and toggling again restores 5.
TEST_F(Saisie, NoteDurationOfItsOwnOnlyWhenItDiffers)
{
    Remplir({5});
    ASSERT_TRUE(DureeNote(p, 1));
    EXPECT_TRUE(Note(1, 1, 1).DureePropre);
    ASSERT_TRUE(DureeNote(p, 0));
    EXPECT_FALSE(Note(1, 1, 1).DureePropre) << "back to the beat's quarter";
    ASSERT_TRUE(BasculerPointeNote(p));
    EXPECT_EQ(Note(1, 1, 1).DureeTicks, 720);
    BasculerPointeNote(p);
    TrioletAccord(p, 5);
    ASSERT_TRUE(BasculerTrioletNote(p));
    EXPECT_EQ(Note(1, 1, 1).Triolet, 1) << "the note had the beat's tuplet";
    EXPECT_TRUE(Note(1, 1, 1).DureePropre);
    BasculerTrioletNote(p);
    EXPECT_EQ(Note(1, 1, 1).Triolet, 5);
    Aller(1, 1, 2);
    EXPECT_FALSE(DureeNote(p, 2)) << "no note on the string";
}

// Codes stop at -2 at one end and 4 at the other; a step from 0 moves by one in either direction.
TEST(PasDuree, StaysBetweenWholeAndSixtyFourth)
{
    EXPECT_EQ(PasDuree(0, 1), 1);
    EXPECT_EQ(PasDuree(0, -1), -1);
    EXPECT_EQ(PasDuree(4, 1), 4);
    EXPECT_EQ(PasDuree(-2, -1), -2);
}

// ---------------------------------------------------------------- effects

// Every effect set on the cursor beat and note, as a string of flags.
std::string Effets(const cAccord &b, const cNote &n)
{
    std::string s;
    // Joins names with single spaces in a fixed order: note effects, then ghost, then beat
    // effects. The tables' strings are compared exactly, so they must list names in this same
    // order.
    auto f = [&s](bool v, const char *nom) {
        if (v)
            s += std::string(s.empty() ? "" : " ") + nom;
    };
    const cEffets_Note *en = n.Effets;
    f(en && en->Bend, "bend");
    f(en && en->HammerPullOff, "hopo");
    f(en && en->Slide, "slide");
    f(en && en->LetRing, "ring");
    f(en && en->Appogiature, "grace");
    f(n.Sugeree, "ghost");
    const cEffets_Accord *e = b.Effets;
    f(e && e->Vibrato, "vib");
    f(e && e->TremoloBar, "trem");
    f(e && e->HarmoniqueNaturelle, "harmN");
    f(e && e->HarmoniqueArtificielle, "harmA");
    f(e && e->FadeIn, "fade");
    // Tap, slap and pop share the one Frappe field, so at most one of them can ever be listed.
    f(e && e->Frappe == 1, "tap");
    f(e && e->Frappe == 2, "slap");
    f(e && e->Frappe == 3, "pop");
    f(e && e->CoupVibrato > 0, "coupVB");
    f(e && e->BrushUp > 0, "brushU");
    f(e && e->BrushDown > 0, "brushD");
    return s;
}

// Sets the effects named as Effets() names them.
void Poser(cAccord &b, cNote &n, const std::string &noms)
{
    auto a = [&noms](const char *nom) {
        // Both sides are padded with spaces so only whole names match; "harmN" is not found inside
        // another name.
        return (" " + noms + " ").find(std::string(" ") + nom + " ") != std::string::npos;
    };
    if (a("bend")) {
        // The bend is allocated here and handed to the note's effects; Type 1 is what makes it
        // count as set.
        n.EffetsCrees().Bend = new cEffet_Bend;
        n.Effets->Bend->Type = 1;
    }
    if (a("hopo"))
        n.EffetsCrees().HammerPullOff = true;
    if (a("slide"))
        n.EffetsCrees().Slide = true;
    if (a("ring"))
        n.EffetsCrees().LetRing = true;
    if (a("grace"))
        n.EffetsCrees().Appogiature = new cEffet_Appogiature;
    // Assigned every time, so a ghost flag is cleared when "ghost" is not named.
    n.Sugeree = a("ghost");
    // Beat effects are created only when a beat effect is named, so a beat with none keeps Effets
    // null.
    auto e = [&b]() -> cEffets_Accord & { return b.EffetsCrees(); };
    if (a("vib"))
        e().Vibrato = true;
    if (a("trem"))
        e().TremoloBar = true;
    if (a("harmN"))
        e().HarmoniqueNaturelle = true;
    if (a("harmA"))
        e().HarmoniqueArtificielle = true;
    if (a("fade"))
        e().FadeIn = true;
    if (a("tap"))
        e().Frappe = 1;
    if (a("slap"))
        e().Frappe = 2;
    if (a("pop"))
        e().Frappe = 3;
    if (a("coupVB"))
        e().CoupVibrato = 50;
    if (a("brushU"))
        e().BrushUp = 2;
    if (a("brushD"))
        e().BrushDown = 3;
}

struct rCasEffet {
    const char *Nom;
    int Effet;
    const char *Depart;
    // For brushes and the stroke, the positive value is also what the editor writes into the beat.
    int Editeur; // what the editor does: -1 cancelled, 0 not expected to open, else OK
    const char *Attendu;
    bool Change;
};
void PrintTo(const rCasEffet &c, std::ostream *os) { *os << c.Nom; }
struct Exclusion : Saisie, ::testing::WithParamInterface<rCasEffet> {};

// The callback acts as the effect editor. It records which effect opened it, and a cancel returns
// false before touching anything. On OK for a bend, it frees any old bend before making a new one.
// ScoreCoherent at the end checks that effect sets left empty were freed.
TEST_P(Exclusion, LeavesOnlyWhatCombines)
{
    const rCasEffet &c = GetParam();
    Remplir({5});
    cAccord &b = Accord(1, 1);
    cNote &n = Note(1, 1, 1);
    Poser(b, n, c.Depart);
    ASSERT_EQ(Effets(b, n), c.Depart) << "the table's starting state";
    int ouvert = -1;
    const bool change = BasculerEffet(p, c.Effet, 6, [&](int effet) {
        ouvert = effet;
        if (c.Editeur < 0)
            return false;
        cEffets_Accord &e = b.EffetsCrees();
        switch (effet) {
        case EffetBend:
            n.EffetsCrees().LibererBend();
            n.Effets->Bend = new cEffet_Bend;
            n.Effets->Bend->Type = 1;
            break;
        case EffetAppogiature:
            if (!n.EffetsCrees().Appogiature)
                n.Effets->Appogiature = new cEffet_Appogiature;
            break;
        case EffetBrushUp: e.BrushUp = static_cast<int8_t>(c.Editeur); break;
        case EffetBrushDown: e.BrushDown = static_cast<int8_t>(c.Editeur); break;
        case EffetCoupVB: e.CoupVibrato = c.Editeur; break;
        default: break;
        }
        return true;
    });
    EXPECT_EQ(change, c.Change);
    EXPECT_EQ(Effets(b, n), c.Attendu);
    EXPECT_EQ(ouvert, c.Editeur != 0 ? c.Effet : -1) << "the editor opens only when it must";
    EXPECT_TRUE(ScoreCoherent(p)) << "empty effect sets are freed";
}

// Exclusions as the cases show them. Hammer drops bend, slide and ring but keeps grace, ghost and
// beat effects. Vibrato drops tremolo, both harmonics, fade, tapping and the stroke, but keeps
// brushes. Tap, slap and pop replace one another. Turning on an effect that is already set turns
// it off. When the editor is cancelled nothing changes and the call returns false.
INSTANTIATE_TEST_SUITE_P(
    Cases, Exclusion,
    ::testing::Values(
        rCasEffet{"HammerOnClearsBendSlideRing", EffetHammer, "bend slide ring grace ghost vib brushU",
                  0, "hopo grace ghost vib brushU", true},
        rCasEffet{"HammerOff", EffetHammer, "hopo grace", 0, "grace", true},
        rCasEffet{"SlideOn", EffetSlide, "hopo ring", 0, "slide", true},
        rCasEffet{"LetRingOn", EffetLetRing, "bend", 0, "ring", true},
        rCasEffet{"BendEditorOkClearsTheOtherThree", EffetBend, "hopo slide grace", 1,
                  "bend grace", true},
        rCasEffet{"BendEditorCancelledChangesNothing", EffetBend, "hopo", -1, "hopo", false},
        rCasEffet{"GhostCombinesWithAll", EffetSugeree, "bend vib tap", 0, "bend ghost vib tap",
                  true},
        rCasEffet{"VibratoClearsTheFiveAndTheStroke", EffetVibrato,
                  "ring trem harmN harmA fade tap coupVB brushU brushD", 0,
                  "ring vib brushU brushD", true},
        rCasEffet{"TremoloBarOn", EffetTremolo, "vib pop", 0, "trem", true},
        rCasEffet{"NaturalHarmonicOn", EffetHarmN, "harmA coupVB", 0, "harmN", true},
        rCasEffet{"ArtificialHarmonicOn", EffetHarmA, "harmN", 0, "harmA", true},
        rCasEffet{"FadeInOn", EffetFadeIn, "vib brushD", 0, "fade brushD", true},
        rCasEffet{"TappingReplacesSlap", EffetTapping, "vib slap", 0, "tap", true},
        rCasEffet{"SlapAgainTurnsItOff", EffetSlap, "slap brushU", 0, "brushU", true},
        rCasEffet{"PopOn", EffetPop, "fade tap", 0, "pop", true},
        rCasEffet{"ASetBrushIsClearedWithTheOther", EffetBrushUp, "vib brushU brushD", 0, "vib",
                  true},
        rCasEffet{"BrushEditorOkClearsTheOtherBrush", EffetBrushDown, "vib brushU", 4,
                  "vib brushD", true},
        rCasEffet{"BrushEditorCancelledChangesNothing", EffetBrushDown, "brushU", -1, "brushU",
                  false},
        rCasEffet{"StrokeEditorOkClearsTheSix", EffetCoupVB, "vib tap brushU", 150,
                  "coupVB brushU", true},
        rCasEffet{"ASetStrokeIsClearedWithTheSix", EffetCoupVB, "harmN coupVB brushD", 0,
                  "brushD", true},
        rCasEffet{"StrokeEditorCancelledChangesNothing", EffetCoupVB, "vib", -1, "vib", false},
        rCasEffet{"GraceEditorOkCombines", EffetAppogiature, "hopo", 1, "hopo grace", true},
        rCasEffet{"GraceEditorCancelled", EffetAppogiature, "hopo grace", -1, "hopo grace",
                  false}),
    [](const auto &i) { return std::string(i.param.Nom); });

// Besides vibrato and tapping, fade is cleared too, while the brush stays.
TEST_F(Saisie, StrokeEditorOkClearsTheSixOtherBeatEffects)
{
    Remplir({5});
    cEffets_Accord &e = Accord(1, 1).EffetsCrees();
    e.Vibrato = e.FadeIn = true;
    e.Frappe = 1;
    e.BrushUp = 1;
    ASSERT_TRUE(BasculerEffet(p, EffetCoupVB, 6, [&](int) {
        Accord(1, 1).Effets->CoupVibrato = 100;
        return true;
    }));
    EXPECT_EQ(Effets(Accord(1, 1), Note(1, 1, 1)), "coupVB brushU");
}

// The third argument is the default dynamic: a ghost takes 6 × 2/3 = 4, turning it off restores 6,
// and with a default of 1 the ghost stays at 1.
TEST_F(Saisie, GhostNoteDynamicFollowsTheDefault)
{
    Remplir({5});
    ASSERT_TRUE(BasculerEffet(p, EffetSugeree, 6));
    EXPECT_EQ(Note(1, 1, 1).Nuance, 4) << "f x 2/3 = mp";
    ASSERT_TRUE(BasculerEffet(p, EffetSugeree, 6));
    EXPECT_EQ(Note(1, 1, 1).Nuance, 6);
    BasculerEffet(p, EffetSugeree, 1);
    EXPECT_EQ(Note(1, 1, 1).Nuance, 1) << "never below ppp";
}

// Note effects need a note on the cursor string, and beat effects only a normal beat. On the
// placeholder every effect from EffetBend to EffetCoupVB is refused, even with an editor that
// accepts, so the refusal cannot come from the editor. A dead note can still be made a ghost.
TEST_F(Saisie, EffectsNeedSomethingToActOn)
{
    Remplir({5, -1});
    Aller(1, 1, 2); // no note on string 2
    EXPECT_FALSE(BasculerEffet(p, EffetHammer, 6));
    EXPECT_TRUE(BasculerEffet(p, EffetVibrato, 6)) << "beat effects need a normal beat only";
    Aller(1, 2, 1); // the empty placeholder
    for (int e = EffetBend; e <= EffetCoupVB; ++e)
        EXPECT_FALSE(BasculerEffet(p, e, 6, [](int) { return true; })) << "effect " << e;
    Aller(1, 1, 1);
    NoteMorte(p);
    EXPECT_TRUE(BasculerEffet(p, EffetSugeree, 6)) << "a dead note can be a ghost";
    EXPECT_TRUE(ScoreCoherent(p));
}

} // namespace
