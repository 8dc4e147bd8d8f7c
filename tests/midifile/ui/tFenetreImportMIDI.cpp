// The MIDI import window driven as a user would: opened through the menu command on files
// written by the tests, its buttons clicked, the program's message boxes answered.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include "chords/uListeAccordsImpression.h"
#include "config/ui/DlgMyMsg.h"
#include "fileio/uFichierPLT.h"
#include "midifile/ui/DlgMIDIImport.h"
#include "model/uPartition.h"
#include "support/FichierMidiTest.h"
#include "support/ui/FenetreTest.h"

namespace {

// Fixture that drives the import window through the main window `f`: `Ouvrir` writes the path into
// `choix` before running the menu command, and the window then opens on that path, as its title
// shows. `Repondre` sets how the next message boxes are answered and records how many came up and
// their text.
class ImportMIDI : public FenetreTest {
protected:
    void TearDown() override
    {
        // The window is a single shared instance that outlives each command (a second `Ouvrir`
        // returns the same pointer), so it is deleted here. Otherwise the next test would reuse
        // this test's window and its ticks and options.
        delete TFMIDIImport::Instance();
        FenetreTest::TearDown();
    }

    // Two tracks: a lead and a bass, in 3/4, titled.
    std::string Ecrire(const char *nom)
    {
        cPisteTest c;
        // 600000 microseconds per quarter gives the tempo of 100 checked later, and (3, 2) is 3
        // over 2 to the power 2, which is 3/4. This first track holds only the title, tempo and
        // signature, and the window lists just the two tracks after it.
        c.Nom("Waltz").Tempo(0, 600000).Signature(0, 3, 2);
        cPisteTest lead, basse;
        lead.Nom("Lead");
        basse.Nom("Bass");
        for (int k = 0; k < 6; ++k) {
            lead.Note(k * 480, 1, 64 + k, 480);
            // `(k*1440)/3*3` is 1440k, so the bass plays one note per 3/4 measure at 0, 1440 …
            // 7200, each a full measure long. With the lead's six quarter notes at 0 … 2400, that
            // makes the 12 notes counted after a full import.
            basse.Note(k * 1440 / 3 * 3, 2, 40, 1440);
        }
        const std::string chemin = Chemin(nom);
        EXPECT_TRUE(EcrireFichierTest(chemin, FichierTest(1, 480, {c, lead, basse})));
        return chemin;
    }

    TFMIDIImport *Ouvrir(const std::string &chemin)
    {
        choix = QString::fromStdString(chemin);
        f->Executer("Fichier_Import_MIDI");
        return TFMIDIImport::Instance();
    }

