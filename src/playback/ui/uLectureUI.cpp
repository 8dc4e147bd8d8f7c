// Playback in the window. The layer's notifications arrive on its scheduler thread and are only
// posted here; nothing on the window thread ever waits for that thread.
#include "playback/ui/uLectureUI.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstdio>

#include "app/uCommandes.h"
#include "app/ui/Main.h"
#include "config/uConfig.h"
#include "config/uPatch.h"
#include "config/uTextesFenetres.h"
#include "config/ui/DlgMyMsg.h"
#include "config/ui/uTexteUI.h"
#include "model/uCodage.h"
#include "playback/uPeripheriques.h"
#include "playback/uSynthInterne.h"

namespace {
// Set by the constructor and cleared by the destructor only while it still points at that object;
// Instance returns it.
TLecture *LectureCourante = nullptr;

// A command text of the patch (caption line), or the fallback.
QString TexteCommandePatch(const char *nom, const char *defaut)
{
    // With no patch entry, or an empty caption, the Latin-1 fallback is shown.
    if (const rTexteCommande *t = TexteCommande(nom)) {
        const std::string s = TexteEntreGuillemets(t->Section, t->LigneLegende);
        if (!s.empty())
            return VersQt(s);
    }
    return QString::fromLatin1(defaut);
}

// The text with "%s" replaced by a name (the name put after a text without one).
std::string RemplacerS(std::string t, const std::string &nom)
{
    // Only the first "%s" is replaced. "Play from %s" with "Intro" gives "Play from Intro", and so
    // does "Play from", with a space added.
    const auto i = t.find("%s");
    if (i != std::string::npos)
        t.replace(i, 2, nom);
    else
        t += " " + nom;
    return t;
}

// A tool button takes another command; the previous one is removed, or the button would
// offer both in a drop-down.
void ChangerCommande(QToolButton *b, QAction *a)
{
    if (!b || !a)
        return;
    // Removing every other action first leaves the button with the new one only. A null button or
    // action changes nothing.
    for (QAction *x : b->actions())
        if (x != a)
            b->removeAction(x);
    b->setDefaultAction(a);
}

} // namespace

TLecture *TLecture::Instance() { return LectureCourante; }

std::function<std::unique_ptr<cBibliothequeMidi>()> TLecture::FabriqueBibliotheque;

