/*
 * Runs a three-page preferences dialog (general, display, printing) that edits copies of the
 * configuration's settings and writes back only the pages the user changed. Static tables tie each
 * setting key to a member of TParamEcran or TZoneImpression. The key is also the control's object
 * name, so building, loading (Charger*), reading (Lire*) and applying (Appliquer*) walk the same
 * tables and find controls by name. The Chargement flag stops programmatic loading from marking a
 * page in Change. Edits, sliders, switches, combos and the font and colour buttons do mark it.
 * accept reads every changed page before applying any; "Look" and "Preview" apply early and reject
 * restores what they applied; PreferencesOuvertes keeps a second window from opening.
 */
#include "config/ui/DlgPref.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>
#include <string_view>

#include "app/ui/Main.h"
#include "config/uConfig.h"
#include "config/uPatch.h"
#include "config/uTextesFenetres.h"
#include "config/ui/DlgMyMsg.h"
#include "config/ui/uAppliquerTextesUI.h"
#include "config/ui/uTexteUI.h"
#include "display/ui/uDessinPartition.h"
#include "model/uConstantes.h"

namespace {

// A number field of the display page: its key, its member, its range and the value an empty
// field takes.
struct rChampEcran {
    // Cle is both the control's object name and the setting's key. Texte is the built-in caption,
    // which stays when no patch text replaces it.
    const char *Cle, *Texte;
    // Pointer to the int member the field edits, so one loop loads and reads every field through
    // p.*Membre.
    int TParamEcran::*Membre;
    // LireAffichage rejects a typed value outside Min..Max. An empty field stores Vide with no
    // error: an empty "EspLignes" becomes 10.
    int Min, Max, Vide;
};
// The order of this table is the row order of the display page's form and the order in which
// fields are checked when read.
const rChampEcran ChampsEcran[] = {
    {"MargeGaucheLignes", "Left margin", &TParamEcran::MargeGaucheLignes, 0, 400, 25},
    {"MargeDroiteLignes", "Right margin", &TParamEcran::MargeDroiteLignes, 0, 400, 25},
    {"EspLignes", "String spacing", &TParamEcran::EspLignes, 4, 40, 10},
    {"EspPortees", "Staff spacing", &TParamEcran::EspPortees, 0, 600, 102},
    {"EspDiagAc", "Diagram position", &TParamEcran::EspDiagAc, 0, 300, 20},
    {"EspNomAc", "Chord name position", &TParamEcran::EspNomAc, 0, 300, 18},
    {"EspTexte", "Text position", &TParamEcran::EspTexte, 0, 300, 31},
    {"EpCroches", "Beam thickness", &TParamEcran::EpCroches, 1, 10, 3},
};

// Like rChampEcran, for the printing page, but the member is a double. A fractional value is shown
// through Arrondi, and once the page is read it is replaced by the typed whole number.
struct rChampImp {
    const char *Cle, *Texte;
    double TZoneImpression::*Membre;
    int Min, Max, Vide;
};
// These fields take four digits, so the 1000 mm limit of width and height can be typed; the
// margins accept 0 to 100.
const rChampImp ChampsImp[] = {
    {"MargeHautePart", "Top margin (mm)", &TZoneImpression::MargeHautePart, 0, 100, 15},
    {"MargeBassePart", "Bottom margin (mm)", &TZoneImpression::MargeBassePart, 0, 100, 10},
    {"MargeGaucheLignes_Prt", "Left margin (mm)", &TZoneImpression::MargeGaucheLignes, 0, 100, 10},
    {"MargeDroiteLignes_Prt", "Right margin (mm)", &TZoneImpression::MargeDroiteLignes, 0, 100, 10},
    {"Largeur_Prt", "Width (mm)", &TZoneImpression::Largeur_Prt, 10, 1000, 100},
    {"Hauteur_Prt", "Height (mm)", &TZoneImpression::Hauteur_Prt, 10, 1000, 100},
};

// A setting shown by the window: its key, its caption and the field it edits.
template <class Valeur, class Classe> struct rReglage {
    // One table entry: key, built-in caption and member pointer; the aliases below fix the value
    // type and the parameter structure it belongs to.
    const char *Cle, *Texte;
    Valeur Classe::*Membre;
};
using rPoliceEcran = rReglage<TMyFont, TParamEcran>;
// Each key names the BT_ and LB_ controls made by BoutonPolice and the Polices entry that holds
// the font while the window is open.
const rPoliceEcran PolicesEcran[] = {
    {"FontNotes", "Notes", &TParamEcran::FontNotes},
    {"FontAcc", "Chord names", &TParamEcran::FontAcc},
    {"FontTxt", "Texts", &TParamEcran::FontTxt},
    {"FontSign", "Time signatures", &TParamEcran::FontSign},
    {"FontNum", "Bar numbers", &TParamEcran::FontNum},
    {"FontRenv", "Repeats", &TParamEcran::FontRenv},
};
using rPoliceImp = rReglage<TMyFont, TZoneImpression>;
// The "_Prt" keys stay distinct from the display keys, so both pages can share the one Polices
// store.
const rPoliceImp PolicesImp[] = {
    {"FontTitle_Prt", "Title", &TZoneImpression::FontTitle_Prt},
    {"FontAuteur_Prt", "Author", &TZoneImpression::FontAuteur_Prt},
    {"FontComment_Prt", "Comment", &TZoneImpression::FontComment_Prt},
    {"FontNumPage_Prt", "Page number", &TZoneImpression::FontNumPage_Prt},
    {"FontNotes_Prt", "Notes", &TZoneImpression::FontNotes_Prt},
    {"FontAcc_Prt", "Chord names", &TZoneImpression::FontAcc_Prt},
    {"FontTxt_Prt", "Texts", &TZoneImpression::FontTxt_Prt},
    {"FontSign_Prt", "Time signatures", &TZoneImpression::FontSign_Prt},
    {"FontAccDiag_Prt", "Chord diagrams", &TZoneImpression::FontAccDiag_Prt},
    {"FontRenv_Prt", "Repeats", &TZoneImpression::FontRenv_Prt},
};
using rCouleur = rReglage<int, TParamEcran>;
// Colours live in Couleurs as 0x00BBGGRR integers until LireAffichage copies them into the
// parameters.
const rCouleur CouleursEcran[] = {
    {"ColDiag", "Chord diagrams", &TParamEcran::ColDiag},
    {"ColLines", "Lines", &TParamEcran::ColLines},
    {"ColRythm", "Rhythm", &TParamEcran::ColRythm},
    {"ColEff", "Effects", &TParamEcran::ColEff},
    {"ColBackG", "Background", &TParamEcran::ColBackG},
    {"ColBadBar", "Wrong bars", &TParamEcran::ColBadBar},
    {"ColSelect", "Playback marks", &TParamEcran::ColSelect},
};
using rSwitchEcran = rReglage<bool, TParamEcran>;
// Display switches, laid out four to a row by CreerAffichage.
const rSwitchEcran SwitchsEcran[] = {
    {"AffDiag", "Chord diagrams", &TParamEcran::AffDiag},
    {"AffChordsName", "Chord names", &TParamEcran::AffChordsName},
    {"AffTxt", "Texts", &TParamEcran::AffTxt},
    {"AffEff", "Effects", &TParamEcran::AffEff},
    {"AffRyt", "Rhythm", &TParamEcran::AffRyt},
    {"AffNum", "Bar numbers", &TParamEcran::AffNum},
    {"AffListChord", "Chord list", &TParamEcran::AffListChord},
};
using rSwitchImp = rReglage<bool, TZoneImpression>;
// Twelve printing switches; CreerImpression puts the "BlackBlocks" box after them at index 12,
// which is row 3, column 0.
const rSwitchImp SwitchsImp[] = {
    {"AffTitre_Prt", "Title", &TZoneImpression::AffTitre_Prt},
    {"AffAuteur_Prt", "Author", &TZoneImpression::AffAuteur_Prt},
    {"AffComment_Prt", "Comment", &TZoneImpression::AffComment_Prt},
    {"AffTriplet_Prt", "Triplet feel, capo, tuning", &TZoneImpression::AffTriplet_Prt},
    {"AffNumP_Prt", "Page numbers", &TZoneImpression::AffNumP_Prt},
    {"AffNum_Prt", "Bar numbers", &TZoneImpression::AffNum_Prt},
    {"AffDiag_Prt", "Chord diagrams", &TZoneImpression::AffDiag_Prt},
    {"AffChordsName_Prt", "Chord names", &TZoneImpression::AffChordsName_Prt},
    {"AffListChord_Prt", "Chord list", &TZoneImpression::AffListChord_Prt},
    {"AffTxt_Prt", "Texts", &TZoneImpression::AffTxt_Prt},
    {"AffEff_Prt", "Effects", &TZoneImpression::AffEff_Prt},
    {"AffRyt_Prt", "Rhythm", &TZoneImpression::AffRyt_Prt},
};
// A printing slider and its range; LireImpression stores the slider value unchanged into the int
// member.
struct rCurseurImp {
    const char *Cle, *Texte;
    int TZoneImpression::*Membre;
    int Min, Max;
};
// Most printing sliders run from -40 to 40; note spacing runs from 0 to 10, like the display
// page's.
const rCurseurImp CurseursImp[] = {
    {"GlobalProportions_Prt", "Global proportions", &TZoneImpression::GlobalProportions_Prt, -40, 40},
    {"ChordSize_Prt", "Chord diagram size", &TZoneImpression::ChordSize_Prt, -40, 40},
    {"EspPortees_Prt", "Staff spacing", &TZoneImpression::EspPortees_Prt, -40, 40},
    {"EspDiagAc_Prt", "Diagram position", &TZoneImpression::EspDiagAc_Prt, -40, 40},
    {"EspNomAc_Prt", "Chord name position", &TZoneImpression::EspNomAc_Prt, -40, 40},
    {"EspTexte_Prt", "Text position", &TZoneImpression::EspTexte_Prt, -40, 40},
    {"Esp_Titre_Auteur_Prt", "Title / author spacing", &TZoneImpression::Esp_Titre_Auteur_Prt, -40, 40},
    {"Esp_Auteur_Tab_Prt", "Author / tablature spacing", &TZoneImpression::Esp_Auteur_Tab_Prt, -40, 40},
    {"CoefEspAff_Prt", "Note spacing", &TZoneImpression::CoefEspAff_Prt, 0, 10},
};

// Order matters: ChargerGeneral's valeurs and AppliquerGeneral's membres arrays are indexed in
// step with this list, twelve entries each.
const char *CasesGeneral[] = {"DifferentMetronomeFirstSound", "PlayEffects", "PlayRepeats",
                              "ExportEffects", "ExportRepeats", "UseRMTF", "AlwaysAddBass",
                              "NoteFollowingRectangle", "NoteFollowingTriangle",
                              "NoteFollowingColor", "PLOnlineAuto", "LimitBend"};

// A number field: digits only, typed or pasted (the validator sees both), three or four long.
QLineEdit *ChampNombre(QWidget *parent, const char *nom, int longueur)
{
    // Both the maximum length and the pattern hold the text to at most longueur digits. An empty
    // text passes, and the read functions turn it into the field's Vide value.
    auto *e = new QLineEdit(parent);
    e->setObjectName(nom);
    e->setMaxLength(longueur);
    // The validator is parented to the field, so the field owns and deletes it.
    e->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(longueur)), e));
    e->setFixedWidth(60);
    return e;
}

