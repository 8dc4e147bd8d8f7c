// The document lifecycle driven through the real main window, offscreen. The program's own
// message boxes are answered by clicking their buttons; file dialogs are replaced.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "app/ui/Main.h"
#include "support/ui/FenetreTest.h"
#include "config/ui/uTexteUI.h"
#include "config/uConfig.h"
#include "config/uEmplacements.h"
#include "config/uPatch.h"
#include "config/ui/DlgMyMsg.h"
#include "fileio/uFichierAncien.h"
#include "fileio/uFichierPLT.h"
#include "chords/uListeAccordsImpression.h"

namespace {

using Fenetre = FenetreTest;

// An unmodified score closes without a box, and the responder is marked finished afterwards.
TEST_F(Fenetre, PristineQuitAsksNothing)
{
    tReponse r = Repondre();
    EXPECT_TRUE(Fermer());
    QApplication::processEvents();
    EXPECT_EQ(r->NbBoites, 0);
    r->Fini = true;
}

TEST_F(Fenetre, ChangedScoreAsksAndCancelKeepsTheWindow)
{
    f->Partition().MarquerModifie();
    // Cancel in the save question keeps the window open; the box must name the untitled score.
    tReponse r = Repondre(ResAnnuler);
    EXPECT_FALSE(Fermer());
    EXPECT_EQ(r->NbBoites, 1);
    EXPECT_NE(r->Texte.find("Untitled"), std::string::npos) << r->Texte;
    // Answering No afterwards lets the fixture's window close.
    tReponse non = Repondre(ResNon);
    EXPECT_TRUE(Fermer());
}

TEST_F(Fenetre, YesOnAnUntitledScoreProposesTheTitleAsFileName)
{
    f->Partition().Informations->Titre = "AC/DC: Live?";
    f->Partition().MarquerModifie();
    // choix is the answer given by the replaced file dialog, and propose receives the name it was
    // offered.
    choix = QString::fromStdString(Chemin("live.pl3"));
    tReponse r = Repondre(ResOui);
    EXPECT_TRUE(Fermer());
    // The slash, colon and question mark of the title become underscores, the space stays, and
    // ".pl3" is added.
    EXPECT_EQ(propose, "AC_DC_ Live_.pl3");
    EXPECT_TRUE(QFile::exists(choix));
    EXPECT_EQ(Config->Fichier[0], Chemin("live.pl3")) << "the closed file heads the list";
}

TEST_F(Fenetre, FailedSaveKeepsTheOldName)
{
    const std::string a = Fichier("a.pl3");
    ASSERT_TRUE(f->OuvrirChemin(a));
    f->Partition().MarquerModifie();
    // A folder that does not exist makes the save fail.
    choix = QString::fromStdString(Chemin("missing/folder/b.pl3"));
    tReponse r = Repondre(); // the error message
    EXPECT_FALSE(f->FichierEnregistrerSous());
    EXPECT_EQ(r->NbBoites, 1);
    EXPECT_EQ(f->Partition().Chemin, a);
    EXPECT_EQ(f->Partition().NomFichier, "a.pl3");
    // Name, path, saved state and window title all stay those of a.pl3.
    EXPECT_TRUE(f->Partition().Modifie);
    EXPECT_EQ(f->windowTitle(), "Plectorium 3.0 - a.pl3");
}

TEST_F(Fenetre, SavingAnOlderFileAsksBeforeReplacingAScoreOfItsNewName)
{
    const std::string existant = Fichier("song.pl3", "Already here");
    {
        cPartition p;
        p.Nouveau();
        p.Informations->Titre = "Older format";
        std::string cle;
        // Writes a score in the older format; on failure, cle holds the text shown with the
        // failure.
        ASSERT_TRUE(ExporterAncienFormat(p, p.AccordsImpression, "", Chemin("song.plt"), cle))
            << cle;
    }
    ASSERT_TRUE(f->OuvrirChemin(Chemin("song.plt")));
    // Opening the older file gives the score the new-format name, and a score of that name already
    // exists.
    ASSERT_EQ(f->Partition().Chemin, existant);
    auto titre = [&] {
        cPartition lu;
        cListeAccordsImpression l;
        std::string cle;
        EXPECT_TRUE(OuvrirFichier(lu, l, existant, cle)) << cle;
        return lu.Informations->Titre;
    };
    struct rCas {
        const char *Commande;
        int Reponse;
        bool Enregistre;
    };
    // No is tried before Yes: after Yes, later saves ask nothing.
    for (const rCas c : {rCas{"save, No", ResNon, false}, rCas{"save, Yes", ResOui, true}}) {
        tReponse r = Repondre(c.Reponse);
        EXPECT_EQ(f->FichierEnregistrer(), c.Enregistre) << c.Commande;
        EXPECT_EQ(r->NbBoites, 1) << c.Commande;
        EXPECT_NE(r->Texte.find("song.pl3"), std::string::npos) << r->Texte;
        EXPECT_EQ(titre(), c.Enregistre ? "Older format" : "Already here") << c.Commande;
        EXPECT_EQ(f->Partition().Modifie, !c.Enregistre) << c.Commande;
    }
    // Once the user agreed, the name is the score's own: later saves ask nothing.
    f->Partition().MarquerModifie();
    // Answers No only as a guard, and the second argument limits its watch; no box at all is
    // expected.
    tReponse aucune = Repondre(ResNon, 20);
    EXPECT_TRUE(f->FichierEnregistrer());
    QApplication::processEvents();
    EXPECT_EQ(aucune->NbBoites, 0);
    aucune->Fini = true;
}

TEST_F(Fenetre, RecentFilesMoveAndASixthPushesTheOldestOut)
{
    std::vector<std::string> fichiers;
    for (const char *n : {"1.pl3", "2.pl3", "3.pl3", "4.pl3", "5.pl3", "6.pl3", "7.pl3"})
        fichiers.push_back(Fichier(n));
    // Each file is listed when it is closed by the next open.
    for (const std::string &c : fichiers)
        ASSERT_TRUE(f->DemanderEnregistrement() && f->OuvrirChemin(c));
    // After the sixth file is closed, the five entries run 6.pl3 down to 2.pl3, and 1.pl3 has been
    // pushed out.
    EXPECT_EQ(Config->Fichier[0], fichiers[5]);
    EXPECT_EQ(Config->Fichier[4], fichiers[1]) << "the sixth closed file pushed the first out";
    // Opening entry 3 while 7 is open: 7 goes to the top, the opened one is not added yet.
    f->OuvrirFichierRecent(3);
    EXPECT_EQ(f->Partition().Chemin, fichiers[3]);
    EXPECT_EQ(Config->Fichier[0], fichiers[6]);
    EXPECT_EQ(Config->Fichier[1], fichiers[5]);
    EXPECT_EQ(Config->Fichier[2], fichiers[4]);
    QMenu *menu = f->Menu("Menu_Recents");
    ASSERT_NE(menu, nullptr);
    // The menu shows its accelerator number and the file name.
    EXPECT_EQ(menu->actions()[0]->text(), "&1  7.pl3");
}

TEST_F(Fenetre, MissingRecentFileSaysSoAndStaysListed)
{
    Config->Fichier[0] = Chemin("gone.pl3");
    tReponse r = Repondre();
    // Entry 1 is Config->Fichier[0], the missing file.
    f->OuvrirFichierRecent(1);
    EXPECT_EQ(r->NbBoites, 1);
    EXPECT_NE(r->Texte.find("gone.pl3"), std::string::npos) << r->Texte;
    EXPECT_EQ(Config->Fichier[0], Chemin("gone.pl3"));
}

TEST_F(Fenetre, CommandLineArgumentsJoinWithBlanks)
{
    Fichier("My Song x.pl3");
    const QString avant = QDir::currentPath();
    // The new window is built while the current directory is the temporary folder, and it opens
    // relative names from there.
    QDir::setCurrent(dossier.path());
    TMainForm g; // its start directory is the temporary folder
    QDir::setCurrent(avant);
    // The three arguments are joined with blanks into the one file name "My Song x.pl3".
    g.OuvrirLigneCommande({"My", "Song", "x.pl3"});
    EXPECT_EQ(g.windowTitle(), "Plectorium 3.0 - My Song x.pl3");
    tReponse r = Repondre();
    g.OuvrirLigneCommande({"Nope.pl3"});
    EXPECT_EQ(r->NbBoites, 1);
    EXPECT_NE(r->Texte.find("Nope.pl3"), std::string::npos) << r->Texte;
}

TEST_F(Fenetre, SaveIsEnabledOnlyWhileModified)
{
    const std::string a = Fichier("s.pl3");
    ASSERT_TRUE(f->OuvrirChemin(a));
    QAction *save = f->Action("Fichier_Enregistrer");
    EXPECT_FALSE(save->isEnabled());
    f->Partition().MarquerModifie();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(f->FichierEnregistrer());
    EXPECT_FALSE(save->isEnabled());
    // The undo history starts empty with the opened file.
    EXPECT_FALSE(f->Action("Edition_Annuler")->isEnabled()) << "an opened file starts a new history";
}

TEST_F(Fenetre, LanguageMenuRelabelsAtOnce)
{
    QMenu *fichier = f->Menu("Menu_Fichier");
    const QString anglais = fichier->title();
    // The literal is split because "\xe7ais" would read the following "a" as one more hex digit of
    // the escape.
    f->ChoisirLangue("Fran\xe7" "ais");
    EXPECT_NE(fichier->title(), anglais);
    EXPECT_EQ(fichier->title().remove(QLatin1Char(0x26)), "Fichier");
    QString attendu = VersQt(TexteEntreGuillemets("MN_000", 26));
    // Must not be empty, so the comparison below cannot pass on two empty captions.
    EXPECT_FALSE(attendu.isEmpty());
    EXPECT_EQ(f->Action("Fichier_Nouveau")->text(), attendu);
}

TEST(Legendes, AcceleratorMarksGoAndADoubledAmpersandStays)
{
    const struct {
        const char *Nom, *Legende, *Attendu;
    } cas[] = {
        {"mark inside", "&File", "File"},
        {"mark at the end", "Save&", "Save"},
        {"doubled", "Rock && Roll", "Rock & Roll"},
        {"tripled", "a&&&b", "a&&b"},
        {"none", "Tempo", "Tempo"},
    };
    // Each case names itself in the failure message; the tripled case loses a single mark and
    // keeps two ampersands.
    for (const auto &c : cas)
        EXPECT_EQ(SansAccelerateur(QString::fromUtf8(c.Legende)), QString::fromUtf8(c.Attendu))
            << c.Nom;
}

TEST_F(Fenetre, ToolTipsShowCaptionsWithoutAcceleratorMarks)
{
    int vus = 0;
    for (QAction *a : f->findChildren<QAction *>()) {
        // Only actions whose caption carries a single accelerator mark and whose tooltip differs
        // from the caption are checked.
        if (a->objectName().isEmpty() || !a->text().contains(QLatin1Char('&')) ||
            a->text().contains(QLatin1String("&&")) || a->toolTip() == a->text())
            continue;
        ++vus;
        EXPECT_FALSE(a->toolTip().contains(QLatin1Char('&'))) << a->toolTip().toStdString();
    }
    // A floor on the count keeps the test from passing on no actions.
    EXPECT_GT(vus, 20) << "the menus carry accelerators";
}

// Whether an image-format plug-in is mapped into this process.
bool ModuleImageCharge()
{
    // Linux lists the files mapped into the process in /proc/self/maps; Qt's image plug-ins sit in
    // an imageformats folder. If the list cannot be read, the result is false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

class FenetreNeuve : public FenetreTest {
protected:
    bool DejaCharge = false;
    void SetUp() override
    {
        // The mappings are looked at before the base SetUp builds the window, so DejaCharge shows
        // what was loaded before this window existed.
        Application();
        DejaCharge = ModuleImageCharge();
        FenetreTest::SetUp();
    }
};

// Finding the format of a picture file loads every image-format plug-in: the window's own
// pictures, the extension buttons of the menu bar and tool bars included, are painted instead
// (whether they show is checked with the other icons).
TEST_F(FenetreNeuve, ShowsWithoutLoadingAnImagePlugIn)
{
    // A plug-in loaded earlier stays mapped for the rest of the process, so the check can only be
    // made when none was there beforehand.
    if (DejaCharge)
        GTEST_SKIP() << "an earlier test of this process loaded one";
    EXPECT_FALSE(ModuleImageCharge());
}

} // namespace