TLecture::TLecture(TMainForm &f) : QObject(&f), F(f)
{
    setObjectName("Lecture");
    LectureCourante = this;
    // Tests can supply their own layer through the factory. Otherwise the system's devices are
    // listed with the settings' SoundFont, or none when there are no settings.
    auto biblio = FabriqueBibliotheque
                      ? FabriqueBibliotheque()
                      : std::make_unique<cBibliothequeMidi>(
                            ListerPeripheriques(Config ? Config->SoundFont : std::string()));
    // From the scheduler thread: posted to this object, dropped if it is gone.
    QPointer<TLecture> moi(this);
    // This runs on the scheduler thread. It only queues a call to the window thread, where both
    // the object and its engine are checked again before the notification is handled, since the
    // engine is reset in the destructor.
    biblio->DefinirNotification([moi](int message, int sortie) {
        QMetaObject::invokeMethod(
            moi.data(),
            [moi, message, sortie] {
                if (moi && moi->Midi)
                    moi->Midi->Notification(message, sortie);
            },
            Qt::QueuedConnection);
    });
    Midi = std::make_unique<cMidi>(std::move(biblio), this);
    // Without settings, the four outputs and patches stay empty and no pitch-bend limit is set.
    std::array<std::string, 4> sorties, patchs;
    std::array<bool, 4> limites{};
    if (Config)
        for (int n = 0; n < 4; ++n) {
            sorties[n] = Config->MidiOut[n];
            patchs[n] = Config->PatchInstr[n];
            limites[n] = Config->LimitBend[n];
        }
    Midi->Initialiser(sorties, patchs, limites, Traduction("Gene-AucunPort"),
                      Traduction("Gene-AucunPatch"), Traduction("Gene-FichierPatchNonTrouve"));
    if (Config)
        Midi->LireReglages(*Config);
    // The engine keeps a pointer to the score. The replacement hooks below take it away before a
    // new score is loaded and give the new one back afterwards.
    Midi->ChangerPartition(&F.Partition());

    // Both timers tick at the engine's interval, but only between the ActiverEnvoi and
    // ActiverSuivi calls that start and stop them. Only the sending timer asks for precise timing.
    MIDITimer.setTimerType(Qt::PreciseTimer);
    MIDITimer.setInterval(cMidi::IntervalleMs);
    AffichageTimer.setInterval(cMidi::IntervalleMs);
    connect(&MIDITimer, &QTimer::timeout, this, [this] { Midi->EnvoyerJusqua(); });
    connect(&AffichageTimer, &QTimer::timeout, this, [this] { Midi->SuivreCurseur(); });
    // SautMesure restarts this timer on every move. With the fast-move buttons repeating every 100
    // ms, it never reaches 350 ms while a button is held, so playback resumes 350 ms after the
    // last move.
    Reprise.setSingleShot(true);
    Reprise.setInterval(350);
    connect(&Reprise, &QTimer::timeout, this, [this] {
        if (Midi->Suspendu())
            Midi->Reprendre();
    });

    cDocument &d = F.Document();
    // A paused playback counts as playing here.
    d.EnLecture = [this] { return Midi->EnLecture() || Midi->Suspendu(); };
    d.ArreterLecture = [this] { Arreter(); };
    d.EcouterAccord = [this](const cPiste &piste, const cAccord &accord) {
        if (Config)
            Midi->JouerPendantSaisie = Config->JouerPendantSaisie;
        Midi->EcouterAccord(piste, accord);
    };
    // The editor always sounds its chord, then the setting is restored for ordinary input.
    d.EcouterEditeur = [this](const cPiste &piste, const cAccord &accord) {
        Midi->JouerPendantSaisie = true;
        Midi->EcouterAccord(piste, accord);
        if (Config)
            Midi->JouerPendantSaisie = Config->JouerPendantSaisie;
    };
    d.Abonner(cDocument::eEvenement::AvantRemplacement, [this] {
        // Stopping and dropping the pointer first means the engine never reads the score being
        // replaced.
        Arreter();
        Midi->ChangerPartition(nullptr);
    });
    d.Abonner(cDocument::eEvenement::ApresRemplacement, [this] {
        Midi->ChangerPartition(&F.Partition());
        ActualiserMarkers();
    });
    d.Abonner(cDocument::eEvenement::ApresEdition, [this] {
        ActualiserMarkers();
        // The tempo box changed the score's tempo: playback takes it at once.
        if (Midi->EnLecture() && Midi->Partition() && Midi->Partition()->Tempo != TempoVu)
            Midi->ChangerTempoPartition();
        // After a switch from 120 to 100 during playback, TempoVu becomes 100, so later edits that
        // leave the tempo alone do not reset the engine's tempo again.
        TempoVu = F.Partition().Tempo;
    });
    // A move to another track while playing: the engine follows at once.
    d.Abonner(cDocument::eEvenement::ApresCommande, [this] { Midi->ChangerPiste(); });

    ConstruireBoutonVitesse();
    ConstruireMenusMarkers();
    Midi->Arreter(); // the tempo display
    // Once every subsystem has registered (the set-up window comes with the mixer).
    QTimer::singleShot(0, this, [this] {
        if (Config && Config->PremMidiSetup && ConfigurationMidi) {
            Config->PremMidiSetup = false;
            ConfigurationMidi();
        }
    });
}

TLecture::~TLecture()
{
    if (LectureCourante == this)
        LectureCourante = nullptr;
    // The timers stop first, so no tick reaches an engine being destroyed.
    MIDITimer.stop();
    AffichageTimer.stop();
    // The layer's thread ends with the engine, before this object stops being one.
    Midi.reset();
}

QToolButton *TLecture::Bouton(const char *commande) const
{
    auto *barre = F.findChild<QToolBar *>("Toolbar_Lecture");
    QAction *a = F.Action(commande);
    // Null when the toolbar, the action or its widget is missing, or when that widget is not a
    // tool button.
    return barre && a ? qobject_cast<QToolButton *>(barre->widgetForAction(a)) : nullptr;
}