// A named horizontal slider; SuivreChangements later connects its valueChanged to the page's
// change flag.
QSlider *Curseur(QWidget *parent, const char *nom, int min, int max)
{
    auto *s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(nom);
    s->setRange(min, max);
    s->setMinimumWidth(140);
    return s;
}

QCheckBox *Case(QWidget *parent, const char *nom, const char *texte)
{
    // The caption is built from a Latin-1 C string; a patch text found under the same object name
    // may replace it later.
    auto *c = new QCheckBox(QString::fromLatin1(texte), parent);
    c->setObjectName(nom);
    return c;
}

// Overloads chosen by the member type of the table entry: int members print as they are.
QString TexteChamp(int v) { return QString::number(v); }
// Doubles go through Arrondi and a cast to long, so a field never shows a fractional part.
QString TexteChamp(double v) { return QString::number(static_cast<long>(Arrondi(v))); }
} // namespace

// The order of steps matters: pages are built, opening copies taken, controls loaded, change
// tracking connected, patch texts applied, then Change cleared.
TFPref::TFPref(QWidget *parent, bool depuisApercu) : QDialog(parent), DepuisApercu(depuisApercu)
{
    setObjectName("TFPref");
    setWindowTitle("Preferences");
    // Stays true until the end of the constructor, so neither loading nor text application marks a
    // page.
    Chargement = true;
    Onglets = new QTabWidget(this);
    Onglets->setObjectName("Pages");
    Onglets->addTab(CreerGeneral(), "General");
    Onglets->addTab(CreerAffichage(), "Display");
    Onglets->addTab(CreerImpression(), "Printing");
    auto *boutons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    boutons->button(QDialogButtonBox::Ok)->setObjectName("OK");
    boutons->button(QDialogButtonBox::Cancel)->setObjectName("Cancel");
    connect(boutons, &QDialogButtonBox::accepted, this, &TFPref::accept);
    connect(boutons, &QDialogButtonBox::rejected, this, &TFPref::reject);
    auto *v = new QVBoxLayout(this);
    v->addWidget(Onglets);
    v->addWidget(boutons);

    // Without a configuration the opening copies keep their initial values and the pages show
    // those.
    if (Config) {
        EcranOuverture = Config->ParamEcran;
        ImpOuverture = Config->ParamImp;
        BlackBlocksOuverture = Config->BlackBlocks;
        // The destructor clears this flag; EditerPreferences refuses to open a second window while
        // it is set.
        Config->PreferencesOuvertes = true;
    }
    ChargerGeneral();
    ChargerAffichage(EcranOuverture);
    ChargerImpression(ImpOuverture, BlackBlocksOuverture);
    // Connected after loading; the tab index i is the index of that page's flag in Change.
    for (int i = 0; i < 3; ++i)
        SuivreChangements(Onglets->widget(i), i);
    // Captions and hints of the named controls for the dialog's shared buttons and its three
    // sections.
    AppliquerTextesFenetre(
        this, PositionsDialogue({"DLG_PREF_000", "DLG300_PREF_000", "DLG300_PLONLINE_000"}), true);
    // The page tabs, and the buttons every page has (Default, the presets) take their texts too.
    AppliquerTextes(PatchCourant(), PositionsDialogue({"DLG_PREF_000", "DLG300_PREF_000"}), true,
                    [this](const rPositionTexte &p, const std::string &t) {
                        // Called for each text of the two preferences sections. One name may match
                        // a tab page, several buttons (each page has its own BT_Defaut, and two
                        // pages have BT_User1 to BT_User3) and the volume label.
                        const QString texte = VersQt(t);
                        const QString nom = QString::fromLatin1(p.Nom);
                        for (int i = 0; i < Onglets->count(); ++i)
                            if (Onglets->widget(i)->objectName() == nom)
                                Onglets->setTabText(i, texte);
                        // A hint stops here so that it never replaces the caption of a button or
                        // tab with the same name.
                        if (p.Genre == eGenreTexte::Bulle)
                            return;
                        // findChildren returns every button of that name, so one patch line
                        // captions the Default button on all three pages.
                        for (QPushButton *b : findChildren<QPushButton *>(nom))
                            b->setText(texte);
                        // The volume text is keyed by the slider's name but shown by its separate
                        // label.
                        if (nom == QLatin1String("MetronomeVolume"))
                            if (auto *l = findChild<QLabel *>("MetronomeVolume_Label"))
                                l->setText(texte);
                    });
    // Change = {} drops any flag set while building, so OK on an untouched window applies nothing;
    // ActualiserEtats then sets enabled states from the loaded values.
    Chargement = false;
    Change = {};
    ActualiserEtats();
}

