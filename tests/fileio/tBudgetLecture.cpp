// What reading a file may build: files of every reader that announce more than their size
// allows are refused with the reader's message; the densest files of a normal shape read, and
// what they build stays within the budget.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "asciitab/uImportASCII.h"
#include "fileio/Outils.h"
#include "midifile/uImportMIDI.h"
#include "model/uOctetsModele.h"
#include "support/FichierMidiTest.h"
#include "support/Invariants.h"

namespace {

std::size_t Budget(std::size_t octets) { return OctetsLectureMin + OctetsParOctetLu * octets; }

// A current file of `mesures` measures of one 7-string track, each track measure the same.
std::string FichierSeptCordes(int mesures, const std::string &mesurePiste)
{
    rMorceaux m;
    m.NbMesures = mesures;
    m.Mesures += std::string(static_cast<std::size_t>(mesures - 1), '\0');
    m.Pistes = rMorceaux::Piste(7);
    m.MesuresPistes.clear();
    for (int i = 0; i < mesures; ++i)
        m.MesuresPistes += mesurePiste;
    return m.Assembler();
}

// 128 beats of the same record.
std::string CentVingtHuit(const std::string &accord)
{
    std::string o = cOctets().I32(128).o;
    for (int i = 0; i < 128; ++i)
        o += accord;
    return o;
}

// A file of version 1.04: eight 7-string tracks; in every measure each track holds 128 beats,
// the first of the file a note on string 1, every other one tied to the beat before it (six
// bytes: the densest beat of that version that keeps its notes).
std::string AncienLie(int mesures)
{
    cOctets f;
    const std::string magie = "FICHIER PLECTORIALE v1.04";
    f.U8(static_cast<int>(magie.size())).Brut(magie).Brut(std::string(31 - 1 - magie.size(), 0));
    for (int cap : {100, 50, 100})
        f.U8(cap + 1).U8(0).Brut(std::string(static_cast<std::size_t>(cap), '\0'));
    f.I32(120).I32(0).I32(0);
    for (int t = 0; t < 8; ++t) {
        f.I32(7);
        for (int h : {64, 59, 55, 50, 45, 40, 35})
            f.I32(h);
    }
    f.I32(mesures);
    for (int t = 0; t < 8; ++t)
        f.I32(24).I32(24).U8(41).U8(0).Brut(std::string(40, '\0')).U8(0).I32(100).I32(64).I32(0)
            .I32(0).I32(0);
    f.Brut(std::string(6, '\0')).I32(0);
    for (int m = 0; m < mesures; ++m) {
        f.U8(4).U8(4).Brut(std::string(8, '\0'));
        for (int t = 0; t < 8; ++t)
            f.I32(128).Brut(std::string(8, '\0'));
        f.U8(0);
        for (int t = 0; t < 8; ++t)
            for (int b = 0; b < 128; ++b) {
                f.I32(0).U8(4); // a sixty-fourth
                if (m == 0 && b == 0)
                    f.U8(0).U8(0x40).U8(0).U8(5); // string 1 at fret 5, no effect
                else
                    f.U8(0x40); // tied
            }
    }
    f.I32(0); // no print chord
    return f.o;
}

// Note ons `ecart` ticks apart on one channel, their note offs `duree` after them (none when
// 0), with running status: three bytes a note on, as many a note off.
std::string Notes(int nb, int canal, int cle, long ecart, long duree)
{
    cPisteTest t;
    for (int i = 0; i < nb; ++i) {
        if (duree > 0)
            t.Note(i * ecart, canal, cle, duree, 100, true);
        else
            t.Evt(i * ecart, static_cast<uint8_t>(0x90 + canal - 1), static_cast<uint8_t>(cle),
                  100);
    }
    const tOctets o = FichierTest(0, 480, {t}, true);
    return std::string(o.begin(), o.end());
}

// A text tablature of `systemes` six-line systems, four bars of eighths each.
std::string Tablature(int systemes)
{
    std::string o;
    for (int s = 0; s < systemes; ++s) {
        for (const char *corde : {"e", "B", "G", "D", "A", "E"}) {
            o += corde;
            for (int b = 0; b < 4; ++b)
                o += "|-0--2--3--5--7--5--3--2-";
            o += "|\n";
        }
        o += "\n";
    }
    return o;
}

std::string Ecrire(const std::string &octets, const std::string &extension)
{
    const std::string chemin =
        testing::TempDir() + "/plec_budget_" + std::to_string(::getpid()) + extension;
    std::ofstream(chemin, std::ios::binary) << octets;
    return chemin;
}

bool LireScore(const std::string &octets, cPartition &p, std::string &cle)
{
    cListeAccordsImpression liste;
    return Lire(octets, p, liste, cle);
}

bool LireMIDI(const std::string &octets, cPartition &p, std::string &cle)
{
    const std::string chemin = Ecrire(octets, ".mid");
    const bool ok = LireFichierMIDI(chemin, p, "Track", cle);
    std::remove(chemin.c_str());
    return ok;
}

bool LireTablature(const std::string &octets, cPartition &p, std::string &cle)
{
    const std::string chemin = Ecrire(octets, ".tab");
    const bool ok = LireFichierTAB(chemin, p, cle);
    std::remove(chemin.c_str());
    return ok;
}

struct rCas {
    const char *Nom;
    std::function<std::string()> Octets;
    std::function<bool(const std::string &, cPartition &, std::string &)> Lecteur;
    const char *Cle; // null: the file reads
};

TEST(BudgetLecture, FilesAskingMoreThanTheirSizeAreRefused)
{
    const rCas cas[] = {
        // 432 bytes of beat and notes for every 3 bytes of file.
        {"score: 128 beats without a note in each measure of a 7-string track",
         [] { return FichierSeptCordes(512, CentVingtHuit(std::string("\x00\x00\x00", 3))); },
         LireScore, "Fichier-Incorrect"},
        // 432 bytes for every 4: the densest a saved score holds in bulk.
        {"score: 128 rests in each measure of a 7-string track",
         [] { return FichierSeptCordes(512, CentVingtHuit(std::string("\x40\x02\x00\x00", 4))); },
         LireScore, nullptr},
        // 432 bytes for every 6: no record of the older files is denser.
        {"older file: tied beats in 8 tracks of 7 strings", [] { return AncienLie(32); },
         LireScore, nullptr},
        // A beat and its notes, and their working list, for every 3 bytes.
        {"MIDI: 30,000 note ons a thirty-second apart and nothing else",
         [] { return Notes(30000, 1, 60, 60, 0); }, LireMIDI, "Fichier-ErreurMIDI"},
        // Each hit a beat and a rest: a drum track as files hold them.
        {"MIDI: 8,192 short hi-hat hits a sixteenth apart",
         [] { return Notes(8192, 10, 42, 120, 30); }, LireMIDI, nullptr},
        {"text: 200,000 empty lines", [] { return std::string(200000, '\n'); }, LireTablature,
         "ASCIIImp-AccesFicImpossibleImportationAb"},
        {"text: 1,000 systems of tablature", [] { return Tablature(1000); }, LireTablature,
         nullptr},
    };
    for (const rCas &c : cas) {
        SCOPED_TRACE(c.Nom);
        const std::string octets = c.Octets();
        cPartition p;
        p.Nouveau();
        std::string cle;
        const bool lu = c.Lecteur(octets, p, cle);
        if (c.Cle) {
            EXPECT_FALSE(lu);
            EXPECT_EQ(cle, c.Cle);
            continue;
        }
        ASSERT_TRUE(lu) << cle;
        EXPECT_GT(p.NbAccordsTotal(), 1000);
        EXPECT_LE(OctetsModele(p), Budget(octets.size()));
        EXPECT_TRUE(ScoreCoherent(p));
    }
}

// The score of 1,024 measures of 256 tracks, every track measure holding its empty beat alone:
// 2 MB of file that took some 450 MB.
TEST(BudgetLecture, LargestScoreOfEmptyMeasuresReads)
{
    rMorceaux m;
    m.NbMesures = MaxMesures;
    m.NbPistes = MaxPistes;
    m.Mesures += std::string(MaxMesures - 1, '\0');
    m.Pistes.clear();
    for (int t = 0; t < MaxPistes; ++t)
        m.Pistes += rMorceaux::Piste(6);
    const std::string vide = cOctets().I32(1).U8s({0x40, 0, 0, 0}).o;
    m.MesuresPistes.clear();
    m.MesuresPistes.reserve(vide.size() * MaxMesures * MaxPistes);
    for (int i = 0; i < MaxMesures * MaxPistes; ++i)
        m.MesuresPistes += vide;
    const std::string f = m.Assembler();
    cPartition p;
    cListeAccordsImpression liste;
    std::string cle;
    ASSERT_TRUE(Lire(f, p, liste, cle)) << cle;
    EXPECT_EQ(p.NbMesures, MaxMesures);
    EXPECT_EQ(p.NbPistes, MaxPistes);
    EXPECT_EQ(p.NbAccordsTotal(), MaxMesures * MaxPistes);
    const std::size_t octets = OctetsModele(p);
    EXPECT_LE(octets, Budget(f.size()));
    EXPECT_LE(octets / (MaxMesures * MaxPistes), 600u) << octets;
}

} // namespace