void TLecture::ConstruireBoutonVitesse()
{
    auto *barre = F.findChild<QToolBar *>("Toolbar_Tempo");
    if (!barre)
        return;
    // The button shows the factor; the patch gives its hint to the group it stands in.
    auto *groupe = new QWidget(barre);
    groupe->setObjectName("Lecture_Vitesse");
    auto *h = new QHBoxLayout(groupe);
    h->setContentsMargins(0, 0, 0, 0);
    BoutonVitesse = new QToolButton(groupe);
    BoutonVitesse->setObjectName("BT_Vitesse");
    BoutonVitesse->setCheckable(true);
    // The button's own click toggles the chosen factor through BasculerFacteur. Its drop-down
    // picks one of the seven factors, shows it (1.5 shows as "1.50 ") and leaves the button
    // checked.
    BoutonVitesse->setPopupMode(QToolButton::MenuButtonPopup);
    h->addWidget(BoutonVitesse);
    auto *menu = new QMenu(BoutonVitesse);
    menu->setObjectName("Menu_Vitesse");
    for (double f : {0.25, 0.50, 0.75, 1.25, 1.50, 1.75, 2.00}) {
        char texte[16];
        std::snprintf(texte, sizeof texte, "x %.2f ", f);
        menu->addAction(QString::fromLatin1(texte), this, [this, f] {
            Midi->ChoisirFacteur(f);
            char t[16];
            std::snprintf(t, sizeof t, "%.2f ", f);
            BoutonVitesse->setText(QString::fromLatin1(t));
            BoutonVitesse->setChecked(true);
        });
    }
    BoutonVitesse->setMenu(menu);
    char t[16];
    // At first the button shows the engine's current factor.
    std::snprintf(t, sizeof t, "%.2f ", Midi->FacteurTempo);
    BoutonVitesse->setText(QString::fromLatin1(t));
    connect(BoutonVitesse, &QToolButton::clicked, this,
            [this](bool coche) { Midi->BasculerFacteur(coche); });
    barre->addWidget(groupe);
}

void TLecture::ConstruireMenusMarkers()
{
    BoutonJouer = Bouton("Lecture_JouerPosEC");
    // The menu is built even without a play button, so ActualiserMarkers always has it to fill.
    MenuBoutonJouer = new QMenu(&F);
    MenuBoutonJouer->setObjectName("Menu_BoutonJouer");
    if (BoutonJouer) {
        BoutonJouer->setMenu(MenuBoutonJouer);
        BoutonJouer->setPopupMode(QToolButton::MenuButtonPopup);
    }
    ActualiserMarkers();
}

void TLecture::ActualiserMarkers()
{
    const cPartition &p = F.Partition();
    // The signature is the translated caption followed by each marker name on its own line. A new
    // marker, a rename or a language change rebuilds both menus; anything else returns early.
    std::string signature = Traduction("Gene-JouerDepuis");
    for (const cMarker *m = p.PremierMarker; m; m = m->Suivant)
        signature += '\n' + m->Nom;
    if (signature == SignatureMarkers)
        return;
    SignatureMarkers = signature;
    QMenu *sousMenu = F.Menu("Menu_JouerMarker");
    const QString aucun = TexteCommandePatch("Marker_Aucun", "(no marker defined)");
    if (sousMenu) {
        sousMenu->clear();
        int k = 1;
        // Markers are numbered from 1 in list order, and each entry captures its own k.
        for (const cMarker *m = p.PremierMarker; m; m = m->Suivant, ++k)
            sousMenu->addAction(VersQt(m->Nom), this, [this, k] { Jouer(eModeJeu::Marker, k); });
        QAction *a = sousMenu->addAction(aucun);
        a->setEnabled(false);
        // The disabled "no marker" entry is shown only when the score has no marker.
        a->setVisible(!p.PremierMarker);
    }
    if (MenuBoutonJouer) {
        MenuBoutonJouer->clear();
        for (const char *c : {"Lecture_JouerPosEC", "Lecture_JouerDebut", "Lecture_JouerMesureEC"})
            MenuBoutonJouer->addAction(F.Action(c));
        MenuBoutonJouer->addSeparator();
        int k = 1;
        for (const cMarker *m = p.PremierMarker; m; m = m->Suivant, ++k)
            MenuBoutonJouer->addAction(VersQt(RemplacerS(Traduction("Gene-JouerDepuis"), m->Nom)), this,
                                       [this, k] { Jouer(eModeJeu::Marker, k); });
        QAction *a = MenuBoutonJouer->addAction(aucun);
        a->setEnabled(false);
        a->setVisible(!p.PremierMarker);
    }
}