TFPref::~TFPref()
{
    // Lets EditerPreferences open a new preferences window after this one closes.
    if (Config)
        Config->PreferencesOuvertes = false;
}

// ------------------------------------------------------------------ building

QWidget *TFPref::CreerGeneral()
{
    // Every control gets an object name: Controle lookups, loading, reading and patch texts all
    // find it by that name.
    auto *page = new QWidget(this);
    page->setObjectName("TS_General");
    auto *defil = new QGroupBox("Scrolling while playing", page);
    defil->setObjectName("GB_Defilement");
    auto *hd = new QVBoxLayout(defil);
    auto *rs = new QRadioButton("Screen per screen", defil);
    rs->setObjectName("ScrollingScreen");
    auto *rl = new QRadioButton("Staff per staff", defil);
    rl->setObjectName("ScrollingLine");
    hd->addWidget(rs);
    hd->addWidget(rl);

    auto *musique = new QGroupBox("Music at start", page);
    musique->setObjectName("GB_Musique");
    auto *gm = new QGridLayout(musique);
    auto *mpl = new QRadioButton("Plectorium tune", musique);
    mpl->setObjectName("Music_PL");
    auto *mwav = new QRadioButton("Wave file", musique);
    mwav->setObjectName("Music_WAV");
    auto *mrien = new QRadioButton("Nothing", musique);
    mrien->setObjectName("Music_Rien");
    auto *fichier = new QLineEdit(musique);
    fichier->setObjectName("Music_File");
    auto *parcourir = new QPushButton("...", musique);
    parcourir->setObjectName("BT_Music_File");
    // Uses the ChoisirFichierWAV hook when one is set, otherwise a Qt file dialog; an empty
    // result, as from Cancel, leaves the field unchanged.
    connect(parcourir, &QPushButton::clicked, this, [this, fichier] {
        const std::string f = ChoisirFichierWAV ? ChoisirFichierWAV(this)
                                                : DepuisQt(QFileDialog::getOpenFileName(
                                                      this, QString(), QString(),
                                                      "Wave Files (*.WAV)"));
        if (!f.empty())
            fichier->setText(VersQt(f));
    });
    // Toggling "Wave file" enables or disables the file field and its browse button through
    // ActualiserEtats.
    connect(mwav, &QRadioButton::toggled, this, [this] { ActualiserEtats(); });
    gm->addWidget(mpl, 0, 0);
    gm->addWidget(mwav, 1, 0);
    gm->addWidget(fichier, 1, 1);
    gm->addWidget(parcourir, 1, 2);
    gm->addWidget(mrien, 2, 0);

    auto *lbVol = new QLabel("Metronome volume", page);
    lbVol->setObjectName("MetronomeVolume_Label");
    // The slider's 0..48 is three times the stored metronome volume: ChargerGeneral multiplies by
    // 3 and AppliquerGeneral divides by 3 (stored 16 shows as 48).
    auto *volume = Curseur(page, "MetronomeVolume", 0, 48);

    auto *cases = new QGridLayout;
    int r = 0;
    // Each box is first captioned with its key; the readable captions are set below and patch
    // texts may replace them later.
    for (const char *nom : CasesGeneral) {
        auto *c = Case(page, nom, nom);
        // Created but kept out of this grid. r counts only the placed boxes, so the grid has no
        // gap.
        if (std::string_view(nom) == "PLOnlineAuto")
            continue; // in the online check's group below
        cases->addWidget(c, r / 2, r % 2);
        ++r;
    }
    // These two boxes stay hidden but are still loaded; UseRMTF is also written back by
    // AppliquerGeneral.
    Controle<QCheckBox>("UseRMTF")->setVisible(false);
    Controle<QCheckBox>("LimitBend")->setVisible(false);
    // Captions of the patch-less window.
    const std::pair<const char *, const char *> legendes[] = {
        {"DifferentMetronomeFirstSound", "Emphasise the first beat"},
        {"PlayEffects", "Play effects"},
        {"PlayRepeats", "Play repeats"},
        {"ExportEffects", "Effects in MIDI export"},
        {"ExportRepeats", "Repeats in MIDI export"},
        {"AlwaysAddBass", "Always name the bass"},
        {"NoteFollowingRectangle", "Rectangle around the bar"},
        {"NoteFollowingTriangle", "Triangle under the note"},
        {"NoteFollowingColor", "Highlight the played notes"},
        {"PLOnlineAuto", "Quick check at start when connected"}};
    // Built-in English captions; a patch text for the same name replaces them in the constructor.
    for (const auto &[nom, texte] : legendes)
        Controle<QCheckBox>(nom)->setText(texte);

    auto *enLigneGroupe = new QGroupBox("Check for a new version", page);
    enLigneGroupe->setObjectName("GB_PLOnline");
    auto *periode = new QComboBox(page);
    periode->setObjectName("PLOnlinePeriod");
    // The reminder periods are the lines 5 to 8 and 14 of the online check's section.
    const std::pair<int, const char *> periodes[] = {
        {5, "Never"}, {6, "2 weeks"}, {7, "Month"}, {8, "3 months"}, {14, "6 months"}};
    // The combo's index 0 to 4 follows this order and is what PLOnlinePeriod stores. A missing or
    // empty patch line falls back to the built-in text.
    for (const auto &[ligne, defaut] : periodes) {
        const std::string t = TexteEntreGuillemets("DLG300_PLONLINE_000", ligne);
        periode->addItem(t.empty() ? QString::fromLatin1(defaut) : VersQt(t));
    }
    auto *lbPeriode = new QLabel("Remind me", page);
    lbPeriode->setObjectName("LB_Periode");
    lbPeriode->setBuddy(periode);
    auto *enLigne = new QPushButton("Check now", page);
    enLigne->setObjectName("BT_Verifier");
    // Runs the VerifierEnLigne hook; ActualiserEtats disables the button when no hook is set.
    connect(enLigne, &QPushButton::clicked, this, [this] {
        if (VerifierEnLigne)
            VerifierEnLigne(this);
    });
    auto *defaut = new QPushButton("Default", page);
    defaut->setObjectName("BT_Defaut");
    connect(defaut, &QPushButton::clicked, this, [this] { DefautGeneral(); });

    auto *v = new QVBoxLayout(page);
    auto *haut = new QHBoxLayout;
    haut->addWidget(defil);
    haut->addWidget(musique, 1);
    v->addLayout(haut);
    auto *hv = new QHBoxLayout;
    hv->addWidget(lbVol);
    hv->addWidget(volume);
    hv->addStretch(1);
    v->addLayout(hv);
    v->addLayout(cases);
    auto *ge = new QGridLayout(enLigneGroupe);
    // The PLOnlineAuto box created in the loop above is placed here, across the group's four
    // columns.
    ge->addWidget(Controle<QCheckBox>("PLOnlineAuto"), 0, 0, 1, 4);
    ge->addWidget(lbPeriode, 1, 0);
    ge->addWidget(periode, 1, 1);
    ge->addWidget(enLigne, 1, 2);
    ge->setColumnStretch(3, 1);
    v->addWidget(enLigneGroupe);
    auto *hp = new QHBoxLayout;
    hp->addStretch(1);
    hp->addWidget(defaut);
    v->addLayout(hp);
    v->addStretch(1);
    return page;
}

