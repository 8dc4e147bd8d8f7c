/*
 * A non-modal tool window lists the entries of a MIDI file as checkable items and runs the import
 * functions on the checked ones. One window at a time is tracked, and Ouvrir reuses it. Each
 * action reopens the file from CheminFichier through a local cLectureMIDI, so no file stays open
 * between clicks. Step 1 writes the header into the current score and keeps the later tempo
 * changes in Tempos, which step 3 hands to ImporterPiste; loading another file clears them. The
 * quick import builds a fresh score and replaces the document unless the file was refused as
 * damaged.
 */
#include "midifile/ui/DlgMIDIImport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/ui/Main.h"
#include "config/uPatch.h"
#include "config/uTextesFenetres.h"
#include "config/ui/DlgMyMsg.h"
#include "config/ui/uAppliquerTextesUI.h"
#include "config/ui/uTexteUI.h"
#include "midifile/uSMF.h"
#include "model/uPartition.h"
#include "playback/ui/uLectureUI.h"
#include "tools/ui/DlgAttenteJauge.h"

namespace {
// A QPointer becomes null once the window is destroyed, which WA_DeleteOnClose does when the
// window closes, so Instance never returns a dangling pointer.
QPointer<TFMIDIImport> FenetreCourante;

// Index k matches the radio button order and the picture ImageNote(k), so index 1 is the 60-tick
// default of both groups.
constexpr int Grilles[4] = {30, 60, 120, 240}; // sixteenth, eighth, quarter, half
constexpr const char *NomsP[4] = {"CQuantizeP16", "CQuantizeP8", "CQuantizeP4", "CQuantizeP2"};
constexpr const char *NomsD[4] = {"CQuantizeD16", "CQuantizeD8", "CQuantizeD4", "CQuantizeD2"};
// The size Agrandir restores after Reduire has fixed a small one.
constexpr int LargeurNormale = 502, HauteurNormale = 334;

// The wait cursor is restored when the scope ends, so every early return in Etape3 gives the
// normal cursor back.
struct rSablier {
    rSablier() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~rSablier() { QApplication::restoreOverrideCursor(); }
    rSablier(const rSablier &) = delete;
    rSablier &operator=(const rSablier &) = delete;
};

// The picture of a grid value: a note with 2, 1 or no flags, or a hollow half note.
QPixmap ImageNote(int k)
{
    QPixmap pm(18, 26);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The ink comes from the palette's window text colour, so the picture follows the current
    // theme.
    const QColor encre = QApplication::palette().color(QPalette::WindowText);
    p.setPen(QPen(encre, 1.4));
    p.setBrush(k == 3 ? Qt::NoBrush : QBrush(encre));
    // The head is drawn in a rotated frame that is then restored, so the stem and flags use plain
    // pixel coordinates.
    p.save();
    p.translate(6, 20);
    p.rotate(-20);
    p.drawEllipse(QRectF(-4.5, -3, 9, 6));
    p.restore();
    p.drawLine(QPointF(10, 19), QPointF(10, 3));
    // Flags are stacked 5 pixels apart down the stem: k = 0 draws curves starting at y 3 and 8.
    const int drapeaux = k == 0 ? 2 : (k == 1 ? 1 : 0);
    for (int d = 0; d < drapeaux; ++d) {
        QPainterPath c;
        c.moveTo(10, 3 + d * 5);
        c.cubicTo(12, 7 + d * 5, 17, 8 + d * 5, 14, 14 + d * 5);
        // The brush is cleared so the flag curve is stroked as a line rather than filled with the
        // head's brush.
        p.setBrush(Qt::NoBrush);
        p.drawPath(c);
    }
    return pm;
}

// Each of the four radio buttons gets a flat picture button next to it that checks it on click,
// and the QButtonGroup keeps the four exclusive; `defaut` indexes the button checked at the start.
QGroupBox *GroupeGrille(QWidget *parent, const QString &titre, const char *const noms[4],
                        QRadioButton *boutons[4], int defaut)
{
    auto *g = new QGroupBox(titre, parent);
    auto *l = new QHBoxLayout(g);
    auto *groupe = new QButtonGroup(g);
    for (int k = 0; k < 4; ++k) {
        boutons[k] = new QRadioButton(g);
        boutons[k]->setObjectName(noms[k]);
        groupe->addButton(boutons[k]);
        auto *image = new QToolButton(g);
        image->setObjectName(QString(noms[k]) + "_Image");
        image->setAutoRaise(true);
        image->setIcon(QIcon(ImageNote(k)));
        image->setIconSize(QSize(18, 26));
        QRadioButton *b = boutons[k];
        // The lambda's context object is the radio button itself, so the connection ends with it.
        QObject::connect(image, &QToolButton::clicked, b, [b] { b->setChecked(true); });
        l->addWidget(boutons[k]);
        l->addWidget(image);
    }
    boutons[defaut]->setChecked(true);
    return g;
}

// The grid of the first checked button; 60 only when none is checked, which the default check in
// GroupeGrille prevents.
int GrilleChoisie(QRadioButton *const boutons[4])
{
    for (int k = 0; k < 4; ++k)
        if (boutons[k]->isChecked())
            return Grilles[k];
    return 60;
}

QPushButton *Bouton(QWidget *parent, const char *nom, const char *texte, const char *aide = nullptr)
{
    auto *b = new QPushButton(QString::fromUtf8(texte), parent);
    b->setObjectName(nom);
    if (aide)
        b->setToolTip(QString::fromUtf8(aide));
    // With autoDefault off, a button that has focus does not become the dialog's default button.
    b->setAutoDefault(false);
    return b;
}

// Line `ligne` of the dialog's text section: 1 prefixes the title, 2 reports an unknown format, 3
// reports that no entry is checked.
std::string Section(int ligne) { return TexteEntreGuillemets("DLG300_IMPM_000", ligne); }

std::string NomFichier(const std::string &chemin)
{
    // Either slash counts as a separator; a path without one is returned whole, and one ending in
    // a slash gives an empty name.
    const std::size_t barre = chemin.find_last_of("/\\");
    return barre == std::string::npos ? chemin : chemin.substr(barre + 1);
}
} // namespace

