// Playback in the real window, on a recording device and the layer's manual clock, so that
// every step is exact whatever the load of the machine: the follow timer moves the edit cursor
// beat by beat, the buttons change while playing, Space plays and stops, Play with nothing that
// can sound says why once, the speed trainer's dialog refuses a wrong range, the marker play
// menu follows the markers.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "config/uConfig.h"
#include "config/uPatch.h"
#include "config/ui/DlgMyMsg.h"
#include "config/ui/uTexteUI.h"
#include "playback/uPeripheriques.h"
#include "playback/uSynthInterne.h"
#include "playback/ui/DlgSpeedTrainer.h"
#include "playback/ui/uLectureUI.h"
#include "support/FabriqueMidi.h"
#include "support/ui/FenetreTest.h"

namespace {

// Answers every message box that comes up while it lives, and keeps their texts.
class cBoites {
public:
    std::vector<QString> Textes;
    cBoites()
    {
        Minuterie.setInterval(5);
        QObject::connect(&Minuterie, &QTimer::timeout, [this] {
            if (auto *b = qobject_cast<TFMyMsg *>(QApplication::activeModalWidget())) {
                Textes.push_back(b->Texte()->text());
                b->BoutonOK()->click();
            }
        });
        Minuterie.start();
    }

private:
    QTimer Minuterie;
};

class LectureUI : public FenetreTest {
protected:
    cHorlogeManuelle horloge;
    std::shared_ptr<cJournalCapture> journal = std::make_shared<cJournalCapture>();
    bool echec = false; // the device fails to open...
    std::string cleEchec; // ...for this cause