QWidget *TFPref::BoutonPolice(QWidget *page, const std::string &cle, const QString &texte, int index)
{
    // The button and the sample label are named BT_ and LB_ plus the key. index is the page whose
    // change flag a new choice sets.
    auto *b = new QPushButton(texte, page);
    b->setObjectName(QString::fromStdString("BT_" + cle));
    auto *exemple = new QLabel(page);
    exemple->setObjectName(QString::fromStdString("LB_" + cle));
    exemple->setMinimumWidth(220);
    // cle is captured by value because the lambda outlives this call.
    connect(b, &QPushButton::clicked, this, [this, cle, index] {
        // Works on a copy, so a cancelled choice leaves Polices untouched.
        TMyFont f = Polices[cle];
        bool ok = false;
        if (ChoisirPolice) {
            ok = ChoisirPolice(f, this);
        } else {
            QFont q = PoliceQt(f);
            q = QFontDialog::getFont(&ok, q, this);
            if (ok) {
                f.Name = DepuisQt(q.family());
                // A font sized in pixels reports a point size of -1 or less; the previous size is
                // kept then. Col is not set by the Qt dialog and keeps its value.
                f.Size = q.pointSize() > 0 ? q.pointSize() : f.Size;
                f.Bold = q.bold();
                f.Italic = q.italic();
            }
        }
        if (!ok)
            return;
        // The font is passed through BornerPolice before it is stored. The page is marked by hand
        // because push buttons are not tracked by SuivreChangements.
        BornerPolice(f);
        Polices[cle] = f;
        MontrerPolice(cle);
        Change[static_cast<std::size_t>(index)] = true;
    });
    auto *w = new QWidget(page);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(b);
    h->addWidget(exemple, 1);
    return w;
}

QWidget *TFPref::BoutonCouleur(QWidget *page, const std::string &cle, const QString &texte)
{
    // The button is named BT_ plus the key and the colour swatch SH_ plus the key; the swatch
    // fills its background so MontrerCouleur can paint it through the palette.
    auto *b = new QPushButton(texte, page);
    b->setObjectName(QString::fromStdString("BT_" + cle));
    auto *exemple = new QLabel(page);
    exemple->setObjectName(QString::fromStdString("SH_" + cle));
    exemple->setFixedSize(24, 16);
    exemple->setAutoFillBackground(true);
    connect(b, &QPushButton::clicked, this, [this, cle] {
        int c = Couleurs[cle];
        bool ok = false;
        if (ChoisirCouleur) {
            ok = ChoisirCouleur(c, this);
        } else {
            const QColor q = QColorDialog::getColor(CouleurQt(static_cast<uint32_t>(c)), this);
            ok = q.isValid();
            if (ok)
                c = q.red() | (q.green() << 8) | (q.blue() << 16);
        }
        if (!ok)
            return;
        // The mask keeps only the three colour bytes, also for a value returned by the
        // ChoisirCouleur hook.
        Couleurs[cle] = c & 0xFFFFFF;
        MontrerCouleur(cle);
        // Colours exist only on the display page, so that page's flag is set whatever the key.
        Change[PageAffichage] = true;
    });
    auto *w = new QWidget(page);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(exemple);
    h->addWidget(b, 1);
    return w;
}

