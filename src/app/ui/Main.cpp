/*
 * Builds the program's main window: commands as actions, menus, toolbars, a status bar, the score
 * view and an off-screen keyboard field. Each action starts disabled and runs the handler
 * registered under its name through EnregistrerCommande. The run is wrapped in Doc.DebutCommande
 * and Doc.FinCommande, and it stops playback unless the command is allowed while playing. Keys
 * reach the hidden field and go to the key handlers, newest first. ActualiserCommandes recomputes
 * enabled and checked states after each move or edit. The window also writes a recovery copy every
 * minute and keeps the toolbar layout in the configuration file's ToolBars section. Menus and
 * toolbars look actions up by name, so CreerActions must run before them.
 */
#include "app/ui/Main.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "app/uCommandes.h"
#include "app/uCurseur.h"
#include "app/uDocument.h"
#include "app/ui/uIconesOutils.h"
#include "app/ui/uModules.h"
#include "config/ui/uTexteUI.h"
#include "config/uConfig.h"
#include "config/uEmplacements.h"
#include "config/uIni.h"
#include "config/uPatch.h"
#include "config/uTextesFenetres.h"
#include "config/ui/DlgMyMsg.h"
#include "config/ui/uAppliquerTextesUI.h"
#include "model/uCodage.h"

namespace {
QString Q(const std::string &s) { return VersQt(s); }
std::string T(const std::string &cle) { return Traduction(cle); }

// One toolbar: its object name, the command that shows or hides it, and its action names in order.
struct rBarre {
    const char *Nom;
    const char *Commande; // its show/hide command
    std::vector<const char *> Actions;
};
// Built once. Its order pairs index for index with BarresOutils, which EnregistrerCommandesFenetre
// relies on. The tempo bar has no actions because its spin box is added in CreerBarresOutils.
const std::vector<rBarre> &Barres()
{
    static const std::vector<rBarre> b = {
        {"Toolbar_Fichier", "Affichage_ToolBar_Fichier",
         {"Fichier_Nouveau", "Fichier_Ouvrir", "Fichier_Enregistrer", "Fichier_Imprimer",
          "Edition_Couper", "Edition_Copier", "Edition_Coller"}},
        {"Toolbar_Mesure", "Affichage_ToolBar_Mesure",
         {"Bar_Insert", "Mesure_Signature", "Mesure_RenvDeb", "Mesure_RenvFin", "Mesure_Repet"}},
        {"Toolbar_Marker", "Affichage_ToolBar_Marker",
         {"Marker_Ajouter", "Marker_Liste", "Marker_AllerPrec", "Marker_AllerSuiv"}},
        {"Toolbar_Affichage", "Affichage_ToolBar_Affichage",
         {"Affichage_Vue_Multipiste", "Affichage_Scrolling_Vertical",
          "Affichage_Scrolling_Horizontal", "Affichage_MontrerLetRing",
          "Affichage_MontrerDynamique"}},
        {"Toolbar_Duration", "Affichage_ToolBar_Duration",
         {"Duree_Accord_Ronde", "Duree_Accord_Blanche", "Duree_Accord_Noire",
          "Duree_Accord_Croche", "Duree_Accord_DCroche", "Duree_Accord_TCroche",
          "Duree_Accord_QCroche", "Duree_Accord_Pointe", "Duree_Accord_Triolet_3",
          "Duree_Accord_Silence"}},
        {"Toolbar_NoteDuration", "Affichage_ToolBar_NoteDuration",
         {"Duree_Note_Noire", "Duree_Note_Pointe", "Duree_Note_XTuplet", "Duree_Note_Liee"}},
        {"Toolbar_Lecture", "Affichage_ToolBar_Lecture",
         {"Lecture_Debut", "Lecture_RetourRapide", "Lecture_PasAPas_Ar", "Lecture_JouerPosEC",
          "Lecture_Stop", "Lecture_PasAPas_Av", "Lecture_AvanceRapide", "Lecture_Fin",
          "Lecture_EnBoucle", "Lecture_Metronome", "Lecture_CountDown"}},
        {"Toolbar_Tempo", "Affichage_ToolBar_Tempo", {}},
        {"Toolbar_Effets", "Affichage_ToolBar_Effets",
         {"EffetNote_BendType", "EffetNote_HOPO", "EffetNote_PickSlide", "EffetNote_LetRing",
          "EffetNote_Sugeree", "EffetNote_Appogiature", "EffetNote_DeadNote",
          "EffetAccord_Vibrato", "EffetAccord_TremoloBar", "EffetAccord_HarmN",
          "EffetAccord_HarmA", "EffetAccord_FadeIn", "EffetAccord_Tapping", "EffetAccord_Slap",
          "EffetAccord_Pop", "EffetAccord_BrushUp", "EffetAccord_BrushDown",
          "EffetAccord_CoupVB", "Accord_Texte", "Accord_Diagramme"}},
        {"Toolbar_Dynamic", "Affichage_ToolBar_Dynamic",
         {"Dynamic_ppp", "Dynamic_pp", "Dynamic_p", "Dynamic_mp", "Dynamic_mf", "Dynamic_f",
          "Dynamic_ff", "Dynamic_fff", "Dynamic_Accord"}},
    };
    return b;
}

} // namespace

// Every key goes out through Touche with its code, modifiers and text. The window decides what it
// does.
void TChampClavier::keyPressEvent(QKeyEvent *e)
{
    emit Touche(e->key(), e->modifiers(), e->text());
}

namespace {
// A copy of unsaved work every minute; while playing, it waits for the stop.
constexpr int IntervalleRecuperationMs = 60 * 1000;
constexpr int ReessaiRecuperationMs = 5 * 1000;
} // namespace