    void SetUp() override
    {
        // The window's one device, first as the built-in synthesizer is: it records.
        TLecture::FabriqueBibliotheque = [this] {
            std::vector<rPeripherique> v = {
                {NomSynthInterne, [this](int port, std::string &cle) {
                     if (echec) {
                         cle = cleEchec;
                         return std::unique_ptr<iPeripheriqueSortie>();
                     }
                     return std::unique_ptr<iPeripheriqueSortie>(
                         std::make_unique<cPeripheriqueCapture>(journal, port));
                 }}};
            return std::make_unique<cBibliothequeMidi>(std::move(v), &horloge);
        };
        FenetreTest::SetUp();
        Config->JouerPendantSaisie = false;
    }
    void TearDown() override
    {
        FenetreTest::TearDown();
        TLecture::FabriqueBibliotheque = nullptr;
    }
    // 100 ms of music: what the window's two timers do when they fire, on the manual clock.
    void Tic()
    {
        cMidi &m = Lecture().Moteur();
        if (Lecture().MIDITimer.isActive())
            m.EnvoyerJusqua();
        m.Bibliotheque().AvancerJusqua(horloge.Ns + 100'000'000);
        QApplication::processEvents(); // the layer's notifications
        if (Lecture().AffichageTimer.isActive())
            m.SuivreCurseur();
    }
    // Two bars of four quarters at tempo 300: a beat lasts 200 ms.
    void PartitionCourte()
    {
        f->Document().Remplacer(std::unique_ptr<cPartition>(PartitionQuatreTemps(2, 300)));
        f->ApresNouvellePartition();
    }
    TLecture &Lecture() { return *TLecture::Instance(); }
    std::pair<int, int> Curseur() const
    {
        return {f->Partition().Curseur.NumMesure, f->Partition().Curseur.NumTemps};
    }
    QToolButton *Bouton(const char *commande)
    {
        auto *barre = f->findChild<QToolBar *>("Toolbar_Lecture");
        return qobject_cast<QToolButton *>(barre->widgetForAction(f->Action(commande)));
    }
};

TEST_F(LectureUI, LeCurseurSuitLaMusiqueTempsParTemps)
{
    PartitionCourte();
    QToolButton *jouer = Bouton("Lecture_JouerPosEC");
    ASSERT_TRUE(jouer);
    f->Executer("Lecture_JouerDebut");
    ASSERT_TRUE(f->Document().EnLecture());
    EXPECT_EQ(jouer->defaultAction(), f->Action("Lecture_Stop"));
    EXPECT_EQ(Bouton("Lecture_PasAPas_Av")->defaultAction(), f->Action("Lecture_AvanceRapide"));
    EXPECT_FALSE(f->Menu("Menu_Edition")->isEnabled());
    EXPECT_TRUE(f->Vue()->Affichage.LectureEnCours);
    EXPECT_TRUE(f->windowTitle().contains(" - t=300"));
    EXPECT_TRUE(Lecture().MIDITimer.isActive());
    EXPECT_TRUE(Lecture().AffichageTimer.isActive());

    // 1.6 s of music: the end of the order stops playback at the follow tick after it.
    std::vector<std::pair<int, int>> vus;
    for (int k = 0; k < 30 && f->Document().EnLecture(); ++k) {
        if (vus.empty() || vus.back() != Curseur())
            vus.push_back(Curseur());
        Tic();
    }
    EXPECT_FALSE(f->Document().EnLecture());
    EXPECT_EQ(horloge.Ns, 1'600'000'000);
    const std::vector<std::pair<int, int>> attendu = {{1, 1}, {1, 2}, {1, 3}, {1, 4},
                                                      {2, 1}, {2, 2}, {2, 3}, {2, 4}};
    EXPECT_EQ(vus, attendu);
    // After the stop: the last play command on the button, editing back.
    EXPECT_EQ(jouer->defaultAction(), f->Action("Lecture_JouerDebut"));
    EXPECT_EQ(Bouton("Lecture_PasAPas_Av")->defaultAction(), f->Action("Lecture_PasAPas_Av"));
    EXPECT_TRUE(f->Menu("Menu_Edition")->isEnabled());
    EXPECT_FALSE(f->windowTitle().contains(" - t="));
    EXPECT_FALSE(Lecture().MIDITimer.isActive());
    EXPECT_FALSE(Lecture().AffichageTimer.isActive());

    // The notes went out at their times: a beat every 200 ms.
    std::vector<double> notes;
    for (const std::string &l : journal->Lignes())
        if (l.find(",1,90,") != std::string::npos)
            notes.push_back(std::stod(l));
    EXPECT_EQ(notes, (std::vector<double>{0, 200, 400, 600, 800, 1000, 1200, 1400}));
}

TEST_F(LectureUI, EspaceJoueEtArrete)
{
    PartitionCourte();
    QTest::keyClick(f->ChampClavier(), Qt::Key_Space);
    EXPECT_TRUE(f->Document().EnLecture());
    Tic();
    EXPECT_TRUE(f->Document().EnLecture());
    QTest::keyClick(f->ChampClavier(), Qt::Key_Space);
    EXPECT_FALSE(f->Document().EnLecture());
    QTest::keyClick(f->ChampClavier(), Qt::Key_Space);
    EXPECT_TRUE(f->Document().EnLecture());
    QTest::keyClick(f->ChampClavier(), Qt::Key_Escape);
    EXPECT_FALSE(f->Document().EnLecture());
    // A new score stops playback before the old one goes.
    f->Executer("Lecture_JouerDebut");
    f->Document().Nouvelle();
    EXPECT_FALSE(f->Document().EnLecture());
}

// The only device cannot open: Play says so in one message with the device's own cause (the
// usual guess of another program only when it gave none), and nothing starts: no timers, the
// cursor stays, editing stays on. Then a port without device: the same, without a device.
TEST_F(LectureUI, SansRienQuiSonneJouerLeDitUneFoisAvecLaCause)
{
    PartitionCourte();
    rPosition c = f->Partition().Curseur;
    c.NumMesure = 2;
    c.NumTemps = 3;
    f->Partition().PlacerCurseur(c);
    const std::string causes[] = {CleAucuneSortieAudio, ClePeripheriqueAbsent,
                                  CleSynthSansBibliotheque, ""};
    const auto texte = [](const std::string &cle) {
        return VersQt(Traduction(cle.empty() ? "Gene-FermerAutreLogMIDI2" : cle));
    };
    echec = true;
    for (const std::string &cause : causes) {
        SCOPED_TRACE(cause);
        cleEchec = cause;
        cBoites boites;
        f->Executer("Lecture_JouerMesureEC");
        QTest::keyClick(f->ChampClavier(), Qt::Key_Space);
        for (int k = 0; k < 5; ++k)
            Tic();
        ASSERT_EQ(boites.Textes.size(), 2u) << "one message for each of the two attempts";
        for (const QString &t : boites.Textes) {
            EXPECT_TRUE(t.contains(VersQt(Traduction(CleAucuneSortie)))) << DepuisQt(t);
            EXPECT_TRUE(t.contains(QString::fromLatin1(NomSynthInterne))) << DepuisQt(t);
            for (const std::string &autre : causes)
                EXPECT_EQ(t.contains(texte(autre)), autre == cause) << DepuisQt(t);
        }
        EXPECT_FALSE(f->Document().EnLecture());
        EXPECT_FALSE(Lecture().MIDITimer.isActive());
        EXPECT_FALSE(Lecture().AffichageTimer.isActive());
        EXPECT_EQ(Curseur(), (std::pair<int, int>{2, 3}));
        EXPECT_TRUE(f->Menu("Menu_Edition")->isEnabled());
        EXPECT_TRUE(journal->Lignes().empty());
    }

    Lecture().Moteur().ChoisirPeripherique(1, -1);
    cBoites boites;
    f->Executer("Lecture_JouerDebut");
    ASSERT_EQ(boites.Textes.size(), 1u);
    EXPECT_EQ(boites.Textes[0], VersQt(Traduction(CleAucuneSortie)));
    EXPECT_FALSE(f->Document().EnLecture());
    EXPECT_EQ(Curseur(), (std::pair<int, int>{2, 3}));
}

TEST_F(LectureUI, EntraineurRefuseUneMauvaisePlagePuisJoue)
{
    PartitionCourte();
    auto reponse = std::make_shared<tReponse>();
    auto fait = QuandDialogue("TFSpeedTrainer", [reponse](QWidget *w) {
        auto *d = static_cast<TFSpeedTrainer *>(w);
        d->MesDeb->Edit()->setText("2");
        d->MesFin->Edit()->setText("1");
        *reponse = Repondre(ResOK);
        d->findChild<QPushButton *>("OK")->click();
        // The dialog stays: a last bar before the first is refused.
        EXPECT_TRUE(d->isVisible());
        d->MesFin->Edit()->setText("2");
        d->TempoDeb->Edit()->setText("200");
        d->TempoFin->Edit()->setText("220");
        d->Variation->Edit()->setText("10");
        d->findChild<QPushButton *>("OK")->click();
    });
    f->Executer("Tools_SpeedTrainer");
    EXPECT_TRUE(*fait);
    ASSERT_TRUE(*reponse);
    EXPECT_EQ((*reponse)->NbBoites, 1);
    EXPECT_TRUE(f->Document().EnLecture());
    EXPECT_TRUE(Lecture().Moteur().ModeTrainer);
    EXPECT_EQ(Lecture().Moteur().TempoEffectif(), 200);
    EXPECT_EQ(f->Partition().Curseur.NumMesure, 2);
    f->Executer("Lecture_Stop");
    EXPECT_FALSE(f->Document().EnLecture());
    // The checks of OK, in their order.
    EXPECT_EQ(TFSpeedTrainer::Verifier("", "2", "1", "1", "0", 2), 1);
    EXPECT_EQ(TFSpeedTrainer::Verifier("3", "3", "1", "1", "0", 2), 1);
    EXPECT_EQ(TFSpeedTrainer::Verifier("1", "0", "1", "1", "0", 2), 2);
    EXPECT_EQ(TFSpeedTrainer::Verifier("1", "2", "0", "1", "0", 2), 3);
    EXPECT_EQ(TFSpeedTrainer::Verifier("1", "2", "1", "", "0", 2), 4);
    EXPECT_EQ(TFSpeedTrainer::Verifier("1", "2", "1", "1", "", 2), 5);
    EXPECT_EQ(TFSpeedTrainer::Verifier("1", "2", "1", "1", "0", 2), 0);
}

TEST_F(LectureUI, MenuDesMarkersEtBoutonDeVitesse)
{
    PartitionCourte();
    QMenu *menu = f->Menu("Menu_JouerMarker");
    ASSERT_TRUE(menu);
    f->ActualiserCommandes();
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_FALSE(menu->actions()[0]->isEnabled());
    EXPECT_TRUE(menu->actions()[0]->isVisible()) << "(no marker defined)";
    f->Partition().AjouterMarker(f->Partition().MesureNumero(2), "Chorus", 255);
    f->ActualiserCommandes();
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Chorus");
    EXPECT_FALSE(menu->actions()[1]->isVisible());
    auto *bouton = f->findChild<QMenu *>("Menu_BoutonJouer");
    ASSERT_TRUE(bouton);
    bool trouve = false;
    for (QAction *a : bouton->actions())
        trouve = trouve || a->text() == "Play from Chorus";
    EXPECT_TRUE(trouve);
    menu->actions()[0]->trigger();
    EXPECT_TRUE(f->Document().EnLecture());
    EXPECT_EQ(f->Partition().Curseur.NumMesure, 2);
    f->Executer("Lecture_Stop");

    // The speed factor: "x 0.50 " halves the effective tempo and shows on the button.
    auto *vitesse = f->findChild<QToolButton *>("BT_Vitesse");
    ASSERT_TRUE(vitesse);
    for (QAction *a : vitesse->menu()->actions())
        if (a->text() == "x 0.50 ")
            a->trigger();
    EXPECT_EQ(vitesse->text(), "0.50 ");
    EXPECT_EQ(Lecture().Moteur().TempoEffectif(), 150);
    vitesse->click(); // the button only switches the factor
    EXPECT_EQ(Lecture().Moteur().TempoEffectif(), 300);
}

} // namespace