QWidget *TFPref::CreerAffichage()
{
    // The display page: number fields, font buttons, colours, switches, two sliders, the diagram
    // size and the preset buttons.
    auto *page = new QWidget(this);
    page->setObjectName("TS_Affichage");
    auto *champs = new QFormLayout;
    for (const rChampEcran &c : ChampsEcran)
        champs->addRow(QString::fromLatin1(c.Texte), ChampNombre(page, c.Cle, 3));
    auto *polices = new QVBoxLayout;
    for (const rPoliceEcran &p : PolicesEcran)
        polices->addWidget(BoutonPolice(page, p.Cle, p.Texte, PageAffichage));
    auto *couleurs = new QGridLayout;
    int i = 0;
    for (const rCouleur &c : CouleursEcran) {
        // Two colours to a row: the sixth colour (i = 5) goes to row 2, column 1.
        couleurs->addWidget(BoutonCouleur(page, c.Cle, c.Texte), i / 2, i % 2);
        ++i;
    }
    auto *cases = new QGridLayout;
    i = 0;
    for (const rSwitchEcran &s : SwitchsEcran) {
        cases->addWidget(Case(page, s.Cle, s.Texte), i / 4, i % 4);
        ++i;
    }
    auto *curseurs = new QFormLayout;
    // The slider counts in tenths: 10 to 20 stands for a CoefPImp of 1.0 to 2.0.
    curseurs->addRow("Rhythm proportion", Curseur(page, "CoefPAff", 10, 20));
    curseurs->addRow("Note spacing", Curseur(page, "CoefEspAff", 0, 10));
    auto *tailles = new QHBoxLayout;
    for (int t = 1; t <= 3; ++t) {
        // The names TypeDiag1 to TypeDiag3 match the stored TypeDiag value 1 to 3.
        auto *rb = new QRadioButton(t == 1 ? "Large" : t == 2 ? "Medium" : "Small", page);
        rb->setObjectName(QStringLiteral("TypeDiag%1").arg(t));
        tailles->addWidget(rb);
    }
    auto *boutons = new QHBoxLayout;
    // Adds a named button to the row and connects its click to fn. The parameter is generic, so
    // each call can pass a different lambda.
    auto ajouter = [&](const char *nom, const QString &texte, auto fn) {
        auto *b = new QPushButton(texte, page);
        b->setObjectName(nom);
        connect(b, &QPushButton::clicked, this, fn);
        boutons->addWidget(b);
    };
    ajouter("BT_Defaut", "Default", [this] { DefautAffichage(); });
    // "User #k" loads preset k into the controls; "Save #k" stores the current controls into
    // preset k.
    for (int k = 0; k < 3; ++k) {
        ajouter(k == 0 ? "BT_User1" : k == 1 ? "BT_User2" : "BT_User3",
                QStringLiteral("User #%1").arg(k + 1), [this, k] { ChargerPresetAffichage(k); });
        ajouter(k == 0 ? "BT_SaveUser1" : k == 1 ? "BT_SaveUser2" : "BT_SaveUser3",
                QStringLiteral("Save #%1").arg(k + 1),
                [this, k] { EnregistrerPresetAffichage(k); });
    }
    boutons->addStretch(1);
    // "Look" applies the display page to the configuration at once, through Voir.
    ajouter("BT_Voir", "Look", [this] { Voir(); });

    auto *grille = new QGridLayout(page);
    grille->addLayout(champs, 0, 0);
    grille->addLayout(polices, 0, 1);
    grille->addLayout(couleurs, 1, 0, 1, 2);
    grille->addLayout(cases, 2, 0, 1, 2);
    grille->addLayout(curseurs, 3, 0);
    grille->addLayout(tailles, 3, 1);
    grille->addLayout(boutons, 4, 0, 1, 2);
    return page;
}

QWidget *TFPref::CreerImpression()
{
    // The printing page: number fields in millimetres, page mode, sliders, fonts, switches and the
    // preset buttons.
    auto *page = new QWidget(this);
    page->setObjectName("TS_Impression");
    auto *champs = new QFormLayout;
    for (const rChampImp &c : ChampsImp)
        champs->addRow(QString::fromLatin1(c.Texte), ChampNombre(page, c.Cle, 4));
    auto *pleine = new QRadioButton("Full page", page);
    pleine->setObjectName("FullPage");
    auto *zone = new QRadioButton("Selected area", page);
    zone->setObjectName("SelectedArea");
    // The two page-mode radios share this page, so switching to either one toggles "FullPage" and
    // updates the enabled states.
    connect(pleine, &QRadioButton::toggled, this, [this] { ActualiserEtats(); });
    champs->addRow(pleine, zone);
    champs->addRow(Case(page, "Center_Prt", "Centre"), Case(page, "TracerCadre_Prt", "Border"));
    auto *curseurs = new QFormLayout;
    for (const rCurseurImp &c : CurseursImp)
        curseurs->addRow(QString::fromLatin1(c.Texte), Curseur(page, c.Cle, c.Min, c.Max));
    curseurs->addRow("Rhythm proportion", Curseur(page, "CoefPImp_Prt", 10, 20));
    auto *polices = new QVBoxLayout;
    for (const rPoliceImp &p : PolicesImp)
        polices->addWidget(BoutonPolice(page, p.Cle, p.Texte, PageImpression));
    auto *cases = new QGridLayout;
    int i = 0;
    for (const rSwitchImp &s : SwitchsImp) {
        cases->addWidget(Case(page, s.Cle, s.Texte), i / 4, i % 4);
        ++i;
    }
    // BlackBlocks is not a TZoneImpression member, so it is loaded, read and applied separately
    // from the table switches.
    cases->addWidget(Case(page, "BlackBlocks", "Texts on white blocks"), i / 4, i % 4);
    auto *boutons = new QHBoxLayout;
    auto ajouter = [&](const char *nom, const QString &texte, auto fn) {
        auto *b = new QPushButton(texte, page);
        b->setObjectName(nom);
        connect(b, &QPushButton::clicked, this, fn);
        boutons->addWidget(b);
    };
    ajouter("BT_Defaut", "Default", [this] { DefautImpression(); });
    for (int k = 0; k < 3; ++k) {
        ajouter(k == 0 ? "BT_User1" : k == 1 ? "BT_User2" : "BT_User3",
                QStringLiteral("User #%1").arg(k + 1), [this, k] { ChargerPresetImpression(k); });
        ajouter(k == 0 ? "BT_SaveUser1" : k == 1 ? "BT_SaveUser2" : "BT_SaveUser3",
                QStringLiteral("Save #%1").arg(k + 1),
                [this, k] { EnregistrerPresetImpression(k); });
    }
    boutons->addStretch(1);
    // "Preview" reads and applies the printing page and then opens the preview, through Apercu.
    ajouter("BT_Apercu", "Preview", [this] { Apercu(); });

    auto *grille = new QGridLayout(page);
    grille->addLayout(champs, 0, 0);
    grille->addLayout(curseurs, 0, 1);
    grille->addLayout(polices, 0, 2);
    grille->addLayout(cases, 1, 0, 1, 3);
    grille->addLayout(boutons, 2, 0, 1, 3);
    return page;
}

void TFPref::SuivreChangements(QWidget *page, int index)
{
    // Edits made while Chargement is set do not mark the page.
    auto marquer = [this, index] {
        if (!Chargement)
            Change[static_cast<std::size_t>(index)] = true;
    };
    for (QLineEdit *e : page->findChildren<QLineEdit *>())
        connect(e, &QLineEdit::textChanged, this, marquer);
    // Only checkable buttons are tracked; font and colour buttons mark their page themselves, and
    // presets and defaults mark it through loading.
    for (QAbstractButton *b : page->findChildren<QAbstractButton *>())
        if (b->isCheckable())
            connect(b, &QAbstractButton::toggled, this, marquer);
    for (QSlider *s : page->findChildren<QSlider *>())
        connect(s, &QSlider::valueChanged, this, marquer);
    // Every combo of the page, which on the general page is the reminder period.
    for (QComboBox *c : page->findChildren<QComboBox *>())
        connect(c, &QComboBox::currentIndexChanged, this, marquer);
}