TMainForm::TMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName("MainForm");
    // The starting directory is kept before showEvent may change the current directory.
    RepertoireDepart = QDir::currentPath();
    // Registers this window with the document.
    Doc.ChoisirInterface(this);
    Doc.Partition().Nouveau();

    auto *centre = new QWidget(this);
    auto *disposition = new QHBoxLayout(centre);
    disposition->setContentsMargins(0, 0, 0, 0);
    // Vertical split: the score view above, the panel below.
    RzSizePanel_H = new QSplitter(Qt::Vertical, centre);
    RzSizePanel_H->setObjectName("RzSizePanel_H");
    VuePartition = new TVuePartition(&Doc.Partition(), &Config->ParamEcran, RzSizePanel_H);
    VuePartition->Affichage.Traduire = [](const std::string &cle) { return Traduction(cle); };
    VuePartition->Affichage.TypeScrolling = Config->TypeScrolling;
    VuePartition->Options.ShowLetRingNotes = Config->ShowLetRingNotes;
    VuePartition->Options.ShowDynamic = Config->ShowDynamic;
    VuePartition->Options.NoteFollowingRectangle = Config->NoteFollowingRectangle;
    VuePartition->Options.NoteFollowingTriangle = Config->NoteFollowingTriangle;
    VuePartition->Options.NoteFollowingColor = Config->NoteFollowingColor;
    // Where the multitrack overview and the mixer will stand.
    RzPanel_Orchestre = new QWidget(RzSizePanel_H);
    RzPanel_Orchestre->setObjectName("RzPanel_Orchestre");
    RzPanel_Orchestre->setMinimumHeight(0);
    RzSizePanel_H->addWidget(VuePartition);
    RzSizePanel_H->addWidget(RzPanel_Orchestre);
    // Extra height goes to the score view. The panel starts at the height saved in the
    // configuration.
    RzSizePanel_H->setStretchFactor(0, 1);
    RzSizePanel_H->setSizes({600, Config->RzSizePanel_H_Height});
    disposition->addWidget(RzSizePanel_H);
    Edit_Clavier = new TChampClavier(centre);
    Edit_Clavier->setObjectName("Edit_Clavier");
    // The field sits at x = -500 inside the central widget, so it is never seen but can hold focus
    // and receive every key.
    Edit_Clavier->setGeometry(-500, 0, 10, 10);
    setCentralWidget(centre);

    // The view follows the one document: it lets go of a score before it is freed.
    Doc.Abonner(cDocument::eEvenement::AvantRemplacement, [this] {
        VuePartition->Affichage.NumMesureCurseurAffichee = 0;
        VuePartition->Affichage.Partition = nullptr;
    });
    // The view points at the new score and scrolls back to the top-left corner.
    Doc.Abonner(cDocument::eEvenement::ApresRemplacement, [this] {
        VuePartition->Affichage.Partition = &Doc.Partition();
        VuePartition->Affichage.BarreV.Position = 0;
        VuePartition->Affichage.BarreH.Position = 0;
    });

    // A copy of unsaved work beside the settings, every minute.
    Recuperation = std::make_unique<cRecuperation>(
        CheminDepuisQt(QFileInfo(CheminQt(CheminConfiguration())).absolutePath()));
    TimerRecuperation = new QTimer(this);
    TimerRecuperation->setObjectName("TimerRecuperation");
    TimerRecuperation->setInterval(IntervalleRecuperationMs);
    connect(TimerRecuperation, &QTimer::timeout, this, [this] {
        // A save with its syncs can stall the window thread on a slow disk, and with it the
        // sending of notes: none while playing (Play wrote a copy as it started). The copy
        // follows a few seconds after the stop.
        if (Doc.EnLecture()) {
            TimerRecuperation->start(ReessaiRecuperationMs);
            return;
        }
        // start(ms) also sets the interval, so after a 5-second retry the timer must be put back
        // to one minute or it would keep firing every 5 seconds.
        TimerRecuperation->start(IntervalleRecuperationMs);
        EcrireRecuperation();
    });
    TimerRecuperation->start();

    // Order matters: the menus and toolbars need the actions, and EnregistrerCommandesFenetre
    // needs the toolbars that CreerBarresOutils builds. Texts come last, once every widget has its
    // name.
    CreerActions();
    CreerMenus();
    CreerBarresOutils();
    CreerBarreEtat();
    EnregistrerGestionnaires();
    AppliquerTextesPrincipal();

    connect(Edit_Clavier, &TChampClavier::Touche, this, &TMainForm::ToucheAppuyee);
    connect(VuePartition, &TVuePartition::FocusDemande, this, [this] { Edit_Clavier->setFocus(); });
    // A cursor move refreshes command states and the track buttons.
    connect(VuePartition, &TVuePartition::CurseurDeplace, this, [this] {
        ActualiserCommandes();
        ActualiserBarrePistes();
    });
    connect(VuePartition, &TVuePartition::BarreEtatChangee, this, [this](const rBarreEtat &e) {
        RzStatusPane_NumMesure->setText(QString::fromStdString(e.NumMesure));
        RzStatusPane_Duree->setText(QString::fromStdString(e.Duree));
        // An empty key leaves the pane blank. Otherwise the key is translated and painted in the
        // state's colour.
        RzStatusPane_DureeEtat->setText(e.CleEtat.empty() ? QString() : Q(T(e.CleEtat)));
        RzStatusPane_DureeEtat->setStyleSheet(
            QString("color: %1;").arg(CouleurQt(e.Couleur).name()));
    });

    // Toolbar layout from the "ToolBars" section.
    DispositionParDefaut = saveState();
    cFichierIni ini;
    ini.Charger(CheminConfiguration());
    const std::string etat = ini.LireChaine("ToolBars", "State", "");
    // An empty value leaves the built layout as it is.
    if (!etat.empty())
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(etat)));
    for (const rBarre &b : Barres())
        if (QAction *a = Action(b.Commande))
            a->setChecked(findChild<QToolBar *>(b.Nom)->isVisibleTo(this) || !isVisible());
    resize(1280, 800);
    MettreAJourTitre();
}