void TLecture::Jouer(eModeJeu mode, int marker, bool garderBouton)
{
    // Resetting TempoVu makes the edit hook compare later tempo changes with the tempo playback
    // starts at.
    TempoVu = F.Partition().Tempo;
    if (!garderBouton) {
        // Only the three position modes change the play button's command. A marker play, or
        // garderBouton, keeps the previous one.
        if (mode == eModeJeu::PositionCourante)
            CommandeBouton = "Lecture_JouerPosEC";
        else if (mode == eModeJeu::Debut)
            CommandeBouton = "Lecture_JouerDebut";
        else if (mode == eModeJeu::MesureCourante)
            CommandeBouton = "Lecture_JouerMesureEC";
    }
    if (Config)
        Midi->LireReglages(*Config);
    // Playing is where a crash is most likely to meet unsaved work: keep a copy first.
    F.EcrireRecuperation();
    Midi->Jouer(mode, marker);
}

void TLecture::Arreter() { Midi->Arreter(); }

void TLecture::PasAPas(bool avant)
{
    cPartition &p = F.Partition();
    rPosition c = p.Curseur;
    // The move is worked out on a copy of the cursor and placed only if one is possible.
    if (!c.MesurePiste || !c.Accord)
        return;
    if (avant) {
        // Forward goes to the next chord, else to beat 1 of the next measure; at the last chord of
        // the last measure nothing happens.
        if (c.Accord->Suivant)
            ++c.NumTemps;
        else if (c.NumMesure < p.NbMesures) {
            ++c.NumMesure;
            c.NumTemps = 1;
        } else
            return;
    } else {
        if (c.NumTemps > 1)
            --c.NumTemps;
        else if (c.NumMesure > 1) {
            // Backward from beat 1 of measure 3 goes to the last beat of measure 2 on this track,
            // for example beat 4 when it holds four chords, or beat 1 if that measure is not
            // found.
            --c.NumMesure;
            const cMesurePiste *mp = p.MesurePisteDe(c.NumMesure, c.NumPiste);
            c.NumTemps = mp ? mp->NbAccords : 1;
        } else
            return;
    }
    const cAccord *avantAccord = p.Curseur.Accord;
    p.EffacerSelection();
    p.AttenteChiffre = false;
    p.PlacerCurseur(c);
    F.Actualiser(false);
    // The chord is heard only if the cursor really reached another chord.
    if (p.Curseur.Accord != avantAccord && p.Curseur.MesurePiste && p.Curseur.MesurePiste->Piste)
        F.Document().EcouterAccord(*p.Curseur.MesurePiste->Piste, *p.Curseur.Accord);
}

void TLecture::SautMesure(bool avant)
{
    cPartition &p = F.Partition();
    const bool joue = Midi->EnLecture() || Midi->Suspendu();
    // Nothing moves forward from the last measure, or backward from beat 1 of measure 1.
    if (avant && p.Curseur.NumMesure >= p.NbMesures)
        return;
    if (!avant && p.Curseur.NumMesure <= 1 && p.Curseur.NumTemps <= 1)
        return;
    if (joue && !Midi->Suspendu())
        Midi->Suspendre();
    rPosition c = p.Curseur;
    // Backward always lands on beat 1. From measure 3 beat 2 it goes to measure 2, not to the
    // start of measure 3; from measure 1 beat 3 it goes to measure 1 beat 1.
    c.NumMesure = avant ? c.NumMesure + 1 : std::max(1, c.NumMesure - 1);
    c.NumTemps = 1;
    p.PlacerCurseur(c);
    F.Actualiser(false);
    if (joue)
        Reprise.start(); // restarted once the button has been released
}

void TLecture::ActiverEdition(bool actif)
{
    for (const rEtatCommande &e : EtatsEdition(actif))
        if (QAction *a = F.Action(e.Nom))
            a->setEnabled(e.Actif && F.ACommande(e.Nom));
    // The tuplet type drop-down goes with its menu.
    for (const char *m : {"Menu_Edition", "Menu_Note", "Menu_Effets", "Menu_Triolet"})
        if (QMenu *menu = F.Menu(m))
            menu->setEnabled(actif);
}