void TFPref::ActualiserEtats()
{
    // Music file field and browse button are enabled only while "Wave file" is chosen.
    if (auto *f = Controle<QLineEdit>("Music_File"))
        f->setEnabled(Controle<QRadioButton>("Music_WAV")->isChecked());
    if (auto *b = Controle<QPushButton>("BT_Music_File"))
        b->setEnabled(Controle<QRadioButton>("Music_WAV")->isChecked());
    // "Check now" works only when a VerifierEnLigne hook has been set.
    if (auto *b = Controle<QPushButton>("BT_Verifier"))
        b->setEnabled(static_cast<bool>(VerifierEnLigne));
    // "Selected area" enables width, height, centring and border; "Full page" disables them.
    const bool zone = !Controle<QRadioButton>("FullPage")->isChecked();
    for (const char *nom : {"Largeur_Prt", "Hauteur_Prt"})
        Controle<QLineEdit>(nom)->setEnabled(zone);
    for (const char *nom : {"Center_Prt", "TracerCadre_Prt"})
        Controle<QCheckBox>(nom)->setEnabled(zone);
}

void TFPref::MontrerPolice(const std::string &cle)
{
    auto *l = findChild<QLabel *>(QString::fromStdString("LB_" + cle));
    if (!l)
        return;
    const TMyFont &f = Polices[cle];
    QFont q = PoliceQt(f);
    l->setFont(q);
    l->setText(VersQt(f.Name) + " (0123456789)");
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, CouleurQt(static_cast<uint32_t>(f.Col)));
    l->setPalette(pal);
}

void TFPref::MontrerCouleur(const std::string &cle)
{
    auto *l = findChild<QLabel *>(QString::fromStdString("SH_" + cle));
    if (!l)
        return;
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, CouleurQt(static_cast<uint32_t>(Couleurs[cle])));
    l->setPalette(pal);
}

// ------------------------------------------------------------------ loading

void TFPref::ChargerGeneral()
{
    // Saves and restores Chargement, so a call made inside the constructor leaves it set.
    const bool ancien = Chargement;
    Chargement = true;
    const cConfig *c = Config;
    // Without a configuration the page shows the defaults: screen scrolling, the tune, an empty
    // file and volume 16, which is slider 48.
    const int defil = c ? c->TypeScrolling : 1;
    // Any value other than 2 shows "Screen per screen".
    Controle<QRadioButton>(defil == 2 ? "ScrollingLine" : "ScrollingScreen")->setChecked(true);
    const int musique = c ? c->StartingMusic : 1;
    Controle<QRadioButton>(musique == 2 ? "Music_WAV" : musique == 3 ? "Music_Rien" : "Music_PL")
        ->setChecked(true);
    Controle<QLineEdit>("Music_File")->setText(c ? VersQt(c->StartingFile) : QString());
    Controle<QSlider>("MetronomeVolume")->setValue(3 * (c ? c->MetronomeVolume : 16));
    // In step with CasesGeneral; the final false is the LimitBend box.
    const bool valeurs[] = {c ? c->DifferentMetronomeFirstSound : true,
                            c ? c->PlayEffects : true,
                            c ? c->PlayRepeats : true,
                            c ? c->ExportEffects : true,
                            c ? c->ExportRepeats : true,
                            c ? c->UseRMTF : true,
                            c ? c->AlwaysAddBass : false,
                            c ? c->NoteFollowingRectangle : true,
                            c ? c->NoteFollowingTriangle : true,
                            c ? c->NoteFollowingColor : false,
                            c ? c->PLOnlineAuto : false,
                            false};
    for (std::size_t i = 0; i < std::size(CasesGeneral); ++i)
        Controle<QCheckBox>(CasesGeneral[i])->setChecked(valeurs[i]);
    // Clamped to the combo's five items; without a configuration index 3 is chosen.
    Controle<QComboBox>("PLOnlinePeriod")->setCurrentIndex(std::clamp(c ? c->PLOnlinePeriod : 3, 0, 4));
    Chargement = ancien;
    ActualiserEtats();
}

void TFPref::ChargerAffichage(const TParamEcran &p)
{
    const bool ancien = Chargement;
    Chargement = true;
    // Display fields are filled in table order from the given parameters, which may be the opening
    // copy, a preset or defaults.
    for (const rChampEcran &c : ChampsEcran)
        Controle<QLineEdit>(c.Cle)->setText(TexteChamp(p.*(c.Membre)));
    for (const rPoliceEcran &f : PolicesEcran) {
        Polices[f.Cle] = p.*(f.Membre);
        MontrerPolice(f.Cle);
    }
    for (const rCouleur &c : CouleursEcran) {
        Couleurs[c.Cle] = p.*(c.Membre);
        MontrerCouleur(c.Cle);
    }
    for (const rSwitchEcran &s : SwitchsEcran)
        Controle<QCheckBox>(s.Cle)->setChecked(p.*(s.Membre));
    // A stored coefficient of 1.5 sets the slider to 15.
    Controle<QSlider>("CoefPAff")->setValue(static_cast<int>(Arrondi(p.CoefPImp * 10)));
    Controle<QSlider>("CoefEspAff")->setValue(p.CoefEspAff);
    // Any TypeDiag other than 1 or 2 selects the third radio.
    Controle<QRadioButton>(p.TypeDiag == 1 ? "TypeDiag1" : p.TypeDiag == 2 ? "TypeDiag2"
                                                                             : "TypeDiag3")
        ->setChecked(true);
    // Called from a button, with Chargement false, the page is marked here: fonts and colours go
    // into Polices and Couleurs without any tracked signal.
    Chargement = ancien;
    if (!Chargement)
        Change[PageAffichage] = true;
}

void TFPref::ChargerImpression(const TZoneImpression &p, bool blackBlocks)
{
    const bool ancien = Chargement;
    Chargement = true;
    for (const rChampImp &c : ChampsImp)
        Controle<QLineEdit>(c.Cle)->setText(TexteChamp(p.*(c.Membre)));
    // The page mode radio is set before ActualiserEtats runs at the end, so the dependent fields
    // follow it.
    Controle<QRadioButton>(p.FullPage ? "FullPage" : "SelectedArea")->setChecked(true);
    Controle<QCheckBox>("Center_Prt")->setChecked(p.Center_Prt);
    Controle<QCheckBox>("TracerCadre_Prt")->setChecked(p.TracerCadre_Prt);
    for (const rCurseurImp &c : CurseursImp)
        Controle<QSlider>(c.Cle)->setValue(p.*(c.Membre));
    Controle<QSlider>("CoefPImp_Prt")->setValue(static_cast<int>(Arrondi(p.CoefPImp * 10)));
    for (const rPoliceImp &f : PolicesImp) {
        Polices[f.Cle] = p.*(f.Membre);
        MontrerPolice(f.Cle);
    }
    for (const rSwitchImp &s : SwitchsImp)
        Controle<QCheckBox>(s.Cle)->setChecked(p.*(s.Membre));
    // BlackBlocks comes in as its own argument because it is kept apart from TZoneImpression.
    Controle<QCheckBox>("BlackBlocks")->setChecked(blackBlocks);
    Chargement = ancien;
    if (!Chargement)
        Change[PageImpression] = true;
    // Brings width, height, centring and border in line with the loaded page mode.
    ActualiserEtats();
}