TMainForm::~TMainForm()
{
    // The document outlives the members below it (actions, menus, state tables) that its
    // hooks use, and the engines are children freed after them: playback stops and every hook
    // is let go now, while all of them are still alive.
    Doc.Fermer();
}

// Returns null for an unknown name. Callers that dereference the result directly depend on the
// name being in TableCommandes.
QAction *TMainForm::Action(const std::string &nom) const
{
    auto i = Actions.find(nom);
    return i == Actions.end() ? nullptr : i->second;
}

QMenu *TMainForm::Menu(const std::string &nom) const
{
    auto i = Menus.find(nom);
    return i == Menus.end() ? nullptr : i->second;
}

// Each command in the table becomes an action owned by the window. Actions in the same named group
// share one QActionGroup, made when the name is first seen. The handler is looked up when the
// action fires, not here, so handlers registered later or replaced are the ones that run.
void TMainForm::CreerActions()
{
    std::map<std::string, QActionGroup *> groupes;
    for (const rCommande &c : TableCommandes()) {
        auto *a = new QAction(Q(c.Legende), this);
        a->setObjectName(c.Nom);
        a->setToolTip(Q(c.Bulle));
        a->setStatusTip(Q(c.Bulle));
        a->setCheckable(c.Cochable);
        // An empty shortcut string means no shortcut. WindowShortcut lets a shortcut work from any
        // widget in the window.
        if (*c.Raccourci) {
            a->setShortcut(QKeySequence(QString::fromLatin1(c.Raccourci)));
            a->setShortcutContext(Qt::WindowShortcut);
        }
        a->setEnabled(false); // until a handler is registered
        if (*c.Groupe) {
            QActionGroup *&g = groupes[c.Groupe];
            if (!g)
                g = new QActionGroup(this);
            a->setActionGroup(g);
        }
        const std::string nom = c.Nom;
        const int tag = c.Tag;
        connect(a, &QAction::triggered, this, [this, nom, tag] {
            auto i = Gestionnaires.find(nom);
            if (i == Gestionnaires.end())
                return;
            const FnCommande fn = i->second; // the handler may re-register itself
            // The playback engine reads the score's beats between two timer ticks: a command
            // that may change them stops it first, whatever its handler does.
            if (!CommandePendantLecture(nom) && Doc.EnLecture())
                Doc.ArreterLecture();
            Doc.DebutCommande(nom);
            fn(tag);
            Doc.FinCommande(nom);
        });
        // Added to the window itself, so its shortcut works even when it sits in no visible menu
        // or toolbar.
        addAction(a);
        Actions[c.Nom] = a;
    }
    Action("Edition_Annuler")->setVisible(false);
    Action("Edition_Retablir")->setVisible(false);
    Action("Bar_GoTo")->setVisible(false);
    // Initial checked states: quarter-note duration and vertical scrolling.
    Action("Duree_Accord_Noire")->setChecked(true);
    Action("Affichage_Scrolling_Vertical")->setChecked(true);
}