TFMIDIImport *TFMIDIImport::Instance() { return FenetreCourante.data(); }

TFMIDIImport *TFMIDIImport::Ouvrir(TMainForm &f, const std::string &chemin)
{
    // An open window is reused for the new file instead of a second one being made.
    TFMIDIImport *w = FenetreCourante.data();
    const bool nouvelle = w == nullptr;
    if (nouvelle)
        w = new TFMIDIImport(f);
    std::string cle;
    int format = -1;
    if (!w->ChargerFichier(chemin, cle, &format)) {
        // ChargerFichier sets a format only when the file opened but had an unknown format, so the
        // -1 left otherwise selects the keyed message.
        if (format >= 0)
            MyMsg(Traduction("Dlg-Erreur"),
                  RemplacerParam(RemplacerPourcentS(Section(2), 1), std::to_string(format)),
                  MsgErreur, DefOK, BtOK);
        else
            MyMsgCle("Dlg-Erreur", cle, MsgErreur, DefOK, BtOK);
        // A window that already existed keeps its previous file, because ChargerFichier changes
        // nothing before it succeeds, and is returned.
        if (nouvelle)
            delete w;
        return nouvelle ? nullptr : w;
    }
    // Registered only after a successful load, so a window deleted on failure never becomes
    // current.
    FenetreCourante = w;
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

TFMIDIImport::TFMIDIImport(TMainForm &f)
    : QDialog(&f, Qt::Tool | Qt::WindowStaysOnTopHint), F(f)
{
    setObjectName("TFMIDIImport");
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *principal = new QVBoxLayout(this);
    principal->setContentsMargins(4, 4, 4, 4);
    Contenu = new QWidget(this);
    principal->addWidget(Contenu);
    // This button sits outside Contenu, so it stays visible when Reduire hides everything else.
    BT_Expand = Bouton(this, "BT_Expand", "Show Window");
    BT_Expand->hide();
    principal->addWidget(BT_Expand);

    auto *cadre = new QHBoxLayout(Contenu);
    cadre->setContentsMargins(0, 0, 0, 0);

    // Left: the tracks.
    auto *gauche = new QVBoxLayout;
    auto *lb = new QLabel("MIDI tracks :", Contenu);
    lb->setObjectName("LB_Pistes");
    ListePistes = new QListWidget(Contenu);
    ListePistes->setObjectName("ListePistes");
    lb->setBuddy(ListePistes);
    gauche->addWidget(lb);
    gauche->addWidget(ListePistes, 1);
    auto *coches = new QHBoxLayout;
    QPushButton *tout = Bouton(Contenu, "BT_CheckAll", "All", "Select all tracks");
    QPushButton *rien = Bouton(Contenu, "BT_UnCkeckAll", "None", "Unselect all tracks");
    QPushButton *jouer = Bouton(Contenu, "BT_Play", "Play", "Play the selected tracks");
    QPushButton *stop = Bouton(Contenu, "BT_Stop", "Stop", "Stop");
    for (QPushButton *b : {tout, rien, jouer, stop})
        coches->addWidget(b);
    gauche->addLayout(coches);
    QPushButton *ouvrir = Bouton(Contenu, "BT_Ouvrir", "Open...", "Open another file...");
    gauche->addWidget(ouvrir);
    cadre->addLayout(gauche, 1);

    // Right: the imports and their options.
    auto *droite = new QVBoxLayout;
    QPushButton *rapide = Bouton(Contenu, "VT_QuickImport", "Import !");
    QFont gras = rapide->font();
    gras.setBold(true);
    rapide->setFont(gras);
    droite->addWidget(rapide);
    auto *etapes = new QHBoxLayout;
    QPushButton *e1 = Bouton(Contenu, "BT_TimeSignatureMap", "1", "Import Title and Time Signature Changes.");
    QPushButton *e2 = Bouton(Contenu, "BT_AddTrack", "2", "Add a Track in Plectorium...");
    QPushButton *e3 = Bouton(Contenu, "BT_Import", "3",
                             "Import the Selected Track(s) on the Current Track in Plectorium.");
    for (QPushButton *b : {e1, e2, e3})
        etapes->addWidget(b);
    droite->addLayout(etapes);
    droite->addWidget(GroupeGrille(Contenu, " Chord Position Round ", NomsP, PositionP, 1));
    droite->addWidget(GroupeGrille(Contenu, " Note Duration Round ", NomsD, DureeD, 1));
    CB_OptionsTranspose = new QCheckBox("Transpose to the lower octave", Contenu);
    CB_OptionsTranspose->setObjectName("CB_OptionsTranspose");
    CB_TwoChannels = new QCheckBox("Use 2 channels per track", Contenu);
    CB_TwoChannels->setObjectName("CB_TwoChannels");
    droite->addWidget(CB_OptionsTranspose);
    droite->addWidget(CB_TwoChannels);
    // Kept hidden: neither option does anything.
    auto *options = new QGroupBox(" Option ", Contenu);
    options->setObjectName("GB_Option");
    auto *lo = new QVBoxLayout(options);
    lo->addWidget(new QCheckBox("Place Notes out of tune", options));
    lo->addWidget(new QCheckBox("Import Lyrics as Texts", options));
    options->hide();
    droite->addWidget(options);
    droite->addStretch(1);
    auto *bas = new QHBoxLayout;
    QPushButton *reduire = Bouton(Contenu, "BT_Reduce", "Hide Window");
    QPushButton *fermer = Bouton(Contenu, "BT_Close", "&Close");
    bas->addWidget(reduire);
    bas->addStretch(1);
    bas->addWidget(fermer);
    droite->addLayout(bas);
    cadre->addLayout(droite);

    // Its close button keeps the form's name and takes the shared "Close" caption.
    std::vector<rPositionTexte> textes = PositionsDialogue({"DLG_IMPM_000", "DLG300_IMPM_000"});
    textes.push_back({"DLG_000", 7, "BT_Close", eGenreTexte::Legende});
    AppliquerTextesFenetre(this, textes, true);

    connect(tout, &QPushButton::clicked, this, [this] { CocherTout(true); });
    connect(rien, &QPushButton::clicked, this, [this] { CocherTout(false); });
    connect(jouer, &QPushButton::clicked, this, [this] { Jouer(); });
    connect(stop, &QPushButton::clicked, this, [this] { Arreter(); });
    connect(ouvrir, &QPushButton::clicked, this, [this] { OuvrirAutre(); });
    connect(rapide, &QPushButton::clicked, this, [this] { ImportRapide(); });
    connect(e1, &QPushButton::clicked, this, [this] { Etape1(); });
    connect(e2, &QPushButton::clicked, this, [this] { Etape2(); });
    connect(e3, &QPushButton::clicked, this, [this] { Etape3(); });
    connect(reduire, &QPushButton::clicked, this, [this] { Reduire(); });
    connect(BT_Expand, &QPushButton::clicked, this, [this] { Agrandir(); });
    connect(fermer, &QPushButton::clicked, this, [this] { close(); });

    resize(LargeurNormale, HauteurNormale);
}

TFMIDIImport::~TFMIDIImport()
{
    // Only the current window clears the pointer, so deleting another instance leaves it in place.
    if (FenetreCourante == this)
        FenetreCourante = nullptr;
}

std::string TFMIDIImport::TextePiste() const { return Traduction("Gene-Piste"); }

bool TFMIDIImport::ChargerFichier(const std::string &chemin, std::string &cle, int *formatInconnu)
{
    // The file closes when `f` leaves scope; only the entry list is kept.
    cLectureMIDI f;
    if (!f.Ouvrir(chemin, cle))
        return false;
    bool inconnu = false;
    std::vector<rEntreeMIDI> v = ListerEntreesMIDI(f, TextePiste(), &inconnu);
    if (inconnu) {
        // The format is written only in the unknown-format case, which tells callers which message
        // to show.
        if (formatInconnu)
            *formatInconnu = f.Format;
        cle = "MidiImp-FormatMIDINonReconnu";
        return false;
    }
    CheminFichier = chemin;
    ListeEntrees = std::move(v);
    // Tempo changes read by step 1 belonged to the previous file.
    Tempos.clear();
    ListePistes->clear();
    for (const rEntreeMIDI &e : ListeEntrees) {
        auto *item = new QListWidgetItem(VersQt(e.Nom), ListePistes);
        // Every entry starts checked.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    std::string prefixe = Section(1);
    // An empty section line falls back to the general import caption.
    if (prefixe.empty())
        prefixe = Traduction("Fichier-ImportMIDI");
    setWindowTitle(VersQt(prefixe) + " - " + QString::fromUtf8(chemin.c_str()));
    return true;
}

void TFMIDIImport::CocherTout(bool coche)
{
    for (int k = 0; k < ListePistes->count(); ++k)
        ListePistes->item(k)->setCheckState(coche ? Qt::Checked : Qt::Unchecked);
}

std::vector<int> TFMIDIImport::Cochees() const
{
    // The indexes are ascending and index ListeEntrees directly, because the items were created in
    // the same order as the entries.
    std::vector<int> v;
    for (int k = 0; k < ListePistes->count(); ++k)
        if (ListePistes->item(k)->checkState() == Qt::Checked)
            v.push_back(k);
    return v;
}

rOptionsImportMIDI TFMIDIImport::Options() const
{
    // Progression stays empty here; the callers that show a gauge set it.
    rOptionsImportMIDI o;
    o.GrilleP = GrilleChoisie(PositionP);
    o.GrilleD = GrilleChoisie(DureeD);
    o.Transposer = CB_OptionsTranspose->isChecked();
    o.DeuxCanaux = CB_TwoChannels->isChecked();
    return o;
}

bool TFMIDIImport::VerifierCochees()
{
    if (!Cochees().empty())
        return true;
    MyMsg(Traduction("Dlg-Erreur"), Section(3), MsgErreur, DefOK, BtOK);
    return false;
}

void TFMIDIImport::SignalerResultat()
{
    // A refusal is reported rather than the measure-limit warning when both apply; the warning
    // carries MaxMesures as its parameter.
    if (!Resultat.Cle.empty())
        MyMsgCle("Dlg-Erreur", Resultat.Cle, MsgErreur, DefOK, BtOK);
    else if (Resultat.MesuresMax)
        MyMsgCle("Dlg-Avertissement", CleMesuresMaxMIDI, MsgAvertissement, DefOK, BtOK,
                 std::to_string(MaxMesures));
}

void TFMIDIImport::Jouer()
{
    if (!VerifierCochees())
        return;
    TLecture *l = TLecture::Instance();
    // Without a player, or when the file cannot be reopened, nothing plays and nothing is
    // reported.
    if (!l)
        return;
    cLectureMIDI f;
    std::string cle;
    if (!f.Ouvrir(CheminFichier, cle))
        return;
    int tempo = 0;
    const std::vector<rEvtApercu> v = EvenementsApercu(f, ListeEntrees, Cochees(), tempo);
    std::vector<rEvtEchantillon> evts;
    evts.reserve(v.size());
    // Each preview event is copied field by field into the engine's sample record, in the order
    // EvenementsApercu returned them.
    for (const rEvtApercu &e : v)
        evts.push_back({e.Temps, e.Statut, e.D1, e.D2});
    l->Moteur().JouerApercu(evts, tempo);
}

void TFMIDIImport::Arreter()
{
    // The preview engine and the document's own playback are both stopped, so any sound running
    // when an action starts is cut.
    if (TLecture *l = TLecture::Instance())
        l->Moteur().Arreter();
    if (F.Document().EnLecture())
        F.Document().ArreterLecture();
}

void TFMIDIImport::OuvrirAutre()
{
    if (!F.ChoisirFichier)
        return;
    const QString choisi = F.ChoisirFichier(false, QString(), QStringLiteral("MIDI (*.mid)"));
    if (choisi.isEmpty())
        return;
    // The preview of the current file is stopped before loading; if the load fails the current
    // file and its list stay.
    Arreter();
    std::string cle;
    int format = -1;
    if (!ChargerFichier(CheminDepuisQt(choisi), cle, &format)) {
        if (format >= 0)
            MyMsg(Traduction("Dlg-Erreur"),
                  RemplacerParam(RemplacerPourcentS(Section(2), 1), std::to_string(format)),
                  MsgErreur, DefOK, BtOK);
        else
            MyMsgCle("Dlg-Erreur", cle, MsgErreur, DefOK, BtOK);
    }
}

bool TFMIDIImport::ImportRapide()
{
    if (!VerifierCochees())
        return false;
    Arreter();
    // A false answer means the user gave up at the save prompt, so the open score is left
    // untouched.
    if (!F.DemanderEnregistrement())
        return false;
    cLectureMIDI f;
    std::string cle;
    if (!f.Ouvrir(CheminFichier, cle)) {
        MyMsgCle("Dlg-Erreur", cle, MsgErreur, DefOK, BtOK);
        return false;
    }
    auto p = std::make_unique<cPartition>();
    // The interface is attached only while Nouveau runs, so the score is detached from the window
    // during the import.
    p->Interface = &F;
    p->Nouveau();
    p->Interface = nullptr;
    {
        // The cursor and the gauge are destroyed at the end of this block, before any message box
        // is shown.
        rSablier s;
        TFAttenteJauge jauge(&F, Traduction("MidiImp-OptimisationPlacementDoigts"));
        rOptionsImportMIDI o = Options();
        o.Progression = [&jauge](int etape) { jauge.Avancer(etape); };
        Resultat = ImportRapideMIDI(*p, f, NomFichier(CheminFichier), ListeEntrees, Cochees(), o,
                                    TextePiste());
    }
    // Only this key discards the new score; another refusal key still replaces the document and is
    // reported afterwards.
    if (Resultat.Cle == CleErreurMIDI) {
        // A file that asks for more than it may is refused whole: the score stays.
        SignalerResultat();
        return false;
    }
    p->Vierge = false;
    p->Modifie = true;
    F.Document().Remplacer(std::move(p));
    F.ApresNouvellePartition();
    F.FinEdition(true);
    SignalerResultat();
    return true;
}

void TFMIDIImport::Etape1()
{
    // No checked entry is needed, because only the first track's header is read.
    Arreter();
    cLectureMIDI f;
    std::string cle;
    if (!f.Ouvrir(CheminFichier, cle)) {
        MyMsgCle("Dlg-Erreur", cle, MsgErreur, DefOK, BtOK);
        return;
    }
    // Edits made from the window count as one command each (undo follows the command hooks).
    F.Document().DebutCommande("Fichier_Import_MIDI");
    cPartition &p = F.Partition();
    // The tempo changes are kept for step 3, which places them while converting.
    Tempos = ImporterEnteteMIDI(p, f, NomFichier(CheminFichier));
    F.FinEdition(true);
    F.Document().FinCommande("Fichier_Import_MIDI");
    F.MettreAJourTitre();
}

void TFMIDIImport::Etape2() { F.Executer("Track_Insert"); }

bool TFMIDIImport::Etape3()
{
    if (!VerifierCochees())
        return false;
    rSablier s;
    Arreter();
    cLectureMIDI f;
    std::string cle;
    if (!f.Ouvrir(CheminFichier, cle)) {
        MyMsgCle("Dlg-Erreur", cle, MsgErreur, DefOK, BtOK);
        return false;
    }
    F.Document().DebutCommande("Fichier_Import_MIDI");
    cPartition &p = F.Partition();
    // The entries go into the track at the cursor; if there is none, the open command is closed
    // and nothing changes.
    cPiste *piste = p.PisteNumero(p.Curseur.NumPiste);
    if (!piste) {
        F.Document().FinCommande("Fichier_Import_MIDI");
        return false;
    }
    {
        TFAttenteJauge jauge(&F, Traduction("MidiImp-OptimisationPlacementDoigts"));
        rOptionsImportMIDI o = Options();
        o.Progression = [&jauge](int etape) { jauge.Avancer(etape); };
        // The flag is set only around the conversion and cleared straight after it.
        p.EnChargement = true;
        // Tempos is empty when step 1 has not run since the file was loaded, so no later tempo
        // changes are placed then.
        Resultat = ImporterPiste(p, *piste, f, ListeEntrees, Cochees(), o, Tempos, TextePiste());
        p.EnChargement = false;
    }
    // The conversion rewrites the track's measures, so they are indexed again before the edit
    // ends.
    p.IndexerMesures();
    F.FinEdition(true);
    F.Document().FinCommande("Fichier_Import_MIDI");
    // Clearing the checks makes the entries for the next track be chosen anew.
    CocherTout(false);
    SignalerResultat();
    return true;
}

void TFMIDIImport::Reduire()
{
    Contenu->hide();
    BT_Expand->show();
    // setFixedSize sets both the minimum and the maximum size, which Agrandir must lift before
    // resizing.
    setFixedSize(100, 30);
}

void TFMIDIImport::Agrandir()
{
    BT_Expand->hide();
    Contenu->show();
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(LargeurNormale, HauteurNormale);
}

void TFMIDIImport::closeEvent(QCloseEvent *e)
{
    // Playback is stopped first, so a preview does not go on after the window closes and is
    // deleted.
    Arreter();
    QDialog::closeEvent(e);
}