// ------------------------------------------------------------------ reading

bool TFPref::LireAffichage(TParamEcran &p, bool signaler)
{
    // Fields are checked and written in table order. On the first bad field it returns false with
    // earlier members of p already changed; every caller then drops p.
    for (const rChampEcran &c : ChampsEcran) {
        QLineEdit *e = Controle<QLineEdit>(c.Cle);
        if (e->text().isEmpty()) {
            p.*(c.Membre) = c.Vide;
            continue;
        }
        bool ok = false;
        const int v = e->text().toInt(&ok);
        // "3" in "String spacing", whose range is 4 to 40, is rejected here.
        if (!ok || v < c.Min || v > c.Max) {
            if (signaler) {
                // When signaler is set, the display page is brought forward and the field is
                // passed to ErreurSaisie.
                Onglets->setCurrentIndex(PageAffichage);
                ErreurSaisie(e);
            }
            return false;
        }
        p.*(c.Membre) = v;
    }
    // Fonts and colours come from the Polices and Couleurs stores, not from controls.
    for (const rPoliceEcran &f : PolicesEcran)
        p.*(f.Membre) = Polices[f.Cle];
    for (const rCouleur &c : CouleursEcran)
        p.*(c.Membre) = Couleurs[c.Cle];
    for (const rSwitchEcran &s : SwitchsEcran)
        p.*(s.Membre) = Controle<QCheckBox>(s.Cle)->isChecked();
    // A slider value of 15 gives a coefficient of 1.5.
    p.CoefPImp = Controle<QSlider>("CoefPAff")->value() / 10.0;
    p.CoefEspAff = Controle<QSlider>("CoefEspAff")->value();
    // When neither of the first two radios is checked the value is 3.
    p.TypeDiag = Controle<QRadioButton>("TypeDiag1")->isChecked()   ? 1
                 : Controle<QRadioButton>("TypeDiag2")->isChecked() ? 2
                                                                    : 3;
    return true;
}

bool TFPref::LireImpression(TZoneImpression &p, bool &blackBlocks, bool signaler)
{
    // Same checks as LireAffichage; the accepted integer is stored into a double member.
    for (const rChampImp &c : ChampsImp) {
        QLineEdit *e = Controle<QLineEdit>(c.Cle);
        if (e->text().isEmpty()) {
            p.*(c.Membre) = c.Vide;
            continue;
        }
        bool ok = false;
        const int v = e->text().toInt(&ok);
        if (!ok || v < c.Min || v > c.Max) {
            if (signaler) {
                Onglets->setCurrentIndex(PageImpression);
                ErreurSaisie(e);
            }
            return false;
        }
        p.*(c.Membre) = v;
    }
    // Page mode, centring and border are taken as shown, even while disabled.
    p.FullPage = Controle<QRadioButton>("FullPage")->isChecked();
    p.Center_Prt = Controle<QCheckBox>("Center_Prt")->isChecked();
    p.TracerCadre_Prt = Controle<QCheckBox>("TracerCadre_Prt")->isChecked();
    for (const rCurseurImp &c : CurseursImp)
        p.*(c.Membre) = Controle<QSlider>(c.Cle)->value();
    p.CoefPImp = Controle<QSlider>("CoefPImp_Prt")->value() / 10.0;
    for (const rPoliceImp &f : PolicesImp)
        p.*(f.Membre) = Polices[f.Cle];
    for (const rSwitchImp &s : SwitchsImp)
        p.*(s.Membre) = Controle<QCheckBox>(s.Cle)->isChecked();
    // Returned through blackBlocks because it is not a TZoneImpression member.
    blackBlocks = Controle<QCheckBox>("BlackBlocks")->isChecked();
    return true;
}

// ------------------------------------------------------------------ buttons

void TFPref::DefautGeneral()
{
    // The same values ChargerGeneral shows without a configuration; volume 48 is a stored 16. The
    // music file text is left as it is.
    Controle<QRadioButton>("Music_PL")->setChecked(true);
    Controle<QRadioButton>("ScrollingScreen")->setChecked(true);
    Controle<QSlider>("MetronomeVolume")->setValue(48);
    for (const char *on : {"DifferentMetronomeFirstSound", "PlayEffects", "PlayRepeats",
                           "ExportEffects", "ExportRepeats", "UseRMTF", "NoteFollowingRectangle",
                           "NoteFollowingTriangle"})
        Controle<QCheckBox>(on)->setChecked(true);
    for (const char *off : {"LimitBend", "AlwaysAddBass", "NoteFollowingColor", "PLOnlineAuto"})
        Controle<QCheckBox>(off)->setChecked(false);
    // Index 3 is the fourth period in the combo order.
    Controle<QComboBox>("PLOnlinePeriod")->setCurrentIndex(3);
    // Set by hand as well, because a control already at its default emits no signal.
    Change[PageGeneral] = true;
}

// Default-constructed parameters; with Chargement false ChargerAffichage marks the page.
void TFPref::DefautAffichage() { ChargerAffichage(TParamEcran()); }

void TFPref::DefautImpression()
{
    // Keeps the current BlackBlocks box, since default TZoneImpression carries no value for it.
    ChargerImpression(TZoneImpression(), Controle<QCheckBox>("BlackBlocks")->isChecked());
}

void TFPref::ChargerPresetAffichage(int k)
{
    // Only slots 0 to 2 exist; without a configuration nothing is loaded.
    if (Config && k >= 0 && k < 3)
        ChargerAffichage(Config->ParamEcran_US[static_cast<std::size_t>(k)]);
}

void TFPref::EnregistrerPresetAffichage(int k)
{
    // Starts from the configuration's current parameters, so members the page does not show keep
    // those values in the preset.
    TParamEcran p = Config ? Config->ParamEcran : TParamEcran();
    if (!Config || k < 0 || k >= 3 || !LireAffichage(p))
        return;
    // The preset is bounded before it is stored. The page is neither marked changed nor applied.
    BornerParamEcran(p);
    Config->ParamEcran_US[static_cast<std::size_t>(k)] = p;
}