void TMainForm::CreerMenus()
{
    // Creates a menu under parent, or on the menu bar when parent is null. The menu and its
    // menuAction both get the name, and the menu is recorded in Menus. "-" becomes a separator,
    // and names with no action are skipped.
    auto menu = [this](QMenu *parent, const char *nom, std::initializer_list<const char *> items) {
        QMenu *m = parent ? parent->addMenu(QString::fromLatin1(nom)) : menuBar()->addMenu(nom);
        m->setObjectName(nom);
        m->menuAction()->setObjectName(nom);
        Menus[nom] = m;
        for (const char *i : items) {
            if (std::string(i) == "-")
                m->addSeparator();
            else if (QAction *a = Action(i))
                m->addAction(a);
        }
        return m;
    };
    QMenu *f = menu(nullptr, "Menu_Fichier",
                    {"Fichier_Nouveau", "Fichier_Ouvrir", "Fichier_Enregistrer",
                     "Fichier_EnregistrerSous", "-", "Fichier_Proprietes", "-"});
    menu(f, "Menu_Import", {"Fichier_Import_MIDI", "Fichier_Import_ASCII"});
    menu(f, "Menu_Export", {"Fichier_Export_MIDI", "Fichier_Export_PL220", "Fichier_Export_ASCII"});
    f->addSeparator();
    for (const char *n : {"Fichier_Imp_Config", "Fichier_Imp_Apercu", "Fichier_Imprimer"})
        f->addAction(Action(n));
    f->addSeparator();
    f->addAction(Action("Fichier_Parcourir"));
    // Five recent-file slots appear both here (Recents[0]) and in the Open button's drop-down
    // (Recents[1]). Both open file k+1, counting from 1. Their texts stay empty until
    // AfficherFichiersRecents fills them.
    SeparateurRecents = f->addSeparator();
    for (int k = 0; k < 5; ++k) {
        Recents[0][k] = f->addAction(QString());
        connect(Recents[0][k], &QAction::triggered, this, [this, k] { OuvrirFichierRecent(k + 1); });
    }
    f->addSeparator();
    f->addAction(Action("Fichier_Quitter"));
    // The drop-down of the Open tool button lists the same files.
    QMenu *recents = new QMenu(this);
    recents->setObjectName("Menu_Recents");
    Menus["Menu_Recents"] = recents;
    for (int k = 0; k < 5; ++k) {
        Recents[1][k] = recents->addAction(QString());
        connect(Recents[1][k], &QAction::triggered, this, [this, k] { OuvrirFichierRecent(k + 1); });
    }

    menu(nullptr, "Menu_Edition",
         {"Edition_Annuler", "Edition_Retablir", "-", "Edition_Couper", "Edition_Copier",
          "Edition_Coller", "-", "Edition_Inserer_MixTableChange"});
    menu(nullptr, "Menu_Mesure",
         {"Bar_Insert", "Bar_Clear", "-", "Bar_First", "Bar_Previous", "Bar_Next", "Bar_Last",
          "Bar_GoTo", "-", "Mesure_Signature", "Mesure_RenvDeb", "Mesure_RenvFin",
          "Mesure_Repet"});
    QMenu *b = menu(nullptr, "Menu_Accord",
                    {"Beat_Insert", "Beat_Delete", "CopyBeatToTheEnd", "Beat_Link", "-"});
    QMenu *da = menu(b, "Menu_DureeAccord",
                     {"Duree_Accord_Ronde", "Duree_Accord_Blanche", "Duree_Accord_Noire",
                      "Duree_Accord_Croche", "Duree_Accord_DCroche", "Duree_Accord_TCroche",
                      "Duree_Accord_QCroche", "-", "Duree_Accord_Pointe"});
    // Menu_Triolet and Menu_Recents are looked up again in CreerBarresOutils as toolbar
    // drop-downs, so the menus must exist before the toolbars are built.
    menu(da, "Menu_Triolet",
         {"Beat_1", "Duree_Accord_Triolet_3_2", "Duree_Accord_Triolet_5_2",
          "Duree_Accord_Triolet_6_2", "Duree_Accord_Triolet_7_2", "Duree_Accord_Triolet_9_2",
          "Duree_Accord_Triolet_10_2", "Duree_Accord_Triolet_11_2", "Duree_Accord_Triolet_12_2",
          "Duree_Accord_Triolet_13_2"});
    da->addAction(Action("Duree_Accord_Silence"));
    b->addSeparator();
    b->addAction(Action("Accord_Texte"));
    b->addAction(Action("Accord_Diagramme"));
    QMenu *n = menu(nullptr, "Menu_Note", {});
    menu(n, "Menu_DureeNote",
         {"Duree_Note_Ronde", "Duree_Note_Blanche", "Duree_Note_Noire", "Duree_Note_Croche",
          "Duree_Note_DCroche", "Duree_Note_TCroche", "Duree_Note_QCroche", "-",
          "Duree_Note_Pointe", "Duree_Note_XTuplet", "Duree_Note_Liee"});
    for (const char *x : {"Note_MoveUp", "Note_MoveDown", "EffetNote_DeadNote"})
        n->addAction(Action(x));
    n->addSeparator();
    for (const char *x : {"Dynamic_ppp", "Dynamic_pp", "Dynamic_p", "Dynamic_mp", "Dynamic_mf",
                          "Dynamic_f", "Dynamic_ff", "Dynamic_fff", "Dynamic_Accord",
                          "Dynamic_SetDefault"})
        n->addAction(Action(x));
    menu(nullptr, "Menu_Effets",
         {"EffetNote_BendType", "EffetNote_HOPO", "EffetNote_PickSlide", "EffetNote_LetRing",
          "EffetNote_Sugeree", "EffetNote_Appogiature", "-", "EffetAccord_Vibrato",
          "EffetAccord_TremoloBar", "EffetAccord_HarmN", "EffetAccord_HarmA",
          "EffetAccord_FadeIn", "EffetAccord_Tapping", "EffetAccord_Slap", "EffetAccord_Pop",
          "EffetAccord_BrushUp", "EffetAccord_BrushDown", "EffetAccord_CoupVB"});
    menu(nullptr, "Menu_Piste",
         {"Track_Properties", "Track_Insert", "Track_Remove", "-", "Track_First",
          "Track_Previous", "Track_Next", "Track_Last"});
    QMenu *mk = menu(nullptr, "Menu_Markers",
                     {"Marker_Ajouter", "Marker_Liste", "-", "Marker_AllerPrec",
                      "Marker_AllerSuiv"});
    menu(mk, "Menu_AllerMarker", {"Marker_AllerA"});
    QMenu *l = menu(nullptr, "Menu_Lecture",
                    {"Lecture_JouerPosEC", "Lecture_JouerDebut", "Lecture_JouerMesureEC"});
    menu(l, "Menu_JouerMarker", {});
    for (const char *x : {"-", "Lecture_Stop", "-", "Lecture_Debut", "Lecture_Fin",
                          "Lecture_PasAPas_Ar", "Lecture_PasAPas_Av", "Lecture_RetourRapide",
                          "Lecture_AvanceRapide", "-", "Lecture_EnBoucle", "Lecture_Metronome",
                          "Lecture_CountDown", "Lecture_JouerPendantSaisie"}) {
        if (std::string(x) == "-")
            l->addSeparator();
        else
            l->addAction(Action(x));
    }
    QMenu *v = menu(nullptr, "Menu_Affichage",
                    {"Affichage_Vue_Multipiste", "-", "Affichage_Scrolling_Vertical",
                     "Affichage_Scrolling_Horizontal", "-", "Affichage_Esp_Regulier",
                     "Affichage_Proportions_Strictes", "-", "Affichage_MontrerLetRing",
                     "Affichage_MontrerDynamique", "-", "Affichage_PermuterVue",
                     "Affichage_VueHMinMax", "Affichage_VueVMinMax", "-"});
    menu(v, "Menu_ToolBars",
         {"Affichage_ToolBar_Fichier", "Affichage_ToolBar_Mesure", "Affichage_ToolBar_Marker",
          "Affichage_ToolBar_Affichage", "Affichage_ToolBar_Duration",
          "Affichage_ToolBar_NoteDuration", "Affichage_ToolBar_Lecture",
          "Affichage_ToolBar_Tempo", "Affichage_ToolBar_Effets", "Affichage_ToolBar_Dynamic", "-",
          "Affichage_ToolBar_All", "Affichage_ToolBar_Aucune", "Affichage_ToolBar_PosParDefaut"});
    menu(nullptr, "Menu_Outils",
         {"Tools_Solfege", "Tools_PercussionAssistant", "-", "Tools_CheckBarDuration",
          "Tools_Transposer", "Tools_AssistantLetRing", "Tools_AssistantDynamic",
          "Tools_PlacementAuto", "Tools_Redecouper", "Tools_CompleterReduire", "-",
          "Tools_SpeedTrainer"});
    QMenu *o = menu(nullptr, "Menu_Options", {"Options_Preferences"});
    menu(o, "Menu_MIDI", {"Options_MidiSetup", "Options_Ports"});
    // Kept so that ConstruireMenuLangue can empty and refill it after a language change.
    MenuLangue = menu(o, "Menu_Langue", {});
    QMenu *h = menu(nullptr, "Menu_Aide", {"Aide_Index"});
    menu(h, "Menu_LangueAide", {"Aide_English", "Aide_Francais", "Aide_Deutsch"});
    h->addSeparator();
    h->addAction(Action("Aide_APropos"));
    ConstruireMenuLangue();
    AfficherFichiersRecents();
}