// ------------------------------------------------------------------ iInterfaceLecture

void TLecture::ActiverEnvoi(bool actif)
{
    if (actif)
        MIDITimer.start();
    else
        MIDITimer.stop();
}

void TLecture::ActiverSuivi(bool actif)
{
    if (actif)
        AffichageTimer.start();
    else
        AffichageTimer.stop();
}

void TLecture::LectureDemarree()
{
    F.Vue()->Affichage.LectureEnCours = true;
    ChangerCommande(BoutonJouer, F.Action("Lecture_Stop"));
    // During playback the play button stops, and the step buttons become fast back and forward
    // with a 100 ms repeat delay.
    for (auto [pas, saut] : {std::pair{"Lecture_PasAPas_Ar", "Lecture_RetourRapide"},
                             std::pair{"Lecture_PasAPas_Av", "Lecture_AvanceRapide"}})
        if (QToolButton *b = Bouton(pas)) {
            ChangerCommande(b, F.Action(saut));
            b->setAutoRepeat(true);
            b->setAutoRepeatDelay(100);
            b->setAutoRepeatInterval(100);
        }
    ActiverEdition(false);
    TempoAffiche(Midi->TempoEffectif());
    F.Vue()->ActualiserTout();
}

void TLecture::LectureArretee()
{
    F.Vue()->Affichage.LectureEnCours = false;
    ChangerCommande(BoutonJouer, F.Action(CommandeBouton));
    for (const char *pas : {"Lecture_PasAPas_Ar", "Lecture_PasAPas_Av"})
        if (QToolButton *b = Bouton(pas)) {
            // A step button still held down keeps its fast-move command. The others get their step
            // command back and a 300 ms repeat delay.
            if (b->isDown())
                continue;
            ChangerCommande(b, F.Action(pas));
            b->setAutoRepeatDelay(300);
        }
    ActiverEdition(true);
    F.MettreAJourTitre();
    F.Actualiser(true);
}

void TLecture::CurseurSuivi(bool)
{
    // The old and the new measure are laid out again and the view follows the cursor; a full
    // relayout at every bar line would hold the window thread on long scores.
    F.Actualiser(false);
}

void TLecture::TempoAffiche(int tempoEffectif)
{
    // The title shows the effective tempo only while playing or paused.
    if (!Midi || !(Midi->EnLecture() || Midi->Suspendu()))
        return;
    F.setWindowTitle(QString::fromUtf8(
        TitreFenetre(F.Partition(), Traduction("Fichier-SansNom"), true, tempoEffectif).c_str()));
}

void TLecture::ErreurPeripheriques(const std::vector<rEchecPeripherique> &echecs,
                                   bool aucuneSortie)
{
    std::vector<std::string> parties;
    if (aucuneSortie)
        parties.push_back(Traduction(CleAucuneSortie));
    // Each device with its own cause; one that only refused is most likely held elsewhere.
    std::vector<rEchecPeripherique> vus;
    for (const rEchecPeripherique &e : echecs) {
        // Failures that compare equal are listed once. Each paragraph names the device, then gives
        // its cause key, or the default text when the cause is empty.
        if (std::find(vus.begin(), vus.end(), e) != vus.end())
            continue;
        vus.push_back(e);
        parties.push_back(
            RemplacerS(Traduction("Gene-FermerAutreLogMIDI1"), Utf8VersWin1252(e.Nom)) + "\r\r" +
            Traduction(e.Cle.empty() ? "Gene-FermerAutreLogMIDI2" : e.Cle));
    }
    // Nothing chosen can sound and the built-in synthesizer is not offered for want of a
    // SoundFont: installing one is what the user can do about it.
    if (aucuneSortie && echecs.empty() &&
        std::find(Midi->NomsPeripheriques.begin(), Midi->NomsPeripheriques.end(),
                  NomSynthInterne) == Midi->NomsPeripheriques.end() &&
        CheminSoundFont(Config ? Config->SoundFont : std::string()).empty())
        parties.push_back(Traduction(CleAucuneSoundFont));
    std::string texte;
    for (const std::string &p : parties)
        texte += (texte.empty() ? "" : "\r\r") + p;
    MyMsg(Traduction("Dlg-Erreur"), texte, MsgErreur, DefOK, BtOK);
}