    template <class T> T *Enfant(QWidget *w, const char *nom)
    {
        T *e = w->findChild<T *>(nom);
        // `EXPECT_NE` rather than `ASSERT_NE`: a missing child is reported by name, and null is
        // returned to the caller.
        EXPECT_NE(e, nullptr) << nom;
        return e;
    }
};

TEST_F(ImportMIDI, OpensOnTheFileWithEveryTrackTicked)
{
    const std::string chemin = Ecrire("waltz.mid");
    TFMIDIImport *w = Ouvrir(chemin);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(w->isModal());
    QListWidget *liste = Enfant<QListWidget>(w, "ListePistes");
    ASSERT_EQ(liste->count(), 2);
    EXPECT_EQ(liste->item(0)->text(), "Lead");
    EXPECT_EQ(liste->item(1)->text(), "Bass");
    EXPECT_EQ(w->Cochees(), (std::vector<int>{0, 1}));
    EXPECT_TRUE(w->windowTitle().endsWith(" - " + QString::fromStdString(chemin)));
    EXPECT_EQ(w->Options().GrilleP, 60);
    EXPECT_EQ(w->Options().GrilleD, 60);
    // A second command reuses the one window.
    EXPECT_EQ(Ouvrir(chemin), w);
}

TEST_F(ImportMIDI, PicturesAndButtonsSetTheOptions)
{
    TFMIDIImport *w = Ouvrir(Ecrire("a.mid"));
    ASSERT_NE(w, nullptr);
    // Clicking the picture beside a choice must check that choice's radio button.
    Enfant<QToolButton>(w, "CQuantizeP4_Image")->click();
    EXPECT_TRUE(Enfant<QRadioButton>(w, "CQuantizeP4")->isChecked());
    Enfant<QRadioButton>(w, "CQuantizeD16")->click();
    // Only the second grid follows the `D16` button. The first grid keeps the value set by `P4`
    // just before.
    EXPECT_EQ(w->Options().GrilleP, 120);
    EXPECT_EQ(w->Options().GrilleD, 30);
    Enfant<QPushButton>(w, "BT_UnCkeckAll")->click();
    EXPECT_TRUE(w->Cochees().empty());
    Enfant<QPushButton>(w, "BT_CheckAll")->click();
    EXPECT_EQ(w->Cochees().size(), 2u);
}

TEST_F(ImportMIDI, UnreadableFileShowsItsMessageAndOpensNothing)
{
    const std::string chemin = Chemin("bad.mid");
    // Eight bytes with no MIDI header. The program shows one message box, opens no window and
    // leaves the document's revision unchanged.
    ASSERT_TRUE(EcrireFichierTest(chemin, {'n', 'o', 't', ' ', 'm', 'i', 'd', 'i'}));
    const long long avant = f->Document().Revision();
    tReponse r = Repondre(ResOK);
    EXPECT_EQ(Ouvrir(chemin), nullptr);
    EXPECT_EQ(r->NbBoites, 1);
    EXPECT_FALSE(r->Texte.empty());
    EXPECT_EQ(f->Document().Revision(), avant);
}

TEST_F(ImportMIDI, NoTickedTrackSaysSoAndChangesNothing)
{
    TFMIDIImport *w = Ouvrir(Ecrire("b.mid"));
    ASSERT_NE(w, nullptr);
    w->CocherTout(false);
    const cPartition *avant = &f->Partition();
    tReponse r = Repondre(ResOK);
    // Both ways of importing refuse when nothing is ticked. Each shows one box, and the score
    // object keeps its address.
    EXPECT_FALSE(w->ImportRapide());
    EXPECT_EQ(r->Texte, "Select at least one track.");
    EXPECT_EQ(&f->Partition(), avant);
    r = Repondre(ResOK);
    EXPECT_FALSE(w->Etape3());
    EXPECT_EQ(r->NbBoites, 1);
}

TEST_F(ImportMIDI, QuickImportMakesANewScore)
{
    TFMIDIImport *w = Ouvrir(Ecrire("c.mid"));
    ASSERT_NE(w, nullptr);
    // A quick import replaces the score. The title comes from the first track's name, and tracks
    // are numbered from 1, so the bass is `Pistes[2]` and has 4 strings.
    Enfant<QPushButton>(w, "VT_QuickImport")->click();
    cPartition &p = f->Partition();
    EXPECT_EQ(p.Informations->Titre, "Waltz");
    ASSERT_EQ(p.NbPistes, 2);
    EXPECT_EQ(p.Pistes[1]->Nom, "Lead");
    EXPECT_EQ(p.Pistes[2]->NbCordes, 4);
    EXPECT_EQ(p.PremiereMesure->Numerateur, 3);
    EXPECT_EQ(p.NbNotesJouees(), 12);
    EXPECT_TRUE(p.Modifie);
    EXPECT_EQ(p.Curseur.NumPiste, 1);
}

TEST_F(ImportMIDI, QuickImportKeepsNothingOfThePrintChordsBefore)
{
    // A score whose file carries two print chords is open.
    cPartition avecAccords;
    avecAccords.Nouveau();
    cListeAccordsImpression accords;
    for (const char *nom : {"D", "G"}) {
        cDiagramme d;
        d.ChangerNom(nom);
        accords.Ajouter(d.Donnees());
    }
    std::string cle;
    // On failure, `cle` holds the reason, which is streamed into the assertion message.
    ASSERT_TRUE(EnregistrerFichier(avecAccords, accords, Chemin("chords.pl3"), cle)) << cle;
    ASSERT_TRUE(f->OuvrirChemin(Chemin("chords.pl3")));

    TFMIDIImport *w = Ouvrir(Ecrire("g.mid"));
    ASSERT_NE(w, nullptr);
    Enfant<QPushButton>(w, "VT_QuickImport")->click();
    ASSERT_EQ(f->Partition().NbPistes, 2);
    EXPECT_EQ(f->Partition().AccordsImpression.Nb(), 0);
    // Saved, the imported score holds none of them.
    choix = QString::fromStdString(Chemin("imported.pl3"));
    ASSERT_TRUE(f->FichierEnregistrerSous());
    cPartition relue;
    cListeAccordsImpression relus;
    ASSERT_TRUE(OuvrirFichier(relue, relus, Chemin("imported.pl3"), cle)) << cle;
    EXPECT_EQ(relue.Informations->Titre, "Waltz");
    EXPECT_EQ(relus.Nb(), 0);
}

TEST_F(ImportMIDI, StepsImportIntoTheOpenScore)
{
    TFMIDIImport *w = Ouvrir(Ecrire("d.mid"));
    ASSERT_NE(w, nullptr);
    cPartition *avant = &f->Partition();
    // The step buttons work on the open score in place: the object keeps its address and takes the
    // title, the 3/4 signature and the tempo. The tempo box in the main window shows the same
    // tempo.
    Enfant<QPushButton>(w, "BT_TimeSignatureMap")->click();
    EXPECT_EQ(&f->Partition(), avant);
    EXPECT_EQ(f->Partition().Informations->Titre, "Waltz");
    EXPECT_EQ(f->Partition().PremiereMesure->Numerateur, 3);
    EXPECT_EQ(f->Partition().Tempo, 100);
    EXPECT_EQ(f->BoiteTempo()->value(), 100);
    // Only the lead, into the current (first) track.
    w->CocherTout(false);
    Enfant<QListWidget>(w, "ListePistes")->item(0)->setCheckState(Qt::Checked);
    EXPECT_TRUE(w->Etape3());
    cPartition &p = f->Partition();
    // The lead goes into the current first track rather than into a new one, so there is still one
    // track with 6 notes.
    EXPECT_EQ(p.NbPistes, 1);
    EXPECT_EQ(p.PremierePiste->Nom, "Lead");
    EXPECT_EQ(p.NbNotesJouees(), 6);
    EXPECT_TRUE(w->Cochees().empty()) << "every entry is unticked afterwards";
}

TEST_F(ImportMIDI, ReduceAndExpand)
{
    TFMIDIImport *w = Ouvrir(Ecrire("e.mid"));
    ASSERT_NE(w, nullptr);
    Enfant<QPushButton>(w, "BT_Reduce")->click();
    // Reducing shrinks the window to 100 by 30, hides the track list and shows only the expand
    // button. Expanding brings back 502 by 334 and hides that button again.
    EXPECT_EQ(w->size(), QSize(100, 30));
    QPushButton *agrandir = Enfant<QPushButton>(w, "BT_Expand");
    EXPECT_TRUE(agrandir->isVisible());
    EXPECT_FALSE(Enfant<QListWidget>(w, "ListePistes")->isVisible());
    agrandir->click();
    EXPECT_EQ(w->size(), QSize(502, 334));
    EXPECT_TRUE(Enfant<QListWidget>(w, "ListePistes")->isVisible());
    EXPECT_FALSE(agrandir->isVisible());
}

} // namespace