// Rebuilt from MenuLangues each time, so checks, enabled states and separators follow the current
// configuration. The group makes the language items exclusive, and each item captures its language
// by value.
void TMainForm::ConstruireMenuLangue()
{
    MenuLangue->clear();
    auto *groupe = new QActionGroup(MenuLangue);
    for (const rElementLangue &e : MenuLangues(*Config)) {
        QAction *a = MenuLangue->addAction(Q(e.Langue));
        a->setObjectName(Q("Langue_" + e.Langue));
        a->setCheckable(true);
        a->setChecked(e.Coche);
        a->setEnabled(e.Actif);
        a->setActionGroup(groupe);
        const std::string langue = e.Langue;
        connect(a, &QAction::triggered, this, [this, langue] { ChoisirLangue(langue); });
        if (e.SeparateurApres)
            MenuLangue->addSeparator();
    }
}

void TMainForm::CreerBarresOutils()
{
    // Pictures on the commands themselves: menus show them too. They are painted only when a
    // button or menu first shows them (all are our own: the desktop's icon theme costs a search
    // of its folders at start-up).
    for (const rCommande &c : TableCommandes())
        if (AIcone(c.Nom))
            Action(c.Nom)->setIcon(IconeCommande(c.Nom));
    for (const rBarre &b : Barres()) {
        // b.Nom + 8 skips the 8-character "Toolbar_" prefix for the bar's title: "Toolbar_Fichier"
        // gives "Fichier".
        QToolBar *t = new QToolBar(QString::fromLatin1(b.Nom + 8), this);
        t->setObjectName(b.Nom);
        t->setIconSize(QSize(18, 18));
        for (const char *n : b.Actions) {
            QAction *a = Action(n);
            t->addAction(a);
            // Only a QToolButton can carry a drop-down. Any other widget for the action gets no
            // extra setup.
            auto *bouton = qobject_cast<QToolButton *>(t->widgetForAction(a));
            if (!bouton)
                continue;
            const std::string nom = n;
            if (nom == "Fichier_Ouvrir") {
                bouton->setMenu(Menu("Menu_Recents"));
                // MenuButtonPopup lets the button itself run the action while its arrow opens the
                // menu.
                bouton->setPopupMode(QToolButton::MenuButtonPopup);
            } else if (nom == "Duree_Accord_Triolet_3") {
                // The tuplet button: the cursor beat's tuplet, the others in its drop-down.
                bouton->setObjectName("BT_Triolet");
                bouton->setMenu(Menu("Menu_Triolet"));
                bouton->setPopupMode(QToolButton::MenuButtonPopup);
            } else if (nom == "Duree_Note_Noire") {
                // The note duration button shows the cursor note's value.
                bouton->setObjectName("BT_DureeNote");
                auto *m = new QMenu(bouton);
                m->setObjectName("Menu_BoutonDureeNote");
                for (const char *d : {"Duree_Note_Ronde", "Duree_Note_Blanche", "Duree_Note_Noire",
                                      "Duree_Note_Croche", "Duree_Note_DCroche",
                                      "Duree_Note_TCroche", "Duree_Note_QCroche"})
                    m->addAction(Action(d));
                bouton->setMenu(m);
                bouton->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
        if (std::string(b.Nom) == "Toolbar_Tempo") {
            SpinEdit_Tempo = new QSpinBox(t);
            SpinEdit_Tempo->setObjectName("Lecture_Tempo"); // the patch's name: its hint
            // Range 8 to 300, starting from the score's tempo.
            SpinEdit_Tempo->setRange(8, 300);
            SpinEdit_Tempo->setValue(Doc.Partition().Tempo);
            SpinEdit_Tempo->setPrefix(QStringLiteral("\u2669 = "));
            t->addWidget(SpinEdit_Tempo);
            // Typing only changes the box; Enter, leaving it or its arrows store the value.
            SpinEdit_Tempo->setKeyboardTracking(false);
            // Clamps to the box's range and marks the score modified only when the value really
            // changes. This makes running it twice, from valueChanged and then editingFinished,
            // harmless.
            auto stocker = [this] {
                const int v = std::clamp(SpinEdit_Tempo->value(), 8, 300);
                if (v != Doc.Partition().Tempo) {
                    Doc.Partition().Tempo = v;
                    Doc.Partition().MarquerModifie();
                    Doc.Edite();
                }
            };
            connect(SpinEdit_Tempo, &QSpinBox::valueChanged, this, stocker);
            // Finishing the edit also hands the keys back to the hidden field.
            connect(SpinEdit_Tempo, &QSpinBox::editingFinished, this, [this, stocker] {
                stocker();
                Edit_Clavier->setFocus();
            });
        }
        // Pushed in the order of Barres(), so BarresOutils[k] is the bar for Barres()[k].
        BarresOutils.push_back(t);
        QAction *montrer = Action(b.Commande);
        montrer->setChecked(true);
        // The show/hide action follows the bar's real visibility, including when the bar is closed
        // from its own context menu.
        connect(t, &QToolBar::visibilityChanged, montrer, [montrer, t] {
            montrer->setChecked(t->isVisible());
        });
    }
    // Two rows that fit a 1280-pixel window: document, bars, markers, view, transport and
    // tempo above; durations, effects and dynamics below.
    for (const char *nom : {"Toolbar_Fichier", "Toolbar_Mesure", "Toolbar_Marker",
                            "Toolbar_Affichage", "Toolbar_Lecture", "Toolbar_Tempo", "",
                            "Toolbar_Duration", "Toolbar_NoteDuration", "Toolbar_Effets",
                            "Toolbar_Dynamic"}) {
        // The empty name marks where the second toolbar row begins.
        if (!*nom) {
            addToolBarBreak();
            continue;
        }
        for (QToolBar *t : BarresOutils)
            if (t->objectName() == QLatin1String(nom))
                addToolBar(Qt::TopToolBarArea, t);
    }
}

void TMainForm::CreerBarreEtat()
{
    QStatusBar *s = statusBar();
    // Each pane is a sunken label with a minimum width, added from left to right.
    auto pane = [s](const char *nom, int largeur) {
        auto *l = new QLabel(s);
        l->setObjectName(nom);
        l->setMinimumWidth(largeur);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        s->addWidget(l);
        return l;
    };
    RzStatusPane_NumMesure = pane("RzStatusPane_NumMesure", 80);
    RzStatusPane_Duree = pane("RzStatusPane_Duree", 110);
    RzStatusPane_DureeEtat = pane("RzStatusPane_DureeEtat", 110);
    RzStatusPane_Titre = pane("RzStatusPane_Titre", 200);
    auto *droite = new QWidget(s);
    auto *h = new QHBoxLayout(droite);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    RzStatusPane_Piste = new QToolButton(droite);
    RzStatusPane_Piste->setObjectName("RzStatusPane_Piste");
    RzStatusPane_Piste->setAutoRaise(true);
    h->addWidget(RzStatusPane_Piste);
    BT_PistePrec = new QToolButton(droite);
    BT_PistePrec->setObjectName("BT_PistePrec");
    BT_PistePrec->setText("<");
    h->addWidget(BT_PistePrec);
    // The eight buttons share one hint, which the patch gives to this group.
    auto *pistes = new QWidget(droite);
    pistes->setObjectName("BT_Piste");
    auto *hp = new QHBoxLayout(pistes);
    hp->setContentsMargins(0, 0, 0, 0);
    hp->setSpacing(2);
    h->addWidget(pistes);
    // Eight buttons for tracks 1 to 8. A click goes straight to AllerPiste with the 1-based number
    // and not through an action.
    for (int k = 0; k < 8; ++k) {
        BT_Piste[k] = new QToolButton(pistes);
        BT_Piste[k]->setObjectName(QString("BT_Piste%1").arg(k + 1));
        BT_Piste[k]->setText(QString::number(k + 1));
        BT_Piste[k]->setCheckable(true);
        hp->addWidget(BT_Piste[k]);
        connect(BT_Piste[k], &QToolButton::clicked, this, [this, k] { AllerPiste(k + 1); });
    }
    BT_PisteSuiv = new QToolButton(droite);
    BT_PisteSuiv->setObjectName("BT_PisteSuiv");
    BT_PisteSuiv->setText(">");
    h->addWidget(BT_PisteSuiv);
    s->addPermanentWidget(droite);
    // These go through Executer, so a click does nothing while the matching action is disabled.
    connect(BT_PistePrec, &QToolButton::clicked, this, [this] { Executer("Track_Previous"); });
    connect(BT_PisteSuiv, &QToolButton::clicked, this, [this] { Executer("Track_Next"); });
    connect(RzStatusPane_Piste, &QToolButton::clicked, this, [this] { Executer("Track_Properties"); });
}

// For 3 tracks with the cursor on track 2, buttons 1 to 3 are shown with button 2 checked, and
// both arrows are enabled. Tracks past the eighth have no button.
void TMainForm::ActualiserBarrePistes()
{
    const cPartition &p = Doc.Partition();
    const cPiste *t = p.PisteNumero(p.Curseur.NumPiste);
    RzStatusPane_Piste->setText(t ? QString("%1 : %2").arg(t->Index).arg(Q(t->Nom)) : QString());
    for (int k = 0; k < 8; ++k) {
        BT_Piste[k]->setVisible(k < p.NbPistes);
        BT_Piste[k]->setChecked(k + 1 == p.Curseur.NumPiste);
    }
    BT_PistePrec->setEnabled(p.Curseur.NumPiste > 1);
    BT_PisteSuiv->setEnabled(p.Curseur.NumPiste < p.NbPistes);
    const cInformations &i = *p.Informations;
    // The artist is shown, and the author stands in when the artist is empty. With both title and
    // that name empty the pane shows a single space.
    const std::string qui = !i.Artiste.empty() ? i.Artiste : i.Auteur;
    RzStatusPane_Titre->setText(
        (i.Titre.empty() && qui.empty()) ? QString(" ") : Q(i.Titre + " - " + qui));
}

// Stores or replaces the handler under the name and enables its action. Save is enabled only while
// the score is modified.
void TMainForm::EnregistrerCommande(const std::string &nom, FnCommande fn)
{
    Gestionnaires[nom] = std::move(fn);
    if (QAction *a = Action(nom))
        a->setEnabled(nom != "Fichier_Enregistrer" || Doc.Partition().Modifie);
}

// Runs a command only if its action exists and is enabled, as a click would.
void TMainForm::Executer(const std::string &nom)
{
    QAction *a = Action(nom);
    if (a && a->isEnabled())
        a->trigger();
}

// Appended at the end. ToucheAppuyee tries the handlers from the last added to the first.
void TMainForm::AjouterGestionnaireTouches(FnTouche fn) { GestionnairesTouches.push_back(std::move(fn)); }

void TMainForm::AjouterEtats(FnEtats fn) { Etats.push_back(std::move(fn)); }

// The window's own commands first, then each module's. A later registration under the same name
// replaces the earlier handler.
void TMainForm::EnregistrerGestionnaires()
{
    EnregistrerCommandesFenetre();
    EnregistrerCommandesFichier(*this);
    EnregistrerCommandesCurseur(*this);
    EnregistrerCommandesEdition(*this);
    EnregistrerCommandesSaisie(*this);
    EnregistrerCommandesEffets(*this);
    EnregistrerCommandesAffichage(*this);
    EnregistrerCommandesImpression(*this);
    EnregistrerCommandesLecture(*this);
    EnregistrerCommandesMIDI(*this);
    EnregistrerCommandesConfig(*this);
    EnregistrerCommandesAccords(*this);
    EnregistrerCommandesASCII(*this);
    EnregistrerCommandesFichiersAnciens(*this);
    EnregistrerCommandesMixage(*this);
    EnregistrerCommandesOutils(*this);
}

// The window's own commands: its toolbars and the split pane.
void TMainForm::EnregistrerCommandesFenetre()
{
    // Adapts a handler without arguments to the tagged form, and the tag is ignored.
    auto cmd = [this](const char *nom, std::function<void()> f) {
        EnregistrerCommande(nom, [f](int) { f(); });
    };
    cmd("Affichage_PermuterVue", [this] {
        // Moving the second pane to index 0 swaps the two panes.
        RzSizePanel_H->insertWidget(0, RzSizePanel_H->widget(1));
    });
    for (std::size_t k = 0; k < Barres().size(); ++k) {
        QToolBar *t = BarresOutils[k];
        const char *nom = Barres()[k].Commande;
        // The action is checkable, so its checked state has already toggled when the handler runs.
        // The bar's visibility follows it.
        EnregistrerCommande(nom, [this, nom, t](int) { t->setVisible(Action(nom)->isChecked()); });
    }
    cmd("Affichage_ToolBar_All", [this] { for (QToolBar *t : BarresOutils) t->setVisible(true); });
    cmd("Affichage_ToolBar_Aucune", [this] { for (QToolBar *t : BarresOutils) t->setVisible(false); });
    // Restores the layout captured in the constructor, then shows every bar. visibilityChanged
    // then updates the show/hide checks.
    cmd("Affichage_ToolBar_PosParDefaut", [this] {
        restoreState(DispositionParDefaut);
        for (QToolBar *t : BarresOutils)
            t->setVisible(true);
    });
}

void TMainForm::AppliquerTextesPrincipal()
{
    // After the texts are applied, each action's tooltip is rebuilt from its caption. For example,
    // "Open..." with the shortcut Ctrl+O gives "Open (Ctrl+O)".
    AppliquerTextesFenetre(this, PositionsPrincipal(), false);
    // Tool buttons show their picture with the caption as tooltip (the hint stays in the
    // status bar).
    for (const rCommande &c : TableCommandes())
        if (QAction *a = Action(c.Nom)) {
            QString legende = a->text();
            legende = SansAccelerateur(legende);
            if (legende.endsWith("..."))
                legende.chop(3);
            if (!a->shortcut().isEmpty())
                legende += " (" + a->shortcut().toString(QKeySequence::NativeText) + ")";
            a->setToolTip(legende);
        }
    // The status bar's arrows keep their faces; the patch gives their hints.
    BT_PistePrec->setToolTip(BT_PistePrec->text());
    BT_PisteSuiv->setToolTip(BT_PisteSuiv->text());
    BT_PistePrec->setText("<");
    BT_PisteSuiv->setText(">");
    AfficherFichiersRecents();
    MettreAJourTitre();
    ActualiserBarrePistes();
}

// The configuration changes first, then the texts are reapplied, the language menu is rebuilt so
// that its check moves, and the view is redrawn with the new translations.
void TMainForm::ChoisirLangue(const std::string &langue)
{
    ChangerLangue(*Config, langue);
    AppliquerTextesPrincipal();
    ConstruireMenuLangue();
    VuePartition->ActualiserTout();
}

void TMainForm::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // The rest runs only on the first show.
    if (!PremiereActivation)
        return;
    PremiereActivation = false;
    Edit_Clavier->setFocus();
    Action("Lecture_Metronome")->setChecked(Config->Metronome);
    Action("Lecture_CountDown")->setChecked(Config->CountDown);
    const QString dossier = CheminQt(Config->Repertoire);
    // An empty folder setting, or one that cannot be entered, falls back to the program's folder.
    if (Config->Repertoire.empty() || !QDir::setCurrent(dossier))
        QDir::setCurrent(CheminQt(RepertoireProgramme()));
    VuePartition->ActualiserTout();
    ActualiserCommandes();
}

void TMainForm::ToucheAppuyee(int touche, Qt::KeyboardModifiers m, const QString &texte)
{
    // Enter and Escape from the tempo box only bring the focus back to the keyboard field.
    if ((touche == Qt::Key_Return || touche == Qt::Key_Enter || touche == Qt::Key_Escape) &&
        SpinEdit_Tempo->hasFocus()) {
        Edit_Clavier->setFocus();
        return;
    }
    // The first handler that returns true takes the key. A key that no handler takes is dropped.
    for (auto i = GestionnairesTouches.rbegin(); i != GestionnairesTouches.rend(); ++i)
        if ((*i)(touche, m, texte))
            return;
}

// ------------------------------------------------------------ refreshes

void TMainForm::ActualiserAffichage()
{
    if (VuePartition)
        VuePartition->ActualiserTout();
}

void TMainForm::EtatEnregistrer(bool actif)
{
    // Saved (or freshly opened): the copy of unsaved work has nothing left to keep.
    if (!actif && Recuperation)
        Recuperation->Supprimer();
    // Save is enabled only when it is asked for and a handler for it is registered.
    if (QAction *a = Action("Fichier_Enregistrer"))
        a->setEnabled(actif && Gestionnaires.count("Fichier_Enregistrer"));
}

// Without a configuration there are no defaults and the result is null.
const cInformations *TMainForm::InformationsParDefaut() { return Config ? &Config->DefInfo : nullptr; }

// For n = 3 this is the translated track word followed by " 3".
std::string TMainForm::NomPisteParDefaut(int n) { return T("Gene-Piste") + " " + std::to_string(n); }

// tout redraws the whole view. Otherwise only the cursor's bar is redrawn. Command states and the
// track bar are always refreshed.
void TMainForm::Actualiser(bool tout)
{
    if (tout)
        VuePartition->ActualiserTout();
    else
        VuePartition->ActualiserMesure(Doc.Partition().Curseur.MesurePiste);
    ActualiserCommandes();
    ActualiserBarrePistes();
}

// Order matters: the selection and a pending digit are cleared and the cursor is placed again
// before the redraw. The score is then marked modified and the document is told of the edit.
void TMainForm::FinEdition(bool tout)
{
    cPartition &p = Doc.Partition();
    p.EffacerSelection();
    p.AttenteChiffre = false;
    p.PositionCurseur(p.Curseur);
    Actualiser(tout);
    p.MarquerModifie();
    Doc.Edite();
}

// States come from the score, whether the view is playing, and whether the clipboard holds any
// bars. The checked state is set only when the entry carries one and the action is checkable. The
// registered Etats callbacks run last.
void TMainForm::ActualiserCommandes()
{
    for (const rEtatCommande &e :
         EtatsCommandes(Doc.Partition(), VuePartition->Affichage.LectureEnCours,
                        Doc.PressePapiers().NbMesures > 0)) {
        QAction *a = Action(e.Nom);
        if (!a)
            continue;
        // A command whose operation is not built yet stays disabled.
        a->setEnabled(e.Actif && Gestionnaires.count(e.Nom));
        if (e.ACoche && a->isCheckable())
            a->setChecked(e.Coche);
    }
    for (const FnEtats &f : Etats)
        f(*this);
}



// Moves the cursor to the track with this 1-based number, then redraws fully.
void TMainForm::AllerPiste(int numero)
{
    DeplacerPiste(Doc.Partition(), eMouvementPiste::Numero, VuePartition->Affichage.VueMultipiste,
                  numero);
    Actualiser(true);
}

void TMainForm::closeEvent(QCloseEvent *e)
{
    // Declining the save question keeps the window open.
    if (!DemanderEnregistrement()) {
        e->ignore();
        return;
    }
    if (Doc.EnLecture())
        Doc.ArreterLecture();
    Recuperation->Supprimer(); // a clean exit leaves nothing to recover
    e->accept();
}

void TMainForm::EnregistrerEtat()
{
    // The panel height is kept only while the splitter has both panes.
    const QList<int> tailles = RzSizePanel_H->sizes();
    if (tailles.size() > 1)
        Config->RzSizePanel_H_Height = tailles[1];
    const std::string etat = saveState().toBase64().toStdString();
    EnregistrerConfig();
    cFichierIni ini;
    const std::string chemin = CheminConfiguration();
    // The file is loaded after EnregistrerConfig, so the toolbar state is added to what that call
    // wrote rather than to older content.
    ini.Charger(chemin);
    ini.EcrireChaine("ToolBars", "State", etat);
    ini.Enregistrer(chemin);
}

// Paths cross between std::string and QString as UTF-8 in both directions.
QString CheminQt(const std::string &chemin) { return QString::fromUtf8(chemin.c_str()); }

std::string CheminDepuisQt(const QString &chemin) { return chemin.toUtf8().toStdString(); }
