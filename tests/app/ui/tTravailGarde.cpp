// Work is never lost: a failed Open keeps the score on screen; a copy of unsaved work is written,
// removed by a save, and offered back by the next start; file names keep their accents.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include "app/uRecuperation.h"
#include "chords/uListeAccordsImpression.h"
#include "config/ui/DlgMyMsg.h"
#include "support/ui/FenetreTest.h"

namespace {

using TravailGarde = FenetreTest;

// The recovery copies in the settings folder.
QStringList Copies(const QTemporaryDir &d)
{
    // Lists only recovery copies, files named recovery-*.pl3 in the settings folder d.
    return QDir(d.path()).entryList({"recovery-*.pl3"}, QDir::Files);
}

TEST_F(TravailGarde, AFailedOpenKeepsTheScoreOnScreen)
{
    f->Partition().Informations->Titre = "Mine";
    f->Partition().MarquerModifie();
    const std::string abime = Chemin("broken.pl3");
    QFile q(QString::fromStdString(abime));
    ASSERT_TRUE(q.open(QIODevice::WriteOnly));
    // The byte escape is closed as its own literal so that the following letters are not read as
    // more hex digits. The adjacent literals join into one header followed by truncated content.
    q.write("\x18" "FICHIER PLECTORIUM v3.00" "garbage that ends too soon");
    q.close();
    tReponse r = Repondre();
    EXPECT_FALSE(f->OuvrirChemin(abime));
    // One message box, whose text says damaged. The title, the modified flag and the empty path
    // show that the old score stayed.
    EXPECT_EQ(r->NbBoites, 1);
    EXPECT_NE(r->Texte.find("damaged"), std::string::npos) << r->Texte;
    EXPECT_EQ(f->Partition().Informations->Titre, "Mine");
    EXPECT_TRUE(f->Partition().Modifie);
    EXPECT_TRUE(f->Partition().Chemin.empty());
}

TEST_F(TravailGarde, TheCopyIsWrittenWhileModifiedAndRemovedBySaving)
{
    // With nothing modified, no copy is written.
    f->EcrireRecuperation();
    EXPECT_TRUE(Copies(dossier).isEmpty()) << "nothing to keep yet";
    f->Partition().Informations->Titre = "Work";
    f->Partition().MarquerModifie();
    f->EcrireRecuperation();
    ASSERT_EQ(Copies(dossier).size(), 1);
    // A copy written by this window is not offered while the window lives.
    EXPECT_TRUE(RecuperationsAOffrir(dossier.path().toStdString()).empty())
        << "the copy of a live window is not offered";
    choix = QString::fromStdString(Chemin("work.pl3"));
    ASSERT_TRUE(f->FichierEnregistrer());
    // Saving removes the copy and every other recovery-* file.
    EXPECT_TRUE(Copies(dossier).isEmpty());
    EXPECT_TRUE(QDir(dossier.path()).entryList({"recovery-*"}, QDir::Files).isEmpty())
        << "nor its companion files";
}

TEST_F(TravailGarde, NoCopyIsWrittenWhilePlayingAndOneFollowsTheStop)
{
    bool joue = true;
    f->Document().EnLecture = [&joue] { return joue; };
    f->Document().ArreterLecture = [&joue] { joue = false; };
    f->Partition().Informations->Titre = "Work";
    f->Partition().MarquerModifie();
    auto *minuterie = f->findChild<QTimer *>("TimerRecuperation");
    ASSERT_TRUE(minuterie);
    auto echeance = [&] {
        // Firing after 1 ms and waiting 30 ms lets the recovery timer run once.
        minuterie->start(1);
        QTest::qWait(30);
    };
    echeance();
    EXPECT_TRUE(Copies(dossier).isEmpty()) << "the window thread never syncs while playing";
    // While playing, the timer retries within 10 s. After the stop it writes the copy and returns
    // to 60 s.
    EXPECT_LE(minuterie->interval(), 10 * 1000) << "it tries again soon";
    joue = false;
    echeance();
    EXPECT_EQ(Copies(dossier).size(), 1);
    EXPECT_EQ(minuterie->interval(), 60 * 1000);
    // The lambdas capture joue by reference, so harmless ones are put back before it ends.
    f->Document().EnLecture = [] { return false; };
    f->Document().ArreterLecture = [] {};
}

TEST_F(TravailGarde, ACopyLeftByAStoppedInstanceIsOfferedAndRestored)
{
    const std::string origine = Fichier("song.pl3", "Saved title");
    // The copy is newer than the file it belongs to.
    {
        cPartition perdue;
        perdue.Nouveau();
        perdue.Informations->Titre = "Unsaved work";
        perdue.Chemin = origine;
        cListeAccordsImpression liste;
        const QDateTime ancien = QDateTime::currentDateTime().addSecs(-3600);
        QFile o(QString::fromStdString(origine));
        ASSERT_TRUE(o.open(QIODevice::ReadWrite));
        // The saved file is set an hour into the past, so the copy written after it is newer and
        // is offered.
        ASSERT_TRUE(o.setFileTime(ancien, QFileDevice::FileModificationTime));
        o.close();
        cRecuperation(dossier.path().toStdString()).Ecrire(perdue, liste); // then gone
    }
    ASSERT_EQ(Copies(dossier).size(), 1);
    tReponse r = Repondre(ResOui);
    EXPECT_TRUE(f->ProposerRecuperation());
    EXPECT_EQ(r->NbBoites, 1);
    EXPECT_NE(r->Texte.find("song.pl3"), std::string::npos) << r->Texte;
    EXPECT_EQ(f->Partition().Informations->Titre, "Unsaved work");
    // The restored work keeps the path of song.pl3, stays modified, and can be saved.
    EXPECT_EQ(f->Partition().Chemin, origine) << "Save writes where the work belongs";
    EXPECT_TRUE(f->Partition().Modifie);
    EXPECT_TRUE(f->Action("Fichier_Enregistrer")->isEnabled());
    // The offered copy was removed, and the window now keeps a copy of its own, so the count is
    // still 1.
    EXPECT_EQ(Copies(dossier).size(), 1) << "the old copy went; this window keeps its own";
    // Nothing more to offer.
    EXPECT_FALSE(f->ProposerRecuperation());
}

TEST_F(TravailGarde, NoDiscardsTheCopyAndACopyOlderThanItsFileIsNotOffered)
{
    cPartition perdue;
    perdue.Nouveau();
    perdue.Informations->Titre = "Unsaved";
    cListeAccordsImpression liste;
    cRecuperation(dossier.path().toStdString()).Ecrire(perdue, liste);
    tReponse r = Repondre(ResNon);
    // Answering No discards the copy, leaves the window's score as it was, and leaves nothing for
    // a second offer.
    EXPECT_FALSE(f->ProposerRecuperation());
    EXPECT_EQ(r->NbBoites, 1);
    EXPECT_NE(f->Partition().Informations->Titre, "Unsaved");
    EXPECT_FALSE(f->ProposerRecuperation()) << "the copy was discarded";

    // A file saved after the copy was taken: the copy is stale and goes without a question.
    perdue.Chemin = Chemin("later.pl3");
    cRecuperation(dossier.path().toStdString()).Ecrire(perdue, liste);
    Fichier("later.pl3");
    QFile o(QString::fromStdString(perdue.Chemin));
    ASSERT_TRUE(o.open(QIODevice::ReadWrite));
    // The file is dated an hour ahead of the copy, so the copy is stale and is dropped without a
    // message.
    ASSERT_TRUE(o.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                              QFileDevice::FileModificationTime));
    o.close();
    tReponse aucune = Repondre(ResOui, 20);
    EXPECT_FALSE(f->ProposerRecuperation());
    // Lets a box appear if one had been posted, so NbBoites 0 shows that none came.
    QCoreApplication::processEvents();
    EXPECT_EQ(aucune->NbBoites, 0);
    aucune->Fini = true;
}

TEST_F(TravailGarde, AccentedFileNamesReadAsTheyAre)
{
    const std::string ete = Fichier("\xc3\x89t\xc3\xa9.pl3"); // "Été.pl3" in UTF-8
    ASSERT_TRUE(f->OuvrirChemin(ete));
    // The title shows the accented name as decoded from UTF-8.
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8("Plectorium 3.0 - \xc3\x89t\xc3\xa9.pl3"));
    f->Partition().MarquerModifie();
    tReponse r = Repondre(ResAnnuler);
    // Cancel at the save question makes DemanderEnregistrement return false.
    EXPECT_FALSE(f->DemanderEnregistrement());
    // The message's text is in the patches' code page: É and é are single bytes there.
    EXPECT_NE(r->Texte.find("\xc9t\xe9.pl3"), std::string::npos) << r->Texte;
}

} // namespace