void TFPref::ChargerPresetImpression(int k)
{
    // "BlackBlocks" is no part of a preset.
    if (Config && k >= 0 && k < 3)
        ChargerImpression(Config->ParamImp_US[static_cast<std::size_t>(k)],
                          Controle<QCheckBox>("BlackBlocks")->isChecked());
}

void TFPref::EnregistrerPresetImpression(int k)
{
    TZoneImpression p = Config ? Config->ParamImp : TZoneImpression();
    // The BlackBlocks value read here is dropped: presets do not hold it.
    bool bb = false;
    if (!Config || k < 0 || k >= 3 || !LireImpression(p, bb))
        return;
    BornerParamImp(p);
    Config->ParamImp_US[static_cast<std::size_t>(k)] = p;
}

void TFPref::AppliquerGeneral()
{
    if (!Config)
        return;
    cConfig &c = *Config;
    // Only the line radio gives 2; anything else stores 1.
    c.TypeScrolling = Controle<QRadioButton>("ScrollingLine")->isChecked() ? 2 : 1;
    c.StartingMusic = Controle<QRadioButton>("Music_WAV")->isChecked()    ? 2
                      : Controle<QRadioButton>("Music_Rien")->isChecked() ? 3
                                                                          : 1;
    c.StartingFile = DepuisQt(Controle<QLineEdit>("Music_File")->text());
    // Slider 45 stores 15; slider 48 stores 16.
    c.MetronomeVolume =
        static_cast<int>(Arrondi(Controle<QSlider>("MetronomeVolume")->value() / 3.0));
    // Matches CasesGeneral by index; the null entry is skipped, so the last box writes nothing.
    bool *membres[] = {&c.DifferentMetronomeFirstSound, &c.PlayEffects, &c.PlayRepeats,
                       &c.ExportEffects, &c.ExportRepeats, &c.UseRMTF, &c.AlwaysAddBass,
                       &c.NoteFollowingRectangle, &c.NoteFollowingTriangle,
                       &c.NoteFollowingColor, &c.PLOnlineAuto, nullptr};
    for (std::size_t i = 0; i < std::size(CasesGeneral); ++i)
        if (membres[i])
            *membres[i] = Controle<QCheckBox>(CasesGeneral[i])->isChecked();
    // The combo index, 0 to 4, is stored as it is.
    c.PLOnlinePeriod = Controle<QComboBox>("PLOnlinePeriod")->currentIndex();
}

void TFPref::AppliquerAffichage(const TParamEcran &p)
{
    if (!Config)
        return;
    // The parameters are copied first and bounded in the configuration, then ApresAffichage lets
    // the view rebuild from them.
    Config->ParamEcran = p;
    BornerParamEcran(Config->ParamEcran);
    if (ApresAffichage)
        ApresAffichage();
}

void TFPref::AppliquerImpression(const TZoneImpression &p, bool blackBlocks)
{
    if (!Config)
        return;
    // Printing parameters are bounded after the copy; no view hook runs for them.
    Config->ParamImp = p;
    BornerParamImp(Config->ParamImp);
    Config->BlackBlocks = blackBlocks;
}

bool TFPref::Voir()
{
    // Returns false when a field is rejected, leaving the configuration unchanged.
    TParamEcran p = Config ? Config->ParamEcran : TParamEcran();
    if (!LireAffichage(p))
        return false;
    AppliquerAffichage(p);
    // Lets reject put back the display parameters from the window's opening.
    EcranApplique = true;
    return true;
}

void TFPref::Apercu()
{
    TZoneImpression p = Config ? Config->ParamImp : TZoneImpression();
    bool bb = false;
    if (!LireImpression(p, bb))
        return;
    // Opened from the preview itself, the window closes through accept, which applies the changed
    // pages, instead of opening another preview.
    if (DepuisApercu) {
        accept();
        return;
    }
    AppliquerImpression(p, bb);
    // Lets reject put back the printing parameters and BlackBlocks from the window's opening.
    ImpApplique = true;
    if (OuvrirApercu)
        OuvrirApercu(this);
}

void TFPref::accept()
{
    // Every page is read first: a wrong field keeps the window open with nothing applied.
    TParamEcran ecran = Config ? Config->ParamEcran : TParamEcran();
    TZoneImpression imp = Config ? Config->ParamImp : TZoneImpression();
    bool bb = false;
    // Only pages marked in Change are read, and each starts from the configuration's current
    // values.
    if (Change[PageAffichage] && !LireAffichage(ecran))
        return;
    if (Change[PageImpression] && !LireImpression(imp, bb))
        return;
    // Reached only when both reads succeeded, so either all changed pages are applied or none.
    if (Change[PageGeneral])
        AppliquerGeneral();
    if (Change[PageImpression])
        AppliquerImpression(imp, bb);
    if (Change[PageAffichage])
        AppliquerAffichage(ecran);
    // Closes the window with Accepted once the changed pages are written.
    QDialog::accept();
}

void TFPref::reject()
{
    // What "Look" and "Preview" applied goes back to what it was at opening.
    if (Config && EcranApplique) {
        // Restores the opening display parameters and has the view rebuilt from them.
        Config->ParamEcran = EcranOuverture;
        if (ApresAffichage)
            ApresAffichage();
    }
    if (Config && ImpApplique) {
        // Restores the opening printing parameters and BlackBlocks together.
        Config->ParamImp = ImpOuverture;
        Config->BlackBlocks = BlackBlocksOuverture;
    }
    QDialog::reject();
}

bool EditerPreferences(TMainForm &f, QWidget *parent, int page, bool depuisApercu)
{
    // One preferences window at a time: while one is open this returns false without showing
    // another.
    if (Config && Config->PreferencesOuvertes)
        return false;
    // A stack object: the destructor clears PreferencesOuvertes when this call returns.
    TFPref d(parent, depuisApercu);
    // The page index follows the tab order: general, display, printing.
    d.Pages()->setCurrentIndex(page);
    // The score view keeps its fonts: it builds them again from the new parameters.
    d.ApresAffichage = [&f] {
        // The hook captures f by reference, which holds because d lives only within this call.
        f.Vue()->AppliquerPolices();
        f.Actualiser(true);
    };
    // Preview runs the main window's "Fichier_Imp_Apercu" command.
    d.OuvrirApercu = [&f](QWidget *) { f.Executer("Fichier_Imp_Apercu"); };
    // Runs the window modally; true only when it closed through accept.
    const bool ok = d.exec() == QDialog::Accepted;
    if (ok && Config) {
        // The general page's switches the view reads.
        TVuePartition &v = *f.Vue();
        // The view holds its own copies of these general settings, so they are refreshed after a
        // confirmed change.
        v.Affichage.TypeScrolling = Config->TypeScrolling;
        v.Options.NoteFollowingRectangle = Config->NoteFollowingRectangle;
        v.Options.NoteFollowingTriangle = Config->NoteFollowingTriangle;
        v.Options.NoteFollowingColor = Config->NoteFollowingColor;
    }
    return ok;
}
